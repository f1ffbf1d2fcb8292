/*
 * Implements the environment commands that work on files: the help page and the per-user settings
 * folder. Backup and restore each ask for a folder through the dialog service and then use
 * copyFolderContents, which copies a tree file by file. Restoring the defaults deletes the user's
 * folder, but only after checking that its parent is the settings directory. The path helpers
 * compare canonical paths when a path exists and cleaned absolute paths otherwise, so a target
 * that does not exist yet can still be compared.
 */
#include "app/environment/SettingsTools.h"

#include "framework/core/DialogService.h"
#include "framework/settings/UserSettings.h"

#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace kvoro {

namespace {

QString canonicalOrClean(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, such as a target folder not yet
    // created. The cleaned absolute path is used then, without resolving links.
    return canonical.isEmpty() ? QDir::cleanPath(QDir(path).absolutePath()) : canonical;
}

bool isSameOrInside(const QString& path, const QString& folder)
{
    const QString p = canonicalOrClean(path);
    const QString f = canonicalOrClean(folder);
    // The added '/' keeps a sibling with a longer name from counting as inside, e.g.
    // "/a/settings2" is not inside "/a/settings".
    return p == f || p.startsWith(f + QLatin1Char('/'));
}

} // namespace

bool copyFolderContents(const QString& source, const QString& target, QString* error)
{
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!QFileInfo(source).isDir())
        return fail(QStringLiteral("Složka %1 neexistuje.").arg(QDir::toNativeSeparators(source)));
    // Checked before anything is created, because copying into a folder inside the source would
    // let the iterator meet its own copies.
    if (isSameOrInside(target, source))
        return fail(QStringLiteral("Cílová složka leží uvnitř kopírované složky."));
    const QDir from(source);
    const QDir to(target);
    if (!to.exists() && !QDir().mkpath(target))
        return fail(QStringLiteral("Složku %1 nelze vytvořit.").arg(QDir::toNativeSeparators(target)));
    QDirIterator it(source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        // The entry's path relative to the source is placed under the target, e.g.
        // source/u1/grid.ini goes to target/u1/grid.ini.
        const QString destination = to.filePath(from.relativeFilePath(entry.filePath()));
        if (entry.isDir()) {
            if (!QDir().mkpath(destination))
                return fail(QStringLiteral("Složku %1 nelze vytvořit.").arg(QDir::toNativeSeparators(destination)));
            continue;
        }
        // QFile::copy does not overwrite an existing file, so a file with the same name is removed
        // first. A failure stops the copy at that entry, and whatever was copied before it stays
        // in the target.
        if (QFileInfo::exists(destination) && !QFile::remove(destination))
            return fail(QStringLiteral("Soubor %1 nelze přepsat.").arg(QDir::toNativeSeparators(destination)));
        QFile file(entry.filePath());
        if (!file.copy(destination))
            return fail(
                QStringLiteral("Soubor %1 nelze zkopírovat: %2").arg(QDir::toNativeSeparators(entry.filePath()), file.errorString()));
    }
    return true;
}

QString helpFilePath(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("Napoveda/index.html"));
}

bool showHelp(const QString& programFolder, const std::function<bool(const QUrl&)>& open)
{
    const QString path = helpFilePath(programFolder);
    QString reason;
    if (!QFileInfo::exists(path)) {
        reason = QStringLiteral("Soubor nebyl nalezen.");
    } else {
        const QUrl url = QUrl::fromLocalFile(path);
        // Without an opener, the desktop's URL handler opens the file URL. False from either one
        // becomes the browser failure reason.
        if (open ? open(url) : QDesktopServices::openUrl(url))
            return true;
        reason = QStringLiteral("Nepodařilo se spustit prohlížeč.");
    }
    Chyba(QDir::toNativeSeparators(path) + QStringLiteral("\r") + reason);
    return false;
}

bool restoreDefaultSettings(const UserSettingsFolder& folder)
{
    if (DialogService::instance().question(QStringLiteral("Všechna stávající nastavení budou zrušena.\r\nOpravdu chcete pokračovat?"))
        != BtnYes)
        return false;
    // Window positions and grid layouts of older installations in the desktop registry are not
    // read on this platform, so there is nothing of them to remove.
    const QString userFolder = folder.userFolder();
    const QString cannotDelete = QStringLiteral("Adresář\r\n") + QDir::toNativeSeparators(userFolder) + QStringLiteral("\r\nnelze smazat");
    // A user name is typed at login; whatever it holds, nothing outside the settings folder goes.
    const QFileInfo info(QDir::cleanPath(QDir(userFolder).absolutePath()));
    // The test works on the cleaned path and does not resolve links. Its parent must be the
    // settings directory, so a name that climbs out with ".." is refused. A cleaned path with no
    // file name, such as a root, is also refused.
    if (info.fileName().isEmpty() || canonicalOrClean(info.absolutePath()) != canonicalOrClean(folder.settingDirectory())) {
        Chyba(cannotDelete);
        return false;
    }
    // A link goes itself; what it points to is not the user's settings.
    const bool removed = info.isSymLink() ? QFile::remove(info.filePath()) : !info.exists() || QDir(info.filePath()).removeRecursively();
    if (!removed) {
        Chyba(cannotDelete);
        return false;
    }
    DialogService::instance().information(QStringLiteral("Původní nastavení bylo obnoveno"));
    return true;
}

bool backupUserSettings(const QString& settingDirectory)
{
    DialogService& dialogs = DialogService::instance();
    const QString failed = QStringLiteral("Zálohování uživatelského nastavení nelze dokončit");
    const QString target = dialogs.existingFolder(QStringLiteral("Zvolte umístění kam se má zálohovat"), QDir::homePath());
    if (target.isEmpty()) // cancelled: nothing was asked of the program
        return false;
    QString error;
    // Files in the chosen folder that have the same names as files being copied are replaced
    // without asking.
    if (!copyFolderContents(settingDirectory, target, &error)) {
        dialogs.warning(failed + QStringLiteral("\r\n") + error);
        return false;
    }
    dialogs.information(QStringLiteral("Zálohování uživatelského nastavení bylo dokončeno"));
    return true;
}

bool restoreUserSettings(const QString& settingDirectory)
{
    DialogService& dialogs = DialogService::instance();
    const QString failed = QStringLiteral("Obnovení uživatelského nastavení nelze dokončit");
    const QString source = dialogs.existingFolder(QStringLiteral("Zvolte umístění odkud se má nastavení obnovit"), QDir::homePath());
    if (source.isEmpty())
        return false;
    // Asked only after a folder was chosen, so the question can name the folder that will be
    // copied from.
    if (dialogs.question(
            QStringLiteral("Všechna stávající nastavení budou přepsána.\r\nOpravdu chcete přepsat nastavení ze zadaného umístění?\r\n\r\n")
            + QDir::toNativeSeparators(source))
        != BtnYes)
        return false;
    // Created before copying so that a failure gets its own message naming the settings folder.
    if (!QFileInfo(settingDirectory).isDir() && !QDir().mkpath(settingDirectory)) {
        Chyba(QDir::toNativeSeparators(settingDirectory) + QStringLiteral("\r\n\r\nZadanou složku nelze vytvořit."));
        return false;
    }
    QString error;
    if (!copyFolderContents(source, settingDirectory, &error)) {
        dialogs.warning(failed + QStringLiteral("\r\n") + error);
        return false;
    }
    dialogs.information(QStringLiteral("Obnovení uživatelského nastavení bylo dokončeno"));
    return true;
}

} // namespace kvoro
