// Trip sheets made in advance for a fleet: 40 vehicles × 22 days, each sheet drawn and committed
// on its own as the generation window makes them (the day claimed, the vehicle's day looked up,
// a number drawn). Against a raw prepared insert of the same rows, each committed on its own, in
// the same run. Every sheet must get a number of its own.

#include "bench/BenchSupport.h"
#include "framework/db/FbClient.h"
#include "framework/db/FbServices.h"
#include "tests/support/TestSupport.h"
#include "trips/TripBatches.h"

#include <QCoreApplication>

using namespace kvoro;

namespace {

constexpr int kVehicles = 40;
constexpr int kDays = 22;
constexpr double kRequired = 1.0 / 3.0;

struct Fixture
{
    FbDatabase db;
    QList<qint64> vehicles;
    qint64 driver = 0;
    int period = 0; // every run fills a period of its own

    QDate nextStart() { return QDate(2024, 1, 1).addDays(kDays * period++); }
};

void generated(Fixture& f)
{
    const QDate start = f.nextStart();
    TripBatches::EmptySheetWriter writer(f.db);
    for (qint64 vehicle : std::as_const(f.vehicles)) {
        TripBatches::VehicleCrew crew;
        crew.vehicle = vehicle;
        crew.driver = f.driver;
        for (int d = 0; d < kDays; ++d)
            writer.insert(crew, start.addDays(d));
    }
}

void raw(Fixture& f)
{
    const QDate start = f.nextStart();
    FbTransaction tx(&f.db);
    FbStatement insert(&f.db, &tx);
    tx.start();
    insert.prepare(QStringLiteral("insert into DOP_STAZKY (EVIDENCNI_CISLO, ID_VOZIDLA_MOTOR, ID_RIDICI1, DATUM_ZACATKU_VYKONU, "
                                  "DATUM_UKONCENI_VYKONU, DATUM_ODJEZDU, DATUM_PRIJEZDU, MOTOHODIN_MECHANISMUS) values "
                                  "(gen_id(GEN_DOP_STAZKY_EVIDENCNI_CISLO, 1), :V, :R, :D, :D, :D, :D, 0)"));
    for (qint64 vehicle : std::as_const(f.vehicles)) {
        for (int d = 0; d < kDays; ++d) {
            tx.startIfNeeded();
            insert.setParameter(QStringLiteral("V"), vehicle);
            insert.setParameter(QStringLiteral("R"), f.driver);
            insert.setParameter(QStringLiteral("D"), start.addDays(d));
            insert.execute();
            tx.commitRetaining();
        }
    }
    tx.commit();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    test::TestProgramFolder folder;
    test::TestDialogs dialogs;
    auto& out = bench::out();
    Fixture f;
    const QString path = test::freshDatabase(folder.path());
    // Each of the 880 sheets commits on its own: with forced writes every commit waits for the
    // disk, and both variants would measure the disk alone.
    FbServiceParams service;
    service.user = QStringLiteral("SYSDBA");
    FbServices(service).setForcedWrites(path, false);
    f.db.connect(test::embeddedParams(path));
    f.db.executeImmediate(
        QStringLiteral("insert into DOP_RIDICI (ID_FIRMY, ID_STREDISKA, OSOBNI_CISLO, JMENO, PRIJMENI) values (1, 1, 1, 'Jan', 'Novák')"));
    f.driver = f.db.selectValue(QStringLiteral("select max(ID) from DOP_RIDICI")).toLongLong();
    for (int v = 0; v < kVehicles; ++v) {
        f.db.executeImmediate(
            QStringLiteral("insert into DOP_VOZIDLA (ID_FIRMY, ID_STREDISKA, SPZ) values (1, 1, '%1AB %2')").arg(v % 10).arg(1000 + v));
        f.vehicles.append(f.db.selectValue(QStringLiteral("select max(ID) from DOP_VOZIDLA")).toLongLong());
    }

    bool failed = false;
    std::vector<double> ms;
    try {
        ms = bench::timeAlternating(3, {[&] { raw(f); }, [&] { generated(f); }});
    } catch (const std::exception& e) {
        out << "failed: " << e.what() << Qt::endl;
        failed = true;
    }
    const int sheets = f.db.selectValue(QStringLiteral("select count(*) from DOP_STAZKY")).toInt();
    const int numbers = f.db.selectValue(QStringLiteral("select count(distinct EVIDENCNI_CISLO) from DOP_STAZKY")).toInt();
    const double ratio = failed ? 0 : ms[0] / ms[1];
    out << "empty trip sheets for " << kVehicles << " vehicles x " << kDays << " days:" << Qt::endl;
    if (!failed)
        out << "  raw insert " << QString::number(ms[0], 'f', 1) << " ms, generated " << QString::number(ms[1], 'f', 1) << " ms, ratio "
            << QString::number(ratio, 'f', 3) << " (required at least " << QString::number(kRequired, 'f', 3) << ")" << Qt::endl;
    out << "  sheets " << sheets << ", distinct numbers " << numbers << Qt::endl;
    const bool ok = !failed && ratio >= kRequired && sheets == 6 * kVehicles * kDays && numbers == sheets && dialogs.shown().isEmpty();
    out << (ok ? "OK" : "FAILED") << Qt::endl;
    return ok ? 0 : 1;
}
