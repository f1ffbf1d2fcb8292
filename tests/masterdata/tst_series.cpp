/*
 * Drives the number-series list windows and their editors over a live database session, and checks
 * generator naming, invoice number formatting and how DocumentNumber previews, draws and resets
 * counters. Each slot gets a new MainWindowSession in init and drops it in cleanup, after
 * initTestCase has registered the application forms once. The helpers read single values back with
 * selects. Generator reads use gen_id with step 0, so checking a counter never moves it.
 * newIssuedSeries is the shared route for creating an issued-invoice series through its list and
 * editor the way a user would. Selects that read a relation with no where clause expect only the
 * rows the slot itself made.
 */
#include "app/AppForms.h"
#include "app/TDMMain.h"
#include "app/TaMainForm.h"
#include "framework/core/DialogService.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/TSabEdit.h"
#include "framework/grid/DataGrid.h"
#include "framework/grid/GridModel.h"
#include "framework/routines/DocumentNumbering.h"
#include "masterdata/TaFPRadyForm.h"
#include "masterdata/TaFVRadyForm.h"
#include "masterdata/TsRadyPrepravForm.h"
#include "masterdata/TsRadyZasilekForm.h"
#include "tests/support/MainWindowSession.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTreeView>

using namespace kvoro;

// Number series: their windows, the generator each series counts in, and the numbering that
// document editors follow, over a real database.
class TstSeries : public QObject
{
    Q_OBJECT

private:
    // Owns the main window, its database and the dialog recorder for one slot; it is created in
    // init and reset in cleanup, so the accessors below are valid only in between.
    std::unique_ptr<test::MainWindowSession> m_session;

    FbDatabase& db() { return m_session->database(); }
    test::TestDialogs& dialogs() { return *m_session->dialogs(); }
    TaMainForm& mainForm() { return m_session->mainForm(); }
    QVariant stored(const QString& sql) { return db().selectValue(sql); }
    // Looks the name up in the system table RDB$GENERATORS, compared exactly as given, so a name
    // in another case is not found.
    bool generatorExists(const QString& name)
    {
        return stored(QStringLiteral("select count(*) from RDB$GENERATORS where RDB$GENERATOR_NAME = '%1'").arg(name)).toInt() == 1;
    }
    // Reads the current value with gen_id(name, 0), which advances nothing, so it can be called
    // between steps without changing what the next document draws.
    qint64 generatorValue(const QString& name)
    {
        return stored(QStringLiteral("select gen_id(%1, 0) from rdb$database").arg(name)).toLongLong();
    }

    static void settle() { test::MainWindowSession::settle(); }

    // A new issued-invoice series saved through its list and editor; returns its ID.
    qint64 newIssuedSeries(const QString& description, const QString& mask, const QString& digits)
    {
        // Inserting on the list opens a new-record editor; after the events are settled it is the
        // list's lastEditor.
        auto* list = test::showList<TaFVRadyForm>();
        list->InsertExecute();
        settle();
        TSabEdit* editor = list->lastEditor();
        // Returns -1 when no editor opened or the save is refused; callers catch this by requiring
        // an ID above 0.
        if (!editor)
            return -1;
        test::typeText(editor->findChild<QLineEdit*>(QStringLiteral("edPOPIS")), description);
        test::typeText(editor->findChild<QLineEdit*>(QStringLiteral("edMASKA")), mask);
        test::typeText(editor->findChild<QLineEdit*>(QStringLiteral("edDELKA_CISLIC")), digits);
        // The key is read before Zapsat because the editor already holds the new record's ID, and
        // seriesGenerator turns that ID into the series' generator name.
        const qint64 id = editor->idRecord.toLongLong();
        if (!editor->Zapsat())
            return -1;
        settle();
        list->close();
        return id;
    }

private slots:
    // Registers the application forms once for all slots, before any list window is shown.
    void initTestCase() { registerApplicationForms(); }

    void init()
    {
        m_session = std::make_unique<test::MainWindowSession>();
        // Every slot needs a live connection, so the slot stops here when the session failed to
        // connect.
        QVERIFY(m_session->isConnected());
    }

    void cleanup() { m_session.reset(); }

    // Generator names come from the prefix and the key only; anything else is no name.
    void generatorNames_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("name");
        // Invoice kinds append the key straight to the prefix, forwarding kinds after an
        // underscore: issued with key 7 gives GEN_FAKT_VYDANE_CISLO7, consignments with key 3
        // gives GEN_SPE_RADA_ZASILEK_CISLO_3.
        QTest::newRow("issued") << int(SeriesKind::IssuedInvoices) << qint64(7) << "GEN_FAKT_VYDANE_CISLO7";
        QTest::newRow("received") << int(SeriesKind::ReceivedInvoices) << qint64(12) << "GEN_FAKT_PRIJATE_CISLO12";
        QTest::newRow("consignments") << int(SeriesKind::Consignments) << qint64(3) << "GEN_SPE_RADA_ZASILEK_CISLO_3";
        QTest::newRow("transports") << int(SeriesKind::Transports) << qint64(3) << "GEN_SPE_RADA_PREPRAV_CISLO_3";
        // A key of 0 or below yields an empty name, which setGenerator must then refuse.
        QTest::newRow("no key") << int(SeriesKind::Transports) << qint64(0) << "";
        QTest::newRow("negative key") << int(SeriesKind::IssuedInvoices) << qint64(-4) << "";
    }
    void generatorNames()
    {
        QFETCH(int, kind);
        QFETCH(qint64, id);
        QFETCH(QString, name);
        QCOMPARE(seriesGenerator(SeriesKind(kind), id), name);
        DocumentNumber number(db());
        // setGenerator accepts exactly the non-empty names that seriesGenerator produced in these
        // rows.
        QCOMPARE(number.setGenerator(name), !name.isEmpty());
        // A name that would change the statement is refused before it reaches the server.
        QVERIFY(!number.setGenerator(QStringLiteral("GEN_X, 1) from rdb$database; --")));
        // After the refused name the object holds no generator, and preview reports -1 instead of
        // reading a counter.
        QVERIFY(number.generator().isEmpty());
        QCOMPARE(number.preview(), qint64(-1));
    }

    void invoiceNumbers_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<qint64>("sequence");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("number");
        // The sequence is zero-padded to the digit count and placed after the mask: mask 2026,
        // sequence 7 and 5 digits give 2026 followed by 00007.
        QTest::newRow("padded") << "2026" << qint64(7) << 5 << "202600007";
        QTest::newRow("exact") << "FV" << qint64(12345) << 5 << "FV12345";
        // A sequence longer than the digit count is kept whole and not cut to fit.
        QTest::newRow("longer than digits") << "FV" << qint64(123456) << 5 << "FV123456";
        // With an empty mask the number is the padded sequence alone: 1 with 3 digits gives 001.
        QTest::newRow("empty mask") << "" << qint64(1) << 3 << "001";
    }
    void invoiceNumbers()
    {
        QFETCH(QString, mask);
        QFETCH(qint64, sequence);
        QFETCH(int, digits);
        QFETCH(QString, number);
        QCOMPARE(invoiceNumber(mask, sequence, digits), number);
    }

    // A new series gets its own counter at 0: the first document previews 1 and draws 1 (as the
    // document store draws, from the series' generator); a second series counts apart.
    void newSeriesNumbersFromOne()
    {
        const qint64 first = newIssuedSeries(QStringLiteral("Faktury 2026"), QStringLiteral("2026"), QStringLiteral("5"));
        QVERIFY(first > 0);
        // The digits typed as text are stored as 5, and the new series is saved as active, AKTIVNI
        // = T.
        QCOMPARE(stored(QStringLiteral("select POPIS || '/' || MASKA || '/' || DELKA_CISLIC || '/' || AKTIVNI from FAKT_VYDANE_RADY"))
                     .toString(),
                 QStringLiteral("Faktury 2026/2026/5/T"));
        const QString counter = seriesGenerator(SeriesKind::IssuedInvoices, first);
        QVERIFY(generatorExists(counter));
        // Saving the series creates its generator at 0, so nothing has been drawn from it yet.
        QCOMPARE(generatorValue(counter), qint64(0));

        DocumentNumber invoice(db());
        QVERIFY(invoice.setGenerator(counter));
        // preview returns the value the next document would get, here 0 + 1.
        QCOMPARE(invoice.preview(), qint64(1));
        QCOMPARE(invoice.preview(), qint64(1)); // a preview advances nothing
        // Drawing with step 1 increments the generator the way a saved document does and returns
        // 1; mask 2026 with 5 digits turns that into 202600001.
        QCOMPARE(db().generatorValue(counter, 1), qint64(1));
        QCOMPARE(invoiceNumber(QStringLiteral("2026"), 1, 5), QStringLiteral("202600001"));

        const qint64 second = newIssuedSeries(QStringLiteral("Zálohové"), QStringLiteral("Z26"), QStringLiteral("4"));
        DocumentNumber other(db());
        QVERIFY(other.setGenerator(seriesGenerator(SeriesKind::IssuedInvoices, second)));
        // The second series has its own generator, so its first preview is 1, while the first
        // series, having drawn 1, now previews 2.
        QCOMPARE(other.preview(), qint64(1));
        QCOMPARE(invoice.preview(), qint64(2));
        // Each draw advances only the named generator: the first counter reaches 2 and the second
        // 1, and the direct gen_id read confirms that 2 is stored.
        QCOMPARE(db().generatorValue(counter, 1), qint64(2));
        QCOMPARE(db().generatorValue(other.generator(), 1), qint64(1));
        QCOMPARE(generatorValue(counter), qint64(2));

        QCOMPARE(invoice.preview(), qint64(3));
    }

    // "Nastavit počítadlo" asks first; confirmed, the next document continues after the number.
    void settingTheCounter_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<qint64>("next");
        // Yes sets the generator to 40, so the next preview is 41; No leaves the counter just
        // created at 0, so the preview stays 1.
        QTest::newRow("confirmed") << int(BtnYes) << qint64(41);
        QTest::newRow("declined") << int(BtnNo) << qint64(1);
    }
    void settingTheCounter()
    {
        QFETCH(int, answer);
        QFETCH(qint64, next);
        DocumentNumber number(db());
        // Consignment series 5 has no generator yet; the first preview creates it at 0 and returns
        // 1.
        QVERIFY(number.setGenerator(seriesGenerator(SeriesKind::Consignments, 5)));
        QCOMPARE(number.preview(), qint64(1)); // missing: created on the fly
        QVERIFY(generatorExists(QStringLiteral("GEN_SPE_RADA_ZASILEK_CISLO_5")));
        // The queued answer goes to the confirmation dialog, and setCounter reports success only
        // when that answer is Yes.
        dialogs().queueAnswer(answer);
        QCOMPARE(number.setCounter(40), answer == BtnYes);
        // The last message shown must be the confirmation, with the requested value 40 in its
        // text.
        QCOMPARE(dialogs().shown().last().message, QStringLiteral("Opravdu si přejete změnit počítadlo pořadových čísel na hodnotu 40?"));
        QCOMPARE(number.preview(), next);
    }

    // Editing a series changes the record only: its counter stays as it is, and one that is
    // missing is not created by the edit.
    void editingLeavesTheCounterAlone()
    {
        const qint64 id = newIssuedSeries(QStringLiteral("Faktury"), QStringLiteral("FV"), QStringLiteral("5"));
        const QString counter = seriesGenerator(SeriesKind::IssuedInvoices, id);
        // The counter is moved to 17 directly, so any reset or recreation caused by the edit would
        // show in the value read afterwards.
        db().executeImmediate(QStringLiteral("set generator %1 to 17").arg(counter));
        auto* list = test::showList<TaFVRadyForm>();
        // Selecting the first row makes EditExecute open the editor on the series just created.
        setGridCurrentRow(list->Grid(), 0);
        list->EditExecute();
        settle();
        TSabEdit* editor = list->lastEditor();
        QCOMPARE(editor->windowTitle(), QStringLiteral("Řady faktur vydaných -oprava záznamu"));
        auto* active = editor->findChild<QCheckBox*>(QStringLiteral("cbAKTIVNI"));
        // Clicking the check box clears the active flag, which is stored as F.
        active->click();
        QVERIFY(editor->Zapsat());
        QCOMPARE(stored(QStringLiteral("select AKTIVNI from FAKT_VYDANE_RADY")).toString(), QStringLiteral("F"));
        QCOMPARE(generatorValue(counter), qint64(17));

        // With the generator dropped, the second save must still succeed and must not create it
        // again.
        db().executeImmediate(QStringLiteral("drop generator %1").arg(counter));
        list->EditExecute();
        settle();
        editor = list->lastEditor();
        editor->findChild<QLineEdit*>(QStringLiteral("edPOPIS"))->setText(QStringLiteral("Faktury tuzemské"));
        QVERIFY(editor->Zapsat());
        QVERIFY(!generatorExists(counter));
    }

    // Each value of an invoice series is checked with its own message, in both editors.
    void invoiceSeriesEditor_data()
    {
        QTest::addColumn<bool>("received");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("message");
        // Each field has its own message: empty description, empty mask, empty digit count, and a
        // count outside 1 to 18. The last row is a valid received-invoice series and expects no
        // message.
        QTest::newRow("no description") << false << ""
                                        << "FV"
                                        << "5"
                                        << "Popis řady musí být zadán.";
        QTest::newRow("no mask") << false << "Faktury"
                                 << ""
                                 << "5"
                                 << "Maska řady musí být zadána.";
        QTest::newRow("no digits") << true << "Přijaté"
                                   << "FP"
                                   << ""
                                   << "Počet číslic pro číslování musí být zadán.";
        QTest::newRow("zero digits") << true << "Přijaté"
                                     << "FP"
                                     << "0"
                                     << "Počet číslic pro číslování musí být 1 až 18.";
        QTest::newRow("received saved") << true << "Přijaté"
                                        << "FP"
                                        << "6"
                                        << "";
    }
    void invoiceSeriesEditor()
    {
        QFETCH(bool, received);
        QFETCH(QString, description);
        QFETCH(QString, mask);
        QFETCH(QString, digits);
        QFETCH(QString, message);
        // Both list forms are used through their common TSabCiselnik base, so the rest of the slot
        // is the same for either kind.
        TSabCiselnik* list = received ? static_cast<TSabCiselnik*>(test::showList<TaFPRadyForm>()) : test::showList<TaFVRadyForm>();
        list->InsertExecute();
        settle();
        TSabEdit* editor = list->lastEditor();
        QCOMPARE(editor->windowTitle(),
                 received ? QStringLiteral("Řady faktur přijatých -nový záznam") : QStringLiteral("Řady faktur vydaných -nový záznam"));
        // The new-record editor must open with focus on the description field.
        QCOMPARE(QApplication::focusWidget(), editor->findChild<QLineEdit*>(QStringLiteral("edPOPIS")));
        test::typeText(editor->findChild<QLineEdit*>(QStringLiteral("edPOPIS")), description);
        test::typeText(editor->findChild<QLineEdit*>(QStringLiteral("edMASKA")), mask);
        test::typeText(editor->findChild<QLineEdit*>(QStringLiteral("edDELKA_CISLIC")), digits);
        const QString relation = received ? QStringLiteral("FAKT_PRIJATE_RADY") : QStringLiteral("FAKT_VYDANE_RADY");
        // The generator name is taken from the editor's key before saving, so the check below can
        // expect the generator only when the save went through.
        const QString counter =
            seriesGenerator(received ? SeriesKind::ReceivedInvoices : SeriesKind::IssuedInvoices, editor->idRecord.toLongLong());
        const bool saved = editor->Zapsat();
        // An expected message means the save is refused; then no row is stored and no generator is
        // made.
        QCOMPARE(saved, message.isEmpty());
        QCOMPARE(stored(QStringLiteral("select count(*) from ") + relation).toInt(), saved ? 1 : 0);
        QCOMPARE(generatorExists(counter), saved);
        if (!saved) {
            QCOMPARE(dialogs().shown().last().message, message);
            editor->JenProCteni = true;
            editor->close();
        }
    }

    // The forwarding lists in the grid: a new row gets its counter and a cost centre of the current
    // firm; when the counter cannot be made, transports say so and consignments do not, and the
    // row is stored either way. Deleting retires the row and hides it; the counter stays.
    void forwardingSeries_data()
    {
        QTest::addColumn<bool>("transports");
        QTest::addColumn<bool>("counterExists");
        QTest::addColumn<bool>("warned");
        // Only transports whose generator already exists give the warning: creating the generator
        // then fails, and consignments stay silent in the same case. Either way the row is saved
        // and the generator exists afterwards.
        QTest::newRow("consignments") << false << false << false;
        QTest::newRow("consignments, counter exists") << false << true << false;
        QTest::newRow("transports") << true << false << false;
        QTest::newRow("transports, counter exists") << true << true << true;
    }
    void forwardingSeries()
    {
        QFETCH(bool, transports);
        QFETCH(bool, counterExists);
        QFETCH(bool, warned);
        // A second firm with its own cost centre lets the test show that the drop-down lists only
        // the centres of firm 1, the current one.
        db().executeImmediate(QStringLiteral("insert into ALL_FIRMY (ID, CISLO_FIRMY, NAZEV_FIRMY) values (2, 2, 'Cizí firma')"));
        db().executeImmediate(
            QStringLiteral("insert into DOP_STREDISKA (ID, ID_FIRMY, CISLO_STREDISKA, NAZEV_STREDISKA) values (2, 1, '20', 'Spedice')"));
        db().executeImmediate(
            QStringLiteral("insert into DOP_STREDISKA (ID, ID_FIRMY, CISLO_STREDISKA, NAZEV_STREDISKA) values (3, 2, '30', 'Cizí')"));
        const QString relation = transports ? QStringLiteral("SPE_RADY_PREPRAV") : QStringLiteral("SPE_RADY_ZASILEK");
        const SeriesKind kind = transports ? SeriesKind::Transports : SeriesKind::Consignments;
        // The ID the insert will take is predicted as the relation's ID generator plus 1, read
        // without advancing it, so the counter name is known before the row exists. For example, a
        // generator at 0 predicts ID 1.
        const qint64 nextId = stored(QStringLiteral("select gen_id(GEN_%1_ID, 0) + 1 from rdb$database").arg(relation)).toLongLong();
        const QString counter = seriesGenerator(kind, nextId);
        // Creating the generator beforehand makes its creation on save fail.
        if (counterExists)
            db().executeImmediate(QStringLiteral("create generator ") + counter);

        TSabEditCiselnik* list =
            transports ? static_cast<TSabEditCiselnik*>(test::showList<TsRadyPrepravForm>()) : test::showList<TsRadyZasilekForm>();
        auto* series = static_cast<ForwardingSeriesForm*>(list);
        // Each entry pairs a centre ID with a text made of its number and name; centre 3, which
        // belongs to the other firm, is left out.
        QCOMPARE(series->costCentres(),
                 (QList<QPair<QVariant, QString>>{{1, QStringLiteral("1 - Hlavní středisko")}, {2, QStringLiteral("20 - Spedice")}}));
        list->InsertExecute();
        DataGrid* grid = dataGrid(list->Grid());
        QAbstractItemModel* model = grid->view()->model();
        // viewRow converts the grid's current row into a row of the view's model, which the
        // indexes below address.
        const int row = grid->viewRow(gridCurrentRow(list->Grid()));
        QVERIFY(model->setData(model->index(row, grid->model()->columnOfField(QStringLiteral("NAZEV_RADY"))), QStringLiteral("PR")));
        // The cost centre is picked from the drop-down of the cell.
        const QModelIndex centre = model->index(row, grid->model()->columnOfField(QStringLiteral("ID_STREDISKA")));
        grid->view()->setCurrentIndex(centre);
        // Starting an edit on the cell creates its combo box inside the viewport, where it is then
        // found by name.
        grid->view()->edit(centre);
        auto* box = grid->view()->viewport()->findChild<QComboBox*>(QStringLiteral("cbID_STREDISKA"));
        QVERIFY(box);
        // The box holds three entries: one for no centre and the two centres of firm 1.
        QCOMPARE(box->count(), 3); // none and the two of the current firm
        box->setCurrentIndex(box->findText(QStringLiteral("20 - Spedice")));
        // Moving the current index off the cell ends the edit, so the chosen centre is in the row
        // before UlozitZaznam saves it.
        grid->view()->setCurrentIndex(model->index(row, grid->model()->columnOfField(QStringLiteral("NAZEV_RADY"))));
        QVERIFY(list->UlozitZaznam());
        settle();
        // One concatenated value checks the ID, the name, centre 2 and FLAGDEL F together: with ID
        // 1 it reads 1PR/2F.
        QCOMPARE(stored(QStringLiteral("select ID || NAZEV_RADY || '/' || ID_STREDISKA || FLAGDEL from ") + relation).toString(),
                 QStringLiteral("%1PR/2F").arg(nextId));
        QVERIFY(generatorExists(counter));
        QCOMPARE(dialogs().showed(QStringLiteral("Nelze vytvořit generátor pro řadu.")), warned);

        // The counter is set to 9 so the delete can be shown to leave it untouched.
        db().executeImmediate(QStringLiteral("set generator %1 to 9").arg(counter));
        setGridCurrentRow(list->Grid(), 0);
        // The delete asks for confirmation, and Yes is queued as the answer.
        dialogs().queueAnswer(BtnYes);
        list->DeleteExecute();
        // The row is kept with FLAGDEL T and only hidden: the list is empty right after the delete
        // and again after a refresh.
        QCOMPARE(list->IBData()->recordCount(), 0);
        QCOMPARE(stored(QStringLiteral("select FLAGDEL from ") + relation).toString(), QStringLiteral("T"));
        QCOMPARE(generatorValue(counter), qint64(9));
        list->RefreshExecute();
        QCOMPARE(list->IBData()->recordCount(), 0);
    }
};

KVORO_GUI_TEST_MAIN(TstSeries)
#include "tst_series.moc"
