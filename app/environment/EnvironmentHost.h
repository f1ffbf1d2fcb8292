#pragma once

#include "app/LoginValues.h"

#include <QString>

#include <functional>

class QMainWindow;

namespace kvoro {

class FbDatabase;
class IniFile;

// What the environment tools need of the main window. The tools live below the application
// library, so they reach the main window only through this; the main window's side is in
// EnvironmentForms.cpp.
class EnvironmentHost
{
public:
    virtual ~EnvironmentHost() = default;

    // The main window strip: its toolbars (ToolBarDorudur, ToolBarSpedice …) and wallpaper.
    virtual QMainWindow* mainWindow() = 0;
    virtual IniFile& ini() = 0;
    virtual QString programFolder() const = 0;

    virtual LoginValues& loginValues() = 0;
    // Makes the name the current user and loads that user's options.
    virtual void setUser(const QString& name) = 0;
    virtual QString settingDirectory() const = 0;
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
    virtual bool restoreDatabase(const QString& backup, const QString& database, const QString& user, const QString& password,
                                 bool replace, const std::function<void()>& progress) = 0;
};

} // namespace kvoro
