#pragma once

#include <QRect>
#include <QString>

class QWidget;

namespace kvoro {

class UserSettingsFolder;

// Position, size and state of a form, in WINDOWS/<form file name> of the user's folder, section
// "Placement": Left, Top, Width, Height of the normal (not maximised) geometry and WindowState
// (0 normal, 2 maximised). An empty className means the window's own class name.

// Saves only when `enabled` (the option "Ukládat nastavení oken"); disabled, the file is not
// touched and the result is true. A failure shows "Chyba při zapisování polohy okna.".
bool saveWindowPlacement(const UserSettingsFolder& folder, const QWidget& window, bool enabled, const QString& className = {});
// Restores what was saved; false (and the window untouched) when nothing was. A saved position
// outside every screen is moved onto the primary one.
bool loadWindowPlacement(const UserSettingsFolder& folder, QWidget& window, const QString& className = {});

// The rectangle moved (and shrunk) onto the screen it is mostly on, or the primary one, so that
// a window comes back where the user can reach it even after a monitor was removed.
QRect keepOnScreen(QRect rect);

} // namespace kvoro
