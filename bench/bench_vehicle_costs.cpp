// A year of a fleet's costs and results: 100 vehicles, each with weekly trip sheets (legs, draws,
// other costs, invoicing items), monthly direct costs, inspections, tyre and servicing records and
// a recurring cost. Two reads are reported against a raw grouped select of the same rows, through
// the client library in the same run: the vehicle results (dop_vysledovka_vozidel) and the cost
// list (DOP_SEL_NAKLADY_NA_VOZIDLO).

#include "bench/BenchSupport.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>

using namespace kvoro;

namespace {

// Not constant, because main may overwrite it from argv[1] before fill formats it into the block.
// A non-numeric argument makes toInt return 0, and then no vehicles are inserted.
int kVehicles = 100;

// The currency, driver, service item and service action are inserted first, because the block
// reads their IDs. The block reads the single currency with a plain select, relies on the highest
// driver and company IDs, and uses the highest service item and action IDs for every service row.
void fill(FbDatabase& db)
{
    db.executeImmediate(
        QStringLiteral("insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY, NAZEV, TUZEMSKA_MENA) values (1, 'CZK', 'koruna', 'T')"));
    db.executeImmediate(QStringLiteral("insert into DOP_RIDICI (ID_FIRMY, ID_STREDISKA, OSOBNI_CISLO, JMENO, PRIJMENI) values "
                                       "(1, 1, 1, 'Jan', 'Novák')"));
    db.executeImmediate(QStringLiteral("insert into DOP_SERVIS_POLOZKY (NAZEV) values ('Brzdy')"));
    db.executeImmediate(QStringLiteral("insert into DOP_SERVIS_UKONY (NAZEV) values ('Výměna')"));
    // For each vehicle it inserts one recurring cost, 52 weekly trip sheets and 12 monthly costs
    // and services, plus one inspection and one tyre change. Each trip sheet gets two back-side
    // rows, one draw, one other cost and one invoicing item. Departure is 2024-01-01 + 7w + (c mod
    // 5) days, so the latest (w=51, c mod 5=4) is day 361, 2024-12-27, still inside the year. Km
    // is 1500 + (37c + 11w) mod 900, in 1500..2399; for c=1, w=0 that is 1537. The two back sides
    // split it as k/2 and k - k/2, so they sum to k.
    db.executeImmediate(QStringLiteral(R"(execute block as
declare v integer; declare c integer; declare w integer; declare s integer; declare d date; declare m integer;
declare r integer; declare k integer; declare mena integer; declare f integer;
begin
  select ID from ALL_MENY into :mena;
  select max(ID) from DOP_RIDICI into :r;
  select max(ID) from ALL_FIRMY into :f;
  v = 0;
  while (v < %1) do begin
    insert into DOP_VOZIDLA (ID_FIRMY, ID_STREDISKA, SPZ, STAV_TACHOMETRU) values (1, 1, 'C' || :v, 0) returning ID into :c;
    insert into DOP_PERIODICKE_NAKLADY (ID_VOZIDLA, CASTKA, DATUM_ZACATEK, DATUM_KONEC, PERIODA_MESICU, POPIS)
      values (:c, 12000, '2023-11-15', '2025-12-31', 3, 'Leasing');
    w = 0;
    while (w < 52) do begin
      d = dateadd(:w * 7 + mod(:c, 5) day to date '2024-01-01');
      k = 1500 + mod(:c * 37 + :w * 11, 900);
      insert into DOP_STAZKY (ID_VOZIDLA_MOTOR, ID_RIDICI1, DATUM_ODJEZDU, DATUM_PRIJEZDU, POCITADLO_KM_ROZDIL, STAV_PHM_PRED,
        STAV_PHM_PO, CERPANO_LITRU, MOTOHODIN_MECHANISMUS)
        values (:c, :r, :d, dateadd(4 day to :d), :k, 200, 180, :k * 0.31, mod(:w, 3)) returning ID into :s;
      insert into DOP_STAZKY_ZADNI_STRANA (ID_STAZKY, UJETE_KM_CELKEM, UJETE_KM_S_NAKLADEM) values (:s, :k / 2, :k / 3);
      insert into DOP_STAZKY_ZADNI_STRANA (ID_STAZKY, UJETE_KM_CELKEM, UJETE_KM_S_NAKLADEM) values (:s, :k - :k / 2, :k / 4);
      insert into DOP_STAZKY_CERPANI (ID_STAZKY, DATUM, MNOZSTVI_PHM, ID_MENY, CENA_CELKEM, CENA_TUZEM_CELKEM, KURZ_SKUTECNY)
        values (:s, :d, :k * 0.31, :mena, :k * 0.31 * 38.5, :k * 0.31 * 38.5, 1);
      insert into DOP_STAZKY_NAKLADY (ID_STAZKY, DATUM, POPIS, ID_MENY, CASTKA_VALUTY, CASTKA_TUZEM, KURZ_SKUTECNY)
        values (:s, :d, 'Mýtné', :mena, 1800, 1800, 1);
      insert into DOP_STAZKY_FAKTURACE (ID_STAZKY, ID_FIRMY, POPIS, CASTKA, DATUM) values (:s, :f, 'Přeprava', :k * 32, :d);
      w = w + 1;
    end
    m = 0;
    while (m < 12) do begin
      d = dateadd(:m month to date '2024-01-10');
      insert into DOP_NAKLADY_NA_VOZIDLO (ID_VOZIDLA, DATUM, ID_MENY, CASTKA_VALUTY, POPIS) values (:c, :d, :mena, 950, 'Mytí');
      insert into DOP_SERVIS_VOZIDEL (ID_VOZIDLA, ID_SERVIS_POLOZKY, ID_SERVIS_UKONY, DATUM, CASTKA_VALUTY, ID_MENY, KURZ_SKUTECNY)
        values (:c, (select max(ID) from DOP_SERVIS_POLOZKY), (select max(ID) from DOP_SERVIS_UKONY), :d, 4200, :mena, 1);
      m = m + 1;
    end
    insert into DOP_STK (ID_VOZIDLA, DATUM, PLATNOST_DO, CASTKA_VALUTY, ID_MENY, KURZ_SKUTECNY)
      values (:c, '2024-05-05', '2025-05-05', 1500, :mena, 1);
    insert into DOP_VYMENY_PNEU (ID_VOZIDLA, DATUM_VYMENY, CASTKA_VALUTY, ID_MENY, KURZ_SKUTECNY)
      values (:c, '2024-10-20', 64000, :mena, 1);
    v = v + 1;
  end
end)")
                            .arg(kVehicles));
}

// Counts the fetched rows without reading any values. Each call starts and commits its own
// transaction, so every timed query, raw or routine, pays the same transaction cost.
qint64 readAll(FbDatabase& db, const QString& sql)
{
    qint64 rows = 0;
    FbTransaction tx(&db);
    tx.start();
    FbStatement statement(&db, &tx);
    statement.prepare(sql);
    auto cursor = statement.openCursor();
    while (cursor->fetchNext())
        ++rows;
    cursor->close();
    tx.commit();
    return rows;
}

// The figures of the results summed straight from their relations, per vehicle.
const QStringList kRawResults = {
    QStringLiteral("select S.ID_VOZIDLA_MOTOR, sum(S.POCITADLO_KM_ROZDIL) from DOP_STAZKY S where S.DATUM_ODJEZDU between '2024-01-01' "
                   "and '2024-12-31' group by 1"),
    QStringLiteral("select S.ID_VOZIDLA_MOTOR, sum(Z.UJETE_KM_S_NAKLADEM) from DOP_STAZKY S join DOP_STAZKY_ZADNI_STRANA Z on "
                   "Z.ID_STAZKY = S.ID where S.DATUM_ODJEZDU between '2024-01-01' and '2024-12-31' group by 1"),
    QStringLiteral("select S.ID_VOZIDLA_MOTOR, sum(F.CASTKA) from DOP_STAZKY S join DOP_STAZKY_FAKTURACE F on F.ID_STAZKY = S.ID "
                   "where F.DATUM between '2024-01-01' and '2024-12-31' group by 1"),
    QStringLiteral("select S.ID_VOZIDLA_MOTOR, sum(C.CENA_TUZEM_CELKEM) from DOP_STAZKY S join DOP_STAZKY_CERPANI C on "
                   "C.ID_STAZKY = S.ID where S.DATUM_ODJEZDU between '2024-01-01' and '2024-12-31' group by 1"),
    QStringLiteral("select S.ID_VOZIDLA_MOTOR, sum(N.CASTKA_TUZEM) from DOP_STAZKY S join DOP_STAZKY_NAKLADY N on N.ID_STAZKY = S.ID "
                   "where S.DATUM_ODJEZDU between '2024-01-01' and '2024-12-31' group by 1"),
    QStringLiteral("select ID_VOZIDLA, sum(CASTKA_DOMACI) from DOP_NAKLADY_NA_VOZIDLO where DATUM between '2024-01-01' and "
                   "'2024-12-31' group by 1"),
    QStringLiteral("select ID_VOZIDLA, sum(CASTKA_VALUTY * KURZ_SKUTECNY) from DOP_SERVIS_VOZIDEL where DATUM between '2024-01-01' "
                   "and '2024-12-31' group by 1"),
    QStringLiteral("select ID_VOZIDLA, sum(CASTKA) from DOP_PERIODICKE_NAKLADY group by 1"),
};

// The cost rows' own relations, grouped by vehicle and day.
const QStringList kRawCosts = {
    QStringLiteral("select ID_VOZIDLA, DATUM, sum(CASTKA_DOMACI) from DOP_NAKLADY_NA_VOZIDLO where DATUM between '2024-01-01' and "
                   "'2024-12-31' group by 1, 2"),
    QStringLiteral("select ID_VOZIDLA, DATUM, sum(CASTKA_VALUTY * KURZ_SKUTECNY) from DOP_SERVIS_VOZIDEL where DATUM between "
                   "'2024-01-01' and '2024-12-31' group by 1, 2"),
    QStringLiteral("select S.ID_VOZIDLA_MOTOR, C.DATUM, sum(C.CENA_TUZEM_CELKEM) from DOP_STAZKY_CERPANI C join DOP_STAZKY S on "
                   "S.ID = C.ID_STAZKY where C.DATUM between '2024-01-01' and '2024-12-31' group by 1, 2"),
    QStringLiteral("select S.ID_VOZIDLA_MOTOR, N.DATUM, sum(N.CASTKA_TUZEM) from DOP_STAZKY_NAKLADY N join DOP_STAZKY S on "
                   "S.ID = N.ID_STAZKY where N.DATUM between '2024-01-01' and '2024-12-31' group by 1, 2"),
    QStringLiteral("select ID_VOZIDLA, DATUM, sum(CASTKA_VALUTY) from DOP_STK where DATUM between '2024-01-01' and '2024-12-31' "
                   "group by 1, 2"),
    QStringLiteral("select ID_VOZIDLA, DATUM_VYMENY, sum(CASTKA_VALUTY) from DOP_VYMENY_PNEU where DATUM_VYMENY between '2024-01-01' "
                   "and '2024-12-31' group by 1, 2"),
};

} // namespace

// Fills once and then times two pairs of reads. In each pair the raw grouped selects stand for the
// same figures as the routine, and the ratio shows the routine's cost over them.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // A smaller fleet for a quick look: bench_vehicle_costs <vehicles>.
    if (argc > 1)
        kVehicles = QString::fromLocal8Bit(argv[1]).toInt();
    // The fresh database lives in the temporary folder and is opened embedded. db is declared
    // after folder, so it is destroyed first.
    test::TestProgramFolder folder;
    FbDatabase db;
    db.connect(test::embeddedParams(test::freshDatabase(folder.path())));
    // Filling is timed on its own and never enters the comparisons.
    QElapsedTimer filling;
    filling.start();
    fill(db);
    bench::out() << "filled in " << filling.elapsed() << " ms" << Qt::endl;

    // Shared by both raw lambdas and reset at the start of each run, so the printed count is that
    // of a single run.
    qint64 rawRows = 0;
    qint64 results = 0;
    // With every row dated in 2024, each of the eight selects returns one row per vehicle, e.g.
    // 800 rows for 100 vehicles.
    auto rawResults = [&] {
        rawRows = 0;
        for (const QString& sql : kRawResults)
            rawRows += readAll(db, sql);
    };
    auto vysledovka = [&] { results = readAll(db, QStringLiteral("select * from dop_vysledovka_vozidel('2024-01-01', '2024-12-31')")); };
    // Results come back by the lambdas' index: [0] is the raw selects, [1] the routine.
    auto medians = bench::timeAlternating(5, {rawResults, vysledovka});
    bench::out() << "vehicle results of a year for " << kVehicles << " vehicles (" << results << " rows)" << Qt::endl;
    bench::out() << "  raw grouped selects (" << rawRows << " rows): " << medians[0] << " ms" << Qt::endl;
    bench::out() << "  dop_vysledovka_vozidel: " << medians[1] << " ms" << Qt::endl;
    // Above 1 means the routine is slower than the raw selects that stand for it.
    bench::out() << "  ratio: " << medians[1] / medians[0] << Qt::endl;

    qint64 costs = 0;
    // Grouped by vehicle and day, this gives per vehicle 12 direct-cost days, 12 service days, 52
    // draw days, 52 other-cost days, 1 inspection and 1 tyre change: 130 rows, 13 000 for 100
    // vehicles.
    auto rawCosts = [&] {
        rawRows = 0;
        for (const QString& sql : kRawCosts)
            rawRows += readAll(db, sql);
    };
    auto costList = [&] { costs = readAll(db, QStringLiteral("select * from DOP_SEL_NAKLADY_NA_VOZIDLO('2024-01-01', '2024-12-31')")); };
    medians = bench::timeAlternating(5, {rawCosts, costList});
    bench::out() << "cost list of a year (" << costs << " rows)" << Qt::endl;
    bench::out() << "  raw grouped selects (" << rawRows << " rows): " << medians[0] << " ms" << Qt::endl;
    bench::out() << "  DOP_SEL_NAKLADY_NA_VOZIDLO: " << medians[1] << " ms" << Qt::endl;
    bench::out() << "  ratio: " << medians[1] / medians[0] << Qt::endl;
    db.disconnect();
    return 0;
}
