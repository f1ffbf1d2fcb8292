#pragma once

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QTcpServer>

#include <functional>

namespace kvoro::test {

// A tiny HTTP server on loopback: GET of a path ending in a key of `files` answers its body,
// anything else 404. It also answers requests in the absolute form a proxy receives. A silent
// server accepts connections and never answers, so that only a cancel ends a transfer.
class HttpTestServer : public QTcpServer
{
public:
    explicit HttpTestServer(bool silent = false);

    QHash<QByteArray, QByteArray> files; // path suffix → body
    QStringList requests; // request lines, in order
    int connections = 0;
    // When set, it answers every request instead of `files`: it gets the request line and the
    // request's body and returns the whole response as sent (status line, headers, body), which
    // may be cut short on purpose.
    std::function<QByteArray(const QByteArray& line, const QByteArray& body)> respond;

    QString address(const QString& path) const;
};

} // namespace kvoro::test
