/*
 * A Qt Test case that drives the trip sheet editor, the travel advance editor and their lists
 * through their widgets, against a database session that init creates fresh for each test. Each
 * test seeds rows with plain SQL and opens an editor through show(). It fills the editor with the
 * choose/type/addLeg helpers, then calls Zapsat. The result is checked three ways: the editor's
 * bound datasets, rows read back with stored(), and the texts recorded by the session's dialog
 * service. cleanup drops the session, so no test sees another test's rows or recorded messages.
 */
#include "app/AppForms.h"
#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/TSabCiselnik.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/grid/DataGrid.h"
#include "framework/grid/GridModel.h"
#include "framework/report/ReportRenderer.h"
#include "framework/report/TSabPrint.h"
#include "framework/routines/Lookups.h"
#include "tests/support/MainWindowSession.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TripFixture.h"
#include "trips/TdStazkyEditAForm.h"
#include "trips/TdStazkyForm.h"
#include "trips/TdZalohyDietDetailEditForm.h"
#include "trips/TdZalohyDietEditForm.h"
#include "trips/TdZalohyDietForm.h"

#include "framework/routines/ValueEdits.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

using namespace kvoro;

// Trip sheets and travel advances driven through their windows over a database restored from the
// shipped backup: what the editor proposes, the order of its checks, the save of all parts as one,
// and the advances that a sheet takes.
class TstTrips : public QObject
{
    Q_OBJECT

private:
    // Created in init and reset in cleanup, so every test function runs against its own session
    // and its own database connection.
    std::unique_ptr<test::MainWindowSession> m_session;
    // Borrowed from the session, not owned. messages() holds the recorded message texts and
    // shown() the recorded dialogs with their message field. init clears it after the setup
    // inserts.
    test::TestDialogs* m_dialogs = nullptr;
    // Keys read in init. They are pasted into SQL through arg() and used to select combo entries
    // by their item data, never by their text.
    qint64 m_vehicle = 0;
    qint64 m_driver = 0;
    qint64 m_otherDriver = 0;
    // The fixture's currency. m_eur is added by init itself as currency number 2, since the
    // advance tests need a second one.
    qint64 m_czk = 0;
    qint64 m_eur = 0;
    // The fixture's state key. A leg proposed by the editor is expected to carry it as ID_STATY.
    qint64 m_state = 0;

    // Every SQL of the tests runs through the session's own connection. Only anAdvanceIsTakenOnce
    // opens a second one.
    FbDatabase& db() { return m_session->database(); }
    // Reads the first value of a query. Tests use it for counts and for single columns. A query
    // without a where clause relies on the relation holding just the one row the test created.
    QVariant stored(const QString& sql) { return db().selectValue(sql); }
    // Called after each step that sets off the editor's reactions (a combo choice, a posted row, a
    // switch), before any value is compared.
    void settle() { test::MainWindowSession::settle(); }
    // Returns an empty string when nothing was recorded, so comparing against an expected message
    // fails cleanly instead of reading past an empty list.
    QString lastMessage() const { return m_dialogs->messages().isEmpty() ? QString() : m_dialogs->messages().constLast(); }
    // The key of the row most recently inserted into the relation. Each test takes it directly
    // after its insert, before anything else is written there.
    qint64 lastId(const QString& relation) { return test::lastId(db(), relation); }
    // Normalises a dataset or query value through test::numberOf, so decimal columns compare as
    // plain doubles such as 120500.0.
    static double num(const QVariant& value) { return test::numberOf(value); }

    // Finds a named child of the given widget type, QLineEdit by default. When the control is
    // absent it only warns and returns null, so the failure shows at the caller's first use of the
    // pointer.
    template <typename Widget = QLineEdit>
    static Widget* control(QWidget* editor, const QString& name)
    {
        auto* found = editor->findChild<Widget*>(name);
        if (!found)
            qWarning() << "no control" << name;
        return found;
    }

    static void choose(QComboBox* box, const QVariant& key)
    {
        // Selects by item data, the record key, not by the shown text. An absent key fails the
        // test with the combo's object name. QVERIFY2 returns only from this helper, so the
        // caller's remaining steps still run.
        const int index = box->findData(key);
        QVERIFY2(index >= 0, qPrintable(box->objectName()));
        // setCurrentIndex raises the combo's change signals as a user's choice would. That is how
        // the editor's proposals react to choices made here.
        box->setCurrentIndex(index);
    }

    // Imitates typing into a line edit. It focuses the field and selects all, so the keys replace
    // the old text rather than append to it. It then emits editingFinished by hand, because key
    // clicks alone never leave the field.
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        // Handlers connected to editingFinished run here, as they would when the user leaves the
        // field. Without this signal a typed value would not reach the dataset before the next
        // check.
        Q_EMIT edit->editingFinished();
    }

    // Sets the edit mode, and the record key for Edit only, before show(). New editors ignore the
    // id. Editors are created with new and no parent, and the helper keeps no pointer to them.
    template <typename Editor>
    Editor* show(Editor* editor, EditMode mode = EditMode::New, qint64 id = -1)
    {
        editor->TypEditace = mode;
        // The default id of -1 is never written, because the key is assigned only in Edit mode.
        if (mode == EditMode::Edit)
            editor->idRecord = id;
        editor->show();
        settle();
        return editor;
    }

    // A sheet ended by the vehicle: what the next one starts from.
    qint64 insertSheet(const QString& departure, const QString& arrival, int kmAfter, int fuelAfter, qint64 driver)
    {
        // Seeds a finished sheet for m_vehicle straight in the database. Start of duty and
        // departure share one date at 06:00, arrival is at 18:00, the counter before is 0, and the
        // counter and fuel after are the given values. The two-argument arg() fills every %3 with
        // departure and %4 with arrival in one pass, so both dates must be ISO text. Example:
        // ("2024-05-01", "2024-05-02", 120500, 300) leaves the vehicle at 120 500 km and 300 fuel
        // on 2.5.2024 at 18:00.
        db().executeImmediate(QStringLiteral("insert into DOP_STAZKY (ID_VOZIDLA_MOTOR, ID_RIDICI1, DATUM_ZACATKU_VYKONU, DATUM_ODJEZDU, "
                                             "CAS_ODJEZDU, DATUM_PRIJEZDU, CAS_PRIJEZDU, POCITADLO_KM_PRED, POCITADLO_KM_PO, STAV_PHM_PO) "
                                             "values (%1, %2, '%3', '%3', '06:00', '%4', '18:00', 0, %5, %6)")
                                  .arg(m_vehicle)
                                  .arg(driver)
                                  .arg(departure, arrival)
                                  .arg(kmAfter)
                                  .arg(fuelAfter));
        // The new sheet's key, used by the tests that open it in Edit mode or attach rows to it.
        return lastId(QStringLiteral("DOP_STAZKY"));
    }

    // The front side of a valid sheet from 6.5.2024 06:00 to 7.5.2024 18:00.
    void fillFront(TdStazkyEditAForm* editor)
    {
        // The dates are set directly on the DateEdits. The times are typed through type(), so the
        // time fields see a finished entry just as the user would leave them.
        control<DateEdit>(editor, QStringLiteral("edDATUM_ZACATKU_VYKONU"))->setDate(QDate(2024, 5, 6));
        // The vehicle is chosen before the crew. Whatever driver the vehicle proposes is then
        // overwritten by the explicit choice of m_driver on the next line.
        choose(control<QComboBox>(editor, QStringLiteral("cbID_VOZIDLA_MOTOR")), m_vehicle);
        choose(control<QComboBox>(editor, QStringLiteral("cbID_RIDICI1")), m_driver);
        control<DateEdit>(editor, QStringLiteral("edDATUM_ODJEZDU"))->setDate(QDate(2024, 5, 6));
        // "6:00" is typed without a leading zero. The tests expect the editor to read it as 06:00,
        // as legsFollowEachOther checks through the first leg.
        type(control(editor, QStringLiteral("edCAS_ODJEZDU")), QStringLiteral("6:00"));
        control<DateEdit>(editor, QStringLiteral("edDATUM_PRIJEZDU"))->setDate(QDate(2024, 5, 7));
        type(control(editor, QStringLiteral("edCAS_PRIJEZDU")), QStringLiteral("18:00"));
        settle();
    }

    // A leg typed into the back side: the grid's new row with its proposals, then the values.
    void addLeg(TdStazkyEditAForm* editor, const QVariantMap& values)
    {
        // Page 1 holds the back side. insertRow is called while that page is current, and the
        // grid's new row arrives with the editor's proposals before the given values overwrite
        // them.
        editor->pages()->setCurrentIndex(1);
        // The proposals checked in legsFollowEachOther come from this call: the row number, the
        // departure taken from the previous leg or the front side, and the state.
        editor->gridZadniStrana()->insertRow();
        TMyIBDataSet* legs = editor->IBDataZadniStrana();
        // Values go to the dataset by field name, not through the grid cells. QVariantMap iterates
        // in key order, so fields are set alphabetically and not in the order the caller wrote
        // them.
        for (auto it = values.begin(); it != values.end(); ++it)
            legs->setValue(it.key(), it.value());
        // Posting must succeed. A refused row fails the calling test here, before any of its own
        // checks.
        QVERIFY(editor->gridZadniStrana()->postRow());
        settle();
    }

private slots:
    // Runs once before all tests, so every session created in init finds the application's forms
    // registered.
    void initTestCase() { registerApplicationForms(); }

    void init()
    {
        // A new session for this test. It must report a connection, or the test stops before
        // touching the database.
        m_session = std::make_unique<test::MainWindowSession>();
        QVERIFY(m_session->isConnected());
        m_dialogs = m_session->dialogs();
        // The fixture object lives only for the rest of init. Its keys are copied into the
        // members, and the rows it stands for stay in the session's database.
        const test::TripFixture fixture(db());
        m_czk = fixture.czk;
        m_state = fixture.state;
        m_driver = fixture.driver;
        m_otherDriver = fixture.otherDriver;
        m_vehicle = fixture.vehicle;
        // A second currency for the advance tests. Its key is taken directly after the insert
        // through lastId.
        db().executeImmediate(QStringLiteral("insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY) values (2, 'EUR')"));
        m_eur = lastId(QStringLiteral("ALL_MENY"));
        // Drops whatever the setup caused to be recorded. lastMessage and the empty-message check
        // in newSheetReadsTheOdometerOfItsDeparture then see only the test's own output.
        m_dialogs->clear();
    }

    // Dropping the session ends the test's connection. The next init builds everything again from
    // scratch.
    void cleanup() { m_session.reset(); }

    // The vehicle's last sheet ended at 120 500 km with 300 fuel. The new editor proposes both
    // values as the "before" values. Then the value the user typed (120 600 km) must survive a
    // change of vehicle, while the untouched fuel is proposed again from the other vehicle. The
    // same holds the other way round for typed fuel.
    void newSheetStartsFromTheVehiclesLastArrival()
    {
        // Sheet from 1.5 to 2.5.2024 for m_vehicle: the proposals for a new sheet of this vehicle
        // come from its 120 500 km and 300 fuel.
        insertSheet(QStringLiteral("2024-05-01"), QStringLiteral("2024-05-02"), 120500, 300, m_driver);
        // A second vehicle with no sheets, a counter of 5000 and a tank of 70. It is the vehicle
        // switched to below.
        db().executeImmediate(QStringLiteral("insert into DOP_VOZIDLA (ID_FIRMY, ID_STREDISKA, CISLO_VOZIDLA, SPZ, STAV_TACHOMETRU, "
                                             "AKT_STAV_NADRZE) values (1, 1, 2, '2AB 2345', 5000, 70)"));
        const qint64 other = lastId(QStringLiteral("DOP_VOZIDLA"));
        // A New editor: show() leaves the id unset.
        auto* editor = show(new TdStazkyEditAForm);
        QCOMPARE(editor->windowTitle(), QStringLiteral("Stazky -nový záznam"));
        fillFront(editor);
        QCOMPARE(num(editor->IBDataEdit()->value(QStringLiteral("POCITADLO_KM_PRED"))), 120500.0);
        // The odometer reads in whole kilometres with groups, as everywhere else.
        QCOMPARE(control(editor, QStringLiteral("edPOCITADLO_KM_PRED"))->text(), QStringLiteral("120 500"));
        // The vehicle and the crew show their whole names.
        for (const char* box : {"cbID_VOZIDLA_MOTOR", "cbID_RIDICI1"}) {
            auto* combo = control<QComboBox>(editor, QString::fromLatin1(box));
            // The combo must be wider than a label of this length measured in its own font. This
            // holds for both the vehicle box and the crew box.
            QVERIFY2(combo->width() > combo->fontMetrics().horizontalAdvance(QStringLiteral("1AB 2345 - Scania R 450")), box);
        }
        QCOMPARE(num(editor->IBDataEdit()->value(QStringLiteral("STAV_PHM_PRED"))), 300.0);
        // The vehicle proposes its driver, and the crew member is the vehicle's.
        QCOMPARE(editor->IBDataEdit()->value(QStringLiteral("ID_RIDICI1")).toLongLong(), m_driver);

        // Values the user typed stay when the vehicle changes; the other is proposed again.
        type(control(editor, QStringLiteral("edPOCITADLO_KM_PRED")), QStringLiteral("120600"));
        // The counter was typed before this switch, so the other vehicle's 5000 must not replace
        // it.
        choose(control<QComboBox>(editor, QStringLiteral("cbID_VOZIDLA_MOTOR")), other);
        settle();
        QCOMPARE(num(editor->IBDataEdit()->value(QStringLiteral("POCITADLO_KM_PRED"))), 120600.0);
        // The fuel was never typed, so the switch re-proposes it, now as the other vehicle's tank
        // value of 70.
        QCOMPARE(num(editor->IBDataEdit()->value(QStringLiteral("STAV_PHM_PRED"))), 70.0);
        type(control(editor, QStringLiteral("edSTAV_PHM_PRED")), QStringLiteral("250"));
        // Back to m_vehicle after typing 250 fuel: its last sheet's 300 must not overwrite the
        // typed value.
        choose(control<QComboBox>(editor, QStringLiteral("cbID_VOZIDLA_MOTOR")), m_vehicle);
        settle();
        QCOMPARE(num(editor->IBDataEdit()->value(QStringLiteral("STAV_PHM_PRED"))), 250.0);
        // Zmeneno is cleared before close(). Tests that leave an unsaved editor open do the same.
        editor->Zmeneno = false;
        editor->close();
    }

    // The last sheet arrives on 6.5.2024 at 18:00 with 150 000 km. With no time yet, or a
    // departure at 20:00 (after that arrival), the proposal is 150 000. A departure at 6:00 comes
    // before that arrival, so the editor is expected to propose the earlier reading of 1000
    // instead.
    void newSheetReadsTheOdometerOfItsDeparture_data()
    {
        QTest::addColumn<QString>("departure"); // the time typed, or none
        QTest::addColumn<double>("expected");
        QTest::newRow("no time yet: the end of the day") << QString() << 150000.0;
        QTest::newRow("after the last arrival") << QStringLiteral("20:00") << 150000.0;
        QTest::newRow("before the last arrival") << QStringLiteral("6:00") << 1000.0;
    }

    // The last sheet of the vehicle arrived on 6.5.2024 at 18:00 with 150 000 km. A new sheet
    // departing that day reads the odometer at its departure time, or at the end of the day while
    // the time is not known, as the tyre and filling changes do.
    void newSheetReadsTheOdometerOfItsDeparture()
    {
        QFETCH(QString, departure);
        QFETCH(double, expected);
        // Departure and arrival both fall on 6.5.2024, from 06:00 to 18:00, with 150 000 km after.
        // The new sheet's departure date is this same day.
        insertSheet(QStringLiteral("2024-05-06"), QStringLiteral("2024-05-06"), 150000, 40, m_driver);
        auto* editor = show(new TdStazkyEditAForm);
        auto* departed = control<DateEdit>(editor, QStringLiteral("edDATUM_ODJEZDU"));
        departed->setFocus();
        // Ctrl+A selects the date text so the typed date replaces it. Return then completes the
        // entry as a user would.
        QTest::keyClick(departed, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(departed, QStringLiteral("6.5.2024"));
        QTest::keyClick(departed, Qt::Key_Return);
        // The vehicle is chosen after the date and before any time. The first proposal therefore
        // uses the date alone, which is the "no time yet" case.
        choose(control<QComboBox>(editor, QStringLiteral("cbID_VOZIDLA_MOTOR")), m_vehicle);
        settle();
        // Written as the binder writes a finished entry: typing two-digit hours into the field
        // is the time editor's own matter.
        if (!departure.isEmpty())
            editor->IBDataEdit()->setValue(QStringLiteral("CAS_ODJEZDU"), QTime::fromString(departure, QStringLiteral("H:mm")));
        settle();
        // After the time arrives, the proposal must follow it: 150 000 for 20:00 and 1000 for
        // 6:00.
        QCOMPARE(num(editor->IBDataEdit()->value(QStringLiteral("POCITADLO_KM_PRED"))), expected);
        // No row may record any message. The texts are joined with '|' so a failure shows all of
        // them.
        QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
        editor->Zmeneno = false;
        editor->close();
    }

    // The first leg starts where the front side departs: row 1, on 6.5.2024 at 06:00, in the
    // fixture's state. The second leg, row 2, starts where the first arrived, from its destination
    // at 9:30 on the same day. The legs' kilometres, 120 + 80, give the 200 read from
    // POCITADLO_KM_ROZDIL.
    void legsFollowEachOther()
    {
        auto* editor = show(new TdStazkyEditAForm);
        fillFront(editor);
        // The first leg's arrival at 9:30 on 6.5 is what the second leg must propose as its
        // departure.
        addLeg(editor, {{"KAM", "Brno"}, {"DATUM_PRIJEZDU", QDate(2024, 5, 6)}, {"CAS_PRIJEZDU", QTime(9, 30)}, {"UJETE_KM_CELKEM", 120}});
        TMyIBDataSet* legs = editor->IBDataZadniStrana();
        // The dataset stays on the row just posted, so these checks read the first leg's
        // proposals.
        QCOMPARE(legs->value(QStringLiteral("CISLO_RADKU")).toInt(), 1);
        QCOMPARE(legs->value(QStringLiteral("DATUM_ODJEZDU")).toDate(), QDate(2024, 5, 6));
        QCOMPARE(legs->value(QStringLiteral("CAS_ODJEZDU")).toTime(), QTime(6, 0));
        QCOMPARE(legs->value(QStringLiteral("ID_STATY")).toLongLong(), m_state);
        addLeg(editor, {{"KAM", "Wien"}, {"DATUM_PRIJEZDU", QDate(2024, 5, 7)}, {"CAS_PRIJEZDU", QTime(12, 0)}, {"UJETE_KM_CELKEM", 80}});
        QCOMPARE(legs->value(QStringLiteral("CISLO_RADKU")).toInt(), 2);
        // The second leg's origin is the first leg's destination.
        QCOMPARE(legs->value(QStringLiteral("ODKUD")).toString(), QStringLiteral("Brno"));
        QCOMPARE(legs->value(QStringLiteral("DATUM_ODJEZDU")).toDate(), QDate(2024, 5, 6));
        QCOMPARE(legs->value(QStringLiteral("CAS_ODJEZDU")).toTime(), QTime(9, 30));
        // The kilometres follow the legs.
        QCOMPARE(num(editor->IBDataEdit()->value(QStringLiteral("POCITADLO_KM_ROZDIL"))), 200.0);
        editor->Zmeneno = false;
        editor->close();
    }

    // One row per check, listed in the order the editor runs its checks. Each row breaks only its
    // own item on an otherwise valid front side, so the message and the focused control must be
    // those of that check and of no earlier one.
    void checksInOrder_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("start of duty") << "DATUM_ZACATKU_VYKONU"
                                       << "Datum začátku výkonu musí být zadán."
                                       << "edDATUM_ZACATKU_VYKONU";
        QTest::newRow("vehicle") << "ID_VOZIDLA_MOTOR"
                                 << "Vozidlo musí být zadáno."
                                 << "cbID_VOZIDLA_MOTOR";
        QTest::newRow("crew") << "ID_RIDICI1"
                              << "Osádka musí být zadána."
                              << "cbID_RIDICI1";
        QTest::newRow("departure time") << "CAS_ODJEZDU"
                                        << "Čas odjezdu ze stanoviště musí být zadán"
                                        << "edCAS_ODJEZDU";
        QTest::newRow("arrival time") << "CAS_PRIJEZDU"
                                      << "Čas příjezdu na stanoviště musí být zadán"
                                      << "edCAS_PRIJEZDU";
        // A 05:00 arrival on 6.5 lies before the 06:00 departure on the same day.
        QTest::newRow("arrival before departure") << "early arrival"
                                                  << "Doba příjezdu nemůže být starší než doba odjezdu."
                                                  << "edDATUM_PRIJEZDU";
        // An end of duty on 5.5 lies before the start on 6.5.
        QTest::newRow("end before start") << "early end"
                                          << "Datum ukončení výkonu nemůže být starší než datum začátku výkonu."
                                          << "edDATUM_UKONCENI_VYKONU";
        // This check puts the focus on the counter before, not on the counter after that was set.
        QTest::newRow("odometer back") << "odometer back"
                                       << "Stav tachometru po příjezdu musí být větší než před odjezdem."
                                       << "edPOCITADLO_KM_PRED";
    }

    // The three named cases get special values. Every other row clears the field it names, and the
    // save must then refuse with the row's message, focus and an unchanged count of sheets.
    void checksInOrder()
    {
        QFETCH(QString, missing);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        auto* editor = show(new TdStazkyEditAForm);
        fillFront(editor);
        TMyIBDataSet* data = editor->IBDataEdit();
        if (missing == QLatin1String("early arrival")) {
            data->setValue(QStringLiteral("CAS_PRIJEZDU"), QTime(5, 0));
            data->setValue(QStringLiteral("DATUM_PRIJEZDU"), QDate(2024, 5, 6));
        } else if (missing == QLatin1String("early end")) {
            data->setValue(QStringLiteral("DATUM_UKONCENI_VYKONU"), QDate(2024, 5, 5));
        } else if (missing == QLatin1String("odometer back")) {
            // A counter after that is lower than the counter before proposed for the vehicle.
            data->setValue(QStringLiteral("POCITADLO_KM_PO"), QVariant::fromValue(Decimal(999000, 3)));
        } else {
            // The row's first column is a field name, so it can be cleared directly.
            data->setValue(missing, QVariant());
        }
        editor->binder()->load();
        // Counted before the save, to show that a refused save writes no sheet.
        const int sheets = stored(QStringLiteral("select count(*) from DOP_STAZKY")).toInt();
        // Zapsat reports the refusal by returning false. The message is then the last one
        // recorded.
        QVERIFY(!editor->Zapsat());
        QCOMPARE(lastMessage(), message);
        // An empty name stands for no focused widget, so a check that moves the focus nowhere
        // fails here.
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_STAZKY")).toInt(), sheets);
        editor->Zmeneno = false;
        editor->close();
    }

    // Bounds are inclusive: a leg arriving exactly at the front side's arrival, 7.5.2024 18:00, is
    // accepted. One minute later is refused, and the editor turns to the back side. A leg whose
    // kilometres with load exceed its total is refused with its own message. With the load back at
    // 0 the sheet saves with its single leg.
    void legChecksWithInclusiveBounds()
    {
        auto* editor = show(new TdStazkyEditAForm);
        fillFront(editor);
        // A leg from the very departure to the very arrival passes; so does an unchanged odometer.
        addLeg(editor, {{"DATUM_PRIJEZDU", QDate(2024, 5, 7)}, {"CAS_PRIJEZDU", QTime(18, 0)}});
        // The leg carries no kilometres, so the difference stays 0.
        QCOMPARE(num(editor->IBDataEdit()->value(QStringLiteral("POCITADLO_KM_ROZDIL"))), 0.0);
        TMyIBDataSet* legs = editor->IBDataZadniStrana();
        // One minute late is outside.
        legs->edit();
        // edit(), setValue and post() on the dataset change the leg outside the grid. The check
        // then happens in Zapsat, not on posting.
        legs->setValue(QStringLiteral("CAS_PRIJEZDU"), QTime(18, 1));
        legs->post();
        QVERIFY(!editor->Zapsat());
        QCOMPARE(lastMessage(), QStringLiteral("Datum a čas příjezdu není v intervalu doby odjezdu až příjezdu na stanoviště."));
        // The refusal shows page 1, where the offending leg is.
        QCOMPARE(editor->pages()->currentIndex(), 1);
        legs->edit();
        legs->setValue(QStringLiteral("CAS_PRIJEZDU"), QTime(18, 0));
        // The total was never set on this leg, so 10 km with load already exceeds it.
        legs->setValue(QStringLiteral("UJETE_KM_S_NAKLADEM"), 10);
        legs->post();
        QVERIFY(!editor->Zapsat());
        QCOMPARE(lastMessage(), QStringLiteral("Hodnota 'Ujeté km celkem' musí být větší nebo rovna hodnotě 'Ujeté km s nákladem'."));
        legs->edit();
        legs->setValue(QStringLiteral("UJETE_KM_S_NAKLADEM"), 0);
        legs->post();
        // With both checks passing, the whole sheet saves. Exactly one leg row must reach the
        // database.
        QVERIFY(editor->Zapsat());
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_STAZKY_ZADNI_STRANA")).toInt(), 1);
    }

    // The leg runs from 8:00 to 12:00, four hours. With the time check on, 3.5 hours of driving
    // falls half an hour short and the save is refused. 4.0 matches and saves. With the check off,
    // 3.5 saves too. The count of sheets follows the result: 1 when saved, 0 when not.
    void timeSumCheck_data()
    {
        QTest::addColumn<bool>("check");
        QTest::addColumn<double>("driving");
        QTest::addColumn<bool>("saved");
        QTest::newRow("checked, half an hour missing") << true << 3.5 << false;
        QTest::newRow("checked, matching") << true << 4.0 << true;
        QTest::newRow("not checked") << false << 3.5 << true;
    }

    void timeSumCheck()
    {
        QFETCH(bool, check);
        QFETCH(double, driving);
        QFETCH(bool, saved);
        auto* editor = show(new TdStazkyEditAForm);
        // The switch is set before the leg is added, so it applies to the save below.
        editor->actionKontrolovatCasy()->setChecked(check);
        fillFront(editor);
        addLeg(editor, {{"DATUM_ODJEZDU", QDate(2024, 5, 6)},
                        {"CAS_ODJEZDU", QTime(8, 0)},
                        {"DATUM_PRIJEZDU", QDate(2024, 5, 6)},
                        {"CAS_PRIJEZDU", QTime(12, 0)},
                        {"DOBA_JIZDY", driving}});
        // The return of Zapsat must equal the row's expectation in both directions.
        QCOMPARE(editor->Zapsat(), saved);
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_STAZKY")).toInt(), saved ? 1 : 0);
        if (!saved)
            QVERIFY(lastMessage().startsWith(QStringLiteral("Součet doby jízdy, nakládky, vykládky, ost. zdržení a bezp. přestávky")));
        editor->Zmeneno = false;
        editor->close();
    }

    // With decimal times off, hour values are shown and typed as hh:mm but stored as decimal
    // hours. 1.5 shows as 01:30 and 0.25 as 00:15. "2,15" typed is read as 2 h 15 min and stored
    // as 2.25. 0.51 h is 30.6 min and shows as 00:31. Confirming that shown text unchanged must
    // keep 0.51 rather than 31/60. Turning the switch on changes only the display.
    void hourColumnsInHoursAndMinutes()
    {
        auto* editor = show(new TdStazkyEditAForm);
        // Turned off before any row is shown, so the grid formats its hour columns as hh:mm from
        // the start.
        editor->actionCasyDesetinne()->setChecked(false);
        fillFront(editor);
        addLeg(editor, {{"DATUM_PRIJEZDU", QDate(2024, 5, 6)},
                        {"CAS_PRIJEZDU", QTime(10, 0)},
                        {"DOBA_JIZDY", 1.5},
                        {"DOBA_NAKLADKY", 0.25},
                        {"TOPENI", 0.51}});
        // The grid view of the back side. cell() resolves a field to its column through the model,
        // so the test does not depend on column order.
        DataGrid* grid = editor->gridZadniStrana()->grid();
        auto cell = [grid](const char* field) { return grid->model()->index(0, grid->model()->columnOfField(QString::fromLatin1(field))); };
        QCOMPARE(cell("DOBA_JIZDY").data().toString(), QStringLiteral("01:30"));
        // The footer sums the column. With the one leg it shows the same 01:30.
        QCOMPARE(grid->footerText(QStringLiteral("DOBA_JIZDY")), QStringLiteral("01:30"));

        // Typed as hours and minutes, stored as decimal hours.
        QTreeView* view = grid->view();
        // Opens the cell editor with F2 on the given field. It returns the first visible line edit
        // in the viewport, or null when no editor opened.
        auto openCell = [view, &cell](const char* field) -> QLineEdit* {
            view->setFocus();
            view->setCurrentIndex(cell(field));
            QTest::keyClick(view, Qt::Key_F2);
            for (QLineEdit* box : view->viewport()->findChildren<QLineEdit*>()) {
                if (box->isVisible())
                    return box;
            }
            return nullptr;
        };
        QLineEdit* box = openCell("DOBA_NAKLADKY");
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("00:15"));
        box->selectAll();
        // A comma separates hours from minutes here, not a decimal part: 2 h 15 min becomes 2.25.
        QTest::keyClicks(box, QStringLiteral("2,15"));
        QTest::keyClick(box, Qt::Key_Return);
        settle();
        QCOMPARE(editor->IBDataZadniStrana()->value(QStringLiteral("DOBA_NAKLADKY")).toDouble(), 2.25);
        QCOMPARE(cell("DOBA_NAKLADKY").data().toString(), QStringLiteral("02:15"));
        // A cell opened and left as shown keeps what it holds beyond the minute.
        box = openCell("TOPENI");
        QVERIFY(box);
        // 0.51 h is 30.6 minutes, shown rounded to 00:31.
        QCOMPARE(box->text(), QStringLiteral("00:31"));
        QTest::keyClick(box, Qt::Key_Return);
        settle();
        // Return on unchanged text must leave the stored 0.51, not write back the rounded 31
        // minutes.
        QCOMPARE(editor->IBDataZadniStrana()->value(QStringLiteral("TOPENI")).toDouble(), 0.51);

        // The surcharge hours of the settlement take the same form.
        editor->pages()->setCurrentIndex(3);
        // Page 3 holds the settlement, where the surcharge hours use the same hh:mm form.
        auto* surcharge = control(editor, QStringLiteral("edPRIPLATKOVE_HODINY"));
        type(surcharge, QStringLiteral("1:45"));
        // "1:45" is 1 h 45 min, stored as 1.75.
        QCOMPARE(editor->IBDataEdit()->value(QStringLiteral("PRIPLATKOVE_HODINY")).toDouble(), 1.75);

        // The switch changes what is shown, never what is stored.
        editor->actionCasyDesetinne()->setChecked(true);
        settle();
        // The decimal display uses a comma: 2.25 shows as "2,25".
        QCOMPARE(cell("DOBA_NAKLADKY").data().toString(), QStringLiteral("2,25"));
        QCOMPARE(surcharge->text(), QStringLiteral("1,75"));
        // The save must succeed, with the last message shown on failure. The stored values are
        // then the decimal hours, whatever the display.
        QVERIFY2(editor->Zapsat(), qPrintable(lastMessage()));
        QCOMPARE(num(stored(QStringLiteral("select DOBA_NAKLADKY from DOP_STAZKY_ZADNI_STRANA"))), 2.25);
        QCOMPARE(num(stored(QStringLiteral("select DOBA_JIZDY from DOP_STAZKY_ZADNI_STRANA"))), 1.5);
        QCOMPARE(num(stored(QStringLiteral("select PRIPLATKOVE_HODINY from DOP_STAZKY"))), 1.75);
    }

    // With saving of cities on, posting a leg adds its places to the city list at once. "BRNO"
    // matches the existing "Brno" without regard to case, so it is not added again. Olomouc is
    // added exactly once.
    void placesAreAddedOnceAndAlone()
    {
        db().executeImmediate(QStringLiteral("insert into ALL_MESTA (NAZEV_MESTA) values ('Brno')"));
        auto* editor = show(new TdStazkyEditAForm);
        editor->actionUkladatMesta()->setChecked(true);
        fillFront(editor);
        // Only the places are given. The other leg values stay as the grid proposed them.
        addLeg(editor, {{"ODKUD", "BRNO"}, {"KAM", "Olomouc"}});
        QCOMPARE(stored(QStringLiteral("select count(*) from ALL_MESTA where upper(NAZEV_MESTA) = 'BRNO'")).toInt(), 1);
        QCOMPARE(stored(QStringLiteral("select count(*) from ALL_MESTA where NAZEV_MESTA = 'Olomouc'")).toInt(), 1);
        // The city is kept at once; the sheet and its leg wait for the save.
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_STAZKY")).toInt(), 0);
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_STAZKY_ZADNI_STRANA")).toInt(), 0);
        editor->Zmeneno = false;
        editor->close();
    }

    // Around a start of duty on 6.5.2024 the month box offers at least 04/2024 through 06/2024.
    // Leaving it unchosen stores a null DATUM_ZAUCTOVANI. A stored 15.1.2024 opens as 01/2024 even
    // though it is outside that window, while 05/2024 stays offered. Choosing the item whose data
    // is 15.5.2024 stores that date.
    void accountingMonth()
    {
        auto* editor = show(new TdStazkyEditAForm);
        fillFront(editor);
        QCOMPARE(editor->monthBox()->findText(QStringLiteral("04/2024")) >= 0, true);
        QCOMPARE(editor->monthBox()->findText(QStringLiteral("06/2024")) >= 0, true);
        // Nothing chosen stores nothing.
        QVERIFY(editor->Zapsat());
        // The saved sheet's key, for the direct update and the Edit opening below.
        const qint64 id = lastId(QStringLiteral("DOP_STAZKY"));
        // The query has no where clause: this sheet is the only one in the relation.
        QVERIFY(stored(QStringLiteral("select DATUM_ZAUCTOVANI from DOP_STAZKY")).isNull());
        // A month outside the offered window, written directly so that the editor must show it on
        // opening.
        db().executeImmediate(QStringLiteral("update DOP_STAZKY set DATUM_ZAUCTOVANI = '2024-01-15' where ID = %1").arg(id));
        auto* again = show(new TdStazkyEditAForm, EditMode::Edit, id);
        QCOMPARE(again->monthBox()->currentText(), QStringLiteral("01/2024"));
        QVERIFY(again->monthBox()->findText(QStringLiteral("05/2024")) >= 0);
        // Items carry the 15th of their month as data, so 05/2024 is chosen by QDate(2024, 5, 15).
        choose(again->monthBox(), QDate(2024, 5, 15));
        QVERIFY(again->Zapsat());
        QCOMPARE(stored(QStringLiteral("select DATUM_ZAUCTOVANI from DOP_STAZKY")).toDate(), QDate(2024, 5, 15));
    }

    // A trigger makes the database refuse a leg to 'Nikam' on insert, while the front side and a
    // fuel draw of 50 × 40 are valid. The save must fail with the back-side message. The editor
    // stays open on page 1, no sheet, leg, draw or settlement row remains, and the leg stays in
    // the dataset. After the destination is changed, the same editor stores every part exactly
    // once, and the settlement's expense is 50 × 40 = 2000.
    void refusedPartCommitsNothing()
    {
        // The database refuses a leg to Nowhere; everything else of the sheet is fine.
        db().executeImmediate(QStringLiteral("create exception TST_NIKAM 'Nikam se nejezdí'"));
        // Created within the test's own session, so the next session's database starts without
        // them.
        db().executeImmediate(QStringLiteral("create trigger TST_NIKAM for DOP_STAZKY_ZADNI_STRANA before insert as begin "
                                             "if (new.KAM = 'Nikam') then exception TST_NIKAM; end"));
        auto* editor = show(new TdStazkyEditAForm);
        fillFront(editor);
        // A leg for the trigger to refuse, with a valid arrival so that no earlier check of the
        // editor refuses first.
        addLeg(editor, {{"KAM", "Nikam"}, {"DATUM_PRIJEZDU", QDate(2024, 5, 6)}, {"CAS_PRIJEZDU", QTime(10, 0)}});
        editor->pages()->setCurrentIndex(2);
        // Page 2 holds the fuel draws. The draw is added so the test can show that it too is left
        // unwritten by the refused save.
        editor->gridCerpani()->insertRow();
        editor->IBDataCerpani()->setValue(QStringLiteral("MNOZSTVI_PHM"), 50);
        editor->IBDataCerpani()->setValue(QStringLiteral("CENA_LITR"), 40);
        QVERIFY(editor->gridCerpani()->postRow());
        // The save is refused by the database itself, not by the editor's own checks.
        QVERIFY(!editor->Zapsat());
        QCOMPARE(m_dialogs->shown().constLast().message, QStringLiteral("Nelze uložit zadní stranu stazky."));
        QVERIFY(editor->isVisible());
        // The editor turns to the back side, the part that was refused.
        QCOMPARE(editor->pages()->currentIndex(), 1);
        // None of the four relations keeps a row, though the front side was valid and would have
        // been written first.
        for (const char* relation : {"DOP_STAZKY", "DOP_STAZKY_ZADNI_STRANA", "DOP_STAZKY_CERPANI", "DOP_STAZKY_VYUCTOVANI"})
            QCOMPARE(stored(QStringLiteral("select count(*) from ") + QString::fromLatin1(relation)).toInt(), 0);
        QCOMPARE(editor->IBDataZadniStrana()->value(QStringLiteral("KAM")).toString(), QStringLiteral("Nikam"));

        // Put right, the same editor stores the whole sheet once.
        editor->IBDataZadniStrana()->edit();
        // The leg is changed in the kept dataset, so the second save runs in the same editor with
        // the same draw.
        editor->IBDataZadniStrana()->setValue(QStringLiteral("KAM"), QStringLiteral("Praha"));
        editor->IBDataZadniStrana()->post();
        QVERIFY(editor->Zapsat());
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_STAZKY")).toInt(), 1);
        QCOMPARE(stored(QStringLiteral("select KAM from DOP_STAZKY_ZADNI_STRANA")).toString(), QStringLiteral("Praha"));
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_STAZKY_CERPANI")).toInt(), 1);
        // 50 × 40 = 2000 is the expense that the settlement derives from the draw.
        QCOMPARE(num(stored(QStringLiteral("select VYDAJ from DOP_STAZKY_VYUCTOVANI"))), 2000.0);
    }

    // Two New editors preview the same next EVIDENCNI_CISLO. Each save must still draw its own
    // number, so the two stored sheets differ.
    void twoNewSheetsGetTwoNumbers()
    {
        auto* first = show(new TdStazkyEditAForm);
        auto* second = show(new TdStazkyEditAForm);
        // Both preview the same next number; the saves draw two.
        QCOMPARE(first->IBDataEdit()->value(QStringLiteral("EVIDENCNI_CISLO")),
                 second->IBDataEdit()->value(QStringLiteral("EVIDENCNI_CISLO")));
        // Both are filled identically, so only the number could make them collide.
        fillFront(first);
        fillFront(second);
        QVERIFY(first->Zapsat());
        QVERIFY(second->Zapsat());
        // Two distinct numbers for the two sheets.
        QCOMPARE(stored(QStringLiteral("select count(distinct EVIDENCNI_CISLO) from DOP_STAZKY")).toInt(), 2);
    }

    // One advance of m_driver is chosen in two open editors. While a second connection holds an
    // uncommitted sheet with that advance, the first save is refused. After that connection rolls
    // back, the first save takes the advance and the second save is refused. In the end exactly
    // one sheet, the first, refers to it.
    void anAdvanceIsTakenOnce()
    {
        db().executeImmediate(
            QStringLiteral("insert into DOP_ZALOHY_DIET (ID_RIDICI, DATUM, CASTKY) values (%1, '2024-05-05', '2000 CZK')").arg(m_driver));
        // The advance's key, chosen below in both editors by its item data.
        const qint64 advance = lastId(QStringLiteral("DOP_ZALOHY_DIET"));
        auto* first = show(new TdStazkyEditAForm);
        auto* second = show(new TdStazkyEditAForm);
        // The two editors differ only in that each will try to save the same advance.
        for (auto* editor : {first, second}) {
            fillFront(editor);
            // The advance combo lists this advance for m_driver on a sheet starting 6.5.2024.
            choose(control<QComboBox>(editor, QStringLiteral("cbZALOHY")), advance);
        }
        // Meanwhile another workstation takes it and has not committed yet.
        FbDatabase other;
        // A separate FbDatabase connected with the session's parameters acts as the other
        // workstation.
        other.connect(db().params());
        FbTransaction pending(&other);
        // The transaction stays open across the first save, so the insert below is pending and not
        // committed.
        pending.start();
        {
            // The statement is scoped to the braces and destroyed there. The transaction outlives
            // it until the rollback.
            FbStatement insert(&other, &pending);
            insert.prepare(QStringLiteral("insert into DOP_STAZKY (ID_VOZIDLA_MOTOR, ID_RIDICI1, ID_ZALOHY_DIET) values (:V, :R, :Z)"));
            insert.setParameter(QStringLiteral("V"), m_vehicle);
            insert.setParameter(QStringLiteral("R"), m_driver);
            insert.setParameter(QStringLiteral("Z"), advance);
            // The inserted row stays uncommitted for now.
            insert.execute();
        }
        // Refused while the other sheet is only pending.
        QVERIFY(!first->Zapsat());
        QVERIFY(m_dialogs->shown().constLast().message.startsWith(QStringLiteral("Záloha je již použita v jiné stazce nebo dietě.")));
        // After the rollback, no row refers to the advance any more.
        pending.rollback();
        // Once the other gave up, the first takes it, and the second is refused for good.
        QVERIFY(first->Zapsat());
        // The first editor now holds the advance, so the second is refused with the same message.
        QVERIFY(!second->Zapsat());
        QVERIFY(m_dialogs->shown().constLast().message.startsWith(QStringLiteral("Záloha je již použita v jiné stazce nebo dietě.")));
        // Exactly one sheet refers to the advance, and the relation holds no other sheet.
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_STAZKY where ID_ZALOHY_DIET = %1").arg(advance)).toInt(), 1);
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_STAZKY")).toInt(), 1);
        second->Zmeneno = false;
        second->close();
        other.disconnect();
    }

    // When the crew changes to another driver, the chosen advance of m_driver is cleared from the
    // sheet. The advance combo then no longer lists it.
    void anotherDriverDropsTheAdvance()
    {
        // An advance with no amounts is enough here: only its driver matters.
        db().executeImmediate(QStringLiteral("insert into DOP_ZALOHY_DIET (ID_RIDICI, DATUM) values (%1, '2024-05-05')").arg(m_driver));
        const qint64 advance = lastId(QStringLiteral("DOP_ZALOHY_DIET"));
        auto* editor = show(new TdStazkyEditAForm);
        fillFront(editor);
        choose(control<QComboBox>(editor, QStringLiteral("cbZALOHY")), advance);
        // The advance's driver is no longer the sheet's crew.
        choose(control<QComboBox>(editor, QStringLiteral("cbID_RIDICI1")), m_otherDriver);
        settle();
        QVERIFY(editor->IBDataEdit()->value(QStringLiteral("ID_ZALOHY_DIET")).isNull());
        // findData returns -1 when no item carries the key.
        QCOMPARE(control<QComboBox>(editor, QStringLiteral("cbZALOHY"))->findData(advance), -1);
        editor->Zmeneno = false;
        editor->close();
    }

    // HUF is quoted per 100 units. The list of 1.1.2024 gives EUR 25 and HUF 6.5 per 100, and the
    // list of 1.6.2024 gives EUR 26. An advance dated 5.5.2024 reads the January rates. Its items
    // of 2000 CZK, 150,5 EUR and 10000 HUF give the summary "2000 CZK, 150,5 EUR, 10000 HUF", and
    // KURZ_SKUTECNY for HUF is 6.5 / 100 = 0.065.
    void advanceSummaryAndRates()
    {
        db().executeImmediate(QStringLiteral("insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY, MNOZSTVI_MENY) values (3, 'HUF', 100)"));
        const qint64 huf = lastId(QStringLiteral("ALL_MENY"));
        // Each tuple is a list date, a currency key, the rate as entered and the number of units.
        for (const auto& [date, currency, rate, units] :
             {std::tuple{"2024-01-01", m_eur, "25", 1}, std::tuple{"2024-01-01", huf, "6.5", 100},
              std::tuple{"2024-06-01", m_eur, "26", 1}}) {
            // A list header is inserted once per date. The second tuple for 2024-01-01 finds the
            // header that the first one made.
            if (stored(QStringLiteral("select count(*) from ALL_KURZOVNI_LISTKY where PLATNOST_OD = '%1'").arg(QString::fromLatin1(date)))
                    .toInt()
                == 0)
                db().executeImmediate(
                    QStringLiteral("insert into ALL_KURZOVNI_LISTKY (PLATNOST_OD) values ('%1')").arg(QString::fromLatin1(date)));
            // KURZ is computed in SQL as the entered rate divided by the units: 6.5 / 100 for HUF,
            // 25 / 1 for EUR.
            db().executeImmediate(
                QStringLiteral("insert into ALL_KURZY (ID_KURZOVNI_LISTKY, ID_MENY, KURZ_ZADAVANY, MNOZSTVI_MENY, KURZ) values "
                               "((select ID from ALL_KURZOVNI_LISTKY where PLATNOST_OD = '%1'), %2, %3, %4, %3 / %4)")
                    .arg(QString::fromLatin1(date))
                    .arg(currency)
                    .arg(QString::fromLatin1(rate))
                    .arg(units));
        }
        // A New advance editor. Its first save without a driver is refused.
        auto* editor = show(new TdZalohyDietEditForm);
        QCOMPARE(editor->windowTitle(), QStringLiteral("Nová záloha na cesty"));
        QVERIFY(!editor->Zapsat());
        QCOMPARE(lastMessage(), QStringLiteral("Řidič musí být zadán."));
        choose(control<QComboBox>(editor, QStringLiteral("cbID_RIDICI")), m_driver);
        control<DateEdit>(editor, QStringLiteral("edDATUM"))->setDate(QDate(2024, 5, 5));
        // Three items in the grid's order.
        for (const auto& [currency, amount] : {std::pair{m_czk, "2000"}, std::pair{m_eur, "150,5"}, std::pair{huf, "10000"}}) {
            // insertRow opens an item editor. It is found as the active window or, failing that,
            // among the advance editor's children.
            editor->detailGrid()->insertRow();
            settle();
            auto* item = qobject_cast<TdZalohyDietDetailEditForm*>(QApplication::activeWindow());
            if (!item)
                item = editor->findChild<TdZalohyDietDetailEditForm*>();
            QVERIFY(item);
            choose(control<QComboBox>(item, QStringLiteral("cbMENA")), currency);
            type(control(item, QStringLiteral("edCASTKA")), QString::fromLatin1(amount));
            // Zapsat on the item returns it to the advance editor's detail rows. The item editor
            // is deleted afterwards.
            QVERIFY2(item->Zapsat(), qPrintable(lastMessage()));
            delete item;
        }
        // Rows follow the grid's order: 0 is CZK, 1 is EUR and 2 is HUF.
        TMyIBDataSet* items = editor->IBDataDetail();
        // EUR on 5.5.2024 comes from the January list, 25.
        QCOMPARE(num(items->valueAt(1, items->fieldIndex(QStringLiteral("KURZ_ZADAVANY")))), 25.0);
        // HUF shows the rate as entered, 6.5 per 100, not the derived 0.065.
        QCOMPARE(num(items->valueAt(2, items->fieldIndex(QStringLiteral("KURZ_ZADAVANY")))), 6.5);
        QVERIFY(editor->Zapsat());
        // The summary joins the items in grid order with ", ", writing amounts with a decimal
        // comma.
        QCOMPARE(stored(QStringLiteral("select CASTKY from DOP_ZALOHY_DIET")).toString(), QStringLiteral("2000 CZK, 150,5 EUR, 10000 HUF"));
        // KURZ_SKUTECNY is the per-unit rate: 6.5 / 100.
        QCOMPARE(num(stored(QStringLiteral("select KURZ_SKUTECNY from DOP_ZALOHY_DIET_DETAIL where ID_MENY = %1").arg(huf))), 0.065);

        // A later date keeps the rates read; choosing the currency again reads the new date's.
        const qint64 id = lastId(QStringLiteral("DOP_ZALOHY_DIET"));
        // The same advance in Edit mode, moved to 5.6.2024.
        auto* again = show(new TdZalohyDietEditForm, EditMode::Edit, id);
        control<DateEdit>(again, QStringLiteral("edDATUM"))->setDate(QDate(2024, 6, 5));
        TMyIBDataSet* rows = again->IBDataDetail();
        // locate positions the detail dataset on the EUR row.
        QVERIFY(rows->locate(QStringLiteral("ID_MENY"), m_eur));
        // Changing the date alone keeps the rate already read, 25.
        QCOMPARE(num(rows->value(QStringLiteral("KURZ_ZADAVANY"))), 25.0);
        // An item editor built directly on the detail dataset with the new date, in Edit mode on
        // the current EUR row.
        auto* item = new TdZalohyDietDetailEditForm(rows, id, QDate(2024, 6, 5), again);
        item->TypEditace = EditMode::Edit;
        item->show();
        settle();
        choose(control<QComboBox>(item, QStringLiteral("cbMENA")), m_czk);
        // Choosing another currency and then EUR again makes the editor read the rate for
        // 5.6.2024.
        choose(control<QComboBox>(item, QStringLiteral("cbMENA")), m_eur);
        QVERIFY(item->Zapsat());
        // The rate now comes from the June list, 26.
        QCOMPARE(num(rows->value(QStringLiteral("KURZ_ZADAVANY"))), 26.0);

        // Without items the summary is empty.
        auto* empty = show(new TdZalohyDietEditForm);
        // A second New advance with a driver and a date but no items.
        choose(control<QComboBox>(empty, QStringLiteral("cbID_RIDICI")), m_driver);
        control<DateEdit>(empty, QStringLiteral("edDATUM"))->setDate(QDate(2024, 5, 5));
        // It saves, and its summary must be empty: coalesce maps a null to '' so both forms
        // compare equal to an empty string.
        QVERIFY(empty->Zapsat());
        QCOMPARE(stored(QStringLiteral("select coalesce(CASTKY, '') from DOP_ZALOHY_DIET where ID = %1").arg(lastId("DOP_ZALOHY_DIET")))
                     .toString(),
                 QString());
        again->Zmeneno = false;
        again->close();
    }

    // An existing sheet with one invoicing item is taken by issued invoice FV00042 of 31.5.2024
    // through its invoice line. The item row shows that invoice and date. A new item takes the
    // generator's value as its key, starts with VYFAKTUROVANO 'F' and amount 0, and carries the
    // sheet's departure date, 6.5.2024.
    void invoicingItems()
    {
        // The sheet departs on 6.5.2024, the date a new invoicing item must propose.
        const qint64 sheet = insertSheet(QStringLiteral("2024-05-06"), QStringLiteral("2024-05-07"), 1200, 50, m_driver);
        db().executeImmediate(QStringLiteral("insert into DOP_STAZKY_FAKTURACE (ID_STAZKY, ID_FIRMY, POPIS, CASTKA, DATUM) values "
                                             "(%1, 1, 'Přeprava', 5000, '2024-05-07')")
                                  .arg(sheet));
        // A number series, so that the issued invoice below has one to belong to.
        db().executeImmediate(
            QStringLiteral("insert into FAKT_VYDANE_RADY (POPIS, MASKA, DELKA_CISLIC, AKTIVNI) values ('Faktury', 'FV', 5, 'T')"));
        db().executeImmediate(
            QStringLiteral("insert into FAKT_VYDANE (ID_RADY, DOKLAD, DATUM_ZALOZENI) values (%1, 'FV00042', '2024-05-31')")
                .arg(lastId(QStringLiteral("FAKT_VYDANE_RADY"))));
        // The invoice line links the invoice to the sheet as a whole, not to the item.
        db().executeImmediate(QStringLiteral("insert into FAKT_VYDANE_POL (ID_FAKTURY_VYDANE, ID_STAZKY) values (%1, %2)")
                                  .arg(lastId(QStringLiteral("FAKT_VYDANE")))
                                  .arg(sheet));
        // Edit mode on the seeded sheet. Its invoicing tab is page 4.
        auto* editor = show(new TdStazkyEditAForm, EditMode::Edit, sheet);
        TMyIBDataSet* items = editor->IBDataFakturace();
        editor->pages()->setCurrentIndex(4);
        // The seeded item is the only one.
        QCOMPARE(items->recordCount(), 1);
        // The issued invoice that took the sheet shows with its items.
        QCOMPARE(items->value(QStringLiteral("FAKTURA")).toString(), QStringLiteral("FV00042"));
        // The invoice's founding date, 31.5, is shown as the invoicing date.
        QCOMPARE(items->value(QStringLiteral("DATUM_VYFAKTUROVANI")).toDate(), QDate(2024, 5, 31));
        // A new item takes its key from the generator and starts uninvoiced on the departure date.
        editor->gridFakturace()->insertRow();
        // The key equals the generator's value read after insertRow, so the key was drawn when the
        // row was inserted.
        QCOMPARE(items->value(QStringLiteral("ID")).toLongLong(), db().generatorValue(QStringLiteral("GEN_DOP_STAZKY_FAKTURACE_ID"), 0));
        QCOMPARE(items->value(QStringLiteral("VYFAKTUROVANO")).toString(), QStringLiteral("F"));
        QCOMPARE(num(items->value(QStringLiteral("CASTKA"))), 0.0);
        // The sheet's departure date, 6.5.2024.
        QCOMPARE(items->value(QStringLiteral("DATUM")).toDate(), QDate(2024, 5, 6));
        // The new row is dropped, so only the seeded item remains.
        editor->gridFakturace()->cancelRow();
        editor->Zmeneno = false;
        editor->close();
    }

    // A customer and its cost centre picked for an invoicing item show their names in the row at
    // once; the save stores the keys.
    void invoicingItemShowsWhatWasPicked()
    {
        // The sheet carries no invoicing item. The customer and its cost centre are the ones the
        // pickers must offer.
        const qint64 sheet = insertSheet(QStringLiteral("2024-05-06"), QStringLiteral("2024-05-07"), 1200, 50, m_driver);
        db().executeImmediate(QStringLiteral("insert into ALL_FIRMY (NAZEV_FIRMY, ZAKAZNIK) values ('Odběratel Brno a.s.', 'T')"));
        const qint64 customer = lastId(QStringLiteral("ALL_FIRMY"));
        db().executeImmediate(
            QStringLiteral("insert into DOP_STREDISKA (ID_FIRMY, CISLO_STREDISKA, NAZEV_STREDISKA) values (%1, '1', 'Pobočka Jih')")
                .arg(customer));
        const qint64 centre = lastId(QStringLiteral("DOP_STREDISKA"));
        auto* editor = show(new TdStazkyEditAForm, EditMode::Edit, sheet);
        editor->pages()->setCurrentIndex(4);
        settle();
        DataGrid* grid = editor->gridFakturace()->grid();
        TMyIBDataSet* items = editor->IBDataFakturace();
        editor->gridFakturace()->insertRow();
        items->setValue(QStringLiteral("POPIS"), QStringLiteral("Přeprava"));
        const int row = grid->view()->currentIndex().row();
        // The shortcut of ActionCiselnik is what the user presses in a cell to open its list. It
        // must be set for the test to work.
        const QKeySequence lookUp = editor->findChild<QAction*>(QStringLiteral("ActionCiselnik"))->shortcut();
        QVERIFY(!lookUp.isEmpty());
        // The look-up key in the column's cell, then Enter on the row of the list that opened.
        auto pick = [&](const QString& caption, const char* list) {
            // pick finds the column by its header caption and presses the look-up shortcut on the
            // new row's cell. It finds the visible top-level list by object name, expects exactly
            // one record, puts it current and confirms with Return.
            int column = -1;
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                column = grid->model()->headerData(c, Qt::Horizontal).toString() == caption ? c : column;
            QVERIFY(column >= 0);
            // The editor must be the active window again before the key sequence, or the shortcut
            // would not reach the grid.
            editor->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(editor));
            grid->view()->setFocus();
            grid->view()->setCurrentIndex(grid->model()->index(row, column));
            // The look-up opens as its own top-level window, searched for after settle.
            QTest::keySequence(grid->view(), lookUp);
            settle();
            TSabCiselnik* picker = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() == QLatin1String(list) && w->isVisible())
                    picker = qobject_cast<TSabCiselnik*>(w);
            }
            QVERIFY2(picker, list);
            // fetchAll loads every record, so recordCount counts the whole list rather than the
            // part fetched so far.
            picker->IBData()->fetchAll();
            QCOMPARE(picker->IBData()->recordCount(), 1);
            setGridCurrentRow(picker->Grid(), 0, true);
            // Return on the list takes its current record into the item row.
            QTest::keyClick(picker, Qt::Key_Return);
            settle();
        };
        // shown reads the grid's displayed text for a field in the new row, found through the
        // column's field name. It gives an empty string when no column shows the field.
        const auto shown = [&](const QString& field) {
            for (int c = 0; c < grid->model()->columnCount(); ++c) {
                if (grid->columns().value(c).field == field)
                    return grid->model()->index(row, c).data().toString();
            }
            return QString();
        };
        // The customer's key and name must reach both the dataset and the displayed cell at once.
        pick(QStringLiteral("Firma"), "TaFirmyVyberForm");
        QCOMPARE(items->value(QStringLiteral("ID_FIRMY")).toLongLong(), customer);
        QCOMPARE(items->value(QStringLiteral("NAZEV_FIRMY")).toString(), QStringLiteral("Odběratel Brno a.s."));
        QCOMPARE(shown(QStringLiteral("NAZEV_FIRMY")), QStringLiteral("Odběratel Brno a.s."));
        // Picked after the customer, so the cost-centre list is filled for that customer.
        pick(QStringLiteral("Středisko"), "TaStrediskaForm");
        QCOMPARE(items->value(QStringLiteral("ID_STREDISKA")).toLongLong(), centre);
        QCOMPARE(items->value(QStringLiteral("NAZEV_STREDISKA")).toString(), QStringLiteral("Pobočka Jih"));
        QCOMPARE(shown(QStringLiteral("NAZEV_STREDISKA")), QStringLiteral("Pobočka Jih"));
        // The row is posted, then the whole sheet is saved.
        QVERIFY(editor->gridFakturace()->postRow());
        QVERIFY2(editor->Zapsat(), qPrintable(lastMessage()));
        // The save stores both keys. The test compares them as "customer/centre" text.
        QCOMPARE(stored(QStringLiteral("select ID_FIRMY || '/' || ID_STREDISKA from DOP_STAZKY_FAKTURACE where ID_STAZKY = %1").arg(sheet))
                     .toString(),
                 QStringLiteral("%1/%2").arg(customer).arg(centre));
    }

    // A stored sheet opens on its front side without reading the other tabs; what needs their rows
    // (the kilometres, the settlement on save) reads them, and the save keeps them as they were.
    void tabsAreReadWhenFirstShown()
    {
        // The sheet ends at 1200 km. Two legs of 120 and 80 km and one draw costing 1000 are added
        // directly in the database.
        const qint64 sheet = insertSheet(QStringLiteral("2024-05-06"), QStringLiteral("2024-05-07"), 1200, 50, m_driver);
        for (const auto& [number, km] : {std::pair{1, 120}, std::pair{2, 80}})
            db().executeImmediate(QStringLiteral("insert into DOP_STAZKY_ZADNI_STRANA (ID_STAZKY, CISLO_RADKU, ODKUD, KAM, ID_STATY, "
                                                 "DATUM_ODJEZDU, CAS_ODJEZDU, DATUM_PRIJEZDU, CAS_PRIJEZDU, UJETE_KM_CELKEM) values "
                                                 "(%1, %2, 'Brno', 'Praha', %3, '2024-05-06', '08:00', '2024-05-06', '10:00', %4)")
                                      .arg(sheet)
                                      .arg(number)
                                      .arg(m_state)
                                      .arg(km));
        // One draw of 25 at a total of 1000. It is the only expense the settlement can count.
        db().executeImmediate(QStringLiteral("insert into DOP_STAZKY_CERPANI (ID_STAZKY, DATUM, MNOZSTVI_PHM, ID_MENY, CENA_CELKEM) "
                                             "values (%1, '2024-05-06', 25, %2, 1000)")
                                  .arg(sheet)
                                  .arg(m_czk));
        // Opened in Edit mode, none of the five detail datasets may be open yet.
        auto* editor = show(new TdStazkyEditAForm, EditMode::Edit, sheet);
        for (TMyIBDataSet* part : {editor->IBDataZadniStrana(), editor->IBDataCerpani(), editor->IBDataNaklady(),
                                   editor->IBDataVyuctovani(), editor->IBDataFakturace()})
            QVERIFY2(!part->isOpen(), qPrintable(part->objectName()));

        // 1000 typed as the counter before. The counter after must be derived from the legs, which
        // requires reading them: 1000 + 120 + 80 = 1200.
        type(control(editor, QStringLiteral("edPOCITADLO_KM_PRED")), QStringLiteral("1000"));
        settle();
        QCOMPARE(num(editor->IBDataEdit()->value(QStringLiteral("POCITADLO_KM_PO"))), 1200.0);
        // Saving must keep the two legs and the one draw, neither dropping nor doubling rows of
        // tabs that were never shown.
        QVERIFY(editor->Zapsat());
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_STAZKY_ZADNI_STRANA where ID_STAZKY = %1").arg(sheet)).toInt(), 2);
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_STAZKY_CERPANI where ID_STAZKY = %1").arg(sheet)).toInt(), 1);
        QCOMPARE(num(stored(QStringLiteral("select POCITADLO_KM_PO from DOP_STAZKY where ID = %1").arg(sheet))), 1200.0);
        // The settlement counts the draw of the tab never shown.
        QCOMPARE(num(stored(QStringLiteral("select VYDAJ from DOP_STAZKY_VYUCTOVANI where ID_STAZKY = %1").arg(sheet))), 1000.0);
        // Saving does not open the invoicing tab, since no derived value needs it.
        QVERIFY(!editor->IBDataFakturace()->isOpen());

        // Showing page 4 opens its dataset on first view.
        editor->pages()->setCurrentIndex(4);
        QVERIFY(editor->IBDataFakturace()->isOpen());
        // The back-side grid shows the two legs, read for the kilometres and the save, without
        // page 1 being shown.
        QCOMPARE(editor->gridZadniStrana()->grid()->viewRowCount(), 2);
        editor->Zmeneno = false;
        editor->close();
    }

    // The legs show the look-ups of their codes: the state with its number and name, the cities
    // and the ways of loading to pick from (a place not listed may still be typed), and the bands
    // over their columns.
    void legLookupsAndBands()
    {
        // A city and a loading method that the pick lists must offer.
        db().executeImmediate(QStringLiteral("insert into ALL_MESTA (NAZEV_MESTA) values ('Jihlava')"));
        db().executeImmediate(QStringLiteral("insert into DOP_ZPUSOBY_NAKL_VYKL (ZPUSOB) values ('Jeřábem')"));
        auto* editor = show(new TdStazkyEditAForm);
        // Saving of cities is off, so placing Znojmo below does not depend on the city list.
        editor->actionUkladatMesta()->setChecked(false);
        fillFront(editor);
        DataGrid* grid = editor->gridZadniStrana()->grid();
        // Returns the column with the given field, or a default Column when none matches.
        const auto column = [grid](const char* field) {
            for (const DataGrid::Column& c : grid->columns()) {
                if (c.field == QLatin1String(field))
                    return c;
            }
            return DataGrid::Column();
        };
        // The state column carries the fixture's state as number "1" with its name.
        QVERIFY(column("ID_STATY").lookupDetail == (QList<QStringList>{{QStringLiteral("1"), QStringLiteral("Česko")}}));
        // Both place columns offer the city list, and the destination also accepts typed text.
        QVERIFY(column("ODKUD").choices.contains(QStringLiteral("Jihlava")) && column("KAM").choicesEditable);
        QVERIFY(column("ZPUSOB_VYLOZENI").choices.contains(QStringLiteral("Jeřábem")));
        // Four bands in this order over the back-side columns.
        QCOMPARE(grid->bands(), (QStringList{QStringLiteral("Nakládání"), QStringLiteral("Vykládání"), QStringLiteral("Ujeté km"),
                                             QStringLiteral("Výkon v tkm")}));

        // A place typed into the pick list that it does not hold.
        addLeg(editor, {{QStringLiteral("ODKUD"), QStringLiteral("Jihlava")}});
        TMyIBDataSet* legs = editor->IBDataZadniStrana();
        // Posting fills the state's number and name from the state key.
        QCOMPARE(legs->value(QStringLiteral("CISLO_STATU")).toInt(), 1);
        QCOMPARE(legs->value(QStringLiteral("NAZEV_STATU")).toString(), QStringLiteral("Česko"));
        QTreeView* view = grid->view();
        view->setFocus();
        // The destination cell of the first leg.
        view->setCurrentIndex(view->model()->index(0, grid->model()->columnOfField(QStringLiteral("KAM"))));
        grid->editCurrentCell();
        // The cell editor is an editable combo named cbKAM inside the viewport.
        auto* box = view->viewport()->findChild<QComboBox*>(QStringLiteral("cbKAM"));
        QVERIFY(box && box->isEditable());
        // A place not in the list, set as edit text and confirmed with Return.
        box->setEditText(QStringLiteral("Znojmo"));
        QTest::keyClick(box, Qt::Key_Return);
        settle();
        // The row posts with the typed place, not with one of the listed choices.
        QVERIFY(editor->gridZadniStrana()->postRow());
        QCOMPARE(legs->value(QStringLiteral("KAM")).toString(), QStringLiteral("Znojmo"));
        editor->Zmeneno = false;
        editor->close();
    }

    // The grids of the sheet keep the columns the user arranged from one opening to the next.
    void gridLayoutsAreKept()
    {
        auto* editor = show(new TdStazkyEditAForm);
        // 222 px for one column, one hidden column on the back side, and one hidden column on the
        // draws grid.
        editor->gridZadniStrana()->grid()->setColumnWidth(QStringLiteral("ODKUD"), 222);
        editor->gridZadniStrana()->grid()->setColumnVisible(QStringLiteral("PREPRAVCE"), false);
        editor->gridCerpani()->grid()->setColumnVisible(QStringLiteral("KURZ_SKUTECNY"), false);
        // Cleared so the close below succeeds. close() must return true for the layouts to be
        // kept.
        editor->Zmeneno = false;
        QVERIFY(editor->close());
        // A new editor must restore the widths and the hidden columns.
        auto* again = show(new TdStazkyEditAForm);
        QCOMPARE(again->gridZadniStrana()->grid()->columnWidth(QStringLiteral("ODKUD")), 222);
        QVERIFY(!again->gridZadniStrana()->grid()->isColumnVisible(QStringLiteral("PREPRAVCE")));
        QVERIFY(!again->gridCerpani()->grid()->isColumnVisible(QStringLiteral("KURZ_SKUTECNY")));
        // Each grid has its own: the draws' hidden column is not hidden among the costs.
        QVERIFY(again->gridNaklady()->grid()->isColumnVisible(QStringLiteral("KURZ_SKUTECNY")));
        again->Zmeneno = false;
        again->close();
    }

    // The shipped layouts print a sheet with its legs and draws, and the advances with their items.
    void shippedLayoutsPrint()
    {
        // The layouts are copied from the source tree's reports folder into the session folder's
        // Sestavy subfolder. mkpath creates that folder first.
        const QString reports = m_session->folder().filePath(QStringLiteral("Sestavy"));
        QDir().mkpath(reports);
        // QFile::copy fails when the target exists. The session folder is new for each test.
        for (const char* file : {"Stazky.pts", "ZalohyDiet.pts"})
            QVERIFY(QFile::copy(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../reports/") + QString::fromLatin1(file),
                                QDir(reports).filePath(QString::fromLatin1(file))));
        // The data the layouts print: the sheet with 120 500 km, one leg of 87 km, one draw of
        // 1234.5, and an advance of 2000 CZK dated 2.5.2024 with one item.
        const qint64 sheet = insertSheet(QStringLiteral("2024-05-06"), QStringLiteral("2024-05-07"), 120500, 300, m_driver);
        db().executeImmediate(QStringLiteral("insert into DOP_STAZKY_ZADNI_STRANA (ID_STAZKY, CISLO_RADKU, ODKUD, KAM, ID_STATY, "
                                             "UJETE_KM_CELKEM) values (%1, 1, 'Jihlava', 'Znojmo', %2, 87)")
                                  .arg(sheet)
                                  .arg(m_state));
        db().executeImmediate(QStringLiteral("insert into DOP_STAZKY_CERPANI (ID_STAZKY, DATUM, MNOZSTVI_PHM, ID_MENY, CENA_CELKEM) "
                                             "values (%1, '2024-05-06', 25, %2, 1234.5)")
                                  .arg(sheet)
                                  .arg(m_czk));
        // The advance's summary text is set directly, as the editor would store it.
        db().executeImmediate(
            QStringLiteral("insert into DOP_ZALOHY_DIET (ID_RIDICI, DATUM, CASTKY) values (%1, '2024-05-02', '2000 CZK')").arg(m_driver));
        // A rate of 1 for the item in CZK.
        db().executeImmediate(QStringLiteral("insert into DOP_ZALOHY_DIET_DETAIL (ID_ZALOHY_DIET, CASTKA, ID_MENY, KURZ_ZADAVANY) values "
                                             "(%1, 2000, %2, 1)")
                                  .arg(lastId(QStringLiteral("DOP_ZALOHY_DIET")))
                                  .arg(m_czk));
        // printed triggers the list's print action and finds the visible print dialog. Unless
        // first is set, it picks the layout by its item data. It returns the document's plain text
        // only when the dialog's chosen file is the expected one and a document was produced.
        // Otherwise it returns an empty string, so every contains check below fails.
        const auto printed = [this](TSabCiselnik* list, const QString& file, bool first = true) {
            list->action(TSabCiselnik::ListAction::Tisk)->trigger();
            settle();
            TSabPrint* print = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* p = qobject_cast<TSabPrint*>(w); p && p->isVisible())
                    print = p;
            }
            // Without a dialog there is nothing to close but the list, and the empty result fails
            // the checks.
            if (!print)
                return QString();
            if (!first) {
                auto* picker = print->findChild<QComboBox*>(QStringLiteral("ComboBoxPredloha"));
                picker->setCurrentIndex(picker->findData(file));
            }
            // The shipped layout is what the dialog offers first.
            const QString chosen = print->reportFileName();
            // The document is taken before closing, and may be empty when rendering fails.
            const std::optional<ReportDocument> document = print->document();
            print->close();
            list->close();
            return chosen == file && document ? document->plainText() : QString();
        };
        // The plain text of a document is written without diacritics.
        const QString sheetText = printed(test::showList<TdStazkyForm>(), QStringLiteral("Stazky.pts"));
        // Amounts are printed grouped and with two decimals: 1234.5 as "1 234,50", and 120 500 km
        // with a group space.
        for (const char* expected :
             {"Stazka c.", "Novak Jan", "1AB 2345", "120 500", "Jihlava", "Znojmo", "CZ", "87", "Cerpani PHM", "1 234,50"})
            QVERIFY2(sheetText.contains(QString::fromUtf8(expected)), expected);
        // The same advance list prints its summary and amount 2000 as "2 000,00".
        const QString advanceText = printed(test::showList<TdZalohyDietForm>(), QStringLiteral("ZalohyDiet.pts"));
        for (const char* expected : {"Zalohy na cesty", "2.5.2024", "Novak Jan", "2000 CZK", "2 000,00"})
            QVERIFY2(advanceText.contains(QString::fromUtf8(expected)), expected);
        // The advance as a document of its own, to be signed.
        QVERIFY(QFile::copy(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../reports/ZalohyDiet_doklad.pts"),
                            QDir(reports).filePath(QStringLiteral("ZalohyDiet_doklad.pts"))));
        // With two layouts present, the voucher layout is picked in the dialog rather than offered
        // first.
        const QString voucherText = printed(test::showList<TdZalohyDietForm>(), QStringLiteral("ZalohyDiet_doklad.pts"), false);
        for (const char* expected : {"Zaloha na pracovni cestu", "Novak Jan", "2 000,00", "CZK", "Zalohu prevzal(a):"})
            QVERIFY2(voucherText.contains(QString::fromUtf8(expected)), expected);
    }

    // The copy action of the sheet list opens a visible editor in New mode. With no sheets stored,
    // both per diem actions are disabled, while the settings action stays enabled.
    void listOpensTheEditorForACopy()
    {
        auto* list = test::showList<TdStazkyForm>();
        // The action must exist before it can be triggered.
        QVERIFY(list->actionNovaKopie());
        list->actionNovaKopie()->trigger();
        settle();
        // The last visible editor found among the top-level windows is the one the action opened.
        TdStazkyEditAForm* editor = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* e = qobject_cast<TdStazkyEditAForm*>(w); e && e->isVisible())
                editor = e;
        }
        QVERIFY(editor);
        QCOMPARE(editor->TypEditace, EditMode::New);
        // Without sheets there is nothing to make a per diem of; the settings are always there.
        for (const char* name : {"ActionVytvoritDietu", "ActionOtevritDietu"})
            QVERIFY(!list->findChild<QAction*>(QString::fromLatin1(name))->isEnabled());
        QVERIFY(list->findChild<QAction*>(QStringLiteral("ActionNastaveni"))->isEnabled());
        editor->Zmeneno = false;
        editor->close();
        list->close();
    }
};

// Entry point for the test class through the framework's GUI test macro. The moc include that
// follows is needed because the Q_OBJECT class is declared in this .cpp file.
KVORO_GUI_TEST_MAIN(TstTrips)
#include "tst_trips.moc"
