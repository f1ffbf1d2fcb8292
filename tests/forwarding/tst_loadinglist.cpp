/*
 * Drives the transport and consignment editors against a test database and checks both what they
 * show and what a second connection reads as committed. Helpers seed consignments and transports
 * straight through SQL, open editors with their change message set, and read grid columns back as
 * comparable strings. Each test starts a session in init, whose seeded currency, VAT rates,
 * delivery terms and two numbering series the helpers use by ID. Every test ends by saving through
 * Zapsat and comparing stored totals or link counts with what the editors showed.
 */
#include "app/AppForms.h"
#include "forwarding/ConsignmentLinksPage.h"
#include "forwarding/LoadingListPage.h"
#include "forwarding/TransportLinksPage.h"
#include "forwarding/TsPrepravyEditForm.h"
#include "forwarding/TsZasilkyEditForm.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/grid/GridModel.h"
#include "framework/routines/DocumentNumbering.h"
#include "tests/support/EditorTestKit.h"

#include <QAction>
#include <QTabWidget>
#include <QTest>

using namespace kvoro;

// The loading list of the transport editor: consignments dropped or picked onto it, the cost
// spread by weight, one save of the transport with its links, and the editors opened from each
// other, where a shared link is stored once, by the editor that opened the other.
class TstLoadingList : public QObject, protected test::EditorTestKit
{
    Q_OBJECT

    qint64 m_transportSeries = 0;
    qint64 m_series = 0;
    qint64 m_terms = 0;

    // Reads through a second connection opened with the session's parameters, so the value
    // reflects only committed data. That is how the tests tell a real save apart from rows that
    // merely sit in an editor.
    qint64 committed(const QString& sql)
    {
        FbDatabase other;
        other.connect(db().params());
        return other.selectValue(sql).toLongLong();
    }
    // Seeds a consignment in the ZZK series with one goods row holding the weight and one invoice
    // item holding the revenue, then runs the recalculation procedure on it. The number in the
    // series is cut from the text from its fifth character on: "ZZK/00002" gives 2.
    qint64 addConsignment(const QString& number, const QString& brutto, const QString& revenue)
    {
        exec(QStringLiteral(
                 "insert into SPE_ZASILKY (ID_FIRMY, ID_STREDISKA, ID_RADA, RADA, CISLO_V_RADE, ROK, CISLO_ZASILKY, DATUM_OBJEDNANI, "
                 "ID_DODACI_PODMINKY, ZADAL, KURZ_SKUTECNY, KURZ_ZADAVANY, NAKLADKA_MESTO, VYKLADKA_MESTO) values (1, 1, %1, "
                 "'ZZK', cast(substring('%2' from 5) as integer), 2026, '%2', current_date, %3, 'SYSDBA', 1, 1, 'Brno', 'Linz')")
                 .arg(m_series)
                 .arg(number)
                 .arg(m_terms));
        // Read right after the consignment insert and before any other SPE_ZASILKY row is added,
        // so it is this consignment's ID.
        const qint64 id = lastId(QStringLiteral("SPE_ZASILKY"));
        exec(QStringLiteral("insert into SPE_ZASILKY_ZBOZI (ID_ZASILKY, CISLO_RADKU, DRUH_ZBOZI, BRUTTO) values (%1, 1, 'Palety', %2)")
                 .arg(id)
                 .arg(brutto));
        exec(QStringLiteral(
                 "insert into SPE_ZASILKY_FAKT_POL (ID_ZASILKY, POPIS, CENA_ZAKLAD, MNOZSTVI, FLAG) values (%1, 'Doprava', %2, 1, "
                 "'C')")
                 .arg(id)
                 .arg(revenue));
        // Runs only once both child rows exist, so what the procedure derives from them is in
        // place before any editor opens the consignment.
        exec(QStringLiteral("execute procedure SPE_ZASILKA_RECALC(%1)").arg(id));
        return id;
    }
    // Seeds one transport with the fixed number PRE/00090 (90 in the series) and one invoice item
    // holding its cost, then runs the transport's recalculation procedure. The child-consignment
    // test expects that number on its mirror row.
    qint64 addTransport(const QString& cost)
    {
        exec(QStringLiteral(
                 "insert into SPE_PREPRAVY (ID_FIRMY, ID_STREDISKA, ID_RADA, RADA, CISLO_V_RADE, CISLO_PREPRAVY, DATUM_DOHODY, ROK, "
                 "ZADAL, KURZ_SKUTECNY, KURZ_ZADAVANY) values (1, 1, %1, 'PRE', 90, 'PRE/00090', current_date, 2026, 'SYSDBA', 1, "
                 "1)")
                 .arg(m_transportSeries));
        const qint64 id = lastId(QStringLiteral("SPE_PREPRAVY"));
        exec(QStringLiteral(
                 "insert into SPE_PREPRAVY_FAKT_POL (ID_PREPRAVY, POPIS, CENA_ZAKLAD, MNOZSTVI, FLAG) values (%1, 'Doprava', %2, 1, "
                 "'C')")
                 .arg(id)
                 .arg(cost));
        exec(QStringLiteral("execute procedure SPE_PREPRAVA_RECALC(%1)").arg(id));
        return id;
    }
    // The change message is set before show opens the editor in the given mode. A new transport
    // also gets the transport series created in init.
    TsPrepravyEditForm* openTransport(EditMode mode, qint64 id = -1)
    {
        auto* editor = new TsPrepravyEditForm;
        editor->ZpravaAktualizace = SPE_PREPRAVY_CHANGE;
        show(editor, mode, id);
        if (mode == EditMode::New)
            editor->setValue(QStringLiteral("ID_RADA"), m_transportSeries);
        return editor;
    }
    // Opens an existing consignment for editing, with its change message set the same way.
    TsZasilkyEditForm* openConsignment(qint64 id)
    {
        auto* editor = new TsZasilkyEditForm;
        editor->ZpravaAktualizace = SPE_ZASILKY_CHANGE;
        return show(editor, EditMode::Edit, id);
    }
    // Null when the editor's loading list is not a LoadingListPage.
    static ConsignmentLinksPage* loading(TsPrepravyEditForm* editor)
    {
        auto* page = qobject_cast<LoadingListPage*>(editor->loadingList());
        return page ? page->links() : nullptr;
    }
    // Formats each row's value of one field with three decimals, so amounts compare as strings
    // such as "250.000".
    static QStringList column(TMyIBDataSet* rows, const char* field)
    {
        QStringList values;
        const int f = rows->fieldIndex(QString::fromLatin1(field));
        for (int row = 0; row < rows->recordCount(); ++row)
            values << QString::number(num(rows->valueAt(row, f)), 'f', 3);
        return values;
    }
    // Joins each row's text with '|': two rows flagged T and F give "T|F".
    static QString texts(TMyIBDataSet* rows, const char* field)
    {
        QStringList values;
        const int f = rows->fieldIndex(QString::fromLatin1(field));
        for (int row = 0; row < rows->recordCount(); ++row)
            values << rows->valueAt(row, f).toString();
        return values.join(QLatin1Char('|'));
    }
    // Types into one cell the way the grid would. The row is made current, and the text goes in
    // through the model at the index built from viewRow(row) and the field's column. postRow then
    // writes the edit into the dataset. The first test checks the respread on the other rows right
    // after this call.
    static void typeCell(ConsignmentLinksPage* page, int row, const char* field, const QString& text)
    {
        page->grid()->grid()->setCurrentRow(row, true);
        GridModel* model = page->grid()->grid()->model();
        model->setData(model->index(page->grid()->grid()->viewRow(row), model->columnOfField(QString::fromLatin1(field))), text,
                       Qt::EditRole);
        page->grid()->postRow();
    }

private slots:
    void initTestCase() { registerApplicationForms(); }
    // Each test gets a new session and the shared rows its helpers rely on, with their IDs kept in
    // the members. The dialog log is cleared last, so later checks see only messages shown by the
    // test body.
    void init()
    {
        QVERIFY(startSession());
        exec(QStringLiteral("insert into ALL_MENY (ZKRATKA_MENY, TUZEMSKA_MENA, MNOZSTVI_MENY) values ('CZK', 'T', 1)"));
        exec(QStringLiteral("insert into ALL_SAZBY_DPH (PLATNOST_OD, SAZBA_0, SAZBA_1, SAZBA_2) values ('2000-01-01', 0, 12, 21)"));
        exec(QStringLiteral("insert into SPE_RADY_PREPRAV (NAZEV_RADY, POPIS) values ('PRE', 'Přepravy')"));
        m_transportSeries = lastId(QStringLiteral("SPE_RADY_PREPRAV"));
        // The generator is created from the series ID read just before, so the two must stay in
        // this order.
        QVERIFY(createSeriesGenerator(db(), SeriesKind::Transports, m_transportSeries));
        exec(QStringLiteral("insert into SPE_DODACI_PODMINKY (NAZEV, POPIS) values ('EXW', 'Ze závodu')"));
        m_terms = lastId(QStringLiteral("SPE_DODACI_PODMINKY"));
        exec(QStringLiteral("insert into SPE_RADY_ZASILEK (NAZEV_RADY, POPIS) values ('ZZK', 'Zásilky')"));
        m_series = lastId(QStringLiteral("SPE_RADY_ZASILEK"));
        QVERIFY(createSeriesGenerator(db(), SeriesKind::Consignments, m_series));
        m_dialogs->clear();
    }
    // Ends the session opened in init, whether the test passed or not.
    void cleanup() { endSession(); }

    // Two consignments dropped on a new transport costing 1 000: 250 and 750 by weight, a typed
    // 400 leaves 600 for the other, the button spreads all again; the transport earns the
    // consignments' revenues. After the save the stored totals of the transport and of both
    // consignments are what the editors showed.
    void costSpreadByWeightAndStored()
    {
        // Weights of 100 and 300 share the cost 1 : 3, and the revenues are 500 and 700. On a cost
        // of 1000 the rows therefore get 250 and 750, the revenues total 1200 and the profit is
        // 1200 - 1000 = 200.
        const qint64 light = addConsignment(QStringLiteral("ZZK/00001"), QStringLiteral("100"), QStringLiteral("500"));
        const qint64 heavy = addConsignment(QStringLiteral("ZZK/00002"), QStringLiteral("300"), QStringLiteral("700"));
        TsPrepravyEditForm* editor = openTransport(EditMode::New);
        editor->setValue(QStringLiteral("CASTKA_VALUTY"), 1000);
        ConsignmentLinksPage* page = loading(editor);
        QVERIFY(page);
        QVERIFY(page->dropConsignments({light, heavy}));
        TMyIBDataSet* rows = page->links();
        QCOMPARE(texts(rows, "CISLO_ZASILKY"), QStringLiteral("ZZK/00001|ZZK/00002"));
        QCOMPARE(column(rows, "NAKLADY_NA_PREPRAVU"), (QStringList{"250.000", "750.000"}));
        QCOMPARE(column(rows, "VYNOS_PREPRAVY"), (QStringList{"500.000", "700.000"}));
        QCOMPARE(num(editor->value(QStringLiteral("CELKEM_VYNOSY"))), 1200.0);
        QCOMPARE(num(editor->value(QStringLiteral("CELKEM_ZISK"))), 200.0);

        // A typed 400 on the first row flags it as manual (T), and the rest of the cost, 1000 -
        // 400 = 600, goes to the row that is not flagged.
        typeCell(page, 0, "NAKLADY_NA_PREPRAVU", QStringLiteral("400"));
        QCOMPARE(column(rows, "NAKLADY_NA_PREPRAVU"), (QStringList{"400.000", "600.000"}));
        QCOMPARE(texts(rows, "RUCNI_ZADANI_NAKLADU"), QStringLiteral("T|F"));
        // The spread button clears the manual flag and shares the whole cost by weight again.
        page->findChild<QAction*>(QStringLiteral("BtnRozpocitat"))->trigger();
        QCOMPARE(column(rows, "NAKLADY_NA_PREPRAVU"), (QStringList{"250.000", "750.000"}));
        QCOMPARE(texts(rows, "RUCNI_ZADANI_NAKLADU"), QStringLiteral("F|F"));
        // The price goes up; the spread follows it.
        editor->setValue(QStringLiteral("CASTKA_VALUTY"), 1200);
        // 300 and 900 are 1200 split 1 : 3. Costs now equal revenues, so the shown profit is 0.
        QCOMPARE(column(rows, "NAKLADY_NA_PREPRAVU"), (QStringList{"300.000", "900.000"}));
        const QStringList shown{QString::number(num(editor->value(QStringLiteral("CELKEM_VYNOSY"))), 'f', 3),
                                QString::number(num(editor->value(QStringLiteral("CELKEM_NAKLADY"))), 'f', 3),
                                QString::number(num(editor->value(QStringLiteral("CELKEM_ZISK"))), 'f', 3)};
        QCOMPARE(shown, (QStringList{"1200.000", "1200.000", "0.000"}));

        // One save stores the transport together with both link rows, which the second connection
        // then counts.
        QVERIFY(editor->Zapsat());
        QCOMPARE(committed(QStringLiteral("select count(*) from SPE_VAZEBNI_ZAS_PRE")), 2);
        const QVariant transport = editor->value(QStringLiteral("ID"));
        // The stored totals, joined by the database with '|', must read exactly
        // "1200.000|1200.000|0.000", the shown values formatted to three decimals.
        QCOMPARE(
            stored(QStringLiteral("select CELKEM_VYNOSY || '|' || CELKEM_NAKLADY || '|' || CELKEM_ZISK from SPE_PREPRAVY where ID = %1")
                       .arg(transport.toLongLong()))
                .toString(),
            shown.join(QLatin1Char('|')));
        // The light consignment carries a quarter of 1200, i.e. 300. The heavy one has revenue 700
        // and cost 900, so its profit is -200.
        QCOMPARE(num(stored(QStringLiteral("select CELKEM_NAKLADY from SPE_ZASILKY where ID = %1").arg(light))), 300.0);
        QCOMPARE(num(stored(QStringLiteral("select CELKEM_ZISK from SPE_ZASILKY where ID = %1").arg(heavy))), -200.0);
        // The consignment editor shows the same.
        editor->close();
        TsZasilkyEditForm* consignment = openConsignment(heavy);
        // Opened fresh after the transport editor closed, the consignment editor reads its one
        // link row with the 900 share from the database.
        QCOMPARE(column(consignment->transportLinks()->links(), "NAKLADY_NA_PREPRAVU"), QStringList{"900.000"});
        QCOMPARE(num(consignment->IBDataEdit()->value(QStringLiteral("CELKEM_ZISK"))), -200.0);
        consignment->close();
    }

    // A consignment twice on one transport is refused by the procedure: "Nelze uložit seznam
    // zásilek." with the page in front, and no part of the transport is committed.
    void refusedLinkCommitsNothing()
    {
        const qint64 consignment = addConsignment(QStringLiteral("ZZK/00001"), QStringLiteral("100"), QStringLiteral("500"));
        TsPrepravyEditForm* editor = openTransport(EditMode::New);
        editor->pages()->setCurrentIndex(editor->pages()->count() - 1);
        // Both adds succeed on the page. The duplicate is only refused when the save reaches the
        // procedure.
        QVERIFY(loading(editor)->addOther(consignment));
        QVERIFY(loading(editor)->addOther(consignment));
        QVERIFY(!editor->Zapsat());
        QVERIFY(m_dialogs->showed(QStringLiteral("Nelze uložit seznam zásilek.")));
        QCOMPARE(editor->pages()->currentWidget(), static_cast<QWidget*>(editor->loadingList()));
        // Neither the transport nor any link is visible to the second connection, so the transport
        // row was not committed on its own.
        QCOMPARE(committed(QStringLiteral("select count(*) from SPE_PREPRAVY")), 0);
        QCOMPARE(committed(QStringLiteral("select count(*) from SPE_VAZEBNI_ZAS_PRE")), 0);
        editor->close();
    }

    // A transport founded from a consignment editor carries that consignment as a mirror: its
    // save stores the transport but not the link, which goes back to the consignment editor and
    // is stored once, with the consignment.
    void linkOfAChildTransportIsStoredByTheConsignment()
    {
        const qint64 id = addConsignment(QStringLiteral("ZZK/00001"), QStringLiteral("100"), QStringLiteral("500"));
        TsZasilkyEditForm* consignment = openConsignment(id);
        // A null ID asks the consignment's link page to start a new transport, which is opened
        // with the consignment editor as its parent.
        auto* transport = qobject_cast<TsPrepravyEditForm*>(consignment->transportLinks()->openTransport(QVariant()));
        QVERIFY(transport);
        // Lets pending events run so the new editor has filled its mirror row before it is
        // inspected.
        settle();
        QCOMPARE(transport->parentEditor(), static_cast<QWidget*>(consignment));
        TMyIBDataSet* mirror = loading(transport)->links();
        QCOMPARE(mirror->recordCount(), 1);
        // The mirror row is flagged T in NEUKLADAT and carries the number and loading city seeded
        // by addConsignment.
        QCOMPARE(texts(mirror, "NEUKLADAT"), QStringLiteral("T"));
        QCOMPARE(texts(mirror, "CISLO_ZASILKY"), QStringLiteral("ZZK/00001"));
        QCOMPARE(texts(mirror, "NAKLADKA_MESTO"), QStringLiteral("Brno"));
        transport->setValue(QStringLiteral("ID_RADA"), m_transportSeries);
        // A price of 800 is set so the cost the server later puts on the only consignment can be
        // checked.
        transport->setValue(QStringLiteral("CASTKA_VALUTY"), 800);
        QVERIFY(transport->Zapsat());
        QCOMPARE(committed(QStringLiteral("select count(*) from SPE_PREPRAVY")), 1);
        // One transport is committed but no link row, so the mirror row was skipped by this save.
        QCOMPARE(committed(QStringLiteral("select count(*) from SPE_VAZEBNI_ZAS_PRE")), 0);
        // The link arrives in the consignment editor's grid pointing at the stored transport's ID
        // and number. It is no longer flagged T, so the consignment's save is the one that stores
        // it.
        TMyIBDataSet* legs = consignment->transportLinks()->links();
        QCOMPARE(legs->recordCount(), 1);
        QCOMPARE(legs->value(QStringLiteral("ID_PREPRAVA")), transport->value(QStringLiteral("ID")));
        QCOMPARE(texts(legs, "CISLO_PREPRAVY"), transport->value(QStringLiteral("CISLO_PREPRAVY")).toString());
        QVERIFY(texts(legs, "NEUKLADAT") != QStringLiteral("T"));
        QVERIFY(consignment->Zapsat());
        QCOMPARE(committed(QStringLiteral("select count(*) from SPE_VAZEBNI_ZAS_PRE")), 1);
        // The server spread the transport's cost onto it.
        QCOMPARE(num(stored(QStringLiteral("select CELKEM_NAKLADY from SPE_ZASILKY where ID = %1").arg(id))), 800.0);
        transport->close();
        consignment->close();
    }

    // The other way round: a consignment founded from a transport editor is stored without the
    // link, which the transport stores once at its save.
    void linkOfAChildConsignmentIsStoredByTheTransport()
    {
        // A stored transport costing 600 that the new consignment will be linked to.
        const qint64 id = addTransport(QStringLiteral("600"));
        TsPrepravyEditForm* transport = openTransport(EditMode::Edit, id);
        // A null ID asks the loading list to start a new consignment, opened as a child of the
        // transport editor.
        auto* consignment = qobject_cast<TsZasilkyEditForm*>(loading(transport)->openConsignment(QVariant()));
        QVERIFY(consignment);
        settle();
        TMyIBDataSet* mirror = consignment->transportLinks()->links();
        QCOMPARE(mirror->recordCount(), 1);
        // The mirror row in the new consignment is flagged T and shows the seeded transport's
        // fixed number.
        QCOMPARE(texts(mirror, "NEUKLADAT"), QStringLiteral("T"));
        QCOMPARE(texts(mirror, "CISLO_PREPRAVY"), QStringLiteral("PRE/00090"));
        TMyIBDataSet* data = consignment->IBDataEdit();
        // Values below are set on a record in edit state; edit() is only called when the dataset
        // is not already editing.
        if (!data->isEditing())
            data->edit();
        // The consignment series and delivery terms created in init are filled in before the save.
        data->setValue(QStringLiteral("ID_RADA"), m_series);
        data->setValue(QStringLiteral("ID_DODACI_PODMINKY"), m_terms);
        QVERIFY(consignment->Zapsat());
        QCOMPARE(committed(QStringLiteral("select count(*) from SPE_ZASILKY")), 1);
        // The consignment is committed but no link row, because the mirror was skipped.
        QCOMPARE(committed(QStringLiteral("select count(*) from SPE_VAZEBNI_ZAS_PRE")), 0);
        TMyIBDataSet* rows = loading(transport)->links();
        QCOMPARE(rows->recordCount(), 1);
        QCOMPARE(rows->value(QStringLiteral("ID_ZASILKA")), data->value(QStringLiteral("ID")));
        QCOMPARE(texts(rows, "CISLO_ZASILKY"), data->value(QStringLiteral("CISLO_ZASILKY")).toString());
        // As the only consignment on the transport, it carries the whole cost of 600.
        QCOMPARE(column(rows, "NAKLADY_NA_PREPRAVU"), QStringList{"600.000"});
        QVERIFY(transport->Zapsat());
        // The transport's save stores the returned link, so the second connection now counts one
        // link row.
        QCOMPARE(committed(QStringLiteral("select count(*) from SPE_VAZEBNI_ZAS_PRE")), 1);
        consignment->close();
        transport->close();
    }
};

KVORO_GUI_TEST_MAIN(TstLoadingList)
#include "tst_loadinglist.moc"
