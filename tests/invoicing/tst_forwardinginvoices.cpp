/*
 * Drives the invoice editors, the consignment and transport lists and their invoice panels through
 * whole user paths, checking both the widgets' data sets and what the database stores. Each test
 * slot runs in its own journal session: init seeds the home currency, VAT rates 12 and 21, an
 * issued series named in the global ini and two euro rates, and cleanup releases the invoice
 * fixture before the session ends. Helpers build consignments and transports with their invoicing
 * lines, find visible top-level windows by object name, inspect the recorded dialogs and locate
 * rows by a field value. Answers to dialogs are queued on m_dialogs before the call that asks, and
 * settle() lets queued events run before a window opened by an action is looked up.
 */
#include "app/AppForms.h"
#include "forwarding/TsPrepravyForm.h"
#include "forwarding/TsZasilkyForm.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/DetailPanels.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/HostedList.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/grid/DataGrid.h"
#include "framework/grid/GridModel.h"
#include "framework/routines/Lookups.h"
#include "framework/settings/IniFile.h"
#include "invoicing/ForwardingInvoicesList.h"
#include "invoicing/InvoicePaymentsForm.h"
#include "invoicing/ItemDescription.h"
#include "invoicing/PaymentsPanel.h"
#include "invoicing/TaFakturyPrijateEditForm.h"
#include "invoicing/TaFakturyVydaneEditForm.h"
#include "invoicing/TaFakturyVydaneForm.h"
#include "invoicing/TaFakturyZasilekForm.h"
#include "invoicing/TaPopisFaktZasilkyFrm.h"
#include "tests/support/InvoiceFixture.h"
#include "tests/support/JournalTestKit.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

using namespace kvoro;

// Consignments and transports put on issued and received invoices through the invoice editor, the invoices
// panel of the forwarding lists and the description formats, over a database restored from the
// shipped backup.
class TstForwardingInvoices : public QObject, protected test::JournalTestKit
{
    Q_OBJECT

    struct Line
    {
        // Empty text is bound as NULL by addLines, which is what lets a price line be described
        // when it arrives on an invoice.
        QString text;
        // Base price per unit, written to CENA_ZAKLAD; for Z10 below, 1000 at 21 % gives 210 VAT
        // and 1210 with VAT.
        double price;
        double quantity;
        // Matched against the invoice's VAT rates seeded in init, 12 and 21; any other value, such
        // as 15, is reported as soon as the line arrives.
        int percent;
        const char* flag; // "C" the price line, " " a line added by hand
    };

    // Rebuilt in init on the session's database for every test and released in cleanup before the
    // session ends.
    std::unique_ptr<test::InvoiceFixture> m_invoices;
    // Id of the euro created in init; a consignment given it as MENA_ID makes the editor switch
    // the invoice's currency.
    qint64 m_eur = 0;
    // Company set as orderer on every consignment() row, and so expected as recipient or supplier
    // of invoices built from them.
    qint64 m_orderer = 0;
    // Twenty days back: after the listing dated forty days back (rate 24) and before the rate
    // valid from three days back (25.125), so a loading on this date selects 24.
    const QDate m_loading = QDate::currentDate().addDays(-20);

    // Money compared at two places: dec(1260) gives "1260.00". A null or unparseable value falls
    // back to a default Decimal instead of failing.
    static QString dec(const QVariant& value) { return toDecimal(value).value_or(Decimal()).rescaled(2).toString(); }
    // Three places, the precision a received invoice stores, so 175.482 compares as "175.482".
    static QString exact(const QVariant& value) { return toDecimal(value).value_or(Decimal()).rescaled(3).toString(); }
    // Rates compare at three places, so a rate of 24 reads "24.000" and the issue-date rate
    // "25.125".
    static QString rate(const QVariant& value) { return toDecimal(value).value_or(Decimal()).rescaled(3).toString(); }

    // Inserts one invoicing line per element into the given line relation, tied to its owner
    // through the link column. The relation and column names are spliced into the SQL text while
    // every value is bound; an empty list inserts nothing.
    void addLines(const char* relation, const char* link, qint64 id, const QList<Line>& lines)
    {
        for (const Line& line : lines)
            fx().exec(QStringLiteral("insert into %1 (%2, POPIS, CENA_ZAKLAD, MNOZSTVI, DPH_PROCENTA, FLAG) values "
                                     "(:ID, :POPIS, :CENA, :MNOZSTVI, :DPH, :FLAG)")
                          .arg(QString::fromLatin1(relation), QString::fromLatin1(link)),
                      {{QStringLiteral("ID"), id},
                       {QStringLiteral("POPIS"), line.text.isEmpty() ? QVariant() : QVariant(line.text)},
                       {QStringLiteral("CENA"), line.price},
                       {QStringLiteral("MNOZSTVI"), line.quantity},
                       {QStringLiteral("DPH"), line.percent},
                       {QStringLiteral("FLAG"), QString::fromLatin1(line.flag)}});
    }
    // Creates a consignment ordered by m_orderer and then its lines. Extra columns are inserted
    // after the two orderer defaults, so a passed column of the same name replaces them. Returns
    // the new consignment's id.
    qint64 consignment(const QString& number, const QList<Line>& lines, const QVariantMap& columns = {})
    {
        QVariantMap row{{QStringLiteral("OBJEDNAVATEL_ID"), m_orderer},
                        {QStringLiteral("OBJEDNAVATEL_NAZEV_FIRMY"), QStringLiteral("Pekárny Morava a.s.")}};
        for (auto it = columns.begin(); it != columns.end(); ++it)
            row.insert(it.key(), it.value());
        // The lines need the consignment's id, so the consignment row has to exist before addLines
        // runs.
        const qint64 id = fx().addConsignment(number, row);
        addLines("SPE_ZASILKY_FAKT_POL", "ID_ZASILKY", id, lines);
        return id;
    }

    // Opens a new issued-invoice editor with its update message set before it is shown; the window
    // stays open and each test closes it itself.
    TaFakturyVydaneEditForm* openEditor()
    {
        auto* editor = new TaFakturyVydaneEditForm;
        editor->ZpravaAktualizace = FAKT_VYDANE_CHANGE;
        return show(editor);
    }
    // Returns the visible top-level window of the given type whose object name matches, or
    // nullptr. The loop does not stop at a match, so with several matches the last one listed
    // wins.
    template <typename Window>
    static Window* topLevel(const char* name)
    {
        Window* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<Window*>(w); window && window->isVisible() && w->objectName() == QLatin1String(name))
                found = window;
        }
        return found;
    }
    // True when any question dialog recorded since the last clear began with the prefix; messages
    // and warnings of other kinds never count.
    bool asked(const QString& start) const
    {
        for (const ShownDialog& d : m_dialogs->shown()) {
            if (d.kind == DialogKind::Question && d.message.startsWith(start))
                return true;
        }
        return false;
    }
    // Index of the first row whose field equals the value by QVariant equality, or -1 when none
    // does. fetchAll runs first so that rows not yet fetched into the data set are searched too.
    static int rowOf(TMyIBDataSet* data, const char* field, const QVariant& value)
    {
        data->fetchAll();
        for (int row = 0; row < data->recordCount(); ++row) {
            if (data->valueAt(row, data->fieldIndex(QString::fromLatin1(field))) == value)
                return row;
        }
        return -1;
    }

private slots:
    // Registers the application's forms once for the whole run, before any slot opens a list or an
    // editor.
    void initTestCase() { registerApplicationForms(); }

    // Runs before every test slot, so each test starts from the same seeded data whatever the
    // previous one saved.
    void init()
    {
        // Without a session there is no database for the fixture, so the test stops here.
        QVERIFY(startJournalSession());
        m_invoices = std::make_unique<test::InvoiceFixture>(db());
        // Creates the home currency; a new invoice starts in it, and the currency tests compare
        // ID_MENY against it.
        m_invoices->homeCurrency();
        // From this date only 12 and 21 are valid rates, so a line at 15 falls outside them.
        m_invoices->addVatRates(QDate(2024, 1, 1), 12, 21);
        // The tests expect the first invoice of this series to be numbered FV260001 and the second
        // FV260002.
        const qint64 series = m_invoices->addSeries(QStringLiteral("FV26"), 4, 0);
        IniFile* ini = FormHost::instance()->globalIni();
        // The series id is stored as text; tests that need a received series write
        // FAKTURY_PRIJATE/RADA the same way.
        ini->writeString(QStringLiteral("FAKTURY_VYDANE"), QStringLiteral("RADA"), QString::number(series));
        ini->writeString(QStringLiteral("faktury_vydane"), QStringLiteral("zaokrouhlovani"), QStringLiteral("jednotky"));
        // The euro of the issue date, and an older rate that the loading date falls in.
        m_eur = m_invoices->addCurrency(QStringLiteral("EUR"), 1, QStringLiteral("25.125"), QDate::currentDate().addDays(-3));
        // An older rate listing, forty days back; the next insert finds it by max(ID) as the
        // listing just added.
        exec(QStringLiteral("insert into ALL_KURZOVNI_LISTKY (PLATNOST_OD) values ('%1')")
                 .arg(QDate::currentDate().addDays(-40).toString(Qt::ISODate)));
        // Euro at 24 for one unit in that older listing. A consignment loaded on m_loading falls
        // into this listing rather than the one from three days back, so it is converted at 24
        // instead of 25.125.
        exec(QStringLiteral("insert into ALL_KURZY (ID_KURZOVNI_LISTKY, ID_MENY, KURZ_ZADAVANY, MNOZSTVI_MENY, KURZ) values "
                            "((select max(ID) from ALL_KURZOVNI_LISTKY), %1, 24, 1, 24)")
                 .arg(m_eur));
        // The orderer company that every consignment() row points at.
        m_orderer = fx().addCompany(QStringLiteral("Pekárny Morava a.s."), QStringLiteral("PEK"));
        // Dialogs raised while seeding are dropped, so asked() and showed() see only the test's
        // own.
        m_dialogs->clear();
    }

    // The fixture was built on the session's db(), so it is released before the session ends.
    void cleanup()
    {
        m_invoices.reset();
        endJournalSession();
    }

    // A consignment in euro on an empty invoice in crowns: the invoice takes the euro without a
    // question, at the rate of its issue date and then at the rate of the loading date.
    void emptyInvoiceFollowsTheConsignment_data()
    {
        QTest::addColumn<bool>("loadingDate");
        QTest::addColumn<QString>("expectedRate");
        // With a loading date the older listing applies, giving 24.
        QTest::newRow("rate of the loading date") << true << "24.000";
        // Without a loading date the rate valid on the issue date applies, 25.125.
        QTest::newRow("no loading date: rate of the issue date") << false << "25.125";
    }
    // The invoice starts empty in the home currency. Inserting the euro consignment switches
    // ID_MENY and sets both the entered and the actual rate, and asked() confirms that neither the
    // currency question nor the loading-date question was raised.
    void emptyInvoiceFollowsTheConsignment()
    {
        QFETCH(bool, loadingDate);
        QFETCH(QString, expectedRate);
        // In the second data row the loading date is bound as a null QVariant, so the column stays
        // NULL.
        const qint64 id =
            consignment(QStringLiteral("Z1"), {{QString(), 400, 1, 21, "C"}},
                        {{QStringLiteral("MENA_ID"), m_eur}, {QStringLiteral("NAKLADKA_DATUM_OD"), loadingDate ? m_loading : QVariant()}});
        auto* editor = openEditor();
        TMyIBDataSet* data = editor->IBDataEdit();
        QCOMPARE(data->value(QStringLiteral("ID_MENY")).toLongLong(), m_invoices->homeCurrency());
        QVERIFY(editor->VlozitZasilku(id));
        QCOMPARE(data->value(QStringLiteral("ID_MENY")).toLongLong(), m_eur);
        QCOMPARE(rate(data->value(QStringLiteral("KURZ_ZADAVANY"))), expectedRate);
        // KURZ_SKUTECNY is compared as a number because it is not rescaled; "24.000" reads as 24.
        QCOMPARE(data->value(QStringLiteral("KURZ_SKUTECNY")).toDouble(), expectedRate.toDouble());
        QVERIFY(!asked(QStringLiteral("Zásilka")));
        QVERIFY(!asked(QStringLiteral("Pro zásilku")));
        editor->close();
    }

    // On an invoice with items another currency is asked for first: "Ne" changes nothing; "Ano"
    // switches the currency, and the rate of the loading date is asked for too.
    void invoiceWithItemsAsksFirst()
    {
        // The consignment's only line is a hand line with its own text, so no description is built
        // for it.
        const qint64 id = consignment(QStringLiteral("Z2"), {{QStringLiteral("Přeprava"), 300, 1, 21, " "}},
                                      {{QStringLiteral("MENA_ID"), m_eur}, {QStringLiteral("NAKLADKA_DATUM_OD"), m_loading}});
        auto* editor = openEditor();
        TMyIBDataSet* data = editor->IBDataEdit();
        TMyIBDataSet* rows = editor->IBDataPolozky();
        // A hand item is posted first so the invoice is no longer empty; that is the case in which
        // the editor asks before switching currency.
        editor->GridPolozky()->insertRow();
        rows->setValue(QStringLiteral("POPIS"), QStringLiteral("Skladné"));
        rows->setValue(QStringLiteral("CENA_ZAKLAD"), 100);
        QVERIFY(editor->GridPolozky()->postRow());

        // Answers are queued before the call that raises the dialogs and are consumed in the order
        // asked.
        m_dialogs->queueAnswer(BtnNo);
        // Refusing makes VlozitZasilku return false and leaves everything as it was: one row, the
        // home currency and a rate of 1.000.
        QVERIFY(!editor->VlozitZasilku(id));
        QVERIFY(asked(QStringLiteral("Zásilka Z2 byla objednána v EUR, zatímco měna faktury je CZK.\nPřejete si ji přesto zařadit do "
                                     "faktury a změnit měnu faktury na EUR ?")));
        QCOMPARE(rows->recordCount(), 1);
        QCOMPARE(data->value(QStringLiteral("ID_MENY")).toLongLong(), m_invoices->homeCurrency());
        QCOMPARE(rate(data->value(QStringLiteral("KURZ_ZADAVANY"))), QStringLiteral("1.000"));

        // Yes to the currency switch, then No to the loading-date rate question, so the rate stays
        // at the issue date's 25.125 instead of 24.
        m_dialogs->queueAnswer(BtnYes);
        m_dialogs->queueAnswer(BtnNo);
        QVERIFY(editor->VlozitZasilku(id));
        QVERIFY(asked(QStringLiteral("Pro zásilku Z2 je dle datumu nakládky platný")));
        QCOMPARE(data->value(QStringLiteral("ID_MENY")).toLongLong(), m_eur);
        QCOMPARE(rate(data->value(QStringLiteral("KURZ_ZADAVANY"))), QStringLiteral("25.125"));
        // The consignment's line joins the hand item, giving two rows.
        QCOMPARE(rows->recordCount(), 2);
        editor->close();
    }

    // Two consignments picked at once from their list: every line carries its VAT and its link,
    // the totals run once, the orderer becomes the customer. Saved, the consignment list shows
    // the invoice's number and due date, the consignment takes the state of an issued invoice,
    // and the payment that settles the invoice dates the consignment paid.
    void pickedConsignmentsBecomeItemsAndMarkTheConsignments()
    {
        // A consignment state flagged for issued invoices; saving the invoice moves the
        // consignment into it, as checked on the list below.
        const qint64 state = fx().addState(QStringLiteral("FV"), {{QStringLiteral("PO_FAKT_VYDANE"), QStringLiteral("T")}});
        // Z10 has one price line without text, 1000 × 1 at 21 %; Z11 has a hand line, 25 × 2 at 0
        // %.
        const qint64 first = consignment(QStringLiteral("Z10"), {{QString(), 1000, 1, 21, "C"}});
        const qint64 second = consignment(QStringLiteral("Z11"), {{QString(), 25, 2, 0, " "}});
        auto* editor = openEditor();
        // Counts total recalculations: picking both consignments in one batch must emit it once,
        // not once per line.
        QSignalSpy totals(editor, &TaFakturyVydaneEditForm::totalsRecomputed);
        // Opens the consignment list as a picker; settle lets it appear before topLevel looks for
        // it.
        editor->pickSources(TaFakturyVydaneEditForm::PrenosZasilka);
        settle();
        auto* list = topLevel<TsZasilkyForm>("TsZasilkyForm");
        QVERIFY(list);
        // The picker is open for multiple selection, so selectAll marks both consignments for
        // BtnExportClick to hand back.
        QVERIFY(list->VyberVice);
        dataGrid(list->Grid())->view()->selectAll();
        list->BtnExportClick();
        settle();
        QCOMPARE(totals.count(), 1);

        TMyIBDataSet* data = editor->IBDataEdit();
        TMyIBDataSet* rows = editor->IBDataPolozky();
        QCOMPARE(rows->recordCount(), 2);
        // Items are located by their link rather than by position.
        const int price = rowOf(rows, "ID_ZASILKY", first);
        const int hand = rowOf(rows, "ID_ZASILKY", second);
        QVERIFY(price >= 0 && hand >= 0);
        // Reads a field of an item row by index without moving the data set's current record.
        const auto item = [rows](int row, const char* field) { return rows->valueAt(row, rows->fieldIndex(QString::fromLatin1(field))); };
        // The price line without a text is described; without a format, by the fallback. The hand
        // line keeps its empty text.
        QCOMPARE(item(price, "POPIS").toString(), QStringLiteral("Úhrada zásilky Z10"));
        QCOMPARE(item(hand, "POPIS").toString(), QString());
        QCOMPARE(dec(item(price, "DPH_CASTKA")), QStringLiteral("210.00"));
        QCOMPARE(dec(item(price, "CENA_S_DPH")), QStringLiteral("1210.00"));
        QCOMPARE(item(price, "ID_STREDISKA").toInt(), 1);
        QCOMPARE(dec(data->value(QStringLiteral("DPH_2"))), QStringLiteral("210.00"));
        // Totals: VAT 210 at 21 %, base 50 at 0 % (25 × 2), and a total of 1000 + 210 + 50 = 1260.
        QCOMPARE(dec(data->value(QStringLiteral("ZAKLAD_0"))), QStringLiteral("50.00"));
        QCOMPARE(dec(data->value(QStringLiteral("CENA_CELKEM"))), QStringLiteral("1260.00"));
        // The totals block under the items shows the invoice's hundredths.
        QCOMPARE(editor->findChild<QLabel*>(QStringLiteral("lblCENA_CELKEM"))->text(), QString::fromUtf8("1\u00a0260,00"));
        QCOMPARE(editor->findChild<QLabel*>(QStringLiteral("lblSAZBA_DPH_2"))->text(), QStringLiteral("21 %"));
        // The consignments' orderer becomes the invoice's recipient, with the company name taken
        // over too.
        QCOMPARE(data->value(QStringLiteral("PRIJEMCE_ID_FIRMY")).toLongLong(), m_orderer);
        QCOMPARE(data->value(QStringLiteral("NAZEV_FIRMY")).toString(), QStringLiteral("Pekárny Morava a.s."));

        // Zapsat saves the invoice; being the first of the series, it is numbered FV260001.
        QVERIFY(editor->Zapsat());
        const qint64 invoice = lastId(QStringLiteral("FAKT_VYDANE"));
        // Both items keep their consignment link after the save.
        QCOMPARE(
            stored(
                QStringLiteral("select count(*) from FAKT_VYDANE_POL where ID_FAKTURY_VYDANE = %1 and ID_ZASILKY is not null").arg(invoice))
                .toInt(),
            2);
        const QString doklad = stored(QStringLiteral("select DOKLAD from FAKT_VYDANE where ID = %1").arg(invoice)).toString();
        const QDate due = stored(QStringLiteral("select DATUM_SPLATNOSTI from FAKT_VYDANE where ID = %1").arg(invoice)).toDate();
        QCOMPARE(doklad, QStringLiteral("FV260001"));

        // A freshly opened consignment list shows the marks written on save: the invoice number,
        // the due date, no paid date yet, and the state set up above.
        auto* consignments = test::showList<TsZasilkyForm>();
        TMyIBDataSet* shown = consignments->IBData();
        const int row = rowOf(shown, "ID", first);
        QVERIFY(row >= 0);
        QCOMPARE(shown->valueAt(row, shown->fieldIndex(QStringLiteral("FAKT_VYDANA"))).toString(), doklad);
        QCOMPARE(shown->valueAt(row, shown->fieldIndex(QStringLiteral("DATUM_SPLATNOSTI_FV"))).toDate(), due);
        QVERIFY(shown->valueAt(row, shown->fieldIndex(QStringLiteral("DATUM_UHRAZENI_VYDANE_FAKT"))).isNull());
        QCOMPARE(shown->valueAt(row, shown->fieldIndex(QStringLiteral("ID_STAVY_ZASILEK"))).toLongLong(), state);

        // A part payment leaves the consignment unpaid; the rest dates it.
        const QString paid = QStringLiteral("select DATUM_UHRAZENI_VYDANE_FAKT from SPE_ZASILKY where ID = %1").arg(second);
        // 600 of 1260 is only a part payment, so the paid date stays empty.
        exec(QStringLiteral("insert into FAKT_VYDANE_UHRADY (ID_FAKT_VYDANE, CASTKA, DATUM) values (%1, 600, '2026-03-02')").arg(invoice));
        QVERIFY(stored(paid).isNull());
        // 660 more brings the sum to 1260, so the consignment takes the date of that second
        // payment.
        exec(QStringLiteral("insert into FAKT_VYDANE_UHRADY (ID_FAKT_VYDANE, CASTKA, DATUM) values (%1, 660, '2026-03-09')").arg(invoice));
        QCOMPARE(stored(paid).toDate(), QDate(2026, 3, 9));
        // Taken back, the payment leaves the consignment unpaid again; the invoice deleted, unlinked.
        exec(QStringLiteral("delete from FAKT_VYDANE_UHRADY where CASTKA = 660"));
        QVERIFY(stored(paid).isNull());
        exec(QStringLiteral("delete from FAKT_VYDANE where ID = %1").arg(invoice));
        // Checked on Z10 while the paid date was read on Z11, so the marks hold for both
        // consignments on the invoice.
        QVERIFY(stored(QStringLiteral("select FAKT_VYDANA from SPE_ZASILKY where ID = %1").arg(first)).isNull());
        consignments->close();
    }

    // A transport's lines: the carrier becomes the customer, the price line is described by the
    // transport format, every item links the transport and carries no cost centre.
    void transportMakesItsCarrierTheCustomer()
    {
        // The carrier company; the invoice shows its stored company name, not the shorter
        // DOPRAVCE_NAZEV_FIRMY text given on the transport.
        const qint64 carrier = fx().addCompany(QStringLiteral("Dopravce Novák"), QStringLiteral("NOV"));
        // Transport format: a part for the number, one for the plate and a part labelled 'CMR: '
        // that is shown only when not empty. P5 has nothing for the third part, so the price line
        // reads "Přeprava č. P5, SPZ: 1AB2345" with no trailing separator and no CMR label.
        exec(QStringLiteral("insert into POPIS_FAKT_Z_PREPRAVY (PORADI, FLAG, STATICKY_TEXT, ODDELOVAC, JEN_KDYZ_NENI_PRAZDNY) values "
                            "(1, 'C', 'Přeprava č. ', ', ', 'F')"));
        exec(QStringLiteral("insert into POPIS_FAKT_Z_PREPRAVY (PORADI, FLAG, STATICKY_TEXT, ODDELOVAC, JEN_KDYZ_NENI_PRAZDNY) values "
                            "(2, 'S', 'SPZ: ', ', ', 'T')"));
        exec(QStringLiteral("insert into POPIS_FAKT_Z_PREPRAVY (PORADI, FLAG, STATICKY_TEXT, ODDELOVAC, JEN_KDYZ_NENI_PRAZDNY) values "
                            "(3, 'R', 'CMR: ', '', 'T')"));
        const qint64 transport = fx().addTransport(QStringLiteral("P5"), {{QStringLiteral("DOPRAVCE_ID"), carrier},
                                                                          {QStringLiteral("DOPRAVCE_NAZEV_FIRMY"), QStringLiteral("Novák")},
                                                                          {QStringLiteral("SPZT"), QStringLiteral("1AB2345")}});
        // A price line without text, which the format describes, and a hand line 'Mýto' that keeps
        // its own text.
        addLines("SPE_PREPRAVY_FAKT_POL", "ID_PREPRAVY", transport,
                 {{QString(), 500, 1, 21, "C"}, {QStringLiteral("Mýto"), 100, 1, 21, " "}});
        auto* editor = openEditor();
        // Putting the transport on the invoice makes its carrier the customer.
        QVERIFY(editor->VlozitPrepravu(transport));
        TMyIBDataSet* data = editor->IBDataEdit();
        QCOMPARE(data->value(QStringLiteral("PRIJEMCE_ID_FIRMY")).toLongLong(), carrier);
        QCOMPARE(data->value(QStringLiteral("NAZEV_FIRMY")).toString(), QStringLiteral("Dopravce Novák"));
        TMyIBDataSet* rows = editor->IBDataPolozky();
        QCOMPARE(rows->recordCount(), 2);
        QVERIFY(rowOf(rows, "POPIS", QStringLiteral("Přeprava č. P5, SPZ: 1AB2345")) >= 0);
        QVERIFY(rowOf(rows, "POPIS", QStringLiteral("Mýto")) >= 0);
        // Every item links the transport, and none of them carries a cost centre, unlike
        // consignment items, which get 1.
        for (int row = 0; row < rows->recordCount(); ++row) {
            QCOMPARE(rows->valueAt(row, rows->fieldIndex(QStringLiteral("ID_PREPRAVY"))).toLongLong(), transport);
            QVERIFY(rows->valueAt(row, rows->fieldIndex(QStringLiteral("ID_STREDISKA"))).isNull());
        }
        QVERIFY(editor->Zapsat());
        // After the save the transport carries the invoice's number.
        QCOMPARE(stored(QStringLiteral("select FAKT_VYDANA from SPE_PREPRAVY where ID = %1").arg(transport)).toString(),
                 QStringLiteral("FV260001"));
        editor->close();

        // The transport list's invoices panel lists it by its item links.
        auto* list = test::showList<TsPrepravyForm>();
        // The transport is made current before the panel is shown, so the panel opens on its
        // invoices.
        setGridCurrentRow(list->Grid(), rowOf(list->IBData(), "ID", transport));
        list->detailPanels()->setShown(TsPrepravyForm::PanelFaktury, true);
        auto* panel = qobject_cast<TSabCiselnik*>(list->detailPanels()->content(TsPrepravyForm::PanelFaktury));
        QVERIFY(panel);
        QCOMPARE(panel->objectName(), QStringLiteral("TaFakturyPrepravForm"));
        // The panel's rows are waited for with QTRY_COMPARE rather than read at once.
        QTRY_COMPARE(panel->IBData()->recordCount(), 1);
        QCOMPARE(panel->IBData()->value(QStringLiteral("DOKLAD")).toString(), QStringLiteral("FV260001"));
        QCOMPARE(panel->IBData()->value(QStringLiteral("MENA")).toString(), QStringLiteral("CZK"));
        list->close();
    }

    // Two transports picked at once into a received invoice: the lines keep their link and get
    // their VAT, the carrier becomes the supplier while the firm stays the recipient, and the
    // totals are the exact sums, stored to the thousandth with no rounding item. Saved, the
    // transport shows the invoice as received, its costs follow the received items, and its
    // invoices panel lists the invoice as received and opens it in the received editor.
    void transportsPickedIntoAReceivedInvoice()
    {
        // A received series registered the same way as the issued one in init; its first invoice
        // is expected as FP260001.
        const qint64 series = m_invoices->addReceivedSeries(QStringLiteral("FP26"), 4, 0);
        FormHost::instance()->globalIni()->writeString(QStringLiteral("FAKTURY_PRIJATE"), QStringLiteral("RADA"), QString::number(series));
        const qint64 carrier = fx().addCompany(QStringLiteral("Dopravce Novák"), QStringLiteral("NOV"));
        const QVariantMap byCarrier{{QStringLiteral("DOPRAVCE_ID"), carrier},
                                    {QStringLiteral("DOPRAVCE_NAZEV_FIRMY"), QStringLiteral("Novák")}};
        const qint64 first = fx().addTransport(QStringLiteral("P7"), byCarrier);
        addLines("SPE_PREPRAVY_FAKT_POL", "ID_PREPRAVY", first,
                 {{QStringLiteral("Přeprava P7"), 11.147, 1, 21, "C"}, {QStringLiteral("Mýto"), 33.333, 3, 12, " "}});
        const qint64 second = fx().addTransport(QStringLiteral("P8"), byCarrier);
        addLines("SPE_PREPRAVY_FAKT_POL", "ID_PREPRAVY", second, {{QStringLiteral("Palety"), 99.99, 0.5, 0, " "}});

        auto* editor = new TaFakturyPrijateEditForm;
        editor->ZpravaAktualizace = FAKT_PRIJATE_CHANGE;
        show(editor);
        TMyIBDataSet* data = editor->IBDataEdit();
        // Kept so the test can show that the pick leaves the recipient untouched.
        const QVariant recipient = data->value(QStringLiteral("PRIJEMCE_ID_FIRMY"));
        QAction* fromTransport = nullptr;
        // The received editor's item toolbar has to hold the action that takes lines from
        // transports, and the action must be enabled.
        for (QAction* action : editor->GridPolozky()->toolBar()->actions()) {
            if (action->objectName() == QLatin1String("ActionZPrepravy"))
                fromTransport = action;
        }
        QVERIFY(fromTransport && fromTransport->isEnabled());
        fromTransport->trigger();
        settle();
        auto* list = topLevel<TsPrepravyForm>("TsPrepravyForm");
        QVERIFY(list);
        QVERIFY(list->VyberVice);
        dataGrid(list->Grid())->view()->selectAll();
        list->BtnExportClick();
        settle();

        TMyIBDataSet* rows = editor->IBDataPolozky();
        QCOMPARE(rows->recordCount(), 3);
        // DPH_CASTKA holds the VAT of one unit: 11.147 × 21 % = 2.34087, giving 2.341; 33.333 × 12
        // % = 3.99996, giving 4.000; a 0 % line gives 0.000.
        for (const auto& [text, transport, vat] :
             {std::tuple{"Přeprava P7", first, "2.341"}, std::tuple{"Mýto", first, "4.000"}, std::tuple{"Palety", second, "0.000"}}) {
            const int row = rowOf(rows, "POPIS", QString::fromUtf8(text));
            QVERIFY2(row >= 0, text);
            QCOMPARE(rows->valueAt(row, rows->fieldIndex(QStringLiteral("ID_PREPRAVY"))).toLongLong(), transport);
            QCOMPARE(exact(rows->valueAt(row, rows->fieldIndex(QStringLiteral("DPH_CASTKA")))), QString::fromLatin1(vat));
        }
        // The carrier becomes the supplier, while the recipient keeps the value it had before the
        // pick.
        QCOMPARE(data->value(QStringLiteral("DODAVATEL_ID_FIRMY")).toLongLong(), carrier);
        QCOMPARE(data->value(QStringLiteral("NAZEV_FIRMY")).toString(), QStringLiteral("Dopravce Novák"));
        QCOMPARE(data->value(QStringLiteral("PRIJEMCE_ID_FIRMY")), recipient);
        // A received invoice's totals block shows the thousandths it stores.
        QCOMPARE(editor->findChild<QLabel*>(QStringLiteral("lblCENA_CELKEM"))->text(), QStringLiteral("175,482"));
        QVERIFY(editor->Zapsat());
        const qint64 invoice = lastId(QStringLiteral("FAKT_PRIJATE"));
        const auto storedTotal = [&](const char* column) {
            return exact(stored(QStringLiteral("select %1 from FAKT_PRIJATE where ID = %2").arg(QString::fromLatin1(column)).arg(invoice)));
        };
        QCOMPARE(storedTotal("DPH_2"), QStringLiteral("2.341"));
        // VAT at 12 % for Mýto: 3 × 4.000.
        QCOMPARE(storedTotal("DPH_1"), QStringLiteral("12.000"));
        // Base at 0 % for the pallets line: 99.99 × 0.5 = 49.995.
        QCOMPARE(storedTotal("ZAKLAD_0"), QStringLiteral("49.995"));
        QCOMPARE(storedTotal("CENA_CELKEM"), QStringLiteral("175.482"));
        // Exactly the three picked lines are stored, so no rounding item was added.
        QCOMPARE(stored(QStringLiteral("select count(*) from FAKT_PRIJATE_POL where ID_FAKTURY_PRIJATE = %1").arg(invoice)).toInt(), 3);
        editor->close();

        auto* transports = test::showList<TsPrepravyForm>();
        TMyIBDataSet* shown = transports->IBData();
        const int row = rowOf(shown, "ID", first);
        QVERIFY(row >= 0);
        // The transport is marked with the received invoice's number from the received series.
        QCOMPARE(shown->valueAt(row, shown->fieldIndex(QStringLiteral("FAKT_PRIJATA"))).toString(), QStringLiteral("FP260001"));
        // 11.147 + 3 × 33.333 in crowns.
        QCOMPARE(exact(shown->valueAt(row, shown->fieldIndex(QStringLiteral("FAKT_NAKLADY")))), QStringLiteral("111.146"));
        setGridCurrentRow(transports->Grid(), row);
        transports->detailPanels()->setShown(TsPrepravyForm::PanelFaktury, true);
        auto* panel = qobject_cast<ForwardingInvoicesList*>(transports->detailPanels()->content(TsPrepravyForm::PanelFaktury));
        QVERIFY(panel);
        QTRY_COMPARE(panel->IBData()->recordCount(), 1);
        TMyIBDataSet* invoices = panel->IBData();
        // TYP 'P' marks a received invoice, whose id is in ID_FP; the first grid column turns it
        // into 'Přijatá' through its lookup.
        QCOMPARE(invoices->value(QStringLiteral("TYP")).toString(), QStringLiteral("P"));
        QCOMPARE(invoices->value(QStringLiteral("ID_FP")).toLongLong(), invoice);
        QCOMPARE(invoices->value(QStringLiteral("NAZEV_FIRMY")).toString(), QStringLiteral("Dopravce Novák"));
        QCOMPARE(exact(invoices->value(QStringLiteral("CENA_CELKEM"))), QStringLiteral("175.482"));
        QCOMPARE(dataGrid(panel->Grid())->columns().first().lookupText(invoices->value(QStringLiteral("TYP"))), QStringLiteral("Přijatá"));
        // Edit opens the received editor on that invoice, in edit mode.
        panel->action(TSabCiselnik::ListAction::Edit)->trigger();
        settle();
        auto* opened = topLevel<TaFakturyPrijateEditForm>("TaFakturyPrijateEditForm");
        QVERIFY(opened);
        QCOMPARE(opened->idRecord.toLongLong(), invoice);
        QVERIFY(opened->TypEditace == EditMode::Edit);
        opened->close();
        settle();

        // "Přijatá": a new received invoice with the transport's lines, from its carrier.
        QAction* received = panel->newMenu()->findChild<QAction*>(QStringLiteral("ActionPrijata"));
        QVERIFY(received->isEnabled());
        // NovaPrijata builds a new received invoice from the current transport only: P7's two
        // lines, 11.147 + 2.341 + 99.999 + 12.000 = 125.487, with the carrier as supplier.
        TaFakturyPrijateEditForm* fresh = panel->NovaPrijata();
        QVERIFY(fresh);
        QVERIFY(fresh->TypEditace == EditMode::New);
        QCOMPARE(fresh->IBDataPolozky()->recordCount(), 2);
        QCOMPARE(fresh->IBDataEdit()->value(QStringLiteral("DODAVATEL_ID_FIRMY")).toLongLong(), carrier);
        QCOMPARE(exact(fresh->IBDataEdit()->value(QStringLiteral("CENA_CELKEM"))), QStringLiteral("125.487"));
        QVERIFY(fresh->Zapsat());
        fresh->close();
        settle();
        // Once saved, it appears in the panel as the transport's second invoice.
        QTRY_COMPARE(panel->IBData()->recordCount(), 2);
        transports->close();
    }

    // The values of a consignment: the route only with both cities, the plates of every
    // transport aboard joined by ","; the format is read once and again after its list broadcast
    // a change; without rows, the fallback.
    void consignmentDescriptionFromTheDatabase()
    {
        // Consignment format: the route, the plates of the transports aboard and the consignment's
        // own number; only the route part is shown only when not empty.
        exec(QStringLiteral("insert into POPIS_FAKT_ZE_ZASILKY (PORADI, FLAG, STATICKY_TEXT, ODDELOVAC, JEN_KDYZ_NENI_PRAZDNY) values "
                            "(1, 'O', 'Přeprava: ', ', ', 'T')"));
        exec(QStringLiteral("insert into POPIS_FAKT_ZE_ZASILKY (PORADI, FLAG, STATICKY_TEXT, ODDELOVAC, JEN_KDYZ_NENI_PRAZDNY) values "
                            "(2, 'S', 'SPZ: ', ', ', 'F')"));
        exec(QStringLiteral("insert into POPIS_FAKT_ZE_ZASILKY (PORADI, FLAG, STATICKY_TEXT, ODDELOVAC, JEN_KDYZ_NENI_PRAZDNY) values "
                            "(3, 'C', 'Naše pozice: ', '', 'F')"));
        // Z7 has a loading city but no unloading city, and no invoicing lines.
        const qint64 id = consignment(QStringLiteral("Z7"), {}, {{QStringLiteral("NAKLADKA_MESTO"), QStringLiteral("Brno")}});
        // Three transports aboard; P2 has no plate and adds nothing to the joined plates.
        fx().link(id, fx().addTransport(QStringLiteral("P1"), {{QStringLiteral("SPZT"), QStringLiteral("1AB")}}));
        fx().link(id, fx().addTransport(QStringLiteral("P2")));
        fx().link(id, fx().addTransport(QStringLiteral("P3"), {{QStringLiteral("SPZT"), QStringLiteral("2CD")}}));
        // Caches the format rows; reads() counts how often they were loaded from the database.
        DescriptionFormats formats;
        // Without an unloading city the whole route part is left out, so the text starts with the
        // plates, 1AB and 2CD joined by a comma.
        QCOMPARE(describeConsignment(db(), formats, id), QStringLiteral("SPZ: 1AB,2CD, Naše pozice: Z7"));
        exec(QStringLiteral("update SPE_ZASILKY set VYKLADKA_MESTO = 'Linz' where ID = %1").arg(id));
        // With both cities the route reads Brno-Linz, and the format has still been read only
        // once.
        QCOMPARE(describeConsignment(db(), formats, id), QStringLiteral("Přeprava: Brno-Linz, SPZ: 1AB,2CD, Naše pozice: Z7"));
        QCOMPARE(formats.reads(), 1);

        // The rows are deleted behind the cache, so the cached format still applies.
        exec(QStringLiteral("delete from POPIS_FAKT_ZE_ZASILKY"));
        QCOMPARE(describeConsignment(db(), formats, id), QStringLiteral("Přeprava: Brno-Linz, SPZ: 1AB,2CD, Naše pozice: Z7"));
        // The change message makes the cache read again; settle lets the broadcast arrive, and
        // with no rows left the fallback "Úhrada zásilky" plus the number is used.
        RozeslatZpravu(POPIS_FAKT_ZE_ZASILKY_CHANGE);
        settle();
        QCOMPARE(describeConsignment(db(), formats, id), QStringLiteral("Úhrada zásilky Z7"));
        QCOMPARE(formats.reads(), 2);
    }

    // A line whose percentage is none of the invoice's rates is named when it arrives, not only
    // when the save refuses it.
    void lineOutsideTheRatesIsNamedAtOnce()
    {
        // Balné at 15 % matches neither 12 nor 21; the price line at 21 % does.
        const qint64 id = consignment(QStringLiteral("Z8"), {{QStringLiteral("Balné"), 40, 1, 15, " "}, {QString(), 900, 1, 21, "C"}});
        auto* editor = openEditor();
        QVERIFY(editor->VlozitZasilku(id));
        // The warning comes from VlozitZasilku itself, before any save is tried.
        QVERIFY(m_dialogs->showed(QStringLiteral("Sazba DPH těchto položek neodpovídá sazbám DPH faktury")));
        QVERIFY(m_dialogs->messages().last().contains(QStringLiteral("Balné (15 %)")));
        // Only the lines whose rate is off are named; the described price line is not.
        QVERIFY(!m_dialogs->messages().last().contains(QStringLiteral("Úhrada zásilky")));
        editor->close();
    }

    // Drags are taken from the grids of the consignment and transport lists only, also from a list
    // hosted in another's panel; each dragged row arrives.
    void dragSourcesAndDroppedRows()
    {
        // Two consignments, the first carrying transport P20 so that its transport panel has a row
        // to show.
        const qint64 first = consignment(QStringLiteral("Z20"), {{QString(), 100, 1, 21, "C"}});
        const qint64 second = consignment(QStringLiteral("Z21"), {{QString(), 200, 1, 21, "C"}});
        fx().link(first, fx().addTransport(QStringLiteral("P20")));
        auto* consignments = test::showList<TsZasilkyForm>();
        auto* transports = test::showList<TsPrepravyForm>();
        QTreeView* view = dataGrid(consignments->Grid())->view();
        // The kind is taken from the grid view: consignment grids give PrenosZasilka and transport
        // grids give PrenosPreprava.
        QCOMPARE(TaFakturyVydaneEditForm::dragSourceKind(view), int(TaFakturyVydaneEditForm::PrenosZasilka));
        QCOMPARE(TaFakturyVydaneEditForm::dragSourceKind(dataGrid(transports->Grid())->view()),
                 int(TaFakturyVydaneEditForm::PrenosPreprava));
        // Z20 is made current so that the hosted transport list belongs to it.
        setGridCurrentRow(consignments->Grid(), rowOf(consignments->IBData(), "ID", first));
        consignments->detailPanels()->setShown(TsZasilkyForm::PanelPrepravy, true);
        auto* hosted = qobject_cast<TsPrepravyForm*>(consignments->detailPanels()->content(TsZasilkyForm::PanelPrepravy));
        QVERIFY(hosted);
        // A transport list hosted inside the consignment list still counts as a transport source.
        QCOMPARE(TaFakturyVydaneEditForm::dragSourceKind(dataGrid(hosted->Grid())->view()), int(TaFakturyVydaneEditForm::PrenosPreprava));
        auto* editor = openEditor();
        // The editor's own item grid and the editor widget both give 0, so neither counts as a
        // drag source.
        QCOMPARE(TaFakturyVydaneEditForm::dragSourceKind(editor->GridPolozky()->grid()->view()), 0);
        QCOMPARE(TaFakturyVydaneEditForm::dragSourceKind(editor), 0);

        // What a drag of the two rows carries reaches the editor as two consignments.
        view->selectAll();
        // selectAll selects every cell of both rows, yet draggedKeys yields one key per row, two
        // in all.
        std::unique_ptr<QMimeData> mime(view->model()->mimeData(view->selectionModel()->selectedIndexes()));
        QCOMPARE(DataGrid::draggedKeys(mime.get()).size(), 2);
        // dropRows adds the lines of each dragged consignment, one line each here, giving two
        // items.
        QVERIFY(editor->dropRows(TaFakturyVydaneEditForm::PrenosZasilka, mime.get()));
        QCOMPARE(editor->IBDataPolozky()->recordCount(), 2);
        QVERIFY(rowOf(editor->IBDataPolozky(), "ID_ZASILKY", second) >= 0);
        // A row that is no consignment (deleted meanwhile) fails the drop, and the user hears it.
        exec(QStringLiteral("delete from SPE_ZASILKY where ID = %1").arg(first));
        // The same mime data now holds a key with no consignment behind it, so the drop returns
        // false and reports the error.
        QVERIFY(!editor->dropRows(TaFakturyVydaneEditForm::PrenosZasilka, mime.get()));
        QVERIFY(m_dialogs->showed(QStringLiteral("Chyba při vkládání.")));
        editor->close();
        consignments->close();
        transports->close();
    }

    // The invoices panel of the consignment list: the invoices by their item links, "Oprava
    // záznamu" opens the invoice, "Vydaná" a new one with the consignment's lines, a locked
    // invoice is not deleted, and "Přijatá" a received invoice that marks the consignment.
    void invoicesPanelOfTheConsignmentList()
    {
        // Z30 goes on an invoice; Z31 stays uninvoiced, and the panel on Z30 still lists a single
        // invoice.
        const qint64 id = consignment(QStringLiteral("Z30"), {{QString(), 700, 1, 21, "C"}});
        consignment(QStringLiteral("Z31"), {{QString(), 800, 1, 21, "C"}});
        auto* editor = openEditor();
        QVERIFY(editor->VlozitZasilku(id));
        QVERIFY(editor->Zapsat());
        const qint64 invoice = lastId(QStringLiteral("FAKT_VYDANE"));
        editor->close();

        auto* list = test::showList<TsZasilkyForm>();
        // Z30 is made current so the invoices panel opens on its invoices.
        setGridCurrentRow(list->Grid(), rowOf(list->IBData(), "ID", id));
        list->detailPanels()->setShown(TsZasilkyForm::PanelFaktury, true);
        auto* panel = qobject_cast<TaFakturyZasilekForm*>(list->detailPanels()->content(TsZasilkyForm::PanelFaktury));
        QVERIFY(panel);
        // The panel content is a hosted list, which reopenHostedList below relies on.
        QVERIFY(isHostedList(panel));
        QTRY_COMPARE(panel->IBData()->recordCount(), 1);
        TMyIBDataSet* rows = panel->IBData();
        // TYP 'V' marks an issued invoice, whose id is in ID_FV; the first grid column is TYP and
        // shows it as 'Vydaná'.
        QCOMPARE(rows->value(QStringLiteral("TYP")).toString(), QStringLiteral("V"));
        QCOMPARE(rows->value(QStringLiteral("ID_FV")).toLongLong(), invoice);
        QCOMPARE(rows->value(QStringLiteral("DOKLAD")).toString(), QStringLiteral("FV260001"));
        const DataGrid::Column type = dataGrid(panel->Grid())->columns().first();
        QCOMPARE(type.field, QStringLiteral("TYP"));
        QCOMPARE(type.lookupText(rows->value(QStringLiteral("TYP"))), QStringLiteral("Vydaná"));

        panel->action(TSabCiselnik::ListAction::Edit)->trigger();
        settle();
        auto* opened = topLevel<TaFakturyVydaneEditForm>("TaFakturyVydaneEditForm");
        QVERIFY(opened);
        QCOMPARE(opened->idRecord.toLongLong(), invoice);
        QVERIFY(opened->TypEditace == EditMode::Edit);
        opened->close();
        settle();

        QVERIFY(panel->newMenu()->findChild<QAction*>(QStringLiteral("ActionVydana"))->isEnabled());
        // NovaVydana opens a new issued invoice that already holds Z30's one line.
        TaFakturyVydaneEditForm* fresh = panel->NovaVydana();
        QVERIFY(fresh);
        QVERIFY(fresh->TypEditace == EditMode::New);
        QCOMPARE(fresh->IBDataPolozky()->recordCount(), 1);
        QCOMPARE(fresh->IBDataPolozky()->value(QStringLiteral("ID_ZASILKY")).toLongLong(), id);
        QVERIFY(fresh->Zapsat());
        fresh->close();
        settle();
        // After the save the panel lists both issued invoices.
        QTRY_COMPARE(panel->IBData()->recordCount(), 2);

        // A locked invoice stays, and the user hears why.
        exec(QStringLiteral("update FAKT_VYDANE set UZAVRENO = 'T' where ID = %1").arg(invoice));
        // The lock was set by plain SQL, so the hosted list is reopened for the consignment to
        // read it.
        reopenHostedList(panel, id);
        setGridCurrentRow(panel->Grid(), rowOf(panel->IBData(), "ID_FV", invoice));
        // The delete is refused with the lock message, and both invoices remain.
        panel->DeleteExecute();
        QVERIFY(m_dialogs->showed(QStringLiteral("Doklad je uzamčen a nelze jej změnit ani smazat.")));
        QCOMPARE(stored(QStringLiteral("select count(*) from FAKT_VYDANE")).toInt(), 2);
        // The other goes after the question, with its items.
        setGridCurrentRow(panel->Grid(), rowOf(panel->IBData(), "ID_FV", lastId(QStringLiteral("FAKT_VYDANE"))));
        // The second issued invoice is not locked: the confirmation is answered Yes, it is deleted
        // with its items, and one row is left.
        m_dialogs->queueAnswer(BtnYes);
        panel->DeleteExecute();
        QCOMPARE(stored(QStringLiteral("select count(*) from FAKT_VYDANE")).toInt(), 1);
        QCOMPARE(panel->IBData()->recordCount(), 1);

        // "Přijatá": the orderer becomes the supplier; saved, the consignment is marked received
        // and, invoiced both ways now, takes the state flagged for that. The two invoices share
        // their key value yet stay two rows.
        const qint64 series = m_invoices->addReceivedSeries(QStringLiteral("FP26"), 4, 0);
        // A received series has to be named before the panel can number a received invoice.
        FormHost::instance()->globalIni()->writeString(QStringLiteral("FAKTURY_PRIJATE"), QStringLiteral("RADA"), QString::number(series));
        // A state flagged for consignments that are on both a received and an issued invoice.
        const qint64 both = fx().addState(QStringLiteral("FPV"), {{QStringLiteral("PO_FAKT_PRIJATE_I_VYDANE"), QStringLiteral("T")}});
        // Sets the received generator so that the next received id equals the issued invoice's id;
        // the panel must still keep the two apart through ID_FP and ID_FV.
        exec(QStringLiteral("set generator GEN_FAKT_PRIJATE_ID to %1").arg(invoice - 1));
        TaFakturyPrijateEditForm* received = panel->NovaPrijata();
        QVERIFY(received);
        QCOMPARE(received->IBDataEdit()->value(QStringLiteral("DODAVATEL_ID_FIRMY")).toLongLong(), m_orderer);
        QCOMPARE(received->IBDataPolozky()->value(QStringLiteral("ID_ZASILKY")).toLongLong(), id);
        QVERIFY(received->Zapsat());
        received->close();
        settle();
        // Confirms that the two ids really coincide.
        QCOMPARE(lastId(QStringLiteral("FAKT_PRIJATE")), invoice);
        QTRY_COMPARE(panel->IBData()->recordCount(), 2);
        QVERIFY(rowOf(panel->IBData(), "ID_FP", invoice) >= 0);
        QVERIFY(rowOf(panel->IBData(), "ID_FV", invoice) >= 0);
        QCOMPARE(stored(QStringLiteral("select FAKT_PRIJATA from SPE_ZASILKY where ID = %1").arg(id)).toString(),
                 QStringLiteral("FP260001"));
        QCOMPARE(stored(QStringLiteral("select ID_STAVY_ZASILEK from SPE_ZASILKY where ID = %1").arg(id)).toLongLong(), both);
        QCOMPARE(stored(QStringLiteral("select FAKT_PRIJATA_INT from SPE_ZASILKY where ID = %1").arg(id)).toInt(), 1);
        // Paid in full (700 with 21 %), the received invoice dates the consignment paid.
        const QString paid = QStringLiteral("select DATUM_UHRAZENI_PRIJ_FAKT from SPE_ZASILKY where ID = %1").arg(id);
        // 800 of 847 (700 plus 21 %) leaves the consignment unpaid; 47 more makes 847 and gives it
        // the date of that second payment.
        exec(
            QStringLiteral("insert into FAKT_PRIJATE_UHRADY (ID_FAKT_PRIJATE, CASTKA, DATUM) values (%1, 800, '2026-04-01')").arg(invoice));
        QVERIFY(stored(paid).isNull());
        exec(QStringLiteral("insert into FAKT_PRIJATE_UHRADY (ID_FAKT_PRIJATE, CASTKA, DATUM) values (%1, 47, '2026-04-08')").arg(invoice));
        QCOMPARE(stored(paid).toDate(), QDate(2026, 4, 8));
        // Deleted from the panel, the received invoice unmarks the consignment.
        setGridCurrentRow(panel->Grid(), rowOf(panel->IBData(), "ID_FP", invoice));
        m_dialogs->queueAnswer(BtnYes);
        // Yes to the confirmation; the consignment loses both its received number and its paid
        // date.
        panel->DeleteExecute();
        QCOMPARE(stored(QStringLiteral("select count(*) from FAKT_PRIJATE")).toInt(), 0);
        QVERIFY(stored(QStringLiteral("select FAKT_PRIJATA from SPE_ZASILKY where ID = %1").arg(id)).isNull());
        QVERIFY(stored(paid).isNull());
        list->close();
    }

    // The invoice marks are written by the database when an invoice or a payment is saved: the
    // consignment and transport lists already open show them without being refreshed by hand.
    void openListsFollowInvoicesAndPayments()
    {
        // Z40 with a 1000 line and P40 with a 500 line, both at 21 %.
        const qint64 id = consignment(QStringLiteral("Z40"), {{QString(), 1000, 1, 21, "C"}});
        const qint64 transport = fx().addTransport(QStringLiteral("P40"));
        addLines("SPE_PREPRAVY_FAKT_POL", "ID_PREPRAVY", transport, {{QString(), 500, 1, 21, "C"}});
        auto* consignments = test::showList<TsZasilkyForm>();
        auto* transports = test::showList<TsPrepravyForm>();
        // Reads a field of the row with that key from a list's data set, and yields a null
        // QVariant when the key is not listed.
        const auto shown = [](TSabCiselnik* list, qint64 key, const char* field) {
            TMyIBDataSet* data = list->IBData();
            const int row = rowOf(data, "ID", key);
            return row < 0 ? QVariant() : data->valueAt(row, data->fieldIndex(QString::fromLatin1(field)));
        };
        QVERIFY(shown(consignments, id, "FAKT_VYDANA").isNull());
        QVERIFY(shown(transports, transport, "FAKT_VYDANA").isNull());

        // Issued from the consignment list's invoices panel.
        setGridCurrentRow(consignments->Grid(), rowOf(consignments->IBData(), "ID", id));
        consignments->detailPanels()->setShown(TsZasilkyForm::PanelFaktury, true);
        auto* panel = qobject_cast<TaFakturyZasilekForm*>(consignments->detailPanels()->content(TsZasilkyForm::PanelFaktury));
        QVERIFY(panel);
        TaFakturyVydaneEditForm* editor = panel->NovaVydana();
        QVERIFY(editor);
        QVERIFY(editor->Zapsat());
        editor->close();
        const qint64 invoice = lastId(QStringLiteral("FAKT_VYDANE"));
        const QDate due = stored(QStringLiteral("select DATUM_SPLATNOSTI from FAKT_VYDANE where ID = %1").arg(invoice)).toDate();
        // QTRY_COMPARE waits until the open list shows the number, without any refresh called
        // here.
        QTRY_COMPARE(shown(consignments, id, "FAKT_VYDANA").toString(), QStringLiteral("FV260001"));
        QCOMPARE(shown(consignments, id, "DATUM_SPLATNOSTI_FV").toDate(), due);
        QVERIFY(shown(consignments, id, "DATUM_UHRAZENI_VYDANE_FAKT").isNull());

        // Paid in full in the payments of the issued invoices list.
        auto* invoices = test::showList<TaFakturyVydaneForm>();
        setGridCurrentRow(invoices->Grid(), rowOf(invoices->IBData(), "ID", invoice));
        // Opens the payments of the current invoice in the list's payments panel.
        invoices->findChild<QAction*>(QStringLiteral("ActionUhrady"))->trigger();
        settle();
        InvoicePaymentsForm* payments = invoices->findChild<PaymentsPanel*>()->payments();
        QVERIFY(payments);
        QTRY_COMPARE(payments->IBData()->isOpen(), true);
        // A new payment starts at the amount due: 1000 plus 21 % gives 1210.
        payments->action(TSabCiselnik::ListAction::Insert)->trigger();
        QCOMPARE(dec(payments->IBData()->value(QStringLiteral("CASTKA"))), QStringLiteral("1210.00"));
        payments->findChild<QAction*>(QStringLiteral("ActionUlozit"))->trigger();
        settle();
        // Paid in full, so the open consignment list shows today's date as the paid date.
        QTRY_COMPARE(shown(consignments, id, "DATUM_UHRAZENI_VYDANE_FAKT").toDate(), QDate::currentDate());
        invoices->close();

        // A transport put on an invoice in the editor shows in the transport list.
        editor = openEditor();
        QVERIFY(editor->VlozitPrepravu(transport));
        QVERIFY(editor->Zapsat());
        editor->close();
        // The second invoice of the series, numbered FV260002.
        QTRY_COMPARE(shown(transports, transport, "FAKT_VYDANA").toString(), QStringLiteral("FV260002"));
        transports->close();
        consignments->close();
    }

    // "Otevřít zásilku" on an item opens the consignment on its invoicing lines.
    void itemOpensItsConsignment()
    {
        const qint64 id = consignment(QStringLiteral("Z40"), {{QString(), 100, 1, 21, "C"}});
        auto* editor = openEditor();
        QAction* open = nullptr;
        for (QAction* action : editor->GridPolozky()->toolBar()->actions()) {
            if (action->objectName() == QLatin1String("ActionOtevritZasilku"))
                open = action;
        }
        QVERIFY(open);
        // Disabled while no item is current.
        QVERIFY(!open->isEnabled());
        QVERIFY(editor->VlozitZasilku(id));
        // The first item, linked to the consignment, is made current, which enables the action.
        editor->IBDataPolozky()->first();
        QVERIFY(open->isEnabled());
        open->trigger();
        settle();
        // Looked up as a plain QWidget by its object name.
        auto* consignmentEditor = topLevel<QWidget>("TsZasilkyEditForm");
        QVERIFY(consignmentEditor);
        bool onItems = false;
        // One of the tab widgets must have the invoicing-lines page current; '&' mnemonics are
        // stripped from the tab text before comparing.
        for (QTabWidget* pages : consignmentEditor->findChildren<QTabWidget*>())
            onItems = onItems || pages->tabText(pages->currentIndex()).remove(QLatin1Char('&')) == QStringLiteral("Fakturační položky");
        QVERIFY(onItems);
        consignmentEditor->close();
        editor->close();
    }

    // The format list: a new row's defaults, the text a code brings, and moving a row by its order.
    void formatListRows()
    {
        // The list's rows are saved into POPIS_FAKT_ZE_ZASILKY, where the queries below read them
        // back.
        auto* list = test::showList<TaPopisFaktZasilkyFrm>();
        TMyIBDataSet* rows = list->IBData();
        list->InsertExecute();
        // On an empty list the new row's order is 1; the next insert gets 2.
        QCOMPARE(rows->value(QStringLiteral("PORADI")).toInt(), 1);
        QCOMPARE(rows->value(QStringLiteral("FLAG")).toString(), QStringLiteral("T"));
        QCOMPARE(rows->value(QStringLiteral("ODDELOVAC")).toString(), QStringLiteral(", "));
        QCOMPARE(rows->value(QStringLiteral("JEN_KDYZ_NENI_PRAZDNY")).toString(), QStringLiteral("F"));
        // Choosing code C fills the static text with that code's label.
        rows->setValue(QStringLiteral("FLAG"), QStringLiteral("C"));
        QCOMPARE(rows->value(QStringLiteral("STATICKY_TEXT")).toString(), QStringLiteral("Naše pozice: "));
        // The separator typed into its cell.
        DataGrid* grid = dataGrid(list->Grid());
        // Maps the data set's current record and the ODDELOVAC field to a cell of the view, so the
        // keys below reach that cell's editor.
        const QModelIndex cell =
            grid->view()->model()->index(grid->viewRow(rows->recNo()), grid->model()->columnOfField(QStringLiteral("ODDELOVAC")));
        grid->view()->setCurrentIndex(cell);
        grid->view()->edit(cell);
        QVERIFY(QApplication::focusWidget());
        // Ctrl+A selects the default ', ' so the typed text replaces it, and Return commits the
        // editor before the save.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" / "));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(list->UlozitZaznam());
        QCOMPARE(stored(QStringLiteral("select ODDELOVAC from POPIS_FAKT_ZE_ZASILKY where FLAG = 'C'")).toString(), QStringLiteral(" / "));
        list->InsertExecute();
        QCOMPARE(rows->value(QStringLiteral("PORADI")).toInt(), 2);
        rows->setValue(QStringLiteral("FLAG"), QStringLiteral("S"));
        QCOMPARE(rows->value(QStringLiteral("STATICKY_TEXT")).toString(), QStringLiteral("SPZ: "));
        // Switching from S to D leaves in place the text that S brought.
        rows->setValue(QStringLiteral("FLAG"), QStringLiteral("D"));
        QCOMPARE(rows->value(QStringLiteral("STATICKY_TEXT")).toString(), QStringLiteral("SPZ: "));
        QVERIFY(list->UlozitZaznam());

        // The row with order 2, code D, is moved up: D takes order 1 and C moves to 2.
        setGridCurrentRow(list->Grid(), rowOf(rows, "PORADI", 2));
        QVERIFY(list->posunout(-1));
        QCOMPARE(stored(QStringLiteral("select PORADI from POPIS_FAKT_ZE_ZASILKY where FLAG = 'D'")).toInt(), 1);
        QCOMPARE(stored(QStringLiteral("select PORADI from POPIS_FAKT_ZE_ZASILKY where FLAG = 'C'")).toInt(), 2);
        QVERIFY(!list->posunout(-1)); // already first
        list->close();
    }
};

// Builds main for the GUI test object and runs its slots.
KVORO_GUI_TEST_MAIN(TstForwardingInvoices)
#include "tst_forwardinginvoices.moc"
