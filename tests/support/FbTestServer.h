#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace kvoro::test {

// A Firebird server of the test's own on loopback: its own root folder (configuration, a copy
// of the security database with a known SYSDBA password, lock files), a free port, started and
// stopped by the test. Databases it serves live in its folder.
class FbTestServer
{
public:
    FbTestServer();
    ~FbTestServer();

    // False (with errorString) when the server could not be prepared or did not start listening.
    // A stopped or killed server starts again on the same folder and port.
    bool start();
    void stop();
    // Ends the server abruptly, as a crash or a lost network would.
    void kill();
    bool isRunning() const;
    QString errorString() const { return m_error; }

    int port() const { return m_port; }
    QString password() const { return QStringLiteral("kvoro-test"); }
    QString folder() const { return m_root.path(); }
    // "127.0.0.1/<port>:<file in the server's folder>"
    QString connectionString(const QString& fileName) const;
    QString filePath(const QString& fileName) const;

private:
    bool prepare();

    QTemporaryDir m_root;
    QProcess m_process;
    int m_port = 0;
    bool m_prepared = false;
    QString m_error;
};

} // namespace kvoro::test
