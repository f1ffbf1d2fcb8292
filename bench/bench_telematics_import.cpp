// A vehicle tracking export of 2 000 trips imported into a new trip sheet and saved: the file
// read, the short trips folded, every leg put into the back side with the editor's new-row rules,
// then the sheet saved with all its legs. Against raw prepared inserts of the same sheet and the
// same legs committed at once, in the same run.

#include "app/AppForms.h"
#include "app/TDMMain.h"
#include "app/TaMainForm.h"
#include "bench/BenchClient.h"
#include "bench/BenchSupport.h"
#include "framework/db/TMyIBDataSet.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TripFixture.h"
#include "trips/TdStazkyEditAForm.h"
#include "trips/TelematicsImport.h"
#include "trips/TelematicsTripImport.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPointer>

using namespace kvoro;

namespace {
// Number of trips generated. It is compared with read.trips.size() at the end, so the reader must
// keep every trip line and drop the header lines and the closing total line.
constexpr int kTrips = 2000;

// Trips every 40 minutes from 1.4.2024 6:00, one in six a stop of less than 5 km.
QByteArray exportFile()
{
    QByteArray text = "Jízdy vozidla\r\nZačátek;Konec;Trasa;Řidič;;Doba;Rychlost;Vzdálenost;Tachometr\r\n";
    QDateTime start(QDate(2024, 4, 1), QTime(6, 0));
    qint64 odometerTenths = 1000000;
    for (int i = 0; i < kTrips; ++i) {
        // Distance in tenths of a kilometre. Every sixth trip (i % 6 == 5) gets 1.0 to 4.6 km: i =
        // 5 gives 10 + 5 = 15 tenths, which is 1.5 km. The others get 6.0 to 75.9 km: i = 0 gives
        // 60 tenths.
        const qint64 kmTenths = i % 6 == 5 ? 10 + i % 37 : 60 + (i * 37) % 700;
        // The odometer accumulates from 1000000 tenths. The raw sheet uses the same value as its
        // starting count.
        odometerTenths += kmTenths;
        // Each trip lasts 30 minutes 17 seconds and the next one starts 40 minutes after the
        // previous start, so trips never overlap.
        const QDateTime end = start.addSecs(30 * 60 + 17);
        auto stamp = [](const QDateTime& t) { return t.toString(QStringLiteral("d.M.yyyy H:mm:ss")).toLatin1(); };
        // Tenths are written with a decimal comma, so 15 tenths becomes "1,5". The fifth field is
        // left empty.
        text += stamp(start) + ';' + stamp(end) + ";Misto " + QByteArray::number(i) + " > Misto " + QByteArray::number(i + 1)
                + ";Novak;;0:30;60;" + QByteArray::number(kmTenths / 10) + ',' + QByteArray::number(kmTenths % 10) + ';'
                + QByteArray::number(odometerTenths / 10) + ',' + QByteArray::number(odometerTenths % 10) + "\r\n";
        start = start.addSecs(40 * 60);
    }
    // A closing total line with empty fields ends the export.
    return text + "Celkem;;;;;;;;\r\n";
}
} // namespace

int main(int argc, char* argv[])
{
    // An unset platform defaults to offscreen, so the editor can be shown without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::LoggedInClient client;
    // The benchmark exits with 1 when the client cannot log in.
    if (!client.loggedIn())
        return 1;
    FbDatabase& db = client.database();
    const test::TripFixture fixture(db);
    const qint64 vehicle = fixture.vehicle;
    const qint64 state = fixture.state;
    const qint64 driver = fixture.driver;
    // The sheet starts where the file's first trip does; the vehicle proposes its driver.
    db.executeImmediate(QStringLiteral("update DOP_VOZIDLA set STAV_TACHOMETRU = 0, ID_RIDIC = %1 where ID = %2").arg(driver).arg(vehicle));

    const QByteArray content = exportFile();
    const QString file = client.folder().path() + QStringLiteral("/Jizdy.csv");
    {
        QFile out(file);
        // importFile reads from a path, so the export is written to disk first. A failed open or a
        // short write ends the run with 1.
        if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size())
            return 1;
    }
    // The file is parsed and folded once, outside the timing. The raw path inserts exactly these
    // legs, and the import must produce the same count, rows.size().
    const TelematicsFile read = readTelematicsFile(content);
    const QList<TelematicsTrip> rows = foldShortTelematicsTrips(read.trips);

    // The same sheet and legs through two prepared inserts, committed once.
    auto raw = [&] {
        FbTransaction tx(&db);
        tx.start();
        FbStatement sheet(&db, &tx);
        sheet.prepare(QStringLiteral("insert into DOP_STAZKY (ID_VOZIDLA_MOTOR, ID_RIDICI1, DATUM_ZACATKU_VYKONU, DATUM_ODJEZDU, "
                                     "CAS_ODJEZDU, DATUM_PRIJEZDU, CAS_PRIJEZDU, POCITADLO_KM_PRED, POCITADLO_KM_PO, POCITADLO_KM_ROZDIL) "
                                     "values (:V, :R, :D, :D, :T, :DP, :TP, :PRED, :PO, :ROZDIL) returning ID"));
        sheet.setParameter(QStringLiteral("V"), vehicle);
        sheet.setParameter(QStringLiteral("R"), driver);
        sheet.setParameter(QStringLiteral("D"), read.trips.first().start.date());
        sheet.setParameter(QStringLiteral("T"), read.trips.first().start.time());
        sheet.setParameter(QStringLiteral("DP"), read.trips.last().end.date());
        sheet.setParameter(QStringLiteral("TP"), read.trips.last().end.time());
        sheet.setParameter(QStringLiteral("PRED"), QVariant::fromValue(Decimal(1000000, 1)));
        sheet.setParameter(QStringLiteral("PO"), QVariant::fromValue(read.trips.last().odometer));
        sheet.setParameter(QStringLiteral("ROZDIL"), QVariant::fromValue(read.trips.last().odometer - Decimal(1000000, 1)));
        // The ID returned by the sheet insert links every leg inserted below.
        const QVariant id = sheet.execute().value(QStringLiteral("ID"));
        FbStatement leg(&db, &tx);
        leg.prepare(
            QStringLiteral("insert into DOP_STAZKY_ZADNI_STRANA (ID_STAZKY, CISLO_RADKU, ODKUD, KAM, ID_STATY, DATUM_ODJEZDU, "
                           "CAS_ODJEZDU, DATUM_PRIJEZDU, CAS_PRIJEZDU, UJETE_KM_CELKEM, UJETE_KM_S_NAKLADEM) values (:S, :N, :ODKUD, "
                           ":KAM, :STAT, :DO, :CO, :DP, :CP, :KM, 0)"));
        int number = 0;
        for (const TelematicsTrip& trip : rows) {
            leg.setParameter(QStringLiteral("S"), id);
            // Line numbers run from 1 in the folded order.
            leg.setParameter(QStringLiteral("N"), ++number);
            leg.setParameter(QStringLiteral("ODKUD"), trip.from);
            leg.setParameter(QStringLiteral("KAM"), trip.to);
            leg.setParameter(QStringLiteral("STAT"), state);
            leg.setParameter(QStringLiteral("DO"), trip.start.date());
            leg.setParameter(QStringLiteral("CO"), trip.start.time());
            leg.setParameter(QStringLiteral("DP"), trip.end.date());
            leg.setParameter(QStringLiteral("CP"), trip.end.time());
            leg.setParameter(QStringLiteral("KM"), QVariant::fromValue(trip.km));
            leg.execute();
        }
        tx.commit();
    };
    // Counts the runs whose import and save both succeeded.
    int saved = 0;
    auto importAndSave = [&] {
        // Each run gets a fresh editor in new mode. The QPointer is used to delete it at the end
        // of the run.
        QPointer<TdStazkyEditAForm> editor = new TdStazkyEditAForm;
        editor->TypEditace = EditMode::New;
        editor->show();
        // Pending events are handled after the form is shown and again after the vehicle is
        // chosen, so the import starts on a form that has processed both.
        QCoreApplication::processEvents();
        auto* box = editor->findChild<QComboBox*>(QStringLiteral("cbID_VOZIDLA_MOTOR"));
        // The vehicle is chosen by its ID stored as item data. Its driver was set on the vehicle
        // above.
        box->setCurrentIndex(box->findData(vehicle));
        QCoreApplication::processEvents();
        // The conditions short-circuit: the save is attempted only when the import succeeded and
        // the back side holds exactly as many legs as the folded rows.
        if (TelematicsTripImport::importFile(*editor, file) && editor->IBDataZadniStrana()->recordCount() == rows.size()
            && editor->Ulozit())
            ++saved;
        // The changed flag is cleared whether or not the save succeeded, before the form is
        // deleted.
        editor->Zmeneno = false;
        delete editor.data();
    };
    // Three runs of each path. ms[0] is the raw time and ms[1] the import time.
    const std::vector<double> ms = bench::timeAlternating(3, {raw, importAndSave});
    auto& out = bench::out();
    out << "trips in the file: " << read.trips.size() << ", legs after folding: " << rows.size() << Qt::endl;
    out << "raw insert: " << QString::number(ms[0], 'f', 1) << " ms" << Qt::endl;
    out << "import and save: " << QString::number(ms[1], 'f', 1) << " ms, ratio " << QString::number(ms[1] / ms[0], 'f', 2) << Qt::endl;
    // This counts every leg in the table, written by both paths.
    const int stored = db.selectValue(QStringLiteral("select count(*) from DOP_STAZKY_ZADNI_STRANA")).toInt();
    // Three raw runs and three saved imports each store rows.size() legs, hence 6 * rows.size().
    // If folding left 1 800 legs, 10 800 rows are expected.
    const bool ok = read.trips.size() == kTrips && saved == 3 && stored == 6 * rows.size();
    out << "saved " << saved << ", legs stored " << stored << Qt::endl;
    // The last message shown by the client is printed only on failure, to explain it.
    if (!ok && !client.dialogs().messages().isEmpty())
        out << "last message: " << client.dialogs().messages().constLast() << Qt::endl;
    out << (ok ? "OK" : "WRONG") << Qt::endl;
    return ok ? 0 : 1;
}
