/*
 * Converts text between QString and the bytes an attachment sends, in UTF-8 or Windows-1250.
 * encodingOf picks the encoding from a character set name. encode first asks firstUnencodable for
 * any character the encoding cannot hold, throws rather than substituting one, and only then
 * converts. For Windows-1250, decode reads the high-half table directly and encode uses a reverse
 * hash built from it on first use; ASCII passes through unchanged in both directions.
 */
#include "framework/db/FbText.h"

#include "framework/db/FbError.h"

#include <QHash>

#include <ibase.h>

namespace kvoro::fbtext {

namespace {

// Windows-1250 0x80–0xFF; 0 marks the five unassigned bytes.
constexpr char16_t kWin1250High[128] = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021, 0x0000, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};

// Reverse of the table, built once by a function-local static; zero entries are skipped, so no
// character ever maps to an unassigned byte.
const QHash<char16_t, char>& win1250Bytes()
{
    static const QHash<char16_t, char> map = [] {
        QHash<char16_t, char> m;
        for (int i = 0; i < 128; ++i) {
            if (kWin1250High[i])
                m.insert(kWin1250High[i], char(0x80 + i));
        }
        return m;
    }();
    return map;
}

// -1 when the character has no byte.
int win1250Byte(QChar c)
{
    // Code units below 0x80 are their own byte, e.g. 'A' (0x41) gives 65; anything else must be
    // found in the reverse map.
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u;
    const auto& map = win1250Bytes();
    const auto it = map.constFind(u);
    return it == map.constEnd() ? -1 : int(uchar(*it));
}

QString characterAt(const QString& text, qsizetype i)
{
    // Takes two units when a high surrogate has a following unit, so the error message shows the
    // whole pair; a high surrogate at the very end is returned alone.
    return text.mid(i, text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1);
}

} // namespace

std::optional<Encoding> encodingOf(const QString& charset)
{
    // Trimming and upper-casing lets " utf8 " match; NONE is treated as Windows-1250.
    const QString name = charset.trimmed().toUpper();
    if (name == QLatin1String("UTF8") || name == QLatin1String("UNICODE_FSS"))
        return Encoding::Utf8;
    if (name == QLatin1String("WIN1250") || name == QLatin1String("NONE"))
        return Encoding::Windows1250;
    return std::nullopt;
}

QString firstUnencodable(const QString& text, Encoding encoding)
{
    // For UTF-8 only a surrogate outside a high-then-low pair fails, and a valid pair is stepped
    // over whole; for Windows-1250 every unit is looked up, so any surrogate fails.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (encoding == Encoding::Utf8) {
            // A lone surrogate has no UTF-8 form.
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ++i;
            else if (c.isSurrogate())
                return QString(c);
        } else if (win1250Byte(c) < 0) {
            return characterAt(text, i);
        }
    }
    return {};
}

QByteArray encode(const QString& text, Encoding encoding)
{
    // After this check every unit has a byte, so the loop below never stores the -1 from
    // win1250Byte.
    if (const QString bad = firstUnencodable(text, encoding); !bad.isEmpty())
        throw FbError(FbError::Kind::Transliteration,
                      QStringLiteral("Text obsahuje znak „%1“, který znaková sada databáze neumí uložit.").arg(bad), -104,
                      isc_transliteration_failed);
    if (encoding == Encoding::Utf8)
        return text.toUtf8();
    QByteArray bytes;
    bytes.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = char(win1250Byte(text.at(i)));
    return bytes;
}

QString decode(const char* data, qsizetype size, Encoding encoding)
{
    if (encoding == Encoding::Utf8)
        return QString::fromUtf8(data, size);
    QString text;
    text.reserve(size);
    // Bytes below 0x80 stay as they are; a higher byte b reads table entry b - 0x80, and where
    // that entry is zero the byte value itself becomes the character.
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = uchar(data[i]);
        if (b < 0x80)
            text.append(QChar(b));
        else
            text.append(QChar(kWin1250High[b - 0x80] ? kWin1250High[b - 0x80] : char16_t(b)));
    }
    return text;
}

} // namespace kvoro::fbtext
