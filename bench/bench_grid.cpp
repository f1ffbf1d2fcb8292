// A list grid over 100 000 companies against a raw fetch of the same select through the client
// library, measured in the same run: the first screen with fetch on demand, everything loaded
// (both load modes), sorting by a text column, paging through, and the memory the rows take.

#include "bench/BenchSupport.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/grid/DataGrid.h"
#include "framework/grid/GridModel.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPixmap>
#include <QTreeView>

using namespace kvoro;

namespace {

constexpr int kRows = 100000;
constexpr int kRuns = 15;
constexpr int kPages = 200;

// What must hold; the other ratios guard against a grid that gets slower by a multiple.
constexpr double kFirstScreenAllowed = 2.0; // partial load: first screen against its raw rows
constexpr double kLoadedAllowed = 2.0; // everything loaded and shown, against the raw fetch
constexpr double kSortAllowed = 1.0; // a sort by a text column, against the raw fetch
constexpr double kPagingAllowed = 3.0; // 200 pages, each painted, against the raw fetch

const QString kSelect = QStringLiteral(
    "select ID, CISLO_FIRMY, ZKRATKA, NAZEV_FIRMY, ADRESA_ULICE, ADRESA_MESTO, ADRESA_PSC, TELEFON_1, ICO, DIC, SPLATNOST_FAKTUR, "
    "FLAGDEL from ALL_FIRMY order by ID");

void fillCompanies(FbDatabase& db)
{
    // Names that Czech order and plain byte order sort differently; one firm in ten retired.
    db.executeImmediate(
        QStringLiteral(
            "execute block as declare i integer = 2; declare n varchar(20); begin while (i <= %1) do begin "
            "n = decode(mod(:i, 8), 0, 'Čedok', 1, 'Cargo', 2, 'Chládek', 3, 'Hrubý', 4, 'Šťastný', 5, 'Adámek', 6, 'Zelenka', "
            "'Řezníček'); "
            "insert into ALL_FIRMY (ID, CISLO_FIRMY, ZKRATKA, NAZEV_FIRMY, ADRESA_ULICE, ADRESA_MESTO, ADRESA_PSC, TELEFON_1, ICO, DIC, "
            "PLATCE_DPH, SPLATNOST_FAKTUR, FLAGDEL) values (:i, :i, 'F' || :i, :n || ' doprava s.r.o. ' || mod(:i * 7919, 100000), "
            "'Průmyslová ' || mod(:i, 300), 'Havlíčkův Brod', '580 01', '+420 569 ' || lpad(mod(:i, 1000000), 6, '0'), lpad(:i, 8, '0'), "
            "'CZ' || lpad(:i, 8, '0'), 'T', 14, iif(mod(:i, 10) = 0, 'T', 'F')); i = i + 1; end end")
            .arg(kRows + 1));
}

QList<DataGrid::Column> listColumns()
{
    QList<DataGrid::Column> columns;
    auto add = [&columns](const char* field, const char* caption, bool visible = true) {
        DataGrid::Column c;
        c.field = QString::fromLatin1(field);
        c.caption = QString::fromUtf8(caption);
        c.visible = visible;
        columns.append(c);
    };
    add("ID", "ID", false);
    add("CISLO_FIRMY", "Číslo");
    add("ZKRATKA", "Zkratka");
    add("NAZEV_FIRMY", "Název firmy");
    add("ADRESA_ULICE", "Ulice");
    add("ADRESA_MESTO", "Město");
    add("ADRESA_PSC", "PSČ");
    add("TELEFON_1", "Telefon");
    add("ICO", "IČO");
    add("DIC", "DIČ");
    add("SPLATNOST_FAKTUR", "Splatnost");
    add("FLAGDEL", "Vyřazeno", false);
    return columns;
}

// Prepare, open, fetch up to `limit` rows (all when negative): what any client must do.
int rawFetch(FbDatabase& db, int limit)
{
    FbTransaction tx(&db);
    tx.start();
    FbStatement statement(&db, &tx);
    statement.prepare(kSelect);
    auto cursor = statement.openCursor();
    int rows = 0;
    while ((limit < 0 || rows < limit) && cursor->fetchNext())
        ++rows;
    cursor->close();
    tx.commit();
    return rows;
}

double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

std::unique_ptr<TMyIBDataSet> newDataSet(FbDatabase& db, TMyIBDataSet::FetchMode mode)
{
    auto ds = std::make_unique<TMyIBDataSet>(&db);
    ds->setObjectName(QStringLiteral("IBData"));
    ds->setSelectSql(kSelect);
    ds->setFetchMode(mode);
    return ds;
}

void pageDown(QTreeView* view)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(view, &release);
}

struct Ratio
{
    QString what;
    double ms;
    double baselineMs;
    double allowed; // 0: reported only
    double paired = 0; // median of the ratios of paired samples, when there are pairs
    double value() const { return paired > 0 ? paired : ms / baselineMs; }
    bool ok() const { return allowed <= 0 || value() <= allowed; }
};

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    test::TestProgramFolder folder;
    FbDatabase db;
    db.connect(test::embeddedParams(test::freshDatabase(folder.path())));
    fillCompanies(db);
    auto& out = bench::out();

    // The list window: created and shown before its data opens, as lists are.
    DataGrid grid;
    grid.setColumns(listColumns());
    grid.resize(640, 480); // the size a list opens with
    grid.show();
    QCoreApplication::processEvents();
    QTreeView* view = grid.view();

    // Warm the page cache, the fonts and the glyph caches for every variant alike.
    rawFetch(db, -1);
    {
        auto ds = newDataSet(db, TMyIBDataSet::FetchMode::All);
        grid.setDataSet(ds.get());
        ds->open();
        grid.setSortKeys({{QStringLiteral("NAZEV_FIRMY"), false}});
        grid.grab();
        grid.setSortKeys({});
        grid.setDataSet(nullptr);
    }

    std::vector<double> rawAll, rawFirst, firstOpen, firstScreen, loadedAll, loadedOnDemand, sorting, pagingAll, pagingOnDemand;
    const int firstRows = TMyIBDataSet().fetchBatchSize(); // what a list fetches before its first screen
    int loadedRows = 0;
    int pagedTo = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        const int all = rawFetch(db, -1);
        rawAll.push_back(msSince(t));
        if (all != kRows + 1) {
            out << "raw fetch gave " << all << " rows" << Qt::endl;
            return 1;
        }

        // First screen with fetch on demand, against the raw fetch of the rows it needed, in turns;
        // then everything, as the user asks for it.
        for (int turn = 0; turn < 5; ++turn) {
            t.restart();
            rawFetch(db, firstRows);
            rawFirst.push_back(msSince(t));
            auto ds = newDataSet(db, TMyIBDataSet::FetchMode::OnDemand);
            grid.setDataSet(ds.get());
            t.restart();
            ds->open();
            firstOpen.push_back(msSince(t));
            grid.grab();
            firstScreen.push_back(msSince(t));
            if (ds->recordCount() != firstRows) {
                out << "the first screen fetched " << ds->recordCount() << " rows, not " << firstRows << Qt::endl;
                return 1;
            }
            if (turn == 0) {
                t.restart();
                grid.fetchAll();
                grid.grab();
                loadedOnDemand.push_back(firstScreen.back() + msSince(t));
            }
            grid.setDataSet(nullptr);
        }
        // Paging through while rows arrive on demand, each page painted.
        {
            auto ds = newDataSet(db, TMyIBDataSet::FetchMode::OnDemand);
            grid.setDataSet(ds.get());
            ds->open();
            grid.grab();
            view->setCurrentIndex(grid.model()->index(0, 1));
            t.restart();
            for (int page = 0; page < kPages; ++page) {
                pageDown(view);
                grid.grab();
            }
            pagingOnDemand.push_back(msSince(t));
            grid.setDataSet(nullptr);
        }

        // Every row before the first screen, the default of lists.
        {
            auto ds = newDataSet(db, TMyIBDataSet::FetchMode::All);
            grid.setDataSet(ds.get());
            t.restart();
            ds->open();
            grid.grab();
            loadedAll.push_back(msSince(t));
            loadedRows = grid.viewRowCount();

            // A sort by the name column: both directions in turn, each a full sort.
            t.restart();
            grid.setSortKeys({{QStringLiteral("NAZEV_FIRMY"), run % 2 == 1}});
            grid.grab();
            sorting.push_back(msSince(t));
            grid.setSortKeys({});

            view->setCurrentIndex(grid.model()->index(0, 1));
            t.restart();
            for (int page = 0; page < kPages; ++page) {
                pageDown(view);
                grid.grab();
            }
            pagingAll.push_back(msSince(t));
            pagedTo = grid.currentRow();
            grid.setDataSet(nullptr);
        }
    }

    // Memory of a loaded, sorted list: the dataset's rows and the grid's own arrays.
    auto ds = newDataSet(db, TMyIBDataSet::FetchMode::All);
    grid.setDataSet(ds.get());
    ds->open();
    grid.setSortKeys({{QStringLiteral("NAZEV_FIRMY"), false}});
    grid.grab();
    const qint64 gridBytes = grid.model()->memoryUsed();

    // The first screen is a few milliseconds: each sample is paired with the raw fetch right
    // before it, so that a busy moment of the machine weighs on both alike.
    std::vector<double> firstRatios;
    for (size_t i = 0; i < firstScreen.size(); ++i)
        firstRatios.push_back(firstScreen[i] / rawFirst[i]);
    const double all = median(rawAll);
    const std::vector<Ratio> ratios{
        {QStringLiteral("first screen, fetch on demand (%1 rows) / raw fetch of those rows").arg(firstRows), median(firstScreen),
         median(rawFirst), kFirstScreenAllowed, median(firstRatios)},
        {QStringLiteral("first screen = fully loaded, every row at open / raw fetch of all"), median(loadedAll), all, kLoadedAllowed},
        {QStringLiteral("fully loaded, first screen on demand then the rest / raw fetch of all"), median(loadedOnDemand), all,
         kLoadedAllowed},
        {QStringLiteral("sort by name (Czech order) / raw fetch of all"), median(sorting), all, kSortAllowed},
        {QStringLiteral("%1 pages down, all rows loaded / raw fetch of all").arg(kPages), median(pagingAll), all, kPagingAllowed},
        {QStringLiteral("%1 pages down, fetching on demand / raw fetch of all").arg(kPages), median(pagingOnDemand), all, kPagingAllowed},
    };
    out << "rows: " << loadedRows << ", raw fetch of all: " << QString::number(all, 'f', 1) << " ms, of the first " << firstRows << ": "
        << QString::number(median(rawFirst), 'f', 2) << " ms" << Qt::endl;
    bool ok = loadedRows == kRows + 1 && pagedTo > kPages * 10;
    for (const Ratio& r : ratios) {
        out << r.what << ": " << QString::number(r.ms, 'f', 1) << " ms, ratio " << QString::number(r.value(), 'f', 2);
        if (r.allowed > 0)
            out << " (allowed " << r.allowed << ")";
        out << (r.ok() ? "" : "  <-- FAIL") << Qt::endl;
        ok = ok && r.ok();
    }
    std::sort(firstRatios.begin(), firstRatios.end());
    out << "first screen ratios, quartiles: " << QString::number(firstRatios[firstRatios.size() / 4], 'f', 2) << " / "
        << QString::number(firstRatios[firstRatios.size() / 2], 'f', 2) << " / "
        << QString::number(firstRatios[firstRatios.size() * 3 / 4], 'f', 2) << " (open " << QString::number(median(firstOpen), 'f', 2)
        << " ms + paint " << QString::number(median(firstScreen) - median(firstOpen), 'f', 2) << " ms)" << Qt::endl;
    out << "one page painted: " << QString::number(median(pagingAll) / kPages, 'f', 2) << " ms (all loaded), "
        << QString::number(median(pagingOnDemand) / kPages, 'f', 2) << " ms (on demand)" << Qt::endl;
    out << "memory: dataset " << ds->memoryUsed() / 1024 << " KiB ("
        << QString::number(double(ds->memoryUsed()) / ds->recordCount(), 'f', 1) << " bytes per row); grid, sorted: " << gridBytes / 1024
        << " KiB (" << QString::number(double(gridBytes) / ds->recordCount(), 'f', 1)
        << " bytes per row); process resident: " << residentKiB() / 1024 << " MiB" << Qt::endl;
    out << (ok ? "OK" : "FAIL") << Qt::endl;
    return ok ? 0 : 1;
}
