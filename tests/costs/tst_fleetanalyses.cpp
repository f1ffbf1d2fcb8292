/*
 * Drives the vehicle result, fuel consumption, vehicle performance, invoicing basis and vehicle
 * statistics windows, and checks the figures the database procedures return as those windows show
 * them. Each test function starts a session in init and gets one vehicle and one driver from
 * addFleet. It then inserts its own sheets, costs or transports by SQL, opens a filter dialog,
 * sets its period and confirms it. The window that opens is found among the top-level widgets, and
 * its dataset, charts and actions are checked; cleanup ends the session.
 */
#include "app/AppForms.h"
#include "costs/BarChartView.h"
#include "costs/TdPodkladyFakturaceFiltrFrm.h"
#include "costs/TdPodkladyFakturaceForm.h"
#include "costs/TdSpotrebaPHMFiltrFrm.h"
#include "costs/TdSpotrebaPHMForm.h"
#include "costs/TdVykonyVozidelFiltrFrm.h"
#include "costs/TdVykonyVozidelForm.h"
#include "costs/TdVysledovkaVozidelFiltrFrm.h"
#include "costs/TdVysledovkaVozidelForm.h"
#include "costs/TsVykonVozidlaForm.h"
#include "framework/core/DialogService.h"
#include "framework/db/Decimal.h"
#include "framework/db/SqlMonitor.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/GridHost.h"
#include "framework/routines/Lookups.h"
#include "framework/routines/ValueEdits.h"
#include "tests/support/EditorTestKit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace kvoro;

// The vehicle results and the fleet analyses over a database restored from the shipped backup:
// what the procedures compute, as the windows show it.
class TstFleetAnalyses : public QObject, protected test::EditorTestKit
{
    Q_OBJECT

private:
    // Set by addFleet before every test function; addSheet writes both into each sheet.
    qint64 m_vehicle = 0;
    qint64 m_driver = 0;

    void addFleet()
    {
        // The vehicle gets a summer norm of 30, which the fuel chart shows as its reference; firm
        // 1 and centre 1 come from the session's database.
        exec(QStringLiteral("insert into DOP_VOZIDLA (ID_FIRMY, ID_STREDISKA, SPZ, NORMA_SPOTREBY_LETNI) values (1, 1, '1A1 0001', 30)"));
        m_vehicle = lastId(QStringLiteral("DOP_VOZIDLA"));
        exec(QStringLiteral(
            "insert into DOP_RIDICI (ID_FIRMY, ID_STREDISKA, OSOBNI_CISLO, JMENO, PRIJMENI) values (1, 1, 1, 'Jan', 'Novák')"));
        m_driver = lastId(QStringLiteral("DOP_RIDICI"));
    }

    // A sheet of the vehicle: km driven, the tank before and after and the litres drawn.
    qint64 addSheet(const QString& departure, const QString& arrival, int km, int before, int after, int drawn)
    {
        // Stores the km difference and the tank figures on the sheet itself; the litres used are
        // before minus after plus drawn, e.g. 50, 10, 0 gives 40 l, as the fuel test counts them.
        exec(QStringLiteral("insert into DOP_STAZKY (ID_VOZIDLA_MOTOR, ID_RIDICI1, DATUM_ODJEZDU, DATUM_PRIJEZDU, POCITADLO_KM_ROZDIL, "
                            "STAV_PHM_PRED, STAV_PHM_PO, CERPANO_LITRU) values (%1, %2, '%3', '%4', %5, %6, %7, %8)")
                 .arg(m_vehicle)
                 .arg(m_driver)
                 .arg(departure, arrival)
                 .arg(km)
                 .arg(before)
                 .arg(after)
                 .arg(drawn));
        // Returns the sheet's ID so legs and invoicing rows can point at it.
        return lastId(QStringLiteral("DOP_STAZKY"));
    }

    // A null or unconvertible value reads as 0 with scale 0, so a missing value shows up as a
    // failed string comparison instead of an empty optional being read.
    static Decimal dec(const QVariant& value) { return toDecimal(value).value_or(Decimal(0, 0)); }

    // The static_cast presumes the session installed a RecordingDialogService; queued answers and
    // the list of shown dialogs come from it.
    static RecordingDialogService& dialogs() { return static_cast<RecordingDialogService&>(DialogService::instance()); }

    // Returns the first visible top-level widget of the given window class, or nullptr; used where
    // the test holds no pointer to the window a dialog opened.
    template <typename Window>
    static Window* shownWindow()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<Window*>(w); found && found->isVisible())
                return found;
        }
        return nullptr;
    }

private slots:
    // Runs once for the whole test case, before any session starts.
    void initTestCase() { registerApplicationForms(); }

    void init()
    {
        QVERIFY(startSession());
        addFleet();
    }
    void cleanup() { endSession(); }

    // Recurring costs spread over the months each payment covers: 1 000 every 3 months from
    // 15.1.2024 gives Jan–Feb 2/3 of one payment, rounded once, and the whole year four payments.
    // "Zvolit období" reads the new span in the same window.
    void resultsSpreadRecurringCosts()
    {
        // One payment of 1000 every 3 months from 15.1.2024. Over Jan–Feb the window expects 2/3
        // of a payment, 666.667. Over the whole year it expects the payments of 15.1, 15.4, 15.7
        // and 15.10, 4000.000.
        exec(QStringLiteral("insert into DOP_PERIODICKE_NAKLADY (ID_VOZIDLA, CASTKA, DATUM_ZACATEK, DATUM_KONEC, PERIODA_MESICU, POPIS) "
                            "values (%1, 1000, '2024-01-15', '2024-12-31', 3, 'Leasing')")
                 .arg(m_vehicle));
        // Two sheets that share 3.2. give 100 + 300 = 400 km, and working days 1.–4.2.
        addSheet(QStringLiteral("2024-02-01"), QStringLiteral("2024-02-03"), 100, 50, 10, 0);
        addSheet(QStringLiteral("2024-02-03"), QStringLiteral("2024-02-04"), 300, 10, 10, 60);
        auto* dialog = new TdVysledovkaVozidelFiltrFrm;
        dialog->show();
        settle();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Období pro výsledovku vozidel"));
        dialog->setMesicOd(1);
        dialog->setRokOd(2024);
        dialog->setMesicDo(2);
        dialog->setRokDo(2024);
        dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        settle();
        PeriodListForm* results = dialog->owner();
        QVERIFY(results && results->isVisible());
        QVERIFY(!dialog->isVisible());
        // 29.2. because 2024 is a leap year; POCET_DNU below is 31 + 29 = 60.
        QCOMPARE(results->windowTitle(), QStringLiteral("Výsledovka vozidel za období 1.1.2024 - 29.2.2024"));
        TMyIBDataSet* rows = results->IBData();
        QVERIFY(rows->locate(QStringLiteral("ID_VOZIDLA"), m_vehicle));
        QCOMPARE(dec(rows->value(QStringLiteral("PERIODICKE_NAKLADY"))).toString(), QStringLiteral("666.667"));
        QCOMPARE(dec(rows->value(QStringLiteral("UJETE_KM_CELKEM"))).toString(), QStringLiteral("400.000"));
        QCOMPARE(rows->value(QStringLiteral("POCET_DNU")).toInt(), 60);
        QCOMPARE(rows->value(QStringLiteral("ODPRACOVANE_DNY")).toInt(), 4); // 1.–4.2., the shared day once
        // Cost per km: 666.667 / 400 = 1.6667, shown as 1.667.
        QCOMPARE(rows->value(QStringLiteral("NAKLADY_1KM")).value<Decimal>().toString(), QStringLiteral("1.667"));

        // Reopens the same period dialog; only the end month changes, and after OK the dialog
        // still reports the same owner window, now reread for the whole year.
        results->actionZvolitObdobi()->trigger();
        settle();
        QVERIFY(dialog->isVisible());
        dialog->setMesicDo(12);
        dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        settle();
        QCOMPARE(dialog->owner(), results);
        QCOMPARE(results->windowTitle(), QStringLiteral("Výsledovka vozidel za období 1.1.2024 - 31.12.2024"));
        QVERIFY(rows->locate(QStringLiteral("ID_VOZIDLA"), m_vehicle));
        QCOMPARE(dec(rows->value(QStringLiteral("PERIODICKE_NAKLADY"))).toString(), QStringLiteral("4000.000"));

        // The profit chart draws the rows shown: this vehicle only lost.
        auto* results2 = qobject_cast<TdVysledovkaVozidelForm*>(results);
        QVERIFY(results2 && results2->Pages());
        // The chart page is shown first so its bars are drawn; with costs and no revenue, the
        // vehicle's profit bar is −4000.
        results2->Pages()->setCurrentWidget(results2->GrafZisku());
        settle();
        const QString vehicle = rows->value(QStringLiteral("VOZIDLO")).toString();
        bool drawn = false;
        for (const auto& [label, value] : results2->GrafZisku()->bars()) {
            if (label == vehicle) {
                QCOMPARE(value, -4000.0);
                drawn = true;
            }
        }
        QVERIFY(drawn);
        // The QPointer turns null once the dialog is deleted, which closing its owner window must
        // cause by the time the event loop has settled.
        QPointer<QWidget> owned = dialog;
        results->close();
        settle();
        QVERIFY(owned.isNull()); // the period dialog goes with its window
    }

    // The average is the litres over the km of all sheets, not a mean of the sheets' averages.
    void fuelAverageOverAllSheets()
    {
        // 40 l over 100 km and 100 l over 400 km give 140 l over 500 km, so 28.0 per 100 km,
        // whereas the mean of the sheets' 40.0 and 25.0 would be 32.5.
        addSheet(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-01"), 100, 50, 10, 0); // 40 l
        addSheet(QStringLiteral("2024-03-02"), QStringLiteral("2024-03-03"), 400, 10, 10, 100); // 100 l
        auto* dialog = new TdSpotrebaPHMFiltrFrm;
        dialog->show();
        settle();
        dialog->KalendarOd()->setSelectedDate(QDate(2024, 3, 1));
        dialog->KalendarDo()->setSelectedDate(QDate(2024, 3, 31));
        dialog->BtnProvest()->click();
        settle();
        // The dialog has gone; the window it opened is up.
        auto* list = shownWindow<TdSpotrebaPHMForm>();
        QVERIFY(list);
        QCOMPARE(list->windowTitle(), QStringLiteral("Spotřeba PHM 1.3.2024 - 31.3.2024"));
        TMyIBDataSet* rows = list->IBData();
        QCOMPARE(rows->recordCount(), 1);
        QCOMPARE(dec(rows->value(QStringLiteral("PRUMERNA_SPOTREBA"))).toString(), QStringLiteral("28.0"));
        QCOMPARE(dec(rows->value(QStringLiteral("SPOTREBA_PHM"))).toString(), QStringLiteral("140.0"));
        // The chart beside the rows: the average against the vehicle's summer norm.
        list->Pages()->setCurrentWidget(list->GrafSpotreby());
        settle();
        // Bar 0 is the vehicle's 28.0 average; the reference is the summer norm of 30 set in
        // addFleet.
        QCOMPARE(list->GrafSpotreby()->bars().value(0).second, 28.0);
        QCOMPARE(list->GrafSpotreby()->reference(), QList<double>{30.0});
        list->close();
    }

    // By cost centre: a leg's centre, else the vehicle's; the sheet is split by the centres' km and
    // the centres add up to the vehicle.
    void performanceByCostCentre()
    {
        // Centre 77 is added beside the vehicle's own centre 1.
        exec(QStringLiteral("insert into DOP_STREDISKA (ID_FIRMY, CISLO_STREDISKA, NAZEV_STREDISKA) values (1, '77', 'Sever')"));
        const qint64 north = lastId(QStringLiteral("DOP_STREDISKA"));
        const qint64 sheet = addSheet(QStringLiteral("2024-03-02"), QStringLiteral("2024-03-03"), 300, 10, 10, 100);
        // Legs of 100 km with no centre and 200 km on centre 77. The first falls back to the
        // vehicle's centre, so by centre the 100 l sheet splits as 100 × 100/300 = 33.3 and 100 ×
        // 200/300 = 66.7.
        for (const auto& [km, centre] : {std::pair{100, QStringLiteral("NULL")}, std::pair{200, QString::number(north)}})
            exec(QStringLiteral("insert into DOP_STAZKY_ZADNI_STRANA (ID_STAZKY, UJETE_KM_CELKEM, ID_STREDISKA) values (%1, %2, %3)")
                     .arg(sheet)
                     .arg(km)
                     .arg(centre));
        // The same period is run once per vehicle and once per centre, and the totals must match
        // either way.
        for (const bool byCentre : {false, true}) {
            auto* dialog = new TdVykonyVozidelFiltrFrm;
            dialog->show();
            settle();
            dialog->KalendarOd()->setSelectedDate(QDate(2024, 3, 1));
            dialog->KalendarDo()->setSelectedDate(QDate(2024, 3, 31));
            dialog->CheckStrediska()->setChecked(byCentre);
            dialog->BtnProvest()->click();
            settle();
            auto* list = shownWindow<TdVykonyVozidelForm>();
            QVERIFY(list);
            QCOMPARE(list->windowTitle(), (byCentre ? QStringLiteral("Výkony vozidel za střediska ") : QStringLiteral("Výkony vozidel "))
                                              + QStringLiteral("1.3.2024 - 31.3.2024"));
            TMyIBDataSet* rows = list->IBData();
            QCOMPARE(rows->recordCount(), byCentre ? 2 : 1);
            Decimal litres;
            Decimal km;
            // Summing over all rows checks that splitting by centre neither loses nor doubles
            // litres or km.
            for (int row = 0; row < rows->recordCount(); ++row) {
                litres = litres + dec(rows->valueAt(row, rows->fieldIndex(QStringLiteral("SPOTREBOVANO_PHM"))));
                km = km + dec(rows->valueAt(row, rows->fieldIndex(QStringLiteral("UJETE_KM"))));
            }
            QCOMPARE(litres.toString(), QStringLiteral("100.0"));
            QCOMPARE(km.toString(), QStringLiteral("300.0"));
            if (byCentre) {
                QVERIFY(rows->locate(QStringLiteral("CISLO_STREDISKA"), QStringLiteral("77")));
                QCOMPARE(dec(rows->value(QStringLiteral("SPOTREBOVANO_PHM"))).toString(), QStringLiteral("66.7"));
            }
            list->close();
        }
    }

    // The company of the invoicing bases: its button lists customers without a name, and a typed
    // name literally, quotes and wildcards included; no company, no window.
    void invoicingBasesCompany()
    {
        // Only O'Brien is a customer; the other two names test a literal % and a plain match on
        // "o".
        exec(QStringLiteral("insert into ALL_FIRMY (CISLO_FIRMY, NAZEV_FIRMY, ZAKAZNIK) values (801, 'O''Brien Doprava', 'T')"));
        const qint64 obrien = lastId(QStringLiteral("ALL_FIRMY"));
        exec(QStringLiteral("insert into ALL_FIRMY (CISLO_FIRMY, NAZEV_FIRMY, ZAKAZNIK) values (802, 'Sklad 100% s.r.o.', 'F')"));
        exec(QStringLiteral("insert into ALL_FIRMY (CISLO_FIRMY, NAZEV_FIRMY, ZAKAZNIK) values (803, 'Obchod', 'F')"));
        const qint64 sheet = addSheet(QStringLiteral("2024-03-02"), QStringLiteral("2024-03-03"), 300, 10, 10, 100);
        // The one invoicing row, 1500, belongs to O'Brien on the sheet's arrival day.
        exec(QStringLiteral("insert into DOP_STAZKY_FAKTURACE (ID_STAZKY, ID_FIRMY, POPIS, CASTKA, DATUM) values (%1, %2, 'Odvoz', 1500, "
                            "'2024-03-03')")
                 .arg(sheet)
                 .arg(obrien));

        auto* dialog = new TdPodkladyFakturaceFiltrFrm;
        dialog->show();
        settle();
        dialog->KalendarOd()->setSelectedDate(QDate(2024, 3, 1));
        dialog->KalendarDo()->setSelectedDate(QDate(2024, 3, 31));
        dialog->BtnProvest()->click();
        // With no company chosen, a message is shown and the dialog stays open, so no window
        // opens.
        QCOMPARE(lastMessage(), QStringLiteral("Vyberte firmu"));
        QVERIFY(dialog->isVisible());

        struct Case
        {
            QString typed;
            int companies;
        };
        // Expected picker sizes: empty text lists the 1 customer, "o'b" matches only O'Brien
        // despite the quote, and "%" matches only the name containing it, not every company. "o"
        // matches all three, non-customers included.
        for (const Case& c :
             {Case{QString(), 1}, Case{QStringLiteral("o'b"), 1}, Case{QStringLiteral("%"), 1}, Case{QStringLiteral("o"), 3}}) {
            dialog->EditFirma()->clear();
            QTest::keyClicks(dialog->EditFirma(), c.typed);
            // pickCompany opens the picker for the typed text; it is closed again before the next
            // case, so each count comes from a fresh picker.
            TSabCiselnik* picker = dialog->pickCompany();
            QVERIFY(picker);
            settle();
            QVERIFY2(picker->IBData()->isOpen(), qPrintable(c.typed));
            QCOMPARE(picker->IBData()->recordCount(), c.companies);
            picker->close();
            settle();
        }
        dialog->EditFirma()->clear();
        QTest::keyClicks(dialog->EditFirma(), QStringLiteral("o'b"));
        TSabCiselnik* picker = dialog->pickCompany();
        settle();
        // Takes the picker's current row, the only match for "o'b", back into the dialog as ID and
        // name.
        picker->BtnExportClick(); // "Vybrat"
        settle();
        QCOMPARE(dialog->companyId().toLongLong(), obrien);
        QCOMPARE(dialog->EditFirma()->text(), QStringLiteral("O'Brien Doprava"));
        dialog->BtnProvest()->click();
        settle();
        auto* list = shownWindow<TdPodkladyFakturaceForm>();
        QVERIFY(list);
        QCOMPARE(list->windowTitle(), QStringLiteral("Podklady po fakturaci ze stazek"));
        QCOMPARE(list->IBData()->recordCount(), 1);
        QCOMPARE(dec(list->IBData()->value(QStringLiteral("CASTKA"))).toString(), QStringLiteral("1500.000"));
        list->close();
    }

    // The charts of all vehicles are read only when a chart page is looked at after "Zobrazit",
    // once per "Zobrazit"; their bars are what the procedure returns. "Tisk" prints the chart shown
    // and "Uložit do souboru" writes the file chosen, by its suffix.
    void vehicleStatisticsCharts()
    {
        // The tractor has registration number 12 and the other vehicle none, so the other's label
        // starts with a comma, as the km bars below show.
        exec(QStringLiteral("insert into SPE_SPZ (SPZ, EVIDENCNI_CISLO) values ('2B2 0002', '12')"));
        const qint64 tractor = lastId(QStringLiteral("SPE_SPZ"));
        exec(QStringLiteral("insert into SPE_SPZ (SPZ, EVIDENCNI_CISLO) values ('3C3 0003', NULL)"));
        const qint64 other = lastId(QStringLiteral("SPE_SPZ"));
        const QString transport = QStringLiteral("insert into SPE_PREPRAVY (CISLO_PREPRAVY, DATUM_DOHODY, ID_TAHAC, UJETO_CELKEM, "
                                                 "UJETO_S_NAKLADEM, UJETO_BEZ_NAKLADU, CELKEM_VYNOSY, STORNO) values ('%1', '%2', %3, %4, "
                                                 "%5, %6, %7, '%8')");
        // P1 and P2 count: 800 + 200 = 1000 km and 20000 + 5000 = 25000. P3 is cancelled (STORNO
        // 'T') and left out, and P4 gives the other vehicle 0 km.
        exec(transport.arg(QStringLiteral("P1"), QStringLiteral("2024-02-01")).arg(tractor).arg(800).arg(600).arg(200).arg(20000).arg('F'));
        exec(transport.arg(QStringLiteral("P2"), QStringLiteral("2024-02-05")).arg(tractor).arg(200).arg(200).arg(0).arg(5000).arg('F'));
        exec(transport.arg(QStringLiteral("P3"), QStringLiteral("2024-02-06")).arg(tractor).arg(999).arg(999).arg(0).arg(9999).arg('T'));
        exec(transport.arg(QStringLiteral("P4"), QStringLiteral("2024-02-07")).arg(other).arg(0).arg(0).arg(0).arg(700).arg('F'));

        QStringList monitored;
        // Every line the SQL monitor reports lands in monitored until clearSink below, so the
        // chart reads can be counted.
        SqlMonitor::setSink([&monitored](const QString& line) { monitored << line; });
        // Each read of the chart data is announced once under its dataset's name.
        auto chartReads = [&monitored] { return monitored.count(QStringLiteral("IBDataGraf before open")); };

        auto* window = new TsVykonVozidlaForm;
        window->TypFormulare = 1;
        window->show();
        settle();
        // The period starts at 1 January of the current year until it is set.
        QCOMPARE(window->EditObdobiOd()->date(), QDate(QDate::currentDate().year(), 1, 1));
        // Pages 1 and 2 are the chart pages, page 0 the grid.
        window->Pages()->setCurrentIndex(1);
        settle();
        QCOMPARE(chartReads(), 0); // nothing before "Zobrazit"
        window->Pages()->setCurrentIndex(0);
        window->EditObdobiOd()->setDate(QDate(2024, 1, 1));
        window->EditObdobiDo()->setDate(QDate(2024, 12, 31));
        window->setVehicle(tractor);
        QCOMPARE(window->EditVozidlo()->text(), QStringLiteral("12, 2B2 0002"));
        // A changed vehicle leaves Zobrazit enabled and bold; after the click it is disabled.
        QVERIFY(window->BtnZobrazit()->isEnabled() && window->BtnZobrazit()->font().bold());
        QTest::mouseClick(window->BtnZobrazit(), Qt::LeftButton);
        settle();
        QVERIFY(!window->BtnZobrazit()->isEnabled());
        QCOMPARE(window->IBData()->recordCount(), 2); // the cancelled transport left out
        QVERIFY(window->IBData()->locate(QStringLiteral("CISLO_PREPRAVY"), QStringLiteral("P1")));
        // P1: 20000 over 800 km is 25.00 per km.
        QCOMPARE(dec(window->IBData()->value(QStringLiteral("PRUMER_ZA_KM"))).toString(), QStringLiteral("25.00"));
        QCOMPARE(chartReads(), 0); // the grid page: the charts wait
        window->Pages()->setCurrentIndex(2);
        settle();
        QCOMPARE(chartReads(), 1);
        window->Pages()->setCurrentIndex(1);
        settle();
        // Switching to the other chart page after that read does not read again.
        QCOMPARE(chartReads(), 1);
        const QList<QPair<QString, double>> km = {{QStringLiteral("12, 2B2 0002"), 1000.0}, {QStringLiteral(", 3C3 0003"), 0.0}};
        QCOMPARE(window->GrafKm()->bars(), km);
        QCOMPARE(window->GrafCeny()->bars().value(0).second, 25000.0);
        // Marking the parameters changed makes Zobrazit clickable again; clicked while chart page
        // 1 shows, the charts are read straight away.
        window->setParametersChanged(true);
        QTest::mouseClick(window->BtnZobrazit(), Qt::LeftButton);
        settle();
        QCOMPARE(chartReads(), 2); // a chart page is shown: read at once
        SqlMonitor::clearSink();

        QTemporaryDir folder;
        window->Pages()->setCurrentIndex(2);
        QString printed = folder.filePath(QStringLiteral("tisk.pdf"));
        // The chooser stands in for the print dialog: it sends the output to a PDF in the
        // temporary folder and returns true; it is reset with an empty value right after the
        // print.
        BarChartView::setPrinterChooser([&printed](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printed);
            return true;
        });
        window->GrafCeny()->actionTisk()->trigger();
        BarChartView::setPrinterChooser({});
        QProcess text;
        // pdftotext has to be found on PATH; it writes the PDF's text to stdout, where the printed
        // chart's text is looked for.
        text.start(QStringLiteral("pdftotext"), {printed, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        QVERIFY(QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral("Součet cen zakázek")));

        // The upper-case name shows that the format follows the suffix. PNG is recognised by its
        // signature bytes, SVG by "<svg" or an XML header in the first 200 bytes.
        for (const QString& name : {QStringLiteral("graf.png"), QStringLiteral("Graf.svg")}) {
            const QString path = folder.filePath(name);
            // Queues the file path as the answer to the save action's text prompt.
            dialogs().queueText(path);
            window->GrafKm()->actionUlozit()->trigger();
            QCOMPARE(lastMessage(), QStringLiteral("Graf byl uložen do souboru \"") + path + QLatin1Char('"'));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray head = file.read(200);
            QVERIFY2(name.endsWith(QLatin1String(".png")) ? head.startsWith("\x89PNG") : head.contains("<svg") || head.contains("<?xml"),
                     qPrintable(name));
        }
        // The message after saving is shown as an information dialog.
        QCOMPARE(dialogs().shown().constLast().kind, DialogKind::Information);
        window->close();
    }
};

KVORO_GUI_TEST_MAIN(TstFleetAnalyses)
#include "tst_fleetanalyses.moc"
