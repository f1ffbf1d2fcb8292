#pragma once

#include <QString>

#include <functional>

namespace kvoro {

// The empty database of the current version, shipped beside the program.
QString shippedBackupName(); // "kvoro289.fbk"

// Where a connection string's file lives: `server` is empty for a local file (the embedded
// engine), else the host as the service manager wants it ("host" or "host/port"); `path` is the
// file as that machine sees it.
struct DatabaseLocation
{
    QString server;
    QString path;
    bool isLocal() const { return server.isEmpty(); }
};
DatabaseLocation databaseLocation(const QString& databaseName);
// Synchronous writes of a database on or off (a bulk load runs without them); false when it
// failed, which only switching them on reports through the error dialog.
bool setForcedWrites(const QString& databaseName, const QString& user, const QString& password, bool on);

// The folder part of a connection string, with the host kept ("srv:/data" for "srv:/data/x.fdb").
QString databaseFolder(const QString& databaseName);

// The shipped backup in `programFolder`; when it is missing, asks whether to look for it and
// lets the user choose a file. Empty when none was found or the user declined.
QString ZjistiCestuZalohyDB(const QString& programFolder);

// Called with every output line of the service; the caller keeps its windows painted.
using ServiceProgress = std::function<void(const QString& line)>;

// Restores `backupFile` into `database` (a connection string) with 3000 page buffers and 4096-byte
// pages. With `replace` an existing file is overwritten, without it an existing file is an error.
// A failure is shown ("Nelze provést obnovení databáze." and the server's text); false then.
bool Restore_DB(const QString& backupFile, const QString& database, const QString& user, const QString& password,
                const ServiceProgress& progress = {}, bool replace = true);
// Backs `database` up into `backupFile`. A failure is shown ("Nelze provést zálohování databáze.").
bool Backup_DB(const QString& database, const QString& backupFile, const QString& user, const QString& password,
               const ServiceProgress& progress = {});

// Decides how a restore may treat its target before it starts. A local file that exists is
// replaced only after the user agreed to `question` (its "%1" is the file). A server's files
// cannot be looked at from here: `replaceOnServer` says whether the restore may replace one there
// or must only create. Cancelled when the user declined.
enum class RestoreTarget { Create, Replace, Cancelled };
RestoreTarget restoreTargetFor(const QString& database, const QString& question, bool replaceOnServer);
// Makes the folder of a local target exist, as a restore does not create it. False after a
// shown failure.
bool prepareRestoreTarget(const QString& database);

} // namespace kvoro
