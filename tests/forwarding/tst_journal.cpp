/*
 * Tests the forwarding journal form, each slot inside its own journal session. openJournal shows
 * the form and, when a filter dialog is visible, fills it through an optional callback and
 * confirms it. The other helpers read sorted column values, find rows by consignment or transport
 * number, focus a single cell, and imitate drag and drop by sending enter, move and drop events
 * built from the source grid's own mime data. The tests cover the vehicle panel and dragging
 * vehicles onto rows, row multiplication and group sums, the filter, the detail pages, the editors
 * a column opens, writing a row in place, removing a transport, and consolidating a group. Each
 * result is checked both in the grid and in the stored rows. init and cleanup are declared after
 * some test slots, but QtTest still runs them around every test.
 */
#include "app/AppForms.h"
#include "app/TaMainForm.h"
#include "forwarding/ConsignmentLinksPage.h"
#include "forwarding/FilterPickEdit.h"
#include "forwarding/LoadingListPage.h"
#include "forwarding/TsDenikFiltrForm.h"
#include "forwarding/TsDenikForm.h"
#include "forwarding/TsPrepravyEditForm.h"
#include "forwarding/TsZasilkyPrintFrm.h"
#include "forwarding/VehiclePanel.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/DocumentEditor.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/HostedList.h"
#include "framework/grid/DataGrid.h"
#include "framework/grid/GridModel.h"
#include "framework/report/ReportRenderer.h"
#include "framework/routines/ValueEdits.h"
#include "tests/support/ForwardingFixture.h"
#include "tests/support/JournalTestKit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using namespace kvoro;

// The forwarding journal: which rows its filter lists, how a row's transport and consignment are
// opened and changed in place, and the consolidation of a group onto a new transport.
class TstJournal : public QObject, protected test::JournalTestKit
{
    Q_OBJECT

    TsDenikForm* openJournal(const std::function<void(TsDenikFiltrForm*)>& fill = {})
    {
        // TypFormulare is set before show, since show is the point where the journal opens.
        auto* journal = new TsDenikForm;
        journal->TypFormulare = 1;
        journal->show();
        settle();
        auto* filter = journal->findChild<TsDenikFiltrForm*>();
        // When there is no filter, or it is hidden, the journal is returned as it is and the
        // callback is not called.
        if (!filter || !filter->isVisible())
            return journal;
        if (fill)
            fill(filter);
        // BtnPokracovat confirms the filter; settle lets the journal read its rows before the
        // journal is returned.
        QTest::mouseClick(filter->BtnPokracovat(), Qt::LeftButton);
        settle();
        return journal;
    }
    static QStringList listed(TsDenikForm* journal, const char* field = "CISLO_ZASILKY")
    {
        TMyIBDataSet* data = journal->IBData();
        // fetchAll makes recordCount cover every row, and the values are sorted so that
        // comparisons do not depend on the journal's order.
        data->fetchAll();
        QStringList values;
        for (int row = 0; row < data->recordCount(); ++row)
            values << data->valueAt(row, data->fieldIndex(QString::fromLatin1(field))).toString();
        values.sort();
        return values;
    }
    // Returns the first fetched row with the given consignment number, or -1 if there is none.
    static int rowOf(TsDenikForm* journal, const QString& number)
    {
        TMyIBDataSet* data = journal->IBData();
        for (int row = 0; row < data->recordCount(); ++row) {
            if (data->valueAt(row, data->fieldIndex(QStringLiteral("CISLO_ZASILKY"))).toString() == number)
                return row;
        }
        return -1;
    }
    static void focusCell(TsDenikForm* journal, int row, const QString& field)
    {
        // setCurrentRow takes a source row; viewRow converts it, because grouping or sorting can
        // put it at a different view row.
        DataGrid* grid = dataGrid(journal->Grid());
        grid->setCurrentRow(row, true);
        GridModel* model = grid->model();
        grid->view()->setCurrentIndex(model->index(grid->viewRow(row), model->columnOfField(field)));
    }

    // Drags the row from the source grid, its `field` cell pressed, and drops it on the target
    // grid's viewport over `targetRow` (anywhere when -1), as the mouse does: enter, move, drop.
    static bool dragRow(DataGrid* source, int row, const QString& field, DataGrid* target, int targetRow)
    {
        source->setCurrentRow(row, true);
        GridModel* model = source->model();
        source->view()->setCurrentIndex(model->index(source->viewRow(row), model->columnOfField(field)));
        // The mime data comes from the grid's own model for the selected cell; a null result means
        // the cell cannot be dragged, so the drag fails.
        std::unique_ptr<QMimeData> mime(model->mimeData(source->view()->selectionModel()->selectedIndexes()));
        if (!mime)
            return false;
        QWidget* viewport = target->view()->viewport();
        // With targetRow -1 the drop lands at (4, 4), near the viewport's top left.
        QPoint at(4, 4);
        if (targetRow >= 0) {
            // For a given row, the point is the centre of that row's cell in the first visible
            // column.
            const QString visible = target->visibleColumns().value(0);
            at = target->view()
                     ->visualRect(target->model()->index(target->viewRow(targetRow), target->model()->columnOfField(visible)))
                     .center();
        }
        QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        // A rejected move means the target would not take the drop, so no drop is sent and the
        // drag reports failure.
        if (!move.isAccepted())
            return false;
        QDropEvent drop(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        // settle runs the work the drop queued before its acceptance is reported.
        settle();
        return drop.isAccepted();
    }
    // Looks up a vehicle by exact plate with no ID; -1 means no such row.
    static int panelRow(VehiclePanel* panel, const QString& plate) { return panel->locate(QVariant(), plate); }
    // Returns ID_TAHAC, SPZT, ID_NAVES and SPZN; mid(0, 2) is the tractor pair and mid(2) the
    // trailer pair.
    QVariantList transportOf(qint64 id)
    {
        return db().selectRow(QStringLiteral("select ID_TAHAC, SPZT, ID_NAVES, SPZN from SPE_PREPRAVY where ID = :ID"),
                              {{QStringLiteral("ID"), id}});
    }
    static int rowOfTransport(TsDenikForm* journal, const QString& number)
    {
        TMyIBDataSet* data = journal->IBData();
        for (int row = 0; row < data->recordCount(); ++row) {
            if (data->valueAt(row, data->fieldIndex(QStringLiteral("CISLO_PREPRAVY"))).toString() == number)
                return row;
        }
        return -1;
    }
    // aboutToShow is emitted by hand so the menu can prepare its items before the action is
    // searched for, first under the panel and then under the menu.
    static void triggerPanelItem(VehiclePanel* panel, const char* name)
    {
        QMenu* menu = panel->grid()->contextMenu();
        emit menu->aboutToShow();
        auto* action = panel->findChild<QAction*>(QString::fromLatin1(name));
        if (!action)
            action = menu->findChild<QAction*>(QString::fromLatin1(name));
        QVERIFY2(action, name);
        action->trigger();
        settle();
    }

private slots:
    void initTestCase() { registerApplicationForms(); }

    // Vehicles dropped from the panel on the journal's rows, and plates dragged back: the drops
    // carry the grids' own mime data onto the viewports.
    void dispatchingByDragAndDrop()
    {
        test::ForwardingFixture plates(db());
        // ForwardingFixture adds the plates and VAT rates on the same database the session uses.
        plates.addVatRates();
        const qint64 motor = plates.addVehicleKind(1, QStringLiteral("Tahač"), QStringLiteral("M"));
        const qint64 trailerKind = plates.addVehicleKind(2, QStringLiteral("Návěs"), QStringLiteral("P"));
        const qint64 trailer = plates.addPlate(QStringLiteral("3N11111"), trailerKind, 0);
        // The last argument couples the tractor to the trailer, which is what the "Přípojné" drag
        // relies on.
        const qint64 tractor = plates.addPlate(QStringLiteral("1T22222"), motor, 0, {}, trailer);
        const qint64 solo = plates.addPlate(QStringLiteral("2S33333"), motor, 0);
        const qint64 onTransport = fx().addConsignment(QStringLiteral("Z1"));
        const qint64 transport = fx().addTransport(QStringLiteral("P1"));
        fx().link(onTransport, transport);
        const qint64 alone = fx().addConsignment(QStringLiteral("Z2"));
        // The count is taken first, so the end of the test can prove that closing the unsaved
        // editor added no transport.
        const int transportsBefore = db().selectValue(QStringLiteral("select count(*) from SPE_PREPRAVY")).toInt();

        TsDenikForm* journal = openJournal();
        QVERIFY(journal->initialised());
        VehiclePanel* panel = journal->vehiclePanel();
        DataGrid* grid = dataGrid(journal->Grid());
        // Trailers are not offered; both motor vehicles are.
        QCOMPARE(panel->rows()->recordCount(), 2);
        QCOMPARE(panel->focusedRow(), 0);

        // The plate onto the row with a transport: tractor, plate text and "Rozpis".
        QVERIFY(dragRow(panel->grid(), panelRow(panel, QStringLiteral("1T22222")), QStringLiteral("SPZ"), grid,
                        rowOfTransport(journal, QStringLiteral("P1"))));
        // After the drop, the transport holds the tractor's ID and plate text, its "Rozpis" shows
        // "Ano", and exactly one SPE_SPZ_ROZPIS row exists.
        QCOMPARE(transportOf(transport).mid(0, 2), (QVariantList{tractor, QStringLiteral("1T22222")}));
        QCOMPARE(panel->value(panelRow(panel, QStringLiteral("1T22222")), "ROZPIS").toString(), QStringLiteral("Ano"));
        QCOMPARE(db().selectValue(QStringLiteral("select count(*) from SPE_SPZ_ROZPIS")).toInt(), 1);
        QCOMPARE(journal->IBData()
                     ->valueAt(rowOfTransport(journal, QStringLiteral("P1")), journal->IBData()->fieldIndex(QStringLiteral("SPZT")))
                     .toString(),
                 QStringLiteral("1T22222"));

        // "Přípojné" focused: the coupled trailer, then from a vehicle without one, none.
        panel->grid()->setColumnVisible(QStringLiteral("SPZ_PRIPOJNE"), true);
        QVERIFY(dragRow(panel->grid(), panelRow(panel, QStringLiteral("1T22222")), QStringLiteral("SPZ_PRIPOJNE"), grid,
                        rowOfTransport(journal, QStringLiteral("P1"))));
        QCOMPARE(transportOf(transport).mid(2), (QVariantList{trailer, QStringLiteral("3N11111")}));
        // 2S33333 has no coupled trailer, so dropping its SPZ_PRIPOJNE cell clears the transport's
        // trailer and leaves the tractor as it was.
        QVERIFY(dragRow(panel->grid(), panelRow(panel, QStringLiteral("2S33333")), QStringLiteral("SPZ_PRIPOJNE"), grid,
                        rowOfTransport(journal, QStringLiteral("P1"))));
        QCOMPARE(transportOf(transport).mid(2), (QVariantList{QVariant(), QVariant()}));
        QCOMPARE(transportOf(transport).mid(0, 2), (QVariantList{tractor, QStringLiteral("1T22222")}));

        // The tractor plate back to the panel: the panel goes to that vehicle as the drag enters;
        // the transport loses it, its "Rozpis" is "Ne".
        panel->focusRow(panelRow(panel, QStringLiteral("2S33333")));
        // Dragging the SPZT cell back onto the panel, anywhere, takes the tractor off the
        // transport and removes its "Rozpis" row.
        QVERIFY(dragRow(grid, rowOfTransport(journal, QStringLiteral("P1")), QStringLiteral("SPZT"), panel->grid(), -1));
        QCOMPARE(panel->focusedRow(), panelRow(panel, QStringLiteral("1T22222")));
        QCOMPARE(transportOf(transport).mid(0, 2), (QVariantList{QVariant(), QVariant()}));
        QCOMPARE(panel->value(panelRow(panel, QStringLiteral("1T22222")), "ROZPIS").toString(), QStringLiteral("Ne"));
        QCOMPARE(db().selectValue(QStringLiteral("select count(*) from SPE_SPZ_ROZPIS")).toInt(), 0);
        // A transport locked meanwhile refuses the vehicle with its sentence; nothing changes.
        fx().exec(QStringLiteral("update SPE_PREPRAVY set UZAVRENO = 'T' where ID = %1").arg(transport));
        m_dialogs->clear();
        QVERIFY(!dragRow(panel->grid(), panelRow(panel, QStringLiteral("2S33333")), QStringLiteral("SPZ"), grid,
                         rowOfTransport(journal, QStringLiteral("P1"))));
        QCOMPARE(lastMessage(), QStringLiteral("Přeprava je uzamčena, vozidlo na ni nelze přiřadit."));
        QCOMPARE(transportOf(transport).mid(0, 2), (QVariantList{QVariant(), QVariant()}));
        QCOMPARE(panel->value(panelRow(panel, QStringLiteral("2S33333")), "ROZPIS").toString(), QStringLiteral("Ne"));
        // The transport is unlocked again, since the steps below still use it.
        fx().exec(QStringLiteral("update SPE_PREPRAVY set UZAVRENO = 'F' where ID = %1").arg(transport));

        // A drag from any other journal column starts nothing.
        QVERIFY(!(grid->model()->flags(grid->model()->index(0, grid->model()->columnOfField(QStringLiteral("RIDIC"))))
                  & Qt::ItemIsDragEnabled));
        // solo counts only toward the panel's two offered vehicles checked above.
        Q_UNUSED(solo);

        // A vehicle on a consignment without a transport: an unsaved transport editor with the
        // tractor and the consignment; closed, it stores nothing.
        QVERIFY(dragRow(panel->grid(), panelRow(panel, QStringLiteral("1T22222")), QStringLiteral("SPZ"), grid,
                        rowOf(journal, QStringLiteral("Z2"))));
        TsPrepravyEditForm* editor = nullptr;
        // The visible transport editor is found among the top-level widgets.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* e = qobject_cast<TsPrepravyEditForm*>(w); e && e->isVisible())
                editor = e;
        }
        QVERIFY(editor);
        QCOMPARE(editor->value(QStringLiteral("ID_TAHAC")).toLongLong(), tractor);
        QCOMPARE(editor->value(QStringLiteral("SPZT")).toString(), QStringLiteral("1T22222"));
        TMyIBDataSet* links = static_cast<LoadingListPage*>(editor->loadingList())->links()->links();
        QCOMPARE(links->recordCount(), 1);
        QCOMPARE(links->value(QStringLiteral("ID_ZASILKA")).toLongLong(), alone);
        // The editor is filled but not marked changed, so closing it asks nothing, which the
        // dialog count before and after proves.
        QVERIFY(!editor->Zmeneno);
        const int asked = int(m_dialogs->shown().size());
        editor->close();
        settle();
        QCOMPARE(int(m_dialogs->shown().size()), asked);
        QCOMPARE(db().selectValue(QStringLiteral("select count(*) from SPE_PREPRAVY")).toInt(), transportsBefore);
        // No link row for Z2 was stored.
        QCOMPARE(db().selectValue(QStringLiteral("select count(*) from SPE_VAZEBNI_ZAS_PRE where ID_ZASILKA = :Z"),
                                  {{QStringLiteral("Z"), alone}})
                     .toInt(),
                 0);
        journal->close();
    }

    // While a vehicle is dragged over the journal, the journal neither scrolls by itself (it has
    // no focus) nor keeps a selection; while anything is dragged the vehicle box stays as it was,
    // and catches up when the drag leaves.
    void dragHoverKeepsJournalAndBoxStill()
    {
        test::ForwardingFixture plates(db());
        const qint64 motor = plates.addVehicleKind(1, QStringLiteral("Tahač"), QStringLiteral("M"));
        const qint64 carrier = fx().addCompany(QStringLiteral("Autodoprava Hrubý"), QStringLiteral("AH"));
        plates.addPlate(QStringLiteral("1A11111"), motor, 0, carrier);
        plates.addPlate(QStringLiteral("2B22222"), motor, 0);
        fx().addConsignment(QStringLiteral("Z1"));
        fx().addConsignment(QStringLiteral("Z2"));
        TsDenikForm* journal = openJournal();
        VehiclePanel* panel = journal->vehiclePanel();
        DataGrid* grid = dataGrid(journal->Grid());
        // Row 0 is the vehicle with a carrier, so the carrier label has text to keep during the
        // drag.
        panel->focusRow(0);
        QTRY_COMPARE(panel->carrierLabel()->text(), QStringLiteral("Autodoprava Hrubý"));

        GridModel* model = panel->grid()->model();
        // The mime data of the first panel row's SPZ cell, sent by hand so the drag hovers without
        // ever dropping.
        std::unique_ptr<QMimeData> mime(model->mimeData({model->index(0, model->columnOfField(QStringLiteral("SPZ")))}));
        QVERIFY(mime);
        grid->setCurrentRow(0, true);
        // Row 1 is selected on purpose, so the check after the move can show that the selection
        // was cleared.
        grid->view()->selectionModel()->select(grid->model()->index(grid->viewRow(1), 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Focus goes to the panel, leaving the journal unfocused, as in a real drag that starts in
        // the panel.
        panel->grid()->view()->setFocus();
        QWidget* viewport = grid->view()->viewport();
        const QPoint at = grid->view()->visualRect(grid->model()->index(grid->viewRow(1), 0)).center();
        QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        // While the drag hovers, autoscroll is off and no rows stay selected.
        QVERIFY(!grid->view()->hasAutoScroll());
        QVERIFY(grid->view()->selectionModel()->selectedRows().isEmpty());

        // The focus moves to the vehicle without a carrier during the drag; after 450 ms the label
        // still shows the old carrier.
        panel->focusRow(1);
        QTest::qWait(450);
        QCOMPARE(panel->carrierLabel()->text(), QStringLiteral("Autodoprava Hrubý"));
        // Leaving turns autoscroll back on, and the label catches up to the new vehicle's empty
        // carrier.
        QDragLeaveEvent leave;
        QApplication::sendEvent(viewport, &leave);
        QVERIFY(grid->view()->hasAutoScroll());
        QTRY_COMPARE(panel->carrierLabel()->text(), QString());
        journal->close();
    }

    // The panel's marks and popup: "Všechny volné" twice is one mark per plate and the count
    // below the grid; "Rezervované" flips; a plate is deleted only when confirmed, the
    // transports keep its text; a plate saved elsewhere (message 1432) or F5 brings new rows; the
    // box tells where the focused vehicle last unloaded.
    void vehiclePanelMarksAndPopup()
    {
        test::ForwardingFixture plates(db());
        const qint64 motor = plates.addVehicleKind(1, QStringLiteral("Tahač"), QStringLiteral("M"));
        const qint64 carrier = fx().addCompany(QStringLiteral("Autodoprava Hrubý"), QStringLiteral("AH"));
        const qint64 first = plates.addPlate(QStringLiteral("1AB2345"), motor, 0, carrier);
        // A plate whose text is the first one's prefix, with kind 0 and no carrier.
        const qint64 second = plates.addPlate(QStringLiteral("1AB23"), 0, 0);
        const qint64 consignment = fx().addConsignment(QStringLiteral("Z1"), {{QStringLiteral("VYKLADKA_MESTO"), QStringLiteral("Zlín")},
                                                                              {QStringLiteral("VYKLADKA_DATUM_DO"), QDate(2026, 3, 12)}});
        const qint64 transport = fx().addTransport(
            QStringLiteral("P1"), {{QStringLiteral("ID_TAHAC"), first}, {QStringLiteral("SPZT"), QStringLiteral("1AB2345")}});
        fx().link(consignment, transport);

        TsDenikForm* journal = openJournal();
        VehiclePanel* panel = journal->vehiclePanel();
        QCOMPARE(panel->rows()->recordCount(), 2);
        // The exact plate, never the one that merely begins alike.
        QCOMPARE(panel->value(panel->locate(QVariant(), QStringLiteral("1AB23")), "ID").toLongLong(), second);
        QCOMPARE(panel->locate(QVariant(), QStringLiteral("1AB")), -1);

        panel->focusRow(panel->locate(first, QString()));
        // The label shows the town, a line break and the unloading date of the linked consignment,
        // 12.3.2026.
        QTRY_COMPARE(panel->lastConsignmentLabel()->text(), QStringLiteral("Zlín\n - 12.3.2026"));
        QCOMPARE(panel->carrierLabel()->text(), QStringLiteral("Autodoprava Hrubý"));
        QCOMPARE(panel->kindLabel()->text(), QStringLiteral("Tahač"));

        // Running "Všechny volné" twice leaves one mark per plate: 2 rows, not 4.
        for (int twice = 0; twice < 2; ++twice)
            triggerPanelItem(panel, "ItemVsechnyVolne");
        QCOMPARE(db().selectValue(QStringLiteral("select count(*) from SPE_SPZ_VOLNE")).toInt(), 2);
        QCOMPARE(panel->value(0, "VOLNE").toString(), QStringLiteral("T"));
        QCOMPARE(panel->countLabel()->text(), QStringLiteral("Volných: 2, rezervovaných: 0"));
        // The marks do not move the panel's focus.
        QCOMPARE(panel->focusedRow(), 0);
        triggerPanelItem(panel, "ItemRezervovane");
        QCOMPARE(panel->value(0, "ZADANE").toString(), QStringLiteral("T"));
        QCOMPARE(db().selectValue(QStringLiteral("select count(*) from SPE_SPZ_ZADANE")).toInt(), 1);
        QCOMPARE(panel->countLabel()->text(), QStringLiteral("Volných: 2, rezervovaných: 1"));
        // A reserved row not selected is light red; the other one is not.
        panel->focusRow(1);
        // Row 1 is focused before the grab, so row 0 is reserved but not selected.
        const QImage shown = panel->grid()->view()->viewport()->grab().toImage();
        const auto cellColour = [&](int row) {
            const QRect cell = panel->grid()->view()->visualRect(
                panel->grid()->model()->index(panel->grid()->viewRow(row), panel->grid()->model()->columnOfField(QStringLiteral("SPZ"))));
            // The pixel is taken 2 pixels from the cell's right edge and 1 below its top, so the
            // sample sits inside the cell.
            return shown.pixelColor(cell.right() - 2, cell.center().y() - cell.height() / 2 + 1).rgb();
        };
        QCOMPARE(cellColour(0), QColor(255, 174, 174).rgb());
        QVERIFY(cellColour(1) != QColor(255, 174, 174).rgb());
        panel->focusRow(0);
        // Space on the "Volné" cell flips it back.
        panel->grid()->view()->setCurrentIndex(
            panel->grid()->model()->index(0, panel->grid()->model()->columnOfField(QStringLiteral("VOLNE"))));
        // Space on the focused "Volné" cell turns it off, and its SPE_SPZ_VOLNE row goes away.
        QTest::keyClick(panel->grid()->view(), Qt::Key_Space);
        QCOMPARE(panel->value(0, "VOLNE").toString(), QStringLiteral("F"));
        QCOMPARE(db().selectValue(QStringLiteral("select count(*) from SPE_SPZ_VOLNE")).toInt(), 1);

        // "Odebrat SPZ" asks, as every delete does when the user wants to be asked; "Ne" keeps the
        // plate.
        m_session->mainForm().setOption(QStringLiteral("ItemDotazyMazani"), true);
        panel->focusRow(panel->locate(first, QString()));
        // "Ne" keeps both rows.
        m_dialogs->queueAnswer(BtnNo);
        triggerPanelItem(panel, "ItemOdebratSPZ");
        QCOMPARE(panel->rows()->recordCount(), 2);
        // "Ano" deletes the plate, but the transport keeps its plate text.
        m_dialogs->queueAnswer(BtnYes);
        triggerPanelItem(panel, "ItemOdebratSPZ");
        QCOMPARE(panel->rows()->recordCount(), 1);
        QCOMPARE(db().selectValue(QStringLiteral("select count(*) from SPE_SPZ where ID = :ID"), {{QStringLiteral("ID"), first}}).toInt(),
                 0);
        QCOMPARE(db().selectValue(QStringLiteral("select SPZT from SPE_PREPRAVY where ID = :ID"), {{QStringLiteral("ID"), transport}})
                     .toString(),
                 QStringLiteral("1AB2345"));
        // Its marks went with it; the other plate's stay.
        QCOMPARE(db().selectValue(QStringLiteral("select count(*) from SPE_SPZ_VOLNE")).toInt(), 0);
        QCOMPARE(db().selectValue(QStringLiteral("select count(*) from SPE_SPZ_ZADANE")).toInt(), 1);

        // The panel's columns as the user left them come back with the journal.
        m_session->mainForm().setOption(QStringLiteral("ItemUzivNastaveniGridu"), true);
        panel->grid()->setColumnVisible(QStringLiteral("NAZEV_FIRMY"), true);
        journal->close();
        settle();
        journal = openJournal();
        panel = journal->vehiclePanel();
        QVERIFY(panel->grid()->isColumnVisible(QStringLiteral("NAZEV_FIRMY")));
        // A column that was left hidden stays hidden.
        QVERIFY(!panel->grid()->isColumnVisible(QStringLiteral("RIDIC")));

        plates.addPlate(QStringLiteral("4X44444"), motor, 0);
        // After the delete one plate is left; the message adds 4X44444, making 2.
        PoslatZpravu(journal, SPE_SPZ_CHANGE, 0, 0);
        settle();
        QCOMPARE(panel->rows()->recordCount(), 2);
        // A plate of kind 0 is picked up only by Refresh, which gives 3.
        plates.addPlate(QStringLiteral("5X55555"), 0, 0);
        journal->RefreshExecute();
        settle();
        QCOMPARE(panel->rows()->recordCount(), 3);
        journal->close();
    }
    void init() { QVERIFY(startJournalSession()); }
    void cleanup() { endJournalSession(); }

    // A consignment on two transports is two rows; grouped by consignment its group carries the
    // sum of the consignment's invoicing and the largest of its transports', not their sum. A
    // consignment without a transport is one row with empty transport columns.
    void rowsAndGroupFooter()
    {
        // Z1 has 50 of its own invoicing, and its two transports have 100 and 300.
        const qint64 a = fx().addConsignment(QStringLiteral("Z1"), {{QStringLiteral("CASTKA_DOMACI_FAKTUROVANA"), 50}});
        fx().link(a, fx().addTransport(QStringLiteral("P1"), {{QStringLiteral("CASTKA_DOMACI_FAKTUROVANA"), 100}}));
        fx().link(a, fx().addTransport(QStringLiteral("P2"), {{QStringLiteral("CASTKA_DOMACI_FAKTUROVANA"), 300}}));
        fx().addConsignment(QStringLiteral("Z2"));
        TsDenikForm* journal = openJournal();
        QVERIFY(journal->initialised());
        QCOMPARE(listed(journal), (QStringList{"Z1", "Z1", "Z2"}));
        // Z2 has no transport, and its empty number sorts first.
        QCOMPARE(listed(journal, "CISLO_PREPRAVY"), (QStringList{"", "P1", "P2"}));
        DataGrid* grid = dataGrid(journal->Grid());
        grid->setGroupKeys({{QStringLiteral("CISLO_ZASILKY"), false}});
        int group = -1;
        // The group row whose next view row is Z1's first row is the Z1 group.
        for (int viewRow = 0; viewRow < grid->viewRowCount(); ++viewRow) {
            if (grid->isGroupRow(viewRow) && grid->sourceRow(viewRow + 1) == rowOf(journal, QStringLiteral("Z1")))
                group = viewRow;
        }
        // If the grid placed the other Z1 row first, the group is found by its expected sum
        // instead.
        if (group < 0) {
            for (int viewRow = 0; viewRow < grid->viewRowCount(); ++viewRow) {
                if (grid->isGroupRow(viewRow) && num(grid->groupValue(viewRow, QStringLiteral("FAKTURACE_ZAS"))) == 100.0)
                    group = viewRow;
            }
        }
        QVERIFY(group >= 0);
        // 50 is counted once per row, 50 + 50 = 100, while the transports give the larger value,
        // 300, not 400.
        QCOMPARE(num(grid->groupValue(group, QStringLiteral("FAKTURACE_ZAS"))), 100.0);
        QCOMPARE(num(grid->groupValue(group, QStringLiteral("FAKTURACE_PRE"))), 300.0);
        // The footer is also 100, since Z2 adds nothing.
        QCOMPARE(num(grid->footerValue(QStringLiteral("FAKTURACE_ZAS"))), 100.0);
        journal->close();
    }

    // One settled and one unsettled consignment unloading tomorrow, and one unsettled unloading
    // in a month: the settled one never shows; with "nebo" and no loading window every unsettled
    // one shows, with "a zároveň" those unloading in the window; a picked ordering party keeps
    // only its own.
    void filter_data()
    {
        QTest::addColumn<bool>("together");
        QTest::addColumn<bool>("pickParty");
        QTest::addColumn<QStringList>("expected");
        // With "nebo" both unsettled consignments show; SETTLED never does.
        QTest::newRow("nebo") << false << false << QStringList{"LATER", "OPEN"};
        // With "a zároveň" only OPEN shows, because it unloads inside the default window from
        // today to tomorrow.
        QTest::newRow("a zároveň") << true << false << QStringList{"OPEN"};
        // Picking MK keeps LATER; SETTLED also belongs to MK but is settled.
        QTest::newRow("nebo, picked ordering party") << false << true << QStringList{"LATER"};
    }
    void filter()
    {
        QFETCH(bool, together);
        QFETCH(bool, pickParty);
        QFETCH(QStringList, expected);
        const QDate tomorrow = QDate::currentDate().addDays(1);
        const qint64 party = fx().addCompany(QStringLiteral("Mlékárna Kunín"), QStringLiteral("MK"));
        const qint64 other = fx().addCompany(QStringLiteral("Pivovar Kunín"), QStringLiteral("PK"));
        fx().addConsignment(QStringLiteral("OPEN"),
                            {{QStringLiteral("VYKLADKA_DATUM_DO"), tomorrow}, {QStringLiteral("OBJEDNAVATEL_ID"), other}});
        fx().addConsignment(QStringLiteral("SETTLED"), {{QStringLiteral("VYKLADKA_DATUM_DO"), tomorrow},
                                                        {QStringLiteral("VYRIZENO"), QStringLiteral("T")},
                                                        {QStringLiteral("OBJEDNAVATEL_ID"), party}});
        fx().addConsignment(QStringLiteral("LATER"), {{QStringLiteral("VYKLADKA_DATUM_DO"), tomorrow.addMonths(1)},
                                                      {QStringLiteral("OBJEDNAVATEL_ID"), party},
                                                      {QStringLiteral("OBJEDNAVATEL_NAZEV_FIRMY"), QStringLiteral("Mlékárna Kunín")}});
        TsDenikForm* journal = openJournal([&](TsDenikFiltrForm* filter) {
            // The default unloading window runs from today to tomorrow, with "nebo" chosen.
            QCOMPARE(filter->VykladkaOd()->date(), QDate::currentDate());
            QCOMPARE(filter->VykladkaDo()->date(), tomorrow);
            QVERIFY(filter->RadioNebo()->isChecked());
            if (together)
                QTest::mouseClick(filter->RadioZaroven(), Qt::LeftButton);
            if (pickParty)
                filter->Objednavatel()->pick(party);
        });
        QCOMPARE(listed(journal), expected);
        // "Zrušit filtrování dat" removes the whole condition: settled consignments show too.
        journal->action(TSabCiselnik::ListAction::VsechnyZaznamy)->trigger();
        settle();
        QCOMPARE(listed(journal), (QStringList{"LATER", "OPEN", "SETTLED"}));
        journal->close();
    }

    // The menu opens the journal through its filter; leaving the filter with "Storno" closes it.
    void menuOpensThroughFilter()
    {
        const QWidgetList opened = m_session->openFromMenu(QStringLiteral("actDenik"));
        // QPointer becomes null once the journal is deleted, which lets the end of the test wait
        // for that.
        QPointer<TsDenikForm> journal;
        for (QWidget* w : opened) {
            if (auto* j = qobject_cast<TsDenikForm*>(w))
                journal = j;
        }
        QVERIFY(journal);
        auto* filter = journal->findChild<TsDenikFiltrForm*>();
        QVERIFY(filter && filter->isVisible());
        QCOMPARE(filter->windowTitle(), QStringLiteral("Spediční deník - podmínky pro výběr záznamů"));
        // The journal reads nothing until its filter is confirmed.
        QVERIFY(!journal->IBData()->isOpen());
        QTest::mouseClick(filter->findChild<QPushButton*>(QStringLiteral("BtnStorno")), Qt::LeftButton);
        settle();
        // "Storno" closes the journal; QTRY waits for the deletion.
        QTRY_VERIFY(!journal);
    }

    // The pages below the grid follow the focused row 300 ms after it rests: the goods of its
    // consignment, its transports and its transport's consignments in hosted lists, the invoice
    // items; with automatic refresh off the goods hide until the next refresh.
    void detailPages()
    {
        const qint64 a = fx().addConsignment(QStringLiteral("Z1"), {{QStringLiteral("VYKLADKA_MESTO"), QStringLiteral("Linz")}});
        const qint64 b = fx().addConsignment(QStringLiteral("Z2"));
        const qint64 transport = fx().addTransport(QStringLiteral("P1"));
        fx().link(a, transport);
        fx().link(b, transport);
        fx().exec(QStringLiteral("insert into SPE_ZASILKY_ZBOZI (ID_ZASILKY, CISLO_RADKU, DRUH_ZBOZI) values (%1, 1, 'Sýr')").arg(a));
        fx().exec(QStringLiteral("insert into SPE_ZASILKY_FAKT_POL (ID_ZASILKY, POPIS, CENA_ZAKLAD, CENA_S_DPH, MNOZSTVI, FLAG) values "
                                 "(%1, 'Doprava', 100, 121, 3, 'C')")
                      .arg(b));
        TsDenikForm* journal = openJournal();
        QCOMPARE(journal->pages()->currentIndex(), int(TsDenikForm::PageZbozi));
        journal->IBData()->fetchAll();
        // Z2 and then Z1 are focused at once; the timer restarted on Z1 loads only Z1's goods.
        dataGrid(journal->Grid())->setCurrentRow(rowOf(journal, QStringLiteral("Z2")), true);
        dataGrid(journal->Grid())->setCurrentRow(rowOf(journal, QStringLiteral("Z1")), true);
        QVERIFY(journal->detailTimer()->isActive());
        QCOMPARE(journal->detailTimer()->interval(), 300);
        // Z1 has one goods line.
        QTRY_COMPARE(journal->goods()->recordCount(), 1);

        // A new goods line takes the row's places and the next line number.
        journal->findChild<QAction*>(QStringLiteral("ActionZboziNovy"))->trigger();
        // The new line gets number 2 and the row's unloading town, Linz.
        QCOMPARE(journal->goods()->value(QStringLiteral("CISLO_RADKU")).toInt(), 2);
        QCOMPARE(journal->goods()->value(QStringLiteral("VYKLADKA_MESTO")).toString(), QStringLiteral("Linz"));
        journal->goods()->setValue(QStringLiteral("DRUH_ZBOZI"), QStringLiteral("Máslo"));
        journal->findChild<QAction*>(QStringLiteral("ActionZboziUlozit"))->trigger();
        // Saving stores the new line, so Z1 now has 2 lines.
        QCOMPARE(stored(QStringLiteral("select count(*) from SPE_ZASILKY_ZBOZI where ID_ZASILKY = %1").arg(a)).toInt(), 2);

        journal->pages()->setCurrentIndex(TsDenikForm::PageZasilky);
        QVERIFY(journal->consignmentsList());
        QVERIFY(isHostedList(journal->consignmentsList()));
        journal->consignmentsList()->IBData()->fetchAll();
        // The transport carries both consignments.
        QCOMPARE(journal->consignmentsList()->IBData()->recordCount(), 2);
        journal->pages()->setCurrentIndex(TsDenikForm::PagePrepravy);
        QVERIFY(journal->transportsList());
        QCOMPARE(journal->transportsList()->IBData()->recordCount(), 1);
        journal->pages()->setCurrentIndex(TsDenikForm::PageFakturace);
        QCOMPARE(journal->issuedItems()->recordCount(), 1); // the item of the other consignment on the transport
        // 121 × 3 = 363.
        QCOMPARE(num(journal->issuedItems()->value(QStringLiteral("S_DPH_CELKEM"))), 363.0);

        journal->pages()->setCurrentIndex(TsDenikForm::PageZbozi);
        // With automatic refresh off, moving to Z2 starts no timer and the goods grid hides.
        journal->actionAutoRefresh()->setChecked(false);
        dataGrid(journal->Grid())->setCurrentRow(rowOf(journal, QStringLiteral("Z2")), true);
        QVERIFY(!journal->detailTimer()->isActive());
        QVERIFY(journal->goodsGrid()->isHidden());
        journal->pages()->setCurrentIndex(TsDenikForm::PageOdesilatel);
        // Leaving the page and coming back shows the grid again, with Z2's goods, of which there
        // are none.
        journal->pages()->setCurrentIndex(TsDenikForm::PageZbozi);
        QVERIFY(!journal->goodsGrid()->isHidden());
        QCOMPARE(journal->goods()->recordCount(), 0);
        journal->close();
    }

    // A consignment saved by the editor the journal opened is read again on all its rows; once
    // settled it leaves the journal.
    void savedConsignmentReread()
    {
        const qint64 id = fx().addConsignment(QStringLiteral("Z1"));
        fx().link(id, fx().addTransport(QStringLiteral("P1")));
        fx().link(id, fx().addTransport(QStringLiteral("P2")));
        fx().addConsignment(QStringLiteral("Z2"));
        TsDenikForm* journal = openJournal();
        // The change is made behind the journal, so only the message can bring it in.
        fx().exec(QStringLiteral("update SPE_ZASILKY set VYKLADKA_MESTO = 'Wels' where ID = %1").arg(id));
        // The message carries the consignment ID and the journal's handle, and every row of that
        // consignment is read again.
        PoslatZpravu(journal, SPE_ZASILKY_CHANGE, id, journal->handle());
        settle();
        // Both Z1 rows show Wels; Z2's town is empty.
        QCOMPARE(listed(journal, "VYKLADKA_MESTO"), (QStringList{"", "Wels", "Wels"}));
        fx().exec(QStringLiteral("update SPE_ZASILKY set VYRIZENO = 'T' where ID = %1").arg(id));
        PoslatZpravu(journal, SPE_ZASILKY_CHANGE, id, journal->handle());
        settle();
        // Once settled, both Z1 rows leave, and only Z2 remains.
        QCOMPARE(listed(journal), QStringList{"Z2"});
        journal->close();
    }

    // "Tisk.." prints the focused consignment with the consignment layout.
    void printsConsignment()
    {
        fx().addConsignment(QStringLiteral("Z1"), {{QStringLiteral("PRIJEMCE_NAZEV_FIRMY"), QStringLiteral("Odberatel Graz")}});
        fx().addConsignment(QStringLiteral("Z2"), {{QStringLiteral("PRIJEMCE_NAZEV_FIRMY"), QStringLiteral("Odberatel Wels")}});
        const QString reports = m_session->folder().filePath(QStringLiteral("Sestavy"));
        QDir().mkpath(reports);
        // The layout is copied from the source tree into the session's Sestavy folder.
        QFile::copy(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../reports/Zasilky.pts"),
                    QDir(reports).filePath(QStringLiteral("Zasilky.pts")));
        TsDenikForm* journal = openJournal();
        dataGrid(journal->Grid())->setCurrentRow(rowOf(journal, QStringLiteral("Z2")), true);
        journal->action(TSabCiselnik::ListAction::Tisk)->trigger();
        settle();
        TsZasilkyPrintFrm* print = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* p = qobject_cast<TsZasilkyPrintFrm*>(w); p && p->isVisible())
                print = p;
        }
        QVERIFY(print);
        auto* picker = print->findChild<QComboBox*>(QStringLiteral("ComboBoxPredloha"));
        // The layout is picked by the file name held as the item's data.
        picker->setCurrentIndex(picker->findData(QStringLiteral("Zasilky.pts")));
        // Only the current record is printed, so Z2's recipient appears and Z1's does not.
        print->findChild<QRadioButton*>(QStringLiteral("CheckAktualniZaznam"))->setChecked(true);
        // document() builds the report without printing it.
        const std::optional<ReportDocument> document = print->document();
        QVERIFY(document);
        QVERIFY(document->plainText().contains(QStringLiteral("Odberatel Wels")));
        QVERIFY(!document->plainText().contains(QStringLiteral("Odberatel Graz")));
        print->close();
        journal->close();
    }

    // "Oprava záznamu" on a transport column of a row without a transport warns and opens nothing.
    void editTransportColumnWithoutTransport()
    {
        fx().addConsignment(QStringLiteral("Z1"));
        TsDenikForm* journal = openJournal();
        // Row 0 is Z1, which has no transport, with its SPZT cell focused.
        focusCell(journal, 0, QStringLiteral("SPZT"));
        QCOMPARE(dataGrid(journal->Grid())->focusedField(), QStringLiteral("SPZT"));
        // The dialogs are cleared so that lastMessage can only come from EditExecute.
        m_dialogs->clear();
        journal->EditExecute();
        QCOMPARE(lastMessage(), QStringLiteral("Zásilka nemá přidělenu žádnou přepravu"));
        journal->close();
    }

    // "Oprava záznamu" opens the editor the focused column belongs to, on its invoice items for
    // the invoicing columns; a double click does the same unless Alt is held.
    void editOpensTheColumnsEditor_data()
    {
        // field is the focused column; transport says whether a transport editor must open; items
        // says whether it must open on "Fakturační položky".
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("transport");
        QTest::addColumn<bool>("items");
        QTest::newRow("consignment column") << "CISLO_ZASILKY" << false << false;
        QTest::newRow("Fakturace Zás.") << "FAKTURACE_ZAS" << false << true;
        QTest::newRow("transport column") << "SPZT" << true << false;
        QTest::newRow("Fakturace Přep.") << "FAKTURACE_PRE" << true << true;
    }
    void editOpensTheColumnsEditor()
    {
        QFETCH(QString, field);
        QFETCH(bool, transport);
        QFETCH(bool, items);
        test::ForwardingFixture(db()).addVatRates();
        const qint64 id = fx().addConsignment(QStringLiteral("Z1"));
        fx().link(id, fx().addTransport(QStringLiteral("P1")));
        TsDenikForm* journal = openJournal();
        focusCell(journal, 0, field);
        const auto shownEditor = []() -> DocumentEditor* {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* e = qobject_cast<DocumentEditor*>(w); e && e->isVisible())
                    return e;
            }
            return nullptr;
        };
        // The window is activated and the grid focused, so the F4 key reaches the grid.
        journal->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(journal));
        dataGrid(journal->Grid())->view()->setFocus();
        QTest::keyClick(dataGrid(journal->Grid())->view(), Qt::Key_F4);
        settle();
        DocumentEditor* editor = shownEditor();
        QVERIFY(editor);
        QCOMPARE(bool(qobject_cast<TsPrepravyEditForm*>(editor)), transport);
        // The invoicing columns open their editor on the "Fakturační položky" tab.
        QCOMPARE(editor->pages()->tabText(editor->pages()->currentIndex()) == QStringLiteral("Fakturační položky"), items);
        editor->close();
        settle();
        QVERIFY(!shownEditor());

        DataGrid* grid = dataGrid(journal->Grid());
        const QModelIndex cell = grid->model()->index(grid->viewRow(0), grid->model()->columnOfField(QStringLiteral("CISLO_PREPRAVY")));
        const QPoint at = grid->view()->visualRect(cell).center();
        // A double click with Alt opens nothing; a plain double click on CISLO_PREPRAVY opens the
        // transport editor.
        QTest::mouseDClick(grid->view()->viewport(), Qt::LeftButton, Qt::AltModifier, at);
        settle();
        QVERIFY(!shownEditor());
        QTest::mouseDClick(grid->view()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        settle();
        editor = shownEditor();
        QVERIFY(qobject_cast<TsPrepravyEditForm*>(editor));
        editor->close();
        journal->close();
    }

    // A row edited in the grid writes exactly the journal's consignment columns: what another
    // workstation changed meanwhile in other columns stays.
    void inPlaceEditWritesItsColumns()
    {
        const qint64 id = fx().addConsignment(QStringLiteral("Z1"), {{QStringLiteral("CASTKA_DOMACI"), 1000}});
        TsDenikForm* journal = openJournal();
        // The journal has already read 1000; this change plays another workstation.
        fx().exec(QStringLiteral("update SPE_ZASILKY set CASTKA_DOMACI = 2500 where ID = %1").arg(id));
        DataGrid* grid = dataGrid(journal->Grid());
        GridModel* model = grid->model();
        const QModelIndex cell = model->index(grid->viewRow(0), model->columnOfField(QStringLiteral("POZICE_OBJEDNAVATELE")));
        // Editing through the model marks the row, which enables "uložit řádek".
        QVERIFY(model->setData(cell, QStringLiteral("OBJ-77"), Qt::EditRole));
        QVERIFY(journal->actionUlozitRadek()->isEnabled());
        QVERIFY(journal->ulozitRadek());
        QCOMPARE(stored(QStringLiteral("select POZICE_OBJEDNAVATELE from SPE_ZASILKY where ID = %1").arg(id)).toString(),
                 QStringLiteral("OBJ-77"));
        // The save writes only POZICE_OBJEDNAVATELE, so 2500 is not overwritten with the 1000 the
        // journal held.
        QCOMPARE(num(stored(QStringLiteral("select CASTKA_DOMACI from SPE_ZASILKY where ID = %1").arg(id))), 2500.0);
        // A transport column is shown only.
        const QModelIndex transport = model->index(grid->viewRow(0), model->columnOfField(QStringLiteral("DOPRAVCE_NAZEV_FIRMY")));
        // Transport columns are not editable.
        QVERIFY(!(model->flags(transport) & Qt::ItemIsEditable));
        journal->close();
    }

    // "Odebrat přepravu ze zásilky" deletes the link and empties the row's transport.
    void removeTransport()
    {
        const qint64 id = fx().addConsignment(QStringLiteral("Z1"));
        fx().link(id, fx().addTransport(QStringLiteral("P1"), {{QStringLiteral("SPZT"), QStringLiteral("1A1 1111")}}));
        TsDenikForm* journal = openJournal();
        // The action is enabled only while the focused row has a transport.
        QVERIFY(journal->actionOdebrat()->isEnabled());
        journal->actionOdebrat()->trigger();
        QCOMPARE(stored(QStringLiteral("select count(*) from SPE_VAZEBNI_ZAS_PRE")).toInt(), 0);
        TMyIBDataSet* data = journal->IBData();
        QVERIFY(data->valueAt(0, data->fieldIndex(QStringLiteral("ID_PREPRAVA"))).isNull());
        QVERIFY(data->valueAt(0, data->fieldIndex(QStringLiteral("SPZT"))).isNull());
        // The row stays with an empty transport and a transport count of 0, and the action is
        // disabled afterwards.
        QCOMPARE(data->valueAt(0, data->fieldIndex(QStringLiteral("POCET_PREPRAV"))).toInt(), 0);
        QVERIFY(!journal->actionOdebrat()->isEnabled());
        journal->close();
    }

    // "Složit CODE na...": a row without a group changes nothing; a failure in the third copy
    // keeps nothing; otherwise every consignment of the group is copied, with its number, onto a
    // new transport and group, and its source notes the sender.
    void consolidation_data()
    {
        QTest::addColumn<QString>("failOn");
        QTest::newRow("all copied") << QString();
        QTest::newRow("third copy fails") << QStringLiteral("Z3");
    }
    void consolidation()
    {
        QFETCH(QString, failOn);
        // The sender's town is expected as NAKLADKA_MESTO on every copy.
        const qint64 sender = fx().addCompany(QStringLiteral("Sklad Olomouc"), QStringLiteral("SOL"),
                                              {{QStringLiteral("ADRESA_MESTO"), QStringLiteral("Olomouc")}});
        const qint64 group = fx().addGroup(QStringLiteral("G7"));
        QList<qint64> members;
        // Three members of G7; only Z1 starts with a note.
        for (const char* number : {"Z1", "Z2", "Z3"})
            members << fx().addConsignment(
                QString::fromLatin1(number),
                {{QStringLiteral("ID_SKUPINY"), group},
                 {QStringLiteral("FIREMNI_POZNAMKA"),
                  QString::fromLatin1(number) == QLatin1String("Z1") ? QVariant(QStringLiteral("stará")) : QVariant()}});
        // Only Z1 has goods, so a full copy makes 2 lines of that goods.
        fx().exec(
            QStringLiteral("insert into SPE_ZASILKY_ZBOZI (ID_ZASILKY, CISLO_RADKU, DRUH_ZBOZI) values (%1, 1, 'Mléko')").arg(members[0]));
        // LONE has no group, to test the refusal.
        fx().addConsignment(QStringLiteral("LONE"));
        // The trigger refuses inserting the copy of the third member, so the copy fails part way
        // through.
        if (!failOn.isEmpty()) {
            fx().exec(QStringLiteral("CREATE EXCEPTION E_TEST_COPY 'copy refused'"));
            fx().exec(QStringLiteral("CREATE TRIGGER TEST_COPY FOR SPE_ZASILKY BEFORE INSERT AS BEGIN "
                                     "IF (NEW.ROZKLAD_CODE_ZE_ZASILKY_ID = %1) THEN EXCEPTION E_TEST_COPY; END")
                          .arg(members[2]));
        }
        // Five table counts joined with '/' in one string, so a single compare covers them all.
        const auto counts = [this] {
            return stored(QStringLiteral(
                              "select (select count(*) from SPE_ZASILKY) || '/' || (select count(*) from SPE_VAZEBNI_ZAS_PRE) || '/' "
                              "|| (select count(*) from SPE_PREPRAVY) || '/' || (select count(*) from SPE_ZASILKY_SKUPINY) || '/' "
                              "|| (select count(*) from SPE_ZASILKY_ZBOZI) from RDB$DATABASE"))
                .toString();
        };
        const QString before = counts();
        TsDenikForm* journal = openJournal();
        focusCell(journal, rowOf(journal, QStringLiteral("LONE")), QStringLiteral("CISLO_SKUPINY"));
        m_dialogs->clear();
        // On a row without a group, the action shows the empty-group message, and slozitCodeNa
        // returns false and changes nothing.
        journal->actionSlozitCode()->trigger();
        QCOMPARE(lastMessage(), QStringLiteral("Pole \"CODE\" je prázdné!"));
        QVERIFY(!journal->slozitCodeNa(sender));
        QCOMPARE(counts(), before);

        focusCell(journal, rowOf(journal, QStringLiteral("Z1")), QStringLiteral("CISLO_SKUPINY"));
        m_dialogs->clear();
        const bool done = journal->slozitCodeNa(sender);
        if (!failOn.isEmpty()) {
            QVERIFY(!done);
            QCOMPARE(lastMessage(), QStringLiteral("Operace se nezdařila."));
            // All or nothing: the counts and Z1's note are unchanged after the third copy fails.
            QCOMPARE(counts(), before);
            QCOMPARE(stored(QStringLiteral("select FIREMNI_POZNAMKA from SPE_ZASILKY where ID = %1").arg(members[0])).toString(),
                     QStringLiteral("stará"));
            journal->close();
            return;
        }
        QVERIFY(done);
        // Each copy with its number, ID_UNIKATNI_INDEX − ID, group, transport, sender and note,
        // ordered by number.
        const QList<QVariantList> copies =
            db().selectRows(QStringLiteral("select C.CISLO_ZASILKY, C.ID_UNIKATNI_INDEX - C.ID, S.CISLO_SKUPINY, P.CISLO_PREPRAVY, "
                                           "C.ODESILATEL_NAZEV_FIRMY, C.NAKLADKA_MESTO, "
                                           "C.FIREMNI_POZNAMKA from SPE_ZASILKY C join SPE_ZASILKY_SKUPINY S on S.ID = C.ID_SKUPINY "
                                           "join SPE_VAZEBNI_ZAS_PRE X on X.ID_ZASILKA = C.ID join SPE_PREPRAVY P on P.ID = X.ID_PREPRAVA "
                                           "where C.ROZKLAD_CODE_ZE_ZASILKY_ID is not null order by C.CISLO_ZASILKY"));
        QCOMPARE(copies.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(copies[i].value(0).toString(), QStringLiteral("Z%1").arg(i + 1));
            // 0 means each copy's ID_UNIKATNI_INDEX equals its own ID.
            QCOMPARE(copies[i].value(1).toInt(), 0);
            // The new group and the new transport both get the group number with "+", G7+.
            QCOMPARE(copies[i].value(2).toString(), QStringLiteral("G7+"));
            QCOMPARE(copies[i].value(3).toString(), QStringLiteral("G7+"));
            QCOMPARE(copies[i].value(4).toString(), QStringLiteral("Sklad Olomouc"));
            QCOMPARE(copies[i].value(5).toString(), QStringLiteral("Olomouc"));
            QCOMPARE(copies[i].value(6).toString(), QStringLiteral("za: "));
        }
        // An existing note gets the sender's abbreviation on a new line after \r\n; an empty note
        // gets the text alone.
        QCOMPARE(stored(QStringLiteral("select FIREMNI_POZNAMKA from SPE_ZASILKY where ID = %1").arg(members[0])).toString(),
                 QStringLiteral("stará\r\nSloženo: SOL"));
        QCOMPARE(stored(QStringLiteral("select FIREMNI_POZNAMKA from SPE_ZASILKY where ID = %1").arg(members[1])).toString(),
                 QStringLiteral("Složeno: SOL"));
        QCOMPARE(stored(QStringLiteral("select count(*) from SPE_ZASILKY_ZBOZI where DRUH_ZBOZI = 'Mléko'")).toInt(), 2);
        journal->close();
    }
};

KVORO_GUI_TEST_MAIN(TstJournal)
#include "tst_journal.moc"
