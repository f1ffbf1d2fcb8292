/*
 * Exercises the tyre-change and filling-change editors end to end: each test inserts its vehicles
 * and related rows with direct SQL, opens an editor through the test kit, drives its widgets,
 * saves through Zapsat and then reads the stored rows back with SQL. A session is started before
 * and ended after every test, so rows made in one test are not relied on by another. The private
 * helpers build fixtures (vehicles, stored changes), open editors and settle the event loop after
 * each choice, so that the editor's reactions to a vehicle, date or currency have run before
 * anything is compared.
 */
#include "app/AppForms.h"
#include "fleet/TdVymenyNaplniEditForm.h"
#include "fleet/TdVymenyPneuEditForm.h"
#include "fleet/TyrePositions.h"
#include "framework/core/Messages.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/routines/Lookups.h"
#include "tests/support/EditorTestKit.h"

#include "framework/routines/ValueEdits.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

using namespace kvoro;

// Tyre changes and filling changes driven through their editors over a database restored from
// the shipped backup.
class TstTyres : public QObject, protected test::EditorTestKit
{
    Q_OBJECT

private:
    // Inserts a vehicle for company 1 and centre 1; an empty layout is written as SQL null rather
    // than an empty string, which is what the "no layout" case relies on. The new id is taken back
    // through lastId on DOP_VOZIDLA.
    qint64 addVehicle(const QString& plate, const QString& layout, int odometer = 0)
    {
        // Both values go through one arg call, so %1 takes the plate and %2 the already quoted
        // layout or the bare word null.
        db().executeImmediate(QStringLiteral("insert into DOP_VOZIDLA (ID_FIRMY, ID_STREDISKA, SPZ, TYP_NAPRAV, STAV_TACHOMETRU) values "
                                             "(1, 1, '%1', %2, %3)")
                                  .arg(plate, layout.isEmpty() ? QStringLiteral("null") : QLatin1Char('\'') + layout + QLatin1Char('\''))
                                  .arg(odometer));
        return lastId(QStringLiteral("DOP_VOZIDLA"));
    }

    // A stored tyre change with its positions, as written by another workstation.
    qint64 addTyreChange(qint64 vehicle, const QStringList& positions)
    {
        // The header row comes first because each detail row needs its id in ID_VYMENY_PNEU.
        db().executeImmediate(
            QStringLiteral("insert into DOP_VYMENY_PNEU (ID_VOZIDLA, DATUM_VYMENY) values (%1, '2025-03-01')").arg(vehicle));
        const qint64 change = lastId(QStringLiteral("DOP_VYMENY_PNEU"));
        // Codes are written exactly as passed, so a lowercase code such as "p1" stays lowercase in
        // the table.
        for (const QString& code : positions)
            db().executeImmediate(QStringLiteral("insert into DOP_VYMENY_PNEU_DET (ID_VYMENY_PNEU, NAZEV_PNEU, DATUM_VYMENY, ID_VOZIDLA) "
                                                 "values (%1, '%2', '2025-03-01', %3)")
                                      .arg(change)
                                      .arg(code)
                                      .arg(vehicle));
        return change;
    }

    // Reads the detail codes of one change in its own transaction, ordered by code so that the
    // comparisons do not depend on insert order; trimming drops any padding the column returns.
    QStringList storedPositions(qint64 change)
    {
        QStringList codes;
        FbTransaction transaction(&db());
        transaction.start();
        FbStatement statement(&db(), &transaction);
        statement.prepare(
            QStringLiteral("select NAZEV_PNEU from DOP_VYMENY_PNEU_DET where ID_VYMENY_PNEU = %1 order by NAZEV_PNEU").arg(change));
        auto cursor = statement.openCursor();
        while (cursor->fetchNext())
            codes << cursor->value(0).toString().trimmed();
        // The cursor is closed before the commit that ends the transaction it reads in.
        cursor->close();
        transaction.commit();
        return codes;
    }

    // Every editor is deleted when closed, and each is given DOP_VYMENY_PNEU_CHANGE as its update
    // message, including the filling editor, before the kit shows it in the given mode.
    template <typename Editor>
    Editor* openEditor(EditMode mode, qint64 id = -1)
    {
        auto* editor = new Editor;
        editor->setAttribute(Qt::WA_DeleteOnClose);
        editor->ZpravaAktualizace = DOP_VYMENY_PNEU_CHANGE;
        return show(editor, mode, id);
    }

    // Picks the key and lets the editor react to the choice.
    static void choose(QComboBox* box, qint64 key)
    {
        // Calls the kit's own choose; this static member hides it, so the qualified name is needed
        // to avoid calling itself.
        EditorTestKit::choose(box, key);
        // Settling lets the editor's handlers for the new choice finish before the test reads any
        // field.
        settle();
    }

    void showTyres(TdVymenyPneuEditForm* editor)
    {
        // The tyre page must be current before shownPositions is compared, and settle lets the
        // page fill its diagram.
        editor->pages()->setCurrentWidget(editor->pagePneu());
        settle();
    }

    // Reports the ticked boxes in the order of allTyrePositions, not in the order they were
    // ticked, and looks at every box whether or not it is shown for the current layout.
    static QStringList ticked(TdVymenyPneuEditForm* editor)
    {
        QStringList codes;
        for (const QString& code : allTyrePositions()) {
            if (editor->positionBox(code)->isChecked())
                codes << code;
        }
        return codes;
    }

private slots:
    // Forms are registered once for the whole run, before any editor is created.
    void initTestCase() { registerApplicationForms(); }

    // A failed session start fails the test before it touches the database.
    void init() { QVERIFY(startSession()); }
    void cleanup() { endSession(); }

    // An empty message means the test expects no dialog at all; a non-empty one must have been
    // shown.
    void diagramOffersTheLayoutsPositions_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("positions");
        QTest::addColumn<QString>("message");
        QTest::newRow("M2: front wheels and four rear twins")
            << QStringLiteral("M2") << QStringList{"L1", "P1", "L4L", "L4P", "P4L", "P4P"} << QString();
        QTest::newRow("P1: single trailer wheels") << QStringLiteral("P1") << QStringList{"L3L", "P3P", "L4L", "P4P"} << QString();
        // With no layout no positions are offered, and the message is the only outcome checked
        // besides the empty list.
        QTest::newRow("no layout") << QString() << QStringList() << QStringLiteral("U vozidla není zadán typ náprav.");
    }

    // The second page shows the positions of the chosen vehicle's layout, and says so when the
    // vehicle has none.
    void diagramOffersTheLayoutsPositions()
    {
        QFETCH(QString, layout);
        QFETCH(QStringList, positions);
        QFETCH(QString, message);
        const qint64 vehicle = addVehicle(QStringLiteral("1T00001"), layout);
        // A second vehicle with another layout is present, so the positions compared must come
        // from the chosen vehicle and not from whichever one is listed first.
        addVehicle(QStringLiteral("1T00002"), QStringLiteral("P4"));
        auto* editor = openEditor<TdVymenyPneuEditForm>(EditMode::New);
        choose(editor->vehicleBox(), vehicle);
        showTyres(editor);
        QCOMPARE(editor->shownPositions(), positions);
        if (!message.isEmpty())
            QVERIFY(m_dialogs->showed(message));
        else
            QVERIFY(m_dialogs->messages().isEmpty());
    }

    // A stored change ticks exactly its positions (whatever the case of the stored codes);
    // unticking one and saving deletes its row and keeps the other.
    void reopenedChangeTicksItsPositions()
    {
        const qint64 vehicle = addVehicle(QStringLiteral("2T00001"), QStringLiteral("M2"));
        // "p1" is stored lowercase, so the expected tick on P1 shows that codes are matched
        // regardless of case.
        const qint64 change = addTyreChange(vehicle, {QStringLiteral("L1"), QStringLiteral("p1")});
        auto* editor = openEditor<TdVymenyPneuEditForm>(EditMode::Edit, change);
        // In edit mode the vehicle can no longer be changed.
        QVERIFY(!editor->vehicleBox()->isEnabled());
        QCOMPARE(ticked(editor), (QStringList{"L1", "P1"}));
        showTyres(editor);
        editor->positionBox(QStringLiteral("P1"))->setChecked(false);
        QVERIFY(editor->Zapsat());
        // After unticking P1 only the L1 row is left.
        QCOMPARE(storedPositions(change), QStringList{"L1"});
        // The row that stays still carries the vehicle id written by addTyreChange.
        QCOMPARE(stored(QStringLiteral("select ID_VOZIDLA from DOP_VYMENY_PNEU_DET where ID_VYMENY_PNEU = %1").arg(change)).toLongLong(),
                 vehicle);
    }

    // Choosing another vehicle for a new change drops the ticks made for the first one, and a
    // save stores only positions of the layout of the vehicle saved.
    void vehicleChangeClearsTheTicks()
    {
        // M2 offers twin rear positions such as L4P, M1 does not, so ticks made for the first
        // vehicle cannot all carry over.
        const qint64 twin = addVehicle(QStringLiteral("3T00001"), QStringLiteral("M2"));
        const qint64 single = addVehicle(QStringLiteral("3T00002"), QStringLiteral("M1"));
        auto* editor = openEditor<TdVymenyPneuEditForm>(EditMode::New);
        choose(editor->vehicleBox(), twin);
        showTyres(editor);
        editor->positionBox(QStringLiteral("L4P"))->setChecked(true);
        editor->positionBox(QStringLiteral("L1"))->setChecked(true);
        // The vehicle is changed from the data page, as a user would, after ticking on the tyre
        // page.
        editor->pages()->setCurrentWidget(editor->pageUdaje());
        choose(editor->vehicleBox(), single);
        QVERIFY(ticked(editor).isEmpty());
        showTyres(editor);
        // Unlike M2, M1 offers L4L and P4P but not L4P or P4L.
        QCOMPARE(editor->shownPositions(), (QStringList{"L1", "P1", "L4L", "P4P"}));
        editor->positionBox(QStringLiteral("L1"))->setChecked(true);
        // A box of another layout, ticked however it came to be, is not stored.
        editor->positionBox(QStringLiteral("P4L"))->setChecked(true);
        QVERIFY(editor->Zapsat());
        // The new change is found through lastId on DOP_VYMENY_PNEU after the save.
        const qint64 change = lastId(QStringLiteral("DOP_VYMENY_PNEU"));
        QCOMPARE(stored(QStringLiteral("select ID_VOZIDLA from DOP_VYMENY_PNEU where ID = %1").arg(change)).toLongLong(), single);
        // P4L was ticked but is not an M1 position, so only L1 reaches the detail table.
        QCOMPARE(storedPositions(change), QStringList{"L1"});
    }

    // A position the database refuses takes the change back with it; the editor stays open with
    // everything typed and saves it whole once the database accepts it.
    void refusedPositionCommitsNothing()
    {
        const qint64 vehicle = addVehicle(QStringLiteral("4T00001"), QStringLiteral("M2"));
        // The exception and trigger exist only in this test's database; the trigger refuses any
        // detail row whose code is P1.
        db().executeImmediate(QStringLiteral("create exception E_TEST_PNEU 'pozice odmítnuta'"));
        db().executeImmediate(QStringLiteral("create trigger TEST_PNEU_BI for DOP_VYMENY_PNEU_DET before insert as begin "
                                             "if (new.NAZEV_PNEU = 'P1') then exception E_TEST_PNEU; end"));
        // The header count is taken before saving so that the check after the refused save shows
        // no header row was kept either.
        const qint64 before = stored(QStringLiteral("select count(*) from DOP_VYMENY_PNEU")).toLongLong();
        auto* editor = openEditor<TdVymenyPneuEditForm>(EditMode::New);
        choose(editor->vehicleBox(), vehicle);
        showTyres(editor);
        editor->positionBox(QStringLiteral("L1"))->setChecked(true);
        editor->positionBox(QStringLiteral("P1"))->setChecked(true);
        // L1 is inserted without complaint, but the P1 insert fails, and the save reports failure
        // as a whole.
        QVERIFY(!editor->Zapsat());
        QVERIFY(m_dialogs->showed(QStringLiteral("Nelze uložit záznam o vybraných pneumatikách.")));
        QVERIFY(editor->isVisible());
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_VYMENY_PNEU")).toLongLong(), before);
        // The test expects no detail rows at all, so the L1 row written before the refusal must
        // have been taken back too.
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_VYMENY_PNEU_DET")).toLongLong(), 0);

        // The same editor instance saves again once the trigger is gone, with nothing retyped.
        db().executeImmediate(QStringLiteral("drop trigger TEST_PNEU_BI"));
        QVERIFY(editor->Zapsat());
        const qint64 change = lastId(QStringLiteral("DOP_VYMENY_PNEU"));
        QCOMPARE(storedPositions(change), (QStringList{"L1", "P1"}));
    }

    // A new filling change proposes the odometer of the chosen vehicle on the chosen date (the
    // latest odometer setting where settings are kept, else the vehicle's own odometer); a stored
    // change keeps what it holds when its date moves.
    void fillingChangeOdometer()
    {
        const qint64 vehicle = addVehicle(QStringLiteral("5T00001"), QStringLiteral("M2"), 120000);
        int expected = 120000;
        // Firebird lists its tables in RDB$RELATIONS, so a count above zero tells whether
        // DOP_NASTAVENI_TACHOMETRU exists in this database.
        const bool settings = stored(QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = "
                                                    "'DOP_NASTAVENI_TACHOMETRU'"))
                                  .toLongLong()
                              > 0;
        if (settings) {
            // A setting dated two days ago with 150000 is newer than the vehicle's own 120000, so
            // it becomes the expected proposal.
            db().executeImmediate(QStringLiteral("insert into DOP_NASTAVENI_TACHOMETRU (ID_VOZIDLA, CISLO, DATUM, STAV_TACHOMETRU) values "
                                                 "(%1, 1, dateadd(-2 day to current_timestamp), 150000)")
                                      .arg(vehicle));
            expected = 150000;
        }
        // One kind is inserted so that index 0 of the kind box can be picked later.
        db().executeImmediate(QStringLiteral("insert into DOP_DRUHY_NAPLNI (NAZEV_NAPLNE) values ('Motorový olej')"));
        auto* editor = openEditor<TdVymenyNaplniEditForm>(EditMode::New);
        choose(editor->vehicleBox(), vehicle);
        QCOMPARE(editor->IBDataEdit()->value(QStringLiteral("STAV_TACHOMETRU")).toLongLong(), expected);
        // The shown text has spaces removed before parsing, so a grouped figure such as "150 000"
        // still compares as 150000.
        QCOMPARE(editor->findChild<QLineEdit*>(QStringLiteral("edSTAV_TACHOMETRU"))->text().remove(QLatin1Char(' ')).toInt(), expected);
        // Without a kind nothing is stored, and the message says what is missing.
        QVERIFY(!editor->Zapsat());
        QVERIFY(m_dialogs->showed(QStringLiteral("Druh provozní kapaliny musí být zadán.")));
        // Picking index 0 selects the kind inserted above, after which the save succeeds.
        editor->kindBox()->setCurrentIndex(0);
        QVERIFY(editor->Zapsat());
        const qint64 change = lastId(QStringLiteral("DOP_VYMENY_NAPLNI"));
        QCOMPARE(stored(QStringLiteral("select STAV_TACHOMETRU from DOP_VYMENY_NAPLNI where ID = %1").arg(change)).toLongLong(), expected);

        // The stored odometer is changed behind the editor's back to 90000, a value no proposal
        // would give.
        db().executeImmediate(QStringLiteral("update DOP_VYMENY_NAPLNI set STAV_TACHOMETRU = 90000 where ID = %1").arg(change));
        auto* again = openEditor<TdVymenyNaplniEditForm>(EditMode::Edit, change);
        // Moving the date 400 days back would change a proposal, but in edit mode the stored 90000
        // must be kept while the new date is saved.
        again->findChild<DateEdit*>(QStringLiteral("edDATUM_VYMENY"))->setDate(QDate::currentDate().addDays(-400));
        settle();
        QVERIFY(again->Zapsat());
        QCOMPARE(stored(QStringLiteral("select STAV_TACHOMETRU from DOP_VYMENY_NAPLNI where ID = %1").arg(change)).toLongLong(), 90000);
        QCOMPARE(stored(QStringLiteral("select DATUM_VYMENY from DOP_VYMENY_NAPLNI where ID = %1").arg(change)).toDate(),
                 QDate::currentDate().addDays(-400));
    }

    void changeProposesTheOdometerOfTheDaysEnd_data()
    {
        QTest::addColumn<bool>("tyres");
        QTest::addColumn<QString>("arrival"); // of the vehicle's trip sheet
        QTest::addColumn<QString>("setting"); // an odometer setting, or none
        QTest::addColumn<int>("expected");
        // The sheet below ends with 150000 km, and the vehicle itself holds 120000; the expected
        // value shows which of them, or the setting of 151000, wins.
        QTest::newRow("filling: a sheet ended that afternoon") << false << "2025-03-10 17:30" << QString() << 150000;
        QTest::newRow("tyres: a sheet ended that afternoon") << true << "2025-03-10 17:30" << QString() << 150000;
        QTest::newRow("tyres: a sheet ended in the day's last minute") << true << "2025-03-10 23:59" << QString() << 150000;
        // A sheet that ends at 07:00 on 11.3 lies after the end of 10.3, so the proposal falls
        // back to the vehicle's 120000.
        QTest::newRow("filling: a sheet ended the next morning") << false << "2025-03-11 07:00" << QString() << 120000;
        // A setting at 20:00 is later than the sheet's 17:30 arrival on the same day, so its
        // 151000 wins over the sheet's 150000.
        QTest::newRow("tyres: a setting later that day") << true << "2025-03-10 17:30"
                                                         << "2025-03-10 20:00" << 151000;
        // A setting on 9.3 is older than the sheet, so the sheet's 150000 stands.
        QTest::newRow("filling: a setting before the sheet") << false << "2025-03-10 17:30"
                                                             << "2025-03-09 10:00" << 150000;
    }

    // A new change on 10.3.2025 proposes the odometer at the end of its day, as a trip sheet
    // proposes it: a sheet that ended that day brought the vehicle in.
    void changeProposesTheOdometerOfTheDaysEnd()
    {
        QFETCH(bool, tyres);
        QFETCH(QString, arrival);
        QFETCH(QString, setting);
        QFETCH(int, expected);
        const qint64 vehicle = addVehicle(QStringLiteral("5T00002"), QStringLiteral("M2"), 120000);
        // The sheet needs a driver for ID_RIDICI1, so one is inserted first and taken back through
        // lastId.
        db().executeImmediate(QStringLiteral(
            "insert into DOP_RIDICI (ID_FIRMY, ID_STREDISKA, OSOBNI_CISLO, JMENO, PRIJMENI) values (1, 1, 1, 'Jan', 'Novák')"));
        const QDateTime arrived = QDateTime::fromString(arrival, QStringLiteral("yyyy-MM-dd HH:mm"));
        // The arrival date fills the start, departure and arrival dates alike; the sheet leaves at
        // 06:00 and its counter runs from 149500 to 150000.
        db().executeImmediate(QStringLiteral("insert into DOP_STAZKY (ID_VOZIDLA_MOTOR, ID_RIDICI1, DATUM_ZACATKU_VYKONU, DATUM_ODJEZDU, "
                                             "CAS_ODJEZDU, DATUM_PRIJEZDU, CAS_PRIJEZDU, POCITADLO_KM_PRED, POCITADLO_KM_PO) values "
                                             "(%1, %2, '%3', '%3', '06:00', '%3', '%4', 149500, 150000)")
                                  .arg(vehicle)
                                  .arg(lastId(QStringLiteral("DOP_RIDICI")))
                                  .arg(arrived.date().toString(Qt::ISODate), arrived.time().toString(QStringLiteral("HH:mm"))));
        if (!setting.isEmpty())
            db().executeImmediate(QStringLiteral("insert into DOP_NASTAVENI_TACHOMETRU (ID_VOZIDLA, CISLO, DATUM, STAV_TACHOMETRU) values "
                                                 "(%1, 1, '%2', 151000)")
                                      .arg(vehicle)
                                      .arg(setting));
        // The cast gives both branches of the conditional one type, the base both editors share,
        // so the rest of the test works on either editor.
        VehicleChangeEdit* editor = tyres ? static_cast<VehicleChangeEdit*>(openEditor<TdVymenyPneuEditForm>(EditMode::New))
                                          : openEditor<TdVymenyNaplniEditForm>(EditMode::New);
        auto* changed = editor->findChild<DateEdit*>(QStringLiteral("edDATUM_VYMENY"));
        changed->setFocus();
        // Select-all and typing, then Return, enter the date through the keyboard so the editor
        // reacts as it would to a user, before any vehicle is chosen.
        QTest::keyClick(changed, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(changed, QStringLiteral("10.3.2025"));
        QTest::keyClick(changed, Qt::Key_Return);
        choose(editor->vehicleBox(), vehicle);
        QCOMPARE(editor->IBDataEdit()->value(QStringLiteral("STAV_TACHOMETRU")).toLongLong(), expected);
        QCOMPARE(editor->findChild<QLineEdit*>(QStringLiteral("edSTAV_TACHOMETRU"))->text().remove(QLatin1Char(' ')).toInt(), expected);
        // On failure the shown messages are joined with '|' into the failure text.
        QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
        // Zmeneno is cleared before closing, so the editor is closed as unchanged.
        editor->Zmeneno = false;
        editor->close();
    }

    // A price in a foreign currency takes the rate of the day as quoted (per 100 units here);
    // the save stores the rate per unit, from which the list shows the home amount.
    void priceTakesTheRateOfTheDay()
    {
        const qint64 vehicle = addVehicle(QStringLiteral("6T00001"), QStringLiteral("M1"), 1000);
        // The currency is quoted per 100 units, which is why 6.5 below means 0.065 per forint.
        db().executeImmediate(QStringLiteral("insert into ALL_MENY (ZKRATKA_MENY, MNOZSTVI_MENY) values ('HUF', 100)"));
        const qint64 forint = lastId(QStringLiteral("ALL_MENY"));
        // A rate list valid from ten days ago covers today's change date.
        db().executeImmediate(QStringLiteral("insert into ALL_KURZOVNI_LISTKY (PLATNOST_OD) values (dateadd(-10 day to current_date))"));
        db().executeImmediate(QStringLiteral("insert into ALL_KURZY (ID_KURZOVNI_LISTKY, ID_MENY, KURZ_ZADAVANY, MNOZSTVI_MENY) values "
                                             "((select max(ID) from ALL_KURZOVNI_LISTKY), %1, 6.5, 100)")
                                  .arg(forint));
        auto* editor = openEditor<TdVymenyPneuEditForm>(EditMode::New);
        choose(editor->vehicleBox(), vehicle);
        choose(editor->currencyBox(), forint);
        // The proposed rate is the quoted figure, 6.5, not yet divided by the amount.
        QCOMPARE(toDecimal(editor->IBDataEdit()->value(QStringLiteral("KURZ_ZADAVANY"))).value_or(Decimal()).toDouble(), 6.5);
        editor->IBDataEdit()->setValue(QStringLiteral("CASTKA_VALUTY"), 20000);
        QVERIFY(editor->Zapsat());
        const qint64 change = lastId(QStringLiteral("DOP_VYMENY_PNEU"));
        // The stored rate is per unit: 6.5 / 100 = 0.065.
        QCOMPARE(stored(QStringLiteral("select KURZ_SKUTECNY from DOP_VYMENY_PNEU where ID = %1").arg(change)).toDouble(), 0.065);
        // The view gives the home amount from the foreign amount and the per-unit rate: 20000 ×
        // 0.065 = 1300.
        QCOMPARE(toDecimal(stored(QStringLiteral("select CASTKA_DOMACI from DOP_SEL_VYMENY_PNEU where ID = %1").arg(change)))
                     .value_or(Decimal())
                     .toDouble(),
                 1300.0);
    }
};

// The class is declared in this .cpp and uses Q_OBJECT, so the moc output is included at the end
// of the file.
KVORO_GUI_TEST_MAIN(TstTyres)
#include "tst_tyres.moc"
