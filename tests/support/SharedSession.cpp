/*
 * start first ends any earlier pair of workstations and prepares a fresh database. It then logs
 * the main window in with recorded dialogs and attaches a second FbDatabase with the same
 * parameters. Each failure returns false and, when error is given, fills it with the reason.
 * addAccessRows and startAsRowSays let one test run once per access.
 */
#include "tests/support/SharedSession.h"

#include <QTest>

namespace kvoro::test {

void SharedSession::addAccessRows()
{
    QTest::addColumn<bool>("server");
    QTest::newRow("embedded") << false;
    QTest::newRow("server") << true;
}

bool SharedSession::startAsRowSays(QString* error)
{
    // Reads the "server" column of the global data row that addAccessRows added.
    QFETCH_GLOBAL(bool, server);
    return start(server ? SharedDatabase::Access::Server : SharedDatabase::Access::Embedded, error);
}

bool SharedSession::start(SharedDatabase::Access access, QString* error)
{
    // The old attachments are released before a new database is prepared and attached.
    end();
    if (!m_shared.prepare(access, error))
        return false;
    LoginValues login;
    login.password = m_shared.password();
    login.databasePath = m_shared.connectionString();
    m_session = std::make_unique<MainWindowSession>(MainWindowSession::Dialogs::Recorded, login);
    if (!m_session->isConnected()) {
        if (error)
            *error = m_session->error();
        return false;
    }
    m_other = std::make_unique<FbDatabase>();
    try {
        // A failed second attachment is reported through error; the first stays logged in until
        // end.
        m_other->connect(m_shared.params());
    } catch (const FbError& e) {
        if (error)
            *error = e.text();
        return false;
    }
    return true;
}

void SharedSession::end()
{
    // The main window session goes first, then the plain attachment.
    m_session.reset();
    m_other.reset();
}

} // namespace kvoro::test
