#pragma once

#include "app/LoginValues.h"

#include <QString>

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
};

} // namespace kvoro
