/*
 * Runs the database client layer against a real server process that the test fixture starts in
 * initTestCase. A seeded database is copied into the server's folder, and every case reaches it
 * through one connection string with a password. QTest runs the slots in declaration order and
 * they all share that database, so later cases depend on what earlier ones leave. For example, the
 * services case counts two ALL_FIRMY rows only because the two-workstation case inserted the
 * second one. The damaged-restore case may restart the server, and the last case kills it.
 */
#include "framework/core/DialogService.h"
#include "framework/db/FbServices.h"
#include "framework/db/TMyIBDataSet.h"
#include "tests/support/FbTestServer.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace kvoro;

// Several workstations on one database: the client layer against a real Firebird server on
// loopback, over TCP with a password.
class TstServer : public QObject
{
    Q_OBJECT

private:
    test::FbTestServer m_server;
    QString m_database;

    // Builds the connect parameters for the shared database as SYSDBA. Only the password varies,
    // so the refused and the accepted logins go through the same path.
    FbConnectParams params(const QString& password)
    {
        FbConnectParams p;
        p.database = m_database;
        p.user = QStringLiteral("SYSDBA");
        p.password = password;
        return p;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        // QFile::copy will not overwrite an existing file, so this relies on the server folder not
        // already holding Kvoro.fdb.
        QVERIFY(QFile::copy(test::freshDatabase(m_server.folder(), QStringLiteral("seed.fdb")),
                            m_server.filePath(QStringLiteral("Kvoro.fdb"))));
        // Computed once here; every later connection gets it through params().
        m_database = m_server.connectionString(QStringLiteral("Kvoro.fdb"));
    }

    void wrongPasswordIsRefusedWithItsExplanation()
    {
        FbDatabase db;
        try {
            db.connect(params(QStringLiteral("spatne")));
            QFAIL("a wrong password must be refused");
        } catch (const FbError& e) {
            // explainError keeps the caller's message and adds an explanation after a CR LF. The
            // whole text is compared, so any change in wording fails here.
            QCOMPARE(explainError(QStringLiteral("Nejste přihlášen k databázi."), e.text()),
                     QStringLiteral("Nejste přihlášen k databázi.\r\nVaše uživatelské jméno nebo heslo není správné."));
        }
        // A refused login must not leave the object half connected.
        QVERIFY(!db.isConnected());
    }

    void twoWorkstationsSeeCommittedRowsAndConflictAtOnce()
    {
        FbDatabase first;
        FbDatabase second;
        first.connect(params(m_server.password()));
        second.connect(params(m_server.password()));
        // The dataset reads through the second connection, so what it sees was written by a
        // different connection.
        TMyIBDataSet list(&second);
        list.setSelectSql(QStringLiteral("select ID, NAZEV_FIRMY from ALL_FIRMY order by ID"));
        list.open();
        QCOMPARE(list.recordCount(), 1);

        // executeImmediate on the first connection writes the row with no explicit transaction.
        // The resync below can only see it if that write is already committed.
        first.executeImmediate(QStringLiteral("insert into ALL_FIRMY (ID, NAZEV_FIRMY) values (2, 'Spediční služby Brno')"));
        list.resync(true); // read committed: the other workstation's committed row appears
        QCOMPARE(list.recordCount(), 2);
        // With order by ID the new row is expected at row index 1, and column 1 is NAZEV_FIRMY.
        QCOMPARE(list.valueAt(1, 1).toString(), QStringLiteral("Spediční služby Brno"));

        FbTransaction a(&first);
        FbTransaction b(&second);
        // Both transactions are started before either one writes, so B cannot see A's change and
        // must meet it as a conflict.
        a.start();
        b.start();
        FbStatement updateA(&first, &a);
        updateA.prepare(QStringLiteral("update ALL_FIRMY set NAZEV_FIRMY = 'A' where ID = 2"));
        // A now holds an uncommitted new version of row 2.
        updateA.execute();
        FbStatement updateB(&second, &b);
        updateB.prepare(QStringLiteral("update ALL_FIRMY set NAZEV_FIRMY = 'B' where ID = 2"));
        try {
            updateB.execute();
            QFAIL("the second workstation must not wait for the first");
        } catch (const FbError& e) {
            // The failure must be classed as an update conflict, not as some other error or a
            // timeout.
            QVERIFY2(e.isUpdateConflict(), qPrintable(e.text()));
        }
        // A's change wins and B's is dropped, so a fresh read on the second connection sees 'A'.
        a.commit();
        b.rollback();
        QCOMPARE(second.selectValue(QStringLiteral("select NAZEV_FIRMY from ALL_FIRMY where ID = 2")).toString(), QStringLiteral("A"));
    }

    void servicesOverTheNetwork()
    {
        FbServiceParams service;
        // The service manager is addressed as host/port on loopback, unlike the database
        // connection string.
        service.server = QStringLiteral("127.0.0.1/%1").arg(m_server.port());
        service.user = QStringLiteral("SYSDBA");
        service.password = m_server.password();
        FbServices services(service);
        QStringList lines;
        services.backup(m_server.filePath(QStringLiteral("Kvoro.fdb")), m_server.filePath(QStringLiteral("kopie.fbk")),
                        [&lines](const QString& line) { lines.append(line); });
        // The callback must receive the backup's progress lines, not just see the call return.
        QVERIFY(!lines.isEmpty());
        // The third argument false restores into a new file without replacing anything.
        services.restore(m_server.filePath(QStringLiteral("kopie.fbk")), m_server.filePath(QStringLiteral("obnovena.fdb")), false);
        FbDatabase restored;
        FbConnectParams p = params(m_server.password());
        p.database = m_server.connectionString(QStringLiteral("obnovena.fdb"));
        restored.connect(p);
        // Two rows: the seed row plus the one inserted by the two-workstation case, which runs
        // earlier in slot order.
        QCOMPARE(restored.selectValue(QStringLiteral("select count(*) from ALL_FIRMY")).toInt(), 2);

        service.password = QStringLiteral("spatne");
        // The services connection checks the password too, so a wrong one must throw before any
        // backup starts.
        QVERIFY_THROWS_EXCEPTION(FbError, FbServices(service).backup(m_server.filePath(QStringLiteral("Kvoro.fdb")),
                                                                     m_server.filePath(QStringLiteral("x.fbk"))));
    }

    void damagedBackupOverTheNetworkKeepsTheTarget_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("replace");
        // Gives four rows: each damage kind once over an existing database and once into a file
        // that does not exist yet.
        for (const char* damage : {"truncated", "flipped"}) {
            QTest::addRow("%s over a database", damage) << QString::fromLatin1(damage) << true;
            QTest::addRow("%s into a new file", damage) << QString::fromLatin1(damage) << false;
        }
    }

    void damagedBackupOverTheNetworkKeepsTheTarget()
    {
        QFETCH(QString, damage);
        QFETCH(bool, replace);
        FbServiceParams service;
        service.server = QStringLiteral("127.0.0.1/%1").arg(m_server.port());
        service.user = QStringLiteral("SYSDBA");
        service.password = m_server.password();
        FbServices services(service);
        const QString good = m_server.filePath(QStringLiteral("dobra.fbk"));
        // The good backup stays in the server folder, so it is made once and reused by the later
        // data rows.
        if (!QFile::exists(good))
            services.backup(m_server.filePath(QStringLiteral("Kvoro.fdb")), good);
        QFile goodFile(good);
        QVERIFY(goodFile.open(QIODevice::ReadOnly));
        QByteArray backup = goodFile.readAll();
        if (damage == QLatin1String("truncated")) {
            // Keeps only the first half of the bytes.
            backup.truncate(backup.size() / 2);
        } else {
            // A run of bytes inverted in the middle, where the small database keeps its rows.
            for (qsizetype i = backup.size() / 2; i < backup.size() / 2 + 4096; ++i)
                backup[i] = char(~backup[i]);
        }
        const QString damaged = m_server.filePath(QStringLiteral("poskozena.fbk"));
        {
            QFile file(damaged);
            // Truncate is needed because an earlier data row may have left a longer damaged file
            // at the same path.
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(backup);
        }

        const QString target = m_server.filePath(QStringLiteral("cil.fdb"));
        // The previous row's target is removed first. When replace is set, the live database is
        // copied in, so there is a real database for the failed restore to protect.
        QFile::remove(target);
        if (replace)
            QVERIFY(QFile::copy(m_server.filePath(QStringLiteral("Kvoro.fdb")), target));
        const auto state = [&] {
            QFile file(target);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
        };
        // Lists hidden files named after the target with a leading dot. They are taken before the
        // restore so only files it adds are checked.
        const auto leftovers = [&] { return QDir(m_server.folder()).entryList({QStringLiteral(".cil.fdb*")}, QDir::Files | QDir::Hidden); };
        const QByteArray before = state();
        const QStringList leftBefore = leftovers();

        QString message;
        try {
            services.restore(damaged, target, replace);
            QFAIL("a damaged backup must not restore");
        } catch (const FbError& error) {
            message = error.text();
        }
        // Byte for byte the same as before: either still the copied database or still absent.
        QVERIFY(state() == before);
        // Firebird 3 itself may go down over a backup with damaged data; the target must
        // still be whole, and the server is started again for the cases after this one.
        bool serverAnswers = true;
        try {
            // A fresh connection is the probe that tells whether the server survived the failed
            // restore.
            FbDatabase db;
            db.connect(params(m_server.password()));
        } catch (const FbError&) {
            serverAnswers = false;
            // Stopping before starting again lets the following data rows and cases run against a
            // live server.
            m_server.stop();
            QVERIFY(m_server.start());
        }
        // A trial the server left shut down stays there, and the message names it for removal.
        if (serverAnswers) {
            for (const QString& left : leftovers()) {
                if (!leftBefore.contains(left))
                    QVERIFY2(message.contains(left), qPrintable(message));
            }
        }
    }

    // Runs last: the server goes away under an open connection.
    void aServerThatGoesAwayIsALostConnection()
    {
        FbDatabase db;
        db.connect(params(m_server.password()));
        // The spy must be in place before the kill so it counts the one disconnect signal.
        QSignalSpy disconnected(&db, &FbDatabase::disconnected);
        TMyIBDataSet list(&db);
        list.setSelectSql(QStringLiteral("select * from ALL_FIRMY"));
        // An open dataset is needed so the test can check that it is closed along with the
        // connection.
        list.open();
        // The server is killed rather than stopped, so the client first learns of it on its next
        // call.
        m_server.kill();
        try {
            db.selectValue(QStringLiteral("select count(*) from ALL_FIRMY"));
            QFAIL("a call to a server that is gone must fail");
        } catch (const FbError& e) {
            QVERIFY2(e.isConnectionLost(), qPrintable(e.text()));
        }
        // After the loss is detected, the connection reports itself closed, emits disconnected
        // exactly once, and closes its dataset.
        QVERIFY(!db.isConnected());
        QCOMPARE(disconnected.count(), 1);
        QVERIFY(!list.isOpen());
    }
};

QTEST_GUILESS_MAIN(TstServer)
#include "tst_server.moc"
