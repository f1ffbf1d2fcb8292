/*
 * Checks IniFile, a reader and writer of sectioned key=value files, by writing raw bytes to disk,
 * driving IniFile, and comparing the exact bytes it leaves behind. The test expectations cover
 * several behaviours: Windows-1250 text with CRLF line endings, case-insensitive lookups, and
 * lines the program does not touch being kept as written. They also cover values refused when the
 * file cannot hold them, damaged files that are never written over, and grouped updates saved in
 * one write. Every test runs in a fresh temporary folder made by init, and path() names files
 * inside it.
 */
#include "framework/settings/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kvoro;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one. For example, the final check in sectionsAndKeysIgnoreCase passes whether IniFile left
// an empty file or none at all.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes fixture bytes exactly as given, with no encoding or line-ending changes, so tests can
// plant LF endings, a BOM or binary data.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failing QVERIFY here returns only from this helper: the test is marked failed, but its
    // caller goes on running.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TstIniFile : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void czechTextIsWindows1250OnDisk();
    void sectionsAndKeysIgnoreCase();
    void untouchedLinesStayAsTheyWere();
    void valuesSurviveTheFile_data();
    void valuesSurviveTheFile();
    void numbersAndFlags_data();
    void numbersAndFlags();
    void refusesWhatTheFileCannotHold_data();
    void refusesWhatTheFileCannotHold();
    void damagedFileIsNeverOverwritten_data();
    void damagedFileIsNeverOverwritten();
    void unreadableAndUnwritablePaths();
    void keepsWhatAnotherProgramWrote();
    void updateSavesOnce();
    void utf8FileFromAnEditor();

private:
    // Defaults to the file name most tests share, and other names still resolve inside the current
    // temporary folder.
    QString path(const QString& name = QStringLiteral("kvoro.ini")) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test calls init before every test function and every data row, so each gets an empty folder;
// assigning the new QTemporaryDir destroys the previous one along with its files.
void TstIniFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TstIniFile::czechTextIsWindows1250OnDisk()
{
    // The text mixes Czech letters with the euro sign, all of which the test expects to fit in
    // Windows-1250.
    const QString text = QStringLiteral("Příliš žluťoučký kůň €");
    {
        // The braces end the writer's life before the bytes are checked, so the second instance
        // sees only what reached the disk.
        IniFile ini(path());
        QVERIFY(ini.writeString(QStringLiteral("Global"), QStringLiteral("Popis"), text));
    }
    // The expected bytes are the Windows-1250 form of the text, written under a bracketed section
    // header with CRLF endings.
    QCOMPARE(readBytes(path()), QByteArray("[Global]\r\nPopis=P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \x80\r\n"));
    IniFile again(path());
    QCOMPARE(again.readString(QStringLiteral("Global"), QStringLiteral("Popis")), text);
}

void TstIniFile::sectionsAndKeysIgnoreCase()
{
    // Two headers differ only in case, so the checks below show that they merge into one section.
    writeBytes(path(), "[Global]\r\nPrvniSpusteni=1\r\n[GLOBAL]\r\nGRID_FILTER=0\r\n");
    IniFile ini(path());
    QCOMPARE(ini.readString(QStringLiteral("global"), QStringLiteral("prvnispusteni")), QStringLiteral("1"));
    QCOMPARE(ini.readString(QStringLiteral("Global"), QStringLiteral("Grid_Filter")), QStringLiteral("0"));
    // The merged section is listed once, under the spelling that appears first in the file.
    QCOMPARE(ini.sections(), QStringList{QStringLiteral("Global")});
    // The key list covers both headers, in file order, and keeps each key's stored spelling.
    QCOMPARE(ini.keys(QStringLiteral("GLOBAL")), (QStringList{QStringLiteral("PrvniSpusteni"), QStringLiteral("GRID_FILTER")}));

    // A write finds the existing line whatever its spelling, instead of adding a second one.
    QVERIFY(ini.writeString(QStringLiteral("GLOBAL"), QStringLiteral("PRVNISPUSTENI"), QStringLiteral("0")));
    QVERIFY(ini.writeString(QStringLiteral("global"), QStringLiteral("grid_filter"), QStringLiteral("1")));
    // Both lines keep their original spelling and position; only the values change.
    QCOMPARE(readBytes(path()), QByteArray("[Global]\r\nPrvniSpusteni=0\r\n[GLOBAL]\r\nGRID_FILTER=1\r\n"));

    QVERIFY(ini.deleteKey(QStringLiteral("gLoBaL"), QStringLiteral("grid_FILTER")));
    QVERIFY(!ini.valueExists(QStringLiteral("Global"), QStringLiteral("GRID_FILTER")));
    QVERIFY(ini.eraseSection(QStringLiteral("global")));
    QVERIFY(!ini.sectionExists(QStringLiteral("GLOBAL")));
    // Once the last key and section are gone, no bytes are expected to remain.
    QCOMPARE(readBytes(path()), QByteArray());
}

void TstIniFile::untouchedLinesStayAsTheyWere()
{
    // LF endings, comments, spacing and keys this program does not know, as another tool left them.
    writeBytes(path(), "; written by hand\n"
                       "[Uzivatel]\n"
                       "Jmeno = EVA\n"
                       "; the old password\n"
                       "Heslo=xyz\n"
                       "NeznamyKlic=ponechat\n"
                       "\n"
                       "[ServerCesta]\n"
                       "Firma=srv:/data/firma.fdb\n");
    IniFile ini(path());
    // A file with comments, spaces around '=' and blank lines still counts as a good load.
    QVERIFY(ini.reload());
    QCOMPARE(ini.readString(QStringLiteral("Uzivatel"), QStringLiteral("Jmeno")), QStringLiteral("EVA"));
    QCOMPARE(ini.keys(QStringLiteral("Uzivatel")),
             (QStringList{QStringLiteral("Jmeno"), QStringLiteral("Heslo"), QStringLiteral("NeznamyKlic")}));

    QVERIFY(ini.writeString(QStringLiteral("Uzivatel"), QStringLiteral("Role"), QStringLiteral("SKLAD")));
    QVERIFY(ini.writeString(QStringLiteral("ServerCesta"), QStringLiteral("Firma"), QStringLiteral("/data/nova.fdb")));
    QVERIFY(ini.writeString(QStringLiteral("DefaultDatabase"), QStringLiteral("Caption"), QStringLiteral("Firma")));
    // The whole file comes back with CRLF endings, while comments, the blank line and the spaced
    // "Jmeno = EVA" line stay unchanged. The new key goes after the section's last key, ahead of
    // the blank line, and the new section goes at the end of the file.
    QCOMPARE(readBytes(path()), QByteArray("; written by hand\r\n"
                                           "[Uzivatel]\r\n"
                                           "Jmeno = EVA\r\n"
                                           "; the old password\r\n"
                                           "Heslo=xyz\r\n"
                                           "NeznamyKlic=ponechat\r\n"
                                           "Role=SKLAD\r\n"
                                           "\r\n"
                                           "[ServerCesta]\r\n"
                                           "Firma=/data/nova.fdb\r\n"
                                           "[DefaultDatabase]\r\n"
                                           "Caption=Firma\r\n"));
    QCOMPARE(ini.sections(), (QStringList{QStringLiteral("Uzivatel"), QStringLiteral("ServerCesta"), QStringLiteral("DefaultDatabase")}));
}

void TstIniFile::valuesSurviveTheFile_data()
{
    QTest::addColumn<QString>("value");
    // A null QString must come back as an empty value rather than the "default" passed to
    // readString.
    QTest::newRow("empty") << QString();
    QTest::newRow("leading and trailing blanks") << QStringLiteral("  odsazeno\t");
    QTest::newRow("enclosed in quotes") << QStringLiteral("\"citace\"");
    QTest::newRow("equals sign and semicolon") << QStringLiteral("a=b;c");
    QTest::newRow("Windows path") << QStringLiteral("C:\\Program Files\\Kvoro\\SETTING");
    QTest::newRow("bytes undefined in the code page") << QString(QChar(0x81)) + QChar(0x98);
}

void TstIniFile::valuesSurviveTheFile()
{
    QFETCH(QString, value);
    {
        IniFile ini(path());
        QVERIFY(ini.writeString(QStringLiteral("S"), QStringLiteral("K"), value));
    }
    IniFile again(path());
    QVERIFY(again.valueExists(QStringLiteral("S"), QStringLiteral("K")));
    // The non-empty default shows that the key was found, not supplied by the fallback.
    QCOMPARE(again.readString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("default")), value);
}

void TstIniFile::numbersAndFlags_data()
{
    QTest::addColumn<QByteArray>("stored");
    // In the table, readBool is true for "1", "-1", "True" and the out-of-range number, and false
    // for "0", "F", hex forms, text and empty.
    QTest::addColumn<bool>("flag"); // read with default false
    QTest::addColumn<int>("number"); // read with default -7
    QTest::newRow("one") << QByteArray("1") << true << 1;
    QTest::newRow("zero") << QByteArray("0") << false << 0;
    QTest::newRow("minus one") << QByteArray("-1") << true << -1;
    QTest::newRow("true") << QByteArray("True") << true << -7;
    QTest::newRow("F") << QByteArray("F") << false << -7;
    // Worked values: 0x1F is 1*16+15 = 31, and $4000 is 4*4096 = 16384.
    QTest::newRow("hex with 0x") << QByteArray("0x1F") << false << 31;
    QTest::newRow("hex with $") << QByteArray("$4000") << false << 16384;
    QTest::newRow("text") << QByteArray("abc") << false << -7;
    QTest::newRow("empty") << QByteArray("") << false << -7;
    // The number does not fit in an int, so readInt falls back to -7, yet readBool still reads it
    // as true.
    QTest::newRow("too large") << QByteArray("99999999999") << true << -7;
}

void TstIniFile::numbersAndFlags()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, flag);
    QFETCH(int, number);
    writeBytes(path(), "[HotKeys]\r\nNew=" + stored + "\r\n");
    IniFile ini(path());
    QCOMPARE(ini.readBool(QStringLiteral("HotKeys"), QStringLiteral("New"), false), flag);
    QCOMPARE(ini.readInt(QStringLiteral("HotKeys"), QStringLiteral("New"), -7), number);
    QCOMPARE(ini.readInt(QStringLiteral("HotKeys"), QStringLiteral("Missing"), -7), -7);
    // A missing key returns the caller's default for both types, here true rather than false.
    QCOMPARE(ini.readBool(QStringLiteral("HotKeys"), QStringLiteral("Missing"), true), true);
}

void TstIniFile::refusesWhatTheFileCannotHold_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("value outside Windows-1250") << QStringLiteral("S") << QStringLiteral("K") << QStringLiteral("Łódź → Kraków");
    // A conversion that would swap the character for a similar-looking letter counts as a refusal,
    // not a lossy success.
    QTest::newRow("character mapped to a look-alike") << QStringLiteral("S") << QStringLiteral("K") << QStringLiteral("ā");
    QTest::newRow("key outside Windows-1250") << QStringLiteral("S") << QStringLiteral("日本") << QStringLiteral("x");
    QTest::newRow("line break in value") << QStringLiteral("S") << QStringLiteral("K") << QStringLiteral("a\r\n[Jina]");
    QTest::newRow("equals sign in key") << QStringLiteral("S") << QStringLiteral("a=b") << QStringLiteral("x");
    QTest::newRow("key read as a comment") << QStringLiteral("S") << QStringLiteral(";K") << QStringLiteral("x");
    QTest::newRow("bracket in section") << QStringLiteral("S]x") << QStringLiteral("K") << QStringLiteral("x");
    // A key made only of a space counts as empty.
    QTest::newRow("empty key") << QStringLiteral("S") << QStringLiteral(" ") << QStringLiteral("x");
}

void TstIniFile::refusesWhatTheFileCannotHold()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QByteArray original("[S]\r\nK=stara\r\n");
    writeBytes(path(), original);
    IniFile ini(path());
    // Refusals are expected to leave both memory and disk unchanged (checked below), unlike a
    // failed save, where the value stays in memory.
    QVERIFY(!ini.writeString(section, key, value));
    QVERIFY(!ini.errorString().isEmpty());
    QCOMPARE(ini.readString(QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("stara"));
    QCOMPARE(ini.keys(QStringLiteral("S")), QStringList{QStringLiteral("K")});
    QCOMPARE(readBytes(path()), original);
    QVERIFY(ini.writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("nová")));
    // A later successful write is expected to clear the error from the refused one.
    QVERIFY(ini.errorString().isEmpty());
}

void TstIniFile::damagedFileIsNeverOverwritten_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("readable"); // a value still read from the damaged file
    // The literal is split after \x7F because a C++ hex escape takes every following hex digit,
    // and "\x7FE" would be one escape. The explicit length of 18 keeps the embedded zero bytes.
    QTest::newRow("binary garbage") << QByteArray("[S]\nK=1\n\x7F"
                                                  "ELF\x02\x01\x00\x00\xFF\xFE",
                                                  18)
                                    << QStringLiteral("1");
    QTest::newRow("line outside any section") << QByteArray("Jmeno=EVA\r\n[S]\r\nK=1\r\n") << QStringLiteral("1");
    // The length of 12 covers the two-byte mark plus ten bytes with zeros between characters. An
    // empty expected value means nothing can be read from this file.
    QTest::newRow("UTF-16 file") << QByteArray("\xFF\xFE[\0S\0]\0\r\0\n\0", 12) << QString();
}

void TstIniFile::damagedFileIsNeverOverwritten()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, readable);
    writeBytes(path(), content);
    IniFile ini(path());
    // A damaged file fails to load, but the parts that can still be read stay available, as the
    // next check shows.
    QVERIFY(!ini.reload());
    QVERIFY(!ini.errorString().isEmpty());
    QCOMPARE(ini.readString(QStringLiteral("S"), QStringLiteral("K")), readable);

    QVERIFY(!ini.writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("2")));
    QVERIFY(!ini.errorString().isEmpty());
    QVERIFY(!ini.eraseSection(QStringLiteral("S")));
    // Inside an update group, the write's result is ignored; the refusal shows up in endUpdate's
    // result.
    ini.beginUpdate();
    ini.writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("3"));
    QVERIFY(!ini.endUpdate());
    QCOMPARE(readBytes(path()), content);

    // Once the file is repaired, writing works again.
    writeBytes(path(), "[S]\r\nK=1\r\n");
    // Reloading a repaired file clears the damaged state, so writes are accepted again.
    QVERIFY(ini.reload());
    QVERIFY(ini.writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("2")));
    QCOMPARE(readBytes(path()), QByteArray("[S]\r\nK=2\r\n"));
}

void TstIniFile::unreadableAndUnwritablePaths()
{
    // Works as root too: a folder where the file should be, a file where the folder should be.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("kvoro.ini")));
    IniFile folderInstead(path());
    QVERIFY(!folderInstead.reload());
    QVERIFY(!folderInstead.errorString().isEmpty());
    QVERIFY(!folderInstead.writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("1")));
    // The folder standing where the file should be must still be a folder afterwards.
    QVERIFY(QFileInfo(path()).isDir());

    writeBytes(path(QStringLiteral("soubor")), "x");
    IniFile noFolder(path(QStringLiteral("soubor/kvoro.ini")));
    QVERIFY(noFolder.reload()); // a missing file is an empty one
    QVERIFY(!noFolder.writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("1")));
    QVERIFY(!noFolder.errorString().isEmpty());
    // Here the value passed every check and only the save failed, so it stays in memory even
    // though the write returned false.
    QCOMPARE(noFolder.readString(QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("1"));
}

void TstIniFile::keepsWhatAnotherProgramWrote()
{
    IniFile first(path());
    IniFile second(path());
    QVERIFY(first.writeString(QStringLiteral("Global"), QStringLiteral("A"), QStringLiteral("1")));
    // This write through a second object, between the first object's writes, must survive.
    QVERIFY(second.writeString(QStringLiteral("Global"), QStringLiteral("B"), QStringLiteral("2")));
    QVERIFY(first.writeString(QStringLiteral("Global"), QStringLiteral("C"), QStringLiteral("3")));
    // Each object is expected to take up what the other saved before writing, so no write replaces
    // another's key.
    QCOMPARE(readBytes(path()), QByteArray("[Global]\r\nA=1\r\nB=2\r\nC=3\r\n"));
}

void TstIniFile::updateSavesOnce()
{
    IniFile ini(path());
    {
        // The guard starts an update group on ini, and finish ends it.
        IniFileUpdate update(ini);
        QVERIFY(ini.writeInt(QStringLiteral("HotKeys"), QStringLiteral("New"), 114));
        QVERIFY(ini.writeBool(QStringLiteral("HotKeys"), QStringLiteral("Flag"), true));
        // Writes in the group are kept in memory only; the file is not created until the group
        // ends.
        QVERIFY(!QFile::exists(path()));
        QVERIFY(update.finish());
    }
    QCOMPARE(readBytes(path()), QByteArray("[HotKeys]\r\nNew=114\r\nFlag=1\r\n"));

    ini.beginUpdate();
    QVERIFY(ini.writeString(QStringLiteral("HotKeys"), QStringLiteral("New"), QStringLiteral("115")));
    QVERIFY(!ini.writeString(QStringLiteral("HotKeys"), QStringLiteral("Edit"), QStringLiteral("ā")));
    QVERIFY(!ini.endUpdate()); // one write of the group was refused
    // The accepted write of 115 is still saved, even though the group as a whole reported failure.
    QCOMPARE(readBytes(path()), QByteArray("[HotKeys]\r\nNew=115\r\nFlag=1\r\n"));
}

void TstIniFile::utf8FileFromAnEditor()
{
    // A UTF-8 file with a byte-order mark, as some editors save it, must load.
    writeBytes(path(), QByteArray("\xEF\xBB\xBF[Uzivatel]\r\nJmeno=") + QStringLiteral("Šťastný").toUtf8() + "\r\n");
    IniFile ini(path());
    QVERIFY(ini.reload());
    QCOMPARE(ini.readString(QStringLiteral("Uzivatel"), QStringLiteral("Jmeno")), QStringLiteral("Šťastný"));
    QVERIFY(ini.writeString(QStringLiteral("Uzivatel"), QStringLiteral("Role"), QStringLiteral("R")));
    // On save, the file comes back as Windows-1250 with no byte-order mark; the literal is split
    // before "astn" because 'a' would extend the \x9D escape.
    QCOMPARE(readBytes(path()), QByteArray("[Uzivatel]\r\nJmeno=\x8A\x9D"
                                           "astn\xFD\r\nRole=R\r\n"));

    // Text that Windows-1250 cannot hold stays in its UTF-8 file rather than being mangled.
    const QByteArray foreign = QByteArray("\xEF\xBB\xBF[Uzivatel]\r\nJmeno=") + QStringLiteral("Иван").toUtf8() + "\r\n";
    writeBytes(path(), foreign);
    QVERIFY(ini.reload());
    QVERIFY(!ini.writeString(QStringLiteral("Uzivatel"), QStringLiteral("Role"), QStringLiteral("R")));
    // The error message names the character that cannot be converted.
    QVERIFY(ini.errorString().contains(QStringLiteral("И")));
    QCOMPARE(readBytes(path()), foreign);
}

// Makes a main function that runs the test class under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TstIniFile)
#include "tst_inifile.moc"
