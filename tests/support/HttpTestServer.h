#pragma once

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QTcpServer>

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

    QString address(const QString& path) const;
};

} // namespace kvoro::test
