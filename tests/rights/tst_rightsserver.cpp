/*
 * Exercises login and user administration against a real Firebird server that the test starts on
 * loopback, with a database copied from a fresh seed into the server's folder. initTestCase builds
 * the server, the database, a program folder, recorded dialogs and the main form. The slots then
 * log in through the real login form and administer users through the rights window and its user
 * editor. Results are checked both in the UI and on the server, through a separate service
 * connection as SYSDBA. The slots run in order and share the main form's session: the second
 * relies on the SYSDBA login the first leaves behind.
 */
#include "app/AppForms.h"
#include "app/LoginForms.h"
#include "app/ShellWindows.h"
#include "app/TDMMain.h"
#include "app/TaMainForm.h"
#include "framework/db/FbServices.h"
#include "rights/RightsAdmin.h"
#include "rights/TFBUsersEditFrm.h"
#include "rights/TaPravaSkupinyForm.h"
#include "tests/support/FbTestServer.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>

using namespace kvoro;

// Users against a real Firebird server on loopback, started by this test with a configuration
// of its own: passwords are checked and users live in the server's security database.
class TstRightsServer : public QObject
{
    Q_OBJECT

private:
    test::FbTestServer m_server;
    std::unique_ptr<test::TestProgramFolder> m_folder;
    std::unique_ptr<test::TestDialogs> m_dialogs;
    std::unique_ptr<TaMainForm> m_main;
    QString m_database;

    // Runs the event loop a few times, so that events posted while earlier ones were handled, such
    // as after a login or a menu action, are delivered too.
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // The login form as the user fills it in; true when logged in.
    bool login(const QString& user, const QString& password, const QString& role = {})
    {
        // Only the database path is preset. The name, password and role go in through the form's
        // edit fields, found by object name, as a user types them.
        LoginValues values;
        values.databasePath = m_database;
        // The form is given loginFromForm on the main form as its check, so confirm() runs the
        // program's real login.
        TaPrihlaseniForm form(
            values, m_main->ini(), [this](const LoginValues& v, QString& error) { return loginFromForm(*m_main, v, error); }, m_main.get());
        form.findChild<QLineEdit*>(QStringLiteral("edJmeno"))->setText(user);
        form.findChild<QLineEdit*>(QStringLiteral("edHeslo"))->setText(password);
        form.findChild<QLineEdit*>(QStringLiteral("edSkupina"))->setText(role);
        const bool ok = form.confirm();
        settle();
        // Confirming is not enough: the data module must also report the session as announced.
        return ok && m_main->dataModule().isAnnounced();
    }

    // Asks the server itself, over its own service connection as SYSDBA on the test server's port,
    // rather than relying on what the main form shows.
    QStringList serverUsers()
    {
        FbServiceParams params;
        params.server = QStringLiteral("127.0.0.1/%1").arg(m_server.port());
        params.user = QStringLiteral("SYSDBA");
        params.password = m_server.password();
        QStringList names;
        for (const FbServices::User& user : FbServices(params).users())
            names << user.name;
        return names;
    }

private slots:
    void initTestCase()
    {
        // Forms are registered before any window is built.
        registerApplicationForms();
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        // A fresh copy of the seed database is placed in the server's folder as Kvoro.fdb and
        // reached through the server's connection string.
        QVERIFY(QFile::copy(test::freshDatabase(m_server.folder(), QStringLiteral("seed.fdb")),
                            m_server.filePath(QStringLiteral("Kvoro.fdb"))));
        m_database = m_server.connectionString(QStringLiteral("Kvoro.fdb"));
        m_folder = std::make_unique<test::TestProgramFolder>();
        // TestDialogs records the messages the program shows, which the slots check through
        // showed() and messages().
        m_dialogs = std::make_unique<test::TestDialogs>();
        m_main = std::make_unique<TaMainForm>();
        m_main->setStartUpLogin(false);
        m_main->show();
    }

    void cleanupTestCase()
    {
        // Top-level TSabForm windows still open, such as the rights window and the user editor,
        // are deleted before the main form. The server is stopped only after every form is gone.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<TSabForm*>(w))
                delete w;
        }
        m_main.reset();
        m_dialogs.reset();
        m_folder.reset();
        m_server.stop();
        QVERIFY(!m_server.isRunning());
    }

    void wrongPasswordIsRefusedThenTheRightOneLogsIn()
    {
        // SYSDBA with a wrong password: the login fails with the program's message and leaves no
        // connection.
        QVERIFY(!login(QStringLiteral("SYSDBA"), QStringLiteral("spatne-heslo")));
        QVERIFY2(m_dialogs->showed(QStringLiteral("Nejste přihlášen k databázi.\r\nVaše uživatelské jméno nebo heslo není správné.")),
                 qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
        QVERIFY(!m_main->dataModule().isConnected());
        // Recorded messages are cleared, so the next check sees only those of the second login.
        m_dialogs->clear();

        // The right password logs in even with the name in lower case, and no message appears.
        QVERIFY(login(QStringLiteral("sysdba"), m_server.password()));
        QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
    }

    void usersAreKeptInTheServersSecurityDatabase()
    {
        // This slot starts from the SYSDBA session the previous slot left.
        QVERIFY(m_main->dataModule().isAnnounced());
        FbServiceParams params;
        QVERIFY(m_main->dataModule().PripojitSecurityService(params));
        // A server keeps its own users: no file of the program folder is involved.
        QVERIFY(params.securityDatabase.isEmpty());
        QVERIFY(!QFile::exists(m_folder->filePath(QStringLiteral("security3.fdb"))));

        // Through the administration window and its user editor, as the administrator does it.
        m_main->menuAction(QStringLiteral("actPrava"))->trigger();
        settle();
        TaPravaSkupinyForm* window = nullptr;
        // Keeps the first top-level window that is a TaPravaSkupinyForm.
        for (QWidget* w : QApplication::topLevelWidgets())
            window = window ? window : qobject_cast<TaPravaSkupinyForm*>(w);
        QVERIFY(window);
        QVERIFY(!window->users()->findItems(QStringLiteral("SYSDBA"), Qt::MatchExactly).isEmpty());
        window->action(QStringLiteral("actNovyUzivatel"))->trigger();
        settle();
        // The editor is held in a QPointer, which turns null if the window is deleted.
        QPointer<TFBUsersEditFrm> editor;
        for (QWidget* w : QApplication::topLevelWidgets())
            editor = editor ? editor.data() : qobject_cast<TFBUsersEditFrm*>(w);
        QVERIFY(editor);
        editor->userEdit()->setText(QStringLiteral("JAN NOVAK"));
        editor->passwordEdit()->setText(QStringLiteral("Heslo-dispecera"));
        // A name with a space is refused by Ulozit with the invalid-name message. No user JAN, the
        // part before the space, may appear on the server.
        QVERIFY(!editor->Ulozit());
        QVERIFY(m_dialogs->showed(QStringLiteral("Neplatné uživatelské jméno.")));
        QVERIFY(!serverUsers().contains(QStringLiteral("JAN")));
        editor->userEdit()->setText(QStringLiteral("DISPECER"));
        // A valid name with the same password is saved, and it must then show up both on the
        // server and in the window's user list.
        QVERIFY(editor->Ulozit());
        settle();
        QVERIFY(serverUsers().contains(QStringLiteral("DISPECER")));
        QVERIFY(!window->users()->findItems(QStringLiteral("DISPECER"), Qt::MatchExactly).isEmpty());

        // The new user logs in with that password only; the server checks it.
        m_dialogs->clear();
        QVERIFY(!login(QStringLiteral("DISPECER"), QStringLiteral("jine")));
        QVERIFY(m_dialogs->showed(QStringLiteral("Nejste přihlášen k databázi.\r\nVaše uživatelské jméno nebo heslo není správné.")));
        // Login names match without regard to case: dispecer logs in, and CURRENT_USER, trimmed of
        // padding, reads DISPECER.
        QVERIFY(login(QStringLiteral("dispecer"), QStringLiteral("Heslo-dispecera")));
        QCOMPARE(m_main->dataModule().database()->selectValue(QStringLiteral("select CURRENT_USER from RDB$DATABASE")).toString().trimmed(),
                 QStringLiteral("DISPECER"));
        // An ordinary user gets no user administration.
        QVERIFY(!m_main->menuAction(QStringLiteral("actPrava"))->isEnabled());

        // Back as SYSDBA, the user is deleted directly through the services. After that, the same
        // password no longer logs in.
        QVERIFY(login(QStringLiteral("SYSDBA"), m_server.password()));
        QVERIFY(m_main->dataModule().PripojitSecurityService(params));
        FbServices(params).deleteUser(QStringLiteral("DISPECER"));
        QVERIFY(!serverUsers().contains(QStringLiteral("DISPECER")));
        m_dialogs->clear();
        QVERIFY(!login(QStringLiteral("DISPECER"), QStringLiteral("Heslo-dispecera")));
        QVERIFY(m_dialogs->showed(QStringLiteral("Nejste přihlášen k databázi.\r\nVaše uživatelské jméno nebo heslo není správné.")));
    }
};

KVORO_GUI_TEST_MAIN(TstRightsServer)
#include "tst_rightsserver.moc"
