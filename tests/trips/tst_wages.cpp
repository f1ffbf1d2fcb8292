/*
 * Drives trip-sheet generation, fuel re-pricing, wage templates, wage settings, monthly wages and
 * worked hours through their windows, then checks what the windows show and the rows they store.
 * initTestCase builds a fresh embedded database and workstation, makes the station the form host,
 * and seeds currencies, a tariff, two drivers, vehicle kinds, four vehicles and two activities
 * whose IDs the tests reuse. init empties the sheet, generation, wage and wage-settings tables and
 * the recorded dialogs before each test, so the seeded rows persist across tests. cleanup closes
 * every top-level window and deletes it at once. The helpers insert sheets and back-side rows by
 * SQL and read the newest ID back.
 */
#include "framework/db/Decimal.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/grid/DataGrid.h"
#include "framework/grid/GridModel.h"
#include "framework/report/ReportRenderer.h"
#include "framework/report/TSabPrint.h"
#include "framework/routines/ValueEdits.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Typing.h"
#include "tests/support/Workstation.h"
#include "trips/TdGenerovaniStazekForm.h"
#include "trips/TdHodinyFiltrFrm.h"
#include "trips/TdMzdy2Form.h"
#include "trips/TdMzdyFiltrForm.h"
#include "trips/TdMzdyNastaveniForm.h"
#include "trips/TdPreceneniCerpaniForm.h"
#include "trips/TdPredlohyMezd2FiltrFrm.h"
#include "trips/TdPredlohyMezdForm.h"
#include "trips/TdStazkyEditAForm.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <memory>

using namespace kvoro;
using test::numberOf;
using test::retype;
using test::settleEvents;

// Trip sheets made in advance, fuel re-priced for a period and the wage bases, driven through
// their windows on an embedded database.
class TstWages : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TestProgramFolder> m_folder;
    // Shown messages are checked by text through showed() and messages(); init clears them so a
    // message from an earlier test cannot satisfy a later check.
    std::unique_ptr<test::TestDialogs> m_dialogs;
    std::unique_ptr<test::Workstation> m_station;
    // Kept so cleanupTestCase can put back the host that was active before the station replaced
    // it.
    FormHost* m_previousHost = nullptr;
    // IDs of the seeded master rows, set once in initTestCase; init never deletes those tables, so
    // the IDs stay valid in every test.
    qint64 m_czk = 0, m_eur = 0, m_novak = 0, m_svoboda = 0;
    qint64 m_truck = 0, m_van = 0, m_trailer = 0, m_retired = 0;
    qint64 m_timeRate = 0, m_pieceRate = 0;

    FbDatabase& db() { return m_station->db(); }
    void exec(const QString& sql) { db().executeImmediate(sql); }
    QVariant value(const QString& sql) { return db().selectValue(sql); }
    // Returns the highest ID, so it names the row just inserted only while each insert gets a
    // larger ID than any before; on an empty relation the null result becomes 0 through
    // toLongLong.
    qint64 lastId(const char* relation)
    {
        return value(QStringLiteral("select max(ID) from %1").arg(QLatin1String(relation))).toLongLong();
    }

    // With WA_DeleteOnClose, the close in cleanup also frees the window; settleEvents lets the
    // loading done on show finish before the caller reads the window.
    template <typename Window>
    Window* open(Window* window)
    {
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        settleEvents();
        return window;
    }

    // The editor is put in edit mode on an existing sheet before it is shown, so it loads that
    // record rather than starting a new one.
    TdStazkyEditAForm* openSheet(qint64 id)
    {
        auto* editor = new TdStazkyEditAForm;
        editor->TypEditace = EditMode::Edit;
        editor->idRecord = id;
        return open(editor);
    }

    // Inserts a sheet with Novák as first driver. Each "yyyy-MM-dd hh:mm" string is cast to a
    // timestamp and split into the date and time columns. With no odometerAfter, both odometer
    // columns stay null; otherwise the reading before is 1000. Fuel is always 100 before and 200
    // after. Example: ("2024-05-06 06:00", "2024-05-06 18:00", "1300") stores 6 May 06:00 to 6 May
    // 18:00 with 1000 → 1300 km. A zero mate stores a null co-driver.
    qint64 sheet(qint64 vehicle, const char* departure, const char* arrival, const char* odometerAfter, qint64 mate = 0)
    {
        exec(QStringLiteral(
                 "insert into DOP_STAZKY (ID_VOZIDLA_MOTOR, ID_RIDICI1, ID_RIDICI2, DATUM_ODJEZDU, CAS_ODJEZDU, DATUM_PRIJEZDU, "
                 "CAS_PRIJEZDU, POCITADLO_KM_PRED, POCITADLO_KM_PO, STAV_PHM_PRED, STAV_PHM_PO) values (%1, %2, %3, "
                 "cast(cast('%4' as timestamp) as date), cast(cast('%4' as timestamp) as time), cast(cast('%5' as timestamp) as date), "
                 "cast(cast('%5' as timestamp) as time), %6, %7, 100, 200)")
                 .arg(vehicle)
                 .arg(m_novak)
                 .arg(mate ? QString::number(mate) : QStringLiteral("null"))
                 .arg(QLatin1String(departure), QLatin1String(arrival))
                 .arg(odometerAfter ? QStringLiteral("1000") : QStringLiteral("null"),
                      odometerAfter ? QString::fromLatin1(odometerAfter) : QStringLiteral("null")));
        return lastId("DOP_STAZKY");
    }

    // Adds a back-side row numbered 1, Praha to Brno, for the given activity (0 stores null).
    // extra is split at '|': the part before goes into the column list and the part after into the
    // values. For example, ", DOBA_PRERUSENI|, 0.5" adds the column DOBA_PRERUSENI with the value
    // 0.5, and an empty extra adds nothing. The argument order is fixed: sheetId, activity,
    // from/to and the two parts fill %1 to %6 in turn.
    void leg(qint64 sheetId, qint64 activity, const char* from, const char* to, const char* extra = "")
    {
        exec(QStringLiteral("insert into DOP_STAZKY_ZADNI_STRANA (ID_STAZKY, CISLO_RADKU, ODKUD, KAM, ID_CINNOSTI, DATUM_ODJEZDU, "
                            "CAS_ODJEZDU, DATUM_PRIJEZDU, CAS_PRIJEZDU%5) values (%1, 1, 'Praha', 'Brno', %2, "
                            "cast(cast('%3' as timestamp) as date), cast(cast('%3' as timestamp) as time), "
                            "cast(cast('%4' as timestamp) as date), cast(cast('%4' as timestamp) as time)%6)")
                 .arg(sheetId)
                 .arg(activity ? QString::number(activity) : QStringLiteral("null"))
                 .arg(QLatin1String(from), QLatin1String(to))
                 .arg(QString::fromLatin1(extra).section(QLatin1Char('|'), 0, 0), QString::fromLatin1(extra).section(QLatin1Char('|'), 1)));
    }

    // Fills the period through the keyboard, as a user would, so the window's own field handling
    // runs on the typed text.
    void generationDates(TdGenerovaniStazekForm* window, const QString& from, const QString& to, const QString& days)
    {
        retype(window->EditOd(), from);
        retype(window->EditDo(), to);
        // The boxes are clicked until they show the wanted days ("1111100" Monday first).
        for (int d = 1; d <= 7; ++d) {
            QCheckBox* box = window->day(d);
            // days.at(d - 1) is the wanted state of day(d). A box is pressed only when its state
            // differs, so for "0000010" Saturday ends checked and every other box ends unchecked,
            // whatever the window showed first.
            if (box->isChecked() != (days.at(d - 1) == QLatin1Char('1'))) {
                box->setFocus();
                QTest::keyClick(box, Qt::Key_Space);
            }
        }
    }

private slots:
    // The station folder must exist before the Workstation is built in it. The host is switched
    // afterwards, so windows opened from here on use the test station.
    void initTestCase()
    {
        m_folder = std::make_unique<test::TestProgramFolder>();
        m_dialogs = std::make_unique<test::TestDialogs>();
        const QString station = m_folder->filePath(QStringLiteral("station"));
        QDir().mkpath(station);
        m_station = std::make_unique<test::Workstation>(test::embeddedParams(test::freshDatabase(m_folder->path())), station);
        m_previousHost = FormHost::instance();
        FormHost::setInstance(m_station.get());

        // Only CZK is flagged as the home currency ('T'); the repricing test relies on this to
        // leave the EUR draw alone.
        exec(QStringLiteral("insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY, TUZEMSKA_MENA) values (1, 'CZK', 'T')"));
        m_czk = lastId("ALL_MENY");
        exec(QStringLiteral("insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY) values (2, 'EUR')"));
        m_eur = lastId("ALL_MENY");
        // Tariff class 5 at 150 is Novák's rate; the hourly wage templates and the surcharge hours
        // in the monthly wage are priced from it.
        exec(QStringLiteral("insert into DOP_MZDOVE_TARIFY (TARIFNI_TRIDA, SAZBA) values (5, 150)"));
        const qint64 tariff = lastId("DOP_MZDOVE_TARIFY");
        exec(QStringLiteral("insert into DOP_RIDICI (ID_FIRMY, ID_STREDISKA, OSOBNI_CISLO, JMENO, PRIJMENI, ID_MZDOVE_TARIFY, MZDA_ZAKLAD, "
                            "DAT_NASTUPU) values (1, 1, 11, 'Jan', 'Novák', %1, 20000, '2020-01-01')")
                 .arg(tariff));
        m_novak = lastId("DOP_RIDICI");
        // Svoboda has no tariff and left on 30 April 2024, so the May wage computation must leave
        // him out.
        exec(QStringLiteral("insert into DOP_RIDICI (ID_FIRMY, ID_STREDISKA, OSOBNI_CISLO, JMENO, PRIJMENI, MZDA_ZAKLAD, DAT_NASTUPU, "
                            "DAT_ODCHODU) values (1, 1, 12, 'Petr', 'Svoboda', 18000, '2020-01-01', '2024-04-30')"));
        m_svoboda = lastId("DOP_RIDICI");
        exec(QStringLiteral("insert into DOP_DRUHY_VOZIDEL (CISLO_DRUHU, NAZEV_DRUHU, ZARAZENI) values (1, 'Tahač', 'M')"));
        const qint64 motor = lastId("DOP_DRUHY_VOZIDEL");
        exec(QStringLiteral("insert into DOP_DRUHY_VOZIDEL (CISLO_DRUHU, NAZEV_DRUHU, ZARAZENI) values (2, 'Návěs', 'P')"));
        const qint64 towed = lastId("DOP_DRUHY_VOZIDEL");
        // Group KAM bills a 10 % share of invoicing; the truck belongs to it, and
        // wagesByShareOfInvoicing derives its share from it.
        exec(QStringLiteral("insert into DOP_SKUPINY_VOZIDEL (KOD, PODIL_NA_FAKTURACI) values ('KAM', 10)"));
        exec(QStringLiteral("insert into DOP_VOZIDLA (ID_FIRMY, ID_STREDISKA, SPZ, ID_DRUH_VOZIDLA, STAV_TACHOMETRU, AKT_STAV_NADRZE) "
                            "values (1, 1, '3CD 4567', %1, 0, 0)")
                 .arg(towed));
        m_trailer = lastId("DOP_VOZIDLA");
        // The truck is the only motor vehicle ('M') that has a driver. It carries the trailer as
        // its usual towed vehicle and a driving surcharge of 5, which adds to the hourly rate in
        // the wage templates.
        exec(QStringLiteral("insert into DOP_VOZIDLA (ID_FIRMY, ID_STREDISKA, SPZ, ID_DRUH_VOZIDLA, STAV_TACHOMETRU, AKT_STAV_NADRZE, "
                            "ID_RIDIC, ID_VOZIDLA_PRIP, SKUPINA_VOZIDEL, PRIPLATEK_ZA_RIZENI) values (1, 1, '1AB 2345', %1, 1000, 50, %2, "
                            "%3, 'KAM', 5)")
                 .arg(motor)
                 .arg(m_novak)
                 .arg(m_trailer));
        m_truck = lastId("DOP_VOZIDLA");
        // The van has no kind and no driver; generation lists it but reports the missing driver
        // and makes no sheet for it.
        exec(QStringLiteral("insert into DOP_VOZIDLA (ID_FIRMY, ID_STREDISKA, SPZ, STAV_TACHOMETRU) values (1, 1, '2BC 3456', 0)"));
        m_van = lastId("DOP_VOZIDLA");
        // Flagged deleted, so generation must not list it even though it has a driver.
        exec(QStringLiteral("insert into DOP_VOZIDLA (ID_FIRMY, ID_STREDISKA, SPZ, ID_RIDIC, FLAGDEL) values (1, 1, '0XX 0000', %1, 'T')")
                 .arg(m_novak));
        m_retired = lastId("DOP_VOZIDLA");
        // Time-rate activity: 10 per hour on top of the tariff, and the vehicle's driving
        // surcharge applies because of the 'T' flag.
        exec(QStringLiteral("insert into DOP_CINNOSTI (DRUH_MZDY, JEDNOTKA, NAZEV, PRIPLATEK_ZA_HODINU, PRIPLATEK_ZA_RIZENI) values "
                            "('Časová', 'hod', 'Řízení', 10, 'T')"));
        m_timeRate = lastId("DOP_CINNOSTI");
        // Piece-rate activity priced at 2.5 per km driven.
        exec(QStringLiteral("insert into DOP_CINNOSTI (DRUH_MZDY, JEDNOTKA, NAZEV, SAZBA_UKOL) values ('Úkolová', 'km', 'Rozvoz', 2.5)"));
        m_pieceRate = lastId("DOP_CINNOSTI");
    }

    // Clears only the rows the tests make. Drivers, vehicles, currencies and activities stay from
    // initTestCase.
    void init()
    {
        for (const char* relation : {"DOP_STAZKY", "DOP_STAZKY_GENEROVANI", "DOP_MZDY_2", "DOP_MZDY_NASTAVENI"})
            exec(QStringLiteral("delete from %1").arg(QLatin1String(relation)));
        m_dialogs->clear();
    }

    // close() on each window schedules its deletion through WA_DeleteOnClose. Sending
    // DeferredDelete now runs those deletions before the next test, so no window or its data set
    // survives into it.
    void cleanup()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The previous host is restored before the station is destroyed, so the host never refers to a
    // deleted station. The folder goes last because the database lives in it.
    void cleanupTestCase()
    {
        FormHost::setInstance(m_previousHost);
        m_station.reset();
        m_dialogs.reset();
        m_folder.reset();
    }

    // The window offers the motor vehicles in use with their usual trailer and driver; trailers
    // and retired vehicles are not generated for.
    void generationListsMotorVehiclesInUse()
    {
        auto* window = open(new TdGenerovaniStazekForm);
        QTableWidget* grid = window->Grid();
        // Two rows: the truck and the van. The trailer (kind 'P') and the vehicle flagged deleted
        // are left out.
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("1AB 2345"));
        QCOMPARE(grid->item(1, 0)->text(), QStringLiteral("2BC 3456"));
        // Column 1 offers the towed vehicle and column 2 the driver, preset from the truck's own
        // ID_VOZIDLA_PRIP and ID_RIDIC.
        QCOMPARE(static_cast<QComboBox*>(grid->cellWidget(0, 1))->currentText(), QStringLiteral("3CD 4567"));
        QCOMPARE(static_cast<QComboBox*>(grid->cellWidget(0, 2))->currentText(), QStringLiteral("Novák Jan"));
        // Every listed vehicle starts selected, so pressing the button generates for both without
        // choosing.
        QCOMPARE(grid->selectionModel()->selectedRows().size(), 2);
        QVERIFY(window->day(5)->isChecked() && !window->day(6)->isChecked() && !window->day(7)->isChecked());
        // The Monday box is bold and the Saturday box is not.
        QVERIFY(window->day(1)->font().bold() && !window->day(6)->font().bold());
    }

    void generation_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("days");
        QTest::addColumn<int>("sheets");
        // Expected counts follow from the calendar. 6 May 2024 is a Monday, so two
        // Monday-to-Friday weeks give 10 sheets. May 2024 has four Saturdays (4, 11, 18, 25), and
        // 8 May is a Wednesday (3).
        QTest::addColumn<int>("weekday"); // every sheet's, 0 any
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("two weeks of working days") << "6.5.2024" << "19.5.2024" << "1111100" << 10 << 0 << "Vytváření předloh stazek bylo dokončeno";
        QTest::newRow("Saturdays only") << "1.5.2024" << "31.5.2024" << "0000010" << 4 << 6 << "Vytváření předloh stazek bylo dokončeno";
        QTest::newRow("one day") << "8.5.2024" << "8.5.2024" << "1111111" << 1 << 3 << "Vytváření předloh stazek bylo dokončeno";
        QTest::newRow("reversed period") << "19.5.2024" << "6.5.2024" << "1111100" << 0 << 0 << "Datum do nesmí být před datem od.";
        QTest::newRow("no day") << "6.5.2024" << "19.5.2024" << "0000000" << 0 << 0 << "Není vybrán žádný den.";
        QTest::newRow("no end") << "6.5.2024" << "" << "1111100" << 0 << 0 << "Období musí být zadáno";
        // clang-format on
    }

    // Sheets of the chosen weekdays, empty but for the vehicle, its trailer, the crew and the
    // day; a period or choice that cannot be generated says why and makes nothing.
    void generation()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, days);
        QFETCH(int, sheets);
        QFETCH(int, weekday);
        QFETCH(QString, message);
        auto* window = open(new TdGenerovaniStazekForm);
        generationDates(window, from, to, days);
        // Pressed through the button so the window's own checks run and show their message;
        // calling generovat directly would skip them.
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("BtnGenerovat")), Qt::LeftButton);
        settleEvents();
        // On failure, every message shown so far is joined into the report to tell which check
        // failed.
        QVERIFY2(m_dialogs->showed(message), qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
        QCOMPARE(value(QStringLiteral("select count(*) from DOP_STAZKY where ID_VOZIDLA_MOTOR = %1").arg(m_truck)).toInt(), sheets);
        // No sheet is made for any other vehicle: the van has no driver.
        QCOMPARE(value(QStringLiteral("select count(*) from DOP_STAZKY where ID_VOZIDLA_MOTOR <> %1").arg(m_truck)).toInt(), 0);
        // Rows expected to fail have nothing more to check.
        if (sheets == 0)
            return;
        // The vehicle without a driver is named and stays selected for a second press.
        QVERIFY(m_dialogs->showed(QStringLiteral("Vozidlo 2BC 3456 nemá zadaného řidiče")));
        // Of the two selected rows, only the van (row 1) stays selected after the run, ready for a
        // second press once a driver is set.
        QCOMPARE(window->Grid()->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(window->Grid()->selectionModel()->selectedRows().value(0).row(), 1);
        const auto rows = db().selectRows(QStringLiteral(
            "select DATUM_ODJEZDU, DATUM_PRIJEZDU, DATUM_ZACATKU_VYKONU, DATUM_UKONCENI_VYKONU, CAS_ODJEZDU, POCITADLO_KM_PRED, "
            "STAV_PHM_PRED, ID_VOZIDLA_PRIP1, ID_RIDICI1, ID_RIDICI2, EVIDENCNI_CISLO from DOP_STAZKY order by DATUM_ODJEZDU"));
        QSet<int> numbers;
        for (const QVariantList& row : rows) {
            const QDate day = row.value(0).toDate();
            // Weekday 0 accepts any working day, Monday 1 to Friday 5.
            QVERIFY(weekday == 0 ? day.dayOfWeek() <= 5 : day.dayOfWeek() == weekday);
            QCOMPARE(row.value(1).toDate(), day);
            QCOMPARE(row.value(2).toDate(), day);
            QCOMPARE(row.value(3).toDate(), day);
            // Departure time, odometer before and fuel before stay empty; the editor proposes the
            // readings later, as sheetMadeInAdvanceProposesReadings shows.
            QVERIFY(row.value(4).isNull() && row.value(5).isNull() && row.value(6).isNull());
            QCOMPARE(row.value(7).toLongLong(), m_trailer);
            QCOMPARE(row.value(8).toLongLong(), m_novak);
            QVERIFY(row.value(9).isNull());
            numbers.insert(row.value(10).toInt());
        }
        // Each sheet gets its own record number, so the count of distinct numbers equals the count
        // of sheets.
        QCOMPARE(numbers.size(), sheets);
    }

    // A second run over the same period passes over the days already made; a co-driver chosen
    // for this run goes onto its sheets only.
    void secondRunMakesOnlyMissingDays()
    {
        // A stored sheet on Tuesday 7 May leaves four of the five working days from 6 to 10 May to
        // generate.
        sheet(m_truck, "2024-05-07 06:00", "2024-05-07 18:00", "1200");
        auto* window = open(new TdGenerovaniStazekForm);
        // Column 3 is the co-driver. Its item data is the driver ID, so findData with Svoboda's ID
        // selects him.
        auto* mate = static_cast<QComboBox*>(window->Grid()->cellWidget(0, 3));
        mate->setCurrentIndex(mate->findData(m_svoboda));
        generationDates(window, QStringLiteral("6.5.2024"), QStringLiteral("10.5.2024"), QStringLiteral("1111100"));
        QCOMPARE(window->generovat(), 4);
        // Run again over the same period, every day already has a sheet and nothing is made.
        QCOMPARE(window->generovat(), 0);
        QCOMPARE(value(QStringLiteral("select count(*) from DOP_STAZKY where ID_VOZIDLA_MOTOR = %1").arg(m_truck)).toInt(), 5);
        // Only the four new sheets carry the co-driver; the existing 7 May sheet was made without
        // one.
        QCOMPARE(value(QStringLiteral("select count(*) from DOP_STAZKY where ID_RIDICI2 = %1").arg(m_svoboda)).toInt(), 4);
        QCOMPARE(value(QStringLiteral("select count(*) from DOP_STAZKY where DATUM_ODJEZDU = '2024-05-07'")).toInt(), 1);
    }

    // "Přerušit" stops the run once the sheet being made is stored; the vehicle stays selected.
    void cancelStopsAfterTheSheetBeingMade()
    {
        auto* window = open(new TdGenerovaniStazekForm);
        generationDates(window, QStringLiteral("6.5.2024"), QStringLiteral("17.5.2024"), QStringLiteral("1111100"));
        auto* cancel = window->findChild<QPushButton*>(QStringLiteral("BtnPrerusit"));
        // The cancel button is enabled only while a run is going.
        QVERIFY(!cancel->isEnabled());
        // A zero-delay timer fires only when the event loop next runs. Here that happens inside
        // generovat while it processes events, so the click lands during the run, after the first
        // sheet is stored.
        QTimer::singleShot(0, cancel, [cancel] { QTest::mouseClick(cancel, Qt::LeftButton); });
        QCOMPARE(window->generovat(), 1);
        QVERIFY(m_dialogs->showed(QStringLiteral("Vytváření předloh stazek bylo přerušeno. Vytvořeno stazek: 1.")));
        QCOMPARE(value(QStringLiteral("select count(*) from DOP_STAZKY")).toInt(), 1);
        // Cancelling leaves both rows selected, since neither vehicle was finished.
        QCOMPARE(window->Grid()->selectionModel()->selectedRows().size(), 2);
        QVERIFY(!cancel->isEnabled());
    }

    // A sheet made in advance opens with the readings of the latest sheet that has them, not
    // with the vehicle's own reading past the empty sheets before it.
    void sheetMadeInAdvanceProposesReadings()
    {
        // The only sheet with readings, on 3 May, ends at 12620 km and 200 fuel, while the truck's
        // own counter is still 1000.
        sheet(m_truck, "2024-05-03 06:00", "2024-05-03 18:30", "12620");
        auto* window = open(new TdGenerovaniStazekForm);
        generationDates(window, QStringLiteral("6.5.2024"), QStringLiteral("7.5.2024"), QStringLiteral("1111100"));
        QCOMPARE(window->generovat(), 2);
        const qint64 second = value(QStringLiteral("select ID from DOP_STAZKY where DATUM_ODJEZDU = '2024-05-07'")).toLongLong();
        auto* editor = openSheet(second);
        // The 7 May sheet proposes the 3 May readings even though the 6 May sheet lies between
        // them, because that sheet has no readings.
        QCOMPARE(numberOf(editor->IBDataEdit()->value(QStringLiteral("POCITADLO_KM_PRED"))), 12620.0);
        QCOMPARE(numberOf(editor->IBDataEdit()->value(QStringLiteral("STAV_PHM_PRED"))), 200.0);
        // A stored sheet keeps the readings it has.
        const qint64 stored = value(QStringLiteral("select ID from DOP_STAZKY where DATUM_ODJEZDU = '2024-05-03'")).toLongLong();
        auto* other = openSheet(stored);
        // A sheet whose readings are stored shows them unchanged: 1000, as the sheet helper wrote.
        QCOMPARE(numberOf(other->IBDataEdit()->value(QStringLiteral("POCITADLO_KM_PRED"))), 1000.0);
    }

    void repricing_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");
        // 40.5 l × 35.125 = 1422.5625, stored to three places as 1422.563. A row that is rejected
        // keeps the old 40.5 × 30 = 1215.
        QTest::addColumn<double>("total"); // of the May draw in CZK
        // clang-format off
        QTest::newRow("price with a comma") << "1.5.2024" << "31.5.2024" << "35,125" << "Přecenění bylo provedeno. Přeceněných čerpání: 1." << 1422.563;
        QTest::newRow("price with a point") << "1.5.2024" << "31.5.2024" << "35.125" << "Přecenění bylo provedeno" << 1422.563;
        QTest::newRow("reversed period") << "31.5.2024" << "1.5.2024" << "35,125" << "Datum do nesmí být před datem od." << 1215.0;
        QTest::newRow("no start") << "" << "31.5.2024" << "35,125" << "Období musí být zadáno" << 1215.0;
        QTest::newRow("price zero") << "1.5.2024" << "31.5.2024" << "0" << "Cena musí být větší než nula." << 1215.0;
        QTest::newRow("price negative") << "1.5.2024" << "31.5.2024" << "-5" << "Cena musí být větší než nula." << 1215.0;
        QTest::newRow("no price") << "1.5.2024" << "31.5.2024" << "" << "Cena musí být zadána" << 1215.0;
        QTest::newRow("price of four places") << "1.5.2024" << "31.5.2024" << "35,1255" << "Cena může mít nejvýše 3 desetinná místa." << 1215.0;
        // clang-format on
    }

    // One price per litre on the home-currency draws of the period, exact to the third place; the
    // cash draw's settlement follows it; other currencies and other periods stay.
    void repricing()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, price);
        QFETCH(QString, message);
        QFETCH(double, total);
        const qint64 may = sheet(m_truck, "2024-05-06 06:00", "2024-05-06 18:00", "1300");
        const qint64 april = sheet(m_truck, "2024-04-29 06:00", "2024-04-29 18:00", "1100");
        // The May CZK draw: 40.5 l at 30 = 1215, both in its currency and in CZK. This is the only
        // row the re-pricing may change.
        exec(QStringLiteral("insert into DOP_STAZKY_CERPANI (ID_STAZKY, MNOZSTVI_PHM, ID_MENY, CENA_LITR, CENA_CELKEM, CENA_TUZEM_CELKEM) "
                            "values (%1, 40.5, %2, 30, 1215, 1215)")
                 .arg(may)
                 .arg(m_czk));
        // A May EUR draw: 20 l at 1.5 = 30 EUR, which is 750 CZK at the typed rate of 25. Its
        // currency is not the home one, so its price must stay 1.5.
        exec(QStringLiteral("insert into DOP_STAZKY_CERPANI (ID_STAZKY, MNOZSTVI_PHM, ID_MENY, CENA_LITR, CENA_CELKEM, CENA_TUZEM_CELKEM, "
                            "KURZ_ZADAVANY) values (%1, 20, %2, 1.5, 30, 750, 25)")
                 .arg(may)
                 .arg(m_eur));
        // An April CZK draw, outside the period, which must keep 300.
        exec(QStringLiteral("insert into DOP_STAZKY_CERPANI (ID_STAZKY, MNOZSTVI_PHM, ID_MENY, CENA_LITR, CENA_CELKEM, CENA_TUZEM_CELKEM) "
                            "values (%1, 10, %2, 30, 300, 300)")
                 .arg(april)
                 .arg(m_czk));
        // The cash settlement: 100 transferred + 2000 advance − 1215 spent = 885 remaining. After
        // re-pricing, the remainder is 2100 − total, e.g. 2100 − 1422.563 = 677.437.
        exec(QStringLiteral("insert into DOP_STAZKY_VYUCTOVANI (ID_STAZKY, ID_MENY, PREVOD, ZALOHA, VYDAJ, ZUSTATEK) values "
                            "(%1, %2, 100, 2000, 1215, 885)")
                 .arg(may)
                 .arg(m_czk));
        auto* window = open(new TdPreceneniCerpaniForm);
        retype(window->EditOd(), from);
        retype(window->EditDo(), to);
        retype(window->EditCena(), price);
        QTest::mouseClick(window->BtnOK(), Qt::LeftButton);
        settleEvents();
        QVERIFY2(m_dialogs->showed(message), qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
        const QString czkDraw = QStringLiteral("from DOP_STAZKY_CERPANI where ID_STAZKY = %1 and ID_MENY = %2").arg(may).arg(m_czk);
        QCOMPARE(numberOf(value(QStringLiteral("select CENA_CELKEM ") + czkDraw)), total);
        QCOMPARE(numberOf(value(QStringLiteral("select CENA_TUZEM_CELKEM ") + czkDraw)), total);
        QCOMPARE(numberOf(value(QStringLiteral("select VYDAJ from DOP_STAZKY_VYUCTOVANI where ID_STAZKY = %1").arg(may))), total);
        QCOMPARE(numberOf(value(QStringLiteral("select ZUSTATEK from DOP_STAZKY_VYUCTOVANI where ID_STAZKY = %1").arg(may))),
                 2100.0 - total);
        QCOMPARE(numberOf(value(QStringLiteral("select CENA_LITR from DOP_STAZKY_CERPANI where ID_MENY = %1").arg(m_eur))), 1.5);
        QCOMPARE(numberOf(value(QStringLiteral("select CENA_CELKEM from DOP_STAZKY_CERPANI where ID_STAZKY = %1").arg(april))), 300.0);
        // The window closes after a successful re-pricing and stays open after a rejection; a
        // total of 1215 marks exactly the rejected rows.
        QCOMPARE(window->isVisible(), total == 1215.0);
    }

    // The wage templates price each activity by its kind and unit, with the hourly and driving
    // surcharges, and count the second crew member only while the settings say so.
    void wageTemplates()
    {
        // Svoboda rides as the second crew member. The wage templates count him too unless the
        // settings turn that off.
        const qint64 first = sheet(m_truck, "2024-05-06 06:00", "2024-05-06 18:00", "1300", m_svoboda);
        leg(first, m_timeRate, "2024-05-06 08:00", "2024-05-06 12:50", ", DOBA_PRERUSENI|, 0.5");
        leg(first, m_pieceRate, "2024-05-06 13:00", "2024-05-06 14:00", ", UJETE_KM_CELKEM|, 123.4");
        // A leg without an activity and a leg in June produce no line, so May shows two activity
        // lines.
        leg(first, 0, "2024-05-06 15:00", "2024-05-06 16:00");
        leg(first, m_timeRate, "2024-06-03 08:00", "2024-06-03 09:00");

        auto* filter = open(new TdMzdyFiltrForm);
        // Index 4 is the fifth month, May, as the window title below confirms.
        filter->ComboMesic()->setCurrentIndex(4);
        filter->EditRok()->setValue(2024);
        TdPredlohyMezdForm* list = filter->pokracovat();
        QVERIFY(list);
        settleEvents();
        QCOMPARE(list->windowTitle(), QStringLiteral("Předlohy pro mzdy 1.5.2024 - 31.5.2024"));
        QVERIFY(list->IBData()->locate(QStringLiteral("ID"), m_novak));
        // Making Novák's row current loads his activity lines into the detail data set.
        setGridCurrentRow(list->Grid(), list->IBData()->recNo(), true);
        settleEvents();
        TMyIBDataSet* activities = list->IBDataCinnosti();
        QCOMPARE(activities->recordCount(), 2);
        // 4 h 20 min (4 h 50 min less the break) × (150 + 10 + 5) and 123.4 km × 2.5.
        QCOMPARE(numberOf(activities->valueAt(0, activities->fieldIndex(QStringLiteral("CASTKA")))), 715.0);
        // 12:50 − 08:00 = 4 h 50 min, less the 0.5 h break, gives 260 minutes, stored in hours.
        QCOMPARE(numberOf(activities->valueAt(0, activities->fieldIndex(QStringLiteral("DOBA_CINNOSTI")))), 260.0 / 60.0);
        QCOMPARE(numberOf(activities->valueAt(1, activities->fieldIndex(QStringLiteral("CASTKA")))), 308.5);
        QCOMPARE(numberOf(list->IBData()->value(QStringLiteral("CASOVA_CASTKA_CELKEM"))), 715.0);
        QCOMPARE(numberOf(list->IBData()->value(QStringLiteral("UKOLOVA_CASTKA_CELKEM"))), 308.5);

        // The shipped layout prints every driver with his activities and totals.
        const QString reports = m_folder->filePath(QStringLiteral("station/Sestavy")); // beside the station's kvoro.ini
        QDir().mkpath(reports);
        const QString layout = QStringLiteral("PredlohyMezd.pts");
        // QFile::copy does not overwrite an existing file, so the old copy is removed first so
        // that each run prints the current layout.
        QFile::remove(QDir(reports).filePath(layout));
        QVERIFY(QFile::copy(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../reports/") + layout, QDir(reports).filePath(layout)));
        list->action(TSabCiselnik::ListAction::Tisk)->trigger();
        settleEvents();
        TSabPrint* print = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // The print window is found among the visible top-level windows; the last one found is
            // used.
            if (auto* p = qobject_cast<TSabPrint*>(w); p && p->isVisible())
                print = p;
        }
        QVERIFY(print);
        QCOMPARE(print->reportFileName(), layout);
        const std::optional<ReportDocument> document = print->document();
        QVERIFY(document);
        const QString text = document->plainText();
        // Plain text is written without diacritics.
        for (const char* expected : {"Predlohy pro mzdy podle cinnosti", "Novak Jan", "Rizeni", "715,00", "308,50"})
            QVERIFY2(text.contains(QString::fromLatin1(expected)), qPrintable(QString::fromLatin1(expected) + QLatin1Char('\n') + text));
        print->close();

        // "Ukázat zdroj výpočtu" opens the sheet on the back-side row the line came from.
        list->GridCinnosti()->setCurrentRow(1);
        QVERIFY(list->actZdroj()->isEnabled());
        TdStazkyEditAForm* editor = list->ukazatZdroj();
        QVERIFY(editor);
        settleEvents();
        QCOMPARE(editor->pages()->tabText(editor->pages()->currentIndex()), QStringLiteral("&Zadní strana"));
        QCOMPARE(editor->IBDataZadniStrana()->value(QStringLiteral("ID_CINNOSTI")).toLongLong(), m_pieceRate);
        editor->close();

        // The procedure gives Svoboda's template lines as second crew member; with no settings row
        // it counts him, giving both May lines.
        const QString mate = QStringLiteral("select count(*) from PREDLOHA_PRO_MZDY(%1, '2024-05-01', '2024-05-31')").arg(m_svoboda);
        QCOMPARE(value(mate).toInt(), 2);
        // init empties DOP_MZDY_NASTAVENI, so this row reaches no other test.
        exec(QStringLiteral("insert into DOP_MZDY_NASTAVENI (ID, POCITAT_OSADKA2) values (1, 'F')"));
        QCOMPARE(value(mate).toInt(), 0);
    }

    // The settings window on an empty table counts every crew member and stores its row as key 1.
    void wageSettings()
    {
        auto* window = open(new TdMzdyNastaveniForm);
        // With no settings row stored, crew members 2 to 4 start checked.
        for (int member = 2; member <= 4; ++member)
            QVERIFY(window->osadka(member)->isChecked());
        window->osadka(3)->setFocus();
        QTest::keyClick(window->osadka(3), Qt::Key_Space);
        // Typed with a decimal comma; it is stored as 12.5 and shown again as "12.500" with a
        // point and three places.
        retype(window->EditPodil(), QStringLiteral("12,5"));
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("BtnOK")), Qt::LeftButton);
        settleEvents();
        const QVariantList row = db().selectRow(
            QStringLiteral("select ID, POCITAT_OSADKA2, POCITAT_OSADKA3, POCITAT_OSADKA4, PODIL_Z_FAKTURACE from DOP_MZDY_NASTAVENI"));
        QCOMPARE(row.value(0).toInt(), 1);
        QCOMPARE(row.value(2).toString(), QStringLiteral("F"));
        QCOMPARE(row.value(3).toString(), QStringLiteral("T"));
        QCOMPARE(numberOf(row.value(4)), 12.5);
        // Reopening shows that the window reads back the row it stored rather than the defaults.
        auto* again = open(new TdMzdyNastaveniForm);
        QVERIFY(again->osadka(2)->isChecked() && !again->osadka(3)->isChecked());
        QCOMPARE(again->EditPodil()->text(), QStringLiteral("12.500"));
    }

    // A month's wages: base, share of invoicing by the vehicle group's per cent and surcharge
    // hours at the tariff rate; a typed bonus is added to the amount to pay and survives a new
    // computation, a closed row is left as it is, and a driver who left before the month is out.
    void wagesByShareOfInvoicing()
    {
        const qint64 may = sheet(m_truck, "2024-05-06 06:00", "2024-05-06 18:00", "1300");
        // 2.5 surcharge hours at Novák's tariff of 150 give a surcharge of 375.
        exec(QStringLiteral("update DOP_STAZKY set PRIPLATKOVE_HODINY = 2.5 where ID = %1").arg(may));
        // Invoicing of 12345.67 at the group's 10 % gives a share of 1234.567, stored as 1234.57.
        exec(QStringLiteral(
                 "insert into DOP_STAZKY_FAKTURACE (ID_STAZKY, ID_FIRMY, POPIS, CASTKA, DATUM) values (%1, 1, 'Přeprava', 12345.67, "
                 "'2024-05-06')")
                 .arg(may));
        auto* filter = open(new TdPredlohyMezd2FiltrFrm);
        filter->ComboMesic()->setCurrentIndex(4);
        filter->EditRok()->setValue(2024);
        TdMzdy2Form* list = filter->pokracovat();
        QVERIFY(list);
        settleEvents();
        QCOMPARE(list->windowTitle(), QStringLiteral("Mzdy 5/2024"));
        QCOMPARE(list->IBData()->recordCount(), 1);
        TMyIBDataSet* data = list->IBData();
        // 20 000 + 1 234.567 → 1 234.57 + 2.5 h × 150.
        QCOMPARE(numberOf(data->value(QStringLiteral("PODIL_FAKTURACE"))), 1234.57);
        QCOMPARE(numberOf(data->value(QStringLiteral("PRIPLATEK"))), 375.0);
        // 20000 base + 1234.57 share + 375 surcharge = 21609.57.
        QCOMPARE(numberOf(data->value(QStringLiteral("MZDA_CELKEM_VYPOCET"))), 21609.57);

        // Both totals are set to 20000, so the edited total is easy to read: 20000 + 1500 bonus =
        // 21500.
        exec(QStringLiteral("update DOP_MZDY_2 set MZDA_CELKEM_VYPOCET = 20000, MZDA_CELKEM_EDIT = 20000"));
        list->RefreshExecute();
        settleEvents();
        DataGrid* grid = dataGrid(list->Grid());
        // The bonus is typed into the grid cell so that the edit handling recomputes the amount to
        // pay.
        test::retypeCell(grid, 0, QStringLiteral("PREMIE"), QStringLiteral("1500"));
        settleEvents();
        QCOMPARE(numberOf(data->value(QStringLiteral("PREMIE"))), 1500.0);
        QCOMPARE(numberOf(data->value(QStringLiteral("MZDA_CELKEM_EDIT"))), 21500.0);
        QVERIFY(list->UlozitZaznam());
        QCOMPARE(numberOf(value(QStringLiteral("select MZDA_CELKEM_EDIT from DOP_MZDY_2"))), 21500.0);

        // Computed again: the bonus stays and is added to the new computation.
        exec(QStringLiteral("execute procedure DOP_VYTVOR_MZDY_2(5, 2024, '2024-05-01', '2024-05-31')"));
        QCOMPARE(numberOf(value(QStringLiteral("select PREMIE from DOP_MZDY_2"))), 1500.0);
        // The recomputed 21609.57 plus the kept 1500 bonus gives 23109.57.
        QCOMPARE(numberOf(value(QStringLiteral("select MZDA_CELKEM_EDIT from DOP_MZDY_2"))), 23109.57);
        // Svoboda left on 30 April, so May has no row for him.
        QCOMPARE(value(QStringLiteral("select count(*) from DOP_MZDY_2 where ID_RIDICI = %1").arg(m_svoboda)).toInt(), 0);

        // Closed, it is left alone; "Otevřít vše" makes it editable again.
        QVERIFY(list->uzavritVse(true));
        // A raised base would change the total if the closed row were recomputed. It stays
        // 23109.57, which shows the row was left alone.
        exec(QStringLiteral("update DOP_RIDICI set MZDA_ZAKLAD = 25000 where ID = %1").arg(m_novak));
        exec(QStringLiteral("execute procedure DOP_VYTVOR_MZDY_2(5, 2024, '2024-05-01', '2024-05-31')"));
        QCOMPARE(numberOf(value(QStringLiteral("select MZDA_CELKEM_EDIT from DOP_MZDY_2"))), 23109.57);
        QCOMPARE(value(QStringLiteral("select UZAVRENO from DOP_MZDY_2")).toString(), QStringLiteral("T"));
        // While the row is closed, the grid refuses edits.
        QVERIFY(!grid->isEditable());
        QVERIFY(list->uzavritVse(false));
        QVERIFY(grid->isEditable());
        QCOMPARE(value(QStringLiteral("select UZAVRENO from DOP_MZDY_2")).toString(), QStringLiteral("F"));
        // DOP_RIDICI is not cleared by init, so the base is put back for the tests that follow.
        exec(QStringLiteral("update DOP_RIDICI set MZDA_ZAKLAD = 20000 where ID = %1").arg(m_novak));
    }

    void workedHours_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("night");
        QTest::addColumn<double>("weekend");
        // clang-format off
        QTest::newRow("Friday night into Saturday") << "2024-05-03 20:00" << "2024-05-04 07:00" << 11.0 << 8.0 << 7.0;
        // Sunday 20:00 to Monday 07:00 is 11 h, with night 8 h; the weekend ends at Monday 0:00,
        // giving 4 h.
        QTest::newRow("Sunday night into Monday") << "2024-05-05 20:00" << "2024-05-06 07:00" << 11.0 << 8.0 << 4.0;
        QTest::newRow("a weekday's noon") << "2024-05-08 10:00" << "2024-05-08 12:15" << 2.25 << 0.0 << 0.0;
        // Friday 18:00 to Monday 08:00 is 62 h, covering three nights of 8 h and the full 48 h
        // weekend.
        QTest::newRow("a whole weekend") << "2024-05-03 18:00" << "2024-05-06 08:00" << 62.0 << 24.0 << 48.0;
        // clang-format on
    }

    // Night 22:00-06:00 and the weekend from Saturday 0:00 to Monday 0:00 are cut from each leg;
    // the crew's mate gets the same hours.
    void workedHours()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(double, total);
        QFETCH(double, night);
        QFETCH(double, weekend);
        // The sheet spans Friday to Monday, so every leg in the data falls within it. The
        // co-driver makes a second row of hours.
        const qint64 id = sheet(m_truck, "2024-05-03 06:00", "2024-05-06 18:00", "1300", m_svoboda);
        // DOBA_JIZDY is stored as 5.5 and must come through unchanged, apart from the computed
        // hours.
        leg(id, 0, qPrintable(from), qPrintable(to), ", DOBA_JIZDY|, 5.5");
        auto* filter = open(new TdHodinyFiltrFrm);
        filter->ComboMesic()->setCurrentIndex(4);
        filter->EditRok()->setValue(2024);
        TSabCiselnik* list = filter->pokracovat();
        QVERIFY(list);
        settleEvents();
        TMyIBDataSet* data = list->IBData();
        // One row per crew member: Novák and Svoboda, each checked for the same hours.
        QCOMPARE(data->recordCount(), 2);
        for (int row = 0; row < 2; ++row) {
            // Reads a field of the current row by name and turns it into a number for comparison.
            auto at = [data, row](const char* field) { return numberOf(data->valueAt(row, data->fieldIndex(QLatin1String(field)))); };
            QCOMPARE(at("DOBA_JIZDY"), 5.5);
            QCOMPARE(at("DOBA_CELKEM"), total);
            QCOMPARE(at("DOBA_V_NOCI"), night);
            QCOMPARE(at("DOBA_VIKEND"), weekend);
        }
    }
};

KVORO_GUI_TEST_MAIN(TstWages)
#include "tst_wages.moc"
