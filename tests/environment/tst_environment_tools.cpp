/*
 * Exercises the environment tools that run without widgets: splitting and running repair scripts,
 * backing up, restoring and resetting the per-user settings folders, and building sample companies
 * and a full sample database. Before each test, init gives it a fresh program folder and a dialog
 * recorder, and cleanup drops both afterwards. The recorder hands the tools the texts and button
 * answers queued for them, in the order they ask, and keeps every dialog shown so that its kind,
 * message and detail can be checked. Database tests connect to a new embedded database created
 * inside the test folder, then check its contents with single-value queries.
 */
#include "app/environment/RepairScript.h"
#include "app/environment/SettingsTools.h"
#include "bench/SampleData.h"
#include "framework/db/FbClient.h"
#include "framework/settings/UserSettings.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringEncoder>
#include <QTest>

#include <algorithm>

using namespace kvoro;

namespace {

// Creates any missing parent folders first, so callers can write deep paths such as a user's ITEMS
// folder in one step. A failed open is recorded as a test failure, but it returns only from this
// helper, so the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Returns an empty array when the file cannot be opened, so a missing file makes the caller's
// comparison fail instead of stopping the run.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The widget-free environment tools: the repair script, the settings folder commands and the
// sample data.
class TstEnvironmentTools : public QObject
{
    Q_OBJECT

private:
    // Recreated for every test function by init, so files written by one test never reach the
    // next.
    std::unique_ptr<test::TestProgramFolder> m_folder;
    // Records the dialogs the tools show and feeds them the queued folder texts and button
    // answers. It is recreated with the folder so that queues and records start empty.
    std::unique_ptr<test::TestDialogs> m_dialogs;

private slots:
    // Runs before each test function and replaces both members.
    void init()
    {
        m_folder = std::make_unique<test::TestProgramFolder>();
        m_dialogs = std::make_unique<test::TestDialogs>();
    }

    // Tears down the two members in the reverse order of their creation.
    void cleanup()
    {
        m_dialogs.reset();
        m_folder.reset();
    }

    // Each row pairs a script with the exact statements splitRepairScript must return. Terminators
    // are stripped, isql-only lines are dropped, and comment-only or empty pieces produce nothing.
    void splitsScripts_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("statements");
        // A line holding only a tilde, even with spaces around it, ends a statement and keeps the
        // semicolons inside it. The first piece's own trailing semicolon is still removed, giving
        // "update A set X = 1".
        QTest::newRow("tilde lines keep semicolons inside")
            << "update A set X = 1;\n~\ncreate procedure P as\nbegin\n  update A set X = 2;\nend\n  ~  \n"
            << QStringList{"update A set X = 1", "create procedure P as\nbegin\n  update A set X = 2;\nend"};
        // SET SQL DIALECT, SET TERM and commit never appear in the output. While the terminator is
        // ^, the trigger body's inner semicolon stays. After SET TERM ; ^ the semicolon ends
        // statements again, and a last statement with no terminator is still returned.
        QTest::newRow("isql terminators and SET TERM")
            << "SET SQL DIALECT 3;\ninsert into A values (1);\nSET TERM ^ ;\ncreate trigger T for A before insert as\nbegin\n  new.X = "
               "1;\nend^\n"
               "SET TERM ; ^\ncommit;\ninsert into A values (2);"
            << QStringList{"insert into A values (1)", "create trigger T for A before insert as\nbegin\n  new.X = 1;\nend",
                           "insert into A values (2)"};
        // Semicolons inside single or double quotes and inside comments do not split, nor does a
        // tilde line inside a block comment. The comment after the first terminator stays at the
        // head of the next statement.
        QTest::newRow("terminators in quotes and comments")
            << "insert into A values ('a;b', \"X;Y\"); -- c;d\n/* e;\n~\n f */ insert into A values (3)"
            << QStringList{"insert into A values ('a;b', \"X;Y\")", "-- c;d\n/* e;\n~\n f */ insert into A values (3)"};
        // isql lines at the top of a tilde block are dropped and the rest is kept. Blocks holding
        // only commit or SET TERM yield no statement, so one statement remains of four blocks.
        QTest::newRow("isql lines heading a tilde block")
            << "SET SQL DIALECT 3;\nSET NAMES WIN1250;\ncreate table B (X integer);\n~\ncommit;\n~\nSET TERM ^ ;\n~\n"
            << QStringList{"create table B (X integer)"};
        // Carriage returns do not end up in the statements, and the piece holding only a line
        // comment is discarded.
        QTest::newRow("windows line ends and comment-only pieces") << "-- nothing here\r\n;\r\ninsert into A values (4)\r\n;\r\n"
                                                                   << QStringList{"insert into A values (4)"};
    }

    // Compares the whole list, so order, count and exact whitespace of each statement all matter.
    void splitsScripts()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, statements);
        QCOMPARE(splitRepairScript(script), statements);
    }

    // Runs a three-statement script whose middle insert names a relation that does not exist. It
    // checks that the failure is reported once and the run still reaches the last statement.
    void repairScriptReportsAFailureAndGoesOn()
    {
        FbDatabase db;
        db.connect(test::embeddedParams(test::freshDatabase(m_folder->path())));
        // Written as older installations wrote it, in Windows-1250.
        QStringEncoder cp1250("windows-1250");
        // An encoder that cannot be created would produce no usable bytes, so the test stops here
        // instead of writing a broken script.
        QVERIFY(cp1250.isValid());
        const QString script = QStringLiteral("create table OPRAVA (ID integer, TEXT varchar(20))\n~\n"
                                              "insert into NEEXISTUJE values (1)\n~\n"
                                              "insert into OPRAVA values (1, 'Žluťoučký kůň')\n~\n");
        const QString path = m_folder->filePath(QStringLiteral("correct.sql"));
        // The bytes on disk are Windows-1250, not UTF-8, so the tool must decode them itself.
        writeFile(path, cp1250.encode(script));

        // Completed stays true even though one statement failed. It only turns false when the
        // script cannot be run at all, as the missing file below shows.
        const RepairScriptResult result = runRepairScript(db, path);
        QVERIFY(result.completed);
        // Two counts the create table and the last insert. The failed insert is listed in failed
        // instead.
        QCOMPARE(result.executed, 2);
        QCOMPARE(result.failed, QStringList{QStringLiteral("insert into NEEXISTUJE values (1)")});
        const QList<ShownDialog>& shown = m_dialogs->shown();
        // One error dialog for the failed statement, then the completion message, in that order.
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown[0].message.startsWith(QStringLiteral("Chyba při provádění scriptu na databázi.")));
        QVERIFY(shown[0].detail.contains(QStringLiteral("NEEXISTUJE")));
        // The detail carries the database's error text, then a blank line written with CRLF pairs,
        // then the statement that failed.
        QVERIFY(shown[0].detail.endsWith(QStringLiteral("\r\n\r\ninsert into NEEXISTUJE values (1)")));
        QCOMPARE(shown[1].message, QStringLiteral("Úpravy na databázi byly dokončeny."));
        // Reading back the accented text proves the script was decoded as Windows-1250. Any other
        // decoding would not give back the same characters.
        QCOMPARE(db.selectValue(QStringLiteral("select TEXT from OPRAVA where ID = 1")).toString(), QStringLiteral("Žluťoučký kůň"));

        // Cleared so that messages() below holds only what the second run shows.
        m_dialogs->clear();
        // This file was never written, so the run cannot start and reports not completed, with a
        // single error message.
        QVERIFY(!runRepairScript(db, m_folder->filePath(QStringLiteral("chybi.sql"))).completed);
        QCOMPARE(m_dialogs->messages(), QStringList{QStringLiteral("Chyba při provádění úprav na databázi.")});
    }

    // Drives the backup and restore commands through their folder dialog and confirmation,
    // covering copy, cancel, refusal and overwrite.
    void backsUpAndRestoresTheSettingsFolder()
    {
        const QString settings = m_folder->filePath(QStringLiteral("SETTING"));
        writeFile(settings + QStringLiteral("/SYSDBA/ITEMS/Main.ini"), "[ITEMS]\r\nItemPozadi=0\r\n");
        writeFile(settings + QStringLiteral("/KvoroGlobal.Ini"), "[SMS]\r\n");
        const QString backup = m_folder->filePath(QStringLiteral("zaloha"));

        // The queued text is the folder the tool's folder dialog will return as the backup target.
        m_dialogs->queueText(backup);
        // The whole tree is copied, including the user's subfolders; the next line checks one
        // nested file byte for byte.
        QVERIFY(backupUserSettings(settings));
        QCOMPARE(readFile(backup + QStringLiteral("/SYSDBA/ITEMS/Main.ini")), QByteArray("[ITEMS]\r\nItemPozadi=0\r\n"));
        QVERIFY(m_dialogs->showed(QStringLiteral("Zálohování uživatelského nastavení bylo dokončeno")));

        // Cancelling the folder dialog is the user's choice, not a failure.
        m_dialogs->clear();
        // An empty text stands for a dismissed folder dialog. Both commands then return false, and
        // each consumes one queued text.
        m_dialogs->queueText(QString());
        QVERIFY(!backupUserSettings(settings));
        m_dialogs->queueText(QString());
        QVERIFY(!restoreUserSettings(settings));
        // Only the two folder dialogs were recorded; no message follows a cancellation.
        for (const ShownDialog& shown : m_dialogs->shown())
            QCOMPARE(shown.kind, DialogKind::File); // the folder dialogs themselves, no message after them

        // Backing up into the settings folder itself would copy without end.
        m_dialogs->queueText(settings + QStringLiteral("/SYSDBA"));
        // The target lies inside the folder being copied, so the tool refuses with a message
        // instead of copying.
        QVERIFY(!backupUserSettings(settings));
        QVERIFY(m_dialogs->showed(QStringLiteral("Zálohování uživatelského nastavení nelze dokončit")));

        // Restoring overwrites what changed since and asks first; "Ne" leaves everything.
        writeFile(settings + QStringLiteral("/SYSDBA/ITEMS/Main.ini"), "[ITEMS]\r\nItemPozadi=1\r\n");
        m_dialogs->queueText(backup);
        // BtnNo answers the overwrite question, so restore returns false and the changed value 1
        // stays on disk.
        m_dialogs->queueAnswer(BtnNo);
        QVERIFY(!restoreUserSettings(settings));
        QCOMPARE(readFile(settings + QStringLiteral("/SYSDBA/ITEMS/Main.ini")), QByteArray("[ITEMS]\r\nItemPozadi=1\r\n"));
        // With the settings folder gone entirely, a confirmed restore must recreate it from the
        // backup, both the user's file and the global one.
        QDir(settings).removeRecursively();
        m_dialogs->queueText(backup);
        m_dialogs->queueAnswer(BtnYes);
        QVERIFY(restoreUserSettings(settings));
        QCOMPARE(readFile(settings + QStringLiteral("/SYSDBA/ITEMS/Main.ini")), QByteArray("[ITEMS]\r\nItemPozadi=0\r\n"));
        QVERIFY(QFile::exists(settings + QStringLiteral("/KvoroGlobal.Ini")));
    }

    // Two users share one settings root; resetting one user must remove only that user's folder.
    void defaultSettingsDeleteOnlyTheUsersFolder()
    {
        const QString settings = m_folder->filePath(QStringLiteral("SETTING"));
        writeFile(settings + QStringLiteral("/EVA/GRIDS/Firmy.ini"), "[x]\r\n");
        writeFile(settings + QStringLiteral("/PETR/GRIDS/Firmy.ini"), "[x]\r\n");

        // The confirmation is refused, so nothing is deleted and the call returns false.
        m_dialogs->queueAnswer(BtnNo);
        QVERIFY(!restoreDefaultSettings(UserSettingsFolder(settings, QStringLiteral("EVA"))));
        QVERIFY(QFile::exists(settings + QStringLiteral("/EVA/GRIDS/Firmy.ini")));

        m_dialogs->queueAnswer(BtnYes);
        QVERIFY(restoreDefaultSettings(UserSettingsFolder(settings, QStringLiteral("EVA"))));
        // The user's whole folder is gone, not just its files, while the other user's file
        // remains.
        QVERIFY(!QFileInfo::exists(settings + QStringLiteral("/EVA")));
        QVERIFY(QFile::exists(settings + QStringLiteral("/PETR/GRIDS/Firmy.ini")));
        QVERIFY(m_dialogs->showed(QStringLiteral("Původní nastavení bylo obnoveno")));

        // A login name that would climb out of the settings folder deletes nothing else.
        m_dialogs->queueAnswer(BtnYes);
        // Only the surviving file is checked, whatever this call returns, because the folder for
        // ".." would resolve to the settings root's parent.
        restoreDefaultSettings(UserSettingsFolder(settings, QStringLiteral("..")));
        QVERIFY(QFile::exists(settings + QStringLiteral("/PETR/GRIDS/Firmy.ini")));
    }

    void sampleCompaniesAreValidAndRepeatable()
    {
        QVERIFY(sample::isValidIco(QStringLiteral("25596641")));
        QVERIFY(!sample::isValidIco(QStringLiteral("25596642")));
        // A seven-digit number gains one check digit: 2559664 becomes 25596641, which isValidIco
        // accepts. Changing the last digit to 2, as above, is rejected.
        QCOMPARE(sample::icoFromNumber(2559664), QStringLiteral("25596641"));
        // Bank code 0800, prefix 19 padded to 000019 and the ten-digit number follow CZ and two
        // check digits, giving CZ65 0800 000019 2000145399.
        QCOMPARE(sample::czechIban(QStringLiteral("0800"), QStringLiteral("19"), QStringLiteral("2000145399")),
                 QStringLiteral("CZ6508000000192000145399"));

        QSet<QString> icos;
        // Builds 3000 companies from the same first argument to check each identifier's check
        // digit and that no two collide.
        for (int number = 1; number <= 3000; ++number) {
            const sample::Company c = sample::makeCompany(11, number);
            QVERIFY2(sample::isValidIco(c.ico), qPrintable(c.ico));
            icos.insert(c.ico);
            // Accounts may carry a prefix before a dash; only the part after the last dash is
            // checked as an account number.
            if (!c.account.isEmpty())
                QVERIFY2(sample::isValidAccountNumber(c.account.section(QLatin1Char('-'), -1)), qPrintable(c.account));
        }
        QCOMPARE(icos.size(), 3000);
        // The same two arguments always give the same company, while a different first argument
        // changes the identifier of the same number.
        QCOMPARE(sample::makeCompany(11, 42).name, sample::makeCompany(11, 42).name);
        QCOMPARE(sample::makeCompany(11, 42).iban, sample::makeCompany(11, 42).iban);
        QVERIFY(sample::makeCompany(11, 42).ico != sample::makeCompany(12, 42).ico);
    }

    // Fills a fresh database with 400 companies and checks that the stored data holds together
    // across relations, rights, counters and index statistics.
    void sampleDataFillsAFreshDatabase()
    {
        FbDatabase db;
        db.connect(test::embeddedParams(test::freshDatabase(m_folder->path())));
        sample::SampleSize size;
        size.companies = 400;
        // Only the company count is set; every other size is left at its default and is read back
        // from size below.
        const sample::SampleSummary summary = sample::fillSampleData(db, size, 3);
        QCOMPARE(summary.companies, 400);
        // The transports carry sample consignments, and each transport's stored revenues are its
        // consignments' shares.
        QVERIFY(summary.transportLinks > 0);
        // Counts transports whose stored revenue differs from the sum of their link shares. A
        // transport without links must hold 0, and is distinct from also catches a null against 0.
        QCOMPARE(db.selectValue(QStringLiteral("select count(*) from SPE_PREPRAVY P where CELKEM_VYNOSY is distinct from (select "
                                               "coalesce(sum(VYNOS_PREPRAVY), 0) from SPE_VAZEBNI_ZAS_PRE V where V.ID_PREPRAVA = P.ID)"))
                     .toInt(),
                 0);
        // 401 rows: the 400 sample companies plus the own firm, which has ID 1 as the name check
        // below shows.
        QCOMPARE(db.selectValue(QStringLiteral("select count(*) from ALL_FIRMY")).toInt(), 401);
        // The plans see the rows stored: the key of the address book was measured after the fill,
        // one company in 401, not as the relation stood when the index was built.
        const double keySelectivity =
            db.selectValue(QStringLiteral("select I.RDB$STATISTICS from RDB$INDICES I join RDB$RELATION_CONSTRAINTS C on "
                                          "C.RDB$INDEX_NAME = I.RDB$INDEX_NAME where C.RDB$RELATION_NAME = 'ALL_FIRMY' and "
                                          "C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"))
                .toDouble();
        // A unique key's selectivity is one over the row count, 1/401 ≈ 0.002494. Multiplying by
        // 401 must give 1 within 1e-4, which holds only if statistics were taken after the rows
        // were stored.
        QVERIFY2(qAbs(keySelectivity * 401 - 1) < 1e-4, qPrintable(QString::number(keySelectivity)));
        // The own firm has one cost centre more than the sample size asks for.
        QCOMPARE(db.selectValue(QStringLiteral("select count(*) from DOP_STREDISKA where ID_FIRMY = 1")).toInt(), 1 + size.costCentres);
        QCOMPARE(db.selectValue(QStringLiteral("select JMENO_PRIJMENI from ALL_SEL_UZIVATEL('SYSDBA')")).toString(),
                 QStringLiteral("Ing. Pavel Horák"));
        QCOMPARE(db.selectValue(QStringLiteral("select NAZEV_FIRMY from ALL_FIRMY where ID = 1")).toString(),
                 QStringLiteral("Autodoprava Horák s.r.o."));
        // The rate lists run up to the last working day, so that today's documents find a rate.
        const QDate lastList = db.selectValue(QStringLiteral("select max(PLATNOST_OD) from ALL_KURZOVNI_LISTKY")).toDate();
        // The newest rate list may be up to two days old; on a Sunday, for example, Friday's list
        // is two days back.
        QVERIFY2(lastList <= QDate::currentDate() && lastList.daysTo(QDate::currentDate()) <= 2, qPrintable(lastList.toString()));
        // Every account names a bank that exists.
        QCOMPARE(db.selectValue(QStringLiteral("select count(*) from ALL_FIRMY where CISLO_UCTU is not null and ID_BANKY is null")).toInt(),
                 0);
        // More than 50 of the 401 firms are marked as carriers.
        QVERIFY(db.selectValue(QStringLiteral("select count(*) from ALL_FIRMY where DOPRAVCE = 'T'")).toInt() > 50);
        // Every motor vehicle of the own firm has its inspection, emission check and odometer setting.
        const int motor = db.selectValue(QStringLiteral("select count(*) from DOP_VOZIDLA where ID_TYP_PALIVA is not null")).toInt();
        QVERIFY(motor > 0);
        // For each of the three relations, the number of distinct vehicles must equal the number
        // of vehicles with a fuel type.
        for (const char* relation : {"DOP_STK", "DOP_EMISE", "DOP_NASTAVENI_TACHOMETRU"})
            QCOMPARE(db.selectValue(QStringLiteral("select count(distinct ID_VOZIDLA) from %1").arg(QString::fromLatin1(relation))).toInt(),
                     motor);
        // Dispatchers and accountants, each with the rights of their work.
        QCOMPARE(summary.roles, 2);
        // The summary's count of rights items must match the rows actually stored.
        QCOMPARE(summary.rightsItems, db.selectValue(QStringLiteral("select count(*) from PRAVA_SKUPINY")).toInt());
        // list with an empty separator joins single privilege letters, so a length of 4 means four
        // privileges on the relation.
        QCOMPARE(db.selectValue(QStringLiteral("select list(PRIVILEGE, '') from GET_PRIVILEGE('JANA', 'UCETNI', 'ALL_FIRMY')"))
                     .toString()
                     .size(),
                 4);
        QCOMPARE(
            db.selectValue(QStringLiteral("select list(PRIVILEGE, '') from GET_PRIVILEGE('EVA', 'DISPECER', 'DOP_STREDISKA')")).toString(),
            QStringLiteral("S"));
        // EVA gets no rows for the UCETNI role on this relation, so that role grants EVA nothing
        // here.
        QCOMPARE(db.selectValue(QStringLiteral("select count(*) from GET_PRIVILEGE('EVA', 'UCETNI', 'ALL_FIRMY')")).toInt(), 0);
        // Accountants keep the issued invoices, dispatchers read them.
        QCOMPARE(db.selectValue(QStringLiteral("select list(PRIVILEGE, '') from GET_PRIVILEGE('JANA', 'UCETNI', 'FAKT_VYDANE_POL')"))
                     .toString()
                     .size(),
                 4);
        QCOMPARE(
            db.selectValue(QStringLiteral("select list(PRIVILEGE, '') from GET_PRIVILEGE('EVA', 'DISPECER', 'FAKT_VYDANE')")).toString(),
            QStringLiteral("S"));
        // The procedures the editors write through run for those who may write what they write:
        // accountants recalculate the consignments they complete but do not take links away.
        // Dispatchers keep the journal's vehicle panel and the price lists, accountants the
        // received invoices.
        const auto letters = [](QString text) {
            // Sorting makes the comparison ignore the order list() joins the letters in; "UIDS"
            // and "SIUD" both become "DISU". An empty expectation means no privilege at all.
            std::sort(text.begin(), text.end());
            return text;
        };
        // Each tuple gives user, role, relation or procedure, and the letters expected. An empty
        // role checks what the user gets without one.
        for (const auto& [user, role, relation, privilege] :
             {std::tuple{"EVA", "DISPECER", "SPE_ZASILKA_RECALC", "X"}, std::tuple{"EVA", "DISPECER", "SPE_VAZEBNI_ZASPRE_ZAS_IUD", "X"},
              std::tuple{"EVA", "DISPECER", "DOP_FIRMA_DRUHY_VOZIDEL_IU", "X"}, std::tuple{"JANA", "UCETNI", "SPE_ZASILKA_RECALC", "X"},
              std::tuple{"JANA", "UCETNI", "SPE_VAZEBNI_ZASPRE_ZAS_IUD", ""}, std::tuple{"EVA", "", "SPE_ZASILKA_RECALC", ""},
              std::tuple{"EVA", "DISPECER", "SPE_VLOZIT_SPZ_NA_PREPRAVU", "X"}, std::tuple{"EVA", "DISPECER", "SPE_SPZ", "SIUD"},
              std::tuple{"PETR", "DISPECER", "SPE_SEL_SPZ_DENIK", "S"}, std::tuple{"EVA", "DISPECER", "SPE_CENOVE_NABIDKY", "SIUD"},
              std::tuple{"JANA", "UCETNI", "SPE_SPZ", "S"}, std::tuple{"JANA", "UCETNI", "FAKT_PRIJATE_UHRADY", "SIUD"},
              std::tuple{"EVA", "DISPECER", "FAKT_PRIJATE", "S"}})
            QCOMPARE(letters(db.selectValue(QStringLiteral("select list(PRIVILEGE, '') from GET_PRIVILEGE('%1', '%2', '%3')")
                                                .arg(QString::fromLatin1(user), QString::fromLatin1(role), QString::fromLatin1(relation)))
                                 .toString()),
                     letters(QString::fromLatin1(privilege)));
        // Women's surnames of the representatives read as Czech ones: Novotný gives Novotná.
        QVERIFY(db.selectValue(QStringLiteral("select count(*) from ALL_FIRMY_ZASTUPCI where POHLAVI = 'žena'")).toInt() > 0);
        // No surname may be built by appending to a form ending in ý, which would give endings
        // like ýová.
        QCOMPARE(db.selectValue(QStringLiteral("select count(*) from ALL_FIRMY_ZASTUPCI where PRIJMENI like '%ýová'")).toInt(), 0);
        // Drivers of the own firm; those with a leaving date are out of the look-ups, the others
        // have a medical check to watch.
        QCOMPARE(summary.drivers, size.drivers);
        // Counts drivers whose leaving date and FLAGDEL disagree. Zero means a leaving date is set
        // exactly for drivers whose FLAGDEL is not 'F'.
        QCOMPARE(db.selectValue(QStringLiteral("select count(*) from DOP_RIDICI where (DAT_ODCHODU is null) <> (FLAGDEL = 'F')")).toInt(),
                 0);
        // Every driver shown by the look-up with FLAGDEL 'F' has a medical check date.
        QCOMPARE(db.selectValue(QStringLiteral("select count(*) from DOP_SEL_RIDICI where FLAGDEL = 'F' and PLATNOST_ZDR_PROHL is null"))
                     .toInt(),
                 0);
        // Per diems: the decrees of two years, the older closed, and a rate for a neighbour in each.
        QCOMPARE(summary.perdiemDecrees, 4);
        // Of the four decrees, two are still open, having no end date.
        QCOMPARE(db.selectValue(QStringLiteral("select count(*) from ALL_OPATRENI_VYSE_DIET where PLATNOST_DO is null")).toInt(), 2);
        // Asks for the rate for DE on the open foreign decree's first day and on the day before,
        // which falls under the older closed decree. Both rates must be in EUR.
        for (const char* day : {"PLATNOST_OD", "PLATNOST_OD - 1"})
            QCOMPARE(db.selectValue(
                           QStringLiteral("select M.ZKRATKA_MENY from ALL_SEL_SAZBA_DIETY((select %1 from ALL_OPATRENI_VYSE_DIET "
                                          "where ZAHRANICNI = 'T' and PLATNOST_DO is null), "
                                          "(select ID from ALL_STATY where ZKRATKA_STATU = 'DE')) R join ALL_MENY M on M.ID = R.ID_MENY")
                               .arg(QLatin1String(day)))
                         .toString(),
                     QStringLiteral("EUR"));
        QVERIFY(summary.routeTemplates > 0);
        // Consignment states: exactly one event leads to each automatic state, the settled one
        // marks its consignments settled; groups carry their founding date.
        QCOMPARE(summary.consignmentStates, db.selectValue(QStringLiteral("select count(*) from SPE_STAVY_ZASILEK")).toInt());
        // The state flagged for both received and issued invoices is the one abbreviated VYRIZ.
        QCOMPARE(db.selectValue(QStringLiteral("select ZKRATKA from SPE_STAVY_ZASILEK where PO_FAKT_PRIJATE_I_VYDANE = 'T'")).toString(),
                 QStringLiteral("VYRIZ"));
        // Exactly two states are both settled and shown in their own style.
        QCOMPARE(
            db.selectValue(QStringLiteral("select count(*) from SPE_STAVY_ZASILEK where VYRIZENA = 'T' and VLASTNI_STYL = 'T'")).toInt(),
            2);
        // The summary's group count matches the groups stored with a founding date.
        QCOMPARE(summary.consignmentGroups,
                 db.selectValue(QStringLiteral("select count(*) from SPE_ZASILKY_SKUPINY where DATUM_ZALOZENI is not null")).toInt());
        QVERIFY(summary.consignmentGroups > 0);
        // Price lists, general ones and a customer's own, every line priced; offers to customers.
        QCOMPARE(summary.priceLists, db.selectValue(QStringLiteral("select count(*) from SPE_ZASILKY_CENIK")).toInt());
        QVERIFY(db.selectValue(QStringLiteral("select count(*) from SPE_ZASILKY_CENIK where ID_FIRMY is null")).toInt() > 0);
        QVERIFY(db.selectValue(QStringLiteral("select count(*) from SPE_ZASILKY_CENIK C join ALL_FIRMY F on F.ID = C.ID_FIRMY "
                                              "where F.ZAKAZNIK = 'T'"))
                    .toInt()
                > 0);
        // No price list line may have a rate of zero or below.
        QCOMPARE(db.selectValue(QStringLiteral("select count(*) from SPE_ZASILKY_CENIK_POL where SAZBA_MJ <= 0")).toInt(), 0);
        QVERIFY(summary.priceOffers > 0);
        // The summary count must equal the offers made to customers between two different cities.
        QCOMPARE(summary.priceOffers, db.selectValue(QStringLiteral("select count(*) from SPE_CENOVE_NABIDKY N join ALL_FIRMY F on "
                                                                    "F.ID = N.ID_FIRMY where F.ZAKAZNIK = 'T' and N.ID_MESTA_ODKUD "
                                                                    "<> N.ID_MESTA_KAM"))
                                          .toInt());
        // A year of issued invoices: totals that add up from the items and end in whole units, all
        // four payment states of the list, and the busiest series' counter at its last number.
        QCOMPARE(summary.issuedInvoices, db.selectValue(QStringLiteral("select count(*) from FAKT_VYDANE")).toInt());
        QVERIFY(summary.issuedInvoices > 200);
        // Counts invoices whose total is not a whole unit, or whose base differs from its items'
        // price times quantity by more than 0.01. Both must be zero.
        QCOMPARE(db.selectValue(QStringLiteral("select count(*) from FAKT_VYDANE f where f.CENA_CELKEM <> round(f.CENA_CELKEM, 0) "
                                               "or abs(f.ZAKLAD_CELKEM - (select sum(p.CENA_ZAKLAD * p.MNOZSTVI) from FAKT_VYDANE_POL p "
                                               "where p.ID_FAKTURY_VYDANE = f.ID)) > 0.01"))
                     .toInt(),
                 0);
        // The four cases are overdue, not yet due, paid in full and overpaid; each must occur at
        // least once.
        for (const char* state : {"ZBYVA_UHRADIT > 0 and DATUM_SPLATNOSTI <= current_date",
                                  "ZBYVA_UHRADIT > 0 and DATUM_SPLATNOSTI > current_date", "ZBYVA_UHRADIT = 0", "ZBYVA_UHRADIT < 0"})
            QVERIFY2(db.selectValue(QStringLiteral("select count(*) from FAKT_VYDANE where ") + QString::fromLatin1(state)).toInt() > 0,
                     state);
        // The same grouping and order pick the busiest series, first for its id and then for its
        // highest document number.
        const QString busiest = QStringLiteral("select first 1 %1 from FAKT_VYDANE group by ID_RADY order by count(*) desc");
        const qint64 series = db.selectValue(busiest.arg(QStringLiteral("ID_RADY"))).toLongLong();
        // gen_id with step 0 reads the counter without moving it. For series 5, for example, the
        // counter read is GEN_FAKT_VYDANE_CISLO5, and it must equal the series' highest number.
        QCOMPARE(db.selectValue(QStringLiteral("select gen_id(GEN_FAKT_VYDANE_CISLO%1, 0) from RDB$DATABASE").arg(series)).toLongLong(),
                 db.selectValue(busiest.arg(QStringLiteral("max(CISLO_DOKLADU)"))).toLongLong());
        // Received invoices: each bills a transport of its carrier, paid in full, in part or not yet,
        // the series' counter at the last number.
        QCOMPARE(summary.receivedInvoices, db.selectValue(QStringLiteral("select count(*) from FAKT_PRIJATE")).toInt());
        QVERIFY(summary.receivedInvoices > 0);
        // Counts item rows whose transport belongs to the invoice's supplier, and that count must
        // equal the number of received invoices.
        QCOMPARE(db.selectValue(QStringLiteral("select count(*) from FAKT_PRIJATE f join FAKT_PRIJATE_POL p on p.ID_FAKTURY_PRIJATE = f.ID "
                                               "join SPE_PREPRAVY t on t.ID = p.ID_PREPRAVY where t.DOPRAVCE_ID = f.DODAVATEL_ID_FIRMY"))
                     .toInt(),
                 summary.receivedInvoices);
        // Paid in full, paid in part and unpaid must each occur.
        for (const char* state : {"ZBYVA_UHRADIT = 0", "ZBYVA_UHRADIT > 0 and UHRAZENO > 0", "UHRAZENO = 0"})
            QVERIFY2(db.selectValue(QStringLiteral("select count(*) from FAKT_PRIJATE where ") + QString::fromLatin1(state)).toInt() > 0,
                     state);
        // The counter of the lowest series used by received invoices must equal the highest number
        // across all received invoices.
        QCOMPARE(db.selectValue(QStringLiteral("select gen_id(GEN_FAKT_PRIJATE_CISLO%1, 0) from RDB$DATABASE")
                                    .arg(db.selectValue(QStringLiteral("select min(ID_RADY) from FAKT_PRIJATE")).toLongLong()))
                     .toLongLong(),
                 db.selectValue(QStringLiteral("select max(CISLO_DOKLADU) from FAKT_PRIJATE")).toLongLong());
        // Consignments: unique numbers, the settled mark of their state, header sums that add up
        // from the goods lines, one price item each, and each series' counter at its last number.
        QCOMPARE(summary.consignments, db.selectValue(QStringLiteral("select count(*) from SPE_ZASILKY")).toInt());
        QVERIFY(summary.consignments >= 200);
        // As many distinct numbers as consignments means no number repeats.
        QCOMPARE(db.selectValue(QStringLiteral("select count(distinct CISLO_ZASILKY) from SPE_ZASILKY")).toInt(), summary.consignments);
        // A consignment's settled mark must match the settled flag of its state.
        QCOMPARE(db.selectValue(QStringLiteral("select count(*) from SPE_ZASILKY z join SPE_STAVY_ZASILEK s on s.ID = z.ID_STAVY_ZASILEK "
                                               "where z.VYRIZENO <> s.VYRIZENA"))
                     .toInt(),
                 0);
        // Counts consignments whose colli differ from the sum over their goods lines, or that do
        // not have exactly one price item with FLAG 'C'. Both must be zero.
        QCOMPARE(
            db.selectValue(QStringLiteral("select count(*) from SPE_ZASILKY z where z.COLLI <> (select sum(g.COLLI) from "
                                          "SPE_ZASILKY_ZBOZI g where g.ID_ZASILKY = z.ID) or (select count(*) from SPE_ZASILKY_FAKT_POL p "
                                          "where p.ID_ZASILKY = z.ID and p.FLAG = 'C') <> 1"))
                .toInt(),
            0);
        const qint64 busiestSeries =
            db.selectValue(QStringLiteral("select first 1 ID_RADA from SPE_ZASILKY group by ID_RADA order by count(*) desc")).toLongLong();
        // This counter's name has an underscore before the series id, unlike the invoice counters
        // above.
        QCOMPARE(
            db.selectValue(QStringLiteral("select gen_id(GEN_SPE_RADA_ZASILEK_CISLO_%1, 0) from RDB$DATABASE").arg(busiestSeries))
                .toLongLong(),
            db.selectValue(QStringLiteral("select max(CISLO_V_RADE) from SPE_ZASILKY where ID_RADA = %1").arg(busiestSeries)).toLongLong());
    }
};

// Builds a main that starts a core application without widgets and runs every private slot above
// as a test.
QTEST_GUILESS_MAIN(TstEnvironmentTools)
#include "tst_environment_tools.moc"
