#pragma once

#include <QVariant>

class QObject;

namespace kvoro {

// Registers the openers of "TaDBCreateForm" (modal), "TaBackupRestoreDBFrm" (argument 1 restores,
// anything else backs up) and "TaUpdateDBForm" (modal; argument = the old version as an int, else
// the version is read from the connected database).
void registerDatabaseForms();

// The upgrade wizard over the main window's connection, run modally. Without an int `version`
// it reads the database's version first; a failure shows "Nelze zjistit verzi databáze." and
// nothing opens. Returns whether the wizard ran.
bool runUpdateWizard(const QVariant& version);

} // namespace kvoro
