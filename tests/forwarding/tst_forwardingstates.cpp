/*
 * Tests how a stored consignment state becomes a cell's look, what the state editor writes, how
 * the group list fills a new group and adds or removes members, and which state the database puts
 * on a consignment when its transport or tractor plate changes. Each slot runs between
 * startJournalSession in init and endJournalSession in cleanup. The data-driven cases pair a
 * `_data` method, which declares columns and rows, with a test that reads them back with QFETCH
 * under the same names and types. Forms are driven through their actions, clicks and exposed
 * widgets, and the result is checked against what stored() and selectRow() read back from the
 * database.
 */
#include "forwarding/StateCells.h"
#include "forwarding/StateStyle.h"
#include "forwarding/TsSkupinyZasilekForm.h"
#include "forwarding/TsStavyZasilekEditForm.h"
#include "forwarding/TsStavyZasilekForm.h"
#include "forwarding/TsZasilkySkupinForm.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/HostedList.h"
#include "framework/grid/GridModel.h"
#include "tests/support/JournalTestKit.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace kvoro;

// Consignment states with their own look, the groups with their consignments, and the states the
// database puts on consignments when transports and plates change.
class TstForwardingStates : public QObject, protected test::JournalTestKit
{
    Q_OBJECT

private slots:
    // A session that cannot start fails the test in init, so no test body runs without one.
    void init() { QVERIFY(startJournalSession()); }
    void cleanup() { endJournalSession(); }

    // The rule from a stored state to a cell's look, for the state list (letters replace the
    // cell's style) and the consignment lists and journal (letters are added).
    void stateStyle_data()
    {
        // These columns must match the QFETCH names and types in stateStyle. own is the stored
        // flag text, letters the font style string, addToCurrent chooses between adding and
        // replacing, cellStyle holds the cell's existing font flags, coloured says whether colours
        // are expected, and result holds the expected font flags.
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<bool>("addToCurrent");
        QTest::addColumn<int>("cellStyle");
        QTest::addColumn<bool>("coloured");
        QTest::addColumn<int>("result");
        // With the flag at "F" the stored colours and letters are ignored: there is no background,
        // and a plain cell (0) stays 0 even though the letters are "BS".
        QTest::newRow("own style off: colours stored, drawn normally") << "F"
                                                                       << "BS" << false << 0 << false << 0;
        QTest::newRow("BS: bold and struck out") << "T"
                                                 << "BS" << false << 0 << true << int(FontBold | FontStrikeOut);
        QTest::newRow("no letters keep the cell's style, colours apply") << "T"
                                                                         << "" << false << int(FontItalic) << true << int(FontItalic);
        // Replacing with a bold cell and the letter "U" gives underline alone, so the cell's bold
        // is dropped.
        QTest::newRow("state list: letters replace the style") << "T"
                                                               << "U" << false << int(FontBold) << true << int(FontUnderline);
        // Adding with a bold cell and the letter "I" keeps the bold and adds italic, giving
        // FontBold | FontItalic.
        QTest::newRow("lists: letters are added") << "T"
                                                  << "I" << true << int(FontBold) << true << int(FontBold | FontItalic);
    }
    void stateStyle()
    {
        QFETCH(QString, own);
        QFETCH(QString, letters);
        QFETCH(bool, addToCurrent);
        QFETCH(int, cellStyle);
        QFETCH(bool, coloured);
        QFETCH(int, result);
        ConsignmentState state;
        // Only the exact text "T" turns the own style on; any other value leaves it off.
        state.vlastniStyl = own == QLatin1String("T");
        state.barvaPozadi = qint64(0x0000FF); // red in the low byte
        // Both colours are read with red in the low byte, so 0x0000FF becomes StoredColor{255, 0,
        // 0} and 0xFF0000 becomes {0, 0, 255}, as the checks below expect.
        state.barvaPisma = qint64(0xFF0000);
        state.velikostPisma = 12;
        state.stylPisma = letters;
        // addToCurrent is taken from the row, so this one call covers both the state list
        // (replace) and the consignment lists (add).
        const CellStyle style = stateCellStyle(state, addToCurrent);
        // Whether a background is present follows the own-style flag alone; the colours and the
        // point size are only checked when it is.
        QCOMPARE(style.background.has_value(), coloured);
        if (coloured) {
            QCOMPARE(*style.background, (StoredColor{255, 0, 0}));
            QCOMPARE(*style.foreground, (StoredColor{0, 0, 255}));
            QCOMPARE(style.pointSize, 12);
        }
        // appliedFontStyle merges the state's letters with the cell's own flags in the way
        // stateCellStyle chose, which is why the same letters give different results in the last
        // two rows.
        QCOMPARE(style.appliedFontStyle(cellStyle), result);
    }

    // "Zapsat" without an abbreviation is refused and stores nothing; with one the state is
    // stored with its flags 'F', the background and the font chosen in their dialogs.
    void stateEditorStoresStyle()
    {
        // The chooser is set on the class, not on this editor, and it answers yellow at once, so
        // the background button never waits for a user.
        TsStavyZasilekEditForm::setColorChooser([](const QColor&, QWidget*) { return std::optional<QColor>(QColor(255, 255, 0)); });
        // The font chooser returns the initial font made bold and struck out at 11 points, with
        // blue text; the save below must turn these into "BS", 11 and a blue foreground.
        TsStavyZasilekEditForm::setFontChooser([](const QFont& initial, const QColor&, QWidget*) {
            QFont font(initial);
            font.setBold(true);
            font.setStrikeOut(true);
            font.setPointSize(11);
            return std::optional<QPair<QFont, QColor>>({font, QColor(0, 0, 255)});
        });
        auto* editor = show(new TsStavyZasilekEditForm);
        auto* own = control<QCheckBox>(editor, QStringLiteral("CheckVLASTNI_STYL"));
        // A new editor starts with its own style off, and the background button is disabled while
        // the own style is off.
        QVERIFY(!own->isChecked());
        QVERIFY(!editor->BtnPozadi()->isEnabled());
        // With an empty abbreviation, Zapsat returns false and shows the message checked next; the
        // count of 0 proves that nothing reached the table.
        QVERIFY(!editor->Zapsat());
        QCOMPARE(lastMessage(), QStringLiteral("Zkratka stavu musí být zadána."));
        QCOMPARE(stored(QStringLiteral("select count(*) from SPE_STAVY_ZASILEK")).toInt(), 0);

        QLineEdit* abbreviation = control(editor, QStringLiteral("edZKRATKA"));
        QVERIFY(abbreviation);
        // After the refusal, focus is on the abbreviation field.
        QCOMPARE(QApplication::focusWidget(), abbreviation);
        type(abbreviation, QStringLiteral("NAKL"));
        // The click lands 4 pixels from the left at half height, where the check box's indicator
        // is drawn.
        QTest::mouseClick(own, Qt::LeftButton, {}, QPoint(4, own->height() / 2));
        QVERIFY(own->isChecked());
        QVERIFY(editor->BtnPozadi()->isEnabled());
        QTest::mouseClick(editor->BtnPozadi(), Qt::LeftButton);
        QTest::mouseClick(editor->BtnPismo(), Qt::LeftButton);
        // The preview already shows the chosen font before anything is saved.
        QVERIFY(editor->Preview()->font().strikeOut());
        QVERIFY(editor->Zapsat());
        const QVariantList row = db().selectRow(QStringLiteral(
            "select VLASTNI_STYL, BARVA_POZADI, BARVA_PISMA, STYL_PISMA, VELIKOST_PISMA, VYRIZENA, PO_ZADANI_PREPRAVY, PO_ODEBRANI_SPZ "
            "from SPE_STAVY_ZASILEK"));
        QCOMPARE(row.value(0).toString(), QStringLiteral("T"));
        // QColor(255, 255, 0) is stored as 0x00FFFF because red is in the low byte.
        QCOMPARE(row.value(1).toLongLong(), qint64(0x00FFFF)); // yellow: red and green in the low bytes
        QCOMPARE(row.value(2).toLongLong(), qint64(0xFF0000)); // blue in the high byte
        QCOMPARE(row.value(3).toString(), QStringLiteral("BS"));
        QCOMPARE(row.value(4).toInt(), 11);
        // The three flag columns are joined into one string; a new state gets 'F' in each.
        QCOMPARE(row.value(5).toString() + row.value(6).toString() + row.value(7).toString(), QStringLiteral("FFF"));
        editor->close();
    }

    // The state list draws a row of a "BS" state bold and struck out, a state without its own
    // style as the grid does.
    void stateListDrawsStyle()
    {
        // With own style on, letters "BS" and a background of 0x00FF00, the row must come out
        // bold, struck out and green, since the green byte sits in the middle under either byte
        // order.
        fx().addState(QStringLiteral("BS"), {{QStringLiteral("VLASTNI_STYL"), QStringLiteral("T")},
                                             {QStringLiteral("STYL_PISMA"), QStringLiteral("BS")},
                                             {QStringLiteral("BARVA_POZADI"), 0x00FF00}});
        // PLAIN has the same letters, but its flag is "F", so its row must look like an ordinary
        // grid row.
        fx().addState(QStringLiteral("PLAIN"),
                      {{QStringLiteral("VLASTNI_STYL"), QStringLiteral("F")}, {QStringLiteral("STYL_PISMA"), QStringLiteral("BS")}});
        auto* list = test::showList<TsStavyZasilekForm>();
        TMyIBDataSet* data = list->IBData();
        QCOMPARE(data->recordCount(), 2);
        // The row order is not fixed, so each row is identified by its ZKRATKA rather than by its
        // position.
        for (int row = 0; row < data->recordCount(); ++row) {
            const bool bs = data->valueAt(row, data->fieldIndex(QStringLiteral("ZKRATKA"))).toString() == QLatin1String("BS");
            // cellOption starts from a default option and returns the option that row would be
            // drawn with.
            const QStyleOptionViewItem item = list->cellOption(row, QStyleOptionViewItem());
            QCOMPARE(item.font.bold(), bs);
            QCOMPARE(item.font.strikeOut(), bs);
            QCOMPARE(item.backgroundBrush.color() == QColor(0, 255, 0), bs);
        }
        list->close();
    }

    // A new group takes the series of the row focused when it was begun and today's date.
    void newGroupCarriesSeries()
    {
        // The only group, G1, is in series A, so the focused row at insert time supplies "A".
        fx().addGroup(QStringLiteral("G1"), QStringLiteral("A"));
        auto* list = test::showList<TsSkupinyZasilekForm>();
        // The focused row has to be set before InsertExecute, because the new group takes its
        // series from the row focused when the insert began.
        setGridCurrentRow(list->Grid(), 0);
        list->InsertExecute();
        TMyIBDataSet* data = list->IBData();
        // Only the number is set here; RADA and DATUM_ZALOZENI in the stored row can come only
        // from the form.
        data->setValue(QStringLiteral("CISLO_SKUPINY"), QStringLiteral("G2"));
        QVERIFY(list->UlozitZaznam());
        const QVariantList row =
            db().selectRow(QStringLiteral("select RADA, DATUM_ZALOZENI from SPE_ZASILKY_SKUPINY where CISLO_SKUPINY = 'G2'"));
        QCOMPARE(row.value(0).toString(), QStringLiteral("A"));
        QCOMPARE(row.value(1).toDate(), QDate::currentDate());
        list->close();
    }

    // Three consignments picked into a group are written at once and the member list reads them
    // once, 500 ms after the last; removing one clears only its group.
    void membersAddedAndRemoved()
    {
        // One group and three consignments that do not yet belong to any group.
        const qint64 group = fx().addGroup(QStringLiteral("G1"));
        const qint64 a = fx().addConsignment(QStringLiteral("Z1"));
        const qint64 b = fx().addConsignment(QStringLiteral("Z2"));
        const qint64 c = fx().addConsignment(QStringLiteral("Z3"));
        auto* list = test::showList<TsSkupinyZasilekForm>();
        // The consignments action is checked when the list opens, so the members list exists
        // without a click.
        QVERIFY(list->actionZasilky()->isChecked());
        TsZasilkySkupinForm* members = list->members();
        QVERIFY(members);
        QVERIFY(isHostedList(members));
        // The hosted list is bound to the focused group through its ID.
        QCOMPARE(hostedValue(members).toLongLong(), group);
        // Remove is disabled while the members list has no row.
        QVERIFY(!members->actionOdebrat()->isEnabled());
        // Each opened signal is one read of the members, so the spy counts rereads.
        QSignalSpy reads(members->IBData(), &TMyIBDataSet::opened);
        for (qint64 id : {a, b, c})
            members->pridatZasilku(id);
        // Each pridatZasilku writes at once: all three rows carry the group before any reread has
        // happened.
        QCOMPARE(stored(QStringLiteral("select count(*) from SPE_ZASILKY where ID_SKUPINY = %1").arg(group)).toInt(), 3);
        QVERIFY(members->rereadTimer()->isActive());
        QCOMPARE(members->rereadTimer()->interval(), 500);
        // The list stays empty until the 500 ms timer fires.
        QCOMPARE(members->IBData()->recordCount(), 0);
        // QTRY_COMPARE keeps polling the event loop until the timer's reread fills in the three
        // rows.
        QTRY_COMPARE(members->IBData()->recordCount(), 3);
        // Three adds close together lead to a single read rather than three.
        QCOMPARE(reads.count(), 1);

        setGridCurrentRow(members->Grid(), 0);
        // The value in column 0 is the consignment's ID, which the query below uses to find the
        // row.
        const qint64 removed = members->IBData()->valueAt(0, 0).toLongLong();
        QVERIFY(members->actionOdebrat()->isEnabled());
        // Removing takes the focused member out of the list and clears only its ID_SKUPINY.
        members->actionOdebrat()->trigger();
        QCOMPARE(members->IBData()->recordCount(), 2);
        // The consignment itself stays with a null group, and the group row still exists, as the
        // count of 1 shows.
        QVERIFY(stored(QStringLiteral("select ID_SKUPINY from SPE_ZASILKY where ID = %1").arg(removed)).isNull());
        QCOMPARE(stored(QStringLiteral("select count(*) from SPE_ZASILKY_SKUPINY")).toInt(), 1);
        list->close();
    }

    // The database puts the flagged state on an unsettled consignment: a new link, a tractor put
    // on its transport, a tractor taken off. Of two states with one flag the older wins; a settled
    // consignment keeps its state.
    void automaticStates_data()
    {
        // Each row gives the settled flag and the state abbreviation expected after linking, after
        // the tractor plate is set, and after it is cleared.
        QTest::addColumn<bool>("settled");
        QTest::addColumn<QString>("afterLink");
        QTest::addColumn<QString>("afterTractor");
        QTest::addColumn<QString>("afterRemoval");
        // Unsettled: linking chooses PREPR over PREPR2, the plate chooses SPZ, and removing the
        // plate chooses BEZ.
        QTest::newRow("unsettled") << false << "PREPR"
                                   << "SPZ"
                                   << "BEZ";
        // Settled: every step leaves the starting state VLASTNI.
        QTest::newRow("settled keeps its state") << true << "VLASTNI"
                                                 << "VLASTNI"
                                                 << "VLASTNI";
    }
    void automaticStates()
    {
        QFETCH(bool, settled);
        QFETCH(QString, afterLink);
        QFETCH(QString, afterTractor);
        QFETCH(QString, afterRemoval);
        // VLASTNI has no flag, so only the database can move a consignment away from it.
        const qint64 own = fx().addState(QStringLiteral("VLASTNI"));
        fx().addState(QStringLiteral("PREPR"), {{QStringLiteral("PO_ZADANI_PREPRAVY"), QStringLiteral("T")}});
        // PREPR2 carries the same flag as PREPR but is created after it; the expected PREPR shows
        // that the older of the two wins.
        fx().addState(QStringLiteral("PREPR2"), {{QStringLiteral("PO_ZADANI_PREPRAVY"), QStringLiteral("T")}});
        fx().addState(QStringLiteral("SPZ"), {{QStringLiteral("PO_ZADANI_PREPRAVY_VC_SPZ"), QStringLiteral("T")}});
        fx().addState(QStringLiteral("BEZ"), {{QStringLiteral("PO_ODEBRANI_SPZ"), QStringLiteral("T")}});
        const qint64 consignment = fx().addConsignment(
            QStringLiteral("Z1"), {{QStringLiteral("ID_STAVY_ZASILEK"), own}, {QStringLiteral("VYRIZENO"), settled ? "T" : "F"}});
        const qint64 transport = fx().addTransport(QStringLiteral("P1"));
        // This query reads the abbreviation of the consignment's current state, and it is run
        // again after each change.
        const QString state = QStringLiteral("select S.ZKRATKA from SPE_ZASILKY Z join SPE_STAVY_ZASILEK S on S.ID = Z.ID_STAVY_ZASILEK "
                                             "where Z.ID = %1")
                                  .arg(consignment);
        fx().link(consignment, transport);
        QCOMPARE(stored(state).toString(), afterLink);
        // Setting a tractor plate on the transport is the change that should move the state to the
        // PO_ZADANI_PREPRAVY_VC_SPZ state.
        fx().exec(QStringLiteral("update SPE_PREPRAVY set SPZT = '1A2 3456' where ID = %1").arg(transport));
        QCOMPARE(stored(state).toString(), afterTractor);
        // Clearing the plate should move the state to the PO_ODEBRANI_SPZ state.
        fx().exec(QStringLiteral("update SPE_PREPRAVY set SPZT = null where ID = %1").arg(transport));
        QCOMPARE(stored(state).toString(), afterRemoval);
    }
};

// The generated moc file included after this line supplies the Q_OBJECT code for a class declared
// in a .cpp file.
KVORO_GUI_TEST_MAIN(TstForwardingStates)
#include "tst_forwardingstates.moc"
