/*
 * Drives the code lists, the payment cards with their fuel prices and a period analysis the way a
 * user would, through the main window, keys, cell editors and dialogs. After each step it checks
 * both the database and the list's data set. init opens a fresh MainWindowSession for every test
 * and cleanup drops it. The tests expect empty tables and create the same helper tables more than
 * once, so each session must start from a fresh database. The helpers wrap the grid: cellOf maps
 * the focused data row to a view index, and typeCell writes text through the view's model as a
 * cell editor would.
 */
#include "app/AppForms.h"
#include "app/TaMainForm.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/TSabCiselnik.h"
#include "framework/forms/TSabDetailEdit.h"
#include "framework/forms/TSabEdit.h"
#include "framework/forms/TSabStatistika.h"
#include "framework/forms/TWindowsSettingsManager.h"
#include "framework/grid/GridModel.h"
#include "framework/settings/UserSettings.h"
#include "masterdata/TaMestaForm.h"
#include "masterdata/TaPlatebniKartyCenyFrm.h"
#include "masterdata/TaPlatebniKartyForm.h"
#include "masterdata/TaSazbyDPHFrm.h"
#include "masterdata/TdCinnostiForm.h"
#include "masterdata/TdKodyPoplatkuEditForm.h"
#include "masterdata/TdKodyPoplatkuForm.h"
#include "masterdata/TsDodaciPodminkyForm.h"
#include "tests/support/CityDetails.h"
#include "tests/support/MainWindowSession.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestSupport.h"

#include "framework/routines/ValueEdits.h"
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

using namespace kvoro;

// The code lists driven like a user would, through the real main window and templates, over a
// database restored from the shipped backup.
class TstCodeLists : public QObject
{
    Q_OBJECT

private:
    // Replaced in every init and dropped in cleanup; m_main and m_dialogs point into it and are
    // valid only while it lives.
    std::unique_ptr<test::MainWindowSession> m_session;
    TaMainForm* m_main = nullptr;
    // Owned by the session; tests queue answers on it before the call that asks, and afterwards
    // read what was shown.
    test::TestDialogs* m_dialogs = nullptr;

    FbDatabase& db() { return m_session->database(); }
    // Reads what reached the database, as opposed to what the list's data set holds; the two are
    // compared throughout.
    QVariant stored(const QString& sql) { return db().selectValue(sql); }

    template <typename List>
    List* openList()
    {
        return test::showList<List>();
    }

    QAbstractItemView* view(TSabCiselnik* list) { return dataGrid(list->Grid())->view(); }
    DataGrid* grid(TSabCiselnik* list) { return dataGrid(list->Grid()); }

    // The editor the list opened last, shown and ready.
    TSabEdit* editorOf(TSabCiselnik* list)
    {
        // Lets the editor the list has just opened be shown before it is fetched; the result is
        // null when the list opened none, as the double-click check in the filter test relies on.
        QCoreApplication::processEvents();
        return list->lastEditor();
    }

    void settle() { test::MainWindowSession::settle(); }

    // The cell of the focused row in the field's column, as the view addresses it.
    QModelIndex cellOf(TSabCiselnik* list, const QString& field)
    {
        // The grid's current data row is turned into its row in the view, which may show rows
        // filtered or in another order; the column comes from the grid model's field lookup.
        return view(list)->model()->index(grid(list)->viewRow(gridCurrentRow(list->Grid())), grid(list)->model()->columnOfField(field));
    }
    // Types text into the focused row's cell the way the cell editor hands it over.
    bool typeCell(TSabCiselnik* list, const QString& field, const QString& text)
    {
        // Returns false when the model refuses the text, for example an unparsable value.
        return view(list)->model()->setData(cellOf(list, field), text);
    }
    QString shownCell(TSabCiselnik* list, const QString& field) { return cellOf(list, field).data().toString(); }
    // The cell editor that is open now (closed ones linger until deleted later).
    template <typename Editor>
    Editor* openCellEditor(TSabCiselnik* list, const QString& field)
    {
        // The cell is made current before edit(), so the cell editor opens on that cell.
        view(list)->setCurrentIndex(cellOf(list, field));
        view(list)->edit(cellOf(list, field));
        Editor* open = nullptr;
        // The last visible editor found wins; the result is null when no editor of that type is
        // open.
        for (auto* e : view(list)->viewport()->findChildren<Editor*>())
            open = e->isVisible() ? e : open;
        return open;
    }

private slots:
    // Runs once for the whole case, before any session opens forms from the menu.
    void initTestCase() { registerApplicationForms(); }

    void init()
    {
        m_session = std::make_unique<test::MainWindowSession>();
        // Every test needs a connected session; without one the test stops here.
        QVERIFY(m_session->isConnected());
        m_main = &m_session->mainForm();
        m_dialogs = m_session->dialogs();
    }

    void cleanup() { m_session.reset(); }

    void menuOpensTheLists()
    {
        QAction* fees = m_main->menuAction(QStringLiteral("actDKodyPoplatku"));
        QVERIFY(fees->isEnabled());
        // Opened through the menu action's object name, as a menu click would.
        auto* list = m_session->openFromMenu<TdKodyPoplatkuForm>(fees->objectName());
        QVERIFY(list);
        QCOMPARE(list->windowTitle(), QStringLiteral("Kódy poplatků"));
        // The open list has its button among the running windows, until it closes.
        auto* running = m_main->findChild<QToolBar*>(QStringLiteral("ToolBarOkna"));
        auto hasButton = [running] {
            for (QAction* a : running->actions()) {
                if (a->text() == QStringLiteral("Kódy poplatků") && a->isVisible())
                    return true;
            }
            return false;
        };
        QVERIFY(hasButton());
        list->close();
        // Lets the close be processed before the button is expected to be gone.
        settle();
        QVERIFY(!hasButton());
        // A second menu entry is expected to be enabled too once the first list has closed.
        QVERIFY(m_main->menuAction(QStringLiteral("actMesta"))->isEnabled());

        // Editors are tool windows without a taskbar button, unless the user wants every window
        // there ("Zobrazovat spuštěná okna na hlavním panelu").
        for (const bool listed : {false, true}) {
            m_main->setOption(QStringLiteral("ItemZobrazovatNaPanelu"), listed);
            // Constructed after the option is set, because the check reads the window flags right
            // after construction.
            TdKodyPoplatkuEditForm editor;
            QCOMPARE(editor.windowFlags().testFlag(Qt::Tool), !listed);
        }
        // Switched back off so the session keeps the same option value after the test.
        m_main->setOption(QStringLiteral("ItemZobrazovatNaPanelu"), false);
        QVERIFY(m_dialogs->shown().isEmpty());
    }

    void newRecordThroughHotKeysReachesDatabaseAndList()
    {
        // Created before the list and the save, so it records the change message sent on storing.
        test::MessageRecorder log;
        auto* list = openList<TdKodyPoplatkuForm>();
        // F3 on the grid opens the editor of a new record.
        QTest::keyClick(view(list), Qt::Key_F3);
        TSabEdit* editor = editorOf(list);
        QVERIFY(editor);
        QCOMPARE(editor->windowTitle(), QStringLiteral("Kódy poplatků -nový záznam"));
        auto* number = editor->findChild<QLineEdit*>(QStringLiteral("edCISLO_KODU"));
        QCOMPARE(number->text(), QStringLiteral("1")); // the counter's value + 1
        auto* name = editor->findChild<QLineEdit*>(QStringLiteral("edNAZEV_KODU"));
        test::typeText(name, QStringLiteral("Dálniční známka"));
        // Ctrl+Return in the editor stores the record.
        QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
        // Lets the stored record's message and the list's re-read be processed before the checks.
        settle();

        QCOMPARE(stored(QStringLiteral("select NAZEV_KODU || '/' || CISLO_KODU from DOP_KODY_POPLATKU")).toString(),
                 QStringLiteral("Dálniční známka/1"));
        const qint64 id = stored(QStringLiteral("select ID from DOP_KODY_POPLATKU")).toLongLong();
        // The message carries the change kind, the new record's ID and the list's handle.
        QVERIFY(log.messages.contains(std::make_tuple(int(DOP_KODY_POPLATKU_CHANGE), id, list->handle())));
        QCOMPARE(list->IBData()->recordCount(), 1); // the one row was read into the list
        QCOMPARE(list->IBData()->valueAt(0, 2).toString(), QStringLiteral("Dálniční známka"));
        QCOMPARE(gridCurrentRow(list->Grid()), 0);
        // The generator reads 1, so the number drawn for the editor was the one stored.
        QCOMPARE(stored(QStringLiteral("select gen_id(GEN_DOP_KODY_POPLATKU_CISLO, 0) from rdb$database")).toInt(), 1);
    }

    void anotherRecordPreparesTheNextKey()
    {
        auto* list = openList<TdKodyPoplatkuForm>();
        list->InsertExecute();
        TSabEdit* editor = editorOf(list);
        const qint64 firstKey = editor->idRecord.toLongLong();
        test::typeText(editor->findChild<QLineEdit*>(QStringLiteral("edNAZEV_KODU")), QStringLiteral("Parkovné"));
        // Stores the record and starts the next one in the same window: a key one higher, number
        // 2, an empty name and an unchanged state.
        QVERIFY(editor->ZapsatDalsi());
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->idRecord.toLongLong(), firstKey + 1);
        QCOMPARE(editor->findChild<QLineEdit*>(QStringLiteral("edCISLO_KODU"))->text(), QStringLiteral("2"));
        QVERIFY(editor->findChild<QLineEdit*>(QStringLiteral("edNAZEV_KODU"))->text().isEmpty());
        QVERIFY(!editor->Zmeneno);
        // A number the user types is kept instead of drawing the next one.
        auto* number = editor->findChild<QLineEdit*>(QStringLiteral("edCISLO_KODU"));
        // Cleared first, because typing would otherwise append to the drawn 2.
        number->clear();
        test::typeText(number, QStringLiteral("50"));
        test::typeText(editor->findChild<QLineEdit*>(QStringLiteral("edNAZEV_KODU")), QStringLiteral("Mýto"));
        QVERIFY(editor->Zapsat());
        settle();
        // Two rows: Parkovné from ZapsatDalsi and Mýto with the typed 50.
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_KODY_POPLATKU")).toInt(), 2);
        QCOMPARE(stored(QStringLiteral("select CISLO_KODU from DOP_KODY_POPLATKU where NAZEV_KODU = 'Mýto'")).toInt(), 50);
        QCOMPARE(list->IBData()->recordCount(), 2);
    }

    void closingAnEditor()
    {
        auto* list = openList<TdKodyPoplatkuForm>();
        // Untouched: no question, nothing stored (the drawn key is used up).
        list->InsertExecute();
        TSabEdit* editor = editorOf(list);
        // No answer is queued here: the untouched editor must close without any question.
        editor->close();
        settle();
        QVERIFY(m_dialogs->shown().isEmpty());
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_KODY_POPLATKU")).toInt(), 0);

        // Changed: the question; Storno keeps the window, Ne discards.
        list->InsertExecute();
        editor = editorOf(list);
        test::typeText(editor->findChild<QLineEdit*>(QStringLiteral("edNAZEV_KODU")), QStringLiteral("Rozpracováno"));
        // Queued before close(), because the question is asked during the close.
        m_dialogs->queueAnswer(BtnCancel);
        // Storno refuses the close, so close() returns false and the window stays.
        QVERIFY(!editor->close());
        QCOMPARE(m_dialogs->shown().last().message, QStringLiteral("Byly provedeny změny. Chcete je uložit?"));
        // Ne lets the window close and drops the typed text, so nothing is stored.
        m_dialogs->queueAnswer(BtnNo);
        QVERIFY(editor->close());
        settle();
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_KODY_POPLATKU")).toInt(), 0);

        // Missing mandatory value: the information names it and nothing is stored.
        list->InsertExecute();
        editor = editorOf(list);
        // Zapsat fails on the empty name, and the information names the mandatory field.
        QVERIFY(!editor->Zapsat());
        QCOMPARE(m_dialogs->shown().last().message, QStringLiteral("Popis musí být zadán."));
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_KODY_POPLATKU")).toInt(), 0);
    }

    void editingAnExistingRecord()
    {
        // Inserted straight into the table with key 7, which the later queries address.
        db().executeImmediate(QStringLiteral("insert into DOP_KODY_POPLATKU (ID, CISLO_KODU, NAZEV_KODU) values (7, 3, 'Trajekt')"));
        auto* list = openList<TdKodyPoplatkuForm>();
        // The first row is made current, because EditExecute opens the current record.
        setGridCurrentRow(list->Grid(), 0);
        list->EditExecute();
        TSabEdit* editor = editorOf(list);
        QCOMPARE(editor->windowTitle(), QStringLiteral("Kódy poplatků -oprava záznamu"));
        auto* name = editor->findChild<QLineEdit*>(QStringLiteral("edNAZEV_KODU"));
        QCOMPARE(name->text(), QStringLiteral("Trajekt"));
        // Selecting first makes the typed text replace the old name instead of extending it.
        name->selectAll();
        test::typeText(name, QStringLiteral("Trajekt Calais"));
        QVERIFY(editor->Zapsat());
        settle();
        QCOMPARE(stored(QStringLiteral("select NAZEV_KODU from DOP_KODY_POPLATKU where ID = 7")).toString(),
                 QStringLiteral("Trajekt Calais"));
        // The list's data set shows the new name without a manual refresh; column 2 holds the name
        // in this data set.
        QCOMPARE(list->IBData()->valueAt(0, 2).toString(), QStringLiteral("Trajekt Calais"));

        // A value put into the record by code (a pick from a code list) shows and counts as a change.
        list->EditExecute();
        editor = editorOf(list);
        // Freshly opened, the editor counts as unchanged.
        QVERIFY(!editor->Zmeneno);
        // Set through the data set as code would do it, not through the line edit.
        editor->IBDataEdit()->setValue(QStringLiteral("NAZEV_KODU"), QStringLiteral("Trajekt Dover"));
        QCOMPARE(editor->findChild<QLineEdit*>(QStringLiteral("edNAZEV_KODU"))->text(), QStringLiteral("Trajekt Dover"));
        QVERIFY(editor->Zmeneno);
        // Ano on the close question stores the change before the window closes.
        m_dialogs->queueAnswer(BtnYes);
        QVERIFY(editor->close());
        settle();
        QCOMPARE(stored(QStringLiteral("select NAZEV_KODU from DOP_KODY_POPLATKU where ID = 7")).toString(),
                 QStringLiteral("Trajekt Dover"));
    }

    void backspaceEmptiesATimeCellOfAnEditorGrid()
    {
        db().executeImmediate(QStringLiteral("insert into DOP_KODY_POPLATKU (ID, CISLO_KODU, NAZEV_KODU) values (7, 3, 'Trajekt')"));
        // A standalone data set whose one row comes from rdb$database, so no table is needed for
        // the time column.
        TMyIBDataSet times(&db());
        times.setSelectSql(QStringLiteral("select 1 as ID, 'Odjezd' as UDALOST, cast('08:30' as time) as CAS from rdb$database"));
        times.open();
        // The editor is built by hand and a detail grid over that data set is added into its
        // panel.
        auto* editor = new TdKodyPoplatkuEditForm;
        auto* detail = new DataGrid(editor->Panel());
        editor->Panel()->layout()->addWidget(detail);
        detail->setDataSet(&times);
        editor->TypEditace = EditMode::Edit;
        // Edit mode on the record inserted above, so the editor loads an existing row.
        editor->idRecord = 7;
        editor->show();
        settle();
        // Loading the record does not count as a change.
        QVERIFY(!editor->Zmeneno);
        auto cellOf = [detail](const char* field) {
            return detail->view()->model()->index(0, detail->model()->columnOfField(QString::fromLatin1(field)));
        };
        // Only a time cell is emptied; elsewhere Backspace is left to the grid.
        detail->view()->setFocus();
        detail->view()->setCurrentIndex(cellOf("UDALOST"));
        QTest::keyClick(detail->view(), Qt::Key_Backspace);
        // Backspace in a text cell leaves the value alone.
        QCOMPARE(times.value(QStringLiteral("UDALOST")).toString(), QStringLiteral("Odjezd"));
        detail->view()->setCurrentIndex(cellOf("CAS"));
        // In a time cell, Backspace puts the row into Edit, empties the value and marks the editor
        // changed.
        QTest::keyClick(detail->view(), Qt::Key_Backspace);
        QCOMPARE(times.state(), TMyIBDataSet::State::Edit);
        QVERIFY(times.value(QStringLiteral("CAS")).isNull());
        QVERIFY(editor->Zmeneno);
        // The changed row is cancelled before the editor is closed.
        times.cancel();
        editor->JenProCteni = true;
        editor->close();
    }

    void listWithoutConnectionOffersNoChanges()
    {
        // Two rows, so moving to row 1 below is a real change of row.
        db().executeImmediate(QStringLiteral("insert into DOP_KODY_POPLATKU (ID, CISLO_KODU, NAZEV_KODU) values (1, 1, 'Mýto')"));
        db().executeImmediate(QStringLiteral("insert into DOP_KODY_POPLATKU (ID, CISLO_KODU, NAZEV_KODU) values (2, 2, 'Parkovné')"));
        auto* list = openList<TdKodyPoplatkuForm>();
        QWidget* editButton = list->ToolBar1()->findChild<QWidget*>(QStringLiteral("BtnEdit"));
        QVERIFY(editButton);
        KvoroMessageEvent lost(DATABASE_NOT_CONNECT, 0, 0);
        // sendEvent delivers the loss of the connection at once, before the row moves.
        QCoreApplication::sendEvent(list, &lost);
        // Moving to another row re-evaluates the actions; they stay off and say why, and the
        // buttons get their own hints back with the connection.
        setGridCurrentRow(list->Grid(), 1);
        settle();
        using Action = TSabCiselnik::ListAction;
        // Insert, Edit and Delete are each disabled and give the reason in their status tip.
        for (Action which : {Action::Insert, Action::Edit, Action::Delete}) {
            QVERIFY2(!list->action(which)->isEnabled(), qPrintable(list->action(which)->objectName()));
            QCOMPARE(list->action(which)->statusTip(), QStringLiteral("Program není přihlášen k databázi."));
        }
        QCOMPARE(editButton->toolTip(), QStringLiteral("Program není přihlášen k databázi."));
        KvoroMessageEvent back(DATABASE_CONNECT, 0, 0);
        // The connection coming back restores the actions and the Edit button's own tool tip.
        QCoreApplication::sendEvent(list, &back);
        settle();
        QVERIFY(list->action(TSabCiselnik::ListAction::Edit)->isEnabled());
        QCOMPARE(editButton->toolTip(), QStringLiteral("Editace záznamu"));
        // An empty list has nothing to change or print.
        db().executeImmediate(QStringLiteral("delete from DOP_KODY_POPLATKU"));
        list->action(Action::Refresh)->trigger();
        settle();
        for (Action which : {Action::Edit, Action::Delete})
            QCOMPARE(list->action(which)->toolTip(), QStringLiteral("Seznam je prázdný."));
        QCOMPARE(list->action(Action::Tisk)->toolTip(), QStringLiteral("Seznam je prázdný, není co tisknout."));
        // Insert stays enabled on an empty list; only Edit, Delete and Tisk give the empty-list
        // reason.
        QVERIFY(list->action(Action::Insert)->isEnabled());
    }

    // What is typed into the filter row narrows the rows to those whose column holds it; it
    // neither searches nor opens a record, and emptying the box brings every row back.
    void filterRowFiltersByTypedText()
    {
        int id = 0;
        // Keys and numbers 1 to 4; two of the four names contain "to" (Mýto dálnice, Mýto
        // Rakousko).
        for (const char* name : {"Mýto dálnice", "Parkovné", "Mýto Rakousko", "Trajekt"})
            db().executeImmediate(QStringLiteral("insert into DOP_KODY_POPLATKU (ID, CISLO_KODU, NAZEV_KODU) values (%1, %1, '%2')")
                                      .arg(++id)
                                      .arg(QString::fromUtf8(name)));
        auto* list = openList<TdKodyPoplatkuForm>();
        QVERIFY(grid(list)->isFilterRowVisible());
        auto* box = grid(list)->findChild<QLineEdit*>(QStringLiteral("Filter_NAZEV_KODU"));
        QVERIFY(box && box->isVisible());
        // Where the box is drawn, a click reaches the box, not a row under it.
        const QPoint middle = box->mapTo(list, box->rect().center());
        QCOMPARE(list->childAt(middle), box);
        QVERIFY(!box->visibleRegion().isEmpty());
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), box);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("to"));
        // QTRY_COMPARE waits, because the name filter may be applied after the typing rather than
        // at once.
        QTRY_COMPARE(grid(list)->viewRowCount(), 2);
        QCOMPARE(QApplication::focusWidget(), box); // typing stayed in the box
        // Typing in the box must not open the grid's search popup.
        QVERIFY(!grid(list)->searchPopup() || !grid(list)->searchPopup()->isVisible());

        QTest::mouseDClick(box, Qt::LeftButton);
        settle();
        // No editor was opened, so editorOf returns null.
        QVERIFY(!editorOf(list)); // a double click in the box edits its text, not a record

        // The number column compares what is typed too; both filters hold at once.
        auto* number = grid(list)->findChild<QLineEdit*>(QStringLiteral("Filter_CISLO_KODU"));
        QTest::mouseClick(number, Qt::LeftButton);
        // "3" matches only number 3, Mýto Rakousko, which also holds "to", so the two filters
        // together leave one row.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
        // The number filter is checked right after Return, without waiting.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(grid(list)->viewRowCount(), 1);
        QTest::mouseClick(number, Qt::LeftButton);
        // Deleting the "3" and pressing Return drops the number filter and brings back the two
        // rows matching "to".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(grid(list)->viewRowCount(), 2);

        QTest::mouseClick(box, Qt::LeftButton);
        // Ctrl+A and Backspace empty the name box, so all four rows come back.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTRY_COMPARE(grid(list)->viewRowCount(), 4);
    }

    void deletingAReferencedRowKeepsIt()
    {
        db().executeImmediate(QStringLiteral("insert into DOP_KODY_POPLATKU (ID, CISLO_KODU, NAZEV_KODU) values (1, 1, 'Mýto')"));
        db().executeImmediate(QStringLiteral("insert into DOP_KODY_POPLATKU (ID, CISLO_KODU, NAZEV_KODU) values (2, 2, 'Parkovné')"));
        // A table of the test's own whose foreign key makes row 1 a referenced row.
        db().executeImmediate(QStringLiteral(
            "create table T_NAKLADY (ID integer not null primary key, ID_KODY_POPLATKU integer references DOP_KODY_POPLATKU (ID))"));
        db().executeImmediate(QStringLiteral("insert into T_NAKLADY values (1, 1)"));
        auto* list = openList<TdKodyPoplatkuForm>();
        // With the option on, deleting asks first; the Ano answer is queued before each
        // DeleteExecute.
        m_main->setOption(QStringLiteral("ItemDotazyMazani"), true);

        setGridCurrentRow(list->Grid(), 0);
        m_dialogs->queueAnswer(BtnYes);
        list->DeleteExecute();
        QVERIFY(m_dialogs->showed(QStringLiteral("Opravdu si přejete smazat záznam?")));
        // The error comes after the question, so it is the last dialog shown.
        const ShownDialog error = m_dialogs->shown().last();
        QCOMPARE(error.kind, DialogKind::Error);
        QCOMPARE(error.message, QStringLiteral("Záznam nelze smazat.\r\nNa tento záznam se odkazuje jiný záznam v jiné tabulce."));
        // The refused delete leaves the row both in the list and in the database.
        QCOMPARE(list->IBData()->recordCount(), 2);
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_KODY_POPLATKU")).toInt(), 2);

        // An unreferenced row goes, from the database and from the list.
        setGridCurrentRow(list->Grid(), 1);
        m_dialogs->queueAnswer(BtnYes);
        list->DeleteExecute();
        QCOMPARE(list->IBData()->recordCount(), 1);
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_KODY_POPLATKU")).toInt(), 1);
    }

    void selectionModeTransfersTheKey()
    {
        db().executeImmediate(QStringLiteral("insert into DOP_KODY_POPLATKU (ID, CISLO_KODU, NAZEV_KODU) values (11, 1, 'Mýto')"));
        db().executeImmediate(QStringLiteral("insert into DOP_KODY_POPLATKU (ID, CISLO_KODU, NAZEV_KODU) values (12, 2, 'Parkovné')"));
        // The target table has no foreign key; its one row starts with a null key.
        db().executeImmediate(QStringLiteral("create table T_CILE (ID integer not null primary key, ID_KODY_POPLATKU integer)"));
        db().executeImmediate(QStringLiteral("insert into T_CILE values (1, null)"));
        TMyIBDataSet target(&db());
        target.setSelectSql(QStringLiteral("select * from T_CILE"));
        target.open();

        auto* list = new TdKodyPoplatkuForm;
        // TypFormulare 2 together with SetTargetObject makes the list pick a record into the
        // target's ID_KODY_POPLATKU field.
        list->TypFormulare = 2;
        list->SetTargetObject(&target, QStringLiteral("ID_KODY_POPLATKU"));
        list->show();
        settle();
        QVERIFY(list->windowTitle().endsWith(QStringLiteral(" -vyberte záznam")));
        QCOMPARE(list->BtnZavrit()->text(), QStringLiteral("Storno"));
        setGridCurrentRow(list->Grid(), 1);
        // Return on row 1 transfers key 12 into the target and leaves the target in Edit, not
        // posted.
        QTest::keyClick(view(list), Qt::Key_Return);
        settle();
        QVERIFY(list->Preneseno);
        QCOMPARE(target.state(), TMyIBDataSet::State::Edit);
        QCOMPARE(target.value(QStringLiteral("ID_KODY_POPLATKU")).toInt(), 12);

        // Without a target the list warns and still opens.
        auto* aimless = new TdKodyPoplatkuForm;
        aimless->TypFormulare = 2;
        aimless->show();
        settle();
        QVERIFY(m_dialogs->showed(QStringLiteral("Nebyl zadán ukazatel pro přenesení záznamu. Kontaktujte výrobce programu.")));
        QCOMPARE(aimless->IBData()->recordCount(), 2);
    }

    void laggingGeneratorIsRepairedBeforeANewRecord()
    {
        db().executeImmediate(QStringLiteral("insert into DOP_KODY_POPLATKU (ID, CISLO_KODU, NAZEV_KODU) values (1, 1, 'A')"));
        db().executeImmediate(QStringLiteral("insert into DOP_KODY_POPLATKU (ID, CISLO_KODU, NAZEV_KODU) values (40, 2, 'B')"));
        // The generator lags behind the highest key, 40.
        db().executeImmediate(QStringLiteral("set generator GEN_DOP_KODY_POPLATKU_ID to 0"));
        auto* list = openList<TdKodyPoplatkuForm>();
        // Queued before InsertExecute, because the question about moving the counter to 40 comes
        // when the new record is prepared.
        m_dialogs->queueAnswer(BtnYes);
        list->InsertExecute();
        TSabEdit* editor = editorOf(list);
        QVERIFY(m_dialogs->showed(QStringLiteral("Opravdu si přejete změnit počítadlo pořadových čísel na hodnotu 40?")));
        // 41 = the repaired value 40 + 1.
        QCOMPARE(editor->idRecord.toLongLong(), 41);
        test::typeText(editor->findChild<QLineEdit*>(QStringLiteral("edNAZEV_KODU")), QStringLiteral("C"));
        QVERIFY(editor->Zapsat());
        QCOMPARE(stored(QStringLiteral("select NAZEV_KODU from DOP_KODY_POPLATKU where ID = 41")).toString(), QStringLiteral("C"));
    }

    void gridLayoutIsKeptOnlyWhenAskedFor()
    {
        // The per-user grid file of this form; whether it exists shows whether the layout was
        // kept.
        const QString file = m_main->userSettings().gridFilePath(QStringLiteral("TdKodyPoplatkuForm"));
        m_main->setOption(QStringLiteral("ItemUzivNastaveniGridu"), false);
        auto* list = openList<TdKodyPoplatkuForm>();
        grid(list)->setColumnWidth(QStringLiteral("NAZEV_KODU"), 333);
        list->close();
        settle();
        // With the option off, closing the list writes no grid file.
        QVERIFY(!QFile::exists(file));

        m_main->setOption(QStringLiteral("ItemUzivNastaveniGridu"), true);
        list = openList<TdKodyPoplatkuForm>();
        grid(list)->setColumnWidth(QStringLiteral("NAZEV_KODU"), 321);
        list->close();
        settle();
        // With the option on, closing writes the file, and the next opening restores the width of
        // 321.
        QVERIFY(QFile::exists(file));
        list = openList<TdKodyPoplatkuForm>();
        QCOMPARE(grid(list)->columnWidth(QStringLiteral("NAZEV_KODU")), 321);
    }

    void namedLayoutsKeepTheWindowAndItsGrid()
    {
        auto* list = openList<TdKodyPoplatkuForm>();
        // The named-layouts manager is a child of the list window.
        auto* layouts = list->findChild<TWindowsSettingsManager*>();
        QVERIFY(layouts);
        list->resize(700, 400);
        grid(list)->setColumnWidth(QStringLiteral("NAZEV_KODU"), 250);
        grid(list)->sortByColumn(QStringLiteral("NAZEV_KODU"), false);
        // Answers the name prompt that saveNew shows.
        m_dialogs->queueText(QStringLiteral("Široký seznam"));
        QVERIFY(layouts->saveNew());
        // Each layout is a pair of key (first) and name (second).
        QCOMPARE(layouts->layouts().size(), 1);
        QCOMPARE(layouts->layouts().first().second, QStringLiteral("Široký seznam"));

        // Size, width and sort are all changed before loading, so the comparisons prove that each
        // of them was restored.
        list->resize(500, 300);
        grid(list)->setColumnWidth(QStringLiteral("NAZEV_KODU"), 90);
        grid(list)->setSortKeys({});
        QVERIFY(layouts->load(layouts->layouts().first().first));
        QCOMPARE(list->size(), QSize(700, 400));
        QCOMPARE(grid(list)->columnWidth(QStringLiteral("NAZEV_KODU")), 250);
        QCOMPARE(grid(list)->sortKeys().size(), 1);

        // A layout file that cannot be written is reported; nothing pretends to be saved.
        const QString file = m_main->userSettings().filePath(UserSettingsFolder::Kind::UserSettings, QStringLiteral("TdKodyPoplatkuForm"));
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The content is kept so the file can be restored afterwards.
        const QByteArray kept = saved.readAll();
        saved.close();
        // A folder under the file's name makes the next write fail.
        QVERIFY(QFile::remove(file) && QDir().mkdir(file)); // a folder where the file was
        // The failed write makes overwriteSelected return false and report the error.
        QVERIFY(!layouts->overwriteSelected());
        QVERIFY(m_dialogs->showed(QStringLiteral("Chyba při zapisování uživatelského nastavení.")));
        // The folder is removed and the file is written back with its old content.
        QVERIFY(QDir().rmdir(file) && saved.open(QIODevice::WriteOnly) && saved.write(kept) == kept.size());
        saved.close();

        // Another window of the same class offers the layout too; removing it forgets it.
        list->close();
        settle();
        list = openList<TdKodyPoplatkuForm>();
        layouts = list->findChild<TWindowsSettingsManager*>();
        QCOMPARE(layouts->comboBox()->count(), 1);
        layouts->comboBox()->setCurrentIndex(0);
        QVERIFY(layouts->removeSelected());
        QVERIFY(layouts->layouts().isEmpty());
    }

    void citiesAreEditedInTheGrid()
    {
        test::MessageRecorder log;
        auto* list = openList<TaMestaForm>();
        QVERIFY(list->action(TSabCiselnik::ListAction::Insert)->isEnabled());
        // Cities are edited in the grid: Insert puts the data set into Insert state without
        // opening an editor window.
        list->InsertExecute();
        QCOMPARE(list->IBData()->state(), TMyIBDataSet::State::Insert);
        QAbstractItemModel* model = view(list)->model();
        const int row = grid(list)->viewRow(gridCurrentRow(list->Grid()));
        const int column = grid(list)->model()->columnOfField(QStringLiteral("NAZEV_MESTA"));
        // Written through the view's model, the way a cell editor hands over its text.
        QVERIFY(model->setData(model->index(row, column), QStringLiteral("Žďár nad Sázavou")));
        QCOMPARE(stored(QStringLiteral("select count(*) from ALL_MESTA")).toInt(), 0); // the row is saved whole, not cell by cell
        QVERIFY(list->UlozitZaznam());
        settle();
        QCOMPARE(stored(QStringLiteral("select NAZEV_MESTA from ALL_MESTA")).toString(), QStringLiteral("Žďár nad Sázavou"));
        const qint64 id = stored(QStringLiteral("select ID from ALL_MESTA")).toLongLong();
        // Storing sends the change message with the new city's ID and the list's handle.
        QVERIFY(log.messages.contains(std::make_tuple(int(ALL_MESTA_CHANGE), id, list->handle())));

        // A row the database refuses stays in edit state and can be cancelled with Esc.
        list->InsertExecute();
        // An empty new row is refused, the refusal is shown, and the window stays open.
        QVERIFY(!list->UlozitZaznam());
        QVERIFY(m_dialogs->showed(QStringLiteral("Záznam nelze uložit.")));
        QVERIFY(list->isVisible());
        // Esc cancels the refused row back to Browse, and the window stays open.
        QTest::keyClick(list, Qt::Key_Escape);
        QVERIFY(list->isVisible());
        QCOMPARE(list->IBData()->state(), TMyIBDataSet::State::Browse);
        QCOMPARE(list->IBData()->recordCount(), 1);
        QCOMPARE(stored(QStringLiteral("select count(*) from ALL_MESTA")).toInt(), 1);

        // Text still in a cell editor belongs to the row: re-reading asks about it, and so does
        // closing the window.
        auto typeIntoCell = [&](const QString& text) {
            view(list)->setCurrentIndex(model->index(grid(list)->viewRow(0), column));
            list->EditExecute();
            QCOMPARE(list->IBData()->state(), TMyIBDataSet::State::Edit);
            QVERIFY(list->findChild<QAction*>(QStringLiteral("ActionUlozit"))->isEnabled());
            QLineEdit* editor = nullptr; // closed editors linger until deleted later
            for (auto* e : view(list)->viewport()->findChildren<QLineEdit*>())
                editor = e->isVisible() ? e : editor;
            QVERIFY(editor && editor->isVisible());
            editor->setText(text);
        };
        typeIntoCell(QStringLiteral("Třebíč"));
        // Ne on the refresh question drops the editor's text, so the record keeps its stored name.
        m_dialogs->queueAnswer(BtnNo);
        list->RefreshExecute();
        QVERIFY(m_dialogs->showed(QStringLiteral("Byly provedeny změny. Chcete je uložit?")));
        QCOMPARE(list->IBData()->value(QStringLiteral("NAZEV_MESTA")).toString(), QStringLiteral("Žďár nad Sázavou"));
        typeIntoCell(QStringLiteral("Třebíč"));
        // Ano on the close question commits the editor's text and stores it before the window
        // closes.
        m_dialogs->queueAnswer(BtnYes);
        QVERIFY(list->close());
        QCOMPARE(stored(QStringLiteral("select NAZEV_MESTA from ALL_MESTA")).toString(), QStringLiteral("Třebíč"));
    }

    void inGridListPicksANewRow()
    {
        db().executeImmediate(QStringLiteral("create table T_CILE (ID integer not null primary key, ID_MESTA integer)"));
        db().executeImmediate(QStringLiteral("insert into T_CILE values (1, null)"));
        TMyIBDataSet target(&db());
        target.setSelectSql(QStringLiteral("select * from T_CILE"));
        target.open();
        auto* list = new TaMestaForm;
        list->TypFormulare = 2;
        // Picking mode, with the target's ID_MESTA as the field to fill.
        list->SetTargetObject(&target, QStringLiteral("ID_MESTA"));
        list->show();
        settle();
        // Typing searches and a double click picks; a new row is still filled in the grid.
        QVERIFY(!(view(list)->editTriggers() & QAbstractItemView::AnyKeyPressed));
        list->InsertExecute();
        QAbstractItemModel* model = view(list)->model();
        const int row = grid(list)->viewRow(gridCurrentRow(list->Grid()));
        const int column = grid(list)->model()->columnOfField(QStringLiteral("NAZEV_MESTA"));
        QVERIFY(model->setData(model->index(row, column), QStringLiteral("Jihlava")));
        list->BtnExportClick(); // the row is saved first, then picked
        settle();
        QVERIFY(list->Preneseno);
        const qint64 id = stored(QStringLiteral("select ID from ALL_MESTA where NAZEV_MESTA = 'Jihlava'")).toLongLong();
        QVERIFY(id > 0);
        // The new row's key reaches the target, so the pick came after storing the row.
        QCOMPARE(target.value(QStringLiteral("ID_MESTA")).toLongLong(), id);
    }

    void ctrlSpaceOpensTheLookUpOfAGridCell()
    {
        db().executeImmediate(QStringLiteral("insert into ALL_MESTA (ID, NAZEV_MESTA) values (1, 'Kolín')"));
        auto* list = openList<TaMestaForm>();
        // A copy of the column list is changed and set back with setColumns.
        QList<DataGrid::Column> columns = grid(list)->columns();
        int opened = -1;
        for (DataGrid::Column& c : columns) {
            if (c.field == QLatin1String("NAZEV_MESTA")) {
                c.button = true;
                // The handler records the row it was called for and throws if it is called again
                // while `opened` is set.
                c.onButton = [&opened](int row) {
                    if (opened >= 0)
                        throw FbError(QStringLiteral("číselník je již otevřen"));
                    opened = row;
                };
            }
        }
        grid(list)->setColumns(columns);
        const int column = grid(list)->model()->columnOfField(QStringLiteral("NAZEV_MESTA"));
        view(list)->setCurrentIndex(view(list)->model()->index(0, column));
        view(list)->setFocus();
        list->activateWindow();
        // Ctrl+Space on a cell of a column with a button calls that column's handler with the row.
        QTest::keyClick(view(list), Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(opened, 0);
        QTest::keyClick(view(list), Qt::Key_Space, Qt::ControlModifier);
        // The second call throws; the throw does not escape the test, and the error "Chyba při
        // aktivaci číselníku" is shown.
        QVERIFY(m_dialogs->showed(QStringLiteral("Chyba při aktivaci číselníku")));
    }

    void periodAnalysisLoadsOnDemand()
    {
        // An analysis of the test's own, defined locally, with a one-row select that depends on
        // the period.
        struct Analysis : TSabStatistikaObdobi
        {
            Analysis()
            {
                setWindowTitle(QStringLiteral("Rozbor"));
                // Counts 1 when OBDOBI_OD is not after OBDOBI_DO and 0 otherwise.
                setSelect(QStringLiteral(
                    "select count(*) as POCET from rdb$database where cast(:OBDOBI_OD as date) <= cast(:OBDOBI_DO as date)"));
                TypFormulare = 1;
                PripojitVyberteZaznam = false;
            }
        };
        auto* analysis = new Analysis;
        // The show button is disabled before the window is shown and the data is loaded.
        QVERIFY(!analysis->BtnZobrazit()->isEnabled());
        analysis->show();
        settle();
        // Loading at show gives 1, so the default period's start is not after its end.
        QCOMPARE(analysis->IBData()->recordCount(), 1);
        QCOMPARE(analysis->IBData()->valueAt(0, 0).toInt(), 1);
        // A start one day after the end makes the period empty; the data is not reloaded yet, but
        // the show button becomes enabled and bold.
        analysis->EditObdobiOd()->setDate(analysis->EditObdobiDo()->date().addDays(1));
        QVERIFY(analysis->BtnZobrazit()->isEnabled());
        QVERIFY(analysis->BtnZobrazit()->font().bold());
        // Clicking reloads the data (count 0) and disables the button again until the period
        // changes.
        analysis->BtnZobrazit()->click();
        QCOMPARE(analysis->IBData()->valueAt(0, 0).toInt(), 0);
        QVERIFY(!analysis->BtnZobrazit()->isEnabled());
        // An analysis offers no Insert action.
        QVERIFY(!analysis->action(TSabCiselnik::ListAction::Insert)->isVisible());
        QVERIFY2(m_dialogs->shown().isEmpty(),
                 qPrintable(m_dialogs->messages().join(QLatin1Char('|')))); // an analysis has no relation to change
    }

    // The editor of a detail row works on the owner's cached rows, and holds the owner still.
    void detailRowsThroughTheirEditor()
    {
        // A helper owner with its cached city rows; the detail edit works on those rows.
        test::CityDetailRows cities(db(), QStringLiteral("select * from ALL_MESTA"));
        TMyIBDataSet& rows = cities.rows;

        auto* detail = new test::CityDetailEdit(&cities.owner, QStringLiteral("NAZEV_MESTA"), QStringLiteral("Název:"));
        // The detail editor is a window of its own, modal to its owner.
        QCOMPARE(detail->windowModality(), Qt::WindowModal);
        QVERIFY(detail->isWindow());
        detail->setDetailDataset(&rows);
        detail->TypEditace = EditMode::New;
        detail->show();
        settle();
        QCOMPARE(rows.state(), TMyIBDataSet::State::Insert);
        auto* name = detail->findChild<QLineEdit*>(QStringLiteral("edNAZEV_MESTA"));
        test::typeText(name, QStringLiteral("Cheb"));
        QVERIFY(detail->ZapsatDalsi()); // posted, and the next row begun
        QCOMPARE(rows.state(), TMyIBDataSet::State::Insert);
        // Two rows: Cheb posted, and the next one being inserted.
        QCOMPARE(rows.recordCount(), 2);
        test::typeText(name, QStringLiteral("Aš"));
        // Ne on the close question drops the row that was begun, leaving only Cheb.
        m_dialogs->queueAnswer(BtnNo);
        QVERIFY(detail->close()); // the second row is dropped
        settle();
        QCOMPARE(rows.recordCount(), 1);
        QCOMPARE(rows.valueAt(0, rows.fieldIndex(QStringLiteral("NAZEV_MESTA"))).toString(), QStringLiteral("Cheb"));
        QCOMPARE(stored(QStringLiteral("select count(*) from ALL_MESTA")).toInt(), 0); // the owner saves
    }

    void paymentCardNumbers_data()
    {
        // The card numbers present before the test and the number expected for the next new card.
        QTest::addColumn<QList<int>>("existing");
        QTest::addColumn<int>("proposed");
        QTest::newRow("first card") << QList<int>{} << 1;
        // 8 = the highest existing number 7 + 1; the gaps 2 and 4 to 6 are not reused.
        QTest::newRow("after the highest, gaps kept") << QList<int>{1, 7, 3} << 8;
    }

    void paymentCardNumbers()
    {
        QFETCH(QList<int>, existing);
        QFETCH(int, proposed);
        for (int number : existing)
            db().executeImmediate(QStringLiteral("insert into DOP_PLATEBNI_KARTY (CISLO, NAZEV) values (%1, 'K%1')").arg(number));
        auto* list = openList<TaPlatebniKartyForm>();
        list->InsertExecute();
        // The proposed number is already in the new row before anything is typed.
        QCOMPARE(list->IBData()->value(QStringLiteral("CISLO")).toInt(), proposed);
        QVERIFY(typeCell(list, QStringLiteral("NAZEV"), QStringLiteral("Nová")));
        QVERIFY(list->UlozitZaznam());
        QCOMPARE(stored(QStringLiteral("select CISLO from DOP_PLATEBNI_KARTY where NAZEV = 'Nová'")).toInt(), proposed);
        // The next new card counts the one just stored.
        list->InsertExecute();
        // proposed + 1: the next new card counts the card just stored.
        QCOMPARE(list->IBData()->value(QStringLiteral("CISLO")).toInt(), proposed + 1);
    }

    void fuelPricesBelongToTheFocusedCard()
    {
        db().executeImmediate(QStringLiteral("insert into DOP_PLATEBNI_KARTY (ID, CISLO, NAZEV) values (5, 1, 'CCS')"));
        db().executeImmediate(QStringLiteral("insert into DOP_PLATEBNI_KARTY (ID, CISLO, NAZEV) values (6, 2, 'Shell')"));
        db().executeImmediate(
            QStringLiteral("insert into DOP_PLATEBNI_KARTY_CENY (ID_PLATEBNI_KARTY, DATUM_OD, CENA_PHM) values (5, '2024-01-01', 36.90)"));
        auto* cards = openList<TaPlatebniKartyForm>();
        // Row 1 is expected to be Shell, card 6, as the window title checked below shows.
        setGridCurrentRow(cards->Grid(), 1);
        auto* button = cards->ToolBar1()->findChild<QWidget*>(QStringLiteral("BtnCenyPHM"));
        QVERIFY(button);
        QCOMPARE(button->accessibleName(), QStringLiteral("Ceny PHM"));
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        TaPlatebniKartyCenyFrm* prices = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            prices = prices ? prices : qobject_cast<TaPlatebniKartyCenyFrm*>(w);
        QVERIFY(prices);
        QCOMPARE(prices->windowTitle(), QStringLiteral("Shell - ceny PHM"));
        QCOMPARE(prices->IBData()->recordCount(), 0); // the other card's price is not listed

        prices->InsertExecute();
        // A Czech date and a decimal comma, stored as 2024-02-01 and 1234.50.
        QVERIFY(typeCell(prices, QStringLiteral("DATUM_OD"), QStringLiteral("1.2.2024")));
        QVERIFY(typeCell(prices, QStringLiteral("CENA_PHM"), QStringLiteral("1234,5")));
        QVERIFY(prices->UlozitZaznam());
        QCOMPARE(stored(QStringLiteral("select ID_PLATEBNI_KARTY || '/' || DATUM_OD || '/' || CENA_PHM from DOP_PLATEBNI_KARTY_CENY "
                                       "where ID_PLATEBNI_KARTY <> 5"))
                     .toString(),
                 QStringLiteral("6/2024-02-01/1234.50"));
        // Shown with a space as the thousands separator and two decimals.
        QCOMPARE(shownCell(prices, QStringLiteral("CENA_PHM")), QStringLiteral("1 234,50"));
        // The prices grid shows the card's name in NAZEV_KARTY.
        QCOMPARE(shownCell(prices, QStringLiteral("NAZEV_KARTY")), QStringLiteral("Shell"));
        // Card 5's price is still the only one stored for card 5.
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_PLATEBNI_KARTY_CENY where ID_PLATEBNI_KARTY = 5")).toInt(), 1);
    }

    void vatRateTypedInTheGridIsStoredExactly_data()
    {
        // What is typed, what the database stores with three decimals, and what the cell shows
        // with one decimal and a per cent sign.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole") << "21"
                               << "21.000"
                               << "21,0 %";
        // 10,25 is stored exactly as 10.250 but shown rounded as 10,3 %.
        QTest::newRow("more decimals than shown") << "10,25"
                                                  << "10.250"
                                                  << "10,3 %";
        // 12,345 keeps all three decimals in storage and is shown as 12,3 %.
        QTest::newRow("thousandths") << "12,345"
                                     << "12.345"
                                     << "12,3 %";
    }

    void vatRateTypedInTheGridIsStoredExactly()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        db().executeImmediate(QStringLiteral("insert into ALL_SAZBY_DPH (PLATNOST_OD, SAZBA_1, SAZBA_2) values ('2024-01-01', 12, 21)"));
        auto* list = openList<TaSazbyDPHFrm>();
        // SAZBA_0 is hidden in the grid, yet the new row stores 0.000 in it.
        QVERIFY(!grid(list)->isColumnVisible(QStringLiteral("SAZBA_0")));
        list->InsertExecute();
        QVERIFY(typeCell(list, QStringLiteral("PLATNOST_OD"), QStringLiteral("1.1.2013")));
        QVERIFY(typeCell(list, QStringLiteral("SAZBA_1"), typed));
        QVERIFY(typeCell(list, QStringLiteral("SAZBA_2"), QStringLiteral("21")));
        QVERIFY(list->UlozitZaznam());
        QCOMPARE(
            this->stored(QStringLiteral("select SAZBA_0 || '/' || SAZBA_1 from ALL_SAZBY_DPH where PLATNOST_OD = '2013-01-01'")).toString(),
            QStringLiteral("0.000/") + stored);
        QCOMPARE(shownCell(list, QStringLiteral("SAZBA_1")), shown);
        // The cell editor starts from the exact value, not from what the cell shows.
        QCOMPARE(cellOf(list, QStringLiteral("SAZBA_1")).data(Qt::EditRole).toString(),
                 QString(stored).replace(QLatin1Char('.'), QLatin1Char(',')));
        list->RefreshExecute();
        // After re-reading, the first row is the new 2013 rate, ahead of the existing 2024 one.
        QCOMPARE(list->IBData()->valueAt(0, list->IBData()->fieldIndex(QStringLiteral("PLATNOST_OD"))).toDate(), QDate(2013, 1, 1));
    }

    void activitiesPickChoicesAndTickFlags()
    {
        auto* list = openList<TdCinnostiForm>();
        list->InsertExecute();
        // The wage kind is edited in a combo box; its second choice, "Časová", is the one stored
        // below.
        auto* wage = openCellEditor<QComboBox>(list, QStringLiteral("DRUH_MZDY"));
        QVERIFY(wage);
        QCOMPARE(wage->accessibleName(), QStringLiteral("Druh mzdy"));
        QCOMPARE(wage->count(), 2);
        QCOMPARE(wage->itemText(0), QStringLiteral("Úkolová"));
        wage->setCurrentIndex(1);
        // Closing the cell editor hands the chosen value to the row before the next cell is
        // opened.
        closeGridEditor(list->Grid());
        auto* unit = openCellEditor<QComboBox>(list, QStringLiteral("JEDNOTKA"));
        QVERIFY(unit);
        // The unit combo offers four entries; "počet" is picked by its text.
        QCOMPARE(unit->count(), 4);
        unit->setCurrentText(QStringLiteral("počet"));
        closeGridEditor(list->Grid());
        // A flag cell edits through a check box that starts unchecked on a new row.
        auto* surcharge = openCellEditor<QCheckBox>(list, QStringLiteral("PRIPLATEK_ZA_RIZENI"));
        QVERIFY(surcharge);
        QVERIFY(!surcharge->isChecked());
        surcharge->setChecked(true);
        closeGridEditor(list->Grid());
        QVERIFY(typeCell(list, QStringLiteral("SAZBA_UKOL"), QStringLiteral("1234,5")));
        QVERIFY(list->UlozitZaznam());
        // The untouched PRACE_MECHANISMU flag is stored as F, and the ticked surcharge as T.
        QCOMPARE(stored(QStringLiteral("select DRUH_MZDY || '/' || JEDNOTKA || '/' || PRIPLATEK_ZA_RIZENI || '/' || PRACE_MECHANISMU "
                                       "from DOP_CINNOSTI"))
                     .toString(),
                 QStringLiteral("Časová/počet/T/F"));
        QCOMPARE(shownCell(list, QStringLiteral("SAZBA_UKOL")), QStringLiteral("1 234,50"));

        // A click on a flag cell clears it again at once.
        const QModelIndex flag = cellOf(list, QStringLiteral("PRIPLATEK_ZA_RIZENI"));
        view(list)->scrollTo(flag);
        // One click on the flag cell's centre turns it from T back to F, with no editor step in
        // between.
        QTest::mouseClick(view(list)->viewport(), Qt::LeftButton, {}, view(list)->visualRect(flag).center());
        QVERIFY(list->UlozitZaznam());
        QCOMPARE(stored(QStringLiteral("select PRIPLATEK_ZA_RIZENI from DOP_CINNOSTI")).toString(), QStringLiteral("F"));
    }

    void deliveryTermsAreMarkedNotDeleted()
    {
        db().executeImmediate(
            QStringLiteral("insert into SPE_DODACI_PODMINKY (ID, NAZEV, POPIS, FLAGDEL) values (1, 'EXW', 'Ze závodu', 'F')"));
        db().executeImmediate(
            QStringLiteral("insert into SPE_DODACI_PODMINKY (ID, NAZEV, POPIS, FLAGDEL) values (2, 'DAF', 'S dodáním na hranici', 'T')"));
        // Three terms, of which one, DAF, is already marked deleted with FLAGDEL 'T'.
        db().executeImmediate(
            QStringLiteral("insert into SPE_DODACI_PODMINKY (ID, NAZEV, POPIS, FLAGDEL) values (3, 'FCA', 'Vyplaceně dopravci', 'F')"));
        test::MessageRecorder log;
        auto* list = openList<TsDodaciPodminkyForm>();
        QCOMPARE(list->IBData()->recordCount(), 2); // the retired term is not listed

        // A new term: its kind is required and focused; it is stored as not deleted.
        list->InsertExecute();
        TSabEdit* editor = editorOf(list);
        QCOMPARE(editor->windowTitle(), QStringLiteral("Dodací podmínky - nový záznam"));
        auto* kind = editor->findChild<QLineEdit*>(QStringLiteral("edNAZEV"));
        // With the kind left empty the store is refused, the field is named, and focus goes to the
        // kind field.
        QVERIFY(!editor->Zapsat());
        QVERIFY(m_dialogs->showed(QStringLiteral("Druh dodací podmínky musí být zadán.")));
        QCOMPARE(editor->focusWidget(), kind);
        test::typeText(kind, QStringLiteral("DDP"));
        QVERIFY(editor->Zapsat());
        settle();
        // A new term is stored with FLAGDEL 'F'.
        QCOMPARE(stored(QStringLiteral("select FLAGDEL from SPE_DODACI_PODMINKY where NAZEV = 'DDP'")).toString(), QStringLiteral("F"));
        QCOMPARE(list->IBData()->recordCount(), 3);

        // Deleting marks the term; it leaves the list, not the database.
        m_main->setOption(QStringLiteral("ItemDotazyMazani"), true);
        int exw = -1;
        for (int row = 0; row < list->IBData()->recordCount(); ++row)
            exw = list->IBData()->valueAt(row, 0).toInt() == 1 ? row : exw;
        setGridCurrentRow(list->Grid(), exw);
        m_dialogs->queueAnswer(BtnYes);
        list->DeleteExecute();
        settle();
        QVERIFY(m_dialogs->showed(QStringLiteral("Opravdu si přejete smazat záznam?")));
        QCOMPARE(stored(QStringLiteral("select FLAGDEL from SPE_DODACI_PODMINKY where ID = 1")).toString(), QStringLiteral("T"));
        // Four rows remain in the database: deleting only set FLAGDEL to T on EXW.
        QCOMPARE(stored(QStringLiteral("select count(*) from SPE_DODACI_PODMINKY")).toInt(), 4);
        // The marked term leaves the list, which shows only terms that are not marked.
        QCOMPARE(list->IBData()->recordCount(), 2);
        for (int row = 0; row < list->IBData()->recordCount(); ++row)
            QVERIFY(list->IBData()->valueAt(row, 0).toInt() != 1);
        // The change message carries 0 where the messages from other lists carry the list's
        // handle.
        QVERIFY(log.messages.contains(std::make_tuple(int(SPE_DODACI_PODMINKY_CHANGE), qint64(1), qint64(0))));
    }
};

KVORO_GUI_TEST_MAIN(TstCodeLists)
#include "tst_codelists.moc"
