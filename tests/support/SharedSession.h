#pragma once

#include "framework/db/FbClient.h"
#include "tests/support/MainWindowSession.h"
#include "tests/support/SharedDatabase.h"

#include <memory>

namespace kvoro::test {

// Two workstations on one fresh database: the client's main window logged in (A) and a plain
// attachment of another workstation (B), as two embedded attachments or as two connections to a
// server of the test's own on loopback.
class SharedSession
{
public:
    SharedSession() = default;
    Q_DISABLE_COPY_MOVE(SharedSession)

    // A fresh database for the access, logged in from both; false with the reason.
    [[nodiscard]] bool start(SharedDatabase::Access access, QString* error);

    // A test run on two embedded attachments and again over a server: the rows of its global
    // data ("server"), and the start its current row asks for.
    static void addAccessRows();
    [[nodiscard]] bool startAsRowSays(QString* error);
    // Ends both workstations; the database stays with the shared database for the next start.
    void end();

    MainWindowSession& session() const { return *m_session; }
    TestDialogs* dialogs() const { return m_session->dialogs(); }
    FbDatabase& other() const { return *m_other; }
    const SharedDatabase& shared() const { return m_shared; }

private:
    SharedDatabase m_shared;
    std::unique_ptr<MainWindowSession> m_session;
    std::unique_ptr<FbDatabase> m_other;
};

} // namespace kvoro::test
