/*
 * Implements MainFormHost by forwarding each call to the single TaMainForm, to its data module, or
 * to functions working on its ini file. Module libraries thereby reach the main window through the
 * host alone. mainFormHost hands out one function-local static host. Most methods go through
 * main(), which dereferences the main window instance, so they need that window to exist.
 * mainWindow passes the instance on without dereferencing it, and rereadParameters checks its data
 * module for null.
 */
#include "app/MainFormHost.h"

#include "app/TDMMain.h"
#include "app/TaMainForm.h"
#include "app/database/DatabaseTools.h"
#include "app/login/LoginSetup.h"
#include "framework/core/FormRegistry.h"
#include "framework/documents/CurrentFirm.h"
#include "framework/settings/UserSettings.h"

namespace kvoro {

namespace {

// Dereferences the instance without checking it.
TaMainForm& main()
{
    return *TaMainForm::instance();
}

} // namespace

QMainWindow* MainFormHost::mainWindow()
{
    return TaMainForm::instance();
}

IniFile& MainFormHost::ini()
{
    return main().ini();
}

QString MainFormHost::programFolder() const
{
    return kvoro::programFolder();
}

LoginValues& MainFormHost::loginValues()
{
    return main().loginValues();
}

FbDatabase* MainFormHost::database()
{
    return main().dataModule().database();
}

bool MainFormHost::connectWith(const LoginValues& values, QString* error)
{
    return main().connectWith(values, error);
}

QAction* MainFormHost::menuAction(const QString& objectName)
{
    return main().menuAction(objectName);
}

QStringList MainFormHost::arguments() const
{
    return main().arguments();
}

void MainFormHost::setUser(const QString& name)
{
    main().SetUzivatel(name);
}

QString MainFormHost::settingDirectory() const
{
    return main().settingDirectory();
}

UserSettingsFolder MainFormHost::userFolder() const
{
    return main().userFolder();
}

bool MainFormHost::setSettingDirectory(const QString& path)
{
    return main().SetSettingDirectory(path);
}

void MainFormHost::setOption(const QString& itemName, bool on)
{
    main().setOption(itemName, on);
}

bool MainFormHost::isAnnounced() const
{
    return main().dataModule().isAnnounced();
}

QString MainFormHost::defaultAdminPassword() const
{
    return kvoro::defaultAdminPassword(main().ini());
}

void MainFormHost::defaultDatabase(QString& description, QString& path)
{
    DefaultDatabase(main().ini(), description, path, false, {});
}

bool MainFormHost::registerDatabase(const QString& description, const QString& path)
{
    return RegistrovatDatabazi(main().ini(), description, path);
}

bool MainFormHost::canCreateDatabase() const
{
    return FormRegistry::has(QStringLiteral("TaDBCreateForm"));
}

QString MainFormHost::locateShippedBackup()
{
    return ZjistiCestuZalohyDB(programFolder());
}

bool MainFormHost::prepareNewDatabase(const QString& database, bool& replace)
{
    // Only a Replace answer sets replace. The target is prepared unless the user cancelled, and
    // the result is that preparation's result.
    const RestoreTarget target =
        restoreTargetFor(database, QStringLiteral("Soubor databáze %1 již existuje.\rPřejete si ho přepsat?"), false);
    replace = target == RestoreTarget::Replace;
    return target != RestoreTarget::Cancelled && prepareRestoreTarget(database);
}

bool MainFormHost::restoreDatabase(const QString& backup, const QString& database, const QString& user, const QString& password,
                                   bool replace, const std::function<void()>& progress)
{
    return Restore_DB(
        backup, database, user, password,
        [&progress](const QString&) {
            if (progress)
                progress();
        },
        replace);
}

std::optional<int> MainFormHost::readDatabaseVersion(QString* error)
{
    return main().dataModule().readDatabaseVersion(error);
}

MainFormHost& mainFormHost()
{
    // Created on the first call. Every later call returns the same host.
    static MainFormHost host;
    return host;
}

int MainFormHost::currentFirmId() const
{
    return currentFirm().firmId;
}

int MainFormHost::currentCostCentreId() const
{
    return currentFirm().costCentreId;
}

bool MainFormHost::rereadParameters()
{
    // The main window's labels and caption follow the data module's parametersChanged.
    TDMMain* dm = TDMMain::instance();
    // Evaluation stops early, so the parameters are reread only when a data module exists and is
    // announced. Otherwise the result is false.
    return dm && dm->isAnnounced() && dm->PrecistParametry();
}

} // namespace kvoro
