/*
 * Checks what happens when two workstations change the same row. Each test runs once per access
 * row (embedded or loopback server). init() starts both stations and has the other one insert fee
 * code 7 and city 5. The test then follows four paths: an editor form, in-grid editing, a detail
 * editor over cached rows, and a delete from a list. In each, the client reads the row, the other
 * station changes it, and the client's save or delete must fail: showedChanged() must hold, the
 * typed value and the database value must stay as they were, and after a reread the same action
 * must succeed.
 */
#include "app/AppForms.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/TSabDetailEdit.h"
#include "framework/forms/TSabEdit.h"
#include "framework/grid/DataGrid.h"
#include "framework/grid/GridModel.h"
#include "framework/routines/DataRoutines.h"
#include "masterdata/TaMestaForm.h"
#include "masterdata/TdKodyPoplatkuForm.h"
#include "tests/support/CityDetails.h"
#include "tests/support/MainWindowSession.h"
#include "tests/support/SharedSession.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemView>
#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

using namespace kvoro;

namespace {
// Matched as a substring of the message or the detail of any shown dialog.
const QString kChanged = QStringLiteral("Záznam byl mezitím změněn jiným uživatelem. Načtěte jej znovu.");
} // namespace

// Two workstations on one database, one of them the client's windows: saving or deleting a
// record the other workstation changed since the window read it is refused with the reason,
// the typing stays, nothing is stored; after reading it again the save goes through. Each case
// runs on two embedded attachments and on two connections to a loopback server.
class TstSharedRecords : public QObject
{
    Q_OBJECT

private:
    test::SharedSession m_stations;
    test::TestDialogs* m_dialogs = nullptr;
    // Like m_dialogs, this points into m_stations and is reset in cleanup() after end().
    FbDatabase* m_other = nullptr; // the other workstation

    FbDatabase& db() { return m_stations.session().database(); }
    // Reads through the other station, so the checks see what reached the database rather than
    // what the client's dataset holds.
    QVariant stored(const QString& sql) { return m_other->selectValue(sql); }
    void otherChanges(const QString& sql) { m_other->executeImmediate(sql); }

    template <typename List>
    List* openList()
    {
        return test::showList<List>();
    }

    static void settle() { test::MainWindowSession::settle(); }

    // Both conditions must hold, but they may match different dialogs: one matched by showed()
    // with the first text, and one carrying kChanged in its message or detail.
    bool showedChanged() const { return m_dialogs->showed(QStringLiteral("Záznam nelze")) && shownDetailOrText(kChanged); }

    bool shownDetailOrText(const QString& text) const
    {
        for (const ShownDialog& shown : m_dialogs->shown()) {
            if (shown.message.contains(text) || shown.detail.contains(text))
                return true;
        }
        return false;
    }

    // Selects the row, opens its editor and settles so that the editor is shown. It returns
    // lastEditor(), which callers check.
    TSabEdit* editRow(TSabCiselnik* list, int row)
    {
        setGridCurrentRow(list->Grid(), row);
        list->EditExecute();
        settle();
        return list->lastEditor();
    }

private slots:
    // Every test below runs once per access row added here.
    void initTestCase_data() { test::SharedSession::addAccessRows(); }

    void initTestCase() { registerApplicationForms(); }

    void init()
    {
        QString error;
        QVERIFY2(m_stations.startAsRowSays(&error), qPrintable(error));
        m_dialogs = m_stations.dialogs();
        m_other = &m_stations.other();
        // Each station's tables start with just these rows, so grid row 0 is ID 7 in the fee-code
        // list and ID 5 among the cities.
        otherChanges(QStringLiteral("insert into DOP_KODY_POPLATKU (ID, CISLO_KODU, NAZEV_KODU) values (7, 3, 'Trajekt')"));
        otherChanges(QStringLiteral("insert into ALL_MESTA (ID, NAZEV_MESTA, PSC) values (5, 'Cheb', '350 02')"));
    }

    void cleanup()
    {
        m_stations.end();
        m_dialogs = nullptr;
        m_other = nullptr;
    }

    void editorSave()
    {
        auto* list = openList<TdKodyPoplatkuForm>();
        TSabEdit* editor = editRow(list, 0);
        QVERIFY(editor);
        // The change comes after the editor read the row, so the client's copy is now stale.
        otherChanges(QStringLiteral("update DOP_KODY_POPLATKU set NAZEV_KODU = 'Trajekt Dover' where ID = 7"));
        auto* name = editor->findChild<QLineEdit*>(QStringLiteral("edNAZEV_KODU"));
        name->selectAll();
        test::typeText(name, QStringLiteral("Trajekt Calais"));
        QVERIFY(!editor->Zapsat());
        QVERIFY(showedChanged());
        QVERIFY(editor->isVisible());
        QCOMPARE(name->text(), QStringLiteral("Trajekt Calais"));
        QCOMPARE(stored(QStringLiteral("select NAZEV_KODU from DOP_KODY_POPLATKU where ID = 7")).toString(),
                 QStringLiteral("Trajekt Dover"));

        // Read again (the editor opened anew), the record saves.
        m_dialogs->queueAnswer(BtnNo);
        QVERIFY(editor->close());
        settle();
        editor = editRow(list, 0);
        name = editor->findChild<QLineEdit*>(QStringLiteral("edNAZEV_KODU"));
        QCOMPARE(name->text(), QStringLiteral("Trajekt Dover"));
        name->selectAll();
        test::typeText(name, QStringLiteral("Trajekt Calais"));
        QVERIFY(editor->Zapsat());
        QCOMPARE(stored(QStringLiteral("select NAZEV_KODU from DOP_KODY_POPLATKU where ID = 7")).toString(),
                 QStringLiteral("Trajekt Calais"));
    }

    void inGridSave()
    {
        auto* list = openList<TaMestaForm>();
        DataGrid* grid = dataGrid(list->Grid());
        QAbstractItemModel* model = grid->view()->model();
        const int column = grid->model()->columnOfField(QStringLiteral("NAZEV_MESTA"));
        // Selects row 0, starts editing, and writes through the view's model as grid typing does;
        // it returns the result of setData().
        auto typeName = [&](const QString& text) {
            setGridCurrentRow(list->Grid(), 0);
            list->EditExecute();
            return model->setData(model->index(grid->viewRow(0), column), text);
        };
        otherChanges(QStringLiteral("update ALL_MESTA set NAZEV_MESTA = 'Cheb nad Ohří' where ID = 5"));
        QVERIFY(typeName(QStringLiteral("Cheb-Hradiště")));
        QVERIFY(!list->UlozitZaznam());
        QVERIFY(showedChanged());
        // The dataset stays in Edit state after the refusal, so the user's change is not lost.
        QCOMPARE(list->IBData()->state(), TMyIBDataSet::State::Edit);
        QCOMPARE(list->IBData()->value(QStringLiteral("NAZEV_MESTA")).toString(), QStringLiteral("Cheb-Hradiště"));
        QCOMPARE(stored(QStringLiteral("select NAZEV_MESTA from ALL_MESTA where ID = 5")).toString(), QStringLiteral("Cheb nad Ohří"));

        // Drops the pending change and rereads, which picks up the other station's name so the
        // next save can pass.
        list->ZrusitZmeny();
        list->RefreshExecute();
        QCOMPARE(list->IBData()->value(QStringLiteral("NAZEV_MESTA")).toString(), QStringLiteral("Cheb nad Ohří"));
        QVERIFY(typeName(QStringLiteral("Cheb-Hradiště")));
        QVERIFY(list->UlozitZaznam());
        QCOMPARE(stored(QStringLiteral("select NAZEV_MESTA from ALL_MESTA where ID = 5")).toString(), QStringLiteral("Cheb-Hradiště"));
    }

    // A detail editor changes a row of its owner's cached rows; the owner's save is refused.
    void detailEditor()
    {
        test::CityDetailRows cities(db(), QStringLiteral("select * from ALL_MESTA order by ID"));
        TMyIBDataSet& rows = cities.rows;
        QVERIFY(VyplnUpdate_2(rows, QStringLiteral("ALL_MESTA")));

        // Opens a fresh detail editor in Edit mode on the current row of rows and types a
        // postcode. Zapsat() only changes the cached rows; UlozZaznam() is what writes them.
        auto editPsc = [&](const QString& psc) {
            auto* detail = new test::CityDetailEdit(&cities.owner, QStringLiteral("PSC"), QStringLiteral("PSČ:"));
            detail->setDetailDataset(&rows);
            detail->TypEditace = EditMode::Edit;
            detail->show();
            settle();
            auto* edit = detail->findChild<QLineEdit*>(QStringLiteral("edPSC"));
            edit->selectAll();
            test::typeText(edit, psc);
            return detail->Zapsat();
        };
        QVERIFY(editPsc(QStringLiteral("350 01")));
        // The other station changes the row after the detail edit but before the owner saves.
        otherChanges(QStringLiteral("update ALL_MESTA set PSC = '350 99' where ID = 5"));
        QVERIFY(!UlozZaznam(rows));
        QVERIFY(showedChanged());
        // The refused save keeps the cached change pending rather than dropping it.
        QVERIFY(rows.hasPendingUpdates());
        QCOMPARE(rows.value(QStringLiteral("PSC")).toString(), QStringLiteral("350 01"));
        QCOMPARE(stored(QStringLiteral("select PSC from ALL_MESTA where ID = 5")).toString(), QStringLiteral("350 99"));

        // Drops the pending change and rereads, so the next edit starts from the other station's
        // postcode.
        rows.cancelUpdates();
        QVERIFY(RefreshData(rows));
        QCOMPARE(rows.value(QStringLiteral("PSC")).toString(), QStringLiteral("350 99"));
        QVERIFY(editPsc(QStringLiteral("350 01")));
        QVERIFY(UlozZaznam(rows));
        QCOMPARE(stored(QStringLiteral("select PSC from ALL_MESTA where ID = 5")).toString(), QStringLiteral("350 01"));
    }

    void deleteFromAList()
    {
        auto* list = openList<TdKodyPoplatkuForm>();
        otherChanges(QStringLiteral("update DOP_KODY_POPLATKU set NAZEV_KODU = 'Trajekt Dover' where ID = 7"));
        setGridCurrentRow(list->Grid(), 0);
        // Queues the answer for the question that DeleteExecute() asks.
        m_dialogs->queueAnswer(BtnYes);
        list->DeleteExecute();
        QVERIFY(showedChanged());
        // The refused delete leaves the row both in the list and in the database.
        QCOMPARE(list->IBData()->recordCount(), 1);
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_KODY_POPLATKU")).toInt(), 1);

        // The reread picks up the other station's change, so the second delete goes through.
        list->RefreshExecute();
        setGridCurrentRow(list->Grid(), 0);
        m_dialogs->queueAnswer(BtnYes);
        list->DeleteExecute();
        QCOMPARE(list->IBData()->recordCount(), 0);
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_KODY_POPLATKU")).toInt(), 0);
    }
};

KVORO_GUI_TEST_MAIN(TstSharedRecords)
#include "tst_sharedrecords.moc"
