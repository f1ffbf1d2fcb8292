#pragma once

#include "framework/db/FbClient.h"
#include "telephony/SmsSettings.h"

namespace kvoro {

// The send queue of the outside SMS server: its own database, reached with its own connection in
// the server's character set (WIN1250). A text becomes one QUEUE row per message, all of them in
// one transaction or none. Widget-free: the window shows what it returns.
class SmsQueue
{
public:
    explicit SmsQueue(const SmsSettings& settings);
    ~SmsQueue();
    Q_DISABLE_COPY_MOVE(SmsQueue)

    // The messages of a text: lines end at CR LF, LF or CR; a line that is exactly "#" ends a
    // message; a message is its lines joined by CR LF and is skipped when it is blank.
    static QStringList splitMessages(const QString& text);
    // The recipient's number as the server gets it: trimmed, inner blanks dropped, then only
    // digits and a leading "+", at most 20 characters. Empty with `error` set otherwise.
    static QString recipientNumber(const QString& typed, QString* error);
    // The first character of the text the server cannot store, empty when there is none.
    static QString unacceptableCharacter(const QString& text);

    struct Result
    {
        bool ok = false;
        int queued = 0;
        QString message; // the sentence for the user
        QString detail; // the server's text
        enum class Field { None, Number, Text, Settings } field = Field::None; // what to fix
    };
    // Checks the number and the text, connects when needed and queues every message of the text.
    Result send(const QString& number, const QString& text);

    // Connects with the stored settings unless connected; false with the sentence and the
    // server's text.
    bool connectIfNeeded(QString* message, QString* detail);
    void disconnect();
    bool isConnected() const { return m_database.isConnected(); }

    // "OK", or the server's text: a connection of its own with these settings, closed again.
    static QString testConnection(const SmsSettings& settings);

    // Queue in sending order, history newest first. Queue: ID, PHONE, SENDTIME, MSG; history: ID, ID_QUEUE, PHONE, SENTTIME, MSG,
    // DELIVERED. Throw FbError.
    QList<QVariantList> queueRows();
    QList<QVariantList> historyRows();

    FbDatabase& database() { return m_database; }

private:
    static FbConnectParams connectParams(const SmsSettings& settings);

    SmsSettings m_settings;
    FbDatabase m_database;
};

} // namespace kvoro
