#pragma once

#include "telephony/TelephonyService.h"
#include "telephony/TelephonySettings.h"

#include <QHash>
#include <QSet>
#include <QTimer>

class QTcpSocket;

namespace kvoro {

// The firm's telephone exchange over its manager interface: a TCP connection, a greeting line,
// then messages of "Key: Value" lines ending CR LF, each closed by a blank line. Every action
// carries an ActionID and is answered "Response: Success|Error".
//
// Nothing here blocks or asks the user: an exchange that is missing, silent or refuses the login
// is tried again after 5, 10 … 60 s, and only a call the user places learns why it cannot go.
class ExchangeTelephony : public TelephonyService
{
    Q_OBJECT
public:
    explicit ExchangeTelephony(const TelephonySettings& settings, QObject* parent = nullptr);
    ~ExchangeTelephony() override;

    // Connects; every later failure reconnects by itself until stop().
    void start();
    void stop();

    QStringList lineNames() const override { return m_lines; }
    void openLine(int index, const QString& name) override;
    void closeLine() override;
    QString currentLine() const override { return m_line; }
    bool isReady() const override { return m_state == State::Ready; }
    bool makeCall(const QString& number, QString* error) override;

    // Why the exchange cannot be used at the moment; empty while it is ready.
    QString lastError() const { return m_lastError; }

    // The keep-alive period and the step of the reconnect delay (30 s and 5 s).
    void setIntervals(int pingMs, int reconnectStepMs);
    static int reconnectDelay(int attempt, int stepMs);

    // What the exchange calls a failed call's reason code, in Czech.
    static QString reasonText(const QString& reason);

private:
    enum class State { Idle, Connecting, Greeting, LoggingIn, Ready };
    using Message = QHash<QString, QString>; // keys in lower case

    void onReadyRead();
    void dropWhenGarbled();
    void onDisconnected();
    void handle(const Message& message);
    void handleEvent(const Message& message);
    // Sends an action; false when a value would break the message apart.
    bool send(const QString& action, const QList<QPair<QString, QString>>& fields, const QString& kind, QString* actionId = nullptr);
    void dropConnection(const QString& why);
    void scheduleReconnect();
    void keepAlive();
    void resolveLine();

    TelephonySettings m_settings;
    QTcpSocket* m_socket;
    QTimer m_pingTimer;
    QTimer m_reconnectTimer;
    State m_state = State::Idle;
    bool m_running = false;
    bool m_dropping = false;
    int m_attempt = 0;
    int m_pingMs = 30000;
    int m_reconnectStepMs = 5000;
    bool m_pingOutstanding = false;
    QByteArray m_buffer;
    quint64 m_nextActionId = 0;
    QHash<QString, QString> m_pendingActions; // ActionID → action
    QSet<QString> m_pendingCalls; // ActionIDs of originates still waiting for their outcome
    QStringList m_lines;
    QStringList m_listing; // lines of a DeviceStateList still being received
    int m_wantedIndex = -1;
    QString m_wantedName;
    QString m_line;
    QSet<QString> m_activeChannels;
    QString m_lastError;
};

} // namespace kvoro
