#pragma once

#include "framework/db/FbError.h"

#include <QList>
#include <QString>

#include <functional>

namespace kvoro {

// Where the service manager lives and who asks it.
struct FbServiceParams
{
    // Empty: the local service manager of the embedded engine (no server, no password check).
    // "host" or "host/port": the service manager of that server over TCP.
    QString server;
    QString user;
    QString password;
    // The security database the user actions work on, as a path on the service manager's
    // machine; empty means the one its configuration names. This is the only way to a
    // project-local one: extraConfig does not reach the user actions.
    QString securityDatabase;
    // Configuration of the service attachment itself, e.g. "WireCrypt = Enabled".
    QString extraConfig;
};

// Backup, restore and the users of the security database, through the server's services. Each
// call attaches the service manager for its own duration only. Paths are those of the service
// manager's machine. Failures throw FbError with the server's whole text.
class FbServices
{
public:
    explicit FbServices(FbServiceParams params);

    // Called with every line of the verbose output, on the calling thread, so that a window
    // can process its events between lines.
    using ProgressFn = std::function<void(const QString& line)>;

    void backup(const QString& databasePath, const QString& backupFile, const ProgressFn& progress = {});
    // Creates the database; with `replace` an existing file is overwritten, without it an
    // existing file is an error. Zero sizes keep the values stored in the backup. A restore
    // that fails leaves the target as it was and no file of its own behind: a local one is
    // restored beside the target and moved over it once attached; on a server, where the
    // client cannot move files, a trial restore beside the target proves the backup first.
    void restore(const QString& backupFile, const QString& databasePath, bool replace, const ProgressFn& progress = {}, int pageSize = 0,
                 int pageBuffers = 0);

    struct User
    {
        QString name;
        QString firstName;
        QString middleName;
        QString lastName;
        bool admin = false; // holds the RDB$ADMIN role of the security database
    };

    // User names are checked before anything reaches the server (FbError "Neplatné uživatelské
    // jméno." otherwise) and travel upper-case as one item of their own, never inside a command
    // line; afterwards the user list must show the change for exactly that name, or the call
    // throws. Passwords only ever travel in their own item.
    QList<User> users();
    void addUser(const User& user, const QString& password);
    // Writes the names and the admin flag as given; an empty password keeps the current one.
    void modifyUser(const User& user, const QString& password);
    void deleteUser(const QString& name);

    // The name as the security database keeps it (trimmed, upper case), or empty when it is not
    // a plain name of at most 31 letters, digits, "_" and "$" starting with a letter.
    static QString normalizedUserName(const QString& name);
    // Synchronous writes of a database on or off; a bulk load into a fresh file runs much faster
    // without them and turns them back on when done.
    void setForcedWrites(const QString& databasePath, bool on);

    // Starts the client library's embedded engine now rather than at the first attachment.
    // It takes SIGINT and SIGTERM over when it starts; a program that handles them itself
    // installs its handlers after this. A failure is left to the first attachment to report.
    static void startEngine();

    // The service manager name for `server`: "service_mgr" or "<server>:service_mgr".
    static QString serviceName(const QString& server);

private:
    void restoreInto(const QString& backupFile, const QString& databasePath, bool replace, const ProgressFn& progress, int pageSize,
                     int pageBuffers);
    void moveIntoPlace(const QString& workingCopy, const QString& databasePath, bool replace);

    FbServiceParams m_params;
};

} // namespace kvoro
