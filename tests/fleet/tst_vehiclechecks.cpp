/*
 * Drives the inspection, servicing, accident and odometer-setting editors of vehicles through
 * their real windows, each test in a session opened by init and ended by cleanup. Helpers insert
 * vehicles and currencies straight into the database. The test then types into the editor's named
 * controls, calls Zapsat or UlozitZaznam, and checks both the editor's data set and the stored
 * rows, often read through the DOP_SEL_ views. Data-driven tests pair a _data slot that fills the
 * rows with the slot that fetches them. The validation tests check that a refused save names the
 * next missing value and stores nothing.
 */
#include "app/AppForms.h"
#include "fleet/TdInspekceEditForm.h"
#include "fleet/TdNastaveniTachometruForm.h"
#include "fleet/TdNehodyEditForm.h"
#include "fleet/TdServisVozidelEditForm.h"
#include "fleet/ValidityRecordKind.h"
#include "fleet/VehicleCheckRules.h"
#include "framework/core/DialogService.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/db/SqlText.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/routines/Lookups.h"
#include "tests/support/EditorTestKit.h"

#include "framework/routines/ValueEdits.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace kvoro;

// The vehicle records (inspections, servicing, accidents, odometer settings) driven through their
// windows over a database restored from the shipped backup.
class TstVehicleChecks : public QObject, protected test::EditorTestKit
{
    Q_OBJECT

private:
    // Inserts a vehicle of firm 1 and cost centre 1 and returns its id from lastId. The plate is
    // spliced into a quoted literal, so it must not contain an apostrophe. The tank is passed as
    // text so that a decimal such as 310.5 reaches the statement unchanged.
    qint64 addVehicle(const QString& plate, int odometer = 0, const QString& tank = QStringLiteral("0"))
    {
        db().executeImmediate(QStringLiteral("insert into DOP_VOZIDLA (ID_FIRMY, ID_STREDISKA, SPZ, STAV_TACHOMETRU, AKT_STAV_NADRZE) "
                                             "values (1, 1, '%1', %2, %3)")
                                  .arg(plate)
                                  .arg(odometer)
                                  .arg(tank));
        return lastId(QStringLiteral("DOP_VOZIDLA"));
    }

    // A foreign currency quoted per `units` units with its rate from 1.1.2024, and the home one.
    qint64 addCurrency(const QString& code, int units, const QString& rate)
    {
        // A home currency (TUZEMSKA_MENA = 'T') is inserted only when none exists, so a second
        // call does not add another.
        if (stored(QStringLiteral("select count(*) from ALL_MENY where TUZEMSKA_MENA = 'T'")).toInt() == 0)
            db().executeImmediate(QStringLiteral("insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY, NAZEV, TUZEMSKA_MENA) values (1, 'CZK', "
                                                 "'koruna', 'T')"));
        // The new currency takes the next CISLO_MENY after the highest, and its code also serves
        // as its name.
        db().executeImmediate(QStringLiteral("insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY, MNOZSTVI_MENY, NAZEV) values "
                                             "((select max(CISLO_MENY) + 1 from ALL_MENY), '%1', %2, '%1')")
                                  .arg(code)
                                  .arg(units));
        const qint64 currency = lastId(QStringLiteral("ALL_MENY"));
        // One exchange list for the fixed validity day is shared by every currency added in a
        // test; only the first call creates it.
        if (stored(QStringLiteral("select count(*) from ALL_KURZOVNI_LISTKY where PLATNOST_OD = '2024-01-01'")).toInt() == 0)
            db().executeImmediate(QStringLiteral("insert into ALL_KURZOVNI_LISTKY (PLATNOST_OD) values ('2024-01-01')"));
        // KURZ holds the rate of one unit, computed in SQL as the quoted rate divided by the
        // units: 6.5 per 100 gives 0.065, and 2500 per 100 gives 25.
        db().executeImmediate(
            QStringLiteral("insert into ALL_KURZY (ID_KURZOVNI_LISTKY, ID_MENY, KURZ_ZADAVANY, MNOZSTVI_MENY, KURZ) values "
                           "((select ID from ALL_KURZOVNI_LISTKY where PLATNOST_OD = '2024-01-01'), %1, %2, %3, %2 / %3)")
                .arg(currency)
                .arg(rate)
                .arg(units));
        // The change message is broadcast and events are settled before returning, so the
        // broadcast has been handled by the time the caller opens an editor.
        RozeslatZpravu(ALL_MENY_CHANGE);
        settle();
        return currency;
    }

private slots:
    // Registers the application's forms once, before any test runs.
    void initTestCase() { registerApplicationForms(); }

    // Every test runs in its own session, and a session that fails to start fails the test before
    // its body runs.
    void init() { QVERIFY(startSession()); }
    void cleanup() { endSession(); }

    // Each row gives the record kind by a short member name, the measurement date and the expected
    // validity. stk gets one year, go and emise get two, and a leap day falls back to the end of
    // February.
    void validityProposal_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QDate>("validity");
        QTest::newRow("STK a year") << QStringLiteral("stk") << QDate(2024, 3, 15) << QDate(2025, 3, 15);
        QTest::newRow("GO two years") << QStringLiteral("go") << QDate(2024, 3, 15) << QDate(2026, 3, 15);
        QTest::newRow("emissions two years") << QStringLiteral("emise") << QDate(2024, 3, 15) << QDate(2026, 3, 15);
        QTest::newRow("end of January stays") << QStringLiteral("stk") << QDate(2024, 1, 31) << QDate(2025, 1, 31);
        QTest::newRow("leap day to 28.2.") << QStringLiteral("stk") << QDate(2024, 2, 29) << QDate(2025, 2, 28);
        QTest::newRow("leap day two years") << QStringLiteral("emise") << QDate(2024, 2, 29) << QDate(2026, 2, 28);
    }

    // The date typed in the editor proposes the member's validity, as the rule computes it alone.
    void validityProposal()
    {
        QFETCH(QString, member);
        QFETCH(QDate, date);
        QFETCH(QDate, validity);
        // Any name other than go or emise falls back to stk.
        const ValidityRecordKind kind = member == QLatin1String("go")      ? ValidityRecordKind::go()
                                        : member == QLatin1String("emise") ? ValidityRecordKind::emise()
                                                                           : ValidityRecordKind::stk();
        // The rule is checked on its own first, and the same result must then come out of the
        // editor.
        QCOMPARE(proposedValidity(date, kind.validityMonths), validity);

        // A vehicle is needed so that the save at the end passes the vehicle check.
        addVehicle(QStringLiteral("1M1 0001"));
        auto* editor = show(new TdInspekceEditForm(kind));
        // A new record's title is the kind's title followed by the new-record suffix.
        QCOMPARE(editor->windowTitle(), kind.title + QStringLiteral(" -nový záznam"));
        // The only vehicle is proposed.
        QVERIFY(!editor->IBDataEdit()->value(QStringLiteral("ID_VOZIDLA")).isNull());
        auto* edit = control<DateEdit>(editor, QStringLiteral("edDATUM"));
        // Setting the date is what drives the proposal into PLATNOST_DO; settle lets the resulting
        // updates run before the data set is read.
        edit->setDate(date);
        settle();
        QCOMPARE(editor->IBDataEdit()->value(QStringLiteral("PLATNOST_DO")).toDate(), validity);
        QVERIFY(editor->Zapsat());
        // Only one record of the kind exists, so the single-value select reads it.
        QCOMPARE(stored(QStringLiteral("select PLATNOST_DO from %1").arg(kind.relation)).toDate(), validity);
        editor->close();
    }

    // A fee in a currency quoted per 100 units stores the rate of one unit; the list shows the
    // amount in home currency.
    void inspectionStoresActualRate()
    {
        const qint64 vehicle = addVehicle(QStringLiteral("1M1 0002"));
        // HUF is quoted per 100 units at 6.5, so one unit is worth 0.065.
        const qint64 huf = addCurrency(QStringLiteral("HUF"), 100, QStringLiteral("6.5"));
        auto* editor = show(new TdInspekceEditForm(ValidityRecordKind::stk()));
        choose(editor->vehicleBox(), vehicle);
        choose(control<QComboBox>(editor, QStringLiteral("cbMENA")), huf);
        control<DateEdit>(editor, QStringLiteral("edDATUM"))->setDate(QDate(2024, 5, 2));
        settle();
        // The editor shows the list's quoted rate, not the per-unit one.
        QCOMPARE(num(editor->IBDataEdit()->value(QStringLiteral("KURZ_ZADAVANY"))), 6.5);
        type(control(editor, QStringLiteral("edCASTKA_VALUTY")), QStringLiteral("2000"));
        QVERIFY(editor->Zapsat());
        // The stored actual rate is the quoted 6.5 divided by the 100 units.
        QCOMPARE(num(stored(QStringLiteral("select KURZ_SKUTECNY from DOP_STK"))), 0.065);
        // 2000 units at 0.065 each give 130 in home currency, as the list's view computes it.
        QCOMPARE(num(stored(QStringLiteral("select CASTKA_DOMACI from DOP_SEL_STK"))), 130.0);
        editor->close();
    }

    // No vehicle is added, so each refused save names the next missing value in turn: date, then
    // validity, then vehicle.
    void inspectionChecksInOrder()
    {
        auto* editor = show(new TdInspekceEditForm(ValidityRecordKind::emise()));
        QVERIFY(!editor->Zapsat());
        QCOMPARE(lastMessage(), QStringLiteral("Datum měření musí být zadán."));
        control<DateEdit>(editor, QStringLiteral("edDATUM"))->setDate(QDate(2024, 5, 2));
        auto* validity = control<DateEdit>(editor, QStringLiteral("edPLATNOST_DO"));
        // Setting the date also proposes a validity, so the Delete key clears it to reach the
        // validity check.
        QTest::keyClick(validity, Qt::Key_Delete);
        QVERIFY(editor->IBDataEdit()->value(QStringLiteral("PLATNOST_DO")).isNull());
        QVERIFY(!editor->Zapsat());
        QCOMPARE(lastMessage(), QStringLiteral("Platnost musí být zadána."));
        validity->setDate(QDate(2026, 5, 2));
        QVERIFY(!editor->Zapsat());
        QCOMPARE(lastMessage(), QStringLiteral("Vozidlo musí být zadáno."));
        // None of the three refused saves left a row behind.
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_EMISE")).toInt(), 0);
        editor->close();
    }

    // tracks sets the item's SLEDOVAT_ZIVOTNOST and renews sets the second operation's
    // OBNOVA_ZIVOTNOSTI; the box ends ticked only when both are 'T'.
    void lifetimeFollowsItemAndOperation_data()
    {
        QTest::addColumn<QString>("tracks");
        QTest::addColumn<QString>("renews");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("watched item, renewing operation") << QStringLiteral("T") << QStringLiteral("T") << true;
        QTest::newRow("watched item, other operation") << QStringLiteral("T") << QStringLiteral("F") << false;
        QTest::newRow("item not watched") << QStringLiteral("F") << QStringLiteral("T") << false;
    }

    // Changing the operation re-decides the box; an unticked box leaves both lifetime fields
    // disabled and empty, also in what is stored.
    void lifetimeFollowsItemAndOperation()
    {
        QFETCH(QString, tracks);
        QFETCH(QString, renews);
        QFETCH(bool, ticked);
        const qint64 vehicle = addVehicle(QStringLiteral("1M1 0003"));
        db().executeImmediate(
            QStringLiteral("insert into DOP_SERVIS_POLOZKY (NAZEV, SLEDOVAT_ZIVOTNOST) values ('Rozvody', '%1')").arg(tracks));
        const qint64 item = lastId(QStringLiteral("DOP_SERVIS_POLOZKY"));
        // The first operation always renews, so the box's state after choosing it depends only on
        // the item.
        db().executeImmediate(QStringLiteral("insert into DOP_SERVIS_UKONY (NAZEV, OBNOVA_ZIVOTNOSTI) values ('Výměna', 'T')"));
        const qint64 renewing = lastId(QStringLiteral("DOP_SERVIS_UKONY"));
        db().executeImmediate(
            QStringLiteral("insert into DOP_SERVIS_UKONY (NAZEV, OBNOVA_ZIVOTNOSTI) values ('Kontrola', '%1')").arg(renews));
        const qint64 operation = lastId(QStringLiteral("DOP_SERVIS_UKONY"));

        auto* editor = show(new TdServisVozidelEditForm);
        // A new record starts unticked.
        QVERIFY(!editor->CheckObnova()->isChecked());
        choose(editor->vehicleBox(), vehicle);
        choose(control<QComboBox>(editor, QStringLiteral("cbPOLOZKA")), item);
        choose(control<QComboBox>(editor, QStringLiteral("cbUKON")), renewing);
        control<DateEdit>(editor, QStringLiteral("edDATUM"))->setDate(QDate(2024, 6, 1));
        auto* km = control(editor, QStringLiteral("edZIVOTNOST_KM"));
        auto* until = control<DateEdit>(editor, QStringLiteral("edZIVOTNOST_DO"));
        QCOMPARE(editor->CheckObnova()->isChecked(), tracks == QLatin1String("T"));
        // The lifetime fields take input only while the box is ticked. They are filled here so
        // that switching the operation has values to clear.
        if (km->isEnabled()) {
            type(km, QStringLiteral("60000"));
            until->setDate(QDate(2026, 6, 1));
        }
        // Switching to the second operation re-decides the box.
        choose(control<QComboBox>(editor, QStringLiteral("cbUKON")), operation);
        settle();
        QCOMPARE(editor->CheckObnova()->isChecked(), ticked);
        QCOMPARE(km->isEnabled(), ticked);
        QCOMPARE(until->isEnabled(), ticked);
        // An unticked box empties both the shown kilometre text and the data set's two values.
        if (!ticked) {
            QVERIFY(km->text().isEmpty());
            QVERIFY(editor->IBDataEdit()->value(QStringLiteral("ZIVOTNOST_KM")).isNull());
            QVERIFY(editor->IBDataEdit()->value(QStringLiteral("ZIVOTNOST_DO")).isNull());
        }
        QVERIFY(editor->Zapsat());
        // The stored flag and kilometre value follow the final state of the box.
        QCOMPARE(stored(QStringLiteral("select OBNOVA_ZIVOTNOSTI from DOP_SERVIS_VOZIDEL")).toString(),
                 ticked ? QStringLiteral("T") : QStringLiteral("F"));
        QCOMPARE(stored(QStringLiteral("select ZIVOTNOST_KM from DOP_SERVIS_VOZIDEL")).isNull(), !ticked);
        editor->close();
    }

    // The item and operation conditions form one bracketed condition beside the list's own.
    void servicingFilterJoinsItemsAndOperations_data()
    {
        // allAtOnce demands both the item and the operation condition at once; rows is the count
        // expected for the first vehicle.
        QTest::addColumn<bool>("allAtOnce");
        QTest::addColumn<int>("rows");
        QTest::newRow("either condition") << false << 3;
        QTest::newRow("both at once") << true << 1;
    }

    void servicingFilterJoinsItemsAndOperations()
    {
        QFETCH(bool, allAtOnce);
        QFETCH(int, rows);
        const qint64 vehicle = addVehicle(QStringLiteral("1M1 0004"));
        const qint64 other = addVehicle(QStringLiteral("1M1 0005"));
        QList<qint64> items;
        for (const char* name : {"Olej", "Filtr", "Brzdy"}) {
            db().executeImmediate(QStringLiteral("insert into DOP_SERVIS_POLOZKY (NAZEV) values ('%1')").arg(QString::fromUtf8(name)));
            items << lastId(QStringLiteral("DOP_SERVIS_POLOZKY"));
        }
        QList<qint64> operations;
        for (const char* name : {"Výměna", "Kontrola"}) {
            db().executeImmediate(QStringLiteral("insert into DOP_SERVIS_UKONY (NAZEV) values ('%1')").arg(QString::fromUtf8(name)));
            operations << lastId(QStringLiteral("DOP_SERVIS_UKONY"));
        }
        // Item, operation: 0-0 matches both, 1-1 the item, 2-0 the operation, 2-1 neither; the
        // other vehicle's 0-0 is outside the list's own condition.
        const QList<std::tuple<qint64, int, int>> records = {
            {vehicle, 0, 0}, {vehicle, 1, 1}, {vehicle, 2, 0}, {vehicle, 2, 1}, {other, 0, 0}};
        // Each tuple is a vehicle, an index into items and an index into operations.
        for (const auto& [v, i, o] : records)
            db().executeImmediate(QStringLiteral("insert into DOP_SERVIS_VOZIDEL (ID_VOZIDLA, ID_SERVIS_POLOZKY, ID_SERVIS_UKONY, DATUM) "
                                                 "values (%1, %2, %3, '2024-06-01')")
                                      .arg(v)
                                      .arg(items[i])
                                      .arg(operations[o]));
        // The condition covers items 0 and 1 and operation 0. With allAtOnce both parts must hold,
        // which leaves 1 row (0-0). Without it either part is enough, which gives 3 rows (0-0,
        // 1-1, 2-0).
        const QString condition = servisFilterCondition({items[0], items[1]}, {operations[0]}, allAtOnce);
        // The list's own vehicle condition goes in first and the servicing condition beside it, so
        // the other vehicle's 0-0 never counts.
        QString select = PridatPodminku_2(QStringLiteral("select count(*) from DOP_SERVIS_VOZIDEL"),
                                          QStringLiteral("ID_VOZIDLA = %1").arg(vehicle), true);
        select = PridatPodminku_2(select, condition, true);
        QCOMPARE(stored(select).toInt(), rows);
        // With no items and no operations there is no condition to add.
        QVERIFY(servisFilterCondition({}, {}, false).isEmpty());
    }

    // 40 units of a currency quoted 2 500 per 100: a rate of 25 for one unit and 1 000 at home.
    // A rate the user typed is replaced only when he says so.
    void accidentRate_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("home");
        // A typed 2600 per 100 is 26 per unit, so keeping it gives 40 × 26 = 1040 at home; taking
        // the list's 2500 gives 1000.
        QTest::newRow("Ne keeps the typed rate") << int(BtnNo) << 2600.0 << 1040.0;
        QTest::newRow("Ano takes the list's") << int(BtnYes) << 2500.0 << 1000.0;
    }

    void accidentRate()
    {
        QFETCH(int, answer);
        QFETCH(double, rate);
        QFETCH(double, home);
        const qint64 vehicle = addVehicle(QStringLiteral("1M1 0006"));
        db().executeImmediate(
            QStringLiteral("insert into DOP_RIDICI (ID_FIRMY, ID_STREDISKA, JMENO, PRIJMENI) values (1, 1, 'Jan', 'Novák')"));
        const qint64 driver = lastId(QStringLiteral("DOP_RIDICI"));
        const qint64 currency = addCurrency(QStringLiteral("XYZ"), 100, QStringLiteral("2500"));

        auto* editor = show(new TdNehodyEditForm);
        TMyIBDataSet* data = editor->IBDataEdit();
        // A new accident starts with both rates at 1.
        QCOMPARE(num(data->value(QStringLiteral("KURZ_ZADAVANY"))), 1.0);
        QCOMPARE(num(data->value(QStringLiteral("KURZ_SKUTECNY"))), 1.0);
        choose(editor->vehicleBox(), vehicle);
        choose(control<QComboBox>(editor, QStringLiteral("cbRIDIC")), driver);
        auto* settlement = control<DateEdit>(editor, QStringLiteral("edDATUM_LIKVIDACE"));
        settlement->setDate(QDate(2024, 3, 1));
        // editingFinished is emitted by hand after the programmatic setDate, as leaving the field
        // would emit it.
        Q_EMIT settlement->editingFinished();
        choose(control<QComboBox>(editor, QStringLiteral("cbMENA")), currency);
        settle();
        // The currency's rate is taken from the list as quoted, per 100 units.
        QCOMPARE(num(data->value(QStringLiteral("KURZ_ZADAVANY"))), 2500.0);
        type(control(editor, QStringLiteral("edCASTKA_CIZI")), QStringLiteral("40"));
        // The actual rate is the quoted 2500 divided by 100 units, and 40 units at 25 give 1000.
        QCOMPARE(num(data->value(QStringLiteral("KURZ_SKUTECNY"))), 25.0);
        QCOMPARE(num(data->value(QStringLiteral("CASTKA_DOMACI"))), 1000.0);

        // Typing a rate marks it as the user's, which is what makes PrevzitKurz ask its question.
        type(control(editor, QStringLiteral("edKURZ_ZADAVANY")), QStringLiteral("2600"));
        QVERIFY(editor->KurzZadanUzivatelem());
        // The queued answer is what the dialog service returns to the question that follows.
        m_dialogs->queueAnswer(answer);
        editor->PrevzitKurz();
        QCOMPARE(lastMessage(),
                 QStringLiteral("Vámi zadaný kurz se neshoduje s kurzem v kurzovním lístku\nMá se kurz přepsat a přepočítat částka?"));
        QCOMPARE(num(data->value(QStringLiteral("KURZ_ZADAVANY"))), rate);
        QVERIFY(editor->Zapsat());
        QCOMPARE(num(stored(QStringLiteral("select CASTKA_DOMACI from DOP_SEL_NEHODY"))), home);
        // The first accident stored gets number 1.
        QCOMPARE(stored(QStringLiteral("select CISLO_NEHODY from DOP_NEHODY")).toInt(), 1);
        editor->close();
    }

    // The vehicle is given but the driver is not, so the driver check refuses the save and nothing
    // is stored.
    void accidentNeedsDriver()
    {
        const qint64 vehicle = addVehicle(QStringLiteral("1M1 0007"));
        auto* editor = show(new TdNehodyEditForm);
        choose(editor->vehicleBox(), vehicle);
        QVERIFY(!editor->Zapsat());
        QCOMPARE(lastMessage(), QStringLiteral("Řidič musí být zadán."));
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_NEHODY")).toInt(), 0);
        editor->close();
    }

    // A setting stored from the grid without a number takes the counter's next; the odometer at a
    // moment is the latest setting at or before it, else the vehicle's own reading.
    void odometerSettings()
    {
        // The vehicle's own odometer is 120000 and its tank holds 310.5; these are what the
        // procedure falls back to.
        const qint64 vehicle = addVehicle(QStringLiteral("1M1 0008"), 120000, QStringLiteral("310.5"));
        // The counter is set so that the next number drawn is 42.
        db().executeImmediate(QStringLiteral("set generator GEN_DOP_NASTAVENI_TACHOMETRU_CI to 41"));
        auto* list = new TdNastaveniTachometruForm;
        // TypFormulare is set before the form is shown.
        list->TypFormulare = 1;
        list->show();
        settle();
        TMyIBDataSet* rows = list->IBData();
        QVERIFY(rows->isOpen());
        // InsertExecute adds a grid row, which is then filled through the data set as if typed
        // into the grid.
        list->InsertExecute();
        rows->setValue(QStringLiteral("DATUM"), QDateTime(QDate(2024, 5, 1), QTime(8, 0)));
        rows->setValue(QStringLiteral("STAV_TACHOMETRU"), 150000);
        QVERIFY(!list->UlozitZaznam());
        QVERIFY(lastMessage().contains(QStringLiteral("Vozidlo musí být zadáno")));
        rows->setValue(QStringLiteral("ID_VOZIDLA"), vehicle);
        // Setting ID_VOZIDLA fills the row's VOZIDLO text.
        QVERIFY(!rows->value(QStringLiteral("VOZIDLO")).toString().isEmpty());
        QVERIFY(list->UlozitZaznam());
        // No CISLO was given, so the save drew 42 and wrote it into the row as well.
        QCOMPARE(stored(QStringLiteral("select CISLO from DOP_NASTAVENI_TACHOMETRU")).toInt(), 42);
        QCOMPARE(rows->value(QStringLiteral("CISLO")).toInt(), 42);
        list->close();

        // One minute before the setting gives the vehicle's own reading; the setting's own moment
        // and any later one give 150000.
        const QList<std::pair<QDateTime, int>> readings = {{QDateTime(QDate(2024, 5, 1), QTime(7, 59)), 120000},
                                                           {QDateTime(QDate(2024, 5, 1), QTime(8, 0)), 150000},
                                                           {QDateTime(QDate(2025, 1, 1), QTime(0, 0)), 150000}};
        for (const auto& [moment, odometer] : readings) {
            const QVariantMap params = {{QStringLiteral("V"), vehicle}, {QStringLiteral("M"), moment}};
            QCOMPARE(num(db().selectValue(QStringLiteral("select STAV_TACHOMETRU from DOP_ZJISTENI_TACHOMETRU(:V, :M)"), params)),
                     double(odometer));
            // The setting carries no fuel, so every moment reports the vehicle's tank of 310.5.
            QCOMPARE(num(db().selectValue(QStringLiteral("select STAV_PHM from DOP_ZJISTENI_TACHOMETRU(:V, :M)"), params)), 310.5);
        }
    }
};

KVORO_GUI_TEST_MAIN(TstVehicleChecks)
#include "tst_vehiclechecks.moc"
