/*
 * Exercises the buffered dataset, its item model and the value formatting and parsing helpers
 * against an embedded database created in a temporary directory. Each data slot asks cityDataSet
 * for a fresh dataset over table MESTA, and init refills that table with kRows numbered rows
 * before every slot, so no slot depends on another's edits. Changes made through a dataset are
 * checked by reading the table back with stored, outside any dataset's buffer, after committing
 * the dataset's own transaction. The formatting and parsing slots are data-driven and do not touch
 * the database.
 */
#include "framework/db/DataSetModel.h"
#include "framework/db/Decimal.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/db/ValueFormat.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace kvoro;

// The buffered dataset over a real embedded database: fetching, editing through its statements,
// cached updates and re-reading.
class TstDataSet : public QObject
{
    Q_OBJECT

private:
    // Holds the database file for the whole run; the file is created once in initTestCase.
    QTemporaryDir m_dir;
    // Shared connection: datasets are built over it, and the slots also use it directly to change
    // rows behind a dataset's back and to read back what was stored.
    FbDatabase m_db;

    // Rows inserted by init before each slot, numbered 1 to kRows; counts and record numbers in
    // the slots are checked against it.
    static constexpr int kRows = 1000;

    // Builds a dataset over all of MESTA ordered by ID, with OD set to 0 so the where clause lets
    // every row through. The modify and delete statements find the row by OLD_ID, the key as it
    // was read, so an edit that changes ID itself still reaches the right row. The caller owns the
    // result and must open it.
    std::unique_ptr<TMyIBDataSet> cityDataSet(TMyIBDataSet::FetchMode mode = TMyIBDataSet::FetchMode::All)
    {
        auto ds = std::make_unique<TMyIBDataSet>(&m_db);
        ds->setObjectName(QStringLiteral("IBDataMesta"));
        ds->setSelectSql(QStringLiteral("select ID, NAZEV_MESTA, PSC, CENA, ZALOZENO from MESTA where ID >= :OD order by ID"));
        ds->setParam(QStringLiteral("OD"), 0);
        ds->setFetchMode(mode);
        ds->setInsertSql(
            QStringLiteral("insert into MESTA (ID, NAZEV_MESTA, PSC, CENA, ZALOZENO) values (:ID, :NAZEV_MESTA, :PSC, :CENA, :ZALOZENO)"));
        ds->setModifySql(
            QStringLiteral("update MESTA set ID = :ID, NAZEV_MESTA = :NAZEV_MESTA, PSC = :PSC, CENA = :CENA, ZALOZENO = :ZALOZENO "
                           "where ID = :OLD_ID"));
        ds->setDeleteSql(QStringLiteral("delete from MESTA where ID = :OLD_ID"));
        return ds;
    }

    // Reads one value through the connection's own read, not through a dataset, so it shows what
    // was committed rather than what sits in a dataset's buffer.
    QVariant stored(const QString& sql) { return m_db.selectValue(sql); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Created once per run; init only empties and refills the table.
        m_db.createDatabase(test::embeddedParams(m_dir.filePath(QStringLiteral("dataset.fdb"))));
        m_db.executeImmediate(QStringLiteral("create table MESTA (ID integer not null primary key, NAZEV_MESTA varchar(40) not null, "
                                             "PSC char(6), CENA numeric(18,3), ZALOZENO date)"));
    }

    void init()
    {
        // Emptying before each slot undoes whatever an earlier slot committed.
        m_db.executeImmediate(QStringLiteral("delete from MESTA"));
        // Row i gets name 'Město i', PSC '1' followed by i padded to four digits, CENA i × 1.5 and
        // the date 2020-01-01 plus i days; for i = 10 that is 'Město 10', '10010' and 15.000, and
        // row 1 is dated 2020-01-02, the values fetchAllOrOnDemand checks.
        m_db.executeImmediate(QStringLiteral("execute block as declare i integer = 1; begin while (i <= %1) do begin "
                                             "insert into MESTA values (:i, 'Město ' || :i, '1' || lpad(:i, 4, '0'), :i * 1.5, "
                                             "dateadd(:i day to date '2020-01-01')); i = i + 1; end end")
                                  .arg(kRows));
    }

    void fetchAllOrOnDemand()
    {
        auto all = cityDataSet();
        all->open();
        // Fetch mode All reads every row at open.
        QCOMPARE(all->recordCount(), kRows);
        QVERIFY(all->allFetched());
        // Record numbers are zero-based: index 9 holds ID 10.
        QCOMPARE(all->valueAt(9, 1).toString(), QStringLiteral("Město 10"));
        QCOMPARE(all->valueAt(9, 2).toString(), QStringLiteral("10010")); // char padding trimmed
        // CENA is numeric(18,3), so 10 × 1.5 comes back as the exact Decimal 15.000, unscaled
        // 15000 at scale 3.
        QCOMPARE(all->valueAt(9, 3).value<Decimal>(), Decimal(15000, 3));
        QCOMPARE(all->valueAt(0, 4).toDate(), QDate(2020, 1, 2));

        auto lazy = cityDataSet(TMyIBDataSet::FetchMode::OnDemand);
        lazy->setFetchBatchSize(100);
        lazy->open();
        // On demand, open reads only the first batch of 100 rows.
        QCOMPARE(lazy->recordCount(), 100);
        QVERIFY(!lazy->allFetched());
        // Locating a row beyond the fetched ones reads on until it is found.
        QVERIFY(lazy->locate(QStringLiteral("NAZEV_MESTA"), QStringLiteral("město 750"), TMyIBDataSet::CaseInsensitive));
        // The found row 'Město 750' sits at zero-based index 749, and the match ignored the
        // lower-case 'm'.
        QCOMPARE(lazy->recNo(), 749);
        // The failed search had to read to the end of the result, so afterwards all 1000 rows are
        // buffered.
        QVERIFY(!lazy->locate(QStringLiteral("ID"), 5000));
        QVERIFY(lazy->allFetched());
        QCOMPARE(lazy->recordCount(), kRows);
    }

    void editInsertDeleteReachTheDatabase()
    {
        auto ds = cityDataSet();
        ds->open();
        QVERIFY(ds->locate(QStringLiteral("ID"), 5));
        ds->edit();
        ds->setValue(QStringLiteral("ID"), 5005); // the key itself changes: OLD_ID addresses the row
        ds->setValue(QStringLiteral("NAZEV_MESTA"), QStringLiteral("Třebíč"));
        // Text with a decimal comma is taken as the numeric 12.345, stored at scale 3 as 12345.
        ds->setValue(QStringLiteral("CENA"), QStringLiteral("12,345"));
        ds->post();
        // A successful post returns the dataset to browsing.
        QCOMPARE(ds->state(), TMyIBDataSet::State::Browse);
        QCOMPARE(ds->value(QStringLiteral("NAZEV_MESTA")).toString(), QStringLiteral("Třebíč"));

        ds->append();
        ds->setValue(QStringLiteral("ID"), 9999);
        ds->setValue(QStringLiteral("NAZEV_MESTA"), QStringLiteral("Nové Město"));
        ds->post();
        // The appended row lands after the 1000 fetched ones, at index kRows.
        QCOMPARE(ds->recNo(), kRows);

        QVERIFY(ds->locate(QStringLiteral("ID"), 1));
        ds->remove();
        // One row added and one removed leave the count at kRows.
        QCOMPARE(ds->recordCount(), kRows);
        // The statements ran inside the dataset's transaction; stored sees their effect only after
        // this commit.
        ds->transaction()->commit();

        QCOMPARE(stored(QStringLiteral("select NAZEV_MESTA from MESTA where ID = 5005")).toString(), QStringLiteral("Třebíč"));
        QCOMPARE(stored(QStringLiteral("select CENA from MESTA where ID = 5005")).value<Decimal>(), Decimal(12345, 3));
        // ID 1 was deleted and ID 5 renamed to 5005, so neither key remains.
        QCOMPARE(stored(QStringLiteral("select count(*) from MESTA where ID in (1, 5)")).toInt(), 0);
        QCOMPARE(stored(QStringLiteral("select NAZEV_MESTA from MESTA where ID = 9999")).toString(), QStringLiteral("Nové Město"));
    }

    void failedPostKeepsTheEdit()
    {
        auto ds = cityDataSet();
        ds->open();
        ds->edit();
        ds->setValue(QStringLiteral("NAZEV_MESTA"), QVariant()); // NOT NULL
        // The database refuses the null name; post throws and leaves the dataset editing the same
        // row, so the value can be corrected and posted again.
        QVERIFY_THROWS_EXCEPTION(FbError, ds->post());
        QCOMPARE(ds->state(), TMyIBDataSet::State::Edit);
        ds->setValue(QStringLiteral("NAZEV_MESTA"), QStringLiteral("Opraveno"));
        ds->post();
        ds->transaction()->commit();
        // Open leaves the dataset on the first row, ID 1, so that is the row that was edited.
        QCOMPARE(stored(QStringLiteral("select NAZEV_MESTA from MESTA where ID = 1")).toString(), QStringLiteral("Opraveno"));
    }

    // A value the row cannot hold exactly, or an update that finds its row gone, is refused and
    // the edit stays for a retry: the buffer never shows what the database does not have.
    void refusedValuesAndVanishedRowsKeepTheEdit()
    {
        auto ds = cityDataSet();
        // Even with cached updates, where post only records the change, each refused ID below
        // throws at post, so the value is checked before it is buffered.
        ds->setCachedUpdates(true);
        ds->open();
        ds->edit();
        // ID is an integer column: 3000000000 is beyond its range, '12a' is not a number, and 2.5
        // and the decimal 1.5 carry a fraction.
        const QVariant refused[] = {QVariant(3000000000LL), QVariant(QStringLiteral("12a")), QVariant(2.5),
                                    QVariant::fromValue(*Decimal::fromString(QStringLiteral("1.5")))};
        for (const QVariant& value : refused) {
            ds->setValue(QStringLiteral("ID"), value);
            QVERIFY_THROWS_EXCEPTION(FbError, ds->post());
            QCOMPARE(ds->state(), TMyIBDataSet::State::Edit);
        }
        // A decimal whose fraction is all zeros fits exactly and is accepted as 1.
        ds->setValue(QStringLiteral("ID"), QVariant::fromValue(*Decimal::fromString(QStringLiteral("1.000"))));
        ds->post();
        QCOMPARE(ds->value(QStringLiteral("ID")).toInt(), 1);
        // Drops the buffered change so none of it is ever applied.
        ds->cancelUpdates();

        ds->setCachedUpdates(false);
        // Index 1 holds ID 2, the row then deleted through the other connection.
        ds->setRecNo(1);
        m_db.executeImmediate(QStringLiteral("delete from MESTA where ID = 2")); // another workstation
        ds->edit();
        ds->setValue(QStringLiteral("NAZEV_MESTA"), QStringLiteral("Ztracená změna"));
        // With cached updates off, post runs the update at once; it finds no row with OLD_ID 2 and
        // must throw instead of reporting success.
        try {
            ds->post();
            QFAIL("an update of a deleted row was taken as stored");
        } catch (const FbError& e) {
            QVERIFY2(e.text().contains(QStringLiteral("nenašel")), qPrintable(e.text()));
        }
        QCOMPARE(ds->state(), TMyIBDataSet::State::Edit);
        // The typed name stays in the buffer for a retry.
        QCOMPARE(ds->value(QStringLiteral("NAZEV_MESTA")).toString(), QStringLiteral("Ztracená změna"));
    }

    void cachedUpdatesWaitForApply()
    {
        auto ds = cityDataSet();
        ds->setCachedUpdates(true);
        ds->open();
        ds->edit();
        ds->setValue(QStringLiteral("NAZEV_MESTA"), QStringLiteral("Změněno"));
        // The change is only held by the dataset; the table keeps 'Město 1', as checked below.
        ds->post();
        ds->setRecNo(1);
        ds->remove();
        ds->append();
        ds->setValue(QStringLiteral("ID"), 20000);
        ds->setValue(QStringLiteral("NAZEV_MESTA"), QStringLiteral("Vloženo"));
        ds->post();
        // An inserted row deleted again never reaches the database.
        ds->append();
        ds->setValue(QStringLiteral("ID"), 20001);
        ds->setValue(QStringLiteral("NAZEV_MESTA"), QStringLiteral("Hned smazáno"));
        ds->post();
        ds->remove();

        // Three changes remain in the order they were made: the edit of ID 1, the removal of ID 2
        // and the insert of 20000.
        const auto pending = ds->pendingChanges();
        QCOMPARE(pending.size(), 3);
        QCOMPARE(pending[0].kind, TMyIBDataSet::UpdateKind::Modified);
        QCOMPARE(pending[1].kind, TMyIBDataSet::UpdateKind::Deleted);
        QCOMPARE(pending[2].kind, TMyIBDataSet::UpdateKind::Inserted);
        QCOMPARE(stored(QStringLiteral("select NAZEV_MESTA from MESTA where ID = 1")).toString(), QStringLiteral("Město 1"));

        // Restores the buffer as fetched: 1000 rows, the original name, and ID 2 back at index 1.
        ds->cancelUpdates();
        QCOMPARE(ds->recordCount(), kRows);
        QCOMPARE(ds->valueAt(0, 1).toString(), QStringLiteral("Město 1"));
        QCOMPARE(ds->valueAt(1, 0).toInt(), 2);

        ds->setRecNo(0);
        ds->edit();
        ds->setValue(QStringLiteral("NAZEV_MESTA"), QStringLiteral("Změněno"));
        ds->post();
        // Applying runs the buffered statements and empties the pending list; the commit that
        // follows makes the name visible to stored.
        ds->applyUpdates();
        QVERIFY(!ds->hasPendingUpdates());
        ds->transaction()->commit();
        QCOMPARE(stored(QStringLiteral("select NAZEV_MESTA from MESTA where ID = 1")).toString(), QStringLiteral("Změněno"));

        // A failure half-way leaves none of the changes in the database and all of them
        // pending, so applying again after the correction stores each once.
        ds->append();
        ds->setValue(QStringLiteral("ID"), 20002);
        ds->setValue(QStringLiteral("NAZEV_MESTA"), QStringLiteral("Platné"));
        ds->post();
        ds->append();
        ds->setValue(QStringLiteral("ID"), 20003);
        ds->post(); // no name: the database refuses it
        QVERIFY_THROWS_EXCEPTION(FbError, ds->applyUpdates());
        // Both inserts, 20002 and 20003, are still pending after the failure.
        QCOMPARE(ds->pendingChanges().size(), 2);
        ds->setValue(QStringLiteral("NAZEV_MESTA"), QStringLiteral("Doplněno"));
        ds->post();
        ds->applyUpdates();
        ds->transaction()->commit();
        // Both keys are stored after the second apply.
        QCOMPARE(stored(QStringLiteral("select count(*) from MESTA where ID in (20002, 20003)")).toInt(), 2);
    }

    // Re-reading a list whose rows all disappeared must not fail on the lost current row.
    void resyncOnEmptiedResult()
    {
        auto ds = cityDataSet();
        ds->open();
        // Position 500 cannot survive once every row is gone.
        ds->setRecNo(500);
        m_db.executeImmediate(QStringLiteral("delete from MESTA"));
        // Commits the dataset's transaction while keeping it open, before the re-read.
        ds->transaction()->commitRetaining();
        ds->resync(true);
        QVERIFY(ds->isOpen());
        QVERIFY(ds->isEmpty());
        // With no rows left there is no current row, shown as record number -1.
        QCOMPARE(ds->recNo(), -1);
    }

    void resyncKeepsPosition()
    {
        auto ds = cityDataSet();
        ds->open();
        QVERIFY(ds->locate(QStringLiteral("ID"), 300));
        m_db.executeImmediate(QStringLiteral("delete from MESTA where ID < 100"));
        ds->transaction()->commitRetaining();
        // The re-read returns to the row with ID 300; IDs 1 to 99 were deleted, so 1000 − 99 = 901
        // rows remain and the row now sits at a lower index.
        ds->resync(true);
        QCOMPARE(ds->value(QStringLiteral("ID")).toInt(), 300);
        QCOMPARE(ds->recordCount(), kRows - 99);
    }

    void modelFollowsTheDataset()
    {
        auto ds = cityDataSet(TMyIBDataSet::FetchMode::OnDemand);
        ds->setFetchBatchSize(250);
        ds->open();
        // The model reads through the dataset and follows its changes.
        DataSetModel model(ds.get());
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The tester itself pulls batches; every pull adds one batch until the end.
        QCOMPARE(model.rowCount(), ds->recordCount());
        // Whatever the tester pulled, the row count is a whole number of 250-row batches.
        QCOMPARE(model.rowCount() % 250, 0);
        // Not all 1000 rows are read yet, so one more batch is still available.
        QVERIFY(model.canFetchMore({}));
        const int before = model.rowCount();
        model.fetchMore({});
        QCOMPARE(model.rowCount(), before + 250);
        // The CENA of row 1, 1.5, is shown with a decimal comma and two places, and its date
        // 2020-01-02 as day.month.year without leading zeros.
        QCOMPARE(model.data(model.index(0, 3)).toString(), QStringLiteral("1,50"));
        QCOMPARE(model.data(model.index(0, 4)).toString(), QStringLiteral("2.1.2020"));
        // setData posts the value at once, since it survives the cancel below.
        QVERIFY(model.setData(model.index(2, 1), QStringLiteral("Přejmenováno")));
        QCOMPARE(model.data(model.index(2, 1)).toString(), QStringLiteral("Přejmenováno"));
        // The NOT NULL column refuses a null name; setData returns false and keeps the message in
        // lastError.
        QVERIFY(!model.setData(model.index(2, 1), QVariant()));
        QVERIFY(!model.lastError().isEmpty());
        QCOMPARE(ds->state(), TMyIBDataSet::State::Edit); // the refused edit stays for correction
        // Cancelling drops the refused edit and shows the last posted name again.
        ds->cancel();
        QCOMPARE(model.data(model.index(2, 1)).toString(), QStringLiteral("Přejmenováno"));
        ds->setRecNo(3);
        ds->remove();
        // Removing the row at index 3 takes one row off the model.
        QCOMPARE(model.rowCount(), before + 249);
        ds->close();
        // A closed dataset leaves the model with no rows.
        QCOMPARE(model.rowCount(), 0);
    }

    void amountsFormat_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0,00";
        QTest::newRow("groups") << 1234567.5 << "1 234 567,50";
        QTest::newRow("negative") << -1000.0 << "-1 000,00";
        // -0.001 rounds to zero at two places and is written without a minus sign.
        QTest::newRow("negative rounding to zero") << -0.001 << "0,00";
    }

    void amountsFormat()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        // In every row formatAmount writes two decimals after a comma, with thousands separated by
        // spaces.
        QCOMPARE(formatAmount(value), text);
    }

    // A column's own display format: digit places, groups and decimals, literals around them.
    void numberFormats_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        const auto dec = [](const char* t) { return QVariant::fromValue(*Decimal::fromString(QString::fromLatin1(t))); };
        // In these patterns # is an optional digit, 0 a required one, a space separates groups and
        // the point marks the decimals, written as a comma; other text is copied as it stands.
        QTest::newRow("rate with a sign after it") << dec("21.000") << "# ##0.0 %"
                                                   << "21,0 %";
        // 10.25 to one place is a tie and goes up to 10.3.
        QTest::newRow("rate rounded half away from zero") << dec("10.250") << "# ##0.0 %"
                                                          << "10,3 %";
        QTest::newRow("zero rate still shows") << dec("0") << "# ##0.0 %"
                                               << "0,0 %";
        QTest::newRow("price with groups") << dec("1234567.5") << "# ### ##0.00"
                                           << "1 234 567,50";
        QTest::newRow("negative") << dec("-1234.5") << "### ### ##0.00"
                                  << "-1 234,50";
        QTest::newRow("text before the number") << QVariant(5) << "Kč # ##0"
                                                << "Kč 5";
        // With no 0 place nothing forces a digit, so zero prints as empty text.
        QTest::newRow("zero without a 0 place") << QVariant(0) << "# ###"
                                                << "";
        // A null value prints as empty text whatever the pattern.
        QTest::newRow("no value") << QVariant() << "# ##0.0 %"
                                  << "";
    }

    void numberFormats()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QCOMPARE(formatNumber(value, format), text);
    }

    // Typed text as a value of its field, the way editors and grid cells read it.
    void valueFromText_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("value"); // invalid: refused
        const auto t = [](FbType type) { return int(type); };
        // A no-break space is accepted as a group separator, giving 1500.
        QTest::newRow("integer with no-break group space")
            << t(FbType::Integer) << QStringLiteral("1\u00A0500") << QVariant(qlonglong(1500));
        QTest::newRow("integer with a fraction") << t(FbType::Integer) << "5,5" << QVariant();
        // Blank text is a null value, marked here by a null pointer variant to tell it from an
        // invalid variant, which means refused.
        QTest::newRow("empty number is no value") << t(FbType::Integer) << "  " << QVariant::fromValue(nullptr);
        // The field's scale of 3 pads 1234.5 to 1234.500, unscaled 1234500.
        QTest::newRow("amount at the field's scale") << t(FbType::Numeric) << "1 234,5" << QVariant::fromValue(Decimal(1234500, 3));
        // Day.month.year with a two-digit year: 24 reads as 2024.
        QTest::newRow("two-digit year") << t(FbType::Date) << "1.2.24" << QVariant(QDate(2024, 2, 1));
        QTest::newRow("no such day") << t(FbType::Date) << "31.2.2024" << QVariant();
        QTest::newRow("whole hour") << t(FbType::Time) << "8" << QVariant(QTime(8, 0));
        QTest::newRow("stamp") << t(FbType::Timestamp) << "3.4.2024 7:05" << QVariant(QDateTime(QDate(2024, 4, 3), QTime(7, 5)));
        // The field size is 6 and the text has 7 characters.
        QTest::newRow("text longer than the field") << t(FbType::String) << "abcdefg" << QVariant();
    }

    void valueFromText()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QVariant, value);
        // One field serves every row and only its type changes; scale 3 applies to the numeric row
        // and size 6 to the string row.
        DataField field;
        field.name = QStringLiteral("POLE");
        field.type = FbType(type);
        field.scale = 3;
        field.size = 6;
        QVariant parsed;
        QString error;
        const bool ok = kvoro::valueFromText(field, text, parsed, &error);
        // Success must match whether the row expected a value at all.
        QCOMPARE(ok, value.isValid());
        if (!ok) {
            // Numbers and texts are quoted; a date or a time names its field, its box keeps the text.
            QVERIFY2(error.contains(text.trimmed()) || error.startsWith(field.name + QStringLiteral(" není platn")), qPrintable(error));
        } else if (value.typeId() == QMetaType::Nullptr) {
            QVERIFY(parsed.isNull());
        } else if (value.userType() == qMetaTypeId<Decimal>()) {
            // Decimals are compared as Decimal values; the other rows compare the variants
            // directly.
            QCOMPARE(parsed.value<Decimal>(), value.value<Decimal>());
        } else {
            QCOMPARE(parsed, value);
        }
    }

    // Exact amounts are rounded as decimals, not through a double.
    void exactAmountsFormat_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("tie rounds away from zero") << "2.675"
                                                   << "2,68";
        // 1.005 as a double lies slightly below 1.005, but as a decimal it is an exact tie and
        // rounds up.
        QTest::newRow("a double would give 1,00") << "1.005"
                                                  << "1,01";
        QTest::newRow("groups") << "-1234567.895"
                                << "-1 234 567,90";
        QTest::newRow("rounds to zero") << "-0.004"
                                        << "0,00";
    }

    void exactAmountsFormat()
    {
        QFETCH(QString, value);
        QFETCH(QString, text);
        // The text is parsed into an exact Decimal first, so no binary value enters the rounding.
        QCOMPARE(formatDecimal(*Decimal::fromString(value)), text);
    }
};

QTEST_GUILESS_MAIN(TstDataSet)
#include "tst_dataset.moc"
