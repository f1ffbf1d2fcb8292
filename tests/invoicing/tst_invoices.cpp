/*
 * Drives issued invoices through their editor, list, filter and print windows on a session started
 * freshly for each test. init adds a home currency, two VAT rate sets, series FV26 with its
 * counter at 41 and the series and rounding settings in the global ini; cleanup drops the fixture
 * and ends the session. Tests open editors through openEditor(), enter items through addItem(),
 * and check stored results with stored() and invoices(). The print tests copy the shipped layout
 * into the report folder, print the list to a PDF through the print dialog, and read back page
 * text with pdftotext and QR codes with pdftoppm and zbarimg. listRules checks the invoice rule
 * functions directly, without any window.
 */
#include "app/AppForms.h"
#include "app/TDMMain.h"
#include "app/TaMainForm.h"
#include "framework/core/DialogService.h"
#include "framework/core/Rights.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/documents/CurrentFirm.h"
#include "framework/documents/DocumentLock.h"
#include "framework/filter/FilterPickGrid.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/grid/DataGrid.h"
#include "framework/report/ReportRenderer.h"
#include "framework/report/TSabPrint.h"
#include "framework/routines/Lookups.h"
#include "framework/routines/TaDMMemoFrm.h"
#include "framework/settings/IniFile.h"
#include "invoicing/InvoiceRules.h"
#include "invoicing/TaFakturyVydaneEditForm.h"
#include "invoicing/TaFakturyVydaneFiltrForm.h"
#include "invoicing/TaFakturyVydaneForm.h"
#include "invoicing/TaFakturyVydanePrintFrm.h"
#include "tests/support/EditorTestKit.h"
#include "tests/support/InvoiceFixture.h"

#include "framework/routines/ValueEdits.h"
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTreeView>

using namespace kvoro;

// Issued invoices driven through their windows over a database restored from the shipped backup.
class TstInvoices : public QObject, protected test::EditorTestKit
{
    Q_OBJECT

private:
    // Recreated in every init on the new session's database and reset in cleanup before the
    // session ends.
    std::unique_ptr<test::InvoiceFixture> m_fixture;
    // Series added by init; its counter starts at 41, so a new invoice previews 42.
    qint64 m_series = 0;

    // The settings the program reads, changed by tests between actions so that the next action
    // sees the new value.
    IniFile* ini() { return FormHost::instance()->globalIni(); }

    // Decimal text with two places for comparisons; a value that does not convert compares as a
    // default Decimal, for example 25.125 becomes "25.13".
    static QString dec(const QVariant& value) { return toDecimal(value).value_or(Decimal()).rescaled(2).toString(); }

    // The editor is shown by the kit's show(); mode and id go straight to it, so EditMode::Edit
    // needs the id of a stored invoice.
    TaFakturyVydaneEditForm* openEditor(EditMode mode = EditMode::New, qint64 id = -1)
    {
        auto* editor = new TaFakturyVydaneEditForm;
        editor->ZpravaAktualizace = 1237;
        return show(editor, mode, id);
    }

    // A new item typed in the grid's row: base price, percentage and quantity.
    static void addItem(TaFakturyVydaneEditForm* editor, const QString& text, const QString& price, const QVariant& percent = {},
                        double quantity = 1)
    {
        // The rate is set before the price so that the price is computed at that rate; with no
        // percent the row keeps the rate a new row gets.
        TMyIBDataSet* rows = editor->IBDataPolozky();
        editor->GridPolozky()->insertRow();
        rows->setValue(QStringLiteral("POPIS"), text);
        if (percent.isValid())
            rows->setValue(QStringLiteral("DPH_PROCENTA"), percent);
        rows->setValue(QStringLiteral("CENA_ZAKLAD"), price);
        rows->setValue(QStringLiteral("MNOZSTVI"), quantity);
        // A row that does not post fails the calling test at once; QVERIFY returns only from this
        // helper.
        QVERIFY(editor->GridPolozky()->postRow());
    }

    // Key by key, so that the Czech letters of the invoice texts get through (the shared type()
    // presses keys, ASCII only).
    static void type(QLineEdit* edit, const QString& text)
    {
        // Selecting all first makes the typed text replace the field's value instead of being
        // appended to it.
        edit->setFocus();
        edit->selectAll();
        test::typeText(edit, text);
        // Emitted by hand so that whatever reacts to editingFinished sees the value without the
        // focus having to leave the field.
        Q_EMIT edit->editingFinished();
    }

    // Counts every invoice in the table, including those added by the fixture.
    int invoices() { return stored(QStringLiteral("select count(*) from FAKT_VYDANE")).toInt(); }

    // The shipped invoice layout in the report folder, and the list's print dialog opened on it.
    void shipInvoiceLayout()
    {
        // The layout is copied into Sestavy in the session folder; an existing copy is left as it
        // is.
        const QString reports = m_session->folder().filePath(QStringLiteral("Sestavy"));
        QDir().mkpath(reports);
        QFile::copy(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../reports/FakturyVydane.pts"),
                    QDir(reports).filePath(QStringLiteral("FakturyVydane.pts")));
    }
    TaFakturyVydanePrintFrm* openPrintDialog(TaFakturyVydaneForm* list)
    {
        // Triggers the list's print action; the dialog appears as a top-level window once the
        // events have settled.
        list->action(TSabCiselnik::ListAction::Tisk)->trigger();
        settle();
        TaFakturyVydanePrintFrm* print = nullptr;
        // The last visible print dialog found is taken; if none is shown, nullptr is returned and
        // no layout is picked.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* p = qobject_cast<TaFakturyVydanePrintFrm*>(w); p && p->isVisible())
                print = p;
        }
        if (print) {
            auto* picker = print->findChild<QComboBox*>(QStringLiteral("ComboBoxPredloha"));
            // The layout is picked by the file name stored as the entry's data, so its shown text
            // does not matter.
            picker->setCurrentIndex(picker->findData(QStringLiteral("FakturyVydane.pts")));
        }
        return print;
    }

    // The list's print dialog prints the focused or selected invoices to a PDF file; its path, empty
    // when nothing was written.
    QString printListToPdf(TaFakturyVydaneForm* list, const QString& name)
    {
        TaFakturyVydanePrintFrm* print = openPrintDialog(list);
        if (!print)
            return {};
        auto* printer = print->findChild<QComboBox*>(QStringLiteral("CbTiskarna"));
        // The PDF printer is picked by its shown name; the path queued next is what the dialog
        // service returns when the program asks for a file name.
        printer->setCurrentIndex(printer->findText(QStringLiteral("Soubor PDF")));
        const QString pdf = m_session->folder().filePath(name);
        m_dialogs->queueText(pdf);
        QTest::mouseClick(print->findChild<QPushButton*>(QStringLiteral("BtnTisk")), Qt::LeftButton);
        settle();
        // A missing file yields an empty string, which pageTexts() turns into an empty list.
        return QFile::exists(pdf) ? pdf : QString();
    }

    static QByteArray run(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
    {
        QProcess process;
        process.start(program, arguments);
        // Waits up to 60 s; a process that fails to start, hangs past that, or crashes reports -1
        // as its exit code.
        const bool finished = process.waitForFinished(60000);
        if (exitCode)
            *exitCode = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        // Only standard output is returned; error output is dropped.
        return process.readAllStandardOutput();
    }

    // The text of each page of a PDF, read back by poppler.
    static QStringList pageTexts(const QString& pdf)
    {
        QStringList pages;
        // Pages are read one at a time from 1 up to at most 19; an empty path gives an empty list.
        for (int page = 1; !pdf.isEmpty() && page < 20; ++page) {
            int exit = 0;
            const QByteArray text =
                run(QStringLiteral("pdftotext"),
                    {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")},
                    &exit);
            // A nonzero exit code, including -1 from run(), ends the loop.
            if (exit != 0)
                break; // past the last page
            pages << QString::fromUtf8(text);
        }
        return pages;
    }

    // The QR codes a page carries as a scanner reads them from the page turned into an image.
    QStringList qrCodesOn(const QString& pdf, int page)
    {
        // The image name is the page number inside the session folder; with -singlefile pdftoppm
        // adds ".png" to it, and the zbarimg call below reads exactly that name.
        const QString image = m_session->folder().filePath(QStringLiteral("strana%1").arg(page));
        int exit = 0;
        run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-gray"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
             QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), pdf, image},
            &exit);
        if (exit != 0)
            return {QStringLiteral("pdftoppm failed")};
        // zbarimg ends with 4 when it finds no code at all.
        const QByteArray out = run(QStringLiteral("zbarimg"),
                                   {QStringLiteral("--quiet"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
                                    QStringLiteral("-Sqrcode.enable"), image + QStringLiteral(".png")},
                                   &exit);
        if (exit != 0 && exit != 4)
            return {QStringLiteral("zbarimg failed: %1").arg(exit)};
        // With --raw each decoded code is one line of output; empty lines are dropped, so a page
        // without codes gives an empty list.
        return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase() { registerApplicationForms(); }

    void init()
    {
        // Each test starts on a new session, so stored invoices and ini settings do not carry over
        // from the previous test.
        QVERIFY(startSession());
        m_fixture = std::make_unique<test::InvoiceFixture>(db());
        m_fixture->homeCurrency();
        // Two rate sets: 15 and 21 % from 2013 and 12 and 21 % from 2024, so a tax-point date
        // picks one of them.
        m_fixture->addVatRates(QDate(2013, 1, 1), 15, 21);
        m_fixture->addVatRates(QDate(2024, 1, 1), 12, 21);
        // Prefix FV26, width 4, counter 41: the next number is 42, written FV260042.
        m_series = m_fixture->addSeries(QStringLiteral("FV26"), 4, 41);
        ini()->writeString(QStringLiteral("FAKTURY_VYDANE"), QStringLiteral("RADA"), QString::number(m_series));
        // Rounding to units is the default for every test; totalsAndTheRoundingItem switches it to
        // hundredths partway through.
        ini()->writeString(QStringLiteral("faktury_vydane"), QStringLiteral("zaokrouhlovani"), QStringLiteral("jednotky"));
    }

    void cleanup()
    {
        m_fixture.reset();
        endSession();
    }

    // A new invoice takes the last series with its next number, the currency of the setting with
    // today's rate, today's VAT rates and the due period of the firm.
    void newInvoiceTakesSeriesCurrencyAndRates()
    {
        // Rate 25.125 per unit, valid from three days ago, so it is today's rate for the new
        // invoice.
        const qint64 eur = m_fixture->addCurrency(QStringLiteral("EUR"), 1, QStringLiteral("25.125"), QDate::currentDate().addDays(-3));
        ini()->writeString(QStringLiteral("Fakt_Vydane"), QStringLiteral("Mena"), QString::number(eur));
        auto* editor = openEditor();
        TMyIBDataSet* data = editor->IBDataEdit();
        QCOMPARE(data->value(QStringLiteral("ID_RADY")).toLongLong(), m_series);
        QCOMPARE(data->value(QStringLiteral("CISLO_DOKLADU")).toLongLong(), qint64(42));
        QCOMPARE(data->value(QStringLiteral("DOKLAD")).toString(), QStringLiteral("FV260042"));
        QCOMPARE(data->value(QStringLiteral("VAR_SYMBOL")).toString(), QStringLiteral("FV260042"));
        QCOMPARE(data->value(QStringLiteral("ID_MENY")).toLongLong(), eur);
        // The stored rate 25.125 shows as 25.13 after dec() rescales it to two places.
        QCOMPARE(dec(data->value(QStringLiteral("KURZ_ZADAVANY"))), QStringLiteral("25.13"));
        QCOMPARE(num(data->value(QStringLiteral("SAZBA_DPH_1"))), 12.0);
        // The choices are 0 plus today's two rates from the 2024 set.
        QCOMPARE(editor->vatChoices(), (QStringList{QStringLiteral("0"), QStringLiteral("12"), QStringLiteral("21")}));
        QCOMPARE(data->value(QStringLiteral("DATUM_ZALOZENI")).toDate(), QDate::currentDate());
        QCOMPARE(data->value(QStringLiteral("DATUM_ZD_PLNENI")).toDate(), QDate::currentDate());
        // The fixture's home firm gives 14 days; a chosen customer changes this, as
        // customerAddressMirroring shows with 30.
        QCOMPARE(data->value(QStringLiteral("DATUM_SPLATNOSTI")).toDate(), QDate::currentDate().addDays(14));
        QCOMPARE(data->value(QStringLiteral("ZADAL")).toString(), QStringLiteral("SYSDBA"));
        QCOMPARE(data->value(QStringLiteral("DODAVATEL_ID_FIRMY")).toInt(), 1);
        editor->close();
    }

    // The supplier of a new invoice is the firm the user works for, as the login read it from the
    // user's parameter record; with no current firm the user is told so and the supplier stays
    // empty rather than some firm 1.
    void supplierIsTheSessionsFirm_data()
    {
        QTest::addColumn<bool>("ownFirm");
        QTest::newRow("the user's firm") << true;
        QTest::newRow("no current firm") << false;
    }
    void supplierIsTheSessionsFirm()
    {
        QFETCH(bool, ownFirm);
        const qint64 firm = m_fixture->addCompany(QStringLiteral("Sestra s.r.o."), QStringLiteral("Dlouhá 5"));
        const qint64 centre = m_fixture->addCostCentre(firm, QStringLiteral("7"));
        // The current firm and cost centre are written into the user's parameter row, and
        // PrecistParametry reads them back into the session.
        exec(QStringLiteral("update DOP_PARAMETRY set ID_FIRMY_AKTUALNI = %1, ID_STREDISKA_AKTUALNI = %2 where UZIVATEL = USER")
                 .arg(firm)
                 .arg(centre));
        QVERIFY(m_session->mainForm().dataModule().PrecistParametry());
        QCOMPARE(currentFirm().firmId, int(firm));
        QCOMPARE(currentFirm().costCentreId, int(centre));
        if (!ownFirm)
            setCurrentFirm({});
        auto* editor = openEditor();
        TMyIBDataSet* data = editor->IBDataEdit();
        if (ownFirm) {
            QCOMPARE(data->value(QStringLiteral("DODAVATEL_ID_FIRMY")).toLongLong(), firm);
            QCOMPARE(data->value(QStringLiteral("DODAVATEL_NAZEV_FIRMY")).toString(), QStringLiteral("Sestra s.r.o."));
            // Without a current firm the editor leaves the supplier null and shows the message
            // instead of falling back to firm 1.
            QVERIFY(!m_dialogs->showed(noCurrentFirmMessage()));
        } else {
            QVERIFY(data->value(QStringLiteral("DODAVATEL_ID_FIRMY")).isNull());
            QVERIFY(m_dialogs->showed(noCurrentFirmMessage()));
        }
        editor->close();
    }

    // The rates of another tax-point date become the invoice's and the choices; items keep theirs.
    void taxPointDateChangesRatesButNotItems()
    {
        auto* editor = openEditor();
        addItem(editor, QStringLiteral("Nakládka"), QStringLiteral("100"), 12);
        auto* duzp = editor->findChild<DateEdit*>(QStringLiteral("edDATUM_ZD_PLNENI"));
        // A 2015 date falls under the 2013 rate set, so the first rate becomes 15.
        duzp->setDate(QDate(2015, 6, 1));
        settle();
        TMyIBDataSet* data = editor->IBDataEdit();
        QCOMPARE(num(data->value(QStringLiteral("SAZBA_DPH_1"))), 15.0);
        QCOMPARE(editor->vatChoices(), (QStringList{QStringLiteral("0"), QStringLiteral("15"), QStringLiteral("21")}));
        editor->IBDataPolozky()->first();
        // The item entered at 12 % keeps its rate.
        QCOMPARE(num(editor->IBDataPolozky()->value(QStringLiteral("DPH_PROCENTA"))), 12.0);
        // That item's rate is none of the invoice's now: the save names it and stores nothing.
        m_dialogs->queueAnswer(BtnNo);
        QVERIFY(!editor->Zapsat());
        QVERIFY(m_dialogs->showed(QStringLiteral("Sazba DPH položky neodpovídá sazbám DPH faktury.")));
        // Nothing reached the database, so the table is still empty.
        QCOMPARE(invoices(), 0);
        editor->close();
    }

    // Items at 0, 12 and 21 %: VAT rounded up per rate, one rounding item on line 9999 carried in
    // the zero-rate base, and gone again when the total needs no rounding. The save stores all.
    void totalsAndTheRoundingItem()
    {
        auto* editor = openEditor();
        TMyIBDataSet* data = editor->IBDataEdit();
        TMyIBDataSet* rows = editor->IBDataPolozky();
        addItem(editor, QStringLiteral("Clo"), QStringLiteral("100"), 0);
        // Three units at 33.333 under 12 %.
        addItem(editor, QStringLiteral("Balné"), QStringLiteral("33.333"), 12, 3);
        addItem(editor, QStringLiteral("Přeprava"), QStringLiteral("10.01"), 21);
        // Three typed items plus the rounding item the editor added.
        QCOMPARE(rows->recordCount(), 4);
        rows->last();
        QCOMPARE(rows->value(QStringLiteral("CISLO_RADKU")).toInt(), 9999);
        QCOMPARE(rows->value(QStringLiteral("POPIS")).toString(), QStringLiteral("Haléřové vyrovnání"));
        // Before rounding the total is 224.12; rounding to units adds -0.12 to reach 224.00.
        QCOMPARE(dec(rows->value(QStringLiteral("CENA_S_DPH"))), QStringLiteral("-0.12"));
        QCOMPARE(dec(data->value(QStringLiteral("DPH_2"))), QStringLiteral("2.11"));
        // The rounding item counts in the zero-rate base, 100 - 0.12 = 99.88.
        QCOMPARE(dec(data->value(QStringLiteral("ZAKLAD_0"))), QStringLiteral("99.88"));
        // The 21 % tax is 10.01 × 0.21 = 2.1021, rounded up to the 2.11 checked above.
        QCOMPARE(dec(data->value(QStringLiteral("CENA_CELKEM"))), QStringLiteral("224.00"));
        // A new item is numbered after the ordinary ones.
        addItem(editor, QStringLiteral("Sleva"), QStringLiteral("-0.12"), 0);
        rows->first();
        QVERIFY(rows->locate(QStringLiteral("POPIS"), QStringLiteral("Sleva")));
        QCOMPARE(rows->value(QStringLiteral("CISLO_RADKU")).toInt(), 4);
        QVERIFY(!rows->locate(QStringLiteral("POPIS"), QStringLiteral("Haléřové vyrovnání")));
        QCOMPARE(dec(data->value(QStringLiteral("CENA_CELKEM"))), QStringLiteral("224.00"));

        // With hundredths the rounding item goes at the next change.
        ini()->writeString(QStringLiteral("faktury_vydane"), QStringLiteral("zaokrouhlovani"), QStringLiteral("setiny"));
        // With hundredths the 21 % base is 10.51 and its tax 2.2071 rounds up to 2.21, 0.10 more
        // than before, so 224.00 + 0.50 + 0.10 = 224.60 and no rounding item is needed.
        addItem(editor, QStringLiteral("Manipulace"), QStringLiteral("0.5"), 21);
        QVERIFY(!rows->locate(QStringLiteral("POPIS"), QStringLiteral("Haléřové vyrovnání")));
        QCOMPARE(dec(data->value(QStringLiteral("CENA_CELKEM"))), QStringLiteral("224.60"));

        // The extended description of the first item, in its own window.
        rows->first();
        // The action works on the current item row, which first() made the Clo item.
        editor->findChild<QAction*>(QStringLiteral("ActionRozsirenyPopis"))->trigger();
        settle();
        TaDMMemoFrm* memo = nullptr;
        // The memo window is found as the last visible top-level TaDMMemoFrm; closing it hands the
        // text back to the item.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* m = qobject_cast<TaDMMemoFrm*>(w); m && m->isVisible())
                memo = m;
        }
        QVERIFY(memo);
        test::typeText(memo->memo(), QStringLiteral("Celní odbavení v Mošnově"));
        memo->close();

        QVERIFY(editor->Zapsat());
        // The invoice just saved has the highest id.
        const qint64 id = stored(QStringLiteral("select max(ID) from FAKT_VYDANE")).toLongLong();
        QCOMPARE(stored(QStringLiteral("select POPIS_EXT from FAKT_VYDANE_POL where POPIS = 'Clo' and ID_FAKTURY_VYDANE = %1").arg(id))
                     .toString(),
                 QStringLiteral("Celní odbavení v Mošnově"));
        // Clo, Balné, Přeprava, Sleva and Manipulace: the rounding item is no longer among them.
        QCOMPARE(stored(QStringLiteral("select count(*) from FAKT_VYDANE_POL where ID_FAKTURY_VYDANE = %1").arg(id)).toInt(), 5);
        QCOMPARE(dec(stored(QStringLiteral("select CENA_CELKEM from FAKT_VYDANE where ID = %1").arg(id))), QStringLiteral("224.60"));
        // No payments, so the whole total is still to be paid.
        QCOMPARE(dec(stored(QStringLiteral("select ZBYVA_UHRADIT from FAKT_VYDANE where ID = %1").arg(id))), QStringLiteral("224.60"));
        QCOMPARE(stored(QStringLiteral("select DOKLAD from FAKT_VYDANE where ID = %1").arg(id)).toString(), QStringLiteral("FV260042"));
        // Saving leaves the series setting in the ini unchanged.
        QCOMPARE(ini()->readString(QStringLiteral("FAKTURY_VYDANE"), QStringLiteral("RADA")).toLongLong(), m_series);
    }

    // Price rules in the grid: a price with VAT gives the base; a type gives text, rate and price
    // and keeps its rate against a typed one.
    void itemRulesAndTypes()
    {
        // An item type with code N, text Skladné and price 50; the rate it carries is 12 %, as
        // checked below.
        const qint64 reduced = m_fixture->addItemType(QStringLiteral("N"), QStringLiteral("Skladné"), QStringLiteral("50"));
        auto* editor = openEditor();
        TMyIBDataSet* rows = editor->IBDataPolozky();
        editor->GridPolozky()->insertRow();
        // A price with VAT of 121 at the new row's 21 % gives base 100 and tax 21.
        rows->setValue(QStringLiteral("CENA_S_DPH"), QStringLiteral("121"));
        QCOMPARE(dec(rows->value(QStringLiteral("CENA_ZAKLAD"))), QStringLiteral("100.00"));
        QCOMPARE(dec(rows->value(QStringLiteral("DPH_CASTKA"))), QStringLiteral("21.00"));
        // The type overwrites text, rate and price: 50 at 12 % is 56 with VAT; the expected
        // quantity is 2.
        rows->setValue(QStringLiteral("ID_TYPY_POLOZEK_FV"), reduced);
        QCOMPARE(rows->value(QStringLiteral("POPIS")).toString(), QStringLiteral("Skladné"));
        QCOMPARE(num(rows->value(QStringLiteral("DPH_PROCENTA"))), 12.0);
        QCOMPARE(dec(rows->value(QStringLiteral("CENA_ZAKLAD"))), QStringLiteral("50.00"));
        QCOMPARE(dec(rows->value(QStringLiteral("CENA_S_DPH"))), QStringLiteral("56.00"));
        QCOMPARE(rows->value(QStringLiteral("MNOZSTVI")).toDouble(), 2.0);
        // A typed rate against a type's rate is refused with a message, and the row keeps 12.
        rows->setValue(QStringLiteral("DPH_PROCENTA"), 21);
        QVERIFY(m_dialogs->showed(QStringLiteral("Sazba DPH je nastavena typem položky. Sazbu DPH nelze změnit.")));
        QCOMPARE(num(rows->value(QStringLiteral("DPH_PROCENTA"))), 12.0);
        QVERIFY(editor->GridPolozky()->postRow());

        // A typed item without a cost centre stops the save, and nothing is committed.
        QVERIFY(!editor->Zapsat());
        QVERIFY(m_dialogs->showed(QStringLiteral("U položky kde je zadán typ položky je povinné i středisko. Vyplňte jej prosím.")));
        QCOMPARE(invoices(), 0);
        QCOMPARE(stored(QStringLiteral("select count(*) from FAKT_VYDANE_POL")).toInt(), 0);
        // With one it goes through.
        rows->first();
        // The row is put back into edit state before its cost centre is set.
        rows->edit();
        rows->setValue(QStringLiteral("ID_STREDISKA"), 1);
        QVERIFY(editor->GridPolozky()->postRow());
        QVERIFY(editor->Zapsat());
        QCOMPARE(invoices(), 1);
    }

    // Enter walks the cells of the last item and, past its last cell, appends a new item with its
    // defaults (VAT rate, quantity, line number). Left as it stands the new item is dropped, on
    // leaving it or on the save; one typed value keeps it.
    void appendedItemIsKeptOnlyWhenTypedInto_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("leaveFirst");
        QTest::addColumn<int>("items");
        QTest::newRow("untouched, saved") << QString() << false << 1;
        QTest::newRow("untouched, left for the row above") << QString() << true << 1;
        QTest::newRow("description typed") << QStringLiteral("Skladne") << false << 2;
        QTest::newRow("description typed, row left") << QStringLiteral("Skladne") << true << 2;
    }
    void appendedItemIsKeptOnlyWhenTypedInto()
    {
        QFETCH(QString, typed);
        QFETCH(bool, leaveFirst);
        QFETCH(int, items);
        auto* editor = openEditor();
        TMyIBDataSet* rows = editor->IBDataPolozky();
        addItem(editor, QStringLiteral("Clo"), QStringLiteral("100"), 0);
        QCOMPARE(rows->recordCount(), 1);
        DataGrid* grid = editor->GridPolozky()->grid();
        QTreeView* view = grid->view();
        editor->activateWindow();
        // Key events reach the grid only once the editor is the active window.
        QVERIFY(QTest::qWaitForWindowActive(editor));
        view->setFocus();
        view->setCurrentIndex(view->model()->index(0, 0));
        // The cell's editor has the keys once it is open; the grid before.
        editor->GridPolozky()->actionEdit()->trigger(); // "Oprava": the first cell's editor opens
        settle();
        // Keys go to whatever has focus, the cell editor when one is open, or to the view when
        // nothing has.
        const auto keys = [view] { return QApplication::focusWidget() ? QApplication::focusWidget() : view; };
        // Up to 40 presses of Return, stopping as soon as the data set enters insert state for the
        // appended row.
        for (int i = 0; i < 40 && rows->state() != TMyIBDataSet::State::Insert; ++i) {
            QTest::keyClick(keys(), Qt::Key_Return);
            settle();
        }
        QCOMPARE(rows->state(), TMyIBDataSet::State::Insert);
        QCOMPARE(rows->recordCount(), 2);
        // The appended row already has line number 2 and a VAT rate before anything is typed into
        // it.
        QCOMPARE(rows->value(QStringLiteral("CISLO_RADKU")).toInt(), 2);
        QVERIFY(!rows->value(QStringLiteral("DPH_PROCENTA")).isNull());

        // Enter on through the untouched row's cells never begins a third row.
        for (int i = 0; typed.isEmpty() && i < 30; ++i) {
            QTest::keyClick(keys(), Qt::Key_Return);
            settle();
        }
        QCOMPARE(rows->recordCount(), 2);

        if (!typed.isEmpty()) {
            const int popis = rows->fieldIndex(QStringLiteral("POPIS"));
            // Tab moves cell by cell, at most 30 times, until the focused column is POPIS.
            for (int i = 0; i < 30 && grid->focusedField().compare(QStringLiteral("POPIS"), Qt::CaseInsensitive) != 0; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                settle();
            }
            QVERIFY(popis >= 0);
            QCOMPARE(grid->focusedField().toUpper(), QStringLiteral("POPIS"));
            QWidget* cell = QApplication::focusWidget();
            QVERIFY(cell && cell != view);
            QTest::keyClicks(cell, typed);
            QTest::keyClick(cell, Qt::Key_Return);
            settle();
        }
        // Escape closes an open cell editor before focus returns to the view; Up then leaves the
        // new row for the one above.
        if (leaveFirst) {
            if (QWidget* cell = QApplication::focusWidget(); cell && cell != view)
                QTest::keyClick(cell, Qt::Key_Escape);
            view->setFocus();
            QTest::keyClick(view, Qt::Key_Up);
            settle();
            QCOMPARE(rows->state(), TMyIBDataSet::State::Browse);
            // The untouched row is gone on leaving it, a typed one is kept; the current row is
            // then the first item.
            QCOMPARE(rows->recordCount(), items);
            QCOMPARE(rows->value(QStringLiteral("POPIS")).toString(), QStringLiteral("Clo"));
        }

        QVERIFY(editor->Zapsat());
        QCOMPARE(invoices(), 1);
        // An untouched appended row is not stored either, and no stored item lacks a description.
        QCOMPARE(stored(QStringLiteral("select count(*) from FAKT_VYDANE_POL")).toInt(), items);
        QCOMPARE(stored(QStringLiteral("select count(*) from FAKT_VYDANE_POL where POPIS is null")).toInt(), 0);
        if (!typed.isEmpty())
            QCOMPARE(
                stored(QStringLiteral("select count(*) from FAKT_VYDANE_POL where POPIS = '%1' and CISLO_RADKU = 2").arg(typed)).toInt(),
                1);
    }

    void customerAddressMirroring_data()
    {
        QTest::addColumn<QString>("invoicingStreet");
        QTest::addColumn<QString>("expected");
        QTest::newRow("separate invoicing street stays") << "Fakturační 9"
                                                         << "Fakturační 9";
        QTest::newRow("empty invoicing street follows") << ""
                                                        << "Nová 5";
    }
    void customerAddressMirroring()
    {
        QFETCH(QString, invoicingStreet);
        QFETCH(QString, expected);
        // The customer's own street, an invoicing street that may be empty, and a due period of 30
        // days.
        const qint64 customer =
            m_fixture->addCompany(QStringLiteral("Odběratel s.r.o."), QStringLiteral("Obchodní 1"), invoicingStreet, 30);
        auto* editor = openEditor();
        TMyIBDataSet* data = editor->IBDataEdit();
        data->setValue(QStringLiteral("PRIJEMCE_ID_FIRMY"), customer);
        settle();
        QCOMPARE(data->value(QStringLiteral("NAZEV_FIRMY")).toString(), QStringLiteral("Odběratel s.r.o."));
        QCOMPARE(data->value(QStringLiteral("DATUM_SPLATNOSTI")).toDate(), QDate::currentDate().addDays(30));
        // The address fields are on the second page of the editor.
        editor->PageControl()->setCurrentIndex(1);
        type(editor->findChild<QLineEdit*>(QStringLiteral("edADRESA_ULICE")), QStringLiteral("Nová 5"));
        QCOMPARE(data->value(QStringLiteral("ADRESA_ULICE")).toString(), QStringLiteral("Nová 5"));
        // A separate invoicing street stays as it is; an empty one takes the newly typed street.
        QCOMPARE(data->value(QStringLiteral("FAK_ADRESA_ULICE")).toString(), expected);
        // Answers No to any question that closing the changed editor raises.
        m_dialogs->queueAnswer(BtnNo);
        editor->close();
    }

    // An inactive customer is refused before anything is taken from it: the name stays empty.
    void inactiveCustomerRefused()
    {
        const qint64 customer = m_fixture->addCompany(QStringLiteral("Spící odběratel"), QStringLiteral("Tichá 1"));
        // Marks the company inactive directly in the database before the editor reads it.
        db().executeImmediate(QStringLiteral("update ALL_FIRMY set NEAKTIVNI = 'T' where ID = %1").arg(customer));
        auto* editor = openEditor();
        TMyIBDataSet* data = editor->IBDataEdit();
        data->setValue(QStringLiteral("PRIJEMCE_ID_FIRMY"), customer);
        settle();
        QVERIFY(m_dialogs->showed(QStringLiteral("Odběratel je označen jako neaktivní a nelze jej použít")));
        // Both the customer id and the name stay empty, so nothing was taken from the refused
        // company.
        QVERIFY(data->value(QStringLiteral("PRIJEMCE_ID_FIRMY")).isNull());
        QVERIFY(data->value(QStringLiteral("NAZEV_FIRMY")).toString().isEmpty());
        m_dialogs->queueAnswer(BtnNo);
        editor->close();
    }

    // A foreign currency without a rate on the date is refused with the focus on the rate; a typed
    // rate is stored per one unit.
    void foreignCurrencyNeedsARate()
    {
        // The HUF rate is for 100 units and only valid 30 days from now, so there is no rate for
        // today and the entered rate stays 0.
        const qint64 huf = m_fixture->addCurrency(QStringLiteral("HUF"), 100, QStringLiteral("6.5"), QDate::currentDate().addDays(30));
        auto* editor = openEditor();
        TMyIBDataSet* data = editor->IBDataEdit();
        addItem(editor, QStringLiteral("Přeprava"), QStringLiteral("1000"), 21);
        data->setValue(QStringLiteral("ID_MENY"), huf);
        settle();
        QCOMPARE(dec(data->value(QStringLiteral("KURZ_ZADAVANY"))), QStringLiteral("0.00"));
        QVERIFY(!editor->Zapsat());
        QVERIFY(m_dialogs->showed(QStringLiteral("Kurz měny musí být zadán.")));
        // The refused save leaves the focus on the rate field.
        QCOMPARE(QApplication::focusWidget(), editor->EditKurz());
        QCOMPARE(invoices(), 0);
        // The comma is the decimal separator the field accepts; 6.4 for 100 units is stored as
        // 0.064 per unit.
        type(editor->EditKurz(), QStringLiteral("6,4"));
        QCOMPARE(data->value(QStringLiteral("KURZ_SKUTECNY")).toDouble(), 0.064);
        QVERIFY(editor->Zapsat());
        QCOMPARE(stored(QStringLiteral("select KURZ_SKUTECNY from FAKT_VYDANE")).toDouble(), 0.064);
    }

    // A typed number that another invoice holds is refused; a drawn one that someone typed ahead
    // is replaced by the next drawn value, and the document number follows.
    void takenNumbers()
    {
        // Number 42 of the series is already stored, which is also the number a new editor will
        // preview.
        m_fixture->addInvoice(m_series, 42);
        auto* typed = openEditor();
        addItem(typed, QStringLiteral("Přeprava"), QStringLiteral("10"));
        // A typed number is checked against stored invoices and refused, not replaced.
        type(typed->EditCislo(), QStringLiteral("42"));
        QVERIFY(!typed->Zapsat());
        QVERIFY(m_dialogs->showed(QStringLiteral("Číslo dokladu je v této řadě již obsazeno jiným dokladem.")));
        QCOMPARE(invoices(), 1);
        // The same editor saves once the number is free.
        type(typed->EditCislo(), QStringLiteral("50"));
        QVERIFY(typed->Zapsat());
        // The document number follows the typed number: FV26 plus 0050.
        QCOMPARE(stored(QStringLiteral("select DOKLAD from FAKT_VYDANE where CISLO_DOKLADU = 50")).toString(), QStringLiteral("FV260050"));

        auto* drawn = openEditor();
        // The preview is the counter plus one, even though 42 is already stored.
        QCOMPARE(drawn->IBDataEdit()->value(QStringLiteral("CISLO_DOKLADU")).toInt(), 42); // the preview: 41 + 1
        addItem(drawn, QStringLiteral("Přeprava"), QStringLiteral("10"));
        QVERIFY(drawn->Zapsat());
        // The drawn 42 is taken, so the save stores 43, and its variable symbol follows.
        QCOMPARE(stored(QStringLiteral("select max(CISLO_DOKLADU) from FAKT_VYDANE where CISLO_DOKLADU < 50")).toInt(), 43);
        QCOMPARE(stored(QStringLiteral("select VAR_SYMBOL from FAKT_VYDANE where CISLO_DOKLADU = 43")).toString(),
                 QStringLiteral("FV260043"));
        // The replacement happens without a "cannot save" message.
        QVERIFY(!m_dialogs->showed(QStringLiteral("Nelze uložit")));
    }

    // Another workstation stores invoices with the number this editor previewed and the ones after
    // it, typed there, several times in a row: the save still stores, with the next free number.
    void previewTakenSeveralTimes()
    {
        auto* editor = openEditor();
        QCOMPARE(editor->IBDataEdit()->value(QStringLiteral("CISLO_DOKLADU")).toInt(), 42);
        addItem(editor, QStringLiteral("Přeprava"), QStringLiteral("10"));
        // A second attachment with the session's parameters, so its inserts are committed apart
        // from the editor's session.
        FbDatabase other;
        other.connect(db().params());
        // Stores 42 to 45 as typed numbers without drawing from the counter, so the editor's save
        // meets a taken number four times in a row.
        for (const int number : {42, 43, 44, 45})
            other.executeImmediate(QStringLiteral("insert into FAKT_VYDANE (ID_RADY, CISLO_DOKLADU, DOKLAD, DATUM_ZALOZENI, ID_MENY, "
                                                  "KURZ_ZADAVANY, KURZ_SKUTECNY, ZADAL) values (%1, %2, 'X%2', '2024-02-01', %3, 1, 1, "
                                                  "'SYSDBA')")
                                       .arg(m_series)
                                       .arg(number)
                                       .arg(m_fixture->homeCurrency()));
        QVERIFY(editor->Zapsat());
        // The save passes over 42 to 45 and stores 46; 42 to 46 are five distinct numbers.
        QCOMPARE(stored(QStringLiteral("select count(*) from FAKT_VYDANE where CISLO_DOKLADU = 46")).toInt(), 1);
        QCOMPARE(stored(QStringLiteral("select count(distinct CISLO_DOKLADU) from FAKT_VYDANE")).toInt(), 5);
        QVERIFY(!m_dialogs->showed(QStringLiteral("Nelze uložit")));
        other.disconnect();
    }

    // "Nastavit počítadlo" sets the series' counter to the shown number once the user agrees, so
    // that the next invoice follows it.
    void counterButtonSetsTheSeries()
    {
        auto* editor = openEditor();
        type(editor->EditCislo(), QStringLiteral("77"));
        // Yes is queued for the confirmation the button asks for; without it the counter would
        // stay unchanged.
        m_dialogs->queueAnswer(BtnYes);
        editor->findChild<QPushButton*>(QStringLiteral("BtnNastavitPocitadlo"))->click();
        // The counter is read directly from the series' generator, whose name ends with the series
        // id.
        QCOMPARE(stored(QStringLiteral("select gen_id(GEN_FAKT_VYDANE_CISLO%1, 0) from RDB$DATABASE").arg(m_series)).toLongLong(),
                 qint64(77));
        m_dialogs->queueAnswer(BtnNo);
        editor->close();
        auto* next = openEditor();
        // The next preview is the counter plus one, 78, and the document number follows it.
        QCOMPARE(next->IBDataEdit()->value(QStringLiteral("CISLO_DOKLADU")).toInt(), 78);
        QCOMPARE(next->IBDataEdit()->value(QStringLiteral("DOKLAD")).toString(), QStringLiteral("FV260078"));
        next->close();
    }

    // A customer the tax administration lists as an unreliable VAT payer (as last checked) is
    // warned of in red; a reliable or never checked one is not, and the warning stops no save.
    void unreliableCustomerIsWarnedOf()
    {
        const qint64 id = m_fixture->addInvoice(m_series, 8);
        // The invoice carries the tax number with its CZ prefix; the reliability record is stored
        // without it.
        db().executeImmediate(QStringLiteral("update FAKT_VYDANE set DIC = 'CZ25000007' where ID = %1").arg(id));
        db().executeImmediate(QStringLiteral("insert into ALL_DPH_SPOLEHLIVOST (DIC, DATUM_OVERENI, STAV) values ('25000007', "
                                             "'2026-01-05', 'N')"));
        auto* editor = openEditor(EditMode::Edit, id);
        auto* warning = editor->findChild<QLabel*>(QStringLiteral("lbNespolehlivyPlatce"));
        QVERIFY(warning);
        QVERIFY(warning->isVisible());
        QCOMPARE(warning->text(), QStringLiteral("Odběratel je nespolehlivý plátce DPH."));
        QLineEdit* dic = editor->findChild<QLineEdit*>(QStringLiteral("edDIC"));
        QVERIFY(dic);
        type(dic, QStringLiteral("CZ25000001"));
        // Typing a tax number with no record hides the warning, and typing the marked one shows it
        // again.
        QVERIFY(!warning->isVisible());
        type(dic, QStringLiteral("CZ25000007"));
        QVERIFY(warning->isVisible());
        // The warning does not block the save, and the tax number is stored as typed.
        QVERIFY(editor->Zapsat());
        QCOMPARE(stored(QStringLiteral("select DIC from FAKT_VYDANE where ID = %1").arg(id)).toString(), QStringLiteral("CZ25000007"));
    }

    // A locked invoice opens only to be read and closes without a question; the database keeps
    // it from changes and deletion but lets its payments, lock and export flag change.
    void lockedInvoice()
    {
        // The fixture's third argument adds the invoice locked.
        const qint64 id = m_fixture->addInvoice(m_series, 7, true);
        auto* editor = openEditor(EditMode::Edit, id);
        QVERIFY(m_dialogs->showed(QStringLiteral("Doklad je otevřen pouze pro čtení")));
        QVERIFY(editor->JenProCteni);
        QVERIFY(!editor->BtnZapsat()->isEnabled());
        QVERIFY(!editor->GridPolozky()->actionNew()->isEnabled());
        editor->findChild<QLineEdit*>(QStringLiteral("edANOTACE"))->setText(QStringLiteral("změna"));
        // The number of dialogs shown so far; closing after a change must not raise any new one,
        // since a read-only editor asks nothing.
        const int shown = int(m_dialogs->shown().size());
        editor->close();
        settle();
        QCOMPARE(int(m_dialogs->shown().size()), shown);

        // Header changes, deletion and item changes each raise FbError from the database.
        QVERIFY_THROWS_EXCEPTION(FbError,
                                 db().executeImmediate(QStringLiteral("update FAKT_VYDANE set ANOTACE = 'x' where ID = %1").arg(id)));
        QVERIFY_THROWS_EXCEPTION(FbError, db().executeImmediate(QStringLiteral("delete from FAKT_VYDANE where ID = %1").arg(id)));
        QVERIFY_THROWS_EXCEPTION(
            FbError, db().executeImmediate(QStringLiteral("update FAKT_VYDANE_POL set POPIS = 'x' where ID_FAKTURY_VYDANE = %1").arg(id)));
        db().executeImmediate(
            QStringLiteral("insert into FAKT_VYDANE_UHRADY (ID_FAKT_VYDANE, CASTKA, DATUM) values (%1, 150, '2024-03-01')").arg(id));
        db().executeImmediate(QStringLiteral("update FAKT_VYDANE set VYEXPORTOVANO = 'T' where ID = %1").arg(id));
        QCOMPARE(dec(stored(QStringLiteral("select UHRAZENO from FAKT_VYDANE where ID = %1").arg(id))), QStringLiteral("150.00"));
        QCOMPARE(dec(stored(QStringLiteral("select ZBYVA_UHRADIT from FAKT_VYDANE where ID = %1").arg(id))), QStringLiteral("-29.00"));

        // The list refuses the deletion in the program's words.
        auto* list = test::showList<TaFakturyVydaneForm>();
        QCOMPARE(list->IBData()->recordCount(), 1);
        // The list's delete reports the lock and the invoice stays.
        list->DeleteExecute();
        QVERIFY(m_dialogs->showed(QStringLiteral("Doklad je uzamčen a nelze jej změnit ani smazat.")));
        QCOMPARE(invoices(), 1);
        list->close();
    }

    // "Uzamknout" locks the picked invoices for everybody; "Odemknout" only for the administrators
    // and the accountants. An ordinary user is told why, and the database refuses him too.
    void lockingFromTheList()
    {
        const qint64 first = m_fixture->addInvoice(m_series, 1);
        const qint64 second = m_fixture->addInvoice(m_series, 2);
        auto* list = test::showList<TaFakturyVydaneForm>();
        DataGrid* grid = dataGrid(list->Grid());
        // Both invoices are selected, so the action works on the selection rather than on the
        // current row only.
        grid->view()->selectAll();
        // SYSDBA locks both; the same action is what an ordinary user tries below.
        list->UzamknoutOdemknout();
        QCOMPARE(stored(QStringLiteral("select count(*) from FAKT_VYDANE where UZAVRENO = 'T'")).toInt(), 2);
        list->close();

        // EVA may read and change invoices but is no accountant.
        for (const char* grant : {"grant select, update on FAKT_VYDANE to EVA", "grant select on ALL_MENY to EVA",
                                  "grant select on ALL_STATY to EVA", "grant select on ALL_FIRMY to EVA"})
            db().executeImmediate(QString::fromLatin1(grant));
        LoginValues login;
        login.user = QStringLiteral("EVA");
        login.databasePath = db().databaseName();
        // The main form reconnects as EVA on the same database; the lists opened after this run
        // under EVA.
        QVERIFY(m_session->mainForm().connectWith(login));
        settle();
        auto* eva = test::showList<TaFakturyVydaneForm>();
        QCOMPARE(eva->IBData()->recordCount(), 2);
        dataGrid(eva->Grid())->view()->selectAll();
        eva->UzamknoutOdemknout();
        // The refusal is shown in the program's own words, and both invoices stay locked.
        QVERIFY(m_dialogs->showed(unlockRefusedMessage()));
        QCOMPARE(stored(QStringLiteral("select count(*) from FAKT_VYDANE where UZAVRENO = 'T'")).toInt(), 2);
        // The database refuses EVA's direct unlock too.
        QVERIFY_THROWS_EXCEPTION(FbError,
                                 db().executeImmediate(QStringLiteral("update FAKT_VYDANE set UZAVRENO = 'F' where ID = %1").arg(first)));
        Q_UNUSED(second);
        eva->close();
    }

    // The copy takes the header and the items but not the number, dates, lock, export flag, author
    // or the items' links; it is a new invoice of the series, saved as such.
    void copyOfAnInvoice()
    {
        const qint64 source = m_fixture->addInvoice(m_series, 3);
        db().executeImmediate(
            QStringLiteral("update FAKT_VYDANE set VYEXPORTOVANO = 'T', ZADAL = 'JANA', UZAVRENO = 'T' where ID = %1").arg(source));
        auto* list = test::showList<TaFakturyVydaneForm>();
        list->VytvoritKopii();
        settle();
        TaFakturyVydaneEditForm* editor = nullptr;
        // The copy opens in a new top-level editor, found as the last visible one.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* e = qobject_cast<TaFakturyVydaneEditForm*>(w); e && e->isVisible())
                editor = e;
        }
        QVERIFY(editor);
        TMyIBDataSet* data = editor->IBDataEdit();
        QCOMPARE(data->value(QStringLiteral("NAZEV_FIRMY")).toString(), QStringLiteral("Starý odběratel"));
        // The copy draws the series' next number, 42, not the source's 3.
        QCOMPARE(data->value(QStringLiteral("CISLO_DOKLADU")).toInt(), 42);
        QCOMPARE(data->value(QStringLiteral("DOKLAD")).toString(), QStringLiteral("FV260042"));
        QCOMPARE(data->value(QStringLiteral("UZAVRENO")).toString(), QStringLiteral("F"));
        QCOMPARE(data->value(QStringLiteral("VYEXPORTOVANO")).toString(), QStringLiteral("F"));
        QCOMPARE(data->value(QStringLiteral("ZADAL")).toString(), QStringLiteral("SYSDBA"));
        QCOMPARE(data->value(QStringLiteral("DATUM_ZALOZENI")).toDate(), QDate::currentDate());
        QVERIFY(!editor->JenProCteni);
        TMyIBDataSet* rows = editor->IBDataPolozky();
        QCOMPARE(rows->recordCount(), 1);
        QCOMPARE(rows->value(QStringLiteral("POPIS")).toString(), QStringLiteral("Přeprava Brno"));
        QVERIFY(rows->value(QStringLiteral("ID_ZASILKY")).isNull());
        QVERIFY(rows->value(QStringLiteral("ID_STAZKY")).isNull());
        // The source invoice's total, 100 plus 21 % tax.
        QCOMPARE(dec(data->value(QStringLiteral("CENA_CELKEM"))), QStringLiteral("121.00"));
        QVERIFY(editor->Zapsat());
        QCOMPARE(invoices(), 2);
        // The source item has no shipment link either, so the count covers both items.
        QCOMPARE(stored(QStringLiteral("select count(*) from FAKT_VYDANE_POL where ID_ZASILKY is null")).toInt(), 1);
        QCOMPARE(stored(QStringLiteral("select UZAVRENO || VYEXPORTOVANO from FAKT_VYDANE where CISLO_DOKLADU = 42")).toString(),
                 QStringLiteral("FF"));
        list->close();
    }

    void listRules()
    {
        // A fixed day, so that the results do not depend on the day the test runs.
        const QDate today(2026, 5, 10);
        const auto state = [&today](const char* rest, const QDate& due) {
            return paymentState(Decimal::fromString(QString::fromLatin1(rest)), due, today);
        };
        QCOMPARE(state("100", today.addDays(1)), PaymentState::UnpaidBeforeDue);
        // The due date itself already counts as after due; any amount left, even 0.01, is unpaid.
        QCOMPARE(state("100", today), PaymentState::UnpaidAfterDue);
        QCOMPARE(state("0.01", today.addDays(-30)), PaymentState::UnpaidAfterDue);
        QCOMPARE(state("0", today.addDays(-30)), PaymentState::Paid);
        // A negative amount left means overpaid.
        QCOMPARE(state("-5", today.addDays(-30)), PaymentState::Overpaid);
        QCOMPARE(*lockStatement(true, {3, 5}), QStringLiteral("Update FAKT_VYDANE set UZAVRENO = 'T' where ID in (3,5)"));
        // No ids give no statement at all.
        QVERIFY(!lockStatement(false, {}));
        // An id that is not a number gives no statement either.
        QVERIFY(!lockStatement(false, {QStringLiteral("1) or (1=1")}));
        // Series, an empty second list, item type 7 and cost centres 4 and 5: the empty list adds
        // nothing, each other list adds one condition joined by and.
        QCOMPARE(invoiceFilterCondition({2, 3}, {}, {7}, {4, 5}),
                 QStringLiteral("ID_RADY IN (2,3) and a.id in ( select   polx.id_faktury_vydane from   fakt_vydane_pol polx where   "
                                "polx.id_typy_polozek_fv = 7) and a.id in ( select   polx.id_faktury_vydane from   fakt_vydane_pol polx "
                                "where   polx.id_strediska in (4,5))"));
    }

    // The shipped layout prints the invoice with its items and its totals per VAT rate.
    void printsTotalsPerRate()
    {
        shipInvoiceLayout();
        // One stored invoice, number 5, with one item of 100 at 21 %.
        m_fixture->addInvoice(m_series, 5);
        auto* list = test::showList<TaFakturyVydaneForm>();
        TaFakturyVydanePrintFrm* print = openPrintDialog(list);
        QVERIFY(print);
        QCOMPARE(print->reportFileName(), QStringLiteral("FakturyVydane.pts"));
        // The document is taken from the dialog without printing it.
        const std::optional<ReportDocument> document = print->document();
        QVERIFY(document);
        const QString text = document->plainText();
        // The plain text of a document is written without diacritics.
        for (const char* expected : {"Faktura - danovy doklad", "X5", "Preprava Brno", "Stary odberatel", "12 %", "21 %", "100,00", "21,00",
                                     "121,00", "Celkem k uhrade:"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        print->close();
        list->close();
    }

    // Printing from the list prints the invoice the user stands on, or the ones selected, each
    // on a page of its own; the bank code is printed once, after the account.
    void printsOneInvoiceAPage()
    {
        shipInvoiceLayout();
        for (qint64 number : {11, 12, 13, 14})
            m_fixture->addInvoice(m_series, number);
        // Every invoice gets the same account and bank code.
        db().executeImmediate(QStringLiteral("update FAKT_VYDANE set CISLO_UCTU = '2704269517', KOD_BANKY = '0800'"));
        auto* list = test::showList<TaFakturyVydaneForm>();
        DataGrid* grid = dataGrid(list->Grid());
        const auto printToPdf = [&](const QString& name) { return pageTexts(printListToPdf(list, name)); };
        const auto invoicesOn = [](const QString& page) {
            QStringList numbers;
            for (const char* number : {"X11", "X12", "X13", "X14"}) {
                if (page.contains(QString::fromLatin1(number)))
                    numbers << QString::fromLatin1(number);
            }
            return numbers;
        };

        // The focused invoice alone, though the list holds four.
        grid->setCurrentRow(grid->viewRow(1), true);
        // The expected invoice is read from the same data row that was made current.
        const QString focused = grid->dataSet()->valueAt(1, grid->dataSet()->fieldIndex(QStringLiteral("DOKLAD"))).toString();
        const QStringList one = printToPdf(QStringLiteral("jedna.pdf"));
        QCOMPARE(one.size(), 1);
        QCOMPARE(invoicesOn(one[0]), QStringList{focused});
        // The account is printed with the bank code after the slash, and the code appears only
        // once on the page.
        QVERIFY2(one[0].contains(QStringLiteral("2704269517/0800")) && one[0].count(QStringLiteral("0800")) == 1, qPrintable(one[0]));

        // Three selected: three invoices, each starting its own page.
        grid->setCurrentRow(0, true);
        QTest::keyClick(grid->view(), Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(grid->view(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(grid->selectedRows().size(), 3);
        const QStringList three = printToPdf(QStringLiteral("tri.pdf"));
        QCOMPARE(three.size(), 3);
        QStringList printed;
        for (const QString& page : three) {
            // Each page holds exactly one invoice number; removing duplicates then shows that all
            // three differ.
            QCOMPARE(invoicesOn(page).size(), 1);
            QVERIFY(page.contains(QStringLiteral("Faktura - daňový doklad")));
            printed << invoicesOn(page);
        }
        printed.removeDuplicates();
        QCOMPARE(printed.size(), 3);
        list->close();
    }

    // A printed invoice carries the QR payment of what is left to pay, to the IBAN of its account,
    // as a phone's banking app reads it from the paper; a paid invoice has neither code nor caption.
    void printedInvoiceCarriesQrPayment()
    {
        shipInvoiceLayout();
        const qint64 eur = m_fixture->addCurrency(QStringLiteral("EUR"), 1, QStringLiteral("25.125"), QDate(2024, 1, 1));
        const qint64 czk = m_fixture->addInvoice(m_series, 21);
        const qint64 euro = m_fixture->addInvoice(m_series, 22);
        const qint64 partly = m_fixture->addInvoice(m_series, 23);
        const qint64 paid = m_fixture->addInvoice(m_series, 24);
        // The first statement sets one account on all invoices and clears their variable symbols;
        // the next two give X21 a symbol and X22 a foreign account in euros with no bank code.
        db().executeImmediate(QStringLiteral("update FAKT_VYDANE set CISLO_UCTU = '19-2000145399', KOD_BANKY = '0800', VAR_SYMBOL = null"));
        db().executeImmediate(QStringLiteral("update FAKT_VYDANE set VAR_SYMBOL = '2024000021' where ID = %1").arg(czk));
        db().executeImmediate(
            QStringLiteral("update FAKT_VYDANE set ID_MENY = %1, CISLO_UCTU = 'DE89 3704 0044 0532 0130 00', KOD_BANKY = null "
                           "where ID = %2")
                .arg(eur)
                .arg(euro));
        // 20.5 paid on X23 leaves 121 - 20.5 = 100.50; 121 paid on X24 leaves nothing.
        for (const auto& [invoice, amount] : {std::pair{partly, "20.5"}, std::pair{paid, "121"}})
            db().executeImmediate(
                QStringLiteral("insert into FAKT_VYDANE_UHRADY (ID_FAKT_VYDANE, CASTKA, DATUM) values (%1, %2, '2024-02-10')")
                    .arg(invoice)
                    .arg(QString::fromLatin1(amount)));
        QCOMPARE(dec(stored(QStringLiteral("select ZBYVA_UHRADIT from FAKT_VYDANE where ID = %1").arg(partly))), QStringLiteral("100.50"));

        auto* list = test::showList<TaFakturyVydaneForm>();
        DataGrid* grid = dataGrid(list->Grid());
        // Row 0 current, then three Shift+Down presses select all four invoices.
        grid->setCurrentRow(0, true);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(grid->view(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(grid->selectedRows().size(), 4);
        const QString pdf = printListToPdf(list, QStringLiteral("qr.pdf"));
        const QStringList texts = pageTexts(pdf);
        QCOMPARE(texts.size(), 4);

        // The expected payment string per invoice number; only X21 carries a variable symbol, X23
        // asks for what is left, and X24 has no code.
        const QHash<QString, QString> expected{
            {QStringLiteral("X21"),
             QStringLiteral("SPD*1.0*ACC:CZ6508000000192000145399*AM:121.00*CC:CZK*X-VS:2024000021*DT:20240215*MSG:Faktura X21")},
            {QStringLiteral("X22"), QStringLiteral("SPD*1.0*ACC:DE89370400440532013000*AM:121.00*CC:EUR*DT:20240215*MSG:Faktura X22")},
            {QStringLiteral("X23"), QStringLiteral("SPD*1.0*ACC:CZ6508000000192000145399*AM:100.50*CC:CZK*DT:20240215*MSG:Faktura X23")},
            {QStringLiteral("X24"), QString()},
        };
        QSet<QString> seen;
        // Page order is not assumed: each page is matched to the invoice number its text contains.
        for (int page = 1; page <= 4; ++page) {
            const QString& text = texts.at(page - 1);
            QString number;
            for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
                if (text.contains(it.key()))
                    number = it.key();
            }
            QVERIFY2(!number.isEmpty(), qPrintable(text));
            seen << number;
            const QStringList codes = qrCodesOn(pdf, page);
            // A paid invoice has neither a code on the page nor the QR Platba caption.
            if (expected[number].isEmpty()) {
                QVERIFY2(codes.isEmpty(), qPrintable(codes.join(QLatin1Char('|'))));
                QVERIFY(!text.contains(QStringLiteral("QR Platba")));
            } else {
                QCOMPARE(codes, QStringList{expected[number]});
                QVERIFY(text.contains(QStringLiteral("QR Platba")));
            }
        }
        QCOMPARE(seen.size(), 4);
        list->close();
    }

    // The filter keeps the invoices of the picked series, and those with an item of the picked type.
    void filterBySeriesAndItemType()
    {
        // A second series with its own invoice number 1, so the two series share a number.
        const qint64 other = m_fixture->addSeries(QStringLiteral("ZF"), 3);
        m_fixture->addInvoice(m_series, 1);
        const qint64 typed = m_fixture->addInvoice(m_series, 2);
        m_fixture->addInvoice(other, 1);
        // An item type given to the items of the second invoice only.
        const qint64 type = m_fixture->addItemType(QStringLiteral("V"), QStringLiteral("Clo"), QStringLiteral("10"));
        db().executeImmediate(
            QStringLiteral("update FAKT_VYDANE_POL set ID_TYPY_POLOZEK_FV = %1 where ID_FAKTURY_VYDANE = %2").arg(type).arg(typed));
        auto* list = test::showList<TaFakturyVydaneForm>();
        QCOMPARE(list->IBData()->recordCount(), 3);
        // Opens the filter, clears the picks in both grids so earlier picks do not carry over,
        // picks the one key in the grid given by the member pointer and runs the filter.
        const auto run = [&](FilterPickGrid* (TaFakturyVydaneFiltrForm::*grid)() const, qint64 key) {
            list->NastavitFiltrExecute();
            settle();
            auto* filter = list->findChild<TaFakturyVydaneFiltrForm*>();
            QVERIFY(filter);
            for (FilterPickGrid* g : {filter->GridRady(), filter->GridTypyPolozek()})
                dataGrid(g->grid())->view()->clearSelection();
            FilterPickGrid* pick = (filter->*grid)();
            QVERIFY(pick->data()->locate(QStringLiteral("ID"), key));
            // The picked id is located in the grid's data and made the current row, which selects
            // it.
            setGridCurrentRow(pick->grid(), pick->data()->recNo(), true);
            QCOMPARE(pick->selectedIds(), QList<qint64>{key});
            filter->findChild<QPushButton*>(QStringLiteral("BtnProvest"))->click();
            settle();
        };
        run(&TaFakturyVydaneFiltrForm::GridRady, other);
        // Only the invoice of the other series is left.
        QCOMPARE(list->IBData()->recordCount(), 1);
        QCOMPARE(list->IBData()->valueAt(0, list->IBData()->fieldIndex(QStringLiteral("ID_RADY"))).toLongLong(), other);
        run(&TaFakturyVydaneFiltrForm::GridTypyPolozek, type);
        // The second run picks only the item type, so the series no longer restricts the list and
        // only the typed invoice remains.
        QCOMPARE(list->IBData()->recordCount(), 1);
        QCOMPARE(list->IBData()->valueAt(0, list->IBData()->fieldIndex(QStringLiteral("ID"))).toLongLong(), typed);
        QVERIFY(!m_dialogs->showed(QStringLiteral("Nelze")));
        list->close();
    }
};

KVORO_GUI_TEST_MAIN(TstInvoices)
#include "tst_invoices.moc"
