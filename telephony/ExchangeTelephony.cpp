/*
 * ExchangeTelephony keeps a TCP session with a telephone exchange and uses it to dial out and
 * watch calls on one chosen line. The connection moves Connecting → Greeting → LoggingIn → Ready.
 * It goes back to Idle on any drop, and a rising back-off delay schedules the reconnect. Incoming
 * bytes are cut into blank-line-ended messages of "Key: value" lines with lower-cased keys.
 * Responses are matched to sent actions through ActionID in m_pendingActions; events update the
 * line list, the outcome of calls and the state of calls on the opened line. The ping timer
 * doubles as a watchdog for the whole handshake.
 */
#include "telephony/ExchangeTelephony.h"

#include <QTcpSocket>

namespace kvoro {

namespace {

// Also the starting m_lastError, so makeCall reports it before any connection has succeeded.
const QString kNotReachable = QStringLiteral("Telefonní ústředna není dostupná.");
// The cap (1 MiB) on bytes held while waiting for a line or message end; dropWhenGarbled enforces
// it.
constexpr qsizetype kMaxMessageBytes = 1 << 20;

// Used to tell whether a DialBegin's destination channel belongs to the opened line. A channel
// with no dash is its own line.
QString lineName(const QString& channel)
{
    // "SIP/101-0000002a" belongs to the line "SIP/101".
    const qsizetype dash = channel.lastIndexOf(QLatin1Char('-'));
    return dash < 0 ? channel : channel.left(dash);
}

} // namespace

ExchangeTelephony::ExchangeTelephony(const TelephonySettings& settings, QObject* parent)
    : TelephonyService(parent), m_settings(settings), m_socket(new QTcpSocket(this))
{
    m_lastError = kNotReachable;
    connect(m_socket, &QTcpSocket::connected, this, [this] {
        m_state = State::Greeting;
        m_buffer.clear();
    });
    connect(m_socket, &QTcpSocket::readyRead, this, &ExchangeTelephony::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &ExchangeTelephony::onDisconnected);
    // Errors are acted on only while not connected, such as a refused or failed connect. Errors on
    // a live connection are left to onDisconnected and the ping watchdog.
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (m_socket->state() != QAbstractSocket::ConnectedState)
            dropConnection(kNotReachable + QLatin1Char(' ') + m_socket->errorString());
    });
    // The repeating ping tick also checks the handshake: it is started already in Connecting, so a
    // session not Ready by the first tick is dropped.
    m_pingTimer.setSingleShot(false);
    connect(&m_pingTimer, &QTimer::timeout, this, &ExchangeTelephony::keepAlive);
    m_reconnectTimer.setSingleShot(true);
    // A stop() after the reconnect was scheduled stops this timer. The m_running check also keeps
    // a late tick from reconnecting.
    connect(&m_reconnectTimer, &QTimer::timeout, this, [this] {
        if (m_running)
            start();
    });
}

ExchangeTelephony::~ExchangeTelephony()
{
    stop();
}

// The new values take effect at the next start() and the next scheduled reconnect; a timer already
// running keeps its interval.
void ExchangeTelephony::setIntervals(int pingMs, int reconnectStepMs)
{
    m_pingMs = pingMs;
    m_reconnectStepMs = reconnectStepMs;
}

// The attempt is clamped to 1..12, giving a linear back-off with a ceiling. Example: step 5000 ms,
// attempt 3 → 15000 ms; attempt 20 → 60000 ms.
int ExchangeTelephony::reconnectDelay(int attempt, int stepMs)
{
    return std::min(std::max(attempt, 1), 12) * stepMs;
}

QString ExchangeTelephony::reasonText(const QString& reason)
{
    bool ok = false;
    // toInt yields 0 for text that is not a number, so ok tells a real code 0 apart from
    // unreadable text. Example: "0" → "Číslo neexistuje.", "x" → the generic text.
    switch (reason.trimmed().toInt(&ok)) {
    case 0:
        return ok ? QStringLiteral("Číslo neexistuje.") : QStringLiteral("Hovor se nepodařilo spojit.");
    case 1:
        return QStringLiteral("Volaný nezvedá.");
    case 5:
        return QStringLiteral("Volané číslo je obsazené.");
    case 8:
        return QStringLiteral("Síť je přetížená.");
    default:
        return QStringLiteral("Hovor se nepodařilo spojit (kód %1).").arg(reason.trimmed());
    }
}

// A socket still open is aborted under m_dropping. Its disconnection then does not run
// dropConnection, which would fail pending calls and schedule yet another reconnect.
void ExchangeTelephony::start()
{
    m_running = true;
    m_reconnectTimer.stop();
    if (m_socket->state() != QAbstractSocket::UnconnectedState) {
        m_dropping = true;
        m_socket->abort();
        m_dropping = false;
    }
    m_state = State::Connecting;
    m_pingOutstanding = false;
    m_pingTimer.start(m_pingMs);
    m_socket->connectToHost(m_settings.server, quint16(m_settings.port));
}

// m_running is cleared and pending calls dropped before the abort. The disconnection it triggers
// then reaches dropConnection with state Idle and an empty reason, so no failures are emitted,
// m_lastError is kept and no reconnect is scheduled.
void ExchangeTelephony::stop()
{
    m_running = false;
    m_pendingCalls.clear();
    m_reconnectTimer.stop();
    m_pingTimer.stop();
    m_state = State::Idle;
    m_socket->abort();
}

void ExchangeTelephony::dropConnection(const QString& why)
{
    // Aborting the socket reports its disconnection again.
    if (m_dropping)
        return;
    // An empty reason leaves the previous m_lastError in place.
    if (!why.isEmpty()) {
        m_lastError = why;
        qCInfo(lcTelephony).noquote() << why;
    }
    m_state = State::Idle;
    m_pingTimer.stop();
    m_pendingActions.clear();
    m_activeChannels.clear();
    // Calls asked for and not answered have no outcome any more.
    for (qsizetype i = 0; i < m_pendingCalls.size(); ++i)
        emit failed(QStringLiteral("Spojení s telefonní ústřednou se přerušilo."));
    m_pendingCalls.clear();
    // The guard covers the disconnected signal the abort emits, so this body runs once per drop.
    m_dropping = true;
    m_socket->abort();
    m_dropping = false;
    scheduleReconnect();
}

void ExchangeTelephony::onDisconnected()
{
    dropConnection(m_state == State::Ready || m_state == State::LoggingIn ? kNotReachable + QStringLiteral(" Spojení bylo ukončeno.")
                                                                          : QString());
}

// The isActive check keeps repeated drops from counting twice while a reconnect is already due.
// m_attempt goes back to 0 only after a successful login.
void ExchangeTelephony::scheduleReconnect()
{
    if (!m_running || m_reconnectTimer.isActive())
        return;
    ++m_attempt;
    m_reconnectTimer.start(reconnectDelay(m_attempt, m_reconnectStepMs));
}

void ExchangeTelephony::keepAlive()
{
    // A silent exchange, one that never greets or answers the login or the last ping, is as
    // good as none: start over.
    if (m_state != State::Ready || m_pingOutstanding) {
        dropConnection(kNotReachable + QStringLiteral(" Ústředna neodpovídá."));
        return;
    }
    if (send(QStringLiteral("Ping"), {}, QStringLiteral("Ping")))
        m_pingOutstanding = true;
}

// Writes "Action: …", "ActionID: kvoro-N", then each field, then a blank line. The id maps to the
// kind in m_pendingActions so the response can be routed. On a rejected field nothing is recorded
// or written, though N has already advanced.
bool ExchangeTelephony::send(const QString& action, const QList<QPair<QString, QString>>& fields, const QString& kind, QString* actionId)
{
    const QString id = QStringLiteral("kvoro-%1").arg(++m_nextActionId);
    QString text = QStringLiteral("Action: ") + action + QStringLiteral("\r\nActionID: ") + id + QStringLiteral("\r\n");
    for (const auto& [key, value] : fields) {
        // A line break would end the field and start a field or an action of its own.
        if (value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n')))
            return false;
        text += key + QStringLiteral(": ") + value + QStringLiteral("\r\n");
    }
    text += QStringLiteral("\r\n");
    // Recorded before writing so a fast response always finds its entry.
    m_pendingActions.insert(id, kind);
    m_socket->write(text.toUtf8());
    if (actionId)
        *actionId = id;
    return true;
}

// Called only when no terminator is in the buffer yet.
void ExchangeTelephony::dropWhenGarbled()
{
    // Whatever answers here without ever ending a line or a message is no exchange.
    if (m_buffer.size() > kMaxMessageBytes)
        dropConnection(kNotReachable + QStringLiteral(" Ústředna posílá nesrozumitelná data."));
}

// In Greeting, the first full line is the exchange's banner, and the login goes out right after
// it. Any bytes after that line are parsed as messages in the same call.
void ExchangeTelephony::onReadyRead()
{
    m_buffer += m_socket->readAll();
    if (m_state == State::Greeting) {
        const qsizetype end = m_buffer.indexOf('\n');
        if (end < 0) {
            dropWhenGarbled();
            return;
        }
        qCInfo(lcTelephony).noquote() << "Exchange:" << QString::fromUtf8(m_buffer.left(end)).trimmed();
        m_buffer.remove(0, end + 1);
        m_state = State::LoggingIn;
        if (!send(QStringLiteral("Login"), {{QStringLiteral("Username"), m_settings.user}, {QStringLiteral("Secret"), m_settings.secret}},
                  QStringLiteral("Login"))) {
            // Clearing m_running first stops scheduleReconnect, so bad credentials are not retried
            // automatically.
            m_running = false;
            dropConnection(QStringLiteral("Jméno nebo heslo pro telefonní ústřednu obsahuje nepovolený znak."));
            return;
        }
    }
    while (true) {
        // A message ends at a blank line; CR LF is the rule, a bare LF is taken as well.
        qsizetype end = -1;
        qsizetype skip = 0;
        const qsizetype crlf = m_buffer.indexOf("\r\n\r\n");
        const qsizetype lf = m_buffer.indexOf("\n\n");
        // The earlier terminator wins. Example: "A: 1\n\nB: 2\r\n\r\n" has "\n\n" at 4 before
        // "\r\n\r\n" at 10, so the first block is "A: 1" and 2 bytes are skipped.
        if (crlf >= 0 && (lf < 0 || crlf <= lf)) {
            end = crlf;
            skip = 4;
        } else if (lf >= 0) {
            end = lf;
            skip = 2;
        }
        if (end < 0) {
            dropWhenGarbled();
            return;
        }
        const QString block = QString::fromUtf8(m_buffer.left(end));
        m_buffer.remove(0, end + skip);
        Message message;
        // Keys are trimmed and lower-cased, values trimmed. Lines with no colon, or starting with
        // one, are skipped.
        for (QString line : block.split(QLatin1Char('\n'))) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            const qsizetype colon = line.indexOf(QLatin1Char(':'));
            if (colon <= 0)
                continue;
            message.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        if (!message.isEmpty())
            handle(message);
        // handle() may have dropped the connection; what is left in the buffer is not parsed, and
        // the next connect clears it.
        if (m_state == State::Idle)
            return;
    }
}

void ExchangeTelephony::handle(const Message& message)
{
    if (message.contains(QStringLiteral("event"))) {
        handleEvent(message);
        return;
    }
    // Responses with an unknown or missing ActionID are ignored. take() removes the entry, so each
    // action is answered once.
    const QString id = message.value(QStringLiteral("actionid"));
    if (!m_pendingActions.contains(id))
        return;
    const QString kind = m_pendingActions.take(id);
    // A ping is answered with "Pong", not "Success".
    const bool success = message.value(QStringLiteral("response")).compare(QLatin1String("Success"), Qt::CaseInsensitive) == 0
                         || message.value(QStringLiteral("response")).compare(QLatin1String("Pong"), Qt::CaseInsensitive) == 0;
    const QString text = message.value(QStringLiteral("message"));
    if (kind == QLatin1String("Login")) {
        if (!success) {
            dropConnection(QStringLiteral("Telefonní ústředna odmítla přihlášení: ") + text);
            return;
        }
        m_state = State::Ready;
        m_attempt = 0;
        m_lastError.clear();
        qCInfo(lcTelephony) << "Logged in to the exchange";
        // The list is rebuilt from DeviceStateChange events until DeviceStateListComplete, so
        // stale entries are cleared first.
        m_listing.clear();
        send(QStringLiteral("DeviceStateList"), {}, QStringLiteral("DeviceStateList"));
    } else if (kind == QLatin1String("Ping")) {
        m_pingOutstanding = false;
    } else if (kind == QLatin1String("Originate")) {
        // A successful Originate only means it was accepted. The id stays in m_pendingCalls until
        // its OriginateResponse event or a drop.
        if (!success) {
            m_pendingCalls.remove(id);
            emit failed(text.isEmpty() ? QStringLiteral("Telefonní ústředna hovor odmítla.")
                                       : QStringLiteral("Telefonní ústředna hovor odmítla: ") + text);
        }
    } else if (kind == QLatin1String("DeviceStateList") && !success) {
        qCInfo(lcTelephony).noquote() << "The exchange lists no lines:" << text;
    }
}

void ExchangeTelephony::handleEvent(const Message& message)
{
    const QString event = message.value(QStringLiteral("event"));
    const auto is = [&event](const char* name) { return event.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("DeviceStateChange")) {
        const QString device = message.value(QStringLiteral("device"));
        // Each device is listed once, in arrival order; openLine's index refers to this order.
        if (!device.isEmpty() && !m_listing.contains(device))
            m_listing.append(device);
    } else if (is("DeviceStateListComplete")) {
        m_lines = m_listing;
        m_listing.clear();
        resolveLine();
        emit linesChanged();
    } else if (is("OriginateResponse")) {
        const QString id = message.value(QStringLiteral("actionid"));
        // Only calls placed by makeCall and still pending are reported.
        if (!m_pendingCalls.remove(id))
            return;
        if (message.value(QStringLiteral("response")).compare(QLatin1String("Failure"), Qt::CaseInsensitive) == 0)
            emit failed(reasonText(message.value(QStringLiteral("reason"))));
    } else if (is("DialBegin")) {
        // Only calls ringing on the opened line are offered. Their channels are tracked so the
        // later Newstate and Hangup events can be matched.
        if (m_line.isEmpty())
            return;
        const QString channel = message.value(QStringLiteral("destchannel"));
        if (lineName(channel) != m_line)
            return;
        m_activeChannels.insert(channel);
        QString caller = message.value(QStringLiteral("calleridnum")).trimmed();
        if (caller.isEmpty() || caller.compare(QLatin1String("<unknown>"), Qt::CaseInsensitive) == 0)
            caller = QStringLiteral("N/A");
        emit callOffered(caller);
        emit callState(QStringLiteral("OFFERING"));
    } else if (is("Newstate")) {
        if (m_activeChannels.contains(message.value(QStringLiteral("channel")))
            && message.value(QStringLiteral("channelstatedesc")).compare(QLatin1String("Up"), Qt::CaseInsensitive) == 0)
            emit callState(QStringLiteral("CONNECTED"));
    } else if (is("Hangup")) {
        // Only tracked channels report IDLE; hangups of other channels change nothing.
        if (m_activeChannels.remove(message.value(QStringLiteral("channel"))))
            emit callState(QStringLiteral("IDLE"));
    }
}

// Any previous line and its tracked channels are dropped first. The choice is kept and resolved
// again each time a new line list arrives.
void ExchangeTelephony::openLine(int index, const QString& name)
{
    closeLine();
    m_wantedIndex = index;
    m_wantedName = name.trimmed();
    resolveLine();
}

void ExchangeTelephony::closeLine()
{
    m_line.clear();
    m_activeChannels.clear();
    m_wantedIndex = -1;
    m_wantedName.clear();
}

void ExchangeTelephony::resolveLine()
{
    // The name wins: the exchange's list may come in another order than when it was chosen.
    if (!m_wantedName.isEmpty())
        m_line = m_wantedName;
    else if (m_wantedIndex >= 0 && m_wantedIndex < m_lines.size())
        m_line = m_lines.at(m_wantedIndex);
    // A line is reported missing only once the exchange has sent a list; before that m_lines is
    // empty.
    if (!m_line.isEmpty() && !m_lines.isEmpty() && !m_lines.contains(m_line))
        qCInfo(lcTelephony).noquote() << "The exchange does not list the line" << m_line;
}

// The number is dialled as settings prefix + number, so prefix "0" and "777123456" dial
// "0777123456". A line break in either part is refused before anything is sent.
bool ExchangeTelephony::makeCall(const QString& number, QString* error)
{
    const auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    if (m_line.isEmpty())
        return fail(QStringLiteral("Není vybrána telefonní linka."));
    if (m_state != State::Ready)
        return fail(m_lastError.isEmpty() ? kNotReachable : m_lastError);
    QString id;
    if (!send(QStringLiteral("Originate"),
              {{QStringLiteral("Channel"), m_line},
               {QStringLiteral("Exten"), m_settings.prefix + number},
               {QStringLiteral("Context"), m_settings.context},
               {QStringLiteral("Priority"), QStringLiteral("1")},
               {QStringLiteral("Async"), QStringLiteral("true")}},
              QStringLiteral("Originate"), &id))
        return fail(QStringLiteral("Telefonní číslo obsahuje nepovolený znak."));
    // Tracked so that a failed OriginateResponse, or a drop before it arrives, emits failed for
    // this call.
    m_pendingCalls.insert(id);
    qCInfo(lcTelephony).noquote() << "Dialling" << m_settings.prefix + number << "from" << m_line;
    return true;
}

} // namespace kvoro
