#pragma once

#include <QSet>
#include <QString>

#include <functional>

class QWidget;

namespace kvoro::test {

class MainWindowSession;

// Opens every window the main menu reaches (entries of windows in this build), and the editor of
// every list for a new record as F3 would; each window class is handed to `visit` once, shown,
// before it is closed again. A window that runs modal is visited and closed while its own event
// loop runs. Returns the class names visited.
QSet<QString> visitMenuWindows(MainWindowSession& session, const std::function<void(QWidget* window)>& visit);

// Triggers one entry of the main menu and hands each window it opened to `visit`, a modal one
// while its own event loop runs, then closes them all. Returns how many windows it opened.
int visitEntryWindows(MainWindowSession& session, const QString& entry, const std::function<void(QWidget* window)>& visit);

} // namespace kvoro::test
