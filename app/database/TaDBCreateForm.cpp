/*
 * A modal dialog that creates a database by restoring the backup found by ZjistiCestuZalohyDB into
 * a chosen file, then registers it under a description. The constructor prefills a path under the
 * home folder, a description, the SYSDBA user and defaultAdminPassword from the ini. After the
 * first show, a zero-delay timer runs locateBackup, and create also calls it so that the lookup
 * happens exactly once before any restore. create checks the fields, runs Restore_DB synchronously
 * with m_busy set, and on success calls RegistrovatDatabazi and accepts.
 */
#include "app/database/TaDBCreateForm.h"

#include "app/database/DatabaseTools.h"
#include "app/database/WaitPage.h"
#include "app/login/LoginSetup.h"
#include "framework/core/DialogService.h"
#include "framework/dialogs/WindowText.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

namespace kvoro {

namespace {
// This caption serves as the window title, the wait page title and the title of the file dialog.
const QString kCaption = QStringLiteral("Vytvoření čisté databáze");
}

TaDBCreateForm::TaDBCreateForm(IniFile& ini, const QString& programFolder, QWidget* parent)
    : QDialog(parent), m_ini(ini), m_programFolder(programFolder)
{
    setObjectName(QStringLiteral("aDBCreateForm"));
    setCaption(this, kCaption);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages);

    m_inputPage = new QWidget(m_pages);
    m_inputPage->setObjectName(QStringLiteral("pgVstup"));
    auto* form = new QFormLayout;
    // This is only a suggested path; nothing is created until create succeeds.
    m_database = new QLineEdit(QDir::home().filePath(QStringLiteral("kvoro/Kvoro.fdb")), m_inputPage);
    m_database->setObjectName(QStringLiteral("edDatabaze"));
    m_database->setAccessibleName(QStringLiteral("Vytvářená databáze"));
    auto* browseButton = new QToolButton(m_inputPage);
    browseButton->setObjectName(QStringLiteral("btnProchazet"));
    browseButton->setText(QStringLiteral("..."));
    browseButton->setAccessibleName(QStringLiteral("Procházet"));
    auto* databaseRow = new QHBoxLayout;
    databaseRow->addWidget(m_database);
    databaseRow->addWidget(browseButton);
    form->addRow(QStringLiteral("Vytvářená databáze:"), databaseRow);
    m_description = new QLineEdit(QStringLiteral("Kvoro Dorudur*"), m_inputPage);
    m_description->setObjectName(QStringLiteral("edPopis"));
    m_description->setAccessibleName(QStringLiteral("Popis databáze"));
    form->addRow(QStringLiteral("Popis databáze:"), m_description);
    m_user = new QLineEdit(QStringLiteral("SYSDBA"), m_inputPage);
    m_user->setObjectName(QStringLiteral("edJmeno"));
    m_user->setAccessibleName(QStringLiteral("Jméno"));
    form->addRow(QStringLiteral("Jméno:"), m_user);
    m_password = new QLineEdit(defaultAdminPassword(ini), m_inputPage);
    m_password->setObjectName(QStringLiteral("edHeslo"));
    m_password->setAccessibleName(QStringLiteral("Heslo"));
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Heslo:"), m_password);

    const InputPageButtons pageButtons = layOutInputPage(m_inputPage, form, QStringLiteral("Vytvořit"), QStringLiteral("btnVytvorit"));
    QPushButton* createButton = pageButtons.run;
    QPushButton* cancelButton = pageButtons.cancel;
    m_pages->addWidget(m_inputPage);

    m_waitPage = new WaitPage(m_pages);
    m_waitPage->setTitle(kCaption);
    m_pages->addWidget(m_waitPage);

    // Focus starts on the description, and Tab then moves on to user, password and finally the
    // path, even though the path is the first row of the form.
    setTabOrder(m_description, m_user);
    setTabOrder(m_user, m_password);
    setTabOrder(m_password, m_database);
    m_description->setFocus();

    connect(browseButton, &QToolButton::clicked, this, &TaDBCreateForm::browse);
    connect(createButton, &QPushButton::clicked, this, &TaDBCreateForm::create);
    connect(cancelButton, &QPushButton::clicked, this, &TaDBCreateForm::reject);
    resize(460, sizeHint().height());
}

void TaDBCreateForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // After the window is up, so that a question about the backup appears over it.
    if (!m_located)
        QTimer::singleShot(0, this, &TaDBCreateForm::locateBackup);
}

void TaDBCreateForm::locateBackup()
{
    // m_located makes the lookup run at most once, whether the timer or create reaches it first.
    if (m_located)
        return;
    // Set before the call, so that a nested call made while ZjistiCestuZalohyDB runs returns at
    // once.
    m_located = true;
    m_backupFile = ZjistiCestuZalohyDB(m_programFolder);
}

void TaDBCreateForm::browse()
{
    // Suggests Kvoro.fdb inside the folder of the current path, or the bare name when
    // databaseFolder gives an empty folder.
    const QString folder = databaseFolder(m_database->text());
    const QString suggested = folder.isEmpty() ? QStringLiteral("Kvoro.fdb") : folder + QStringLiteral("/Kvoro.fdb");
    const QString chosen =
        DialogService::instance().saveFileName(kCaption, suggested, QStringLiteral("Databáze FireBird/Interbase (*.fdb)"));
    if (!chosen.isEmpty())
        m_database->setText(QDir::toNativeSeparators(chosen));
}

void TaDBCreateForm::create()
{
    if (m_busy)
        return;
    // Covers a create that comes before the timer has fired. m_backupFile may still be empty and
    // is passed to Restore_DB as it is.
    locateBackup();
    const QString database = m_database->text().trimmed();
    const QString description = m_description->text().trimmed();
    // The description is checked before the path. Each failure moves focus to the missing field
    // and keeps the dialog open.
    if (description.isEmpty()) {
        DialogService::instance().information(QStringLiteral("Popis databáze musí být zadán."));
        m_description->setFocus();
        return;
    }
    if (database.isEmpty()) {
        DialogService::instance().information(QStringLiteral("Soubor databáze musí být zadán."));
        m_database->setFocus();
        return;
    }
    const RestoreTarget target =
        restoreTargetFor(database, QStringLiteral("Soubor databáze %1 již existuje.\rPřejete si ho přepsat?"), false);
    // A Cancelled answer or a failed preparation returns before m_busy or the pages change.
    if (target == RestoreTarget::Cancelled || !prepareRestoreTarget(database))
        return;

    m_busy = true;
    m_pages->setCurrentWidget(m_waitPage);
    m_waitPage->begin(database);
    bool restored = false;
    {
        BusyCursor busy;
        // Replace is passed only when restoreTargetFor chose it for an existing file.
        restored = Restore_DB(m_backupFile, database, m_user->text().trimmed(), m_password->text(), m_waitPage->serviceProgress(),
                              target == RestoreTarget::Replace);
    }
    m_waitPage->stopAnimation();
    m_pages->setCurrentWidget(m_inputPage);
    m_busy = false;
    // On failure the form comes back filled and nothing is registered.
    if (!restored)
        return;
    // Registration happens only after a successful restore. accept hides the dialog before the
    // completion message appears.
    RegistrovatDatabazi(m_ini, description, database);
    accept();
    DialogService::instance().information(QStringLiteral("Vytváření databáze bylo dokončeno."));
}

void TaDBCreateForm::reject()
{
    // The restore runs inside this window's handlers; it must not go away under them.
    if (m_busy)
        return;
    QDialog::reject();
}

void TaDBCreateForm::closeEvent(QCloseEvent* event)
{
    // Keeps the window open while Restore_DB is still running inside create.
    if (m_busy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace kvoro
