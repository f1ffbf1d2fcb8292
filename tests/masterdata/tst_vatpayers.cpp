/*
 * Tests the VAT payer reliability check against a test service object and one embedded database
 * made for the whole class. It covers how a DIČ becomes a lookup key and how requests are built
 * and answers parsed. It also covers how VatPayerCheck splits numbers into calls of up to 100 and
 * caches each answer per day in ALL_DPH_SPOLEHLIVOST. Failed calls and a cancel leave numbers
 * unknown. init empties the cache before each slot and cleanup removes every company but ID 1, so
 * each slot that needs companies builds the address book again. The last slot reads the cached
 * status through the company list's select and through a warning bound to a dataset's current row.
 */
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "masterdata/TaFirmyForm.h"
#include "masterdata/VatPayerCheck.h"
#include "masterdata/VatPayerWarning.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VatPayerService.h"

#include <QTest>

using namespace kvoro;

// The reliability of VAT payers: the service's format, the calls of at most 100 numbers, the
// daily cache in the database, and failures that only leave the status unknown.
class TstVatPayers : public QObject
{
    Q_OBJECT

private:
    test::TestProgramFolder m_folder;
    FbDatabase m_db;
    std::unique_ptr<test::TestDialogs> m_dialogs;

    QVariant stored(const QString& sql) { return m_db.selectValue(sql); }

    // 250 companies with valid numbers, and beside them one inactive, one with the same number
    // written otherwise and one whose DIČ is no Czech tax number.
    void addressBook()
    {
        // The block inserts DIČ values CZ25000000 to CZ25000249 with company numbers 1000 to 1249,
        // so the keys run from 25000000 to 25000249.
        m_db.executeImmediate(QStringLiteral(
            "execute block as declare i integer = 0; begin while (i < 250) do begin "
            "insert into ALL_FIRMY (CISLO_FIRMY, NAZEV_FIRMY, DIC) values (1000 + :i, 'Firma ' || :i, 'CZ' || (25000000 + :i)); "
            "i = i + 1; end end"));
        // Of the 253 rows added, only 250 numbers are checked: this inactive row, the duplicate
        // written as cz 25000001 and the foreign DE number add none.
        m_db.executeImmediate(QStringLiteral("insert into ALL_FIRMY (CISLO_FIRMY, NAZEV_FIRMY, DIC, NEAKTIVNI) values (2, 'Neaktivní', "
                                             "'CZ99999991', 'T')"));
        m_db.executeImmediate(
            QStringLiteral("insert into ALL_FIRMY (CISLO_FIRMY, NAZEV_FIRMY, DIC) values (3, 'Stejné DIČ', 'cz 25000001')"));
        m_db.executeImmediate(
            QStringLiteral("insert into ALL_FIRMY (CISLO_FIRMY, NAZEV_FIRMY, DIC) values (4, 'Zahraniční', 'DE123456789')"));
    }

    // Captures the service's address in the fetch function that VatPayerCheck calls for each
    // batch, so each check object talks only to that service.
    VatPayerCheck checkOver(const test::VatPayerService& service)
    {
        const QString address = service.address();
        return VatPayerCheck(m_db, [address](const QStringList& keys) { return fetchVatPayerStatus(address, keys); });
    }

private slots:
    void initTestCase()
    {
        // One embedded database serves every slot, which is why init and cleanup clear the cache
        // and the added companies.
        m_db.connect(test::embeddedParams(test::freshDatabase(m_folder.path())));
        m_dialogs = std::make_unique<test::TestDialogs>();
    }

    void init() { m_db.executeImmediate(QStringLiteral("delete from ALL_DPH_SPOLEHLIVOST")); }

    // Company ID 1 is kept; everything addressBook added is removed.
    void cleanup() { m_db.executeImmediate(QStringLiteral("delete from ALL_FIRMY where ID > 1")); }

    void keys_data()
    {
        QTest::addColumn<QString>("dic");
        QTest::addColumn<QString>("key");
        // The key is the Czech number without CZ, spaces or case: the 8- and 10-digit rows give a
        // key, while a foreign prefix, a 7-digit number or an empty DIČ give none.
        QTest::newRow("with country") << "CZ27074354"
                                      << "27074354";
        QTest::newRow("spaces, lower case") << " cz 2707 4354 "
                                            << "27074354";
        QTest::newRow("ten digits") << "CZ7103192745"
                                    << "7103192745";
        QTest::newRow("foreign") << "DE123456789"
                                 << "";
        QTest::newRow("too short") << "CZ1234567"
                                   << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void keys()
    {
        QFETCH(QString, dic);
        QFETCH(QString, key);
        QCOMPARE(vatPayerKey(dic), key);
    }

    // The service's answer read back: the three states and the published accounts with their days.
    void readsTheServiceFormat()
    {
        const QByteArray request = vatPayerRequest({QStringLiteral("25000001"), QStringLiteral("25000007")});
        // Each key becomes its own dic element in the request, in the order given.
        QVERIFY(request.contains("<dic>25000001</dic><dic>25000007</dic>"));
        QVERIFY(request.contains("StatusNespolehlivyPlatceRequest xmlns=\"http://adis.mfcr.cz/rozhraniCRPDPH/\""));
        // The service's answer for three keys covers the three states. The first key carries two
        // published accounts, one domestic and one foreign, each with its publication date.
        const auto results = parseVatPayerResponse(
            test::VatPayerService::answer({QStringLiteral("25000001"), QStringLiteral("25000007"), QStringLiteral("25000010")}));
        QVERIFY(results);
        QCOMPARE(results->size(), 3);
        QCOMPARE(results->at(0).status, VatPayerStatus::Reliable);
        QCOMPARE(results->at(0).accounts.size(), 2);
        QCOMPARE(results->at(0).accounts.at(0).account, QStringLiteral("19-2000145399/0800"));
        QCOMPARE(results->at(0).accounts.at(0).published, QDate(2013, 4, 1));
        QCOMPARE(results->at(0).accounts.at(1).account, QStringLiteral("SK3112000000198742637541"));
        QCOMPARE(results->at(1).status, VatPayerStatus::Unreliable);
        QCOMPARE(results->at(2).status, VatPayerStatus::NotPayer);
        QString error;
        // A status answer with code 1 and XML that is not well formed both give no result, and the
        // error text is filled.
        QVERIFY(!parseVatPayerResponse("<soapenv:Envelope><soapenv:Body><status statusCode=\"1\" statusText=\"Chyba\"/>", &error));
        QVERIFY(!parseVatPayerResponse("<a><b>", &error));
        QVERIFY(!error.isEmpty());
    }

    // The address book goes in three calls of at most 100 numbers; on the same day nothing is
    // asked again, on the next day everything is.
    void batchesAndTheDailyCache()
    {
        addressBook();
        test::VatPayerService service;
        // A fixed day is passed in so the cache can be checked by date.
        const QDate today(2026, 12, 14);
        QList<QPair<int, int>> progress;
        // The callback gets done and total before each call and once at the end: 0, 100 and 200,
        // then 250 of 250. Returning true lets the run continue.
        VatPayerCheck::Outcome first = checkOver(service).run(VatPayerCheck::addressBookDics(m_db), today, [&](int done, int total) {
            progress.append({done, total});
            return true;
        });
        QCOMPARE(service.calls.size(), 3);
        // The 250 numbers are split into calls of 100, 100 and 50.
        QCOMPARE((QList<qsizetype>{service.calls[0].size(), service.calls[1].size(), service.calls[2].size()}),
                 (QList<qsizetype>{100, 100, 50}));
        QCOMPARE(first.numbers, 250);
        QCOMPARE(first.calls, 3);
        QCOMPARE(first.checked, 250);
        QCOMPARE(first.unknown, 0);
        QCOMPARE(progress, (QList<QPair<int, int>>{{0, 250}, {100, 250}, {200, 250}, {250, 250}}));
        QCOMPARE(stored(QStringLiteral("select count(*) from ALL_DPH_SPOLEHLIVOST where DATUM_OVERENI = '2026-12-14'")).toInt(), 250);
        // Each cached row stores a state and a tax office: the unreliable key 25000007 reads N and
        // office 461, and the non-payer reads X.
        QCOMPARE(stored(QStringLiteral("select STAV || CISLO_FU from ALL_DPH_SPOLEHLIVOST where DIC = '25000007'")).toString(),
                 QStringLiteral("N461"));
        QCOMPARE(stored(QStringLiteral("select STAV from ALL_DPH_SPOLEHLIVOST where DIC = '25000010'")).toString(), QStringLiteral("X"));
        // Accounts are stored one per line as account;date.
        QCOMPARE(stored(QStringLiteral("select UCTY from ALL_DPH_SPOLEHLIVOST where DIC = '25000001'")).toString(),
                 QStringLiteral("19-2000145399/0800;2013-04-01\nSK3112000000198742637541;2019-10-15"));

        // On the same day every number comes from the cache and no call is made.
        const VatPayerCheck::Outcome again = checkOver(service).run(VatPayerCheck::addressBookDics(m_db), today);
        QCOMPARE(service.calls.size(), 3);
        QCOMPARE(again.calls, 0);
        QCOMPARE(again.fromCache, 250);

        // On the next day the cache no longer counts, so all 250 are asked again in 3 calls and
        // stored under the new date.
        const VatPayerCheck::Outcome tomorrow = checkOver(service).run(VatPayerCheck::addressBookDics(m_db), today.addDays(1));
        QCOMPARE(tomorrow.calls, 3);
        QCOMPARE(service.calls.size(), 6);
        QCOMPARE(stored(QStringLiteral("select count(*) from ALL_DPH_SPOLEHLIVOST where DATUM_OVERENI = '2026-12-15'")).toInt(), 250);
    }

    // A call that fails leaves its numbers unknown, stores nothing for them, and the other calls
    // still count; cancel stops after the running call.
    void failuresAndCancel()
    {
        addressBook();
        test::VatPayerService service;
        // failCall 2 makes the second call fail with answer 500. Its 100 numbers stay unknown and
        // nothing is stored for them, while calls 1 and 3 store 150.
        service.failCall = 2;
        const VatPayerCheck::Outcome outcome = checkOver(service).run(VatPayerCheck::addressBookDics(m_db), QDate(2026, 12, 14));
        QCOMPARE(outcome.calls, 3);
        QCOMPARE(outcome.checked, 150);
        QCOMPARE(outcome.unknown, 100);
        QCOMPARE(outcome.errors, QStringList{QStringLiteral("Službu nelze použít: odpověď 500.")});
        QCOMPARE(stored(QStringLiteral("select count(*) from ALL_DPH_SPOLEHLIVOST")).toInt(), 150);
        // A number from the failed call reads back from the cache as Unknown.
        QCOMPARE(VatPayerCheck::cachedStatus(m_db, service.calls[1].first()), VatPayerStatus::Unknown);

        // Only the 100 left unknown are asked on a second run the same day; the user cancels after
        // the first call, which still counts.
        service.failCall = 0;
        // The callback would stop the run once done reaches 200, but the 100 unknown numbers fit
        // in one call. The run therefore ends with nothing cancelled.
        const VatPayerCheck::Outcome retried =
            checkOver(service).run(VatPayerCheck::addressBookDics(m_db), QDate(2026, 12, 14), [](int done, int) { return done < 200; });
        QCOMPARE(retried.calls, 1);
        QCOMPARE(retried.fromCache, 150);
        QCOMPARE(retried.checked, 100);
        QVERIFY(!retried.cancelled);

        m_db.executeImmediate(QStringLiteral("delete from ALL_DPH_SPOLEHLIVOST"));
        const VatPayerCheck::Outcome cancelled =
            checkOver(service).run(VatPayerCheck::addressBookDics(m_db), QDate(2026, 12, 14), [](int done, int) { return done < 100; });
        QCOMPARE(cancelled.calls, 1);
        QVERIFY(cancelled.cancelled);
        QCOMPARE(cancelled.unknown, 150);

        // A silent or missing service is only an unknown status.
        const VatPayerAnswer none = fetchVatPayerStatus(QStringLiteral("http://127.0.0.1:1/x"), {QStringLiteral("25000001")}, 2000);
        QVERIFY(!none.results && !none.error.isEmpty());
    }

    // The company list shows the last answer; the editors' warning shows only an unreliable payer.
    void listColumnAndWarning()
    {
        addressBook();
        test::VatPayerService service;
        // Only three numbers are checked, so any other company has no cached answer.
        checkOver(service).run({QStringLiteral("CZ25000007"), QStringLiteral("CZ25000001"), QStringLiteral("CZ25000010")},
                               QDate::currentDate());
        const auto shown = [&](const QString& dic) {
            // The company list's own select is wrapped so the column reads as the list would show
            // it; a company with no cached answer gives null, shown here as ?.
            return stored(QStringLiteral("select coalesce(SPOLEHLIVY_PLATCE, '?') from (") + TaFirmyForm::selectText()
                          + QStringLiteral(") where DIC = '%1'").arg(dic))
                .toString();
        };
        QCOMPARE(shown(QStringLiteral("CZ25000007")), QStringLiteral("Ne"));
        QCOMPARE(shown(QStringLiteral("CZ25000001")), QStringLiteral("Ano"));
        QCOMPARE(shown(QStringLiteral("CZ25000010")), QStringLiteral("Není plátce"));
        QCOMPARE(shown(QStringLiteral("CZ25000002")), QStringLiteral("?"));

        TMyIBDataSet data(&m_db);
        data.setSelectSql(QStringLiteral("select ID, DIC from ALL_FIRMY where DIC in ('CZ25000001', 'CZ25000007') order by DIC"));
        // The warning follows the DIC field of the dataset's current row and shows its text only
        // for an unreliable payer.
        VatPayerWarning warning(&data, QStringLiteral("DIC"), QStringLiteral("Dopravce je nespolehlivý plátce DPH."));
        data.open();
        // Ordered by DIC, the first row is 25000001, which is reliable, so the warning is hidden;
        // the next row is 25000007, which is unreliable.
        QVERIFY(warning.isHidden());
        data.next();
        QVERIFY(!warning.isHidden());
        QCOMPARE(warning.text(), QStringLiteral("Dopravce je nespolehlivý plátce DPH."));
        // Editing the field re-evaluates the warning: CZ 25000002 has no cached answer, so the
        // warning hides.
        data.edit();
        data.setValue(QStringLiteral("DIC"), QStringLiteral("CZ 25000002"));
        QVERIFY(warning.isHidden());
    }
};

KVORO_GUI_TEST_MAIN(TstVatPayers)
#include "tst_vatpayers.moc"
