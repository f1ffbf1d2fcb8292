/*
 * Drives the code lists that classify vehicles (vehicle kinds, fuels and vehicle groups) through
 * their editors and their grid, each test in a session opened by init and ended by cleanup.
 * Editors are created through openEditor, which sets the change message before showing them in the
 * requested mode. The test finds controls by their object names and fills them as a user would. It
 * then checks the save's result against stored rows, the views and the messages the dialog service
 * showed.
 */
#include "app/AppForms.h"
#include "fleet/TdDruhyVozidelEditForm.h"
#include "fleet/TdDruhyVozidelForm.h"
#include "fleet/TdPalivaEditForm.h"
#include "fleet/TdSkupinyVozidelFrm.h"
#include "framework/core/Messages.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/GridHost.h"
#include "framework/grid/DataGrid.h"
#include "framework/grid/GridModel.h"
#include "tests/support/EditorTestKit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

using namespace kvoro;

// The code lists that classify vehicles: kinds with their class, fuels and vehicle groups,
// driven through the real windows over a database restored from the shipped backup.
class TstVehicleCodeLists : public QObject, protected test::EditorTestKit
{
    Q_OBJECT

private:
    // Creates the editor, stores the given change message in ZpravaAktualizace and shows it in the
    // given mode; id picks the record for Edit and stays -1 for New.
    template <typename Editor>
    Editor* openEditor(int message, EditMode mode = EditMode::New, qint64 id = -1)
    {
        auto* editor = new Editor;
        editor->ZpravaAktualizace = message;
        return show(editor, mode, id);
    }

    // Line edits are named ed plus the field name; findChild returns null when there is no such
    // edit.
    static QLineEdit* edit(QWidget* editor, const QString& field) { return editor->findChild<QLineEdit*>(QStringLiteral("ed") + field); }

private slots:
    void initTestCase() { registerApplicationForms(); }

    void init() { QVERIFY(startSession()); }
    void cleanup() { endSession(); }

    // The class chosen by its radio button is stored as 'M' or 'P', shown in the list as text and
    // set again when the kind is opened.
    void kindKeepsItsClass()
    {
        auto* editor = openEditor<TdDruhyVozidelEditForm>(DOP_DRUHY_VOZIDEL_CHANGE);
        QCOMPARE(editor->windowTitle(), QStringLiteral("Druhy vozidel -nový záznam"));
        // A new kind starts on the motor radio button, so the click is what makes it 'P'.
        QVERIFY(editor->RadioMotorove()->isChecked());
        test::typeText(edit(editor, QStringLiteral("NAZEV_DRUHU")), QStringLiteral("Návěs plachtový"));
        editor->RadioPripojne()->click();
        QVERIFY(editor->Zapsat());
        const qint64 id = stored(QStringLiteral("select ID from DOP_DRUHY_VOZIDEL where NAZEV_DRUHU = 'Návěs plachtový'")).toLongLong();
        QCOMPARE(stored(QStringLiteral("select ZARAZENI from DOP_DRUHY_VOZIDEL where ID = %1").arg(id)).toString(), QStringLiteral("P"));
        // The view turns the stored letter into text.
        QCOMPARE(stored(QStringLiteral("select ZARAZENI_STR from DOP_SEL_DRUHY_VOZIDEL where ID = %1").arg(id)).toString(),
                 QStringLiteral("přípojné"));

        // Opening the stored kind for editing must set the radio button again from ZARAZENI.
        auto* again = openEditor<TdDruhyVozidelEditForm>(DOP_DRUHY_VOZIDEL_CHANGE, EditMode::Edit, id);
        QCOMPARE(again->windowTitle(), QStringLiteral("Druhy vozidel -oprava záznamu"));
        QVERIFY(again->RadioPripojne()->isChecked());
        again->RadioMotorove()->click();
        QVERIFY(again->Zapsat());
        QCOMPARE(stored(QStringLiteral("select ZARAZENI from DOP_DRUHY_VOZIDEL where ID = %1").arg(id)).toString(), QStringLiteral("M"));
    }

    // fuel picks the fuel editor instead of the kind editor. An empty number stops at the number
    // check. A given number moves on to the name check, because no name is ever typed.
    void missingValues_data()
    {
        QTest::addColumn<bool>("fuel");
        QTest::addColumn<QString>("numberField");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        QTest::newRow("kind without number") << false << "CISLO_DRUHU"
                                             << ""
                                             << "Číslo druhu musí být zadáno.";
        QTest::newRow("kind without name") << false << "CISLO_DRUHU"
                                           << "4"
                                           << "Název musí být zadán.";
        QTest::newRow("fuel without number") << true << "CISLO_PALIVA"
                                             << ""
                                             << "Číslo paliva musí být zadáno.";
        QTest::newRow("fuel without name") << true << "CISLO_PALIVA"
                                           << "4"
                                           << "Název musí být zadán.";
    }

    // The first missing value is named and nothing is stored.
    void missingValues()
    {
        QFETCH(bool, fuel);
        QFETCH(QString, numberField);
        QFETCH(QString, number);
        QFETCH(QString, message);
        // Both editors are driven through their common TSabEdit base, so the rest of the test is
        // shared.
        TSabEdit* editor = fuel ? static_cast<TSabEdit*>(openEditor<TdPalivaEditForm>(DOP_PALIVA_CHANGE))
                                : static_cast<TSabEdit*>(openEditor<TdDruhyVozidelEditForm>(DOP_DRUHY_VOZIDEL_CHANGE));
        // A new record proposes 1 as its number.
        QCOMPARE(edit(editor, numberField)->text(), QStringLiteral("1"));
        // Select-all and backspace empty the field before the row's number is typed, so an empty
        // number leaves it blank.
        edit(editor, numberField)->selectAll();
        QTest::keyClick(edit(editor, numberField), Qt::Key_Backspace);
        test::typeText(edit(editor, numberField), number);
        QVERIFY(!editor->Zapsat());
        QVERIFY(m_dialogs->showed(message));
        QCOMPARE(
            stored(QStringLiteral("select count(*) from ") + (fuel ? QStringLiteral("DOP_PALIVA") : QStringLiteral("DOP_DRUHY_VOZIDEL")))
                .toInt(),
            0);
    }

    // A fuel whose number was not typed gets the generator's next value at the save.
    void fuelNumberIsDrawnAtTheSave()
    {
        auto* editor = openEditor<TdPalivaEditForm>(DOP_PALIVA_CHANGE);
        QCOMPARE(editor->windowTitle(), QStringLiteral("Paliva -nový záznam"));
        test::typeText(edit(editor, QStringLiteral("NAZEV_PALIVA")), QStringLiteral("Nafta"));
        // A fuel inserted straight into the database while the editor is open draws a number
        // first, so the editor's save gets the following one, 2.
        db().executeImmediate(QStringLiteral("insert into DOP_PALIVA (NAZEV_PALIVA) values ('LPG')"));
        QVERIFY(editor->Zapsat());
        QCOMPARE(stored(QStringLiteral("select CISLO_PALIVA from DOP_PALIVA where NAZEV_PALIVA = 'Nafta'")).toInt(), 2);
    }

    // Vehicle groups are typed into their grid; a code is used once only.
    void groupsAreEditedInTheGrid()
    {
        // The window is opened from its menu entry, as a user would open it.
        auto* groups = m_session->openFromMenu<TdSkupinyVozidelFrm>(QStringLiteral("actDSkupinyVozidel"));
        QVERIFY(groups);
        DataGrid* grid = dataGrid(groups->Grid());
        // Writes text into the grid cell of the given field on the current row through the view's
        // model. The data set's current row is first mapped to the view's row.
        auto type = [&](const QString& field, const QString& text) {
            QAbstractItemView* view = grid->view();
            return view->model()->setData(
                view->model()->index(grid->viewRow(gridCurrentRow(groups->Grid())), grid->model()->columnOfField(field)), text);
        };
        // The same code is entered twice, and the second save must be refused.
        for (const QString& code : {QStringLiteral("TAHACE"), QStringLiteral("TAHACE")}) {
            groups->InsertExecute();
            QVERIFY(type(QStringLiteral("KOD"), code));
            // The share is typed with a decimal comma and read back as 12.5.
            QVERIFY(type(QStringLiteral("PODIL_NA_FAKTURACI"), QStringLiteral("12,5")));
            groups->UlozitZaznam();
        }
        // Only the first group was stored.
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_SKUPINY_VOZIDEL")).toInt(), 1);
        QCOMPARE(stored(QStringLiteral("select cast(PODIL_NA_FAKTURACI as varchar(20)) from DOP_SKUPINY_VOZIDEL")).toString(),
                 QStringLiteral("12.5"));
        // The duplicate names the group that has the code.
        QVERIFY(m_dialogs->showed(QStringLiteral("Záznam nelze uložit.\r\nKód TAHACE už má skupina vozidel č.")));
    }
};

KVORO_GUI_TEST_MAIN(TstVehicleCodeLists)
#include "tst_vehiclecodelists.moc"
