/*
 * Resolves the settings file of a window class in the form host's USER_SETTINGS folder, creating
 * that folder first; a missing host or folder gives an empty path.
 */
#include "framework/forms/UserSettingsFile.h"

#include "framework/forms/FormHost.h"
#include "framework/settings/UserSettings.h"

namespace kvoro {

QString userSettingsFile(const QString& className)
{
    FormHost* host = FormHost::instance();
    if (!host)
        return {};
    const UserSettingsFolder folder = host->userSettings();
    if (!folder.ensureFolder(UserSettingsFolder::Kind::UserSettings))
        return {};
    return folder.filePath(UserSettingsFolder::Kind::UserSettings, className);
}

} // namespace kvoro
