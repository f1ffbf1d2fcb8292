#pragma once

#include <QString>

namespace kvoro {

class IniFile;

// The server administrator's default password: [Server] DefaultAdminPassword of kvoro.ini, else
// the installation's default.
QString defaultAdminPassword(const IniFile& ini);

// The reversible form in which settings files keep passwords: not readable at a glance, and
// never the password itself. unscramble gives an empty string for anything it did not produce.
QString scramblePassword(const QString& password);
QString unscramblePassword(const QString& stored);

// A password kept in an ini file. A value written in the clear by an older version is taken as
// it stands, until the next writeSecret replaces it with the scrambled form.
QString readSecret(const IniFile& ini, const QString& section, const QString& key, const QString& defaultValue = {});
bool writeSecret(IniFile& ini, const QString& section, const QString& key, const QString& password);

} // namespace kvoro
