/*
 * Qt test that drives the environment windows against a real main window shown offscreen: the
 * setup wizard, the background and wallpaper forms, the hot-key editor and the folder forms.
 * Before each test a fresh program folder and dialog recorder are created, and each test builds
 * its own main form. Tests press buttons by object name and then check four things: the wizard
 * page, the ini values, the data module's connection and the messages the recorder saw. The
 * environment forms and an opener for "TdRidiciEditForm" are registered once for the whole run,
 * and the opener reports back through two members.
 */
#include "app/AppForms.h"
#include "app/MainFormHost.h"
#include "app/TDMMain.h"
#include "app/TaMainForm.h"
#include "app/environment/EnvironmentForms.h"
#include "app/environment/EnvironmentHost.h"
#include "app/environment/FolderForms.h"
#include "app/environment/TaHotKeysForm.h"
#include "app/environment/TaPozadiForm.h"
#include "app/environment/TaPruvodceForm.h"
#include "app/environment/Wallpaper.h"
#include "app/login/LoginSetup.h"
#include "framework/core/FormRegistry.h"
#include "framework/core/Messages.h"
#include "framework/settings/IniFile.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace kvoro;

namespace {

// Searches every descendant, not only direct children, for a push button with this object name; it
// returns null when there is none, so the name must match the form exactly.
QPushButton* button(QWidget* window, const char* name)
{
    return window->findChild<QPushButton*>(QString::fromLatin1(name));
}

} // namespace

// The environment windows over the real main window, offscreen.
class TstEnvironmentWindows : public QObject
{
    Q_OBJECT

private:
    // Replaced before every test function and released after it, so no test sees another's ini
    // files or databases.
    std::unique_ptr<test::TestProgramFolder> m_folder;
    std::unique_ptr<test::TestDialogs> m_dialogs;

    // Login at start-up is switched off so show() does not open the login form, and pending events
    // are handled once before the caller inspects the window.
    std::unique_ptr<TaMainForm> mainForm()
    {
        auto form = std::make_unique<TaMainForm>();
        form->setStartUpLogin(false);
        form->show();
        QCoreApplication::processEvents();
        return form;
    }

    // A registered default database, as the run command leaves it for a newcomer.
    QString registeredDatabase(TaMainForm& form)
    {
        // Creates a fresh database in the test folder and registers it under the description
        // "Kvoro"; on failed registration the empty string is returned, which callers reject with
        // QVERIFY.
        const QString path = test::freshDatabase(m_folder->path());
        return RegistrovatDatabazi(form.ini(), QStringLiteral("Kvoro"), path) ? path : QString();
    }

    // Each click moves the wizard at most one page; e.g. three clicks from the first page reach
    // PageDatabaze, as the tests below rely on.
    static void clickNext(TaPruvodceForm& wizard, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            button(&wizard, "btnDalsi")->click();
    }

    // Filled by the opener registered in initTestCase; the flag is written only when the opened
    // editor's zero-delay timer runs.
    FormRequest m_driverRequest;
    bool m_driverEditorWasModal = false;

private slots:
    // Runs once for the whole class, so the registrations are shared by all test functions.
    void initTestCase()
    {
        registerEnvironmentForms(mainFormHost());
        // The drivers' editor stands in for the fleet module, which is not part of this build.
        FormRegistry::registerOpener(QStringLiteral("TdRidiciEditForm"), [this](const FormRequest& request) {
            m_driverRequest = request;
            auto* editor = new QWidget;
            editor->setAttribute(Qt::WA_DeleteOnClose);
            editor->show();
            // The timer fires only once an event loop runs, which happens while the wizard waits
            // for the editor; it records whether the editor was modal and the active modal widget,
            // then closes it, and WA_DeleteOnClose deletes it. With the editor as context, the
            // timer is dropped if the editor is destroyed first.
            QTimer::singleShot(0, editor, [this, editor] {
                m_driverEditorWasModal = editor->isModal() && QApplication::activeModalWidget() == editor;
                editor->close();
            });
            return editor;
        });
    }

    // A new folder and dialog recorder per test; cleanup releases them in reverse order, recorder
    // first.
    void init()
    {
        m_folder = std::make_unique<test::TestProgramFolder>();
        m_dialogs = std::make_unique<test::TestDialogs>();
    }

    void cleanup()
    {
        m_dialogs.reset();
        m_folder.reset();
    }

    // Walks the whole wizard over a registered database: the fields are pre-filled from the
    // registration, leaving the database page connects exactly once, and the Spedice choice on the
    // configuration page takes effect on the main window at once.
    void wizardConnectsOnceToTheRegisteredDatabaseAndSwitchesModules()
    {
        auto form = mainForm();
        const QString path = registeredDatabase(*form);
        QVERIFY(!path.isEmpty());
        TaPruvodceForm wizard(mainFormHost());
        wizard.show();
        QVERIFY(!button(&wizard, "btnZpet")->isEnabled());
        QVERIFY(!button(&wizard, "btnDokoncit")->isEnabled());

        clickNext(wizard);
        QCOMPARE(wizard.currentPage(), TaPruvodceForm::PageJmenoHeslo);
        QCOMPARE(wizard.findChild<QLineEdit*>(QStringLiteral("edJmeno"))->text(), QStringLiteral("SYSDBA"));
        QCOMPARE(wizard.findChild<QLineEdit*>(QStringLiteral("edHeslo"))->text(), defaultAdminPassword(form->ini()));
        clickNext(wizard, 2);
        QCOMPARE(wizard.currentPage(), TaPruvodceForm::PageDatabaze);
        QCOMPARE(wizard.findChild<QLineEdit*>(QStringLiteral("edSouborDatabaze"))->text(), path);
        QCOMPARE(wizard.findChild<QLineEdit*>(QStringLiteral("edPopisDatabaze"))->text(), QStringLiteral("Kvoro"));
        QVERIFY(button(&wizard, "btnDalsi")->isEnabled());

        // The spy starts here, so it counts only the connections made by leaving the database
        // page.
        QSignalSpy connections(&form->dataModule(), &TDMMain::connectionChanged);
        clickNext(wizard);
        QCOMPARE(wizard.currentPage(), TaPruvodceForm::PageFirmaStredisko);
        QVERIFY(form->dataModule().isAnnounced());
        QCOMPARE(form->loginValues().databaseDescription, QStringLiteral("Kvoro"));
        QCOMPARE(form->loginValues().user, QStringLiteral("SYSDBA"));
        QCOMPARE(connections.count(), 1);
        // The editors of the address book and the fleet are not part of this build.
        QVERIFY(!button(&wizard, "btnUpravitFirmu")->isEnabled());

        // Going back and forward again leaves the count at 1: the wizard does not reconnect to the
        // same database.
        button(&wizard, "btnZpet")->click();
        QCOMPARE(wizard.currentPage(), TaPruvodceForm::PageDatabaze);
        clickNext(wizard);
        QCOMPARE(wizard.currentPage(), TaPruvodceForm::PageFirmaStredisko);
        QCOMPARE(connections.count(), 1);

        // The wizard waits for the editor, as for a modal window.
        clickNext(wizard);
        // One Next from PageFirmaStredisko reaches the page with this button; the opener must
        // receive a new-record request whose change message is DOP_RIDICI_CHANGE.
        button(&wizard, "btnZadatRidice")->click();
        QVERIFY(m_driverEditorWasModal);
        QCOMPARE(m_driverRequest.kind, FormRequest::Kind::NewRecord);
        QCOMPARE(m_driverRequest.changeMessage, int(DOP_RIDICI_CHANGE));

        // Two further Next clicks from the drivers page reach PageKonfig.
        clickNext(wizard, 2);
        QCOMPARE(wizard.currentPage(), TaPruvodceForm::PageKonfig);
        auto* spedice = wizard.findChild<QCheckBox*>(QStringLiteral("chkSpedice"));
        auto* forwardingBar = form->findChild<QToolBar*>(QStringLiteral("ToolBarSpedice"));
        QVERIFY(spedice->isChecked());
        QVERIFY(forwardingBar->isVisibleTo(form.get()));
        // Unchecking hides ToolBarSpedice while ToolBarDorudur stays visible; the ini read
        // defaults to true, so reading false proves the value was written immediately.
        spedice->click();
        QVERIFY(!forwardingBar->isVisibleTo(form.get()));
        QVERIFY(form->findChild<QToolBar*>(QStringLiteral("ToolBarDorudur"))->isVisibleTo(form.get()));
        QCOMPARE(form->ini().readBool(QStringLiteral("Global"), QStringLiteral("Spedice"), true), false);
        // Leaving the page and returning keeps the checkbox unchecked, and checking it again shows
        // the toolbar again.
        clickNext(wizard);
        button(&wizard, "btnZpet")->click();
        QVERIFY(!spedice->isChecked());
        spedice->click();
        QVERIFY(forwardingBar->isVisibleTo(form.get()));
    }

    // Only Dokončit sets PruvodceDokoncen and only Bez průvodce sets PruvodceStorno; Nechat na
    // příště sets neither.
    void wizardEndsAsTheUserChose_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("Dokončit") << "btnDokoncit" << true << false;
        QTest::newRow("Nechat na příště") << "btnNechatNaPriste" << false << false;
        QTest::newRow("Bez průvodce") << "btnBezPruvodce" << false << true;
    }

    void wizardEndsAsTheUserChose()
    {
        QFETCH(QString, ending);
        QFETCH(bool, finished);
        QFETCH(bool, cancelled);
        auto form = mainForm();
        QVERIFY(!registeredDatabase(*form).isEmpty());
        TaPruvodceForm wizard(mainFormHost());
        wizard.show();
        // Finishing takes eight Next clicks to reach PageDokonceni, where Next is disabled; the
        // other two endings are pressed on the first page.
        if (finished) {
            clickNext(wizard, 8);
            QCOMPARE(wizard.currentPage(), TaPruvodceForm::PageDokonceni);
            QVERIFY(!button(&wizard, "btnDalsi")->isEnabled());
        }
        button(&wizard, ending.toLatin1().constData())->click();
        QVERIFY(!wizard.isVisible());
        // Both reads default to false, so a key that was never written counts as not set.
        QCOMPARE(form->ini().readBool(QStringLiteral("Global"), QStringLiteral("PruvodceDokoncen"), false), finished);
        QCOMPARE(form->ini().readBool(QStringLiteral("Global"), QStringLiteral("PruvodceStorno"), false), cancelled);
    }

    // Choosing registration on the page before PageDatabaze relabels the action button
    // "Registrovat", and Next stays disabled until a registration succeeds. An empty description
    // is refused with a message, and a success writes the path under ServerCesta.
    void wizardRegistersAnExistingDatabase()
    {
        auto form = mainForm();
        const QString path = test::freshDatabase(m_folder->path(), QStringLiteral("Sklad.fdb"));
        TaPruvodceForm wizard(mainFormHost());
        wizard.show();
        clickNext(wizard, 2);
        wizard.findChild<QRadioButton*>(QStringLiteral("rbRegistrovatDatabazi"))->click();
        clickNext(wizard);
        QCOMPARE(button(&wizard, "btnVytvoritRegistrovat")->text(), QStringLiteral("Registrovat"));
        QVERIFY(!button(&wizard, "btnDalsi")->isEnabled());

        auto* file = wizard.findChild<QLineEdit*>(QStringLiteral("edSouborDatabaze"));
        auto* description = wizard.findChild<QLineEdit*>(QStringLiteral("edPopisDatabaze"));
        description->clear();
        button(&wizard, "btnVytvoritRegistrovat")->click();
        QVERIFY(m_dialogs->showed(QStringLiteral("Popis databáze musí být zadán.")));
        QVERIFY(!button(&wizard, "btnDalsi")->isEnabled());

        file->setText(path);
        description->setText(QStringLiteral("Sklad"));
        button(&wizard, "btnVytvoritRegistrovat")->click();
        QVERIFY(m_dialogs->showed(QStringLiteral("Databáze byla zaregistrována.")));
        // The ini key is the description typed above, and the value is the database path.
        QCOMPARE(form->ini().readString(QStringLiteral("ServerCesta"), QStringLiteral("Sklad")), path);
        QVERIFY(button(&wizard, "btnDalsi")->isEnabled());

        // A file that is no database leaves the wizard on the page with the server's reason.
        file->setText(m_folder->filePath(QStringLiteral("neni.fdb")));
        clickNext(wizard);
        QCOMPARE(wizard.currentPage(), TaPruvodceForm::PageDatabaze);
        QVERIFY(m_dialogs->showed(QStringLiteral("K databázi se nelze připojit.")));
        // With a real database file again, Next connects and moves on, and the data module's
        // database is that file.
        file->setText(path);
        clickNext(wizard);
        QCOMPARE(wizard.currentPage(), TaPruvodceForm::PageFirmaStredisko);
        QCOMPARE(form->dataModule().database()->databaseName(), path);
    }

    // The run command's first start on a machine without any database: the main window opens the
    // wizard, which creates the database from the shipped backup and logs in; no login form follows.
    void firstStartCreatesADatabaseThroughTheWizard()
    {
        // The backup is copied into the program folder under the name kvoro289.fbk before the main
        // window is created.
        QVERIFY(QFile::copy(test::shippedBackup(), m_folder->filePath(QStringLiteral("kvoro289.fbk"))));
        registerApplicationForms();
        QStringList unexpected;
        bool walked = false;
        bool nextWaitedForTheDatabase = false;
        TaPruvodceForm::Page pageAfterCreation = TaPruvodceForm::PageUvod;
        // A zero-interval timer fires inside the modal loop that show() starts. Any modal window
        // other than the wizard has its title recorded and is closed, so an unexpected login form
        // fails the test instead of blocking it.
        QTimer driver;
        driver.setInterval(0);
        connect(&driver, &QTimer::timeout, this, [&] {
            auto* wizard = qobject_cast<TaPruvodceForm*>(QApplication::activeModalWidget());
            if (!wizard) {
                if (QWidget* other = QApplication::activeModalWidget()) {
                    unexpected.append(other->windowTitle());
                    other->close();
                }
                return;
            }
            if (walked)
                return;
            walked = true; // the restore below processes events; drive once
            clickNext(*wizard, 3);
            // Three clicks reach the database page; Next must be disabled there because no
            // database exists yet.
            nextWaitedForTheDatabase = !button(wizard, "btnDalsi")->isEnabled();
            button(wizard, "btnVytvoritRegistrovat")->click();
            // Creating the database is expected to move the wizard on to PageFirmaStredisko by
            // itself.
            pageAfterCreation = wizard->currentPage();
            clickNext(*wizard, 4);
            button(wizard, "btnDokoncit")->click();
            if (wizard->isVisible())
                wizard->later();
        });
        driver.start();
        TaMainForm form;
        form.show();
        QCoreApplication::processEvents(); // the start-up runs the wizard modally
        // Stopped once the start-up has returned, so the timer cannot act on later modal windows.
        driver.stop();

        QVERIFY(walked);
        QVERIFY(nextWaitedForTheDatabase);
        QCOMPARE(pageAfterCreation, TaPruvodceForm::PageFirmaStredisko);
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(QLatin1Char('|'))));
        QVERIFY2(form.dataModule().isAnnounced(), qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
        // The wizard names the created file Kvoro.fdb in the program folder and registers it under
        // "Kvoro".
        const QString created = m_folder->filePath(QStringLiteral("Kvoro.fdb"));
        QCOMPARE(form.dataModule().database()->databaseName(), created);
        QVERIFY(m_dialogs->showed(QStringLiteral("Vytváření databáze bylo dokončeno.")));
        QCOMPARE(form.ini().readString(QStringLiteral("ServerCesta"), QStringLiteral("Kvoro")), created);
        QCOMPARE(form.ini().readBool(QStringLiteral("Global"), QStringLiteral("PruvodceDokoncen"), false), true);
    }

    // The user keeps an old registration under the same description: the wizard still goes on
    // with the database it has just created, not with the old default.
    void createdDatabaseIsUsedWhenItsRegistrationIsDeclined()
    {
        QVERIFY(QFile::copy(test::shippedBackup(), m_folder->filePath(QStringLiteral("kvoro289.fbk"))));
        registerApplicationForms();
        auto form = mainForm();
        const QString old = registeredDatabase(*form);
        TaPruvodceForm wizard(mainFormHost());
        wizard.show();
        clickNext(wizard, 3);
        QCOMPARE(wizard.currentPage(), TaPruvodceForm::PageDatabaze);
        wizard.findChild<QRadioButton*>(QStringLiteral("rbNovaDatabaze"))->click();
        const QString created = m_folder->filePath(QStringLiteral("Nova.fdb"));
        wizard.findChild<QLineEdit*>(QStringLiteral("edSouborDatabaze"))->setText(created);
        QCOMPARE(wizard.findChild<QLineEdit*>(QStringLiteral("edPopisDatabaze"))->text(), QStringLiteral("Kvoro"));
        // The queued answer is consumed by the next question the dialog recorder is asked.
        m_dialogs->queueAnswer(BtnNo); // "… máte již registrovanou. Chcete tuto registraci přepsat?"
        button(&wizard, "btnVytvoritRegistrovat")->click();
        QVERIFY(QFile::exists(created));
        QVERIFY(m_dialogs->showed(QStringLiteral("Vytváření databáze bylo dokončeno.")));
        QCOMPARE(wizard.currentPage(), TaPruvodceForm::PageFirmaStredisko);
        QCOMPARE(form->dataModule().database()->databaseName(), created);
        QCOMPARE(form->ini().readString(QStringLiteral("ServerCesta"), QStringLiteral("Kvoro")), old);
    }

    // Expected: a broken picture is dropped and its ini entry cleared in both layouts, but only
    // the tiled layout shows a message; a valid tiled picture is kept.
    void unloadableBackgroundPictureIsForgotten_data()
    {
        QTest::addColumn<bool>("tiled");
        QTest::addColumn<bool>("valid");
        QTest::newRow("broken, tiled") << true << false;
        QTest::newRow("broken, stretched") << false << false;
        QTest::newRow("valid, tiled") << true << true;
    }

    void unloadableBackgroundPictureIsForgotten()
    {
        QFETCH(bool, tiled);
        QFETCH(bool, valid);
        auto form = mainForm();
        const QString picture = m_folder->filePath(QStringLiteral("Tapety/obrazek.png"));
        QDir().mkpath(m_folder->filePath(QStringLiteral("Tapety")));
        if (valid) {
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            QVERIFY(image.save(picture));
        } else {
            QFile file(picture);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("this is no picture");
        }
        IniFile& ini = form->ini();
        ini.writeString(QStringLiteral("Pozadi"), QStringLiteral("Obrazek"), picture);
        ini.writeBool(QStringLiteral("Pozadi"), QStringLiteral("VedleSebe"), tiled);
        ini.writeBool(QStringLiteral("Pozadi"), QStringLiteral("Roztahnout"), !tiled);

        // The constructor alone reads the Pozadi settings and loads the picture; the form is never
        // shown.
        TaPozadiForm background(mainFormHost());
        QCOMPARE(background.picture().isNull(), !valid);
        QCOMPARE(ini.readString(QStringLiteral("Pozadi"), QStringLiteral("Obrazek")).isEmpty(), !valid);
        // The expected message ends with a carriage return, and showed() must match it with that
        // character.
        QCOMPARE(m_dialogs->showed(QStringLiteral("Tapetu pozadí nelze nastavit\r")), tiled && !valid);
    }

    // Browsing is answered with the good file name queued on the recorder. The window palette then
    // gets a texture, and ToolBarMain/Tapeta holds the path. A file that cannot be loaded instead
    // shows a message, clears the entry and removes the texture.
    void wallpaperFollowsTheChosenPicture()
    {
        auto form = mainForm();
        const QString good = m_folder->filePath(QStringLiteral("tapeta.png"));
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        QVERIFY(image.save(good));
        const QString bad = m_folder->filePath(QStringLiteral("vadna.bmp"));
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file starts with the BMP signature but has no image data, so loading it must fail.
        file.write("BMnothing");
        file.close();

        TaTapetaForm tapeta(mainFormHost());
        m_dialogs->queueText(good);
        tapeta.findChild<QAbstractButton*>(QStringLiteral("btnProchazet"))->click();
        QCOMPARE(form->ini().readString(QStringLiteral("ToolBarMain"), QStringLiteral("Tapeta")), good);
        QVERIFY(!form->palette().window().textureImage().isNull());

        tapeta.fileEdit()->setText(bad);
        tapeta.apply();
        QVERIFY(m_dialogs->showed(QStringLiteral("Nelze nastavit tapetu hlavního okna")));
        QCOMPARE(form->ini().readString(QStringLiteral("ToolBarMain"), QStringLiteral("Tapeta")), QString());
        QVERIFY(form->palette().window().textureImage().isNull());
    }

    // EVA's own Main.ini turns ItemPozadi off, so switching to EVA must hide the background window
    // and disable its menu action.
    void switchingUsersShowsTheirBackground()
    {
        auto form = mainForm();
        const QString evasItems = m_folder->filePath(QStringLiteral("SETTING/EVA/ITEMS"));
        QVERIFY(QDir().mkpath(evasItems));
        IniFile(QDir(evasItems).filePath(QStringLiteral("Main.ini")))
            .writeBool(QStringLiteral("ITEMS"), QStringLiteral("ItemPozadi"), false);
        QAction* settings = form->menuAction(QStringLiteral("actNastaveniPozadi"));
        // Looks among all top-level widgets for a visible background form, since the main window
        // opens it as a separate window.
        const auto background = [] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (qobject_cast<TaPozadiForm*>(w) && w->isVisible())
                    return true;
            }
            return false;
        };

        form->SetUzivatel(QStringLiteral("SYSDBA")); // no file: the background is on by default
        QVERIFY(background());
        QVERIFY(settings->isEnabled());
        form->SetUzivatel(QStringLiteral("EVA"));
        // Events are handled before checking, so the background window has been hidden by then.
        QCoreApplication::processEvents();
        QVERIFY(!background());
        QVERIFY(!settings->isEnabled());
    }

    // Saving writes each key as an integer: F6 as 117, Ctrl+Shift+S as 0x4000|0x2000|'S' and the
    // untouched Ctrl+Delete default as 16430. Each close of the form, saved or not, broadcasts
    // HOTKEYS_ACTIVATE once.
    void hotKeysAreWrittenAndEveryFormReReadsThem()
    {
        auto form = mainForm();
        // Counts the broadcast messages received while it exists; it is created before the first
        // form so both broadcasts are counted.
        test::MessageRecorder list;
        TaHotKeysForm hotKeys(form->ini());
        hotKeys.show();
        QCOMPARE(hotKeys.field(QStringLiteral("Delete"))->keySequence(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
        hotKeys.field(QStringLiteral("New"))->setKeySequence(QKeySequence(Qt::Key_F6));
        hotKeys.field(QStringLiteral("Zapsat"))->setKeySequence(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
        button(&hotKeys, "btnOK")->click();
        QCoreApplication::processEvents();
        QCOMPARE(form->ini().readInt(QStringLiteral("HotKeys"), QStringLiteral("New"), 0), 117);
        QCOMPARE(form->ini().readInt(QStringLiteral("HotKeys"), QStringLiteral("Zapsat"), 0), 0x4000 | 0x2000 | 'S');
        QCOMPARE(form->ini().readInt(QStringLiteral("HotKeys"), QStringLiteral("Delete"), 0), 16430);
        QCOMPARE(list.count(HOTKEYS_ACTIVATE), 1);

        // Closing without saving still makes the forms read their keys again.
        TaHotKeysForm again(form->ini());
        // A new form reads back the F6 saved by the first one, which shows the keys went through
        // the ini.
        again.show();
        QCOMPARE(again.field(QStringLiteral("New"))->keySequence(), QKeySequence(Qt::Key_F6));
        again.close();
        QCoreApplication::processEvents();
        QCOMPARE(list.count(HOTKEYS_ACTIVATE), 2);
    }

    // The settings folder may be new and is created on confirm. The reports folder must already
    // exist, and a refused folder writes nothing to the ini.
    void folderFormsApplyTheirFolder()
    {
        auto form = mainForm();
        TaSlozkaForm settings(mainFormHost(), TaSlozkaForm::Kind::Settings);
        QCOMPARE(settings.folderEdit()->text(), form->settingDirectory());
        const QString newSettings = m_folder->filePath(QStringLiteral("jinde/NASTAVENI"));
        settings.folderEdit()->setText(newSettings);
        // The path under "jinde" does not exist yet; confirm() both changes the main form's
        // setting directory and creates the folder.
        QVERIFY(settings.confirm());
        QCOMPARE(form->settingDirectory(), newSettings);
        QVERIFY(QFileInfo(newSettings).isDir());

        TaSlozkaForm reports(mainFormHost(), TaSlozkaForm::Kind::Reports);
        QCOMPARE(reports.folderEdit()->text(), m_folder->filePath(QStringLiteral("Sestavy")));
        reports.folderEdit()->setText(m_folder->filePath(QStringLiteral("neni")));
        // A missing folder makes confirm() return false, and Global/AdresarTiskSestav is still
        // absent afterwards.
        QVERIFY(!reports.confirm());
        QVERIFY(!form->ini().valueExists(QStringLiteral("Global"), QStringLiteral("AdresarTiskSestav")));
        reports.folderEdit()->setText(m_folder->path());
        QVERIFY(reports.confirm());
        QCOMPARE(form->ini().readString(QStringLiteral("Global"), QStringLiteral("AdresarTiskSestav")), m_folder->path());
    }
};

KVORO_GUI_TEST_MAIN(TstEnvironmentWindows)
#include "tst_environment_windows.moc"
