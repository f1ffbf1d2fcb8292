// The new-database form, the backup and restore window and the upgrade wizard, driven as a user
// drives them, over real embedded databases.

#include "app/MainFormHost.h"
#include "app/TDMMain.h"
#include "app/TaMainForm.h"
#include "app/database/DatabaseForms.h"
#include "app/database/DatabaseTools.h"
#include "app/database/TaBackupRestoreDBFrm.h"
#include "app/database/TaDBCreateForm.h"
#include "app/database/TaUpdateDBForm.h"
#include "app/login/LoginValues.h"
#include "framework/settings/IniFile.h"
#include "tests/database/OldDatabase.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace kvoro;
using test::rowsOf;

namespace {

// A missing edit fails the test through QVERIFY2, which returns from this helper only; the calling
// test keeps running with the failure recorded.
void setText(QWidget* window, const char* name, const QString& text)
{
    auto* edit = window->findChild<QLineEdit*>(QString::fromLatin1(name));
    QVERIFY2(edit, name);
    edit->setText(text);
}

// A missing edit yields a text naming it, so a later QCOMPARE fails with that name instead of
// dereferencing null.
QString text(QWidget* window, const char* name)
{
    auto* edit = window->findChild<QLineEdit*>(QString::fromLatin1(name));
    return edit ? edit->text() : QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
}

// The button must be both enabled and visible, since a click on a disabled or hidden button does
// nothing and the test would go on without noticing.
void click(QWidget* window, const char* name)
{
    auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
    QVERIFY2(button, name);
    QVERIFY2(button->isEnabled() && button->isVisible(), name);
    QTest::mouseClick(button, Qt::LeftButton);
}

// A missing button counts as disabled.
bool buttonEnabled(QWidget* window, const char* name)
{
    auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
    return button && button->isVisible() && button->isEnabled();
}

// Returns the first visible top-level window of type T; hidden windows are skipped, so one that
// was closed but not yet deleted is not found. qobject_cast needs T to carry Q_OBJECT.
template <typename T>
T* topLevel()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<T*>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

// Runs `drive` on the modal window of type T as soon as it is up, from inside its event loop,
// and closes the window afterwards should it still be open, so a failing check never leaves the
// test waiting on a modal window.
template <typename T>
class ModalDriver
{
public:
    // A zero-interval timer fires on every pass of whatever event loop is running, including the
    // nested loop of a modal exec, so the drive runs while the window blocks its caller. Until the
    // window is up the slot returns and the timer fires again.
    explicit ModalDriver(std::function<void(T*)> drive) : m_drive(std::move(drive))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            T* window = topLevel<T>();
            if (!window)
                return;
            // Stopped before driving, because clicks inside the drive can spin nested event loops
            // that would otherwise run the slot a second time.
            m_timer.stop();
            m_found = true;
            m_drive(window);
            // Ends the modal loop when the drive left the window open, e.g. after a failed check
            // returned early.
            if (window->isVisible())
                window->done(QDialog::Rejected);
        });
        m_timer.start();
    }
    bool found() const { return m_found; }

private:
    std::function<void(T*)> m_drive;
    // The timer is a member, so it is destroyed together with the driver and its slot, which
    // captures this, never outlives the object.
    QTimer m_timer;
    bool m_found = false;
};

// Every stored table of a database with its rows, and every generator with its value.
QStringList contentsOf(const QString& path)
{
    FbDatabase db;
    db.connect(test::embeddedParams(path));
    QStringList contents;
    // User tables only: a system flag of 0 or null, and no view BLR, which excludes views; sorted
    // by name.
    const QStringList relations =
        rowsOf(db, QStringLiteral("select RDB$RELATION_NAME from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                                  "and RDB$VIEW_BLR is null order by 1"));
    for (const QString& relation : relations) {
        contents << QStringLiteral("== ") + relation;
        // Each relation gets a header line followed by its rows ordered by the first column, so
        // storage order never affects the comparison.
        contents << rowsOf(db, QStringLiteral("select * from %1 order by 1").arg(relation));
    }
    // Generators follow all tables as NAME=value lines.
    for (const QString& generator :
         rowsOf(db, QStringLiteral("select RDB$GENERATOR_NAME from RDB$GENERATORS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1")))
        contents << generator + QLatin1Char('=') + QString::number(test::generatorValue(db, generator));
    return contents;
}

} // namespace

class TstDatabaseForms : public QObject
{
    Q_OBJECT

private:
    // Made anew in init() for each test, so every test starts from its own folder holding a copy
    // of the shipped backup.
    std::unique_ptr<test::TestProgramFolder> m_folder;
    // Records every message shown and hands out the answers queued with queueAnswer.
    std::unique_ptr<test::TestDialogs> m_dialogs;

    QString shippedCopy() const { return m_folder->filePath(shippedBackupName()); }

    // Startup login is switched off so showing the form opens no login window; processEvents lets
    // the events queued by show() run before the test continues.
    std::unique_ptr<TaMainForm> mainForm()
    {
        auto form = std::make_unique<TaMainForm>();
        form->setStartUpLogin(false);
        form->show();
        QCoreApplication::processEvents();
        return form;
    }

    static LoginValues login(const QString& path)
    {
        LoginValues values;
        values.user = QStringLiteral("SYSDBA");
        values.databasePath = path;
        values.databaseDescription = QStringLiteral("Stará databáze");
        return values;
    }

    // Looks for a top-level menu by its exact title; a missing menu counts as disabled.
    static bool menuEnabled(TaMainForm& form, const QString& title)
    {
        for (QAction* action : form.menuBar()->actions()) {
            if (action->text() == title)
                return action->isEnabled();
        }
        return false;
    }

private slots:
    // Registers the database windows with the main form host once, for all tests.
    void initTestCase() { registerDatabaseForms(mainFormHost()); }

    void init()
    {
        m_folder = std::make_unique<test::TestProgramFolder>();
        m_dialogs = std::make_unique<test::TestDialogs>();
        // QFile::copy fails when the target exists, which the fresh folder rules out.
        QVERIFY(QFile::copy(test::shippedBackup(), shippedCopy()));
    }

    void cleanup()
    {
        // Released in reverse order of creation.
        m_dialogs.reset();
        m_folder.reset();
    }

    void createFormRestoresShippedBackup()
    {
        IniFile ini(m_folder->filePath(QStringLiteral("kvoro.ini")));
        TaDBCreateForm form(ini, m_folder->path());
        form.show();
        // QTRY_COMPARE polls, since the form finds the backup only after it is shown.
        QTRY_COMPARE(form.backupFile(), shippedCopy());
        QCOMPARE(text(&form, "edPopis"), QStringLiteral("Kvoro Dorudur*"));
        QCOMPARE(text(&form, "edJmeno"), QStringLiteral("SYSDBA"));

        // The folder does not exist yet; the restore needs it.
        const QString target = m_folder->filePath(QStringLiteral("data/firma/Kvoro.fdb"));
        setText(&form, "edDatabaze", target);
        setText(&form, "edPopis", QStringLiteral("Firma Novák"));
        // Events keep flowing while the restore runs: the window does not freeze.
        int ticks = 0;
        // The zero-interval ticker counts only when an event loop runs during the click, so ticks
        // > 0 shows the restore kept processing events.
        QTimer ticker;
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
        ticker.start();
        click(&form, "btnVytvorit");
        ticker.stop();
        QVERIFY(ticks > 0);

        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(m_dialogs->showed(QStringLiteral("Vytváření databáze bylo dokončeno.")));
        // The ServerCesta entry keyed by the description typed above must hold the target path,
        // and DefaultDatabase Caption the description itself.
        QCOMPARE(ini.readString(QStringLiteral("ServerCesta"), QStringLiteral("Firma Novák")), target);
        QCOMPARE(ini.readString(QStringLiteral("DefaultDatabase"), QStringLiteral("Caption")), QStringLiteral("Firma Novák"));
        FbDatabase db;
        db.connect(test::embeddedParams(target));
        // The version row and the first company show that the new file was restored from the
        // shipped backup.
        QCOMPARE(db.selectValue(QStringLiteral("select DATABASE_VERSION from ALL_VERSION_INFO where APPLICATION_NAME = 'Kvoro'")).toInt(),
                 289);
        QCOMPARE(db.selectValue(QStringLiteral("select NAZEV_FIRMY from ALL_FIRMY where ID = 1")).toString(), QStringLiteral("Naše firma"));
    }

    void createFormRefusals()
    {
        IniFile ini(m_folder->filePath(QStringLiteral("kvoro.ini")));
        const QString existing = m_folder->filePath(QStringLiteral("Kvoro.fdb"));
        {
            // A file with known bytes stands at the target so any overwrite would show.
            QFile file(existing);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not to be lost");
        }
        TaDBCreateForm form(ini, m_folder->path());
        form.show();
        // Waits until the backup is found, so the refusals below come from the checks on input and
        // not from a missing backup.
        QTRY_VERIFY(!form.backupFile().isEmpty());
        setText(&form, "edDatabaze", existing);

        // An empty description is refused before the file question is asked.
        setText(&form, "edPopis", QString());
        click(&form, "btnVytvorit");
        QVERIFY(m_dialogs->showed(QStringLiteral("Popis databáze musí být zadán.")));

        // An existing file is replaced only when the user says so.
        setText(&form, "edPopis", QStringLiteral("Nová"));
        m_dialogs->queueAnswer(BtnNo);
        click(&form, "btnVytvorit");
        QVERIFY(m_dialogs->showed(QStringLiteral("Soubor databáze %1 již existuje.").arg(existing)));
        QVERIFY(form.isVisible());
        QFile file(existing);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("not to be lost"));
        // A refused creation registers nothing in the ini file.
        QVERIFY(!ini.sectionExists(QStringLiteral("ServerCesta")));
    }

    void createFormWithoutShippedBackup()
    {
        QVERIFY(QFile::remove(shippedCopy()));
        IniFile ini(m_folder->filePath(QStringLiteral("kvoro.ini")));
        TaDBCreateForm form(ini, m_folder->path());
        // No is queued for the question the form asks on show when the backup is missing, so the
        // form goes on without one.
        m_dialogs->queueAnswer(BtnNo);
        form.show();
        QTRY_VERIFY(m_dialogs->showed(QStringLiteral("Nebyl nalezen soubor zálohy databáze kvoro289.fbk\rZkusíte soubor vyhledat sami?")));
        QVERIFY(form.backupFile().isEmpty());
        setText(&form, "edDatabaze", m_folder->filePath(QStringLiteral("Nova.fdb")));
        // With no backup file the creation is refused and the form stays open.
        click(&form, "btnVytvorit");
        QVERIFY(m_dialogs->showed(QStringLiteral("Nelze provést obnovení databáze.")));
        QVERIFY(form.isVisible());
        QVERIFY(!ini.sectionExists(QStringLiteral("ServerCesta")));
    }

    void backupAndRestoreRoundTrip()
    {
        const QString original = test::freshDatabase(m_folder->path());
        {
            FbDatabase db;
            db.connect(test::embeddedParams(original));
            db.executeImmediate(QStringLiteral("insert into ALL_BANKY (ID, KOD_BANKY, NAZEV_BANKY) values (3, '0300', 'ČSOB')"));
            // IDs start at 2 because the fresh database already has company 1; rows 2 to 300 each
            // get a 2000-character blob, 299 rows in all.
            db.executeImmediate(QStringLiteral(
                "execute block as declare i integer = 2; begin while (i <= 300) do begin "
                "insert into ALL_FIRMY (ID, CISLO_FIRMY, NAZEV_FIRMY, ID_BANKY, POZNAMKA) values (:i, :i, 'Přepravce ' || :i, 3, "
                "'Dlouhá poznámka: ' || lpad('', 2000, 'ž')); i = i + 1; end end"));
            db.executeImmediate(QStringLiteral("set generator GEN_ALL_FIRMY_ID to 300"));
        }
        IniFile ini(m_folder->filePath(QStringLiteral("kvoro.ini")));
        const QString backupFile = m_folder->filePath(QStringLiteral("zaloha.fbk"));

        TaBackupRestoreDBFrm backup(TaBackupRestoreDBFrm::Kind::Backup, ini, login(original));
        backup.show();
        QCOMPARE(backup.windowTitle(), QStringLiteral("Zálohování databáze"));
        QCOMPARE(text(&backup, "edDatabaze"), original);
        setText(&backup, "edZaloha", backupFile);
        click(&backup, "btnProvest");
        QVERIFY(m_dialogs->showed(QStringLiteral("Zálohování databáze bylo dokončeno")));
        // The window closes itself after a successful backup.
        QVERIFY(!backup.isVisible());
        QVERIFY(QFile::exists(backupFile));

        const QString restored = m_folder->filePath(QStringLiteral("obnova/Obnovena.fdb"));
        TaBackupRestoreDBFrm restore(TaBackupRestoreDBFrm::Kind::Restore, ini, login(original));
        restore.show();
        QCOMPARE(restore.windowTitle(), QStringLiteral("Obnovení databáze ze zálohy"));
        // The restore window fills in the backup file the backup window just stored in the ini
        // file.
        QCOMPARE(text(&restore, "edZaloha"), backupFile); // remembered from the backup
        setText(&restore, "edDatabaze", restored);
        click(&restore, "btnProvest");
        QVERIFY(m_dialogs->showed(QStringLiteral("Obnovení databáze bylo dokončeno")));
        QVERIFY(!restore.isVisible());

        const QStringList before = contentsOf(original);
        // More than 300 lines guards against two empty lists comparing equal: 299 company rows
        // alone with their header lines exceed that.
        QVERIFY(before.size() > 300);
        QCOMPARE(contentsOf(restored), before);
    }

    void restoreNeverReplacesTheOpenDatabase()
    {
        const QString live = test::freshDatabase(m_folder->path());
        // This connection keeps the database in use for the rest of the test.
        FbDatabase attached;
        attached.connect(test::embeddedParams(live));
        attached.executeImmediate(QStringLiteral("insert into ALL_BANKY (ID, KOD_BANKY, NAZEV_BANKY) values (7, '0700', 'Zůstane')"));
        IniFile ini(m_folder->filePath(QStringLiteral("kvoro.ini")));
        TaBackupRestoreDBFrm restore(TaBackupRestoreDBFrm::Kind::Restore, ini, login(live));
        restore.show();
        setText(&restore, "edZaloha", shippedCopy());

        m_dialogs->queueAnswer(BtnNo);
        click(&restore, "btnProvest");
        QVERIFY(m_dialogs->showed(QStringLiteral("Obnovením ze zálohy bude databáze %1 přepsána.").arg(live)));
        // Answering No stops before any restore is attempted.
        QVERIFY(!m_dialogs->showed(QStringLiteral("Nelze provést obnovení databáze.")));

        // Even when the user agrees, the engine keeps a database in use.
        m_dialogs->queueAnswer(BtnYes);
        click(&restore, "btnProvest");
        QVERIFY(m_dialogs->showed(QStringLiteral("Nelze provést obnovení databáze.")));
        QVERIFY(restore.isVisible());
        QCOMPARE(attached.selectValue(QStringLiteral("select NAZEV_BANKY from ALL_BANKY where ID = 7")).toString(),
                 QStringLiteral("Zůstane"));
        // Reconnecting after the disconnect shows that the file itself, not only the open
        // connection, kept the row.
        attached.disconnect();
        FbDatabase again;
        again.connect(test::embeddedParams(live));
        QCOMPARE(again.selectValue(QStringLiteral("select NAZEV_BANKY from ALL_BANKY where ID = 7")).toString(), QStringLiteral("Zůstane"));
    }

    void backupFileIsRememberedAfterFailure()
    {
        IniFile ini(m_folder->filePath(QStringLiteral("kvoro.ini")));
        const QString nowhere = m_folder->filePath(QStringLiteral("chybi/zaloha.fbk"));
        // Built on the heap with WA_DeleteOnClose so closing destroys it; the QPointer turns null
        // once that happens.
        auto* backup = new TaBackupRestoreDBFrm(TaBackupRestoreDBFrm::Kind::Backup, ini, login(test::freshDatabase(m_folder->path())));
        backup->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<TaBackupRestoreDBFrm> alive(backup);
        backup->show();
        QCOMPARE(text(backup, "edZaloha"), TaBackupRestoreDBFrm::defaultBackupFile());
        setText(backup, "edZaloha", nowhere);
        click(backup, "btnProvest");
        QVERIFY(m_dialogs->showed(QStringLiteral("Nelze provést zálohování databáze.")));
        QVERIFY(backup->isVisible());
        backup->close();
        // Deletion is deferred, so QTRY_VERIFY waits for it; the ini check afterwards covers
        // whatever the window writes while closing.
        QTRY_VERIFY(!alive);
        QCOMPARE(ini.readString(QStringLiteral("BACKUP_RESTORE"), QStringLiteral("BACKUP_FILE")), nowhere);
    }

    void wizardPages()
    {
        const test::OldDatabase old = test::OldDatabase::create(m_folder->path(), 120);
        const QString oldPath = old.path;
        auto oldDb = old.open();
        // oldDb is declared before the wizard, so the raw pointer stays valid for the wizard's
        // whole life.
        UpdateContext context;
        context.oldDatabase = oldDb.get();
        context.login = login(oldPath);
        context.programFolder = m_folder->path();
        TaUpdateDBForm wizard(120, context);
        wizard.show();
        QCOMPARE(wizard.windowTitle(), QStringLiteral("Update databáze"));
        QCOMPARE(wizard.currentPage(), TaUpdateDBForm::StartPage);
        QVERIFY(!buttonEnabled(&wizard, "btnZpet"));
        click(&wizard, "btnDalsi");
        QCOMPARE(wizard.currentPage(), TaUpdateDBForm::CreatePage);
        QCOMPARE(text(&wizard, "edPopis"), QStringLiteral("Kvoro289"));
        QCOMPARE(text(&wizard, "edSoubor"), m_folder->filePath(QStringLiteral("Kvoro289.fdb")));
        QCOMPARE(text(&wizard, "edJmeno"), QStringLiteral("SYSDBA"));
        // Next stays disabled on the create page until a database has been created in this run.
        QVERIFY(!buttonEnabled(&wizard, "btnDalsi")); // nothing created in this run yet

        setText(&wizard, "edSoubor", QString());
        click(&wizard, "btnVytvorit");
        QVERIFY(m_dialogs->showed(QStringLiteral("Soubor databáze musí být zadán.")));
        // The old database is what the user falls back on; it is never overwritten.
        setText(&wizard, "edSoubor", oldPath);
        click(&wizard, "btnVytvorit");
        QVERIFY(m_dialogs->showed(QStringLiteral("Nová databáze musí být v jiném souboru než původní databáze.")));
        QCOMPARE(wizard.currentPage(), TaUpdateDBForm::CreatePage);

        // Triggering actPreskocit moves to the transfer page without creating anything.
        wizard.findChild<QAction*>(QStringLiteral("actPreskocit"))->trigger();
        QCOMPARE(wizard.currentPage(), TaUpdateDBForm::TransferPage);
        QVERIFY(!buttonEnabled(&wizard, "btnDalsi"));

        // The transfer empties its target first: neither the old database itself nor a database of
        // another version is accepted.
        m_dialogs->clear();
        click(&wizard, "btnPrevest");
        QVERIFY(m_dialogs->showed(QStringLiteral("Nová databáze musí být v jiném souboru než původní databáze.")));
        const test::OldDatabase other = test::OldDatabase::create(m_folder->path(), 150, QStringLiteral("Jina.fdb"));
        setText(&wizard, "edSoubor", other.path);
        // A database not created in this run is emptied only when the user agrees.
        m_dialogs->queueAnswer(BtnNo);
        click(&wizard, "btnPrevest");
        QVERIFY(m_dialogs->showed(QStringLiteral("Databáze %1 bude před převodem dat vyprázdněna.").arg(other.path)));
        QVERIFY(!m_dialogs->showed(QStringLiteral("Data se nepodařilo převést.")));
        m_dialogs->queueAnswer(BtnYes);
        click(&wizard, "btnPrevest");
        QVERIFY(m_dialogs->showed(QStringLiteral("Data se nepodařilo převést.")));
        QCOMPARE(wizard.currentPage(), TaUpdateDBForm::TransferPage);
        // Both databases still hold kCompanies rows after the refused and the failed transfers.
        QCOMPARE(other.open()->selectValue(QStringLiteral("select count(*) from ALL_FIRMY")).toInt(), test::OldDatabase::kCompanies);
        QCOMPARE(oldDb->selectValue(QStringLiteral("select count(*) from ALL_FIRMY")).toInt(), test::OldDatabase::kCompanies);
        click(&wizard, "btnZpet");
        QCOMPARE(wizard.currentPage(), TaUpdateDBForm::CreatePage);
        click(&wizard, "btnStorno");
        QCOMPARE(wizard.result(), int(QDialog::Rejected));
    }

    void decliningUpgradeLeavesDataMenusDisabled()
    {
        const test::OldDatabase old = test::OldDatabase::create(m_folder->path(), 150);
        auto form = mainForm();
        m_dialogs->queueAnswer(BtnNo);
        // No is queued for the upgrade offer, so connectWith reports failure and no wizard opens.
        QVERIFY(!form->connectWith(login(old.path)));
        QCoreApplication::processEvents();
        QVERIFY(m_dialogs->showed(QStringLiteral("Databáze není platná pro tuto verzi aplikace.")));
        QVERIFY(!topLevel<TaUpdateDBForm>());
        // The connection stays open but is not announced: data menus stay disabled while logging
        // in again stays possible.
        QVERIFY(form->dataModule().isConnected());
        QVERIFY(!form->dataModule().isAnnounced());
        QVERIFY(!menuEnabled(*form, QStringLiteral("Adresář")));
        QVERIFY(!form->menuAction(QStringLiteral("actUpdateDB"))->isEnabled());
        QVERIFY(form->menuAction(QStringLiteral("actPrihlasit"))->isEnabled());
    }

    void upgradeFromLoginSwitchesToTheNewDatabase()
    {
        const test::OldDatabase old = test::OldDatabase::create(m_folder->path(), 150);
        // The lambda's connection closes when it returns, before the main form attaches.
        const QStringList oldFirms = [&] {
            auto db = old.open();
            return rowsOf(*db, QStringLiteral("select ID, NAZEV_FIRMY, POZNAMKA from ALL_FIRMY order by ID"));
        }();
        const QString newPath = m_folder->filePath(QStringLiteral("Kvoro289.fdb"));
        auto form = mainForm();
        // Yes answers the upgrade offer made while connecting.
        m_dialogs->queueAnswer(BtnYes);

        bool driven = false;
        // Armed before connectWith, so the timer is already running when the wizard's modal loop
        // starts.
        ModalDriver<TaUpdateDBForm> driver([&](TaUpdateDBForm* wizard) {
            QVERIFY(wizard->isModal());
            QCOMPARE(wizard->oldVersion(), 150);
            click(wizard, "btnDalsi");
            QCOMPARE(text(wizard, "edSoubor"), newPath);
            click(wizard, "btnVytvorit");
            QVERIFY(m_dialogs->showed(QStringLiteral("Vytváření databáze bylo dokončeno.")));
            QCOMPARE(wizard->currentPage(), TaUpdateDBForm::TransferPage);
            click(wizard, "btnPrevest");
            driven = true;
        });
        // Blocks in the wizard's modal loop; the driver does all the clicking from inside it.
        form->connectWith(login(old.path));
        QCoreApplication::processEvents();
        // driven stays false when a check inside the drive returned early.
        QVERIFY(driven);
        QVERIFY(!topLevel<TaUpdateDBForm>());
        QVERIFY(m_dialogs->showed(QStringLiteral("Data byla úspěšně převedena do nového formátu databáze.")));
        // Any error dialog during the upgrade fails the test and prints its message and detail.
        for (const ShownDialog& shown : m_dialogs->shown())
            QVERIFY2(shown.kind != DialogKind::Error, qPrintable(shown.message + shown.detail));

        // Registered as the default and connected in place of the old one.
        QCOMPARE(form->ini().readString(QStringLiteral("ServerCesta"), QStringLiteral("Kvoro289")), newPath);
        QCOMPARE(form->ini().readString(QStringLiteral("DefaultDatabase"), QStringLiteral("Caption")), QStringLiteral("Kvoro289"));
        QCOMPARE(form->dataModule().database()->databaseName(), newPath);
        QVERIFY(form->dataModule().isAnnounced());
        QVERIFY(menuEnabled(*form, QStringLiteral("Adresář")));
        QCOMPARE(form->loginValues().databaseDescription, QStringLiteral("Kvoro289"));
        FbDatabase& current = *form->dataModule().database();
        // Names and text blobs, including the null one, must come across unchanged.
        QCOMPARE(rowsOf(current, QStringLiteral("select ID, NAZEV_FIRMY, POZNAMKA from ALL_FIRMY order by ID")), oldFirms);

        // The old database stays as it was.
        auto oldDb = old.open();
        QCOMPARE(oldDb->selectValue(QStringLiteral("select DATABASE_VERSION from ALL_VERSION_INFO")).toInt(), 150);
        QCOMPARE(oldDb->selectValue(QStringLiteral("select count(*) from OLD_POZNAMKY")).toInt(), 1);
    }

    void updateMenuReadsTheVersionItself()
    {
        const QString current = test::freshDatabase(m_folder->path());
        auto form = mainForm();
        // A fresh database is already current, so connecting succeeds without any upgrade offer.
        QVERIFY(form->connectWith(login(current)));
        QCoreApplication::processEvents();
        QAction* update = form->menuAction(QStringLiteral("actUpdateDB"));
        QVERIFY(update->isEnabled());
        int version = -1;
        ModalDriver<TaUpdateDBForm> driver([&](TaUpdateDBForm* wizard) {
            version = wizard->oldVersion();
            click(wizard, "btnStorno");
        });
        update->trigger();
        // The wizard reads the version from the connected database; 289 is the same value the
        // create-form test finds in the restored backup.
        QCOMPARE(version, 289);
        QVERIFY(form->dataModule().isAnnounced());

        // Backup and restore share one window: an idle one becomes what was asked for.
        auto openWindows = [] {
            QList<TaBackupRestoreDBFrm*> windows;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = qobject_cast<TaBackupRestoreDBFrm*>(w); f && f->isVisible())
                    windows.append(f);
            return windows;
        };
        form->menuAction(QStringLiteral("actZalohovatDB"))->trigger();
        // Held through a QPointer so its deletion would show as null.
        QPointer<TaBackupRestoreDBFrm> backup = openWindows().value(0);
        QVERIFY(backup);
        // Triggering backup again reuses the open window instead of opening a second one.
        form->menuAction(QStringLiteral("actZalohovatDB"))->trigger();
        QCOMPARE(openWindows(), (QList<TaBackupRestoreDBFrm*>{backup.data()}));
        // Restore switches the idle window's kind, so the count stays at one.
        form->menuAction(QStringLiteral("actObnovitDB"))->trigger();
        QCOMPARE(openWindows().size(), 1);
        QCOMPARE(openWindows().first()->kind(), TaBackupRestoreDBFrm::Kind::Restore);
        openWindows().first()->close();
    }
};

KVORO_GUI_TEST_MAIN(TstDatabaseForms)
#include "tst_databaseforms.moc"
