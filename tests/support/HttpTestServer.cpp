/*
 * Runs the test server. Each accepted socket buffers its bytes in a dynamic property until a whole
 * request has arrived, records the request line, answers once through respond or from files, and
 * disconnects. A silent server only counts connections and keeps them open.
 */
#include "tests/support/HttpTestServer.h"

#include <QTcpSocket>

namespace kvoro::test {

HttpTestServer::HttpTestServer(bool silent)
{
    connect(this, &QTcpServer::newConnection, this, [this, silent] {
        // Drains every pending connection, since one newConnection signal may stand for several.
        while (QTcpSocket* socket = nextPendingConnection()) {
            // Counted before the silent check, so a silent server still reports each attempt.
            ++connections;
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            if (silent)
                continue;
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // Bytes arrive in pieces; the socket's own property keeps what came so far between
                // readyRead calls.
                const QByteArray received = socket->property("received").toByteArray() + socket->readAll();
                socket->setProperty("received", received);
                const qsizetype headerEnd = received.indexOf("\r\n\r\n");
                if (headerEnd < 0)
                    return;
                // A request with a body (a POST) is answered once the whole body is in.
                qsizetype length = 0;
                // Header names are matched case-insensitively; without a Content-Length the body
                // length stays 0.
                for (const QByteArray& header : received.left(headerEnd).split('\n')) {
                    if (header.trimmed().toLower().startsWith("content-length:"))
                        length = header.mid(header.indexOf(':') + 1).trimmed().toLongLong();
                }
                // Waits for the full body: with the headers ending at offset 100 and
                // Content-Length 20, it needs 124 bytes.
                if (received.size() < headerEnd + 4 + length)
                    return;
                // Cleared before answering, so a later request on the same socket starts from an
                // empty buffer.
                socket->setProperty("received", QByteArray());
                const QByteArray line = received.left(received.indexOf("\r\n"));
                requests << QString::fromLatin1(line);
                if (respond) {
                    socket->write(respond(line, received.mid(headerEnd + 4, length)));
                    socket->disconnectFromHost();
                    return;
                }
                // The target is the second word of the request line; matching by suffix also fits
                // an absolute URL sent as to a proxy.
                const QByteArray target = line.split(' ').value(1);
                const QByteArray* body = nullptr;
                // If several keys match, the one the hash visits last wins.
                for (auto it = files.cbegin(); it != files.cend(); ++it) {
                    if (target.endsWith(it.key()))
                        body = &it.value();
                }
                const QByteArray content = body ? *body : QByteArray("nenalezeno");
                socket->write((body ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") + QByteArray("Content-Length: ")
                              + QByteArray::number(content.size()) + "\r\nConnection: close\r\n\r\n" + content);
                socket->disconnectFromHost();
            });
        }
    });
    // Listens on loopback at a port the system picks; address() reads it back through serverPort.
    listen(QHostAddress::LocalHost);
}

QString HttpTestServer::address(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
}

} // namespace kvoro::test
