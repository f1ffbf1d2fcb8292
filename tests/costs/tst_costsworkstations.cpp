/*
 * Checks that a cost saved on one workstation keeps the list on the row it stored, even while a
 * second connection inserts a cost for the same vehicle. For each access row, init starts a shared
 * session and seeds a home currency and a vehicle through the other connection. The test then
 * drives the cost list window: it filters to March 2024, inserts a row, lets the other side
 * insert, saves, and finally refreshes to see both rows.
 */
#include "app/AppForms.h"
#include "costs/TdNakladyNaVozidloFiltrFrm.h"
#include "costs/TdNakladyNaVozidloForm.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/GridHost.h"
#include "framework/routines/Lookups.h"
#include "tests/support/MainWindowSession.h"
#include "tests/support/SharedSession.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace kvoro;

// The cost list on one workstation while another stores costs of the same vehicle: a row the
// list stores is read back by its own number, so another workstation's row never takes its place.
// Runs on two embedded attachments and on two connections to a loopback server.
class TstCostsWorkstations : public QObject
{
    Q_OBJECT

private:
    // Holds both workstations; init starts it for the current data row and cleanup ends it, so
    // every test function gets fresh connections.
    test::SharedSession m_stations;
    // The second workstation's connection, valid only between init and cleanup.
    FbDatabase* m_other = nullptr;

    static void settle() { test::MainWindowSession::settle(); }

private slots:
    // Makes the test case data-driven: each test function runs once per access row added here.
    void initTestCase_data() { test::SharedSession::addAccessRows(); }
    void initTestCase() { registerApplicationForms(); }

    void init()
    {
        QString error;
        QVERIFY2(m_stations.startAsRowSays(&error), qPrintable(error));
        m_other = &m_stations.other();
        // Fixed IDs 1 and 5 let the inserts below refer to the currency and the vehicle without
        // reading them back.
        m_other->executeImmediate(QStringLiteral("insert into ALL_MENY (ID, CISLO_MENY, ZKRATKA_MENY, NAZEV, TUZEMSKA_MENA) values "
                                                 "(1, 1, 'CZK', 'koruna', 'T')"));
        m_other->executeImmediate(QStringLiteral("insert into DOP_VOZIDLA (ID, ID_FIRMY, ID_STREDISKA, SPZ) values (5, 1, 1, '5A5 0005')"));
    }

    void cleanup()
    {
        m_stations.end();
        m_other = nullptr;
    }

    void otherWorkstationsEarlierCost()
    {
        auto* list = new TdNakladyNaVozidloForm;
        list->TypFormulare = 1;
        list->show();
        settle();
        auto* filter = qobject_cast<TdNakladyNaVozidloFiltrFrm*>(list->filterDialog()->filterWidget());
        QVERIFY(filter);
        filter->EditRok()->setValue(2024);
        // Index 3 is March, so the list reads 1.3.–31.3.2024, and it must start empty.
        filter->ComboMesic()->setCurrentIndex(3);
        filter->periodChanged();
        filter->findChild<QPushButton*>(QStringLiteral("BtnProvest"))->click();
        settle();
        TMyIBDataSet* rows = list->IBData();
        QVERIFY(rows->isOpen());
        QCOMPARE(rows->recordCount(), 0);

        list->InsertExecute();
        rows->setValue(QStringLiteral("ID_VOZIDLA"), 5);
        rows->setValue(QStringLiteral("DATUM"), QDate(2024, 3, 20));
        rows->setValue(QStringLiteral("CASTKA_VALUTY"), 480);
        rows->setValue(QStringLiteral("POPIS"), QStringLiteral("Mytí A"));
        // Meanwhile the other workstation stores an earlier cost of the same vehicle.
        m_other->executeImmediate(QStringLiteral("insert into DOP_NAKLADY_NA_VOZIDLO (ID_VOZIDLA, DATUM, ID_MENY, CASTKA_VALUTY, POPIS) "
                                                 "values (5, '2024-03-01', 1, 90, 'Parkovné B')"));
        QVERIFY(list->UlozitZaznam());
        settle();
        // After the save the list still holds one row, the one it stored, and not the other
        // workstation's earlier cost.
        QCOMPARE(rows->recordCount(), 1);
        QCOMPARE(rows->value(QStringLiteral("POPIS")).toString(), QStringLiteral("Mytí A"));
        QCOMPARE(toDecimal(rows->value(QStringLiteral("CASTKA_DOMACI")))->toString(), QStringLiteral("480.000"));
        // The stored row's CISLO is 100000000 plus the ID the database gave it, looked up by its
        // description through the other connection.
        QCOMPARE(rows->value(QStringLiteral("CISLO")).toLongLong(),
                 100000000
                     + m_other->selectValue(QStringLiteral("select ID from DOP_NAKLADY_NA_VOZIDLO where POPIS = 'Mytí A'")).toLongLong());

        // Read again, both are there, each as stored.
        list->RefreshExecute();
        settle();
        // Only the refresh brings in the other workstation's row.
        QCOMPARE(rows->recordCount(), 2);
        QVERIFY(rows->locate(QStringLiteral("POPIS"), QStringLiteral("Parkovné B")));
        QCOMPARE(toDecimal(rows->value(QStringLiteral("CASTKA_DOMACI")))->toString(), QStringLiteral("90.000"));
        list->close();
    }
};

KVORO_GUI_TEST_MAIN(TstCostsWorkstations)
#include "tst_costsworkstations.moc"
