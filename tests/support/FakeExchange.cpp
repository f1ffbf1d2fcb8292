/*
 * Serves a line-based manager protocol on loopback. Each connection gets a greeting. Client bytes
 * are buffered per socket and split at blank lines into actions made of Key: Value lines. Each
 * parsed action is recorded and answered, and sockets that have not passed Login get only
 * Permission denied. Replies and events share one writer that ends each block with a blank line.
 * Tests inspect the recorded actions, bytes and counters, or wait on them with QTest::qWaitFor,
 * which spins the event loop so socket signals keep arriving.
 */
#include "tests/support/FakeExchange.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace kvoro::test {

FakeExchange::FakeExchange() : m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &FakeExchange::onNewConnection);
}

FakeExchange::~FakeExchange() = default;

bool FakeExchange::listen(int port)
{
    // Binds to loopback only; with port 0 the system picks one, which port() reports afterwards.
    return m_server->listen(QHostAddress::LocalHost, quint16(port));
}

void FakeExchange::close()
{
    m_server->close();
    for (const QPointer<QTcpSocket>& socket : std::as_const(m_loggedIn)) {
        if (socket)
            socket->abort();
    }
    // Dropping the list means reconnecting clients must log in again.
    m_loggedIn.clear();
    // Accepted sockets are children of the server, so this also reaches clients that never logged
    // in.
    for (QTcpSocket* socket : m_server->findChildren<QTcpSocket*>())
        socket->abort();
}

int FakeExchange::port() const
{
    return m_server->serverPort();
}

void FakeExchange::onNewConnection()
{
    // Drains every pending connection, since one signal can stand for several.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        ++m_connections;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        // A disconnected socket deletes itself, and its QPointer entries in m_loggedIn turn null,
        // which close and sendEvent skip.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        if (!silent)
            socket->write("Kvoro Test Exchange Manager Interface 1.0\r\n");
    }
}

void FakeExchange::onReadyRead(QTcpSocket* socket)
{
    const QByteArray bytes = socket->readAll();
    // Bytes are kept even in silent mode, so a test can see what a client sent to a mute server.
    m_received += bytes;
    if (silent)
        return;
    QByteArray& buffer = m_buffers[socket];
    buffer += bytes;
    qsizetype end;
    // Example: a buffer holding "Action: Ping\r\nActionID: 7\r\n\r\nAct" yields one block, and
    // "Act" waits for the next read.
    while ((end = buffer.indexOf("\r\n\r\n")) >= 0) {
        const QString block = QString::fromUtf8(buffer.left(end));
        buffer.remove(0, end + 4);
        Action action;
        for (const QString& line : block.split(QStringLiteral("\r\n"))) {
            const qsizetype colon = line.indexOf(QLatin1Char(':'));
            // Lines with no colon, or starting with one, are skipped; values are trimmed and keys
            // are not. A repeated key keeps its last value.
            if (colon <= 0)
                continue;
            const QString key = line.left(colon);
            const QString value = line.mid(colon + 1).trimmed();
            if (key == QLatin1String("Action"))
                action.name = value;
            else
                action.fields.insert(key, value);
        }
        m_actions.append(action);
        answer(socket, action);
    }
}

void FakeExchange::answer(QTcpSocket* socket, const Action& action)
{
    // A missing ActionID gives an empty one, echoed back as is.
    const QString id = action.value(QStringLiteral("ActionID"));
    const auto response = [&](bool ok, const QString& message) {
        write(socket, {{QStringLiteral("Response"), ok ? QStringLiteral("Success") : QStringLiteral("Error")},
                       {QStringLiteral("ActionID"), id},
                       {QStringLiteral("Message"), message}});
    };
    if (action.name == QLatin1String("Login")) {
        const bool ok = action.value(QStringLiteral("Username")) == user && action.value(QStringLiteral("Secret")) == secret;
        response(ok, ok ? QStringLiteral("Authentication accepted") : QStringLiteral("Authentication failed"));
        // Each accepted Login counts and appends the socket, even a repeat on the same socket.
        if (ok) {
            ++m_logins;
            m_loggedIn.append(socket);
        }
    } else if (!m_loggedIn.contains(socket)) {
        response(false, QStringLiteral("Permission denied"));
    } else if (action.name == QLatin1String("DeviceStateList")) {
        response(true, QStringLiteral("Device State Changes will follow"));
        // Example: with the two default lines the client gets Success, two DeviceStateChange
        // events, then ListItems: 2.
        for (const QString& line : std::as_const(lines))
            write(socket, {{QStringLiteral("Event"), QStringLiteral("DeviceStateChange")},
                           {QStringLiteral("ActionID"), id},
                           {QStringLiteral("Device"), line},
                           {QStringLiteral("State"), QStringLiteral("NOT_INUSE")}});
        write(socket, {{QStringLiteral("Event"), QStringLiteral("DeviceStateListComplete")},
                       {QStringLiteral("ActionID"), id},
                       {QStringLiteral("ListItems"), QString::number(lines.size())}});
    } else if (action.name == QLatin1String("Ping")) {
        // Ping gets Ping: Pong instead of a Message field.
        write(socket, {{QStringLiteral("Response"), QStringLiteral("Success")},
                       {QStringLiteral("ActionID"), id},
                       {QStringLiteral("Ping"), QStringLiteral("Pong")}});
    } else if (action.name == QLatin1String("Originate")) {
        response(true, QStringLiteral("Originate successfully queued"));
        // With no scripted reason the event reports Success with Reason 4; otherwise Failure with
        // that reason.
        const bool fails = !originateReason.isEmpty();
        write(socket, {{QStringLiteral("Event"), QStringLiteral("OriginateResponse")},
                       {QStringLiteral("ActionID"), id},
                       {QStringLiteral("Response"), fails ? QStringLiteral("Failure") : QStringLiteral("Success")},
                       {QStringLiteral("Channel"), action.value(QStringLiteral("Channel"))},
                       {QStringLiteral("Reason"), fails ? originateReason : QStringLiteral("4")}});
    } else {
        response(false, QStringLiteral("Invalid/unknown command"));
    }
}

void FakeExchange::write(QTcpSocket* socket, const Fields& fields)
{
    QByteArray out;
    for (const auto& [key, value] : fields)
        out += key.toUtf8() + ": " + value.toUtf8() + "\r\n";
    // The trailing blank line ends the block, matching the reader's split at \r\n\r\n.
    socket->write(out + "\r\n");
}

void FakeExchange::sendEvent(const Fields& fields)
{
    for (const QPointer<QTcpSocket>& socket : std::as_const(m_loggedIn)) {
        if (socket)
            write(socket, fields);
    }
}

QList<FakeExchange::Action> FakeExchange::actions(const QString& name) const
{
    QList<Action> out;
    for (const Action& a : m_actions) {
        if (a.name == name)
            out.append(a);
    }
    return out;
}

bool FakeExchange::waitForActions(const QString& name, int count, int timeoutMs)
{
    // Filters all actions again on each poll, while the event loop lets new ones arrive in
    // between.
    return QTest::qWaitFor([&] { return actions(name).size() >= count; }, timeoutMs);
}

bool FakeExchange::waitForLogins(int count, int timeoutMs)
{
    return QTest::qWaitFor([&] { return m_logins >= count; }, timeoutMs);
}

} // namespace kvoro::test
