/*
 * Drives the vehicle cost list and the recurring-cost wizard through their windows. Each test
 * function starts a session and seeds vehicles, currencies, rate lists, suppliers or trip sheets
 * by SQL. It then opens a window, types into it, and checks both the window's dataset and what the
 * database stored. openCosts walks the cost list's filter (year, month index, optional supplier)
 * before the list reads anything. homeCurrency is called before every foreign currency is added,
 * so a home currency always exists first.
 */
#include "app/AppForms.h"
#include "costs/TdNakladyNaVozidloFiltrFrm.h"
#include "costs/TdNakladyNaVozidloForm.h"
#include "costs/TdPeriodickeNakladyForm.h"
#include "costs/TdPeriodickeNakladyWizardForm.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/db/Decimal.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/GridHost.h"
#include "framework/routines/Lookups.h"
#include "framework/routines/ValueEdits.h"
#include "tests/support/EditorTestKit.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

using namespace kvoro;

// The cost list of vehicles and the recurring costs, driven through their windows over a database
// restored from the shipped backup.
class TstVehicleCosts : public QObject, protected test::EditorTestKit
{
    Q_OBJECT

private:
    qint64 addVehicle(const QString& plate)
    {
        // Uses firm 1 and centre 1 of the session's database and returns the new vehicle's ID.
        exec(QStringLiteral("insert into DOP_VOZIDLA (ID_FIRMY, ID_STREDISKA, SPZ) values (1, 1, '%1')").arg(plate));
        return lastId(QStringLiteral("DOP_VOZIDLA"));
    }

    qint64 homeCurrency()
    {
        // Inserts CZK as home currency only when none is marked 'T', so repeated calls add
        // nothing; then returns the ID the select on TUZEMSKA_MENA = 'T' yields.
        if (stored(QStringLiteral("select count(*) from ALL_MENY where TUZEMSKA_MENA = 'T'")).toInt() == 0)
            exec(QStringLiteral("insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY, NAZEV, TUZEMSKA_MENA) values (1, 'CZK', 'koruna', 'T')"));
        return stored(QStringLiteral("select ID from ALL_MENY where TUZEMSKA_MENA = 'T'")).toLongLong();
    }

    // A foreign currency quoted per `units`, with the given rate lists (from → rate).
    qint64 addCurrency(const QString& code, int units, const QList<QPair<QString, QString>>& rates)
    {
        homeCurrency();
        // CISLO_MENY is one past the highest so far, and the code doubles as the name.
        exec(QStringLiteral("insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY, MNOZSTVI_MENY, NAZEV) values "
                            "((select max(CISLO_MENY) + 1 from ALL_MENY), '%1', %2, '%1')")
                 .arg(code)
                 .arg(units));
        const qint64 currency = lastId(QStringLiteral("ALL_MENY"));
        // A rate list is created for a date only if none has that date yet. KURZ is the quoted
        // rate over the units, e.g. 6.5 / 100 = 0.065.
        for (const auto& [from, rate] : rates) {
            if (stored(QStringLiteral("select count(*) from ALL_KURZOVNI_LISTKY where PLATNOST_OD = '%1'").arg(from)).toInt() == 0)
                exec(QStringLiteral("insert into ALL_KURZOVNI_LISTKY (PLATNOST_OD) values ('%1')").arg(from));
            exec(QStringLiteral("insert into ALL_KURZY (ID_KURZOVNI_LISTKY, ID_MENY, KURZ_ZADAVANY, MNOZSTVI_MENY, KURZ) values "
                                "((select ID from ALL_KURZOVNI_LISTKY where PLATNOST_OD = '%1'), %2, %3, %4, %3 / %4)")
                     .arg(from)
                     .arg(currency)
                     .arg(rate)
                     .arg(units));
        }
        // The change is announced with ALL_MENY_CHANGE, and the event loop settles before the ID
        // is returned.
        RozeslatZpravu(ALL_MENY_CHANGE);
        settle();
        return currency;
    }

    qint64 addDriver()
    {
        exec(QStringLiteral(
            "insert into DOP_RIDICI (ID_FIRMY, ID_STREDISKA, OSOBNI_CISLO, JMENO, PRIJMENI) values (1, 1, 1, 'Jan', 'Novák')"));
        return lastId(QStringLiteral("DOP_RIDICI"));
    }

    // The cost list through its filter, for the period typed there.
    TdNakladyNaVozidloForm* openCosts(int year, int month, const QVariant& supplier = {})
    {
        // Returns the list even without a filter widget, then unfiltered. Month is the combo
        // index: 0 is the empty entry for the whole year, 2 February, 4 April.
        auto* list = new TdNakladyNaVozidloForm;
        list->TypFormulare = 1;
        list->show();
        settle();
        auto* filter = qobject_cast<TdNakladyNaVozidloFiltrFrm*>(list->filterDialog() ? list->filterDialog()->filterWidget() : nullptr);
        if (!filter)
            return list;
        filter->EditRok()->setValue(year);
        filter->ComboMesic()->setCurrentIndex(month);
        filter->periodChanged();
        if (!supplier.isNull())
            filter->ComboDodavatel()->setCurrentIndex(filter->ComboDodavatel()->findData(supplier));
        QTest::mouseClick(filter->findChild<QPushButton*>(QStringLiteral("BtnProvest")), Qt::LeftButton);
        settle();
        return list;
    }

    // A decimal as the database stores it ("650.000").
    static QString dec(const QVariant& value) { return toDecimal(value).value_or(Decimal(0, 0)).toString(); }

    // Ctrl+click on a row of a grid, as a user picks several.
    static void ctrlClickRow(ListGrid* grid, int row)
    {
        auto* view = gridWidget(grid)->findChild<QTreeView*>();
        QVERIFY(view);
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        // Clicks the centre of the row's first cell with Ctrl held, so earlier picks stay chosen
        // and a row already picked is unpicked.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, rect.center());
    }

    static QWidget* window(const QString& name)
    {
        // Finds a visible top-level window by object name; nullptr when none is up.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == name && w->isVisible())
                return w;
        }
        return nullptr;
    }

private slots:
    void initTestCase() { registerApplicationForms(); }

    void init() { QVERIFY(startSession()); }
    void cleanup() { endSession(); }

    // The month picked in the filter gives its first and last day, the empty entry the whole year;
    // the list reads the costs of that period only.
    void filterPeriod()
    {
        const qint64 vehicle = addVehicle(QStringLiteral("1C1 0001"));
        const qint64 czk = homeCurrency();
        // Dates on both edges of February 2024: only 1.2. and 29.2. fall in the month, so the list
        // shows 2 rows and the footer 200.000.
        for (const char* date : {"2024-01-31", "2024-02-01", "2024-02-29", "2024-03-01"})
            exec(QStringLiteral("insert into DOP_NAKLADY_NA_VOZIDLO (ID_VOZIDLA, DATUM, ID_MENY, CASTKA_VALUTY, POPIS) values "
                                "(%1, '%2', %3, 100, 'Mytí')")
                     .arg(vehicle)
                     .arg(QLatin1String(date))
                     .arg(czk));
        auto* list = new TdNakladyNaVozidloForm;
        list->TypFormulare = 1;
        list->show();
        settle();
        QVERIFY(!list->IBData()->isOpen()); // the filter comes first
        auto* filter = qobject_cast<TdNakladyNaVozidloFiltrFrm*>(list->filterDialog()->filterWidget());
        QVERIFY(filter && filter->isVisible());
        QCOMPARE(filter->windowTitle(), QStringLiteral("Náklady na vozidlo - filtr"));
        // The period and supplier sit above the generic filter, which still fits the smallest screen.
        QVERIFY2(filter->sizeHint().height() <= 1000, qPrintable(QString::number(filter->sizeHint().height())));
        filter->EditRok()->setFocus();
        filter->EditRok()->selectAll();
        // Typing the year and leaving the field spans the whole year while no month is picked.
        QTest::keyClicks(filter->EditRok(), QStringLiteral("2024"));
        QTest::keyClick(filter->EditRok(), Qt::Key_Tab);
        QCOMPARE(filter->EditOd()->date(), QDate(2024, 1, 1));
        QCOMPARE(filter->EditDo()->date(), QDate(2024, 12, 31));
        filter->ComboMesic()->setCurrentIndex(2);
        // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so
        // it is emitted here to run the month's handler.
        emit filter->ComboMesic()->activated(2);
        QCOMPARE(filter->ComboMesic()->currentText(), QStringLiteral("Únor"));
        QCOMPARE(filter->EditOd()->date(), QDate(2024, 2, 1));
        QCOMPARE(filter->EditDo()->date(), QDate(2024, 2, 29));
        QTest::mouseClick(filter->findChild<QPushButton*>(QStringLiteral("BtnProvest")), Qt::LeftButton);
        settle();
        QVERIFY(list->IBData()->isOpen());
        QCOMPARE(list->IBData()->recordCount(), 2);
        QCOMPARE(dec(dataGrid(list->Grid())->footerValue(QStringLiteral("CASTKA_DOMACI"))), QStringLiteral("200.000"));
        list->close();
    }

    // A rate quoted per 100 units: the rate of one unit goes with it and the amount in home
    // currency is the amount times that rate. A new date takes that day's rate.
    void foreignCurrencyPer100()
    {
        const qint64 vehicle = addVehicle(QStringLiteral("1C1 0002"));
        // HUF per 100 units: 6.5 valid from 1.1.2024 and 7 from 1.3.2024.
        const qint64 huf =
            addCurrency(QStringLiteral("HUF"), 100,
                        {{QStringLiteral("2024-01-01"), QStringLiteral("6.5")}, {QStringLiteral("2024-03-01"), QStringLiteral("7")}});
        auto* list = openCosts(2024, 0);
        TMyIBDataSet* rows = list->IBData();
        QVERIFY(rows->isOpen());
        list->InsertExecute();
        QCOMPARE(rows->state(), TMyIBDataSet::State::Insert);
        QCOMPARE(rows->value(QStringLiteral("ID_MENY")).toLongLong(), homeCurrency()); // the home currency first
        rows->setValue(QStringLiteral("ID_VOZIDLA"), vehicle);
        QVERIFY(!rows->value(QStringLiteral("VOZIDLO")).toString().isEmpty());
        // The row takes the rate valid on 10.2., from the list of 1.1.: 6.5 per 100, so 0.065 per
        // unit.
        rows->setValue(QStringLiteral("DATUM"), QDate(2024, 2, 10));
        rows->setValue(QStringLiteral("ID_MENY"), huf);
        QCOMPARE(rows->value(QStringLiteral("ZKRATKA_MENY")).toString(), QStringLiteral("HUF"));
        QCOMPARE(num(rows->value(QStringLiteral("KURZ_ZADAVANY"))), 6.5);
        QCOMPARE(num(rows->value(QStringLiteral("KURZ_SKUTECNY"))), 0.065);
        // 10000 HUF × 0.065 = 650.000 in home currency.
        rows->setValue(QStringLiteral("CASTKA_VALUTY"), 10000);
        QVERIFY(list->UlozitZaznam());
        settle();
        QCOMPARE(dec(stored(QStringLiteral("select CASTKA_DOMACI from DOP_NAKLADY_NA_VOZIDLO"))), QStringLiteral("650.000"));
        QCOMPARE(num(stored(QStringLiteral("select KURZ_SKUTECNY from DOP_NAKLADY_NA_VOZIDLO"))), 0.065);
        QCOMPARE(num(rows->value(QStringLiteral("CASTKA_DOMACI"))), 650.0); // read back into the grid
        // A cost stored in this list gets CISLO 100000000 plus its ID.
        QCOMPARE(rows->value(QStringLiteral("CISLO")).toLongLong(), 100000000 + lastId(QStringLiteral("DOP_NAKLADY_NA_VOZIDLO")));

        list->EditExecute();
        // Moving to 5.3. switches to the list of 1.3., 7 per 100, so 10000 × 0.07 = 700.000.
        rows->setValue(QStringLiteral("DATUM"), QDate(2024, 3, 5));
        QCOMPARE(num(rows->value(QStringLiteral("KURZ_ZADAVANY"))), 7.0);
        QVERIFY(list->UlozitZaznam());
        settle();
        QCOMPARE(dec(stored(QStringLiteral("select CASTKA_DOMACI from DOP_NAKLADY_NA_VOZIDLO"))), QStringLiteral("700.000"));
        list->close();
    }

    // A row that cannot be stored says which value is missing, in a fixed order, and stays typed.
    void missingValues()
    {
        const qint64 vehicle = addVehicle(QStringLiteral("1C1 0003"));
        // EUR gets no rate list, so no rate can be found for it.
        const qint64 eur = addCurrency(QStringLiteral("EUR"), 1, {});
        auto* list = openCosts(2024, 0);
        TMyIBDataSet* rows = list->IBData();
        list->InsertExecute();
        // Clears the home currency the new row starts with, so the currency check is reached.
        rows->setValue(QStringLiteral("ID_MENY"), QVariant());
        // Checks run vehicle, currency, rate; each refused save leaves the row in Insert with what
        // was typed.
        QVERIFY(!list->UlozitZaznam());
        QVERIFY(lastMessage().contains(QStringLiteral("Vozidlo musí být zadáno")));
        rows->setValue(QStringLiteral("ID_VOZIDLA"), vehicle);
        QVERIFY(!list->UlozitZaznam());
        QVERIFY(lastMessage().contains(QStringLiteral("Měna musí být zadána."))); // before the missing amount
        rows->setValue(QStringLiteral("ID_MENY"), eur); // a currency without any rate list
        rows->setValue(QStringLiteral("CASTKA_VALUTY"), 10);
        QVERIFY(!list->UlozitZaznam());
        QVERIFY(lastMessage().contains(QStringLiteral("Kurz měny musí být zadán.")));
        QCOMPARE(rows->state(), TMyIBDataSet::State::Insert);
        // A rate typed by hand lets the save through: 10 × 25.125 = 251.250.
        rows->setValue(QStringLiteral("KURZ_ZADAVANY"), QVariant::fromValue(*Decimal::fromString(QStringLiteral("25.125"))));
        QVERIFY(list->UlozitZaznam());
        QCOMPARE(dec(stored(QStringLiteral("select CASTKA_DOMACI from DOP_NAKLADY_NA_VOZIDLO"))), QStringLiteral("251.250"));
        // The refused saves stored nothing.
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_NAKLADY_NA_VOZIDLO")).toInt(), 1);
        list->close();
    }

    // Costs of other records are listed with their supplier; a foreign row is not typed into but
    // opens its record: a trip sheet on its costs page, the list as it was.
    void foreignRows()
    {
        const qint64 vehicle = addVehicle(QStringLiteral("1C1 0004"));
        const qint64 czk = homeCurrency();
        exec(
            QStringLiteral("insert into ALL_FIRMY (CISLO_FIRMY, NAZEV_FIRMY, DODAVATEL, NEAKTIVNI) values (900, 'Pneu s.r.o.', 'T', 'F')"));
        const qint64 tyres = lastId(QStringLiteral("ALL_FIRMY"));
        exec(QStringLiteral("insert into ALL_FIRMY (CISLO_FIRMY, NAZEV_FIRMY, DODAVATEL, NEAKTIVNI) values (901, 'STK a.s.', 'T', 'F')"));
        const qint64 station = lastId(QStringLiteral("ALL_FIRMY"));
        // Three costs of other records in April: a tyre change of 8000 from Pneu, an inspection of
        // 1200 from STK and a trip-sheet cost of 450.
        exec(QStringLiteral("insert into DOP_VYMENY_PNEU (ID_VOZIDLA, DATUM_VYMENY, CASTKA_VALUTY, ID_MENY, ID_DODAVATEL) values "
                            "(%1, '2024-04-02', 8000, %2, %3)")
                 .arg(vehicle)
                 .arg(czk)
                 .arg(tyres));
        exec(QStringLiteral("insert into DOP_STK (ID_VOZIDLA, DATUM, PLATNOST_DO, CASTKA_VALUTY, ID_MENY, ID_DODAVATEL) values "
                            "(%1, '2024-04-03', '2025-04-03', 1200, %2, %3)")
                 .arg(vehicle)
                 .arg(czk)
                 .arg(station));
        const qint64 driver = addDriver();
        exec(QStringLiteral("insert into DOP_STAZKY (ID_VOZIDLA_MOTOR, ID_RIDICI1, DATUM_ODJEZDU, DATUM_PRIJEZDU) values (%1, %2, "
                            "'2024-04-10', '2024-04-11')")
                 .arg(vehicle)
                 .arg(driver));
        const qint64 sheet = lastId(QStringLiteral("DOP_STAZKY"));
        exec(QStringLiteral("insert into DOP_STAZKY_NAKLADY (ID_STAZKY, DATUM, POPIS, ID_MENY, CASTKA_VALUTY, CASTKA_TUZEM) values "
                            "(%1, '2024-04-10', 'Dálnice', %2, 450, 450)")
                 .arg(sheet)
                 .arg(czk));

        // The supplier's condition names a column the rows have.
        auto* bySupplier = openCosts(2024, 4, tyres);
        QVERIFY(bySupplier->IBData()->isOpen());
        QCOMPARE(bySupplier->IBData()->recordCount(), 1);
        QCOMPARE(bySupplier->IBData()->value(QStringLiteral("ID_DODAVATEL")).toLongLong(), tyres);
        // The tyre change's row has no ID of its own but carries ID_VYMENY_PNEU.
        QVERIFY(bySupplier->IBData()->value(QStringLiteral("ID")).isNull());
        QVERIFY(!bySupplier->IBData()->value(QStringLiteral("ID_VYMENY_PNEU")).isNull());
        bySupplier->close();

        auto* list = openCosts(2024, 4);
        TMyIBDataSet* rows = list->IBData();
        QCOMPARE(rows->recordCount(), 3);
        // Picks the trip-sheet cost, whose CISLO is 1000000000 plus its ID_STAZKY_NAKLADY.
        QVERIFY(rows->locate(QStringLiteral("ID_STAZKY_NAKLADY"), stored(QStringLiteral("select max(ID) from DOP_STAZKY_NAKLADY"))));
        setGridCurrentRow(list->Grid(), rows->recNo(), true);
        settle();
        // A row from another record makes the grid read-only.
        QVERIFY(!dataGrid(list->Grid())->isEditable());
        const QVariant number = rows->value(QStringLiteral("CISLO"));
        QCOMPARE(number.toLongLong(), 1000000000 + rows->value(QStringLiteral("ID_STAZKY_NAKLADY")).toLongLong());
        // Edit on a foreign row opens the trip sheet instead: the dataset stays in Browse, with
        // the same 3 rows and the same current row.
        list->EditExecute();
        settle();
        QCOMPARE(rows->state(), TMyIBDataSet::State::Browse);
        QCOMPARE(rows->recordCount(), 3);
        QCOMPARE(rows->value(QStringLiteral("CISLO")), number);
        QWidget* editor = window(QStringLiteral("TdStazkyEditAForm"));
        QVERIFY(editor);
        auto* pages = editor->findChild<QTabWidget*>();
        QVERIFY(pages);
        // The sheet opens on its costs page; the '&' shortcut marks are dropped before comparing.
        QCOMPARE(pages->tabText(pages->currentIndex()).remove(QLatin1Char('&')), QStringLiteral("Zálohy, čerpání a ostatní náklady"));
        editor->close();
        list->close();
    }

    // The wizard: the vehicles first, then one cost for all of them; what it refuses stores nothing
    // and a failure on any vehicle stores it for none.
    void periodicWizard()
    {
        const qint64 first = addVehicle(QStringLiteral("1C1 0011"));
        addVehicle(QStringLiteral("1C1 0012"));
        const qint64 third = addVehicle(QStringLiteral("1C1 0013"));
        auto* list = new TdPeriodickeNakladyForm;
        list->TypFormulare = 1;
        list->show();
        settle();
        QCOMPARE(list->windowTitle(), QStringLiteral("Definice periodických nákladů na vozidla"));
        list->InsertExecute();
        settle();
        // The wizard is found by object name among the top-level windows.
        auto* wizard = qobject_cast<TdPeriodickeNakladyWizardForm*>(window(QStringLiteral("TdPeriodickeNakladyWizardForm")));
        QVERIFY(wizard);
        QVERIFY(!wizard->BtnPredchozi()->isVisible());
        QCOMPARE(wizard->BtnDalsi()->text(), QStringLiteral("Další >"));
        // With no vehicle chosen, Další refuses and stays on page 0.
        QTest::mouseClick(wizard->BtnDalsi(), Qt::LeftButton);
        QCOMPARE(lastMessage(), QStringLiteral("Nejsou vybrána žádná vozidla."));
        QCOMPARE(wizard->page(), 0);
        QCOMPARE(wizard->Vozidla()->recordCount(), 3);
        // All three offered vehicles are Ctrl-clicked, so all are chosen.
        for (int row : {0, 1, 2})
            ctrlClickRow(wizard->GridVozidla(), row);
        QCOMPARE(gridSelectedRows(wizard->GridVozidla()).size(), 3);
        QTest::mouseClick(wizard->BtnDalsi(), Qt::LeftButton);
        QCOMPARE(wizard->page(), 1);
        QCOMPARE(wizard->BtnDalsi()->text(), QStringLiteral("Dokončit"));
        QVERIFY(wizard->BtnPredchozi()->isVisible());

        // The label follows Czech plural forms: 1 měsíc, 2 to 4 měsíce, 5 and more měsíců.
        for (const auto& [months, word] :
             {std::pair{1, "měsíc"}, std::pair{2, "měsíce"}, std::pair{4, "měsíce"}, std::pair{5, "měsíců"}, std::pair{100, "měsíců"}}) {
            wizard->EditPerioda()->setValue(months);
            QCOMPARE(wizard->LabelMesicu()->text(), QString::fromUtf8(word));
        }
        wizard->EditPerioda()->setValue(3);

        // "abc" is refused as the amount with a message, and the wizard stays open.
        QTest::keyClicks(wizard->EditCastka(), QStringLiteral("abc"));
        wizard->EditPrvniPlatba()->setDate(QDate(2024, 1, 15));
        wizard->EditPosledniPlatba()->setDate(QDate(2024, 12, 31));
        QTest::keyClicks(wizard->EditPopis(), QStringLiteral("Leasing"));
        QTest::mouseClick(wizard->BtnDalsi(), Qt::LeftButton);
        QCOMPARE(lastMessage(), QStringLiteral("Špatně zadaná částka."));
        QVERIFY(wizard->isVisible());

        wizard->EditCastka()->clear();
        // Spaces between thousands and a decimal comma are accepted; the stored amount is
        // 1000.000.
        QTest::keyClicks(wizard->EditCastka(), QStringLiteral("1 000,00"));
        wizard->EditPosledniPlatba()->setDate(QDate(2023, 12, 31));
        // A last payment before the first is refused.
        QTest::mouseClick(wizard->BtnDalsi(), Qt::LeftButton);
        QCOMPARE(lastMessage(), QStringLiteral("Datum poslední platby nesmí být před datem první platby."));
        wizard->EditPosledniPlatba()->setDate(QDate(2024, 12, 31));

        // The third vehicle is retired for good by another user meanwhile: its insert fails.
        exec(QStringLiteral("delete from DOP_VOZIDLA where ID = %1").arg(third));
        QTest::mouseClick(wizard->BtnDalsi(), Qt::LeftButton);
        QVERIFY(lastMessage().startsWith(QStringLiteral("Chyba při zapisování periodických nákladů")));
        QVERIFY(wizard->isVisible());
        // The insert for the deleted vehicle failed, and the count stays 0: none of the three
        // vehicles got the cost.
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_PERIODICKE_NAKLADY")).toInt(), 0);

        // Back on the vehicle page the three picks remain, so two Ctrl-clicks leave one.
        QTest::mouseClick(wizard->BtnPredchozi(), Qt::LeftButton);
        for (int row : {1, 2})
            ctrlClickRow(wizard->GridVozidla(), row); // only the first stays chosen
        // The first Další moves to the cost page; the second, "Dokončit", stores the cost with the
        // values still typed.
        QTest::mouseClick(wizard->BtnDalsi(), Qt::LeftButton);
        QTest::mouseClick(wizard->BtnDalsi(), Qt::LeftButton);
        settle();
        QCOMPARE(lastMessage(), QStringLiteral("Zapsání periodických nákladů bylo dokončeno"));
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_PERIODICKE_NAKLADY")).toInt(), 1);
        QCOMPARE(stored(QStringLiteral("select ID_VOZIDLA from DOP_PERIODICKE_NAKLADY")).toLongLong(), first);
        QCOMPARE(dec(stored(QStringLiteral("select CASTKA from DOP_PERIODICKE_NAKLADY"))), QStringLiteral("1000.000"));
        QCOMPARE(stored(QStringLiteral("select PERIODA_MESICU from DOP_PERIODICKE_NAKLADY")).toInt(), 3);
        // The list behind the wizard shows the new definition.
        QCOMPARE(list->IBData()->recordCount(), 1);
        list->close();
    }
};

KVORO_GUI_TEST_MAIN(TstVehicleCosts)
#include "tst_vehiclecosts.moc"
