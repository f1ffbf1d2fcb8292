#include "app/AppForms.h"
#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/TSabDetailGrid.h"
#include "tests/support/EditorTestKit.h"
#include "trips/TdDietyZeStazkySetForm.h"
#include "trips/TdEvidenceDietDetailForm.h"
#include "trips/TdEvidenceDietEditForm.h"
#include "trips/TdStazkyForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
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
    qint64 m_czk = 0;
    qint64 m_eur = 0;
    qint64 m_cz = 0;
    qint64 m_de = 0;
    qint64 m_driver = 0;
    qint64 m_otherDriver = 0;
    qint64 m_vehicle = 0;
    qint64 m_trailer = 0;

    qint64 insertRecord(qint64 driver, int number, const QString& from, const QString& to)
    {
        exec(QStringLiteral("insert into DOP_EV_DIET (ID_RIDICI, CISLO_DIETY) values (%1, %2)").arg(driver).arg(number));
        const qint64 id = lastId(QStringLiteral("DOP_EV_DIET"));
        exec(QStringLiteral("insert into DOP_EV_DIET_DETAIL (ID_MASTER, CISLO, ID_STATY, DATUM_CAS_OD, DATUM_CAS_DO) values (%1, 1, %2, "
                            "'%3', '%4')")
                 .arg(id)
                 .arg(m_cz)
                 .arg(from, to));
        return id;
    }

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
        editor->actionNovy()->setChecked(true);
        editor->detailGrid()->actionNew()->trigger();
        settle();
        auto* stay = editor->findChild<TdEvidenceDietDetailForm*>();
        if (!stay)
            return nullptr;
        choose(control<QComboBox>(stay, QStringLiteral("cbSTAT")), state);
        type(control(stay, QStringLiteral("edDatumOd")), dateFrom);
        type(control(stay, QStringLiteral("edCasOd")), timeFrom);
        type(control(stay, QStringLiteral("edDatumDo")), dateTo);
        type(control(stay, QStringLiteral("edCasDo")), timeTo);
        settle();
        return stay;
    }

private slots:
    void initTestCase() { registerApplicationForms(); }

    void init()
    {
        QVERIFY(startSession());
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
        exec(QStringLiteral("insert into DOP_VOZIDLA (ID_FIRMY, ID_STREDISKA, CISLO_VOZIDLA, SPZ, ID_DRUH_VOZIDLA) values (1, 1, 2, "
                            "'9P9 0001', %1)")
                 .arg(semiTrailer));
        m_trailer = lastId(QStringLiteral("DOP_VOZIDLA"));
        exec(QStringLiteral("insert into DOP_VOZIDLA (ID_FIRMY, ID_STREDISKA, CISLO_VOZIDLA, SPZ, ID_DRUH_VOZIDLA, ID_RIDIC, "
                            "ID_VOZIDLA_PRIP) values (1, 1, 1, '1AB 2345', %1, %2, %3)")
                 .arg(tractor)
                 .arg(m_driver)
                 .arg(m_trailer));
        m_vehicle = lastId(QStringLiteral("DOP_VOZIDLA"));
        m_dialogs->clear();
    }

    void cleanup() { endSession(); }

    // The driver brings the next number of his records, his vehicle and its trailer.
    void driverProposesNumberAndVehicle()
    {
        insertRecord(m_driver, 4, QStringLiteral("2024-03-01 06:00"), QStringLiteral("2024-03-01 15:00"));
        auto* editor = newRecord(m_driver);
        QCOMPARE(editor->windowTitle(), QStringLiteral("Nová dieta"));
        QCOMPARE(editor->IBDataEdit()->value(QStringLiteral("CISLO_DIETY")).toInt(), 5);
        QCOMPARE(editor->IBDataEdit()->value(QStringLiteral("ID_VOZIDLA")).toLongLong(), m_vehicle);
        QCOMPARE(editor->IBDataEdit()->value(QStringLiteral("ID_VOZIDLA_PRIVES")).toLongLong(), m_trailer);
        choose(control<QComboBox>(editor, QStringLiteral("cbID_RIDICI")), m_otherDriver);
        settle();
        QCOMPARE(editor->IBDataEdit()->value(QStringLiteral("CISLO_DIETY")).toInt(), 1);
        // A trip-sheet number that does not exist is refused and not saved.
        type(control(editor, QStringLiteral("edSTAZKA_CISLO")), QStringLiteral("999"));
        settle();
        QCOMPARE(lastMessage(), QStringLiteral("Zadané číslo stazky neexistuje."));
        QVERIFY(!editor->zapsat());
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_EV_DIET")).toInt(), 1);
        editor->Zmeneno = false;
        editor->close();
    }

    // A stay that ends before its start is refused in its editor; a time typed earlier than the
    // start on the same day is taken for the next day.
    void stayEditorRules()
    {
        auto* editor = newRecord(m_driver);
        auto* stay =
            typeStay(editor, m_cz, QStringLiteral("1.3.2024"), QStringLiteral("22:00"), QStringLiteral("1.3.2024"), QStringLiteral("2:00"));
        QVERIFY(stay);
        QCOMPARE(stay->DetailDataset()->value(QStringLiteral("DATUM_CAS_DO")).toDateTime(), QDateTime(QDate(2024, 3, 2), QTime(2, 0)));
        QCOMPARE(control(stay, QStringLiteral("edDatumDo"))->text(), QStringLiteral("2.3.2024"));
        // Moving the end date back by hand makes it end before it starts.
        type(control(stay, QStringLiteral("edDatumDo")), QStringLiteral("1.3.2024"));
        settle();
        QVERIFY(!stay->zapsat());
        QCOMPARE(lastMessage(), QStringLiteral("Konec pobytu musí být později než jeho začátek."));
        type(control(stay, QStringLiteral("edDatumDo")), QStringLiteral("2.3.2024"));
        QVERIFY(stay->zapsat());
        settle();
        QCOMPARE(editor->IBDataDetail()->recordCount(), 1);
        QCOMPARE(editor->IBDataDetail()->value(QStringLiteral("CISLO")).toInt(), 1);
        // The next stay starts where the last one ended.
        editor->detailGrid()->actionNew()->trigger();
        settle();
        auto* next = editor->findChild<TdEvidenceDietDetailForm*>();
        QVERIFY(next);
        QCOMPARE(control(next, QStringLiteral("edCasOd"))->text(), QStringLiteral("02:00"));
        QCOMPARE(next->DetailDataset()->value(QStringLiteral("CISLO")).toInt(), 2);
        next->Zmeneno = false;
        next->close();
        editor->Zmeneno = false;
        editor->close();
    }

    // "No" to the overlap question keeps the editor open with its record and stays unsaved.
    void overlapAnsweredNo()
    {
        insertRecord(m_driver, 1, QStringLiteral("2024-03-01 06:00"), QStringLiteral("2024-03-01 15:00"));
        auto* editor = newRecord(m_driver);
        QVERIFY(
            typeStay(editor, m_cz, QStringLiteral("1.3.2024"), QStringLiteral("10:00"), QStringLiteral("1.3.2024"), QStringLiteral("18:00"))
                ->zapsat());
        settle();
        m_dialogs->queueAnswer(BtnNo);
        QVERIFY(!editor->zapsat());
        QVERIFY(m_dialogs->showed(QStringLiteral("Zapisovaná dieta se časově prolíná s dietou číslo 1 stejného pracovníka.")));
        QVERIFY(editor->isVisible());
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_EV_DIET")).toInt(), 1);
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_EV_DIET_DETAIL")).toInt(), 1);
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_DIETY")).toInt(), 0);
        QCOMPARE(editor->IBDataDetail()->recordCount(), 1);
        editor->Zmeneno = false;
        editor->close();
    }

    // Two workstations store new records of one driver at once: one stores first, the other
    // stores while the first has not committed yet; each gets a number of its own.
    void numbersOnTwoConnections()
    {
        auto* editor = newRecord(m_driver);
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
        QVERIFY2(editor->zapsat(), qPrintable(lastMessage()));
        pending.commit();
        QCOMPARE(stored(QStringLiteral("select count(distinct CISLO_DIETY) from DOP_EV_DIET where ID_RIDICI = %1").arg(m_driver)).toInt(),
                 3);
        QCOMPARE(stored(QStringLiteral("select CISLO_DIETY from DOP_EV_DIET where ID = %1").arg(id)).toInt(), 3);
        other.disconnect();
    }

    // An advance is taken once: not by a record when a trip sheet holds it, not by two records,
    // and a record does not keep another driver's advance.
    void anAdvanceIsTakenOnce()
    {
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
        QVERIFY(!first->zapsat());
        QVERIFY(m_dialogs->showed(QStringLiteral("Záloha je již použita v jiné stazce nebo dietě.")));
        pending.rollback();
        QVERIFY(first->zapsat());
        m_dialogs->clear();
        QVERIFY(!second->zapsat());
        QVERIFY(m_dialogs->showed(QStringLiteral("Záloha je již použita v jiné stazce nebo dietě.")));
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

    // A sheet with two crew members gives two editors, not saved, with the same stays; the
    // settings dialog's switches decide which legs count.
    void recordsFromTripSheet()
    {
        auto* settings = new TdDietyZeStazkySetForm;
        settings->show();
        settle();
        QCOMPARE(
            stored(QStringLiteral("select ROZPOCITAVAT_CESTY || TUZEMSKE_UCELENE from DOP_DIETY_ZE_STAZKY_SET where ID = 1")).toString(),
            QStringLiteral("FF"));
        control<QCheckBox>(settings, QStringLiteral("chkRozpocitavatCesty"))->setChecked(true);
        type(control(settings, QStringLiteral("edCentrala")), QStringLiteral("Brno"));
        QVERIFY(settings->ulozit());
        settings->close();

        exec(QStringLiteral("insert into DOP_STAZKY (ID_VOZIDLA_MOTOR, ID_VOZIDLA_PRIP1, ID_RIDICI1, ID_RIDICI2) values (%1, %2, %3, %4)")
                 .arg(m_vehicle)
                 .arg(m_trailer)
                 .arg(m_driver)
                 .arg(m_otherDriver));
        const qint64 sheet = lastId(QStringLiteral("DOP_STAZKY"));
        const QString leg =
            QStringLiteral("insert into DOP_STAZKY_ZADNI_STRANA (ID_STAZKY, CISLO_RADKU, ODKUD, KAM, ID_STATY, DATUM_ODJEZDU, "
                           "CAS_ODJEZDU, DATUM_PRIJEZDU, CAS_PRIJEZDU) values (%1, %2, '%3', '%4', %5, '%6', '%7', '%8', '%9')");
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
        exec(leg.arg(sheet)
                 .arg(3)
                 .arg(QStringLiteral("Mikulov"), QStringLiteral("Wien"))
                 .arg(m_de)
                 .arg(QStringLiteral("2024-03-01"), QStringLiteral("15:00"), QStringLiteral("2024-03-02"), QStringLiteral("02:00")));

        auto* list = new TdStazkyForm;
        list->TypFormulare = 1;
        list->show();
        settle();
        QVERIFY(list->actionVytvoritDietu()->isEnabled());
        QVERIFY(!list->actionOtevritDietu()->isEnabled());
        list->actionVytvoritDietu()->trigger();
        settle();
        QList<TdEvidenceDietEditForm*> editors;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<TdEvidenceDietEditForm*>(w); e && e->isVisible())
                editors.append(e);
        QCOMPARE(editors.size(), 2);
        QCOMPARE(stored(QStringLiteral("select count(*) from DOP_EV_DIET")).toInt(), 0);
        QSet<qint64> drivers;
        for (auto* editor : editors) {
            drivers.insert(editor->IBDataEdit()->value(QStringLiteral("ID_RIDICI")).toLongLong());
            QCOMPARE(editor->IBDataEdit()->value(QStringLiteral("ID_STAZKA")).toLongLong(), sheet);
            QCOMPARE(editor->IBDataEdit()->value(QStringLiteral("ID_VOZIDLA")).toLongLong(), m_vehicle);
            QCOMPARE(editor->IBDataEdit()->value(QStringLiteral("ID_VOZIDLA_PRIVES")).toLongLong(), m_trailer);
            // Only the longer work trip of the day and the stay abroad.
            TMyIBDataSet* stays = editor->IBDataDetail();
            QCOMPARE(stays->recordCount(), 2);
            const int from = stays->fieldIndex(QStringLiteral("DATUM_CAS_OD"));
            const int to = stays->fieldIndex(QStringLiteral("DATUM_CAS_DO"));
            QCOMPARE(stays->valueAt(0, from).toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
            QCOMPARE(stays->valueAt(0, to).toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(15, 0)));
            QCOMPARE(stays->valueAt(1, stays->fieldIndex(QStringLiteral("ID_STATY"))).toLongLong(), m_de);
            QCOMPARE(stays->valueAt(1, to).toDateTime(), QDateTime(QDate(2024, 3, 2), QTime(2, 0)));
        }
        QCOMPARE(drivers, (QSet<qint64>{m_driver, m_otherDriver}));
        for (auto* editor : editors) {
            editor->Zmeneno = false;
            editor->close();
        }
        list->close();
    }
};

KVORO_GUI_TEST_MAIN(TstPerDiems)
#include "tst_perdiems.moc"
