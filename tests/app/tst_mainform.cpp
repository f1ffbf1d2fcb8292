/*
 * Drives the real TaMainForm offscreen against a freshly restored test database and checks its
 * login flow, menu enabling, status labels, option storage, window handling and reactions to bad
 * configuration. Each test slot builds its own form through mainForm(), which turns off the
 * start-up login so the test decides when and how to connect. init() and cleanup() give every slot
 * a new program folder, a new TestDialogs recorder and a new database copy. Logins go either
 * straight through connectWith (loginAs) or through the modal login dialog, which runLogin and
 * secondAttemptAfterARefusal reach with zero-delay timers that fire once the dialog's event loop
 * runs. Message boxes are answered from m_dialogs's queue and checked afterwards against its
 * record of shown texts.
 */
#include "app/LoginForms.h"
#include "app/ShellWindows.h"
#include "app/TDMMain.h"
#include "app/TaMainForm.h"
#include "app/login/LoginSetup.h"
#include "framework/core/FormRegistry.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/db/FbServices.h"
#include "framework/settings/IniFile.h"
#include "tests/support/FbTestServer.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>

using namespace kvoro;

namespace {

// An editor with unsaved changes: closing asks, and "Storno" keeps it open.
class UnsavedEditor : public QWidget
{
protected:
    // Asks through PotvrzeniNaUlozeni; only a BtnCancel answer ignores the event, so
    // QWidget::close returns false and the window stays, while any other answer leaves the event
    // accepted and the window closes.
    void closeEvent(QCloseEvent* event) override
    {
        // The closing tests queue the answer in m_dialogs just before each close, BtnCancel to
        // keep the editor and BtnNo to let it go.
        if (PotvrzeniNaUlozeni() == BtnCancel)
            event->ignore();
    }
};

// A window with one edit box, as an editor has, reporting what the user typed into it.
struct EditWindow
{
    // Owns the edit box through Qt parenting, so destroying the struct deletes edit with the
    // window.
    QWidget window;
    // Declared after window because members are initialised in declaration order, and the parent
    // must exist before the edit is created.
    QLineEdit* edit = new QLineEdit(&window);
    // Collects each textEdited emission. QLineEdit emits textEdited for user edits but not for
    // setText, which lets the calculator test tell a typed transfer from a plain assignment.
    QStringList edited;

    // The lambda captures this; the connection lives only as long as edit, which dies with window,
    // so it never outlives the struct.
    EditWindow()
    {
        (new QVBoxLayout(&window))->addWidget(edit);
        QObject::connect(edit, &QLineEdit::textEdited, [this](const QString& text) { edited.append(text); });
    }
    // Shows, focuses and activates the window, then waits until the window system reports it
    // active and returns false on timeout. The Ctrl+K in the calculator test has to reach the
    // window that is really active.
    bool activate()
    {
        window.show();
        edit->setFocus();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};

// Returns the first top-level widget with that object name, or nullptr. The tests use it to reach
// windows the main form opens without handing back a pointer, such as aKalkulackaForm and
// aSQLForm.
QWidget* topLevel(const QString& objectName)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == objectName)
            return w;
    }
    return nullptr;
}

} // namespace

// The real main window, offscreen, over a database restored from the shipped backup.
class TstMainForm : public QObject
{
    Q_OBJECT

private:
    // Program folder for kvoro.ini and the SETTING files, recreated for each slot in init and
    // released in cleanup after m_dialogs.
    std::unique_ptr<test::TestProgramFolder> m_folder;
    // Records the message boxes and hands out queued answers; the tests read it back through
    // showed, messages and shown.
    std::unique_ptr<test::TestDialogs> m_dialogs;
    // Path of this slot's fresh database inside m_folder.
    QString m_database;

    // Passes the arguments on as the form's command line and disables the start-up login, so no
    // modal dialog blocks the test. Processing events after show lets labels and menus reach their
    // initial state before the caller checks them.
    std::unique_ptr<TaMainForm> mainForm(const QStringList& arguments = {})
    {
        auto form = std::make_unique<TaMainForm>(arguments);
        form->setStartUpLogin(false);
        form->show();
        QCoreApplication::processEvents();
        return form;
    }

    // Login values for the test database. The description is what lblDatabaze shows after a
    // successful login, for example "Testovací databáze  " with two trailing spaces.
    LoginValues values(const QString& user, const QString& role = {})
    {
        LoginValues v;
        v.user = user;
        v.role = role;
        v.databasePath = m_database;
        v.databaseDescription = QStringLiteral("Testovací databáze");
        return v;
    }

    // Connects without the dialog and discards the error text. The returned bool is connectWith's
    // result.
    bool loginAs(TaMainForm& form, const QString& user, const QString& role = {})
    {
        QString error;
        const bool ok = form.connectWith(values(user, role), &error);
        QCoreApplication::processEvents(); // the broadcasts are posted
        return ok;
    }

    // Uses a separate embedded connection to create DISPECER and grant it to EVA, and to create
    // UCETNI without granting it. This gives the role tests a held role and a defined but unheld
    // one; an undefined role is any other name.
    void grantRoleToEva()
    {
        FbDatabase db;
        db.connect(test::embeddedParams(m_database));
        db.executeImmediate(QStringLiteral("create role DISPECER"));
        db.executeImmediate(QStringLiteral("grant DISPECER to EVA"));
        db.executeImmediate(QStringLiteral("create role UCETNI"));
    }

    // Runs the modal login form of the main window and lets `drive` work in it; a form still open
    // after that is cancelled with "Storno". `leftOpen` tells whether it was.
    bool runLogin(TaMainForm& form, const std::function<void(TaPrihlaseniForm&)>& drive, bool* leftOpen = nullptr)
    {
        QObject scope; // the driver never outlives this call
        // With zero delay, the timer fires only once showLogin's modal loop processes events, and
        // by then the dialog exists as a child of form. Because scope owns the timer, a timer that
        // has not fired when this call returns is discarded with it.
        QTimer::singleShot(0, &scope, [&form, &drive, leftOpen] {
            auto* login = form.findChild<TaPrihlaseniForm*>();
            // If form has no login dialog child, the driver does nothing, and leftOpen keeps the
            // caller's value.
            if (!login)
                return;
            drive(*login);
            if (leftOpen)
                *leftOpen = login->isVisible();
            // Clicking btnStorno ends the modal loop so showLogin can return; a dialog left open
            // would keep the test waiting.
            if (login->isVisible())
                QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("btnStorno")), Qt::LeftButton);
        });
        // Returns showLogin's result, which the callers store as "announced".
        return form.showLogin();
    }

    // Text of the named status label; for example lblUzivatel reads "EVA  " after EVA logs in
    // without a profile.
    QString label(TaMainForm& form, const char* name) { return form.findChild<QLabel*>(QString::fromLatin1(name))->text(); }
    // Looks the entry up through menuAction, so it checks the action the form registered under
    // that name rather than any child action that happens to share it.
    bool enabled(TaMainForm& form, const char* action) { return form.menuAction(QString::fromLatin1(action))->isEnabled(); }
    // Compares each menu-bar action's displayed text exactly and returns nullptr when no title
    // matches.
    QMenu* menu(TaMainForm& form, const QString& title)
    {
        for (QAction* a : form.menuBar()->actions()) {
            if (a->text() == title)
                return a->menu();
        }
        return nullptr;
    }

private slots:
    // Runs once before all slots. The opener stays registered for the whole run, and each window
    // it opens deletes itself when closed.
    void initTestCase()
    {
        // A module window stands in for the address book, so the enabling of data entries shows.
        FormRegistry::registerOpener(QStringLiteral("TaFirmyForm"), [](const FormRequest&) {
            auto* w = new QWidget;
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->setObjectName(QStringLiteral("aFirmyForm"));
            w->show();
            return w;
        });
    }

    // A fresh folder, dialog recorder and restored database for every slot, so logins, inserted
    // rows and ini files never carry over between slots.
    void init()
    {
        m_folder = std::make_unique<test::TestProgramFolder>();
        m_dialogs = std::make_unique<test::TestDialogs>();
        m_database = test::freshDatabase(m_folder->path());
    }

    // Releases the recorder before the folder, the reverse of the order init creates them in.
    void cleanup()
    {
        m_dialogs.reset();
        m_folder.reset();
    }

    // Before any login, the four labels show placeholder text with two trailing spaces, and the
    // data menus and logout are disabled. Login, the about entry and the ItemDotazyMazani option
    // stay enabled.
    void startsDisconnected()
    {
        auto form = mainForm();
        QCOMPARE(label(*form, "lblDatabaze"), QStringLiteral("žádná  "));
        QCOMPARE(label(*form, "lblUzivatel"), QStringLiteral("žádný  "));
        QCOMPARE(label(*form, "lblFirma"), QStringLiteral("žádná  "));
        QCOMPARE(label(*form, "lblStredisko"), QStringLiteral("žádné  "));
        QVERIFY(!menu(*form, QStringLiteral("Adresář"))->menuAction()->isEnabled());
        QVERIFY(!menu(*form, QStringLiteral("Číselníky"))->menuAction()->isEnabled());
        QVERIFY(!enabled(*form, "actOdhlasit"));
        QVERIFY(!enabled(*form, "actSeznamAdres"));
        QVERIFY(enabled(*form, "actPrihlasit"));
        QVERIFY(enabled(*form, "actOProgramu"));
        QVERIFY(enabled(*form, "ItemDotazyMazani"));
        QVERIFY(form->menuAction(QStringLiteral("actSeznamAdres")));
    }

    // A SYSDBA login turns on the data menus and the administrator entry, fills the company and
    // centre labels, and leaves exactly one DOP_PARAMETRY row and one access-history row for the
    // user.
    void loginEnablesMenusAndCreatesParameters()
    {
        auto form = mainForm();
        QVERIFY(loginAs(*form, QStringLiteral("SYSDBA")));
        QVERIFY(menu(*form, QStringLiteral("Adresář"))->menuAction()->isEnabled());
        QVERIFY(enabled(*form, "actSeznamAdres"));
        QVERIFY(enabled(*form, "actOdhlasit"));
        QVERIFY(enabled(*form, "actOpravitGeneratory"));
        QVERIFY(!enabled(*form, "actVozidla")); // its window is not part of this build yet
        QCOMPARE(label(*form, "lblDatabaze"), QStringLiteral("Testovací databáze  "));
        QCOMPARE(label(*form, "lblFirma"), QStringLiteral("Naše firma  "));
        QCOMPARE(label(*form, "lblStredisko"), QStringLiteral("Hlavní středisko  "));
        QCOMPARE(form->windowTitle(), QStringLiteral("Kvoro Dorudur* - Naše firma"));

        // Queries go through the form's own connection, so they see what the login wrote.
        FbDatabase& db = *form->dataModule().database();
        QCOMPARE(db.selectValue(QStringLiteral("select count(*) from DOP_PARAMETRY where UZIVATEL = 'SYSDBA'")).toInt(), 1);
        // The new row's values are concatenated: company 1, centre 1 and 30 in HLASENI_STK_PREDEM
        // give "1/1/30".
        QCOMPARE(db.selectValue(QStringLiteral("select ID_FIRMY_AKTUALNI || '/' || ID_STREDISKA_AKTUALNI || '/' || HLASENI_STK_PREDEM "
                                               "from DOP_PARAMETRY where UZIVATEL = 'SYSDBA'"))
                     .toString(),
                 QStringLiteral("1/1/30"));
        QCOMPARE(
            db.selectValue(QStringLiteral("select count(*) from SK_ACCESS_HISTORY where NAZEVPROGRAMU = 'Kvoro' and UZIVATEL = 'SYSDBA'"))
                .toInt(),
            1);

        // A second login reads the same record instead of adding one.
        QVERIFY(loginAs(*form, QStringLiteral("SYSDBA")));
        // Counting every row, not only SYSDBA's, shows that the second login added none.
        QCOMPARE(form->dataModule().database()->selectValue(QStringLiteral("select count(*) from DOP_PARAMETRY")).toInt(), 1);

        // Logging out also posts broadcasts, so events are processed before the menus are checked
        // again.
        form->logout();
        QCoreApplication::processEvents();
        QVERIFY(!enabled(*form, "actSeznamAdres"));
        QCOMPARE(label(*form, "lblUzivatel"), QStringLiteral("žádný  "));
    }

    // Each row pairs a user and role with whether connectWith must succeed and which message must
    // appear; an empty shown means no message is checked.
    void roleChecks_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("shown");
        // The role is written in lower case, yet EVA, who holds DISPECER, still gets in.
        QTest::newRow("lower-case role of a member") << "EVA"
                                                     << "dispecer" << true << QString();
        QTest::newRow("undefined role")
            << "EVA"
            << "NEEXISTUJE" << false << "Skupina práv NEEXISTUJE v databázi není definována.\r\nZadejte jednu z následujících skupin:\r\n";
        QTest::newRow("role the user lacks") << "EVA"
                                             << "UCETNI" << false << "Uživatel EVA nepatří do skupiny práv UCETNI";
        // SYSDBA connects even with a role the database lacks.
        QTest::newRow("administrator skips the check") << "SYSDBA"
                                                       << "NEEXISTUJE" << true << QString();
    }

    // Connection state and the address-list entry must both match the expected outcome, so a
    // refused login leaves nothing connected or enabled.
    void roleChecks()
    {
        QFETCH(QString, user);
        QFETCH(QString, role);
        QFETCH(bool, connected);
        QFETCH(QString, shown);
        grantRoleToEva();
        auto form = mainForm();
        QCOMPARE(loginAs(*form, user, role), connected);
        QCOMPARE(form->dataModule().isConnected(), connected);
        QCOMPARE(enabled(*form, "actSeznamAdres"), connected);
        if (!shown.isEmpty()) {
            // On failure, every recorded message is printed, joined by '|', to show what appeared
            // instead.
            QVERIFY2(m_dialogs->showed(shown), qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
            // The undefined-role message must end with the roles the database defines, DISPECER
            // then UCETNI, separated by CRLF.
            if (role == QLatin1String("NEEXISTUJE"))
                QVERIFY(m_dialogs->messages().last().contains(QStringLiteral("DISPECER\r\nUCETNI")));
        }
    }

    // EVA is not SYSDBA, so every listed administrative entry must stay disabled while ordinary
    // entries work; each failure names its entry.
    void administratorEntriesOnlyForAdministrators()
    {
        auto form = mainForm();
        QVERIFY(loginAs(*form, QStringLiteral("EVA")));
        for (const char* admin : {"actOpravitGeneratory", "actUpdateDB", "actPrava", "actZalohovatDB", "actOpravnyScript"})
            QVERIFY2(!enabled(*form, admin), admin);
        QVERIFY(enabled(*form, "actSeznamAdres"));
        QCOMPARE(label(*form, "lblUzivatel"), QStringLiteral("EVA  ")); // no profile: the login name stands in
    }

    // A long database path shows its file and the end of its folder; the whole path is the hint.
    void loginFormShowsTheDatabasesFileName()
    {
        auto form = mainForm();
        LoginValues login = values(QStringLiteral("SYSDBA"));
        // With the description cleared, the box is checked against the path.
        login.databaseDescription.clear();
        login.databasePath = QStringLiteral("/srv/firebird/data/firmy/autodoprava-horak-sro/ucetni-obdobi-2026/archiv/Kvoro.fdb");
        // The connect callback always succeeds, so the dialog can be built without touching any
        // database.
        TaPrihlaseniForm dialog(login, form->ini(), [](const LoginValues&, QString&) { return true; });
        dialog.show();
        auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("edDatabaze"));
        QVERIFY(box->text().endsWith(QStringLiteral("/archiv/Kvoro.fdb")));
        // U+2026 is the horizontal ellipsis; it must come first, so the cut falls at the left and
        // the file name stays whole.
        QVERIFY(box->text().startsWith(QChar(0x2026))); // cut at the left, where folders repeat
        // The shortened text must fit within the box's current width, measured with the box's own
        // font.
        QVERIFY(box->fontMetrics().horizontalAdvance(box->text()) < box->width());
        QCOMPARE(box->toolTip(), login.databasePath);
    }

    // A grey entry says why it is grey, and shows its own hint again once it is on.
    void disabledEntriesSayWhy()
    {
        auto form = mainForm();
        // Reads the tool tip of the entry registered under that name.
        const auto tip = [&form](const char* name) { return form->menuAction(QString::fromLatin1(name))->toolTip(); };
        // Before login, a data entry's tool tip and the menu's status tip both give the
        // not-logged-in reason.
        QCOMPARE(tip("actSeznamAdres"), QStringLiteral("Program není přihlášen k databázi."));
        QCOMPARE(menu(*form, QStringLiteral("Adresář"))->menuAction()->statusTip(), QStringLiteral("Program není přihlášen k databázi."));
        QVERIFY(loginAs(*form, QStringLiteral("EVA")));
        // Once EVA is logged in, the reasons differ: an administrator entry names SYSDBA.
        QCOMPARE(tip("actOpravitGeneratory"), QStringLiteral("Jen pro správce systému (SYSDBA)."));
        QCOMPARE(tip("actVozidla"), QStringLiteral("Tato část programu v této verzi není.")); // not registered in this test
        // Once enabled, the entry shows its own text as tool tip and its status tip is empty.
        QCOMPARE(tip("actSeznamAdres"), QStringLiteral("Seznam adres"));
        QVERIFY(form->menuAction(QStringLiteral("actSeznamAdres"))->statusTip().isEmpty());
        // Whatever the reason, no entry of the menu is grey without one.
        for (QAction* action : form->findChildren<QAction*>()) {
            // Counts only registered menu entries: disabled, visible, not separators, named, and
            // identical to what menuAction returns for that name, which leaves out unnamed or
            // same-named child actions.
            if (!action->isEnabled() && action->isVisible() && !action->isSeparator() && !action->objectName().isEmpty()
                && form->menuAction(action->objectName()) == action)
                QVERIFY2(!action->statusTip().isEmpty(), qPrintable(action->objectName()));
        }
    }

    // Arguments carry a letter prefix: U the user, P the password, C the database, plus the word
    // autologon. The login must run as EVA in upper case, and the later U argument has no effect
    // on who is connected.
    void commandLineLogsInWithoutStoringThePassword()
    {
        auto form = mainForm({QStringLiteral("Ueva"), QStringLiteral("Ptajne heslo"), QStringLiteral("C") + m_database,
                              QStringLiteral("autologon"), QStringLiteral("Uignorovan")});
        // Reads those arguments and, with autologon, connects and announces without any dialog for
        // the test to drive.
        form->PredvyplnitParametryPrihlaseni();
        QCoreApplication::processEvents();
        QVERIFY(form->dataModule().isAnnounced());
        QCOMPARE(form->dataModule().database()->selectValue(QStringLiteral("select current_user from rdb$database")).toString(),
                 QStringLiteral("EVA"));
        // The password keeps its space and its lower case, without the P prefix.
        QCOMPARE(form->loginValues().password, QStringLiteral("tajne heslo"));
        // Without a description, the database label shows the path itself.
        QCOMPARE(label(*form, "lblDatabaze"), m_database + QStringLiteral("  "));
        // Destroying the form writes its ini file, which is then read raw to show that neither the
        // password text nor the string Heslo was stored.
        form.reset();
        QFile ini(m_folder->filePath(QStringLiteral("kvoro.ini")));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray content = ini.readAll();
        QVERIFY(!content.contains("tajne"));
        QVERIFY(!content.contains("Heslo"));
    }

    // A database file that does not exist makes confirm fail: the dialog stays visible, the
    // failure is reported, and the user name is still written to the ini file under
    // Uzivatel/Jmeno.
    void loginFormReportsFailureAndStaysOpen()
    {
        auto form = mainForm();
        LoginValues wrong = values(QStringLiteral("SYSDBA"));
        wrong.databasePath = m_folder->filePath(QStringLiteral("neni.fdb"));
        // The callback forwards to the form's real connectWith, so the error is the one a real
        // login gets.
        TaPrihlaseniForm login(wrong, form->ini(), [&form](const LoginValues& v, QString& error) { return form->connectWith(v, &error); });
        login.show();
        QVERIFY(!login.confirm());
        QVERIFY(login.isVisible());
        QVERIFY(m_dialogs->showed(QStringLiteral("Nejste přihlášen k databázi.")));
        QCOMPARE(form->ini().readString(QStringLiteral("Uzivatel"), QStringLiteral("Jmeno")), QStringLiteral("SYSDBA"));

        auto* user = login.findChild<QLineEdit*>(QStringLiteral("edJmeno"));
        user->clear();
        QTest::keyClicks(user, QStringLiteral("eva"));
        // Typed in lower case, the user field holds upper case.
        QCOMPARE(user->text(), QStringLiteral("EVA"));
        QTest::keyClick(user, Qt::Key_Return); // leaving the field shows the role row for other users
        QVERIFY(!login.findChild<QLineEdit*>(QStringLiteral("edSkupina"))->isHidden());
    }

    // Each row names the field that receives Enter and whether that confirms; focusAfter is where
    // focus must land when it does not.
    void enterInTheLoginForm_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("confirms");
        QTest::addColumn<QString>("focusAfter");
        QTest::newRow("password of an administrator confirms") << "SYSDBA"
                                                               << "edHeslo" << true << QString();
        // For a user other than SYSDBA, Enter in the password moves on to the role field instead
        // of confirming.
        QTest::newRow("password moves on to the role") << "EVA"
                                                       << "edHeslo" << false << "edSkupina";
        QTest::newRow("role confirms") << "EVA"
                                       << "edSkupina" << true << QString();
        QTest::newRow("user name neither confirms nor cancels") << "EVA"
                                                                << "edJmeno" << false << "edJmeno";
    }

    // The stub counts connection attempts. A confirmation shows as one call plus a
    // finished(Accepted) signal; anything else shows as no call, with the dialog open and focus on
    // focusAfter.
    void enterInTheLoginForm()
    {
        QFETCH(QString, user);
        QFETCH(QString, field);
        QFETCH(bool, confirms);
        QFETCH(QString, focusAfter);
        auto form = mainForm();
        int connects = 0;
        TaPrihlaseniForm login(values(user), form->ini(), [&connects](const LoginValues&, QString&) {
            ++connects;
            return true;
        });
        QSignalSpy finished(&login, &QDialog::finished);
        login.show();
        auto* edit = login.findChild<QLineEdit*>(field);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(connects, confirms ? 1 : 0);
        if (confirms) {
            QCOMPARE(finished.count(), 1);
            QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
        } else {
            QCOMPARE(finished.count(), 0); // "Storno" was not pressed for it
            QVERIFY(login.isVisible());
            QCOMPARE(login.focusWidget()->objectName(), focusAfter);
        }
    }

    // Every row is a refused login, and exactly one message box, the one named, may appear.
    void refusedLoginsShowOnlyTheirOwnMessage_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("ageing"); // what makes the database older than the client
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("formStaysOpen");
        QTest::addColumn<bool>("connected");
        QTest::newRow("role the user lacks") << "EVA"
                                             << "UCETNI" << QString() << "Uživatel EVA nepatří do skupiny práv UCETNI" << true << false;
        QTest::newRow("undefined role") << "EVA"
                                        << "NEEXISTUJE" << QString() << "Skupina práv NEEXISTUJE v databázi není definována." << true
                                        << false;
        // The old database stays open, not announced, and the form is done with it.
        QTest::newRow("old database not upgraded") << "SYSDBA"
                                                   << ""
                                                   << "update ALL_VERSION_INFO set DATABASE_VERSION = 150"
                                                   << "Databáze není platná pro tuto verzi aplikace." << false << true;
        // This version, but from before the latest schema change: it lacks what this build adds.
        QTest::newRow("older revision not upgraded") << "SYSDBA"
                                                     << ""
                                                     << "alter table ALL_VERSION_INFO drop SCHEMA_REVISION"
                                                     << "Databáze není platná pro tuto verzi aplikace." << false << true;
    }

    // Rows with an ageing statement run it over a separate connection first and queue BtnNo, so
    // the upgrade the program offers is declined.
    void refusedLoginsShowOnlyTheirOwnMessage()
    {
        QFETCH(QString, user);
        QFETCH(QString, role);
        QFETCH(QString, ageing);
        QFETCH(QString, shown);
        QFETCH(bool, formStaysOpen);
        QFETCH(bool, connected);
        grantRoleToEva();
        if (!ageing.isEmpty()) {
            FbDatabase db;
            db.connect(test::embeddedParams(m_database));
            db.executeImmediate(ageing);
            m_dialogs->queueAnswer(BtnNo); // no upgrade
        }
        auto form = mainForm();
        // Sets the values the dialog starts with through the loginValues reference.
        form->loginValues() = values(user, role);
        bool leftOpen = false;
        const bool announced = runLogin(
            *form,
            [&role](TaPrihlaseniForm& login) {
                // Enter in the role field when a role is given, otherwise in the password field.
                // The enterInTheLoginForm rows show that both of these confirm for the user in
                // question.
                QTest::keyClick(login.findChild<QLineEdit*>(role.isEmpty() ? QStringLiteral("edHeslo") : QStringLiteral("edSkupina")),
                                Qt::Key_Return);
            },
            &leftOpen);
        // No refused case announces a session. connected tells the old-database rows, whose
        // connection stays open, apart from the role rows, whose connection does not.
        QVERIFY(!announced);
        QCOMPARE(leftOpen, formStaysOpen);
        QCOMPARE(form->dataModule().isConnected(), connected);
        QVERIFY(!form->dataModule().isAnnounced());
        QVERIFY(!enabled(*form, "actSeznamAdres"));
        QVERIFY2(m_dialogs->showed(shown), qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
        // The refusal must be the only message box, with nothing shown after it.
        QCOMPARE(m_dialogs->shown().size(), 1);
    }

    // A refused login leaves the modal form running: the user corrects the role and gets in.
    void secondAttemptAfterARefusal()
    {
        auto form = mainForm();
        form->loginValues() = values(QStringLiteral("EVA"), QStringLiteral("NEEXISTUJE"));
        bool shownAgain = false;
        QObject scope;
        // The outer timer runs inside the first modal loop and presses Enter in the role field,
        // which is refused. The inner timer, queued from there, runs as the dialog loop goes on;
        // it clears the role and presses Enter again, which succeeds.
        QTimer::singleShot(0, &scope, [&form, &scope, &shownAgain] {
            auto* login = form->findChild<TaPrihlaseniForm*>();
            QTest::keyClick(login->findChild<QLineEdit*>(QStringLiteral("edSkupina")), Qt::Key_Return);
            QTimer::singleShot(0, &scope, [&form, &shownAgain] {
                auto* again = form->findChild<TaPrihlaseniForm*>();
                // Records whether the same dialog is still visible after the refusal; showLogin
                // returning true then shows that the second Enter got through.
                shownAgain = again && again->isVisible();
                if (!again)
                    return;
                auto* role = again->findChild<QLineEdit*>(QStringLiteral("edSkupina"));
                role->clear();
                QTest::keyClick(role, Qt::Key_Return);
            });
        });
        QVERIFY(form->showLogin());
        QVERIFY(shownAgain);
        QVERIFY(m_dialogs->showed(QStringLiteral("Skupina práv NEEXISTUJE v databázi není definována.")));
        QVERIFY(form->dataModule().isAnnounced());
    }

    // With a session running, opening the login, typing another user and cancelling must leave the
    // user, the unsaved option and the announced session as they were, with no message shown.
    void cancelledLoginKeepsTheSessionsUserAndOptions()
    {
        auto form = mainForm();
        QVERIFY(loginAs(*form, QStringLiteral("SYSDBA")));
        form->setOption(QStringLiteral("ItemDotazyMazani"), true); // not saved yet
        // The driver only types; runLogin's click on btnStorno then closes the dialog.
        const bool announced = runLogin(*form, [](TaPrihlaseniForm& login) {
            auto* user = login.findChild<QLineEdit*>(QStringLiteral("edJmeno"));
            user->clear();
            QTest::keyClicks(user, QStringLiteral("eva"));
        });
        QVERIFY(announced);
        QCOMPARE(form->loginValues().user, QStringLiteral("SYSDBA"));
        QVERIFY(form->option(QStringLiteral("ItemDotazyMazani")));
        QVERIFY(m_dialogs->shown().isEmpty());
    }

    // The start-up proposes the last user; until someone logs in, the options are SYSDBA's and
    // closing must not write them into the proposed user's folder.
    void proposedUserKeepsTheirSettingsUntilLoggedIn()
    {
        // Writes a kvoro.ini that names EVA as the last user and registers the test database as
        // the default.
        QFile ini(m_folder->filePath(QStringLiteral("kvoro.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Uzivatel]\r\nJmeno=EVA\r\n[Global]\r\nOldVersion=289\r\n[ServerCesta]\r\nKvoro=" + m_database.toUtf8()
                  + "\r\n[DefaultDatabase]\r\nCaption=Kvoro\r\n");
        ini.close();
        {
            auto form = mainForm();
            // Proposes EVA as the login user from that file without logging anyone in.
            applyLoginSetup(*form);
            QCOMPARE(form->loginValues().user, QStringLiteral("EVA"));
            // The form is destroyed at the end of this block, so its settings are written before
            // the file checks.
            form->close();
        }
        // The options land in SYSDBA's folder only.
        QVERIFY(QFile::exists(m_folder->filePath(QStringLiteral("SETTING/SYSDBA/ITEMS/Main.ini"))));
        QVERIFY(!QFile::exists(m_folder->filePath(QStringLiteral("SETTING/EVA/ITEMS/Main.ini"))));
    }

    // Ctrl+K in the active window opens the calculator aKalkulackaForm, and its transfer button
    // writes the result into that window's edit.
    void calculatorWritesIntoTheWindowActiveAtEachOpening()
    {
        auto form = mainForm();
        EditWindow first;
        EditWindow second;
        QVERIFY(first.activate());
        QTest::keyClick(first.edit, Qt::Key_K, Qt::ControlModifier);
        QWidget* calculator = topLevel(QStringLiteral("aKalkulackaForm"));
        QVERIFY(calculator && calculator->isVisible());
        // Evaluated with precedence: 3*4 is 12, plus 2 gives 14.
        QTest::keyClicks(calculator->findChild<QLineEdit*>(QStringLiteral("edVyraz")), QStringLiteral("2+3*4"));
        auto* transfer = calculator->findChild<QPushButton*>(QStringLiteral("btnPrenest"));
        QTest::mouseClick(transfer, Qt::LeftButton);
        QCOMPARE(first.edit->text(), QStringLiteral("14"));
        QCOMPARE(first.edited, QStringList({QStringLiteral("14")})); // as typed, so a bound field takes it

        // Opened again from another window, the same calculator writes there.
        QVERIFY(second.activate());
        QTest::keyClick(second.edit, Qt::Key_K, Qt::ControlModifier);
        // Ctrl+K from the second window reuses the same calculator window. The same transfer
        // button now writes into second, while first's record stays at one entry.
        QCOMPARE(topLevel(QStringLiteral("aKalkulackaForm")), calculator);
        QTest::mouseClick(transfer, Qt::LeftButton);
        QCOMPARE(second.edited, QStringList({QStringLiteral("14")}));
        QCOMPARE(first.edited.size(), 1);
        calculator->close();
    }

    // Three kinds of window are involved: the calculator the form opens, an unrelated top-level
    // tool, and an editor that refuses to close on BtnCancel.
    void closingClosesEveryWindowUnlessOneKeepsItsChanges()
    {
        auto form = mainForm();
        QVERIFY(loginAs(*form, QStringLiteral("SYSDBA")));
        form->menuAction(QStringLiteral("actKalkulacka"))->trigger();
        QPointer<QWidget> calculator = topLevel(QStringLiteral("aKalkulackaForm"));
        QVERIFY(calculator);
        QPointer<QWidget> tool = new QWidget; // a tool window of its own, outside the message bus
        tool->setAttribute(Qt::WA_DeleteOnClose);
        tool->show();
        QPointer<QWidget> editor = new UnsavedEditor;
        editor->setAttribute(Qt::WA_DeleteOnClose);
        editor->show();
        const QString caption = form->windowTitle();

        // Named before registering, because the window button's name, okno_aEditor, is built from
        // it.
        editor->setObjectName(QStringLiteral("aEditor"));
        form->addRunningWindow(editor);
        auto* button = form->findChild<QAction*>(QStringLiteral("okno_aEditor"));
        QVERIFY(button && button->isVisible());

        m_dialogs->queueAnswer(BtnCancel);
        QVERIFY(!editor->close()); // kept with its changes: still listed
        QVERIFY(button->isVisible());
        // Hiding and showing the editor hides and shows its button with it.
        editor->hide();
        QVERIFY(!button->isVisible());
        editor->show();
        QVERIFY(button->isVisible());

        m_dialogs->queueAnswer(BtnCancel);
        // BtnCancel answers the editor's question during the main form's close, so the whole close
        // is given up. The form and editor stay, the session stays announced, the title is
        // unchanged, and no options file is written.
        QVERIFY(!form->close());
        QVERIFY(m_dialogs->showed(QStringLiteral("Byly provedeny změny. Chcete je uložit?")));
        QVERIFY(form->isVisible());
        QVERIFY(editor && editor->isVisible());
        QVERIFY(form->dataModule().isAnnounced());
        QCOMPARE(form->windowTitle(), caption);
        QVERIFY(!QFile::exists(m_folder->filePath(QStringLiteral("SETTING/SYSDBA/ITEMS/Main.ini")))); // nothing saved

        // BtnNo lets the editor close without saving, so this time the form closes, all three
        // windows go and the connection is closed.
        m_dialogs->queueAnswer(BtnNo);
        QVERIFY(form->close());
        QCoreApplication::processEvents();
        // WA_DeleteOnClose windows are deleted through deleteLater, so deferred deletions are
        // flushed before the QPointers are checked for null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!calculator);
        QVERIFY(!tool);
        QVERIFY(!editor);
        QVERIFY(!form->dataModule().isConnected());
    }

    // The main window's height is held to its toolbars: a taller resize is undone, hiding toolbars
    // shrinks it, and showing actListaDorudur's bar alone brings back the full height.
    void stripHeightFollowsTheToolbars()
    {
        auto form = mainForm();
        const int full = form->height();
        form->resize(form->width(), full + 300);
        // Asking for 300 pixels more leaves the height as it was.
        QCOMPARE(form->height(), full);

        form->menuAction(QStringLiteral("actListaDorudur"))->trigger();
        form->menuAction(QStringLiteral("actListaSpedice"))->trigger();
        QCoreApplication::processEvents();
        QVERIFY(!form->findChild<QToolBar*>(QStringLiteral("ToolBarDorudur"))->isVisible());
        const int oneRow = form->height();
        QVERIFY2(oneRow < full, qPrintable(QStringLiteral("%1 < %2").arg(oneRow).arg(full)));
        // maximumHeight follows the new height, so the window cannot be stretched past it.
        QCOMPARE(form->maximumHeight(), oneRow);

        form->menuAction(QStringLiteral("actListaDorudur"))->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(form->height(), full);
    }

    // A folder sits where the toolbar layout file belongs, so writing the layout fails. Close
    // still succeeds and reports only that error, with a non-empty detail, and the rest of the
    // closing still runs: the connection closes, the options are saved and PrvniSpusteni becomes
    // false.
    void unwritableToolbarLayoutIsReportedAndClosingGoesOn()
    {
        auto form = mainForm();
        QVERIFY(loginAs(*form, QStringLiteral("SYSDBA")));
        const QString layout = m_folder->filePath(QStringLiteral("SETTING/SYSDBA/TOOLBAR/Main.ini"));
        // mkpath makes the layout file's own path a directory.
        QVERIFY(QDir().mkpath(layout)); // a folder where the layout file belongs
        QVERIFY(form->close());
        QCOMPARE(m_dialogs->messages(), QStringList({QStringLiteral("Chyba při zapisování nastavení nástrojové lišty.")}));
        QVERIFY(!m_dialogs->shown().first().detail.isEmpty());
        QVERIFY(!form->dataModule().isConnected());
        QVERIFY(QFile::exists(m_folder->filePath(QStringLiteral("SETTING/SYSDBA/ITEMS/Main.ini"))));
        QVERIFY(!form->ini().readBool(QStringLiteral("Global"), QStringLiteral("PrvniSpusteni"), true));
    }

    // The option's status tip must also be what a tool tip shows over it in the menu bar; a
    // ToolTip help event sent at the action's centre triggers it.
    void filterOptionShowsItsHint()
    {
        auto form = mainForm();
        const QString hint = QStringLiteral("Před vyvoláním agend se zobrazí okno pro zvolení výběru dat");
        QAction* filter = form->menuAction(QStringLiteral("ItemPouzivatFiltr"));
        QCOMPARE(filter->statusTip(), hint);
        const QPoint at = form->menuBar()->actionGeometry(filter).center();
        // An action absent from the bar gives an empty rectangle whose centre is the null point.
        QVERIFY(!at.isNull());
        QHelpEvent help(QEvent::ToolTip, at, form->menuBar()->mapToGlobal(at));
        QApplication::sendEvent(form->menuBar(), &help);
        QCOMPARE(QToolTip::text(), hint);
        // Hides the tip so it does not linger into later slots.
        QToolTip::hideText();
    }

    // Needs a running server with a service manager. EVA is added through the security service;
    // then, while the SQL monitor aSQLForm is open, a click on the database label lists the
    // server's users into its MemoSQL.
    void databaseLabelListsTheServersUsersWhileTheSqlMonitorIsOpen()
    {
        test::FbTestServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        QVERIFY(QFile::copy(m_database, server.filePath(QStringLiteral("Kvoro.fdb"))));
        FbServiceParams admin;
        // Service address given as host, slash, port.
        admin.server = QStringLiteral("127.0.0.1/") + QString::number(server.port());
        admin.user = QStringLiteral("SYSDBA");
        admin.password = server.password();
        FbServices::User eva;
        eva.name = QStringLiteral("EVA");
        eva.firstName = QStringLiteral("Eva");
        eva.middleName = QStringLiteral("Marie");
        eva.lastName = QStringLiteral("Nováková");
        FbServices(admin).addUser(eva, QStringLiteral("heslo"));

        auto form = mainForm();
        LoginValues login = values(QStringLiteral("SYSDBA"));
        login.databasePath = server.connectionString(QStringLiteral("Kvoro.fdb"));
        login.password = server.password();
        QVERIFY(form->connectWith(login));
        QLabel* database = form->databaseLabel();

        QTest::mouseClick(database, Qt::LeftButton); // no SQL monitor: nothing to list into
        QVERIFY(!topLevel(QStringLiteral("aSQLForm")));

        // Turning ItemSQLForm on opens the monitor window.
        form->setOption(QStringLiteral("ItemSQLForm"), true);
        auto* memo = topLevel(QStringLiteral("aSQLForm"))->findChild<QPlainTextEdit*>(QStringLiteral("MemoSQL"));
        memo->clear();
        QTest::mouseClick(database, Qt::LeftButton);
        // A user's block ends with a rule of 35 dashes, and EVA's name line joins first, middle
        // and last name.
        const QString rule = QString(35, QLatin1Char('-'));
        const QString text = memo->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("User Name : EVA\nName: Eva Marie Nováková\n") + rule), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("User Name : SYSDBA\n")), qPrintable(text));

        server.stop(); // the service manager is gone with it
        QTest::mouseClick(database, Qt::LeftButton);
        // With the server stopped, the click reports the security service failure.
        QVERIFY(m_dialogs->showed(QStringLiteral("Nelze aktivovat Security Service")));
        form->setOption(QStringLiteral("ItemSQLForm"), false);
    }

    // RegistrovatDatabazi stores description and path pairs in the ServerCesta section; the list
    // form edits them in a grid and rewrites the section on confirm.
    void databaseListRewritesRegistrations()
    {
        auto form = mainForm();
        IniFile& ini = form->ini();
        QVERIFY(RegistrovatDatabazi(ini, QStringLiteral("Sklad"), QStringLiteral("/data/sklad.fdb")));
        QVERIFY(RegistrovatDatabazi(ini, QStringLiteral("Účetnictví"), QStringLiteral("server:/data/ucto.fdb")));

        TaDatabaseListForm list(ini);
        // One grid row per registration, with the description in column 1 and the path in column
        // 2.
        QCOMPARE(list.grid()->rowCount(), 2);
        QCOMPARE(list.grid()->item(1, 1)->text(), QStringLiteral("Účetnictví"));
        // Selecting row 0 makes Sklad the chosen database and the new default caption.
        list.grid()->selectRow(0);
        list.grid()->item(1, 2)->setText(QString()); // a row without a path is dropped
        // Confirming drops the row whose path was emptied, leaving only Sklad.
        list.confirm();
        QCOMPARE(list.chosenDescription(), QStringLiteral("Sklad"));
        QCOMPARE(ini.keys(QStringLiteral("ServerCesta")), QStringList({QStringLiteral("Sklad")}));
        QCOMPARE(ini.readString(QStringLiteral("DefaultDatabase"), QStringLiteral("Caption")), QStringLiteral("Sklad"));

        // Registering an existing description asks first; No keeps the old path.
        TaDBRegisterForm registration(ini);
        registration.databaseEdit()->setText(QStringLiteral("/jinde/sklad.fdb"));
        registration.descriptionEdit()->setText(QStringLiteral("Sklad"));
        m_dialogs->queueAnswer(BtnNo);
        // registerDatabase returns false when the overwrite question is answered No, and again
        // when the description is empty.
        QVERIFY(!registration.registerDatabase());
        QVERIFY(m_dialogs->showed(QStringLiteral("Databázi s popisem \"Sklad\" máte již registrovanou. Chcete tuto registraci přepsat?")));
        QCOMPARE(ini.readString(QStringLiteral("ServerCesta"), QStringLiteral("Sklad")), QStringLiteral("/data/sklad.fdb"));
        registration.descriptionEdit()->clear();
        QVERIFY(!registration.registerDatabase());
        QVERIFY(m_dialogs->showed(QStringLiteral("Zadejte popis databáze.")));
    }

    // The first row's length is passed explicitly because a QByteArray built from a char pointer
    // alone stops at the first zero byte. The second row points the settings folder below /proc,
    // where folders cannot be created.
    void badConfigurationIsReportedAndTheProgramGoesOn_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("malformed kvoro.ini") << QByteArray("\x00\x01\x02 not an ini\n\x7f\x00", 11)
                                             << "Chyba při čtení uživatelské konfigurace.";
        QTest::newRow("settings folder cannot be made")
            << QByteArray("[Global]\r\nSettingDirectory=/proc/kvoro/SETTING\r\n") << "Složku pro uživatelské nastavení nelze použít.";
    }

    // In both cases the form still starts, reports the message, keeps an absolute settings folder
    // and can log in.
    void badConfigurationIsReportedAndTheProgramGoesOn()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QFile ini(m_folder->filePath(QStringLiteral("kvoro.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(content);
        ini.close();
        auto form = mainForm();
        QVERIFY2(m_dialogs->showed(message), qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
        // The user's files still go to a folder of their own, never beside the working directory.
        QVERIFY2(QDir::isAbsolutePath(form->settingDirectory()), qPrintable(form->settingDirectory()));
        QVERIFY(loginAs(*form, QStringLiteral("SYSDBA")));
        QVERIFY(enabled(*form, "actSeznamAdres"));
    }

    // Escape asks before quitting: BtnNo keeps the window, BtnYes closes it.
    void escapeAsksBeforeQuitting()
    {
        auto form = mainForm();
        m_dialogs->queueAnswer(BtnNo);
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QVERIFY(form->isVisible());
        QVERIFY(m_dialogs->showed(QStringLiteral("Ukončit program?")));
        m_dialogs->queueAnswer(BtnYes);
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QVERIFY(!form->isVisible());
    }

    // The first form saves its options on close. A second form reads them back once SetUzivatel
    // selects SYSDBA, and ItemUzivNastaveniOken, which was never changed, reads as on.
    void closingSavesOptionsPerUser()
    {
        {
            auto form = mainForm();
            QVERIFY(loginAs(*form, QStringLiteral("SYSDBA")));
            form->setOption(QStringLiteral("ItemDotazyMazani"), true);
            form->setOption(QStringLiteral("ItemUzivNastaveniGridu"), false);
            form->close();
        }
        auto again = mainForm();
        QCOMPARE(again->ini().readBool(QStringLiteral("GLOBAL"), QStringLiteral("PrvniSpusteni"), true), false);
        again->SetUzivatel(QStringLiteral("SYSDBA"));
        QVERIFY(again->option(QStringLiteral("ItemDotazyMazani")));
        QVERIFY(!again->option(QStringLiteral("ItemUzivNastaveniGridu")));
        QVERIFY(again->option(QStringLiteral("ItemUzivNastaveniOken")));
        again->SetUzivatel(QStringLiteral("JINY"));
        QVERIFY(again->option(QStringLiteral("ItemDotazyMazani"))); // kvoro.ini keeps the last saved copy
        QVERIFY(QFile::exists(m_folder->filePath(QStringLiteral("SETTING/SYSDBA/ITEMS/Main.ini"))));
    }

    // An opened look-up refreshes when the message for its table is broadcast: inserting a centre
    // and sending DOP_STREDISKA_CHANGE takes the centres count from 1 to 2.
    void lookupsFollowTheirChangeMessages()
    {
        auto form = mainForm();
        QVERIFY(loginAs(*form, QStringLiteral("SYSDBA")));
        TDMMain& dm = form->dataModule();
        TDMMain::Lookup* centres = dm.lookup(QStringLiteral("IBDataStrediska"));
        QVERIFY(dm.openLookup(*centres));
        QCOMPARE(centres->dataset->recordCount(), 1);
        // The ways of loading that trip sheets remember are there since trip sheets are; a look-up
        // of a relation a database lacks stays closed, silently (the schema transfer cases).
        QVERIFY(dm.openLookup(*dm.lookup(QStringLiteral("IBDataZpusobyNaklVykl"))));
        dm.database()->executeImmediate(QStringLiteral("insert into DOP_STREDISKA (ID_FIRMY, NAZEV_STREDISKA) values (1, 'Pobočka Brno')"));
        RozeslatZpravu(DOP_STREDISKA_CHANGE);
        // DOP_DRUHY_NAPLNI_CHANGE is broadcast too and must bring up no message.
        RozeslatZpravu(DOP_DRUHY_NAPLNI_CHANGE);
        // The broadcasts arrive through the event loop, so they are processed before the count is
        // read.
        QCoreApplication::processEvents();
        QCOMPARE(centres->dataset->recordCount(), 2);
        QVERIFY(m_dialogs->shown().isEmpty());
    }
};

// The generated moc file is included at the end because TstMainForm declares Q_OBJECT in this
// source file.
KVORO_GUI_TEST_MAIN(TstMainForm)
#include "tst_mainform.moc"
