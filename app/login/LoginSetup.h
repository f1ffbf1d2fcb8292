#pragma once

#include "app/login/LoginValues.h"
#include "framework/settings/Passwords.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace kvoro {

class IniFile;

// Where the login values come from before the login form: the command line, kvoro.ini and the
// installation's defaults. Widget-free; questions go through the dialog service and the database
// list is handed in as a callback.

// Shows the database list; true with the chosen description and path when confirmed.
using ShowDatabaseListFn = std::function<bool(QString& description, QString& path)>;

// [Uzivatel] Heslo is kept in the scrambled form of framework/settings/Passwords.h. The
// client never writes that key; the form is there for whoever prepares the file.

// Fills what is not set yet in `values`. `arguments` are the command-line parameters without the
// program name, examined in order by their first letter, case-insensitive and without separator:
// U<user>, R<role>, P<password>, C<database path, also its description>, and AUTOLOGON; a
// parameter sets its value only when none is set yet. Then the default database (offering
// registration), [Uzivatel] Jmeno ("SYSDBA"), [Uzivatel] Role, and [Uzivatel] Heslo un-scrambled
// or else the default administrator password. The user name is upper-cased, as the login form
// keeps it (it also names the user's settings folder). Nothing is written to the file.
void PredvyplnitParametryPrihlaseni(LoginValues& values, const QStringList& arguments, const IniFile& ini,
                                    const ShowDatabaseListFn& showDatabaseList);

// The default registered database. With a "ServerCesta" section: description = [DefaultDatabase]
// Caption and path = its registration; a caption that is not registered clears both. Without
// the section and with `offerRegistration`: asks whether to open the registration and, on Yes,
// takes the database list's choice. Always true.
bool DefaultDatabase(const IniFile& ini, QString& description, QString& path, bool offerRegistration,
                     const ShowDatabaseListFn& showDatabaseList);

// Registers a database under `description` and makes it the default. An existing description
// asks before being overwritten; false when declined (nothing changes). A description or path
// the file cannot hold, or a failed write, shows "Databázi nelze zaregistrovat." and gives false.
bool RegistrovatDatabazi(IniFile& ini, const QString& description, const QString& path);

struct RegisteredDatabase
{
    QString description;
    QString path;
    bool operator==(const RegisteredDatabase&) const = default;
};

// The registered databases in the file's order.
QList<RegisteredDatabase> registeredDatabases(const IniFile& ini);
// "Zapsat" of the database list: `defaultDescription` becomes [DefaultDatabase] Caption and the
// section "ServerCesta" is written anew from the rows that have both a description and a path,
// saved as one write. All or nothing: a row the file cannot hold, or a failed write, gives false
// with the reason in ini.errorString(); nothing is shown.
bool writeRegisteredDatabases(IniFile& ini, const QList<RegisteredDatabase>& rows, const QString& defaultDescription);
// Removes one registration; the database file itself is not touched. Shows nothing: false with
// ini.errorString().
bool unregisterDatabase(IniFile& ini, const QString& description);

// The confirmed login's user and role, as one write; the password is never written. Shows
// nothing: false with ini.errorString().
bool saveLastLogin(IniFile& ini, const QString& user, const QString& role);

} // namespace kvoro
