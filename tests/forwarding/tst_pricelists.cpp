/*
 * Opens the price-list and price-offer forms as a user would, with clicks, typing and Return on
 * grid rows, and checks lists, editors and stored rows against seeded companies, currencies and
 * cities. Helpers find visible top-level windows by type, read a dataset's field as a sorted list,
 * and clear a line edit and type into it. Each test starts a journal session in init, and seed
 * rows go in through the fixture or plain SQL. Messages shown during a test are collected in
 * m_dialogs, where shownAnywhere and lastMessage look them up.
 */
#include "app/AppForms.h"
#include "forwarding/FilterPickEdit.h"
#include "forwarding/TsCenoveNabidkyEditFrm.h"
#include "forwarding/TsCenoveNabidkyFiltrFrm.h"
#include "forwarding/TsCenoveNabidkyFrm.h"
#include "forwarding/TsCenoveNabidkyPrintFrm.h"
#include "forwarding/TsZasilkyCenikEditForm.h"
#include "forwarding/TsZasilkyCenikForm.h"
#include "forwarding/TsZasilkyEditForm.h"
#include "framework/core/FormRegistry.h"
#include "framework/core/Messages.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/grid/DataGrid.h"
#include "framework/report/ReportRenderer.h"
#include "framework/routines/ValueEdits.h"
#include "masterdata/CompanyPicker.h"
#include "tests/support/ForwardingFixture.h"
#include "tests/support/JournalTestKit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

using namespace kvoro;

// Consignment price lists and price offers: which lists a customer is offered, a list's lines
// going into a consignment's invoice items with exact money, and offers filtered, edited and
// printed for a company.
class TstPriceLists : public QObject, protected test::JournalTestKit
{
    Q_OBJECT

    template <typename Window>
    static Window* shown()
    {
        // Returns the first visible top-level widget of the given type, or null when none is open.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<Window*>(w); window && window->isVisible())
                return window;
        return nullptr;
    }
    // The list's visible rows' values of one field.
    static QStringList column(TMyIBDataSet* rows, const char* field)
    {
        // All rows are fetched before the loop counts them. Values are trimmed and sorted, so
        // comparisons depend neither on padding nor on row order.
        rows->fetchAll();
        QStringList values;
        for (int r = 0; r < rows->recordCount(); ++r)
            values << rows->valueAt(r, rows->fieldIndex(QString::fromLatin1(field))).toString().trimmed();
        values.sort();
        return values;
    }
    // Enter on the focused row of a list in selection mode, as a user confirms a pick.
    static void confirmPick(TSabCiselnik* list, int row = 0)
    {
        // Makes the row current before Return is sent to the grid's view, the key that confirms a
        // pick. settle then lets the pick's follow-up run.
        DataGrid* grid = dataGrid(list->Grid());
        grid->setCurrentRow(row, true);
        QTest::keyClick(grid->view(), Qt::Key_Return);
        settle();
    }
    static void typeInto(QLineEdit* edit, const QString& text)
    {
        // Select-all and Delete empty the field first, so an empty text simply clears it. Tab
        // moves focus away, so whatever the field does on leaving runs before the caller checks.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        settle();
    }
    bool shownAnywhere(const QString& text) const
    {
        // Matches a fragment in either the message or its detail of any dialog shown so far.
        for (const ShownDialog& d : m_dialogs->shown())
            if (d.message.contains(text) || d.detail.contains(text))
                return true;
        return false;
    }
    qint64 addPriceList(const QString& name, const QVariant& company, const QList<QPair<QString, QString>>& lines)
    {
        // Values are bound as parameters, so names with an apostrophe such as "Pro O'Briena" go in
        // as they are. An empty company leaves ID_FIRMY null, which makes a general list.
        fx().exec(QStringLiteral("insert into SPE_ZASILKY_CENIK (NAZEV, ID_FIRMY) values (:NAZEV, :ID_FIRMY)"),
                  {{QStringLiteral("NAZEV"), name}, {QStringLiteral("ID_FIRMY"), company}});
        const qint64 id = lastId(QStringLiteral("SPE_ZASILKY_CENIK"));
        // Each (name, rate) pair becomes one line of the list.
        for (const auto& [text, rate] : lines)
            fx().exec(QStringLiteral("insert into SPE_ZASILKY_CENIK_POL (ID_CENIK, NAZEV, SAZBA_MJ) values (:ID, :NAZEV, :SAZBA)"),
                      {{QStringLiteral("ID"), id}, {QStringLiteral("NAZEV"), text}, {QStringLiteral("SAZBA"), rate}});
        return id;
    }
    qint64 addCurrency(const QString& code)
    {
        // A currency row marked 'F' in TUZEMSKA_MENA with quantity 1; returns its ID.
        exec(QStringLiteral("insert into ALL_MENY (ZKRATKA_MENY, TUZEMSKA_MENA, MNOZSTVI_MENY) values ('%1', 'F', 1)").arg(code));
        return lastId(QStringLiteral("ALL_MENY"));
    }
    qint64 addCity(const QString& name)
    {
        // A city row; returns its ID.
        exec(QStringLiteral("insert into ALL_MESTA (NAZEV_MESTA) values ('%1')").arg(name));
        return lastId(QStringLiteral("ALL_MESTA"));
    }

private slots:
    void initTestCase() { registerApplicationForms(); }
    void init() { QVERIFY(startJournalSession()); }
    void cleanup() { endJournalSession(); }

    // An empty "Zákazník:" lists the general lists only; a customer picked through the box (a
    // name with an apostrophe found as typed) adds its own lists, never another customer's.
    void listsOfferedToACustomer()
    {
        const qint64 brien =
            fx().addCompany(QStringLiteral("O'Brien Freight"), QStringLiteral("OBR"), {{QStringLiteral("ZAKAZNIK"), QStringLiteral("T")}});
        const qint64 other =
            fx().addCompany(QStringLiteral("Jiná firma"), QStringLiteral("JIN"), {{QStringLiteral("ZAKAZNIK"), QStringLiteral("T")}});
        addPriceList(QStringLiteral("Obecný"), {}, {});
        addPriceList(QStringLiteral("Pro O'Briena"), brien, {});
        addPriceList(QStringLiteral("Pro jinou"), other, {});

        auto* list = test::showList<TsZasilkyCenikForm>();
        // With no customer picked, only the list without a company is offered.
        QCOMPARE(column(list->IBData(), "NAZEV"), QStringList{"Obecný"});
        FilterPickEdit* box = list->customerBox();
        box->edit()->setFocus();
        // Typing "O'Brien" and pressing the box's button opens the company picker already narrowed
        // to the one matching company.
        QTest::keyClicks(box->edit(), QStringLiteral("O'Brien"));
        QTest::mouseClick(box->button(), Qt::LeftButton);
        settle();
        // The picker is taken from the active window, or from a visible top-level named
        // TaFirmyVyberForm when one is found.
        auto* companies = qobject_cast<TSabCiselnik*>(QApplication::activeWindow());
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String("TaFirmyVyberForm"))
                companies = qobject_cast<TSabCiselnik*>(w);
        QVERIFY(companies);
        QCOMPARE(column(companies->IBData(), "NAZEV_FIRMY"), QStringList{"O'Brien Freight"});
        confirmPick(companies);
        QCOMPARE(list->idFirmy().toLongLong(), brien);
        QCOMPARE(box->text(), QStringLiteral("O'Brien Freight"));
        // The picked customer adds its own list to the general one; the other customer's list
        // stays out.
        QCOMPARE(column(list->IBData(), "NAZEV"), (QStringList{"Obecný", "Pro O'Briena"}));
        // A new list begun here belongs to the customer, with nothing yet to save.
        list->InsertExecute();
        settle();
        auto* created = qobject_cast<TsZasilkyCenikEditForm*>(list->lastEditor());
        QVERIFY(created);
        QCOMPARE(created->value(QStringLiteral("ID_FIRMY")).toLongLong(), brien);
        QCOMPARE(created->companyPicker()->box()->text(), QStringLiteral("O'Brien Freight"));
        // A new list filled only with the customer taken from the filter has no changes to save.
        QVERIFY(!created->Zmeneno);
        created->close();

        // Clearing the box forgets the customer, and the general list is the only one left.
        typeInto(box->edit(), QString());
        QVERIFY(list->idFirmy().isNull());
        QCOMPARE(column(list->IBData(), "NAZEV"), QStringList{"Obecný"});
        list->close();
    }

    // A price list and its lines are stored together; a line without a rate is refused with a
    // sentence, and lines the server refuses take the header back with them.
    void priceListSavedWhole()
    {
        auto* editor = show(new TsZasilkyCenikEditForm);
        type(control(editor, QStringLiteral("edNAZEV")), QStringLiteral("Priplatky"));
        TSabDetailGrid* grid = editor->itemsGrid();
        TMyIBDataSet* items = editor->items();
        grid->insertRow();
        items->setValue(QStringLiteral("NAZEV"), QStringLiteral("Čekání"));
        // A line posted without a rate is refused, and its message is shown.
        QVERIFY(!grid->postRow());
        QVERIFY(shownAnywhere(QStringLiteral("Sazba /MJ musí být zadána.")));
        items->setValue(QStringLiteral("SAZBA_MJ"), QStringLiteral("450.5"));
        QVERIFY(grid->postRow());
        grid->insertRow();
        // More than the description holds: the server refuses the line at the save.
        items->setValue(QStringLiteral("NAZEV"), QString(70, QLatin1Char('x')));
        items->setValue(QStringLiteral("SAZBA_MJ"), QStringLiteral("1"));
        QVERIFY(grid->postRow());
        m_dialogs->clear();
        // The log is cleared before the save, so lastMessage is the save's own message. Neither
        // the header nor the good line is stored.
        QVERIFY(!editor->Zapsat());
        QCOMPARE(lastMessage(), QStringLiteral("Nelze uložit položky."));
        QCOMPARE(stored(QStringLiteral("select count(*) from SPE_ZASILKY_CENIK")).toInt(), 0);
        QCOMPARE(stored(QStringLiteral("select count(*) from SPE_ZASILKY_CENIK_POL")).toInt(), 0);

        // The long line is fixed in place, and the same editor's save then stores the header with
        // both lines.
        items->last();
        items->edit();
        items->setValue(QStringLiteral("NAZEV"), QStringLiteral("ADR"));
        QVERIFY(grid->postRow());
        QVERIFY(editor->Zapsat());
        QCOMPARE(stored(QStringLiteral("select list(NAZEV || '=' || SAZBA_MJ, ';') from (select P.NAZEV, P.SAZBA_MJ from "
                                       "SPE_ZASILKY_CENIK_POL P join SPE_ZASILKY_CENIK C on C.ID = P.ID_CENIK "
                                       "where C.NAZEV = 'Priplatky' order by P.ID)"))
                     .toString(),
                 QStringLiteral("Čekání=450.500;ADR=1.000"));
        editor->close();
    }

    // The ordering party's list into a EUR consignment at 25.125: every line an item of quantity
    // 1 with its VAT and gross price, the invoiced sums exact to the last decimal, as stored.
    void priceListIntoConsignment()
    {
        // VAT rates of 0, 12 and 21 from 2000 on; the lines below are taxed at 21.
        exec(QStringLiteral("insert into ALL_SAZBY_DPH (PLATNOST_OD, SAZBA_0, SAZBA_1, SAZBA_2) values ('2000-01-01', 0, 12, 21)"));
        fx().terms();
        const qint64 eur = addCurrency(QStringLiteral("EUR"));
        const qint64 customer =
            fx().addCompany(QStringLiteral("Odběratel a.s."), QStringLiteral("ODB"), {{QStringLiteral("ZAKAZNIK"), QStringLiteral("T")}});
        addPriceList(QStringLiteral("Smluvní"), customer,
                     {{QStringLiteral("Přeprava"), QStringLiteral("18500.00")}, {QStringLiteral("Mýto"), QStringLiteral("1240.50")}});
        const QVariantMap columns{{QStringLiteral("MENA_ID"), eur},
                                  {QStringLiteral("KURZ_SKUTECNY"), QStringLiteral("25.125")},
                                  {QStringLiteral("KURZ_ZADAVANY"), QStringLiteral("25.125")},
                                  {QStringLiteral("OBJEDNAVATEL_ID"), customer},
                                  {QStringLiteral("ZADAL"), QStringLiteral("SYSDBA")},
                                  {QStringLiteral("ID_RADA"), test::ForwardingFixture(db()).addConsignmentSeries(QStringLiteral("ZZK"))},
                                  {QStringLiteral("RADA"), QStringLiteral("ZZK")},
                                  {QStringLiteral("CISLO_V_RADE"), 1}};
        // An open EUR consignment at 25.125 whose ordering party is the customer owning the
        // "Smluvní" list.
        const qint64 consignment = fx().addConsignment(QStringLiteral("Z1"), columns);
        QVariantMap lockedColumns = columns;
        // A second consignment like it but closed, with its own number 2 in the series.
        lockedColumns.insert(QStringLiteral("UZAVRENO"), QStringLiteral("T"));
        lockedColumns.insert(QStringLiteral("CISLO_V_RADE"), 2);
        const qint64 closed = fx().addConsignment(QStringLiteral("Z2"), lockedColumns);

        auto* editor = new TsZasilkyEditForm;
        editor->ZpravaAktualizace = SPE_ZASILKY_CHANGE;
        show(editor, EditMode::Edit, consignment);
        editor->pages()->setCurrentWidget(editor->itemsPage());
        auto* button = control<QPushButton>(editor, QStringLiteral("BtnCenik"));
        // The price-list button is enabled on the open consignment's items page.
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        auto* lists = shown<TsZasilkyCenikForm>();
        QVERIFY(lists);
        // The lists form opens already filtered to the consignment's ordering party, so only its
        // list shows.
        QCOMPARE(lists->idFirmy().toLongLong(), customer);
        QCOMPARE(column(lists->IBData(), "NAZEV"), QStringList{"Smluvní"});
        confirmPick(lists);

        TMyIBDataSet* items = editor->items();
        QCOMPARE(items->recordCount(), 2);
        const auto cell = [items](int row, const char* field) {
            return items->valueAt(row, items->fieldIndex(QString::fromLatin1(field))).toString();
        };
        QCOMPARE(cell(0, "POPIS"), QStringLiteral("Přeprava"));
        QCOMPARE(cell(1, "MNOZSTVI").toDouble(), 1.0);
        // 18500 × 21 % = 3885 and 1240.50 × 21 % = 260.505, so the second line's gross price is
        // 1240.50 + 260.505 = 1501.005.
        QCOMPARE(num(items->valueAt(0, items->fieldIndex(QStringLiteral("DPH_CASTKA")))), 3885.0);
        QCOMPARE(num(items->valueAt(1, items->fieldIndex(QStringLiteral("DPH_CASTKA")))), 260.505);
        QCOMPARE(num(items->valueAt(1, items->fieldIndex(QStringLiteral("CENA_S_DPH")))), 1501.005);
        // Net sum 18500 + 1240.50 = 19740.5. In the home currency that is 19740.5 × 25.125 =
        // 495980.0625, shown as 495980.063.
        QCOMPARE(num(editor->value(QStringLiteral("CASTKA_VALUTY_FAKTUROVANA"))), 19740.5);
        QCOMPARE(num(editor->value(QStringLiteral("CASTKA_DOMACI_FAKTUROVANA"))), 495980.063);
        QVERIFY(editor->Zapsat());
        // The stored items and totals must match the editor to the last decimal.
        QCOMPARE(stored(QStringLiteral("select list(DPH_CASTKA || '/' || CENA_S_DPH, ';') from (select DPH_CASTKA, CENA_S_DPH from "
                                       "SPE_ZASILKY_FAKT_POL where ID_ZASILKY = %1 order by ID)")
                            .arg(consignment))
                     .toString(),
                 QStringLiteral("3885.000/22385.000;260.505/1501.005"));
        QCOMPARE(
            stored(QStringLiteral("select CASTKA_VALUTY_FAKTUROVANA || '/' || CASTKA_DOMACI_FAKTUROVANA from SPE_ZASILKY where ID = %1")
                       .arg(consignment))
                .toString(),
            QStringLiteral("19740.500/495980.063"));
        editor->close();

        m_dialogs->clear();
        auto* locked = show(new TsZasilkyEditForm, EditMode::Edit, closed);
        // On the closed consignment the price-list button is disabled.
        QVERIFY(!control<QPushButton>(locked, QStringLiteral("BtnCenik"))->isEnabled());
        locked->close();
    }

    // The menu's filter: "Storno" opens no list; only a to-date lists every offer up to and
    // including that day; a company limits the list and names it in the caption.
    void offersFilteredFromTheMenu()
    {
        const qint64 czk = addCurrency(QStringLiteral("EUR"));
        const qint64 a =
            fx().addCompany(QStringLiteral("Alfa s.r.o."), QStringLiteral("ALF"), {{QStringLiteral("ZAKAZNIK"), QStringLiteral("T")}});
        const qint64 b =
            fx().addCompany(QStringLiteral("Beta a.s."), QStringLiteral("BET"), {{QStringLiteral("ZAKAZNIK"), QStringLiteral("T")}});
        // Offers of Alfa on 31 March, 1 April and 2 April and of Beta on 1 April, each for 100.
        for (const auto& [company, day] :
             {QPair<qint64, QString>{a, "2026-03-31"}, {a, "2026-04-01"}, {b, "2026-04-01"}, {a, "2026-04-02"}})
            exec(QStringLiteral("insert into SPE_CENOVE_NABIDKY (ID_FIRMY, DATUM, ID_MENY, CENA) values (%1, '%2', %3, 100)")
                     .arg(company)
                     .arg(day)
                     .arg(czk));

        FormRegistry::open(QStringLiteral("TsCenoveNabidkyFiltrFrm"));
        settle();
        auto* filter = shown<TsCenoveNabidkyFiltrFrm>();
        QVERIFY(filter);
        // Cancelling the filter leaves no offer list open.
        QTest::mouseClick(filter->findChild<QPushButton*>(QStringLiteral("BtnStorno")), Qt::LeftButton);
        settle();
        QVERIFY(!shown<TsCenoveNabidkyFrm>());

        FormRegistry::open(QStringLiteral("TsCenoveNabidkyFiltrFrm"));
        settle();
        filter = shown<TsCenoveNabidkyFiltrFrm>();
        QVERIFY(filter);
        // A to-date of 1 April keeps three offers, both of Alfa's up to that day and Beta's, and
        // drops 2 April.
        typeInto(filter->datumDo(), QStringLiteral("1.4.2026"));
        QTest::mouseClick(filter->BtnOK(), Qt::LeftButton);
        settle();
        auto* list = shown<TsCenoveNabidkyFrm>();
        QVERIFY(list);
        QCOMPARE(list->windowTitle(), QStringLiteral("Cenové nabídky"));
        QCOMPARE(column(list->IBData(), "DATUM"), (QStringList{"2026-03-31", "2026-04-01", "2026-04-01"}));

        // "Přefiltrovat data" with the company: only its offers, its name in the caption.
        list->NastavitFiltrExecute();
        settle();
        // The refilter dialog is a child of the list, found among its children rather than among
        // top-level windows.
        auto* refilter = list->findChild<TsCenoveNabidkyFiltrFrm*>();
        QVERIFY(refilter && refilter->isVisible());
        refilter->firma()->pick(a);
        QTest::mouseClick(refilter->BtnOK(), Qt::LeftButton);
        settle();
        QVERIFY(list->windowTitle().startsWith(QStringLiteral("Cenové nabídky [Alfa s.r.o.]")));
        // With Alfa picked, only its two offers up to 1 April remain; the to-date kept from before
        // still drops 2 April.
        QCOMPARE(column(list->IBData(), "DATUM"), (QStringList{"2026-03-31", "2026-04-01"}));

        // The shipped layout addresses the letter to the company: its address is the report's
        // parameters 5 to 8.
        exec(QStringLiteral("update ALL_FIRMY set ADRESA_ULICE = 'Dlouhá 5', ADRESA_MESTO = 'Brno', ADRESA_PSC = '602 00' where ID = %1")
                 .arg(a));
        // The shipped report layout is copied into the session folder's Sestavy, where the print
        // form offers it.
        const QString reports = m_session->folder().filePath(QStringLiteral("Sestavy"));
        QDir().mkpath(reports);
        QFile::copy(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../reports/CenoveNabidky.pts"),
                    QDir(reports).filePath(QStringLiteral("CenoveNabidky.pts")));
        list->action(TSabCiselnik::ListAction::Tisk)->trigger();
        settle();
        auto* print = shown<TsCenoveNabidkyPrintFrm>();
        QVERIFY(print);
        // Parameters 5 to 8 are the company name, street, city and postcode set just above.
        QCOMPARE(print->Parametry.mid(5, 4), (QStringList{"Alfa s.r.o.", "Dlouhá 5", "Brno", "602 00"}));
        auto* picker = print->findChild<QComboBox*>(QStringLiteral("ComboBoxPredloha"));
        picker->setCurrentIndex(picker->findData(QStringLiteral("CenoveNabidky.pts")));
        // The document is built from the layout chosen in the combo box.
        const std::optional<ReportDocument> document = print->document();
        QVERIFY(document);
        const QString text = document->plainText();
        // The plain text is written without diacritics.
        for (const char* expected : {"Alfa s.r.o.", "Dlouha 5", "602 00  Brno", "31.3.2026", "1.4.2026"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        // The 2 April offer is not in the list, so it is not printed either.
        QVERIFY(!text.contains(QStringLiteral("2.4.2026")));
        print->close();
        list->close();
        settle();

        // The filter offers the company chosen last; leaving the box brings its name back, an
        // emptied box forgets it.
        FormRegistry::open(QStringLiteral("TsCenoveNabidkyFiltrFrm"));
        settle();
        filter = shown<TsCenoveNabidkyFiltrFrm>();
        QVERIFY(filter);
        // The new filter proposes Alfa, the company chosen last.
        QCOMPARE(filter->firma()->text(), QStringLiteral("Alfa s.r.o."));
        QLineEdit* firma = filter->firma()->edit();
        firma->setFocus();
        QTest::keyClick(firma, Qt::Key_End);
        QTest::keyClicks(firma, QStringLiteral(" x"));
        QTest::keyClick(firma, Qt::Key_Tab);
        // Typing " x" after the name and leaving the box brings the name back unchanged.
        QCOMPARE(filter->firma()->text(), QStringLiteral("Alfa s.r.o."));
        typeInto(filter->firma()->edit(), QString());
        QTest::mouseClick(filter->BtnOK(), Qt::LeftButton);
        settle();
        list = shown<TsCenoveNabidkyFrm>();
        QVERIFY(list);
        QCOMPARE(list->windowTitle(), QStringLiteral("Cenové nabídky"));
        // With the box emptied the list holds all four offers, 2 April included, and its caption
        // names no company.
        QCOMPARE(column(list->IBData(), "DATUM").size(), 4);
        list->close();
    }

    // An offer is stored only with a company and a currency, each refused with its sentence and
    // nothing stored; the next new offer proposes the currency of the one edited last.
    void offerNeedsCompanyAndCurrency()
    {
        const qint64 eur = addCurrency(QStringLiteral("EUR"));
        const qint64 usd = addCurrency(QStringLiteral("USD"));
        const qint64 company =
            fx().addCompany(QStringLiteral("Gama"), QStringLiteral("GAM"), {{QStringLiteral("ZAKAZNIK"), QStringLiteral("T")}});
        const qint64 praha = addCity(QStringLiteral("Praha"));
        const qint64 linz = addCity(QStringLiteral("Linz"));
        // EUR is seeded too, so USD is not the only currency the next offer could propose.
        Q_UNUSED(eur)

        auto* editor = show(new TsCenoveNabidkyEditFrm);
        // A new offer is dated today.
        QCOMPARE(editor->value(QStringLiteral("DATUM")).toDate(), QDate::currentDate());
        choose(editor->currencyBox(), usd);
        QVERIFY(!editor->Zapsat());
        QVERIFY(lastMessage().startsWith(QStringLiteral("Firma musí být zadána.")));
        // The missing company is reported first, and focus moves to the company box.
        QCOMPARE(QApplication::focusWidget(), editor->companyPicker()->box());
        editor->companyPicker()->setCompany(company);
        editor->currencyBox()->setCurrentIndex(-1);
        // Both the combo box and the stored value are cleared, so the currency is really missing.
        editor->setValue(QStringLiteral("ID_MENY"), QVariant());
        QVERIFY(!editor->Zapsat());
        QCOMPARE(lastMessage(), QStringLiteral("Měna musí být zadána."));
        // Neither refused save stored an offer.
        QCOMPARE(stored(QStringLiteral("select count(*) from SPE_CENOVE_NABIDKY")).toInt(), 0);

        choose(editor->currencyBox(), usd);
        choose(control<QComboBox>(editor, QStringLiteral("cbID_MESTA_ODKUD")), praha);
        choose(control<QComboBox>(editor, QStringLiteral("cbID_MESTA_KAM")), linz);
        type(control(editor, QStringLiteral("edCENA")), QStringLiteral("1250"));
        QVERIFY(editor->Zapsat());
        // The stored row carries the company, currency, both cities and the price as picked and
        // typed.
        QCOMPARE(stored(QStringLiteral("select ID_FIRMY || '/' || ID_MENY || '/' || ID_MESTA_ODKUD || '/' || ID_MESTA_KAM || '/' || CENA "
                                       "from SPE_CENOVE_NABIDKY"))
                     .toString(),
                 QStringLiteral("%1/%2/%3/%4/1250").arg(company).arg(usd).arg(praha).arg(linz));
        editor->close();
        settle();

        auto* next = show(new TsCenoveNabidkyEditFrm);
        // The next new offer proposes USD, the currency of the offer saved last.
        QCOMPARE(next->value(QStringLiteral("ID_MENY")).toLongLong(), usd);
        next->close();
    }
};

KVORO_GUI_TEST_MAIN(TstPriceLists)
#include "tst_pricelists.moc"
