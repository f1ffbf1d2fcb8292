#pragma once

#include <QString>
#include <QStringList>

namespace kvoro {

class FbDatabase;

// The repair script correct.sql of the program folder: SQL that support sends to fix a database
// in place. Widget-free; what goes wrong is shown through the dialog service.

// The statements of a script, in order, without their terminators. Two forms are understood:
//  - a line whose trimmed text is "~" ends a statement; semicolons inside belong to it, so
//    procedure bodies need nothing special;
//  - without any such line the script reads as isql reads it: statements end with the
//    terminator, ";" until SET TERM changes it.
// Terminators inside quotes and comments do not count. isql's own commands (SET TERM, SET SQL
// DIALECT, SET NAMES, SET AUTODDL, COMMIT …) are dropped, since every statement is committed on
// its own anyway. Text after the last terminator is a statement too.
QStringList splitRepairScript(const QString& text);

// Reads the script: UTF-8 when it is valid UTF-8, else Windows-1250 as older scripts were written.
// False with the reason when the file cannot be read.
bool readRepairScript(const QString& path, QString& text, QString* error = nullptr);

struct RepairScriptResult
{
    int executed = 0; // statements that succeeded
    QStringList failed; // statements the server refused
    bool completed = false; // false when the file could not be read or the connection broke
};

// Runs every statement in a transaction of its own. A failing statement shows "Chyba při
// provádění scriptu na databázi." with the server's text and the statement, and the script goes
// on with the next one; at the end "Úpravy na databázi byly dokončeny.". A file that cannot be
// read, or a connection that breaks, shows "Chyba při provádění úprav na databázi." and stops.
RepairScriptResult runRepairScript(FbDatabase& database, const QString& scriptPath);

} // namespace kvoro
