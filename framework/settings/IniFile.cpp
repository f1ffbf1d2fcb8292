/*
 * Keeps an INI-style configuration file in memory as sections of raw lines, so comments, blank
 * lines and untouched entries are written back exactly as they were read. reload reads the file as
 * Windows-1250, or as UTF-8 when it starts with a BOM, and parses it. Each write checks the entry,
 * reloads first when another program changed the file and this object holds no unsaved changes,
 * edits the lines, and saves through QSaveFile. Between beginUpdate and endUpdate, writes only
 * mark the data dirty, and the outermost endUpdate saves once. After a failed read every write is
 * refused until a reload succeeds.
 */
#include "framework/settings/IniFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <limits>

namespace kvoro {

namespace {

const char* const kCodec = "windows-1250";

// Qt finds Windows-1250 only through ICU; without it every write would produce an empty file.
bool codecAvailable()
{
    // Tested once per process; reload refuses the file when the codec is missing.
    static const bool available = QStringEncoder(kCodec).isValid() && QStringDecoder(kCodec).isValid();
    return available;
}

bool same(const QString& a, const QString& b)
{
    // Section and key names are compared case-insensitively everywhere, so "Main" and "MAIN" name
    // the same section.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The first character of `text` that Windows-1250 cannot hold, empty when there is none. ICU
// maps some characters to look-alikes without an error, so a round trip is the test that counts.
QString firstUnencodable(const QString& text)
{
    // Pure ASCII needs no test, since Windows-1250 holds all of it.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return {};
    QStringEncoder encoder(kCodec);
    const QByteArray bytes = encoder.encode(text);
    QStringDecoder decoder(kCodec);
    // When the whole text survives the round trip nothing is unencodable; only otherwise are the
    // characters tested one by one.
    if (!encoder.hasError() && QString(decoder.decode(bytes)) == text)
        return {};
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is tested as one character; a high surrogate at the very end is tested
        // alone.
        const qsizetype length = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString one = text.mid(i, length);
        QStringEncoder e(kCodec);
        const QByteArray b = e.encode(one);
        QStringDecoder dd(kCodec);
        if (e.hasError() || QString(dd.decode(b)) != one)
            return one;
        // Together with the loop's own increment this skips the low half of a tested pair.
        i += length - 1;
    }
    // When no single character fails on its own, the first one is returned so the result is still
    // non-empty and the caller still refuses the text.
    return text.left(1);
}

// Control characters other than tab would make the file look binary when read again.
bool hasControlCharacter(const QString& text)
{
    for (const QChar c : text) {
        // Tab is allowed, but CR, LF and every other control character are refused, since a line
        // break in a value would split the line when read back.
        if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
            return true;
    }
    return false;
}

QString unquote(const QString& value)
{
    // Only one pair of enclosing quotes is removed: "\"a b\"" gives "a b", while a single quote
    // character stays as it is.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        return value.mid(1, value.size() - 2);
    return value;
}

QString quoteIfNeeded(const QString& value)
{
    // Values with blank edges, which parsing would trim, and values already in quotes, which
    // unquote would strip, are wrapped. The value read back is then the same: " x" is written "\"
    // x\"".
    const bool blankEdges = !value.isEmpty() && (value.front().isSpace() || value.back().isSpace());
    const bool quoted = value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'));
    return (blankEdges || quoted) ? QLatin1Char('"') + value + QLatin1Char('"') : value;
}

struct Line
{
    QString raw; // the line as read; empty for a line this object wrote, generated on save
    QString key; // empty for blank lines, comments and lines that are not key=value
    QString value;
    bool isEntry() const { return !key.isEmpty(); }
    // A line this object wrote is rebuilt as key=value from the trimmed key. Read lines, including
    // comments and blank lines, come out unchanged.
    QString text() const { return raw.isEmpty() && isEntry() ? key + QLatin1Char('=') + quoteIfNeeded(value) : raw; }
};

struct Section
{
    QString name;
    QString header; // as read; empty when generated
    QList<Line> lines;
};

struct DiskState
{
    bool exists = false;
    // Size -1 and an invalid time stand for a missing file, so the creation or removal of the file
    // also counts as a change.
    qint64 size = -1;
    QDateTime modified;
    bool operator==(const DiskState&) const = default;
};

DiskState diskState(const QString& path)
{
    const QFileInfo info(path);
    DiskState state;
    state.exists = info.exists();
    if (state.exists) {
        state.size = info.size();
        state.modified = info.lastModified();
    }
    return state;
}

} // namespace

struct IniFile::Data
{
    QString path;
    QString error;
    QList<Line> preamble; // comments and blank lines before the first section
    QList<Section> sections;

    bool readFailed = false; // writes refused until a reload succeeds
    QString readError;
    bool dirty = false; // memory holds changes the disk does not
    DiskState disk; // what the file looked like after our last read or write
    bool diskKnown = false;

    // Nesting count of beginUpdate; updateOk turns false once any write in the group fails.
    int updateDepth = 0;
    bool updateOk = true;

    bool parse(const QByteArray& bytes);
    QByteArray serialize(QString* problem) const;
    bool save();

    // Called before every change: picks up what another program wrote meanwhile, unless this
    // object holds unsaved changes of its own.
    void refreshBeforeChange(IniFile& owner);
    void beginChange();
    // After the memory was changed (or found equal): saves unless inside an update.
    bool finishChange(bool changed);
    bool fail(const QString& message);

    int findSection(const QString& name) const;
    // First entry of `key` in the sections named `section` (a file may repeat a section in
    // another case); false when none.
    bool findEntry(const QString& section, const QString& key, int& sectionIndex, int& lineIndex) const;
};

bool IniFile::Data::parse(const QByteArray& bytes)
{
    QString text;
    // The three BOM bytes are dropped before UTF-8 decoding; serialize later writes Windows-1250
    // without them.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        // Someone saved it from a modern editor; it is written back as Windows-1250.
        text = QString::fromUtf8(bytes.mid(3));
    } else {
        QStringDecoder decoder(kCodec);
        text = decoder.decode(bytes);
    }

    bool binary = false;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // Tab, the line breaks and 0x1A, an end-of-file mark, are allowed; any other control
        // character marks the content as binary.
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != 0x1A) {
            binary = true;
            break;
        }
    }

    preamble.clear();
    sections.clear();
    int strayLine = 0;
    // Split at LF and the trailing CR is removed per line, so CRLF and LF files read alike.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString raw = lines.at(i);
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        // A file ending in a line break yields an empty last piece. It is dropped so that saving,
        // which adds CRLF after every line, does not add a blank line each time.
        if (i == lines.size() - 1 && raw.isEmpty())
            break; // the line break that ends the file
        const QString trimmed = raw.trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            const qsizetype end = trimmed.indexOf(QLatin1Char(']'));
            Section section;
            // A header without "]" takes the rest of the line: "[Main" gives "Main"; anything
            // after "]" is ignored.
            section.name = (end < 0 ? trimmed.mid(1) : trimmed.mid(1, end - 1)).trimmed();
            section.header = raw;
            sections.append(section);
            continue;
        }
        Line line;
        line.raw = raw;
        const qsizetype eq = raw.indexOf(QLatin1Char('='));
        // An entry needs "=" after at least one character, so "=x", blank lines and ";" comments
        // are kept only as raw lines.
        if (!trimmed.isEmpty() && !trimmed.startsWith(QLatin1Char(';')) && eq > 0) {
            line.key = raw.left(eq).trimmed();
            line.value = unquote(raw.mid(eq + 1).trimmed());
        }
        if (sections.isEmpty()) {
            // Only the first stray line is reported, counted from 1; the lines are still kept so
            // the content is not lost.
            if (!trimmed.isEmpty() && !trimmed.startsWith(QLatin1Char(';')) && strayLine == 0)
                strayLine = int(i) + 1;
            line.key.clear(); // nothing before the first section is a value
            preamble.append(line);
        } else {
            sections.last().lines.append(line);
        }
    }

    // Both problems are reported only after the whole text was parsed; reload then marks the read
    // failed, which blocks every write.
    if (binary) {
        error = QStringLiteral("Soubor %1 obsahuje binární data, nejde o konfigurační soubor.").arg(shown(path));
        return false;
    }
    if (strayLine > 0) {
        error =
            QStringLiteral("Soubor %1 není platný konfigurační soubor: řádek %2 nepatří do žádné sekce.").arg(shown(path)).arg(strayLine);
        return false;
    }
    return true;
}

QByteArray IniFile::Data::serialize(QString* problem) const
{
    QString text;
    const QLatin1String crlf("\r\n");
    for (const Line& line : preamble)
        text += line.text() + crlf;
    for (const Section& section : sections) {
        // A section created by writeString has no header read from the file and gets "[name]".
        text += (section.header.isEmpty() ? QLatin1Char('[') + section.name + QLatin1Char(']') : section.header) + crlf;
        for (const Line& line : section.lines)
            text += line.text() + crlf;
    }
    // Only text read from a UTF-8 file can fail here: every write is checked before.
    const QString bad = firstUnencodable(text);
    if (!bad.isEmpty()) {
        *problem = QStringLiteral("Obsah souboru %1 nelze zapsat v kódování Windows-1250 (znak „%2“).").arg(shown(path), bad);
        return {};
    }
    QStringEncoder encoder(kCodec);
    return encoder.encode(text);
}

bool IniFile::Data::save()
{
    // A failed read means the memory does not hold the file, and saving would replace its content
    // with the little that was read.
    if (readFailed)
        return fail(readError + QStringLiteral(" Zápisem by se obsah souboru ztratil, nastavení nebylo uloženo."));
    QString problem;
    const QByteArray bytes = serialize(&problem);
    if (!problem.isEmpty())
        return fail(problem);
    // Through a temporary file and a rename: a crash or a full disk never leaves half a file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("Soubor %1 nelze zapsat (%2).").arg(shown(path), file.errorString()));
    // A short write or a failed commit leaves the old file as it was, because QSaveFile only
    // replaces it on commit.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return fail(QStringLiteral("Soubor %1 nelze zapsat (%2).").arg(shown(path), file.errorString()));
    dirty = false;
    // The state after the file is written is recorded, so refreshBeforeChange does not mistake
    // this save for another program's change.
    disk = diskState(path);
    diskKnown = true;
    return true;
}

bool IniFile::Data::fail(const QString& message)
{
    error = message;
    // Inside an update the failure is also remembered, so endUpdate reports it even when a later
    // write succeeds.
    if (updateDepth > 0)
        updateOk = false;
    return false;
}

void IniFile::Data::refreshBeforeChange(IniFile& owner)
{
    // Unsaved changes of this object win: a reload would throw them away.
    if (dirty || !diskKnown)
        return;
    // Any difference in existence, size or modification time reloads. When that reload fails,
    // readFailed is set and the write that follows is refused.
    if (!(diskState(path) == disk))
        owner.reload();
}

void IniFile::Data::beginChange()
{
    // Inside an update the error is cleared only by beginUpdate, so an earlier failure stays
    // visible until endUpdate.
    if (updateDepth == 0)
        error.clear();
}

bool IniFile::Data::finishChange(bool changed)
{
    if (changed)
        dirty = true;
    // After a failed read, save is called only to report the refusal and return false, even when
    // nothing changed.
    if (readFailed)
        return save(); // reports the refusal
    if (!dirty)
        return true;
    // Inside an update the save is left to the outermost endUpdate.
    if (updateDepth > 0)
        return true;
    return save();
}

int IniFile::Data::findSection(const QString& name) const
{
    // Names are trimmed before comparing, as parsing trims section names and keys.
    const QString wanted = name.trimmed();
    for (int i = 0; i < sections.size(); ++i) {
        if (same(sections.at(i).name, wanted))
            return i;
    }
    return -1;
}

bool IniFile::Data::findEntry(const QString& section, const QString& key, int& sectionIndex, int& lineIndex) const
{
    const QString wantedSection = section.trimmed();
    const QString wantedKey = key.trimmed();
    for (int s = 0; s < sections.size(); ++s) {
        if (!same(sections.at(s).name, wantedSection))
            continue;
        const QList<Line>& lines = sections.at(s).lines;
        for (int l = 0; l < lines.size(); ++l) {
            // Only entries match; comments and other raw lines have no key.
            if (lines.at(l).isEntry() && same(lines.at(l).key, wantedKey)) {
                sectionIndex = s;
                lineIndex = l;
                return true;
            }
        }
    }
    return false;
}

IniFile::IniFile(const QString& path) : d(std::make_unique<Data>())
{
    d->path = path;
    // The file is read at once; a failure shows through readFailed and errorString, not through
    // the constructor.
    reload();
}

IniFile::~IniFile() = default;

QString IniFile::path() const
{
    return d->path;
}

bool IniFile::reload()
{
    d->error.clear();
    d->dirty = false;
    if (!codecAvailable()) {
        d->readFailed = true;
        d->error = d->readError =
            QStringLiteral("Kódování Windows-1250 není v této instalaci Qt (ICU) k dispozici, soubor %1 nelze použít.").arg(shown(d->path));
        return false;
    }
    const QFileInfo info(d->path);
    // A missing file that is not even a dangling symlink is an empty configuration that can be
    // written; the first save creates it.
    if (d->path.isEmpty() || (!info.exists() && !info.isSymLink())) {
        d->preamble.clear();
        d->sections.clear();
        d->readFailed = false;
        d->disk = diskState(d->path);
        d->diskKnown = true;
        return true;
    }
    QFile file(d->path);
    QByteArray bytes;
    // A directory at the path counts as unreadable and gets its own message.
    bool readable = !info.isDir() && file.open(QIODevice::ReadOnly);
    if (readable) {
        bytes = file.readAll();
        // readAll can fail after a successful open, so the device error is checked as well.
        readable = file.error() == QFileDevice::NoError;
    }
    // The disk state is recorded even when the read fails, so a later change to the file triggers
    // a reload before the next write.
    d->disk = diskState(d->path);
    d->diskKnown = true;
    if (!readable) {
        d->readFailed = true;
        d->error = QStringLiteral("Soubor %1 nelze přečíst (%2).")
                       .arg(shown(d->path), info.isDir() ? QStringLiteral("je to složka") : file.errorString());
        d->readError = d->error;
        return false;
    }
    // The parse error is kept as readError, which save repeats when it refuses a write.
    d->readFailed = !d->parse(bytes);
    d->readError = d->error;
    return !d->readFailed;
}

bool IniFile::readFailed() const
{
    return d->readFailed;
}

QString IniFile::errorString() const
{
    return d->error;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    int s = 0;
    int l = 0;
    // When a key is repeated, the first entry found across same-named sections wins.
    return d->findEntry(section, key, s, l) ? d->sections.at(s).lines.at(l).value : defaultValue;
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    if (!valueExists(section, key))
        return defaultValue;
    const QString value = readString(section, key).trimmed();
    // The words are matched in any case. Anything else is read as an integer: "2" gives true, "0"
    // false, and "abc" the default.
    for (const char* yes : {"true", "t", "yes"}) {
        if (same(value, QLatin1String(yes)))
            return true;
    }
    for (const char* no : {"false", "f", "no"}) {
        if (same(value, QLatin1String(no)))
            return false;
    }
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    return ok ? number != 0 : defaultValue;
}

int IniFile::readInt(const QString& section, const QString& key, int defaultValue) const
{
    if (!valueExists(section, key))
        return defaultValue;
    QString value = readString(section, key).trimmed();
    bool negative = false;
    // The sign is taken before the hex prefix, so "-$10" and "-0x10" both give -16.
    if (value.startsWith(QLatin1Char('-'))) {
        negative = true;
        value.remove(0, 1);
    }
    int base = 10;
    if (value.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        value.remove(0, 2);
    } else if (value.startsWith(QLatin1Char('$'))) {
        base = 16;
        value.remove(0, 1);
    }
    // A sign after the prefix, a leading "+" or a second minus is refused: "--5", "0x-5" and "+5"
    // all give the default.
    if (value.isEmpty() || value.startsWith(QLatin1Char('+')) || value.startsWith(QLatin1Char('-')))
        return defaultValue;
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok, base);
    if (!ok)
        return defaultValue;
    const qlonglong signedNumber = negative ? -number : number;
    // Out-of-range numbers give the default rather than a truncated value: "0x80000000" is
    // 2147483648, above INT_MAX, while "-0x80000000" gives INT_MIN.
    if (signedNumber < std::numeric_limits<int>::min() || signedNumber > std::numeric_limits<int>::max())
        return defaultValue;
    return int(signedNumber);
}

QString IniFile::checkEntry(const QString& section, const QString& key, const QString& value)
{
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    // The checks run on the trimmed names, since those are what gets stored; the messages quote
    // the names as they were passed.
    if (sectionName.isEmpty() || sectionName.contains(QLatin1Char(']')) || hasControlCharacter(sectionName))
        return QStringLiteral("Název sekce „%1“ nelze v konfiguračním souboru použít.").arg(section);
    // "=" would end the key too early, and ";" or "[" at the start would make the line read back
    // as a comment or a section header.
    if (keyName.isEmpty() || keyName.contains(QLatin1Char('=')) || keyName.startsWith(QLatin1Char(';'))
        || keyName.startsWith(QLatin1Char('[')) || hasControlCharacter(keyName))
        return QStringLiteral("Název klíče „%1“ nelze v konfiguračním souboru použít.").arg(key);
    if (hasControlCharacter(value))
        return QStringLiteral("Hodnotu klíče %1 nelze uložit: obsahuje konec řádku nebo řídicí znak.").arg(keyName);
    // Each part is tested on its own, so the message names the text that holds the bad character.
    for (const QString& text : {sectionName, keyName, value}) {
        const QString bad = firstUnencodable(text);
        if (!bad.isEmpty())
            return QStringLiteral("Text „%1“ nelze uložit: znak „%2“ nelze zapsat v kódování Windows-1250.").arg(text, bad);
    }
    return {};
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    // Run before the check, so a refused entry's message replaces an older error outside an
    // update.
    d->beginChange();
    const QString problem = checkEntry(section, key, value);
    if (!problem.isEmpty())
        return d->fail(problem);
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();

    // The file is refreshed after the check but before the search, so the indices found refer to
    // the current content.
    d->refreshBeforeChange(*this);
    int s = 0;
    int l = 0;
    bool changed = false;
    if (d->findEntry(sectionName, keyName, s, l)) {
        Line& line = d->sections[s].lines[l];
        if (line.value != value) {
            line.value = value;
            // Only a changed value clears raw and rebuilds the line; writing an equal value keeps
            // its spelling (quotes, spacing) and saves nothing.
            line.raw.clear();
            changed = true;
        }
    } else {
        s = d->findSection(sectionName);
        if (s < 0) {
            d->sections.append(Section{sectionName, {}, {}});
            s = int(d->sections.size() - 1);
        }
        // After the last non-blank line, so blank lines that part sections stay between them.
        QList<Line>& lines = d->sections[s].lines;
        qsizetype at = lines.size();
        // Blank lines at the end are skipped: for lines "a=1", "", "" the new entry goes in at 1,
        // and the two blank lines still separate it from the next section.
        while (at > 0 && lines.at(at - 1).raw.trimmed().isEmpty() && !lines.at(at - 1).isEntry())
            --at;
        lines.insert(at, Line{{}, keyName, value});
        changed = true;
    }
    return d->finishChange(changed);
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    // Booleans are stored as "1" and "0", which readBool reads back through its number path.
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::writeInt(const QString& section, const QString& key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::sectionExists(const QString& section) const
{
    return d->findSection(section) >= 0;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    int s = 0;
    int l = 0;
    return d->findEntry(section, key, s, l);
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Section& section : d->sections) {
        // Sections repeated in another case are listed once, under the first spelling.
        if (!names.contains(section.name, Qt::CaseInsensitive))
            names.append(section.name);
    }
    return names;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList names;
    const QString wanted = section.trimmed();
    for (const Section& s : d->sections) {
        if (!same(s.name, wanted))
            continue;
        for (const Line& line : s.lines) {
            if (line.isEntry() && !names.contains(line.key, Qt::CaseInsensitive))
                names.append(line.key);
        }
    }
    return names;
}

bool IniFile::eraseSection(const QString& section)
{
    d->beginChange();
    d->refreshBeforeChange(*this);
    const QString wanted = section.trimmed();
    // Every section of that name is removed, including repeats in another case.
    const qsizetype removed = d->sections.removeIf([&](const Section& s) { return same(s.name, wanted); });
    return d->finishChange(removed > 0);
}

bool IniFile::deleteKey(const QString& section, const QString& key)
{
    d->beginChange();
    d->refreshBeforeChange(*this);
    const QString wantedSection = section.trimmed();
    const QString wantedKey = key.trimmed();
    qsizetype removed = 0;
    for (Section& s : d->sections) {
        // Every entry of the key in every matching section is removed, not only the first one that
        // readString would see.
        if (same(s.name, wantedSection))
            removed += s.lines.removeIf([&](const Line& line) { return line.isEntry() && same(line.key, wantedKey); });
    }
    return d->finishChange(removed > 0);
}

void IniFile::beginUpdate()
{
    // Only the outermost beginUpdate clears the error and resets the group's success.
    if (d->updateDepth++ == 0) {
        d->error.clear();
        d->updateOk = true;
    }
}

bool IniFile::endUpdate()
{
    // An endUpdate without a matching beginUpdate does nothing and reports success.
    if (d->updateDepth == 0)
        return true;
    // An inner endUpdate reports the group's success so far without saving.
    if (--d->updateDepth > 0)
        return d->updateOk;
    bool ok = d->updateOk;
    if (d->dirty && !d->readFailed) // a refused write has already failed the group
        ok = d->save() && ok;
    return ok;
}

void IniFile::discardChanges()
{
    const QString error = d->error;
    // The reload drops unsaved memory. The error from before it, when there was one, replaces the
    // error the reload set.
    reload();
    if (!error.isEmpty())
        d->error = error;
}

} // namespace kvoro
