/*
 * Tests the rate file import, the rate-of-date lookup and the HTTP download without any window.
 * initTestCase connects one embedded database in a test folder, seeds six currencies once, and
 * writes the rate file once for all tests. init deletes every list before each test, so each test
 * starts with no rates while the currencies stay. stored() reads every rate as text so whole
 * tables can be compared. Downloads go to a local RateServer or a raw QTcpServer that never
 * answers.
 */
#include "framework/routines/Lookups.h"
#include "masterdata/RateFileDownload.h"
#include "masterdata/RateFileImport.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace kvoro;

namespace {

// Dereferences the parsed value without checking, so it is used only with literal numbers.
Decimal dec(const char* text)
{
    return *Decimal::fromString(QString::fromLatin1(text));
}

// The end of one year and the start of the next, as the bank writes them: a header whose set of
// currencies and amounts changes after the third day, a code the database spells in lower case
// ("gbp"), one it does not know (XDR) and a trailing "|".
const char kRates[] = "Datum|1 EUR|100 JPY|1 USD|1000 IDR|1 XDR\n"
                      "28.12.2023|24,700|15,790|22,300|1,451|30,001\n"
                      "29.12.2023|24,725|15,801|22,325|1,450|30,012\n"
                      "02.01.2024|24,725|15,862|22,365|1,447|30,015|\n"
                      "03.01.2024|24,620|15,804|22,470|1,446|30,045\r\n"
                      "Datum|1 EUR|1 JPY|1 USD|1000 IDR|1 GBP|100 HUF\n"
                      "04.01.2024|24,600|0,157|22,500|1,440|28,611|6,512\n"
                      "05.01.2024|24,580|0,156|22,480|1,439|28,600|6,500\n";

// The bank's file under the path of 2024; 404 for anything else.
struct RateServer : test::HttpTestServer
{
    // Serves only the 2024 path; any other path gets a 404 from the base server.
    RateServer() { files.insert("/kurzy/kurzy_2024.txt", kRates); }
};

} // namespace

class TstRateImport : public QObject
{
    Q_OBJECT

private:
    // Holds the database file, the rate file and the download targets for the whole run.
    test::TestProgramFolder m_folder;
    FbDatabase m_db;
    std::unique_ptr<test::TestDialogs> m_dialogs;
    QString m_file;

    QVariant value(const QString& sql) { return m_db.selectValue(sql); }

    // "CODE date" → "rate/amount" of every stored rate, for whole-table comparisons.
    QStringList stored()
    {
        QStringList rows;
        FbTransaction transaction(&m_db);
        transaction.start();
        FbStatement select(&m_db, &transaction);
        select.prepare(QStringLiteral("select M.ZKRATKA_MENY, L.PLATNOST_OD, K.KURZ_ZADAVANY, K.MNOZSTVI_MENY from ALL_KURZY K "
                                      "join ALL_MENY M on M.ID = K.ID_MENY join ALL_KURZOVNI_LISTKY L on L.ID = K.ID_KURZOVNI_LISTKY "
                                      "order by L.PLATNOST_OD, M.CISLO_MENY"));
        auto cursor = select.openCursor();
        while (cursor->fetchNext())
            rows << QStringLiteral("%1 %2 %3/%4")
                        .arg(cursor->value(0).toString(), cursor->value(1).toDate().toString(QStringLiteral("dd.MM.yyyy")),
                             cursor->value(2).value<Decimal>().toString(), cursor->value(3).toString());
        return rows;
    }

    // Deletes only lists. The tests expect their rates to go with them, since stored() must then
    // hold just what each test imports.
    void clearRates() { m_db.executeImmediate(QStringLiteral("delete from ALL_KURZOVNI_LISTKY")); }

private slots:
    void initTestCase()
    {
        m_dialogs = std::make_unique<test::TestDialogs>();
        m_db.connect(test::embeddedParams(test::freshDatabase(m_folder.path())));
        // The currencies are seeded once and shared by all tests. 'gbp' is in lower case to test
        // matching by code, and there is no USD, so the file's USD column is skipped.
        for (const char* row : {"insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY, MNOZSTVI_MENY, NAZEV, TUZEMSKA_MENA) "
                                "values (1, 'CZK', 1, 'Koruna česká', 'T')",
                                "insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY, MNOZSTVI_MENY, NAZEV) values (2, 'EUR', 1, 'Euro')",
                                "insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY, MNOZSTVI_MENY, NAZEV) values (3, 'gbp', 1, 'Libra')",
                                "insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY, MNOZSTVI_MENY, NAZEV) values (4, 'JPY', 100, 'Jen')",
                                "insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY, MNOZSTVI_MENY, NAZEV) values (5, 'HUF', 100, 'Forint')",
                                "insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY, MNOZSTVI_MENY, NAZEV) values (6, 'IDR', 1000, 'Rupie')"})
            m_db.executeImmediate(QString::fromUtf8(row));
        m_file = m_folder.filePath(QStringLiteral("kurzy.txt"));
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The QFile closes when it leaves scope at the end of initTestCase, so the file is
        // complete before any test reads it.
        file.write(kRates);
    }

    void init() { clearRates(); }

    // The home currency needs no list at all; another currency takes the latest list on or
    // before the day, which over a weekend or New Year is an earlier day's list.
    void rateOfDate()
    {
        const QVariant czk = value(QStringLiteral("select ID from ALL_MENY where ZKRATKA_MENY = 'CZK'"));
        const QVariant eur = value(QStringLiteral("select ID from ALL_MENY where ZKRATKA_MENY = 'EUR'"));
        Decimal rate;
        // Home currency to home currency gives 1 even with no list, because init has just emptied
        // them.
        QVERIFY(KurzOfDatumMena(m_db, czk, czk, rate, QDate(2024, 1, 1)));
        QCOMPARE(rate, Decimal::fromInt(1));
        QVERIFY(!KurzOfDatumMena(m_db, czk, eur, rate, QDate(2024, 1, 1)));

        RateFileImport::import(m_db, m_file, QDate(2023, 1, 1), QDate(2024, 12, 31), false);
        // Each day takes the latest list on or before it. 29.12 and 3.1 hit their own lists, 31.12
        // falls back to 29.12, and 1.3 falls back to the last list, 5.1, giving 24.580.
        for (const auto& [day, expected] : {std::pair{QDate(2023, 12, 29), "24.725"}, std::pair{QDate(2023, 12, 31), "24.725"},
                                            std::pair{QDate(2024, 1, 3), "24.620"}, std::pair{QDate(2024, 3, 1), "24.580"}}) {
            QVERIFY(KurzOfDatumMena(m_db, czk, eur, rate, day));
            QCOMPARE(rate, dec(expected));
        }
        // 28.12 is the first list, so the day before it has no rate.
        QVERIFY(!KurzOfDatumMena(m_db, czk, eur, rate, QDate(2023, 12, 27)));
        // Each list ends the day before the next one; the last stays open.
        QCOMPARE(value(QStringLiteral("select PLATNOST_DO from ALL_KURZOVNI_LISTKY where PLATNOST_OD = '2023-12-29'")).toDate(),
                 QDate(2024, 1, 1));
        // The last list has no following list, so PLATNOST_DO stays null and it covers every later
        // day.
        QVERIFY(value(QStringLiteral("select PLATNOST_DO from ALL_KURZOVNI_LISTKY where PLATNOST_OD = '2024-01-05'")).isNull());
        // The rates on a date: one row per foreign currency, amount and code together.
        QCOMPARE(value(QStringLiteral("select list(MNOZSTVI_ZKRATKA || '=' || KURZ_ZADAVANY, ';') from ALL_SEL_KURZY_DATUM('2024-01-03')"))
                     .toString(),
                 QStringLiteral("1 EUR=24.620;100 JPY=15.804;1000 IDR=1.446"));
        // KURZ is per one unit: 15.804 per 100 JPY gives 0.15804.
        QCOMPARE(value(QStringLiteral("select KURZ from ALL_SEL_KURZ_OF_DATUM_MENA('2024-01-03', %1)")
                           .arg(value(QStringLiteral("select ID from ALL_MENY where ZKRATKA_MENY = 'JPY'")).toInt()))
                     .toDouble(),
                 0.15804);
    }

    // A range across New Year filters by both dates; a later header applies to later lines only;
    // "gbp" matches GBP; XDR and the home currency get nothing.
    void importRange()
    {
        // The range covers four file days: 29.12, 2.1 and 3.1 under the first header, and 4.1
        // under the second.
        const auto result = RateFileImport::import(m_db, m_file, QDate(2023, 12, 29), QDate(2024, 1, 4), false);
        QCOMPARE(result.listsCreated, 4);
        QCOMPARE(result.daysImported, 4);
        QCOMPARE(stored(), (QStringList{
                               "EUR 29.12.2023 24.725/1",
                               "JPY 29.12.2023 15.801/100",
                               "IDR 29.12.2023 1.450/1000",
                               "EUR 02.01.2024 24.725/1",
                               "JPY 02.01.2024 15.862/100",
                               "IDR 02.01.2024 1.447/1000",
                               "EUR 03.01.2024 24.620/1",
                               "JPY 03.01.2024 15.804/100",
                               "IDR 03.01.2024 1.446/1000",
                               "EUR 04.01.2024 24.600/1",
                               "gbp 04.01.2024 28.611/1",
                               "JPY 04.01.2024 0.157/1",
                               "HUF 04.01.2024 6.512/100",
                               "IDR 04.01.2024 1.440/1000",
                           }));
        // Three matched currencies on each of the first three days (EUR, JPY, IDR) and five on the
        // fourth give 3·3 + 5 = 14.
        QCOMPARE(result.ratesWritten, 14);
        // The "####" in the address becomes the four-digit year.
        QCOMPARE(RateFileDownload::addressForYear(QStringLiteral("http://kurzy.example/kurzy/kurzy_####.txt"), QDate(2023, 12, 29).year()),
                 QUrl(QStringLiteral("http://kurzy.example/kurzy/kurzy_2023.txt")));
    }

    // Without overwriting, a second import only fills what a list lacks; with it, rates and
    // amounts are replaced by the file's.
    void reimport_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QString>("eur");
        QTest::addColumn<QString>("jpy");
        // Without overwriting, the changed EUR and JPY rows keep their edited values. With it,
        // they take the file's 24.600/1 and 0.157/1.
        QTest::newRow("keep existing") << false << "EUR 04.01.2024 99.000/1"
                                       << "JPY 04.01.2024 15.700/100";
        QTest::newRow("overwrite") << true << "EUR 04.01.2024 24.600/1"
                                   << "JPY 04.01.2024 0.157/1";
    }
    void reimport()
    {
        QFETCH(bool, overwrite);
        QFETCH(QString, eur);
        QFETCH(QString, jpy);
        const QDate day(2024, 1, 4);
        // One day under the second header gives one list with five rates: EUR, gbp, JPY, HUF and
        // IDR.
        RateFileImport::import(m_db, m_file, day, day, false);
        m_db.executeImmediate(
            QStringLiteral("update ALL_KURZY set KURZ_ZADAVANY = 99 where ID_MENY = (select ID from ALL_MENY where ZKRATKA_MENY = 'EUR')"));
        m_db.executeImmediate(QStringLiteral("update ALL_KURZY set KURZ_ZADAVANY = 15.7, MNOZSTVI_MENY = 100 "
                                             "where ID_MENY = (select ID from ALL_MENY where ZKRATKA_MENY = 'JPY')"));
        m_db.executeImmediate(QStringLiteral("delete from ALL_KURZY where ID_MENY = (select ID from ALL_MENY where ZKRATKA_MENY = 'HUF')"));

        // The list for the day already exists, so none is created and rates are checked against
        // the existing list.
        const auto result = RateFileImport::import(m_db, m_file, day, day, overwrite);
        QCOMPARE(result.listsCreated, 0);
        const QStringList rows = stored();
        QVERIFY2(rows.contains(eur), qPrintable(rows.join(QLatin1Char(','))));
        QVERIFY2(rows.contains(jpy), qPrintable(rows.join(QLatin1Char(','))));
        // The deleted HUF rate returns in both modes, because filling missing rates does not
        // depend on overwrite.
        QVERIFY(rows.contains(QStringLiteral("HUF 04.01.2024 6.512/100")));
        QCOMPARE(rows.size(), 5);
        QCOMPARE(value(QStringLiteral("select count(*) from ALL_KURZOVNI_LISTKY")).toInt(), 1);
    }

    // A damaged line fails the whole import with its line number, even after good lines, and
    // the lists already stored stay exactly as they were.
    void malformed_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("bad date") << QByteArray("32.01.2024|24,600|0,157|22,500|1,440|28,611|6,512") << "Řádek 9: datum „32.01.2024“";
        QTest::newRow("bad number") << QByteArray("08.01.2024|24,6x0|0,157|22,500|1,440|28,611|6,512") << "Řádek 9: kurz „24,6x0“ měny EUR";
        // After the date the line has two rates where the header has six columns, and the message
        // gives the count 2.
        QTest::newRow("truncated") << QByteArray("08.01.2024|24,600|0,157") << "Řádek 9: řádek má méně kurzů (2)";
        QTest::newRow("bad header") << QByteArray("Datum|1 EUR|x JPY") << "Řádek 9: Množství měny „x“";
    }
    void malformed()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, message);
        // One list is stored first, so the check below can prove that a failed import leaves
        // existing lists untouched.
        RateFileImport::import(m_db, m_file, QDate(2024, 1, 2), QDate(2024, 1, 2), false);
        const QStringList before = stored();
        QString path = m_folder.filePath(QStringLiteral("poskozeny.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(kRates) + line + "\n09.01.2024|24,500|0,155|22,400|1,430|28,500|6,400\n");
        file.close();
        try {
            // Runs with overwrite over the whole year, which would replace the stored list if the
            // import got that far.
            RateFileImport::import(m_db, path, QDate(2024, 1, 1), QDate(2024, 12, 31), true);
            QFAIL("the damaged file was imported");
        } catch (const RateFileError& e) {
            // Only the start of the message is fixed; the text after the quoted value may add
            // detail.
            QVERIFY2(QString::fromUtf8(e.what()).startsWith(message), e.what());
        }
        QCOMPARE(stored(), before);
        QCOMPARE(value(QStringLiteral("select count(*) from ALL_KURZOVNI_LISTKY")).toInt(), 1);
    }

    // The download saves the body only on success, under the year's name in Kurzy, and the
    // saved file imports; 404, an unknown host and a cancel leave no file and say why.
    void download_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("proxy");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error");
        // "%1" is replaced by the server's port and "####" by the year before the download starts.
        QTest::newRow("success") << "http://127.0.0.1:%1/kurzy/kurzy_####.txt" << false << true << "";
        QTest::newRow("404") << "http://127.0.0.1:%1/jinde/kurzy_####.txt" << false << false << "Soubor http://127.0.0.1";
        // The .invalid domain is reserved and never resolves, so name lookup fails without a
        // network.
        QTest::newRow("unknown host") << "http://kurzy.invalid:%1/kurzy/kurzy_####.txt" << false << false
                                      << "Server kurzy.invalid nebyl nalezen.";
        // Through the proxy the unknown host is the proxy's business: the loopback server
        // answers the absolute request itself.
        QTest::newRow("proxy") << "http://kurzy.invalid/kurzy/kurzy_####.txt" << true << true << "";
    }
    void download()
    {
        QFETCH(QString, address);
        QFETCH(bool, proxy);
        QFETCH(bool, ok);
        QFETCH(QString, error);
        RateServer server;
        QVERIFY(server.isListening());
        const QString target = RateFileDownload::targetPath(m_folder.path(), 2024);
        // Removes any file left by an earlier row, because QFile::exists(target) must reflect this
        // row alone.
        QFile::remove(target);
        RateFileDownload download;
        QSignalSpy finished(&download, &RateFileDownload::finished);
        QSignalSpy status(&download, &RateFileDownload::status);
        RateFileDownload::Proxy settings;
        settings.use = proxy;
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = server.serverPort();
        // Replaces "%1" in the fetched copy, then addressForYear replaces "####" with 2024.
        download.start(RateFileDownload::addressForYear(address.replace(QLatin1String("%1"), QString::number(server.serverPort())), 2024),
                       settings, target);
        // start() returns at once with the transfer running; the result comes only through
        // finished.
        QVERIFY(download.isRunning());
        QVERIFY(finished.wait(20000));
        // finished carries success and a message. The message is empty on success and starts with
        // the row's error text otherwise.
        QCOMPARE(finished.at(0).at(0).toBool(), ok);
        const QString said = finished.at(0).at(1).toString();
        QVERIFY2(ok ? said.isEmpty() : said.startsWith(error), qPrintable(said));
        // At least one status signal comes before finished, on success and on failure.
        QVERIFY(!status.isEmpty());
        QCOMPARE(QFile::exists(target), ok);
        if (proxy)
            QCOMPARE(server.requests.value(0), QStringLiteral("GET http://kurzy.invalid/kurzy/kurzy_2024.txt HTTP/1.1"));
        if (ok) {
            // The body is saved in the Kurzy folder under a name with the year, not the name from
            // the address.
            QVERIFY(target.endsWith(QLatin1String("/Kurzy/Kurzy CNB 2024.txt")));
            // The downloaded 2024 file holds four days in 2024, giving four lists. init has just
            // removed all others.
            QCOMPARE(RateFileImport::import(m_db, target, QDate(2024, 1, 1), QDate(2024, 12, 31), false).listsCreated, 4);
        }
    }

    void cancel()
    {
        // A server that accepts and never answers: only the cancel ends the transfer.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        RateFileDownload download;
        QSignalSpy finished(&download, &RateFileDownload::finished);
        const QString target = RateFileDownload::targetPath(m_folder.path(), 2025);
        // Uses 2025 so that a 2024 file left by download() cannot affect the exists check below.
        download.start(QUrl(QStringLiteral("http://127.0.0.1:%1/kurzy/kurzy_2025.txt").arg(silent.serverPort())), {}, target);
        QTRY_VERIFY_WITH_TIMEOUT(silent.hasPendingConnections(), 10000);
        download.cancel();
        // A cancel still emits finished exactly once, with false and an empty message, so callers
        // can tell it apart from an error.
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QCOMPARE(finished.at(0).at(1).toString(), QString());
        QVERIFY(!download.isRunning());
        QVERIFY(!QFile::exists(target));
    }
};

// Runs without widgets, since nothing in these tests opens a form.
QTEST_GUILESS_MAIN(TstRateImport)
#include "tst_rateimport.moc"
