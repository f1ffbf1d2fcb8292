/*
 * Qt GUI tests for consignment groups, run against a journal database session. Each test seeds
 * groups, consignments and transports through the fixture, opens an editor, and drives its
 * buttons, toolbar actions and grids with simulated mouse and key input. It then checks the data
 * sets on screen, the rows stored by Zapsat() or the values in the global ini. init starts the
 * session and inserts a VAT rate row before every test, and cleanup ends the session. The static
 * helpers find the open group list, pick a row in it by group number, click a toolbar action and
 * read a column as trimmed strings.
 */
#include "app/AppForms.h"
#include "forwarding/ConsignmentLinksPage.h"
#include "forwarding/LoadingListPage.h"
#include "forwarding/TransportGroupsPanel.h"
#include "forwarding/TsPrepravyEditForm.h"
#include "forwarding/TsSkupinyZasilekForm.h"
#include "forwarding/TsZasilkyEditForm.h"
#include "framework/core/Messages.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/grid/DataGrid.h"
#include "framework/settings/IniFile.h"
#include "tests/support/ForwardingFixture.h"
#include "tests/support/JournalTestKit.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

using namespace kvoro;

// The consignment groups ("CODE") in the editors: the consignment's group picked from the group
// list, and the transport editor's group panel putting whole groups on the transport.
class TstConsignmentGroups : public QObject, protected test::JournalTestKit
{
    Q_OBJECT

    // The group list a button opened in selection mode.
    static TsSkupinyZasilekForm* openedGroupList()
    {
        // Returns the first visible TsSkupinyZasilekForm among the top-level windows. A closed
        // list is no longer visible, so after a pick this returns null, which
        // consignmentTakesPickedGroup checks.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* list = qobject_cast<TsSkupinyZasilekForm*>(w); list && list->isVisible())
                return list;
        return nullptr;
    }
    // Picks the group numbered `number` in the list as a user does: a click on its row, Enter.
    static bool pickGroup(TsSkupinyZasilekForm* list, const QString& number)
    {
        TMyIBDataSet* rows = list->IBData();
        // All rows are fetched first so that the loop over recordCount can reach the wanted group
        // even when it lies beyond the rows already loaded.
        rows->fetchAll();
        int row = -1;
        // The loop does not stop at the first match, so with duplicate group numbers the last
        // matching row is picked. It returns false when no row matches.
        for (int r = 0; r < rows->recordCount(); ++r)
            if (rows->valueAt(r, rows->fieldIndex(QStringLiteral("CISLO_SKUPINY"))).toString() == number)
                row = r;
        if (row < 0)
            return false;
        DataGrid* grid = dataGrid(list->Grid());
        QTreeView* view = grid->view();
        // The data row is mapped through viewRow before the model index is built, so the click
        // lands on the displayed row for that record even when view order differs from data order.
        const QModelIndex cell = view->model()->index(grid->viewRow(row), 0);
        // Scrolling first keeps visualRect inside the viewport, so the click point is a real
        // on-screen position.
        view->scrollTo(cell);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        // The click selects the row and Return confirms it, as a user would in the list's
        // selection mode.
        QTest::keyClick(view, Qt::Key_Return);
        settle();
        return true;
    }
    static void click(QToolBar* bar, QAction* action)
    {
        QWidget* button = bar->widgetForAction(action);
        // When the check fails, QVERIFY returns only from this helper. The failure is recorded,
        // but the calling test goes on to its next line.
        QVERIFY(button && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
    static QStringList column(TMyIBDataSet* rows, const char* field)
    {
        QStringList values;
        for (int r = 0; r < rows->recordCount(); ++r)
            values << rows->valueAt(r, rows->fieldIndex(QString::fromLatin1(field))).toString().trimmed();
        return values;
    }
    static ConsignmentLinksPage* linksOf(TsPrepravyEditForm* editor)
    {
        auto* page = qobject_cast<LoadingListPage*>(editor->loadingList());
        // Null when the loading list page is not a LoadingListPage. Callers verify or use the
        // result directly.
        return page ? page->links() : nullptr;
    }
    TsPrepravyEditForm* openTransport(qint64 id)
    {
        auto* editor = new TsPrepravyEditForm;
        editor->ZpravaAktualizace = SPE_PREPRAVY_CHANGE;
        return show(editor, EditMode::Edit, id);
    }

private slots:
    void initTestCase() { registerApplicationForms(); }
    void init()
    {
        QVERIFY(startJournalSession());
        // The rate row goes in only after the session has started; a failed start stops the test
        // before any insert.
        exec(QStringLiteral("insert into ALL_SAZBY_DPH (PLATNOST_OD, SAZBA_0, SAZBA_1, SAZBA_2) values ('2000-01-01', 0, 12, 21)"));
    }
    void cleanup() { endJournalSession(); }

    // "CODE" picks the group from the group list and the save stores it; a locked consignment
    // keeps its button off.
    void consignmentTakesPickedGroup()
    {
        // G-100 is a second group in the same list, so pickGroup must find G-200 by its number
        // rather than take a default row.
        fx().addGroup(QStringLiteral("G-100"), QStringLiteral("A"));
        const qint64 wanted = fx().addGroup(QStringLiteral("G-200"), QStringLiteral("A"));
        const qint64 series = test::ForwardingFixture(db()).addConsignmentSeries(QStringLiteral("ZZK"));
        const qint64 consignment = fx().addConsignment(QStringLiteral("ZZK/1"), {{QStringLiteral("ZADAL"), QStringLiteral("SYSDBA")},
                                                                                 {QStringLiteral("ID_RADA"), series},
                                                                                 {QStringLiteral("RADA"), QStringLiteral("ZZK")},
                                                                                 {QStringLiteral("CISLO_V_RADE"), 1}});
        // UZAVRENO 'T' makes this the locked consignment whose group button must stay disabled.
        const qint64 closed = fx().addConsignment(QStringLiteral("Z2"), {{QStringLiteral("UZAVRENO"), QStringLiteral("T")}});

        auto* editor = new TsZasilkyEditForm;
        editor->ZpravaAktualizace = SPE_ZASILKY_CHANGE;
        show(editor, EditMode::Edit, consignment);
        auto* button = control<QPushButton>(editor, QStringLiteral("BtnSkupina"));
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        TsSkupinyZasilekForm* list = openedGroupList();
        QVERIFY(list);
        QVERIFY(pickGroup(list, QStringLiteral("G-200")));
        QVERIFY(!openedGroupList());
        QCOMPARE(control(editor, QStringLiteral("edCISLO_SKUPINY"))->text(), QStringLiteral("G-200"));
        QVERIFY(editor->Zapsat());
        // The stored ID_SKUPINY must equal the id addGroup returned for G-200.
        QCOMPARE(stored(QStringLiteral("select ID_SKUPINY from SPE_ZASILKY where ID = %1").arg(consignment)).toLongLong(), wanted);
        editor->close();

        m_dialogs->clear();
        auto* locked = new TsZasilkyEditForm;
        show(locked, EditMode::Edit, closed);
        QVERIFY(!control<QPushButton>(locked, QStringLiteral("BtnSkupina"))->isEnabled());
        locked->close();
    }

    // The panel lists the groups on the transport; adding a group brings every consignment of it
    // not yet on the transport, once; focusing a group selects its rows; removing a group takes
    // its rows off, and the save stores exactly what the list shows.
    void transportPanelAddsAndRemovesGroups()
    {
        const qint64 g1 = fx().addGroup(QStringLiteral("G1"), QStringLiteral("R"));
        const qint64 g2 = fx().addGroup(QStringLiteral("G2"), QStringLiteral("R"));
        // A is in G1, B and C are in G2, and Z-D has no group. Only A, C and Z-D are linked to the
        // transport, so the panel should list G1 and G2, and adding G2 should bring only B.
        const qint64 a = fx().addConsignment(QStringLiteral("Z-A"), {{QStringLiteral("ID_SKUPINY"), g1}});
        const qint64 b = fx().addConsignment(QStringLiteral("Z-B"), {{QStringLiteral("ID_SKUPINY"), g2}});
        const qint64 c = fx().addConsignment(QStringLiteral("Z-C"), {{QStringLiteral("ID_SKUPINY"), g2}});
        const qint64 loose = fx().addConsignment(QStringLiteral("Z-D"));
        const qint64 series = test::ForwardingFixture(db()).addTransportSeries(QStringLiteral("PRE"));
        const qint64 transport = fx().addTransport(
            QStringLiteral("PRE/1"),
            {{QStringLiteral("ID_RADA"), series}, {QStringLiteral("RADA"), QStringLiteral("PRE")}, {QStringLiteral("CISLO_V_RADE"), 1}});
        fx().link(a, transport);
        fx().link(c, transport);
        fx().link(loose, transport);

        TsPrepravyEditForm* editor = openTransport(transport);
        ConsignmentLinksPage* page = linksOf(editor);
        QVERIFY(page);
        TransportGroupsPanel* panel = page->groupsPanel();
        // Hidden until asked for, then shown by the toolbar button.
        QVERIFY(!panel->isVisible());
        // The loading list page is made current before the toggle is clicked, because click()
        // needs the toolbar button to exist and be enabled.
        editor->pages()->setCurrentWidget(editor->loadingList());
        click(page->grid()->toolBar(), page->groupsToggle());
        QVERIFY(panel->isVisible());
        QCOMPARE(column(panel->groups(), "CISLO_SKUPINY"), (QStringList{"G1", "G2"}));
        QCOMPARE(column(panel->groups(), "RADA"), (QStringList{"R", "R"}));

        // G2 again: only B, which is not on the transport yet.
        click(panel->findChild<QToolBar*>(), panel->actionAdd());
        TsSkupinyZasilekForm* list = openedGroupList();
        QVERIFY(list);
        QVERIFY(pickGroup(list, QStringLiteral("G2")));
        TMyIBDataSet* links = page->links();
        // B is appended after the existing rows; C, already linked, is not added a second time.
        QCOMPARE(column(links, "CISLO_ZASILKY"), (QStringList{"Z-A", "Z-C", "Z-D", "Z-B"}));
        QCOMPARE(column(panel->groups(), "CISLO_SKUPINY"), (QStringList{"G1", "G2"}));

        // A click on G2 selects its two rows in the list; a click on A's row focuses G1.
        QTreeView* view = panel->grid()->view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 0)).center());
        // After the add, the rows read Z-A, Z-C, Z-D, Z-B. G2's members C and B sit at rows 1 and
        // 3.
        QCOMPARE(page->grid()->grid()->selectedRows(), (QList<int>{1, 3}));
        // Row 0 is Z-A, which belongs to G1, so the panel's current row follows it to G1 at row 0.
        page->grid()->grid()->setCurrentRow(0, true);
        QCOMPARE(panel->grid()->currentRow(), 0);

        // Removing G2 takes B and C off, the loose consignment stays.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 0)).center());
        // The preceding click made G2 current again, so Remove acts on G2 and takes off both B and
        // C.
        click(panel->findChild<QToolBar*>(), panel->actionRemove());
        QCOMPARE(column(links, "CISLO_ZASILKY"), (QStringList{"Z-A", "Z-D"}));
        QCOMPARE(column(panel->groups(), "CISLO_SKUPINY"), QStringList{"G1"});
        QVERIFY(editor->Zapsat());
        // The stored link ids are sorted and joined with commas. Only A and the loose Z-D remain,
        // in id order.
        QCOMPARE(stored(QStringLiteral("select list(ID_ZASILKA, ',') from (select ID_ZASILKA from SPE_VAZEBNI_ZAS_PRE "
                                       "where ID_PREPRAVA = %1 order by ID_ZASILKA)")
                            .arg(transport))
                     .toString(),
                 QStringLiteral("%1,%2").arg(a).arg(loose));
        editor->close();
        Q_UNUSED(b)
    }

    // Whether the panel is shown and its width are remembered for the next transport editor.
    void panelLayoutRemembered()
    {
        const qint64 transport = fx().addTransport(QStringLiteral("P1"));
        TsPrepravyEditForm* editor = openTransport(transport);
        editor->pages()->setCurrentWidget(editor->loadingList());
        ConsignmentLinksPage* page = linksOf(editor);
        QVERIFY(!page->groupsShown());
        click(page->grid()->toolBar(), page->groupsToggle());
        auto* splitter = page->findChild<QSplitter*>(QStringLiteral("SplitterSkupiny"));
        QVERIFY(splitter);
        // A newly shown panel starts with its pane at index 1 exactly 150 pixels wide.
        QCOMPARE(splitter->sizes().value(1), 150);
        // The handle dragged 60 px to the left.
        QWidget* handle = splitter->handle(1);
        const QPoint from = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        QTest::mouseMove(handle, from - QPoint(60, 0));
        // Dragging the handle 60 px to the left grows the right-hand pane, so its width must
        // exceed 150.
        QTest::mouseRelease(handle, Qt::LeftButton, {}, from - QPoint(60, 0));
        const int width = splitter->sizes().value(1);
        QVERIFY(width > 150);
        // The ini is read only after close, and the values checked are the ones the editor left
        // there.
        editor->close();
        IniFile* ini = FormHost::instance()->globalIni();
        QCOMPARE(ini->readBool(QStringLiteral("Prepravy"), QStringLiteral("SkupZasVisible"), false), true);
        QCOMPARE(ini->readInt(QStringLiteral("Prepravy"), QStringLiteral("SkupZasWidth"), 0), width);

        // A fresh editor for the same transport must restore both the shown state and the dragged
        // width from those ini keys.
        TsPrepravyEditForm* again = openTransport(transport);
        again->pages()->setCurrentWidget(again->loadingList());
        ConsignmentLinksPage* reopened = linksOf(again);
        QVERIFY(reopened->groupsShown());
        QVERIFY(reopened->groupsPanel()->isVisible());
        QCOMPARE(reopened->findChild<QSplitter*>(QStringLiteral("SplitterSkupiny"))->sizes().value(1), width);
        again->close();
    }
};

// The moc include after the main macro is needed because the Q_OBJECT class is declared in this
// .cpp file.
KVORO_GUI_TEST_MAIN(TstConsignmentGroups)
#include "tst_consignmentgroups.moc"
