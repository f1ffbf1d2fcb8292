#pragma once

#include <QString>

#include <functional>

class QUrl;

namespace kvoro {

class UserSettingsFolder;

// The commands of the environment menu that work on files: the user guide and the per-user
// settings folder. Widget-free; questions, folder choices and results go through the dialog
// service.

// Copies everything inside `source` (files and subfolders) into `target`, replacing files of the
// same name and creating folders as needed. Refuses a target that is `source` itself or lies
// inside it, which would copy without end. False with the reason.
bool copyFolderContents(const QString& source, const QString& target, QString* error = nullptr);

// The user guide: the program folder + "Napoveda/index.html".
QString helpFilePath(const QString& programFolder);
// Opens the user guide in the desktop's browser; a failure shows the file name and the reason.
// `open` stands in for the desktop in tests.
bool showHelp(const QString& programFolder, const std::function<bool(const QUrl&)>& open = {});

// "Obnovit původní nastavení": asks, then deletes the user's settings folder with everything in
// it. Only a folder directly inside the settings folder is ever deleted.
bool restoreDefaultSettings(const UserSettingsFolder& folder);

// "Zálohovat uživatelské nastavení": copies the settings folder's content into a chosen folder.
bool backupUserSettings(const QString& settingDirectory);

// "Obnovit uživatelské nastavení ze zálohy": asks, then copies a chosen folder's content into the
// settings folder, creating it when missing.
bool restoreUserSettings(const QString& settingDirectory);

} // namespace kvoro
