#include "app/LoginForms.h"
#include "app/LoginSetup.h"
#include "app/TDMMain.h"
#include "app/TaMainForm.h"
#include "framework/core/FormRegistry.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/settings/IniFile.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QTest>

using namespace kvoro;

// The real main window, offscreen, over a database restored from the shipped backup.
class TstMainForm : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::TestProgramFolder> m_folder;
    std::unique_ptr<test::TestDialogs> m_dialogs;
    QString m_database;

    std::unique_ptr<TaMainForm> mainForm(const QStringList& arguments = {})
    {
        auto form = std::make_unique<TaMainForm>(arguments);
        form->setStartUpLogin(false);
        form->show();
        QCoreApplication::processEvents();
        return form;
    }

    LoginValues values(const QString& user, const QString& role = {})
    {
        LoginValues v;
        v.user = user;
        v.role = role;
        v.databasePath = m_database;
        v.databaseDescription = QStringLiteral("Testovací databáze");
        return v;
    }

    bool loginAs(TaMainForm& form, const QString& user, const QString& role = {})
    {
        QString error;
        const bool ok = form.connectWith(values(user, role), &error);
        QCoreApplication::processEvents(); // the broadcasts are posted
        return ok;
    }

    void grantRoleToEva()
    {
        FbDatabase db;
        db.connect(test::embeddedParams(m_database));
        db.executeImmediate(QStringLiteral("create role DISPECER"));
        db.executeImmediate(QStringLiteral("grant DISPECER to EVA"));
        db.executeImmediate(QStringLiteral("create role UCETNI"));
    }

    QString label(TaMainForm& form, const char* name) { return form.findChild<QLabel*>(QString::fromLatin1(name))->text(); }
    bool enabled(TaMainForm& form, const char* action) { return form.menuAction(QString::fromLatin1(action))->isEnabled(); }
    QMenu* menu(TaMainForm& form, const QString& title)
    {
        for (QAction* a : form.menuBar()->actions()) {
            if (a->text() == title)
                return a->menu();
        }
        return nullptr;
    }

private slots:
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

    void init()
    {
        m_folder = std::make_unique<test::TestProgramFolder>();
        m_dialogs = std::make_unique<test::TestDialogs>();
        m_database = test::freshDatabase(m_folder->path());
    }

    void cleanup()
    {
        m_dialogs.reset();
        m_folder.reset();
    }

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

        FbDatabase& db = *form->dataModule().database();
        QCOMPARE(db.selectValue(QStringLiteral("select count(*) from DOP_PARAMETRY where UZIVATEL = 'SYSDBA'")).toInt(), 1);
        QCOMPARE(db.selectValue(QStringLiteral("select ID_FIRMY_AKTUALNI || '/' || ID_STREDISKA_AKTUALNI || '/' || HLASENI_STK_PREDEM "
                                               "from DOP_PARAMETRY where UZIVATEL = 'SYSDBA'"))
                     .toString(),
                 QStringLiteral("1/1/30"));
        QCOMPARE(db.selectValue(QStringLiteral("select count(*) from SK_ACCESS_HISTORY where NAZEVPROGRAMU = 'Kvoro' and UZIVATEL = 'SYSDBA'")).toInt(), 1);

        // A second login reads the same record instead of adding one.
        QVERIFY(loginAs(*form, QStringLiteral("SYSDBA")));
        QCOMPARE(form->dataModule().database()->selectValue(QStringLiteral("select count(*) from DOP_PARAMETRY")).toInt(), 1);

        form->logout();
        QCoreApplication::processEvents();
        QVERIFY(!enabled(*form, "actSeznamAdres"));
        QCOMPARE(label(*form, "lblUzivatel"), QStringLiteral("žádný  "));
    }

    void roleChecks_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("shown");
        QTest::newRow("lower-case role of a member") << "EVA" << "dispecer" << true << QString();
        QTest::newRow("undefined role") << "EVA" << "NEEXISTUJE" << false
                                        << "Skupina práv NEEXISTUJE v databázi není definována.\r\nZadejte jednu z následujících skupin:\r\n";
        QTest::newRow("role the user lacks") << "EVA" << "UCETNI" << false << "Uživatel EVA nepatří do skupiny práv UCETNI";
        QTest::newRow("administrator skips the check") << "SYSDBA" << "NEEXISTUJE" << true << QString();
    }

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
            QVERIFY2(m_dialogs->showed(shown), qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
            if (role == QLatin1String("NEEXISTUJE"))
                QVERIFY(m_dialogs->messages().last().contains(QStringLiteral("DISPECER\r\nUCETNI")));
        }
    }

    void administratorEntriesOnlyForAdministrators()
    {
        auto form = mainForm();
        QVERIFY(loginAs(*form, QStringLiteral("EVA")));
        for (const char* admin : {"actOpravitGeneratory", "actUpdateDB", "actPrava", "actZalohovatDB", "actOpravnyScript"})
            QVERIFY2(!enabled(*form, admin), admin);
        QVERIFY(enabled(*form, "actSeznamAdres"));
        QCOMPARE(label(*form, "lblUzivatel"), QStringLiteral("EVA  ")); // no profile: the login name stands in
    }

    void commandLineLogsInWithoutStoringThePassword()
    {
        auto form = mainForm({QStringLiteral("Ueva"), QStringLiteral("Ptajne heslo"), QStringLiteral("C") + m_database, QStringLiteral("autologon"),
                              QStringLiteral("Uignorovan")});
        form->PredvyplnitParametryPrihlaseni();
        QCoreApplication::processEvents();
        QVERIFY(form->dataModule().isAnnounced());
        QCOMPARE(form->dataModule().database()->selectValue(QStringLiteral("select current_user from rdb$database")).toString(), QStringLiteral("EVA"));
        QCOMPARE(form->loginValues().password, QStringLiteral("tajne heslo"));
        QCOMPARE(label(*form, "lblDatabaze"), m_database + QStringLiteral("  "));
        form.reset();
        QFile ini(m_folder->filePath(QStringLiteral("kvoro.ini")));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray content = ini.readAll();
        QVERIFY(!content.contains("tajne"));
        QVERIFY(!content.contains("Heslo"));
    }

    void loginFormReportsFailureAndStaysOpen()
    {
        auto form = mainForm();
        LoginValues wrong = values(QStringLiteral("SYSDBA"));
        wrong.databasePath = m_folder->filePath(QStringLiteral("neni.fdb"));
        TaPrihlaseniForm login(wrong, form->ini(), [&form](const LoginValues& v, QString& error) { return form->connectWith(v, &error); });
        login.show();
        QVERIFY(!login.confirm());
        QVERIFY(login.isVisible());
        QVERIFY(m_dialogs->showed(QStringLiteral("Nejste přihlášen k databázi.")));
        QCOMPARE(form->ini().readString(QStringLiteral("Uzivatel"), QStringLiteral("Jmeno")), QStringLiteral("SYSDBA"));

        auto* user = login.findChild<QLineEdit*>(QStringLiteral("edJmeno"));
        user->clear();
        QTest::keyClicks(user, QStringLiteral("eva"));
        QCOMPARE(user->text(), QStringLiteral("EVA"));
        QTest::keyClick(user, Qt::Key_Return); // leaving the field shows the role row for other users
        QVERIFY(!login.findChild<QLineEdit*>(QStringLiteral("edSkupina"))->isHidden());
    }

    void databaseListRewritesRegistrations()
    {
        auto form = mainForm();
        IniFile& ini = form->ini();
        QVERIFY(RegistrovatDatabazi(ini, QStringLiteral("Sklad"), QStringLiteral("/data/sklad.fdb")));
        QVERIFY(RegistrovatDatabazi(ini, QStringLiteral("Účetnictví"), QStringLiteral("server:/data/ucto.fdb")));

        TaDatabaseListForm list(ini);
        QCOMPARE(list.grid()->rowCount(), 2);
        QCOMPARE(list.grid()->item(1, 1)->text(), QStringLiteral("Účetnictví"));
        list.grid()->selectRow(0);
        list.grid()->item(1, 2)->setText(QString()); // a row without a path is dropped
        list.confirm();
        QCOMPARE(list.chosenDescription(), QStringLiteral("Sklad"));
        QCOMPARE(ini.keys(QStringLiteral("ServerCesta")), QStringList({QStringLiteral("Sklad")}));
        QCOMPARE(ini.readString(QStringLiteral("DefaultDatabase"), QStringLiteral("Caption")), QStringLiteral("Sklad"));

        // Registering an existing description asks first; No keeps the old path.
        TaDBRegisterForm registration(ini);
        registration.databaseEdit()->setText(QStringLiteral("/jinde/sklad.fdb"));
        registration.descriptionEdit()->setText(QStringLiteral("Sklad"));
        m_dialogs->queueAnswer(BtnNo);
        QVERIFY(!registration.registerDatabase());
        QVERIFY(m_dialogs->showed(QStringLiteral("Databázi s popisem \"Sklad\" máte již registrovanou. Chcete tuto registraci přepsat?")));
        QCOMPARE(ini.readString(QStringLiteral("ServerCesta"), QStringLiteral("Sklad")), QStringLiteral("/data/sklad.fdb"));
        registration.descriptionEdit()->clear();
        QVERIFY(!registration.registerDatabase());
        QVERIFY(m_dialogs->showed(QStringLiteral("Zadejte popis databáze.")));
    }

    void badConfigurationIsReportedAndTheProgramGoesOn_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("malformed kvoro.ini") << QByteArray("\x00\x01\x02 not an ini\n\x7f\x00", 11) << "Chyba při čtení uživatelské konfigurace.";
        QTest::newRow("settings folder cannot be made") << QByteArray("[Global]\r\nSettingDirectory=/proc/kvoro/SETTING\r\n")
                                                         << "Složku pro uživatelské nastavení nelze použít.";
    }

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
        QVERIFY(loginAs(*form, QStringLiteral("SYSDBA")));
        QVERIFY(enabled(*form, "actSeznamAdres"));
    }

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

    void lookupsFollowTheirChangeMessages()
    {
        auto form = mainForm();
        QVERIFY(loginAs(*form, QStringLiteral("SYSDBA")));
        TDMMain& dm = form->dataModule();
        TDMMain::Lookup* centres = dm.lookup(QStringLiteral("IBDataStrediska"));
        QVERIFY(dm.openLookup(*centres));
        QCOMPARE(centres->dataset->recordCount(), 1);
        // Relations of later modules are not there yet: their look-ups stay closed, silently.
        QVERIFY(!dm.openLookup(*dm.lookup(QStringLiteral("IBDataVozidla"))));
        dm.database()->executeImmediate(QStringLiteral("insert into DOP_STREDISKA (ID_FIRMY, NAZEV_STREDISKA) values (1, 'Pobočka Brno')"));
        RozeslatZpravu(DOP_STREDISKA_CHANGE);
        RozeslatZpravu(DOP_VOZIDLA_CHANGE);
        QCoreApplication::processEvents();
        QCOMPARE(centres->dataset->recordCount(), 2);
        QVERIFY(m_dialogs->shown().isEmpty());
    }
};

KVORO_GUI_TEST_MAIN(TstMainForm)
#include "tst_mainform.moc"
