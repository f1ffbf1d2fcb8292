// The client as a process and at its edges: how it stops on a signal, where its
// password comes from and what the process list shows of it, and a kvoro.ini it
// cannot read.

#include "app/CommandLine.h"
#include "app/TaMainForm.h"
#include "app/login/LoginSetup.h"
#include "framework/settings/IniFile.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>

using namespace kvoro;

namespace {

// Returns an empty array when the file cannot be opened, which callers cannot tell apart from an
// empty file.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

// Opens its own embedded connection for each call, so it reads what is committed in the file, not
// what the client holds.
QVariant stored(const QString& database, const QString& select)
{
    FbDatabase db;
    db.connect(test::embeddedParams(database));
    return db.selectValue(select);
}

} // namespace

class TstClientProcess : public QObject
{
    Q_OBJECT

private slots:
    // Each test function and data row gets a new program folder and a new dialog recorder.
    void init()
    {
        m_folder = std::make_unique<test::TestProgramFolder>();
        m_dialogs = std::make_unique<test::TestDialogs>();
    }

    // Destroys the two in the reverse order of `init`. The unset makes sure a row's variable
    // cannot carry into the next row or test.
    void cleanup()
    {
        m_dialogs.reset();
        m_folder.reset();
        qunsetenv(kPasswordVariable);
    }

    // `commandLine` holds the client's arguments, with a letter prefix on each value.
    void passwordFromTheEnvironment_data()
    {
        QTest::addColumn<QStringList>("commandLine");
        QTest::addColumn<QByteArray>("variable"); // empty: not set
        QTest::addColumn<QString>("password"); // what the login takes

        const QStringList database{QStringLiteral("USYSDBA"), QStringLiteral("C/data/Kvoro.fdb")};
        QTest::newRow("from the variable") << database << QByteArray("tajné heslo") << QStringLiteral("tajné heslo");
        QTest::newRow("command line wins") << database + QStringList{QStringLiteral("Pzradce")} << QByteArray("tajné")
                                           << QStringLiteral("zradce");
        // With neither source, the login gets its fallback password, given in the third column.
        QTest::newRow("neither") << database << QByteArray() << QStringLiteral("plumtrees");
    }

    void passwordFromTheEnvironment()
    {
        QFETCH(QStringList, commandLine);
        QFETCH(QByteArray, variable);
        QFETCH(QString, password);
        // An empty `variable` leaves the variable unset, which is how the "neither" row runs.
        if (!variable.isEmpty())
            qputenv(kPasswordVariable, variable);

        // The assertion below requires `loginArguments` to have removed the variable from this
        // process's environment by the time it returns.
        const QStringList arguments = loginArguments(commandLine);
        // Programs the client starts do not inherit it.
        QVERIFY(!qEnvironmentVariableIsSet(kPasswordVariable));
        IniFile ini(m_folder->filePath(QStringLiteral("kvoro.ini")));
        LoginValues values;
        // Fills `values` from the arguments and an ini file that may not exist. The "U" prefix
        // gives user "SYSDBA", and "Pzradce" gives the password "zradce".
        PredvyplnitParametryPrihlaseni(values, arguments, ini, {});
        QCOMPARE(values.password, password);
        QCOMPARE(values.user, QStringLiteral("SYSDBA"));
    }

    void unreadableIniIsReportedOnce()
    {
        // Fills 4096 bytes from a formula on the index, so the file is not text and the exact
        // bytes can be compared again at the end.
        QByteArray binary(4096, '\0');
        for (int i = 0; i < binary.size(); ++i)
            binary[i] = char((i * 7919) & 0xff);
        const QString iniPath = m_folder->filePath(QStringLiteral("kvoro.ini"));
        writeAll(iniPath, binary);
        const QString database = test::freshDatabase(m_folder->path());
        {
            TaMainForm form;
            form.setStartUpLogin(false);
            form.show();
            QCoreApplication::processEvents();
            LoginValues values;
            values.user = QStringLiteral("SYSDBA");
            values.databasePath = database;
            QVERIFY(form.connectWith(values));
            QCoreApplication::processEvents();
            // An option set before close, so that closing has a user setting to write. The checks
            // below look for that user's folder.
            form.setOption(QStringLiteral("ItemDotazyMazani"), true);
            QVERIFY(form.close());
        }
        // Exactly one dialog, even though the ini is met at start, at login and at close.
        QCOMPARE(m_dialogs->messages().size(), 1);
        QVERIFY2(m_dialogs->showed(QStringLiteral("Chyba při čtení uživatelské konfigurace.")),
                 qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
        QCOMPARE(m_dialogs->shown().first().kind, DialogKind::Error);
        // The file is kept as found; the user's own settings still go to the user's
        // folder.
        QCOMPARE(readAll(iniPath), binary);
        QVERIFY(QDir(m_folder->filePath(QStringLiteral("SETTING/SYSDBA/ITEMS"))).exists());
    }

    // Each row sends one signal. The third row adds a script step that leaves the editor's save
    // question open when the signal comes.
    void signalStopsTheClientInOrder_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("questionOnScreen"); // the editor already asks whether to save
        QTest::newRow("SIGTERM") << int(SIGTERM) << false;
        QTest::newRow("SIGINT") << int(SIGINT) << false;
        QTest::newRow("SIGTERM during a question") << int(SIGTERM) << true;
    }

    // Runs the real executable. A UTF-8 step script makes it open the fee codes, insert a record
    // and type its name. It then writes the ready file and, in the question row, presses close.
    void signalStopsTheClientInOrder()
    {
        QFETCH(int, signal);
        QFETCH(bool, questionOnScreen);
        const QString database = test::freshDatabase(m_folder->path());
        // The written file has no `PrvniSpusteni`, so reading it back as false later proves the
        // client wrote settings on exit.
        writeAll(m_folder->filePath(QStringLiteral("kvoro.ini")), "[Global]\r\nPruvodceDokoncen=1\r\n");
        // Counted before the client runs, so an unchanged count afterwards shows the typed record
        // was not saved.
        const qint64 codesBefore = stored(database, QStringLiteral("select count(*) from DOP_KODY_POPLATKU")).toLongLong();

        // A list and a new record typed into its editor but not saved.
        const QString ready = m_folder->filePath(QStringLiteral("okna-otevrena"));
        writeAll(m_folder->filePath(QStringLiteral("kroky.txt")),
                 QStringLiteral("trigger aMainForm actDKodyPoplatku\n"
                                "trigger TdKodyPoplatkuForm ActionInsert\n"
                                "type TdKodyPoplatkuEditForm edNAZEV_KODU Rozepsaný poplatek\n"
                                "done %1\n%2")
                     .arg(ready, questionOnScreen ? QStringLiteral("trigger TdKodyPoplatkuEditForm ActionClose\n") : QString())
                     .toUtf8());

        QProcess client;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // `KVORO_HOME` points the client at the test folder. Its kvoro.ini and database are the
        // ones checked later.
        environment.insert(QStringLiteral("KVORO_HOME"), m_folder->path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("KVORO_TEST_SCRIPT"), m_folder->filePath(QStringLiteral("kroky.txt")));
        client.setProcessEnvironment(environment);
        client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The arguments are the user, the password, the database (each with its letter prefix) and
        // `AUTOLOGON`.
        client.start(QStringLiteral(KVORO_EXECUTABLE), {QStringLiteral("USYSDBA"), QStringLiteral("Ptajne-heslo-42"),
                                                        QStringLiteral("C") + database, QStringLiteral("AUTOLOGON")});
        QVERIFY(client.waitForStarted());
        // The script writes the ready file at its `done` step, which comes before the optional
        // close step.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ready), 60000);
        // The close step runs after the ready file exists, so this wait gives its question time to
        // appear.
        if (questionOnScreen)
            QTest::qWait(1000);

        // The process list shows the parameter without the password.
        const QByteArray commandLine = readAll(QStringLiteral("/proc/%1/cmdline").arg(client.processId()));
        // `/proc/<pid>/cmdline` separates the arguments with NUL bytes. An empty read, when the
        // file cannot be opened, fails here with an empty message.
        QVERIFY2(commandLine.contains("USYSDBA"), commandLine.constData());
        QVERIFY(!commandLine.contains("tajne"));
        // The password argument must be left as a bare "P" between two NULs, that is, its letter
        // with the value removed.
        QVERIFY(commandLine.contains(QByteArray("\0P\0", 3)));

        QElapsedTimer stopping;
        stopping.start();
        // `kill` returns 0 when the signal is delivered.
        QCOMPARE(::kill(pid_t(client.processId()), signal), 0);
        QVERIFY2(client.waitForFinished(5000), "the client did not end within 5 s");
        QVERIFY(stopping.elapsed() < 5000);
        // A process ended by an unhandled signal shows as `CrashExit`, so `NormalExit` with code 0
        // shows the client caught the signal and finished its own shutdown.
        QCOMPARE(client.exitStatus(), QProcess::NormalExit);
        QCOMPARE(client.exitCode(), 0);

        // The settings were saved on the way out, the typed record was not.
        IniFile ini(m_folder->filePath(QStringLiteral("kvoro.ini")));
        QCOMPARE(ini.readBool(QStringLiteral("Global"), QStringLiteral("PrvniSpusteni"), true), false);
        QCOMPARE(stored(database, QStringLiteral("select count(*) from DOP_KODY_POPLATKU")).toLongLong(), codesBefore);

        QProcess gfix;
        gfix.setProcessChannelMode(QProcess::MergedChannels);
        // `gfix -v -full` validates the database file. No output and exit code 0 mean it found
        // nothing wrong.
        gfix.start(QStringLiteral("gfix"),
                   {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), database});
        QVERIFY(gfix.waitForFinished(60000));
        const QByteArray found = gfix.readAll();
        QVERIFY2(found.trimmed().isEmpty(), found.constData());
        QCOMPARE(gfix.exitCode(), 0);
    }

    // The X server goes away under the running client: it stops as on SIGTERM (the typed record
    // dropped, the settings saved, the database left clean) and ends with its code for it, not
    // with a crash.
    void lostDisplayStopsTheClientInOrder()
    {
        // Owned through a pointer, so the X server can be ended on purpose while the client still
        // runs.
        auto display = std::make_unique<test::XvfbSession>();
        if (!display->serverRunning())
            QSKIP(qPrintable(display->error()));
        const QString database = test::freshDatabase(m_folder->path());
        writeAll(m_folder->filePath(QStringLiteral("kvoro.ini")), "[Global]\r\nPruvodceDokoncen=1\r\n");
        const QString ready = m_folder->filePath(QStringLiteral("okna-otevrena"));
        writeAll(m_folder->filePath(QStringLiteral("kroky.txt")),
                 QStringLiteral("trigger aMainForm actDKodyPoplatku\n"
                                "trigger TdKodyPoplatkuForm ActionInsert\n"
                                "type TdKodyPoplatkuEditForm edNAZEV_KODU Rozepsaný poplatek\n"
                                "done %1\n")
                     .arg(ready)
                     .toUtf8());

        QProcess client;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KVORO_HOME"), m_folder->path());
        // The real X platform on the Xvfb display, so that ending the server cuts the client's
        // connection to it.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display->display()));
        environment.insert(QStringLiteral("KVORO_TEST_SCRIPT"), m_folder->filePath(QStringLiteral("kroky.txt")));
        client.setProcessEnvironment(environment);
        // Only standard output is forwarded. Standard error stays readable through
        // `readAllStandardError` for the failure messages below.
        client.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        client.start(QStringLiteral(KVORO_EXECUTABLE),
                     {QStringLiteral("USYSDBA"), QStringLiteral("C") + database, QStringLiteral("AUTOLOGON")});
        QVERIFY(client.waitForStarted());
        // Stops waiting also when the client has ended, so an early exit fails at once with its
        // error output instead of after the full minute.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ready) || client.state() == QProcess::NotRunning, 60000);
        QVERIFY2(client.state() == QProcess::Running, client.readAllStandardError().constData());

        display.reset(); // the X server and its window manager end
        QVERIFY2(client.waitForFinished(10000), "the client did not end within 10 s");
        const QByteArray errors = client.readAllStandardError();
        QVERIFY2(client.exitStatus() == QProcess::NormalExit, errors.constData());
        // A normal exit with a nonzero code, not a crash, and no "Segmentation" line in the error
        // output.
        QVERIFY2(client.exitCode() != 0, errors.constData());
        QVERIFY2(!errors.contains("Segmentation"), errors.constData());

        IniFile ini(m_folder->filePath(QStringLiteral("kvoro.ini")));
        QCOMPARE(ini.readBool(QStringLiteral("Global"), QStringLiteral("PrvniSpusteni"), true), false);
        // Matches the typed name by its prefix.
        QCOMPARE(
            stored(database, QStringLiteral("select count(*) from DOP_KODY_POPLATKU where NAZEV_KODU starting 'Rozepsan'")).toLongLong(),
            0);
        // Detached: the file opens exclusively at once.
        QProcess gfix;
        gfix.setProcessChannelMode(QProcess::MergedChannels);
        gfix.start(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), database});
        QVERIFY(gfix.waitForFinished(60000));
        QVERIFY2(gfix.readAll().trimmed().isEmpty(), "the database was not left clean");
        QCOMPARE(gfix.exitCode(), 0);
    }

private:
    // Created in `init` and reset in `cleanup`, so each test and data row uses its own program
    // folder.
    std::unique_ptr<test::TestProgramFolder> m_folder;
    std::unique_ptr<test::TestDialogs> m_dialogs;
};

KVORO_GUI_TEST_MAIN(TstClientProcess)
#include "tst_clientprocess.moc"
