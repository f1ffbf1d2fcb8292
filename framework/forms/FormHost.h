#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

namespace kvoro {

class FbDatabase;
class IniFile;
class UserSettingsFolder;

// What template forms need of the main window, without depending on it: the connection, the
// global configuration, the user's settings folder, the environment options and the toolbar of
// running windows. The main window installs itself; tests may install their own host.
class FormHost
{
public:
    FormHost() = default;
    virtual ~FormHost() = default;
    // One installed instance that every form reaches; a copy would be a second, unnoticed one.
    Q_DISABLE_COPY(FormHost)

    virtual FbDatabase* database() = 0;
    // True after a completed login (DATABASE_CONNECT).
    virtual bool isConnected() const = 0;
    virtual IniFile* globalIni() = 0;
    virtual UserSettingsFolder userSettings() const = 0;
    virtual bool option(const QString& itemName) const = 0;
    virtual void setOption(const QString& itemName, bool on) = 0;
    virtual bool loadAllRecords() const = 0;
    virtual void addRunningWindow(QWidget* form) = 0;
    virtual qint64 hostHandle() const = 0;

    // Null when no host is installed (a form can still be shown, without these services).
    static FormHost* instance();
    static void setInstance(FormHost* host);
};

// The current user's settings file of a window class (its own [sections]), its folder made when
// missing; empty without a host or when the folder cannot be made.
QString userSettingsFile(const QString& className);

// The database of the host's connection; null while there is no host.
inline FbDatabase* hostDatabase()
{
    FormHost* host = FormHost::instance();
    return host ? host->database() : nullptr;
}

} // namespace kvoro
