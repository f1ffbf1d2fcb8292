/*
 * Drives the per-diem record windows over a freshly started session and checks what they store in
 * the database. Each test begins with `init`, which inserts currencies, states, two drivers and a
 * tractor with its trailer. Tests that compute money also call `insertDecrees` first to add the
 * rate decrees, and each ends with `cleanup`, which ends the session. The helpers `newRecord` and
 * `typeStay` open a record editor and type stays into it the way a user would. Several tests open
 * a second connection from the same parameters to act as another workstation storing at the same
 * time. Results are read back through `stored`, `lastMessage` and the dialog double `m_dialogs`,
 * which records messages and can be given answers in advance.
 */
#include "app/AppForms.h"
#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/report/ReportRenderer.h"
#include "framework/report/TSabPrint.h"
#include "framework/routines/Lookups.h"
#include "tests/support/EditorTestKit.h"
#include "trips/TdDietyZeStazkySetForm.h"
#include "trips/TdEvidenceDietDetailForm.h"
#include "trips/TdEvidenceDietEditForm.h"
#include "trips/TdEvidenceDietForm.h"
#include "trips/TdKraceniDietForm.h"
#include "trips/TdStazkyForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace kvoro;

// Per-diem records driven through their windows over a database restored from the shipped backup:
// the stays typed in their editor, the save with its overlap question, the record's number and
// advance when several workstations store at once, and the records a trip sheet makes.
class TstPerDiems : public QObject, protected test::EditorTestKit
{
    Q_OBJECT

private:
    // Row ids created by `init` for every test, except `m_at`, which only `insertDecrees` sets, so
    // any test that uses Austria must call it first.
    qint64 m_czk = 0;
    qint64 m_eur = 0;
    qint64 m_cz = 0;
    qint64 m_de = 0;
    qint64 m_at = 0;
    qint64 m_driver = 0;
    qint64 m_otherDriver = 0;
    qint64 m_vehicle = 0;
    qint64 m_trailer = 0;

    // Inserts a stored record for `driver` with the given number and one domestic stay numbered 1.
    // `from` and `to` are pasted into the SQL as ISO timestamps, and the header's id is returned.
    qint64 insertRecord(qint64 driver, int number, const QString& from, const QString& to)
    {
        exec(QStringLiteral("insert into DOP_EV_DIET (ID_RIDICI, CISLO_DIETY) values (%1, %2)").arg(driver).arg(number));
        // The id is read right after the header insert because the stay row must name it in
        // ID_MASTER.
        const qint64 id = lastId(QStringLiteral("DOP_EV_DIET"));
        exec(QStringLiteral("insert into DOP_EV_DIET_DETAIL (ID_MASTER, CISLO, ID_STATY, DATUM_CAS_OD, DATUM_CAS_DO) values (%1, 1, %2, "
                            "'%3', '%4')")
                 .arg(id)
                 .arg(m_cz)
                 .arg(from, to));
        // The returned id is not used by the tests shown; what they rely on is the stored number
        // and time span, against which numbering and overlap are checked.
        return id;
    }

    // The decrees of 2024 with the values a new decree proposes, the daily rates of Germany and
    // Austria and the rate of the euro.
    void insertDecrees()
    {
        // Two decree-1 rows valid from 2024-01-01: 'F' with amounts 58/88/139 and no pocket money,
        // and 'T' with 25/50/100 and 40. The expected rows treat the 'T' amounts as per cents of a
        // state's daily rate, for example 3 h in Germany gives 25 % of 45 = 11.25 EUR.
        for (const auto& [foreign, values, pocket] : {std::tuple{"F", "58, 88, 139", "0"}, std::tuple{"T", "25, 50, 100", "40"}})
            exec(QStringLiteral("insert into ALL_OPATRENI_VYSE_DIET (CISLO_OPATRENI, PLATNOST_OD, ZAHRANICNI, CAS1_OD, CAS1_DO, CAS2_OD, "
                                "CAS2_DO, CAS3_OD, CAS3_DO, HODNOTA1, HODNOTA2, HODNOTA3, POCITAT_POMERNE1, POCITAT_POMERNE2, "
                                "POCITAT_POMERNE3, KAPESNE_PROCENTA) values (1, '2024-01-01', '%1', '1899-12-30 01:00', "
                                "'1899-12-30 04:59', '1899-12-30 05:00', '1899-12-30 17:59', '1899-12-30 18:00', '1899-12-31 00:00', %2, "
                                "'F', 'F', 'F', %3)")
                     .arg(QString::fromLatin1(foreign), QString::fromLatin1(values), QString::fromLatin1(pocket)));
        // The foreign rates look up the 'T' decree by subquery, which needs exactly one such row;
        // a test that inserted a second 'T' decree first would make this select fail.
        exec(QStringLiteral("insert into ALL_ZAHR_DIETY (ID_OPATRENI_VYSE_DIET, ID_STATY, CASTKA, ID_MENY) values ((select ID from "
                            "ALL_OPATRENI_VYSE_DIET where ZAHRANICNI = 'T'), %1, 45, %2)")
                 .arg(m_de)
                 .arg(m_eur));
        // Austria is created here rather than in `init`, so tests without decrees have only two
        // states.
        exec(QStringLiteral("insert into ALL_STATY (CISLO_STATU, ZKRATKA_STATU, NAZEV_STATU, ID_MENY) values (3, 'A', 'Rakousko', %1)")
                 .arg(m_eur));
        m_at = lastId(QStringLiteral("ALL_STATY"));
        exec(QStringLiteral("insert into ALL_ZAHR_DIETY (ID_OPATRENI_VYSE_DIET, ID_STATY, CASTKA, ID_MENY) values ((select ID from "
                            "ALL_OPATRENI_VYSE_DIET where ZAHRANICNI = 'T'), %1, 50, %2)")
                 .arg(m_at)
                 .arg(m_eur));
        // One exchange list valid from 2024-01-01 with 25 crowns for 1 EUR, so 11.250 EUR becomes
        // 281.250 CZK in the expected rows.
        exec(QStringLiteral("insert into ALL_KURZOVNI_LISTKY (PLATNOST_OD) values ('2024-01-01')"));
        exec(QStringLiteral("insert into ALL_KURZY (ID_KURZOVNI_LISTKY, ID_MENY, KURZ_ZADAVANY, MNOZSTVI_MENY, KURZ) values (%1, %2, 25, "
                            "1, 25)")
                 .arg(lastId(QStringLiteral("ALL_KURZOVNI_LISTKY")))
                 .arg(m_eur));
    }

    // Opens an unsaved record editor and picks the driver, which fills the proposed number and
    // vehicle; `settle` lets those reactions finish before the caller reads them.
    TdEvidenceDietEditForm* newRecord(qint64 driver)
    {
        auto* editor = show(new TdEvidenceDietEditForm);
        choose(control<QComboBox>(editor, QStringLiteral("cbID_RIDICI")), driver);
        settle();
        return editor;
    }

    // A stay typed into its editor: state, start and end as the user types them.
    TdEvidenceDietDetailForm* typeStay(TdEvidenceDietEditForm* editor, qint64 state, const QString& dateFrom, const QString& timeFrom,
                                       const QString& dateTo, const QString& timeTo)
    {
        // Marks the editor as making a new entry before the detail grid's new action opens the
        // stay editor as a child of the record editor.
        editor->actionNovy()->setChecked(true);
        editor->detailGrid()->actionNew()->trigger();
        settle();
        // The stay editor is found as a child of the record editor; a null return lets the caller
        // fail with `QVERIFY` instead of crashing.
        auto* stay = editor->findChild<TdEvidenceDietDetailForm*>();
        if (!stay)
            return nullptr;
        // Fields are typed in this order, start date and time before end date and time, because
        // the stay editor derives the end date from the start, as `stayEditorRules` shows.
        choose(control<QComboBox>(stay, QStringLiteral("cbSTAT")), state);
        type(control(stay, QStringLiteral("edDatumOd")), dateFrom);
        type(control(stay, QStringLiteral("edCasOd")), timeFrom);
        type(control(stay, QStringLiteral("edDatumDo")), dateTo);
        type(control(stay, QStringLiteral("edCasDo")), timeTo);
        // One `settle` after the last field lets the form take in the typed values before the
        // caller saves or reads it.
        settle();
        return stay;
    }

private slots:
    // The application's forms are registered once for the whole class, before any test opens a
    // window.
    void initTestCase() { registerApplicationForms(); }

    void init()
    {
        // Each test gets a new session; `cleanup` ends it, so rows inserted here never carry over
        // into the next test.
        QVERIFY(startSession());
        // CZK is marked with TUZEMSKA_MENA 'T', and Czechia with DOMACI_STAT 'T' and CZK as its
        // currency; Germany uses EUR.
        exec(QStringLiteral("insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY, TUZEMSKA_MENA) values (1, 'CZK', 'T')"));
        m_czk = lastId(QStringLiteral("ALL_MENY"));
        exec(QStringLiteral("insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY) values (2, 'EUR')"));
        m_eur = lastId(QStringLiteral("ALL_MENY"));
        exec(QStringLiteral(
                 "insert into ALL_STATY (CISLO_STATU, ZKRATKA_STATU, NAZEV_STATU, ID_MENY, DOMACI_STAT) values (1, 'CZ', 'Česko', "
                 "%1, 'T')")
                 .arg(m_czk));
        m_cz = lastId(QStringLiteral("ALL_STATY"));
        exec(QStringLiteral("insert into ALL_STATY (CISLO_STATU, ZKRATKA_STATU, NAZEV_STATU, ID_MENY) values (2, 'D', 'Německo', %1)")
                 .arg(m_eur));
        m_de = lastId(QStringLiteral("ALL_STATY"));
        // Two drivers of company 1 and centre 1: `m_driver` owns the vehicle, and `m_otherDriver`
        // serves for switching drivers and as the second crew member.
        exec(QStringLiteral("insert into DOP_RIDICI (ID_FIRMY, ID_STREDISKA, OSOBNI_CISLO, JMENO, PRIJMENI) values (1, 1, 1, 'Jan', "
                            "'Novák')"));
        m_driver = lastId(QStringLiteral("DOP_RIDICI"));
        exec(QStringLiteral("insert into DOP_RIDICI (ID_FIRMY, ID_STREDISKA, OSOBNI_CISLO, JMENO, PRIJMENI) values (1, 1, 2, 'Petr', "
                            "'Svoboda')"));
        m_otherDriver = lastId(QStringLiteral("DOP_RIDICI"));
        // A vehicle is a motor vehicle or a trailer by its kind.
        exec(QStringLiteral("insert into DOP_DRUHY_VOZIDEL (CISLO_DRUHU, NAZEV_DRUHU, ZARAZENI) values (1, 'tahač', 'M')"));
        const qint64 tractor = lastId(QStringLiteral("DOP_DRUHY_VOZIDEL"));
        exec(QStringLiteral("insert into DOP_DRUHY_VOZIDEL (CISLO_DRUHU, NAZEV_DRUHU, ZARAZENI) values (2, 'návěs', 'P')"));
        const qint64 semiTrailer = lastId(QStringLiteral("DOP_DRUHY_VOZIDEL"));
        // The trailer is inserted before the tractor because the tractor's ID_VOZIDLA_PRIP must
        // name it.
        exec(QStringLiteral("insert into DOP_VOZIDLA (ID_FIRMY, ID_STREDISKA, CISLO_VOZIDLA, SPZ, ID_DRUH_VOZIDLA) values (1, 1, 2, "
                            "'9P9 0001', %1)")
                 .arg(semiTrailer));
        m_trailer = lastId(QStringLiteral("DOP_VOZIDLA"));
        // The tractor names `m_driver` in ID_RIDIC, which is how `driverProposesNumberAndVehicle`
        // expects picking that driver to propose this vehicle and its trailer.
        exec(QStringLiteral("insert into DOP_VOZIDLA (ID_FIRMY, ID_STREDISKA, CISLO_VOZIDLA, SPZ, ID_DRUH_VOZIDLA, ID_RIDIC, "
                            "ID_VOZIDLA_PRIP) values (1, 1, 1, '1AB 2345', %1, %2, %3)")
                 .arg(tractor)
                 .arg(m_driver)
                 .arg(m_trailer));
        m_vehicle = lastId(QStringLiteral("DOP_VOZIDLA"));
        // Messages raised while the data was set up are dropped, so `lastMessage` and `showed` see
        // only what the test itself causes.
        m_dialogs->clear();
    }

    void cleanup() { endSession(); }

    // The driver brings the next number of his records, his vehicle and its trailer.
    void driverProposesNumberAndVehicle()
    {
        // With record number 4 already stored for the driver, a new record is expected to propose
        // 5, which is the highest plus one.
        insertRecord(m_driver, 4, QStringLiteral("2024-03-01 06:00"), QStringLiteral("2024-03-01 15:00"));
        auto* editor = newRecord(m_driver);
        QCOMPARE(editor->windowTitle(), QStringLiteral("Nová dieta"));
        QCOMPARE(editor->IBDataEdit()->value(QStringLiteral("CISLO_DIETY")).toInt(), 5);
        QCOMPARE(editor->IBDataEdit()->value(QStringLiteral("ID_VOZIDLA")).toLongLong(), m_vehicle);
        QCOMPARE(editor->IBDataEdit()->value(QStringLiteral("ID_VOZIDLA_PRIVES")).toLongLong(), m_trailer);
        // Switching to a driver without records proposes the number anew, here 1.
        choose(control<QComboBox>(editor, QStringLiteral("cbID_RIDICI")), m_otherDriver);
        settle();
        QCOMPARE(editor->IBDataEdit()->value(QStringLiteral("CISLO_DIETY")).toInt(), 1);
        // A trip-sheet number that does not exist is refused and not saved.
        type(control(editor, QStringLiteral("edSTAZKA_CISLO")), QStringLiteral("999"));
        settle();
        QCOMPARE(lastMessage(), QStringLiteral("Zadané číslo stazky neexistuje."));
        // The failed save leaves only the record inserted at the start of the test.
        QVERIFY(!editor->Zapsat());
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_EV_DIET")).toInt(), 1);
        // `Zmeneno` is cleared before `close`, as in every test here that leaves an editor
        // unsaved.
        editor->Zmeneno = false;
        editor->close();
    }

    void workedExamples_data()
    {
        // `setup` is SQL run after the decrees, `stays` holds stays separated by ';', each as
        // "state date time date time", and `rows` holds the expected computed rows in
        // `workedExamples`' format.
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("stays");
        QTest::addColumn<QStringList>("rows");
        const QString domestic = QStringLiteral("update ALL_OPATRENI_VYSE_DIET set %1 where ZAHRANICNI = 'F'");
        const QString foreign = QStringLiteral("update ALL_OPATRENI_VYSE_DIET set %1 where ZAHRANICNI = 'T'");

        // 6:00–15:00 is 9 h, which falls in band 2 (05:00–17:59) of decree 1, so the row pays 88
        // in full.
        QTest::newRow("domestic 6-15") << QStringList() << "CZ 1.3.2024 6:00 1.3.2024 15:00"
                                       << QStringList{"1.3.2024 T 88.000 0.000 0.000"};
        // With band 2 proportional the 88 is scaled by time: 88 × 9 h / 17 h 59 min ≈ 44.041.
        QTest::newRow("domestic 6-15, proportional") << QStringList{domestic.arg(QStringLiteral("POCITAT_POMERNE2 = 'T'"))}
                                                     << "CZ 1.3.2024 6:00 1.3.2024 15:00" << QStringList{"1.3.2024 T 44.041 0.000 0.000"};
        // The bands are moved so that band 1 starts at 5 h. The stay has 4 h on the first day and
        // 3 h on the second, yet the expected rows pay 58 on the second day, which matches the 7 h
        // taken together.
        QTest::newRow("bands from 5:00, over midnight")
            << QStringList{domestic.arg(QStringLiteral("CAS1_OD = '1899-12-30 05:00', CAS1_DO = '1899-12-30 11:59', CAS2_OD = "
                                                       "'1899-12-30 12:00'"))}
            << "CZ 1.3.2024 20:00 2.3.2024 3:00" << QStringList{"1.3.2024 T 0.000 0.000 0.000", "2.3.2024 T 58.000 0.000 0.000"};
        // The domestic 9 h already paid 88 that day, and the expected foreign row after it pays
        // nothing.
        QTest::newRow("3 h abroad after a domestic per diem")
            << QStringList() << "CZ 1.3.2024 6:00 1.3.2024 15:00; D 1.3.2024 15:00 1.3.2024 18:00"
            << QStringList{"1.3.2024 T 88.000 0.000 0.000", "1.3.2024 Z 0.000 0.000 0.000"};
        // 3 h abroad is band 1, 25 % of Germany's 45 EUR = 11.250 EUR, and at 25 CZK per EUR that
        // is 281.250 CZK.
        QTest::newRow("3 h abroad alone") << QStringList() << "D 1.3.2024 6:00 1.3.2024 9:00"
                                          << QStringList{"1.3.2024 Z 0.000 11.250 281.250"};
        // 12 hours at the Austrian 50 EUR: band 2, 25 EUR shared 3:9.
        QTest::newRow("two states 3 h and 9 h") << QStringList() << "D 1.3.2024 6:00 1.3.2024 9:00; A 1.3.2024 9:00 1.3.2024 18:00"
                                                << QStringList{"1.3.2024 Z 0.000 6.250 156.250", "1.3.2024 Z 0.000 18.750 468.750"};
        // Band 3 runs to 24:00, so 24 h proportional is 24/24 of 45 EUR = 45, and 45 × 25 = 1125
        // CZK.
        QTest::newRow("24 h when proportional") << QStringList{foreign.arg(QStringLiteral("POCITAT_POMERNE3 = 'T'"))}
                                                << "D 1.3.2024 0:00 2.3.2024 0:00" << QStringList{"1.3.2024 Z 0.000 45.000 1125.000"};
        // Decree 2 is valid from 2.3.2024. The first day, 6:00–24:00 = 18 h, uses decree 1 band 3
        // (139); the second, 0:00–15:00 = 15 h, uses decree 2 band 2 (90).
        QTest::newRow("a decree from the second day")
            << QStringList{QStringLiteral("insert into ALL_OPATRENI_VYSE_DIET (CISLO_OPATRENI, PLATNOST_OD, ZAHRANICNI, CAS1_OD, CAS1_DO, "
                                          "CAS2_OD, CAS2_DO, CAS3_OD, CAS3_DO, HODNOTA1, HODNOTA2, HODNOTA3, POCITAT_POMERNE1, "
                                          "POCITAT_POMERNE2, POCITAT_POMERNE3, KAPESNE_PROCENTA) values (2, '2024-03-02', 'F', "
                                          "'1899-12-30 01:00', '1899-12-30 04:59', '1899-12-30 05:00', '1899-12-30 17:59', "
                                          "'1899-12-30 18:00', '1899-12-31 00:00', 60, 90, 140, 'F', 'F', 'F', 0)")}
            << "CZ 1.3.2024 6:00 2.3.2024 15:00" << QStringList{"1.3.2024 T 139.000 0.000 0.000", "2.3.2024 T 90.000 0.000 0.000"};
    }

    // The worked cases a wage clerk checks by hand, typed as stays and saved: what reached the
    // computed rows, and the record's total.
    void workedExamples()
    {
        QFETCH(QStringList, setup);
        QFETCH(QString, stays);
        QFETCH(QStringList, rows);
        // Decrees go in before `setup` because the setup SQL updates the decree rows or adds to
        // them. They also go in before the state table below, because `m_at` only exists after
        // them.
        insertDecrees();
        for (const QString& sql : setup)
            exec(sql);
        const QHash<QString, qint64> states{{QStringLiteral("CZ"), m_cz}, {QStringLiteral("D"), m_de}, {QStringLiteral("A"), m_at}};
        auto* editor = newRecord(m_driver);
        // The editor's id is read before saving so the computed rows can be selected by ID_MASTER
        // afterwards.
        const qint64 id = editor->idRecord.toLongLong();
        for (const QString& stay : stays.split(QLatin1Char(';'))) {
            // Each stay is trimmed and split on single spaces into state key, start date, start
            // time, end date and end time; an unknown key would give state id 0 from
            // `QHash::value`.
            const QStringList w = stay.simplified().split(QLatin1Char(' '));
            auto* form = typeStay(editor, states.value(w[0]), w[1], w[2], w[3], w[4]);
            QVERIFY(form);
            // Each stay is saved into the editor's detail before the next one is typed; the record
            // itself is saved only once all stays are in.
            QVERIFY(form->Zapsat());
            settle();
        }
        // On failure the message shows the report lines and the last message, which give the
        // reason the computation was refused.
        QVERIFY2(editor->Zapsat(), qPrintable(m_dialogs->reportLines().join(QLatin1Char('\n')) + lastMessage()));
        QStringList lines;
        FbTransaction tx(&db());
        tx.start();
        FbStatement select(&db(), &tx);
        // The rows are ordered by day and then start time, so two rows on the same day, as in the
        // two-state case, come out in stay order.
        select.prepare(QStringLiteral("select DATUM_POBYTU, DRUH_DIETY, DIETA_TUZEM, DIETA_ZAHR_VALUTY, DIETA_ZAHR_KC, ID_MENY_PREPOCET, "
                                      "DIETA_ZAHR_VAL_PREPOCET from DOP_DIETY where ID_MASTER = :ID order by DATUM_POBYTU, CAS_OD"));
        select.setParameter(QStringLiteral("ID"), id);
        auto cursor = select.openCursor();
        while (cursor->fetchNext()) {
            // Each line is "d.M.yyyy DRUH_DIETY domestic foreign-currency crowns", with amounts in
            // the decimal's own text form, for example "1.3.2024 Z 0.000 11.250 281.250".
            lines.append(cursor->value(0).toDate().toString(QStringLiteral("d.M.yyyy")) + QLatin1Char(' ') + cursor->value(1).toString()
                         + QLatin1Char(' ') + toDecimal(cursor->value(2))->toString() + QLatin1Char(' ')
                         + toDecimal(cursor->value(3))->toString() + QLatin1Char(' ') + toDecimal(cursor->value(4))->toString());
            // No payout currency, no converted amounts.
            QVERIFY(cursor->isNull(5) && cursor->isNull(6));
        }
        // The cursor is released before the transaction it reads in is committed.
        cursor.reset();
        tx.commit();
        QCOMPARE(lines, rows);
        // A successful computation leaves no report lines behind.
        QVERIFY(m_dialogs->reportLines().isEmpty());
        // The record's total is the sum of what its rows pay, pocket money included.
        QCOMPARE(toDecimal(stored(QStringLiteral("select CASTKA_KC from DOP_EV_DIET where ID = %1").arg(id)))->toString(),
                 toDecimal(stored(QStringLiteral("select sum(DIETA_TUZEM + DIETA_ZAHR_KC + KAPESNE_CASTKA_KC) from DOP_DIETY where "
                                                 "ID_MASTER = %1")
                                      .arg(id)))
                     ->toString());
    }

    void freeMealsCutThePerDiem_data()
    {
        // `setup` is empty or three per cents typed into the cut settings window, one for each of
        // its fields.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("stay"); // state, from, to, free meals
        QTest::addColumn<QString>("row"); // per diem, foreign per diem, meals, cut %, cut, pocket money in foreign currency
        const QString none;
        // One meal on 9 h (band 1, 140) cuts 70 %: 98 off, leaving 42.
        QTest::newRow("one meal, 5-12 h") << none << "CZ 1.3.2024 6:00 1.3.2024 15:00 1"
                                          << "42.000 0.000 1 70.000 98.000 0.000";
        // 6:00–20:00 is 14 h, band 2 (212): 70 % cut = 148.4, leaving 63.6.
        QTest::newRow("two meals, 12-18 h") << none << "CZ 1.3.2024 6:00 1.3.2024 20:00 2"
                                            << "63.600 0.000 2 70.000 148.400 0.000";
        // 5:00–23:30 is 18.5 h, band 3 (333): 75 % cut = 249.75, leaving 83.25.
        QTest::newRow("three meals, over 18 h") << none << "CZ 1.3.2024 5:00 1.3.2024 23:30 3"
                                                << "83.250 0.000 3 75.000 249.750 0.000";
        // A 100 % cut of 140 removes the whole per diem; the remainder stops at 0.
        QTest::newRow("three meals, 5-12 h: nothing, never less") << none << "CZ 1.3.2024 6:00 1.3.2024 15:00 3"
                                                                  << "0.000 0.000 3 100.000 140.000 0.000";
        // Pocket money keeps the per diem before the cut as its base: 40 % of 45.
        QTest::newRow("abroad, full rate, one meal") << none << "D 1.3.2024 0:00 2.3.2024 0:00 1"
                                                     << "0.000 33.750 1 25.000 11.250 18.000";
        // Without meals nothing is cut and band 1 pays the full 140.
        QTest::newRow("no meal") << none << "CZ 1.3.2024 6:00 1.3.2024 15:00 0"
                                 << "140.000 0.000 0 0.000 0.000 0.000";
        // With the settings' first cut at 60 %, one meal on 9 h cuts 84 of 140, leaving 56.
        QTest::newRow("cuts of the settings") << "60 30 20"
                                              << "CZ 1.3.2024 6:00 1.3.2024 15:00 1"
                                              << "56.000 0.000 1 60.000 84.000 0.000";
    }

    // Free meals typed on a stay cut that day's per diem by the decree's band; what the GUI saved is
    // in the computed row, and the record's total counts what is left.
    void freeMealsCutThePerDiem()
    {
        QFETCH(QString, setup);
        QFETCH(QString, stay);
        QFETCH(QString, row);
        insertDecrees();
        // The domestic bands are reset to start at 5 h with amounts 140/212/333, so each case's
        // duration picks one band.
        exec(QStringLiteral("update ALL_OPATRENI_VYSE_DIET set CAS1_OD = '1899-12-30 05:00', CAS1_DO = '1899-12-30 11:59', CAS2_OD = "
                            "'1899-12-30 12:00', CAS2_DO = '1899-12-30 17:59', CAS3_OD = '1899-12-30 18:00', CAS3_DO = "
                            "'1899-12-31 00:00', HODNOTA1 = 140, HODNOTA2 = 212, HODNOTA3 = 333 where ZAHRANICNI = 'F'"));
        if (!setup.isEmpty()) {
            // The cuts typed into their settings window, which shows the statutory ones first and
            // refuses what is no per cent.
            // Guarded: the window deletes itself once it closes.
            QPointer<TdKraceniDietForm> settings = new TdKraceniDietForm;
            settings->show();
            settle();
            QLineEdit* first = control(settings, QStringLiteral("edPasmo1"));
            // The window opens showing 70 in its first field before anything is typed.
            QCOMPARE(first->text(), QStringLiteral("70"));
            // 101 is typed first only to check the range check; the valid cuts replace it below.
            type(first, QStringLiteral("101"));
            QVERIFY(!settings->ulozit());
            QCOMPARE(lastMessage(), QStringLiteral("Krácení 1. pásma musí být procento od 0 do 100."));
            // The three values are typed into edPasmo1..3 in their order in `setup`.
            const QStringList cuts = setup.split(QLatin1Char(' '));
            for (int i = 0; i < 3; ++i)
                type(control(settings, QStringLiteral("edPasmo%1").arg(i + 1)), cuts[i]);
            QTest::mouseClick(control<QPushButton>(settings, QStringLiteral("BtnOK")), Qt::LeftButton);
            settle();
            // A null pointer means the window has already deleted itself, and a non-null one must
            // at least be hidden.
            QVERIFY(!settings || !settings->isVisible());
        }
        // The stay string has six words: state key, start date and time, end date and time, and
        // the number of free meals.
        const QStringList w = stay.split(QLatin1Char(' '));
        auto* editor = newRecord(m_driver);
        const qint64 id = editor->idRecord.toLongLong();
        // Only "CZ" and Germany occur in the data, so anything other than "CZ" is taken as
        // Germany.
        auto* form = typeStay(editor, w[0] == QLatin1String("CZ") ? m_cz : m_de, w[1], w[2], w[3], w[4]);
        QVERIFY(form);
        // Four meals a day do not exist: refused by the stay editor, which stays open.
        type(control(form, QStringLiteral("edBezplatnaJidla")), QStringLiteral("4"));
        QVERIFY(!form->Zapsat());
        QCOMPARE(lastMessage(), QStringLiteral("Bezplatná jídla: zadejte 0 až 3 jídla denně."));
        type(control(form, QStringLiteral("edBezplatnaJidla")), w[5]);
        QVERIFY(form->Zapsat());
        settle();
        QVERIFY2(editor->Zapsat(), qPrintable(m_dialogs->reportLines().join(QLatin1Char('\n')) + lastMessage()));
        // A null value becomes a zero decimal and every value is shown to three places, so a
        // missing column compares as "0.000" and 42 as "42.000".
        const auto dec = [](const QVariant& v) { return toDecimal(v).value_or(Decimal()).rescaled(3).toString(); };
        // Each case spans one day, so exactly one computed row is expected.
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_DIETY where ID_MASTER = %1").arg(id)).toInt(), 1);
        const QString where = QStringLiteral(" from DOP_DIETY where ID_MASTER = %1").arg(id);
        // The fields are joined in the order of the `row` column; BEZPLATNA_JIDLA is compared as
        // stored text rather than through `dec`.
        const QString got = QStringList{dec(stored(QStringLiteral("select DIETA_TUZEM") + where)),
                                        dec(stored(QStringLiteral("select DIETA_ZAHR_VALUTY") + where)),
                                        stored(QStringLiteral("select BEZPLATNA_JIDLA") + where).toString(),
                                        dec(stored(QStringLiteral("select KRACENI_PROCENTA") + where)),
                                        dec(stored(QStringLiteral("select KRACENI") + where)),
                                        dec(stored(QStringLiteral("select KAPESNE_CASTKA_VALUTY") + where))}
                                .join(QLatin1Char(' '));
        QCOMPARE(got, row);
        // The foreign per diem in crowns and the record's total follow what is left after the cut.
        QCOMPARE(dec(stored(QStringLiteral("select DIETA_ZAHR_KC") + where)),
                 dec(stored(QStringLiteral("select DIETA_ZAHR_VALUTY * KURZ") + where)));
        QCOMPARE(dec(stored(QStringLiteral("select KRACENI_KC") + where)), dec(stored(QStringLiteral("select KRACENI * KURZ") + where)));
        QCOMPARE(dec(stored(QStringLiteral("select CASTKA_KC from DOP_EV_DIET where ID = %1").arg(id))),
                 dec(stored(QStringLiteral("select DIETA_TUZEM + DIETA_ZAHR_KC + KAPESNE_CASTKA_KC") + where)));
    }

    // The list shows a saved record with its totals; "Diety" opens the record's computed rows.
    void listShowsTheRecordAndItsRows()
    {
        // 1.3 6:00 to 2.3 10:00 splits into 18 h (band 3, 139) and 10 h (band 2, 88), so the
        // list's total of 227.000 and its two rows follow.
        insertDecrees();
        auto* editor = newRecord(m_driver);
        const qint64 id = editor->idRecord.toLongLong();
        QVERIFY(
            typeStay(editor, m_cz, QStringLiteral("1.3.2024"), QStringLiteral("6:00"), QStringLiteral("2.3.2024"), QStringLiteral("10:00"))
                ->Zapsat());
        settle();
        QVERIFY(editor->Zapsat());
        settle();
        // The list is opened only after the save, so it reads the stored record with its totals.
        auto* list = test::showList<TdEvidenceDietForm>();
        QVERIFY(list);
        // `locate` moves the list onto the saved record, and the values below are read from that
        // row.
        QVERIFY(list->IBData()->locate(QStringLiteral("ID"), id));
        QCOMPARE(toDecimal(list->IBData()->value(QStringLiteral("CASTKA_KC")))->toString(), QStringLiteral("227.000"));
        QCOMPARE(list->IBData()->value(QStringLiteral("STATY")).toString(), QStringLiteral("CZ"));
        // `openDiety` returns the window holding the record's computed rows, one for each day of
        // the stay.
        TSabCiselnik* rows = list->openDiety();
        QVERIFY(rows);
        settle();
        QCOMPARE(rows->IBData()->recordCount(), 2);
        rows->close();
        list->close();
    }

    // A day without a decree fails the whole computation: the report says why, and neither the
    // record nor a computed row is stored.
    void aDayWithoutADecreeStoresNothing()
    {
        // The decrees are valid only from 2024-01-01, so 31.12.2023 has no domestic decree.
        insertDecrees();
        auto* editor = newRecord(m_driver);
        QVERIFY(typeStay(editor, m_cz, QStringLiteral("31.12.2023"), QStringLiteral("20:00"), QStringLiteral("1.1.2024"),
                         QStringLiteral("10:00"))
                    ->Zapsat());
        settle();
        QVERIFY(!editor->Zapsat());
        // The report names the day without a decree, and its last line says the computation was
        // not stored.
        QVERIFY(m_dialogs->reportLines().contains(QStringLiteral("Není zadáno opatření výše diet v tuzemsku pro datum 31.12.2023")));
        QCOMPARE(m_dialogs->reportLines().constLast(), QStringLiteral("Výpočet diety nebyl z těchto důvodů uložen."));
        // Both the header and the computed rows stay absent, so the record is not stored without
        // its computation.
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_EV_DIET")).toInt(), 0);
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_DIETY")).toInt(), 0);
        // The editor stays open with what was typed, so the user can correct it and save again.
        QVERIFY(editor->isVisible());
        editor->Zmeneno = false;
        editor->close();
    }

    // "Nový z šablony tras": each new stay takes the state of the template row of its number.
    void staysFromRouteTemplate()
    {
        // A route template of two rows, CZ numbered 1 and Germany numbered 2, matched to the stay
        // numbers 1 and 2 in turn.
        exec(QStringLiteral("insert into DOP_SABLONY_TRAS (CISLO_SABLONY, POPIS_SABLONY) values (1, 'CZ-D')"));
        const qint64 route = lastId(QStringLiteral("DOP_SABLONY_TRAS"));
        exec(QStringLiteral("insert into DOP_SABLONY_TRAS_DET (ID_SABLONY_TRAS, CISLO, ID_STATY) values (%1, 1, %2)").arg(route).arg(m_cz));
        exec(QStringLiteral("insert into DOP_SABLONY_TRAS_DET (ID_SABLONY_TRAS, CISLO, ID_STATY) values (%1, 2, %2)").arg(route).arg(m_de));
        auto* editor = newRecord(m_driver);
        for (const qint64 state : {m_cz, m_de}) {
            // The template picked in its list arrives as the list's transfer.
            editor->transferValue(route, 0);
            settle();
            auto* stay = editor->findChild<TdEvidenceDietDetailForm*>();
            QVERIFY(stay);
            QCOMPARE(stay->DetailDataset()->value(QStringLiteral("ID_STATY")).toLongLong(), state);
            type(control(stay, QStringLiteral("edDatumOd")), QStringLiteral("1.3.2024"));
            // The German stay starts at 10:00, where the Czech one ended, so the two stays follow
            // each other without a gap.
            type(control(stay, QStringLiteral("edCasOd")), state == m_cz ? QStringLiteral("6:00") : QStringLiteral("10:00"));
            type(control(stay, QStringLiteral("edDatumDo")), QStringLiteral("1.3.2024"));
            type(control(stay, QStringLiteral("edCasDo")), state == m_cz ? QStringLiteral("10:00") : QStringLiteral("18:00"));
            QVERIFY(stay->Zapsat());
            settle();
        }
        // Both stays sit only in the editor's detail; the record is closed unsaved.
        QCOMPARE(editor->IBDataDetail()->recordCount(), 2);
        editor->Zmeneno = false;
        editor->close();
    }

    // A stay that ends before its start is refused in its editor; a time typed earlier than the
    // start on the same day is taken for the next day.
    void stayEditorRules()
    {
        auto* editor = newRecord(m_driver);
        // An end of 2:00 on the start date with a start at 22:00 is read as 2:00 the next day.
        auto* stay =
            typeStay(editor, m_cz, QStringLiteral("1.3.2024"), QStringLiteral("22:00"), QStringLiteral("1.3.2024"), QStringLiteral("2:00"));
        QVERIFY(stay);
        QCOMPARE(stay->DetailDataset()->value(QStringLiteral("DATUM_CAS_DO")).toDateTime(), QDateTime(QDate(2024, 3, 2), QTime(2, 0)));
        // The end date field is rewritten to the derived day as well as the stored value.
        QCOMPARE(control(stay, QStringLiteral("edDatumDo"))->text(), QStringLiteral("2.3.2024"));
        // Moving the end date back by hand makes it end before it starts.
        type(control(stay, QStringLiteral("edDatumDo")), QStringLiteral("1.3.2024"));
        settle();
        // Now that the end is 20 h before the start, saving is refused with the message below.
        QVERIFY(!stay->Zapsat());
        QCOMPARE(lastMessage(), QStringLiteral("Konec pobytu musí být později než jeho začátek."));
        type(control(stay, QStringLiteral("edDatumDo")), QStringLiteral("2.3.2024"));
        QVERIFY(stay->Zapsat());
        settle();
        QCOMPARE(editor->IBDataDetail()->recordCount(), 1);
        // The first stay of a record gets CISLO 1.
        QCOMPARE(editor->IBDataDetail()->value(QStringLiteral("CISLO")).toInt(), 1);
        // The next stay starts where the last one ended.
        editor->detailGrid()->actionNew()->trigger();
        settle();
        auto* next = editor->findChild<TdEvidenceDietDetailForm*>();
        QVERIFY(next);
        // The new stay's start time is taken from the previous stay's end of 2:00, and its number
        // continues at 2.
        QCOMPARE(control(next, QStringLiteral("edCasOd"))->text(), QStringLiteral("02:00"));
        QCOMPARE(next->DetailDataset()->value(QStringLiteral("CISLO")).toInt(), 2);
        // The unsaved stay editor and the record editor are both closed without storing.
        next->Zmeneno = false;
        next->close();
        editor->Zmeneno = false;
        editor->close();
    }

    // "No" to the overlap question keeps the editor open with its record and stays unsaved.
    void overlapAnsweredNo()
    {
        // Record 1 covers 6:00–15:00, and the new stay 10:00–18:00 overlaps it by 5 h.
        insertRecord(m_driver, 1, QStringLiteral("2024-03-01 06:00"), QStringLiteral("2024-03-01 15:00"));
        auto* editor = newRecord(m_driver);
        QVERIFY(
            typeStay(editor, m_cz, QStringLiteral("1.3.2024"), QStringLiteral("10:00"), QStringLiteral("1.3.2024"), QStringLiteral("18:00"))
                ->Zapsat());
        settle();
        // The queued "No" answers the overlap question that the save raises.
        m_dialogs->queueAnswer(BtnNo);
        QVERIFY(!editor->Zapsat());
        QVERIFY(m_dialogs->showed(QStringLiteral("Zapisovaná dieta se časově prolíná s dietou číslo 1 stejného pracovníka.")));
        QVERIFY(editor->isVisible());
        // The counts stay at what `insertRecord` made: one header, one stay and no computed rows.
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_EV_DIET")).toInt(), 1);
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_EV_DIET_DETAIL")).toInt(), 1);
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_DIETY")).toInt(), 0);
        // The editor still holds its typed stay after the refusal.
        QCOMPARE(editor->IBDataDetail()->recordCount(), 1);
        editor->Zmeneno = false;
        editor->close();
    }

    // Two workstations store new records of one driver at once: one stores first, the other
    // stores while the first has not committed yet; each gets a number of its own.
    void numbersOnTwoConnections()
    {
        auto* editor = newRecord(m_driver);
        // The number 1 is only proposed when the editor opens; the save below stores a different
        // one.
        QCOMPARE(editor->IBDataEdit()->value(QStringLiteral("CISLO_DIETY")).toInt(), 1);
        // Another workstation stored number 1 meanwhile.
        FbDatabase other;
        other.connect(db().params());
        {
            FbTransaction done(&other);
            done.start();
            FbStatement insert(&other, &done);
            insert.prepare(QStringLiteral("insert into DOP_EV_DIET (ID_RIDICI, CISLO_DIETY) values (:R, 1)"));
            insert.setParameter(QStringLiteral("R"), m_driver);
            insert.execute();
            done.commit();
        }
        // And is storing number 2 right now.
        FbTransaction pending(&other);
        pending.start();
        {
            FbStatement insert(&other, &pending);
            insert.prepare(QStringLiteral("insert into DOP_EV_DIET (ID_RIDICI, CISLO_DIETY) values (:R, 2)"));
            insert.setParameter(QStringLiteral("R"), m_driver);
            insert.execute();
        }
        const qint64 id = editor->idRecord.toLongLong();
        // The save must still succeed, and the last message explains a failure.
        QVERIFY2(editor->Zapsat(), qPrintable(lastMessage()));
        pending.commit();
        // After both commit, three distinct numbers exist: 1 and 2 from the other connection and 3
        // from the editor.
        QCOMPARE(stored(QStringLiteral("select count(distinct CISLO_DIETY) from DOP_EV_DIET where ID_RIDICI = %1").arg(m_driver)).toInt(),
                 3);
        QCOMPARE(stored(QStringLiteral("select CISLO_DIETY from DOP_EV_DIET where ID = %1").arg(id)).toInt(), 3);
        other.disconnect();
    }

    // Another workstation stores the number this record previewed and the ones after it, several
    // in a row: the save still stores, with the driver's next free number.
    void previewTakenSeveralTimes()
    {
        auto* editor = newRecord(m_driver);
        QCOMPARE(editor->IBDataEdit()->value(QStringLiteral("CISLO_DIETY")).toInt(), 1);
        FbDatabase other;
        // Numbers 1, 2 and 3 are all taken after the editor proposed 1.
        other.connect(db().params());
        for (const int number : {1, 2, 3})
            other.executeImmediate(
                QStringLiteral("insert into DOP_EV_DIET (ID_RIDICI, CISLO_DIETY) values (%1, %2)").arg(m_driver).arg(number));
        const qint64 id = editor->idRecord.toLongLong();
        QVERIFY2(editor->Zapsat(), qPrintable(lastMessage()));
        // The save skips every taken number and stores 4 without showing the header error message
        // checked below.
        QCOMPARE(stored(QStringLiteral("select CISLO_DIETY from DOP_EV_DIET where ID = %1").arg(id)).toInt(), 4);
        QVERIFY(!m_dialogs->showed(QStringLiteral("Hlavička záznamu nelze uložit")));
        other.disconnect();
    }

    // An advance is taken once: not by a record when a trip sheet holds it, not by two records,
    // and a record does not keep another driver's advance.
    void anAdvanceIsTakenOnce()
    {
        // An advance for `m_driver` with amount text "2000 CZK"; both editors below pick the same
        // one.
        exec(QStringLiteral("insert into DOP_ZALOHY_DIET (ID_RIDICI, DATUM, CASTKY) values (%1, '2024-05-05', '2000 CZK')").arg(m_driver));
        const qint64 advance = lastId(QStringLiteral("DOP_ZALOHY_DIET"));
        auto* first = newRecord(m_driver);
        auto* second = newRecord(m_driver);
        for (auto* editor : {first, second})
            choose(control<QComboBox>(editor, QStringLiteral("cbID_ZALOHY_DIET")), advance);
        // Meanwhile a trip sheet of another workstation takes it and has not committed yet.
        FbDatabase other;
        other.connect(db().params());
        FbTransaction pending(&other);
        pending.start();
        {
            FbStatement insert(&other, &pending);
            insert.prepare(QStringLiteral("insert into DOP_STAZKY (ID_VOZIDLA_MOTOR, ID_RIDICI1, ID_ZALOHY_DIET) values (:V, :R, :Z)"));
            insert.setParameter(QStringLiteral("V"), m_vehicle);
            insert.setParameter(QStringLiteral("R"), m_driver);
            insert.setParameter(QStringLiteral("Z"), advance);
            insert.execute();
        }
        // While the trip sheet's uncommitted row holds the advance, the first save is refused.
        QVERIFY(!first->Zapsat());
        QVERIFY(m_dialogs->showed(QStringLiteral("Záloha je již použita v jiné stazce nebo dietě.")));
        // After the rollback frees the advance, the first record can store it.
        pending.rollback();
        QVERIFY(first->Zapsat());
        m_dialogs->clear();
        // The second editor picked the advance before the first stored it, and its save is refused
        // now that a record holds it.
        QVERIFY(!second->Zapsat());
        QVERIFY(m_dialogs->showed(QStringLiteral("Záloha je již použita v jiné stazce nebo dietě.")));
        // Only one record holds the advance.
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_EV_DIET where ID_ZALOHY_DIET = %1").arg(advance)).toInt(), 1);
        // A trip sheet cannot take it from the record either.
        QVERIFY_THROWS_EXCEPTION(FbError,
                                 exec(QStringLiteral("insert into DOP_STAZKY (ID_VOZIDLA_MOTOR, ID_RIDICI1, ID_ZALOHY_DIET) values "
                                                     "(%1, %2, %3)")
                                          .arg(m_vehicle)
                                          .arg(m_driver)
                                          .arg(advance)));
        // Another driver does not keep the advance.
        choose(control<QComboBox>(second, QStringLiteral("cbID_RIDICI")), m_otherDriver);
        settle();
        QVERIFY(second->IBDataEdit()->value(QStringLiteral("ID_ZALOHY_DIET")).isNull());
        second->Zmeneno = false;
        second->close();
        other.disconnect();
    }

    // The shipped layouts are offered, and each prints the record's rows in its own order; a
    // layout chosen after another in the same dialog reads the rows anew.
    void shippedLayoutsOrderTheRows()
    {
        // The three shipped layout files are copied from the source tree into the session folder's
        // Sestavy directory, where the print dialog lists them.
        const QString reports = m_session->folder().filePath(QStringLiteral("Sestavy"));
        QDir().mkpath(reports);
        const QStringList files{QStringLiteral("Diety_rozpis_podle_datumu.pts"), QStringLiteral("Diety_podle_statu.pts"),
                                QStringLiteral("Diety_podle_meny.pts")};
        for (const QString& file : files)
            QVERIFY(QFile::copy(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../reports/") + file, QDir(reports).filePath(file)));
        insertDecrees();
        // Days in the opposite order of the states' keys (CZ, D, A); Czech crowns before euros.
        auto* editor = newRecord(m_driver);
        // Austria on day 1, Germany on day 2 and Czechia on day 3, each 6:00–20:00, so date order
        // is the reverse of the order by state number.
        for (const auto& [state, day] : {std::pair{m_at, "1.3.2024"}, std::pair{m_de, "2.3.2024"}, std::pair{m_cz, "3.3.2024"}}) {
            const QString date = QString::fromLatin1(day);
            auto* stay = typeStay(editor, state, date, QStringLiteral("6:00"), date, QStringLiteral("20:00"));
            QVERIFY(stay && stay->Zapsat());
            settle();
        }
        QVERIFY2(editor->Zapsat(), qPrintable(m_dialogs->reportLines().join(QLatin1Char('\n')) + lastMessage()));
        settle();

        auto* list = test::showList<TdEvidenceDietForm>();
        QVERIFY(list);
        // The list's print action opens the print dialog as a top-level window.
        list->action(TSabCiselnik::ListAction::Tisk)->trigger();
        settle();
        TSabPrint* print = nullptr;
        // The dialog is found among visible top-level widgets; if several were visible the last
        // one found would be used.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* p = qobject_cast<TSabPrint*>(w); p && p->isVisible())
                print = p;
        }
        QVERIFY(print);
        auto* layouts = control<QComboBox>(print, QStringLiteral("ComboBoxPredloha"));
        // The dialog starts with one of the shipped layouts selected.
        QVERIFY(files.contains(print->reportFileName()));
        // The plain text is written without diacritics; the state's name stands only on its row.
        const QStringList byDate{QStringLiteral("Rakousko"), QStringLiteral("Nemecko"), QStringLiteral("Cesko")};
        const QStringList byState{QStringLiteral("Cesko"), QStringLiteral("Nemecko"), QStringLiteral("Rakousko")};
        // The layouts are switched within one dialog in the order by state, by date, by currency,
        // so each document must be built from the rows read anew.
        for (const auto& [file, order] : {std::pair{files[1], byState}, std::pair{files[0], byDate}, std::pair{files[2], byState}}) {
            // `findData` looks the layout up by file name; -1 means the layout is not offered.
            const int index = layouts->findData(file);
            QVERIFY2(index >= 0, qPrintable(file));
            layouts->setCurrentIndex(index);
            // An empty document means the layout could not be rendered.
            const std::optional<ReportDocument> document = print->document();
            QVERIFY(document);
            const QString text = document->plainText();
            // Header texts that every layout must print, checked in the diacritic-free plain text.
            for (const char* expected : {"Dieta c.", "Novak Jan", "1AB 2345", "Vyuctovani zalohy"})
                QVERIFY2(text.contains(QString::fromLatin1(expected)), expected);
            // Starting at -1 also fails a state name missing from the text, since `indexOf` then
            // returns -1 and that is not greater than -1.
            qsizetype previous = -1;
            for (const QString& state : order) {
                const qsizetype at = text.indexOf(state);
                QVERIFY2(at > previous, qPrintable(file + QLatin1Char(' ') + state + QLatin1Char('\n') + text));
                previous = at;
            }
        }
        print->close();
        list->close();
    }

    // A sheet with two crew members gives two editors, not saved, with the same stays; the
    // settings dialog's switches decide which legs count.
    void recordsFromTripSheet()
    {
        // The settings row with ID 1 starts with both switches shown here off ("FF"); the test
        // turns one on and sets the centre before a record is made from a sheet.
        auto* settings = new TdDietyZeStazkySetForm;
        settings->show();
        settle();
        QCOMPARE(
            stored(QStringLiteral("select ROZPOCITAVAT_CESTY || TUZEMSKE_UCELENE from DOP_DIETY_ZE_STAZKY_SET where ID = 1")).toString(),
            QStringLiteral("FF"));
        control<QCheckBox>(settings, QStringLiteral("chkRozpocitavatCesty"))->setChecked(true);
        type(control(settings, QStringLiteral("edCentrala")), QStringLiteral("Brno"));
        QVERIFY(settings->Ulozit());
        settings->close();

        // A sheet with the tractor, its trailer and two drivers, which is why two editors are
        // expected.
        exec(QStringLiteral("insert into DOP_STAZKY (ID_VOZIDLA_MOTOR, ID_VOZIDLA_PRIP1, ID_RIDICI1, ID_RIDICI2) values (%1, %2, %3, %4)")
                 .arg(m_vehicle)
                 .arg(m_trailer)
                 .arg(m_driver)
                 .arg(m_otherDriver));
        const qint64 sheet = lastId(QStringLiteral("DOP_STAZKY"));
        // Each leg gives the sheet, line number, from, to, state, and departure and arrival as
        // date and time.
        const QString leg =
            QStringLiteral("insert into DOP_STAZKY_ZADNI_STRANA (ID_STAZKY, CISLO_RADKU, ODKUD, KAM, ID_STATY, DATUM_ODJEZDU, "
                           "CAS_ODJEZDU, DATUM_PRIJEZDU, CAS_PRIJEZDU) values (%1, %2, '%3', '%4', %5, '%6', '%7', '%8', '%9')");
        // The first leg's destination differs from the typed centre "Brno" only by a leading space
        // and case.
        exec(leg.arg(sheet)
                 .arg(1)
                 .arg(QStringLiteral("Jihlava"), QStringLiteral(" brno"))
                 .arg(m_cz)
                 .arg(QStringLiteral("2024-03-01"), QStringLiteral("06:00"), QStringLiteral("2024-03-01"), QStringLiteral("09:00")));
        exec(leg.arg(sheet)
                 .arg(2)
                 .arg(QStringLiteral("Brno"), QStringLiteral("Mikulov"))
                 .arg(m_cz)
                 .arg(QStringLiteral("2024-03-01"), QStringLiteral("10:00"), QStringLiteral("2024-03-01"), QStringLiteral("15:00")));
        // The third leg is in Germany and runs over midnight to 2:00 on 2.3.
        exec(leg.arg(sheet)
                 .arg(3)
                 .arg(QStringLiteral("Mikulov"), QStringLiteral("Wien"))
                 .arg(m_de)
                 .arg(QStringLiteral("2024-03-01"), QStringLiteral("15:00"), QStringLiteral("2024-03-02"), QStringLiteral("02:00")));

        auto* list = new TdStazkyForm;
        // The list is opened with TypFormulare set to 1 before `show`.
        list->TypFormulare = 1;
        list->show();
        settle();
        // A sheet without a record allows creating one and not opening one.
        QVERIFY(list->actionVytvoritDietu()->isEnabled());
        QVERIFY(!list->actionOtevritDietu()->isEnabled());
        list->actionVytvoritDietu()->trigger();
        settle();
        QList<TdEvidenceDietEditForm*> editors;
        // The new editors are collected among visible top-level widgets, one for each crew member.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<TdEvidenceDietEditForm*>(w); e && e->isVisible())
                editors.append(e);
        QCOMPARE(editors.size(), 2);
        // The editors are filled but not saved, so nothing is stored yet.
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_EV_DIET")).toInt(), 0);
        // The set of drivers must hold both crew members, so each editor belongs to a different
        // one.
        QSet<qint64> drivers;
        for (auto* editor : editors) {
            drivers.insert(editor->IBDataEdit()->value(QStringLiteral("ID_RIDICI")).toLongLong());
            QCOMPARE(editor->IBDataEdit()->value(QStringLiteral("ID_STAZKA")).toLongLong(), sheet);
            QCOMPARE(editor->IBDataEdit()->value(QStringLiteral("ID_VOZIDLA")).toLongLong(), m_vehicle);
            QCOMPARE(editor->IBDataEdit()->value(QStringLiteral("ID_VOZIDLA_PRIVES")).toLongLong(), m_trailer);
            // Only the longer work trip of the day and the stay abroad.
            TMyIBDataSet* stays = editor->IBDataDetail();
            QCOMPARE(stays->recordCount(), 2);
            // Stays are read by row position from the detail dataset: row 0 is the Brno–Mikulov
            // leg, 10:00–15:00, and row 1 is the German leg ending 2.3 at 2:00.
            const int from = stays->fieldIndex(QStringLiteral("DATUM_CAS_OD"));
            const int to = stays->fieldIndex(QStringLiteral("DATUM_CAS_DO"));
            QCOMPARE(stays->valueAt(0, from).toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
            QCOMPARE(stays->valueAt(0, to).toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(15, 0)));
            QCOMPARE(stays->valueAt(1, stays->fieldIndex(QStringLiteral("ID_STATY"))).toLongLong(), m_de);
            QCOMPARE(stays->valueAt(1, to).toDateTime(), QDateTime(QDate(2024, 3, 2), QTime(2, 0)));
        }
        QCOMPARE(drivers, (QSet<qint64>{m_driver, m_otherDriver}));
        // Every editor is closed unsaved, then the sheet list.
        for (auto* editor : editors) {
            editor->Zmeneno = false;
            editor->close();
        }
        list->close();
    }
};

// The test entry point for this class; the moc include is needed because the class declares
// `Q_OBJECT` and slots in this source file.
KVORO_GUI_TEST_MAIN(TstPerDiems)
#include "tst_perdiems.moc"
