/*
 * Runs a private Firebird server process from a temporary root folder. The first start prepares
 * that folder once. It copies the message file, plugin and charset configuration and the system
 * security database, links the plugins and picks a free port. It then writes firebird.conf and
 * databases.conf and sets the SYSDBA password through isql. start then launches the server with
 * FIREBIRD and FIREBIRD_LOCK pointing into the folder and polls the port until it accepts. stop
 * terminates the process and falls back to kill; the destructor calls stop.
 */
#include "tests/support/FbTestServer.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace kvoro::test {

namespace {

const QString kFirebirdRoot = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");
const QString kServerBinary = QStringLiteral("/usr/sbin/firebird");
const QString kSystemSecurity = QStringLiteral("/var/lib/firebird/3.0/system/security3.fdb");

int freePort()
{
    QTcpServer probe;
    // With port 0 the system picks a free port; the probe releases it on return so the server can
    // bind it.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // A short write counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QProcessEnvironment serverEnvironment(const QDir& root)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points both the server and isql at the private root and lock folder.
    environment.insert(QStringLiteral("FIREBIRD"), root.path());
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), root.filePath(QStringLiteral("lock")));
    return environment;
}

} // namespace

FbTestServer::FbTestServer() = default;

FbTestServer::~FbTestServer()
{
    stop();
}

QString FbTestServer::filePath(const QString& fileName) const
{
    return m_root.filePath(fileName);
}

QString FbTestServer::connectionString(const QString& fileName) const
{
    return QStringLiteral("127.0.0.1/%1:%2").arg(m_port).arg(filePath(fileName));
}

bool FbTestServer::isRunning() const
{
    return m_process.state() == QProcess::Running;
}

bool FbTestServer::start()
{
    if (isRunning())
        return true;
    // Preparation runs once; a restart reuses the same folder and port.
    if (!m_prepared && !prepare())
        return false;
    const QDir root(m_root.path());
    m_process.setProcessEnvironment(serverEnvironment(root));
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(kServerBinary, {});
    // A started process need not be listening yet, hence the polling below.
    if (!m_process.waitForStarted(10000)) {
        m_error = m_process.errorString();
        return false;
    }
    // At most 100 rounds of a 200 ms connect plus a 100 ms sleep, about 30 s. A process that has
    // exited ends the wait early.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(m_port));
        if (socket.waitForConnected(200))
            return true;
        if (m_process.state() != QProcess::Running)
            break;
        QThread::msleep(100);
    }
    // With merged channels, the server's own output becomes the error text.
    m_error = QStringLiteral("the server did not start listening: ") + QString::fromLocal8Bit(m_process.readAll());
    return false;
}

bool FbTestServer::prepare()
{
    if (!m_root.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    const QDir root(m_root.path());
    root.mkpath(QStringLiteral("intl"));
    root.mkpath(QStringLiteral("plugins"));
    root.mkpath(QStringLiteral("lock"));
    // The server finds everything below its root; the character sets must be real files there.
    bool ok = QFile::copy(kFirebirdRoot + QStringLiteral("/firebird.msg"), root.filePath(QStringLiteral("firebird.msg")))
              && QFile::copy(QStringLiteral("/etc/firebird/3.0/plugins.conf"), root.filePath(QStringLiteral("plugins.conf")))
              && QFile::copy(kFirebirdRoot + QStringLiteral("/intl/libfbintl.so"), root.filePath(QStringLiteral("intl/libfbintl.so")))
              && QFile::copy(QStringLiteral("/etc/firebird/3.0/fbintl.conf"), root.filePath(QStringLiteral("intl/fbintl.conf")))
              && QFile::copy(kSystemSecurity, root.filePath(QStringLiteral("security3.fdb")));
    // Plugins are symlinked; once ok is false, the remaining links are skipped by short-circuit.
    for (const QString& plugin : QDir(kFirebirdRoot + QStringLiteral("/plugins")).entryList(QDir::Files))
        ok = ok && QFile::link(kFirebirdRoot + QStringLiteral("/plugins/") + plugin, root.filePath(QStringLiteral("plugins/") + plugin));
    // The server writes users into this copy, so its owner gets read and write.
    QFile::setPermissions(root.filePath(QStringLiteral("security3.fdb")), QFile::ReadOwner | QFile::WriteOwner);
    // The port is fixed here and written into firebird.conf, which is why later starts listen on
    // the same one.
    m_port = freePort();
    const QString security = root.filePath(QStringLiteral("security3.fdb"));
    ok = ok
         && writeFile(root.filePath(QStringLiteral("firebird.conf")),
                      QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\nSecurityDatabase = %2\n"
                                     "AuthServer = Srp\nUserManager = Srp\nServerMode = Super\n")
                          .arg(m_port)
                          .arg(security)
                          .toUtf8());
    ok = ok && writeFile(root.filePath(QStringLiteral("databases.conf")), QStringLiteral("security.db = %1\n").arg(security).toUtf8());
    if (!ok) {
        m_error = QStringLiteral("cannot prepare the server folder");
        return false;
    }
    // The administrator's password of this server, set through its own security database.
    QProcess isql;
    isql.setProcessEnvironment(serverEnvironment(root));
    // isql opens the copied security database directly, under the private environment, before any
    // server runs.
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), security});
    isql.write(QStringLiteral("create or alter user SYSDBA password '%1' using plugin Srp;\ncommit;\n").arg(password()).toUtf8());
    isql.closeWriteChannel();
    // Allows 60 s; a timeout or a nonzero exit reports isql's standard error.
    if (!isql.waitForFinished(60000) || isql.exitCode() != 0) {
        m_error = QString::fromLocal8Bit(isql.readAllStandardError());
        return false;
    }
    m_prepared = true;
    return true;
}

void FbTestServer::stop()
{
    // Returns at once when nothing runs, so a second call or the destructor after kill does
    // nothing.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // The process is asked to end first and is killed only if it has not exited after 10 s.
    if (!m_process.waitForFinished(10000))
        kill();
}

void FbTestServer::kill()
{
    m_process.kill();
    m_process.waitForFinished(10000);
}

} // namespace kvoro::test
