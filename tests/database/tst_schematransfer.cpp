// The transfer of an older database into a new one restored from the shipped backup, without
// any window.

#include "app/database/DatabaseVersion.h"
#include "app/database/SchemaTransfer.h"
#include "tests/database/OldDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace kvoro;
using test::rowsOf;

namespace {

// Per relation: the columns both shapes have, in key order.
const QList<QPair<QString, QString>> kCommonColumns = {
    {QStringLiteral("ALL_BANKY"), QStringLiteral("ID, KOD_BANKY, NAZEV_BANKY")},
    {QStringLiteral("ALL_FIRMY"),
     QStringLiteral("ID, CISLO_FIRMY, NAZEV_FIRMY, ADRESA_MESTO, ID_BANKY, SPLATNOST_FAKTUR, POZNAMKA, FLAGDEL")},
    {QStringLiteral("DOP_STREDISKA"), QStringLiteral("ID, ID_FIRMY, CISLO_STREDISKA, NAZEV_STREDISKA, FLAGDEL")},
    {QStringLiteral("DOP_PARAMETRY"), QStringLiteral("ID, UZIVATEL, ID_FIRMY_AKTUALNI, ID_STREDISKA_AKTUALNI, HLASENI_STK_PREDEM")},
    {QStringLiteral("SK_ACCESS_HISTORY"), QStringLiteral("ID, NAZEVPOCITACE, NAZEVPROGRAMU, UZIVATEL, PRAVOPRISTUPU, DATUMPRISTUPU")},
};

// A relation the old version did not have, with shipped rows: one refers to the base company,
// which stays, one to a bank that the emptying removes, one to nothing.
void addNewOnlyRelation(FbDatabase& db)
{
    // NOVA_EVIDENCE refers to both ALL_FIRMY and ALL_BANKY, so any emptying of those parents must
    // deal with its rows first; verifyTransferred then expects rows 1 and 3 to remain and row 2 to
    // be gone.
    db.executeImmediate(QStringLiteral("create table NOVA_EVIDENCE (ID integer not null primary key, "
                                       "ID_FIRMY integer references ALL_FIRMY (ID), ID_BANKY integer references ALL_BANKY (ID))"));
    // Bank 900 is what the emptying of ALL_BANKY removes, per the comment above, so whatever
    // refers to it cannot survive the transfer.
    db.executeImmediate(QStringLiteral("insert into ALL_BANKY (ID, KOD_BANKY, NAZEV_BANKY) values (900, '9999', 'Dodaná banka')"));
    // Row 1 refers only to company 1, which stays, so it must come out as "1|1|<null>".
    db.executeImmediate(QStringLiteral("insert into NOVA_EVIDENCE values (1, 1, null)"));
    // Row 2 refers to company 1 and to bank 900; because the bank goes, this row must be absent
    // afterwards even though its company stays.
    db.executeImmediate(QStringLiteral("insert into NOVA_EVIDENCE values (2, 1, 900)"));
    // Row 3 refers to no parent, so no emptying can touch it; it must come out as
    // "3|<null>|<null>".
    db.executeImmediate(QStringLiteral("insert into NOVA_EVIDENCE values (3, null, null)"));
}

// Counts user triggers left switched off; coalesce treats a null system flag as user-defined.
// Every test here expects 0 after a run, whether it succeeded or threw, so any switching off of
// triggers during a transfer must be undone on both paths.
int inactiveTriggers(FbDatabase& db)
{
    return db
        .selectValue(
            QStringLiteral("select count(*) from RDB$TRIGGERS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$TRIGGER_INACTIVE = 1"))
        .toInt();
}

} // namespace

// Each test gets its own program folder and dialog recorder from init, released in cleanup.
// newDatabase builds the target from the shipped backup, the tests prepare an old database through
// test::OldDatabase or by altering a fresh one, run SchemaTransfer from the old into the new, and
// verifyTransferred checks what a successful run must leave behind.
class TstSchemaTransfer : public QObject
{
    Q_OBJECT

private:
    // Holds the old and new database files of one test; it is recreated in init, so no file
    // survives from one test to the next.
    std::unique_ptr<test::TestProgramFolder> m_folder;
    // Records every message shown; tests read it both to require a warning (the plate list case)
    // and to require that nothing was shown.
    std::unique_ptr<test::TestDialogs> m_dialogs;

    // The returned connection is owned by the caller and stays attached through the transfer and
    // the checks after it; every call builds its file under the same name, Kvoro289.fdb, in the
    // test folder.
    std::unique_ptr<FbDatabase> newDatabase()
    {
        auto db = std::make_unique<FbDatabase>();
        db->connect(test::embeddedParams(test::freshDatabase(m_folder->path(), QStringLiteral("Kvoro289.fdb"))));
        return db;
    }

    // Everything the old database holds arrived; nothing else of it did.
    void verifyTransferred(FbDatabase& oldDb, FbDatabase& newDb, qint64 shippedUserGenerator)
    {
        // The same select, ordered by ID, is run on both databases for each relation, so any row
        // that is missing, extra, reordered or differs in a shared column breaks the comparison;
        // columns only the new shape has are checked separately below.
        for (const auto& [relation, columns] : kCommonColumns) {
            const QString select = QStringLiteral("select %1 from %2 order by ID").arg(columns, relation);
            // rowsOf turns each row into one string, so a single comparison covers the row count,
            // the order and every value.
            QCOMPARE(rowsOf(newDb, select), rowsOf(oldDb, select));
        }
        // Columns the old shape lacks take their defaults; company 1 keeps the shipped ones.
        QCOMPARE(newDb.selectValue(QStringLiteral("select count(*) from ALL_FIRMY where PLATCE_DPH = 'F' and ID <> 1")).toInt(),
                 test::OldDatabase::kCompanies - 1);
        // Company 1 is the one that keeps the shipped PLATCE_DPH 'T'; that is why the count just
        // above leaves ID 1 out.
        QCOMPARE(rowsOf(newDb, QStringLiteral("select NAZEV_FIRMY, PLATCE_DPH from ALL_FIRMY where ID = 1")),
                 QStringList{QStringLiteral("Autodoprava Šťastný|T")});
        // Centre 1 is checked by its name as a fixed value in addition to the column-by-column
        // comparison with the old rows.
        QCOMPARE(rowsOf(newDb, QStringLiteral("select NAZEV_STREDISKA from DOP_STREDISKA where ID = 1")),
                 QStringList{QStringLiteral("Ústředí Jihlava")});

        // Of the three rows added by addNewOnlyRelation, only the one referring to bank 900 must
        // be gone; the other two survive the emptying and refilling unchanged.
        QCOMPARE(rowsOf(newDb, QStringLiteral("select * from NOVA_EVIDENCE order by ID")),
                 (QStringList{QStringLiteral("1|1|<null>"), QStringLiteral("3|<null>|<null>")}));
        // A relation named OLD_POZNAMKY must not exist in the target: the transfer fills the new
        // schema and must not add relations to it.
        QCOMPARE(newDb.selectValue(QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'OLD_POZNAMKY'")).toInt(),
                 0);
        // The target keeps its own version 289 and not the version 150 given for the source;
        // ALL_VERSION_INFO is never among the emptied relations.
        QCOMPARE(newDb.selectValue(QStringLiteral("select DATABASE_VERSION from ALL_VERSION_INFO")).toInt(), 289);

        // Generator values must arrive as the old database left them, not as a count of copied
        // rows.
        QCOMPARE(test::generatorValue(newDb, QStringLiteral("GEN_ALL_FIRMY_ID")), 5000);
        QCOMPARE(test::generatorValue(newDb, QStringLiteral("GEN_STARY_CITAC")), 77);
        // The history generator ends at the number of history rows the old database was built
        // with.
        QCOMPARE(test::generatorValue(newDb, QStringLiteral("GEN_SK_ACCESS_HISTORY_ID")), test::OldDatabase::kHistoryRows);
        // ALL_UZIVATELE exists only in the new database, so its generator must keep the shipped
        // value read before the transfer.
        QCOMPARE(test::generatorValue(newDb, QStringLiteral("GEN_ALL_UZIVATELE_ID")), shippedUserGenerator);
        // After any run, no user trigger may remain switched off.
        QCOMPARE(inactiveTriggers(newDb), 0);
    }

private slots:
    // A fresh folder and dialog recorder per test keep database files and shown messages from
    // leaking between tests.
    void init()
    {
        m_folder = std::make_unique<test::TestProgramFolder>();
        m_dialogs = std::make_unique<test::TestDialogs>();
    }

    // Released in reverse order of creation: the dialog recorder goes before the folder.
    void cleanup()
    {
        m_dialogs.reset();
        m_folder.reset();
    }

    // Covers the full successful path, its commit batching, the order of emptying and copying, and
    // a second run into a target that already holds everything.
    void copiesEverythingAndCanRunAgain()
    {
        // The source version 150 is passed to SchemaTransfer as well; the transfer's
        // version-dependent steps follow the number it is given, as vehiclesGoIntoPlateList shows
        // with 155 and 156.
        const test::OldDatabase old = test::OldDatabase::create(m_folder->path(), 150);
        auto oldDb = old.open();
        auto newDb = newDatabase();
        // Added before the generator is read and before the run, so its rows are part of what the
        // emptying has to handle.
        addNewOnlyRelation(*newDb);
        // Read before the transfer so verifyTransferred can require the shipped value to be
        // untouched.
        const qint64 shippedUserGenerator = test::generatorValue(*newDb, QStringLiteral("GEN_ALL_UZIVATELE_ID"));

        // A third attachment sees what a commit made visible while the rows still arrive.
        FbDatabase observer;
        // A separate attachment sees only committed rows, which shows how often the transfer
        // commits while rows still arrive.
        observer.connect(test::embeddedParams(newDb->databaseName()));
        // Stays -1 if onRows never reports exactly 1500 history rows, and then the comparison
        // below fails.
        qint64 visibleMidway = -1;
        QStringList steps;
        SchemaTransfer transfer(*oldDb, *newDb, 150);
        // The collected step texts feed the checks for "Převádění tabulky ..." and "Vyčištění
        // databáze... ..." below.
        transfer.onStep = [&](const QString& text) { steps << text; };
        // onRows reports a relation and its running row count; the observer counts committed rows
        // only at that one point.
        transfer.onRows = [&](const QString& relation, qint64 rows) {
            // Only this single combination triggers the count, so the observer's query runs once.
            if (relation == QLatin1String("SK_ACCESS_HISTORY") && rows == 1500)
                visibleMidway = observer.selectValue(QStringLiteral("select count(*) from SK_ACCESS_HISTORY")).toLongLong();
        };
        transfer.run();
        // When 1500 rows have been reported, exactly 1000 must be committed: the first thousand
        // are visible to the observer, the remaining 500 of the running batch are not yet.
        QCOMPARE(visibleMidway, 1000);
        // A clean transfer produces no warnings and shows no dialog.
        QVERIFY(transfer.warnings().isEmpty());
        QVERIFY(m_dialogs->shown().isEmpty());
        // The same checks are run again after the second transfer, so both runs must end in an
        // identical state.
        verifyTransferred(*oldDb, *newDb, shippedUserGenerator);

        // Parents are emptied after whatever refers to them and filled before it.
        const QStringList emptied = transfer.emptiedRelations();
        // indexOf returns -1 for a missing name, which would still pass these comparisons when the
        // earlier relation is absent; each check holds only if both relations were actually
        // emptied.
        QVERIFY(emptied.indexOf(QStringLiteral("DOP_PARAMETRY")) < emptied.indexOf(QStringLiteral("DOP_STREDISKA")));
        // Centres come before companies: they hold ID_FIRMY, so emptying companies first would
        // leave them pointing at nothing.
        QVERIFY(emptied.indexOf(QStringLiteral("DOP_STREDISKA")) < emptied.indexOf(QStringLiteral("ALL_FIRMY")));
        // Companies hold ID_BANKY, so banks are emptied last of these four.
        QVERIFY(emptied.indexOf(QStringLiteral("ALL_FIRMY")) < emptied.indexOf(QStringLiteral("ALL_BANKY")));
        // ALL_VERSION_INFO keeps the target's own rows, which is why the version stays 289.
        QVERIFY(!emptied.contains(QStringLiteral("ALL_VERSION_INFO")));
        // A relation the old database lacks has nothing to replace its rows with, so it is not
        // emptied.
        QVERIFY(!emptied.contains(QStringLiteral("ALL_UZIVATELE"))); // only in the new database
        // Copying runs in the reverse order of emptying: parents first, so each row's referenced
        // row already exists when it arrives.
        const QStringList copied = transfer.copiedRelations();
        // Only the first four are compared, so other relations may follow in any order.
        QCOMPARE(copied.mid(0, 4), (QStringList{QStringLiteral("ALL_BANKY"), QStringLiteral("ALL_FIRMY"), QStringLiteral("DOP_STREDISKA"),
                                                QStringLiteral("DOP_PARAMETRY")}));
        // Step texts name the relation they concern, for the copy as well as for the emptying.
        QVERIFY(steps.contains(QStringLiteral("Převádění tabulky SK_ACCESS_HISTORY")));
        QVERIFY(steps.contains(QStringLiteral("Vyčištění databáze... ALL_FIRMY")));

        // Into a database that already holds everything: the same result.
        SchemaTransfer again(*oldDb, *newDb, 150);
        // A second run over a target that already holds every row must neither fail on duplicate
        // keys nor change the result.
        again.run();
        verifyTransferred(*oldDb, *newDb, shippedUserGenerator);
    }

    // A run that throws part-way must leave a target that a later run can finish.
    void failedTransferCanBeRepeated()
    {
        // Same version on both sides of the later SchemaTransfer calls, as in the main test.
        const test::OldDatabase old = test::OldDatabase::create(m_folder->path(), 150);
        auto oldDb = old.open();
        // Two parameter records of one user: the new schema refuses the second.
        oldDb->executeImmediate(QStringLiteral("update DOP_PARAMETRY set UZIVATEL = 'SYSDBA' where ID = 2"));
        // The target gets the new-only relation as in the main test, so verifyTransferred applies
        // unchanged after the repeat.
        auto newDb = newDatabase();
        addNewOnlyRelation(*newDb);
        // Read before any run, because the failing run must not change this generator either.
        const qint64 shippedUserGenerator = test::generatorValue(*newDb, QStringLiteral("GEN_ALL_UZIVATELE_ID"));

        // Fails on DOP_PARAMETRY, where two records now belong to SYSDBA.
        SchemaTransfer failing(*oldDb, *newDb, 150);
        // FbError is what the failing run must throw; the checks below then look at what it left
        // in the target.
        QVERIFY_THROWS_EXCEPTION(FbError, failing.run());
        // Triggers are back on after the failure too.
        QCOMPARE(inactiveTriggers(*newDb), 0);
        // Companies are copied before DOP_PARAMETRY and stay committed in full, while
        // SK_ACCESS_HISTORY, copied after it, has no row: the failure stops the run at the refused
        // relation.
        QCOMPARE(newDb->selectValue(QStringLiteral("select count(*) from ALL_FIRMY")).toInt(), test::OldDatabase::kCompanies);
        QCOMPARE(newDb->selectValue(QStringLiteral("select count(*) from SK_ACCESS_HISTORY")).toInt(), 0);

        // Moving the second record to another user removes the conflict.
        oldDb->executeImmediate(QStringLiteral("update DOP_PARAMETRY set UZIVATEL = 'EVA' where ID = 2"));
        SchemaTransfer repeated(*oldDb, *newDb, 150);
        // Runs over the half-filled target left by the failed run; the checks after it are the
        // same as after a clean transfer.
        repeated.run();
        verifyTransferred(*oldDb, *newDb, shippedUserGenerator);
    }

    // Two connections to the same file are given as source and target, and the transfer must
    // refuse before emptying anything.
    void refusesOneDatabaseTwice()
    {
        const test::OldDatabase old = test::OldDatabase::create(m_folder->path(), 150);
        auto source = old.open();
        auto target = old.open();
        SchemaTransfer transfer(*source, *target, 150);
        QVERIFY_THROWS_EXCEPTION(FbError, transfer.run());
        // The source still holds every company, so the refusal came before any emptying.
        QCOMPARE(source->selectValue(QStringLiteral("select count(*) from ALL_FIRMY")).toInt(), test::OldDatabase::kCompanies);
    }

    // Each case gives the source version, whether the target has SPE_SPZ, the rows expected in it,
    // and whether a warning is expected.
    void vehiclesGoIntoPlateList_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("newHasPlateList");
        QTest::addColumn<QStringList>("plates");
        QTest::addColumn<bool>("warned");
        // Each row reads SPZ|ID_FIRMY|ID_RIDICI|ID_DRUHY_NASTAVEB_VOZU|ID_DRUHY_VOZIDEL, following
        // the SPE_SPZ created below; ID_RIDIC 5 becomes ID_RIDICI 5, and the last two stay null
        // because the old vehicles have no such columns.
        const QStringList carried = {QStringLiteral("1AB 2345|1|5|<null>|<null>"), QStringLiteral("2J8 0001|7|<null>|<null>|<null>")};
        // Versions 155 and 0 carry the vehicles into plates, 156 carries none, and 155 without a
        // plate list in the target ends in exactly one warning instead of plates.
        QTest::newRow("below 156") << 155 << true << carried << false;
        QTest::newRow("no version") << 0 << true << carried << false;
        QTest::newRow("156") << 156 << true << QStringList() << false;
        QTest::newRow("below 156, no plate list") << 155 << false << QStringList() << true;
    }

    // The plate list and the warning depend only on the version given and on whether the target
    // has SPE_SPZ.
    void vehiclesGoIntoPlateList()
    {
        QFETCH(int, version);
        QFETCH(bool, newHasPlateList);
        QFETCH(QStringList, plates);
        QFETCH(bool, warned);
        // The old database is built with the version of the case, the same number later given to
        // SchemaTransfer.
        const test::OldDatabase old = test::OldDatabase::create(m_folder->path(), version);
        auto oldDb = old.open();
        // The old vehicles had neither a body type nor a vehicle kind.
        oldDb->executeImmediate(
            QStringLiteral("create table DOP_VOZIDLA (ID integer not null, SPZ varchar(10), ID_FIRMY integer, ID_RIDIC integer)"));
        // Vehicle 1 has a driver and company 1.
        oldDb->executeImmediate(QStringLiteral("insert into DOP_VOZIDLA values (1, '1AB 2345', 1, 5)"));
        // Vehicle 2 has company 7 and no driver, so its row ends in three nulls.
        oldDb->executeImmediate(QStringLiteral("insert into DOP_VOZIDLA values (2, '2J8 0001', 7, null)"));
        // The target starts from the shipped backup; the drops below remove the vehicle register
        // and everything that depends on it, dependents before the relations they use.
        auto newDb = newDatabase();
        // The plates are carried from whatever the old vehicles were; the new vehicle register,
        // whose required columns these stand-ins lack, is left out of this case, and the shipped
        // plate list gives way to the stand-in of the case.
        for (const char* drop : {"drop procedure DOP_PODKLADY_FAKT_ZE_STAZEK",
                                 "drop procedure SPE_STAT_VYKONY_VOZIDEL",
                                 "drop procedure SPE_STAT_VYKON_VOZIDLA",
                                 "drop procedure DOP_SPOTREBY_MECHANISMU",
                                 "drop procedure DOP_VYKONY_VOZIDEL",
                                 "drop procedure DOP_VYKONY_VOZIDEL_STREDISKA",
                                 "drop procedure DOP_SPOTREBA_PHM",
                                 "drop procedure DOP_STAZKA_VYKON",
                                 "drop procedure DOP_VYSLEDOVKA_VOZIDEL",
                                 "drop procedure DOP_TECHNICKE_NAKLADY",
                                 "drop procedure DOP_PERIODICKE_NAKLADY_PODIL",
                                 "drop procedure DOP_SEL_NAKLADY_NA_VOZIDLO",
                                 "drop table DOP_TMP_VYKONY_STREDISKA",
                                 "drop table DOP_PERIODICKE_NAKLADY",
                                 "drop table DOP_NAKLADY_NA_VOZIDLO",
                                 "drop procedure DOP_KONTROLA_ALL",
                                 "drop procedure DOP_SEL_HLASENI_TERMINU",
                                 "drop view DOP_SEL_VYMENY_PNEU",
                                 "drop view DOP_SEL_VYMENY_NAPLNI",
                                 "drop table DOP_VYMENY_NAPLNI",
                                 "drop procedure DOP_SEL_VOZIDLA",
                                 "drop procedure DOP_VOZIDLA_SOUCTY",
                                 "drop procedure DOP_ZJISTENI_TACHOMETRU",
                                 "drop procedure DOP_STAZKY_INSERT",
                                 "drop table DOP_STAZKY_GENEROVANI",
                                 "drop procedure DOP_STAZKY_CERPANI_PRECENENI",
                                 "drop procedure PREDLOHA_PRO_MZDY_MASTER",
                                 "drop procedure PREDLOHA_PRO_MZDY",
                                 "drop procedure DOP_VYTVOR_MZDY_2",
                                 "drop procedure DOP_ODPRACOVANE_HODINY",
                                 "drop procedure DOP_ODPRACOVANE_HODINY_DET",
                                 "drop procedure KNIHA_JIZD_PREPOCITAT_TACHOMETR",
                                 "drop procedure KNIHA_JIZD_TACHOMETR",
                                 "drop procedure KNIHA_JIZD_S",
                                 "drop table KNIHA_JIZD",
                                 "drop trigger DOP_STAZKY_BIU_ZALOHA_DIETA",
                                 "drop view DOP_SEL_EV_DIET",
                                 "drop view DOP_SEL_EV_DIET_DETAIL",
                                 "drop view DOP_SEL_DIETY",
                                 "drop procedure DOP_KONTROLA_PROLNUTI_DIET",
                                 "drop procedure DOP_SUM_DIETY",
                                 "drop procedure DOP_SEL_VYUCTOVANI_DIET_ZALOH",
                                 "drop view DOP_SEL_STAZKY",
                                 "drop view DOP_SEL_STAZKY_CERPANI",
                                 "drop view DOP_SEL_STAZKY_NAKLADY",
                                 "drop view DOP_SEL_STAZKY_VYUCTOVANI",
                                 "drop view DOP_SEL_STAZKY_FAKTURACE",
                                 "drop view DOP_SEL_ZALOHY_DIET",
                                 "drop table DOP_DIETY",
                                 "drop table DOP_EV_DIET_DETAIL",
                                 "drop table DOP_EV_DIET",
                                 "drop procedure DOP_SEL_STAZKY_ZADNI_STRANA",
                                 "drop procedure DOP_STAZKY_POSLEDNI_VYUCTOVANI",
                                 "drop table DOP_STAZKY_ZADNI_STRANA",
                                 "drop table DOP_STAZKY_CERPANI",
                                 "drop table DOP_STAZKY_NAKLADY",
                                 "drop table DOP_STAZKY_VYUCTOVANI",
                                 "drop table DOP_STAZKY_FAKTURACE",
                                 "drop table DOP_STAZKY",
                                 "drop view DOP_SEL_STK",
                                 "drop view DOP_SEL_GO",
                                 "drop view DOP_SEL_EMISE",
                                 "drop view DOP_SEL_NEHODY",
                                 "drop view DOP_SEL_NASTAVENI_TACHOMETRU",
                                 "drop table DOP_STK",
                                 "drop table DOP_GO",
                                 "drop table DOP_EMISE",
                                 "drop table DOP_SERVIS_VOZIDEL",
                                 "drop table DOP_NEHODY",
                                 "drop table DOP_NASTAVENI_TACHOMETRU",
                                 "drop table DOP_VYMENY_PNEU_DET",
                                 "drop table DOP_VYMENY_PNEU",
                                 "drop table DOP_VOZIDLA",
                                 "drop view SPE_SEL_SPZ_DENIK",
                                 "drop table SPE_SPZ_VOLNE",
                                 "drop table SPE_SPZ_ZADANE",
                                 "drop table SPE_SPZ_ROZPIS",
                                 "drop procedure SPE_SPZ_ZNACKA_VLASTNIK",
                                 "drop procedure SPE_SEL_POSLEDNI_ZASILKA_SPZ",
                                 "drop procedure SPE_VLOZIT_SPZ_NA_PREPRAVU",
                                 "drop view SPE_SEL_SPZ",
                                 "drop table SPE_SPZ"})
            newDb->executeImmediate(QString::fromLatin1(drop));
        // SPE_SPZ exists only when the case asks for it; without it, carrying the vehicles into
        // plates cannot succeed and the warning is expected instead.
        if (newHasPlateList)
            newDb->executeImmediate(QStringLiteral("create table SPE_SPZ (SPZ varchar(10), ID_FIRMY integer, ID_RIDICI integer, "
                                                   "ID_DRUHY_NASTAVEB_VOZU integer, ID_DRUHY_VOZIDEL integer)"));

        // The version of the case decides whether vehicles are carried into plates.
        SchemaTransfer transfer(*oldDb, *newDb, version);
        transfer.run();
        // The warning dialog must be shown exactly in the case that expects it.
        QCOMPARE(m_dialogs->showed(QStringLiteral("Nepovedlo se přenést vozidla do číselníku SPZ.")), warned);
        // The same failure is also recorded once in warnings().
        QCOMPARE(transfer.warnings().size(), warned ? 1 : 0);
        // The rows are compared only where SPE_SPZ exists; in the 156 case it must stay empty.
        if (newHasPlateList)
            QCOMPARE(rowsOf(*newDb, QStringLiteral("select * from SPE_SPZ order by SPZ")), plates);
        // Without a vehicle relation in the new database the old vehicles live on as plates only.
        QVERIFY(!transfer.copiedRelations().contains(QStringLiteral("DOP_VOZIDLA")));
        // The generator is carried over whichever way the vehicle step went.
        QCOMPARE(test::generatorValue(*newDb, QStringLiteral("GEN_STARY_CITAC")), 77);
    }

    // A copy that fails while plain indexes are switched off must still leave them all active.
    void plainIndexesAreBuiltAfterTheRowsEvenWhenTheCopyFails()
    {
        // The old database is altered below so that it copies wrongly once and correctly on the
        // repeat.
        const test::OldDatabase old = test::OldDatabase::create(m_folder->path(), 150);
        auto oldDb = old.open();
        // Blank-padded codes of the old shape arrive as they were typed.
        oldDb->executeImmediate(QStringLiteral("alter table ALL_BANKY alter column KOD_BANKY type char(6)"));
        // A company of a bank that does not exist: the new schema refuses it among the companies,
        // whose plain indexes are off while they arrive.
        oldDb->executeImmediate(QStringLiteral("update ALL_FIRMY set ID_BANKY = 99 where ID = 20"));
        // The target comes from the shipped backup with its plain indexes active.
        auto newDb = newDatabase();
        // Counts user indexes switched off; it must be 0 both after the failing run and after the
        // repeat.
        const QString inactiveIndexes = QStringLiteral("select count(*) from RDB$INDICES where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                                                       "and RDB$INDEX_INACTIVE = 1");
        // Checks first that the target has a plain index on companies, so a switched-off index
        // there would show in the count.
        QVERIFY(newDb->selectValue(QStringLiteral("select count(*) from RDB$INDICES where RDB$INDEX_NAME = 'IDX_ALL_FIRMY_NAZEV'")).toInt()
                == 1);

        // The run fails on company 20, whose bank 99 does not exist in the target.
        SchemaTransfer failing(*oldDb, *newDb, 150);
        QVERIFY_THROWS_EXCEPTION(FbError, failing.run());
        // No index is left switched off although the run threw.
        QCOMPARE(newDb->selectValue(inactiveIndexes).toInt(), 0);

        // A company without a bank passes the reference, so the repeat can complete.
        oldDb->executeImmediate(QStringLiteral("update ALL_FIRMY set ID_BANKY = null where ID = 20"));
        SchemaTransfer repeated(*oldDb, *newDb, 150);
        repeated.run();
        QCOMPARE(newDb->selectValue(inactiveIndexes).toInt(), 0);
        // The codes of the char(6) column arrive without its padding: '0100' reads back from the
        // old column as '0100  ' but is stored in the target as '0100'.
        QCOMPARE(rowsOf(*newDb, QStringLiteral("select KOD_BANKY from ALL_BANKY order by ID")),
                 (QStringList{QStringLiteral("0100"), QStringLiteral("0800")}));
        // Company 20, the one refused before, has arrived after the repeat.
        QCOMPARE(newDb->selectValue(QStringLiteral("select count(*) from ALL_FIRMY where NAZEV_FIRMY = 'Dopravní firma č. 20'")).toInt(),
                 1);
    }

    // Below version 259, numbers that repeat are kept by filling the second part of the unique
    // index during the transfer.
    void numberIndexesAreRebuiltBelow259()
    {
        // Version 258 is the highest that still takes this path.
        const test::OldDatabase old = test::OldDatabase::create(m_folder->path(), 258);
        auto oldDb = old.open();
        // The old shape has only an ID and a number, with no second part for the unique index.
        oldDb->executeImmediate(QStringLiteral("create table SPE_PREPRAVY (ID integer not null, CISLO_PREPRAVY varchar(10))"));
        oldDb->executeImmediate(QStringLiteral("create table SPE_ZASILKY (ID integer not null, CISLO_ZASILKY varchar(10))"));
        // Transport number P1 and consignment number Z1 each occur twice, which a unique index on
        // the number alone would refuse.
        oldDb->executeImmediate(
            QStringLiteral("execute block as begin insert into SPE_PREPRAVY values (1, 'P1'); insert into SPE_PREPRAVY values (2, 'P1'); "
                           "insert into SPE_PREPRAVY values (3, 'P2'); insert into SPE_ZASILKY values (1, 'Z1'); "
                           "insert into SPE_ZASILKY values (2, 'Z1'); end"));
        // The shipped consignments and transports, with everything that depends on them, are
        // dropped below, dependents first.
        auto newDb = newDatabase();
        // Stand-ins of the old shape replace the shipped consignments and transports with their rows
        // and procedures.
        for (const char* drop : {"drop procedure SPE_STAT_VYKONY_VOZIDEL",
                                 "drop procedure SPE_STAT_VYKON_VOZIDLA",
                                 "drop procedure SPE_SEL_POSLEDNI_ZASILKA_SPZ",
                                 "drop procedure SPE_VLOZIT_SPZ_NA_PREPRAVU",
                                 "drop trigger SPE_VAZEBNI_ZAS_PRE_AI_STAV",
                                 "drop trigger SPE_PREPRAVY_AU_STAV",
                                 "drop trigger FAKT_VYDANE_POL_AIUD_SPEDICE",
                                 "drop trigger FAKT_VYDANE_AU_SPEDICE",
                                 "drop procedure SPE_ZASILKA_FAKT_VYDANA_OBNOV",
                                 "drop procedure SPE_PREPRAVA_FAKT_VYDANA_OBNOV",
                                 "drop trigger FAKT_PRIJATE_POL_AIUD_SPEDICE",
                                 "drop trigger FAKT_PRIJATE_AU_SPEDICE",
                                 "drop procedure SPE_ZASILKA_FAKT_PRIJATA_OBNOV",
                                 "drop procedure SPE_PREPRAVA_FAKT_PRIJATA_OBNOV",
                                 "drop procedure SPE_ZASILKA_STAV_PO_UDALOSTI",
                                 "drop procedure MORVALEX_ZAKAZKY_SKUP_PREPR",
                                 "drop procedure SPE_SEL_ZAS_PODLE_PREPR_KOMPL",
                                 "drop procedure SPE_SEL_ZASILKY_ZBOZI_TISK",
                                 "drop view SPE_SEL_PREPRAVY",
                                 "drop procedure SPE_ZASILKA_PREPRAVA_INDEX",
                                 "drop procedure SPE_ZASILKA_RECALC",
                                 "drop procedure SPE_PREPRAVA_RECALC",
                                 "drop procedure SPE_SEL_PREPRAVY_PODLE_ZASILKY",
                                 "drop procedure SPE_SEL_ZAS_PODLE_PREPR_ZKRAC",
                                 "drop procedure SPE_SEL_ZASILKA",
                                 "drop procedure SPE_VAZEBNI_ZASPRE_PRE_IUD",
                                 "drop procedure SPE_VAZEBNI_ZASPRE_ZAS_IUD",
                                 "drop procedure SPE_ROZPOCITAT_NAKLADY",
                                 "drop procedure SPE_ROZPOCITAT_VYNOSY",
                                 "drop procedure SPE_PREPRAVA_CELKEM",
                                 "drop procedure SPE_ZASILKA_CELKEM",
                                 "drop table SPE_ZASILKY_ZBOZI_NETISK",
                                 "drop table SPE_VAZEBNI_ZAS_PRE",
                                 "drop procedure SPE_SEL_ZASILKY_ZBOZI",
                                 "drop procedure SPE_SEL_ZASILKY_OST_VYNOSY",
                                 "drop procedure SPE_SEL_ZASILKY_OST_NAKLADY",
                                 "drop table SPE_ZASILKY_ZBOZI",
                                 "drop table SPE_ZASILKY_FAKT_POL",
                                 "drop table SPE_ZASILKY_OST_VYNOSY",
                                 "drop table SPE_ZASILKY_OST_NAKLADY",
                                 "drop table SPE_ZASILKY",
                                 "drop procedure SPE_SEL_PREPRAVY_OST_VYNOSY",
                                 "drop procedure SPE_SEL_PREPRAVY_OST_NAKLADY",
                                 "drop table SPE_PREPRAVY_FAKT_POL",
                                 "drop table SPE_PREPRAVY_OST_VYNOSY",
                                 "drop table SPE_PREPRAVY_OST_NAKLADY",
                                 "drop table SPE_PREPRAVY"})
            newDb->executeImmediate(QString::fromLatin1(drop));
        // The new shape: a unique index over the number and ID_UNIKATNI_INDEX, a procedure that
        // sets that part to ID, and a procedure that logs each transport it is called for into
        // PRENOS_LOG.
        for (const QString& ddl : {
                 QStringLiteral(
                     "create table SPE_PREPRAVY (ID integer not null primary key, CISLO_PREPRAVY varchar(10), ID_UNIKATNI_INDEX integer)"),
                 QStringLiteral(
                     "create table SPE_ZASILKY (ID integer not null primary key, CISLO_ZASILKY varchar(10), ID_UNIKATNI_INDEX integer)"),
                 QStringLiteral("create unique index UNQ_SPE_PREPRAVY_CISLO_INDEX on SPE_PREPRAVY (CISLO_PREPRAVY, ID_UNIKATNI_INDEX)"),
                 QStringLiteral("create unique index UNQ_SPE_ZASILKY_CISLO_INDEX on SPE_ZASILKY (CISLO_ZASILKY, ID_UNIKATNI_INDEX)"),
                 QStringLiteral("create table PRENOS_LOG (ID_PREPRAVY integer)"),
                 QStringLiteral("create procedure SPE_ZASILKA_PREPRAVA_INDEX as begin "
                                "update SPE_PREPRAVY set ID_UNIKATNI_INDEX = ID; update SPE_ZASILKY set ID_UNIKATNI_INDEX = ID; end"),
                 QStringLiteral("create procedure SPE_ZASILKA_PRENOS (ID integer) as begin insert into PRENOS_LOG values (:ID); end"),
             })
            newDb->executeImmediate(ddl);

        // Version 258 selects the path that rebuilds the number indexes.
        SchemaTransfer transfer(*oldDb, *newDb, 258);
        transfer.run();
        // Rebuilding the indexes produces no warning.
        QVERIFY(transfer.warnings().isEmpty());
        // Each row gets its own ID as the second part, so (P1, 1) and (P1, 2) differ and the
        // unique index holds.
        QCOMPARE(rowsOf(*newDb, QStringLiteral("select ID, CISLO_PREPRAVY, ID_UNIKATNI_INDEX from SPE_PREPRAVY order by ID")),
                 (QStringList{QStringLiteral("1|P1|1"), QStringLiteral("2|P1|2"), QStringLiteral("3|P2|3")}));
        // Both indexes exist again after the transfer and are unique (flag 1).
        QCOMPARE(rowsOf(*newDb, QStringLiteral("select RDB$INDEX_NAME, RDB$UNIQUE_FLAG from RDB$INDICES "
                                               "where RDB$INDEX_NAME starting with 'UNQ_SPE_' order by 1")),
                 (QStringList{QStringLiteral("UNQ_SPE_PREPRAVY_CISLO_INDEX|1"), QStringLiteral("UNQ_SPE_ZASILKY_CISLO_INDEX|1")}));
        // Old rows keep their repeated numbers; two new rows with an empty second part do not share one.
        newDb->executeImmediate(QStringLiteral("insert into SPE_ZASILKY (ID, CISLO_ZASILKY) values (10, 'Z1')"));
        // The first new Z1 row is accepted; a second one with the same empty second part must be
        // refused.
        QVERIFY_THROWS_EXCEPTION(FbError,
                                 newDb->executeImmediate(QStringLiteral("insert into SPE_ZASILKY (ID, CISLO_ZASILKY) values (11, 'Z1')")));
        // PRENOS_LOG must hold transports 1, 2 and 3, one entry each, so SPE_ZASILKA_PRENOS must
        // have been called once for every transport row.
        QCOMPARE(rowsOf(*newDb, QStringLiteral("select ID_PREPRAVY from PRENOS_LOG order by 1")),
                 (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    }

    // A database of this version from before the latest schema change (here: before revisions
    // existed, so without the column) is carried into a new one whole, and the new one is current.
    void sameVersionOfAnOlderRevisionIsCarriedOver()
    {
        // The old database is a fresh current one with the revision column dropped below, so it
        // differs from the target only by revision.
        auto oldDb = std::make_unique<FbDatabase>();
        oldDb->connect(test::embeddedParams(test::freshDatabase(m_folder->path(), QStringLiteral("Kvoro289-old.fdb"))));
        // Without the column, the source reads as being of a revision older than kSchemaRevision.
        oldDb->executeImmediate(QStringLiteral("alter table ALL_VERSION_INFO drop SCHEMA_REVISION"));
        // One bank and one company of it, both with ID 700, which a fresh database does not
        // already hold.
        oldDb->executeImmediate(
            QStringLiteral("insert into ALL_BANKY (ID, KOD_BANKY, NAZEV_BANKY) values (700, '0800', 'Česká spořitelna')"));
        // Company 700 refers to bank 700, so the copy must keep the pair together.
        oldDb->executeImmediate(
            QStringLiteral("insert into ALL_FIRMY (ID, CISLO_FIRMY, NAZEV_FIRMY, ID_BANKY) values (700, 700, 'Spedice Vltava', 700)"));
        // The generator set to 700 must arrive in the target with that value.
        oldDb->executeImmediate(QStringLiteral("set generator GEN_ALL_FIRMY_ID to 700"));
        // The target is built from the shipped backup under its own file name.
        auto newDb = newDatabase();

        // The version given is the current one; only the missing revision sets the two databases
        // apart.
        SchemaTransfer transfer(*oldDb, *newDb, kDatabaseVersion);
        transfer.run();
        // Any warnings are joined into the failure message.
        QVERIFY2(transfer.warnings().isEmpty(), qPrintable(transfer.warnings().join(QLatin1Char('\n'))));
        // The join checks each company together with the name of the bank it refers to, on both
        // sides.
        const QString companies = QStringLiteral("select F.ID, F.NAZEV_FIRMY, B.NAZEV_BANKY from ALL_FIRMY F "
                                                 "left join ALL_BANKY B on B.ID = F.ID_BANKY order by F.ID");
        // The companies with their bank names must be identical in old and new.
        QCOMPARE(rowsOf(*newDb, companies), rowsOf(*oldDb, companies));
        // The generator value comes from the old database, not from the shipped one.
        QCOMPARE(test::generatorValue(*newDb, QStringLiteral("GEN_ALL_FIRMY_ID")), 700);
        // The target records the current revision, not the source's missing one.
        QCOMPARE(newDb->selectValue(QStringLiteral("select SCHEMA_REVISION from ALL_VERSION_INFO")).toInt(), kSchemaRevision);
        // No trigger is left switched off.
        QCOMPARE(inactiveTriggers(*newDb), 0);
    }

    // Rights groups are roles and grants, not rows: a dispatcher must still get in after the
    // upgrade, with what his group had, and an old grant to everyone is not carried.
    void rightsGroupsAreCarriedOver()
    {
        // As above, the old database is a fresh current one; the roles and grants below are added
        // to it.
        auto oldDb = std::make_unique<FbDatabase>();
        oldDb->connect(test::embeddedParams(test::freshDatabase(m_folder->path(), QStringLiteral("Kvoro289-old.fdb"))));
        // A role with table and column grants, its membership for EVA, a direct grant to PETR and
        // a grant to PUBLIC.
        for (const char* ddl : {"create role DISPECER", "grant DISPECER to EVA", "grant select, update on ALL_FIRMY to role DISPECER",
                                "grant update (NAZEV_BANKY) on ALL_BANKY to role DISPECER", "grant select on ALL_BANKY to user PETR",
                                "grant execute on procedure SPE_ZASILKA_RECALC to public"})
            oldDb->executeImmediate(QString::fromLatin1(ddl));
        // The target comes from the shipped backup.
        auto newDb = newDatabase();

        // Same current version on both sides, as in the previous test.
        SchemaTransfer transfer(*oldDb, *newDb, kDatabaseVersion);
        // A single run must carry the role, its grants and the memberships.
        transfer.run();
        // Any warnings are joined into the failure message.
        QVERIFY2(transfer.warnings().isEmpty(), qPrintable(transfer.warnings().join(QLatin1Char('\n'))));
        // Builds one string per privilege from user, privilege letter, object and column; since '
        // ' || null is null, coalesce leaves the column part out for whole-table grants.
        const QString privileges = QStringLiteral("select trim(RDB$USER) || ' ' || trim(RDB$PRIVILEGE) || ' ' || trim(RDB$RELATION_NAME) "
                                                  "|| coalesce(' ' || trim(RDB$FIELD_NAME), '') from RDB$USER_PRIVILEGES "
                                                  "where RDB$USER in ('DISPECER', 'EVA', 'PETR') order by 1");
        // S is select, U update, and M membership of EVA in DISPECER; the column grant keeps its
        // column NAZEV_BANKY.
        QCOMPARE(
            rowsOf(*newDb, privileges),
            (QStringList{QStringLiteral("DISPECER S ALL_FIRMY"), QStringLiteral("DISPECER U ALL_BANKY NAZEV_BANKY"),
                         QStringLiteral("DISPECER U ALL_FIRMY"), QStringLiteral("EVA M DISPECER"), QStringLiteral("PETR S ALL_BANKY")}));
        // The grant to PUBLIC on SPE_ZASILKA_RECALC must not reach the target.
        QCOMPARE(newDb
                     ->selectValue(QStringLiteral("select count(*) from RDB$USER_PRIVILEGES where RDB$USER = 'PUBLIC' "
                                                  "and RDB$RELATION_NAME = 'SPE_ZASILKA_RECALC'"))
                     .toInt(),
                 0);
    }

    // The revision names one state of the schema scripts: a change of any script without a new
    // revision would leave databases of the old state unconverted.
    void schemaRevisionFollowsTheScripts()
    {
        // The scripts are read from the source tree named by KVORO_SOURCE_DIR.
        const QDir scripts(QStringLiteral(KVORO_SOURCE_DIR "/db"));
        // One digest over every script, fed in name order.
        QCryptographicHash digest(QCryptographicHash::Sha256);
        // Sorted by name, so the digest does not depend on the order of the directory listing.
        const QStringList names = scripts.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
        // Without this check an empty folder would still produce a digest.
        QVERIFY(!names.isEmpty());
        for (const QString& name : names) {
            // Each script is read whole; a file that cannot be opened fails the test.
            QFile file(scripts.filePath(name));
            // Opened for reading only; the scripts themselves are never changed.
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The row naming the version and revision is left out, so raising the revision does
            // not change the digest it is recorded with.
            QString text = QString::fromUtf8(file.readAll());
            // Removes every INSERT INTO ALL_VERSION_INFO up to its first semicolon.
            text.remove(QRegularExpression(QStringLiteral("INSERT INTO ALL_VERSION_INFO[^;]*;")));
            // Name, a zero byte, then the text: the separator keeps the name "a" with text "bc"
            // apart from the name "ab" with text "c".
            digest.addData(name.toUtf8());
            // A single zero byte as separator between name and text.
            digest.addData(QByteArray(1, '\0'));
            // The text goes in as UTF-8 after the version row has been removed.
            digest.addData(text.toUtf8());
        }
        // The record holds a line "revision N" and a line "digest HEX".
        QFile recordFile(scripts.filePath(QStringLiteral("schema-revision.txt")));
        // Opened in text mode for the two line-based matches below.
        QVERIFY(recordFile.open(QIODevice::ReadOnly | QIODevice::Text));
        // The whole record is read at once and searched line by line.
        const QString record = QString::fromUtf8(recordFile.readAll());
        // MultilineOption makes ^ and $ match at each line, so the two lines may come in either
        // order.
        const auto revision = QRegularExpression(QStringLiteral("^revision (\\d+)$"), QRegularExpression::MultilineOption).match(record);
        // Only lowercase hexadecimal digits match, as toHex produces them.
        const auto recorded = QRegularExpression(QStringLiteral("^digest ([0-9a-f]+)$"), QRegularExpression::MultilineOption).match(record);
        // Both lines must be present before their values are compared.
        QVERIFY(revision.hasMatch() && recorded.hasMatch());
        // The digest just computed, in the same lowercase hex form as the record.
        const QString actual = QString::fromLatin1(digest.result().toHex());
        // If the digest differs, the message proposes kSchemaRevision + 1; if only the revision
        // number differs, it proposes the current one with the same digest.
        QVERIFY2(recorded.captured(1) == actual && revision.captured(1).toInt() == kSchemaRevision,
                 qPrintable(QStringLiteral("The schema scripts changed: raise kSchemaRevision (app/database/DatabaseVersion.h) and "
                                           "SCHEMA_REVISION in db/00_system.sql, then record in db/schema-revision.txt:\n"
                                           "revision %1\ndigest %2")
                                .arg(kSchemaRevision + (recorded.captured(1) == actual ? 0 : 1))
                                .arg(actual)));
        // A database built from the shipped backup must carry the same revision as the code.
        auto shipped = newDatabase();
        // SCHEMA_REVISION of a freshly built database must equal kSchemaRevision.
        QCOMPARE(shipped->selectValue(QStringLiteral("select SCHEMA_REVISION from ALL_VERSION_INFO")).toInt(), kSchemaRevision);
    }
};

// Runs the tests without a GUI application; these tests open no window.
QTEST_GUILESS_MAIN(TstSchemaTransfer)
#include "tst_schematransfer.moc"
