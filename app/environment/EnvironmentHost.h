#pragma once

#include "app/login/LoginValues.h"

#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMainWindow;

namespace kvoro {

class FbDatabase;
class IniFile;
class UserSettingsFolder;

// What the environment tools need of the main window. The tools live below the application
// library, so they reach the main window only through this; the application implements it
// (MainFormHost).
class EnvironmentHost
{
public:
    EnvironmentHost() = default;
    virtual ~EnvironmentHost() = default;
    Q_DISABLE_COPY_MOVE(EnvironmentHost)

    // The main window strip: its toolbars (ToolBarDorudur, ToolBarSpedice …) and wallpaper. Null
    // while there is none; the windows and commands then do nothing.
    virtual QMainWindow* mainWindow() = 0;
    // The main window's command by object name (actNastaveniPozadi …); null when it has none.
    virtual QAction* menuAction(const QString& objectName) = 0;
    // The command-line parameters after the program name.
    virtual QStringList arguments() const = 0;
    virtual IniFile& ini() = 0;
    virtual QString programFolder() const = 0;

    virtual LoginValues& loginValues() = 0;
    // Makes the name the current user and loads that user's options.
    virtual void setUser(const QString& name) = 0;
    virtual QString settingDirectory() const = 0;
    // The current user's folder below the settings directory.
    virtual UserSettingsFolder userFolder() const = 0;
    // Creates, stores and writes the folder; false after the failure was shown.
    virtual bool setSettingDirectory(const QString& path) = 0;
    virtual void setOption(const QString& itemName, bool on) = 0;

    virtual FbDatabase* database() = 0;
    // True after a completed login.
    virtual bool isAnnounced() const = 0;
    // Connects with the values; on failure the server text (if any) is in `error`.
    virtual bool connectWith(const LoginValues& values, QString* error) = 0;

    virtual QString defaultAdminPassword() const = 0;
    // The registered default database without offering a registration; empty when none.
    virtual void defaultDatabase(QString& description, QString& path) = 0;
    // Registers and makes it the default; false when refused (the reason was shown).
    virtual bool registerDatabase(const QString& description, const QString& path) = 0;

    // New databases come from the database module; without it none can be created.
    virtual bool canCreateDatabase() const = 0;
    // The shipped empty database's backup, asking the user to look for it when it is missing;
    // empty when there is none.
    virtual QString locateShippedBackup() = 0;
    // Whether a new database may go to `database`: asks before an existing file is replaced and
    // makes a missing local folder. False when declined or after a shown failure.
    virtual bool prepareNewDatabase(const QString& database, bool& replace) = 0;
    // Restores the backup into `database`; `progress` runs after every line of the service's
    // output. False after the failure was shown.
    virtual bool restoreDatabase(const QString& backup, const QString& database, const QString& user, const QString& password, bool replace,
                                 const std::function<void()>& progress) = 0;
};

} // namespace kvoro
