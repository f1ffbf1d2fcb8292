#pragma once

#include <QVariant>

namespace kvoro {

class DatabaseHost;

// Registers the openers of "TaDBCreateForm" (modal), "TaBackupRestoreDBFrm" (argument 1 restores,
// anything else backs up) and "TaUpdateDBForm" (modal; argument = the old version as an int, else
// the version is read from the connected database). They work over `host`, which must outlive
// the registrations.
void registerDatabaseForms(DatabaseHost& host);

// The upgrade wizard over the host's connection, run modally. Without an int `version`
// it reads the database's version first; a failure shows "Nelze zjistit verzi databáze." and
// nothing opens. Returns whether the wizard ran.
bool runUpdateWizard(DatabaseHost& host, const QVariant& version);

} // namespace kvoro
