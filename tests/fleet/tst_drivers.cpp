/*
 * Drives the fleet module's driver records and their sub-lists through real editors, lists, grids
 * and key presses, then checks the outcome with SQL read back through `stored()`. Each test gets a
 * fresh session in `init()` and ends it in `cleanup()`, so rows a test inserts do not carry over
 * to the next test. Helpers insert drivers with plain SQL, open the driver editor in a mode, and
 * find controls by their "ed" object names. Other helpers type into the focused grid cell and move
 * a list onto a driver. Several tests are data-driven, with their `_data` companion supplying one
 * row per case.
 */
#include "app/AppForms.h"
#include "app/TaMainForm.h"
#include "fleet/TdRidiciEditForm.h"
#include "fleet/TdRidiciForm.h"
#include "fleet/TdSkoleniBPForm.h"
#include "fleet/TdSkoleniRidicuForm.h"
#include "fleet/TdZdravotniProhlidkyForm.h"
#include "framework/core/Messages.h"
#include "framework/db/SqlMonitor.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/GridHost.h"
#include "framework/grid/DataGrid.h"
#include "framework/grid/GridModel.h"
#include "framework/routines/Ciselniky.h"
#include "framework/settings/IniFile.h"
#include "framework/settings/UserSettings.h"
#include "tests/support/EditorTestKit.h"

#include "framework/routines/ValueEdits.h"
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

using namespace kvoro;

// The drivers, their dated records and the code lists they use, driven through the real main
// window and templates over a database restored from the shipped backup.
class TstDrivers : public QObject, protected test::EditorTestKit
{
    Q_OBJECT

private:
    // A driver of the own firm, straight into the database.
    qint64 addDriver(const QString& surname, const QString& firstName, const QString& leaving = QStringLiteral("null"),
                     const QString& flagdel = QStringLiteral("F"))
    {
        // The leaving value is spliced in unquoted, so callers pass either the word null or a date
        // already wrapped in single quotes, such as '2020-01-31'. Company and cost centre are
        // fixed at 1/1, matching what the editor stores for the session user.
        db().executeImmediate(QStringLiteral("insert into DOP_RIDICI (ID_FIRMY, ID_STREDISKA, JMENO, PRIJMENI, DAT_ODCHODU, FLAGDEL) "
                                             "values (1, 1, '%1', '%2', %3, '%4')")
                                  .arg(firstName, surname, leaving, flagdel));
        // The new row's ID is taken as the largest ID in the table, which holds as long as nothing
        // else inserts drivers between the two statements.
        return stored(QStringLiteral("select max(ID) from DOP_RIDICI")).toLongLong();
    }

    // With the default id of -1 and `EditMode::New`, a blank editor opens; `EditMode::Edit` with a
    // real id loads that driver.
    TdRidiciEditForm* openEditor(EditMode mode, qint64 id = -1)
    {
        // `ZpravaAktualizace` is set before `show()` so the editor already carries it when it
        // opens.
        auto* editor = new TdRidiciEditForm;
        editor->ZpravaAktualizace = DOP_RIDICI_CHANGE;
        return show(editor, mode, id);
    }

    // Widget defaults to `QLineEdit`; date fields are fetched as `DateEdit`. `findChild` filters
    // by type too, so asking with the wrong type yields null.
    template <typename Widget = QLineEdit>
    Widget* control(QWidget* editor, const char* field)
    {
        // The object name is "ed" plus the field name; for example "PRIJMENI" becomes
        // "edPRIJMENI".
        return editor->findChild<Widget*>(QStringLiteral("ed") + QLatin1String(field));
    }

    // The shared look-up of active drivers, as the data module holds it now.
    bool inDriverLookup(qint64 id)
    {
        // If the list cannot be opened, the driver counts as absent, so a test expecting him
        // listed fails instead of crashing.
        if (!OtevritCiselnik(3))
            return false;
        return listHas(CiselnikRegistry::dataSet(3), id);
    }

    DataGrid* grid(TSabCiselnik* list) { return dataGrid(list->Grid()); }
    // Types into the focused row's cell the way the cell editor hands the text over.
    bool typeCell(TSabCiselnik* list, const QString& field, const QString& text)
    {
        // The grid's current row is mapped to its row in the view, and the column is found by
        // field name. The text is handed to the model's `setData` as a plain string, leaving the
        // conversion, for example "02.03.2025" into a date, to the model.
        QAbstractItemView* view = grid(list)->view();
        const QModelIndex cell =
            view->model()->index(grid(list)->viewRow(gridCurrentRow(list->Grid())), grid(list)->model()->columnOfField(field));
        return view->model()->setData(cell, text);
    }

    void focusDriver(TdRidiciForm* list, qint64 id)
    {
        // Every row is scanned and the current row is set on each ID match. IDs are unique, so at
        // most one row is chosen; an unknown id leaves the current row as it was.
        const int key = list->IBData()->fieldIndex(QStringLiteral("ID"));
        for (int row = 0; row < list->IBData()->recordCount(); ++row) {
            if (list->IBData()->valueAt(row, key).toLongLong() == id)
                setGridCurrentRow(list->Grid(), row, true);
        }
    }

private slots:
    // Forms are registered once for the whole run, before any session opens.
    void initTestCase() { registerApplicationForms(); }

    // A session that fails to start stops the test at once.
    void init() { QVERIFY(startSession()); }

    void cleanup()
    {
        // The sink is cleared before the session ends because a test may leave a lambda that
        // captured one of its locals by reference. If that test stopped early, the lambda would
        // otherwise outlive the list it appends to.
        SqlMonitor::clearSink();
        endSession();
    }

    // Only a date after today raises the warning and keeps the driver in the plain list. A date of
    // today or earlier hides him unless the box is checked. Every dated row is stored with FLAGDEL
    // 'T'.
    void leavingDateDecidesWhereTheDriverShows_data()
    {
        QTest::addColumn<bool>("hasDate");
        QTest::addColumn<int>("leavingInDays");
        QTest::addColumn<bool>("listedWithoutBox");
        QTest::addColumn<bool>("warned");
        // With no date there is no warning, the driver is listed, and the second half of the test
        // is skipped.
        QTest::newRow("staying") << false << 0 << true << false;
        // Today plus one day: still listed without the box, and the editor warns that the date
        // should be in the past.
        QTest::newRow("leaving tomorrow") << true << 1 << true << true;
        // Today counts as already gone: hidden without the box and no warning.
        QTest::newRow("leaving today") << true << 0 << false << false;
        QTest::newRow("left yesterday") << true << -1 << false << false;
    }

    // The leaving date set in the editor: a driver leaving later is still listed but gone from the
    // look-ups at once; one who has left is listed only with the box; clearing the date brings
    // him back everywhere.
    void leavingDateDecidesWhereTheDriverShows()
    {
        QFETCH(bool, hasDate);
        QFETCH(int, leavingInDays);
        QFETCH(bool, listedWithoutBox);
        QFETCH(bool, warned);

        // The title carries the mode; a new record reads "-nový záznam".
        TdRidiciEditForm* editor = openEditor(EditMode::New);
        QCOMPARE(editor->windowTitle(), QStringLiteral("Řidiči -nový záznam"));
        test::typeText(control(editor, "PRIJMENI"), QStringLiteral("Dvořák"));
        test::typeText(control(editor, "JMENO"), QStringLiteral("Karel"));
        if (hasDate) {
            // The leaving date lives in a `DateEdit`, not a `QLineEdit`, so the control is looked
            // up with that type.
            auto* leaving = control<DateEdit>(editor, "DAT_ODCHODU");
            leaving->setDate(QDate::currentDate().addDays(leavingInDays));
            // The date is set in code, so the signal is raised by hand to run the handlers that
            // react to the end of editing, as they would after typing.
            QMetaObject::invokeMethod(leaving, "editingFinished");
        }
        // The message is compared with the expected flag, so the test also fails when a warning
        // shows up where none is expected.
        QCOMPARE(m_dialogs->showed(QStringLiteral("Datum odchodu by měl být starší než je dnešní datum")), warned);
        QVERIFY(editor->Zapsat());
        settle();
        // The surname is unique within the test, so it finds the single row just saved.
        const qint64 id = stored(QStringLiteral("select ID from DOP_RIDICI where PRIJMENI = 'Dvořák'")).toLongLong();
        // Any leaving date, even a future one, stores FLAGDEL 'T'; without a date it stays 'F'.
        QCOMPARE(stored(QStringLiteral("select FLAGDEL from DOP_RIDICI where ID = %1").arg(id)).toString(),
                 hasDate ? QStringLiteral("T") : QStringLiteral("F"));
        // Company and cost centre are the user's current ones.
        QCOMPARE(stored(QStringLiteral("select ID_FIRMY || '/' || ID_STREDISKA from DOP_RIDICI where ID = %1").arg(id)).toString(),
                 QStringLiteral("1/1"));

        auto* list = test::showList<TdRidiciForm>();
        // The box starts unchecked, so the first check covers the plain listing.
        QVERIFY(!list->CheckBoxVyrazeni()->isChecked());
        QCOMPARE(listHas(list->IBData(), id), listedWithoutBox);
        list->CheckBoxVyrazeni()->click();
        settle();
        // With the box checked, every driver is listed whatever his date.
        QVERIFY(listHas(list->IBData(), id));
        // The look-up drops the driver as soon as any date is stored, even tomorrow's, unlike the
        // list.
        QCOMPARE(inDriverLookup(id), !hasDate);

        if (!hasDate)
            return;
        // The edit mode reloads the same driver by id and uses the "-oprava záznamu" title.
        TdRidiciEditForm* change = openEditor(EditMode::Edit, id);
        QCOMPARE(change->windowTitle(), QStringLiteral("Řidiči -oprava záznamu"));
        // Delete on the focused date editor empties it; saving then stores NULL and FLAGDEL
        // reverts to 'F'.
        QTest::keyClick(control<DateEdit>(change, "DAT_ODCHODU"), Qt::Key_Delete);
        QVERIFY(change->Zapsat());
        settle();
        QCOMPARE(stored(QStringLiteral("select FLAGDEL from DOP_RIDICI where ID = %1").arg(id)).toString(), QStringLiteral("F"));
        QVERIFY(stored(QStringLiteral("select DAT_ODCHODU from DOP_RIDICI where ID = %1").arg(id)).isNull());
        QVERIFY(inDriverLookup(id));
        // The box was left checked above, so this click unchecks it, and the driver must appear in
        // the plain list again.
        list->CheckBoxVyrazeni()->click();
        settle();
        QVERIFY(listHas(list->IBData(), id));
    }

    // The box is the user's own: kept in his settings folder when the list closes and read by the
    // next list, whose rows follow it.
    void showLeftIsRememberedPerUser()
    {
        // Already gone: dated in the past with FLAGDEL 'T', so he is hidden until the box is
        // checked.
        const qint64 gone = addDriver(QStringLiteral("Beneš"), QStringLiteral("Petr"), QStringLiteral("'2020-01-31'"), QStringLiteral("T"));
        auto* list = test::showList<TdRidiciForm>();
        QVERIFY(!listHas(list->IBData(), gone));
        list->CheckBoxVyrazeni()->click();
        settle();
        QVERIFY(listHas(list->IBData(), gone));
        // Closing the list is what writes the box state; `settle()` lets the close finish before
        // the file is read.
        QVERIFY(list->close());
        settle();

        // The path is built per user and per form name, so the check also pins down where the
        // choice lives.
        const QString file =
            FormHost::instance()->userSettings().filePath(UserSettingsFolder::Kind::UserSettings, QStringLiteral("TdRidiciForm"));
        // The session user is SYSDBA, so the path must pass through that user's folder.
        QVERIFY2(file.contains(QStringLiteral("/SYSDBA/")), qPrintable(file));
        // The default `false` means a missing key fails the check just as an unchecked box would.
        QVERIFY(IniFile(file).readBool(QStringLiteral("ridici"), QStringLiteral("zobrazit_vyrazene"), false));
        // Another user's folder has no such choice.
        const UserSettingsFolder other(FormHost::instance()->userSettings().settingDirectory(), QStringLiteral("JINY"));
        QVERIFY(!QFile::exists(other.filePath(UserSettingsFolder::Kind::UserSettings, QStringLiteral("TdRidiciForm"))));

        auto* again = test::showList<TdRidiciForm>();
        // A new list reads the stored choice and opens with the box checked and the gone driver
        // shown.
        QVERIFY(again->CheckBoxVyrazeni()->isChecked());
        QVERIFY(listHas(again->IBData(), gone));
    }

    // Opened from a driver, a sub-list shows his records only, is titled with his name, and a new
    // row takes him as its driver; a kind picked by name is stored by its key.
    void subListFromDriverPrefillsHim()
    {
        // The other driver owns the only existing check. The chosen driver's list must therefore
        // come up empty, which shows the filter by driver works.
        const qint64 other = addDriver(QStringLiteral("Adamec"), QStringLiteral("Jiří"));
        const qint64 driver = addDriver(QStringLiteral("Zelený"), QStringLiteral("Tomáš"));
        // The kind exists only by name here; the row below must resolve it to its ID.
        db().executeImmediate(QStringLiteral("insert into DOP_TYPY_ZDRAV_PROHLIDEK (NAZEV) values ('Periodická')"));
        db().executeImmediate(
            QStringLiteral("insert into DOP_ZDR_PROHLIDKY (ID_RIDICI, DATUM, PLATNOST_DO) values (%1, '2024-01-10', '2026-01-10')")
                .arg(other));

        auto* drivers = test::showList<TdRidiciForm>();
        // The toolbar button is found by object name and must be enabled before a driver is
        // focused.
        auto* button = drivers->ToolBar1()->findChild<QWidget*>(QStringLiteral("BtnZdravotniProhlidky"));
        QVERIFY(button && button->isEnabled());
        focusDriver(drivers, driver);
        // The click is invoked through the meta-object so it reaches the widget without depending
        // on its place on screen.
        QVERIFY(QMetaObject::invokeMethod(button, "click"));
        settle();
        TdZdravotniProhlidkyForm* checks = nullptr;
        // Every top-level widget is scanned and the last one of the check-list type is kept.
        for (QWidget* w : QApplication::topLevelWidgets())
            checks = qobject_cast<TdZdravotniProhlidkyForm*>(w) ? qobject_cast<TdZdravotniProhlidkyForm*>(w) : checks;
        QVERIFY(checks);
        QCOMPARE(checks->windowTitle(), QStringLiteral("Zdravotní prohlídky - Zelený Tomáš"));
        // Zero rows: Adamec's check stays out of Zelený's list.
        QCOMPARE(checks->IBData()->recordCount(), 0);

        checks->InsertExecute();
        // A new row is pre-filled with the focused driver's ID and his display name as "surname
        // firstname".
        QCOMPARE(checks->IBData()->value(QStringLiteral("ID_RIDICI")).toLongLong(), driver);
        QCOMPARE(checks->IBData()->value(QStringLiteral("RIDIC")).toString(), QStringLiteral("Zelený Tomáš"));
        QVERIFY(typeCell(checks, QStringLiteral("DATUM"), QStringLiteral("02.03.2025")));
        QVERIFY(typeCell(checks, QStringLiteral("PLATNOST_DO"), QStringLiteral("02.03.2027")));
        // The kind is typed by its name; the query below joins on `ID_TYPY` to prove its key was
        // stored.
        QVERIFY(typeCell(checks, QStringLiteral("TYP_PROHLIDKY"), QStringLiteral("Periodická")));
        QVERIFY(checks->UlozitZaznam());
        settle();
        // The join counts only rows of this driver whose kind resolves to "Periodická", so a wrong
        // or missing key gives 0.
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_ZDR_PROHLIDKY z join DOP_TYPY_ZDRAV_PROHLIDEK t on t.ID = z.ID_TYPY "
                                       "where z.ID_RIDICI = %1 and t.NAZEV = 'Periodická'")
                            .arg(driver))
                     .toInt(),
                 1);
        // The driver list's watched date is his latest check.
        QCOMPARE(stored(QStringLiteral("select PLATNOST_ZDR_PROHL from DOP_SEL_RIDICI where ID = %1").arg(driver)).toDate(),
                 QDate(2027, 3, 2));
    }

    // Each sub-list is tried with both ways of picking the driver, giving four rows.
    void driverIsPickedInTheRow_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("fromDriverList"); // else from the drop-down
        QTest::newRow("medical checks, drop-down") << "actZdravotniProhlidky" << false;
        QTest::newRow("medical checks, driver list") << "actZdravotniProhlidky" << true;
        QTest::newRow("work-safety trainings, drop-down") << "actSkoleniBP" << false;
        QTest::newRow("work-safety trainings, driver list") << "actSkoleniBP" << true;
    }

    // Opened from the menu with no driver list open, a new row has no driver and is refused with
    // that sentence; the driver is then picked in the row by keys, from the drop-down of active
    // drivers (F2, type, Enter) or from the driver list in selection mode (Ctrl+Space, Enter).
    void driverIsPickedInTheRow()
    {
        QFETCH(QString, action);
        QFETCH(bool, fromDriverList);
        // Adamec is there so the drop-down holds more than one name and typing has to pick among
        // them.
        addDriver(QStringLiteral("Adamec"), QStringLiteral("Jiří"));
        const qint64 driver = addDriver(QStringLiteral("Kovář"), QStringLiteral("Aleš"));
        // Bohumil shares the surname, so typing "Kov" would reach him as well if drivers who have
        // left were offered.
        addDriver(QStringLiteral("Kovář"), QStringLiteral("Bohumil"), QStringLiteral("'2020-01-01'")); // left: not offered
        // The personal number is read back because the picker shows it in brackets after the name.
        const QString number = stored(QStringLiteral("select OSOBNI_CISLO from DOP_RIDICI where ID = %1").arg(driver)).toString();
        // Opening from the menu may bring up several windows; the sub-list is the last one of the
        // `TSabRidici` type.
        const auto opened = m_session->openFromMenu(action);
        TSabRidici* list = nullptr;
        for (QWidget* w : opened)
            list = qobject_cast<TSabRidici*>(w) ? qobject_cast<TSabRidici*>(w) : list;
        QVERIFY(list);
        settle();
        // The window is activated and the grid focused so the key presses below reach the grid.
        list->activateWindow();
        QAbstractItemView* view = grid(list)->view();
        view->setFocus();
        // F3 on the grid starts a new row, confirmed by the Insert state.
        QTest::keyClick(view, Qt::Key_F3);
        settle();
        QCOMPARE(list->IBData()->state(), TMyIBDataSet::State::Insert);
        QVERIFY(list->IBData()->value(QStringLiteral("ID_RIDICI")).isNull());
        QVERIFY(typeCell(list, QStringLiteral("DATUM"), QStringLiteral("10.01.2025")));
        QVERIFY(typeCell(list, QStringLiteral("PLATNOST_DO"), QStringLiteral("10.01.2026")));
        // The save is refused with the row still in Insert state, which lets the same row be
        // completed below.
        QVERIFY(!list->UlozitZaznam());
        QVERIFY(m_dialogs->showed(QStringLiteral("Řidič musí být zadán")));

        // The current cell moves to the RIDIC column of the same row, where both ways of picking
        // act.
        view->setCurrentIndex(view->model()->index(grid(list)->viewRow(gridCurrentRow(list->Grid())),
                                                   grid(list)->model()->columnOfField(QStringLiteral("RIDIC"))));
        view->setFocus();
        if (fromDriverList) {
            // Ctrl+Space opens the driver list as a picker; it is the visible one whose
            // `TypFormulare` is 2.
            QTest::keyClick(view, Qt::Key_Space, Qt::ControlModifier);
            settle();
            TdRidiciForm* picker = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* drivers = qobject_cast<TdRidiciForm*>(w); drivers && drivers->isVisible() && drivers->TypFormulare == 2)
                    picker = drivers;
            }
            QVERIFY(picker);
            focusDriver(picker, driver);
            grid(picker)->view()->setFocus();
            // Return in the picker's grid takes its current row, the focused driver, into the
            // sub-list row.
            QTest::keyClick(grid(picker)->view(), Qt::Key_Return);
            settle();
        } else {
            // F2 opens the cell's editor, a combo box placed on the current index.
            QTest::keyClick(view, Qt::Key_F2);
            // The cell's own editor: one closed a moment ago may still wait for deletion.
            auto* box = qobject_cast<QComboBox*>(view->indexWidget(view->currentIndex()));
            QVERIFY(box);
            QStringList offered;
            for (int i = 0; i < box->count(); ++i)
                offered.append(box->itemText(i));
            // Entries read "surname firstname (number)"; the joined list goes into the failure
            // text to show what was offered.
            QVERIFY2(offered.contains(QStringLiteral("Kovář Aleš (%1)").arg(number)), qPrintable(offered.join(u'|')));
            QVERIFY2(!offered.join(u'|').contains(QStringLiteral("Bohumil")), qPrintable(offered.join(u'|')));
            // Only one active driver starts with "Kov", so the typed prefix settles on Kovář Aleš.
            QTest::keyClicks(box, QStringLiteral("Kov"));
            QCOMPARE(box->currentText(), QStringLiteral("Kovář Aleš (%1)").arg(number));
            QTest::keyClick(box, Qt::Key_Return);
            settle();
        }
        // Both ways of picking fill the key, the display name and the personal number.
        QCOMPARE(list->IBData()->value(QStringLiteral("ID_RIDICI")).toLongLong(), driver);
        QCOMPARE(list->IBData()->value(QStringLiteral("RIDIC")).toString(), QStringLiteral("Kovář Aleš"));
        QCOMPARE(list->IBData()->value(QStringLiteral("RIDIC_CISLO")).toString(), number);
        QVERIFY(list->UlozitZaznam());
        // The count runs against the sub-list's own table, so the one query covers both sub-lists.
        QCOMPARE(stored(QStringLiteral("select count(*) from %1 where ID_RIDICI = %2").arg(list->Tabulka).arg(driver)).toInt(), 1);
    }

    // Each typed entry is "FIELD=value". `reachesServer` says whether an insert into the
    // sub-list's table must still be sent, and be refused by the server, or must be stopped before
    // any SQL.
    void subListNamesWhatIsMissing_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("typed"); // field=value
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("reachesServer");
        QTest::newRow("check without validity")
            << "prohlidky" << QStringList{QStringLiteral("DATUM=01.02.2025")} << "Platnost musí být zadána." << true;
        QTest::newRow("check without date") << "prohlidky" << QStringList{QStringLiteral("PLATNOST_DO=01.02.2027")}
                                            << "Datum musí být zadán." << true;
        QTest::newRow("safety training without validity")
            << "bp" << QStringList{QStringLiteral("DATUM=01.02.2025")} << "Platnost musí být zadána." << true;
        // The training row has both dates filled in, yet the missing kind still refuses it before
        // any insert is issued.
        QTest::newRow("training without kind") << "skoleni"
                                               << QStringList{QStringLiteral("DATUM=01.02.2025"), QStringLiteral("PLATNOST_DO=01.02.2027")}
                                               << "Druh školení musí být zadán." << false;
    }

    // A refused row is named by its first missing value and stays in the grid for correction;
    // a training without a kind is kept back before the server sees it.
    void subListNamesWhatIsMissing()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        QFETCH(bool, reachesServer);
        const qint64 driver = addDriver(QStringLiteral("Malý"), QStringLiteral("Jan"));
        auto* drivers = test::showList<TdRidiciForm>();
        focusDriver(drivers, driver);
        // The sub-list is opened from the driver list's own actions with that driver focused, so
        // the new row gets his ID.
        TSabRidici* sub = list == QLatin1String("prohlidky") ? drivers->ZdravotniProhlidkyExecute()
                          : list == QLatin1String("bp")      ? drivers->SkoleniBPExecute()
                                                             : drivers->SkoleniRidicuExecute();
        QVERIFY(sub);
        settle();
        // The table name is kept for the count and for matching logged statements.
        const QString relation = sub->Tabulka;

        QStringList statements;
        // Only the statements between here and the clear below are collected, so the insert search
        // sees just this save.
        SqlMonitor::setSink([&statements](const QString& line) { statements.append(line); });
        sub->InsertExecute();
        for (const QString& pair : typed)
            QVERIFY(typeCell(sub, pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1)));
        QVERIFY(!sub->UlozitZaznam());
        SqlMonitor::clearSink();

        QVERIFY2(m_dialogs->showed(message), qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
        // The refused row stays in Insert state as the grid's only record, still carrying the
        // driver, ready to be corrected.
        QCOMPARE(sub->IBData()->state(), TMyIBDataSet::State::Insert);
        QCOMPARE(sub->IBData()->recordCount(), 1);
        QCOMPARE(sub->IBData()->value(QStringLiteral("ID_RIDICI")).toLongLong(), driver);
        // Nothing is stored whether the refusal came before the server or from it.
        QCOMPARE(stored(QStringLiteral("select count(*) from ") + relation).toInt(), 0);
        // A statement counts when it holds both "insert" and the table name, in any case.
        const bool inserted = std::any_of(statements.begin(), statements.end(), [&relation](const QString& line) {
            return line.contains(QStringLiteral("insert"), Qt::CaseInsensitive) && line.contains(relation, Qt::CaseInsensitive);
        });
        QCOMPARE(inserted, reachesServer);
    }

    void saveChecksComeInOrder_data()
    {
        // The cases go through the checks in order. Emptying the number alone names the number; a
        // number without names names the first name; a first name alone names the surname.
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focused");
        QTest::newRow("nothing") << ""
                                 << ""
                                 << ""
                                 << "Osobní číslo musí být zadáno."
                                 << "edOSOBNI_CISLO";
        QTest::newRow("no names") << "7"
                                  << ""
                                  << ""
                                  << "Jméno musí být zadáno."
                                  << "edJMENO";
        QTest::newRow("no surname") << "7"
                                    << "Jan"
                                    << ""
                                    << "Příjmení musí být zadáno."
                                    << "edPRIJMENI";
    }

    // The first missing value is named, with the keyboard in its field, and nothing is stored.
    void saveChecksComeInOrder()
    {
        QFETCH(QString, number);
        QFETCH(QString, firstName);
        QFETCH(QString, surname);
        QFETCH(QString, message);
        QFETCH(QString, focused);
        TdRidiciEditForm* editor = openEditor(EditMode::New);
        QLineEdit* numberEdit = control(editor, "OSOBNI_CISLO");
        // The editor pre-fills the next number, so it is cleared before the case's own value is
        // typed.
        numberEdit->selectAll();
        QTest::keyClick(numberEdit, Qt::Key_Backspace);
        test::typeText(numberEdit, number);
        test::typeText(control(editor, "JMENO"), firstName);
        test::typeText(control(editor, "PRIJMENI"), surname);
        QVERIFY(!editor->Zapsat());
        QVERIFY(m_dialogs->showed(message));
        // The focus check expects the editor's object name of the field named in the message.
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focused);
        // The count of 0 relies on the table having no drivers when the session starts.
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_RIDICI")).toInt(), 0);
    }

    // Dates typed key by key into the driver editor are stored as typed; a date that does not
    // exist is refused by its label with the text kept; an emptied date stores no date.
    void typedDatesAreStored()
    {
        TdRidiciEditForm* editor = openEditor(EditMode::New);
        editor->activateWindow();
        // Key presses and focus checks act on the active window, so the test waits until the
        // editor has become active.
        QVERIFY(QTest::qWaitForWindowActive(editor));
        test::typeText(control(editor, "PRIJMENI"), QStringLiteral("Novák"));
        test::typeText(control(editor, "JMENO"), QStringLiteral("Jan"));
        auto* birth = control<DateEdit>(editor, "DAT_NAROZENI");
        birth->setFocus();
        // Ctrl+A selects whatever the field shows, so the typed date replaces it.
        QTest::keyClick(birth, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(birth, "15.3.1985");
        QTest::keyClick(birth, Qt::Key_Tab);
        auto* leaving = control<DateEdit>(editor, "DAT_ODCHODU");
        leaving->setFocus();
        // 31.2.2026 has the right shape but no such day exists, since February never has 31 days.
        QTest::keyClicks(leaving, "31.2.2026");
        QTest::keyClick(leaving, Qt::Key_Return);
        QVERIFY(m_dialogs->showed(QStringLiteral("Datum odchodu není platné datum.")));
        // The keyboard stays in the refused field and its text is kept as typed, so the user can
        // correct it.
        QCOMPARE(QApplication::focusWidget(), leaving);
        QCOMPARE(leaving->text(), QStringLiteral("31.2.2026"));
        QVERIFY(!editor->Zapsat()); // the save names it too
        QVERIFY(m_dialogs->showed(QStringLiteral("Datum odchodu není platné datum.")));
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_RIDICI")).toInt(), 0);
        // Emptying the wrong date is enough for the save to pass; an empty date is stored as NULL.
        QTest::keyClick(leaving, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(leaving, Qt::Key_Backspace);
        QVERIFY(editor->Zapsat());
        settle();
        const qint64 id = stored(QStringLiteral("select ID from DOP_RIDICI where PRIJMENI = 'Novák'")).toLongLong();
        // "15.3.1985" is read day.month.year, giving 15 March 1985.
        QCOMPARE(stored(QStringLiteral("select DAT_NAROZENI from DOP_RIDICI where ID = %1").arg(id)).toDate(), QDate(1985, 3, 15));
        QVERIFY(stored(QStringLiteral("select DAT_ODCHODU from DOP_RIDICI where ID = %1").arg(id)).isNull());

        // Emptied by Ctrl+A and Backspace, the birth date stays empty and is stored as none.
        TdRidiciEditForm* change = openEditor(EditMode::Edit, id);
        change->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(change));
        birth = control<DateEdit>(change, "DAT_NAROZENI");
        // Reloaded in edit mode, the date shows in the same short form it was typed in.
        QCOMPARE(birth->text(), QStringLiteral("15.3.1985"));
        birth->setFocus();
        QTest::keyClick(birth, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(birth, Qt::Key_Backspace);
        QTest::keyClick(birth, Qt::Key_Tab);
        QCOMPARE(birth->text(), QString());
        QVERIFY(change->Zapsat());
        settle();
        QVERIFY(stored(QStringLiteral("select DAT_NAROZENI from DOP_RIDICI where ID = %1").arg(id)).isNull());
    }

    void personalNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("drawn at the save") << QString();
        QTest::newRow("typed by the user") << QStringLiteral("500");
    }

    // A new driver shows the next number; unless the user typed one, the number is drawn at the
    // save, so another connection saving a driver meanwhile never gets the same one.
    void personalNumber()
    {
        QFETCH(QString, typed);
        TdRidiciEditForm* editor = openEditor(EditMode::New);
        QLineEdit* number = control(editor, "OSOBNI_CISLO");
        // The number the editor shows is the generator's value plus one: with the generator at 41
        // it shows 42.
        const qint64 preview = number->text().toLongLong();
        // `gen_id` with a step of 0 reads the generator without moving it.
        QCOMPARE(preview, stored(QStringLiteral("select gen_id(GEN_DOP_RIDICI_OS_CISLO, 0) from RDB$DATABASE")).toLongLong() + 1);
        if (!typed.isEmpty()) {
            // `selectAll` makes the typed "500" replace the preview instead of being appended to
            // it.
            number->selectAll();
            test::typeText(number, typed);
        }
        test::typeText(control(editor, "JMENO"), QStringLiteral("Ivo"));
        test::typeText(control(editor, "PRIJMENI"), QStringLiteral("První"));

        // Another workstation saves a driver while the editor is open.
        FbDatabase second;
        // A second connection to the same database file stands in for another workstation.
        second.connect(test::embeddedParams(db().databaseName()));
        second.executeImmediate(
            QStringLiteral("insert into DOP_RIDICI (ID_FIRMY, ID_STREDISKA, JMENO, PRIJMENI) values (1, 1, 'Eva', 'Druhá')"));
        const qint64 otherNumber =
            second.selectValue(QStringLiteral("select OSOBNI_CISLO from DOP_RIDICI where PRIJMENI = 'Druhá'")).toLongLong();
        // The other station takes the previewed number, 42 in the example, because the number is
        // drawn when the row is stored.
        QCOMPARE(otherNumber, preview);
        second.disconnect();

        QVERIFY(editor->Zapsat());
        const qint64 saved = stored(QStringLiteral("select OSOBNI_CISLO from DOP_RIDICI where PRIJMENI = 'První'")).toLongLong();
        // Without a typed number this save draws the next one, 43 in the example; a typed number
        // is kept as typed.
        QCOMPARE(saved, typed.isEmpty() ? preview + 1 : typed.toLongLong());
        QVERIFY(saved != otherNumber);
    }

    // Each row has a decoy that would also match if the text were used as a LIKE pattern, so
    // exactly one match proves the literal search.
    void pickerMatchesTheTypedNameLiterally_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        // The lower-case "'u l" still finds "'U L", so matching ignores case while the apostrophe
        // must match.
        QTest::newRow("apostrophe") << "'u l"
                                    << "Pekárna 'U Lípy'";
        // Read as a wildcard, % would also let "Sleva 1000 s.r.o." match.
        QTest::newRow("percent sign") << "100%"
                                      << "Sleva 100% s.r.o.";
        // Read as a wildcard, _ would also let "Firma AXB" match.
        QTest::newRow("underscore") << "a_b"
                                    << "Firma A_B";
    }

    // The company box of the driver editor: a typed part of the name opens the picker with the
    // companies whose name holds it as typed, quotes and wildcards included; the pick sets the
    // company.
    void pickerMatchesTheTypedNameLiterally()
    {
        QFETCH(QString, typed);
        QFETCH(QString, found);
        // Each quote is doubled inside the SQL literal, so the first name is stored as Pekárna 'U
        // Lípy' with single quotes.
        for (const char* name :
             {"Pekárna ''U Lípy''", "Pekárna U Lípy", "Sleva 100% s.r.o.", "Sleva 1000 s.r.o.", "Firma A_B", "Firma AXB"})
            db().executeImmediate(QStringLiteral("insert into ALL_FIRMY (NAZEV_FIRMY) values ('%1')").arg(QString::fromUtf8(name)));

        TdRidiciEditForm* editor = openEditor(EditMode::New);
        QLineEdit* company = control(editor, "NAZEV_FIRMY");
        company->selectAll();
        QTest::keyClick(company, Qt::Key_Backspace);
        test::typeText(company, typed);
        // The picker opens as a visible top-level window named "TaFirmyVyberForm", found by that
        // name below.
        editor->VybratFirmu();
        settle();
        TSabCiselnik* picker = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("TaFirmyVyberForm") && w->isVisible())
                picker = qobject_cast<TSabCiselnik*>(w);
        }
        QVERIFY(picker);
        // One record only: the decoy must be filtered out.
        QCOMPARE(picker->IBData()->recordCount(), 1);
        QCOMPARE(picker->IBData()->value(QStringLiteral("NAZEV_FIRMY")).toString(), found);

        // The ID is read before the pick because the picker closes on `BtnExportClick`.
        const QVariant picked = picker->IBData()->value(QStringLiteral("ID"));
        picker->BtnExportClick(); // the picker closes
        settle();
        QCOMPARE(company->text(), found);
        // The editor's data set gets the picked company's key as well as its name in the box.
        QCOMPARE(editor->IBDataEdit()->value(QStringLiteral("ID_FIRMY")), picked);
    }

    // The wage tariffs edited in their grid are offered by the driver editor by their text.
    void tariffComboShowsTheTariffs()
    {
        // The template form of `openFromMenu` returns the tariff grid already cast to
        // `TSabCiselnik`.
        auto* tariffs = m_session->openFromMenu<TSabCiselnik>(QStringLiteral("actMzdoveTarify"));
        QVERIFY(tariffs);
        QCOMPARE(tariffs->windowTitle(), QStringLiteral("Mzdové tarify"));
        tariffs->InsertExecute();
        QVERIFY(typeCell(tariffs, QStringLiteral("TARIFNI_TRIDA"), QStringLiteral("3")));
        // The rate is typed with a decimal comma, as the grid expects.
        QVERIFY(typeCell(tariffs, QStringLiteral("SAZBA"), QStringLiteral("152,5")));
        // `UlozitZaznam` is called through `TSabEditCiselnik`, where the save lives.
        QVERIFY(static_cast<TSabEditCiselnik*>(tariffs)->UlozitZaznam());
        settle();

        TdRidiciEditForm* editor = openEditor(EditMode::New);
        auto* combo = editor->findChild<QComboBox*>(QStringLiteral("cbMZDOVE_TARIFY"));
        QVERIFY(combo);
        // The combo shows up to 20 tariffs before it scrolls.
        QCOMPARE(combo->maxVisibleItems(), 20);
        // The stored 152,5 shows with two decimals as "3. třída - 152,50 /hod", built from class
        // and rate.
        QVERIFY(combo->findText(QStringLiteral("3. třída - 152,50 /hod")) >= 0);
    }
};

// The class is declared with `Q_OBJECT` inside this .cpp, so its meta-object code comes from the
// moc file included on the next line.
KVORO_GUI_TEST_MAIN(TstDrivers)
#include "tst_drivers.moc"
