/*
 * Fills the login values from the command-line arguments and falls back to the ini for whatever
 * they leave empty. It also keeps the list of registered databases, in which each [ServerCesta]
 * key is a description and its value a path, while [DefaultDatabase] Caption names the default
 * one. Writes that touch several keys run inside an IniFileUpdate, and its finish() reports
 * whether they were stored.
 */
#include "app/login/LoginSetup.h"

#include "framework/core/DialogService.h"
#include "framework/settings/IniFile.h"
#include "framework/settings/Passwords.h"

namespace kvoro {

namespace {

const QString kServerCesta = QStringLiteral("ServerCesta");
const QString kDefaultDatabase = QStringLiteral("DefaultDatabase");
const QString kCaption = QStringLiteral("Caption");
const QString kUzivatel = QStringLiteral("Uzivatel");

} // namespace

void PredvyplnitParametryPrihlaseni(LoginValues& values, const QStringList& arguments, const IniFile& ini,
                                    const ShowDatabaseListFn& showDatabaseList)
{
    for (const QString& argument : arguments) {
        // AUTOLOGON is matched as a whole word in any case before the first-letter dispatch below.
        if (argument.compare(QLatin1String("AUTOLOGON"), Qt::CaseInsensitive) == 0) {
            values.autoLogon = true;
            continue;
        }
        if (argument.isEmpty())
            continue;
        // The first letter selects the field in any case, and the rest is the value. For example,
        // "uadmin" gives the user "ADMIN", and "Cc:\db.fdb" gives "c:\db.fdb" as both the path and
        // the description.
        const QString value = argument.mid(1);
        switch (argument.at(0).toUpper().unicode()) {
        case 'U':
            // A field is set only while empty, so the first argument of each letter wins, and
            // values the caller already filled are kept.
            if (values.user.isEmpty())
                values.user = value.toUpper();
            break;
        case 'R':
            if (values.role.isEmpty())
                values.role = value;
            break;
        case 'P':
            if (values.password.isEmpty())
                values.password = value;
            break;
        case 'C':
            if (values.databasePath.isEmpty()) {
                values.databasePath = value;
                values.databaseDescription = value;
            }
            break;
        default:
            break;
        }
    }

    // The fallbacks run only after all arguments are read, and each fills only a field that is
    // still empty.
    if (values.databasePath.isEmpty())
        DefaultDatabase(ini, values.databaseDescription, values.databasePath, true, showDatabaseList);
    if (values.user.isEmpty())
        values.user = ini.readString(kUzivatel, QStringLiteral("Jmeno"), QStringLiteral("SYSDBA")).toUpper();
    if (values.role.isEmpty())
        values.role = ini.readString(kUzivatel, QStringLiteral("Role"));
    if (values.password.isEmpty())
        values.password = unscramblePassword(ini.readString(kUzivatel, QStringLiteral("Heslo")));
    // An empty stored password, or one that unscrambles to empty, falls back to
    // defaultAdminPassword.
    if (values.password.isEmpty())
        values.password = defaultAdminPassword(ini);
}

bool DefaultDatabase(const IniFile& ini, QString& description, QString& path, bool offerRegistration,
                     const ShowDatabaseListFn& showDatabaseList)
{
    QString chosenDescription;
    QString chosenPath;
    // Once the section exists, no registration is offered, even if the default is missing. An
    // unknown caption yields an empty path, and the description is then cleared too, so both come
    // back empty together.
    if (ini.sectionExists(kServerCesta)) {
        chosenDescription = ini.readString(kDefaultDatabase, kCaption);
        if (!chosenDescription.isEmpty())
            chosenPath = ini.readString(kServerCesta, chosenDescription);
        if (chosenPath.isEmpty())
            chosenDescription.clear();
    } else if (offerRegistration) {
        const int answer = DialogService::instance().question(
            QStringLiteral("Není vytvořena nebo zaregistrována žádná databáze.\rChcete otevřít formulář pro registraci databáze?"));
        // The list is shown only after a Yes and when a callback is given. Its output is used only
        // if it returns true.
        if (answer == BtnYes && showDatabaseList) {
            QString listDescription;
            QString listPath;
            if (showDatabaseList(listDescription, listPath)) {
                chosenDescription = listDescription;
                chosenPath = listPath;
            }
        }
    }
    description = chosenDescription;
    path = chosenPath;
    // The result is always true, so callers detect "no database" from an empty path.
    return true;
}

bool RegistrovatDatabazi(IniFile& ini, const QString& description, const QString& path)
{
    const QString name = description.trimmed();
    // Validation runs before anything is written. A non-empty text is the reason shown to the
    // user.
    const QString problem = IniFile::checkEntry(kServerCesta, name, path);
    if (!problem.isEmpty()) {
        Chyba(QStringLiteral("Databázi nelze zaregistrovat."), problem);
        return false;
    }
    if (ini.valueExists(kServerCesta, name)) {
        const int answer = DialogService::instance().question(
            QStringLiteral("Databázi s popisem \"") + name + QStringLiteral("\" máte již registrovanou. Chcete tuto registraci přepsat?"));
        // Any answer but Yes leaves the ini untouched.
        if (answer != BtnYes)
            return false;
    }
    // Registering also makes the entry the default, and both writes are committed by one finish().
    IniFileUpdate update(ini);
    ini.writeString(kServerCesta, name, path);
    ini.writeString(kDefaultDatabase, kCaption, name);
    if (!update.finish()) {
        Chyba(QStringLiteral("Databázi nelze zaregistrovat."), ini.errorString());
        return false;
    }
    return true;
}

QList<RegisteredDatabase> registeredDatabases(const IniFile& ini)
{
    QList<RegisteredDatabase> rows;
    for (const QString& key : ini.keys(kServerCesta))
        rows.append({key, ini.readString(kServerCesta, key)});
    return rows;
}

bool writeRegisteredDatabases(IniFile& ini, const QList<RegisteredDatabase>& rows, const QString& defaultDescription)
{
    IniFileUpdate update(ini);
    // Each later result is combined with the && after the call, so every write still runs after
    // one fails.
    bool written = ini.writeString(kDefaultDatabase, kCaption, defaultDescription.trimmed());
    // The section is rebuilt from the rows alone. Rows with a blank description or path are
    // dropped, descriptions are trimmed and paths are kept as given.
    written = ini.eraseSection(kServerCesta) && written;
    for (const RegisteredDatabase& row : rows) {
        if (!row.description.trimmed().isEmpty() && !row.path.trimmed().isEmpty())
            written = ini.writeString(kServerCesta, row.description.trimmed(), row.path) && written;
    }
    if (!written)
        ini.discardChanges(); // a row the file cannot hold must not leave the list half rewritten
    // finish() still runs after the discard, and the result is true only if the commit and every
    // write succeeded.
    return update.finish() && written;
}

bool unregisterDatabase(IniFile& ini, const QString& description)
{
    return ini.deleteKey(kServerCesta, description);
}

bool saveLastLogin(IniFile& ini, const QString& user, const QString& role)
{
    IniFileUpdate update(ini);
    // Both keys are written in one update, and only finish() decides the result.
    ini.writeString(kUzivatel, QStringLiteral("Jmeno"), user);
    ini.writeString(kUzivatel, QStringLiteral("Role"), role);
    return update.finish();
}

} // namespace kvoro
