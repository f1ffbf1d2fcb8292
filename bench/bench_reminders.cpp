// The deadline check over a large fleet: 2 000 vehicles and 1 000 drivers with five years of
// inspections, tyre, filling and service changes, odometer settings, medical checks and
// trainings. Reported against a raw select of the latest record of every watched vehicle, driver,
// position, kind and item, through the client library in the same run: the check reads those
// same records and writes the reminders.

#include "bench/BenchSupport.h"
#include "fleet/DeadlineCheck.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>

using namespace kvoro;

namespace {

// Fills a fresh embedded database with kYears of vehicle and driver records in two server-side
// blocks. It then alternates a raw read of the latest record per watched key with the deadline
// check. fill() dates every record back from today with an offset taken from the row's ID, so the
// latest records fall due at different times. The check runs once untimed to create the reminders,
// and the timed runs update them. The figures are only printed, with no pass or fail.
constexpr int kYears = 5;
// Not constant, so the command line can shrink the fleet; main sets them before fill uses them.
int kVehicles = 2000;
int kDrivers = 1000;

// Filled on the server in loops: a year of records per vehicle and driver at a time, dated back
// from today so that some of the latest ones fall due.
void fill(FbDatabase& db)
{
    // The kinds, items, operation and training kinds come first because the blocks loop over them
    // with for select, writing one record per kind each year.
    db.executeImmediate(QStringLiteral("insert into DOP_DRUHY_NAPLNI (NAZEV_NAPLNE) values ('Motorový olej')"));
    db.executeImmediate(QStringLiteral("insert into DOP_DRUHY_NAPLNI (NAZEV_NAPLNE) values ('Převodový olej')"));
    db.executeImmediate(QStringLiteral("insert into DOP_DRUHY_NAPLNI (NAZEV_NAPLNE) values ('Chladicí kapalina')"));
    db.executeImmediate(QStringLiteral("insert into DOP_SERVIS_POLOZKY (NAZEV, SLEDOVAT_ZIVOTNOST) values ('Rozvody', 'T')"));
    db.executeImmediate(QStringLiteral("insert into DOP_SERVIS_POLOZKY (NAZEV, SLEDOVAT_ZIVOTNOST) values ('Brzdy', 'T')"));
    db.executeImmediate(QStringLiteral("insert into DOP_SERVIS_UKONY (NAZEV, OBNOVA_ZIVOTNOSTI) values ('Výměna', 'T')"));
    db.executeImmediate(QStringLiteral("insert into DOP_SKOLENI_RIDICU_DRUHY (NAZEV) values ('Profesní')"));
    db.executeImmediate(QStringLiteral("insert into DOP_SKOLENI_RIDICU_DRUHY (NAZEV) values ('ADR')"));
    // For vehicle ID c in year y, the date is today minus (kYears − y) × 365 days plus mod(c × 7,
    // 360). For c = 1 in the last year that is 358 days back, so its one-year inspection runs out
    // in about a week. Emission records come in even years and DOP_GO from year 3, each valid two
    // years. Two tyre changes per year, 180 days and 50 000 km apart, get six positions each.
    // Lifetimes in km are set only for kinds and items with even IDs.
    db.executeImmediate(QStringLiteral(R"(execute block as
declare v integer; declare y integer; declare p integer; declare d date; declare km integer; declare c integer;
declare n integer;
begin
  v = 0;
  while (v < %1) do begin
    insert into DOP_VOZIDLA (ID_FIRMY, ID_STREDISKA, SPZ, STAV_TACHOMETRU) values (1, 1, 'B' || :v, 0) returning ID into :c;
    y = 0;
    while (y < %2) do begin
      d = dateadd(-(%2 - y) * 365 + mod(:c * 7, 360) day to current_date);
      km = y * 100000 + mod(:c * 13, 5000);
      insert into DOP_NASTAVENI_TACHOMETRU (ID_VOZIDLA, DATUM, STAV_TACHOMETRU) values (:c, :d, :km);
      insert into DOP_STK (ID_VOZIDLA, DATUM, PLATNOST_DO) values (:c, :d, dateadd(1 year to :d));
      if (mod(y, 2) = 0) then
        insert into DOP_EMISE (ID_VOZIDLA, DATUM, PLATNOST_DO) values (:c, :d, dateadd(2 year to :d));
      if (y >= 3) then
        insert into DOP_GO (ID_VOZIDLA, DATUM, PLATNOST_DO) values (:c, :d, dateadd(2 year to :d));
      p = 0;
      while (p < 2) do begin
        insert into DOP_VYMENY_PNEU (ID_VOZIDLA, DATUM_VYMENY, STAV_TACHOMETRU, ZIVOTNOST_PREDPOKLADANA)
          values (:c, dateadd(:p * 180 day to :d), :km + :p * 50000, 100000) returning ID into :n;
        insert into DOP_VYMENY_PNEU_DET (ID_VYMENY_PNEU, NAZEV_PNEU, ID_VOZIDLA) values (:n, 'L1', :c);
        insert into DOP_VYMENY_PNEU_DET (ID_VYMENY_PNEU, NAZEV_PNEU, ID_VOZIDLA) values (:n, 'P1', :c);
        insert into DOP_VYMENY_PNEU_DET (ID_VYMENY_PNEU, NAZEV_PNEU, ID_VOZIDLA) values (:n, 'L4L', :c);
        insert into DOP_VYMENY_PNEU_DET (ID_VYMENY_PNEU, NAZEV_PNEU, ID_VOZIDLA) values (:n, 'L4P', :c);
        insert into DOP_VYMENY_PNEU_DET (ID_VYMENY_PNEU, NAZEV_PNEU, ID_VOZIDLA) values (:n, 'P4L', :c);
        insert into DOP_VYMENY_PNEU_DET (ID_VYMENY_PNEU, NAZEV_PNEU, ID_VOZIDLA) values (:n, 'P4P', :c);
        p = p + 1;
      end
      for select ID from DOP_DRUHY_NAPLNI into :n do
        insert into DOP_VYMENY_NAPLNI (ID_VOZIDLA, ID_NAPLNE, DATUM_VYMENY, STAV_TACHOMETRU, ZIVOTNOST_KM, DALSI_VYMENA_DATUM)
          values (:c, :n, :d, :km, iif(mod(:n, 2) = 0, 60000, null), dateadd(1 year to :d));
      for select ID from DOP_SERVIS_POLOZKY into :n do
        insert into DOP_SERVIS_VOZIDEL (ID_VOZIDLA, ID_SERVIS_POLOZKY, ID_SERVIS_UKONY, DATUM, SLEDOVAT_ZIVOTNOST,
          OBNOVA_ZIVOTNOSTI, ZIVOTNOST_KM, ZIVOTNOST_DO)
          values (:c, :n, (select max(ID) from DOP_SERVIS_UKONY), :d, 'T', 'T', iif(mod(:n, 2) = 0, 90000, null),
            dateadd(1 year to :d));
      y = y + 1;
    end
    update DOP_VOZIDLA set STAV_TACHOMETRU = :km + 30000 where ID = :c;
    v = v + 1;
  end
end)")
                            .arg(kVehicles)
                            .arg(kYears));
    // Drivers follow the same scheme with mod(c × 11, 360): each year brings a medical check, a
    // safety training and one training of each kind, all valid one year.
    db.executeImmediate(QStringLiteral(R"(execute block as
declare r integer; declare y integer; declare d date; declare c integer; declare n integer;
begin
  r = 0;
  while (r < %1) do begin
    insert into DOP_RIDICI (ID_FIRMY, ID_STREDISKA, JMENO, PRIJMENI) values (1, 1, 'Jan', 'R' || :r) returning ID into :c;
    y = 0;
    while (y < %2) do begin
      d = dateadd(-(%2 - y) * 365 + mod(:c * 11, 360) day to current_date);
      insert into DOP_ZDR_PROHLIDKY (ID_RIDICI, DATUM, PLATNOST_DO) values (:c, :d, dateadd(1 year to :d));
      insert into DOP_SKOLENI_BP (ID_RIDICI, DATUM, PLATNOST_DO) values (:c, :d, dateadd(1 year to :d));
      for select ID from DOP_SKOLENI_RIDICU_DRUHY into :n do
        insert into DOP_SKOLENI_RIDICU (ID_RIDICI, DATUM, PLATNOST_DO, ID_DRUHY_SKOLENI) values (:c, :d, dateadd(1 year to :d), :n);
      y = y + 1;
    end
    r = r + 1;
  end
end)")
                            .arg(kDrivers)
                            .arg(kYears));
}

// The latest record of each watched vehicle, driver, position, kind and item: what the check
// reads, without deciding or writing anything.
const QStringList kLatest = {
    QStringLiteral("select ID_VOZIDLA, max(DATUM) from DOP_STK group by ID_VOZIDLA"),
    QStringLiteral("select ID_VOZIDLA, max(DATUM) from DOP_EMISE group by ID_VOZIDLA"),
    QStringLiteral("select ID_VOZIDLA, max(DATUM) from DOP_GO group by ID_VOZIDLA"),
    QStringLiteral("select P.ID_VOZIDLA, D.NAZEV_PNEU, max(P.DATUM_VYMENY) from DOP_VYMENY_PNEU P join DOP_VYMENY_PNEU_DET D on "
                   "D.ID_VYMENY_PNEU = P.ID group by 1, 2"),
    QStringLiteral("select ID_VOZIDLA, ID_NAPLNE, max(DATUM_VYMENY) from DOP_VYMENY_NAPLNI group by 1, 2"),
    QStringLiteral("select ID_VOZIDLA, ID_SERVIS_POLOZKY, max(DATUM) from DOP_SERVIS_VOZIDEL where OBNOVA_ZIVOTNOSTI = 'T' group by 1, 2"),
    QStringLiteral("select ID_VOZIDLA, max(DATUM) from DOP_NASTAVENI_TACHOMETRU group by ID_VOZIDLA"),
    QStringLiteral("select ID_RIDICI, max(DATUM) from DOP_ZDR_PROHLIDKY group by ID_RIDICI"),
    QStringLiteral("select ID_RIDICI, max(DATUM) from DOP_SKOLENI_BP group by ID_RIDICI"),
    QStringLiteral("select ID_RIDICI, ID_DRUHY_SKOLENI, max(DATUM) from DOP_SKOLENI_RIDICU group by 1, 2"),
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // A smaller fleet for a quick look: bench_reminders <vehicles> <drivers>.
    if (argc > 2) {
        // A non-numeric argument converts to 0 and leaves that part of the fleet empty.
        kVehicles = QString::fromLocal8Bit(argv[1]).toInt();
        kDrivers = QString::fromLocal8Bit(argv[2]).toInt();
    }
    test::TestProgramFolder folder;
    FbDatabase db;
    db.connect(test::embeddedParams(test::freshDatabase(folder.path())));
    QElapsedTimer filling;
    filling.start();
    fill(db);
    // Filling is timed on its own and printed, outside the comparison.
    bench::out() << "filled in " << filling.elapsed() << " ms" << Qt::endl;

    qint64 rows = 0;
    // Fetches every row of each of the ten queries in kLatest inside one transaction, so rows ends
    // as the total over all of them.
    auto raw = [&] {
        // Reset on each call, so the printed count is of one read, not summed over the runs.
        rows = 0;
        FbTransaction tx(&db);
        tx.start();
        for (const QString& sql : kLatest) {
            FbStatement statement(&db, &tx);
            statement.prepare(sql);
            auto cursor = statement.openCursor();
            while (cursor->fetchNext())
                ++rows;
            cursor->close();
        }
        tx.commit();
    };
    auto check = [&] { runDeadlineCheck(db); };
    check(); // the first check stores the reminders; the timed ones bring them up to date
    // medians[0] is read as the raw select and medians[1] as the check, matching the order of the
    // list.
    const auto medians = bench::timeAlternating(5, {raw, check});
    // Counted after the timed runs, so it is the number of reminders as the last check left them.
    const int reminders = db.selectValue(QStringLiteral("select count(*) from DOP_HLASENI_TERMINU")).toInt();
    bench::out() << "deadline check over " << kVehicles << " vehicles and " << kDrivers << " drivers (" << kYears
                 << " years): " << reminders << " reminders" << Qt::endl;
    bench::out() << "  raw select of the latest records (" << rows << " rows): " << medians[0] << " ms" << Qt::endl;
    bench::out() << "  DOP_KONTROLA_ALL: " << medians[1] << " ms" << Qt::endl;
    // Check time over raw time: 50 ms against 10 ms prints 5.
    bench::out() << "  ratio: " << medians[1] / medians[0] << Qt::endl;
    db.disconnect();
    // Returns 0 once filling and the runs are done; no ratio limit is applied.
    return 0;
}
