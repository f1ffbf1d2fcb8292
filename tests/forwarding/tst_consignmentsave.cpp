/*
 * Runs ConsignmentHeaderSave against a real database: new consignment headers must get distinct
 * formatted numbers, a store rejected by the unique index is retried with a fresh draw, only a
 * typed number that had to be replaced is reported, and collisions are logged and written to a
 * file. Workstation plays one client with its own attachment and retained transaction, and it
 * supplies the save's Steps as lambdas over its own fields. Header and goods rows are stored with
 * update-or-insert keyed by ID. Each test gets a fresh database with one delivery term, one series
 * and that series' generator, plus an observer attachment that reads or sets the generator.
 */
#include "forwarding/ConsignmentHeaderSave.h"
#include "forwarding/ConsignmentNumber.h"
#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/routines/DocumentNumbering.h"
#include "tests/support/FbTestServer.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace kvoro;

namespace {

// One workstation saving one new consignment of the series: its own attachment and transaction,
// the header as the editor keeps it, stored with an update-or-insert the way a dataset posts an
// inserted row again.
class Workstation
{
public:
    // Delegates to the parameter constructor with embedded-access parameters for the given
    // database file.
    Workstation(const QString& path, qint64 series, qint64 terms) : Workstation(test::embeddedParams(path), series, terms) {}
    Workstation(const FbConnectParams& params, qint64 series, qint64 terms) : m_series(series), m_terms(terms)
    {
        m_db.connect(params);
        // Started here and kept open: storeHeader commits it retaining, so this workstation's
        // later consignments go on in the same transaction.
        m_tx = std::make_unique<FbTransaction>(&m_db);
        m_tx->start();
        startNew();
    }
    // The next new consignment of this workstation, in the same (retained) transaction.
    void startNew()
    {
        // Each consignment takes a fresh ID from the ID generator; the number in series is
        // cleared, so the save treats it as a proposal.
        m_id = m_db.generatorValue(QStringLiteral("GEN_SPE_ZASILKY_ID"), 1);
        m_number = QVariant();
    }

    ConsignmentHeaderSave::Steps steps()
    {
        ConsignmentHeaderSave::Steps steps;
        // The lambdas capture this, so the Workstation must outlive these Steps and any
        // ConsignmentHeaderSave built from them.
        steps.number = [this] { return m_number; };
        steps.setNumber = [this](qint64 value) { m_number = value; };
        steps.storeHeader = [this](bool commit) { storeHeader(commit); };
        steps.storeDetails = [this] {
            FbStatement goods(&m_db, m_tx.get());
            // The goods row reuses the consignment ID as its own ID, so a repeated store updates
            // that row instead of adding another.
            goods.prepare(QStringLiteral("update or insert into SPE_ZASILKY_ZBOZI (ID, ID_ZASILKY, CISLO_RADKU, COLLI, BRUTTO) "
                                         "values (:ID, :ID_ZASILKY, 1, 4, 800) matching (ID)"));
            goods.setParameter(QStringLiteral("ID"), m_id);
            goods.setParameter(QStringLiteral("ID_ZASILKY"), m_id);
            goods.execute();
            FbStatement recalc(&m_db, m_tx.get());
            // The recalculation runs in the same transaction, after the goods row has been
            // written.
            recalc.prepare(QStringLiteral("execute procedure SPE_ZASILKA_RECALC(:ID_ZASILKA)"));
            recalc.setParameter(QStringLiteral("ID_ZASILKA"), m_id);
            recalc.execute();
            return true;
        };
        return steps;
    }

    void storeHeader(bool commit)
    {
        // This row only feeds the formatted number; it repeats the series ZZK and year 2026 that
        // the statement below writes as literals.
        QVariantMap row{
            {QStringLiteral("RADA"), QStringLiteral("ZZK")}, {QStringLiteral("ROK"), 2026}, {QStringLiteral("CISLO_V_RADE"), m_number}};
        FbStatement store(&m_db, m_tx.get());
        store.prepare(
            QStringLiteral("update or insert into SPE_ZASILKY (ID, ID_DODACI_PODMINKY, ID_RADA, RADA, ROK, CISLO_V_RADE, CISLO_ZASILKY) "
                           "values (:ID, :TERMS, :SERIES, 'ZZK', 2026, :CISLO_V_RADE, :CISLO_ZASILKY) matching (ID)"));
        store.setParameter(QStringLiteral("ID"), m_id);
        // A null delivery term is the failure otherErrorIsNotRetried switches on: a store error
        // that is not a number collision.
        store.setParameter(QStringLiteral("TERMS"), m_failTerms ? QVariant() : QVariant(m_terms));
        store.setParameter(QStringLiteral("SERIES"), m_series);
        store.setParameter(QStringLiteral("CISLO_V_RADE"), m_number);
        // The number comes from the default format, e.g. 7 gives ZZK/00007; the collision texts
        // the tests check name the unique index UNQ_SPE_ZASILKY_CISLO_INDEX.
        store.setParameter(QStringLiteral("CISLO_ZASILKY"), AktualizovatCisloZasilky(defaultConsignmentFormat(), row));
        store.execute();
        // commitRetaining keeps the transaction open for later steps; without it the row is
        // visible only inside this transaction.
        if (commit)
            m_tx->commitRetaining();
    }

    FbDatabase& db() { return m_db; }
    FbTransaction& tx() { return *m_tx; }
    // Public so that tests can type a number; a null value is a proposal that the save draws from
    // the generator.
    QVariant m_number;
    bool m_failTerms = false;

private:
    FbDatabase m_db;
    std::unique_ptr<FbTransaction> m_tx;
    qint64 m_series;
    qint64 m_terms;
    qint64 m_id = 0;
};

} // namespace

class TstConsignmentSave : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TestProgramFolder> m_folder;
    std::unique_ptr<test::TestDialogs> m_dialogs;
    QString m_path;
    qint64 m_series = 0;
    qint64 m_terms = 0;
    QString m_generator;

    // Increment 0 reads the generator's current value without advancing it, over the observer's
    // own attachment.
    qint64 generator() { return m_observer->generatorValue(m_generator, 0); }
    std::unique_ptr<FbDatabase> m_observer;

    // A separate attachment and transaction see only committed rows, sorted as text, so a
    // workstation's uncommitted stores are not listed.
    QStringList committedNumbers()
    {
        FbDatabase db;
        db.connect(test::embeddedParams(m_path));
        FbTransaction tx(&db);
        tx.start();
        FbStatement select(&db, &tx);
        select.prepare(QStringLiteral("select CISLO_ZASILKY from SPE_ZASILKY order by CISLO_ZASILKY"));
        auto cursor = select.openCursor();
        QStringList numbers;
        while (cursor->fetchNext())
            numbers << cursor->value(0).toString();
        return numbers;
    }

    // Rows committed by another workstation (numbers typed there, the generator left alone).
    void commitRows(const QList<int>& numbers)
    {
        // Each number gets its own Workstation, which commits; the series generator is not drawn,
        // so it stays behind the stored numbers.
        for (const int number : numbers) {
            Workstation other(m_path, m_series, m_terms);
            other.m_number = number;
            other.storeHeader(true);
            other.tx().commit();
        }
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<test::TestProgramFolder>();
        m_dialogs = std::make_unique<test::TestDialogs>();
        m_path = test::freshDatabase(m_folder->path());
        m_observer = std::make_unique<FbDatabase>();
        m_observer->connect(test::embeddedParams(m_path));
        // One delivery term and one series are inserted, and their IDs are read back with max(ID)
        // straight after.
        m_observer->executeImmediate(QStringLiteral("insert into SPE_DODACI_PODMINKY (NAZEV) values ('EXW')"));
        m_observer->executeImmediate(QStringLiteral("insert into SPE_RADY_ZASILEK (NAZEV_RADY, POPIS) values ('ZZK', 'Zásilky')"));
        m_terms = m_observer->selectValue(QStringLiteral("select max(ID) from SPE_DODACI_PODMINKY")).toLongLong();
        m_series = m_observer->selectValue(QStringLiteral("select max(ID) from SPE_RADY_ZASILEK")).toLongLong();
        m_generator = seriesGenerator(SeriesKind::Consignments, m_series);
        // The generator name is derived from the series kind and ID; every ConsignmentHeaderSave
        // in these tests is given the same name.
        QVERIFY(createSeriesGenerator(*m_observer, SeriesKind::Consignments, m_series));
    }
    void cleanup()
    {
        // The observer attachment is closed before the folder that holds its database file goes.
        m_observer.reset();
        m_dialogs.reset();
        m_folder.reset();
    }

    // Two workstations propose the same number; the one that stores second gets the next value,
    // also while the first has not committed yet.
    void collisionWithAnUncommittedRowIsRetried()
    {
        // Two workstations on one file, each with its own attachment and transaction.
        Workstation first(m_path, m_series, m_terms);
        Workstation second(m_path, m_series, m_terms);
        ConsignmentHeaderSave firstSave(first.db(), m_generator, first.steps());
        ConsignmentHeaderSave secondSave(second.db(), m_generator, second.steps());
        first.m_number = 1; // proposed (generator 0 + 1) and stored, not yet committed
        bool changed = false;
        // This call stores the header but leaves it uncommitted; changed stays false, so the 1 is
        // not reported as replaced.
        QVERIFY(firstSave.SaveHeader(false, false, &changed));
        QVERIFY(!changed);

        // save() runs the whole sequence for the second workstation; its stores clash with the
        // uncommitted 1 before one succeeds with 2.
        QVERIFY(secondSave.save());
        // 1 is held by the uncommitted row: the retry draws 1 (taken) and then 2.
        QCOMPARE(second.m_number.toInt(), 2);
        // Two rejected stores are logged, the proposed 1 and the drawn 1, before the drawn 2 goes
        // in; each names the unique index.
        QCOMPARE(secondSave.collisionLog().size(), 2);
        for (const QString& text : secondSave.collisionLog())
            QVERIFY2(text.contains(QLatin1String("UNQ_SPE_ZASILKY_CISLO_INDEX")), qPrintable(text));
        qInfo("server text of a collision with an uncommitted row: %s", qPrintable(secondSave.collisionLog().first()));
        // The second workstation's number was only a proposal, so the replaced-number message is
        // not shown.
        QVERIFY(!m_dialogs->showed(QString::fromUtf8(kChangedNumberMessage)));

        // The first one draws its proposal at the final store and keeps it.
        QVERIFY(firstSave.SaveHeader(true, true, &changed));
        QVERIFY(!changed);
        QCOMPARE(first.m_number.toInt(), 1);
        QCOMPARE(committedNumbers(), (QStringList{QStringLiteral("ZZK/00001"), QStringLiteral("ZZK/00002")}));
        // Three draws in all: the second workstation's 1 and 2, and the first one's draw at its
        // final store.
        QCOMPARE(generator(), qint64(3));
        // No dialog of any kind appeared during the exchange.
        QVERIFY(m_dialogs->shown().isEmpty());
    }

    // With rows 5 and 6 committed and the generator at 4, draws give 5 and 6 (both taken) and then
    // 7; a free typed 9 is stored as it is, and the generator stays at 4. Only a typed number that
    // had to be replaced is reported.
    void takenNumberIsReplaced_data()
    {
        QTest::addColumn<QVariant>("typed");
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("told");
        QTest::addColumn<qint64>("generatorAfter");
        // Rows 5 and 6 exist, the generator stands at 4.
        QTest::newRow("typed and taken") << QVariant(5) << 7 << true << qint64(7);
        QTest::newRow("proposed and taken") << QVariant() << 7 << false << qint64(7);
        QTest::newRow("typed and free") << QVariant(9) << 9 << false << qint64(4);
    }
    void takenNumberIsReplaced()
    {
        QFETCH(QVariant, typed);
        QFETCH(int, stored);
        QFETCH(bool, told);
        QFETCH(qint64, generatorAfter);
        commitRows({5, 6});
        // Set directly through the observer, so that the generator lags behind the committed rows.
        m_observer->executeImmediate(QStringLiteral("set generator %1 to 4").arg(m_generator));
        Workstation station(m_path, m_series, m_terms);
        station.m_number = typed;
        ConsignmentHeaderSave save(station.db(), m_generator, station.steps());
        QVERIFY(save.save());
        QCOMPARE(station.m_number.toInt(), stored);
        QCOMPARE(m_dialogs->showed(QString::fromUtf8(kChangedNumberMessage)), told);
        QCOMPARE(generator(), generatorAfter);
        // Rebuilds the default format's text for the stored number, e.g. 7 gives ZZK/00007.
        QVERIFY(committedNumbers().contains(QStringLiteral("ZZK/%1").arg(stored, 5, 10, QLatin1Char('0'))));
    }

    // Rows 1 to 5 are committed while the generator stays at 0, so the typed 1 and the draws 1 to
    // 4 all collide; the fifth collision ends the save.
    void fiveCollisionsSaveNothingAndAreLogged()
    {
        commitRows({1, 2, 3, 4, 5});
        Workstation station(m_path, m_series, m_terms);
        station.m_number = 1;
        ConsignmentHeaderSave save(station.db(), m_generator, station.steps());
        QVERIFY(!save.save());
        QVERIFY(m_dialogs->showed(QStringLiteral("Záznam nelze uložit")));
        QVERIFY(!m_dialogs->showed(QString::fromUtf8(kChangedNumberMessage)));
        QCOMPARE(save.collisionLog().size(), 5);
        // The failed save leaves its transaction open; rolling it back shows that nothing beyond
        // the five rows was committed.
        station.tx().rollback();
        QCOMPARE(committedNumbers().size(), 5);

        // Written when the editor closes, replacing an earlier log.
        const QString logPath = m_folder->filePath(QStringLiteral("SaveLog.txt"));
        QFile old(logPath);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an earlier log that is much longer than anything written now, line after line\n");
        old.close();
        // The log replaces the longer earlier file; comparing the whole content proves that no
        // tail of the old text remains.
        QVERIFY(save.writeSaveLog(m_folder->path()));
        QFile log(logPath);
        QVERIFY(log.open(QIODevice::ReadOnly | QIODevice::Text));
        // Expected content: the collision texts, one per line, each ending in a newline.
        QCOMPARE(QString::fromUtf8(log.readAll()), save.collisionLog().join(QLatin1Char('\n')) + QLatin1Char('\n'));

        // A folder that cannot take the file: the failure is only returned.
        const int shownBefore = int(m_dialogs->shown().size());
        // For a folder that does not exist, writeSaveLog returns false, and the unchanged dialog
        // count shows nothing was shown.
        QVERIFY(!save.writeSaveLog(m_folder->filePath(QStringLiteral("missing/folder"))));
        QCOMPARE(int(m_dialogs->shown().size()), shownBefore);
    }

    // Several workstations save new consignments of one series at once on a server over
    // loopback: every number is given once, and the generator ends at the highest one.
    void concurrentSavesOnAServerGiveDistinctNumbers()
    {
        // The test server gets a copy of the prepared file, so the series, the term and the
        // generator from init are there.
        test::FbTestServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QVERIFY(QFile::copy(m_path, server.filePath(QStringLiteral("Kvoro.fdb"))));
        FbConnectParams params;
        params.database = server.connectionString(QStringLiteral("Kvoro.fdb"));
        params.user = QStringLiteral("SYSDBA");
        params.password = server.password();
        // Four threads of 25 saves each; every thread has its own Workstation, and so its own
        // attachment, and it reuses its retained transaction for each new consignment.
        constexpr int kStations = 4;
        constexpr int kEach = 25;
        // The counters shared by the threads are atomic; all QTest checks run on the main thread
        // after the joins.
        std::atomic<int> saved{0};
        std::atomic<int> collisions{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < kStations; ++i) {
            threads.emplace_back([&] {
                Workstation station(params, m_series, m_terms);
                for (int n = 0; n < kEach; ++n) {
                    station.startNew();
                    ConsignmentHeaderSave save(station.db(), m_generator, station.steps());
                    if (save.save())
                        ++saved;
                    collisions += int(save.collisionLog().size());
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        // Five collisions in a row may end a save under this contention; whatever was saved is
        // numbered once.
        QVERIFY(saved.load() > kStations * kEach / 2);
        qInfo("%d saves, %d collisions retried", saved.load(), collisions.load());
        FbDatabase check;
        check.connect(params);
        // Equal counts of rows and of distinct numbers show that no number was stored twice.
        QCOMPARE(check.selectValue(QStringLiteral("select count(distinct CISLO_ZASILKY) from SPE_ZASILKY")).toInt(), saved.load());
        QCOMPARE(check.selectValue(QStringLiteral("select count(*) from SPE_ZASILKY")).toInt(), saved.load());
        // The generator must have reached at least the highest stored number, so a later draw does
        // not hand out a taken one.
        QVERIFY(check.generatorValue(m_generator, 0)
                >= check.selectValue(QStringLiteral("select max(CISLO_V_RADE) from SPE_ZASILKY")).toLongLong());
        check.disconnect();
        server.stop();
    }

    // An error that is not a number collision ends the store at once and draws nothing.
    void otherErrorIsNotRetried()
    {
        Workstation station(m_path, m_series, m_terms);
        station.m_failTerms = true;
        ConsignmentHeaderSave save(station.db(), m_generator, station.steps());
        // The store fails without a collision: the header-save message is shown, nothing is
        // logged, and the generator stays at 0.
        QVERIFY(!save.save());
        QVERIFY(m_dialogs->showed(QStringLiteral("Nelze uložit hlavičku záznamu")));
        QVERIFY(save.collisionLog().isEmpty());
        QCOMPARE(generator(), qint64(0));
        // Corrected, the same save goes through; the number left from the failed attempt is still
        // a proposal, so it is drawn and nobody is told it changed.
        station.m_failTerms = false;
        // The failed attempt left 1 in the header, the generator's 0 plus one, without drawing it.
        QCOMPARE(station.m_number.toInt(), 1);
        QVERIFY(save.save());
        QVERIFY(!m_dialogs->showed(QString::fromUtf8(kChangedNumberMessage)));
        QCOMPARE(station.m_number.toInt(), 1);
        // The successful save draws once, which moves the generator to 1, and the number 1 is
        // kept.
        QCOMPARE(generator(), qint64(1));
        QCOMPARE(committedNumbers(), QStringList{QStringLiteral("ZZK/00001")});
    }
};

QTEST_GUILESS_MAIN(TstConsignmentSave)
#include "tst_consignmentsave.moc"
