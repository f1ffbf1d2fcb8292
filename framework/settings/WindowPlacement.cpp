/*
 * Saves and restores a form's position, size and maximised state in the Placement section of its
 * file in the user's WINDOWS folder. saveWindowPlacement writes all five keys inside one
 * IniFileUpdate, and the result of its finish call decides success. loadWindowPlacement reads them
 * back, passes the rectangle through keepOnScreen and only then applies the maximised state. Both
 * resolve the file name through classNameOf, so a form saved under an explicit class name must be
 * loaded with the same name.
 */
#include "framework/settings/WindowPlacement.h"

#include "framework/core/FormRegistry.h"

#include "framework/core/DialogService.h"
#include "framework/settings/IniFile.h"
#include "framework/settings/UserSettings.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kvoro {

namespace {

const QString kSection = QStringLiteral("Placement");
// Only these two WindowState values are written, and loading treats any stored value other than 2
// as normal.
const int kNormal = 0;
const int kMaximized = 2;

QString classNameOf(const QWidget& window, const QString& className)
{
    // An explicit class name wins; an empty one falls back to formClassName of the window.
    return className.isEmpty() ? formClassName(&window) : className;
}

} // namespace

QRect keepOnScreen(QRect rect)
{
    // The screen under the rectangle's centre is used, then the primary screen; with no screen at
    // all the rectangle comes back unchanged.
    QScreen* screen = QGuiApplication::screenAt(rect.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return rect;
    const QRect area = screen->availableGeometry();
    // Shrinking first keeps the lower bound of each qBound below its upper bound.
    rect.setWidth(qMin(rect.width(), area.width()));
    rect.setHeight(qMin(rect.height(), area.height()));
    // right() is left + width - 1, hence the + 1. Example: area 0,0 1920×1080 and a rect at left
    // 2500 with width 800 gives bounds 0..1120, so it moves to 1120.
    rect.moveLeft(qBound(area.left(), rect.left(), area.right() - rect.width() + 1));
    rect.moveTop(qBound(area.top(), rect.top(), area.bottom() - rect.height() + 1));
    return rect;
}

bool saveWindowPlacement(const UserSettingsFolder& folder, const QWidget& window, bool enabled, const QString& className)
{
    if (!enabled)
        return true;
    const QString message = QStringLiteral("Chyba při zapisování polohy okna.");
    QString problem;
    if (!folder.ensureFolder(UserSettingsFolder::Kind::Windows, &problem)) {
        Chyba(message, problem);
        return false;
    }
    const bool maximized = window.isMaximized();
    QRect normal = window.geometry();
    // The restored geometry is stored for a maximised, minimised or full-screen window, but only
    // when Qt reports a valid one; otherwise the current geometry is written.
    if ((maximized || window.isMinimized() || window.isFullScreen()) && window.normalGeometry().isValid())
        normal = window.normalGeometry();

    IniFile ini(folder.filePath(UserSettingsFolder::Kind::Windows, classNameOf(window, className)));
    IniFileUpdate update(ini);
    // A minimised window is stored as normal: a form that opens minimised looks as if it never
    // opened.
    ini.writeInt(kSection, QStringLiteral("WindowState"), maximized ? kMaximized : kNormal);
    ini.writeInt(kSection, QStringLiteral("Left"), normal.left());
    ini.writeInt(kSection, QStringLiteral("Top"), normal.top());
    ini.writeInt(kSection, QStringLiteral("Width"), normal.width());
    ini.writeInt(kSection, QStringLiteral("Height"), normal.height());
    if (!update.finish()) {
        Chyba(message, ini.errorString());
        return false;
    }
    return true;
}

bool loadWindowPlacement(const UserSettingsFolder& folder, QWidget& window, const QString& className)
{
    const QString path = folder.filePath(UserSettingsFolder::Kind::Windows, classNameOf(window, className));
    // No file means nothing was saved: false, and the window keeps its geometry.
    if (!QFileInfo::exists(path))
        return false;
    const IniFile ini(path);
    const int width = ini.readInt(kSection, QStringLiteral("Width"), 0);
    const int height = ini.readInt(kSection, QStringLiteral("Height"), 0);
    // A missing or non-positive size counts as no saved placement.
    if (width <= 0 || height <= 0)
        return false;
    // A missing Left or Top keeps the window's current coordinate on that axis.
    const QRect saved(ini.readInt(kSection, QStringLiteral("Left"), window.x()), ini.readInt(kSection, QStringLiteral("Top"), window.y()),
                      width, height);
    window.setGeometry(keepOnScreen(saved));
    if (ini.readInt(kSection, QStringLiteral("WindowState"), kNormal) == kMaximized)
        window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    return true;
}

} // namespace kvoro
