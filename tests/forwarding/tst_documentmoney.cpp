/*
 * Checks that forwarding documents compute money to the thousandth in the same way as the
 * issued-invoice editor, and that the totals an editor shows equal what its save stores. Each test
 * function and data row starts in init with a fixture holding the home currency, VAT rates of 12
 * and 21 %, an invoice series, and consignment and transport series with their generators; cleanup
 * drops all of it. Items are typed into an editor's grid through typeItem and read back from the
 * grid's dataset with perUnit. After Zapsat they are read again from the stored table with
 * storedPerUnit. amount turns every value into a three-decimal string, so shown and stored values
 * compare as text.
 */
#include "app/AppForms.h"
#include "forwarding/TsPrepravyEditForm.h"
#include "forwarding/TsZasilkyEditForm.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/routines/DocumentNumbering.h"
#include "framework/routines/Lookups.h"
#include "framework/settings/IniFile.h"
#include "invoicing/TaFakturyVydaneEditForm.h"
#include "tests/support/EditorTestKit.h"
#include "tests/support/InvoiceFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace kvoro;

// The money of the forwarding documents, counted exactly: an item typed into a consignment or a
// transport stores to the thousandth what the same item stores on an issued invoice, and the
// profit a consignment editor shows is the one the lists show once it is stored.
class TstDocumentMoney : public QObject, protected test::EditorTestKit
{
    Q_OBJECT

private:
    // Built in init on the session's database and released in cleanup before the session ends; it
    // adds the currencies, the VAT rates and the invoice series.
    std::unique_ptr<test::InvoiceFixture> m_fixture;
    // Ids of the rows init inserts: the consignment series, the transport series and the terms
    // row. newConsignment sets the first and the last on each new consignment, and the transport
    // tests set the second.
    qint64 m_consignmentSeries = 0;
    qint64 m_transportSeries = 0;
    qint64 m_terms = 0;

    // A stored amount as its column keeps it: "-0.950".
    QString amount(const QString& sql) const { return toDecimal(stored(sql)).value_or(Decimal()).rescaled(3).toString(); }
    // Same as the overload above, for a value already read; a value toDecimal cannot convert
    // becomes a default Decimal before rescaling, so the result is still a three-decimal string.
    static QString amount(const QVariant& value) { return toDecimal(value).value_or(Decimal()).rescaled(3).toString(); }
    // Reads the grid's current item row in the order the expected lists use: base, VAT, then price
    // with VAT.
    static QStringList perUnit(TMyIBDataSet* items)
    {
        return {amount(items->value(QStringLiteral("CENA_ZAKLAD"))), amount(items->value(QStringLiteral("DPH_CASTKA"))),
                amount(items->value(QStringLiteral("CENA_S_DPH")))};
    }
    // The same three columns, read from a stored table; the query has no where clause, so the
    // check counts on the table holding the one item this test saved.
    QStringList storedPerUnit(const QString& relation) const
    {
        QStringList values;
        for (const char* column : {"CENA_ZAKLAD", "DPH_CASTKA", "CENA_S_DPH"})
            values << amount(QStringLiteral("select %1 from %2").arg(QString::fromLatin1(column), relation));
        return values;
    }

    // One item typed into a document's grid: the percentage, the quantity, then the price.
    static void typeItem(TSabDetailGrid* grid, TMyIBDataSet* items, const QString& column, const QString& price, int percent,
                         const QString& quantity)
    {
        // A new row must exist before its fields are set; the rate and quantity go in before the
        // price column, so whichever price is typed meets both already in place.
        grid->insertRow();
        items->setValue(QStringLiteral("DPH_PROCENTA"), percent);
        items->setValue(QStringLiteral("MNOZSTVI"), quantity.toDouble());
        items->setValue(column, price);
    }

    static QVariant field(TSabEdit* editor, const char* name) { return editor->IBDataEdit()->value(QString::fromLatin1(name)); }
    // Puts the editor's header dataset into edit mode only when it is not already there, so a
    // value can be set on a record that is freshly shown or already being edited.
    static void set(TSabEdit* editor, const char* name, const QVariant& value)
    {
        TMyIBDataSet* data = editor->IBDataEdit();
        if (!data->isEditing())
            data->edit();
        data->setValue(QString::fromLatin1(name), value);
    }

    // Opens an empty consignment editor and gives it the series and terms rows made in init.
    TsZasilkyEditForm* newConsignment()
    {
        auto* editor = new TsZasilkyEditForm;
        editor->ZpravaAktualizace = SPE_ZASILKY_CHANGE;
        show(editor, EditMode::New);
        set(editor, "ID_RADA", m_consignmentSeries);
        set(editor, "ID_DODACI_PODMINKY", m_terms);
        return editor;
    }

private slots:
    // Registers the application's forms once for the whole test case, before any editor is
    // created.
    void initTestCase() { registerApplicationForms(); }

    void init()
    {
        // Every test function and every data row gets its own session and fixture; the VAT rates
        // are valid from 2000, so they apply on today's date.
        QVERIFY(startSession());
        m_fixture = std::make_unique<test::InvoiceFixture>(db());
        m_fixture->homeCurrency();
        m_fixture->addVatRates(QDate(2000, 1, 1), 12, 21);
        // The new invoice series' id goes into the global settings under the FAKTURY_VYDANE
        // section, key RADA.
        const qint64 invoiceSeries = m_fixture->addSeries(QStringLiteral("FV26"), 4, 0);
        FormHost::instance()->globalIni()->writeString(QStringLiteral("FAKTURY_VYDANE"), QStringLiteral("RADA"),
                                                       QString::number(invoiceSeries));
        // One terms row and one series each for consignments and transports; each series also gets
        // a numbering generator, and init fails if one cannot be created.
        exec(QStringLiteral("insert into SPE_DODACI_PODMINKY (NAZEV, POPIS) values ('EXW', 'Ze závodu')"));
        m_terms = lastId(QStringLiteral("SPE_DODACI_PODMINKY"));
        exec(QStringLiteral("insert into SPE_RADY_ZASILEK (NAZEV_RADY, POPIS) values ('ZZK', 'Zásilky')"));
        m_consignmentSeries = lastId(QStringLiteral("SPE_RADY_ZASILEK"));
        QVERIFY(createSeriesGenerator(db(), SeriesKind::Consignments, m_consignmentSeries));
        exec(QStringLiteral("insert into SPE_RADY_PREPRAV (NAZEV_RADY, POPIS) values ('PRE', 'Přepravy')"));
        m_transportSeries = lastId(QStringLiteral("SPE_RADY_PREPRAV"));
        QVERIFY(createSeriesGenerator(db(), SeriesKind::Transports, m_transportSeries));
        // Clears the dialogs that setup raised, so a test's dialog checks see only its own.
        m_dialogs->clear();
    }

    void cleanup()
    {
        // The fixture was made with the session's database, so it is released before the session
        // ends.
        m_fixture.reset();
        endSession();
    }

    // Values where binary floating point goes wrong. "invoiced" is price × quantity, "domestic"
    // that at 2 500 per 100 units of the consignment's currency.
    void itemsStoreWhatTheInvoiceStores_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QStringList>("expected"); // base, VAT, with VAT, per unit
        QTest::addColumn<QString>("invoiced");
        QTest::addColumn<QString>("domestic");
        const QString base = QStringLiteral("CENA_ZAKLAD");
        const QString gross = QStringLiteral("CENA_S_DPH");
        // At 21 %, 1.005 gives VAT of 0.21105, stored as 0.211, and 1.216 with VAT; at 2 500 per
        // 100 the domestic amount is 1.005 × 25 = 25.125.
        QTest::newRow("1.005 at 21 %") << base << "1.005" << 21 << "1" << QStringList{"1.005", "0.211", "1.216"} << "1.005"
                                       << "25.125";
        // 0.95 × 0.21 = 0.1995 lies exactly halfway and is stored as 0.200; the credit-note row
        // below goes to -0.200, away from zero in the same way.
        QTest::newRow("VAT of 0.95 at 21 % is a tie") << base << "0.95" << 21 << "1" << QStringList{"0.950", "0.200", "1.150"} << "0.950"
                                                      << "23.750";
        // Typed with VAT: 0.126 / 1.12 = 0.1125, a tie stored as 0.113, which leaves 0.013 of VAT;
        // the invoiced sum is the base of 0.113, not the typed price.
        QTest::newRow("base of 0.126 with 12 % is a tie")
            << gross << "0.126" << 12 << "1" << QStringList{"0.113", "0.013", "0.126"} << "0.113"
            << "2.825";
        // A quantity of 3 leaves the per-unit values as typed and multiplies only the invoiced
        // sum: 0.300, and 7.500 at the rate.
        QTest::newRow("0.1 × 3") << base << "0.1" << 21 << "3" << QStringList{"0.100", "0.021", "0.121"} << "0.300"
                                 << "7.500";
        QTest::newRow("credit note") << base << "-0.95" << 21 << "1" << QStringList{"-0.950", "-0.200", "-1.150"} << "-0.950"
                                     << "-23.750";
        // Two units of -0.126 with VAT: a per-unit base of -0.113, an invoiced sum of -0.226, and
        // a domestic amount of -0.226 × 25 = -5.650.
        QTest::newRow("credit note from the price with VAT")
            << gross << "-0.126" << 12 << "2" << QStringList{"-0.113", "-0.013", "-0.126"} << "-0.226"
            << "-5.650";
    }

    void itemsStoreWhatTheInvoiceStores()
    {
        QFETCH(QString, column);
        QFETCH(QString, price);
        QFETCH(int, percent);
        QFETCH(QString, quantity);
        QFETCH(QStringList, expected);
        QFETCH(QString, invoiced);
        QFETCH(QString, domestic);

        // The issued-invoice editor is the reference: the same item typed there must give the
        // expected per-unit values. Its header edit is then cancelled and the editor closed.
        auto* invoice = new TaFakturyVydaneEditForm;
        invoice->ZpravaAktualizace = 1237;
        show(invoice, EditMode::New);
        typeItem(invoice->GridPolozky(), invoice->IBDataPolozky(), column, price, percent, quantity);
        QVERIFY(invoice->GridPolozky()->postRow());
        QCOMPARE(perUnit(invoice->IBDataPolozky()), expected);
        invoice->IBDataEdit()->cancel();
        invoice->close();

        // A currency counted per 100 units at 2500, dated ten days before today; it supplies the
        // rate behind the domestic column.
        const qint64 currency =
            m_fixture->addCurrency(QStringLiteral("XYZ"), 100, QStringLiteral("2500"), QDate::currentDate().addDays(-10));
        TsZasilkyEditForm* consignment = newConsignment();
        choose(control<QComboBox>(consignment, QStringLiteral("cbMENA_ID")), currency);
        typeItem(consignment->itemsGrid(), consignment->items(), column, price, percent, quantity);
        QVERIFY(consignment->itemsGrid()->postRow());
        QCOMPARE(perUnit(consignment->items()), expected);
        // The header totals are checked before the save as well, so the editor's own computation
        // and the stored one must both match.
        QCOMPARE(amount(field(consignment, "CASTKA_VALUTY_FAKTUROVANA")), invoiced);
        QCOMPARE(amount(field(consignment, "CASTKA_DOMACI_FAKTUROVANA")), domestic);
        QVERIFY(consignment->Zapsat());
        QCOMPARE(storedPerUnit(QStringLiteral("SPE_ZASILKY_FAKT_POL")), expected);
        QCOMPARE(amount(QStringLiteral("select CASTKA_VALUTY_FAKTUROVANA from SPE_ZASILKY")), invoiced);
        QCOMPARE(amount(QStringLiteral("select CASTKA_DOMACI_FAKTUROVANA from SPE_ZASILKY")), domestic);

        // The transport gets no currency, and only its foreign-currency invoiced total is checked.
        auto* transport = new TsPrepravyEditForm;
        transport->ZpravaAktualizace = SPE_PREPRAVY_CHANGE;
        show(transport, EditMode::New);
        set(transport, "ID_RADA", m_transportSeries);
        typeItem(transport->itemsGrid(), transport->items(), column, price, percent, quantity);
        QVERIFY(transport->itemsGrid()->postRow());
        QCOMPARE(amount(field(transport, "CASTKA_VALUTY_FAKTUROVANA")), invoiced);
        QVERIFY(transport->Zapsat());
        QCOMPARE(storedPerUnit(QStringLiteral("SPE_PREPRAVY_FAKT_POL")), expected);
        QCOMPARE(amount(QStringLiteral("select CASTKA_VALUTY_FAKTUROVANA from SPE_PREPRAVY")), invoiced);
    }

    // Other revenues and costs count in the profit the editor shows, as they do in what the save
    // stores; a rate whose product is a tie of the thousandth rounds alike on both sides.
    void profitShownIsProfitStored_data()
    {
        QTest::addColumn<QString>("rate"); // per 100 units; empty: the home currency
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("revenues");
        QTest::addColumn<QString>("costs");
        QTest::addColumn<QString>("profit");
        // Home currency: 1000 plus the other revenue of 150.5 gives 1150.500, and 1150.500 less
        // 40.250 of costs gives 1110.250.
        QTest::newRow("other revenues and costs") << ""
                                                  << "1000"
                                                  << "1150.500"
                                                  << "40.250"
                                                  << "1110.250";
        // The test body looks for this tag and inserts no other revenue or cost, so every total
        // comes from the price alone.
        QTest::newRow("only the price") << ""
                                        << "1000"
                                        << "1000.000"
                                        << "0.000"
                                        << "1000.000";
        // At 50 per 100, the price 1,001, typed with a decimal comma, converts to 0.5005, a tie
        // stored as 0.501. With the 150.5 revenue that makes 151.001, and less 40.25 a profit of
        // 110.751.
        QTest::newRow("a product that is a tie") << "50"
                                                 << "1,001"
                                                 << "151.001"
                                                 << "40.250"
                                                 << "110.751";
    }

    void profitShownIsProfitStored()
    {
        QFETCH(QString, rate);
        QFETCH(QString, price);
        QFETCH(QString, revenues);
        QFETCH(QString, costs);
        QFETCH(QString, profit);
        // An empty rate means no currency is added and the editor keeps the one it starts with.
        const qint64 currency =
            rate.isEmpty() ? 0 : m_fixture->addCurrency(QStringLiteral("XYZ"), 100, rate, QDate::currentDate().addDays(-10));
        TsZasilkyEditForm* editor = newConsignment();
        if (currency)
            choose(control<QComboBox>(editor, QStringLiteral("cbMENA_ID")), currency);
        // The consignment is first saved empty to get an id, so the other revenue and cost rows
        // can point to it before it is reopened.
        QVERIFY(editor->Zapsat());
        const qint64 id = lastId(QStringLiteral("SPE_ZASILKY"));
        editor->close();
        // The data tag, not a column, decides whether the other rows are added, so renaming that
        // row changes what the test does.
        if (QTest::currentDataTag() != QByteArray("only the price")) {
            exec(QStringLiteral("insert into SPE_ZASILKY_OST_VYNOSY (ID, ID_ZASILKY, CISLO_RADKU, POPIS, CASTKA_DOMACI) values "
                                "(gen_id(GEN_SPE_ZASILKY_OST_VYNOSY_ID, 1), %1, 1, 'Skladné', 150.5)")
                     .arg(id));
            exec(QStringLiteral("insert into SPE_ZASILKY_OST_NAKLADY (ID, ID_ZASILKY, CISLO_RADKU, POPIS, CASTKA_DOMACI) values "
                                "(gen_id(GEN_SPE_ZASILKY_OST_NAKLADY_ID, 1), %1, 1, 'Clo', 40.25)")
                     .arg(id));
        }

        // A new editor reopens the saved consignment, so it loads the rows inserted directly into
        // the database.
        editor = new TsZasilkyEditForm;
        editor->ZpravaAktualizace = SPE_ZASILKY_CHANGE;
        show(editor, EditMode::Edit, id);
        // The price is typed as a user types it, and the totals are read right after, before any
        // save.
        type(control(editor, QStringLiteral("edCASTKA_VALUTY")), price);
        const QStringList shown = {amount(field(editor, "CELKEM_VYNOSY")), amount(field(editor, "CELKEM_NAKLADY")),
                                   amount(field(editor, "CELKEM_ZISK"))};
        // The extra parentheses keep the braced list a single macro argument.
        QCOMPARE(shown, (QStringList{revenues, costs, profit}));
        QVERIFY(editor->Zapsat());
        // Reads back this consignment's row by its id; the empty save and the later one both wrote
        // to that same row.
        const QString where = QStringLiteral(" from SPE_ZASILKY where ID = %1").arg(id);
        QCOMPARE(
            (QStringList{amount(QStringLiteral("select CELKEM_VYNOSY") + where), amount(QStringLiteral("select CELKEM_NAKLADY") + where),
                         amount(QStringLiteral("select CELKEM_ZISK") + where)}),
            shown);
    }

    // A transport's cost is its invoiced price at its rate: a product that is a tie of the
    // thousandth is the same before and after the save. The price is typed key by key into a box
    // that the finance fields must not write back while it is typed.
    void transportProfitShownIsProfitStored()
    {
        // The same tie as in the profit test: 1,001 at 50 per 100 is 0.5005, shown and stored as
        // 0.501 of cost and -0.501 of profit, with no revenue.
        const qint64 currency = m_fixture->addCurrency(QStringLiteral("XYZ"), 100, QStringLiteral("50"), QDate::currentDate().addDays(-10));
        auto* transport = new TsPrepravyEditForm;
        transport->ZpravaAktualizace = SPE_PREPRAVY_CHANGE;
        show(transport, EditMode::New);
        set(transport, "ID_RADA", m_transportSeries);
        choose(control<QComboBox>(transport, QStringLiteral("cbMENA_ID")), currency);
        type(control(transport, QStringLiteral("edCASTKA_VALUTY")), QStringLiteral("1,001"));
        const QStringList shown = {amount(field(transport, "CELKEM_VYNOSY")), amount(field(transport, "CELKEM_NAKLADY")),
                                   amount(field(transport, "CELKEM_ZISK"))};
        QCOMPARE(shown, (QStringList{QStringLiteral("0.000"), QStringLiteral("0.501"), QStringLiteral("-0.501")}));
        QVERIFY(transport->Zapsat());
        QCOMPARE((QStringList{amount(QStringLiteral("select CELKEM_VYNOSY from SPE_PREPRAVY")),
                              amount(QStringLiteral("select CELKEM_NAKLADY from SPE_PREPRAVY")),
                              amount(QStringLiteral("select CELKEM_ZISK from SPE_PREPRAVY"))}),
                 shown);
    }
};

KVORO_GUI_TEST_MAIN(TstDocumentMoney)
#include "tst_documentmoney.moc"
