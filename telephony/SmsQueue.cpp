/*
 * Checks a recipient number and a text, cuts the text into messages at lines holding only "#", and
 * inserts one QUEUE row per message into the SMS server's database inside one transaction. The
 * connection is opened lazily by connectIfNeeded from the settings copied at construction, and it
 * then stays open, so settings changed later only count for a new SmsQueue. send runs its checks
 * in a fixed order and stops at the first failure, naming in Result::field what the user should
 * correct. queueRows and historyRows use whatever connection exists, so callers connect first.
 */
#include "telephony/SmsQueue.h"

#include "framework/db/FbText.h"

#include <QRegularExpression>

namespace kvoro {

namespace {

// Six named parameters, all set again for every message before each execute in send.
const QString kInsert =
    QStringLiteral("INSERT INTO QUEUE ( PHONE, MSG, CONFIRM, FLASH, IDENT, SCRIPT) VALUES ( :PHONE, :MSG, :CONFIRM, :FLASH, "
                   ":IDENT, :SCRIPT);");

} // namespace

SmsQueue::SmsQueue(const SmsSettings& settings) : m_settings(settings)
{
}

SmsQueue::~SmsQueue() = default;

QStringList SmsQueue::splitMessages(const QString& text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    QStringList messages;
    QStringList collected;
    // The blank test looks at a trimmed copy, but the message is stored with its own leading and
    // trailing blanks.
    const auto flush = [&] {
        const QString message = collected.join(QStringLiteral("\r\n"));
        if (!message.trimmed().isEmpty())
            messages.append(message);
        collected.clear();
    };
    // Example: "Ahoj\n#\nCau\n#\n#" gives the lines "Ahoj", "#", "Cau", "#", "#" and the messages
    // "Ahoj" and "Cau"; the second "#" in a row flushes an empty message, which is dropped. A line
    // " # " is not a separator and stays in the text. An empty text yields an empty list.
    for (const QString& line : text.split(lineEnd)) {
        if (line == QLatin1String("#"))
            flush();
        else
            collected.append(line);
    }
    flush();
    return messages;
}

QString SmsQueue::recipientNumber(const QString& typed, QString* error)
{
    QString number = typed.trimmed();
    if (number.isEmpty()) {
        if (error)
            *error = QStringLiteral("Číslo příjemce musí být zadáno");
        return {};
    }
    // Only ordinary spaces and no-break spaces are removed; tabs, dashes or brackets make the
    // number fail the pattern below.
    number.remove(QLatin1Char(' '));
    number.remove(QChar(0x00A0));
    // An optional "+" and then 1 to 19 digits, so a lone "+" fails. Example: " +420 602 123 456 "
    // becomes "+420602123456".
    static const QRegularExpression valid(QStringLiteral("^\\+?[0-9]{1,19}$"));
    if (number.size() > 20 || !valid.match(number).hasMatch()) {
        if (error)
            *error = QStringLiteral("Číslo příjemce smí obsahovat jen číslice a úvodní +.");
        return {};
    }
    return number;
}

QString SmsQueue::unacceptableCharacter(const QString& text)
{
    return fbtext::firstUnencodable(text, fbtext::Encoding::Windows1250);
}

FbConnectParams SmsQueue::connectParams(const SmsSettings& settings)
{
    FbConnectParams params;
    // The name and user are trimmed and the password is passed exactly as typed; the character set
    // is fixed whatever the settings say.
    params.database = settings.databaseName.trimmed();
    params.user = settings.userName.trimmed();
    params.password = settings.password;
    params.charset = QStringLiteral("WIN1250");
    return params;
}

bool SmsQueue::connectIfNeeded(QString* message, QString* detail)
{
    // An existing connection is kept as it is, even when m_settings no longer matches it.
    if (m_database.isConnected())
        return true;
    if (m_settings.databaseName.trimmed().isEmpty()) {
        *message = QStringLiteral("Není nastavena databáze SMS serveru.");
        return false;
    }
    // Both out-pointers are written without a check, so callers always pass them.
    try {
        m_database.connect(connectParams(m_settings));
        return true;
    } catch (const FbError& e) {
        *message = QStringLiteral("Nelze připojit databázi DreamCom.");
        *detail = e.text();
        return false;
    }
}

void SmsQueue::disconnect()
{
    // Errors while closing are swallowed, so this may be called whether or not a connection is
    // open.
    try {
        m_database.disconnect();
    } catch (const FbError&) {
    }
}

SmsQueue::Result SmsQueue::send(const QString& number, const QString& text)
{
    Result result;
    const auto refuse = [&result](Result::Field field, const QString& message) {
        result.field = field;
        result.message = message;
        return result;
    };
    const QString phone = recipientNumber(number, &result.message);
    if (phone.isEmpty())
        return refuse(Result::Field::Number, result.message);
    const QStringList messages = splitMessages(text);
    // The second test catches texts made only of "#" and blanks that splitMessages keeps, e.g. " #
    // ", which is not a separator line and becomes one message.
    if (messages.isEmpty() || QString(text).remove(QLatin1Char('#')).trimmed().isEmpty())
        return refuse(Result::Field::Text, QStringLiteral("Nebyl vložen žádný text pro odeslání."));
    // Checked before anything is sent, so the server never gets half a text.
    if (const QString bad = unacceptableCharacter(text); !bad.isEmpty())
        return refuse(Result::Field::Text, QStringLiteral("Text obsahuje znak, který SMS server nepřijme: „%1“.").arg(bad));
    // A missing database name points the user to the settings; any other connection failure gives
    // Field::None, so the caller shows the server's text in detail.
    if (!connectIfNeeded(&result.message, &result.detail))
        return refuse(m_settings.databaseName.trimmed().isEmpty() ? Result::Field::Settings : Result::Field::None, result.message);

    // All messages commit together or none do. On an error a rollback is tried, and its own error
    // is ignored so that the first server text is reported.
    FbTransaction transaction(&m_database);
    try {
        transaction.start();
        FbStatement insert(&m_database, &transaction);
        // Prepared once per send and executed once per message.
        insert.prepare(kInsert);
        for (const QString& message : messages) {
            insert.setParameter(QStringLiteral("PHONE"), phone);
            insert.setParameter(QStringLiteral("MSG"), message);
            insert.setParameter(QStringLiteral("CONFIRM"), m_settings.confirm ? 1 : 0);
            insert.setParameter(QStringLiteral("FLASH"), m_settings.flash ? 1 : 0);
            insert.setParameter(QStringLiteral("IDENT"), m_settings.ident ? 1 : 0);
            insert.setParameter(QStringLiteral("SCRIPT"), m_settings.method);
            insert.execute();
        }
        transaction.commit();
    } catch (const FbError& e) {
        try {
            if (transaction.isActive())
                transaction.rollback();
        } catch (const FbError&) {
        }
        result.message = QStringLiteral("SMS nelze zařadit do fronty.");
        result.detail = e.text();
        return result;
    }
    result.ok = true;
    // The number of QUEUE rows written, one per message.
    result.queued = int(messages.size());
    result.message = QStringLiteral("SMS byla zařazena do fronty pro odeslání");
    return result;
}

QString SmsQueue::testConnection(const SmsSettings& settings)
{
    if (settings.databaseName.trimmed().isEmpty())
        return QStringLiteral("Není nastavena databáze SMS serveru.");
    // A separate connection, so m_database is neither used nor changed by a test.
    FbDatabase database;
    try {
        database.connect(connectParams(settings));
        database.disconnect();
        return QStringLiteral("OK");
    } catch (const FbError& e) {
        return e.text();
    }
}

QList<QVariantList> SmsQueue::queueRows()
{
    return m_database.selectRows(QStringLiteral("Select ID, PHONE, SENDTIME, MSG from QUEUE order by ID"));
}

QList<QVariantList> SmsQueue::historyRows()
{
    // Newest first by SENTTIME, rows without a sent time after all the others, and rows with equal
    // times by ID descending.
    return m_database.selectRows(
        QStringLiteral("select ID, ID_QUEUE, PHONE, SENTTIME, MSG, DELIVERED from HISTORY order by SENTTIME desc nulls last, ID desc"));
}

} // namespace kvoro
