// The journal's vehicle panel over 2 000 plates with marks: reading it into memory against a raw
// select of the same view, and "Všechny volné" against a raw insert of the same marks, in the same
// run.

#include "bench/BenchSupport.h"
#include "forwarding/VehicleDispatch.h"
#include "framework/db/TMyIBDataSet.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>

using namespace kvoro;

namespace {

// The block inserts this many plates, and the end check expects this count in both reads and in
// the marks.
constexpr int kPlates = 2000;
// 2 000 rows are few: opening the dataset weighs more here than in the 100 000 rows of bench_dataset_fetch.
constexpr double kAllowedRead = 2.0;
// Highest accepted ratio of the marks call to the raw inserts.
constexpr double kAllowedMarks = 2.0;
const QString kPanel = QStringLiteral("select * from SPE_SEL_SPZ_DENIK order by SPZ, ID");

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    test::TestProgramFolder folder;
    FbDatabase db;
    db.connect(test::embeddedParams(test::freshDatabase(folder.path())));
    db.executeImmediate(QStringLiteral("insert into DOP_DRUHY_VOZIDEL (CISLO_DRUHU, NAZEV_DRUHU, ZARAZENI) values (1, 'Tahač', 'M')"));
    // Plate i gets SPZ '1T' followed by i padded to five digits, for example '1T00001'. Every
    // third plate also gets a row in SPE_SPZ_ZADANE. gen_id with step 0 reads the generator's
    // current value without advancing it.
    db.executeImmediate(QStringLiteral("execute block as declare i integer = 1; begin while (i <= %1) do begin "
                                       "insert into SPE_SPZ (SPZ, ID_DRUHY_VOZIDEL) values ('%2' || lpad(:i, 5, '0'), 1); "
                                       "if (mod(i, 3) = 0) then insert into SPE_SPZ_ZADANE (UZIVATEL, ID_SPZ) values (CURRENT_USER, "
                                       "gen_id(GEN_SPE_SPZ_ID, 0)); "
                                       "i = i + 1; end end")
                            .arg(kPlates)
                            .arg(QStringLiteral("1T")));
    // Plate IDs in ascending order; both mark writers take this same list.
    QList<qint64> plates;
    for (const QVariantList& row : db.selectRows(QStringLiteral("select ID from SPE_SPZ order by ID")))
        plates << row.value(0).toLongLong();

    int rawRows = 0;
    int panelRows = 0;
    auto rawRead = [&] {
        FbTransaction tx(&db);
        tx.start();
        FbStatement statement(&db, &tx);
        statement.prepare(kPanel);
        auto cursor = statement.openCursor();
        rawRows = 0;
        while (cursor->fetchNext())
            ++rawRows;
        cursor->close();
        tx.commit();
    };
    auto panelRead = [&] {
        TMyIBDataSet rows(&db);
        rows.setSelectSql(kPanel);
        rows.open();
        // Fetches every row before the count, so the whole panel is in memory when it is counted.
        rows.fetchAll();
        panelRows = rows.recordCount();
        rows.transaction()->commit();
    };
    // Clears the current user's free marks, then inserts one mark per plate, all in one
    // transaction.
    auto rawMarks = [&] {
        FbTransaction tx(&db);
        tx.start();
        FbStatement clear(&db, &tx);
        clear.prepare(QStringLiteral("delete from SPE_SPZ_VOLNE where UZIVATEL = CURRENT_USER"));
        clear.execute();
        FbStatement insert(&db, &tx);
        insert.prepare(QStringLiteral("insert into SPE_SPZ_VOLNE (UZIVATEL, ID_SPZ) values (CURRENT_USER, :ID_SPZ)"));
        for (qint64 plate : std::as_const(plates)) {
            insert.setParameter(QStringLiteral("ID_SPZ"), plate);
            insert.execute();
        }
        tx.commit();
    };
    auto allFree = [&] {
        // Two calls over the whole plate list, the first with false and the second with true; the
        // timing covers both.
        writeVehicleMarks(db, VehicleMark::Volne, plates, false);
        writeVehicleMarks(db, VehicleMark::Volne, plates, true);
    };
    rawRead(); // warm the page cache for both
    // Fifteen alternating rounds of four functions. ms holds the medians in the same order: raw
    // read, panel read, raw marks, "Všechny volné".
    const std::vector<double> ms = bench::timeAlternating(15, {rawRead, panelRead, rawMarks, allFree});
    const double readRatio = ms[1] / ms[0];
    const double marksRatio = ms[3] / ms[2];
    // Counted after the last round. Both mark writers write this table, and the check expects
    // exactly one mark per plate.
    const int marked = db.selectValue(QStringLiteral("select count(*) from SPE_SPZ_VOLNE")).toInt();
    auto& out = bench::out();
    out << "plates: " << kPlates << ", panel rows " << panelRows << ", raw rows " << rawRows << ", free marks " << marked << Qt::endl;
    out << "raw select: " << ms[0] << " ms, panel read: " << ms[1] << " ms, ratio " << QString::number(readRatio, 'f', 2) << " (allowed "
        << kAllowedRead << ")" << Qt::endl;
    out << "raw insert of the marks: " << ms[2] << " ms, \"Všechny volné\": " << ms[3] << " ms, ratio "
        << QString::number(marksRatio, 'f', 2) << " (allowed " << kAllowedMarks << ")" << Qt::endl;
    // Row counts, mark count and both ratios must all hold.
    const bool ok =
        panelRows == kPlates && rawRows == kPlates && marked == kPlates && readRatio <= kAllowedRead && marksRatio <= kAllowedMarks;
    out << (ok ? "OK" : "TOO SLOW OR WRONG") << Qt::endl;
    return ok ? 0 : 1;
}
