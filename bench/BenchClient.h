#pragma once

#include "app/AppForms.h"
#include "app/TDMMain.h"
#include "app/TaMainForm.h"
#include "bench/BenchSupport.h"
#include "tests/support/TestSupport.h"

namespace kvoro::bench {

// The client as the benchmarks of windows start from it: every window registered, dialogs
// answered by the test service, logged in as SYSDBA on a fresh embedded database of this build.
// Create it after the QApplication.
class LoggedInClient
{
public:
    LoggedInClient()
    {
        m_main.setStartUpLogin(false);
        LoginValues values;
        values.user = QStringLiteral("SYSDBA");
        values.databasePath = m_path;
        QString error;
        m_loggedIn = m_main.connectWith(values, &error);
        if (!m_loggedIn)
            out() << "login failed: " << error << Qt::endl;
    }
    Q_DISABLE_COPY_MOVE(LoggedInClient)

    bool loggedIn() const { return m_loggedIn; }
    TaMainForm& main() { return m_main; }
    FbDatabase& database() { return *m_main.dataModule().database(); }
    const test::TestProgramFolder& folder() const { return m_folder; }
    test::TestDialogs& dialogs() { return m_dialogs; }

private:
    static bool registerForms()
    {
        registerApplicationForms(); // before the main window builds its menu from them
        return true;
    }

    bool m_registered = registerForms();
    test::TestProgramFolder m_folder;
    test::TestDialogs m_dialogs;
    QString m_path = test::freshDatabase(m_folder.path());
    TaMainForm m_main;
    bool m_loggedIn = false;
};

} // namespace kvoro::bench
