/*
 * Drives the currency and rate-list windows against a real database, one MainWindowSession per
 * test function and per data row, created in init and dropped in cleanup. The tests assume each
 * new session starts with no currencies and no lists: some compare row counts to zero without
 * seeding. Rows are seeded with plain SQL, forms are built with the fields they read set before
 * show(), and settle() runs pending events before each check. Results are read back from the
 * tables and from the messages captured by dialogs(). Imports use a rate file written into the
 * session folder, or a local HttpTestServer.
 */
#include "app/AppForms.h"
#include "app/TDMMain.h"
#include "app/TaMainForm.h"
#include "framework/core/FormRegistry.h"
#include "framework/core/Messages.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/GridHost.h"
#include "framework/grid/DataGrid.h"
#include "framework/settings/IniFile.h"
#include "masterdata/RateFileDownload.h"
#include "masterdata/RateFileImport.h"
#include "masterdata/TaKurzListkyEditForm.h"
#include "masterdata/TaKurzListkyForm.h"
#include "masterdata/TaKurzListkyImportForm.h"
#include "masterdata/TaKurzyKDatumuForm.h"
#include "masterdata/TaMenyEditForm.h"
#include "masterdata/TaMenyForm.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/MainWindowSession.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace kvoro;

namespace {

// Two days of the bank's yearly file.
const char kRates[] = "Datum|1 EUR|100 JPY|1 USD|1 XDR\n"
                      "02.01.2026|24,300|15,600|21,100|29,000\n"
                      "05.01.2026|24,350|15,650|21,050|29,100\n";

} // namespace

// Currencies and exchange-rate lists through their windows, over a real database.
class TstCurrencies : public QObject
{
    Q_OBJECT

private:
    // Created in init and reset in cleanup, so every helper below works only inside a test
    // function.
    std::unique_ptr<test::MainWindowSession> m_session;

    FbDatabase& db() { return m_session->database(); }
    test::TestDialogs& dialogs() { return *m_session->dialogs(); }
    TaMainForm& mainForm() { return m_session->mainForm(); }
    // Returns the single value of a one-row query, which is how every check here reads the
    // database.
    QVariant stored(const QString& sql) { return db().selectValue(sql); }
    void exec(const QString& sql) { db().executeImmediate(sql); }
    // Currency IDs come from the database, so tests name currencies by code and resolve the ID
    // here when a form or an insert needs it.
    qint64 currencyId(const char* code)
    {
        return stored(QStringLiteral("select ID from ALL_MENY where ZKRATKA_MENY = '%1'").arg(QLatin1String(code))).toLongLong();
    }

    // "CODE rate/amount" of one list, in currency order.
    QString ratesOf(qint64 listId)
    {
        // The derived table orders rates by ID_MENY, so list() joins them in the order the
        // currencies were inserted. The expected strings are built that way: CZK, EUR, USD, JPY.
        // KURZ_ZADAVANY prints with the column's three decimals, so 24.35 reads "24.350".
        return stored(QStringLiteral("select list(M.ZKRATKA_MENY || ' ' || K.KURZ_ZADAVANY || '/' || K.MNOZSTVI_MENY, ', ') from "
                                     "(select * from ALL_KURZY where ID_KURZOVNI_LISTKY = %1 order by ID_MENY) K "
                                     "join ALL_MENY M on M.ID = K.ID_MENY")
                          .arg(listId))
            .toString();
    }

    // Called after every show() and action so queued work in the forms has run before anything is
    // checked.
    static void settle() { test::MainWindowSession::settle(); }

    // Finds a widget by objectName. findChild returns null if none matches, and callers
    // dereference the result directly.
    template <typename T>
    T* child(QWidget* parent, const char* name)
    {
        return parent->findChild<T*>(QString::fromLatin1(name));
    }

    // Seeds five currencies. CZK is the home currency (TUZEMSKA_MENA 'T'). JPY is quoted per 100.
    // DEM has FLAGDEL 'T', and the tests treat it as retired: it gets no rate box and its code may
    // be reused.
    void addCurrencies()
    {
        for (const char* row :
             {"insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY, MNOZSTVI_MENY, NAZEV, TUZEMSKA_MENA) values (1, 'CZK', 1, 'Koruna', 'T')",
              "insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY, MNOZSTVI_MENY, NAZEV) values (2, 'EUR', 1, 'Euro')",
              "insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY, MNOZSTVI_MENY, NAZEV) values (3, 'USD', 1, 'Dolar')",
              "insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY, MNOZSTVI_MENY, NAZEV) values (4, 'JPY', 100, 'Jen')",
              "insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY, MNOZSTVI_MENY, NAZEV, FLAGDEL) values (5, 'DEM', 1, 'Marka', 'T')"})
            exec(QString::fromUtf8(row));
    }

    // Opens the list editor directly rather than through a list window. The three fields are
    // assigned before show() so they are set before the first settle. idRecord -1 is passed for a
    // new list.
    TaKurzListkyEditForm* openRateList(EditMode mode, qint64 id = -1)
    {
        auto* editor = new TaKurzListkyEditForm;
        editor->ZpravaAktualizace = ALL_KURZOVNI_LISTKY_CHANGE;
        editor->TypEditace = mode;
        editor->idRecord = id;
        editor->show();
        settle();
        return editor;
    }

    // Goes through FormRegistry by name, which works only because initTestCase registered the
    // forms. qobject_cast yields null if the registry returns something else, and importFromFile
    // checks for that.
    TaKurzListkyImportForm* openImport()
    {
        auto* form = qobject_cast<TaKurzListkyImportForm*>(FormRegistry::open(QStringLiteral("TaKurzListkyImportForm")));
        settle();
        return form;
    }

private slots:
    // Runs once before all tests; openImport depends on this registration.
    void initTestCase() { registerApplicationForms(); }

    void init()
    {
        m_session = std::make_unique<test::MainWindowSession>();
        // Stops the test here if the session has no database, so no body runs against a missing
        // connection.
        QVERIFY(m_session->isConnected());
    }

    // QtTest runs init and cleanup around every data row too, so each row gets its own session and
    // empty tables.
    void cleanup() { m_session.reset(); }

    // Each mandatory value stops the save with its own message and keeps the keyboard there; a
    // saved currency draws its number and stores the two flags.
    void currencyEditor_data()
    {
        // An empty message means the save must succeed. The number "preview" means the number box
        // keeps the value the editor proposed.
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::newRow("no number") << ""
                                   << "EUR"
                                   << "1"
                                   << "Číslo měny musí být zadáno.";
        QTest::newRow("no code") << "1"
                                 << ""
                                 << "1"
                                 << "Zkratka měny musí být zadána.";
        QTest::newRow("no amount") << "1"
                                   << "EUR"
                                   << ""
                                   << "Množství měny musí být zadáno.";
        QTest::newRow("zero amount") << "1"
                                     << "EUR"
                                     << "0"
                                     << "Množství měny musí být větší než nula.";
        // The number box is left untouched, so the save has to draw the generator value the box
        // showed.
        QTest::newRow("saved") << "preview"
                               << "GBP"
                               << "1"
                               << "";
    }
    void currencyEditor()
    {
        QFETCH(QString, number);
        QFETCH(QString, code);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        // Sets the generator to 6 so the next value is 7. The box must show 7 while the generator
        // still reads 6, which proves that opening the editor does not consume a number.
        exec(QStringLiteral("set generator GEN_ALL_MENY_CISLO_MENY to 6"));
        auto* list = new TaMenyForm;
        list->TypFormulare = 1;
        list->show();
        settle();
        // Opens the editor from the list form; lastEditor() hands it back so the test can drive
        // it.
        list->InsertExecute();
        settle();
        TSabEdit* editor = list->lastEditor();
        QVERIFY(editor);
        QCOMPARE(editor->windowTitle(), QStringLiteral("Měny -nový záznam"));
        auto* numberBox = child<QLineEdit>(editor, "edCISLO_MENY");
        QCOMPARE(numberBox->text(), QStringLiteral("7")); // previewed, not drawn
        QCOMPARE(stored(QStringLiteral("select gen_id(GEN_ALL_MENY_CISLO_MENY, 0) from rdb$database")).toInt(), 6);
        // On a new currency the keyboard starts in the code box, not the number box.
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(editor, "edZKRATKA_MENY"));
        // Select-all plus Delete empties a box before typing, because typeText adds to existing
        // text. The number box already holds 7.
        auto retype = [](QLineEdit* box, const QString& text) {
            box->setFocus();
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
            test::typeText(box, text);
        };
        if (number != QLatin1String("preview"))
            retype(numberBox, number);
        test::typeText(child<QLineEdit>(editor, "edZKRATKA_MENY"), code);
        retype(child<QLineEdit>(editor, "edMNOZSTVI_MENY"), amount);
        // Checks cbFLAGDEL, which starts unchecked. The stored FLAGDEL is then 'T', while
        // TUZEMSKA_MENA, left alone, is stored as 'F'.
        child<QCheckBox>(editor, "cbFLAGDEL")->click();
        if (!message.isEmpty()) {
            // A refused save returns false and shows the row's message as the last dialog. The
            // table stays at zero rows.
            QVERIFY(!editor->Zapsat());
            QCOMPARE(dialogs().shown().last().message, message);
            QCOMPARE(stored(QStringLiteral("select count(*) from ALL_MENY")).toInt(), 0);
            editor->JenProCteni = true;
            editor->close();
            return;
        }
        QVERIFY(editor->Zapsat());
        settle();
        // Concatenates number, code, amount and the two flags: 7, GBP, 1, T, F give "7GBP1TF".
        QCOMPARE(stored(QStringLiteral("select CISLO_MENY || ZKRATKA_MENY || MNOZSTVI_MENY || FLAGDEL || TUZEMSKA_MENA from ALL_MENY"))
                     .toString(),
                 QStringLiteral("7GBP1TF"));
        // Only the real save draws from the generator, moving it from 6 to 7.
        QCOMPARE(stored(QStringLiteral("select gen_id(GEN_ALL_MENY_CISLO_MENY, 0) from rdb$database")).toInt(), 7);
        // After settle the list form shows the new row, refreshed by the change message the editor
        // posts.
        QCOMPARE(list->IBData()->recordCount(), 1);
    }

    // A currency in use is found by its code and the home currency by its flag, so neither may
    // be there twice; a retired currency does not count, and a currency keeps its own code.
    void currencyCodeAndHomeAreUnique_data()
    {
        // The code check ignores case: "eur" is refused and the message names the stored code EUR.
        // A second home currency is refused and the message names CZK. DEM is retired, so its code
        // may be reused.
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("home");
        QTest::addColumn<QString>("message");
        QTest::newRow("code in use, other case") << "eur" << false << "Měna se zkratkou EUR už v číselníku je.";
        QTest::newRow("second home currency") << "CHF" << true << "Tuzemská měna už je zadána (CZK).";
        QTest::newRow("code of a retired currency") << "DEM" << false << "";
        QTest::newRow("new foreign currency") << "CHF" << false << "";
    }
    void currencyCodeAndHomeAreUnique()
    {
        QFETCH(QString, code);
        QFETCH(bool, home);
        QFETCH(QString, message);
        addCurrencies();
        auto* list = new TaMenyForm;
        list->TypFormulare = 1;
        list->show();
        settle();
        list->InsertExecute();
        settle();
        TSabEdit* editor = list->lastEditor();
        QVERIFY(editor);
        // Only the code, and for one row the home flag, is typed. The rows that must save show
        // that the number and amount the editor starts with are enough.
        test::typeText(child<QLineEdit>(editor, "edZKRATKA_MENY"), code);
        if (home)
            child<QCheckBox>(editor, "cbTUZEMSKA_MENA")->click();
        // Counted after seeding, so before is 5, and a successful save must make it 6.
        const int before = stored(QStringLiteral("select count(*) from ALL_MENY")).toInt();
        if (!message.isEmpty()) {
            QVERIFY(!editor->Zapsat());
            QCOMPARE(dialogs().shown().last().message, message);
            QCOMPARE(stored(QStringLiteral("select count(*) from ALL_MENY")).toInt(), before);
            editor->JenProCteni = true;
            editor->close();
            return;
        }
        QVERIFY(editor->Zapsat());
        QCOMPARE(stored(QStringLiteral("select count(*) from ALL_MENY")).toInt(), before + 1);

        // Saved again, the currency does not collide with itself.
        auto* euro = new TaMenyEditForm;
        euro->ZpravaAktualizace = ALL_MENY_CHANGE;
        euro->TypEditace = EditMode::Edit;
        euro->idRecord = currencyId("EUR");
        euro->show();
        settle();
        // typeText adds to the loaded name "Euro", giving "Euro EU". A successful save proves the
        // duplicate check skips the record's own ID.
        test::typeText(child<QLineEdit>(euro, "edNAZEV"), QStringLiteral(" EU"));
        QVERIFY(euro->Zapsat());
        QCOMPARE(stored(QStringLiteral("select NAZEV from ALL_MENY where ZKRATKA_MENY = 'EUR'")).toString(), QStringLiteral("Euro EU"));
    }

    // A new list: the boxes of the foreign currencies not retired, "Kopírovat" filling only the
    // empty ones; saved, the home currency has 1. Edited again: a cleared box deletes the rate,
    // and a rate kept keeps the amount it was entered for, though the currency changed its own.
    void rateListEditor()
    {
        addCurrencies();
        // Seeds list 1 with EUR 24.3 and USD 21.1 and no JPY. It is the earlier list that
        // Kopírovat copies from and that the new list later closes.
        exec(QStringLiteral("insert into ALL_KURZOVNI_LISTKY (ID, PLATNOST_OD) values (1, '2026-01-02')"));
        exec(QStringLiteral("insert into ALL_KURZY (ID_KURZOVNI_LISTKY, ID_MENY, KURZ_ZADAVANY, MNOZSTVI_MENY) values (1, %1, 24.3, 1)")
                 .arg(currencyId("EUR")));
        exec(QStringLiteral("insert into ALL_KURZY (ID_KURZOVNI_LISTKY, ID_MENY, KURZ_ZADAVANY, MNOZSTVI_MENY) values (1, %1, 21.1, 1)")
                 .arg(currencyId("USD")));
        // Sets the generator past the seeded list 1, so the new list cannot take ID 1.
        exec(QStringLiteral("set generator GEN_ALL_KURZ_LISTKY_ID to 1"));

        auto* editor = openRateList(EditMode::New);
        QCOMPARE(editor->windowTitle(), QStringLiteral("Nový kurzovní lístek"));
        // Neither the home currency nor the retired DEM gets a box; only the three foreign active
        // ones do.
        QVERIFY(!editor->rateBox(QStringLiteral("CZK")) && !editor->rateBox(QStringLiteral("DEM")));
        QLineEdit* eur = editor->rateBox(QStringLiteral("EUR"));
        QLineEdit* usd = editor->rateBox(QStringLiteral("USD"));
        QLineEdit* jpy = editor->rateBox(QStringLiteral("JPY"));
        QVERIFY(eur && usd && jpy);
        QCOMPARE(eur->accessibleName(), QStringLiteral("EUR"));
        QVERIFY(eur->isVisible());
        QVERIFY(editor->BtnKopirovat()->isEnabled());
        test::typeText(child<QLineEdit>(editor, "edPLATNOST_OD"), QStringLiteral("5.1.2026"));
        test::typeText(eur, QStringLiteral("24,35"));
        test::typeText(jpy, QStringLiteral("15,65"));
        // EUR was typed, so it keeps 24,35. USD is empty and gets list 1's 21.1, written with a
        // decimal comma and three decimals as "21,100". JPY was typed and list 1 has none anyway.
        editor->BtnKopirovat()->click();
        QCOMPARE(eur->text(), QStringLiteral("24,35")); // filled boxes are left alone
        QCOMPARE(usd->text(), QStringLiteral("21,100"));

        // Text that is no rate is refused, and nothing is stored.
        test::typeText(jpy, QStringLiteral("x"));
        QVERIFY(!editor->Zapsat());
        QCOMPARE(dialogs().shown().last().message, QStringLiteral("Kurz měny JPY není číslo."));
        QCOMPARE(stored(QStringLiteral("select count(*) from ALL_KURZOVNI_LISTKY")).toInt(), 1);
        jpy->setText(QStringLiteral("15,65"));
        // Read before the successful save, so the editor has already given the new list its ID at
        // this point.
        const qint64 id = editor->idRecord.toLongLong();
        QVERIFY(editor->Zapsat());
        settle();
        // The save adds the home currency with rate 1 and amount 1. Each foreign rate stores its
        // currency's amount at the time, so JPY is stored as 15.650/100.
        QCOMPARE(ratesOf(id), QStringLiteral("CZK 1.000/1, EUR 24.350/1, USD 21.100/1, JPY 15.650/100"));
        // The earlier list is closed on the day before the new list starts: 5.1.2026 gives
        // 4.1.2026.
        QCOMPARE(stored(QStringLiteral("select PLATNOST_DO from ALL_KURZOVNI_LISTKY where ID = 1")).toDate(), QDate(2026, 1, 4));

        // Changes JPY's own amount to 1. The label below must still read 100, the amount stored
        // with the rate.
        exec(QStringLiteral("update ALL_MENY set MNOZSTVI_MENY = 1 where ZKRATKA_MENY = 'JPY'"));
        editor = openRateList(EditMode::Edit, id);
        QCOMPARE(editor->windowTitle(), QStringLiteral("Oprava kurzovního lístku"));
        // On an edit the keyboard starts in the first rate box, EUR, rather than the date.
        QCOMPARE(editor->focusWidget(), editor->rateBox(QStringLiteral("EUR")));
        QCOMPARE(editor->rateBox(QStringLiteral("USD"))->text(), QStringLiteral("21,100"));
        QCOMPARE(editor->findChild<QLabel*>(QStringLiteral("lbMnozstvi%1").arg(currencyId("JPY")))->text(), QStringLiteral("100"));
        // Clearing the box and saving deletes the USD row. The remaining rows keep their values,
        // including JPY /100.
        editor->rateBox(QStringLiteral("USD"))->clear();
        QVERIFY(editor->Zapsat());
        QCOMPARE(ratesOf(id), QStringLiteral("CZK 1.000/1, EUR 24.350/1, JPY 15.650/100"));
    }

    // Without a foreign currency there is nothing to enter: the editor says so and offers no save.
    void rateListWithoutCurrencies()
    {
        // No currencies are seeded, so the editor has no boxes and shows its message while
        // opening.
        auto* editor = openRateList(EditMode::New);
        QVERIFY(dialogs().showed(QStringLiteral("Nemáte zadané žádné měny. Zadejte měny v číselníku měn.")));
        QVERIFY(!editor->BtnZapsat()->isEnabled());
        QVERIFY(!editor->BtnZapsatDalsi()->isEnabled());
        QVERIFY(!editor->BtnKopirovat()->isEnabled());
    }

    // The picker shows the rates valid on the date and hands over the chosen currency.
    void ratesOnDatePicker()
    {
        addCurrencies();
        QFile file(m_session->folder().filePath(QStringLiteral("kurzy.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(kRates) > 0);
        file.close();
        // Imports the whole year, giving two lists. The first runs until the day before the second
        // starts.
        RateFileImport::import(db(), file.fileName(), QDate(2026, 1, 1), QDate(2026, 12, 31), false);

        TaKurzyKDatumuForm picker;
        picker.Datum = QDate(2026, 1, 4);
        picker.show();
        settle();
        // 4.1.2026 falls inside the first list, so the title shows that list's validity, from its
        // start to the day before the next list.
        QCOMPARE(picker.windowTitle(), QStringLiteral("Kurzy 2.1.2026-4.1.2026"));
        // Three rows: EUR, JPY and USD. XDR has no currency in the table, and DEM and CZK have no
        // rates in the file.
        QCOMPARE(picker.IBData()->recordCount(), 3);
        picker.IBData()->locate(QStringLiteral("ZKRATKA_MENY"), QStringLiteral("USD"));
        // Prenest puts the ID of the current row, moved to USD by locate, into the "tag" property.
        picker.BtnPrenest()->click();
        QCOMPARE(picker.property("tag").toLongLong(), currencyId("USD"));

        TaKurzyKDatumuForm empty;
        // A date before the first list gives the message, and Prenest then leaves -1 in tag.
        empty.Datum = QDate(2025, 12, 31);
        empty.show();
        settle();
        QVERIFY(dialogs().showed(QStringLiteral("Pro datum 31.12.2025 nejsou zadané žádné kurzy valut")));
        empty.BtnPrenest()->click();
        QCOMPARE(empty.property("tag").toInt(), -1);
    }

    // The import form over a real file: the lists of the range arrive, the form says so and
    // closes, and remembers its settings.
    void importFromFile()
    {
        addCurrencies();
        const QString path = m_session->folder().filePath(QStringLiteral("kurzy.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(kRates) > 0);
        file.close();
        QPointer<TaKurzListkyImportForm> form = openImport();
        QVERIFY(form);
        // A newly opened form starts with a from-date of 1.1.2003, the internet source, and the
        // file path box disabled until rbSoubor is chosen.
        QCOMPARE(child<QLineEdit>(form, "edOd")->text(), QStringLiteral("1.1.2003"));
        QVERIFY(child<QRadioButton>(form, "rbInternet")->isChecked());
        QVERIFY(!child<QLineEdit>(form, "edSoubor")->isEnabled());
        child<QRadioButton>(form, "rbSoubor")->click();
        QVERIFY(child<QLineEdit>(form, "edSoubor")->isEnabled());
        child<QLineEdit>(form, "edSoubor")->setText(path);
        // The range starts after the file's first day, so only the second day becomes a list, as
        // the list() check below shows.
        child<QLineEdit>(form, "edOd")->setText(QStringLiteral("3.1.2026"));
        child<QLineEdit>(form, "edDo")->setText(QStringLiteral("31.12.2026"));
        form->BtnImportovat()->click();
        // The QPointer turns null once the form is deleted, so this waits for the form to close
        // itself after a successful import.
        QTRY_VERIFY(!form);
        QVERIFY(dialogs().showed(QStringLiteral("Import kurzovních lístků byl dokončen")));
        QCOMPARE(stored(QStringLiteral("select list(PLATNOST_OD) from ALL_KURZOVNI_LISTKY")).toString(), QStringLiteral("2026-01-05"));
        // The file choice and path are saved in the global ini under aKurzListkyImport. The second
        // open below therefore starts with rbSoubor checked.
        QCOMPARE(mainForm().globalIni()->readString(QStringLiteral("aKurzListkyImport"), QStringLiteral("SouborImportu")), path);
        QVERIFY(mainForm().globalIni()->readBool(QStringLiteral("aKurzListkyImport"), QStringLiteral("ImportSoubor"), false));

        // A file that is not there and a date that is none stop before anything is read.
        form = openImport();
        QVERIFY(child<QRadioButton>(form, "rbSoubor")->isChecked());
        child<QLineEdit>(form, "edSoubor")->setText(m_session->folder().filePath(QStringLiteral("chybi.txt")));
        form->BtnImportovat()->click();
        // The message is the path followed by "\r" and the text; only its end is compared, since
        // the folder differs per run.
        QVERIFY(dialogs().shown().last().message.endsWith(QStringLiteral("chybi.txt\rSoubor neexistuje!")));
        // 31.2.2026 is no calendar date. It is refused like a missing date, the button stays
        // enabled, and the one list from the first import is all there is.
        child<QLineEdit>(form, "edOd")->setText(QStringLiteral("31.2.2026"));
        form->BtnImportovat()->click();
        QCOMPARE(dialogs().shown().last().message, QStringLiteral("Není zadán datum platnosti."));
        QVERIFY(form->BtnImportovat()->isEnabled());
        QCOMPARE(stored(QStringLiteral("select count(*) from ALL_KURZOVNI_LISTKY")).toInt(), 1);
    }

    // Over HTTP: the year's file is saved under the program's own name in Kurzy and imported;
    // a missing file, a damaged one or an address of another kind change nothing.
    void importOverHttp_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("lists");
        QTest::addColumn<QString>("message");
        // "####" stands for the year and is replaced before the request. The server below serves
        // only the 2026 file under /kurzy, so "/jinde" gets a 404.
        QTest::newRow("imported") << "/kurzy/kurzy_####.txt" << QByteArray(kRates) << 2 << "Import kurzovních lístků byl dokončen";
        QTest::newRow("404") << "/jinde/kurzy_####.txt" << QByteArray(kRates) << 0
                             << "Chyba při stahování souboru\rSoubor http://127.0.0.1";
        // One bad number in the second data line fails the whole import, leaving 0 lists, though
        // the downloaded file is still saved.
        QTest::newRow("damaged") << "/kurzy/kurzy_####.txt" << QByteArray(kRates).replace("24,350", "24,3x0") << 0
                                 << "Chyba při importu kurzovních lístků.";
        // A file: address is refused before any transfer, so nothing is saved and the body is
        // unused.
        QTest::newRow("not http") << "file:///etc/kurzy_####.txt" << QByteArray() << 0
                                  << "Adresa pro import \"file:///etc/kurzy_####.txt\"";
    }
    void importOverHttp()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, lists);
        QFETCH(QString, message);
        addCurrencies();
        test::HttpTestServer server;
        server.files.insert("/kurzy/kurzy_2026.txt", body);
        QPointer<TaKurzListkyImportForm> form = openImport();
        // Paths starting with "/" become addresses on the local server; the file: address is
        // passed as it is.
        child<QLineEdit>(form, "edHTTP")->setText(path.startsWith(QLatin1Char('/')) ? server.address(path) : path);
        child<QLineEdit>(form, "edOd")->setText(QStringLiteral("1.1.2026"));
        child<QLineEdit>(form, "edDo")->setText(QStringLiteral("31.12.2026"));
        form->BtnImportovat()->click();
        // Waits up to 20 s for one of two ends: the form closed or hidden after success, or an
        // idle form with the import button enabled again after a failure.
        QTRY_VERIFY_WITH_TIMEOUT(!form || !form->isVisible() || (form->BtnImportovat()->isEnabled() && !form->isDownloading()), 20000);
        QVERIFY2(dialogs().showed(message), qPrintable(dialogs().messages().join(QLatin1Char('|'))));
        QCOMPARE(stored(QStringLiteral("select count(*) from ALL_KURZOVNI_LISTKY")).toInt(), lists);
        const QString saved = RateFileDownload::targetPath(m_session->folder().path(), 2026);
        // The year's file exists only when the server sent a body from /kurzy, that is, in the
        // "imported" and "damaged" rows.
        QCOMPARE(QFile::exists(saved), !body.isEmpty() && path.startsWith(QLatin1String("/kurzy")));
        // A successful import closes the form; every failure leaves it open for another try.
        QCOMPARE(form && form->isVisible(), lists == 0); // a finished import closes
    }

    // "Storno" during a transfer stops it and closes: no file, no list.
    void cancelDuringDownload()
    {
        addCurrencies();
        test::HttpTestServer silent(true);
        QPointer<TaKurzListkyImportForm> form = openImport();
        // Storno must come while the transfer is running. The test therefore waits until the
        // server has seen its one connection before clicking it.
        child<QLineEdit>(form, "edHTTP")->setText(silent.address(QStringLiteral("/kurzy/kurzy_####.txt")));
        child<QLineEdit>(form, "edOd")->setText(QStringLiteral("1.1.2026"));
        form->BtnImportovat()->click();
        // While downloading, the form reports it and disables the import button against a second
        // start.
        QVERIFY(form->isDownloading());
        QVERIFY(!form->BtnImportovat()->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(silent.connections, 1, 10000);
        child<QPushButton>(form, "BtnStorno")->click();
        QTRY_VERIFY(!form);
        // A cancelled transfer saves no file, creates no list and shows no dialog, unlike the
        // failures in importOverHttp.
        QVERIFY(!QFile::exists(RateFileDownload::targetPath(m_session->folder().path(), 2026)));
        QCOMPARE(stored(QStringLiteral("select count(*) from ALL_KURZOVNI_LISTKY")).toInt(), 0);
        QVERIFY2(dialogs().shown().isEmpty(), qPrintable(dialogs().messages().join(QLatin1Char('|'))));
    }
};

KVORO_GUI_TEST_MAIN(TstCurrencies)
#include "tst_currencies.moc"
