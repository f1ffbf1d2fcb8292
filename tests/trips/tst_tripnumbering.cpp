/*
 * Stores trip sheets through editors on separate workstation connections to a database server run
 * by the test on loopback, and checks that every save gets a number no other sheet has.
 * initTestCase must run first: it fills a fresh database with a currency, a driver and a vehicle,
 * copies the file to the server's folder and points m_params at it. Each test opens editors with
 * station(), fills the front side through the widgets, saves with Zapsat inside the workstation's
 * as(), then counts rows over a separate connection and asks m_dialogs whether a save was refused.
 */
#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "tests/support/FbTestServer.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Workstation.h"
#include "trips/TdStazkyEditAForm.h"

#include "framework/routines/ValueEdits.h"
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace kvoro;

// Trip sheets stored from two workstations with attachments of their own to a server of the
// test's own over loopback, as two computers of a firm would store them.
class TstTripNumbering : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::TestProgramFolder> m_folder;
    // Records the dialogs shown, so a test can ask whether a save was refused with 'Nelze uložit'.
    std::unique_ptr<test::TestDialogs> m_dialogs;
    std::unique_ptr<test::FbTestServer> m_server;
    // Reaches the server's copy of the database; set in initTestCase and used by every workstation
    // and check connection.
    FbConnectParams m_params;
    // Keys of the vehicle and driver inserted in initTestCase; fillFront picks them by combo box
    // item data and previewTakenSeveralTimes inserts sheets with them.
    qint64 m_vehicle = 0;
    qint64 m_driver = 0;

    // Each workstation gets its own folder station<n> under the program folder, created first, so
    // stations keep apart what they store there; the tests use 1, 2 and 4.
    std::unique_ptr<test::Workstation> station(int n)
    {
        const QString folder = m_folder->filePath(QStringLiteral("station%1").arg(n));
        QDir().mkpath(folder);
        return std::make_unique<test::Workstation>(m_params, folder);
    }

    // Five rounds of event processing let what the edits posted be handled before the sheet is
    // saved.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // A valid front side typed the way a user does.
    void fillFront(TdStazkyEditAForm* editor)
    {
        // Selects the entry whose item data is the key. A failing QVERIFY returns from this lambda
        // only, so fillFront goes on with the next field while the failure is recorded.
        auto choose = [editor](const char* name, qint64 key) {
            auto* box = editor->findChild<QComboBox*>(QString::fromLatin1(name));
            QVERIFY(box);
            const int index = box->findData(key);
            QVERIFY2(index >= 0, name);
            box->setCurrentIndex(index);
        };
        // Focus and select-all make the typed text replace what the edit held; keyClicks sends no
        // Return and focus stays, so editingFinished is emitted by hand.
        auto type = [editor](const char* name, const QString& text) {
            auto* edit = editor->findChild<QLineEdit*>(QString::fromLatin1(name));
            QVERIFY(edit);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, text);
            Q_EMIT edit->editingFinished();
        };
        editor->findChild<DateEdit*>(QStringLiteral("edDATUM_ZACATKU_VYKONU"))->setDate(QDate(2024, 5, 6));
        choose("cbID_VOZIDLA_MOTOR", m_vehicle);
        choose("cbID_RIDICI1", m_driver);
        editor->findChild<DateEdit*>(QStringLiteral("edDATUM_ODJEZDU"))->setDate(QDate(2024, 5, 6));
        type("edCAS_ODJEZDU", QStringLiteral("6:00"));
        // Arrival on 7 May 18:00 lies after departure on 6 May 6:00.
        editor->findChild<DateEdit*>(QStringLiteral("edDATUM_PRIJEZDU"))->setDate(QDate(2024, 5, 7));
        type("edCAS_PRIJEZDU", QStringLiteral("18:00"));
        settle();
    }

private slots:
    void initTestCase()
    {
        m_folder = std::make_unique<test::TestProgramFolder>();
        m_dialogs = std::make_unique<test::TestDialogs>();
        m_server = std::make_unique<test::FbTestServer>();
        QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
        // The database is filled through an embedded connection in the block below, which ends
        // db's lifetime before the file is copied to the server.
        const QString local = test::freshDatabase(m_folder->path());
        {
            FbDatabase db;
            db.connect(test::embeddedParams(local));
            db.executeImmediate(QStringLiteral("insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY, TUZEMSKA_MENA) values (1, 'CZK', 'T')"));
            db.executeImmediate(QStringLiteral("insert into DOP_RIDICI (ID_FIRMY, ID_STREDISKA, OSOBNI_CISLO, JMENO, PRIJMENI) values "
                                               "(1, 1, 1, 'Jan', 'Novák')"));
            m_driver = db.selectValue(QStringLiteral("select max(ID) from DOP_RIDICI")).toLongLong();
            db.executeImmediate(QStringLiteral("insert into DOP_VOZIDLA (ID_FIRMY, ID_STREDISKA, CISLO_VOZIDLA, SPZ, STAV_TACHOMETRU, "
                                               "AKT_STAV_NADRZE) values (1, 1, 1, '1AB 2345', 1000, 50)"));
            m_vehicle = db.selectValue(QStringLiteral("select max(ID) from DOP_VOZIDLA")).toLongLong();
        }
        // QFile::copy does not overwrite, so the server folder must not hold Kvoro.fdb yet.
        QVERIFY(QFile::copy(local, m_server->filePath(QStringLiteral("Kvoro.fdb"))));
        m_params.database = m_server->connectionString(QStringLiteral("Kvoro.fdb"));
        m_params.user = QStringLiteral("SYSDBA");
        m_params.password = m_server->password();
    }

    void cleanupTestCase()
    {
        m_server.reset();
        m_dialogs.reset();
        m_folder.reset();
    }

    // Both workstations preview the same next number; each save draws one of its own, and the
    // second does not collide with the first one's committed sheet.
    void twoWorkstationsGetTwoNumbers()
    {
        auto first = station(1);
        auto second = station(2);
        auto* a = first->open<TdStazkyEditAForm>(EditMode::New);
        auto* b = second->open<TdStazkyEditAForm>(EditMode::New);
        QVERIFY(a->IBDataEdit()->isOpen() && b->IBDataEdit()->isOpen());
        QCOMPARE(a->IBDataEdit()->database(), &first->db());
        QCOMPARE(b->IBDataEdit()->database(), &second->db());
        // Nothing has been drawn yet, so both editors preview the same EVIDENCNI_CISLO.
        QCOMPARE(a->IBDataEdit()->value(QStringLiteral("EVIDENCNI_CISLO")), b->IBDataEdit()->value(QStringLiteral("EVIDENCNI_CISLO")));
        // as is used here with a value returned, hence the 0.
        first->as([&] {
            fillFront(a);
            return 0;
        });
        second->as([&] {
            fillFront(b);
            return 0;
        });
        QVERIFY(first->as([a] { return a->Zapsat(); }));
        QVERIFY(second->as([b] { return b->Zapsat(); }));

        FbDatabase check;
        check.connect(m_params);
        QCOMPARE(check.selectValue(QStringLiteral("select count(*) from DOP_STAZKY")).toInt(), 2);
        // Two rows with two distinct numbers: the second save did not reuse the first one's.
        QCOMPARE(check.selectValue(QStringLiteral("select count(distinct EVIDENCNI_CISLO) from DOP_STAZKY")).toInt(), 2);
        check.disconnect();
        QVERIFY(!m_dialogs->showed(QStringLiteral("Nelze uložit")));
        // The closed editors go before their workstations' attachments.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Another workstation stores sheets with the number this one previewed and the ones after it,
    // several in a row: the save still stores, with a number none of them has.
    void previewTakenSeveralTimes()
    {
        auto first = station(4);
        auto* a = first->open<TdStazkyEditAForm>(EditMode::New);
        const qint64 preview = a->IBDataEdit()->value(QStringLiteral("EVIDENCNI_CISLO")).toLongLong();
        FbDatabase other;
        other.connect(m_params);
        for (int i = 0; i < 3; ++i) {
            // Each insert draws the next generator value with step 1 on a separate connection, so
            // the three sheets take preview, preview + 1 and preview + 2; the query below confirms
            // the first, picking them by their missing departure date.
            const qint64 number = other.generatorValue(QStringLiteral("GEN_DOP_STAZKY_EVIDENCNI_CISLO"), 1);
            other.executeImmediate(
                QStringLiteral("insert into DOP_STAZKY (ID_VOZIDLA_MOTOR, ID_RIDICI1, EVIDENCNI_CISLO) values (%1, %2, %3)")
                    .arg(m_vehicle)
                    .arg(m_driver)
                    .arg(number));
        }
        QCOMPARE(other
                     .selectValue(QStringLiteral("select min(EVIDENCNI_CISLO) from DOP_STAZKY where ID_RIDICI1 = %1 and "
                                                 "DATUM_ODJEZDU is null")
                                      .arg(m_driver))
                     .toLongLong(),
                 preview);
        first->as([&] {
            fillFront(a);
            return 0;
        });
        QVERIFY(first->as([a] { return a->Zapsat(); }));
        const qint64 stored = other.selectValue(QStringLiteral("select max(EVIDENCNI_CISLO) from DOP_STAZKY")).toLongLong();
        // With those three numbers taken, the save ends on preview + 3, held by one sheet only.
        QCOMPARE(stored, preview + 3);
        QCOMPARE(other.selectValue(QStringLiteral("select count(*) from DOP_STAZKY where EVIDENCNI_CISLO = %1").arg(stored)).toInt(), 1);
        QVERIFY(!m_dialogs->showed(QStringLiteral("Nelze uložit")));
        other.disconnect();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

KVORO_GUI_TEST_MAIN(TstTripNumbering)
#include "tst_tripnumbering.moc"
