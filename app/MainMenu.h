#pragma once

#include <QList>
#include <QString>

namespace kvoro {

// One entry of the main window's menus and module toolbars. `place` is the menu path: "M:" the
// menu bar, "T:" a module toolbar, submenus separated by "/". `target` is the class name of the
// window it opens, or a built-in command of the main window starting with "#".
struct MainMenuEntry
{
    enum Flag : unsigned {
        None = 0,
        Data = 1, // needs a connected database
        Admin = 2, // only SYSDBA and ADMINISTRATOR
        Hidden = 4, // kept but never shown
        NewRecord = 8, // opens an editor for a new record with `message`
        Singleton = 16,
        NeedsCorrectSql = 32, // only when correct.sql lies in the program folder
        Checkable = 64,
    };

    QString place;
    QString caption;
    QString objectName;
    QString target;
    int message = 0;
    unsigned flags = None;
    QString argument; // passed to the window, e.g. "true" for foreign per-diem decrees
};

// The whole menu of the main window, in display order.
const QList<MainMenuEntry>& mainMenuEntries();

} // namespace kvoro
