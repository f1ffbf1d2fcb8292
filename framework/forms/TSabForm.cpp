/*
 * Base top-level window of the forms. The constructor registers the window with MessageBus for its
 * handle and adds the Close action on Esc and the code-list action. The first show restores the
 * saved placement, joins the host's list of running windows, sends HOTKEYS_ACTIVATE to the window
 * itself and runs FirstShow, and closing saves the placement again. Broadcasts arrive as
 * KvoroMessageEvent and go to the virtual handleMessage. When no FormHost exists, placement, the
 * running-window list and host options are skipped.
 */
#include "framework/forms/TSabForm.h"

#include "framework/core/DialogService.h"
#include "framework/core/FormRegistry.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/HotKeys.h"
#include "framework/grid/DataGrid.h"
#include "framework/settings/UserSettings.h"
#include "framework/settings/WindowPlacement.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace kvoro {

TSabForm::TSabForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // A closed form is destroyed, so the destructor's unregistering runs on every close.
    setAttribute(Qt::WA_DeleteOnClose);
    m_handle = MessageBus::registerWindow(this);

    m_actionClose = new QAction(QStringLiteral("Zavřít"), this);
    m_actionClose->setObjectName(QStringLiteral("ActionClose"));
    m_actionClose->setToolTip(QStringLiteral("Zavřít okno"));
    connect(m_actionClose, &QAction::triggered, this, &TSabForm::escapePressed);
    addAction(m_actionClose);

    m_actionCiselnik = new QAction(QStringLiteral("Číselník"), this);
    m_actionCiselnik->setObjectName(QStringLiteral("ActionCiselnik"));
    // Bound to the window, so each open form has its own binding of the same hot key, and only the
    // focused window reacts.
    m_actionCiselnik->setShortcutContext(Qt::WindowShortcut);
    connect(m_actionCiselnik, &QAction::triggered, this, &TSabForm::openCodeListOfFocus);
    addAction(m_actionCiselnik);
}

void TSabForm::makeToolWindowUnlessListed()
{
    // "Zobrazovat spuštěná okna na hlavním panelu": a window of its own in the taskbar, or a
    // tool window of the program (which taskbars leave out) reached through "Spuštěná okna".
    // Lists keep their own window either way: tool windows lose minimise and maximise.
    // Qt::Tool includes Qt::Window: switching it off alone would leave a child widget.
    FormHost* host = FormHost::instance();
    const bool listed = host && host->option(QStringLiteral("ItemZobrazovatNaPanelu"));
    // setWindowFlags hides the widget in Qt, so this belongs before the window is shown.
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | (listed ? Qt::Window : Qt::Tool));
}

TSabForm::~TSabForm()
{
    MessageBus::unregisterWindow(this);
    // The window closes only in QWidget's destructor, when the subclasses' members are gone; the
    // focus leaving a box then (editingFinished) must not reach a handler of this window.
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
}

bool TSabForm::requireConnectedDatabase(FbDatabase* database)
{
    FormHost* host = FormHost::instance();
    // A missing host does not block opening; only a null or disconnected database does.
    if (database && database->isConnected() && (!host || host->isConnected()))
        return true;
    DialogService::instance().warning(QStringLiteral("Databáze není připojena"));
    RozeslatZpravu(DATABASE_NOT_CONNECT);
    return false;
}

void TSabForm::HotKeysActivate()
{
    FormHost* host = FormHost::instance();
    applyHotKey(m_actionCiselnik, host ? host->globalIni() : nullptr, HotKey::Ciselnik);
}

void TSabForm::handleMessage(int message, qint64, qint64)
{
    // Only HOTKEYS_ACTIVATE is handled here; an override of handleMessage keeps the hot-key
    // refresh only if it passes that message on.
    if (message == HOTKEYS_ACTIVATE)
        HotKeysActivate();
}

void TSabForm::escapePressed()
{
    close();
}

bool TSabForm::event(QEvent* event)
{
    // Returning true marks the program's message as consumed, so QWidget never sees this event
    // type.
    if (event->type() == KvoroMessageEvent::eventType()) {
        const auto* m = static_cast<KvoroMessageEvent*>(event);
        handleMessage(m->message(), m->wParam(), m->lParam());
        return true;
    }
    return QWidget::event(event);
}

void TSabForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // showEvent runs again after every hide and show; this guard keeps the setup below to the
    // first one.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    FormHost* host = FormHost::instance();
    if (host) {
        m_placementRestored = loadWindowPlacement(host->userSettings(), *this, formClassName(this));
        // A window that comes up minimised is brought back to normal size, so that the first show
        // is visible.
        if (isMinimized())
            showNormal();
        // Only real windows join the running-window list; a form embedded as a child of another
        // widget does not.
        if (!parentWidget() || isWindow())
            host->addRunningWindow(this);
    }
    // Going through the message path means that both handleMessage overrides and HotKeysActivate
    // overrides see the first activation.
    PoslatZpravu(this, HOTKEYS_ACTIVATE);
    if (!FirstShow())
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TSabForm::closeEvent(QCloseEvent* event)
{
    FormHost* host = FormHost::instance();
    // Only top-level windows store their placement; the host's ItemUzivNastaveniOken option is
    // passed on with it.
    if (host && isWindow())
        saveWindowPlacement(host->userSettings(), *this, host->option(QStringLiteral("ItemUzivNastaveniOken")), formClassName(this));
    QWidget::closeEvent(event);
}

void TSabForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Minimising any form broadcasts BACKGROUND_TO_BACK to the other windows.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        RozeslatZpravu(BACKGROUND_TO_BACK);
}

void TSabForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        escapePressed();
        return;
    }
    // Enter moves on like Tab in plain edit boxes; buttons, grids and text areas keep it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        QWidget* focus = focusWidget();
        const bool keepsEnter = qobject_cast<QAbstractButton*>(focus) || qobject_cast<QAbstractItemView*>(focus)
                                || qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QTextEdit*>(focus)
                                || qobject_cast<QKeySequenceEdit*>(focus);
        // With no focus widget, or one that keeps Enter, the key goes to the base handler.
        if (focus && !keepsEnter) {
            focusNextChild();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void TSabForm::openCodeListOfFocus()
{
    try {
        // Walks from the focused widget up to the form, without the form itself; the nearest
        // ancestor that names a button or is a DataGrid wins, and if there is none the hot key
        // does nothing.
        for (QWidget* w = focusWidget(); w && w != this; w = w->parentWidget()) {
            if (auto* button = qobject_cast<QAbstractButton*>(w->property(kCodeListButtonProperty).value<QObject*>())) {
                button->click();
                return;
            }
            if (auto* grid = qobject_cast<DataGrid*>(w)) {
                grid->triggerCellButton();
                return;
            }
        }
    } catch (const std::exception& e) {
        // Errors thrown by the click or the grid are reported here instead of escaping into Qt's
        // event loop.
        Chyba(QStringLiteral("Chyba při aktivaci číselníku"), errorText(e));
    }
}

} // namespace kvoro
