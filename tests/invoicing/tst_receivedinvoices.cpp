/*
 * Drives the received-invoice editor, the received and issued invoice lists with their payments
 * panel, and the firm-wide due-period dialog through keys, clicks and actions, then checks both
 * the dataset values on screen and the rows stored in the database. init() opens a session and
 * builds each test's data through an InvoiceFixture: the home currency, VAT rate lists from 2013
 * and 2024, and a received series whose id is written to the ini so new editors start with it.
 * cleanup() drops the fixture and ends the session. Helpers type into grid cells the way a user
 * does and compare decimals as three-place text, so any rounding shows in the expected strings.
 * Dialogs raised by the code under test are answered from m_dialogs, so an answer must be queued
 * before the action that asks.
 */
#include "app/AppForms.h"
#include "framework/core/DialogService.h"
#include "framework/db/FbError.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/documents/CurrentFirm.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/HostedList.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/grid/DataGrid.h"
#include "framework/settings/IniFile.h"
#include "invoicing/InvoiceRules.h"
#include "invoicing/PaymentsPanel.h"
#include "invoicing/TaFaktPrijateUhradyForm.h"
#include "invoicing/TaFaktVydaneUhradyForm.h"
#include "invoicing/TaFakturyPrijateEditForm.h"
#include "invoicing/TaFakturyPrijateForm.h"
#include "invoicing/TaFakturySplatnostForm.h"
#include "invoicing/TaFakturyVydaneForm.h"
#include "masterdata/CompanyPicker.h"
#include "tests/support/EditorTestKit.h"
#include "tests/support/InvoiceFixture.h"
#include "tests/support/Typing.h"

#include "framework/routines/Lookups.h"
#include "framework/routines/ValueEdits.h"
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using namespace kvoro;

// Received invoices and the payments of both kinds of invoices, driven through their windows over a
// database restored from the shipped backup.
class TstReceivedInvoices : public QObject, protected test::EditorTestKit
{
    Q_OBJECT

private:
    // Created anew in init() for every test over the session's database, and reset in cleanup()
    // before the session ends.
    std::unique_ptr<test::InvoiceFixture> m_fixture;
    // Id of the received series FP26 made in init(); invoices the fixture adds go into it, and
    // refusals() relies on number 5 being taken in it.
    qint64 m_series = 0;

    IniFile* ini() { return FormHost::instance()->globalIni(); }
    // Turns a stored or dataset value into a Decimal rescaled to three places, so 12 compares as
    // "12.000" and a sum off by one thousandth shows; a value that is not a decimal becomes a
    // default Decimal instead of failing.
    static QString exact(const QVariant& value) { return toDecimal(value).value_or(Decimal()).rescaled(3).toString(); }
    // Counts every received invoice, including those the fixture inserted, so refusals() expects
    // 1, not 0.
    int invoices() { return stored(QStringLiteral("select count(*) from FAKT_PRIJATE")).toInt(); }

    // Shows a received-invoice editor in the given mode; the default opens a new invoice, for
    // which id stays -1.
    TaFakturyPrijateEditForm* openEditor(EditMode mode = EditMode::New, qint64 id = -1)
    {
        auto* editor = new TaFakturyPrijateEditForm;
        editor->ZpravaAktualizace = 1238;
        return show(editor, mode, id);
    }

    // A new item: the percentage picked, the price and quantity typed into their cells.
    static void addItem(TaFakturyPrijateEditForm* editor, const QString& text, const QString& price, int percent,
                        const QString& quantity = QStringLiteral("1"))
    {
        TSabDetailGrid* grid = editor->GridPolozky();
        // The grid's New action appends a row and makes it the dataset's current record, so
        // recNo() below names the row to type into.
        grid->actionNew()->trigger();
        TMyIBDataSet* rows = editor->IBDataPolozky();
        // The VAT percentage goes straight into the dataset rather than through a cell; it has to
        // be among the rates valid for the invoice's date, or saving refuses, as refusals() shows.
        rows->setValue(QStringLiteral("DPH_PROCENTA"), percent);
        const int row = rows->recNo();
        // Each cell left with a move to another cell of the row: Enter would post it and begin the next.
        typeCell(grid->grid(), row, QStringLiteral("MNOZSTVI"), quantity, Qt::Key_Backtab);
        typeCell(grid->grid(), row, QStringLiteral("POPIS"), text, Qt::Key_Tab);
        typeCell(grid->grid(), row, QStringLiteral("CENA_ZAKLAD"), price, Qt::Key_Tab);
        // Posting fails when a typed value was not accepted, so the test stops here rather than
        // later at save.
        QVERIFY(grid->postRow());
    }

    // Edits one cell like a user: the record and field are mapped to a view index, F2 opens the
    // cell's editor, Ctrl+A selects the old text so typing replaces it, and the leave key commits
    // the edit by moving to another cell of the same row.
    static void typeCell(DataGrid* grid, int row, const QString& field, const QString& text, Qt::Key leave)
    {
        QAbstractItemView* view = grid->view();
        view->setFocus();
        view->setCurrentIndex(view->model()->index(grid->viewRow(row), grid->model()->columnOfField(field)));
        QTest::keyClick(view, Qt::Key_F2);
        // After F2 the focus sits in the cell's editor widget, so the keys go to
        // QApplication::focusWidget() and not to the view.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        test::typeText(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), leave);
    }

    // Saves as the user does: the button, clicked.
    static void clickSave(TaFakturyPrijateEditForm* editor)
    {
        QTest::mouseClick(editor->BtnZapsat(), Qt::LeftButton);
        // Lets pending events run so the save's result, and on success the editor's closing, have
        // happened before the caller checks.
        settle();
    }

private slots:
    // Registers the application's forms once for the whole run; sessions are opened per test in
    // init().
    void initTestCase() { registerApplicationForms(); }

    void init()
    {
        // Everything below needs the session's database, so a failed start ends the test here.
        QVERIFY(startSession());
        m_fixture = std::make_unique<test::InvoiceFixture>(db());
        m_fixture->homeCurrency();
        // Two VAT lists: from 2013 the rates 15 and 21, from 2024 the rates 12 and 21; an invoice
        // dated 2015 offers 0, 15, 21 and one dated today 0, 12, 21, as the tests compare.
        m_fixture->addVatRates(QDate(2013, 1, 1), 15, 21);
        m_fixture->addVatRates(QDate(2024, 1, 1), 12, 21);
        m_series = m_fixture->addReceivedSeries(QStringLiteral("FP26"), 4, 7);
        // The series id written under FAKTURY_PRIJATE/RADA is what a new editor starts with;
        // newInvoiceDefaults() sees it as FP260008.
        ini()->writeString(QStringLiteral("FAKTURY_PRIJATE"), QStringLiteral("RADA"), QString::number(m_series));
    }

    void cleanup()
    {
        // The fixture was built on the session's db(), so it goes before the session ends.
        m_fixture.reset();
        endSession();
    }

    // A new invoice: the last series with its next number, the firm as recipient with its bank,
    // no supplier yet, today's rates and dates.
    void newInvoiceDefaults()
    {
        const qint64 firm = m_fixture->addCompany(QStringLiteral("Naše spedice s.r.o."), QStringLiteral("Dlouhá 5"));
        // The account number is stored on the firm so the new invoice can copy it into CISLO_UCTU.
        exec(QStringLiteral("update ALL_FIRMY set CISLO_UCTU = '2704269517' where ID = %1").arg(firm));
        // The firm made current here becomes the new invoice's recipient.
        setCurrentFirm({int(firm), 0});
        auto* editor = openEditor();
        TMyIBDataSet* data = editor->IBDataEdit();
        QCOMPARE(editor->windowTitle().left(20), QStringLiteral("Nová faktura přijatá"));
        // Number 8 and document FP260008 follow from the series made in init(); the variable
        // symbol is left empty.
        QCOMPARE(data->value(QStringLiteral("CISLO_DOKLADU")).toLongLong(), qint64(8));
        QCOMPARE(data->value(QStringLiteral("DOKLAD")).toString(), QStringLiteral("FP260008"));
        QVERIFY(data->value(QStringLiteral("VAR_SYMBOL")).isNull());
        QCOMPARE(data->value(QStringLiteral("PRIJEMCE_ID_FIRMY")).toLongLong(), firm);
        QCOMPARE(data->value(QStringLiteral("PRIJEMCE_NAZEV_FIRMY")).toString(), QStringLiteral("Naše spedice s.r.o."));
        QCOMPARE(data->value(QStringLiteral("CISLO_UCTU")).toString(), QStringLiteral("2704269517"));
        QVERIFY(data->value(QStringLiteral("DODAVATEL_ID_FIRMY")).isNull());
        QCOMPARE(data->value(QStringLiteral("DATUM_ZD_PLNENI")).toDate(), QDate::currentDate());
        // Today falls under the 2024 list, so 12 and 21 are offered besides 0.
        QCOMPARE(editor->vatChoices(), (QStringList{QStringLiteral("0"), QStringLiteral("12"), QStringLiteral("21")}));
        editor->close();
    }

    // The supplier's invoice typed in and saved with the button: its totals are the plain sums to
    // the thousandth, no rounding item, and a HUF rate quoted per 100 becomes the rate of one unit
    // from the list valid on the issue date.
    void totalsAfterAGuiSave()
    {
        // Rate lists: EUR 40 days back, HUF 6.25 per 100 two days back, PLN from tomorrow; the
        // insert below also gives HUF 7 per 100 in tomorrow's list, which must not be used for
        // today's invoice.
        m_fixture->addCurrency(QStringLiteral("EUR"), 1, QStringLiteral("25"), QDate::currentDate().addDays(-40));
        const qint64 huf = m_fixture->addCurrency(QStringLiteral("HUF"), 100, QStringLiteral("6.25"), QDate::currentDate().addDays(-2));
        m_fixture->addCurrency(QStringLiteral("PLN"), 1, QStringLiteral("5.8"), QDate::currentDate().addDays(1));
        exec(QStringLiteral("insert into ALL_KURZY (ID_KURZOVNI_LISTKY, ID_MENY, KURZ_ZADAVANY, MNOZSTVI_MENY, KURZ) values "
                            "((select ID from ALL_KURZOVNI_LISTKY where PLATNOST_OD = '%1'), %2, 7, 100, 0.07)")
                 .arg(QDate::currentDate().addDays(1).toString(Qt::ISODate))
                 .arg(huf));
        // The ini's currency makes the new editor start in HUF.
        ini()->writeString(QStringLiteral("Fakt_Prijate"), QStringLiteral("Mena"), QString::number(huf));
        // A QPointer because a successful save closes and deletes the editor, and the pointer
        // turns null then.
        QPointer<TaFakturyPrijateEditForm> editor = openEditor();
        test::retype(editor->findChild<QLineEdit*>(QStringLiteral("edPUVODNI_DOKLAD")), QStringLiteral("2026/0815"));
        // Worked totals: 21 % of 11.147 is 2.34087, stored as 2.341; 3 × 33.333 = 99.999 at 12 %
        // gives 11.99988, stored as 12.000; 0.5 × 99.99 = 49.995 is untaxed. 11.147 + 2.341 +
        // 99.999 + 12.000 + 49.995 = 175.482, nothing rounded to whole units. Prices and
        // quantities are typed with a decimal comma.
        addItem(editor, QStringLiteral("Přeprava Brno"), QStringLiteral("11,147"), 21);
        addItem(editor, QStringLiteral("Palety"), QStringLiteral("33,333"), 12, QStringLiteral("3"));
        addItem(editor, QStringLiteral("Clo"), QStringLiteral("99,99"), 0, QStringLiteral("0,5"));
        clickSave(editor);
        QVERIFY(!editor); // saved and closed
        QCOMPARE(invoices(), 1);
        const QString row = QStringLiteral("select %1 from FAKT_PRIJATE");
        QCOMPARE(exact(stored(row.arg(QStringLiteral("DPH_2")))), QStringLiteral("2.341"));
        QCOMPARE(exact(stored(row.arg(QStringLiteral("DPH_1")))), QStringLiteral("12.000"));
        QCOMPARE(exact(stored(row.arg(QStringLiteral("ZAKLAD_0")))), QStringLiteral("49.995"));
        QCOMPARE(exact(stored(row.arg(QStringLiteral("CENA_CELKEM")))), QStringLiteral("175.482"));
        // Nothing is paid yet, so the rest to pay equals the total.
        QCOMPARE(exact(stored(row.arg(QStringLiteral("ZBYVA_UHRADIT")))), QStringLiteral("175.482"));
        // 6.25 per 100 from the list two days back gives 0.0625 per unit; tomorrow's 0.07 is not
        // yet valid.
        QCOMPARE(stored(row.arg(QStringLiteral("KURZ_SKUTECNY"))).toDouble(), 0.0625);
        QCOMPARE(stored(row.arg(QStringLiteral("PUVODNI_DOKLAD"))).toString(), QStringLiteral("2026/0815"));
        QCOMPARE(stored(row.arg(QStringLiteral("DOKLAD"))).toString(), QStringLiteral("FP260008"));
        QCOMPARE(stored(QStringLiteral("select count(*) from FAKT_PRIJATE_POL")).toInt(), 3);
        // Neither an item without an id nor an added rounding item named 'Haléřové vyrovnání' is
        // stored.
        QCOMPARE(stored(QStringLiteral("select count(*) from FAKT_PRIJATE_POL where ID is null or POPIS = 'Haléřové vyrovnání'")).toInt(),
                 0);
    }

    // The supplier's issue date is its tax point: a typed date is replaced, and the rates follow.
    // The due date comes from the supplier's name: its own period, or the firm-wide one.
    void issueDateAndDueDate_data()
    {
        QTest::addColumn<int>("ownPeriod");
        QTest::addColumn<QDate>("due");
        // Issue date 2026-01-31 plus the firm-wide 30 days is 2026-03-02, as February 2026 has 28
        // days; the -1 row expects that period, the 0 row the supplier's own 0 days, due on the
        // issue date itself.
        QTest::newRow("firm-wide 30 days") << -1 << QDate(2026, 3, 2);
        QTest::newRow("the supplier's 0 days") << 0 << QDate(2026, 1, 31);
    }
    void issueDateAndDueDate()
    {
        QFETCH(int, ownPeriod);
        QFETCH(QDate, due);
        // The firm-wide period is set in its dialog.
        auto* period = new TaFakturySplatnostForm;
        period->setAttribute(Qt::WA_DeleteOnClose);
        period->show();
        settle();
        period->SpinSplatnost()->setFocus();
        // Ctrl+A selects the spin box's text so typing 30 replaces the stored period, 14 in the
        // restored database as duePeriodDialog() reads.
        QTest::keyClick(period->SpinSplatnost(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(period->SpinSplatnost(), QStringLiteral("30"));
        QTest::mouseClick(period->findChild<QPushButton*>(QStringLiteral("BtnOK")), Qt::LeftButton);
        // The OK click has written the period before any invoice is opened.
        QCOMPARE(stored(QStringLiteral("select SPLATNOST_FAKTUR from SPOLECNE_PARAMETRY")).toInt(), 30);
        const qint64 carrier = m_fixture->addCompany(QStringLiteral("Dopravce Novák"), QStringLiteral("Krátká 1"), {}, ownPeriod);

        auto* editor = openEditor();
        TMyIBDataSet* data = editor->IBDataEdit();
        // A 2015 tax point first, so the VAT choices switch to the 2013 list before the issue date
        // moves them back.
        editor->findChild<DateEdit*>(QStringLiteral("edDATUM_ZD_PLNENI"))->setDate(QDate(2015, 6, 1));
        settle();
        QCOMPARE(editor->vatChoices(), (QStringList{QStringLiteral("0"), QStringLiteral("15"), QStringLiteral("21")}));
        // Setting the supplier's id fills in its name and street, and its due period is then the
        // one used.
        data->setValue(QStringLiteral("DODAVATEL_ID_FIRMY"), carrier);
        // Setting the issue date overwrites the 2015 tax point with 2026-01-31, which brings back
        // the 2024 rates and gives the due date its start.
        editor->findChild<DateEdit*>(QStringLiteral("edDATUM_ZALOZENI"))->setDate(QDate(2026, 1, 31));
        settle();
        QCOMPARE(data->value(QStringLiteral("NAZEV_FIRMY")).toString(), QStringLiteral("Dopravce Novák"));
        QCOMPARE(data->value(QStringLiteral("ADRESA_ULICE")).toString(), QStringLiteral("Krátká 1"));
        QCOMPARE(data->value(QStringLiteral("DATUM_ZD_PLNENI")).toDate(), QDate(2026, 1, 31));
        QCOMPARE(editor->vatChoices(), (QStringList{QStringLiteral("0"), QStringLiteral("12"), QStringLiteral("21")}));
        QCOMPARE(data->value(QStringLiteral("DATUM_SPLATNOSTI")).toDate(), due);
        editor->close();
    }

    // A supplier's street typed follows into the invoicing address while that followed it; one typed
    // apart stays. The recipient's boxes never touch the invoicing address.
    void supplierAddressMirroring()
    {
        auto* editor = openEditor();
        TMyIBDataSet* data = editor->IBDataEdit();
        // The boxes are typed on the page that shows them: the supplier's on page 1, the
        // recipient's on page 2.
        editor->pages()->setCurrentIndex(1);
        const auto box = [editor](const char* name) { return editor->findChild<QLineEdit*>(QString::fromLatin1(name)); };
        test::retype(box("edADRESA_ULICE"), QStringLiteral("Dlouhá 1"));
        QCOMPARE(data->value(QStringLiteral("FAK_ADRESA_ULICE")).toString(), QStringLiteral("Dlouhá 1"));
        // Once the invoicing street is typed apart, the next supplier street no longer follows
        // into it, while the city, still mirrored, does.
        test::retype(box("edFAK_ADRESA_ULICE"), QStringLiteral("P.O. Box 12"));
        test::retype(box("edADRESA_ULICE"), QStringLiteral("Dlouhá 2"));
        QCOMPARE(data->value(QStringLiteral("FAK_ADRESA_ULICE")).toString(), QStringLiteral("P.O. Box 12"));
        test::retype(box("edADRESA_MESTO"), QStringLiteral("Brno"));
        QCOMPARE(data->value(QStringLiteral("FAK_ADRESA_MESTO")).toString(), QStringLiteral("Brno"));
        editor->pages()->setCurrentIndex(2);
        // A recipient city must leave the invoicing city at Brno.
        test::retype(box("edPRIJEMCE_MESTO"), QStringLiteral("Zlín"));
        QCOMPARE(data->value(QStringLiteral("FAK_ADRESA_MESTO")).toString(), QStringLiteral("Brno"));
        // Closing an edited editor asks a question; the queued No answers it so close() does not
        // wait on a dialog.
        m_dialogs->queueAnswer(BtnNo);
        editor->close();
    }

    // What the issued invoices refuse is refused here in the same words, and nothing is stored.
    void refusals_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("number taken") << "number"
                                      << "Číslo dokladu je v této řadě již obsazeno jiným dokladem.";
        QTest::newRow("item outside the rates") << "rate"
                                                << "Sazba DPH položky neodpovídá sazbám DPH faktury.";
        QTest::newRow("currency without a rate") << "currency"
                                                 << "Kurz měny musí být zadán.";
        QTest::newRow("no series") << "series"
                                   << "Řada faktur musí být zadána.";
    }
    void refusals()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        // An invoice numbered 5 exists in the series, so retyping 5 collides; invoices() starts at
        // 1 and must stay 1.
        m_fixture->addReceivedInvoice(m_series, 5, QStringLiteral("100"), QDate(2026, 2, 1));
        auto* editor = openEditor();
        addItem(editor, QStringLiteral("Přeprava"), QStringLiteral("100"), 21);
        if (fault == QLatin1String("number")) {
            test::retype(editor->EditCislo(), QStringLiteral("5"));
        } else if (fault == QLatin1String("rate")) {
            // A 2015 issue date brings the 2013 rates 15 and 21, so an item at 12 % no longer
            // matches them, while the 21 % item still does.
            editor->findChild<DateEdit*>(QStringLiteral("edDATUM_ZALOZENI"))->setDate(QDate(2015, 6, 1));
            addItem(editor, QStringLiteral("Balné"), QStringLiteral("10"), 12);
        } else if (fault == QLatin1String("currency")) {
            // HUF gets a rate only in a list valid 30 days from now, so no rate applies today.
            const qint64 huf = m_fixture->addCurrency(QStringLiteral("HUF"), 100, QStringLiteral("6.5"), QDate::currentDate().addDays(30));
            editor->IBDataEdit()->setValue(QStringLiteral("ID_MENY"), huf);
        } else {
            editor->IBDataEdit()->setValue(QStringLiteral("ID_RADY"), QVariant());
        }
        settle();
        clickSave(editor);
        // The refusal's text is checked as shown through the dialog service.
        QVERIFY(m_dialogs->showed(message));
        QCOMPARE(invoices(), 1);
        // No items are stored either: the refused save wrote nothing.
        QCOMPARE(stored(QStringLiteral("select count(*) from FAKT_PRIJATE_POL")).toInt(), 0);
        m_dialogs->queueAnswer(BtnNo);
        editor->close();
    }

    // The payments panel of either list: a new payment proposes the rest to pay, the invoice's row
    // shows the paid amount and its colour as soon as a payment is stored or deleted.
    void paymentsFollowTheInvoice_data()
    {
        QTest::addColumn<bool>("received");
        QTest::newRow("received") << true;
        QTest::newRow("issued") << false;
    }
    void paymentsFollowTheInvoice()
    {
        QFETCH(bool, received);
        // The same checks run on both lists; relation names the invoice table and, with _UHRADY
        // appended, its payments table.
        const QString relation = received ? QStringLiteral("FAKT_PRIJATE") : QStringLiteral("FAKT_VYDANE");
        qint64 id = 0;
        if (received) {
            id = m_fixture->addReceivedInvoice(m_series, 1, QStringLiteral("1210"), QDate::currentDate().addDays(10));
        } else {
            id = m_fixture->addInvoice(m_fixture->addSeries(), 1);
            // The issued invoice gets the same total and due date directly in the table, so both
            // cases start with 1210 to pay, due in 10 days.
            exec(QStringLiteral("update FAKT_VYDANE set CENA_CELKEM = 1210, DATUM_SPLATNOSTI = '%1' where ID = %2")
                     .arg(QDate::currentDate().addDays(10).toString(Qt::ISODate))
                     .arg(id));
        }
        TSabCiselnik* list = received ? static_cast<TSabCiselnik*>(test::showList<TaFakturyPrijateForm>())
                                      : static_cast<TSabCiselnik*>(test::showList<TaFakturyVydaneForm>());
        auto* panel = list->findChild<PaymentsPanel*>();
        QVERIFY(panel);
        // The list's action opens the payments panel; the same action later closes it.
        list->findChild<QAction*>(QStringLiteral("ActionUhrady"))->trigger();
        settle();
        InvoicePaymentsForm* payments = panel->payments();
        QVERIFY(payments);
        QVERIFY(isHostedList(payments));
        // The panel opens 145 pixels high.
        QCOMPARE(panel->panel()->height(), 145);
        TMyIBDataSet* rows = payments->IBData();
        TMyIBDataSet* invoiceRows = list->IBData();
        // Reads the list's first row, the only invoice, as three-place text.
        const auto invoiceValue = [invoiceRows](const char* field) {
            return exact(invoiceRows->valueAt(0, invoiceRows->fieldIndex(QString::fromLatin1(field))));
        };

        payments->action(TSabCiselnik::ListAction::Insert)->trigger();
        // A new payment proposes the whole rest, 1210, dated today and linked to the invoice
        // through the field invoiceKey() names.
        QCOMPARE(exact(rows->value(QStringLiteral("CASTKA"))), QStringLiteral("1210.000"));
        QCOMPARE(rows->value(QStringLiteral("DATUM")).toDate(), QDate::currentDate());
        QCOMPARE(rows->value(payments->invoiceKey()).toLongLong(), id);
        QVERIFY(rows->value(QStringLiteral("ANOTACE")).toString().startsWith(QStringLiteral("Úhrada ")));
        DataGrid* grid = dataGrid(payments->Grid());
        // 1000 typed over the proposal leaves 210 to pay.
        test::retypeCell(grid, rows->recNo(), QStringLiteral("CASTKA"), QStringLiteral("1000"));
        payments->findChild<QAction*>(QStringLiteral("ActionUlozit"))->trigger();
        settle();
        QCOMPARE(exact(stored(QStringLiteral("select UHRAZENO from %1 where ID = %2").arg(relation).arg(id))), QStringLiteral("1000.000"));
        // The list re-read the invoice's row on the message posted after the commit.
        QCOMPARE(invoiceValue("ZBYVA_UHRADIT"), QStringLiteral("210.000"));
        // 210 still open with the due date 10 days ahead counts as unpaid before due.
        QCOMPARE(paymentState(toDecimal(invoiceRows->valueAt(0, invoiceRows->fieldIndex(QStringLiteral("ZBYVA_UHRADIT")))),
                              QDate::currentDate().addDays(10), QDate::currentDate()),
                 PaymentState::UnpaidBeforeDue);

        payments->action(TSabCiselnik::ListAction::Insert)->trigger();
        // The next proposal is the new rest, 210; typing 300 pays 90 too much and leaves -90.
        QCOMPARE(exact(rows->value(QStringLiteral("CASTKA"))), QStringLiteral("210.000"));
        test::retypeCell(grid, rows->recNo(), QStringLiteral("CASTKA"), QStringLiteral("300"));
        payments->findChild<QAction*>(QStringLiteral("ActionUlozit"))->trigger();
        settle();
        QCOMPARE(invoiceValue("ZBYVA_UHRADIT"), QStringLiteral("-90.000"));
        QCOMPARE(paymentState(toDecimal(invoiceRows->valueAt(0, invoiceRows->fieldIndex(QStringLiteral("ZBYVA_UHRADIT")))),
                              QDate::currentDate().addDays(10), QDate::currentDate()),
                 PaymentState::Overpaid);
        // Overpaid: the proposal is negative.
        payments->action(TSabCiselnik::ListAction::Insert)->trigger();
        QCOMPARE(exact(rows->value(QStringLiteral("CASTKA"))), QStringLiteral("-90.000"));
        payments->findChild<QAction*>(QStringLiteral("ActionZrusit"))->trigger();

        // A payment deleted: the list shows the amount after the deletion, not before it.
        rows->last();
        // The last row is the 300 payment, since after its deletion 1000 remains paid.
        setGridCurrentRow(payments->Grid(), rows->recordCount() - 1, true);
        payments->action(TSabCiselnik::ListAction::Delete)->trigger();
        settle();
        QCOMPARE(exact(stored(QStringLiteral("select UHRAZENO from %1 where ID = %2").arg(relation).arg(id))), QStringLiteral("1000.000"));
        QCOMPARE(invoiceValue("ZBYVA_UHRADIT"), QStringLiteral("210.000"));

        // The button releases the panel; a payment being typed is first offered for saving.
        payments->action(TSabCiselnik::ListAction::Insert)->trigger();
        // Cancel to the save question keeps the panel and the row still in insert state.
        m_dialogs->queueAnswer(BtnCancel);
        list->findChild<QAction*>(QStringLiteral("ActionUhrady"))->trigger();
        QVERIFY(panel->payments()); // kept with its row
        QCOMPARE(rows->state(), TMyIBDataSet::State::Insert);
        // No discards the typed payment and closes the panel, leaving only the 1000 payment
        // stored.
        m_dialogs->queueAnswer(BtnNo);
        list->findChild<QAction*>(QStringLiteral("ActionUhrady"))->trigger();
        QVERIFY(!panel->payments());
        QCOMPARE(stored(QStringLiteral("select count(*) from %1_UHRADY").arg(relation)).toInt(), 1);
        QVERIFY(!panel->panel()->isVisible());
        list->close();
    }

    // "Nový záznam" right after the focus moved, before the panel re-read: the new payment is the
    // focused invoice's and proposes its own rest, not the previous invoice's.
    void newPaymentRightAfterAMove()
    {
        const qint64 first = m_fixture->addReceivedInvoice(m_series, 1, QStringLiteral("1210"), QDate(2026, 2, 1));
        const qint64 second = m_fixture->addReceivedInvoice(m_series, 2, QStringLiteral("500"), QDate(2026, 1, 1));
        // Only the first invoice has a payment, 1000, so its rest is 210 while the second's stays
        // 500.
        exec(QStringLiteral("insert into FAKT_PRIJATE_UHRADY (ID_FAKT_PRIJATE, CASTKA) values (%1, 1000)").arg(first));
        auto* list = test::showList<TaFakturyPrijateForm>();
        PaymentsPanel* panel = list->panelUhrady();
        DataGrid* grid = dataGrid(list->Grid());
        grid->view()->setFocus();
        panel->action()->trigger();
        settle();
        InvoicePaymentsForm* payments = panel->payments();
        QCOMPARE(payments->focusedInvoice().toLongLong(), first); // the later issue date first
        QCOMPARE(payments->IBData()->recordCount(), 1);
        // Down moves the focus to the second invoice; the panel knows the focused invoice at once
        // but re-reads on its timer, still running here.
        QTest::keyClick(grid->view(), Qt::Key_Down);
        QCOMPARE(payments->focusedInvoice().toLongLong(), second);
        QVERIFY(panel->timer()->isActive());
        // Insert before the timer fires: the row must take the focused invoice's id and its 500,
        // not the first invoice's 210.
        payments->action(TSabCiselnik::ListAction::Insert)->trigger();
        TMyIBDataSet* rows = payments->IBData();
        QCOMPARE(rows->value(QStringLiteral("ID_FAKT_PRIJATE")).toLongLong(), second);
        QCOMPARE(exact(rows->value(QStringLiteral("CASTKA"))), QStringLiteral("500.000"));
        QCOMPARE(rows->recordCount(), 1); // only the new row: the first invoice's payment is not shown with it
        payments->findChild<QAction*>(QStringLiteral("ActionZrusit"))->trigger();
        list->close();
    }

    // A payment being typed when the focus moves to another invoice stays, is stored with its own
    // invoice, and only then the panel reads the focused invoice's payments.
    void typedPaymentSurvivesAMove()
    {
        const qint64 first = m_fixture->addReceivedInvoice(m_series, 1, QStringLiteral("1210"), QDate(2026, 2, 1));
        const qint64 second = m_fixture->addReceivedInvoice(m_series, 2, QStringLiteral("500"), QDate(2026, 1, 1));
        auto* list = test::showList<TaFakturyPrijateForm>();
        PaymentsPanel* panel = list->panelUhrady();
        panel->action()->trigger();
        settle();
        InvoicePaymentsForm* payments = panel->payments();
        payments->action(TSabCiselnik::ListAction::Insert)->trigger();
        TMyIBDataSet* rows = payments->IBData();
        // The new row belongs to the first invoice, the one focused when it was inserted.
        QCOMPARE(rows->value(QStringLiteral("ID_FAKT_PRIJATE")).toLongLong(), first);
        DataGrid* grid = dataGrid(list->Grid());
        grid->setCurrentRow(1);
        QCOMPARE(payments->focusedInvoice().toLongLong(), second);
        // 400 ms pass and the row is still being inserted: the panel must not re-read under a
        // payment being typed.
        QTest::qWait(400);
        QCOMPARE(rows->state(), TMyIBDataSet::State::Insert);
        payments->findChild<QAction*>(QStringLiteral("ActionUlozit"))->trigger();
        settle();
        // Stored with the invoice it was begun for, not the one focused now.
        QCOMPARE(stored(QStringLiteral("select ID_FAKT_PRIJATE from FAKT_PRIJATE_UHRADY")).toLongLong(), first);
        // The list re-reads the paid invoice's row and goes back to it; the panel shows what is focused.
        QTRY_VERIFY(!panel->timer()->isActive());
        const qint64 focused = payments->focusedInvoice().toLongLong();
        QCOMPARE(hostedValue(payments).toLongLong(), focused);
        // Where the list ends up focused decides what is shown: the first invoice's one payment,
        // or none for the second.
        QCOMPARE(rows->recordCount(), focused == first ? 1 : 0);
        list->close();
    }

    // A payment must have an amount: nothing is stored without one. An empty list offers no payment.
    void paymentNeedsAnAmountAndAnInvoice()
    {
        auto* empty = test::showList<TaFakturyPrijateForm>();
        empty->panelUhrady()->action()->trigger();
        settle();
        InvoicePaymentsForm* none = empty->panelUhrady()->payments();
        // With no invoice the Insert action is disabled, and calling InsertExecute() directly
        // still leaves the dataset browsing.
        QVERIFY(!none->action(TSabCiselnik::ListAction::Insert)->isEnabled());
        none->InsertExecute();
        QCOMPARE(none->IBData()->state(), TMyIBDataSet::State::Browse);
        empty->close();

        const qint64 id = m_fixture->addReceivedInvoice(m_series, 1, QStringLiteral("1210"), QDate(2026, 2, 1));
        auto* list = test::showList<TaFakturyPrijateForm>();
        list->panelUhrady()->action()->trigger();
        settle();
        InvoicePaymentsForm* payments = list->panelUhrady()->payments();
        QVERIFY(payments->action(TSabCiselnik::ListAction::Insert)->isEnabled());
        payments->action(TSabCiselnik::ListAction::Insert)->trigger();
        DataGrid* grid = dataGrid(payments->Grid());
        // The proposed amount typed away.
        QAbstractItemView* view = grid->view();
        // The proposed 1210 is selected and deleted, then Return commits the empty cell.
        view->setFocus();
        view->setCurrentIndex(
            view->model()->index(grid->viewRow(payments->IBData()->recNo()), grid->model()->columnOfField(QStringLiteral("CASTKA"))));
        QTest::keyClick(view, Qt::Key_F2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        payments->findChild<QAction*>(QStringLiteral("ActionUlozit"))->trigger();
        settle();
        // The save is refused with the amount message; nothing is stored and the paid amount stays
        // 0.000.
        QVERIFY(m_dialogs->showed(QStringLiteral("Částka musí být zadána.")));
        QCOMPARE(stored(QStringLiteral("select count(*) from FAKT_PRIJATE_UHRADY")).toInt(), 0);
        QCOMPARE(exact(stored(QStringLiteral("select UHRAZENO from FAKT_PRIJATE where ID = %1").arg(id))), QStringLiteral("0.000"));
        payments->findChild<QAction*>(QStringLiteral("ActionZrusit"))->trigger();
        list->close();
    }

    // The firm-wide period: a failing write tells so and keeps the dialog open; "Storno" writes
    // nothing.
    void duePeriodDialog()
    {
        // The procedure that writes the period is replaced by one raising E_FAKT_UZAMCENO, so the
        // OK write fails in the database.
        exec(QStringLiteral("alter procedure FAKT_SPLATNOST_UI (SPLATNOST integer) as begin exception E_FAKT_UZAMCENO; end"));
        auto* dialog = new TaFakturySplatnostForm;
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        settle();
        // 14 is the period stored in the restored database.
        QCOMPARE(dialog->SpinSplatnost()->value(), 14);
        dialog->SpinSplatnost()->setValue(45);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BtnOK")), Qt::LeftButton);
        QVERIFY(m_dialogs->showed(QStringLiteral("Nelze provést.")));
        // The failure is reported and the dialog stays open for another try or Storno.
        QVERIFY(dialog->isVisible());
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BtnStorno")), Qt::LeftButton);
        settle();
        // Storno after the failure leaves 14 stored.
        QCOMPARE(stored(QStringLiteral("select SPLATNOST_FAKTUR from SPOLECNE_PARAMETRY")).toInt(), 14);
    }

    // The transport list counts what invoices bill it in the home currency: price × quantity × rate.
    void transportListSumsInvoicedItems()
    {
        // A transport with id 900; both items below point at it.
        exec(QStringLiteral("insert into SPE_PREPRAVY (ID, CISLO_PREPRAVY) values (900, 'P900')"));
        const qint64 invoice = m_fixture->addReceivedInvoice(m_series, 1, QStringLiteral("0"), QDate(2026, 2, 1));
        // The invoice's rate of 25 converts its items; its total of 0 plays no part in the sum.
        exec(QStringLiteral("update FAKT_PRIJATE set KURZ_SKUTECNY = 25 where ID = %1").arg(invoice));
        exec(QStringLiteral(
                 "insert into FAKT_PRIJATE_POL (ID_FAKTURY_PRIJATE, CENA_ZAKLAD, MNOZSTVI, ID_PREPRAVY) values (%1, 10.5, 2, 900)")
                 .arg(invoice));
        exec(
            QStringLiteral("insert into FAKT_PRIJATE_POL (ID_FAKTURY_PRIJATE, CENA_ZAKLAD, MNOZSTVI, ID_PREPRAVY) values (%1, 4, 0.5, 900)")
                .arg(invoice));
        // (10.5 × 2 + 4 × 0.5) × 25 = (21 + 2) × 25 = 575, read from SPE_SEL_PREPRAVY.
        QCOMPARE(exact(stored(QStringLiteral("select FAKT_NAKLADY from SPE_SEL_PREPRAVY where ID = 900"))), QStringLiteral("575.000"));
    }
};

// The moc include after it is required because Q_OBJECT is declared in this .cpp file.
KVORO_GUI_TEST_MAIN(TstReceivedInvoices)
#include "tst_receivedinvoices.moc"
