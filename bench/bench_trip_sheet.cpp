// A long trip sheet as its editor builds it: 500 legs typed one after another, each followed by
// the recomputation of kilometres, tonnes and the header's dates, and 200 fuel draws with their
// price rules; then the whole sheet stored in one transaction and its legs stepped through. Against
// a raw prepared insert of the same rows in the same run. After the save, changing one leg and
// recomputing must leave that one leg to be written, not every leg of the sheet.

#include "bench/BenchSupport.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/routines/DataRoutines.h"
#include "tests/support/TestSupport.h"
#include "trips/TripSettlement.h"

#include <QCoreApplication>

#include <memory>

using namespace kvoro;

namespace {

// Legs typed into the sheet on each run, by both paths.
constexpr int kLegs = 500;
// Fuel draws added on each run, by both paths.
constexpr int kDraws = 200;
// Lowest allowed ratio of raw time to editor time. The editor's way may be up to 20 times slower:
// 10 ms raw allows 200 ms.
constexpr double kRequired = 1.0 / 20.0;

// Holds the connection and the IDs of the vehicle, driver and currency created in main. Both paths
// add their sheets through it.
struct Fixture
{
    FbDatabase db;
    qint64 vehicle = 0;
    qint64 driver = 0;
    qint64 currency = 0;

    // Takes the newest row as the one with the highest ID. The relation name is appended to the
    // SQL as it stands.
    qint64 lastId(const QString& relation) { return db.selectValue(QStringLiteral("select max(ID) from ") + relation).toLongLong(); }

    // Inserts a sheet header for May 2024 with an odometer start of 0 and returns its ID through
    // lastId. Each call makes a new sheet, so runs never share legs.
    qint64 newSheet()
    {
        db.executeImmediate(
            QStringLiteral("insert into DOP_STAZKY (ID_VOZIDLA_MOTOR, ID_RIDICI1, DATUM_ODJEZDU, CAS_ODJEZDU, DATUM_PRIJEZDU, "
                           "CAS_PRIJEZDU, POCITADLO_KM_PRED) values (%1, %2, '2024-05-01', '06:00', '2024-05-31', '18:00', 0)")
                .arg(vehicle)
                .arg(driver));
        return lastId(QStringLiteral("DOP_STAZKY"));
    }
};

// The editor's way; returns the legs still pending after one leg was changed once stored.
int throughDatasets(Fixture& f)
{
    const qint64 id = f.newSheet();
    // Every dataset keeps its edits cached until sendUpdates. The ones given an owner share the
    // header's transaction, so one commit covers them all. Each loads all its rows before use.
    auto make = [&](const QString& sql, TMyIBDataSet* owner, const QString& relation) {
        auto set = std::make_unique<TMyIBDataSet>(&f.db);
        set->setSelectSql(sql);
        if (owner)
            set->shareTransaction(owner);
        set->setCachedUpdates(true);
        set->setParam(QStringLiteral("ID"), id);
        set->open();
        set->fetchAll();
        VyplnUpdate_2(*set, relation);
        return set;
    };
    auto header = make(QStringLiteral("Select * from DOP_STAZKY where ID = :ID"), nullptr, QStringLiteral("DOP_STAZKY"));
    auto legs =
        make(QStringLiteral("Select * from DOP_SEL_STAZKY_ZADNI_STRANA(:ID)"), header.get(), QStringLiteral("DOP_STAZKY_ZADNI_STRANA"));
    auto draws = make(QStringLiteral("Select * from DOP_SEL_STAZKY_CERPANI where ID_STAZKY = :ID"), header.get(),
                      QStringLiteral("DOP_STAZKY_CERPANI"));
    auto balances = make(QStringLiteral("Select * from DOP_SEL_STAZKY_VYUCTOVANI where ID_STAZKY = :ID"), header.get(),
                         QStringLiteral("DOP_STAZKY_VYUCTOVANI"));
    // The settlement works on the datasets in this order; its fourth slot gets no dataset.
    TripSettlement settlement(f.db, {header.get(), legs.get(), draws.get(), nullptr, balances.get()});
    settlement.homeCurrency = f.currency;
    // The header stays in edit mode while legs and draws are added and recomputed.
    header->edit();
    for (int i = 0; i < kLegs; ++i) {
        legs->append();
        // Each leg draws its ID from the generator, one call per row. The raw path sets no ID.
        legs->setValue(QStringLiteral("ID"), f.db.generatorValue(QStringLiteral("GEN_DOP_STAZKY_ZADNI_STRANA_ID"), 1));
        legs->setValue(QStringLiteral("ID_STAZKY"), id);
        legs->setValue(QStringLiteral("CISLO_RADKU"), i + 1);
        legs->setValue(QStringLiteral("KAM"), QStringLiteral("Místo %1").arg(i));
        // Twenty legs share a day (i / 20), so the 500 legs fall on 1 to 25 May: 499 / 20 = 24,
        // which gives day 25.
        legs->setValue(QStringLiteral("DATUM_ODJEZDU"), QDate(2024, 5, 1 + i / 20));
        legs->setValue(QStringLiteral("CAS_ODJEZDU"), QTime(6, 0));
        legs->setValue(QStringLiteral("DATUM_PRIJEZDU"), QDate(2024, 5, 1 + i / 20));
        legs->setValue(QStringLiteral("CAS_PRIJEZDU"), QTime(7, 0));
        // Legs with i % 4 == 0 load 10 t and legs with i % 4 == 3 unload it, so every load is
        // unloaded three legs later.
        legs->setValue(QStringLiteral("NALOZENO_TUN_CELKEM"), i % 4 == 0 ? 10 : 0);
        legs->setValue(QStringLiteral("VYLOZENO_TUN_CELKEM"), i % 4 == 3 ? 10 : 0);
        legs->setValue(QStringLiteral("UJETE_KM_CELKEM"), 50);
        legs->setValue(QStringLiteral("UJETE_KM_S_NAKLADEM"), 40);
        legs->post();
        // Kilometres, then tonnes and dates, are recomputed after each posted leg, so the cost
        // grows with the sheet.
        settlement.recomputeKilometres();
        settlement.recomputeTonnesAndDates();
    }
    for (int i = 0; i < kDraws; ++i) {
        draws->append();
        draws->setValue(QStringLiteral("ID"), f.db.generatorValue(QStringLiteral("GEN_DOP_STAZKY_CERPANI_ID"), 1));
        draws->setValue(QStringLiteral("ID_STAZKY"), id);
        // Ten draws share a day, so the 200 draws fall on 1 to 20 May.
        draws->setValue(QStringLiteral("DATUM"), QDate(2024, 5, 1 + i / 10));
        draws->setValue(QStringLiteral("ID_MENY"), f.currency);
        draws->setValue(QStringLiteral("KURZ_SKUTECNY"), 1.0);
        // Quantity and price are set one after the other. fuelDrawChanged is called after each
        // with that field's name, so the price rules run once per field.
        for (const auto& [field, value] : {std::pair{"MNOZSTVI_PHM", 100}, std::pair{"CENA_LITR", 39}}) {
            draws->setValue(QString::fromLatin1(field), value);
            settlement.fuelDrawChanged(QString::fromLatin1(field));
        }
        draws->post();
        settlement.recomputeLitresDrawn();
    }
    FbTransaction* transaction = header->transaction();
    {
        // The updates are sent in this order: header, legs and draws, then the driver settlement
        // recomputed from them, then balances. The savepoint is released after all four.
        FbSavepoint savepoint(*transaction, QStringLiteral("KVORO_STAZKA"));
        header->sendUpdates();
        legs->sendUpdates();
        draws->sendUpdates();
        settlement.recomputeDriverSettlement();
        balances->sendUpdates();
        savepoint.release();
    }
    // commitRetaining keeps the transaction open for the change test below, and commitUpdates then
    // clears what the datasets held as pending.
    transaction->commitRetaining();
    for (TMyIBDataSet* set : {header.get(), legs.get(), draws.get(), balances.get()})
        set->commitUpdates();
    // Every leg is stepped through once, as in browsing the stored sheet.
    for (int i = 0; i < legs->recordCount(); ++i)
        legs->setRecNo(i);
    // One leg longer: only that leg and nothing else of the back side waits to be written.
    legs->setRecNo(kLegs / 2);
    legs->edit();
    legs->setValue(QStringLiteral("UJETE_KM_CELKEM"), 60);
    legs->post();
    settlement.recomputeKilometres();
    settlement.recomputeTonnesAndDates();
    // The pending count is read before the header edit is cancelled and the transaction committed.
    const int pending = int(legs->pendingChanges().size());
    header->edit();
    header->cancel();
    // The changed leg is never sent, so this commit stores nothing of it.
    transaction->commit();
    return pending;
}

// Inserts the same legs and draws with prepared statements. Kilometres are fixed at 50 and 40, and
// a draw total of 3900 (100 l at 39) is written directly, with nothing recomputed.
void raw(Fixture& f)
{
    const qint64 id = f.newSheet();
    FbTransaction tx(&f.db);
    tx.start();
    FbStatement leg(&f.db, &tx);
    leg.prepare(
        QStringLiteral("insert into DOP_STAZKY_ZADNI_STRANA (ID_STAZKY, CISLO_RADKU, KAM, DATUM_ODJEZDU, CAS_ODJEZDU, DATUM_PRIJEZDU, "
                       "CAS_PRIJEZDU, NALOZENO_TUN_CELKEM, VYLOZENO_TUN_CELKEM, UJETE_KM_CELKEM, UJETE_KM_S_NAKLADEM) values (:S, :N, "
                       ":K, :D, :T1, :D, :T2, :NAL, :VYL, 50, 40)"));
    for (int i = 0; i < kLegs; ++i) {
        leg.setParameter(QStringLiteral("S"), id);
        leg.setParameter(QStringLiteral("N"), i + 1);
        leg.setParameter(QStringLiteral("K"), QStringLiteral("Místo %1").arg(i));
        leg.setParameter(QStringLiteral("D"), QDate(2024, 5, 1 + i / 20));
        leg.setParameter(QStringLiteral("T1"), QTime(6, 0));
        leg.setParameter(QStringLiteral("T2"), QTime(7, 0));
        leg.setParameter(QStringLiteral("NAL"), i % 4 == 0 ? 10 : 0);
        leg.setParameter(QStringLiteral("VYL"), i % 4 == 3 ? 10 : 0);
        leg.execute();
    }
    FbStatement draw(&f.db, &tx);
    draw.prepare(
        QStringLiteral("insert into DOP_STAZKY_CERPANI (ID_STAZKY, DATUM, ID_MENY, MNOZSTVI_PHM, CENA_LITR, CENA_CELKEM, KURZ_SKUTECNY) "
                       "values (:S, :D, :M, 100, 39, 3900, 1)"));
    for (int i = 0; i < kDraws; ++i) {
        draw.setParameter(QStringLiteral("S"), id);
        draw.setParameter(QStringLiteral("D"), QDate(2024, 5, 1 + i / 10));
        draw.setParameter(QStringLiteral("M"), f.currency);
        draw.execute();
    }
    tx.commit();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    test::TestProgramFolder folder;
    // Records dialogs shown during the runs. Any dialog fails the benchmark.
    test::TestDialogs dialogs;
    auto& out = bench::out();
    Fixture f;
    f.db.connect(test::embeddedParams(test::freshDatabase(folder.path())));
    // The currency is inserted as the home currency, and its ID is given to the settlement.
    f.db.executeImmediate(QStringLiteral("insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY, TUZEMSKA_MENA) values (1, 'CZK', 'T')"));
    f.currency = f.lastId(QStringLiteral("ALL_MENY"));
    f.db.executeImmediate(
        QStringLiteral("insert into DOP_RIDICI (ID_FIRMY, ID_STREDISKA, OSOBNI_CISLO, JMENO, PRIJMENI) values (1, 1, 1, 'Jan', "
                       "'Novák')"));
    f.driver = f.lastId(QStringLiteral("DOP_RIDICI"));
    f.db.executeImmediate(
        QStringLiteral("insert into DOP_VOZIDLA (ID_FIRMY, ID_STREDISKA, CISLO_VOZIDLA, SPZ) values (1, 1, 1, '1AB 2345')"));
    f.vehicle = f.lastId(QStringLiteral("DOP_VOZIDLA"));

    int pending = 0;
    // Three alternating runs of each path. pending holds the value from the last editor run.
    const std::vector<double> ms = bench::timeAlternating(3, {[&] { raw(f); }, [&] { pending = throughDatasets(f); }});
    // ms[0] is the raw time and ms[1] the editor time, so a smaller ratio means a slower editor.
    const double ratio = ms[0] / ms[1];
    out << "trip sheet with " << kLegs << " legs and " << kDraws << " draws:" << Qt::endl;
    out << "  raw insert " << QString::number(ms[0], 'f', 1) << " ms, editor's way " << QString::number(ms[1], 'f', 1) << " ms, ratio "
        << QString::number(ratio, 'f', 3) << " (required at least " << QString::number(kRequired, 'f', 3) << ")" << Qt::endl;
    out << "  legs pending after one changed leg was recomputed: " << pending << Qt::endl;
    // Passing needs the ratio, exactly one pending leg and no dialog shown.
    const bool ok = ratio >= kRequired && pending == 1 && dialogs.shown().isEmpty();
    out << (ok ? "OK" : "FAILED") << Qt::endl;
    return ok ? 0 : 1;
}
