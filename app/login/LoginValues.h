#pragma once

#include <QString>

namespace kvoro {

// The login values the main window holds for the whole run.
struct LoginValues
{
    QString user; // upper-case as the login form keeps it
    QString role; // may be empty
    QString password; // never written to any file
    QString databasePath;
    QString databaseDescription; // empty when the database was given only as a path
    bool autoLogon = false;
};

} // namespace kvoro
