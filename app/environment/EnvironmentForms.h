#pragma once

namespace kvoro {

class EnvironmentHost;

// Registers the environment windows and commands with FormRegistry: the set-up wizard
// (TaPruvodceForm), the folder forms, the background window and its settings, the hot-key
// form and the commands cmdHelp, cmdCorrectSql, cmdBackupSettings, cmdRestoreSettings,
// cmdDefaultSettings and cmdWallpaper. They work over `host`, which must outlive the
// registrations.
void registerEnvironmentForms(EnvironmentHost& host);

} // namespace kvoro
