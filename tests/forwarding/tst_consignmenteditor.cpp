/*
 * Drives the consignment editor and list the way a dispatcher would, against a session database.
 * `init` opens a fresh session for each test and adds VAT rates, delivery terms and two
 * consignment series. Helpers insert companies, links, currencies and stored consignments straight
 * through SQL. The tests then act only through the editor's controls, its datasets and list
 * actions. Results are checked in the editor's buffers, in the shared session via `stored`, and
 * through a second connection (`committed`) where only committed rows may count. `m_dialogs`
 * collects every message shown and is cleared before each step whose messages are asserted.
 */
#include "app/AppForms.h"
#include "forwarding/GoodsPlaceEdit.h"
#include "forwarding/TsZasilkyEditForm.h"
#include "forwarding/TsZasilkyForm.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/grid/DataGrid.h"
#include "framework/grid/GridModel.h"
#include "framework/routines/DocumentNumbering.h"
#include "framework/routines/Lookups.h"
#include "masterdata/CompanyPicker.h"
#include "tests/support/EditorTestKit.h"
#include "tests/support/ForwardingFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

using namespace kvoro;
using Party = TsZasilkyEditForm::Party;

// The consignment editor and list driven as a dispatcher uses them, over a database restored from
// the shipped backup and filled with the few code lists a consignment needs.
class TstConsignmentEditor : public QObject, protected test::EditorTestKit
{
    Q_OBJECT

private:
    // IDs created by `init` for the current test: the "ZZK" and "EXP" series, the EXW terms and
    // the home currency.
    qint64 m_series = 0;
    qint64 m_otherSeries = 0;
    qint64 m_terms = 0;
    qint64 m_home = 0;

    // Runs the query in the session and turns its single value into a double through `num`.
    double storedNumber(const QString& sql) { return num(stored(sql)); }
    // Counted by a connection of its own, so only what was committed shows.
    qint64 committed(const QString& relation)
    {
        FbDatabase other;
        other.connect(db().params());
        // The relation name is concatenated into the SQL, so only table names from the tests
        // belong here.
        return other.selectValue(QStringLiteral("select count(*) from ") + relation).toLongLong();
    }

    // Every company gets the same street, city and postcode. Optional column names and SQL
    // literals are appended with a leading comma, so callers must quote text values themselves
    // (e.g. "'T'"). Returns the new row's ID via `lastId`.
    qint64 addCompany(const QString& name, const QString& extra = {}, const QString& values = {})
    {
        db().executeImmediate(QStringLiteral("insert into ALL_FIRMY (NAZEV_FIRMY, ADRESA_ULICE, ADRESA_MESTO, ADRESA_PSC%1) "
                                             "values ('%2', 'Dlouhá 1', 'Brno', '60200'%3)")
                                  .arg(extra.isEmpty() ? QString() : QStringLiteral(", ") + extra, name,
                                       values.isEmpty() ? QString() : QStringLiteral(", ") + values));
        return lastId(QStringLiteral("ALL_FIRMY"));
    }
    void link(qint64 company, qint64 linked)
    {
        // The link ID comes from the generator directly; the row says `company` has `linked` as
        // one of its places.
        db().executeImmediate(
            QStringLiteral("insert into ALL_FIRMY_VAZBY (ID, ID_FIRMY, ID_FIRMY_VAZBA) values (gen_id(GEN_ALL_FIRMY_VAZBY_ID, 1), %1, %2)")
                .arg(company)
                .arg(linked));
    }
    // A currency quoted per `amount` units at `rate` from ten days back.
    qint64 addCurrency(const QString& code, int amount, const QString& rate)
    {
        // The first currency also creates the rate list; later ones put their rate on the newest
        // list (max ID). `rate` goes into the SQL unquoted, so it must be a plain number text such
        // as "2500".
        db().executeImmediate(QStringLiteral("insert into ALL_MENY (ZKRATKA_MENY, MNOZSTVI_MENY) values ('%1', %2)").arg(code).arg(amount));
        const qint64 currency = lastId(QStringLiteral("ALL_MENY"));
        if (stored(QStringLiteral("select count(*) from ALL_KURZOVNI_LISTKY")).toInt() == 0)
            db().executeImmediate(
                QStringLiteral("insert into ALL_KURZOVNI_LISTKY (PLATNOST_OD) values (dateadd(-10 day to current_date))"));
        db().executeImmediate(QStringLiteral("insert into ALL_KURZY (ID_KURZOVNI_LISTKY, ID_MENY, KURZ_ZADAVANY, MNOZSTVI_MENY) values "
                                             "((select max(ID) from ALL_KURZOVNI_LISTKY), %1, %2, %3)")
                                  .arg(currency)
                                  .arg(rate)
                                  .arg(amount));
        return currency;
    }

    TsZasilkyEditForm* openEditor(EditMode mode, qint64 id = -1)
    {
        // `ZpravaAktualizace` is set before `show`, so the editor already carries its change
        // message when it opens.
        auto* editor = new TsZasilkyEditForm;
        editor->ZpravaAktualizace = SPE_ZASILKY_CHANGE;
        return show(editor, mode, id);
    }
    // A new consignment with everything required, ready to save.
    TsZasilkyEditForm* newConsignment()
    {
        // The other required values are left as the new editor sets them, so only the series and
        // terms are filled here.
        TsZasilkyEditForm* editor = openEditor(EditMode::New);
        set(editor, "ID_RADA", m_series);
        set(editor, "ID_DODACI_PODMINKY", m_terms);
        return editor;
    }
    static void set(TsZasilkyEditForm* editor, const char* field, const QVariant& value)
    {
        TMyIBDataSet* data = editor->IBDataEdit();
        // Puts the header dataset into edit mode only when it is not there yet, so repeated calls
        // do not restart editing.
        if (!data->isEditing())
            data->edit();
        data->setValue(QString::fromLatin1(field), value);
    }
    static QVariant value(TsZasilkyEditForm* editor, const char* field) { return editor->IBDataEdit()->value(QString::fromLatin1(field)); }
    static double amount(TsZasilkyEditForm* editor, const char* field) { return num(value(editor, field)); }
    // Returns the first invoice item row whose FLAG matches, or -1; the price line is recognised
    // by flag "C".
    static int itemWithFlag(TMyIBDataSet* items, const QString& flag)
    {
        const int f = items->fieldIndex(QStringLiteral("FLAG"));
        for (int row = 0; row < items->recordCount(); ++row) {
            if (items->valueAt(row, f).toString() == flag)
                return row;
        }
        return -1;
    }

    // A stored consignment, straight into the database.
    qint64 addConsignment(const QString& extraColumns = {}, const QString& extraValues = {})
    {
        // The number is the last ID plus 100, and the same value is padded to five digits for the
        // text. For example, a last ID of 5 gives CISLO_V_RADE 105 and 'ZZK/00105'. Both `lastId`
        // calls run before the insert, so they agree. Company and centre are fixed at 1.
        db().executeImmediate(
            QStringLiteral("insert into SPE_ZASILKY (ID_FIRMY, ID_STREDISKA, ID_RADA, RADA, CISLO_V_RADE, ROK, CISLO_ZASILKY, "
                           "DATUM_OBJEDNANI, ID_DODACI_PODMINKY, ZADAL%1) values (1, 1, %2, 'ZZK', %3, 2026, 'ZZK/%4', current_date, %5, "
                           "'SYSDBA'%6)")
                .arg(extraColumns.isEmpty() ? QString() : QStringLiteral(", ") + extraColumns)
                .arg(m_series)
                .arg(lastId(QStringLiteral("SPE_ZASILKY")) + 100)
                .arg(lastId(QStringLiteral("SPE_ZASILKY")) + 100, 5, 10, QLatin1Char('0'))
                .arg(m_terms)
                .arg(extraValues.isEmpty() ? QString() : QStringLiteral(", ") + extraValues));
        return lastId(QStringLiteral("SPE_ZASILKY"));
    }

private slots:
    // Form classes are registered once for the whole test case, before any editor or list is
    // opened.
    void initTestCase() { registerApplicationForms(); }

    void init()
    {
        // Each test gets its own session and code lists; `cleanup` ends the session again.
        QVERIFY(startSession());
        test::ForwardingFixture codes(db());
        m_home = codes.homeCurrency();
        codes.addVatRates();
        m_terms = codes.addTerms(QStringLiteral("EXW"), QStringLiteral("Ze závodu"));
        m_series = codes.addConsignmentSeries(QStringLiteral("ZZK"));
        m_otherSeries = codes.addConsignmentSeries(QStringLiteral("EXP"), QStringLiteral("Export"));
        // Messages raised while filling the code lists are dropped, so tests see only their own.
        m_dialogs->clear();
    }

    void cleanup() { endSession(); }

    // Each missing value is named in its turn, with the keyboard in its box; the terms, which the
    // database requires, come last.
    void requiredValuesInOrder()
    {
        TsZasilkyEditForm* editor = openEditor(EditMode::New);
        // The steps are listed in the order the save checks them; the asserts depend on this
        // order.
        const struct
        {
            const char* field;
            QVariant value;
            const char* message;
            const char* control;
        } steps[] = {
            {"DATUM_OBJEDNANI", QDate::currentDate(), "Datum objednání musí být zadán.", "edDATUM_OBJEDNANI"},
            {"ID_RADA", m_series, "Číselná řada musí být zadána.", "cbRADA"},
            {"ROK", 2026, "Rok objednání musí být zadán.", "edROK"},
            {"ID_FIRMY", 1, "Firma musí být zadána.", "edFIRMA"},
            {"ID_STREDISKA", 1, "Středisko musí být zadáno.", "cbID_STREDISKA"},
            {"ZADAL", QStringLiteral("SYSDBA"), "Zadavatel záznamu musí být zadán.", "edZADAL"},
            {"ID_DODACI_PODMINKY", m_terms, "Dodací podmínky musí být zadány.", "cbID_DODACI_PODMINKY"},
        };
        // All required values are cleared first, so each save attempt stops at exactly the next
        // missing one.
        for (const auto& step : steps)
            set(editor, step.field, QVariant());
        for (const auto& step : steps) {
            m_dialogs->clear();
            // Each failed save must name the missing value as the first message and leave keyboard
            // focus in that value's control, found by object name.
            QVERIFY(!editor->Ulozit());
            QCOMPARE(m_dialogs->messages().value(0), QString::fromUtf8(step.message));
            QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                     QString::fromLatin1(step.control));
            set(editor, step.field, step.value);
        }
        // The failed attempts committed nothing.
        QCOMPARE(committed(QStringLiteral("SPE_ZASILKY")), 0);
        // `ZapsatDalsi` saves, takes the first number of the series, ZZK/00001, and copies the
        // terms' code into DODACI_PODMINKY.
        QVERIFY(editor->ZapsatDalsi());
        QCOMPARE(committed(QStringLiteral("SPE_ZASILKY")), 1);
        QCOMPARE(stored(QStringLiteral("select CISLO_ZASILKY from SPE_ZASILKY")).toString(), QStringLiteral("ZZK/00001"));
        QCOMPARE(stored(QStringLiteral("select DODACI_PODMINKY from SPE_ZASILKY")).toString(), QStringLiteral("EXW"));
        // "a další..." starts the next consignment, which gets the next number.
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->TypEditace, EditMode::New);
        set(editor, "ID_RADA", m_series);
        set(editor, "ID_DODACI_PODMINKY", m_terms);
        QVERIFY(editor->Zapsat());
        QCOMPARE(committed(QStringLiteral("SPE_ZASILKY")), 2);
        // The second save takes ZZK/00002; `max` picks the higher of the two numbers.
        QCOMPARE(stored(QStringLiteral("select max(CISLO_ZASILKY) from SPE_ZASILKY")).toString(), QStringLiteral("ZZK/00002"));
    }

    // The ordering party fills its block from the postal address and the payer from the invoicing
    // address; an inactive one is refused and leaves both blocks as they were.
    void orderingPartyFillsThePayer()
    {
        // The postal address comes from `addCompany` (Brno); the invoicing columns carry a
        // different name and address, so the test can tell which block each value came from.
        const qint64 company =
            addCompany(QStringLiteral("Alfa s.r.o."),
                       QStringLiteral("ZAKAZNIK, ICO, FAK_NAZEV_FIRMY, FAK_ADRESA_ULICE, FAK_ADRESA_MESTO, FAK_ADRESA_PSC"),
                       QStringLiteral("'T', '12345678', 'Alfa účtárna', 'Krátká 9', 'Praha', '11000'"));
        TsZasilkyEditForm* editor = newConsignment();
        editor->picker(Party::Objednavatel)->setCompany(company);
        QCOMPARE(value(editor, "OBJEDNAVATEL_NAZEV_FIRMY").toString(), QStringLiteral("Alfa s.r.o."));
        QCOMPARE(value(editor, "OBJEDNAVATEL_MESTO").toString(), QStringLiteral("Brno"));
        QCOMPARE(value(editor, "OBJEDNAVATEL_ICO").toString(), QStringLiteral("12345678"));
        QCOMPARE(value(editor, "PLATCE_ID").toLongLong(), company);
        QCOMPARE(value(editor, "PLATCE_NAZEV_FIRMY").toString(), QStringLiteral("Alfa účtárna"));
        QCOMPARE(value(editor, "PLATCE_ULICE").toString(), QStringLiteral("Krátká 9"));
        QCOMPARE(value(editor, "PLATCE_MESTO").toString(), QStringLiteral("Praha"));
        QCOMPARE(value(editor, "PLATCE_ICO").toString(), QStringLiteral("12345678"));
        // Once a company is picked, the picker's box becomes read-only.
        QVERIFY(editor->picker(Party::Objednavatel)->box()->isReadOnly());

        // On refusal, only OBJEDNAVATEL_ID is cleared; the name and the payer keep the earlier
        // company's values.
        const qint64 inactive = addCompany(QStringLiteral("Spící a.s."), QStringLiteral("NEAKTIVNI"), QStringLiteral("'T'"));
        m_dialogs->clear();
        editor->picker(Party::Objednavatel)->setCompany(inactive);
        QVERIFY(m_dialogs->showed(QStringLiteral("Objednavatel je označen jako neaktivní a nelze jej použít")));
        QVERIFY(value(editor, "OBJEDNAVATEL_ID").isNull());
        QCOMPARE(value(editor, "OBJEDNAVATEL_NAZEV_FIRMY").toString(), QStringLiteral("Alfa s.r.o."));
        QCOMPARE(value(editor, "PLATCE_ID").toLongLong(), company);
        QCOMPARE(value(editor, "PLATCE_NAZEV_FIRMY").toString(), QStringLiteral("Alfa účtárna"));
        editor->close();
    }

    // The sender's only linked loading place is taken at once; among two the user chooses.
    void automaticLoadingPlace_data()
    {
        QTest::addColumn<int>("places");
        QTest::newRow("one") << 1;
        QTest::newRow("two") << 2;
    }

    void automaticLoadingPlace()
    {
        QFETCH(int, places);
        // Each warehouse is a loading place with a second street line and a region code, linked to
        // the sender; `place` ends as the last one created.
        const qint64 sender = addCompany(QStringLiteral("Odesílatel"), QStringLiteral("ODESILATEL"), QStringLiteral("'T'"));
        qint64 place = 0;
        for (int i = 0; i < places; ++i) {
            place = addCompany(QStringLiteral("Sklad %1").arg(i + 1), QStringLiteral("MISTO_NAKLADKY, ADRESA_ULICE2, KOD_OBLASTI"),
                               QStringLiteral("'T', 'Hala B', 'CZ60'"));
            link(sender, place);
        }
        // A loading place of another company does not count.
        link(addCompany(QStringLiteral("Jiný")),
             addCompany(QStringLiteral("Cizí sklad"), QStringLiteral("MISTO_NAKLADKY"), QStringLiteral("'T'")));
        // The sender is picked after the links exist, so the lookup finds one or two places.
        TsZasilkyEditForm* editor = newConsignment();
        editor->picker(Party::Odesilatel)->setCompany(sender);
        QCOMPARE(value(editor, "ODESILATEL_NAZEV_FIRMY").toString(), QStringLiteral("Odesílatel"));
        if (places == 1) {
            // With a single place, its ID, name, second street line and region are copied into the
            // NAKLADKA block.
            QCOMPARE(value(editor, "NAKLADKA_ID").toLongLong(), place);
            QCOMPARE(value(editor, "NAKLADKA_MISTO").toString(), QStringLiteral("Sklad 1"));
            QCOMPARE(value(editor, "NAKLADKA_ULICE2").toString(), QStringLiteral("Hala B"));
            QCOMPARE(value(editor, "NAKLADKA_KOD_OBLASTI").toString(), QStringLiteral("CZ60"));
        } else {
            QVERIFY(value(editor, "NAKLADKA_ID").isNull());
            QVERIFY(value(editor, "NAKLADKA_MISTO").isNull());
        }
        editor->close();
    }

    // 1 000 at 2 500 per 100 units is 25 000 at home; the price item follows the agreed price,
    // goes with a price of 0 and comes back without a description; the stored amounts are the
    // editor's, to the thousandth.
    void priceInACurrency()
    {
        // The rate of 2500 per 100 units means a unit rate of 25, which KURZ_SKUTECNY must show.
        const qint64 euro = addCurrency(QStringLiteral("XYZ"), 100, QStringLiteral("2500"));
        TsZasilkyEditForm* editor = newConsignment();
        // The currency is chosen through the combo box, as a user would, so the rate lookup runs
        // as part of the choice.
        choose(control<QComboBox>(editor, QStringLiteral("cbMENA_ID")), euro);
        QCOMPARE(amount(editor, "KURZ_ZADAVANY"), 2500.0);
        QCOMPARE(value(editor, "KURZ_SKUTECNY").toDouble(), 25.0);
        type(control(editor, QStringLiteral("edCASTKA_VALUTY")), QStringLiteral("1000"));
        QCOMPARE(amount(editor, "CASTKA_DOMACI"), 25000.0);
        TMyIBDataSet* items = editor->items();
        // Entering a foreign amount creates an invoice item flagged "C" whose base price is that
        // amount; the invoiced and profit totals follow it.
        int price = itemWithFlag(items, QStringLiteral("C"));
        QVERIFY(price >= 0);
        QCOMPARE(toDecimal(items->valueAt(price, items->fieldIndex(QStringLiteral("CENA_ZAKLAD")))).value_or(Decimal()).toDouble(), 1000.0);
        QCOMPARE(amount(editor, "CASTKA_VALUTY_FAKTUROVANA"), 1000.0);
        QCOMPARE(amount(editor, "CASTKA_DOMACI_FAKTUROVANA"), 25000.0);
        QCOMPARE(amount(editor, "CELKEM_ZISK"), 25000.0);

        // An amount of 0 removes the price item altogether and sets the invoiced amount back to 0.
        type(control(editor, QStringLiteral("edCASTKA_VALUTY")), QStringLiteral("0"));
        QCOMPARE(itemWithFlag(items, QStringLiteral("C")), -1);
        QCOMPARE(amount(editor, "CASTKA_VALUTY_FAKTUROVANA"), 0.0);
        // A comma decimal is accepted; the recreated price item has a blank description.
        type(control(editor, QStringLiteral("edCASTKA_VALUTY")), QStringLiteral("12,345"));
        price = itemWithFlag(items, QStringLiteral("C"));
        QVERIFY(price >= 0);
        QVERIFY(items->valueAt(price, items->fieldIndex(QStringLiteral("POPIS"))).toString().trimmed().isEmpty());

        // A typed rate per 100 units: 2 473.3 makes a unit rate of 24.733; 12.345 of it is
        // 305.328885, stored as 305.329.
        type(control(editor, QStringLiteral("edKURZ_ZADAVANY")), QStringLiteral("2473,3"));
        QCOMPARE(value(editor, "KURZ_SKUTECNY").toDouble(), 24.733);
        // The save stores the editor's amount rounded to three decimals, and exactly one price
        // item.
        QVERIFY(editor->Zapsat());
        QCOMPARE(storedNumber(QStringLiteral("select CASTKA_DOMACI from SPE_ZASILKY")), 305.329);
        QCOMPARE(storedNumber(QStringLiteral("select CASTKA_DOMACI_FAKTUROVANA from SPE_ZASILKY")), 305.329);
        QCOMPARE(stored(QStringLiteral("select count(*) from SPE_ZASILKY_FAKT_POL where FLAG = 'C'")).toInt(), 1);
    }

    // An item typed with VAT gets its base and VAT; the VAT rate offered are those of the order
    // date, the higher one by default.
    void itemPriceWithVat()
    {
        TsZasilkyEditForm* editor = newConsignment();
        // The offered VAT rates are those valid on the order date, in ascending order, as
        // three-decimal text.
        QCOMPARE(editor->vatChoices(), QStringList({QStringLiteral("0.000"), QStringLiteral("12.000"), QStringLiteral("21.000")}));
        // A new item row starts at the highest rate, 21.
        editor->itemsGrid()->insertRow();
        TMyIBDataSet* items = editor->items();
        QCOMPARE(toDecimal(items->value(QStringLiteral("DPH_PROCENTA"))).value_or(Decimal()).toDouble(), 21.0);
        // A price with VAT of 121 at 21 % splits into a base of 100 and VAT of 21. A base of 200
        // then gives 242 with VAT.
        items->setValue(QStringLiteral("CENA_S_DPH"), 121);
        QCOMPARE(toDecimal(items->value(QStringLiteral("CENA_ZAKLAD"))).value_or(Decimal()).toDouble(), 100.0);
        QCOMPARE(toDecimal(items->value(QStringLiteral("DPH_CASTKA"))).value_or(Decimal()).toDouble(), 21.0);
        items->setValue(QStringLiteral("CENA_ZAKLAD"), 200);
        QCOMPARE(toDecimal(items->value(QStringLiteral("CENA_S_DPH"))).value_or(Decimal()).toDouble(), 242.0);
        // Posting the item row updates the header's invoiced amount to the item base, 200.
        QVERIFY(editor->itemsGrid()->postRow());
        QCOMPARE(amount(editor, "CASTKA_VALUTY_FAKTUROVANA"), 200.0);
        editor->close();
    }

    // Going back to the series the consignment was opened with brings its number back without a
    // warning; any other series warns of the gap and leaves the number to the save.
    void seriesChangedBack()
    {
        const qint64 id = addConsignment();
        // The stored number in the series, kept to compare after switching back.
        const QVariant number = stored(QStringLiteral("select CISLO_V_RADE from SPE_ZASILKY where ID = %1").arg(id));
        TsZasilkyEditForm* editor = openEditor(EditMode::Edit, id);
        auto* series = control<QComboBox>(editor, QStringLiteral("cbRADA"));
        m_dialogs->clear();
        // Switching to the other series warns of a gap, clears the number in the series and takes
        // the new series' code into RADA.
        choose(series, m_otherSeries);
        QVERIFY(m_dialogs->showed(QStringLiteral("Změnou řady u existujícího dokladu může vzniknout mezera")));
        QVERIFY(value(editor, "CISLO_V_RADE").isNull());
        QCOMPARE(value(editor, "RADA").toString(), QStringLiteral("EXP"));
        m_dialogs->clear();
        // Back on the original series, no message appears, and both the number and the formatted
        // "ZZK/" text are restored, padded to five digits.
        choose(series, m_series);
        QVERIFY(m_dialogs->messages().isEmpty());
        QCOMPARE(value(editor, "CISLO_V_RADE"), number);
        QCOMPARE(value(editor, "CISLO_ZASILKY").toString(), QStringLiteral("ZZK/%1").arg(number.toLongLong(), 5, 10, QLatin1Char('0')));
        editor->close();
    }

    // A locked consignment is only shown.
    void lockedOpensReadOnly()
    {
        // The consignment is stored with UZAVRENO 'T', i.e. locked.
        const qint64 id = addConsignment(QStringLiteral("UZAVRENO"), QStringLiteral("'T'"));
        TsZasilkyEditForm* editor = openEditor(EditMode::Edit, id);
        QVERIFY(m_dialogs->showed(QStringLiteral("Doklad je otevřen pouze pro čtení")));
        // Both paths are closed: the save button is disabled, and calling `Zapsat` directly also
        // fails.
        QVERIFY(!editor->BtnZapsat()->isEnabled());
        QVERIFY(!editor->Zapsat());
        editor->close();
    }

    // Locking from the list and unlocking as SYSDBA; the caption follows the focused row.
    void lockAndUnlockFromTheList()
    {
        const qint64 id = addConsignment();
        auto* list = test::showList<TsZasilkyForm>();
        QCOMPARE(list->IBData()->recordCount(), 1);
        // The same action locks, then unlocks; `settle` lets the list finish its work before the
        // stored flag is read.
        list->UzamknoutClick();
        settle();
        QCOMPARE(stored(QStringLiteral("select UZAVRENO from SPE_ZASILKY where ID = %1").arg(id)).toString(), QStringLiteral("T"));
        list->UzamknoutClick();
        settle();
        QCOMPARE(stored(QStringLiteral("select UZAVRENO from SPE_ZASILKY where ID = %1").arg(id)).toString(), QStringLiteral("F"));
        list->close();
    }

    // The copy takes the header, goods and items, but not the number, the states, the settled
    // mark or the consolidation keys, so that the unique number check covers it; saving it makes
    // an ordinary consignment.
    void copyOfAConsignment()
    {
        // A state with VYRIZENA 'T', assigned to the source so the copy can be checked for
        // dropping it.
        db().executeImmediate(QStringLiteral("insert into SPE_STAVY_ZASILEK (ZKRATKA, VYRIZENA) values ('HOTOVO', 'T')"));
        // The source carries every value the copy must drop (state, settled mark, unique index,
        // consolidation key, issued invoice) plus a party name and a home-currency amount it must
        // keep.
        const qint64 source = addConsignment(
            QStringLiteral("ID_STAVY_ZASILEK, VYRIZENO, ID_UNIKATNI_INDEX, ROZKLAD_CODE_ZE_ZASILKY_ID, FAKT_VYDANA, "
                           "OBJEDNAVATEL_NAZEV_FIRMY, CASTKA_VALUTY, MENA_ID, KURZ_ZADAVANY, KURZ_SKUTECNY"),
            QStringLiteral("(select max(ID) from SPE_STAVY_ZASILEK), 'T', 77, 1, 'FV2026/1', 'Zdroj s.r.o.', 500, %1, 1, 1").arg(m_home));
        db().executeImmediate(QStringLiteral("insert into SPE_ZASILKY_ZBOZI (ID_ZASILKY, CISLO_RADKU, DRUH_ZBOZI, COLLI, BRUTTO) "
                                             "values (%1, 1, 'Palety', 4, 800.5)")
                                  .arg(source));
        db().executeImmediate(QStringLiteral("insert into SPE_ZASILKY_FAKT_POL (ID_ZASILKY, POPIS, CENA_ZAKLAD, DPH_PROCENTA, DPH_CASTKA, "
                                             "CENA_S_DPH, MNOZSTVI, FLAG) values (%1, null, 500, 21, 105, 605, 1, 'C')")
                                  .arg(source));
        auto* list = test::showList<TsZasilkyForm>();
        // Copying from the list returns the new editor, or null; the test stops on null.
        TsZasilkyEditForm* copy = list->BtnKopirovatClick();
        QVERIFY(copy);
        settle();
        QVERIFY(value(copy, "CISLO_V_RADE").isNull());
        QVERIFY(value(copy, "CISLO_ZASILKY").isNull());
        QVERIFY(value(copy, "ID_STAVY_ZASILEK").isNull());
        QVERIFY(value(copy, "ID_UNIKATNI_INDEX").isNull());
        QVERIFY(value(copy, "ROZKLAD_CODE_ZE_ZASILKY_ID").isNull());
        QVERIFY(value(copy, "FAKT_VYDANA").isNull());
        // The settled mark is reset to 'F' instead of being cleared, and the order date becomes
        // today.
        QCOMPARE(value(copy, "VYRIZENO").toString(), QStringLiteral("F"));
        QCOMPARE(value(copy, "DATUM_OBJEDNANI").toDate(), QDate::currentDate());
        QCOMPARE(value(copy, "OBJEDNAVATEL_NAZEV_FIRMY").toString(), QStringLiteral("Zdroj s.r.o."));
        QCOMPARE(copy->goods()->recordCount(), 1);
        QCOMPARE(copy->items()->recordCount(), 1);
        // A fresh copy does not count as changed.
        QVERIFY(!copy->Zmeneno);
        QVERIFY(copy->Zapsat());
        const qint64 saved = lastId(QStringLiteral("SPE_ZASILKY"));
        QVERIFY(saved != source);
        QVERIFY(stored(QStringLiteral("select ID_UNIKATNI_INDEX from SPE_ZASILKY where ID = %1").arg(saved)).isNull());
        QCOMPARE(stored(QStringLiteral("select count(*) from SPE_ZASILKY_ZBOZI where ID_ZASILKY = %1").arg(saved)).toInt(), 1);
        QCOMPARE(stored(QStringLiteral("select count(*) from SPE_ZASILKY_FAKT_POL where ID_ZASILKY = %1").arg(saved)).toInt(), 1);
        // The header BRUTTO was never set on the source; it comes out as 800.5, the weight of the
        // copied goods line.
        QCOMPARE(storedNumber(QStringLiteral("select BRUTTO from SPE_ZASILKY where ID = %1").arg(saved)), 800.5);
        // Its number is checked like any other's: the number of an ordinary consignment typed in
        // is replaced.
        const qint64 ordinary = addConsignment();
        TsZasilkyEditForm* editor = openEditor(EditMode::Edit, saved);
        set(editor, "CISLO_V_RADE", stored(QStringLiteral("select CISLO_V_RADE from SPE_ZASILKY where ID = %1").arg(ordinary)));
        m_dialogs->clear();
        // The save still succeeds, but it replaces the clashing number and says so. Source, copy
        // and ordinary consignment then hold three distinct numbers.
        QVERIFY(editor->Ulozit());
        QVERIFY(m_dialogs->showed(QStringLiteral("Vámi zadané pořadové číslo bylo změněno")));
        QCOMPARE(stored(QStringLiteral("select count(distinct CISLO_ZASILKY) from SPE_ZASILKY")).toInt(), 3);
        editor->close();
        list->close();
    }

    // Another workstation stores the number this consignment would get and the ones after it,
    // typed there with the series' counter left alone, several in a row: the save still stores,
    // with the next free number, and shows nothing of the server's text.
    void numberTakenSeveralTimes()
    {
        TsZasilkyEditForm* editor = newConsignment();
        FbDatabase other;
        other.connect(db().params());
        // The second connection stores ZZK/00001 to 00003 without advancing the series counter, so
        // the editor's first candidates all clash.
        for (const int number : {1, 2, 3})
            other.executeImmediate(QStringLiteral("insert into SPE_ZASILKY (ID_RADA, RADA, CISLO_V_RADE, ROK, CISLO_ZASILKY, "
                                                  "ID_DODACI_PODMINKY) values (%1, 'ZZK', %2, 2026, 'ZZK/%3', %4)")
                                       .arg(m_series)
                                       .arg(number)
                                       .arg(number, 5, 10, QLatin1Char('0'))
                                       .arg(m_terms));
        m_dialogs->clear();
        // The save must go past every taken number to ZZK/00004, with no "Nelze…" message from the
        // server reaching the user.
        QVERIFY(editor->Ulozit());
        QCOMPARE(value(editor, "CISLO_ZASILKY").toString(), QStringLiteral("ZZK/00004"));
        QCOMPARE(stored(QStringLiteral("select count(distinct CISLO_ZASILKY) from SPE_ZASILKY")).toInt(), 4);
        QVERIFY(!m_dialogs->showed(QStringLiteral("Nelze")) && !m_dialogs->showed(QStringLiteral("Záznam nelze")));
        editor->Zmeneno = false;
        editor->close();
        other.disconnect();
    }

    // Only issued invoices due more than 30 days ago and still unpaid count.
    void overdueWarning()
    {
        // Of the five consignments, only the first two count: unpaid and due 40 and 31 days ago.
        // The third is paid, the fourth is due only 10 days ago, and the fifth has no due date.
        const qint64 party = addCompany(QStringLiteral("Dlužník"), QStringLiteral("ZAKAZNIK"), QStringLiteral("'T'"));
        const QString columns = QStringLiteral("OBJEDNAVATEL_ID, CASTKA_DOMACI, DATUM_SPLATNOSTI_FV, DATUM_UHRAZENI_VYDANE_FAKT");
        addConsignment(columns, QStringLiteral("%1, 1000.75, dateadd(-40 day to current_date), null").arg(party));
        addConsignment(columns, QStringLiteral("%1, 2000, dateadd(-31 day to current_date), null").arg(party));
        addConsignment(columns, QStringLiteral("%1, 5000, dateadd(-40 day to current_date), current_date").arg(party));
        addConsignment(columns, QStringLiteral("%1, 7000, dateadd(-10 day to current_date), null").arg(party));
        addConsignment(columns, QStringLiteral("%1, 9000, null, null").arg(party));
        TsZasilkyEditForm* editor = newConsignment();
        m_dialogs->clear();
        editor->picker(Party::Objednavatel)->setCompany(party);
        // The warning counts 2 orders totalling 1000.75 + 2000 = 3000.75, which the message shows
        // as whole crowns, "3000,-Kč".
        QVERIFY(m_dialogs->showed(QStringLiteral("Objednavatel má 2 neuhrazených objednávek v celkové částce 3000,-Kč")));
        // The warning does not refuse the party: its ID stays set.
        QCOMPARE(value(editor, "OBJEDNAVATEL_ID").toLongLong(), party);
        editor->close();
    }

    // A goods line the database refuses stops the save on the goods page with nothing committed;
    // corrected, the same editor saves everything at once.
    void refusedGoodsLineCommitsNothing()
    {
        TsZasilkyEditForm* editor = newConsignment();
        TSabDetailGrid* goods = editor->goodsGrid();
        goods->insertRow();
        editor->goods()->setValue(QStringLiteral("DRUH_ZBOZI"), QStringLiteral("Palety"));
        editor->goods()->setValue(QStringLiteral("COLLI"), 3);
        editor->goods()->setValue(QStringLiteral("BRUTTO"), 450);
        // A loading place that does not exist: the line's foreign key refuses it.
        editor->goods()->setValue(QStringLiteral("ID_FIRMY_NAKLADKA"), 999999);
        // The line is accepted locally, and the header's COLLI already follows it; only the
        // database refuses it at save time.
        QVERIFY(goods->postRow());
        QCOMPARE(value(editor, "COLLI").toInt(), 3);
        editor->itemsGrid()->insertRow();
        editor->items()->setValue(QStringLiteral("CENA_ZAKLAD"), 100);
        // An invoice item is added too, so the check below covers all three tables.
        QVERIFY(editor->itemsGrid()->postRow());
        m_dialogs->clear();
        // The failed save shows the goods message, switches to the goods page and keeps the editor
        // open, and none of the three tables gains a committed row.
        QVERIFY(!editor->Zapsat());
        QVERIFY(m_dialogs->showed(QStringLiteral("Nelze uložit seznam zboží.")));
        QCOMPARE(editor->pages()->currentWidget(), editor->goodsPage());
        QVERIFY(editor->isVisible());
        for (const char* relation : {"SPE_ZASILKY", "SPE_ZASILKY_ZBOZI", "SPE_ZASILKY_FAKT_POL"})
            QCOMPARE(committed(QString::fromLatin1(relation)), 0);

        // The line is corrected in place by clearing the invalid loading-place reference.
        editor->goods()->first();
        editor->goods()->edit();
        editor->goods()->setValue(QStringLiteral("ID_FIRMY_NAKLADKA"), QVariant());
        QVERIFY(goods->postRow());
        QVERIFY(editor->Zapsat());
        QCOMPARE(committed(QStringLiteral("SPE_ZASILKY")), 1);
        QCOMPARE(committed(QStringLiteral("SPE_ZASILKY_ZBOZI")), 1);
        QCOMPARE(committed(QStringLiteral("SPE_ZASILKY_FAKT_POL")), 1);
        // The sums are the server's recalculation, not overwritten by the last store of the number.
        QCOMPARE(storedNumber(QStringLiteral("select BRUTTO from SPE_ZASILKY")), 450.0);
        QCOMPARE(storedNumber(QStringLiteral("select CASTKA_VALUTY_FAKTUROVANA from SPE_ZASILKY")), 100.0);
        QCOMPARE(storedNumber(QStringLiteral("select CELKEM_VYNOSY from SPE_ZASILKY")), 100.0);
        // The failed attempt did not use up a number: the first successful save still gets
        // ZZK/00001.
        QCOMPARE(stored(QStringLiteral("select CISLO_ZASILKY from SPE_ZASILKY")).toString(), QStringLiteral("ZZK/00001"));
    }

    // A goods line starts at the consignment's places, takes its kind's name and unit, and keeps a
    // place of its own when one is picked for it; the header sums follow the lines.
    void goodsLines()
    {
        db().executeImmediate(
            QStringLiteral("insert into ALL_STATY (CISLO_STATU, ZKRATKA_STATU, NAZEV_STATU, ID_MENY) values (276, 'D', 'Německo', %1)")
                .arg(m_home));
        // The new state's ID, used as the address country of the loading company and the dock.
        const qint64 germany = lastId(QStringLiteral("ALL_STATY"));
        const qint64 loading = addCompany(QStringLiteral("Sklad Brno"), QStringLiteral("ADRESA_ID_STATY"), QString::number(germany));
        const qint64 recipient = addCompany(QStringLiteral("Příjemce GmbH"), QStringLiteral("PRIJEMCE"), QStringLiteral("'T'"));
        const qint64 dock = addCompany(QStringLiteral("Rampa 7"), QStringLiteral("MISTO_VYKLADKY, ADRESA_ULICE2, ADRESA_ID_STATY"),
                                       QStringLiteral("'T', 'Brána 3', %1").arg(germany));
        db().executeImmediate(
            QStringLiteral("insert into DOP_DRUHY_NAKLADU (CISLO_DRUHU, DRUH_NAKLADU, MERNA_JEDNOTKA, POCET_JEDNOTEK) "
                           "values ('PAL', 'Palety EUR s nákladem, které mají název delší než čtyřicet znaků', 'pal', 33)"));
        TsZasilkyEditForm* editor = newConsignment();
        editor->picker(Party::Nakladka)->setCompany(loading);
        editor->picker(Party::Prijemce)->setCompany(recipient);
        TSabDetailGrid* grid = editor->goodsGrid();
        TMyIBDataSet* goods = editor->goods();
        grid->insertRow();
        // A new line is numbered 1 and takes its loading place and state code from the header's
        // loading company. ID_FIRMY_NAKLADKA stays null because no place was picked for this line.
        QCOMPARE(goods->value(QStringLiteral("CISLO_RADKU")).toInt(), 1);
        QCOMPARE(goods->value(QStringLiteral("NAKLADKA_MISTO")).toString(), QStringLiteral("Sklad Brno"));
        QCOMPARE(goods->value(QStringLiteral("NAKLADKA_STAT")).toString(), QStringLiteral("D"));
        QVERIFY(goods->value(QStringLiteral("ID_FIRMY_NAKLADKA")).isNull());
        goods->setValue(QStringLiteral("CISLO_DRUHU_ZBOZI"), QStringLiteral("PAL"));
        // The goods kind name is longer than the column and is cut to 40 characters; the unit
        // comes from the kind.
        QCOMPARE(goods->value(QStringLiteral("DRUH_ZBOZI")).toString().size(), 40);
        QCOMPARE(goods->value(QStringLiteral("MERNA_JEDNOTKA")).toString(), QStringLiteral("pal"));
        goods->setValue(QStringLiteral("COLLI"), 5);
        goods->setValue(QStringLiteral("BRUTTO"), QStringLiteral("1000,5"));
        QVERIFY(grid->postRow());
        grid->insertRow();
        QCOMPARE(goods->value(QStringLiteral("CISLO_RADKU")).toInt(), 2);
        goods->setValue(QStringLiteral("COLLI"), 2);
        goods->setValue(QStringLiteral("BRUTTO"), 200);
        QVERIFY(grid->postRow());
        // The header sums the lines: 5 + 2 = 7 colli and 1000.5 + 200 = 1200.5 gross.
        QCOMPARE(value(editor, "COLLI").toInt(), 7);
        QCOMPARE(amount(editor, "BRUTTO"), 1200.5);

        // The unloading place of the second line: among the recipient's places.
        GoodsPlaceEdit* place = editor->editGoodsPlace(GoodsPlaceEdit::Kind::Vykladka);
        QVERIFY(place);
        settle();
        // The dock is linked to the recipient so it counts among the recipient's places before it
        // is picked.
        link(recipient, dock);
        place->picker()->setCompany(dock);
        QCOMPARE(goods->value(QStringLiteral("VYKLADKA_MISTO")).toString(), QStringLiteral("Rampa 7"));
        QCOMPARE(goods->value(QStringLiteral("VYKLADKA_ULICE2")).toString(), QStringLiteral("Brána 3"));
        QCOMPARE(goods->value(QStringLiteral("VYKLADKA_STAT")).toString(), QStringLiteral("D"));
        QVERIFY(place->Zapsat());
        QVERIFY(editor->Zapsat());
        QCOMPARE(stored(QStringLiteral("select ID_FIRMY_VYKLADKA from SPE_ZASILKY_ZBOZI where CISLO_RADKU = 2")).toLongLong(), dock);
        QCOMPARE(storedNumber(QStringLiteral("select BRUTTO from SPE_ZASILKY")), 1200.5);
    }

    // The middle of three goods lines moved up or down trades its number with its neighbour, and
    // the saved consignment reads its lines back in that order.
    void goodsLineMoves_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("up") << QStringLiteral("ActionRadekNahoru") << QStringList{"B", "A", "C"};
        QTest::newRow("down") << QStringLiteral("ActionRadekDolu") << QStringList{"A", "C", "B"};
    }
    void goodsLineMoves()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, order);
        TsZasilkyEditForm* editor = newConsignment();
        TSabDetailGrid* grid = editor->goodsGrid();
        TMyIBDataSet* goods = editor->goods();
        for (const char* name : {"A", "B", "C"}) {
            grid->insertRow();
            goods->setValue(QStringLiteral("DRUH_ZBOZI"), QString::fromLatin1(name));
            QVERIFY(grid->postRow());
        }
        // Selects the middle line, B.
        grid->grid()->setCurrentRow(1, true);
        QCOMPARE(goods->value(QStringLiteral("DRUH_ZBOZI")).toString(), QStringLiteral("B"));
        // The move actions are looked up on the grid's toolbar by object name.
        auto* move = grid->toolBar()->findChild<QAction*>(action);
        QVERIFY(move);
        move->trigger();
        // The moved line keeps the focus under its new number.
        QCOMPARE(goods->value(QStringLiteral("DRUH_ZBOZI")).toString(), QStringLiteral("B"));
        // B's line number is its position in the expected order plus one: 1 after moving up, 3
        // after moving down.
        QCOMPARE(goods->value(QStringLiteral("CISLO_RADKU")).toInt(), order.indexOf(QStringLiteral("B")) + 1);
        QVERIFY(editor->Zapsat());
        const qint64 id = lastId(QStringLiteral("SPE_ZASILKY"));
        for (int line = 1; line <= 3; ++line)
            QCOMPARE(stored(QStringLiteral("select DRUH_ZBOZI from SPE_ZASILKY_ZBOZI where CISLO_RADKU = %1").arg(line)).toString(),
                     order.at(line - 1));

        TsZasilkyEditForm* again = openEditor(EditMode::Edit, id);
        QStringList shown;
        const int name = again->goods()->fieldIndex(QStringLiteral("DRUH_ZBOZI"));
        // Rows are read in view order and mapped to dataset rows, so the check covers what the
        // reopened grid actually shows.
        for (int view = 0; view < again->goodsGrid()->grid()->viewRowCount(); ++view)
            shown << again->goods()->valueAt(again->goodsGrid()->grid()->sourceRow(view), name).toString();
        QCOMPARE(shown, order);
        again->close();
    }

    // A double click or Enter on a place cell opens that line's place editor; other cells are
    // still edited in the grid.
    void goodsPlaceFromTheGrid_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<QString>("window"); // empty: no place editor
        QTest::addColumn<QString>("field");
        QTest::newRow("loading city, double click")
            << QStringLiteral("Město (nakl.)") << false << QStringLiteral("Nakládka zboží") << QStringLiteral("NAKLADKA_MESTO");
        QTest::newRow("unloading place, Enter")
            << QStringLiteral("Místo (vykl.)") << true << QStringLiteral("Vykládka zboží") << QStringLiteral("VYKLADKA_MESTO");
        QTest::newRow("note") << QStringLiteral("Poznámka") << false << QString() << QString();
    }
    void goodsPlaceFromTheGrid()
    {
        QFETCH(QString, caption);
        QFETCH(bool, byEnter);
        QFETCH(QString, window);
        QFETCH(QString, field);
        TsZasilkyEditForm* editor = newConsignment();
        TSabDetailGrid* grid = editor->goodsGrid();
        TMyIBDataSet* goods = editor->goods();
        editor->pages()->setCurrentWidget(editor->goodsPage());
        // Two lines with different cities, so the test can tell whose place editor opened.
        for (const char* city : {"Brno", "Ostrava"}) {
            grid->insertRow();
            goods->setValue(QStringLiteral("NAKLADKA_MESTO"), QString::fromUtf8(city));
            goods->setValue(QStringLiteral("VYKLADKA_MESTO"), QString::fromUtf8(city));
            QVERIFY(grid->postRow());
        }
        grid->grid()->setCurrentRow(0, true);
        settle();

        QTreeView* view = grid->grid()->view();
        QAbstractItemModel* model = view->model();
        int column = -1;
        // The column is found by its header caption, not by a fixed index.
        for (int c = 0; c < model->columnCount() && column < 0; ++c) {
            if (model->headerData(c, Qt::Horizontal).toString() == caption)
                column = c;
        }
        QVERIFY(column >= 0);
        const QModelIndex cell = model->index(1, column);
        view->setFocus();
        view->scrollTo(cell);
        const QPoint at = view->visualRect(cell).center();
        // The first click makes the second line's cell current; only then is it opened by Enter or
        // a double click.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        if (byEnter)
            QTest::keyClick(view, Qt::Key_Return);
        else
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        settle();

        GoodsPlaceEdit* place = nullptr;
        // The place editor is a top-level window; the last visible one found is taken.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* candidate = qobject_cast<GoodsPlaceEdit*>(w); candidate && candidate->isVisible())
                place = candidate;
        }
        if (window.isEmpty()) {
            QVERIFY(!place);
            // The cell's own editor took the focus.
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused && focused != view && view->isAncestorOf(focused));
        } else {
            QVERIFY(place);
            // The window title tells the loading editor from the unloading one.
            QCOMPARE(place->windowTitle(), window);
            // The second line's place, not the first's.
            auto* city = place->findChild<QLineEdit*>(QStringLiteral("ed") + field);
            QVERIFY(city);
            QCOMPARE(city->text(), QStringLiteral("Ostrava"));
            place->close();
        }
        editor->close();
    }

    // The widths the user gave the goods and the invoice items columns come back in the next
    // editor; the two grids keep them apart.
    void gridLayoutsRemembered()
    {
        // The user-grid-settings option is switched on here for this test.
        FormHost::instance()->setOption(QStringLiteral("ItemUzivNastaveniGridu"), true);
        TsZasilkyEditForm* editor = newConsignment();
        QHeaderView* goods = editor->goodsGrid()->grid()->view()->header();
        QHeaderView* items = editor->itemsGrid()->grid()->view()->header();
        // Column indexes are found by field name once and reused in the next editor, which builds
        // its grids with the same columns.
        const int goodsColumn = editor->goodsGrid()->grid()->model()->columnOfField(QStringLiteral("DRUH_ZBOZI"));
        const int itemsColumn = editor->itemsGrid()->grid()->model()->columnOfField(QStringLiteral("POPIS"));
        goods->resizeSection(goodsColumn, 233);
        items->resizeSection(itemsColumn, 377);
        // Closing and settling let the widths be saved before the next editor opens.
        editor->close();
        settle();

        TsZasilkyEditForm* again = newConsignment();
        // Each grid gets back its own width, 233 and 377, so the two layouts do not overwrite each
        // other.
        QCOMPARE(again->goodsGrid()->grid()->view()->header()->sectionSize(goodsColumn), 233);
        QCOMPARE(again->itemsGrid()->grid()->view()->header()->sectionSize(itemsColumn), 377);
        again->close();
    }
};

KVORO_GUI_TEST_MAIN(TstConsignmentEditor)
#include "tst_consignmenteditor.moc"
