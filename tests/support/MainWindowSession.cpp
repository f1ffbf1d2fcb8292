/*
 * Starts and tears down the whole client for a test. The constructor sets up the program folder
 * and, when asked, recorded dialogs before the main window, then logs in and keeps the result.
 * openFromMenu finds new windows by comparing the top-level widgets before and after it triggers
 * an action. settle pumps the event loop a fixed number of rounds between steps.
 */
#include "tests/support/MainWindowSession.h"

#include "app/TDMMain.h"
#include "app/TaMainForm.h"
#include "framework/forms/TSabForm.h"

#include <QAction>
#include <QApplication>
#include <QPointer>

namespace kvoro::test {

MainWindowSession::MainWindowSession(Dialogs dialogs, const LoginValues& login) : m_folder(std::make_unique<TestProgramFolder>())
{
    // Made before the main window, so dialogs are answered from the start.
    if (dialogs == Dialogs::Recorded)
        m_dialogs = std::make_unique<TestDialogs>();
    LoginValues values = login;
    if (values.user.isEmpty())
        values.user = QStringLiteral("SYSDBA");
    // Only when no database is named is a fresh one made inside the session's folder.
    if (values.databasePath.isEmpty())
        values.databasePath = freshDatabase(m_folder->path());
    m_main = std::make_unique<TaMainForm>();
    // Turns off the startup login, so connectWith below logs in with the given values.
    m_main->setStartUpLogin(false);
    m_main->show();
    m_connected = m_main->connectWith(values, &m_error);
    settle();
}

MainWindowSession::~MainWindowSession()
{
    // A window may close another (a list its filter): each is deleted only while it still exists.
    QList<QPointer<TSabForm>> forms;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* form = qobject_cast<TSabForm*>(w))
            forms.append(form);
    }
    // A QPointer turns null when an earlier delete already took its form, and deleting null does
    // nothing.
    for (const QPointer<TSabForm>& form : forms)
        delete form.data();
    // The main window, dialogs and folder are released in this order, the reverse of how they were
    // made.
    m_main.reset();
    m_dialogs.reset();
    m_folder.reset();
}

FbDatabase& MainWindowSession::database() const
{
    return *m_main->dataModule().database();
}

QWidgetList MainWindowSession::openFromMenu(const QString& actionName)
{
    // Windows closed before are gone for good, so that none of them counts as a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QWidgetList before = QApplication::topLevelWidgets();
    QWidgetList opened;
    QAction* action = m_main->menuAction(actionName);
    // An unknown action name yields an empty list and opens nothing.
    if (!action)
        return opened;
    action->trigger();
    settle(5);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!before.contains(w))
            opened.append(w);
    }
    return opened;
}

void MainWindowSession::settle(int rounds)
{
    for (int i = 0; i < rounds; ++i)
        QCoreApplication::processEvents();
}

} // namespace kvoro::test
