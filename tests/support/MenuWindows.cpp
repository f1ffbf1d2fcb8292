/*
 * Drives the client's main menu in a test session so that a caller can inspect windows.
 * visitMenuWindows walks the enabled menu entries that have a registered form, opens each one and
 * visits each window class only once. For plain lists it also triggers the insert action to reach
 * their editor. visitEntryWindows handles a single entry and counts the windows it opened. Both
 * run a 100 ms timer that catches a window running modal, which would otherwise block the call
 * that opened it; the timer visits and closes that window from inside its own loop. Closing goes
 * through QPointer, because one window closing can delete others it owns.
 */
#include "tests/support/MenuWindows.h"

#include "app/MainMenu.h"
#include "app/TaMainForm.h"
#include "framework/core/FormRegistry.h"
#include "framework/forms/TSabCiselnik.h"
#include "framework/forms/TSabEditCiselnik.h"
#include "tests/support/MainWindowSession.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace kvoro::test {

QSet<QString> visitMenuWindows(MainWindowSession& session, const std::function<void(QWidget* window)>& visit)
{
    // Keyed by form class name, so a second window of the same class is not visited again. This
    // holds even when that class was first reached as another entry's editor.
    QSet<QString> seen;
    const auto check = [&](const QWidgetList& windows) {
        for (QWidget* window : windows) {
            const QString name = formClassName(window);
            if (seen.contains(name))
                continue;
            seen.insert(name);
            visit(window);
        }
    };

    QTimer modalWatch;
    modalWatch.setInterval(100);
    // The timer fires only while an event loop runs, such as a modal loop or a settle. Closing the
    // modal widget ends its loop, so the call that opened it can return.
    QObject::connect(&modalWatch, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            check({modal});
            modal->close();
        }
    });
    modalWatch.start();

    for (const MainMenuEntry& entry : mainMenuEntries()) {
        // Skips an entry when its target starts with '#', has no registered form, is flagged
        // Hidden or NeedsCorrectSql, or names a class already visited.
        if (entry.target.startsWith(QLatin1Char('#')) || !FormRegistry::has(entry.target)
            || (entry.flags & (MainMenuEntry::Hidden | MainMenuEntry::NeedsCorrectSql)) || seen.contains(entry.target))
            continue;
        QAction* action = session.mainForm().menuAction(entry.objectName);
        // A missing or disabled action is one the user could not reach either.
        if (!action || !action->isEnabled())
            continue;
        const QWidgetList windows = session.openFromMenu(entry.objectName);
        check(windows);
        for (QWidget* window : windows) {
            auto* list = qobject_cast<TSabCiselnik*>(window);
            // Only lists get the insert step, and lists that are also TSabEditCiselnik are left
            // out.
            if (!list || qobject_cast<TSabEditCiselnik*>(window))
                continue;
            if (auto* insert = list->findChild<QAction*>(QStringLiteral("ActionInsert")); insert && insert->isEnabled()) {
                // Any visible top-level widget missing from this snapshot is taken as opened by
                // the insert.
                const QWidgetList before = QApplication::topLevelWidgets();
                insert->trigger();
                MainWindowSession::settle();
                QWidgetList opened;
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    if (!before.contains(w) && w->isVisible())
                        opened.append(w);
                }
                check(opened);
                // Guarded, because closing one of these windows may delete another.
                QList<QPointer<QWidget>> openedNow;
                for (QWidget* w : opened)
                    openedNow.append(w);
                for (const QPointer<QWidget>& w : openedNow) {
                    if (w)
                        w->close();
                }
            }
        }
        // A window may take windows it owns with it when it closes (a filter dialog of its list).
        QList<QPointer<QWidget>> open;
        for (QWidget* window : windows)
            open.append(window);
        for (const QPointer<QWidget>& window : open) {
            if (window)
                window->close();
        }
        // Settling after the closes lets them take effect before the next entry opens its windows.
        MainWindowSession::settle();
    }
    return seen;
}

int visitEntryWindows(MainWindowSession& session, const QString& entry, const std::function<void(QWidget* window)>& visit)
{
    // Counts both modal windows handled by the timer and windows left open after openFromMenu
    // returns.
    int visited = 0;
    QTimer modalWatch;
    modalWatch.setInterval(100);
    QObject::connect(&modalWatch, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ++visited;
            visit(modal);
            modal->close();
        }
    });
    modalWatch.start();
    // Guarded: a window closing may take windows it owns along (a list's member panel).
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : session.openFromMenu(entry))
        windows.append(window);
    // Once openFromMenu has returned, no modal loop is pending, so the remaining windows are
    // visited below directly.
    modalWatch.stop();
    for (const QPointer<QWidget>& window : windows) {
        if (!window || !window->isVisible())
            continue; // a modal one, visited and closed already, or gone with its owner
        ++visited;
        visit(window);
        window->close();
    }
    MainWindowSession::settle();
    // For example, a list that opens a modal dialog and then stays open gives 2.
    return visited;
}

} // namespace kvoro::test
