// Saving new rows as editors save them: a key drawn from the generator, the row posted through the
// buffered dataset and committed, one row at a time. Against a raw prepared insert of the same
// rows committed one by one, in the same run: one writer on the embedded engine, and eight writers
// at once over a loopback server. No key may be drawn twice.

#include "bench/BenchSupport.h"
#include "framework/routines/DataRoutines.h"
#include "tests/support/SharedDatabase.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <thread>

using namespace kvoro;

namespace {

// Times two ways of saving the same number of city rows and checks that the dataset path drew no
// key twice. Each writer thread opens its own connection. rate() starts the threads, splits kRows
// between them and turns wall time into rows per second. measure() creates the raw table, runs the
// raw writers first and the dataset writers second, then counts keys in the city table. main()
// repeats this per case on a newly prepared shared database, and fails on any writer error,
// duplicate key or too low a ratio.
constexpr int kRows = 10000;
// With one writer, the dataset path must reach at least a third of the raw rate; the eight-writer
// case requires 0.0 and is only reported.
constexpr double kRequiredOneWriter = 1.0 / 3.0;

// Rows through the dataset, keys from the generator, as an editor's "Zapsat" does.
void datasetWriter(const FbConnectParams& params, int rows, int writer, std::atomic<int>& failures)
{
    try {
        FbDatabase db;
        db.connect(params);
        TMyIBDataSet ds(&db);
        ds.setSelectSql(QStringLiteral("select * from ALL_MESTA where ID = :ID"));
        // The dataset is opened on ID -1 and serves only for appending new rows.
        ds.setParam(QStringLiteral("ID"), -1);
        ds.open();
        // Without the prepared statements there is nothing to save with, so the writer stops and
        // counts as a failure.
        if (!VyplnUpdate_2(ds, QStringLiteral("ALL_MESTA")))
            throw std::runtime_error("no statements");
        for (int i = 0; i < rows; ++i) {
            // Each key comes from its own generator call, as an editor draws it, so concurrent
            // writers depend on the generator for distinct keys; a negative result is treated as
            // failure.
            const qint64 id = ZjistiGEN_ID(db, QStringLiteral("GEN_ALL_MESTA_ID"), 1);
            if (id < 0)
                throw std::runtime_error("no key");
            ds.append();
            ds.setValue(QStringLiteral("ID"), id);
            ds.setValue(QStringLiteral("NAZEV_MESTA"), QStringLiteral("Město %1-%2").arg(writer).arg(i));
            ds.setValue(QStringLiteral("PSC"), QStringLiteral("580 01"));
            if (!UlozZaznam(ds))
                throw std::runtime_error("not saved");
        }
        ds.close();
        ds.transaction()->commit();
    } catch (const std::exception& e) {
        bench::out() << "writer " << writer << ": " << e.what() << Qt::endl;
        ++failures;
    }
}

// The same rows through one prepared insert, keys counted by the writer.
void rawWriter(const FbConnectParams& params, int rows, int writer, std::atomic<int>& failures)
{
    try {
        FbDatabase db;
        db.connect(params);
        FbTransaction tx(&db);
        tx.start();
        FbStatement insert(&db, &tx);
        insert.prepare(QStringLiteral("insert into T_MESTA_RAW (ID, NAZEV_MESTA, PSC) values (:ID, :NAZEV_MESTA, :PSC)"));
        for (int i = 0; i < rows; ++i) {
            // Keys are partitioned by writer: writer 3's row 7 gets 3000007, distinct from every
            // other writer's keys while each writes fewer than a million rows.
            insert.setParameter(QStringLiteral("ID"), writer * 1000000 + i);
            insert.setParameter(QStringLiteral("NAZEV_MESTA"), QStringLiteral("Město %1-%2").arg(writer).arg(i));
            insert.setParameter(QStringLiteral("PSC"), QStringLiteral("580 01"));
            insert.execute();
            // Commits each row but keeps the transaction and the prepared insert usable for the
            // next one.
            tx.commitRetaining();
        }
        tx.commit();
    } catch (const std::exception& e) {
        bench::out() << "raw writer " << writer << ": " << e.what() << Qt::endl;
        ++failures;
    }
}

// Rows per second of `writers` threads sharing kRows rows.
double rate(const FbConnectParams& params, int writers, void (*writer)(const FbConnectParams&, int, int, std::atomic<int>&),
            std::atomic<int>& failures)
{
    QElapsedTimer timer;
    timer.start();
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w)
        threads.emplace_back(writer, params, kRows / writers, w, std::ref(failures));
    for (std::thread& t : threads)
        t.join();
    // Wall time includes starting threads and connecting; 10 000 rows in 2.5 s give 4 000 rows/s.
    return kRows / (double(timer.nsecsElapsed()) / 1e9);
}

struct Result
{
    double raw = 0;
    double dataset = 0;
    bool unique = false;
};

Result measure(test::SharedDatabase& shared, int writers, std::atomic<int>& failures)
{
    const FbConnectParams params = shared.params();
    {
        // The raw table is created in its own scope, before either timing starts.
        FbDatabase db;
        db.connect(params);
        db.executeImmediate(QStringLiteral("create table T_MESTA_RAW (ID integer not null primary key, NAZEV_MESTA varchar(40) not null, "
                                           "PSC varchar(8))"));
    }
    Result result;
    // Raw rows go to T_MESTA_RAW, so the city table counted below holds only the dataset writers'
    // rows.
    result.raw = rate(params, writers, rawWriter, failures);
    result.dataset = rate(params, writers, datasetWriter, failures);
    FbDatabase db;
    db.connect(params);
    const int rows = db.selectValue(QStringLiteral("select count(*) from ALL_MESTA")).toInt();
    const int keys = db.selectValue(QStringLiteral("select count(distinct ID) from ALL_MESTA")).toInt();
    // Passes only if exactly kRows rows were stored and all their IDs are distinct.
    result.unique = rows == kRows && keys == rows;
    bench::out() << "  rows stored " << rows << ", distinct keys " << keys << Qt::endl;
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    test::TestProgramFolder folder;
    auto& out = bench::out();
    std::atomic<int> failures{0};
    bool ok = true;

    struct Case
    {
        const char* name;
        test::SharedDatabase::Access access;
        int writers;
        double required;
    };
    for (const Case& c : {Case{"one writer, embedded", test::SharedDatabase::Access::Embedded, 1, kRequiredOneWriter},
                          Case{"eight writers, loopback server", test::SharedDatabase::Access::Server, 8, 0.0}}) {
        // A new shared database is prepared for each case, and measure creates T_MESTA_RAW in it
        // each time.
        test::SharedDatabase shared;
        QString error;
        if (!shared.prepare(c.access, &error)) {
            out << c.name << ": " << error << Qt::endl;
            return 1;
        }
        out << c.name << ":" << Qt::endl;
        const Result r = measure(shared, c.writers, failures);
        // Dataset rate over raw rate: 1 500 against 4 000 rows/s gives 0.38, above the 0.33
        // required of one writer.
        const double ratio = r.dataset / r.raw;
        out << "  raw insert " << QString::number(r.raw, 'f', 0) << " rows/s, dataset with drawn keys "
            << QString::number(r.dataset, 'f', 0) << " rows/s, ratio " << QString::number(ratio, 'f', 2);
        if (c.required > 0)
            out << " (required " << QString::number(c.required, 'f', 2) << ")";
        out << Qt::endl;
        ok = ok && r.unique && ratio >= c.required;
    }
    // A writer failure in either case fails the whole run, even when the ratios pass.
    ok = ok && failures == 0;
    out << (ok ? "OK" : "TOO SLOW OR WRONG") << Qt::endl;
    return ok ? 0 : 1;
}
