/*
 * Exercises the login setup helpers on a real ini file that is rewritten inside a fresh temporary
 * folder for each test row. The helpers cover prefilling login values from command-line arguments
 * and stored settings, choosing the default database, registering, unregistering and rewriting the
 * database list, saving the last login, and the stored password form. Each test writes exact bytes
 * with writeBytes, opens IniFile on them, calls the function under test, and compares the results.
 * It also checks the dialogs recorded by test::TestDialogs and the file's bytes read back with
 * readBytes. Answers to prompts are queued on m_dialogs before the call that asks.
 */
#include "app/login/LoginSetup.h"
#include "framework/settings/IniFile.h"
#include "framework/settings/Passwords.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kvoro;

namespace {

// Expected text of the prompt shown when no database is registered; the \r inside is part of the
// compared string, so the dialog text must match it including that carriage return.
const QString kNoRegistration =
    QStringLiteral("Není vytvořena nebo zaregistrována žádná databáze.\rChcete otevřít formulář pro registraci databáze?");

// Returns the whole content, or an empty array when the file cannot be opened, so a file that was
// never created compares equal to an empty row value.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the file with exactly these bytes, creating it if needed; an empty array still leaves
// an empty file behind. A failed open is recorded as a test failure, but QVERIFY returns from this
// helper only, so the calling test keeps running.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

// Each private slot is one Qt Test function; a slot with the _data suffix supplies the rows for
// the slot of the same name, and QFETCH reads them column by column.
class TstLoginSetup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commandLineAndStoredValues_data();
    void commandLineAndStoredValues();
    void defaultDatabase_data();
    void defaultDatabase();
    void registeringAnExistingDescription();
    void registrationTheFileCannotHold();
    void databaseListIsWrittenAnew();
    void lastLoginKeepsThePasswordOut();
    void storedPasswordForm_data();
    void storedPasswordForm();

private:
    // Every test works on kvoro.ini inside the per-row temporary folder, so no row sees files left
    // by another.
    QString iniPath() const { return m_dir->filePath(QStringLiteral("kvoro.ini")); }
    // Recreated by init before every test function and data row, and removed with its contents in
    // cleanup.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Records the dialogs the code under test shows, so tests can assert that none appeared or
    // that a given text did.
    std::unique_ptr<test::TestDialogs> m_dialogs;
};

void TstLoginSetup::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // A temporary folder that could not be created fails the row before any file is written.
    QVERIFY(m_dir->isValid());
    m_dialogs = std::make_unique<test::TestDialogs>();
}

void TstLoginSetup::cleanup()
{
    // Both are reset here, so each row starts with an empty dialog record and a new folder.
    m_dialogs.reset();
    m_dir.reset();
}

void TstLoginSetup::commandLineAndStoredValues_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("expected"); // user, role, password, path, description
    // autoLogon is true only when the bare word autologon is among the arguments; the third row
    // shows that AUTOLOGONX does not count.
    QTest::addColumn<bool>("autoLogon");

    // Stored values for the fallback rows: user jan, role UCTARNA, the scrambled form of ulozene
    // as password, and Firma registered and named as the default, which yields both the path and
    // the description.
    const QByteArray stored = "[Uzivatel]\r\nJmeno=jan\r\nRole=UCTARNA\r\nHeslo=" + scramblePassword(QStringLiteral("ulozene")).toLatin1()
                              + "\r\n[ServerCesta]\r\nFirma=srv:/data/firma.fdb\r\n[DefaultDatabase]\r\nCaption=Firma\r\n";

    // Each argument is a one-letter key followed by its value: U user, P password, C database
    // path, R role. The user comes back upper-cased (Ueva gives EVA) and the password keeps its
    // case. A path given with C also becomes the description, so both expected slots hold
    // server:/data/x.fdb.
    QTest::newRow("all on the command line") << QStringList{QStringLiteral("Ueva"), QStringLiteral("Ptajne"),
                                                            QStringLiteral("Cserver:/data/x.fdb"), QStringLiteral("autologon"),
                                                            QStringLiteral("RSKLAD")}
                                             << stored
                                             << QStringList{QStringLiteral("EVA"), QStringLiteral("SKLAD"), QStringLiteral("tajne"),
                                                            QStringLiteral("server:/data/x.fdb"), QStringLiteral("server:/data/x.fdb")}
                                             << true;
    // Keys match in any case and only the first of each counts: uEva beats UADAM, pA beats PB,
    // c/data/a.fdb beats C/data/b.fdb. No R argument is given, so the role falls back to the
    // stored UCTARNA.
    QTest::newRow("first of repeated parameters, any case")
        << QStringList{QStringLiteral("uEva"), QStringLiteral("UADAM"),        QStringLiteral("pA"),
                       QStringLiteral("PB"),   QStringLiteral("c/data/a.fdb"), QStringLiteral("C/data/b.fdb")}
        << stored
        << QStringList{QStringLiteral("EVA"), QStringLiteral("UCTARNA"), QStringLiteral("A"), QStringLiteral("/data/a.fdb"),
                       QStringLiteral("/data/a.fdb")}
        << false;
    // An empty string, -style, fusion and AUTOLOGONX are all skipped, so every value comes from
    // the ini. Jmeno=jan is upper-cased to JAN, the stored password unscrambles to ulozene, and
    // the default caption Firma supplies the description and its registered path.
    QTest::newRow("unknown parameters ignored")
        << QStringList{QString(), QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("AUTOLOGONX")} << stored
        << QStringList{QStringLiteral("JAN"), QStringLiteral("UCTARNA"), QStringLiteral("ulozene"), QStringLiteral("srv:/data/firma.fdb"),
                       QStringLiteral("Firma")}
        << false;
    // With no stored user or password the login starts as SYSDBA with plumtrees and leaves role,
    // path and description empty.
    QTest::newRow("installation defaults") << QStringList() << QByteArray("[ServerCesta]\r\n")
                                           << QStringList{QStringLiteral("SYSDBA"), QString(), QStringLiteral("plumtrees"), QString(),
                                                          QString()}
                                           << false;
    // A Heslo value that is not in the scrambled form counts as no password, so [Server]
    // DefaultAdminPassword supplies jine instead.
    QTest::newRow("configured administrator password, foreign stored form ignored")
        << QStringList() << QByteArray("[Uzivatel]\r\nHeslo=0x7A7A\r\n[Server]\r\nDefaultAdminPassword=jine\r\n[ServerCesta]\r\n")
        << QStringList{QStringLiteral("SYSDBA"), QString(), QStringLiteral("jine"), QString(), QString()} << false;
}

void TstLoginSetup::commandLineAndStoredValues()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, expected);
    QFETCH(bool, autoLogon);
    // The file is written before IniFile opens it, so the code under test reads exactly the row's
    // bytes.
    writeBytes(iniPath(), ini);
    const IniFile file(iniPath());
    LoginValues values;
    // The database-list callback aborts the whole run if called, so every row here must finish
    // without offering the list.
    PredvyplnitParametryPrihlaseni(values, arguments, file, [](QString&, QString&) {
        qFatal("the database list must not be shown");
        return false;
    });
    // All five values are compared at once in the column's order, so a mismatch shows the whole
    // set.
    QCOMPARE((QStringList{values.user, values.role, values.password, values.databasePath, values.databaseDescription}), expected);
    QCOMPARE(values.autoLogon, autoLogon);
    QVERIFY(m_dialogs->shown().isEmpty());
    QCOMPARE(readBytes(iniPath()), ini); // nothing written, least of all the password
}

void TstLoginSetup::defaultDatabase_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("offer");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("listConfirms");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("path");

    const QByteArray registered("[ServerCesta]\r\nFirma=/data/firma.fdb\r\nSklad=/data/sklad.fdb\r\n");
    // offer permits the prompt at all, answer is the queued reply to it, listConfirms is what the
    // list callback returns, and asked says whether the prompt must appear. An empty ini means
    // nothing is registered, so with BtnNo the prompt appears, the list stays closed and both
    // outputs end empty.
    QTest::newRow("nothing registered, declined") << QByteArray() << true << int(BtnNo) << true << true << QString() << QString();
    // Answering yes opens the list; its callback fills Nova and /data/nova.fdb and returns true,
    // and these become the results.
    QTest::newRow("nothing registered, list confirmed") << QByteArray() << true << int(BtnYes) << true << true << "Nova"
                                                        << "/data/nova.fdb";
    // When the callback returns false, the values it wrote are not kept and both outputs end
    // empty.
    QTest::newRow("nothing registered, list cancelled") << QByteArray() << true << int(BtnYes) << false << true << QString() << QString();
    // With offer false the prompt is skipped entirely, even though nothing is registered.
    QTest::newRow("nothing registered, not offered") << QByteArray() << false << int(BtnYes) << true << false << QString() << QString();
    // Caption=SKLAD matches the registered key Sklad regardless of case; the description keeps the
    // caption's spelling SKLAD, and the path comes from the Sklad entry.
    QTest::newRow("default in other case") << registered + "[DefaultDatabase]\r\nCaption=SKLAD\r\n"
                                           << true << int(BtnYes) << true << false << "SKLAD"
                                           << "/data/sklad.fdb";
    // A caption naming no registered entry, a missing caption, and an entry with an empty path all
    // give empty results without a prompt, because the list section holds entries.
    QTest::newRow("default no longer registered") << registered + "[DefaultDatabase]\r\nCaption=Zruseno\r\n"
                                                  << true << int(BtnYes) << true << false << QString() << QString();
    QTest::newRow("no default") << registered << true << int(BtnYes) << true << false << QString() << QString();
    QTest::newRow("registered with an empty path") << QByteArray("[ServerCesta]\r\nFirma=\r\n[DefaultDatabase]\r\nCaption=Firma\r\n")
                                                   << true << int(BtnYes) << true << false << QString() << QString();
}

void TstLoginSetup::defaultDatabase()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, offer);
    QFETCH(int, answer);
    QFETCH(bool, listConfirms);
    QFETCH(bool, asked);
    QFETCH(QString, description);
    QFETCH(QString, path);
    writeBytes(iniPath(), ini);
    const IniFile file(iniPath());
    m_dialogs->queueAnswer(answer);
    int listShown = 0;
    // Outputs start as stale so the comparisons prove that every branch overwrites them, including
    // those that expect empty strings.
    QString gotDescription = QStringLiteral("stale");
    QString gotPath = QStringLiteral("stale");
    // DefaultDatabase returns true in every row, whether a database was found, the user declined,
    // or the list was cancelled.
    QVERIFY(DefaultDatabase(file, gotDescription, gotPath, offer, [&](QString& d, QString& p) {
        ++listShown;
        d = QStringLiteral("Nova");
        p = QStringLiteral("/data/nova.fdb");
        return listConfirms;
    }));
    QCOMPARE(gotDescription, description);
    QCOMPARE(gotPath, path);
    // The prompt text appears only in rows marked asked, and the list opens exactly once, only
    // when that prompt was answered yes.
    QCOMPARE(m_dialogs->messages(), asked ? QStringList{kNoRegistration} : QStringList());
    QCOMPARE(listShown, asked && answer == BtnYes ? 1 : 0);
}

void TstLoginSetup::registeringAnExistingDescription()
{
    // Firma is registered but Sklad is the default, so the later caption check shows that a
    // successful registration makes the new entry the default.
    const QByteArray before("[ServerCesta]\r\nFirma=/data/firma.fdb\r\n[DefaultDatabase]\r\nCaption=Sklad\r\n");
    writeBytes(iniPath(), before);
    IniFile ini(iniPath());

    m_dialogs->queueAnswer(BtnNo);
    // The description firma matches Firma regardless of case, so the overwrite question is asked;
    // declining returns false and leaves the file's bytes untouched.
    QVERIFY(!RegistrovatDatabazi(ini, QStringLiteral("firma"), QStringLiteral("/data/jina.fdb")));
    QCOMPARE(m_dialogs->messages(),
             QStringList{QStringLiteral("Databázi s popisem \"firma\" máte již registrovanou. Chcete tuto registraci přepsat?")});
    QCOMPARE(readBytes(iniPath()), before);

    m_dialogs->queueAnswer(BtnYes);
    // Once accepted, the existing key keeps its place, its path is replaced, and the default
    // caption switches from Sklad to Firma.
    QVERIFY(RegistrovatDatabazi(ini, QStringLiteral("Firma"), QStringLiteral("/data/jina.fdb")));
    QCOMPARE(readBytes(iniPath()), QByteArray("[ServerCesta]\r\nFirma=/data/jina.fdb\r\n[DefaultDatabase]\r\nCaption=Firma\r\n"));

    m_dialogs->clear();
    // A new description needs no question. It is appended after Firma, and both the non-ASCII name
    // and the path starting srv/3051: are stored unchanged.
    QVERIFY(RegistrovatDatabazi(ini, QStringLiteral("Nová"), QStringLiteral("srv/3051:/data/nova.fdb")));
    QVERIFY(m_dialogs->shown().isEmpty());
    // Read again from disk, so the comparison covers what was written and not only the in-memory
    // state.
    const IniFile again(iniPath());
    QCOMPARE(registeredDatabases(again), (QList<RegisteredDatabase>{{QStringLiteral("Firma"), QStringLiteral("/data/jina.fdb")},
                                                                    {QStringLiteral("Nová"), QStringLiteral("srv/3051:/data/nova.fdb")}}));
    QCOMPARE(again.readString(QStringLiteral("DefaultDatabase"), QStringLiteral("Caption")), QStringLiteral("Nová"));
}

void TstLoginSetup::registrationTheFileCannotHold()
{
    const QByteArray before("[ServerCesta]\r\nFirma=/data/firma.fdb\r\n[DefaultDatabase]\r\nCaption=Firma\r\n");
    writeBytes(iniPath(), before);
    IniFile ini(iniPath());
    // A path with Cyrillic letters and a description containing = are both refused before anything
    // is written, each with the same message.
    QVERIFY(!RegistrovatDatabazi(ini, QStringLiteral("Sklad"), QStringLiteral("/data/Москва.fdb")));
    QVERIFY(!RegistrovatDatabazi(ini, QStringLiteral("a=b"), QStringLiteral("/data/x.fdb")));
    QCOMPARE(m_dialogs->messages(),
             (QStringList{QStringLiteral("Databázi nelze zaregistrovat."), QStringLiteral("Databázi nelze zaregistrovat.")}));

    // The list is written all or nothing; its caller reports the reason.
    QVERIFY(!writeRegisteredDatabases(
        ini, {{QStringLiteral("Sklad"), QStringLiteral("/data/sklad.fdb")}, {QStringLiteral("Kraków ✓"), QStringLiteral("/x.fdb")}},
        QStringLiteral("Sklad")));
    // The error text names the character that could not be stored. The in-memory caption and the
    // file stay as before, and no further dialog appears beyond the two above.
    QVERIFY(ini.errorString().contains(QStringLiteral("✓")));
    QCOMPARE(ini.readString(QStringLiteral("DefaultDatabase"), QStringLiteral("Caption")), QStringLiteral("Firma"));
    QCOMPARE(readBytes(iniPath()), before);
    QCOMPARE(m_dialogs->shown().size(), 2);
}

void TstLoginSetup::databaseListIsWrittenAnew()
{
    // The [Uzivatel] section after the list must survive every rewrite below.
    writeBytes(iniPath(), "[ServerCesta]\r\nA=/data/a.fdb\r\nB=/data/b.fdb\r\nC=/data/c.fdb\r\n[Uzivatel]\r\nJmeno=EVA\r\n");
    IniFile ini(iniPath());
    // Removal matches b against the key B regardless of case, and A and C keep their order.
    QVERIFY(unregisterDatabase(ini, QStringLiteral("b")));
    QCOMPARE(registeredDatabases(ini), (QList<RegisteredDatabase>{{QStringLiteral("A"), QStringLiteral("/data/a.fdb")},
                                                                  {QStringLiteral("C"), QStringLiteral("/data/c.fdb")}}));

    // Entries with an empty path or an empty description are dropped, so only C and D are written,
    // and D becomes the default caption.
    QVERIFY(writeRegisteredDatabases(ini,
                                     {{QStringLiteral("C"), QStringLiteral("/data/c.fdb")},
                                      {QStringLiteral("Bez cesty"), QString()},
                                      {QString(), QStringLiteral("/data/bez_popisu.fdb")},
                                      {QStringLiteral("D"), QStringLiteral("/data/d.fdb")}},
                                     QStringLiteral("D")));
    // The list section is removed and written again at the end of the file, after [Uzivatel] and
    // the newly added [DefaultDatabase], rather than updated in place.
    QCOMPARE(
        readBytes(iniPath()),
        QByteArray("[Uzivatel]\r\nJmeno=EVA\r\n[DefaultDatabase]\r\nCaption=D\r\n[ServerCesta]\r\nC=/data/c.fdb\r\nD=/data/d.fdb\r\n"));
    QVERIFY(m_dialogs->shown().isEmpty());
}

void TstLoginSetup::lastLoginKeepsThePasswordOut()
{
    // The file holds the scrambled old password, and the command line then supplies user eva and
    // password nove.
    const QByteArray heslo = scramblePassword(QStringLiteral("puvodni")).toLatin1();
    writeBytes(iniPath(), "[Uzivatel]\r\nJmeno=JAN\r\nHeslo=" + heslo + "\r\n");
    IniFile ini(iniPath());
    LoginValues values;
    PredvyplnitParametryPrihlaseni(values, {QStringLiteral("Ueva"), QStringLiteral("Pnove"), QStringLiteral("C/data/x.fdb")}, ini, {});
    // Only user and role are written: Jmeno becomes EVA, and an empty Role= line is added after
    // the untouched Heslo. The new password nove never reaches the file.
    QVERIFY(saveLastLogin(ini, values.user, values.role));
    QCOMPARE(readBytes(iniPath()), "[Uzivatel]\r\nJmeno=EVA\r\nHeslo=" + heslo + "\r\nRole=\r\n");
}

void TstLoginSetup::storedPasswordForm_data()
{
    QTest::addColumn<QString>("password");
    // Rows cover plain ASCII, Czech letters with diacritics, and the empty password.
    QTest::newRow("plain") << QStringLiteral("plumtrees");
    QTest::newRow("Czech") << QStringLiteral("Žluťoučký kůň");
    QTest::newRow("empty") << QString();
}

void TstLoginSetup::storedPasswordForm()
{
    QFETCH(QString, password);
    const QString stored = scramblePassword(password);
    // The stored form must not contain the password as readable text; the empty password is exempt
    // because every string contains it.
    QVERIFY(password.isEmpty() || !stored.contains(password));
    // An empty result from checkEntry means IniFile accepts the stored form as a Heslo value under
    // Uzivatel.
    QVERIFY(IniFile::checkEntry(QStringLiteral("Uzivatel"), QStringLiteral("Heslo"), stored).isEmpty());
    QCOMPARE(unscramblePassword(stored), password);
    // Anything else, such as a damaged or foreign value, gives no password rather than garbage.
    QCOMPARE(unscramblePassword(stored.left(stored.size() - 1)), QString());
    QCOMPARE(unscramblePassword(stored.mid(2)), QString());
}

// Runs the tests with a core application object only, since nothing in this file creates widgets.
QTEST_GUILESS_MAIN(TstLoginSetup)
#include "tst_loginsetup.moc"
