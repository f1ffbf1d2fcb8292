/*
 * Drives the filter dialog through real list forms, the way a user would. Each test opens a list
 * from the menu or builds one, types into the filter's named child widgets and presses its
 * buttons. It then checks the list's data set, the statement the list keeps, the messages recorded
 * by the session's test dialogs and the values written to the global ini. init creates a new main
 * window session and seeds five fee codes before every test, and cleanup drops that session and
 * clears the date override, so each test starts from its own session. Small helpers find children
 * by object name and read one column from every fetched row.
 */
#include "app/AppForms.h"
#include "app/TaMainForm.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/filter/FilterPickGrid.h"
#include "framework/filter/FilterSql.h"
#include "framework/filter/TSabFiltr.h"
#include "framework/filter/TSabObdobiFiltr.h"
#include "framework/filter/TSabObdobiMesiceFiltr.h"
#include "framework/filter/TaDefiniceFiltruForm.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/TSabCiselnik.h"
#include "framework/routines/Times.h"
#include "framework/settings/IniFile.h"
#include "invoicing/TaFakturyVydaneForm.h"
#include "masterdata/TdKodyPoplatkuForm.h"
#include "tests/support/InvoiceFixture.h"
#include "tests/support/MainWindowSession.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace kvoro;

namespace {

// Cost centres with the keys the pick grids look for; the vehicles' relation does not exist yet.
class CentresList : public TSabCiselnik
{
public:
    CentresList()
    {
        setObjectName(QStringLiteral("CentresList"));
        setWindowTitle(QStringLiteral("Střediska"));
        // Aliasing DOP_STREDISKA as A is what makes the filter write its pick conditions as
        // A.ID_FIRMY, which pickGrids checks for. The select carries ID_FIRMY, ID_STREDISKA and
        // ID_VOZIDLA but no ID_RIDICI, matching the grids pickGrids expects: companies, centres
        // and vehicles, and none for drivers.
        setSelect(QStringLiteral("select A.ID, A.ID_FIRMY, A.ID as ID_STREDISKA, A.NAZEV_STREDISKA, cast(null as integer) as ID_VOZIDLA "
                                 "from DOP_STREDISKA A order by A.ID"));
        addColumn(QStringLiteral("NAZEV_STREDISKA"), QStringLiteral("Středisko"), 200);
        ZpravaAktualizace = DOP_STREDISKA_CHANGE;
        Tabulka = QStringLiteral("DOP_STREDISKA");
        TypFormulare = 1;
    }
};

} // namespace

// The filter dialog driven like a user would, over real lists of the client and a database
// restored from the shipped backup.
class TstFilterDialog : public QObject
{
    Q_OBJECT

private:
    // Created in init and reset in cleanup, so every test gets its own main window, connection and
    // dialogs recorder; db() and m_dialogs go through it.
    std::unique_ptr<test::MainWindowSession> m_session;
    TaMainForm* m_main = nullptr;
    // Taken from the session in init and used to assert which messages the code under test showed,
    // and that none was shown.
    test::TestDialogs* m_dialogs = nullptr;

    FbDatabase& db() { return m_session->database(); }
    // The form host's global ini, where the filter stores the typed values and options that the
    // next window reads back.
    IniFile& ini() { return *FormHost::instance()->globalIni(); }

    void settle() { test::MainWindowSession::settle(5); }

    // Logs the object name before returning null, so a lookup that finds no widget can be traced
    // in the test output.
    template <typename T>
    T* child(QWidget* parent, const QString& name)
    {
        T* w = parent->findChild<T*>(name);
        if (!w)
            qWarning("missing %s", qPrintable(name));
        return w;
    }

    TdKodyPoplatkuForm* openFeeCodes() { return m_session->openFromMenu<TdKodyPoplatkuForm>(QStringLiteral("actDKodyPoplatku")); }

    // Finds the filter dialog among the list's children; it gives null for a null list and for a
    // list that has created no filter yet.
    TSabFiltr* filterOf(TSabCiselnik* list) { return list ? list->findChild<TSabFiltr*>() : nullptr; }

    // Reads NAZEV_KODU from every fetched row in data-set order, so it only fits lists whose data
    // carry that column, such as the fee codes.
    QStringList shownNames(TSabCiselnik* list)
    {
        QStringList names;
        const int field = list->IBData()->fieldIndex(QStringLiteral("NAZEV_KODU"));
        for (int row = 0; row < list->IBData()->recordCount(); ++row)
            names.append(list->IBData()->valueAt(row, field).toString());
        return names;
    }

private slots:
    // Registers the client's forms once, before any test opens a list through a menu action.
    void initTestCase() { registerApplicationForms(); }

    // The five codes are written through the session's connection before each test, so every test
    // sees them together with what the database already holds.
    void init()
    {
        m_session = std::make_unique<test::MainWindowSession>();
        QVERIFY(m_session->isConnected());
        m_main = &m_session->mainForm();
        m_dialogs = m_session->dialogs();
        settle();
        db().executeImmediate(QStringLiteral("insert into DOP_KODY_POPLATKU (CISLO_KODU, NAZEV_KODU) values (1, 'Dálniční známka')"));
        db().executeImmediate(QStringLiteral("insert into DOP_KODY_POPLATKU (CISLO_KODU, NAZEV_KODU) values (2, 'Mýto')"));
        // The doubled apostrophe stores O'Neil poplatek, the only name the typed o'n must find in
        // filterComesFirst.
        db().executeImmediate(QStringLiteral("insert into DOP_KODY_POPLATKU (CISLO_KODU, NAZEV_KODU) values (3, 'O''Neil poplatek')"));
        // Parkovné 50% and Parkovné 500 share the text up to the percent sign, so a search for
        // "parkovné 50%" tells a literal percent (one row) from a wildcard (both rows).
        db().executeImmediate(QStringLiteral("insert into DOP_KODY_POPLATKU (CISLO_KODU, NAZEV_KODU) values (4, 'Parkovné 50%')"));
        db().executeImmediate(QStringLiteral("insert into DOP_KODY_POPLATKU (CISLO_KODU, NAZEV_KODU) values (5, 'Parkovné 500')"));
    }

    void cleanup()
    {
        m_session.reset();
        // Sets a null date as the today override after every test, since periodDialogs fixes today
        // to a date of its own.
        setTodayOverride(QDate());
    }

    // "Používat filtr": the list reads nothing before its filter was confirmed; typed values with
    // quotes are found as typed and the statement the user sees is the one the list opens.
    void filterComesFirst()
    {
        // With this option on, opening the list shows the filter first and leaves the list's data
        // set closed, as the asserts below check.
        FormHost::instance()->setOption(QStringLiteral("ItemPouzivatFiltr"), true);
        TdKodyPoplatkuForm* list = openFeeCodes();
        QVERIFY(list);
        TSabFiltr* filter = filterOf(list);
        QVERIFY(filter);
        QVERIFY(filter->isVisible());
        // The title is the list's caption followed by the filter's suffix.
        QCOMPARE(filter->windowTitle(), QStringLiteral("Kódy poplatků -Filtr"));
        QVERIFY(!list->IBData()->isOpen());
        // The grid may not have been created yet; if it has, it must stay disabled while the
        // filter waits.
        QVERIFY(!list->Grid() || !gridWidget(list->Grid())->isEnabled());
        QVERIFY(filter->isEnabled());

        // Two definitions: one row of two fields.
        QCOMPARE(child<QWidget>(filter, QStringLiteral("PanelPolozky"))->height(), 26 + 12);
        // The panel height checked just above is 26 per row of fields plus 12: the two fee-code
        // definitions fit on one row, giving 38, and definitionEditor expects 2 * 26 + 12 = 64
        // after adding a third.
        auto* name = child<QLineEdit>(filter, QStringLiteral("Edit_NAZEV_KODU"));
        auto* from = child<QLineEdit>(filter, QStringLiteral("EditOd_CISLO_KODU"));
        QVERIFY(name && from);
        // The field's accessible name is the definition's description, not the column name.
        QCOMPARE(name->accessibleName(), QStringLiteral("Popis poplatku"));
        // Numbers take digits and a point; a comma becomes the point, the rest is dropped.
        QTest::keyClicks(from, QStringLiteral("1x-,5"));
        // Tracing "1x-,5": 1 is kept, x and - are dropped, the comma becomes a point and 5 is
        // kept, which gives "1.5".
        QCOMPARE(from->text(), QStringLiteral("1.5"));
        from->clear();
        QTest::keyClicks(from, QStringLiteral("2"));
        // Typed in lower case with an apostrophe; the statement below shows it upper-cased, with
        // the quote doubled inside the literal.
        test::typeText(name, QStringLiteral("o'n"));

        auto* sqlButton = child<QPushButton>(filter, QStringLiteral("BtnVlastniSQL"));
        // Opening the SQL memo fills it with the statement built from the current fields, the same
        // text later compared with ZakladniSQL.
        sqlButton->click();
        // CISLO_KODU >= 2 comes from the lower bound, the name gives a case-blind prefix LIKE with
        // 'O''N%', and AND joins the two because the conditions-together option is on (its ini
        // value is checked below). The doubled spaces before AND and order are part of the built
        // text.
        const QString expected = QStringLiteral("Select ID, CISLO_KODU, NAZEV_KODU from DOP_KODY_POPLATKU WHERE (CISLO_KODU >= 2)  "
                                                "AND (UPPER(NAZEV_KODU COLLATE PXW_CSY) LIKE 'O''N%')  order by CISLO_KODU");
        QCOMPARE(filter->MemoSQL()->toPlainText(), expected);
        // While the memo is open the button reads "< SQL"; a second click hides the memo again.
        QCOMPARE(sqlButton->text(), QStringLiteral("< SQL"));
        sqlButton->click();
        QVERIFY(filter->MemoSQL()->isHidden());

        child<QPushButton>(filter, QStringLiteral("BtnProvest"))->click();
        settle();
        // Confirming hides the filter, enables the grid and opens the list with exactly the
        // statement shown in the memo.
        QVERIFY(filter->Potvrzeno);
        QVERIFY(!filter->isVisible());
        QVERIFY(gridWidget(list->Grid())->isEnabled());
        QCOMPARE(list->ZakladniSQL, expected);
        // Upper-cased, only O'Neil poplatek starts with O'N among the seeded names.
        QCOMPARE(shownNames(list), QStringList{QStringLiteral("O'Neil poplatek")});
        QVERIFY(list->action(TSabCiselnik::ListAction::VsechnyZaznamy)->isEnabled());
        // The values come back in the next window; the options are kept too.
        QCOMPARE(ini().readString(QStringLiteral("filter_"), QStringLiteral("NAZEV_KODU")), QStringLiteral("o'n"));
        // Text values are stored under the column name, and a range's lower bound under the column
        // name with _od appended.
        QCOMPARE(ini().readString(QStringLiteral("filter_"), QStringLiteral("CISLO_KODU_od")), QStringLiteral("2"));
        // The default passed is false, so reading true proves the option was written.
        QVERIFY(ini().readBool(QStringLiteral("Filtr"), QStringLiteral("PodminkySoucasne"), false));
        list->close();
        settle();

        // The same option is still on, so the reopened list again shows its filter first, already
        // filled from the ini.
        TdKodyPoplatkuForm* again = openFeeCodes();
        QVERIFY(again);
        QCOMPARE(child<QLineEdit>(filterOf(again), QStringLiteral("Edit_NAZEV_KODU"))->text(), QStringLiteral("o'n"));
        // Leaving the dialog without a filter closes the waiting list.
        QPointer<TdKodyPoplatkuForm> closing(again);
        // The QPointer turns null if closing deletes the list, so the check below accepts a list
        // that is either deleted or hidden.
        child<QPushButton>(filterOf(again), QStringLiteral("BtnStorno"))->click();
        settle();
        QTRY_VERIFY(!closing || !closing->isVisible());
        // Leaving through Storno must not show any message box.
        QVERIFY(m_dialogs->shown().isEmpty());
    }

    // Refiltering an open list: wildcards and SQL typed by the user are looked for as characters,
    // a value that is no number or a statement of one's own that is no select is refused with the
    // dialog still open and the list's rows as they were.
    void refilterKeepsTheStatementSafe()
    {
        TdKodyPoplatkuForm* list = openFeeCodes();
        QVERIFY(list);
        // Without the option set in this test, the list opens straight away with the five seeded
        // codes.
        QCOMPARE(list->IBData()->recordCount(), 5);
        QVERIFY(list->action(TSabCiselnik::ListAction::NastavitFiltr)->isEnabled());
        list->action(TSabCiselnik::ListAction::NastavitFiltr)->trigger();
        settle();
        TSabFiltr* filter = filterOf(list);
        QVERIFY(filter && filter->isVisible());
        auto* name = child<QLineEdit>(filter, QStringLiteral("Edit_NAZEV_KODU"));
        auto* provest = child<QPushButton>(filter, QStringLiteral("BtnProvest"));

        // The percent sign is searched as a character in a case-blind prefix match, so Parkovné
        // 500 stays out.
        test::typeText(name, QStringLiteral("parkovné 50%"));
        provest->click();
        settle();
        QCOMPARE(shownNames(list), QStringList{QStringLiteral("Parkovné 50%")});
        QVERIFY(!filter->isVisible());

        // The dialog is the same instance as before, so its fields still hold the earlier text;
        // setText replaces it.
        list->NastavitFiltrExecute();
        settle();
        QVERIFY(filter->isVisible());
        // The quotes and the OR are matched as literal text; no name starts with it, so the list
        // opens with zero rows rather than all of them.
        name->setText(QStringLiteral("x' or '1'='1"));
        provest->click();
        settle();
        QVERIFY(list->IBData()->isOpen());
        QCOMPARE(list->IBData()->recordCount(), 0);

        list->NastavitFiltrExecute();
        settle();
        // Clearing empties every field, so only the upper bound typed next takes part.
        child<QPushButton>(filter, QStringLiteral("BtnClearEdits"))->click();
        QVERIFY(name->text().isEmpty());
        auto* to = child<QLineEdit>(filter, QStringLiteral("EditDo_CISLO_KODU"));
        // A bound that is not a number is refused with a message naming the field's description;
        // the list keeps the zero rows of the previous filter and the dialog stays open.
        to->setText(QStringLiteral("3 or 1=1"));
        provest->click();
        settle();
        QVERIFY(m_dialogs->showed(QStringLiteral("Hodnota „3 or 1=1“ u položky „Číslo poplatku“ není číslo.")));
        QVERIFY(filter->isVisible());
        QCOMPARE(list->IBData()->recordCount(), 0);

        // A statement of one's own: a select is applied as written, anything else refused.
        to->clear();
        // With the memo open, its text is what Provest applies instead of the fields.
        child<QPushButton>(filter, QStringLiteral("BtnVlastniSQL"))->click();
        filter->MemoSQL()->setPlainText(QStringLiteral("delete from DOP_KODY_POPLATKU"));
        provest->click();
        settle();
        QVERIFY(m_dialogs->showed(QStringLiteral("Filtr nelze aplikovat")));
        QVERIFY(filter->isVisible());
        // The refused delete left all five codes in the table.
        QCOMPARE(db().selectValue(QStringLiteral("select count(*) from DOP_KODY_POPLATKU")).toInt(), 5);
        // Codes 4 and 5 are the only ones above 3, so the list shows two rows.
        filter->MemoSQL()->setPlainText(QStringLiteral("Select ID, CISLO_KODU, NAZEV_KODU from DOP_KODY_POPLATKU where CISLO_KODU > 3"));
        provest->click();
        settle();
        QVERIFY(!filter->isVisible());
        QCOMPARE(list->IBData()->recordCount(), 2);
    }

    // The pick grids appear for the keys the list carries; picked companies narrow the rows, and a
    // grid whose relation is missing says so and picks nothing.
    void pickGrids()
    {
        // The vehicles' procedure is taken away so that one pick grid has nothing to read.
        db().executeImmediate(QStringLiteral("drop procedure DOP_SEL_VOZIDLA"));
        // Beta gets the lower ID and Alfa the higher one, so ordering the companies by name
        // differs from ordering them by ID.
        db().executeImmediate(QStringLiteral("insert into ALL_FIRMY (ID, CISLO_FIRMY, NAZEV_FIRMY) values (2, 2, 'Beta')"));
        db().executeImmediate(QStringLiteral("insert into ALL_FIRMY (ID, CISLO_FIRMY, NAZEV_FIRMY) values (3, 3, 'Alfa')"));
        db().executeImmediate(QStringLiteral(
            "insert into DOP_STREDISKA (ID, ID_FIRMY, CISLO_STREDISKA, NAZEV_STREDISKA) values (20, 2, 'B1', 'Beta sklad')"));
        db().executeImmediate(QStringLiteral(
            "insert into DOP_STREDISKA (ID, ID_FIRMY, CISLO_STREDISKA, NAZEV_STREDISKA) values (30, 3, 'A1', 'Alfa dílna')"));
        // A list built directly rather than from a menu; showing it opens its select.
        auto* list = new CentresList;
        list->show();
        settle();
        const int all = list->IBData()->recordCount();
        // At least the two centres inserted above plus one the database already holds.
        QVERIFY(all >= 3);
        list->NastavitFiltrExecute();
        settle();
        TSabFiltr* filter = filterOf(list);
        QVERIFY(filter);
        // Each key column the select carries gets its pick grid; drivers get none because the
        // select has no ID_RIDICI.
        FilterPickGrid* firms = filter->pickGrid(PickGrid::Firmy);
        FilterPickGrid* centres = filter->pickGrid(PickGrid::Strediska);
        FilterPickGrid* vehicles = filter->pickGrid(PickGrid::Vozidla);
        QVERIFY(firms && centres && vehicles);
        QVERIFY(!filter->pickGrid(PickGrid::Ridici));
        QVERIFY(firms->isReadable());
        // With DOP_SEL_VOZIDLA dropped, the vehicles grid cannot read and reports the message
        // compared below.
        QVERIFY(!vehicles->isReadable());
        QCOMPARE(vehicles->message(), QStringLiteral("Vozidla nelze načíst, výběr podle nich není k dispozici."));
        QVERIFY(firms->selectedIds().isEmpty());

        // Companies in name order: Alfa, Beta, then the own firm; the centres follow the focus.
        const int alfa = firms->data()->locate(QStringLiteral("ID"), 3) ? firms->data()->recNo() : -1;
        // locate moves the companies' data set to the row with ID 3, and recNo gives that row's
        // position, which is used as the grid row; -1 means Alfa was not found.
        QVERIFY(alfa >= 0);
        // Making Alfa current narrows the centres grid to Alfa's single centre and puts ID 3 into
        // the company selection.
        setGridCurrentRow(firms->grid(), alfa, true);
        settle();
        QCOMPARE(centres->data()->recordCount(), 1);
        QCOMPARE(firms->selectedIds(), QList<qint64>{3});

        child<QPushButton>(filter, QStringLiteral("BtnProvest"))->click();
        settle();
        // The pick condition is qualified with A. because the list's select aliases its main
        // relation as A.
        QVERIFY(list->ZakladniSQL.contains(QStringLiteral("(A.ID_FIRMY in (3))")));
        QCOMPARE(list->IBData()->recordCount(), 1);
        QCOMPARE(list->IBData()->valueAt(0, list->IBData()->fieldIndex(QStringLiteral("NAZEV_STREDISKA"))).toString(),
                 QStringLiteral("Alfa dílna"));
        // The unreadable vehicles grid adds no condition and shows no message when the filter is
        // applied.
        QVERIFY(m_dialogs->shown().isEmpty());
    }

    void everyFieldOfAJoinedList_data()
    {
        // Runs the test twice: once with the filter shown before the list opens, and once as a
        // refilter of the open list.
        QTest::addColumn<bool>("beforeOpening");
        QTest::newRow("filter before the list opens") << true;
        QTest::newRow("refilter of the open list") << false;
    }

    // Every field of the issued invoices as a filter field: the list joins companies twice,
    // states twice and currencies to the invoice's own columns of the same names (NAZEV_FIRMY,
    // NAZEV_STATU, ZKRATKA ...). All of them at once, and the customer alone, filter without an
    // ambiguous name on both paths; typed text is matched as written.
    void everyFieldOfAJoinedList()
    {
        QFETCH(bool, beforeOpening);
        test::InvoiceFixture invoices(db());
        const qint64 series = invoices.addSeries();
        invoices.addVatRates(QDate(2020, 1, 1), 12, 21);
        const qint64 customer = invoices.addCompany(QStringLiteral("Alfa a.s."), QStringLiteral("Dlouhá 1"));
        const qint64 obrien = invoices.addInvoice(series, 1);
        const qint64 alfa = invoices.addInvoice(series, 2);
        invoices.addInvoice(series, 3);
        // %1 appears twice, so the first arg fills both company IDs with the customer and the
        // second fills %2 with the invoice; the stored name carries an apostrophe and an
        // ampersand.
        db().executeImmediate(QStringLiteral("update FAKT_VYDANE set NAZEV_FIRMY = 'O''Brien & syn', PRIJEMCE_ID_FIRMY = %1, "
                                             "DODAVATEL_ID_FIRMY = %1 where ID = %2")
                                  .arg(customer)
                                  .arg(obrien));
        db().executeImmediate(QStringLiteral("update FAKT_VYDANE set NAZEV_FIRMY = 'Alfa a.s.', PRIJEMCE_ID_FIRMY = %1 where ID = %2")
                                  .arg(customer)
                                  .arg(alfa));
        // The third invoice gets a name with a literal percent sign, to be told apart from O'Brien
        // & syn.
        db().executeImmediate(
            QStringLiteral("update FAKT_VYDANE set NAZEV_FIRMY = 'O%Brien' where ID not in (%1, %2)").arg(obrien).arg(alfa));

        // The definitions, as the definition editor makes them from the list's fields.
        QStringList fields;
        {
            // The form is built only to read its PuvodniSQL; the transaction exists just to
            // prepare that statement and is rolled back.
            TaFakturyVydaneForm probe;
            FbTransaction transaction(&db());
            transaction.start();
            FbStatement statement(&db(), &transaction);
            // Preparing the statement describes its output columns without fetching any row.
            statement.prepare(probe.PuvodniSQL);
            int line = 0;
            for (const FbColumn& c : statement.outputColumns()) {
                const QString typ = typOfKind(filterKindForField(c.type, c.charLength));
                // Later duplicates of a column name are skipped so each POLOZKA is defined once,
                // and the undefined and time kinds get no definition.
                if (fields.contains(c.name) || typ == typOfKind(FilterKind::Nedefinovan) || typ == typOfKind(FilterKind::Cas))
                    continue;
                fields.append(c.name);
                // Line numbers run from 1 in column order, the description is the column name
                // itself, and every definition is shown.
                db().executeImmediate(QStringLiteral("insert into ALL_DEFINICE_FILTRU (CISLO_RADKU, FORMULAR, POLOZKA, TYP, POPIS, "
                                                     "ZOBRAZIT) values (%1, 'TaFakturyVydaneForm', '%2', '%3', '%2', 'T')")
                                          .arg(++line)
                                          .arg(c.name, typ));
            }
            transaction.rollback();
        }
        // Guards that the customer name column came through, since the rest of the test types into
        // its field.
        QVERIFY(fields.contains(QStringLiteral("NAZEV_FIRMY")));

        FormHost::instance()->setOption(QStringLiteral("ItemPouzivatFiltr"), beforeOpening);
        auto* list = m_session->openFromMenu<TaFakturyVydaneForm>(QStringLiteral("actFakturyVydane"));
        QVERIFY(list);
        settle();
        // In the refilter path the list first opens unfiltered with the three invoices.
        if (!beforeOpening) {
            QCOMPARE(list->IBData()->recordCount(), 3);
            list->NastavitFiltrExecute();
            settle();
        }
        TSabFiltr* filter = filterOf(list);
        QVERIFY(filter && filter->isVisible());
        auto* provest = child<QPushButton>(filter, QStringLiteral("BtnProvest"));
        // Sorted so the comparison does not depend on the order the list returns.
        const auto shownCustomers = [list] {
            QStringList names;
            const int field = list->IBData()->fieldIndex(QStringLiteral("NAZEV_FIRMY"));
            for (int row = 0; row < list->IBData()->recordCount(); ++row)
                names.append(list->IBData()->valueAt(row, field).toString());
            names.sort();
            return names;
        };

        // Every field holds a value; any one of the conditions lets a row in.
        child<QCheckBox>(filter, QStringLiteral("CheckBoxPodminky"))->setChecked(false);
        // Unchecking CheckBoxPodminky (just above) makes any one condition enough. The widget's
        // prefix tells the field's kind: Edit_ is text, EditOd_ is a range (a placeholder marks a
        // date and gets 1.1.2020, otherwise 1) and Check_ is a flag; a field with none of them
        // fails the test.
        for (const QString& field : std::as_const(fields)) {
            if (auto* text = filter->findChild<QLineEdit*>(QStringLiteral("Edit_") + field))
                QTest::keyClicks(text, QStringLiteral("a"));
            else if (auto* from = filter->findChild<QLineEdit*>(QStringLiteral("EditOd_") + field))
                QTest::keyClicks(from, from->placeholderText().isEmpty() ? QStringLiteral("1") : QStringLiteral("1.1.2020"));
            else if (auto* check = filter->findChild<QCheckBox*>(QStringLiteral("Check_") + field))
                check->setCheckState(Qt::Checked);
            else
                QFAIL(qPrintable(QStringLiteral("no filter field for ") + field));
        }
        provest->click();
        settle();
        QVERIFY2(m_dialogs->shown().isEmpty(), qPrintable(m_dialogs->messages().join(u'|')));
        QVERIFY(!filter->isVisible());
        QVERIFY(list->IBData()->isOpen());
        // With every condition set and no message shown, each condition was built without an
        // ambiguous column name, and all three invoices pass.
        QCOMPARE(list->IBData()->recordCount(), 3);

        // The customer alone: "a" and an apostrophe or a wildcard typed are found as written.
        const QList<QPair<QString, QStringList>> typed = {
            {QStringLiteral("a"), {QStringLiteral("Alfa a.s.")}},
            {QStringLiteral("o'b"), {QStringLiteral("O'Brien & syn")}},
            {QStringLiteral("o%"), {QStringLiteral("O%Brien")}},
        };
        // Each case reopens the filter, clears it, switches back to all conditions at once and
        // types into the customer field only. "a" is a case-blind prefix that only Alfa a.s.
        // starts with, and "o%" finds O%Brien but not O'Brien & syn, because the percent sign is a
        // character there.
        for (const auto& [text, expected] : typed) {
            list->NastavitFiltrExecute();
            settle();
            QVERIFY(filter->isVisible());
            child<QPushButton>(filter, QStringLiteral("BtnClearEdits"))->click();
            child<QCheckBox>(filter, QStringLiteral("CheckBoxPodminky"))->setChecked(true);
            QTest::keyClicks(child<QLineEdit>(filter, QStringLiteral("Edit_NAZEV_FIRMY")), text);
            provest->click();
            settle();
            QVERIFY2(m_dialogs->shown().isEmpty(), qPrintable(m_dialogs->messages().join(u'|')));
            QCOMPARE(shownCustomers(), expected);
        }
    }

    // "Nastavení": a field the list has is added with its kind; one it lacks is refused; the
    // filter rebuilds its fields when the editor closes.
    void definitionEditor()
    {
        TdKodyPoplatkuForm* list = openFeeCodes();
        list->NastavitFiltrExecute();
        settle();
        TSabFiltr* filter = filterOf(list);
        // The definition editor opens as a child of the filter, so findChild below reaches it.
        child<QPushButton>(filter, QStringLiteral("BtnNastaveni"))->click();
        settle();
        auto* editor = filter->findChild<TaDefiniceFiltruForm*>();
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(editor->windowTitle(), QStringLiteral("Kódy poplatků -Definice filtru"));
        // The fee codes come with two definitions, the name and the code number used in
        // filterComesFirst.
        QCOMPARE(editor->IBData()->recordCount(), 2);

        editor->InsertExecute();
        settle();
        // A column the list's select lacks is refused, and a message naming it is shown.
        QVERIFY(!editor->pickField(QStringLiteral("NEEXISTUJE")));
        QVERIFY(m_dialogs->showed(QStringLiteral("Seznam nemá položku „NEEXISTUJE“.")));
        // The lower-case name is accepted and stored as ID (the query below looks for POLOZKA =
        // 'ID'), and its integer type gives the kind cislo.
        QVERIFY(editor->pickField(QStringLiteral("id")));
        QCOMPARE(editor->IBData()->value(QStringLiteral("TYP")).toString(), QStringLiteral("cislo"));
        QVERIFY(editor->UlozitZaznam());
        QCOMPARE(db().selectValue(QStringLiteral(
                                      "select FORMULAR || '/' || POLOZKA || '/' || CISLO_RADKU || '/' || ZOBRAZIT from ALL_DEFINICE_FILTRU "
                                      "where POLOZKA = 'ID'"))
                     .toString(),
                 QStringLiteral("TdKodyPoplatkuForm/ID/3/T"));
        editor->close();
        settle();
        // QTRY waits for the filter to rebuild its fields after the editor closes; with three
        // fields on two rows the panel then measures 2 * 26 + 12 = 64.
        QTRY_VERIFY(filter->findChild<QLineEdit*>(QStringLiteral("EditOd_ID")));
        // Three fields: two rows.
        QCOMPARE(child<QWidget>(filter, QStringLiteral("PanelPolozky"))->height(), 2 * 26 + 12);
    }

    void periodDialogs()
    {
        // Today is fixed at 15 January 2025 so that the proposed period does not depend on the
        // real date.
        setTodayOverride(QDate(2025, 1, 15));
        auto* obdobi = new TSabObdobiFiltr;
        obdobi->show();
        settle();
        // In January the December of the year before is proposed.
        QCOMPARE(obdobi->ComboMesic()->currentText(), QStringLiteral("12  Prosinec"));
        QCOMPARE(obdobi->EditRok()->value(), 2024);
        QCOMPARE(obdobi->DatumOd(), QDate(2024, 12, 1));
        QCOMPARE(obdobi->DatumDo(), QDate(2024, 12, 31));
        // Index 1 is February; 2024 is a leap year, so the period ends on the 29th.
        obdobi->ComboMesic()->setCurrentIndex(1);
        QCOMPARE(obdobi->DatumDo(), QDate(2024, 2, 29));
        delete obdobi;

        auto* mesice = new TSabObdobiMesiceFiltr;
        mesice->show();
        settle();
        // Both ends are set to December 2024. Stepping the start forward to January 2025 takes the
        // end along, and stepping the end back to December 2024 takes the start back with it.
        mesice->setMesicOd(12);
        mesice->setRokOd(2024);
        mesice->setMesicDo(12);
        mesice->setRokDo(2024);
        mesice->stepOd(true);
        QCOMPARE(QList<int>({mesice->MesicOd(), mesice->RokOd(), mesice->MesicDo(), mesice->RokDo()}), QList<int>({1, 2025, 1, 2025}));
        mesice->stepDo(false);
        QCOMPARE(QList<int>({mesice->MesicOd(), mesice->RokOd(), mesice->MesicDo(), mesice->RokDo()}), QList<int>({12, 2024, 12, 2024}));
        // Month 0 is raised to 1; the end is still 31 December 2024, and the label shows the new
        // start.
        mesice->setMesicOd(0);
        QCOMPARE(int(mesice->MesicOd()), 1);
        QCOMPARE(mesice->DatumDo(), QDate(2024, 12, 31));
        QCOMPARE(child<QLabel>(mesice, QStringLiteral("lblDatumOd"))->text(), QStringLiteral("1.leden 2024"));
        // A start of 1 January 2025 after an end of 31 December 2024 makes OK refuse, with the
        // message checked below, and leave the dialog open.
        mesice->setRokOd(2025);
        child<QPushButton>(mesice, QStringLiteral("btnOK"))->click();
        QVERIFY(m_dialogs->showed(QStringLiteral("Datum DO je menší než datum OD")));
        QVERIFY(mesice->isVisible());
        mesice->close();
        settle();
        // Closing wrote the start year into the ini under the dialog's class name; the default of
        // 0 shows it really was stored.
        QCOMPARE(ini().readInt(QStringLiteral("TSabObdobiMesiceFiltr"), QStringLiteral("RokOd"), 0), 2025);
    }
};

KVORO_GUI_TEST_MAIN(TstFilterDialog)
#include "tst_filterdialog.moc"
