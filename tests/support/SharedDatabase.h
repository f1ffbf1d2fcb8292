#pragma once

#include "framework/db/FbClient.h"
#include "tests/support/FbTestServer.h"

#include <QTemporaryDir>

#include <memory>

namespace kvoro::test {

// One database that several workstations use: two attachments of the embedded engine in this
// process, or connections over TCP to a server of the test's own on loopback.
class SharedDatabase
{
public:
    enum class Access { Embedded, Server };

    // A fresh database restored from the shipped backup for the access; false with the reason.
    // The server is started on the first use and kept for the rest of the test.
    bool prepare(Access access, QString* error = nullptr);
    Access access() const { return m_access; }
    // What a user types at login: a local path or "127.0.0.1/port:path".
    QString connectionString() const;
    QString password() const;
    FbConnectParams params() const;

private:
    Access m_access = Access::Embedded;
    QTemporaryDir m_dir;
    std::unique_ptr<FbTestServer> m_server;
    int m_generation = 0;
    QString m_file;
};

} // namespace kvoro::test
