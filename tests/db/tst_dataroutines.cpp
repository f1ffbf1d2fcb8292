/*
 * Tests the shared data routines against a fresh database restored from the shipped backup, over
 * one connection opened once in initTestCase and shared by every test. Each test gets new
 * recording dialogs from init. Tests read queued Yes/No answers and shown messages from those
 * dialogs to check the routines' prompts. cleanup deletes every ALL_FIRMY row above ID 1, so each
 * test starts with only row 1 and can predict IDs added by addFirms. Tests that act as the
 * restricted user EVA reconnect as EVA and then reconnect as the default user before returning.
 * FixedRights and MessageSink stand in for the rights module and for application windows.
 */
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/core/Rights.h"
#include "framework/db/SqlMonitor.h"
#include "framework/db/SqlText.h"
#include "framework/routines/DataRoutines.h"
#include "tests/support/TestSupport.h"

#include <QTest>

using namespace kvoro;

namespace {

// Rights as the rights module would report them for one restricted user.
class FixedRights : public RightsProvider
{
public:
    // Installs itself as the process-wide rights provider for exactly its own lifetime, so a stack
    // instance limits rights only until the end of the test that declares it.
    explicit FixedRights(int bits) : m_bits(bits) { RightsProvider::setInstance(this); }
    ~FixedRights() override { RightsProvider::setInstance(nullptr); }
    // Ignores both arguments: every object asked about gets the same bit mask.
    int rights(const QString&, const QString&) override { return m_bits; }

private:
    int m_bits;
};

// Records each KvoroMessageEvent it receives as a (message, wParam, lParam) tuple, in arrival
// order, so a test can compare what each registered window saw.
class MessageSink : public QObject
{
public:
    QList<std::tuple<int, qint64, qint64>> received;
    bool event(QEvent* e) override
    {
        if (e->type() == KvoroMessageEvent::eventType()) {
            auto* m = static_cast<KvoroMessageEvent*>(e);
            received.append({m->message(), m->wParam(), m->lParam()});
            // Returning true marks the message handled; every other event type goes on to
            // QObject's own handling.
            return true;
        }
        return QObject::event(e);
    }
};

} // namespace

// The shared data routines over a database restored from the shipped backup.
class TstDataRoutines : public QObject
{
    Q_OBJECT

private:
    // Holds the folder whose path initTestCase uses for the fresh database.
    test::TestProgramFolder m_folder;
    // The one connection shared by all tests; tests that reconnect as another user must reconnect
    // it as the default user before they end.
    FbDatabase m_db;
    // Replaced in init and released in cleanup, so answers queued and messages recorded never leak
    // from one test into the next.
    std::unique_ptr<test::TestDialogs> m_dialogs;

    // Builds an unopened dataset on the shared connection. Its object name shows up in monitor
    // output such as "RefreshData .IBDataFirmy".
    std::unique_ptr<TMyIBDataSet> firms(const QString& select = QStringLiteral("select * from ALL_FIRMY"))
    {
        auto ds = std::make_unique<TMyIBDataSet>(&m_db);
        ds->setObjectName(QStringLiteral("IBDataFirmy"));
        ds->setSelectSql(select);
        return ds;
    }

    // Inserts count rows with IDs following the current maximum, named prefix, a space and the
    // counter. Example: with only row 1 present, addFirms(3) adds IDs 2, 3 and 4 named "Firma 1",
    // "Firma 2" and "Firma 3".
    void addFirms(int count, const QString& prefix = QStringLiteral("Firma"))
    {
        m_db.executeImmediate(QStringLiteral("execute block as declare i integer = 1; declare base integer; begin "
                                             "select coalesce(max(ID), 0) from ALL_FIRMY into base; while (i <= %1) do begin "
                                             "insert into ALL_FIRMY (ID, NAZEV_FIRMY) values (:base + :i, '%2 ' || :i); i = i + 1; end end")
                                  .arg(count)
                                  .arg(prefix));
    }

private slots:
    // Connects once for the whole run; the tests share this database and rely on cleanup rather
    // than a new restore.
    void initTestCase() { m_db.connect(test::embeddedParams(test::freshDatabase(m_folder.path()))); }

    void init() { m_dialogs = std::make_unique<test::TestDialogs>(); }

    void cleanup()
    {
        m_dialogs.reset();
        // Row 1 is kept because tests such as the update test edit it and later tests count it.
        m_db.executeImmediate(QStringLiteral("delete from ALL_FIRMY where ID > 1"));
    }

    // Keys are drawn by ordinary users too, not only by the owner of the schema.
    void everyUserDrawsKeys()
    {
        // A second connection as the ordinary user EVA, alongside the owner's connection used to
        // list the generators.
        FbDatabase eva;
        eva.connect(test::embeddedParams(m_db.databaseName(), QStringLiteral("EVA")));
        const QStringList generators =
            m_db.selectValue(QStringLiteral("select list(trim(RDB$GENERATOR_NAME)) from RDB$GENERATORS where RDB$SYSTEM_FLAG = 0"))
                .toString()
                .split(QLatin1Char(','), Qt::SkipEmptyParts);
        // Guards against an empty or truncated list making the loop below pass trivially.
        QVERIFY(generators.size() > 5);
        for (const QString& generator : generators)
            QVERIFY2(ZjistiGEN_ID(eva, generator, 0) >= 0, qPrintable(generator));
        QVERIFY(m_dialogs->shown().isEmpty());
    }

    void generatorsAreReadCreatedAndSet()
    {
        // The generator does not exist yet: incrementing by 1 creates it and returns 1; reading
        // with 0 then gives 1 and a further increment gives 2.
        QCOMPARE(ZjistiGEN_ID(m_db, QStringLiteral("GEN_TEST_NEW"), 1), 1);
        QCOMPARE(ZjistiGEN_ID(m_db, QStringLiteral("GEN_TEST_NEW"), 0), 1);
        QCOMPARE(ZjistiGEN_ID(m_db, QStringLiteral("GEN_TEST_NEW"), 1), 2);
        // A name the server rejects yields -1 and an error dialog instead of an exception.
        QCOMPARE(ZjistiGEN_ID(m_db, QStringLiteral("BAD NAME"), 1), -1);
        QVERIFY(m_dialogs->showed(QStringLiteral("Nebyl zjištěn ani vytvořen generátor.")));

        // NastavGenerator asks for confirmation first; answering No must return false and leave
        // the value at 2.
        m_dialogs->queueAnswer(BtnNo);
        QVERIFY(!NastavGenerator(m_db, QStringLiteral("GEN_TEST_NEW"), 100));
        QCOMPARE(ZjistiGEN_ID(m_db, QStringLiteral("GEN_TEST_NEW"), 0), 2);
        m_dialogs->queueAnswer(BtnYes);
        QVERIFY(NastavGenerator(m_db, QStringLiteral("GEN_TEST_NEW"), 100));
        QCOMPARE(m_dialogs->shown().last().message, QStringLiteral("Opravdu si přejete změnit počítadlo pořadových čísel na hodnotu 100?"));
        QCOMPARE(ZjistiGEN_ID(m_db, QStringLiteral("GEN_TEST_NEW"), 0), 100);
    }

    void lagginGeneratorIsRepairedToTheMaximum()
    {
        // With only row 1 present, this makes IDs 2 to 31, while the generator is put back to 3,
        // below the highest key.
        addFirms(30);
        m_db.executeImmediate(QStringLiteral("set generator GEN_ALL_FIRMY_ID to 3"));
        m_dialogs->queueAnswer(BtnYes);
        // After a Yes answer the generator is raised to the table maximum, 31, which is both
        // returned and stored.
        QCOMPARE(OpravitGenerator(m_db, QStringLiteral("GEN_ALL_FIRMY_ID"), QStringLiteral("ALL_FIRMY")), 31);
        QCOMPARE(ZjistiGEN_ID(m_db, QStringLiteral("GEN_ALL_FIRMY_ID"), 0), 31);

        // With no rights reported and a connection as EVA, the repair must refuse before reading
        // the table, return -1 and name both the table and the generator in its message.
        FixedRights none(0);
        m_db.disconnect();
        m_db.connect(test::embeddedParams(m_db.params().database, QStringLiteral("EVA")));
        QCOMPARE(OpravitGenerator(m_db, QStringLiteral("GEN_ALL_FIRMY_ID"), QStringLiteral("ALL_FIRMY")), -1);
        QVERIFY(m_dialogs->showed(QStringLiteral("Nemáte oprávnění číst z tabulky ALL_FIRMY. Generátor GEN_ALL_FIRMY_ID nelze opravit.")));
        m_db.disconnect();
        m_db.connect(test::embeddedParams(m_db.params().database));
    }

    void repairListIsComplete()
    {
        // The list pairs each table with the generator that feeds its ID; the test pins its size,
        // first and last entries and two specific pairs.
        const auto list = GeneratorRepairList();
        QCOMPARE(list.size(), 100);
        // The invoicing items of trip sheets draw their keys from a generator too.
        QVERIFY(list.contains(qMakePair(QStringLiteral("DOP_STAZKY_FAKTURACE"), QStringLiteral("GEN_DOP_STAZKY_FAKTURACE_ID"))));
        QCOMPARE(list.first(), qMakePair(QStringLiteral("ALL_BANKY"), QStringLiteral("GEN_ALL_BANKY_ID")));
        QVERIFY(list.contains(qMakePair(QStringLiteral("ALL_KURZOVNI_LISTKY"), QStringLiteral("GEN_ALL_KURZ_LISTKY_ID"))));
        QCOMPARE(list.last().first, QStringLiteral("SPE_ZASILKY_FAKT_POL"));
    }

    void updateStatementsFollowTheDatasetAndRights()
    {
        // The constant column NEEXISTUJE is not a table column, so it must not appear in the
        // generated insert or update statements.
        auto ds = firms(QStringLiteral("select ID, NAZEV_FIRMY, 'x' as NEEXISTUJE from ALL_FIRMY"));
        ds->open();
        // The generated statements use ID as the key, with OLD_ID holding the value before the
        // edit so a changed key still finds its row.
        QVERIFY(VyplnUpdate_2(*ds, QStringLiteral("ALL_FIRMY")));
        QCOMPARE(ds->insertSql(), QStringLiteral("Insert into ALL_FIRMY (ID, NAZEV_FIRMY) values (:ID, :NAZEV_FIRMY)"));
        QCOMPARE(ds->modifySql(), QStringLiteral("Update ALL_FIRMY set ID=:ID, NAZEV_FIRMY=:NAZEV_FIRMY where ID = :OLD_ID"));
        QCOMPARE(ds->deleteSql(), QStringLiteral("Delete from ALL_FIRMY where ID = :OLD_ID"));
        ds->edit();
        ds->setValue(QStringLiteral("NAZEV_FIRMY"), QStringLiteral("Dopravní s.r.o."));
        QVERIFY(UlozZaznam(*ds));
        QCOMPARE(m_db.selectValue(QStringLiteral("select NAZEV_FIRMY from ALL_FIRMY where ID = 1")).toString(),
                 QStringLiteral("Dopravní s.r.o."));

        // An unknown table yields false and a dialog rather than empty statements.
        QVERIFY(!VyplnUpdate_2(*ds, QStringLiteral("NENI_TABULKA")));
        QVERIFY(m_dialogs->showed(QStringLiteral("Nelze vyplnit UpdateSQL. Tabulka neexistuje")));

        // A user who may only read gets no statements, so a post fails instead of writing.
        FixedRights readOnly(RightSelect);
        // The server does grant EVA update on ALL_FIRMY. The statements below stay empty only
        // because the installed rights provider reports select alone, so it is the provider that
        // decides.
        m_db.executeImmediate(QStringLiteral("grant select, update on ALL_FIRMY to EVA"));
        m_db.disconnect();
        m_db.connect(test::embeddedParams(m_db.params().database, QStringLiteral("EVA")));
        auto restricted = firms();
        restricted->open();
        QVERIFY(VyplnUpdate_2(*restricted, QStringLiteral("ALL_FIRMY")));
        QVERIFY(restricted->insertSql().isEmpty() && restricted->modifySql().isEmpty() && restricted->deleteSql().isEmpty());
        restricted->edit();
        restricted->setValue(QStringLiteral("NAZEV_FIRMY"), QStringLiteral("Nesmí se uložit"));
        QVERIFY(!UlozZaznam(*restricted));
        QVERIFY(m_dialogs->showed(QStringLiteral("Záznam nelze uložit")));
        // A refused save leaves the dataset in Edit, so the user's change is not lost.
        QCOMPARE(restricted->state(), TMyIBDataSet::State::Edit);
        // The dataset is destroyed while its connection is still open, before the default user
        // reconnects.
        restricted.reset();
        m_db.disconnect();
        m_db.connect(test::embeddedParams(m_db.params().database));
    }

    void saveThroughProcedureSendsPendingRows()
    {
        // T_LOG records each procedure call in call order through GEN_T_LOG, so the test can check
        // which rows were sent, as which operation and in what sequence.
        m_db.executeImmediate(QStringLiteral("create table T_LOG (POR integer, IUD char(1), ID integer, NAZEV varchar(40))"));
        m_db.executeImmediate(
            QStringLiteral("create table T_RADKY (ID integer not null primary key, NAZEV varchar(40), NEUKLADAT char(1))"));
        m_db.executeImmediate(QStringLiteral("create generator GEN_T_LOG"));
        m_db.executeImmediate(QStringLiteral("create procedure T_RADKY_IUD (IUD char(1), ID integer, NAZEV varchar(40)) as begin "
                                             "insert into T_LOG values (gen_id(GEN_T_LOG, 1), :IUD, :ID, :NAZEV); end"));
        m_db.executeImmediate(QStringLiteral("insert into T_RADKY values (1, 'první', 'F')"));
        m_db.executeImmediate(QStringLiteral("insert into T_RADKY values (2, 'druhý', 'F')"));
        m_db.executeImmediate(QStringLiteral("insert into T_RADKY values (3, 'třetí', 'F')"));

        TMyIBDataSet ds(&m_db);
        ds.setSelectSql(QStringLiteral("select * from T_RADKY order by ID"));
        // With cached updates, edits, deletes and appends stay pending in the dataset until
        // UlozZaznam_2 sends them through the procedure.
        ds.setCachedUpdates(true);
        ds.open();
        ds.edit();
        ds.setValue(QStringLiteral("NAZEV"), QStringLiteral("změněný"));
        ds.post();
        // Row 0 (ID 1) was just modified; position 1 is ID 2, which is deleted.
        ds.setRecNo(1);
        ds.remove();
        ds.append();
        ds.setValue(QStringLiteral("ID"), 10);
        ds.setValue(QStringLiteral("NAZEV"), QStringLiteral("nový"));
        ds.post();
        ds.append();
        ds.setValue(QStringLiteral("ID"), 11);
        ds.setValue(QStringLiteral("NAZEV"), QStringLiteral("pomocný"));
        ds.setValue(QStringLiteral("NEUKLADAT"), QStringLiteral("T"));
        ds.post();

        QVERIFY(UlozZaznam_2(ds, QStringLiteral("T_RADKY_IUD")));
        QVERIFY(!ds.hasPendingUpdates());
        TMyIBDataSet log(&m_db);
        log.setSelectSql(QStringLiteral("select IUD, ID, NAZEV from T_LOG order by POR"));
        log.open();
        QCOMPARE(log.recordCount(), 3);
        const QList<QStringList> expected = {{QStringLiteral("U"), QStringLiteral("1"), QStringLiteral("změněný")},
                                             {QStringLiteral("D"), QStringLiteral("2"), QString()},
                                             {QStringLiteral("I"), QStringLiteral("10"), QStringLiteral("nový")}};
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col)
                QCOMPARE(log.valueAt(row, col).toString(), expected[row][col]);
        }
        // A delete sends only the key, so the name the procedure logs is NULL rather than an empty
        // string.
        QVERIFY(log.valueAt(1, 2).isNull());

        // A failing procedure reports and keeps the pending rows.
        ds.setRecNo(0);
        ds.edit();
        // This name is longer than the procedure's 40-character parameter, so the call fails and
        // the pending change must stay.
        ds.setValue(QStringLiteral("NAZEV"), QStringLiteral("příliš dlouhý název, který se do sloupce nevejde vůbec"));
        ds.post();
        QVERIFY(!UlozZaznam_2(ds, QStringLiteral("T_RADKY_IUD")));
        QVERIFY(m_dialogs->showed(QStringLiteral("Záznam nelze uložit.")));
        QVERIFY(ds.hasPendingUpdates());

        // What was sent before the failure is undone, so the corrected save sends each row once.
        ds.cancelUpdates();
        ds.append();
        ds.setValue(QStringLiteral("ID"), 12);
        ds.setValue(QStringLiteral("NAZEV"), QStringLiteral("dvanáctý"));
        ds.post();
        ds.append();
        ds.setValue(QStringLiteral("ID"), 13);
        ds.setValue(QStringLiteral("NAZEV"), QStringLiteral("příliš dlouhý název, který se do sloupce nevejde vůbec"));
        ds.post();
        // Row 12 is sent before row 13 fails. Undoing it means the later successful save logs 12
        // once: 3 earlier calls plus 12 and 13 give 5 in total.
        QVERIFY(!UlozZaznam_2(ds, QStringLiteral("T_RADKY_IUD")));
        ds.setValue(QStringLiteral("NAZEV"), QStringLiteral("třináctý"));
        ds.post();
        QVERIFY(UlozZaznam_2(ds, QStringLiteral("T_RADKY_IUD")));
        QCOMPARE(m_db.selectValue(QStringLiteral("select count(*) from T_LOG where ID = 12")).toInt(), 1);
        QCOMPARE(m_db.selectValue(QStringLiteral("select count(*) from T_LOG")).toInt(), 5);
    }

    void filterIsRemovedOnlyForSmallRelations()
    {
        // Makes IDs 2 to 21, so the table has 21 rows and the filter ID > 5 shows 16 of them.
        addFirms(20);
        auto ds = firms(QStringLiteral("select * from ALL_FIRMY where ID > :OD order by ID"));
        ds->setParam(QStringLiteral("OD"), 5);
        ds->open();
        QVERIFY(ds->locate(QStringLiteral("ID"), 8));
        // The WHERE clause and the ORDER BY clause are both removed; the dataset reopens with all
        // 21 rows and stays on ID 8.
        QVERIFY(ZrusitFiltr(*ds));
        QCOMPARE(ds->selectSql(), QStringLiteral("select * from ALL_FIRMY "));
        QVERIFY(ds->isOpen());
        QCOMPARE(ds->recordCount(), 21);
        QCOMPARE(ds->value(QStringLiteral("ID")).toInt(), 8);
        QVERIFY(!ZrusitFiltr(*ds)); // no WHERE: nothing to do

        // A select that means nothing without its condition: the list stays as it was.
        auto grouped = firms(QStringLiteral("select ID, count(*) as POCET from ALL_FIRMY where ID > 0 group by ID"));
        grouped->open();
        QVERIFY(!ZrusitFiltr(*grouped));
        QVERIFY(m_dialogs->showed(QStringLiteral("Filtr nelze zrušit.")));
        QCOMPARE(grouped->selectSql(), QStringLiteral("select ID, count(*) as POCET from ALL_FIRMY where ID > 0 group by ID"));
        QVERIFY(grouped->isOpen());
        QCOMPARE(grouped->recordCount(), 21);

        // Pushes the table to 10021 rows, past the size limit above which the filter must be kept.
        addFirms(10000);
        auto large = firms(QStringLiteral("select * from ALL_FIRMY where ID < 3"));
        large->open();
        QVERIFY(!ZrusitFiltr(*large));
        QVERIFY(m_dialogs->showed(QStringLiteral("Tabulka má příliš mnoho záznamů. Filtr musí být zachován")));
        QCOMPARE(large->selectSql(), QStringLiteral("select * from ALL_FIRMY where ID < 3"));
        QCOMPARE(GetRecordsCount(m_db, QStringLiteral("select ID, NAZEV_FIRMY from ALL_FIRMY order by NAZEV_FIRMY"), false), 10021);
        // The test expects 0 rows here when the last argument is true.
        QCOMPARE(GetRecordsCount(m_db, QStringLiteral("select * from ALL_FIRMY where ID < 3"), true), 0);
    }

    void orderUsesCzechCollationAndColumnExpressions()
    {
        // With only row 1 left by cleanup, these three rows are the whole filtered list and differ
        // only in how Č sorts.
        m_db.executeImmediate(QStringLiteral("insert into ALL_FIRMY (ID, NAZEV_FIRMY) values (2, 'Čedok')"));
        m_db.executeImmediate(QStringLiteral("insert into ALL_FIRMY (ID, NAZEV_FIRMY) values (3, 'Cyklo')"));
        m_db.executeImmediate(QStringLiteral("insert into ALL_FIRMY (ID, NAZEV_FIRMY) values (4, 'Dopravce')"));
        auto ds = firms(QStringLiteral("select A.ID, A.NAZEV_FIRMY from ALL_FIRMY A where A.ID > 1"));
        // An explicit origin wins over the select's own naming when the field name is turned into
        // a column expression.
        ds->setFieldOrigin(QStringLiteral("NAZEV_FIRMY"), QStringLiteral("A.NAZEV_FIRMY"));
        ds->open();
        QCOMPARE(CorrectFieldName(*ds, QStringLiteral("NAZEV_FIRMY")), QStringLiteral("A.NAZEV_FIRMY"));
        // Without an origin of its own, a field is named as the select names it.
        QCOMPARE(CorrectFieldName(*ds, QStringLiteral("ID")), QStringLiteral("A.ID"));
        SetOrderBy(*ds, QStringLiteral("NAZEV_FIRMY"), true);
        // Czech collation puts Č after C, so the descending list runs Dopravce, Čedok and then
        // Cyklo.
        QVERIFY(ds->selectSql().endsWith(QStringLiteral("ORDER BY A.NAZEV_FIRMY COLLATE PXW_CSY DESCENDING")));
        QVERIFY(ds->isOpen());
        QStringList names;
        for (int row = 0; row < ds->recordCount(); ++row)
            names << ds->valueAt(row, 1).toString();
        QCOMPARE(names, QStringList({QStringLiteral("Dopravce"), QStringLiteral("Čedok"), QStringLiteral("Cyklo")}));

        // An order the server refuses leaves the select as it was.
        const QString before = ds->selectSql();
        // A column the server rejects must leave the previous select and open state unchanged.
        SetOrderBy(*ds, QStringLiteral("NEEXISTUJE"), false);
        QCOMPARE(ds->selectSql(), before);
        QVERIFY(ds->isOpen());

        // The new condition is joined to the existing WHERE with AND, in parentheses, and is
        // placed before the ORDER BY added above.
        PridatPodminku(*ds, QStringLiteral("A.ID < 4"), true);
        QVERIFY2(ds->selectSql().contains(QStringLiteral("where A.ID > 1 AND (A.ID < 4)  ORDER BY")), qPrintable(ds->selectSql()));
    }

    void refreshSeesCommittedRowsAndKeepsPosition()
    {
        // Gives IDs 2 to 11; the five rows added after opening get IDs 12 to 16, for 16 rows in
        // total.
        addFirms(10);
        auto ds = firms(QStringLiteral("select * from ALL_FIRMY order by ID"));
        ds->open();
        QVERIFY(ds->locate(QStringLiteral("ID"), 7));
        addFirms(5, QStringLiteral("Jiná"));
        QVERIFY(RefreshData(*ds));
        QCOMPARE(ds->recordCount(), 16);
        QCOMPARE(ds->value(QStringLiteral("ID")).toInt(), 7);
        // Passing a key moves the refreshed dataset to that row instead of the one it was on.
        QVERIFY(RefreshData(*ds, 12));
        QCOMPARE(ds->value(QStringLiteral("ID")).toInt(), 12);

        m_db.executeImmediate(QStringLiteral("delete from ALL_FIRMY where ID > 1"));
        // Only row 1 is left after the delete; the refresh must show that single row.
        QVERIFY(RefreshData(*ds, {}, false));
        QCOMPARE(ds->recordCount(), 1);

        ds->close();
        ds->setSelectSql(QStringLiteral("select * from NENI_TABULKA"));
        // A select on a missing table makes the refresh fail with a dialog rather than an
        // exception.
        QVERIFY(!RefreshData(*ds));
        QVERIFY(m_dialogs->showed(QStringLiteral("Chyba při znovunačítání dat, pokuste se operaci opakovat")));
    }

    void lookUpsAndParameters()
    {
        addFirms(3);
        // IDs 2, 3 and 4 were added as Firma 1, 2 and 3, so ID 2 yields "Firma 1" and the
        // expression appends "!".
        QCOMPARE(
            LookUpHodnota_2(m_db, 2, QStringLiteral("ALL_FIRMY"), QStringLiteral("ID"), QStringLiteral("NAZEV_FIRMY || '!'")).toString(),
            QStringLiteral("Firma 1!"));
        // A missing key and a missing table both give a null value; only the missing table also
        // shows an error dialog.
        QVERIFY(LookUpHodnota_2(m_db, 999, QStringLiteral("ALL_FIRMY"), QStringLiteral("ID"), QStringLiteral("NAZEV_FIRMY")).isNull());
        QVERIFY(LookUpHodnota_2(m_db, 1, QStringLiteral("NENI"), QStringLiteral("ID"), QStringLiteral("X")).isNull());
        QVERIFY(m_dialogs->showed(QStringLiteral("Chyba ve funkci LookupHodnota.")));

        auto lookup = firms();
        // The lookup dataset is not opened beforehand; the routine opens it itself, and ID 3 is
        // "Firma 2".
        QCOMPARE(LookUpHodnota(3, *lookup, QStringLiteral("ID"), QStringLiteral("NAZEV_FIRMY")).toString(), QStringLiteral("Firma 2"));
        QVERIFY(LookUpHodnota(QVariant(), *lookup, QStringLiteral("ID"), QStringLiteral("NAZEV_FIRMY")).isNull());
        auto broken = firms(QStringLiteral("select * from NENI"));
        QVERIFY(LookUpHodnota(1, *broken, QStringLiteral("ID"), QStringLiteral("X")).isNull());
        QVERIFY(m_dialogs->showed(QStringLiteral("LookUp dataset nelze otevřít. Nelze doplnit identifikační údaje.")));

        auto ds = firms(QStringLiteral("select * from ALL_FIRMY where ID >= :OD and NAZEV_FIRMY starting with :ZACATEK"));
        // The test expects false because the transaction has not started yet; after open the same
        // name is found.
        QVERIFY(!FindParam_2(*ds, QStringLiteral("OD"))); // transaction not started yet
        ds->setParam(QStringLiteral("OD"), 2);
        ds->setParam(QStringLiteral("ZACATEK"), QStringLiteral("Fir"));
        ds->open();
        QVERIFY(FindParam_2(*ds, QStringLiteral("OD")));
        // Parameter names are matched case-sensitively.
        QVERIFY(!FindParam_2(*ds, QStringLiteral("od")));
        Fetch25(*ds);
        // Fetching ahead does not move the current position off the first row.
        QCOMPARE(ds->recNo(), 0);
        ZapamatovatParametry(*ds);
        auto other = firms(QStringLiteral("select * from ALL_FIRMY where ID >= :OD"));
        // Only parameters the target select declares are restored: OD gets 2 and ZACATEK is not
        // added.
        VratitParametry(*other);
        QCOMPARE(other->param(QStringLiteral("OD")).toInt(), 2);
        QVERIFY(!other->hasParam(QStringLiteral("ZACATEK")));
    }

    void broadcastsReachWindowsInOrder()
    {
        MessageSink first;
        MessageSink second;
        const qint64 handle = MessageBus::registerWindow(&first);
        MessageBus::registerWindow(&second);
        // A registration handle must be positive; it travels as lParam in the broadcast below.
        QVERIFY(handle > 0);
        RozeslatZpravu(ALL_FIRMY_CHANGE, 15, handle);
        PostRefreshEvent(QStringLiteral("ignored"), DATABASE_CONNECT);
        // Both messages are posted rather than sent, so nothing arrives until the event loop runs
        // here.
        QCoreApplication::processEvents();
        // Each registered window receives both messages in posting order; the refresh event
        // carries zero parameters.
        const QList<std::tuple<int, qint64, qint64>> expected = {{ALL_FIRMY_CHANGE, 15, handle}, {DATABASE_CONNECT, 0, 0}};
        QCOMPARE(first.received, expected);
        QCOMPARE(second.received, expected);
        // Relation names map to change messages and back; both directions are checked with fixed
        // values.
        QCOMPARE(changeMessageOfRelation(QStringLiteral("dop_vozidla")), 1344);
        QCOMPARE(relationOfChangeMessage(1436), QStringLiteral("SPE_ZASILKY_CENIK"));
        MessageBus::unregisterWindow(&first);
        MessageBus::unregisterWindow(&second);
    }

    void monitorShowsStatementsButNoPasswords()
    {
        QStringList lines;
        // Collects every monitor line in memory so the test can check the logged text.
        SqlMonitor::setSink([&lines](const QString& line) { lines.append(line); });
        auto ds = firms(QStringLiteral("select * from ALL_FIRMY where ID = :ID and :PASSWORD = :PASSWORD"));
        ds->setParam(QStringLiteral("ID"), 1);
        ds->setParam(QStringLiteral("PASSWORD"), QStringLiteral("tajne"));
        VlozitDoSQLFormu(QStringLiteral("IBData before open"), *ds);
        RefreshData(*ds);
        SqlMonitor::clearSink();
        QCOMPARE(lines.first(), QStringLiteral("IBData before open"));
        QVERIFY(lines.contains(QStringLiteral("ID = 1")));
        // Parameter values are logged as NAME = value, but a parameter named PASSWORD is logged
        // masked, and its value appears nowhere in the output.
        QVERIFY(lines.contains(QStringLiteral("PASSWORD = ****")));
        QVERIFY(!lines.join(QLatin1Char('\n')).contains(QStringLiteral("tajne")));
        QVERIFY(lines.contains(QStringLiteral("\r\nRefreshData .IBDataFirmy")));
        // The refresh logs a header naming the dataset and ends with its execution time.
        QVERIFY(lines.last().startsWith(QStringLiteral("\r\nRefreshData execute time = ")));
    }
};

// Runs the test class without a GUI application object; queued events still need the
// QCoreApplication event loop used by the broadcast test.
QTEST_GUILESS_MAIN(TstDataRoutines)
#include "tst_dataroutines.moc"
