/*
 * Checks that trip-sheet generation, the monthly wage computation and fuel-draw repricing stay
 * consistent when two workstations work on one Firebird database at once. initTestCase seeds a
 * fresh local database through embedded access with a currency, two drivers and one vehicle. It
 * copies that database to a loopback test server and opens a check connection that the assertions
 * read from. Each test does one workstation's work inside its Workstation's as(), while a raw
 * connection or a thread acts as the other computer. Texts captured by TestDialogs show whether an
 * operation was refused or reported.
 */
#include "framework/db/Decimal.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/grid/DataGrid.h"
#include "framework/grid/GridModel.h"
#include "framework/routines/ValueEdits.h"
#include "tests/support/FbTestServer.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Typing.h"
#include "tests/support/Workstation.h"
#include "trips/TdGenerovaniStazekForm.h"
#include "trips/TdMzdy2Form.h"
#include "trips/TdPreceneniCerpaniForm.h"
#include "trips/TdPredlohyMezd2FiltrFrm.h"
#include "trips/TdStazkyEditAForm.h"
#include "trips/TripBatches.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>

#include <atomic>
#include <memory>
#include <thread>

using namespace kvoro;
using test::numberOf;
using test::retype;
using test::settleEvents;

// Trip-sheet batches and wages from two workstations with attachments of their own to a server
// of the test's own over loopback, as two computers of a firm would run them.
class TstWagesShared : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TestProgramFolder> m_folder;
    std::unique_ptr<test::TestDialogs> m_dialogs;
    std::unique_ptr<test::FbTestServer> m_server;
    // Filled only in initTestCase once the server runs, so stations, threads and raw connections
    // that use it must be created inside a test.
    FbConnectParams m_params;
    // A third connection, apart from the stations, used to clear tables before each test and to
    // read results after it.
    std::unique_ptr<FbDatabase> m_check;
    // Keys of the seeded rows, read back in initTestCase and used as parameters by every test.
    qint64 m_czk = 0, m_vehicle = 0, m_driver = 0;

    // Gives each workstation a folder of its own (station1, station3, station5, station6), so the
    // local files of two stations in one test never mix.
    std::unique_ptr<test::Workstation> station(int n)
    {
        const QString folder = m_folder->filePath(QStringLiteral("station%1").arg(n));
        QDir().mkpath(folder);
        return std::make_unique<test::Workstation>(m_params, folder);
    }

    // Reads one scalar through the check connection, which sees only committed data.
    QVariant value(const QString& sql) { return m_check->selectValue(sql); }

private slots:
    // Order matters: the server must be running before the seeded file is copied into its folder,
    // and m_params must point at that copy before m_check connects.
    void initTestCase()
    {
        m_folder = std::make_unique<test::TestProgramFolder>();
        m_dialogs = std::make_unique<test::TestDialogs>();
        m_server = std::make_unique<test::FbTestServer>();
        QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
        const QString local = test::freshDatabase(m_folder->path());
        {
            // Scoped so the embedded connection is destroyed before the file is copied.
            FbDatabase db;
            db.connect(test::embeddedParams(local));
            db.executeImmediate(QStringLiteral("insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY, TUZEMSKA_MENA) values (1, 'CZK', 'T')"));
            // Reads the new currency's key back as the largest ID.
            m_czk = db.selectValue(QStringLiteral("select max(ID) from ALL_MENY")).toLongLong();
            db.executeImmediate(
                QStringLiteral("insert into DOP_RIDICI (ID_FIRMY, ID_STREDISKA, OSOBNI_CISLO, JMENO, PRIJMENI, MZDA_ZAKLAD) "
                               "values (1, 1, 1, 'Jan', 'Novák', 20000)"));
            db.executeImmediate(
                QStringLiteral("insert into DOP_RIDICI (ID_FIRMY, ID_STREDISKA, OSOBNI_CISLO, JMENO, PRIJMENI, MZDA_ZAKLAD) "
                               "values (1, 1, 2, 'Eva', 'Malá', 19000)"));
            // The smaller of the two driver IDs becomes the vehicle's driver below and the driver
            // of every sheet in the tests.
            m_driver = db.selectValue(QStringLiteral("select min(ID) from DOP_RIDICI")).toLongLong();
            db.executeImmediate(QStringLiteral("insert into DOP_VOZIDLA (ID_FIRMY, ID_STREDISKA, CISLO_VOZIDLA, SPZ, STAV_TACHOMETRU, "
                                               "AKT_STAV_NADRZE, ID_RIDIC) values (1, 1, 1, '1AB 2345', 1000, 50, %1)")
                                    .arg(m_driver));
            m_vehicle = db.selectValue(QStringLiteral("select max(ID) from DOP_VOZIDLA")).toLongLong();
        }
        // Copies the file only after the block has closed the embedded connection.
        QVERIFY(QFile::copy(local, m_server->filePath(QStringLiteral("Kvoro.fdb"))));
        m_params.database = m_server->connectionString(QStringLiteral("Kvoro.fdb"));
        m_params.user = QStringLiteral("SYSDBA");
        m_params.password = m_server->password();
        m_check = std::make_unique<FbDatabase>();
        m_check->connect(m_params);
    }

    // Empties sheets, generations and wages so each test's counts start from zero; the seeded
    // currency, drivers and vehicle stay.
    void init()
    {
        for (const char* relation : {"DOP_STAZKY", "DOP_STAZKY_GENEROVANI", "DOP_MZDY_2"})
            m_check->executeImmediate(QStringLiteral("delete from %1").arg(QLatin1String(relation)));
        m_dialogs->clear();
    }

    // Closes every window and flushes deferred deletes, so WA_DeleteOnClose forms are destroyed
    // before the next test starts.
    void cleanup()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Releases the check connection before the server stops, and removes the folder last.
    void cleanupTestCase()
    {
        m_check.reset();
        m_server.reset();
        m_dialogs.reset();
        m_folder.reset();
    }

    // The other workstation claims a day of the period and commits a little later, and also
    // generates the whole period at the same time: the vehicle gets one sheet a day.
    void twoWorkstationsMakeOneSheetADay()
    {
        auto first = station(1);
        // Handshake between the threads: 1 means the other thread holds an uncommitted sheet for 8
        // May; 2 means this thread is about to generate the rest of the month.
        std::atomic<int> phase{0};
        std::atomic<int> otherMade{0};
        // The thread opens its own connection, as a second computer would.
        std::thread other([this, &phase, &otherMade] {
            FbDatabase db;
            db.connect(m_params);
            {
                FbTransaction transaction(&db);
                transaction.start();
                FbStatement statement(&db, &transaction);
                statement.prepare(QStringLiteral("Execute procedure DOP_STAZKY_INSERT(:V, null, :R, null, '2024-05-08')"));
                statement.setParameter(QStringLiteral("V"), m_vehicle);
                statement.setParameter(QStringLiteral("R"), m_driver);
                statement.execute();
                phase = 1;
                // Keeps the 8 May sheet uncommitted for 700 ms while the first station generates
                // 6–10 May, so that generation meets a claim it cannot yet see.
                std::this_thread::sleep_for(std::chrono::milliseconds(700));
                transaction.commit();
                ++otherMade;
            }
            // Waits for phase 2, then generates 6–31 May through EmptySheetWriter and counts each
            // insert that reports a sheet made.
            while (phase < 2)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            TripBatches::VehicleCrew crew;
            crew.vehicle = m_vehicle;
            crew.driver = m_driver;
            TripBatches::EmptySheetWriter writer(db);
            for (const QDate& day : TripBatches::generationDays(QDate(2024, 5, 6), QDate(2024, 5, 31), {true, true, true, true, true}))
                if (writer.insert(crew, day))
                    ++otherMade;
            db.disconnect();
        });
        // Starts the form only after the other thread's 8 May insert has executed.
        while (phase < 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        int made = 0;
        first->as([&] {
            auto* window = new TdGenerovaniStazekForm;
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->show();
            settleEvents();
            retype(window->EditOd(), QStringLiteral("6.5.2024"));
            retype(window->EditDo(), QStringLiteral("10.5.2024"));
            // generovat returns the number of sheets it made.
            made = window->generovat();
            // The rest of the month, while the other workstation generates it too.
            retype(window->EditDo(), QStringLiteral("31.5.2024"));
            window->Grid()->selectAll();
            // Releases the other thread just before the second generation, so both generate the
            // same days at once.
            phase = 2;
            made += window->generovat();
            return 0;
        });
        // Joins before asserting, so otherMade and the committed rows are final.
        other.join();
        // The weekdays from 6 to 31 May are 20: the first week 4 here and 1 there, the other 15 as
        // the race went.
        QCOMPARE(made + otherMade, 20);
        QCOMPARE(value(QStringLiteral("select count(*) from DOP_STAZKY")).toInt(), 20);
        // Distinct departure dates and distinct register numbers equal to the row count prove that
        // no day and no number was made twice.
        QCOMPARE(value(QStringLiteral("select count(distinct DATUM_ODJEZDU) from DOP_STAZKY")).toInt(), 20);
        QCOMPARE(value(QStringLiteral("select count(distinct EVIDENCNI_CISLO) from DOP_STAZKY")).toInt(), 20);
        QCOMPARE(value(QStringLiteral("select count(*) from DOP_STAZKY where DATUM_ODJEZDU between '2024-05-06' and '2024-05-10'")).toInt(),
                 5);
        // Losing a day to the other station must not surface as a sheet-creation error.
        QVERIFY(!m_dialogs->showed(QStringLiteral("Chyba při vytváření stazky")));
    }

    // A month computed from both workstations keeps one row per driver; a computation running
    // meanwhile on the other is refused with its sentence and leaves the dialog open.
    void twoComputationsMakeNoDuplicate()
    {
        auto first = station(3);
        FbDatabase other;
        other.connect(m_params);
        // Keeps the other connection's May 2024 computation uncommitted while the station's filter
        // dialog tries the same month.
        FbTransaction running(&other);
        running.start();
        FbStatement compute(&other, &running);
        compute.prepare(QStringLiteral("EXECUTE PROCEDURE DOP_VYTVOR_MZDY_2 (5, 2024, '2024-05-01', '2024-05-31')"));
        compute.execute();

        auto* filter = first->as([] {
            auto* window = new TdPredlohyMezd2FiltrFrm;
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->show();
            return window;
        });
        settleEvents();
        // Index 4 and year 2024 are set to pick the month that the other connection is computing.
        filter->ComboMesic()->setCurrentIndex(4);
        filter->EditRok()->setValue(2024);
        // pokracovat yields nothing while the other transaction is open, shows the "another
        // station is computing" sentence, and leaves the filter visible.
        QVERIFY(!first->as([filter] { return filter->pokracovat(); }));
        QVERIFY(m_dialogs->showed(QStringLiteral("Mzdy za tento měsíc právě počítá jiná stanice. Zkuste to prosím znovu za chvíli.")));
        QVERIFY(filter->isVisible());

        // After the commit, the same call opens the wage list.
        running.commit();
        TdMzdy2Form* list = first->as([filter] { return filter->pokracovat(); });
        QVERIFY(list);
        settleEvents();
        // Two rows, one per seeded driver.
        QCOMPARE(list->IBData()->recordCount(), 2);
        // Runs the computation again on the other connection after the list exists; the counts
        // below must still show one row per driver.
        running.start();
        compute.execute();
        running.commit();
        other.disconnect();
        QCOMPARE(value(QStringLiteral("select count(*) from DOP_MZDY_2")).toInt(), 2);
        QCOMPARE(value(QStringLiteral("select count(distinct ID_RIDICI) from DOP_MZDY_2 where ROK = 2024 and MESIC = 5")).toInt(), 2);
    }

    // A draw changed in an open sheet while the other workstation re-prices the period: the
    // sheet saves nothing and says the row changed; the re-priced draw and settlement stay.
    void sheetEditedDuringRepricingSavesNothing()
    {
        // Seeds a sheet for 6 May: 1000→1300 km and fuel 50→60.
        m_check->executeImmediate(
            QStringLiteral("insert into DOP_STAZKY (ID_VOZIDLA_MOTOR, ID_RIDICI1, DATUM_ZACATKU_VYKONU, DATUM_UKONCENI_VYKONU, "
                           "DATUM_ODJEZDU, CAS_ODJEZDU, DATUM_PRIJEZDU, CAS_PRIJEZDU, POCITADLO_KM_PRED, POCITADLO_KM_PO, "
                           "STAV_PHM_PRED, STAV_PHM_PO, JINA_POZNAMKA) values (%1, %2, '2024-05-06', '2024-05-06', "
                           "'2024-05-06', '06:00', '2024-05-06', '18:00', 1000, 1300, 50, 60, 'původní')")
                .arg(m_vehicle)
                .arg(m_driver));
        const qint64 sheet = value(QStringLiteral("select max(ID) from DOP_STAZKY")).toLongLong();
        // One draw of 40.5 l at 30 gives 1215 in CZK, with both rates at 1.
        m_check->executeImmediate(
            QStringLiteral("insert into DOP_STAZKY_CERPANI (ID_STAZKY, DATUM, MNOZSTVI_PHM, ID_MENY, CENA_LITR, CENA_CELKEM, "
                           "CENA_TUZEM_CELKEM, KURZ_ZADAVANY, MNOZSTVI_MENY, KURZ_SKUTECNY) values (%1, '2024-05-06', 40.5, "
                           "%2, 30, 1215, 1215, 1, 1, 1)")
                .arg(sheet)
                .arg(m_czk));
        // Settlement: advance 2000 − expense 1215 = balance 785.
        m_check->executeImmediate(QStringLiteral("insert into DOP_STAZKY_VYUCTOVANI (ID_STAZKY, ID_MENY, PREVOD, ZALOHA, VYDAJ, ZUSTATEK) "
                                                 "values (%1, %2, 0, 2000, 1215, 785)")
                                      .arg(sheet)
                                      .arg(m_czk));
        auto first = station(5);
        auto second = station(6);
        auto* editor = first->open<TdStazkyEditAForm>(EditMode::Edit, sheet, [](TdStazkyEditAForm* e) { e->ZpravaAktualizace = 1339; });
        first->as([&] {
            // Page 2 holds the draw grid; settling lets it load its single row.
            editor->pages()->setCurrentIndex(2);
            settleEvents();
            return 0;
        });
        QCOMPARE(editor->IBDataCerpani()->recordCount(), 1);
        first->as([&] {
            // Changes the quantity only in the editor's buffer; nothing is written yet.
            test::retypeCell(editor->gridCerpani()->grid(), 0, QStringLiteral("MNOZSTVI_PHM"), QStringLiteral("45"));
            settleEvents();
            return 0;
        });
        QCOMPARE(numberOf(editor->IBDataCerpani()->value(QStringLiteral("MNOZSTVI_PHM"))), 45.0);

        second->as([this] {
            auto* window = new TdPreceneniCerpaniForm;
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->show();
            settleEvents();
            retype(window->EditOd(), QStringLiteral("1.5.2024"));
            retype(window->EditDo(), QStringLiteral("31.5.2024"));
            // The price is typed with a decimal comma. Repricing gives 40.5 × 35.125 = 1422.5625,
            // stored as 1422.563.
            retype(window->EditCena(), QStringLiteral("35,125"));
            QTest::mouseClick(window->BtnOK(), Qt::LeftButton);
            settleEvents();
            return 0;
        });
        QVERIFY(m_dialogs->showed(QStringLiteral("Přecenění bylo provedeno. Přeceněných čerpání: 1.")));

        m_dialogs->clear();
        // Saving fails because the draw row was changed by the repricing, and the editor stays
        // open.
        QVERIFY(!first->as([editor] { return editor->Zapsat(); }));
        QVERIFY2(m_dialogs->messages().join(QLatin1Char('|')).contains(QStringLiteral("mezitím změněn jiným uživatelem")),
                 qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
        QVERIFY(editor->isVisible());
        // The quantity stays 40.5 rather than the edited 45; the expense is 1422.563, and the
        // balance is 2000 − 1422.563 = 577.437.
        QCOMPARE(numberOf(value(QStringLiteral("select MNOZSTVI_PHM from DOP_STAZKY_CERPANI"))), 40.5);
        QCOMPARE(numberOf(value(QStringLiteral("select CENA_CELKEM from DOP_STAZKY_CERPANI"))), 1422.563);
        QCOMPARE(numberOf(value(QStringLiteral("select VYDAJ from DOP_STAZKY_VYUCTOVANI"))), 1422.563);
        QCOMPARE(numberOf(value(QStringLiteral("select ZUSTATEK from DOP_STAZKY_VYUCTOVANI"))), 577.437);
        // Queues No for any question the close asks, so the unsaved edit is dropped rather than
        // written.
        m_dialogs->queueAnswer(BtnNo);
        first->as([editor] { return editor->close(); });
        // Destroys the closed editor before cleanup runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Supplies main for this GUI test class.
KVORO_GUI_TEST_MAIN(TstWagesShared)
#include "tst_wagesshared.moc"
