/*
 * Runs backups, restores and settings of a database through the service manager. Each entry splits
 * the connection string with databaseLocation into the server to reach and the path as that server
 * sees it, opens FbServices with the given user, and turns a caught failure into false, most of
 * them after the error dialog. restoreTargetFor and prepareRestoreTarget settle what a restore may
 * do with its target before Restore_DB runs.
 */
#include "app/database/DatabaseTools.h"

#include "app/database/DatabaseVersion.h"
#include "app/login/DatabaseName.h"
#include "framework/core/DialogService.h"
#include "framework/db/FbServices.h"

#include <QDir>
#include <QFileInfo>

namespace kvoro {

namespace {

// Handed to every restore; see Restore_DB.
constexpr int kRestorePageSize = 4096;
constexpr int kRestorePageBuffers = 3000;

// Only the server goes into the parameters; the path travels with each call, so one location
// serves every service request.
FbServiceParams serviceParams(const DatabaseLocation& location, const QString& user, const QString& password)
{
    FbServiceParams params;
    params.server = location.server;
    params.user = user;
    params.password = password;
    return params;
}

} // namespace

bool setForcedWrites(const QString& databaseName, const QString& user, const QString& password, bool on)
{
    const DatabaseLocation location = databaseLocation(databaseName);
    try {
        FbServices(serviceParams(location, user, password)).setForcedWrites(location.path, on);
        return true;
    } catch (const FbError& e) {
        // Switching them off only speeds a copy up; failing to switch them on again is a risk
        // to the data the user must know of.
        if (on)
            Chyba(QStringLiteral("Nelze nastavit způsob zápisu databáze."), e.text());
        return false;
    }
}

QString shippedBackupName()
{
    return QStringLiteral("kvoro%1.fbk").arg(kDatabaseVersion);
}

DatabaseLocation databaseLocation(const QString& databaseName)
{
    const QString name = databaseName.trimmed();
    // A local name is the path itself with no server, so isLocal() holds for it.
    if (GetProtocolFromDBName(name) == DbProtocol::Local)
        return {QString(), name};
    DatabaseLocation location;
    location.server = GetServerNameFromDBName(name);
    // Example: "\\srv\data\x.fdb" finds the backslash after "srv" at index 5, giving the path
    // "data\x.fdb"; with no backslash after the host the path is empty.
    if (name.startsWith(QLatin1String("\\\\"))) {
        // "\\server\path": the path starts after the server's name.
        const qsizetype slash = name.indexOf(QLatin1Char('\\'), 2);
        location.path = slash < 0 ? QString() : name.mid(slash + 1);
    } else {
        // Example: "srv:/data/x.fdb" gives "/data/x.fdb"; the first colon is used, so
        // "srv/3050:/data/x.fdb" gives the same path.
        const qsizetype colon = name.indexOf(QLatin1Char(':'));
        location.path = colon < 0 ? QString() : name.mid(colon + 1);
    }
    return location;
}

QString databaseFolder(const QString& databaseName)
{
    const QString name = databaseName.trimmed();
    // The later of either separator counts, so mixed separators work: "srv:/data/x.fdb" cuts at
    // index 9, giving "srv:/data".
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (slash < 0)
        return {};
    // The root keeps its separator, or it would read as a relative path.
    return slash == 0 ? name.left(1) : name.left(slash);
}

QString ZjistiCestuZalohyDB(const QString& programFolder)
{
    const QString path = QDir(programFolder).filePath(shippedBackupName());
    if (QFileInfo::exists(path))
        return path;
    DialogService& dialogs = DialogService::instance();
    // No answer but Yes counts as agreement; declining returns empty, as does a cancelled file
    // dialog.
    if (dialogs.question(QStringLiteral("Nebyl nalezen soubor zálohy databáze %1\rZkusíte soubor vyhledat sami?").arg(shippedBackupName()))
        != BtnYes)
        return {};
    return dialogs.openFileName(QStringLiteral("Vyhledat %1").arg(shippedBackupName()), path,
                                QStringLiteral("Záloha databáze FireBird/Interbase (*.fbk)"));
}

bool Restore_DB(const QString& backupFile, const QString& database, const QString& user, const QString& password,
                const ServiceProgress& progress, bool replace)
{
    const DatabaseLocation location = databaseLocation(database);
    try {
        FbServices services(serviceParams(location, user, password));
        services.restore(backupFile, location.path, replace, progress, kRestorePageSize, kRestorePageBuffers);
        return true;
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze provést obnovení databáze."), errorText(e));
        return false;
    }
}

bool Backup_DB(const QString& database, const QString& backupFile, const QString& user, const QString& password,
               const ServiceProgress& progress)
{
    const DatabaseLocation location = databaseLocation(database);
    try {
        FbServices services(serviceParams(location, user, password));
        services.backup(location.path, backupFile, progress);
        return true;
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze provést zálohování databáze."), errorText(e));
        return false;
    }
}

RestoreTarget restoreTargetFor(const QString& database, const QString& question, bool replaceOnServer)
{
    const DatabaseLocation location = databaseLocation(database);
    // A server's file cannot be checked from here, so the caller's flag decides without asking.
    if (!location.isLocal())
        return replaceOnServer ? RestoreTarget::Replace : RestoreTarget::Create;
    if (!QFileInfo::exists(location.path))
        return RestoreTarget::Create;
    return DialogService::instance().dialog(question.arg(location.path), DialogKind::Warning, {BtnYes, BtnNo}) == BtnYes
               ? RestoreTarget::Replace
               : RestoreTarget::Cancelled;
}

bool prepareRestoreTarget(const QString& database)
{
    const DatabaseLocation location = databaseLocation(database);
    if (!location.isLocal())
        return true;
    const QString folder = QFileInfo(location.path).absolutePath();
    // mkpath also succeeds when the folder is already there, so an existing target passes.
    if (QDir().mkpath(folder))
        return true;
    Chyba(QStringLiteral("Nelze provést obnovení databáze."), QStringLiteral("Složku %1 nelze vytvořit.").arg(folder));
    return false;
}

} // namespace kvoro
