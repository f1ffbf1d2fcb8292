/*
 * Switches groups of widgets, actions and menu entries together, skipping null pointers in every
 * list. Disabled non-editable combo boxes get their parent's window colour. Menus are walked
 * recursively through their sub-menus. InitializeCisDockPanel wraps a main area and a captioned
 * panel in a vertical splitter that takes the main area's place in its parent's layout.
 */
#include "framework/routines/Controls.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>

namespace kvoro {

void NastavEnable(const QList<QWidget*>& controls, bool enabled)
{
    for (QWidget* control : controls) {
        if (!control)
            continue;
        control->setEnabled(enabled);
        // Only non-editable combos are recoloured: the disabled Base and Button colours become the
        // parent's window colour, or the combo's own window colour when it has no parent.
        if (auto* combo = qobject_cast<QComboBox*>(control); combo && !combo->isEditable()) {
            QPalette palette = combo->palette();
            const QColor colour =
                combo->parentWidget() ? combo->parentWidget()->palette().color(QPalette::Window) : palette.color(QPalette::Window);
            palette.setColor(QPalette::Disabled, QPalette::Base, colour);
            palette.setColor(QPalette::Disabled, QPalette::Button, colour);
            combo->setPalette(palette);
        }
    }
}

void NastavVisible(const QList<QWidget*>& controls, bool visible)
{
    for (QWidget* control : controls)
        if (control)
            control->setVisible(visible);
}

void NastavEnableActions(const QList<QAction*>& actions, bool enabled)
{
    for (QAction* action : actions)
        if (action)
            action->setEnabled(enabled);
}

void NastavEnableItems(const QList<QAction*>& items, bool enabled)
{
    NastavEnableActions(items, enabled);
}

void NastavEnableSubItems(QMenu* menu, bool enabled)
{
    if (!menu)
        return;
    // Recursion ends through the null check above, because action->menu() is nullptr for a plain
    // action.
    for (QAction* action : menu->actions()) {
        action->setEnabled(enabled);
        NastavEnableSubItems(action->menu(), enabled);
    }
}

QWidget* FormByControl(QWidget* control)
{
    return control ? control->window() : nullptr;
}

QSplitter* InitializeCisDockPanel(QWidget* mainArea, QWidget* panel, const QString& caption)
{
    // mainArea must not be null; its parent may be null, and then the splitter is created without
    // a parent and no layout is changed.
    QWidget* host = mainArea->parentWidget();
    auto* splitter = new QSplitter(Qt::Vertical, host);
    splitter->setOpaqueResize(true);
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(4);
    splitter->setStyleSheet(QStringLiteral("QSplitter::handle { background: palette(shadow); }"));
    // replaceWidget returns the layout item that held mainArea; deleting it frees only the item,
    // not the widget. When mainArea is not in that layout it returns nullptr, and delete does
    // nothing.
    if (host && host->layout())
        delete host->layout()->replaceWidget(mainArea, splitter);

    auto* dock = new QWidget(splitter);
    dock->setObjectName(panel->objectName() + QStringLiteral("Dock"));
    auto* layout = new QVBoxLayout(dock);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* label = new QLabel(caption, dock);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    layout->addWidget(label);
    layout->addWidget(panel);

    // addWidget reparents mainArea into the splitter, above the dock.
    splitter->addWidget(mainArea);
    splitter->addWidget(dock);
    // Extra height goes to the main area, while the dock keeps its size hint.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    return splitter;
}

} // namespace kvoro
