/*
 * Qt Test cases that drive the logbook window and the trip sheet editor the way a user would, by
 * typing into grid cells, clicking buttons and triggering actions, then checking both the open
 * dataset and the rows stored in the database. Each test function gets a fresh MainWindowSession
 * from init, with a TripFixture supplying the vehicle and two drivers, and cleanup destroys it, so
 * no test sees another's rows. Journeys and vehicles are seeded with direct SQL through the
 * private helpers; openLogbook then shows May 2024, and typeCell edits one cell at a time.
 * Messages the application shows are captured by the session's test dialogs, which are cleared
 * before the step whose message is checked. The import's file choice is answered by queueing the
 * file's path on those dialogs before the action is triggered.
 */
#include "app/AppForms.h"
#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/grid/DataGrid.h"
#include "framework/grid/GridModel.h"
#include "framework/report/ReportRenderer.h"
#include "framework/report/TSabPrint.h"
#include "framework/routines/Lookups.h"
#include "framework/routines/ValueEdits.h"
#include "framework/settings/IniFile.h"
#include "framework/settings/UserSettings.h"
#include "tests/support/MainWindowSession.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TripFixture.h"
#include "trips/TdKnihaJizdForm.h"
#include "trips/TdStazkyEditAForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

using namespace kvoro;

// The logbook typed into its grid, and a vehicle tracking export imported into a trip sheet,
// driven through their windows over a database restored from the shipped backup.
class TstLogbook : public QObject
{
    Q_OBJECT

private:
    // Owned session, created in init and destroyed in cleanup; every helper below goes through it,
    // so none may be called outside a test function.
    std::unique_ptr<test::MainWindowSession> m_session;
    // Not owned: points into m_session and is valid only between init and cleanup.
    test::TestDialogs* m_dialogs = nullptr;
    // Ids taken from the TripFixture in init; journeys inserted by insertJourney always belong to
    // m_vehicle.
    qint64 m_vehicle = 0;
    qint64 m_driver = 0;
    qint64 m_otherDriver = 0;

    // The database of the current session; each test's SQL and the forms it opens share this
    // connection's data.
    FbDatabase& db() { return m_session->database(); }
    // Reads a single value, for checks of what was actually stored rather than what the dataset
    // shows.
    QVariant stored(const QString& sql) { return db().selectValue(sql); }
    void settle() { test::MainWindowSession::settle(); }
    // The newest captured message, or an empty string when nothing was shown since the last clear.
    QString lastMessage() const { return m_dialogs->messages().isEmpty() ? QString() : m_dialogs->messages().constLast(); }
    qint64 lastId(const QString& relation) { return test::lastId(db(), relation); }
    static double num(const QVariant& value) { return test::numberOf(value); }

    // Inserts a vehicle into firm 1 and centre 1 with the given number, plate and odometer, and
    // returns its new id.
    qint64 insertVehicle(int number, const char* plate, int odometer)
    {
        db().executeImmediate(QStringLiteral("insert into DOP_VOZIDLA (ID_FIRMY, ID_STREDISKA, CISLO_VOZIDLA, SPZ, STAV_TACHOMETRU, "
                                             "AKT_STAV_NADRZE) values (1, 1, %1, '%2', %3, 50)")
                                  .arg(number)
                                  .arg(QString::fromLatin1(plate))
                                  .arg(odometer));
        // The id is read back after the insert, so the caller can point settings or flags at
        // exactly this vehicle.
        return lastId(QStringLiteral("DOP_VOZIDLA"));
    }

    // A stored journey of the vehicle: "d.M.yyyy h:mm" departure and arrival, odometer and private km.
    qint64 insertJourney(const QString& departure, const QString& arrival, int before, int after, int privateKm, const QString& route,
                         qint64 driver)
    {
        // Both times are parsed from the day-first format, so "2.5.2024 8:00" is 2 May 2024, not 5
        // February.
        const QDateTime from = QDateTime::fromString(departure, QStringLiteral("d.M.yyyy h:mm"));
        const QDateTime to = QDateTime::fromString(arrival, QStringLiteral("d.M.yyyy h:mm"));
        // Derives the stored difference and business km from the readings; for example, 12400 to
        // 12620 with 20 private gives a difference of 220 and 200 business km. Fuel columns are
        // stored as zero.
        db().executeImmediate(
            QStringLiteral(
                "insert into KNIHA_JIZD (ID_VOZIDLA, ID_RIDICI, DATUM_ODJEZDU, CAS_ODJEZDU, DATUM_PRIJEZDU, CAS_PRIJEZDU, TRASA, "
                "POCITADLO_KM_PRED, POCITADLO_KM_PO, POCITADLO_KM_ROZDIL, UJETO_SLUZEBNE, UJETO_SOUKROME, CERPANO_LITRU, "
                "CENA_PHM, CENA_CERPANI) values (%1, %2, '%3', '%4', '%5', '%6', '%7', %8, %9, %10, %11, %12, 0, 0, 0)")
                .arg(m_vehicle)
                .arg(driver)
                .arg(from.date().toString(Qt::ISODate), from.time().toString(QStringLiteral("HH:mm")), to.date().toString(Qt::ISODate),
                     to.time().toString(QStringLiteral("HH:mm")), route)
                .arg(before)
                .arg(after)
                .arg(after - before)
                .arg(after - before - privateKm)
                .arg(privateKm));
        // Returns the journey's id, so tests can read back exactly this row after the form has
        // run.
        return lastId(QStringLiteral("KNIHA_JIZD"));
    }

    // The logbook from the main menu, showing May 2024 of the first vehicle.
    TdKnihaJizdForm* openLogbook()
    {
        // Null when the menu action did not open the form; callers QVERIFY the result.
        auto* list = m_session->openFromMenu<TdKnihaJizdForm>(QStringLiteral("actKnihaJizd"));
        if (!list)
            return nullptr;
        // Activated first, so the key clicks that follow reach this window's date edits.
        list->activateWindow();
        // The period is typed in full, like a user would, rather than set on the widgets, so the
        // edits' own parsing and commit run.
        typeDate(list->periodFrom(), QStringLiteral("1.5.2024"));
        typeDate(list->periodTo(), QStringLiteral("31.5.2024"));
        // Only the apply button reloads the grid for the typed period; settle lets the reload
        // finish before the caller reads the dataset.
        QTest::mouseClick(list->applyPeriodButton(), Qt::LeftButton);
        settle();
        return list;
    }

    // Ctrl+A selects whatever the edit holds, so the typed text replaces it rather than being
    // inserted into it, and Return commits it.
    static void typeDate(DateEdit* edit, const QString& text)
    {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // The data grid behind the form's grid widget, which typeCell and the focus checks work on.
    static DataGrid* grid(TdKnihaJizdForm* list) { return dataGrid(list->Grid()); }

    // Opens the cell of the row with F2 and types over it.
    static bool typeCell(DataGrid* grid, int row, const QString& field, const QString& text)
    {
        // The row argument is a record position; viewRow maps it to the row the view shows, which
        // differs when the grid is sorted.
        QTreeView* view = grid->view();
        const QModelIndex cell = view->model()->index(grid->viewRow(row), grid->model()->columnOfField(field));
        // Invalid when the grid has no column for the field, which fails the caller's QVERIFY
        // instead of typing into the wrong cell.
        if (!cell.isValid())
            return false;
        // The view needs focus and the current index on the cell, so that F2 opens the editor of
        // that cell and not another.
        view->setFocus();
        view->setCurrentIndex(cell);
        view->scrollTo(cell);
        QTest::keyClick(view, Qt::Key_F2);
        // Takes the visible line edit inside the viewport as the editor F2 opened; if none is
        // visible, the cell did not open and false is returned.
        QLineEdit* box = nullptr;
        for (QLineEdit* candidate : view->viewport()->findChildren<QLineEdit*>()) {
            if (candidate->isVisible())
                box = candidate;
        }
        if (!box)
            return false;
        // Ctrl+A selects the old content, so typing replaces it; for an empty text, Delete clears
        // the selection and leaves the cell empty.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, text);
        // Taken by a click into another cell of the row: Enter in the last column would go on
        // to a new row.
        const QString elsewhere = field == QLatin1String("TRASA") ? QStringLiteral("DUVOD") : QStringLiteral("TRASA");
        // The other cell is in the same row, so the click commits the edit without leaving the
        // record. TRASA is clicked for every other field, and DUVOD when TRASA itself was typed.
        const QModelIndex other = view->model()->index(cell.row(), grid->model()->columnOfField(elsewhere));
        view->scrollTo(other);
        // The click goes to the centre of the other cell's visual rect, after scrollTo has brought
        // it into view, so it lands on that cell.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(other).center());
        // Settling lets the grid's rules for the committed value run before the caller types the
        // next cell or reads the dataset.
        test::MainWindowSession::settle();
        return true;
    }

    static void clickSave(TdKnihaJizdForm* list)
    {
        // The save button is found by object name on the form's toolbar, and must be enabled for
        // the click to be a real save attempt.
        auto* button = list->ToolBar1()->findChild<QWidget*>(QStringLiteral("BtnZapsat"));
        QVERIFY(button && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        test::MainWindowSession::settle();
    }

    // "FIELD=value" pairs; an empty value is an empty cell.
    static void compareValues(TMyIBDataSet* data, const QStringList& expected)
    {
        // Each pair is checked against the dataset, not the database, so it shows the values while
        // the row is still being edited.
        for (const QString& pair : expected) {
            const QString field = pair.section(QLatin1Char('='), 0, 0);
            const QString value = pair.section(QLatin1Char('='), 1);
            // An empty expected value means the cell must be null, not zero.
            if (value.isEmpty())
                QVERIFY2(data->value(field).isNull(), qPrintable(field));
            else
                QVERIFY2(qFuzzyCompare(num(data->value(field)), value.toDouble()),
                         qPrintable(field + QStringLiteral(": ") + data->value(field).toString()));
        }
    }

    // Writes the content to Jizdy.csv in the session folder and returns the path, or an empty
    // string when the file cannot be opened.
    QString telematicsFile(const QByteArray& content)
    {
        // The file's folder is the session folder; importIntoTheBackSide checks that this folder
        // is remembered for the next import.
        const QString path = m_session->folder().path() + QStringLiteral("/Jizdy.csv");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(content);
        return path;
    }

    // A new trip sheet of the vehicle and its driver, with no readings yet.
    TdStazkyEditAForm* newSheet()
    {
        // The editor is created without a parent and shown as a window of its own; each test
        // closes it when done.
        auto* editor = new TdStazkyEditAForm;
        // The mode is set before show, so the editor opens as a new sheet with an empty header.
        editor->TypEditace = EditMode::New;
        editor->show();
        settle();
        // The vehicle is chosen by its id in the combo's item data, and settling lets the sheet
        // react to the choice before the test goes on.
        auto* vehicle = editor->findChild<QComboBox*>(QStringLiteral("cbID_VOZIDLA_MOTOR"));
        vehicle->setCurrentIndex(vehicle->findData(m_vehicle));
        settle();
        return editor;
    }

    // The import action sits on the toolbar of the back side grid and is found by its object name.
    static QAction* importAction(TdStazkyEditAForm* editor)
    {
        return editor->gridZadniStrana()->toolBar()->findChild<QAction*>(QStringLiteral("ActionImport"));
    }

private slots:
    // Registers the application's forms once, before any test, so the menu actions can open them.
    void initTestCase() { registerApplicationForms(); }

    // Runs before each test function: a new session, the fixture's vehicle and drivers, and an
    // empty message list.
    void init()
    {
        m_session = std::make_unique<test::MainWindowSession>();
        QVERIFY(m_session->isConnected());
        m_dialogs = m_session->dialogs();
        // The fixture writes its rows through the same database; only its ids are kept.
        const test::TripFixture fixture(db());
        m_driver = fixture.driver;
        m_otherDriver = fixture.otherDriver;
        m_vehicle = fixture.vehicle;
        // Cleared last, so messages raised while the fixture was set up are not taken for the
        // test's own.
        m_dialogs->clear();
    }

    // Destroys the session after each test, and with it any state the test left behind.
    void cleanup() { m_session.reset(); }

    // Rows for cellRules: the cells are typed into the single stored journey of 2 May, from 12400
    // to 12620 km with 20 km private.
    void cellRules_data()
    {
        QTest::addColumn<QStringList>("typed"); // "FIELD=text", in order
        // Typing the reading before as 12500 makes the difference 12620 − 12500 = 120 and the
        // business km 120 − 20 = 100, while private and after keep their values.
        QTest::addColumn<QStringList>("expected"); // "FIELD=value"
        // The stored journey: 12 400 → 12 620 km, 20 km private; no fuel.
        QTest::newRow("before: difference and business km")
            << QStringList{"POCITADLO_KM_PRED=12500"}
            << QStringList{"POCITADLO_KM_ROZDIL=120", "UJETO_SLUZEBNE=100", "UJETO_SOUKROME=20", "POCITADLO_KM_PO=12620"};
        // After as 12450 gives 12450 − 12400 = 50, and business 50 − 20 = 30.
        QTest::newRow("after: difference and business km")
            << QStringList{"POCITADLO_KM_PO=12450"} << QStringList{"POCITADLO_KM_ROZDIL=50", "UJETO_SLUZEBNE=30"};
        // With before cleared, after 1000 and a difference of 80, before is worked back as 1000 −
        // 80 = 920, and business is 80 − 20 = 60.
        QTest::newRow("difference with before empty: before from after")
            << QStringList{"POCITADLO_KM_PRED=", "POCITADLO_KM_PO=1000", "POCITADLO_KM_ROZDIL=80"}
            << QStringList{"POCITADLO_KM_PRED=920", "POCITADLO_KM_PO=1000", "UJETO_SLUZEBNE=60"};
        // After 50 is below the difference of 80, so before stays empty and only business km
        // follows: 80 − 20 = 60.
        QTest::newRow("difference above after: only business km")
            << QStringList{"POCITADLO_KM_PRED=", "POCITADLO_KM_PO=50", "POCITADLO_KM_ROZDIL=80"}
            << QStringList{"POCITADLO_KM_PRED=", "POCITADLO_KM_PO=50", "UJETO_SLUZEBNE=60"};
        // A difference of 300 with before 12400 sets after to 12700 and business to 300 − 20 =
        // 280.
        QTest::newRow("difference with before: after follows")
            << QStringList{"POCITADLO_KM_ROZDIL=300"} << QStringList{"POCITADLO_KM_PO=12700", "UJETO_SLUZEBNE=280"};
        // Moved to 4 May, the departure lies after the journey's arrival, so before becomes the
        // odometer without this journey, 1000, and the difference becomes 12620 − 1000 = 11620.
        QTest::newRow("departure moved past its own arrival: the odometer without this journey")
            << QStringList{"DATUM_ODJEZDU=4.5.2024"} << QStringList{"POCITADLO_KM_PRED=1000", "POCITADLO_KM_ROZDIL=11620"};
        // Private 70 leaves business at the difference 220 less 70, that is 150; the next row is
        // the same rule the other way round.
        QTest::newRow("private: business follows") << QStringList{"UJETO_SOUKROME=70"} << QStringList{"UJETO_SLUZEBNE=150"};
        QTest::newRow("business: private follows") << QStringList{"UJETO_SLUZEBNE=150"} << QStringList{"UJETO_SOUKROME=70"};
        // Total 1200 for 40 litres with no price gives a price of 1200 / 40 = 30, and the total
        // stays as typed.
        QTest::newRow("litres without price: price from total")
            << QStringList{"CENA_CERPANI=1200", "CERPANO_LITRU=40"} << QStringList{"CENA_PHM=30", "CENA_CERPANI=1200"};
        // With a price of 31 typed last, the total is recomputed as 40 × 31 = 1240, replacing the
        // 1200 typed first.
        QTest::newRow("litres with price: total")
            << QStringList{"CENA_CERPANI=1200", "CENA_PHM=31", "CERPANO_LITRU=40"} << QStringList{"CENA_CERPANI=1240", "CENA_PHM=31"};
        // 1000 / 3 is stored as 333.333, and the total is not recomputed from the rounded price,
        // which would give 999.999.
        QTest::newRow("3 l for 1 000: price to three decimals, total kept")
            << QStringList{"CENA_CERPANI=1000", "CERPANO_LITRU=3"} << QStringList{"CENA_PHM=333.333", "CENA_CERPANI=1000"};
        // The price is typed with a decimal comma, as in the grid; 40 × 31.5 gives 1260.
        QTest::newRow("price: total") << QStringList{"CERPANO_LITRU=40", "CENA_PHM=31,5"} << QStringList{"CENA_CERPANI=1260"};
    }

    // Each cell typed keeps the others consistent as the rules say, on exact values; a value a
    // rule wrote starts no rule of its own.
    void cellRules()
    {
        // Each row types its cells into the single journey and checks the others, before and after
        // saving.
        QFETCH(QStringList, typed);
        QFETCH(QStringList, expected);
        // One journey dated 2 May, so the May period shows exactly one record.
        insertJourney(QStringLiteral("2.5.2024 8:00"), QStringLiteral("2.5.2024 10:00"), 12400, 12620, 20, QStringLiteral("Zlín"),
                      m_driver);
        auto* list = openLogbook();
        QVERIFY(list);
        QCOMPARE(list->IBData()->recordCount(), 1);
        // Cells are typed in the listed order into record 0; the order matters, since each typed
        // cell can rewrite the ones typed before.
        for (const QString& pair : typed)
            QVERIFY(typeCell(grid(list), 0, pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1)));
        // Still editing: the rules changed the row in the dataset only, nothing has been saved
        // yet.
        QVERIFY(list->IBData()->isEditing());
        compareValues(list->IBData(), expected);
        // Rows that leave the reading before empty cannot be saved, so their changes are cancelled
        // instead.
        if (list->IBData()->value(QStringLiteral("POCITADLO_KM_PRED")).isNull()) {
            list->ZrusitZmeny(); // no journey without its odometer before
        } else {
            // What is stored is exactly what the cells showed.
            clickSave(list);
            // The save must end editing, or the stored values read below would be the old ones.
            QVERIFY(!list->IBData()->isEditing());
            for (const QString& pair : expected) {
                const QString field = pair.section(QLatin1Char('='), 0, 0);
                // Read back as a decimal and compared at three decimals, so 333.333 is matched
                // exactly rather than through a double.
                const auto value = toDecimal(stored(QStringLiteral("select %1 from KNIHA_JIZD").arg(field)));
                QVERIFY(value);
                QCOMPARE(value->rescaled(3), Decimal::fromString(pair.section(QLatin1Char('='), 1))->rescaled(3));
            }
        }
        // The form is closed at the end of each row, so the next row opens a new logbook.
        list->close();
    }

    // Rows for refusals: the cells typed, the message expected first, and the field the grid must
    // focus.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focused");
        QTest::newRow("no departure date") << QStringList{"DATUM_ODJEZDU="} << QStringLiteral("Datum odjezdu musí být zadáno.")
                                           << QStringLiteral("DATUM_ODJEZDU");
        QTest::newRow("no arrival time") << QStringList{"CAS_PRIJEZDU="} << QStringLiteral("Čas příjezdu musí být zadán.")
                                         << QStringLiteral("CAS_PRIJEZDU");
        QTest::newRow("no odometer after") << QStringList{"POCITADLO_KM_PO="} << QStringLiteral("Stav tachometru po jízdě musí být zadán.")
                                           << QStringLiteral("POCITADLO_KM_PO");
        // Arrival 7:00 lies before the 8:00 departure, private 900 exceeds the difference and
        // after 12300 is below 12400; the odometer fault is the one reported.
        QTest::newRow("odometer backwards, before the later faults")
            << QStringList{"CAS_PRIJEZDU=7:00", "UJETO_SOUKROME=900", "POCITADLO_KM_PO=12300"}
            << QStringLiteral("Stav tachometru po jízdě nemůže být menší než před jízdou.") << QStringLiteral("POCITADLO_KM_PO");
        // Private 221 exceeds the difference of 220 by one, and with arrival also before departure
        // the private km fault is the one reported.
        QTest::newRow("private above the difference, before the arrival")
            << QStringList{"CAS_PRIJEZDU=7:00", "UJETO_SOUKROME=221"}
            << QStringLiteral("Ujeté km soukromě nemohou být větší než rozdíl stavu tachometru.") << QStringLiteral("UJETO_SOUKROME");
        // 7:59 is a minute before the 8:00 departure; this is the only fault in the row.
        QTest::newRow("arrival before departure")
            << QStringList{"CAS_PRIJEZDU=7:59"} << QStringLiteral("Příjezd nemůže být dříve než odjezd.") << QStringLiteral("CAS_PRIJEZDU");
    }

    // A journey that cannot be is refused with the first reason, in the fixed order; the grid
    // goes to the value named, the row stays as typed and nothing reaches the database.
    void refusals()
    {
        // Each row types faults into the stored journey and tries to save it.
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        QFETCH(QString, focused);
        // The id is kept so that the stored row can be read back unchanged after the refused save.
        const qint64 id = insertJourney(QStringLiteral("2.5.2024 8:00"), QStringLiteral("2.5.2024 10:00"), 12400, 12620, 20,
                                        QStringLiteral("Zlín"), m_driver);
        auto* list = openLogbook();
        QVERIFY(list);
        for (const QString& pair : typed)
            QVERIFY(typeCell(grid(list), 0, pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1)));
        // Cleared after typing, so the only message left is the one the save raises.
        m_dialogs->clear();
        clickSave(list);
        // Only the last message is compared, which is the reason the save gives for refusing.
        QCOMPARE(lastMessage(), message);
        // The row stays in edit mode with what was typed, so the user can correct it.
        QVERIFY(list->IBData()->isEditing());
        // The grid's focus moves to the field the message names.
        QCOMPARE(grid(list)->focusedField(), focused);
        const QString row = QStringLiteral("from KNIHA_JIZD where ID = %1").arg(id);
        // The stored row still holds its original arrival of 10:00, after reading of 12620 and
        // private 20 km.
        QCOMPARE(stored(QStringLiteral("select CAS_PRIJEZDU ") + row).toTime(), QTime(10, 0));
        QCOMPARE(num(stored(QStringLiteral("select POCITADLO_KM_PO ") + row)), 12620.0);
        QCOMPARE(stored(QStringLiteral("select UJETO_SOUKROME ") + row).toInt(), 20);
        // The changes are cancelled so that the form closes without trying to save them.
        list->ZrusitZmeny();
        list->close();
    }

    // Rows for newRowStartsAfterTheLatestJourney: the grid's default order, or sorted by route.
    void newRowStartsAfterTheLatestJourney_data()
    {
        QTest::addColumn<QString>("sortedBy");
        QTest::newRow("grid by departure") << QString();
        // Sorted by route, "Brno - Praha" comes before "Zlín - Brno", so the latest journey is not
        // the last row of the grid.
        QTest::newRow("grid by route: the latest journey is not the last row") << QStringLiteral("TRASA");
    }

    // A new journey goes on from the latest one, whatever order the grid shows: departure and
    // arrival where it arrived, its driver, and the odometer it arrived with.
    void newRowStartsAfterTheLatestJourney()
    {
        // The two journeys are inserted latest first, so insertion order does not hint which one
        // is latest.
        QFETCH(QString, sortedBy);
        // The latest journey: 3 May, 12:00 to 14:30, other driver, ending at 12620 km.
        insertJourney(QStringLiteral("3.5.2024 12:00"), QStringLiteral("3.5.2024 14:30"), 12500, 12620, 0, QStringLiteral("Brno - Praha"),
                      m_otherDriver);
        insertJourney(QStringLiteral("2.5.2024 8:00"), QStringLiteral("2.5.2024 10:00"), 12400, 12500, 0, QStringLiteral("Zlín - Brno"),
                      m_driver);
        auto* list = openLogbook();
        QVERIFY(list);
        // An empty column name leaves the grid in its default order.
        if (!sortedBy.isEmpty())
            grid(list)->sortByColumn(sortedBy, false);
        QTreeView* view = grid(list)->view();
        view->setFocus();
        // F3 on the grid starts a new record.
        QTest::keyClick(view, Qt::Key_F3); // "Nový záznam"
        settle();
        TMyIBDataSet* data = list->IBData();
        // Insert state, with the new values taken from the latest journey by departure, not from
        // the current or last row.
        QCOMPARE(data->state(), TMyIBDataSet::State::Insert);
        QCOMPARE(data->value(QStringLiteral("ID_VOZIDLA")).toLongLong(), m_vehicle);
        // The driver comes from the latest journey, which is the other driver, not the one of 2
        // May.
        QCOMPARE(data->value(QStringLiteral("ID_RIDICI")).toLongLong(), m_otherDriver);
        QCOMPARE(data->value(QStringLiteral("DATUM_ODJEZDU")).toDate(), QDate(2024, 5, 3));
        // Departure and arrival both start at the latest arrival, 3 May 14:30.
        QCOMPARE(data->value(QStringLiteral("CAS_ODJEZDU")).toTime(), QTime(14, 30));
        QCOMPARE(data->value(QStringLiteral("DATUM_PRIJEZDU")).toDate(), QDate(2024, 5, 3));
        QCOMPARE(data->value(QStringLiteral("CAS_PRIJEZDU")).toTime(), QTime(14, 30));
        // The reading before is the latest reading after, 12620.
        QCOMPARE(num(data->value(QStringLiteral("POCITADLO_KM_PRED"))), 12620.0);

        // The record's position, which typeCell maps to the row the view shows.
        const int row = data->recNo();
        // A departure after the arrival takes the arrival along.
        QVERIFY(typeCell(grid(list), row, QStringLiteral("DATUM_ODJEZDU"), QStringLiteral("5.5.2024")));
        // Typing a departure of 5 May moves the arrival date to 5 May too, while the reading
        // before stays 12620.
        QCOMPARE(data->value(QStringLiteral("DATUM_PRIJEZDU")).toDate(), QDate(2024, 5, 5));
        QCOMPARE(num(data->value(QStringLiteral("POCITADLO_KM_PRED"))), 12620.0);
        QVERIFY(typeCell(grid(list), row, QStringLiteral("TRASA"), QStringLiteral("Praha - Kolin")));
        QVERIFY(typeCell(grid(list), row, QStringLiteral("CAS_PRIJEZDU"), QStringLiteral("15:40")));
        // After 12700 with before 12620 gives a difference of 80, all of it business, since no
        // private km are typed.
        QVERIFY(typeCell(grid(list), row, QStringLiteral("POCITADLO_KM_PO"), QStringLiteral("12700")));
        // The save must end editing; otherwise nothing was stored.
        clickSave(list);
        QVERIFY(!data->isEditing());
        const QString stored = QStringLiteral("from KNIHA_JIZD where TRASA = 'Praha - Kolin'");
        // Exactly one journey with the new route was stored, with the derived readings.
        QCOMPARE(this->stored(QStringLiteral("select count(*) ") + stored).toInt(), 1);
        QCOMPARE(num(this->stored(QStringLiteral("select POCITADLO_KM_PRED ") + stored)), 12620.0);
        QCOMPARE(num(this->stored(QStringLiteral("select POCITADLO_KM_ROZDIL ") + stored)), 80.0);
        QCOMPARE(this->stored(QStringLiteral("select UJETO_SLUZEBNE ") + stored).toInt(), 80);
        // The vehicle's odometer now reads the new arrival.
        QCOMPARE(StavTachometru(db(), m_vehicle, QDateTime(QDate(2024, 5, 5), QTime(16, 0))).toDouble(), 12700.0);
        list->close();
    }

    // The vehicle shown: the one of the last run while it is listed, else the first; none at all
    // lets no journey begin.
    void vehicleChoice()
    {
        // A vehicle that is flagged deleted, remembered as the last one shown.
        const qint64 retired = insertVehicle(7, "7AB 0007", 0);
        // FLAGDEL is set to 'T' by direct SQL after the insert, so the vehicle exists but is
        // flagged.
        db().executeImmediate(QStringLiteral("update DOP_VOZIDLA set FLAGDEL = 'T' where ID = %1").arg(retired));
        // A second vehicle that is listed, used to check what closing the form remembers.
        const qint64 second = insertVehicle(2, "2AB 0002", 0);
        // The form's settings file sits in the user settings folder under the form's name; the
        // folder is created if missing.
        const UserSettingsFolder folder = FormHost::instance()->userSettings();
        QVERIFY(folder.ensureFolder(UserSettingsFolder::Kind::UserSettings));
        const QString ini = folder.filePath(UserSettingsFolder::Kind::UserSettings, QStringLiteral("TdKnihaJizdForm"));
        // The retired vehicle's id is written where the form reads the last vehicle, under
        // KNIHA_JIZD/VOZIDLO.
        IniFile(ini).writeInt(QStringLiteral("KNIHA_JIZD"), QStringLiteral("VOZIDLO"), int(retired));
        auto* list = openLogbook();
        QVERIFY(list);
        // The remembered vehicle is flagged, so the form falls back to the first listed vehicle,
        // the fixture's.
        QCOMPARE(list->vehicle().toLongLong(), m_vehicle);
        // The title starts with the vehicle number; the rest of it is not compared.
        QVERIFY2(list->windowTitle().startsWith(QStringLiteral("Kniha jízd - 1, ")), qPrintable(list->windowTitle()));
        // Selecting by item data finds the second vehicle by its id.
        list->vehicleBox()->setCurrentIndex(list->vehicleBox()->findData(second));
        // activated is emitted by hand, because Qt sends it only on user interaction and
        // setCurrentIndex alone does not.
        Q_EMIT list->vehicleBox()->activated(list->vehicleBox()->currentIndex());
        settle();
        QVERIFY(list->windowTitle().startsWith(QStringLiteral("Kniha jízd - 2, ")));
        // Closing the form writes the vehicle shown to its settings file, which the check below
        // reads back.
        list->close();
        settle();
        QCOMPARE(IniFile(ini).readInt(QStringLiteral("KNIHA_JIZD"), QStringLiteral("VOZIDLO"), -1), int(second));

        // Every vehicle is flagged deleted, so the form has none left to show.
        db().executeImmediate(QStringLiteral("update DOP_VOZIDLA set FLAGDEL = 'T'"));
        list = openLogbook();
        QVERIFY(list);
        // With no vehicle the form has a null vehicle and a title without a number.
        QVERIFY(list->vehicle().isNull());
        QCOMPARE(list->windowTitle(), QStringLiteral("Kniha jízd"));
        m_dialogs->clear();
        // Insert is triggered as an action so that the form's own check runs before any row is
        // added.
        list->action(TSabCiselnik::ListAction::Insert)->trigger();
        settle();
        // The form refuses with a message and starts no record.
        QCOMPARE(lastMessage(), QStringLiteral("Není vybráno žádné vozidlo"));
        QVERIFY(!list->IBData()->isEditing());
        QCOMPARE(list->IBData()->recordCount(), 0);
        list->close();
    }

    // "Přepočítat stavy tachometru" rewrites the period's journeys in order of departure from the
    // odometer at each departure: the journey before, or an odometer setting made between.
    void recomputeOdometer()
    {
        // Three journeys on 6 May with wrong readings; only their distances, 100, 50 and 20 km,
        // and private km carry into the recomputation.
        const qint64 first =
            insertJourney(QStringLiteral("6.5.2024 8:00"), QStringLiteral("6.5.2024 9:00"), 5, 105, 10, QStringLiteral("A"), m_driver);
        const qint64 second =
            insertJourney(QStringLiteral("6.5.2024 10:00"), QStringLiteral("6.5.2024 11:00"), 7, 57, 0, QStringLiteral("B"), m_driver);
        const qint64 third =
            insertJourney(QStringLiteral("6.5.2024 12:00"), QStringLiteral("6.5.2024 12:30"), 9, 29, 5, QStringLiteral("C"), m_driver);
        // An odometer setting of 2000 at 9:30, between the first journey's arrival at 9:00 and the
        // second's departure at 10:00.
        db().executeImmediate(
            QStringLiteral(
                "insert into DOP_NASTAVENI_TACHOMETRU (ID_VOZIDLA, DATUM, STAV_TACHOMETRU) values (%1, '2024-05-06 09:30', 2000)")
                .arg(m_vehicle));
        auto* list = openLogbook();
        QVERIFY(list);
        // The button rewrites the stored journeys of the period, and the checks below read them
        // from the database.
        QTest::mouseClick(list->recomputeButton(), Qt::LeftButton);
        settle();
        // Reads one numeric column of one journey from the database.
        auto reading = [this](qint64 id, const char* column) {
            return num(stored(QStringLiteral("select %1 from KNIHA_JIZD where ID = %2").arg(QString::fromLatin1(column)).arg(id)));
        };
        // The first journey starts at the vehicle's reading of 1000 and keeps its 100 km, so 1100,
        // and 100 − 10 private = 90 business.
        QCOMPARE(reading(first, "POCITADLO_KM_PRED"), 1000.0); // the vehicle's own reading
        QCOMPARE(reading(first, "POCITADLO_KM_PO"), 1100.0);
        QCOMPARE(reading(first, "UJETO_SLUZEBNE"), 90.0);
        // The second starts at the 9:30 setting of 2000, not at 1100, and adds its 50 km.
        QCOMPARE(reading(second, "POCITADLO_KM_PRED"), 2000.0); // the setting of 9:30
        QCOMPARE(reading(second, "POCITADLO_KM_PO"), 2050.0);
        // The third starts where the second ended, 2050, and adds 20 km; 20 − 5 private = 15
        // business.
        QCOMPARE(reading(third, "POCITADLO_KM_PRED"), 2050.0); // the journey before
        QCOMPARE(reading(third, "POCITADLO_KM_PO"), 2070.0);
        // The dataset's third row (index 2) is also checked, so the grid was reloaded after the
        // rewrite.
        QCOMPARE(reading(third, "UJETO_SLUZEBNE"), 15.0);
        // The grid shows what was rewritten.
        QCOMPARE(num(list->IBData()->valueAt(2, list->IBData()->fieldIndex(QStringLiteral("POCITADLO_KM_PO")))), 2070.0);
        list->close();
    }

    // The shipped layout prints the journeys shown, their vehicle and the totals.
    void shippedLayoutPrints()
    {
        // The report layout is copied from the source tree into the Sestavy folder of the session
        // folder, where the print dialog looks for it.
        const QString reports = m_session->folder().filePath(QStringLiteral("Sestavy"));
        QDir().mkpath(reports);
        QVERIFY(QFile::copy(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../reports/KnihaJizd.pts"),
                            QDir(reports).filePath(QStringLiteral("KnihaJizd.pts"))));
        // Two journeys totalling 220 km: 100 and 120, with 20 private, so 200 business.
        insertJourney(QStringLiteral("2.5.2024 8:00"), QStringLiteral("2.5.2024 10:00"), 12400, 12500, 0, QStringLiteral("Zlin - Brno"),
                      m_driver);
        insertJourney(QStringLiteral("3.5.2024 12:00"), QStringLiteral("3.5.2024 14:30"), 12500, 12620, 20, QStringLiteral("Brno - Praha"),
                      m_otherDriver);
        auto* list = openLogbook();
        QVERIFY(list);
        // The print action opens a print window; it is found among the visible top-level widgets.
        list->action(TSabCiselnik::ListAction::Tisk)->trigger();
        settle();
        TSabPrint* print = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* p = qobject_cast<TSabPrint*>(w); p && p->isVisible())
                print = p;
        }
        QVERIFY(print);
        // The layout used is the one copied above.
        QCOMPARE(print->reportFileName(), QStringLiteral("KnihaJizd.pts"));
        // The rendered document is empty when the report could not be built.
        const std::optional<ReportDocument> document = print->document();
        QVERIFY(document);
        // The plain text of a document is written without diacritics.
        const QString text = document->plainText();
        // Expected texts include the route, the latest reading 12 620 with a space as the
        // thousands separator, and the totals 220, 200 and 20.
        for (const char* expected :
             {"Kniha jizd", "1, 1AB 2345", "Novak Jan", "Svoboda Petr", "Brno - Praha", "12 620", "220", "200", "20"})
            QVERIFY2(text.contains(QString::fromLatin1(expected)), expected);
        // The print window is closed before the list, as it was opened from it.
        print->close();
        list->close();
    }

    // Rows for importIntoTheBackSide: the vehicle's odometer, which the new sheet proposes as its
    // start, and the start expected after import.
    void importIntoTheBackSide_data()
    {
        QTest::addColumn<int>("vehicleReading"); // what the new sheet proposes as its start
        QTest::addColumn<double>("start");
        // A reading of 0 counts as no start, so the import takes the start from the file.
        QTest::newRow("no start yet: the file's first trip") << 0 << 0.0;
        // A start of 10 stays as it is, and the difference becomes 35.5 − 10 = 25.5.
        QTest::newRow("a start already there stays") << 10 << 10.0;
    }

    // Trips of 12.0, 3.5 and 20.0 km from odometer 0: two legs, 15.5 and 20.0 km; a sheet without
    // a start reading starts at 0 (the file's first trip, not the folded leg's 3.5 km less), ends
    // at the last trip's reading and takes the file's first and last times.
    void importIntoTheBackSide()
    {
        // The vehicle's odometer and driver are written before the sheet is opened, so the new
        // sheet proposes them.
        QFETCH(int, vehicleReading);
        QFETCH(double, start);
        db().executeImmediate(QStringLiteral("update DOP_VOZIDLA set STAV_TACHOMETRU = %1, ID_RIDIC = %2 where ID = %3")
                                  .arg(vehicleReading)
                                  .arg(m_driver)
                                  .arg(m_vehicle));
        // Three trips follow a title line, and a total line ends the file. The second, 3.5 km, is
        // folded into the first leg, 12.0 + 3.5 = 15.5, and the last column is the running
        // reading, ending at 35.5.
        const QString path = telematicsFile("Jízdy vozidla\r\n"
                                            "3.5.2024 7:05:12;3.5.2024 9:10:40;Praha > Brno, Hala 3;Novák;;2:05;130;12,0;12,0\r\n"
                                            "3.5.2024 9:30;3.5.2024 9:40;Brno > Brno, Sklad;Novák;;0:10;30;3,5;15,5\r\n"
                                            "3.5.2024 23:50;4.5.2024 0:20:30;Brno > Jihlava;Novák;;0:30;80;20,0;35,5\r\n"
                                            "Celkem;;;;;;;35,5;\r\n");
        auto* editor = newSheet();
        // The path is queued before the action, so the file dialog the import opens is answered
        // with it.
        m_dialogs->queueText(path);
        importAction(editor)->trigger();
        settle();
        // Three trips read, but two legs inserted, because two trips were folded into one leg.
        QCOMPARE(lastMessage(), QStringLiteral("Počet načtených jízd: 3, vložených řádků: 2."));
        TMyIBDataSet* legs = editor->IBDataZadniStrana();
        // Two rows in the dataset, and the grid shows both.
        QCOMPARE(legs->recordCount(), 2);
        QCOMPARE(editor->gridZadniStrana()->grid()->viewRowCount(), 2); // the grid shows them
        // Reads one field of one leg from the back side dataset.
        auto leg = [legs](int row, const char* field) { return legs->valueAt(row, legs->fieldIndex(QString::fromLatin1(field))); };
        QCOMPARE(num(leg(0, "UJETE_KM_CELKEM")), 15.5);
        // The folded leg keeps the destination of its first trip, not the one of the trip folded
        // into it.
        QCOMPARE(leg(0, "KAM").toString(), QStringLiteral("Brno, Hala 3")); // its own destination
        // The seconds of 7:05:12 are dropped, leaving 7:05.
        QCOMPARE(leg(0, "CAS_ODJEZDU").toTime(), QTime(7, 5));
        QCOMPARE(num(leg(1, "UJETE_KM_CELKEM")), 20.0);
        // The last trip crosses midnight, so its arrival is 4 May at 0:20, again without seconds.
        QCOMPARE(leg(1, "DATUM_PRIJEZDU").toDate(), QDate(2024, 5, 4));
        QCOMPARE(leg(1, "CAS_PRIJEZDU").toTime(), QTime(0, 20));
        // The header is checked after the legs: start, end, difference and the file's first and
        // last times.
        TMyIBDataSet* header = editor->IBDataEdit();
        // The start stays 10 when the sheet had one, and becomes the file's first reading, 0, when
        // it had none.
        QCOMPARE(num(header->value(QStringLiteral("POCITADLO_KM_PRED"))), start);
        // The end is the last trip's reading, 35.5, and the difference is that less the start.
        QCOMPARE(num(header->value(QStringLiteral("POCITADLO_KM_PO"))), 35.5);
        QCOMPARE(num(header->value(QStringLiteral("POCITADLO_KM_ROZDIL"))), 35.5 - start);
        QCOMPARE(header->value(QStringLiteral("DATUM_ODJEZDU")).toDate(), QDate(2024, 5, 3));
        QCOMPARE(header->value(QStringLiteral("CAS_ODJEZDU")).toTime(), QTime(7, 5));
        QCOMPARE(header->value(QStringLiteral("DATUM_PRIJEZDU")).toDate(), QDate(2024, 5, 4));
        QCOMPARE(header->value(QStringLiteral("CAS_PRIJEZDU")).toTime(), QTime(0, 20));
        // The sheet's start date is the file's first day, 3 May.
        QCOMPARE(header->value(QStringLiteral("DATUM_ZACATKU_VYKONU")).toDate(), QDate(2024, 5, 3));
        // The import marks the sheet as changed.
        QVERIFY(editor->Zmeneno);
        // The folder of the file is where the next import starts.
        const QString ini =
            FormHost::instance()->userSettings().filePath(UserSettingsFolder::Kind::UserSettings, QStringLiteral("TdStazkyEditAForm"));
        // The folder of the imported file is stored under STAZKY/ImportDirectory in the editor's
        // settings file.
        QCOMPARE(IniFile(ini).readString(QStringLiteral("STAZKY"), QStringLiteral("ImportDirectory")), m_session->folder().path());
        // The sheet saves with its legs as imported.
        QVERIFY2(editor->Ulozit(), qPrintable(lastMessage()));
        // Both legs are stored with their imported km after saving.
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_STAZKY_ZADNI_STRANA where UJETE_KM_CELKEM in (15.5, 20)")).toInt(), 2);
        // The stored header ends at the last trip's reading.
        QCOMPARE(num(stored(QStringLiteral("select POCITADLO_KM_PO from DOP_STAZKY"))), 35.5);
        editor->close();
    }

    // Rows for importIsAllOrNothing: a file, the leg number whose post is refused (0 for none),
    // and the start of the expected message.
    void importIsAllOrNothing_data()
    {
        QTest::addColumn<QByteArray>("file");
        // A leg number of 2 refuses the second leg posted, after the first has already gone in.
        QTest::addColumn<int>("refusedRow"); // the leg the editor refuses, 0 for none
        QTest::addColumn<QString>("message");
        // Three valid trips of 60, 50 and 25 km, each with its running reading.
        const QByteArray trips = "3.5.2024 7:00;3.5.2024 8:00;Praha > Kolin;;;;;60;100060\r\n"
                                 "3.5.2024 9:00;3.5.2024 10:00;Kolin > Pardubice;;;;;50;100110\r\n"
                                 "3.5.2024 11:00;3.5.2024 12:00;Pardubice > Hradec;;;;;25;100135\r\n";
        QTest::newRow("31.2. named by its line")
            << QByteArray("Jízdy\r\nZačátek;Konec\r\n") + trips.left(trips.indexOf('\n') + 1)
                   + "31.2.2024 9:00;3.5.2024 10:00;Kolin > Pardubice;;;;;50;100110\r\n"
            << 0
            << QStringLiteral(
                   "Chyba v souboru na řádku 4\r\n31.2.2024 9:00;3.5.2024 10:00;Kolin > Pardubice;;;;;50;100110\r\n\r\n'31.2.2024 "
                   "9:00' není platné datum a čas.");
        // All three trips are valid, but the second leg is refused when posted, so the import must
        // undo the first.
        QTest::newRow("a leg refused midway") << trips << 2
                                              << QStringLiteral(
                                                     "Jízdu z řádku 2 souboru nelze vložit do stazky. Stazka zůstala beze změny.");
    }

    // A file that cannot go in whole leaves the sheet as it was: no leg, no header value.
    void importIsAllOrNothing()
    {
        // Each row imports a file that fails partway and checks that the sheet is exactly as
        // before.
        QFETCH(QByteArray, file);
        QFETCH(int, refusedRow);
        QFETCH(QString, message);
        // A new sheet of the fixture's vehicle, whose header values are recorded before the
        // import.
        auto* editor = newSheet();
        TMyIBDataSet* header = editor->IBDataEdit();
        // The header fields the import would otherwise fill from the file.
        const QStringList fields{"POCITADLO_KM_PRED", "POCITADLO_KM_PO", "DATUM_ODJEZDU",
                                 "CAS_ODJEZDU",       "DATUM_PRIJEZDU",  "DATUM_ZACATKU_VYKONU"};
        QVariantMap before;
        for (const QString& field : fields)
            before.insert(field, header->value(field));
        // The back side dataset, where the legs the import posts would appear.
        TMyIBDataSet* legs = editor->IBDataZadniStrana();
        // Counts the posts seen by the check, so the refusal hits exactly the leg numbered
        // refusedRow.
        int posted = 0;
        if (refusedRow > 0) {
            // A rule of the back side that refuses the row: the import stops there and undoes.
            legs->setPostCheck([&posted, refusedRow] {
                if (++posted == refusedRow)
                    throw FbError(FbError::Kind::Refused, QStringLiteral("Řádek odmítnut."));
            });
        }
        // The file's path is queued before the action, so the import's file dialog is answered
        // with it.
        m_dialogs->queueText(telematicsFile(file));
        importAction(editor)->trigger();
        settle();
        // Only the start of the message is compared, since the line-4 message also carries the
        // parser's own text.
        QVERIFY2(lastMessage().startsWith(message), qPrintable(lastMessage()));
        // No leg is left, and no change is pending, so the legs posted before the failure were
        // undone.
        QCOMPARE(legs->recordCount(), 0);
        QVERIFY(!legs->hasPendingUpdates());
        // Each header field is compared both by value and by whether it is null, so a field that
        // went from null to an empty or zero value also fails.
        for (const QString& field : fields)
            QVERIFY2(header->value(field) == before.value(field) && header->value(field).isNull() == before.value(field).isNull(),
                     qPrintable(field));
        // Zmeneno is set by an import, as importIntoTheBackSide checks; it is cleared here before
        // the unsaved editor is closed.
        editor->Zmeneno = false;
        editor->close();
    }
};

// Creates the application and runs the private slots in order: initTestCase, then each test
// function between init and cleanup.
QTEST_MAIN(TstLogbook)
#include "tst_logbook.moc"
