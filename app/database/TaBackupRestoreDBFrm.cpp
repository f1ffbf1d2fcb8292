/*
 * A dialog that backs a database up to a file or restores it from one, the direction fixed by the
 * Kind given at construction. The constructor builds two stacked pages, an input form prefilled
 * from the login values and the ini entry, and a wait page. The browse buttons pick files through
 * DialogService, with open and save swapped between the two kinds. run calls Backup_DB or
 * Restore_DB synchronously inside the button handler, showing the wait page meanwhile. m_busy is
 * set for that call and makes run, reject and closeEvent refuse to act, while done and closeEvent
 * store the backup path in the ini.
 */
#include "app/database/TaBackupRestoreDBFrm.h"

#include "app/database/DatabaseTools.h"
#include "app/database/WaitPage.h"
#include "framework/core/DialogService.h"
#include "framework/dialogs/WindowText.h"
#include "framework/settings/IniFile.h"

#include <QCloseEvent>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

namespace kvoro {

namespace {

// The ini section and key: read once in the constructor to prefill the backup field, and written
// back by rememberBackupFile on every closing path.
const QString kSection = QStringLiteral("BACKUP_RESTORE");
const QString kKey = QStringLiteral("BACKUP_FILE");
const QString kBackupFilter = QStringLiteral("Záloha databáze FireBird/Interbase (*.fbk)");

// The caller adds the button to a row layout and connects its clicked signal.
QToolButton* browseButton(const QString& objectName, const QString& accessibleName, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setText(QStringLiteral("..."));
    button->setAccessibleName(accessibleName);
    return button;
}

// The field is prefilled with text; the password field switches its echo mode afterwards.
QLineEdit* edit(const QString& objectName, const QString& accessibleName, const QString& text, QWidget* parent)
{
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(objectName);
    field->setAccessibleName(accessibleName);
    return field;
}

} // namespace

// Used only when the ini has no stored backup path.
QString TaBackupRestoreDBFrm::defaultBackupFile()
{
    return QDir::home().filePath(QStringLiteral("kvoro.fbk"));
}

TaBackupRestoreDBFrm::TaBackupRestoreDBFrm(Kind kind, IniFile& ini, const LoginValues& login, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_ini(ini)
{
    // Picks the caption, the run button text and, in run, which service is called and in which
    // direction.
    const bool backup = kind == Kind::Backup;
    setObjectName(QStringLiteral("aBackupRestoreDBFrm"));
    setCaption(this, backup ? QStringLiteral("Zálohování databáze") : QStringLiteral("Obnovení databáze ze zálohy"));
    auto* layout = new QVBoxLayout(this);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages);

    m_inputPage = new QWidget(m_pages);
    m_inputPage->setObjectName(QStringLiteral("pgVstup"));
    auto* form = new QFormLayout;
    m_database = edit(QStringLiteral("edDatabaze"), QStringLiteral("Databáze"), login.databasePath, m_inputPage);
    auto* databaseRow = new QHBoxLayout;
    databaseRow->addWidget(m_database);
    QToolButton* chooseDatabase = browseButton(QStringLiteral("btnDatabaze"), QStringLiteral("Vybrat databázi"), m_inputPage);
    databaseRow->addWidget(chooseDatabase);
    form->addRow(QStringLiteral("Databáze:"), databaseRow);
    m_backupFile =
        edit(QStringLiteral("edZaloha"), QStringLiteral("Soubor zálohy"), ini.readString(kSection, kKey, defaultBackupFile()), m_inputPage);
    auto* backupRow = new QHBoxLayout;
    backupRow->addWidget(m_backupFile);
    QToolButton* chooseBackup = browseButton(QStringLiteral("btnZaloha"), QStringLiteral("Vybrat soubor zálohy"), m_inputPage);
    backupRow->addWidget(chooseBackup);
    form->addRow(QStringLiteral("Soubor zálohy:"), backupRow);
    m_user = edit(QStringLiteral("edJmeno"), QStringLiteral("Jméno"), login.user, m_inputPage);
    form->addRow(QStringLiteral("Jméno:"), m_user);
    m_password = edit(QStringLiteral("edHeslo"), QStringLiteral("Heslo"), login.password, m_inputPage);
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Heslo:"), m_password);

    // The cancel button goes through reject, so it is refused while the service runs.
    const InputPageButtons pageButtons = layOutInputPage(
        m_inputPage, form, backup ? QStringLiteral("Provést zálohu") : QStringLiteral("Provést obnovení"), QStringLiteral("btnProvest"));
    QPushButton* runButton = pageButtons.run;
    QPushButton* closeButton = pageButtons.cancel;
    m_pages->addWidget(m_inputPage);

    // The second page is shown only between the start and the end of run.
    m_waitPage = new WaitPage(m_pages);
    m_waitPage->setTitle(backup ? QStringLiteral("Probíhá zálohování databáze.") : QStringLiteral("Probíhá obnovení databáze ze zálohy."));
    m_pages->addWidget(m_waitPage);

    connect(chooseDatabase, &QToolButton::clicked, this, &TaBackupRestoreDBFrm::browseDatabase);
    connect(chooseBackup, &QToolButton::clicked, this, &TaBackupRestoreDBFrm::browseBackup);
    connect(runButton, &QPushButton::clicked, this, &TaBackupRestoreDBFrm::run);
    connect(closeButton, &QPushButton::clicked, this, &TaBackupRestoreDBFrm::reject);
    // The width is fixed at 480, and the height follows the form's size hint.
    resize(480, sizeHint().height());
}

// A backup writes the file, so a save dialog starts at the current path. A restore reads an
// existing file, so an open dialog starts in that file's folder. A cancelled dialog returns empty
// and leaves the field unchanged.
void TaBackupRestoreDBFrm::browseBackup()
{
    DialogService& dialogs = DialogService::instance();
    const QString chosen = m_kind == Kind::Backup
                               ? dialogs.saveFileName(windowTitle(), m_backupFile->text(), kBackupFilter)
                               : dialogs.openFileName(windowTitle(), databaseFolder(m_backupFile->text()), kBackupFilter);
    if (!chosen.isEmpty())
        m_backupFile->setText(QDir::toNativeSeparators(chosen));
}

// This is the reverse of browseBackup: a backup reads an existing database (open dialog), and a
// restore writes one (save dialog).
void TaBackupRestoreDBFrm::browseDatabase()
{
    DialogService& dialogs = DialogService::instance();
    const QString filter = QStringLiteral("Databáze FireBird/Interbase (*.fdb)");
    const QString chosen = m_kind == Kind::Backup ? dialogs.openFileName(windowTitle(), databaseFolder(m_database->text()), filter)
                                                  : dialogs.saveFileName(windowTitle(), m_database->text(), filter);
    if (!chosen.isEmpty())
        m_database->setText(QDir::toNativeSeparators(chosen));
}

void TaBackupRestoreDBFrm::run()
{
    // Refuses a second start while the service call is still running in this handler.
    if (m_busy)
        return;
    const QString database = m_database->text().trimmed();
    const QString backupFile = m_backupFile->text().trimmed();
    const bool backup = m_kind == Kind::Backup;
    // Replace stays the value for a backup, where only restores use it. For a restore, a Cancelled
    // answer or a failed preparation returns before any page or state changes.
    RestoreTarget target = RestoreTarget::Replace;
    if (!backup) {
        target = restoreTargetFor(database, QStringLiteral("Obnovením ze zálohy bude databáze %1 přepsána.\rPřejete si pokračovat?"), true);
        if (target == RestoreTarget::Cancelled || !prepareRestoreTarget(database))
            return;
    }

    // m_busy is set before the page switch, so reject and closeEvent refuse from here until the
    // call returns.
    m_busy = true;
    m_pages->setCurrentWidget(m_waitPage);
    m_waitPage->begin(database);
    bool ok = false;
    {
        BusyCursor busy;
        const QString user = m_user->text().trimmed();
        // The argument order is reversed between the two calls: a backup goes from database to
        // backupFile, and a restore goes from backupFile to database. The last flag is true only
        // for RestoreTarget::Replace.
        ok = backup ? Backup_DB(database, backupFile, user, m_password->text(), m_waitPage->serviceProgress())
                    : Restore_DB(backupFile, database, user, m_password->text(), m_waitPage->serviceProgress(),
                                 target == RestoreTarget::Replace);
    }
    // The input page comes back whatever the result, so after a failure the form stays filled for
    // another try. Nothing is reported here on failure.
    m_waitPage->stopAnimation();
    m_pages->setCurrentWidget(m_inputPage);
    m_busy = false;
    if (!ok)
        return;
    DialogService::instance().information(backup ? QStringLiteral("Zálohování databáze bylo dokončeno")
                                                 : QStringLiteral("Obnovení databáze bylo dokončeno"));
    // By now m_busy is false, so closeEvent lets the window close and stores the backup path.
    close();
}

void TaBackupRestoreDBFrm::rememberBackupFile()
{
    // The trimmed text is stored even when it is empty.
    m_ini.writeString(kSection, kKey, m_backupFile->text().trimmed());
}

void TaBackupRestoreDBFrm::reject()
{
    if (m_busy)
        return;
    QDialog::reject();
}

// Together with closeEvent, this stores the backup path on every way the window can end.
void TaBackupRestoreDBFrm::done(int result)
{
    rememberBackupFile();
    QDialog::done(result);
}

void TaBackupRestoreDBFrm::closeEvent(QCloseEvent* event)
{
    // The service runs inside this window's handler; the window stays until it has ended.
    if (m_busy) {
        // Keeps the window open while the service call is still inside run.
        event->ignore();
        return;
    }
    rememberBackupFile();
    QDialog::closeEvent(event);
}

} // namespace kvoro
