/*
 * Builds the dialog that edits either the user-settings folder or the report-layout folder, and
 * works out where report layouts are read from. The constructor fills the field from the host for
 * settings, or from reportFolder for reports. The browse button only replaces the field's text. OK
 * runs confirm and closes the dialog only when it returns true. For settings, confirm passes the
 * path to the host, which shows its own failures; for reports, it checks the folder and then
 * writes or removes the [Global] AdresarTiskSestav key in the host's INI file.
 */
#include "app/environment/FolderForms.h"

#include "app/environment/EnvironmentHost.h"
#include "framework/core/DialogService.h"
#include "framework/settings/IniFile.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvoro {

QString reportFolder(const IniFile& ini, const QString& programFolder)
{
    const QString stored = ini.readString(QStringLiteral("Global"), QStringLiteral("AdresarTiskSestav")).trimmed();
    // A stored value that trims to empty counts as unset. For example, programFolder "C:/Kvoro"
    // with no key gives "C:/Kvoro/Sestavy". A stored folder is returned as written, without
    // checking that it exists.
    return stored.isEmpty() ? QDir(programFolder).filePath(QStringLiteral("Sestavy")) : stored;
}

TaSlozkaForm::TaSlozkaForm(EnvironmentHost& host, Kind kind, QWidget* parent) : QDialog(parent), m_host(host), m_kind(kind)
{
    const bool settings = kind == Kind::Settings;
    setObjectName(settings ? QStringLiteral("aSettingDirForm") : QStringLiteral("aReportDirForm"));
    setWindowTitle(settings ? QStringLiteral("Složka uživatelského nastavení") : QStringLiteral("Nastavení složky tiskových sestav"));
    setAccessibleName(windowTitle());

    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(
        settings ? QStringLiteral("Složka pro ukládání uživatelského nastavení:") : QStringLiteral("Složka tiskových sestav:"), this);
    layout->addWidget(label);
    auto* row = new QHBoxLayout;
    m_folder = new QLineEdit(settings ? host.settingDirectory() : reportFolder(host.ini(), host.programFolder()), this);
    m_folder->setObjectName(QStringLiteral("edSlozka"));
    // The label's text minus its final ':' names the field for screen readers, e.g. "Složka
    // tiskových sestav".
    m_folder->setAccessibleName(label->text().chopped(1));
    m_folder->setMinimumWidth(380);
    label->setBuddy(m_folder);
    auto* browse = new QToolButton(this);
    browse->setText(QStringLiteral("..."));
    browse->setObjectName(QStringLiteral("btnProchazet"));
    browse->setAccessibleName(QStringLiteral("Vybrat složku"));
    row->addWidget(m_folder);
    row->addWidget(browse);
    layout->addLayout(row);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Storno"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnStorno"));
    layout->addWidget(buttons);

    connect(browse, &QToolButton::clicked, this, &TaSlozkaForm::browse);
    // A failed confirm leaves the dialog open, so the user can correct the folder or cancel.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (confirm())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TaSlozkaForm::browse()
{
    // The field's current text is the chooser's starting folder. An empty result means the chooser
    // was cancelled, and the field keeps its text.
    const QString folder = DialogService::instance().existingFolder(QStringLiteral("Vyberte cílovou složku"), m_folder->text().trimmed());
    if (!folder.isEmpty())
        m_folder->setText(QDir::toNativeSeparators(folder));
}

bool TaSlozkaForm::confirm()
{
    // The path is turned to '/' separators before it is stored, so the INI file holds the
    // forward-slash form while the field shows native separators.
    const QString folder = QDir::fromNativeSeparators(m_folder->text().trimmed());
    if (m_kind == Kind::Settings)
        return m_host.setSettingDirectory(folder);
    // An empty field goes back to the program's own report folder.
    if (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        DialogService::instance().information(QStringLiteral("Složka ") + QDir::toNativeSeparators(folder)
                                              + QStringLiteral(" neexistuje."));
        m_folder->setFocus();
        return false;
    }
    IniFile& ini = m_host.ini();
    const QString global = QStringLiteral("Global");
    const QString key = QStringLiteral("AdresarTiskSestav");
    const bool written =
        folder.isEmpty() ? !ini.valueExists(global, key) || ini.deleteKey(global, key) : ini.writeString(global, key, folder);
    if (!written) {
        Chyba(QStringLiteral("Složku tiskových sestav nelze uložit."), ini.errorString());
        return false;
    }
    return true;
}

} // namespace kvoro
