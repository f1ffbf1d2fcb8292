#pragma once

#include "app/login/LoginValues.h"
#include "framework/forms/TSabCiselnik.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QWidgetList>

#include <memory>

namespace kvoro {
class TaMainForm;
}

namespace kvoro::test {

// The client as a user starts it: a program folder of its own, the main window shown and logged
// in as SYSDBA, by default into a fresh database restored from the shipped backup. Ending the
// session closes every business window still open, then the main window and the folder.
class MainWindowSession
{
public:
    enum class Dialogs {
        Recorded, // a TestDialogs answers and keeps what was shown
        Own, // the test installs a dialog service of its own
    };

    // `login` names another database (a path or a server connection string, with its password);
    // its user defaults to SYSDBA. isConnected() tells whether the login went through.
    explicit MainWindowSession(Dialogs dialogs = Dialogs::Recorded, const LoginValues& login = {});
    ~MainWindowSession();
    Q_DISABLE_COPY_MOVE(MainWindowSession)

    bool isConnected() const { return m_connected; }
    // The server's reason when the login failed.
    QString error() const { return m_error; }

    TaMainForm& mainForm() const { return *m_main; }
    FbDatabase& database() const;
    // Null with Dialogs::Own.
    TestDialogs* dialogs() const { return m_dialogs.get(); }
    TestProgramFolder& folder() const { return *m_folder; }

    // Triggers the main menu's entry and returns the top-level windows that it opened.
    QWidgetList openFromMenu(const QString& actionName);
    // The window of the class among them; null when none opened.
    template <typename Window>
    Window* openFromMenu(const QString& actionName)
    {
        for (QWidget* w : openFromMenu(actionName)) {
            if (auto* window = qobject_cast<Window*>(w))
                return window;
        }
        return nullptr;
    }

    // Lets the posted events of shown windows, broadcasts and queued re-reads run.
    static void settle(int rounds = 3);

private:
    std::unique_ptr<TestProgramFolder> m_folder;
    std::unique_ptr<TestDialogs> m_dialogs;
    std::unique_ptr<TaMainForm> m_main;
    bool m_connected = false;
    QString m_error;
};

// A list shown in browse mode, as its menu entry opens it.
template <typename List>
List* showList()
{
    auto* list = new List;
    list->TypFormulare = 1;
    list->show();
    MainWindowSession::settle();
    return list;
}

} // namespace kvoro::test
