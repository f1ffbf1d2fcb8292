// Fetching 100 000 company rows into the buffered dataset, against a raw fetch of the same
// select through the client library in the same run.

#include "bench/BenchSupport.h"
#include "framework/db/TMyIBDataSet.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>

using namespace kvoro;

namespace {

// The fill inserts IDs 2 to kRows + 1, kRows rows in all. The end check expects kRows + 1, one row
// more than the fill inserts.
constexpr int kRows = 100000;
// Highest accepted ratio of dataset time to raw time.
constexpr double kAllowedRatio = 1.5;

// Both sides fetch the same columns in the same order.
const QString kSelect =
    QStringLiteral("select ID, CISLO_FIRMY, ZKRATKA, NAZEV_FIRMY, ADRESA_ULICE, ADRESA_MESTO, ADRESA_PSC, TELEFON_1, MAIL_1, ICO, DIC, "
                   "PLATCE_DPH, SPLATNOST_FAKTUR, FLAGDEL from ALL_FIRMY order by ID");

void fillCompanies(FbDatabase& db)
{
    db.executeImmediate(
        QStringLiteral("execute block as declare i integer = 2; begin while (i <= %1) do begin "
                       "insert into ALL_FIRMY (ID, CISLO_FIRMY, ZKRATKA, NAZEV_FIRMY, ADRESA_ULICE, ADRESA_MESTO, ADRESA_PSC, TELEFON_1, "
                       "MAIL_1, ICO, DIC, "
                       "PLATCE_DPH, SPLATNOST_FAKTUR) values (:i, :i, 'F' || :i, 'Autodoprava Novák a syn s.r.o. ' || :i, 'Průmyslová ' || "
                       "mod(:i, 300), "
                       "'Havlíčkův Brod', '580 01', '+420 569 ' || lpad(mod(:i, 1000000), 6, '0'), 'dispecink' || :i || '@doprava.cz', "
                       "lpad(:i, 8, '0'), 'CZ' || lpad(:i, 8, '0'), 'T', 14); i = i + 1; end end")
            .arg(kRows + 1));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    test::TestProgramFolder folder;
    FbDatabase db;
    db.connect(test::embeddedParams(test::freshDatabase(folder.path())));
    fillCompanies(db);

    int rawRows = 0;
    int dataSetRows = 0;
    qint64 memory = 0;
    // Only counts rows, so this is the bare cost of the select through the client library.
    auto raw = [&] {
        FbTransaction tx(&db);
        tx.start();
        FbStatement statement(&db, &tx);
        statement.prepare(kSelect);
        auto cursor = statement.openCursor();
        rawRows = 0;
        while (cursor->fetchNext())
            ++rawRows;
        cursor->close();
        tx.commit();
    };
    auto dataSet = [&] {
        TMyIBDataSet ds(&db);
        ds.setSelectSql(kSelect);
        ds.open();
        // The count is taken right after open, and the check compares it with the raw row count.
        dataSetRows = ds.recordCount();
        memory = ds.memoryUsed();
        ds.close();
        // Commits the dataset's own transaction, as the raw side commits its own.
        ds.transaction()->commit();
    };
    // The warm-up run is not timed.
    raw(); // warm the page cache for both
    // Seven alternating rounds, one median per function in the given order.
    const std::vector<double> ms = bench::timeAlternating(7, {raw, dataSet});
    const double ratio = ms[1] / ms[0];
    auto& out = bench::out();
    out << "rows: raw " << rawRows << ", dataset " << dataSetRows << Qt::endl;
    out << "raw fetch: " << ms[0] << " ms, dataset fetch: " << ms[1] << " ms" << Qt::endl;
    out << "ratio dataset/raw: " << QString::number(ratio, 'f', 2) << " (allowed " << kAllowedRatio << ")" << Qt::endl;
    out << "dataset memory: " << memory / 1024 << " KiB, " << QString::number(double(memory) / dataSetRows, 'f', 1) << " bytes per row"
        << Qt::endl;
    // Both row counts and the ratio must hold.
    const bool ok = rawRows == kRows + 1 && dataSetRows == rawRows && ratio <= kAllowedRatio;
    out << (ok ? "OK" : "TOO SLOW OR WRONG") << Qt::endl;
    return ok ? 0 : 1;
}
