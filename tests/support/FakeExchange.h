#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

namespace kvoro::test {

// A telephone exchange's manager interface on 127.0.0.1, scripted by the test: it greets, checks
// the login, lists its lines, answers pings and originates, records every action it receives and
// sends the events the test asks for.
class FakeExchange : public QObject
{
    Q_OBJECT
public:
    using Fields = QList<QPair<QString, QString>>;
    // One action as received: its keys in order, values by key.
    struct Action
    {
        QString name;
        QHash<QString, QString> fields;
        QString value(const QString& key) const { return fields.value(key); }
    };

    FakeExchange();
    ~FakeExchange() override;

    // On a free port, or on `port` again after close().
    bool listen(int port = 0);
    void close();
    int port() const;

    // The script.
    QString user = QStringLiteral("kvoro");
    QString secret = QStringLiteral("tajne");
    QStringList lines = {QStringLiteral("SIP/101"), QStringLiteral("SIP/102")};
    bool silent = false; // accepts connections and never says a word
    QString originateReason; // empty: the call goes; else OriginateResponse Failure with this Reason

    // Sends an event to every logged-in client.
    void sendEvent(const Fields& fields);

    const QList<Action>& actions() const { return m_actions; }
    QList<Action> actions(const QString& name) const;
    // Waits until `count` actions of that name arrived; false after the timeout.
    bool waitForActions(const QString& name, int count, int timeoutMs = 5000);
    // Waits until a client logged in `count` times in all.
    bool waitForLogins(int count, int timeoutMs = 5000);
    int connections() const { return m_connections; }
    int logins() const { return m_logins; }
    // Everything clients sent, as bytes.
    const QByteArray& received() const { return m_received; }

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Action& action);
    static void write(QTcpSocket* socket, const Fields& fields);

    QTcpServer* m_server;
    QList<QPointer<QTcpSocket>> m_loggedIn;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<Action> m_actions;
    QByteArray m_received;
    int m_connections = 0;
    int m_logins = 0;
};

} // namespace kvoro::test
