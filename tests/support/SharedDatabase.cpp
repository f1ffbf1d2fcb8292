/*
 * Each prepare makes a new database file copied from the restored template. For embedded access it
 * goes in the object's temporary folder; otherwise it goes in the test server's folder, and that
 * server is started lazily and then reused. connectionString, password and params read the access
 * and file name that prepare set, so they mean something only after prepare has succeeded.
 */
#include "tests/support/SharedDatabase.h"

#include "tests/support/TestSupport.h"

#include <QFile>

namespace kvoro::test {

bool SharedDatabase::prepare(Access access, QString* error)
{
    m_access = access;
    // A new file each time: the server may still hold the previous one for a moment.
    m_file = QStringLiteral("shared%1.fdb").arg(++m_generation);
    if (access == Access::Embedded) {
        freshDatabase(m_dir.path(), m_file);
        return true;
    }
    // The server is created only once and survives later prepares, including embedded ones.
    if (!m_server)
        m_server = std::make_unique<FbTestServer>();
    // A server that is already running is reused; one that fails to start reports its error
    // string.
    if (!m_server->isRunning() && !m_server->start()) {
        if (error)
            *error = m_server->errorString();
        return false;
    }
    freshDatabase(m_server->folder(), m_file);
    return true;
}

QString SharedDatabase::connectionString() const
{
    // On the Server branch, m_server exists because prepare created it for that access.
    return m_access == Access::Server ? m_server->connectionString(m_file) : m_dir.filePath(m_file);
}

QString SharedDatabase::password() const
{
    return m_access == Access::Server ? m_server->password() : QString();
}

FbConnectParams SharedDatabase::params() const
{
    FbConnectParams p;
    p.database = connectionString();
    p.user = QStringLiteral("SYSDBA");
    // Empty for embedded access, where no password is used.
    p.password = password();
    return p;
}

} // namespace kvoro::test
