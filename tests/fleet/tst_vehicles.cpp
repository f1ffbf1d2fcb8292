/*
 * Drives the vehicle register (its list, its editor, the axle layout picker and the company
 * picker) through the real main window, with a fresh session for each test. Helpers insert kinds
 * and vehicles straight into the database and broadcast change messages where open forms must
 * react. openEditor shows a vehicle editor in a chosen mode, with an optional calling window.
 * Tests then type into named controls, save with Zapsat or the hot key, and compare stored rows,
 * generator values, the list's data set and the shared look-ups opened by OtevritCiselnik.
 */
#include "app/AppForms.h"
#include "fleet/TdUsporadaniNapravForm.h"
#include "fleet/TdVozidlaEditForm.h"
#include "fleet/TdVozidlaForm.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/GridHost.h"
#include "framework/routines/Ciselniky.h"
#include "tests/support/EditorTestKit.h"

#include "framework/routines/ValueEdits.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace kvoro;

// The vehicle register driven through the real main window and templates over a database
// restored from the shipped backup.
class TstVehicles : public QObject, protected test::EditorTestKit
{
    Q_OBJECT

private:
    // Inserts a kind with the next CISLO_DRUHU (1 in an empty table) and the given class letter.
    // It then broadcasts DOP_DRUHY_VOZIDEL_CHANGE and settles before returning the id.
    qint64 addKind(const QString& name, const QString& zarazeni)
    {
        db().executeImmediate(QStringLiteral("insert into DOP_DRUHY_VOZIDEL (CISLO_DRUHU, NAZEV_DRUHU, ZARAZENI) values "
                                             "((select coalesce(max(CISLO_DRUHU), 0) + 1 from DOP_DRUHY_VOZIDEL), '%1', '%2')")
                                  .arg(name, zarazeni));
        RozeslatZpravu(DOP_DRUHY_VOZIDEL_CHANGE);
        settle();
        return lastId(QStringLiteral("DOP_DRUHY_VOZIDEL"));
    }

    // A vehicle of the own firm, straight into the database; `columns` and `values` add more.
    qint64 addVehicle(const QString& plate, const QString& columns = {}, const QString& values = {})
    {
        // Extra columns and values each get a leading comma only when given, so they must be given
        // together and match one for one.
        db().executeImmediate(QStringLiteral("insert into DOP_VOZIDLA (ID_FIRMY, ID_STREDISKA, SPZ%1) values (1, 1, '%2'%3)")
                                  .arg(columns.isEmpty() ? QString() : QStringLiteral(", ") + columns, plate,
                                       values.isEmpty() ? QString() : QStringLiteral(", ") + values));
        return lastId(QStringLiteral("DOP_VOZIDLA"));
    }

    // caller goes into OknoVolajici, and 0 means no calling window.
    TdVozidlaEditForm* openEditor(EditMode mode, qint64 id = -1, qint64 caller = 0)
    {
        auto* editor = new TdVozidlaEditForm;
        editor->ZpravaAktualizace = DOP_VOZIDLA_CHANGE;
        editor->OknoVolajici = caller;
        return show(editor, mode, id);
    }

    // The shared look-ups of all vehicles, motor vehicles and trailers, as the data module holds them now.
    QList<bool> inLookups(qint64 id)
    {
        QList<bool> found;
        // A look-up counts only when OtevritCiselnik opens it and its data set holds the id.
        for (int number : {0, 1, 2})
            found << (OtevritCiselnik(number) && listHas(CiselnikRegistry::dataSet(number), id));
        return found;
    }

private slots:
    void initTestCase() { registerApplicationForms(); }

    void init() { QVERIFY(startSession()); }
    void cleanup() { endSession(); }

    // An empty typed value keeps the proposed number, and a non-empty one replaces it.
    void newVehicleThroughTheList_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("drawn at the save") << QString();
        QTest::newRow("typed by the user") << QStringLiteral("500");
    }

    // A new vehicle from the list's menu entry: the proposed number is drawn for real at the save
    // (after another workstation drew one meanwhile), a typed number is kept; the company and cost
    // centre are the user's current ones and the list shows the vehicle.
    void newVehicleThroughTheList()
    {
        QFETCH(QString, typed);
        auto* list = m_session->openFromMenu<TdVozidlaForm>(QStringLiteral("actVozidla"));
        QVERIFY(list);
        // The servicing of all vehicles opens without any vehicle rows.
        QVERIFY(list->dependentListAction(QStringLiteral("TdServisVozidelForm"))->isEnabled());
        // This is the condition the list gives its dependent lists for a vehicle id.
        QCOMPARE(TdVozidlaForm::vehicleCondition(42), QStringLiteral("ID_VOZIDLA = 42"));

        // InsertExecute does not return the editor, so it is looked up among the top-level
        // windows.
        list->InsertExecute();
        // Waited for by its state, not by a count of event rounds, which a loaded machine outruns.
        auto shownEditor = [] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* e = qobject_cast<TdVozidlaEditForm*>(w); e && e->isVisible())
                    return e;
            }
            return static_cast<TdVozidlaEditForm*>(nullptr);
        };
        QTRY_VERIFY(shownEditor());
        // A QPointer becomes null when the editor is deleted, so the check after the save holds
        // whether the window is hidden or destroyed.
        QPointer<TdVozidlaEditForm> editor = shownEditor();
        QCOMPARE(editor->windowTitle(), QStringLiteral("Vozidla -nový záznam"));
        QLineEdit* number = control(editor, QStringLiteral("edCISLO_VOZIDLA"));
        const qint64 preview = number->text().toLongLong();
        // gen_id with step 0 reads the counter without moving it, and the proposal is the value
        // after it.
        QCOMPARE(preview, stored(QStringLiteral("select gen_id(GEN_DOP_VOZIDLA_CISLO, 0) from RDB$DATABASE")).toLongLong() + 1);
        if (!typed.isEmpty()) {
            // Select-all makes the typed number replace the proposal.
            number->selectAll();
            test::typeText(number, typed);
        }
        test::typeText(control(editor, QStringLiteral("edSPZ")), QStringLiteral("1ab2345"));
        auto* company = control<QComboBox>(editor, QStringLiteral("cbFIRMA"));
        QCOMPARE(company->currentText(), QStringLiteral("Naše firma"));

        // Another workstation saves a vehicle while the editor is open.
        FbDatabase second;
        // A second connection to the same database stands for the other workstation.
        second.connect(test::embeddedParams(db().databaseName()));
        second.executeImmediate(QStringLiteral("insert into DOP_VOZIDLA (ID_FIRMY, ID_STREDISKA, SPZ) values (1, 1, '9Z99999')"));
        const qint64 otherNumber =
            second.selectValue(QStringLiteral("select CISLO_VOZIDLA from DOP_VOZIDLA where SPZ = '9Z99999'")).toLongLong();
        second.disconnect();
        // The other workstation's insert took the very number the editor proposed.
        QCOMPARE(otherNumber, preview);

        // The save's hot key reaches only the active window.
        QVERIFY(QTest::qWaitForWindowActive(editor));
        // Ctrl+Return is the save's hot key.
        QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
        QTRY_VERIFY(!editor || !editor->isVisible());
        // The plate was typed in lower case and is looked up in upper case, so the save stores it
        // upper-cased.
        const QString row =
            stored(QStringLiteral("select CISLO_VOZIDLA || '/' || ID_FIRMY || '/' || ID_STREDISKA || '/' || FLAGDEL || '/' || "
                                  "OPRAVNENI_ADR from DOP_VOZIDLA where SPZ = '1AB2345'"))
                .toString();
        // A drawn number skips the one the other workstation took, giving preview + 1.
        const qint64 saved = typed.isEmpty() ? preview + 1 : typed.toLongLong();
        // Firm 1 and cost centre 1 are the session's current ones, and FLAGDEL and OPRAVNENI_ADR
        // are stored as F.
        QCOMPARE(row, QStringLiteral("%1/1/1/F/F").arg(saved));
        const qint64 id = stored(QStringLiteral("select ID from DOP_VOZIDLA where SPZ = '1AB2345'")).toLongLong();
        // The list picks up the new vehicle without a manual refresh; QTRY waits for it.
        QTRY_VERIFY(listHas(list->IBData(), id));
    }

    // Two editors of new vehicles open at once propose the same number; each save draws its own.
    void twoNewVehiclesGetDistinctNumbers()
    {
        TdVozidlaEditForm* first = openEditor(EditMode::New);
        TdVozidlaEditForm* second = openEditor(EditMode::New);
        // Neither editor has saved yet, so both show the same proposal.
        QCOMPARE(control(first, QStringLiteral("edCISLO_VOZIDLA"))->text(), control(second, QStringLiteral("edCISLO_VOZIDLA"))->text());
        test::typeText(control(first, QStringLiteral("edSPZ")), QStringLiteral("1A11111"));
        test::typeText(control(second, QStringLiteral("edSPZ")), QStringLiteral("2A22222"));
        // The later editor saves first, and the earlier one must still draw a number of its own.
        QVERIFY(second->Zapsat());
        QVERIFY(first->Zapsat());
        QCOMPARE(stored(QStringLiteral("select count(distinct CISLO_VOZIDLA) from DOP_VOZIDLA")).toInt(), 2);
    }

    // "Nastavit počítadlo" sets the vehicle numbers' counter to the shown number: the next new
    // vehicle proposes the one after it.
    void counterSetFromTheEditor()
    {
        TdVozidlaEditForm* editor = openEditor(EditMode::New);
        QLineEdit* number = control(editor, QStringLiteral("edCISLO_VOZIDLA"));
        number->selectAll();
        test::typeText(number, QStringLiteral("700"));
        // The button sets GEN_DOP_VOZIDLA_CISLO to the shown 700 at once, without any save.
        editor->findChild<QPushButton*>(QStringLiteral("BtnNastavitPocitadloCISLO_VOZIDLA"))->click();
        QCOMPARE(stored(QStringLiteral("select gen_id(GEN_DOP_VOZIDLA_CISLO, 0) from RDB$DATABASE")).toLongLong(), 700);
        editor->close();
        settle();
        // The next new editor proposes counter + 1 = 701.
        QCOMPARE(control(openEditor(EditMode::New), QStringLiteral("edCISLO_VOZIDLA"))->text(), QStringLiteral("701"));
    }

    // The company picker lists the carriers only; the picked one becomes the vehicle's company
    // and its cost centres are offered.
    void companyPickedAmongCarriers()
    {
        // The doubled apostrophe is SQL escaping, and the combo shows the name with a single one.
        db().executeImmediate(QStringLiteral("insert into ALL_FIRMY (NAZEV_FIRMY, DOPRAVCE) values ('Dopravce ''U Lípy''', 'T')"));
        const qint64 carrier = lastId(QStringLiteral("ALL_FIRMY"));
        db().executeImmediate(QStringLiteral("insert into ALL_FIRMY (NAZEV_FIRMY, DOPRAVCE) values ('Odběratel', 'F')"));
        db().executeImmediate(
            QStringLiteral("insert into DOP_STREDISKA (ID_FIRMY, CISLO_STREDISKA, NAZEV_STREDISKA) values (%1, '1', 'Olomouc')")
                .arg(carrier));
        TdVozidlaEditForm* editor = openEditor(EditMode::New);
        auto* company = control<QComboBox>(editor, QStringLiteral("cbFIRMA"));
        // The combo offers the carrier but not the firm whose DOPRAVCE is 'F'.
        QVERIFY(company->findText(QStringLiteral("Dopravce 'U Lípy'")) >= 0);
        QCOMPARE(company->findText(QStringLiteral("Odběratel")), -1);

        // VybratFirmu opens the picker as a top-level window of its own, which is found by its
        // object name.
        editor->VybratFirmu();
        settle();
        TSabCiselnik* picker = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("TaFirmyVyberForm") && w->isVisible())
                picker = qobject_cast<TSabCiselnik*>(w);
        }
        QVERIFY(picker);
        // All rows are fetched before counting, and a single row is left to pick.
        picker->IBData()->fetchAll();
        QCOMPARE(picker->IBData()->recordCount(), 1);
        // Return on the picker takes the current row.
        setGridCurrentRow(picker->Grid(), 0, true);
        QTest::keyClick(picker, Qt::Key_Return);
        settle();
        QCOMPARE(editor->IBDataEdit()->value(QStringLiteral("ID_FIRMY")).toLongLong(), carrier);
        QCOMPARE(company->currentText(), QStringLiteral("Dopravce 'U Lípy'"));
        // The own firm's cost centre went with the own firm.
        QVERIFY(editor->IBDataEdit()->value(QStringLiteral("ID_STREDISKA")).isNull());
        // The carrier's only cost centre comes first among those offered.
        QCOMPARE(control<QComboBox>(editor, QStringLiteral("cbSTREDISKO"))->itemText(0), QStringLiteral("Olomouc"));
    }

    // A list of a vehicle's records, once part of the program, opens from the vehicle list with
    // the focused vehicle's rows only and the vehicle in its title.
    void dependentListOfTheFocusedVehicle()
    {
        const qint64 first = addVehicle(QStringLiteral("8D00001"));
        const qint64 second = addVehicle(QStringLiteral("8D00002"));
        // The first vehicle gets two tyre changes and the second gets one, so filtering by vehicle
        // must show two rows.
        for (qint64 id : {first, first, second})
            db().executeImmediate(
                QStringLiteral("insert into DOP_VYMENY_PNEU (ID_VOZIDLA, DATUM_VYMENY) values (%1, current_date)").arg(id));
        auto* list = test::showList<TdVozidlaForm>();
        QVERIFY(list->dependentListAction(QStringLiteral("TdVymenyPneuForm"))->isEnabled());
        QVERIFY(list->dependentListAction(QStringLiteral("TdSTKForm"))->isEnabled());
        const int key = list->IBData()->fieldIndex(QStringLiteral("ID"));
        // The first vehicle's row is found by its ID and made current.
        for (int row = 0; row < list->IBData()->recordCount(); ++row) {
            if (list->IBData()->valueAt(row, key).toLongLong() == first)
                setGridCurrentRow(list->Grid(), row, true);
        }
        QCOMPARE(list->currentVehicleId().toLongLong(), first);
        TSabCiselnik* changes = list->openDependentList(QStringLiteral("TdVymenyPneuForm"));
        QVERIFY(changes);
        settle();
        changes->IBData()->fetchAll();
        // Only the focused vehicle's two changes are listed.
        QCOMPARE(changes->IBData()->recordCount(), 2);
        for (int row = 0; row < 2; ++row)
            QCOMPARE(changes->IBData()->valueAt(row, changes->IBData()->fieldIndex(QStringLiteral("ID_VOZIDLA"))).toLongLong(), first);
        // The title is the list's name followed by the vehicle's VOZIDLO text from
        // DOP_SEL_VOZIDLA.
        QCOMPARE(changes->windowTitle(),
                 QStringLiteral("Výměny pneumatik - ")
                     + stored(QStringLiteral("select VOZIDLO from DOP_SEL_VOZIDLA where ID = %1").arg(first)).toString());
    }

    // The list's kilometres and litres come from the trip sheets: the odometer difference of every
    // sheet with both readings the vehicle pulled or was hitched to (a sheet still on the road or
    // with readings running backwards adds nothing), and every fuel draw of its sheets.
    void listShowsWhatTheTripSheetsDroveAndDrew()
    {
        const qint64 motor = addVehicle(QStringLiteral("9K00001"));
        const qint64 trailer = addVehicle(QStringLiteral("9K00002"));
        const qint64 idle = addVehicle(QStringLiteral("9K00003"));
        exec(QStringLiteral(
            "insert into DOP_RIDICI (ID_FIRMY, ID_STREDISKA, OSOBNI_CISLO, JMENO, PRIJMENI) values (1, 1, 1, 'Jan', 'Novák')"));
        const qint64 driver = lastId(QStringLiteral("DOP_RIDICI"));
        // trailerId, before and after are SQL text, so 'null' can stand for a missing trailer or
        // reading.
        auto sheet = [&](const QString& trailerId, const QString& before, const QString& after) {
            exec(QStringLiteral("insert into DOP_STAZKY (ID_VOZIDLA_MOTOR, ID_VOZIDLA_PRIP1, ID_RIDICI1, DATUM_ZACATKU_VYKONU, "
                                "POCITADLO_KM_PRED, POCITADLO_KM_PO) values (%1, %2, %3, '2024-05-06', %4, %5)")
                     .arg(motor)
                     .arg(trailerId)
                     .arg(driver)
                     .arg(before, after));
            return lastId(QStringLiteral("DOP_STAZKY"));
        };
        // machinery sets CERPANI_MECHANISMU, and a machinery draw still counts in the litres.
        auto draw = [this](qint64 sheetId, const QString& litres, const QString& machinery) {
            exec(QStringLiteral("insert into DOP_STAZKY_CERPANI (ID_STAZKY, DATUM, MNOZSTVI_PHM, CERPANI_MECHANISMU) values "
                                "(%1, '2024-05-06', %2, '%3')")
                     .arg(sheetId)
                     .arg(litres, machinery));
        };
        // The hitched sheet runs from 1000 to 1250, giving 250 km to both the motor vehicle and
        // the trailer.
        const qint64 hitched = sheet(QString::number(trailer), QStringLiteral("1000"), QStringLiteral("1250"));
        draw(hitched, QStringLiteral("100.5"), QStringLiteral("F"));
        draw(hitched, QStringLiteral("30"), QStringLiteral("T"));
        // This sheet adds 150 km for the motor vehicle alone.
        sheet(QStringLiteral("null"), QStringLiteral("1250"), QStringLiteral("1400"));
        // A sheet with no final reading adds no kilometres, but its 40 l draw still counts.
        draw(sheet(QStringLiteral("null"), QStringLiteral("1400"), QStringLiteral("null")), QStringLiteral("40"), QStringLiteral("F"));
        // Readings that run backwards add nothing.
        sheet(QStringLiteral("null"), QStringLiteral("2000"), QStringLiteral("1900"));

        auto* list = test::showList<TdVozidlaForm>();
        TMyIBDataSet* rows = list->IBData();
        rows->fetchAll();
        QHash<qint64, QString> shown;
        for (int row = 0; row < rows->recordCount(); ++row)
            shown.insert(rows->valueAt(row, rows->fieldIndex(QStringLiteral("ID"))).toLongLong(),
                         QStringLiteral("%1 km, %2 l")
                             .arg(rows->valueAt(row, rows->fieldIndex(QStringLiteral("UJETE_KM"))).toLongLong())
                             .arg(num(rows->valueAt(row, rows->fieldIndex(QStringLiteral("CELKEM_TANKOVANO"))))));
        // 250 + 150 = 400 km, and 100.5 + 30 + 40 = 170.5 l.
        QCOMPARE(shown.value(motor), QStringLiteral("400 km, 170.5 l"));
        // The trailer gets the hitched sheet's kilometres but none of its draws.
        QCOMPARE(shown.value(trailer), QStringLiteral("250 km, 0 l"));
        QCOMPARE(shown.value(idle), QStringLiteral("0 km, 0 l"));
    }

    // Each row names the value left out, the first message expected and the control that must get
    // the keyboard.
    void missingValueStopsTheSave_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focused");
        QTest::newRow("number") << "number"
                                << "Číslo vozidla musí být zadáno."
                                << "edCISLO_VOZIDLA";
        QTest::newRow("plate") << "plate"
                               << "SPZ vozidla musí být zadáno."
                               << "edSPZ";
        QTest::newRow("company") << "company"
                                 << "Firma musí být zadána."
                                 << "cbFIRMA";
    }

    // The checks run in their order: with every earlier value given, the missing one is named,
    // the keyboard goes to it and nothing is stored.
    void missingValueStopsTheSave()
    {
        QFETCH(QString, missing);
        QFETCH(QString, message);
        QFETCH(QString, focused);
        TdVozidlaEditForm* editor = openEditor(EditMode::New);
        QLineEdit* number = control(editor, QStringLiteral("edCISLO_VOZIDLA"));
        // The proposed number is cleared only in the number row.
        if (missing == QLatin1String("number")) {
            number->selectAll();
            QTest::keyClick(number, Qt::Key_Backspace);
        }
        // The plate is filled in every row but its own, so the earlier checks pass.
        if (missing != QLatin1String("plate"))
            test::typeText(control(editor, QStringLiteral("edSPZ")), QStringLiteral("1AB2345"));
        // The company is cleared through setFirma with an empty value.
        if (missing == QLatin1String("company"))
            editor->setFirma(QVariant());
        QVERIFY(!editor->Zapsat());
        // value(0) yields an empty string when nothing was shown, and that fails the comparison.
        QCOMPARE(m_dialogs->messages().value(0), message);
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_VOZIDLA")).toInt(), 0);
        QVERIFY(editor->isVisible());
    }

    // A motor vehicle whose kind becomes a trailer kind loses its fuel and the three norms at the
    // save but keeps the consumption of its machinery; back to a motor kind, the fields return.
    void trailerKindClearsTheFuel()
    {
        const qint64 tractor = addKind(QStringLiteral("Tahač"), QStringLiteral("M"));
        const qint64 semi = addKind(QStringLiteral("Návěs"), QStringLiteral("P"));
        db().executeImmediate(QStringLiteral("insert into DOP_PALIVA (NAZEV_PALIVA) values ('Nafta')"));
        const qint64 diesel = lastId(QStringLiteral("DOP_PALIVA"));
        // The tractor starts with a fuel, norms of 30, 33 and 2, and a machinery consumption of
        // 4.5.
        const qint64 id = addVehicle(QStringLiteral("5T00001"),
                                     QStringLiteral("ID_DRUH_VOZIDLA, ID_TYP_PALIVA, NORMA_SPOTREBY_LETNI, NORMA_SPOTREBY_ZIMNI, "
                                                    "NORMA_SPOTREBY_TUNA, SPOTREBA_MECHANISMU"),
                                     QStringLiteral("%1, %2, 30, 33, 2, 4.5").arg(tractor).arg(diesel));
        TdVozidlaEditForm* editor = openEditor(EditMode::Edit, id);
        QCOMPARE(editor->windowTitle(), QStringLiteral("Vozidla -oprava záznamu"));
        auto* fuel = control<QComboBox>(editor, QStringLiteral("cbPALIVO"));
        QVERIFY(fuel->isEnabled());
        QCOMPARE(fuel->currentText(), QStringLiteral("Nafta"));

        auto* kind = control<QComboBox>(editor, QStringLiteral("cbDRUH_VOZIDLA"));
        // A trailer kind disables the fuel and norm fields at once.
        choose(kind, semi);
        QVERIFY(!fuel->isEnabled());
        QVERIFY(!control(editor, QStringLiteral("edNORMA_SPOTREBY_LETNI"))->isEnabled());
        choose(kind, tractor);
        QVERIFY(fuel->isEnabled());
        // The trailer kind is the final choice, and it decides what is stored.
        choose(kind, semi);
        QVERIFY(editor->Zapsat());
        // coalesce of the four columns is null only when every one of them is null; the machinery
        // consumption reads back as 4.500.
        QCOMPARE(stored(QStringLiteral(
                            "select iif(coalesce(ID_TYP_PALIVA, NORMA_SPOTREBY_LETNI, NORMA_SPOTREBY_ZIMNI, NORMA_SPOTREBY_TUNA) is null, "
                            "'cleared', 'kept') || '/' || SPOTREBA_MECHANISMU || '/' || ID_DRUH_VOZIDLA "
                            "from DOP_VOZIDLA where ID = %1")
                            .arg(id))
                     .toString(),
                 QStringLiteral("cleared/4.500/%1").arg(semi));
    }

    // inDays is the retirement date's distance from today, and only the future date warns.
    void retirementDate_data()
    {
        QTest::addColumn<int>("inDays");
        QTest::addColumn<bool>("warned");
        QTest::newRow("retired yesterday") << -1 << false;
        QTest::newRow("retiring next month") << 30 << true;
    }

    // A retirement date retires the vehicle at once, a future one after a warning; the vehicle
    // leaves the list and the look-ups, and clearing the date brings it back.
    void retirementDate()
    {
        QFETCH(int, inDays);
        QFETCH(bool, warned);
        const qint64 id = addVehicle(QStringLiteral("3R00001"));
        auto* list = test::showList<TdVozidlaForm>();
        QVERIFY(listHas(list->IBData(), id));
        QCOMPARE(inLookups(id), (QList<bool>{true, true, true}));

        // The list's handle is passed as the calling window.
        TdVozidlaEditForm* editor = openEditor(EditMode::Edit, id, list->handle());
        auto* retired = control<DateEdit>(editor, QStringLiteral("edVYRAZENO"));
        retired->setDate(QDate::currentDate().addDays(inDays));
        // editingFinished is invoked through the meta-object system, as leaving the field would
        // emit it.
        QMetaObject::invokeMethod(retired, "editingFinished");
        QCOMPARE(m_dialogs->showed(QStringLiteral("Datum vyřazení by měl být starší než je dnešní datum")), warned);
        QVERIFY(editor->Zapsat());
        settle();
        // The vehicle is flagged in FLAGDEL, and the stored date lies inDays from today.
        QCOMPARE(
            stored(QStringLiteral("select FLAGDEL || '/' || (VYRAZENO - current_date) from DOP_VOZIDLA where ID = %1").arg(id)).toString(),
            QStringLiteral("T/%1").arg(inDays));
        QVERIFY(!listHas(list->IBData(), id));
        QCOMPARE(inLookups(id), (QList<bool>{false, false, false}));

        // The list no longer holds the vehicle: it is read again after the save.
        TdVozidlaEditForm* back = openEditor(EditMode::Edit, id);
        // Delete clears the retirement date.
        QTest::keyClick(control<DateEdit>(back, QStringLiteral("edVYRAZENO")), Qt::Key_Delete);
        QVERIFY(back->Zapsat());
        settle();
        QCOMPARE(stored(QStringLiteral("select FLAGDEL from DOP_VOZIDLA where ID = %1").arg(id)).toString(), QStringLiteral("F"));
        // The list is refreshed before it is checked for the vehicle again.
        list->RefreshExecute();
        settle();
        QVERIFY(listHas(list->IBData(), id));
        QCOMPARE(inLookups(id), (QList<bool>{true, true, true}));
    }

    // The motor-vehicle and trailer look-ups and pickers follow the kind's class; a vehicle
    // without a kind is offered by both.
    void pickersFollowTheClass_data()
    {
        // An empty class means the vehicle gets no kind at all.
        QTest::addColumn<QString>("zarazeni");
        QTest::addColumn<bool>("motor");
        QTest::addColumn<bool>("trailer");
        QTest::newRow("motor vehicle") << "M" << true << false;
        QTest::newRow("trailer") << "P" << false << true;
        QTest::newRow("no kind") << "" << true << true;
    }

    void pickersFollowTheClass()
    {
        QFETCH(QString, zarazeni);
        QFETCH(bool, motor);
        QFETCH(bool, trailer);
        // Without a kind the id is 0, and the vehicle is inserted without ID_DRUH_VOZIDLA.
        const qint64 kind = zarazeni.isEmpty() ? 0 : addKind(QStringLiteral("Druh ") + zarazeni, zarazeni);
        const qint64 id = kind ? addVehicle(QStringLiteral("4P00001"), QStringLiteral("ID_DRUH_VOZIDLA"), QString::number(kind))
                               : addVehicle(QStringLiteral("4P00001"));
        // The vehicle inserted straight into the database is announced with DOP_VOZIDLA_CHANGE
        // before the look-ups are checked.
        RozeslatZpravu(DOP_VOZIDLA_CHANGE);
        settle();
        // The look-up of all vehicles holds the vehicle in every row.
        QCOMPARE(inLookups(id), (QList<bool>{true, motor, trailer}));
        // The condition is bracketed so that an or inside it stays within the id filter.
        auto countIn = [this, id](const QString& condition) {
            return stored(QStringLiteral("select count(*) from DOP_SEL_VOZIDLA where ID = %1 and (%2)").arg(id).arg(condition)).toInt()
                   == 1;
        };
        QCOMPARE(countIn(TdVozidlaForm::motorVehiclesCondition()), motor);
        QCOMPARE(countIn(TdVozidlaForm::trailersCondition()), trailer);
    }

    // With no current layout, each of the eleven codes must produce its shown text. Two more rows
    // start from a current layout, one without tyre records and one with them.
    void axleLayout_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("tyreChange");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("shown");
        for (const auto& [code, text] : {std::pair{"M1", "2/4 - M1"},
                                         {"M2", "2/6 - M2"},
                                         {"M3", "3/6 - M3"},
                                         {"M4", "3/10 - M4"},
                                         {"M5", "4/8 - M5"},
                                         {"M6", "3/8 - M6"},
                                         {"M7", "3/8 - M7"},
                                         {"P1", "2/4 - P1"},
                                         {"P2", "2/8 - P2"},
                                         {"P3", "3/6 - P3"},
                                         {"P4", "3/12 - P4"}})
            QTest::newRow(code) << QString() << false << QString::fromLatin1(code) << QString::fromLatin1(text);
        // M1 can be changed to M6 while no tyres have been changed.
        QTest::newRow("changed without tyre records") << "M1" << false << "M6"
                                                      << "3/8 - M6";
        // With a tyre record, only the current M6 stays enabled.
        QTest::newRow("kept with tyre records") << "M6" << true << "M6"
                                                << "3/8 - M6";
    }

    // Each layout writes its code and counts; once tyres were changed on the vehicle, only its
    // current layout can be confirmed.
    void axleLayout()
    {
        QFETCH(QString, current);
        QFETCH(bool, tyreChange);
        QFETCH(QString, chosen);
        QFETCH(QString, shown);
        qint64 id = addVehicle(QStringLiteral("6N00001"));
        // A current layout is written with counts 3 and 8, the counts that M6 shows.
        if (!current.isEmpty())
            db().executeImmediate(QStringLiteral("update DOP_VOZIDLA set TYP_NAPRAV = '%1', POCET_NAPRAV = 3, POCET_PNEU = 8 where ID = %2")
                                      .arg(current)
                                      .arg(id));
        if (tyreChange)
            db().executeImmediate(
                QStringLiteral("insert into DOP_VYMENY_PNEU (ID_VOZIDLA, DATUM_VYMENY) values (%1, current_date)").arg(id));

        TdVozidlaEditForm* editor = openEditor(EditMode::Edit, id);
        // vybratNapravy returns the picker, and the warning is checked right after it opens.
        TdUsporadaniNapravForm* picker = editor->vybratNapravy();
        QVERIFY(picker);
        QCOMPARE(m_dialogs->showed(QStringLiteral("Typ náprav nelze změnit, protože již existuje záznam o výměně pneumatik")), tyreChange);
        int enabled = 0;
        for (const char* code : {"M1", "M2", "M3", "M4", "M5", "M6", "M7", "P1", "P2", "P3", "P4"})
            enabled += picker->layoutButton(QString::fromLatin1(code))->isEnabled() ? 1 : 0;
        // With tyre records one button is enabled, and otherwise all eleven are.
        QCOMPARE(enabled, tyreChange ? 1 : 11);
        QVERIFY(picker->layoutButton(chosen)->isEnabled());
        picker->layoutButton(chosen)->click();
        settle();
        QCOMPARE(control(editor, QStringLiteral("edNAPRAVY"))->text(), shown);
        QVERIFY(editor->Zapsat());
        // The stored counts and code, joined as axles/tyres - code, equal the text the editor
        // showed.
        QCOMPARE(
            stored(QStringLiteral("select POCET_NAPRAV || '/' || POCET_PNEU || ' - ' || TYP_NAPRAV from DOP_VOZIDLA where ID = %1").arg(id))
                .toString(),
            shown);
    }

    // Storno leaves the layout as it was.
    void axleLayoutStorno()
    {
        const qint64 id =
            addVehicle(QStringLiteral("6N00002"), QStringLiteral("TYP_NAPRAV, POCET_NAPRAV, POCET_PNEU"), QStringLiteral("'P1', 2, 4"));
        TdVozidlaEditForm* editor = openEditor(EditMode::Edit, id);
        TdUsporadaniNapravForm* picker = editor->vybratNapravy();
        QVERIFY(picker);
        picker->findChild<QPushButton*>(QStringLiteral("BtnStorno"))->click();
        settle();
        QCOMPARE(control(editor, QStringLiteral("edNAPRAVY"))->text(), QStringLiteral("2/4 - P1"));
        // The data set's code is unchanged too, not only the shown text.
        QCOMPARE(editor->IBDataEdit()->value(QStringLiteral("TYP_NAPRAV")).toString(), QStringLiteral("P1"));
    }

    // Another company drops the cost centre and drivers of the old one and offers its own; a
    // company that stops being a carrier still shows on its vehicles.
    void companyChange()
    {
        db().executeImmediate(QStringLiteral("insert into ALL_FIRMY (NAZEV_FIRMY, DOPRAVCE) values ('Dopravce B', 'T')"));
        const qint64 carrier = lastId(QStringLiteral("ALL_FIRMY"));
        db().executeImmediate(
            QStringLiteral("insert into DOP_STREDISKA (ID_FIRMY, CISLO_STREDISKA, NAZEV_STREDISKA) values (%1, '1', 'Brno')").arg(carrier));
        // The vehicle's driver belongs to firm 1, while the other driver belongs to the carrier
        // and its cost centre.
        db().executeImmediate(
            QStringLiteral("insert into DOP_RIDICI (ID_FIRMY, ID_STREDISKA, JMENO, PRIJMENI) values (1, 1, 'Jan', 'Náš')"));
        const qint64 ownDriver = lastId(QStringLiteral("DOP_RIDICI"));
        db().executeImmediate(
            QStringLiteral("insert into DOP_RIDICI (ID_FIRMY, ID_STREDISKA, JMENO, PRIJMENI) values (%1, %2, 'Petr', 'Cizí')")
                .arg(carrier)
                .arg(lastId(QStringLiteral("DOP_STREDISKA"))));
        const qint64 id = addVehicle(QStringLiteral("7C00001"), QStringLiteral("ID_RIDIC"), QString::number(ownDriver));

        TdVozidlaEditForm* editor = openEditor(EditMode::Edit, id);
        auto* driver = control<QComboBox>(editor, QStringLiteral("cbRIDIC"));
        // At first only the drivers of the vehicle's current firm are offered.
        QCOMPARE(driver->currentText(), QStringLiteral("Náš Jan"));
        QCOMPARE(driver->findText(QStringLiteral("Cizí Petr")), -1);
        // Choosing the carrier clears the cost centre and the driver.
        choose(control<QComboBox>(editor, QStringLiteral("cbFIRMA")), carrier);
        QVERIFY(editor->IBDataEdit()->value(QStringLiteral("ID_STREDISKA")).isNull());
        QVERIFY(editor->IBDataEdit()->value(QStringLiteral("ID_RIDIC")).isNull());
        // The offered drivers switch to the carrier's.
        QVERIFY(driver->findText(QStringLiteral("Cizí Petr")) >= 0);
        QCOMPARE(driver->findText(QStringLiteral("Náš Jan")), -1);
        auto* centre = control<QComboBox>(editor, QStringLiteral("cbSTREDISKO"));
        QCOMPARE(centre->count(), 1);
        QCOMPARE(centre->itemText(0), QStringLiteral("Brno"));
        // The cost centre is needed before anything is stored.
        QVERIFY(!editor->Zapsat());
        QVERIFY(m_dialogs->showed(QStringLiteral("Středisko musí být zadáno.")));
        // The carrier's only cost centre is chosen.
        centre->setCurrentIndex(0);
        QVERIFY(editor->Zapsat());
        QCOMPARE(stored(QStringLiteral("select ID_FIRMY from DOP_VOZIDLA where ID = %1").arg(id)).toLongLong(), carrier);
    }
};

KVORO_GUI_TEST_MAIN(TstVehicles)
#include "tst_vehicles.moc"
