#include "framework/db/Decimal.h"
#include "framework/routines/DataRoutines.h"
#include "tests/support/SharedDatabase.h"
#include "tests/support/TestSupport.h"

#include <QTest>

using namespace kvoro;

namespace {

const QString kChanged = QStringLiteral("Záznam byl mezitím změněn jiným uživatelem. Načtěte jej znovu.");

} // namespace

// Two workstations change the same rows: a change made over a row that another workstation
// changed since it was read is refused, stores nothing and keeps the edit; re-reading mends it.
// Every case runs with two embedded attachments and with two connections to a loopback server.
class TstWorkstations : public QObject
{
    Q_OBJECT

private:
    test::SharedDatabase m_shared;
    std::unique_ptr<FbDatabase> m_a;
    std::unique_ptr<FbDatabase> m_b;

    // An editor's dataset on one workstation: every column of the relation, statements built
    // from the relation as editors build them.
    std::unique_ptr<TMyIBDataSet> goods(FbDatabase& db, const QString& select = QStringLiteral("select * from T_ZBOZI order by ID"))
    {
        auto ds = std::make_unique<TMyIBDataSet>(&db);
        ds->setObjectName(QStringLiteral("IBDataZbozi"));
        ds->setSelectSql(select);
        ds->open();
        if (!VyplnUpdate_2(*ds, QStringLiteral("T_ZBOZI")))
            return nullptr;
        return ds;
    }

    // What the database holds, read by a connection of its own.
    QVariant stored(const QString& sql)
    {
        FbDatabase db;
        db.connect(m_shared.params());
        return db.selectValue(sql);
    }

    // Changes and saves one value of row `id` as a workstation's editor does.
    static void save(TMyIBDataSet& ds, int id, const QString& field, const QVariant& value)
    {
        QVERIFY(ds.locate(QStringLiteral("ID"), id));
        ds.edit();
        ds.setValue(field, value);
        ds.post();
        ds.transaction()->commitRetaining();
    }

    static FbError::Kind refusal(const std::function<void()>& change, QString* text = nullptr)
    {
        try {
            change();
        } catch (const FbError& e) {
            if (text)
                *text = e.text();
            return e.kind();
        }
        return FbError::Kind::Other;
    }

private slots:
    void initTestCase_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("embedded") << false;
        QTest::newRow("server") << true;
    }

    void initTestCase() {}

    void init()
    {
        QFETCH_GLOBAL(bool, server);
        QString error;
        QVERIFY2(m_shared.prepare(server ? test::SharedDatabase::Access::Server : test::SharedDatabase::Access::Embedded, &error),
                 qPrintable(error));
        m_a = std::make_unique<FbDatabase>();
        m_b = std::make_unique<FbDatabase>();
        m_a->connect(m_shared.params());
        m_b->connect(m_shared.params());
        m_a->executeImmediate(
            QStringLiteral("create table T_ZBOZI (ID integer not null primary key, NAZEV varchar(40), CENA numeric(18,3), "
                           "POCET integer, POPIS blob sub_type 1, ZMENENO timestamp)"));
        // A time with tenths of milliseconds, finer than the client keeps.
        m_a->executeImmediate(QStringLiteral("insert into T_ZBOZI values (1, 'Nafta', 34.500, 10, 'Motorová nafta', "
                                             "cast('2024-05-17 10:00:00.1234' as timestamp))"));
        m_a->executeImmediate(QStringLiteral("insert into T_ZBOZI values (2, 'Benzin', 38.900, NULL, NULL, NULL)"));
    }

    void cleanup()
    {
        m_a.reset();
        m_b.reset();
    }

    // The lost update: both read the row, A saves, B saves over it.
    void saveOverAChangedRowIsRefused()
    {
        auto a = goods(*m_a);
        auto b = goods(*m_b);
        QVERIFY(a && b);
        save(*a, 1, QStringLiteral("NAZEV"), QStringLiteral("Nafta zimní"));

        QString text;
        QCOMPARE(refusal([&] { save(*b, 1, QStringLiteral("NAZEV"), QStringLiteral("Nafta letní")); }, &text), FbError::Kind::RowChanged);
        QCOMPARE(text, kChanged);
        QCOMPARE(b->state(), TMyIBDataSet::State::Edit); // the user's edit stays
        QCOMPARE(b->value(QStringLiteral("NAZEV")).toString(), QStringLiteral("Nafta letní"));
        QCOMPARE(stored(QStringLiteral("select NAZEV from T_ZBOZI where ID = 1")).toString(), QStringLiteral("Nafta zimní"));

        // Re-reading shows the other's change; saving over it then goes through.
        b->cancel();
        b->resync(true);
        QCOMPARE(b->value(QStringLiteral("NAZEV")).toString(), QStringLiteral("Nafta zimní"));
        save(*b, 1, QStringLiteral("NAZEV"), QStringLiteral("Nafta letní"));
        QCOMPARE(stored(QStringLiteral("select NAZEV from T_ZBOZI where ID = 1")).toString(), QStringLiteral("Nafta letní"));
    }

    // Only what changed is written, so changes of different columns do not overwrite each other.
    void changesOfOtherColumnsAreKept()
    {
        auto a = goods(*m_a);
        auto b = goods(*m_b);
        save(*a, 1, QStringLiteral("NAZEV"), QStringLiteral("Nafta zimní"));
        save(*b, 1, QStringLiteral("CENA"), QStringLiteral("35,9"));
        QCOMPARE(stored(QStringLiteral("select NAZEV || ' ' || CENA from T_ZBOZI where ID = 1")).toString(),
                 QStringLiteral("Nafta zimní 35.900"));

        // An empty column filled by both: NULL is compared as a value too.
        save(*a, 2, QStringLiteral("POCET"), 5);
        QCOMPARE(refusal([&] { save(*b, 2, QStringLiteral("POCET"), 7); }), FbError::Kind::RowChanged);
        QCOMPARE(stored(QStringLiteral("select POCET from T_ZBOZI where ID = 2")).toInt(), 5);
    }

    // Columns the client cannot compare by its own copy (a text blob, a time finer than
    // milliseconds) neither let a lost update through nor refuse an unchanged row.
    void blobsAndFineTimesAreCompared()
    {
        auto a = goods(*m_a);
        auto b = goods(*m_b);
        save(*b, 1, QStringLiteral("POPIS"), QStringLiteral("Nafta pro motory"));
        save(*b, 1, QStringLiteral("ZMENENO"), QDateTime(QDate(2024, 5, 18), QTime(8, 0)));
        QCOMPARE(refusal([&] { save(*a, 1, QStringLiteral("POPIS"), QStringLiteral("Jiný popis")); }), FbError::Kind::RowChanged);
        a->cancel();
        a->resync(true);
        save(*a, 1, QStringLiteral("POPIS"), QStringLiteral("Jiný popis"));
        QCOMPARE(stored(QStringLiteral("select POPIS from T_ZBOZI where ID = 1")).toString(), QStringLiteral("Jiný popis"));

        m_a->executeImmediate(QStringLiteral("update T_ZBOZI set ZMENENO = cast('2024-05-19 10:00:00.1234' as timestamp) where ID = 2"));
        auto c = goods(*m_a);
        save(*c, 2, QStringLiteral("ZMENENO"), QDateTime(QDate(2024, 5, 20), QTime(9, 0)));
        QCOMPARE(stored(QStringLiteral("select ZMENENO from T_ZBOZI where ID = 2")).toDateTime(),
                 QDateTime(QDate(2024, 5, 20), QTime(9, 0)));
    }

    void deleteOfAChangedOrMissingRow()
    {
        auto a = goods(*m_a);
        auto b = goods(*m_b);
        save(*a, 1, QStringLiteral("CENA"), QVariant::fromValue(Decimal(36000, 3)));
        QVERIFY(b->locate(QStringLiteral("ID"), 1));
        QCOMPARE(refusal([&] { b->remove(); }), FbError::Kind::RowChanged);
        QCOMPARE(b->recordCount(), 2); // the row stays in the list
        QCOMPARE(stored(QStringLiteral("select count(*) from T_ZBOZI where ID = 1")).toInt(), 1);
        b->resync(true);
        QVERIFY(b->locate(QStringLiteral("ID"), 1));
        b->remove();
        b->transaction()->commitRetaining();
        QCOMPARE(stored(QStringLiteral("select count(*) from T_ZBOZI where ID = 1")).toInt(), 0);

        // A row deleted by the other workstation: saving over it names that, deleting it again
        // has nothing left to do.
        QString text;
        QCOMPARE(refusal([&] { save(*a, 1, QStringLiteral("NAZEV"), QStringLiteral("Nafta motorová")); }, &text),
                 FbError::Kind::RowMissing);
        QVERIFY2(text.startsWith(QStringLiteral("Záznam se v databázi nenašel")), qPrintable(text));
        a->cancel();
        a->remove();
        QCOMPARE(a->recordCount(), 1);
    }

    // Cached rows (a detail editor's, a grid's) are written all or nothing.
    void cachedChangesAreAppliedAllOrNothing()
    {
        auto a = goods(*m_a);
        auto b = goods(*m_b);
        b->setCachedUpdates(true);
        QVERIFY(b->locate(QStringLiteral("ID"), 1));
        b->edit();
        b->setValue(QStringLiteral("NAZEV"), QStringLiteral("Nafta zimní"));
        b->post();
        QVERIFY(b->locate(QStringLiteral("ID"), 2));
        b->edit();
        b->setValue(QStringLiteral("CENA"), QStringLiteral("33"));
        b->post();
        save(*a, 2, QStringLiteral("CENA"), QStringLiteral("37"));

        // The first row went through before the second was refused: it is taken back too.
        QCOMPARE(refusal([&] { b->applyUpdates(); }), FbError::Kind::RowChanged);
        QVERIFY(b->hasPendingUpdates());
        b->transaction()->commitRetaining();
        QCOMPARE(stored(QStringLiteral("select NAZEV from T_ZBOZI where ID = 1")).toString(), QStringLiteral("Nafta"));
        QCOMPARE(stored(QStringLiteral("select CENA from T_ZBOZI where ID = 2")).value<Decimal>(), Decimal(37000, 3));
    }

    // A select whose columns are expressions or a procedure's outputs cannot be compared with
    // the row; it is written on its key as before, never refused for good.
    void expressionsAreNotCompared()
    {
        m_a->executeImmediate(QStringLiteral("create procedure P_ZBOZI returns (ID integer, NAZEV varchar(40)) as begin "
                                             "for select ID, upper(NAZEV) from T_ZBOZI into :ID, :NAZEV do suspend; end"));
        auto a = goods(*m_a, QStringLiteral("select ID, NAZEV from P_ZBOZI order by ID"));
        QVERIFY(a);
        save(*a, 1, QStringLiteral("NAZEV"), QStringLiteral("Nafta"));
        QCOMPARE(stored(QStringLiteral("select NAZEV from T_ZBOZI where ID = 1")).toString(), QStringLiteral("Nafta"));
        auto b = goods(*m_a, QStringLiteral("select ID, trim(NAZEV) || '' as NAZEV, CENA from T_ZBOZI order by ID"));
        save(*b, 2, QStringLiteral("NAZEV"), QStringLiteral("Benzin 98"));
        QCOMPARE(stored(QStringLiteral("select NAZEV from T_ZBOZI where ID = 2")).toString(), QStringLiteral("Benzin 98"));
    }
};

QTEST_GUILESS_MAIN(TstWorkstations)
#include "tst_workstations.moc"
