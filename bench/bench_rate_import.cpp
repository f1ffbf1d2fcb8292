// Importing a whole year of the bank's rate file (about 250 days × 31 currencies) through the
// import, against plain inserts of the same lists and rates in the same run.

#include "bench/BenchSupport.h"
#include "bench/SampleData.h"
#include "masterdata/RateFileImport.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>

using namespace kvoro;

namespace {

// Fills the currencies and writes a sample year of the bank's rate file to disk. For each run it
// clears the rate lists, then times a direct fill of the same lists and rates against the import
// of that file over the whole year. Lists and rates are counted after each timing, and the medians
// of the two timings give the ratio.
constexpr int kYear = 2023;
constexpr int kRuns = 5;
// The median import may take at most twice the median raw fill.
constexpr double kAllowedRatio = 2.0;

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    test::TestProgramFolder folder;
    FbDatabase db;
    db.connect(test::embeddedParams(test::freshDatabase(folder.path())));
    {
        FbTransaction tx(&db);
        tx.start();
        sample::fillCurrencies(db, tx);
        tx.commit();
    }
    const QString path = folder.filePath(QStringLiteral("Kurzy CNB 2023.txt"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(sample::rateFile(1, kYear)) < 0)
            return 1;
    }
    const QDate from(kYear, 1, 1);
    const QDate to(kYear, 12, 31);
    // Only the lists are deleted here; the rates are counted from ALL_KURZY after each variant,
    // and the two counts must match for the run to pass.
    auto clear = [&] { db.executeImmediate(QStringLiteral("delete from ALL_KURZOVNI_LISTKY")); };
    auto countRates = [&] { return db.selectValue(QStringLiteral("select count(*) from ALL_KURZY")).toInt(); };

    // Both variants start from an empty table; the clearing is not timed.
    std::vector<double> raw, imported;
    int rawLists = 0, rawRates = 0, importLists = 0, importRates = 0;
    for (int run = 0; run < kRuns; ++run) {
        clear();
        QElapsedTimer timer;
        timer.start();
        {
            FbTransaction tx(&db);
            tx.start();
            rawLists = sample::fillRates(db, tx, 1, kYear);
            tx.commit();
        }
        raw.push_back(double(timer.nsecsElapsed()) / 1e6);
        // Counted after the timer is read, so the count is not part of the raw time.
        rawRates = countRates();
        clear();
        timer.restart();
        importLists = RateFileImport::import(db, path, from, to, false).listsCreated;
        imported.push_back(double(timer.nsecsElapsed()) / 1e6);
        importRates = countRates();
    }
    std::sort(raw.begin(), raw.end());
    std::sort(imported.begin(), imported.end());
    // With five sorted runs, index 2 is the median, so one slow run does not move the result.
    const double rawMs = raw[raw.size() / 2];
    const double importMs = imported[imported.size() / 2];
    const double ratio = importMs / rawMs;
    auto& out = bench::out();
    out << "lists: raw " << rawLists << ", import " << importLists << "; rates: raw " << rawRates << ", import " << importRates << Qt::endl;
    out << "raw insert: " << rawMs << " ms, import of the file: " << importMs << " ms" << Qt::endl;
    out << "ratio import/raw: " << QString::number(ratio, 'f', 2) << " (allowed " << kAllowedRatio << ")" << Qt::endl;
    const bool ok =
        rawLists >= 250 && importLists == rawLists && importRates == rawRates && rawRates == rawLists * 31 && ratio <= kAllowedRatio;
    out << (ok ? "OK" : "TOO SLOW OR WRONG") << Qt::endl;
    return ok ? 0 : 1;
}
