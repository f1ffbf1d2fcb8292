#pragma once

#include <QString>

namespace kvoro {

// The user's settings file of a window class (USER_SETTINGS folder), its folder made when
// missing; empty without a main window or when the folder cannot be made.
QString userSettingsFile(const QString& className);

} // namespace kvoro
