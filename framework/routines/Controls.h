#pragma once

#include <QList>
#include <QString>

class QAction;
class QMenu;
class QSplitter;
class QWidget;

namespace kvoro {

// Groups of controls, actions and menu entries that an editor switches together.
// Disabled look-up combo boxes get the window's background, enabled ones the input colour,
// so a locked value reads as locked at a glance.
void NastavEnable(const QList<QWidget*>& controls, bool enabled);
void NastavVisible(const QList<QWidget*>& controls, bool visible);
void NastavEnableActions(const QList<QAction*>& actions, bool enabled);
// Menu entries are actions too; the sub-items variant switches every entry of a menu and of
// its sub-menus.
void NastavEnableItems(const QList<QAction*>& items, bool enabled);
void NastavEnableSubItems(QMenu* menu, bool enabled);

// The window (form) that contains the control; nullptr for nullptr.
QWidget* FormByControl(QWidget* control);

// Docks `panel` at the bottom of `mainArea`'s place: a vertical splitter (shadow-coloured
// handle, live resizing) over a bold caption and the panel. The splitter takes the main area's
// place in its layout and is returned.
QSplitter* InitializeCisDockPanel(QWidget* mainArea, QWidget* panel, const QString& caption);

} // namespace kvoro
