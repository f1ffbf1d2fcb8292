/*
 * Each test seeds the database with SQL, runs the deadline check, and then compares the reminders
 * that were stored. The SQL inserts vehicles, drivers and the records that are watched, with dates
 * computed from current_date. The reminders are read back from DOP_SEL_HLASENI_TERMINU or
 * DOP_HLASENI_TERMINU and compared with expected keys and values. The helpers insert rows and
 * return the new IDs. reminder() and reminders() turn the stored rows into
 * "relation/ID[/position]" strings, so one expected list can be compared in one step. initTestCase
 * registers the forms once, and init/cleanup give each test its own session. The later tests drive
 * the reminder list, the record window and the settings window through menu actions, mouse events
 * and settle(), and also test the pure reminderStatus function.
 */
#include "app/AppForms.h"
#include "fleet/DeadlineCheck.h"
#include "fleet/TdHlaseniTerminuForm.h"
#include "fleet/TdNastaveniTerminuForm.h"
#include "fleet/TdZdravotniProhlidkyForm.h"
#include "framework/core/FormRegistry.h"
#include "framework/db/FbClient.h"
#include "framework/db/FbError.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/GridHost.h"
#include "framework/grid/DataGrid.h"
#include "tests/support/EditorTestKit.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <thread>
#include <utility>

using namespace kvoro;

// The deadline reminders: the check over the watched records of active vehicles and drivers under
// the user's settings, with dates counted from the day the test runs.
class TstReminders : public QObject, protected test::EditorTestKit
{
    Q_OBJECT

private:
    // The comparisons read what the last check wrote, so every change to the seeded data is
    // followed by check() before reminders() or stored() is compared.
    void check() { runDeadlineCheck(db()); }

    // A date `days` from today, as SQL.
    static QString day(int days) { return QStringLiteral("dateadd(%1 day to current_date)").arg(days); }

    // Company and centre are fixed at 1. The vehicle's own STAV_TACHOMETRU is the reading the tyre
    // tests count from when no DOP_NASTAVENI_TACHOMETRU row exists for it. For example, 79 700
    // against a change at 20 000 gives 59 700 driven.
    qint64 addVehicle(const QString& plate, int odometer = 0)
    {
        // The plate goes between single quotes in the SQL text, so callers pass plates without
        // quotes.
        exec(QStringLiteral("insert into DOP_VOZIDLA (ID_FIRMY, ID_STREDISKA, SPZ, STAV_TACHOMETRU) values (1, 1, '%1', %2)")
                 .arg(plate)
                 .arg(odometer));
        // The returned ID is what datedKinds compares with the owner column of the stored
        // reminder.
        return lastId(QStringLiteral("DOP_VOZIDLA"));
    }

    // The first name is always 'Jan', which is why doubleClickOpensTheRecord expects the title
    // "Dvořák Jan".
    qint64 addDriver(const QString& surname)
    {
        // The surname is quoted in the SQL text just as the plate is in addVehicle.
        exec(QStringLiteral("insert into DOP_RIDICI (ID_FIRMY, ID_STREDISKA, JMENO, PRIJMENI) values (1, 1, 'Jan', '%1')").arg(surname));
        return lastId(QStringLiteral("DOP_RIDICI"));
    }

    // A dated record (STK, emissions, guarantee repair; medical check, work-safety training) valid
    // to `validDays` from today, dated `dateDays` from today.
    qint64 addDated(const QString& relation, const QString& owner, qint64 ownerId, int validDays, int dateDays = -300)
    {
        // The relation and the owner column go in as identifiers, and the two dates go in as day()
        // expressions, so none of them is quoted. For example, addDated("DOP_STK", "ID_VOZIDLA",
        // 7, 14) stores DATUM = dateadd(-300 day to current_date) and PLATNOST_DO = dateadd(14 day
        // to current_date).
        exec(QStringLiteral("insert into %1 (%2, DATUM, PLATNOST_DO) values (%3, %4, %5)")
                 .arg(relation, owner)
                 .arg(ownerId)
                 .arg(day(dateDays), day(validDays)));
        // This is the record's own ID, which is the watched key that a reminder of this record
        // carries as the second part of its line.
        return lastId(relation);
    }

    // Inserts one change header and one DOP_VYMENY_PNEU_DET row for each position, all with the
    // same date. A null QVariant becomes SQL null, which lets tyresPerPosition leave out the
    // odometer or the lifetime. An empty position list inserts a header without detail rows.
    qint64 addTyreChange(qint64 vehicle, const QVariant& odometer, const QVariant& lifetime, const QStringList& positions,
                         int dateDays = -200)
    {
        // Non-null values are written as their plain text, so only numbers are expected here.
        auto sqlValue = [](const QVariant& v) { return v.isNull() ? QStringLiteral("null") : v.toString(); };
        exec(QStringLiteral("insert into DOP_VYMENY_PNEU (ID_VOZIDLA, DATUM_VYMENY, STAV_TACHOMETRU, ZIVOTNOST_PREDPOKLADANA) "
                            "values (%1, %2, %3, %4)")
                 .arg(vehicle)
                 .arg(day(dateDays), sqlValue(odometer), sqlValue(lifetime)));
        // The header ID is taken before the detail rows because each detail row references it.
        const qint64 change = lastId(QStringLiteral("DOP_VYMENY_PNEU"));
        for (const QString& position : positions)
            exec(QStringLiteral("insert into DOP_VYMENY_PNEU_DET (ID_VYMENY_PNEU, NAZEV_PNEU, DATUM_VYMENY, ID_VOZIDLA) values "
                                "(%1, '%2', %3, %4)")
                     .arg(change)
                     .arg(position, day(dateDays))
                     .arg(vehicle));
        // The header ID is the key that reminders of every position share. The position name is
        // the third part of their lines, as in "DOP_VYMENY_PNEU/12/L1".
        return change;
    }

    void setSetting(const QString& column, const QString& value)
    {
        // The value is spliced in raw, so text values carry their own quotes ("'F'") and numbers
        // go in bare. Being an update, it changes only the DOP_PARAMETRY row that already exists
        // for CURRENT_USER.
        exec(QStringLiteral("update DOP_PARAMETRY set %1 = %2 where UZIVATEL = CURRENT_USER").arg(column, value));
    }

    // The current user's reminders as "relation/watched key/position" lines, sorted.
    QStringList reminders(const QString& where = QStringLiteral("1 = 1"))
    {
        // The caller's `where` is appended to the select as raw SQL. The default "1 = 1" keeps
        // every row the view returns.
        QStringList lines;
        // The read runs in a transaction of its own, started after the check and committed once
        // the cursor is closed.
        FbTransaction transaction(&db());
        transaction.start();
        FbStatement statement(&db(), &transaction);
        statement.prepare(QStringLiteral("select TABULKA_UDALOSTI, ID, NAZEV_PNEU from DOP_SEL_HLASENI_TERMINU where ") + where);
        auto cursor = statement.openCursor();
        // The relation name and the position are trimmed of padding, and the position part is
        // added only when it is not null. So a tyre row gives "DOP_VYMENY_PNEU/12/L1" and an
        // inspection gives "DOP_STK/5".
        while (cursor->fetchNext())
            lines.append(cursor->value(0).toString().trimmed() + QLatin1Char('/') + cursor->value(1).toString()
                         + (cursor->isNull(2) ? QString() : QLatin1Char('/') + cursor->value(2).toString().trimmed()));
        cursor->close();
        transaction.commit();
        // Sorting makes the comparison independent of the view's row order. The expected lists in
        // the tests are written in sorted order to match.
        lines.sort();
        return lines;
    }

    // The tests use this to tell whether a login opened the reminder list by itself.
    static QList<TdHlaseniTerminuForm*> reminderWindows()
    {
        QList<TdHlaseniTerminuForm*> windows;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // Hidden lists are skipped, so a closed window that still exists is not counted.
            if (auto* list = qobject_cast<TdHlaseniTerminuForm*>(w); list && list->isVisible())
                windows.append(list);
        }
        return windows;
    }

    // The row of a list whose `field` holds `value`; -1 when none does.
    static int rowWhere(TSabCiselnik* list, const QString& field, const QString& value)
    {
        // A linear scan over the loaded records, in which the first trimmed match wins.
        TMyIBDataSet* data = list->IBData();
        for (int row = 0; row < data->recordCount(); ++row) {
            if (data->valueAt(row, data->fieldIndex(field)).toString().trimmed() == value)
                return row;
        }
        return -1;
    }

    // Builds the expected key of a record without a position. Tyre keys get "/L1" and the like
    // appended by the caller.
    QString reminder(const QString& relation, qint64 id) { return relation + QLatin1Char('/') + QString::number(id); }

private slots:
    // Registering once lets menu actions and FormRegistry::open build the application's windows in
    // every test.
    void initTestCase() { registerApplicationForms(); }

    // Each test needs a session to run in and fails straight away if none can be started. cleanup
    // ends the session after each test.
    void init() { QVERIFY(startSession()); }
    void cleanup() { endSession(); }

    // byDriver picks both the owner column and the helper that creates the owner row.
    void datedKinds_data()
    {
        QTest::addColumn<QString>("relation");
        QTest::addColumn<QString>("threshold");
        QTest::addColumn<bool>("byDriver");
        QTest::newRow("STK") << QStringLiteral("DOP_STK") << QStringLiteral("HLASENI_STK_PREDEM") << false;
        QTest::newRow("emissions") << QStringLiteral("DOP_EMISE") << QStringLiteral("HLASENI_EMISE_PREDEM") << false;
        QTest::newRow("guarantee repair") << QStringLiteral("DOP_GO") << QStringLiteral("HLASENI_GO_PREDEM") << false;
        QTest::newRow("medical check") << QStringLiteral("DOP_ZDR_PROHLIDKY") << QStringLiteral("HLASENI_ZDR_PROHLIDKY_PREDEM") << true;
        QTest::newRow("work-safety training") << QStringLiteral("DOP_SKOLENI_BP") << QStringLiteral("HLASENI_SKOLENI_BP_PREDEM") << true;
    }

    // Valid to today+14 with 14 days ahead is due, to today+15 is not; only the latest record of
    // a vehicle or driver counts, so a newer one takes the reminder away at the next check.
    void datedKinds()
    {
        QFETCH(QString, relation);
        QFETCH(QString, threshold);
        QFETCH(bool, byDriver);
        // The threshold for this kind becomes 14 days ahead for the current user.
        setSetting(threshold, QStringLiteral("14"));
        const QString owner = byDriver ? QStringLiteral("ID_RIDICI") : QStringLiteral("ID_VOZIDLA");
        auto addOwner = [&](const QString& name) { return byDriver ? addDriver(name) : addVehicle(name); };
        const qint64 due = addOwner(QStringLiteral("A1"));
        const qint64 notYet = addOwner(QStringLiteral("A2"));
        // Valid to today+14 with a 14-day threshold is exactly on the limit and counts as due.
        const qint64 dueRecord = addDated(relation, owner, due, 14);
        // Valid to today+15 is one day beyond the limit.
        addDated(relation, owner, notYet, 15);
        check();
        QCOMPARE(reminders(), QStringList{reminder(relation, dueRecord)});
        // TYP_TERMINU 'D' marks a reminder by date. The days to TERMIN_VYKONANI (14) follow
        // PLATNOST_DO, and the owner column holds the vehicle or driver ID, not the record's ID.
        QCOMPARE(stored(QStringLiteral("select TYP_TERMINU || '|' || (TERMIN_VYKONANI - current_date) || '|' || %1 from "
                                       "DOP_SEL_HLASENI_TERMINU")
                            .arg(owner))
                     .toString(),
                 QStringLiteral("D|14|%1").arg(due));

        // A newer record valid a year: nothing due any more.
        addDated(relation, owner, due, 365, -1);
        // The record dated yesterday is now the latest, so the due one dated -300 days is no
        // longer watched.
        check();
        QCOMPARE(reminders(), QStringList());
        // An older record added later does not count: the latest by date is still valid.
        addDated(relation, owner, due, 3, -900);
        // This record is dated -900 days, older than both others, so even a validity of 3 days
        // changes nothing.
        check();
        QCOMPARE(reminders(), QStringList());
    }

    // Driver trainings are watched per kind of training: the latest of each kind.
    void trainingsPerKind()
    {
        const qint64 driver = addDriver(QStringLiteral("Novák"));
        // Two kinds of training, so each kind can have a latest record of its own.
        exec(QStringLiteral("insert into DOP_SKOLENI_RIDICU_DRUHY (NAZEV) values ('Profesní')"));
        const qint64 professional = lastId(QStringLiteral("DOP_SKOLENI_RIDICU_DRUHY"));
        exec(QStringLiteral("insert into DOP_SKOLENI_RIDICU_DRUHY (NAZEV) values ('ADR')"));
        const qint64 adr = lastId(QStringLiteral("DOP_SKOLENI_RIDICU_DRUHY"));
        // Returns the training's ID, which is the key its reminder carries.
        auto addTraining = [&](qint64 kind, int validDays, int dateDays) {
            exec(QStringLiteral("insert into DOP_SKOLENI_RIDICU (ID_RIDICI, DATUM, PLATNOST_DO, ID_DRUHY_SKOLENI) values (%1, %2, %3, %4)")
                     .arg(driver)
                     .arg(day(dateDays), day(validDays))
                     .arg(kind));
            return lastId(QStringLiteral("DOP_SKOLENI_RIDICU"));
        };
        // Taken alone, this professional training (valid 5 days) would be due, but the renewal on
        // the next line is newer.
        addTraining(professional, 5, -700);
        addTraining(professional, 400, -10); // renewed
        // The only ADR training is valid 20 days, so it is due under the threshold that this test
        // leaves unchanged.
        const qint64 dueAdr = addTraining(adr, 20, -700);
        check();
        QCOMPARE(reminders(), QStringList{reminder(QStringLiteral("DOP_SKOLENI_RIDICU"), dueAdr)});
        // The reminder text carries the name of the kind of training.
        QVERIFY(stored(QStringLiteral("select TEXT from DOP_SEL_HLASENI_TERMINU")).toString().contains(QStringLiteral("ADR")));
    }

    void tyreLifetime_data()
    {
        QTest::addColumn<int>("threshold");
        QTest::addColumn<bool>("due");
        // 60 000 - 59 700 leaves 300 km. With 500 km ahead, 300 <= 500 makes it due. With 200 km
        // ahead it is not due, as the next row shows.
        QTest::newRow("500 km ahead: 59 700 of 60 000 is due") << 500 << true;
        QTest::newRow("200 km ahead: not yet") << 200 << false;
    }

    // Lifetime 60 000 km from 20 000 km with the odometer at 79 700: 59 700 km driven.
    void tyreLifetime()
    {
        QFETCH(int, threshold);
        QFETCH(bool, due);
        // The km threshold is stored as a bare number.
        setSetting(QStringLiteral("HLASENI_VYMENY_PNEU_KM"), QString::number(threshold));
        const qint64 vehicle = addVehicle(QStringLiteral("1T1"), 79700);
        // The change was made at 20 000 km and has a lifetime of 60 000 km, on a single position
        // L1.
        const qint64 change = addTyreChange(vehicle, 20000, 60000, {QStringLiteral("L1")});
        check();
        if (!due) {
            QCOMPARE(reminders(), QStringList());
            return;
        }
        QCOMPARE(reminders(), QStringList{reminder(QStringLiteral("DOP_VYMENY_PNEU"), change) + QStringLiteral("/L1")});
        // 'K' marks a reminder by kilometres. It stores the lifetime and the km driven, here 79
        // 700 - 20 000 = 59 700.
        QCOMPARE(stored(QStringLiteral("select TYP_TERMINU || '|' || KILOMETRY_ZIVOTNOST || '|' || KILOMETRY_UJETE from "
                                       "DOP_SEL_HLASENI_TERMINU"))
                     .toString(),
                 QStringLiteral("K|60000|59700"));
    }

    // Each position follows its own latest change; the odometer now is the latest odometer
    // setting; a change lacking its odometer or lifetime is not watched.
    void tyresPerPosition()
    {
        // The vehicle's own odometer of 1 000 is not used, because the odometer setting dated
        // yesterday (141 000) is the latest reading.
        const qint64 vehicle = addVehicle(QStringLiteral("1T2"), 1000);
        exec(QStringLiteral("insert into DOP_NASTAVENI_TACHOMETRU (ID_VOZIDLA, DATUM, STAV_TACHOMETRU) values (%1, %2, 141000)")
                 .arg(vehicle)
                 .arg(day(-1)));
        // From 20 000 to 141 000 is 121 000 km driven of 120 000, so each position still following
        // this change is due.
        const qint64 first =
            addTyreChange(vehicle, 20000, 120000, {QStringLiteral("L1"), QStringLiteral("p1"), QStringLiteral("L4L")}, -600);
        // L4L now counts from 130 000: 11 000 km of 120 000, far from due.
        addTyreChange(vehicle, 130000, 120000, {QStringLiteral("L4L")}, -20); // L4L renewed
        // Both of these vehicles have an odometer of 500 000 and would be far over the lifetime if
        // they were watched.
        addTyreChange(addVehicle(QStringLiteral("1T3"), 500000), QVariant(), 1000, {QStringLiteral("L1")}); // no odometer
        addTyreChange(addVehicle(QStringLiteral("1T4"), 500000), 1000, QVariant(), {QStringLiteral("L1")}); // no lifetime
        check();
        const QString tyre = reminder(QStringLiteral("DOP_VYMENY_PNEU"), first);
        // The position inserted as "p1" comes back from the view as "P1".
        QCOMPARE(reminders(), (QStringList{tyre + QStringLiteral("/L1"), tyre + QStringLiteral("/P1")}));
        // Both remaining positions were driven 141 000 - 20 000 = 121 000 km.
        QCOMPARE(stored(QStringLiteral("select min(KILOMETRY_UJETE) from DOP_SEL_HLASENI_TERMINU")).toInt(), 121000);
        // Each position is a reminder of its own, although both watch the same change.
        QCOMPARE(stored(QStringLiteral("select count(distinct ID_HLASENI) from DOP_SEL_HLASENI_TERMINU")).toInt(), 2);
    }

    // A filling with a lifetime in km is watched by km; without one, by the date of the next
    // change; the latest change of each kind counts; one with neither is not watched.
    void fillings()
    {
        exec(QStringLiteral("insert into DOP_DRUHY_NAPLNI (NAZEV_NAPLNE) values ('Motorový olej')"));
        const qint64 oil = lastId(QStringLiteral("DOP_DRUHY_NAPLNI"));
        exec(QStringLiteral("insert into DOP_DRUHY_NAPLNI (NAZEV_NAPLNE) values ('Chladicí kapalina')"));
        const qint64 coolant = lastId(QStringLiteral("DOP_DRUHY_NAPLNI"));
        exec(QStringLiteral("insert into DOP_DRUHY_NAPLNI (NAZEV_NAPLNE) values ('Brzdová kapalina')"));
        const qint64 brakes = lastId(QStringLiteral("DOP_DRUHY_NAPLNI"));
        // 100 000 km is the vehicle odometer that the fillings' km are counted against.
        const qint64 vehicle = addVehicle(QStringLiteral("1N1"), 100000);
        // odometer, lifetime and next are SQL text, so "null" stores SQL null and day(n) stores a
        // date expression.
        auto addFilling = [&](qint64 kind, int dateDays, const QString& odometer, const QString& lifetime, const QString& next) {
            exec(QStringLiteral("insert into DOP_VYMENY_NAPLNI (ID_VOZIDLA, ID_NAPLNE, DATUM_VYMENY, STAV_TACHOMETRU, ZIVOTNOST_KM, "
                                "DALSI_VYMENA_DATUM) values (%1, %2, %3, %4, %5, %6)")
                     .arg(vehicle)
                     .arg(kind)
                     .arg(day(dateDays), odometer, lifetime, next));
            return lastId(QStringLiteral("DOP_VYMENY_NAPLNI"));
        };
        // Taken alone it would be due: 100 000 - 50 000 = 50 000 driven of 30 000.
        addFilling(oil, -400, QStringLiteral("50000"), QStringLiteral("30000"), QStringLiteral("null")); // superseded
        // 100 000 - 70 000 = 30 000 driven of 30 200 leaves 200 km, which is within the 500 km
        // default. The next-change date 900 days out plays no part.
        const qint64 oilDue = addFilling(oil, -100, QStringLiteral("70000"), QStringLiteral("30200"), day(900)); // 30 000 of 30 200
        // There is no km lifetime, so the next change in 10 days decides, and that is within the
        // default days ahead.
        const qint64 coolantDue = addFilling(coolant, -300, QStringLiteral("null"), QStringLiteral("null"), day(10));
        // It has neither a km lifetime nor a next date, so no reminder is expected for it.
        addFilling(brakes, -300, QStringLiteral("null"), QStringLiteral("null"), QStringLiteral("null"));
        check();
        QCOMPARE(reminders(), (QStringList{reminder(QStringLiteral("DOP_VYMENY_NAPLNI"), oilDue),
                                           reminder(QStringLiteral("DOP_VYMENY_NAPLNI"), coolantDue)}));
        // The oil reminder is by km and carries the kind of filling.
        QCOMPARE(stored(QStringLiteral("select TYP_TERMINU || '|' || KILOMETRY_UJETE || '|' || ID_DRUHY_NAPLNI from "
                                       "DOP_SEL_HLASENI_TERMINU where ID = %1")
                            .arg(oilDue))
                     .toString(),
                 QStringLiteral("K|30000|%1").arg(oil));
        // The coolant reminder is by date, 10 days from today.
        QCOMPARE(stored(QStringLiteral("select TYP_TERMINU || '|' || (TERMIN_VYKONANI - current_date) from DOP_SEL_HLASENI_TERMINU "
                                       "where ID = %1")
                            .arg(coolantDue))
                     .toString(),
                 QStringLiteral("D|10"));
        // Fewer days ahead than the next change: by date it is no longer announced.
        setSetting(QStringLiteral("HLASENI_VYMENY_NAPL_PREDEM_DAT"), QStringLiteral("5"));
        // 5 days ahead no longer reaches the coolant's 10 days. The oil reminder by km stays,
        // because this setting only concerns dates.
        check();
        QCOMPARE(reminders(), QStringList{reminder(QStringLiteral("DOP_VYMENY_NAPLNI"), oilDue)});
    }

    // Servicing: the latest record that renewed an item's lifetime; its kilometres count from the
    // odometer at the start of its date; a record that did not renew it changes nothing.
    void servicing()
    {
        // Both items are watched for lifetime ('T').
        exec(QStringLiteral("insert into DOP_SERVIS_POLOZKY (NAZEV, SLEDOVAT_ZIVOTNOST) values ('Rozvody', 'T')"));
        const qint64 belt = lastId(QStringLiteral("DOP_SERVIS_POLOZKY"));
        exec(QStringLiteral("insert into DOP_SERVIS_POLOZKY (NAZEV, SLEDOVAT_ZIVOTNOST) values ('Filtry', 'T')"));
        const qint64 filters = lastId(QStringLiteral("DOP_SERVIS_POLOZKY"));
        // Only this operation renews a lifetime. The inspection on the next insert does not ('F').
        exec(QStringLiteral("insert into DOP_SERVIS_UKONY (NAZEV, OBNOVA_ZIVOTNOSTI) values ('Výměna', 'T')"));
        const qint64 renew = lastId(QStringLiteral("DOP_SERVIS_UKONY"));
        exec(QStringLiteral("insert into DOP_SERVIS_UKONY (NAZEV, OBNOVA_ZIVOTNOSTI) values ('Kontrola', 'F')"));
        const qint64 inspect = lastId(QStringLiteral("DOP_SERVIS_UKONY"));
        const qint64 vehicle = addVehicle(QStringLiteral("1S1"), 0);
        // The odometer read 10 000 before the belt change and reads 109 600 now.
        exec(QStringLiteral("insert into DOP_NASTAVENI_TACHOMETRU (ID_VOZIDLA, DATUM, STAV_TACHOMETRU) values (%1, %2, 10000)")
                 .arg(vehicle)
                 .arg(day(-500)));
        // This later reading is the current odometer, 109 600.
        exec(QStringLiteral("insert into DOP_NASTAVENI_TACHOMETRU (ID_VOZIDLA, DATUM, STAV_TACHOMETRU) values (%1, %2, 109600)")
                 .arg(vehicle)
                 .arg(day(-1)));
        // The record copies OBNOVA_ZIVOTNOSTI from the operation it uses, so records made with
        // `inspect` store 'F'.
        auto addService = [&](qint64 item, qint64 operation, int dateDays, const QString& km, const QString& until) {
            const bool renews = operation == renew;
            exec(QStringLiteral(
                     "insert into DOP_SERVIS_VOZIDEL (ID_VOZIDLA, ID_SERVIS_POLOZKY, ID_SERVIS_UKONY, DATUM, "
                     "SLEDOVAT_ZIVOTNOST, OBNOVA_ZIVOTNOSTI, ZIVOTNOST_KM, ZIVOTNOST_DO) values (%1, %2, %3, %4, 'T', '%5', %6, %7)")
                     .arg(vehicle)
                     .arg(item)
                     .arg(operation)
                     .arg(day(dateDays), renews ? QStringLiteral("T") : QStringLiteral("F"), km, until));
            return lastId(QStringLiteral("DOP_SERVIS_VOZIDEL"));
        };
        // The odometer at the start of the date 400 days ago is the reading from 500 days ago, 10
        // 000. So 109 600 - 10 000 = 99 600 of 100 000 leaves 400 km, which is within 500 km.
        const qint64 beltDue = addService(belt, renew, -400, QStringLiteral("100000"), day(2000)); // 99 600 of 100 000
        // A later inspection does not renew, so the belt still follows the record above.
        addService(belt, inspect, -10, QStringLiteral("null"), QStringLiteral("null"));
        // Its lifetime ran out 5 days ago, but the newer renewal below supersedes it.
        addService(filters, renew, -700, QStringLiteral("null"), day(-5)); // superseded
        // Valid 60 days from today, and the default days ahead do not reach that far.
        const qint64 filtersNow = addService(filters, renew, -30, QStringLiteral("null"), day(60));
        check();
        QCOMPARE(reminders(), QStringList{reminder(QStringLiteral("DOP_SERVIS_VOZIDEL"), beltDue)});
        // The only stored reminder is the belt's, with 99 600 km driven.
        QCOMPARE(stored(QStringLiteral("select KILOMETRY_UJETE from DOP_SEL_HLASENI_TERMINU")).toInt(), 99600);
        // Sixty days ahead, the filters' lifetime to the date is announced too.
        setSetting(QStringLiteral("HLASENI_SERVISU_PREDEM_DAT"), QStringLiteral("60"));
        // A threshold of exactly 60 days reaches a lifetime ending at today+60.
        check();
        QCOMPARE(reminders(), (QStringList{reminder(QStringLiteral("DOP_SERVIS_VOZIDEL"), beltDue),
                                           reminder(QStringLiteral("DOP_SERVIS_VOZIDEL"), filtersNow)}));
    }

    // Kinds watched by both kilometres and date: a record is due when either rule is; the km
    // reminder wins when both are. The odometer read 10 000 at T-100 and 20 000 at T-1; the record
    // is dated T-90 at 10 000 km, so 10 000 km are driven (500 km and 30 days ahead by default).
    void kmOrDate_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("lifetimeKm");
        QTest::addColumn<int>("dateDays");
        QTest::addColumn<QString>("expected"); // TYP_TERMINU|KILOMETRY_UJETE|days to TERMIN_VYKONANI, empty: none
        // The same four cases are run for fillings and for servicing, and the row names are
        // prefixed with the relation name.
        for (const QString kind : {QStringLiteral("DOP_VYMENY_NAPLNI"), QStringLiteral("DOP_SERVIS_VOZIDEL")}) {
            const QByteArray k = kind.toLatin1();
            // Lifetime 10 200 less 10 000 driven leaves 200 km, which is due by km. The date 900
            // days out is not due.
            QTest::newRow(QByteArray(k + " km only").constData()) << kind << 10200 << 900 << QStringLiteral("K|10000|");
            // 20 000 km are left, so it is not due by km. 25 days is within 30, so it is due by
            // date, and KILOMETRY_UJETE is empty.
            QTest::newRow(QByteArray(k + " date only").constData()) << kind << 30000 << 25 << QStringLiteral("D||25");
            // Both rules apply, and only one reminder, by km, is expected.
            QTest::newRow(QByteArray(k + " both").constData()) << kind << 10200 << 25 << QStringLiteral("K|10000|");
            // 20 000 km and 900 days are both out of reach, so nothing is stored.
            QTest::newRow(QByteArray(k + " neither").constData()) << kind << 30000 << 900 << QString();
        }
    }

    void kmOrDate()
    {
        QFETCH(QString, kind);
        QFETCH(int, lifetimeKm);
        QFETCH(int, dateDays);
        QFETCH(QString, expected);
        const qint64 vehicle = addVehicle(QStringLiteral("2K2"), 0);
        // Two odometer readings: 10 000 at T-100, which the record dated T-90 starts from, and 20
        // 000 at T-1, which is the current reading.
        for (const auto& [days, km] : {std::pair{-100, 10000}, std::pair{-1, 20000}})
            exec(QStringLiteral("insert into DOP_NASTAVENI_TACHOMETRU (ID_VOZIDLA, DATUM, STAV_TACHOMETRU) values (%1, %2, %3)")
                     .arg(vehicle)
                     .arg(day(days))
                     .arg(km));
        // The filling carries its odometer of 10 000 itself. The servicing record has none and
        // takes the reading at its date.
        if (kind == QLatin1String("DOP_VYMENY_NAPLNI")) {
            exec(QStringLiteral("insert into DOP_DRUHY_NAPLNI (NAZEV_NAPLNE) values ('Motorový olej')"));
            exec(QStringLiteral("insert into DOP_VYMENY_NAPLNI (ID_VOZIDLA, ID_NAPLNE, DATUM_VYMENY, STAV_TACHOMETRU, ZIVOTNOST_KM, "
                                "DALSI_VYMENA_DATUM) values (%1, %2, %3, 10000, %4, %5)")
                     .arg(vehicle)
                     .arg(lastId(QStringLiteral("DOP_DRUHY_NAPLNI")))
                     .arg(day(-90))
                     .arg(lifetimeKm)
                     .arg(day(dateDays)));
        } else {
            exec(QStringLiteral("insert into DOP_SERVIS_POLOZKY (NAZEV, SLEDOVAT_ZIVOTNOST) values ('Rozvody', 'T')"));
            const qint64 item = lastId(QStringLiteral("DOP_SERVIS_POLOZKY"));
            exec(QStringLiteral("insert into DOP_SERVIS_UKONY (NAZEV, OBNOVA_ZIVOTNOSTI) values ('Výměna', 'T')"));
            exec(QStringLiteral(
                     "insert into DOP_SERVIS_VOZIDEL (ID_VOZIDLA, ID_SERVIS_POLOZKY, ID_SERVIS_UKONY, DATUM, "
                     "SLEDOVAT_ZIVOTNOST, OBNOVA_ZIVOTNOSTI, ZIVOTNOST_KM, ZIVOTNOST_DO) values (%1, %2, %3, %4, 'T', 'T', %5, %6)")
                     .arg(vehicle)
                     .arg(item)
                     .arg(lastId(QStringLiteral("DOP_SERVIS_UKONY")))
                     .arg(day(-90))
                     .arg(lifetimeKm)
                     .arg(day(dateDays)));
        }
        // Both branches insert the watched record last, so the last ID of `kind` is its key.
        const qint64 record = lastId(kind);
        check();
        if (expected.isEmpty()) {
            QCOMPARE(reminders(), QStringList());
            return;
        }
        QCOMPARE(reminders(), QStringList{reminder(kind, record)});
        // coalesce turns the field that does not apply into an empty string, so the result has the
        // shape "K|10000|" or "D||25".
        QCOMPARE(stored(QStringLiteral("select TYP_TERMINU || '|' || coalesce(KILOMETRY_UJETE, '') || '|' || "
                                       "coalesce(TERMIN_VYKONANI - current_date, '') from DOP_SEL_HLASENI_TERMINU"))
                     .toString(),
                 expected);
    }

    // A reminder still due keeps the day it was announced and its postponement through the next
    // checks; postponing one tyre position leaves the other pending.
    void postponementIsKept()
    {
        // 79 700 against a change at 20 000 is 59 700 of 60 000, which leaves 300 km. Both
        // positions are due under the 500 km default.
        const qint64 vehicle = addVehicle(QStringLiteral("1P1"), 79700);
        addTyreChange(vehicle, 20000, 60000, {QStringLiteral("L1"), QStringLiteral("P1")});
        check();
        // The announcement date of every stored reminder is set 3 days back, to see whether the
        // next check keeps it or resets it.
        exec(QStringLiteral("update DOP_HLASENI_TERMINU set DATUM_HLASENI = %1").arg(day(-3)));
        // Only the L1 reminder is postponed, to tomorrow.
        exec(QStringLiteral("update DOP_HLASENI_TERMINU set DATUM_ODLOZENI_HLASENI = %1 where ID_HLASENI = (select ID_HLASENI from "
                            "DOP_HLASENI_TERMINU where NAZEV_PNEU = 'L1')")
                 .arg(day(1)));
        // More driven since: the values follow, the dates stay.
        exec(QStringLiteral("update DOP_VOZIDLA set STAV_TACHOMETRU = 79900 where ID = %1").arg(vehicle));
        // 200 km more gives 59 900 driven.
        check();
        // Both rows took the new km and kept the date set 3 days back.
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_SEL_HLASENI_TERMINU where KILOMETRY_UJETE = 59900 and "
                                       "DATUM_HLASENI = %1")
                            .arg(day(-3)))
                     .toInt(),
                 2);
        // The postponement of L1 survived the check, and no other row got one.
        QCOMPARE(stored(QStringLiteral("select NAZEV_PNEU from DOP_SEL_HLASENI_TERMINU where DATUM_ODLOZENI_HLASENI = %1").arg(day(1)))
                     .toString()
                     .trimmed(),
                 QStringLiteral("L1"));
        // Rows postponed to a future date are filtered out, so only P1 is left.
        QStringList pending = reminders(QStringLiteral("(DATUM_ODLOZENI_HLASENI is NULL) OR (DATUM_ODLOZENI_HLASENI<=CURRENT_DATE)"));
        QCOMPARE(pending.size(), 1);
        QVERIFY(pending.first().endsWith(QStringLiteral("/P1")));
    }

    // "nehlásit vůbec." switches a kind off: its reminders go at the next check; vehicles and
    // drivers out of service are not watched.
    void switchedOffAndInactive()
    {
        // This vehicle is active, and its STK and emissions are both valid for 1 day only.
        const qint64 vehicle = addVehicle(QStringLiteral("1X1"));
        addDated(QStringLiteral("DOP_STK"), QStringLiteral("ID_VOZIDLA"), vehicle, 1);
        const qint64 emise = addDated(QStringLiteral("DOP_EMISE"), QStringLiteral("ID_VOZIDLA"), vehicle, 1);
        const qint64 retired = addVehicle(QStringLiteral("1X2"));
        // FLAGDEL 'T' takes this vehicle out of the check.
        exec(QStringLiteral("update DOP_VOZIDLA set FLAGDEL = 'T' where ID = %1").arg(retired));
        addDated(QStringLiteral("DOP_STK"), QStringLiteral("ID_VOZIDLA"), retired, 1);
        const qint64 gone = addVehicle(QStringLiteral("1X3"));
        // VYRAZENO yesterday takes this vehicle out of the check.
        exec(QStringLiteral("update DOP_VOZIDLA set VYRAZENO = %1 where ID = %2").arg(day(-1)).arg(gone));
        addDated(QStringLiteral("DOP_STK"), QStringLiteral("ID_VOZIDLA"), gone, 1);
        const qint64 left = addDriver(QStringLiteral("Odešel"));
        // DAT_ODCHODU yesterday takes this driver out of the check.
        exec(QStringLiteral("update DOP_RIDICI set DAT_ODCHODU = %1 where ID = %2").arg(day(-1)).arg(left));
        addDated(QStringLiteral("DOP_ZDR_PROHLIDKY"), QStringLiteral("ID_RIDICI"), left, 1);
        check();
        // Only the STK and emissions of 1X1 are stored.
        QCOMPARE(reminders().size(), 2);
        // The quotes are needed because setSetting splices the value raw.
        setSetting(QStringLiteral("HLASIT_STK"), QStringLiteral("'F'"));
        check();
        QCOMPARE(reminders(), QStringList{reminder(QStringLiteral("DOP_EMISE"), emise)});
    }

    // The status icon: by date overdue only after the due day; by km once more was driven than
    // the lifetime.
    void status_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("dueDays");
        QTest::addColumn<QVariant>("lifetime");
        QTest::addColumn<QVariant>("driven");
        QTest::addColumn<int>("status");
        const QVariant none;
        // A due day of yesterday is overdue, while today is still only due soon.
        QTest::newRow("date yesterday") << "D" << -1 << none << none << int(ReminderStatus::Overdue);
        QTest::newRow("date today") << "D" << 0 << none << none << int(ReminderStatus::DueSoon);
        // For 'K' the due date plays no part: 121 000 > 120 000 is overdue, and 120 000 equal to
        // the lifetime is due soon.
        QTest::newRow("121 000 of 120 000 km") << "K" << 0 << QVariant(120000) << QVariant(121000) << int(ReminderStatus::Overdue);
        QTest::newRow("120 000 of 120 000 km") << "K" << 0 << QVariant(120000) << QVariant(120000) << int(ReminderStatus::DueSoon);
        // An empty kind gives None even with a due date in the past.
        QTest::newRow("unknown kind") << "" << -5 << none << none << int(ReminderStatus::None);
    }

    void status()
    {
        QFETCH(QString, kind);
        QFETCH(int, dueDays);
        QFETCH(QVariant, lifetime);
        QFETCH(QVariant, driven);
        QFETCH(int, status);
        const QDate today = QDate::currentDate();
        // Today is passed explicitly, and the enum is compared as an int to match the data column.
        QCOMPARE(int(reminderStatus(kind, today.addDays(dueDays), lifetime, driven, today)), status);
    }

    // Two workstations of the same user run the check at once: the second waits for the first to
    // commit and both finish, with every reminder stored once.
    void twoConnectionsAtOnce()
    {
        // 40 vehicles, each with an STK valid 3 days and two tyre positions at 59 700 of 60 000,
        // give 3 reminders each, 120 in all.
        for (int i = 0; i < 40; ++i) {
            const qint64 vehicle = addVehicle(QStringLiteral("2C%1").arg(i), 79700);
            addDated(QStringLiteral("DOP_STK"), QStringLiteral("ID_VOZIDLA"), vehicle, 3);
            addTyreChange(vehicle, 20000, 60000, {QStringLiteral("L1"), QStringLiteral("P1")});
        }
        // Both connections use the test session's parameters, so both run as the same user.
        const FbConnectParams params = db().params();
        FbDatabase first;
        first.connect(params);
        FbDatabase second;
        second.connect(params);

        // The first holds the check open; the second starts meanwhile and must wait for it.
        FbTransaction held(&first);
        // The held transaction runs the check's procedure and stays uncommitted until the wait
        // below is over.
        held.start();
        FbStatement running(&first, &held);
        running.prepare(QStringLiteral("Execute procedure DOP_KONTROLA_ALL"));
        running.execute();
        // runDeadlineCheck writes its number of attempts here, and more than one shows that the
        // second check had to retry.
        int attempts = 0;
        QString failure;
        // An FbError is caught inside the thread and kept as text, so that the test thread can
        // compare it after join().
        std::thread other([&] {
            try {
                runDeadlineCheck(second, &attempts);
            } catch (const FbError& e) {
                failure = e.text();
            }
        });
        // The 300 ms give the second check time to start and run into the first one before the
        // commit releases it.
        QTest::qWait(300);
        held.commit();
        other.join();
        QCOMPARE(failure, QString());
        QVERIFY2(attempts > 1, "the second check did not meet the first one");

        // Both free-running, several times over.
        QString failures;
        // Each thread runs five checks on its own connection and stops at the first FbError.
        auto loop = [&failures](FbDatabase* database) {
            try {
                for (int i = 0; i < 5; ++i)
                    runDeadlineCheck(*database);
            } catch (const FbError& e) {
                failures += e.text();
            }
        };
        // Every stored row is marked with 'x', and the count of 0 afterwards shows that the checks
        // rewrote each row.
        exec(QStringLiteral("update DOP_HLASENI_TERMINU set TEXT = 'x'")); // every row is written again
        std::thread a(loop, &first);
        std::thread b(loop, &second);
        a.join();
        b.join();
        QCOMPARE(failures, QString());
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_HLASENI_TERMINU")).toInt(), 120);
        // No relation, ID and position appears in more than one stored row.
        QCOMPARE(stored(QStringLiteral("select count(*) from (select TABULKA_UDALOSTI, ID, NAZEV_PNEU from DOP_HLASENI_TERMINU "
                                       "group by 1, 2, 3 having count(*) > 1)"))
                     .toInt(),
                 0);
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_HLASENI_TERMINU where TEXT = 'x'")).toInt(), 0);
        // Both extra connections are closed before the test ends.
        first.disconnect();
        second.disconnect();
    }

    // --- the windows -------------------------------------------------------------------------------

    // Nothing due: no window after the login, and "Aktuální" still opens the empty list.
    void nothingDueOpensNothing()
    {
        // The session that init started had nothing due, so no list was shown.
        QVERIFY(reminderWindows().isEmpty());
        // The list is opened through the menu action named here, as a user would open it.
        auto* list = m_session->openFromMenu<TdHlaseniTerminuForm>(QStringLiteral("actTerminyAktualni"));
        QVERIFY(list);
        QCOMPARE(list->windowTitle(), QStringLiteral("Hlášení termínů"));
        QVERIFY(list->IBData()->isOpen());
        QCOMPARE(list->IBData()->recordCount(), 0);
        // Refreshing the list checks first.
        addDated(QStringLiteral("DOP_STK"), QStringLiteral("ID_VOZIDLA"), addVehicle(QStringLiteral("3R1")), 2);
        // The STK is valid 2 days, which is within the default 30 days. It appears only after the
        // refresh, because the refresh runs the check before it reloads.
        list->action(TSabCiselnik::ListAction::Refresh)->trigger();
        // settle() lets the queued events of the refresh run before the count is read.
        settle();
        QCOMPARE(list->IBData()->recordCount(), 1);
    }

    // Every user has reminders of his own, under his own settings: another user's check neither
    // sees nor removes them, and he cannot postpone them.
    void eachUserHisOwn()
    {
        const qint64 vehicle = addVehicle(QStringLiteral("5U1"));
        addDated(QStringLiteral("DOP_STK"), QStringLiteral("ID_VOZIDLA"), vehicle, 20);
        // Valid 20 days with a 10-day threshold means nothing is due for the current user.
        setSetting(QStringLiteral("HLASENI_STK_PREDEM"), QStringLiteral("10"));
        check();
        QCOMPARE(reminders(), QStringList());

        FbDatabase eva;
        // EVA is a second user on the same database file.
        eva.connect(test::embeddedParams(db().params().database, QStringLiteral("EVA")));
        // EVA's check uses her own settings, and 20 days falls within the default 30.
        runDeadlineCheck(eva); // without a parameter record: 30 days ahead
        // EVA's view shows her reminder, while the current user's view stays empty.
        QCOMPARE(eva.selectValue(QStringLiteral("select count(*) from DOP_SEL_HLASENI_TERMINU")).toInt(), 1);
        QCOMPARE(reminders(), QStringList());
        setSetting(QStringLiteral("HLASENI_STK_PREDEM"), QStringLiteral("30"));
        check();
        // Both checks stored a reminder of the same STK, one row for each user.
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_HLASENI_TERMINU")).toInt(), 2);
        runDeadlineCheck(eva);
        // EVA's second check leaves the other user's reminder in place.
        QCOMPARE(reminders().size(), 1);
        // The update of a row owned by SYSDBA must raise an FbError, and its text must contain
        // "jiného uživatele".
        try {
            eva.executeImmediate(QStringLiteral("update DOP_HLASENI_TERMINU set DATUM_ODLOZENI_HLASENI = current_date + 5 where "
                                                "UZIVATEL = 'SYSDBA'"));
            QFAIL("another user's reminder was postponed");
        } catch (const FbError& e) {
            QVERIFY2(e.text().contains(QStringLiteral("jiného uživatele")), qPrintable(e.text()));
        }
        // Her own, by the key her list shows.
        eva.executeImmediate(QStringLiteral("update DOP_HLASENI_TERMINU set DATUM_ODLOZENI_HLASENI = current_date + 5 where ID_HLASENI = "
                                            "(select ID_HLASENI from DOP_SEL_HLASENI_TERMINU)"));
        // The only postponed row is EVA's.
        QCOMPARE(stored(QStringLiteral("select UZIVATEL from DOP_HLASENI_TERMINU where DATUM_ODLOZENI_HLASENI is not null")).toString(),
                 QStringLiteral("EVA"));
        eva.disconnect();
    }

    // A database with due events shows the list after the login. "Odložit na kdy" stored from
    // the list postpones exactly that reminder (here one of two tyre positions of one change):
    // "Aktuální" no longer shows it, "Aktuální včetně odložených" does.
    void postponingFromTheList()
    {
        // The temporary directory holds a separate database file, prepared before the login.
        QTemporaryDir dir;
        const QString path = test::freshDatabase(dir.path());
        {
            // The inner scope closes this connection before the session logs in to the same file.
            FbDatabase prepared;
            prepared.connect(test::embeddedParams(path));
            // An odometer of 141 000 against a tyre change at 20 000 with a lifetime of 120 000
            // gives 121 000 km driven.
            prepared.executeImmediate(QStringLiteral("insert into DOP_VOZIDLA (ID_FIRMY, ID_STREDISKA, SPZ, STAV_TACHOMETRU) values "
                                                     "(1, 1, '3P1', 141000)"));
            prepared.executeImmediate(QStringLiteral("insert into DOP_VYMENY_PNEU (ID_VOZIDLA, DATUM_VYMENY, STAV_TACHOMETRU, "
                                                     "ZIVOTNOST_PREDPOKLADANA) values ((select max(ID) from DOP_VOZIDLA), current_date - "
                                                     "100, 20000, 120000)"));
            // Two positions of the one change, so one of them can be postponed alone.
            for (const char* position : {"L1", "P1"})
                prepared.executeImmediate(QStringLiteral("insert into DOP_VYMENY_PNEU_DET (ID_VYMENY_PNEU, NAZEV_PNEU) values ((select "
                                                         "max(ID) from DOP_VYMENY_PNEU), '%1')")
                                              .arg(QString::fromLatin1(position)));
            // The STK is valid to today, which is due but not overdue.
            prepared.executeImmediate(QStringLiteral("insert into DOP_STK (ID_VOZIDLA, DATUM, PLATNOST_DO) values ((select max(ID) from "
                                                     "DOP_VOZIDLA), current_date - 365, current_date)"));
            prepared.disconnect();
        }
        LoginValues login;
        // The session logs in to the prepared file instead of the default database.
        login.databasePath = path;
        QVERIFY(startSession(login));
        // The due events made the login open exactly one reminder list.
        QCOMPARE(reminderWindows().size(), 1);
        TdHlaseniTerminuForm* list = reminderWindows().constFirst();
        // Three rows: the L1 tyre, the P1 tyre and the STK.
        QCOMPARE(list->IBData()->recordCount(), 3);

        // 121 000 km driven of 120 000 is overdue; an inspection valid to today is due soon.
        const int tyreL1 = rowWhere(list, QStringLiteral("NAZEV_PNEU"), QStringLiteral("L1"));
        // 121 000 of 120 000 km is more than the lifetime.
        QCOMPARE(list->rowStatus(tyreL1), ReminderStatus::Overdue);
        QCOMPARE(list->rowStatus(rowWhere(list, QStringLiteral("TABULKA_UDALOSTI"), QStringLiteral("DOP_STK"))), ReminderStatus::DueSoon);

        const QDate tomorrow = QDate::currentDate().addDays(1);
        // The grid's current row and the dataset's record are both set to L1, so the edit and the
        // save apply to that row.
        setGridCurrentRow(list->Grid(), tyreL1);
        list->IBData()->setRecNo(tyreL1);
        list->IBData()->edit();
        list->IBData()->setValue(QStringLiteral("DATUM_ODLOZENI_HLASENI"), tomorrow);
        // UlozitZaznam returns true only when the save succeeded.
        QVERIFY(list->UlozitZaznam());
        settle();
        // Only the L1 reminder carries the date, and P1 of the same change does not.
        QCOMPARE(stored(QStringLiteral("select NAZEV_PNEU from DOP_HLASENI_TERMINU where DATUM_ODLOZENI_HLASENI is not null")).toString(),
                 QStringLiteral("L1"));
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_HLASENI_TERMINU where DATUM_ODLOZENI_HLASENI is not null")).toInt(), 1);
        // The row shown stays the one postponed.
        QCOMPARE(list->IBData()->valueAt(tyreL1, list->IBData()->fieldIndex(QStringLiteral("NAZEV_PNEU"))).toString().trimmed(),
                 QStringLiteral("L1"));

        // A new "Aktuální" list leaves out L1, which is postponed to tomorrow.
        auto* current = m_session->openFromMenu<TdHlaseniTerminuForm>(QStringLiteral("actTerminyAktualni"));
        QVERIFY(current);
        QCOMPARE(current->IBData()->recordCount(), 2);
        QCOMPARE(rowWhere(current, QStringLiteral("NAZEV_PNEU"), QStringLiteral("L1")), -1);
        QVERIFY(rowWhere(current, QStringLiteral("NAZEV_PNEU"), QStringLiteral("P1")) >= 0);
        // This action opens the list that includes postponed reminders.
        auto* all = m_session->openFromMenu<TdHlaseniTerminuForm>(QStringLiteral("actTerminyVse"));
        QVERIFY(all);
        QCOMPARE(all->windowTitle(), QStringLiteral("Hlášení termínů (včetně odložených)"));
        // All three reminders show, including the postponed L1.
        QCOMPARE(all->IBData()->recordCount(), 3);
    }

    // A double click on a medical check's reminder opens "Zdravotní prohlídky" of that driver
    // only, on the watched check.
    void doubleClickOpensTheRecord()
    {
        const qint64 driver = addDriver(QStringLiteral("Dvořák"));
        // This record is valid 400 days, but it is dated -800, which is older than the next
        // record.
        addDated(QStringLiteral("DOP_ZDR_PROHLIDKY"), QStringLiteral("ID_RIDICI"), driver, 400, -800);
        // It is dated -700, so it is the driver's latest check, and it is valid only 5 days.
        const qint64 watched = addDated(QStringLiteral("DOP_ZDR_PROHLIDKY"), QStringLiteral("ID_RIDICI"), driver, 5, -700);
        // The other driver's check is valid 400 days and is not due.
        addDated(QStringLiteral("DOP_ZDR_PROHLIDKY"), QStringLiteral("ID_RIDICI"), addDriver(QStringLiteral("Jiný")), 400);
        auto* list = m_session->openFromMenu<TdHlaseniTerminuForm>(QStringLiteral("actTerminyAktualni"));
        QVERIFY(list);
        // Only the watched check is listed.
        QCOMPARE(list->IBData()->recordCount(), 1);
        QTreeView* view = dataGrid(list->Grid())->view();
        const QModelIndex cell = view->model()->index(0, 0);
        view->scrollTo(cell);
        const QPoint at = view->visualRect(cell).center();
        // The single click selects the row before the double click opens it.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        settle();
        TdZdravotniProhlidkyForm* checks = nullptr;
        // The last visible window of that type found is the one checked.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* form = qobject_cast<TdZdravotniProhlidkyForm*>(w); form && form->isVisible())
                checks = form;
        }
        QVERIFY(checks);
        QCOMPARE(checks->windowTitle(), QStringLiteral("Zdravotní prohlídky - Dvořák Jan"));
        // Only the driver's two checks are loaded, not the other driver's check.
        QCOMPARE(checks->IBData()->recordCount(), 2);
        const int row = gridCurrentRow(checks->Grid());
        // The record window is placed on the check that the reminder watches.
        QCOMPARE(checks->IBData()->valueAt(row, checks->IBData()->fieldIndex(QStringLiteral("ID"))).toLongLong(), watched);
    }

    // The settings window stores the user's thresholds and switches: "nehlásit vůbec." stores 'F'
    // and the kind is no longer announced; a threshold left empty is refused and nothing stored.
    void settingsWindow()
    {
        const qint64 vehicle = addVehicle(QStringLiteral("4S1"));
        // Both records are valid 10 days, so both are due under the default 30.
        addDated(QStringLiteral("DOP_STK"), QStringLiteral("ID_VOZIDLA"), vehicle, 10);
        const qint64 emise = addDated(QStringLiteral("DOP_EMISE"), QStringLiteral("ID_VOZIDLA"), vehicle, 10);
        auto* settings = m_session->openFromMenu<TdNastaveniTerminuForm>(QStringLiteral("actTerminyNastaveni"));
        QVERIFY(settings);
        auto* stkDays = settings->findChild<QLineEdit*>(QStringLiteral("edHLASENI_STK_PREDEM"));
        QVERIFY(stkDays);
        // The field starts at the default of 30.
        QCOMPARE(stkDays->text(), QStringLiteral("30"));

        // Opened again, the one window comes to the front with what was typed into it.
        test::typeText(stkDays, QStringLiteral("5"));
        // The window is minimized before being opened again, so the test can see it restored.
        settings->showMinimized();
        QObject* again = FormRegistry::open(QStringLiteral("TdNastaveniTerminuForm"));
        settle();
        // The registry returns the window that is already open, not a new one.
        QCOMPARE(again, settings);
        QVERIFY(settings->isVisible() && !settings->isMinimized());
        // "305" is the "30" that was loaded with the typed "5" appended, kept because the same
        // window came back.
        QCOMPARE(stkDays->text(), QStringLiteral("305"));
        int open = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            open += qobject_cast<TdNastaveniTerminuForm*>(w) && w->isVisible() ? 1 : 0;
        // Exactly one visible settings window exists.
        QCOMPARE(open, 1);
        stkDays->clear();
        test::typeText(stkDays, QStringLiteral("30"));

        auto* emiseDays = settings->findChild<QLineEdit*>(QStringLiteral("edHLASENI_EMISE_PREDEM"));
        emiseDays->clear();
        // Zapsat returns false when an input is refused.
        QVERIFY(!settings->Zapsat());
        QVERIFY(m_dialogs->showed(QStringLiteral("Počet dní musí být zadán")));
        // The focus goes to the empty field, unless the window is not the active one.
        QVERIFY(emiseDays->hasFocus() || !settings->isActiveWindow());

        test::typeText(emiseDays, QStringLiteral("12"));
        // Checking cbHLASIT_STK is what disables the STK days field.
        settings->findChild<QCheckBox*>(QStringLiteral("cbHLASIT_STK"))->setChecked(true);
        QVERIFY(!stkDays->isEnabled());
        // The button is clicked, which saves the settings as Zapsat would.
        QTest::mouseClick(settings->findChild<QPushButton*>(QStringLiteral("BtnZapsat")), Qt::LeftButton);
        settle();
        // The STK switch is stored as 'F', the emissions threshold as 12, and the emissions switch
        // stays 'T'.
        QCOMPARE(stored(QStringLiteral("select HLASIT_STK || '|' || HLASENI_EMISE_PREDEM || '|' || HLASIT_EMISE from DOP_PARAMETRY "
                                       "where UZIVATEL = CURRENT_USER"))
                     .toString(),
                 QStringLiteral("F|12|T"));
        check();
        // With STK switched off, only the emissions reminder is left.
        QCOMPARE(reminders(), QStringList{reminder(QStringLiteral("DOP_EMISE"), emise)});
    }
};

// The generated moc file included below is needed because TstReminders declares Q_OBJECT inside
// this .cpp file.
KVORO_GUI_TEST_MAIN(TstReminders)
#include "tst_reminders.moc"
