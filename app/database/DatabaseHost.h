#pragma once

#include "app/login/LoginValues.h"

#include <QString>

#include <optional>

class QMainWindow;

namespace kvoro {

class FbDatabase;
class IniFile;

// What the database windows need of the main window. They live below the application library,
// so they reach the main window only through this; the application implements it (MainFormHost).
class DatabaseHost
{
public:
    DatabaseHost() = default;
    virtual ~DatabaseHost() = default;
    Q_DISABLE_COPY_MOVE(DatabaseHost)

    // Null while there is no main window; the windows then do not open.
    virtual QMainWindow* mainWindow() = 0;
    virtual IniFile& ini() = 0;
    virtual QString programFolder() const = 0;
    virtual LoginValues& loginValues() = 0;

    virtual FbDatabase* database() = 0;
    // The connected database's version; nullopt with the reason in `error`.
    virtual std::optional<int> readDatabaseVersion(QString* error) = 0;
    // Connects with the values; on failure the server text (if any) is in `error`.
    virtual bool connectWith(const LoginValues& values, QString* error) = 0;
};

} // namespace kvoro
