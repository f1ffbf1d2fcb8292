#pragma once

#include "app/database/DatabaseHost.h"
#include "app/environment/EnvironmentHost.h"
#include "masterdata/MasterdataHost.h"

namespace kvoro {

// The main window as the tool libraries below the shell see it. Each tool library declares what
// it needs of the main window in a host interface of its own; this is the one implementation,
// over TaMainForm::instance(), so the libraries link nothing of the shell.
class MainFormHost final : public EnvironmentHost, public DatabaseHost, public MasterdataHost
{
public:
    MainFormHost() = default;

    // Both hosts.
    QMainWindow* mainWindow() override;
    IniFile& ini() override;
    QString programFolder() const override;
    LoginValues& loginValues() override;
    FbDatabase* database() override;
    bool connectWith(const LoginValues& values, QString* error) override;

    // EnvironmentHost
    QAction* menuAction(const QString& objectName) override;
    QStringList arguments() const override;
    void setUser(const QString& name) override;
    QString settingDirectory() const override;
    UserSettingsFolder userFolder() const override;
    bool setSettingDirectory(const QString& path) override;
    void setOption(const QString& itemName, bool on) override;
    bool isAnnounced() const override;
    QString defaultAdminPassword() const override;
    void defaultDatabase(QString& description, QString& path) override;
    bool registerDatabase(const QString& description, const QString& path) override;
    bool canCreateDatabase() const override;
    QString locateShippedBackup() override;
    bool prepareNewDatabase(const QString& database, bool& replace) override;
    bool restoreDatabase(const QString& backup, const QString& database, const QString& user, const QString& password, bool replace,
                         const std::function<void()>& progress) override;

    // DatabaseHost
    std::optional<int> readDatabaseVersion(QString* error) override;

    // MasterdataHost
    int currentFirmId() const override;
    int currentCostCentreId() const override;
    bool rereadParameters() override;
};

// The one host over the main window; its calls need a main window except mainWindow(),
// programFolder(), canCreateDatabase() and locateShippedBackup().
MainFormHost& mainFormHost();

} // namespace kvoro
