#pragma once

#include <QStringList>

namespace kvoro {

// The environment variable that hands the client a password without showing it
// in the process list.
inline constexpr char kPasswordVariable[] = "KVORO_PASSWORD";

// The login parameters of this run: the command line's (after the program name)
// and, when KVORO_PASSWORD is set, its password as one more "P" parameter; a
// "P" on the command line comes first and so still wins. The variable is
// removed from the environment, so the programs the client starts do not
// inherit it.
QStringList loginArguments(const QStringList& commandLine);

// Overwrites the text of every "P<password>" parameter in the process's own
// argument memory, which is what the process list shows, keeping the "P". Call
// it once the parameters have been read: Qt reads them from the same memory.
void hidePasswordArguments(int argc, char** argv);

} // namespace kvoro
