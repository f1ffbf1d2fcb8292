/*
 * Talks to the VAT payer reliability service. vatPayerKey turns a typed DIČ into the digits the
 * service takes, and vatPayerRequest builds the SOAP envelope for a batch. fetchVatPayerStatus
 * posts the envelope through httpCall with a time limit. parseVatPayerResponse turns the reply
 * into one result per payer with its published accounts. Each failure ends as a Czech sentence in
 * VatPayerAnswer::error with no results, so callers test results first.
 */
#include "masterdata/VatPayerClient.h"

#include "masterdata/HttpCall.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace kvoro {

namespace {

const QString kNamespace = QStringLiteral("http://adis.mfcr.cz/rozhraniCRPDPH/");

} // namespace

// Drops whitespace anywhere, uppercases, then strips a leading CZ. " cz 123 456 78 " becomes
// "12345678" and is returned. "SK1234567890" keeps its letters and gives an empty string.
QString vatPayerKey(const QString& dic)
{
    QString key;
    for (const QChar c : dic) {
        if (!c.isSpace())
            key += c.toUpper();
    }
    if (key.startsWith(QLatin1String("CZ")))
        key = key.mid(2);
    // The pattern is built once and must match the whole key: 8 to 10 ASCII digits.
    static const QRegularExpression shape(QStringLiteral("^[0-9]{8,10}$"));
    return shape.match(key).hasMatch() ? key : QString();
}

// Writes a SOAP 1.1 envelope whose body holds one StatusNespolehlivyPlatceRequest with a dic
// element per key, in the order given.
QByteArray vatPayerRequest(const QStringList& keys)
{
    QByteArray body;
    QXmlStreamWriter xml(&body);
    xml.writeStartDocument();
    xml.writeNamespace(QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/"), QStringLiteral("soapenv"));
    xml.writeStartElement(QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/"), QStringLiteral("Envelope"));
    xml.writeStartElement(QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/"), QStringLiteral("Body"));
    xml.writeStartElement(QStringLiteral("StatusNespolehlivyPlatceRequest"));
    // Declared after the start element, the default namespace applies to the request element
    // itself and to the dic elements inside it.
    xml.writeDefaultNamespace(kNamespace);
    for (const QString& key : keys)
        xml.writeTextElement(QStringLiteral("dic"), key);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return body;
}

// Reads start elements by local name only. A status element marks the body as an answer, and a
// statusCode other than "0" keeps its statusText as the service's error. Each statusPlatceDPH
// starts a result, and the account elements after it join the latest result. A parse error, a
// missing status or a refusal gives nullopt, with the reason put in *error when error is not null.
std::optional<QList<VatPayerResult>> parseVatPayerResponse(const QByteArray& body, QString* error)
{
    QXmlStreamReader xml(body);
    QList<VatPayerResult> results;
    bool answered = false;
    QString serviceError;
    // Reset after every append, since an append may move the list's elements.
    VatPayerResult* current = nullptr;
    // The date of the enclosing ucet element, given to the account elements read after it.
    QDate published;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        const QXmlStreamAttributes a = xml.attributes();
        if (name == QLatin1String("status")) {
            answered = true;
            if (a.value(QLatin1String("statusCode")) != QLatin1String("0"))
                serviceError = a.value(QLatin1String("statusText")).toString();
        } else if (name == QLatin1String("statusPlatceDPH")) {
            VatPayerResult result;
            result.dic = a.value(QLatin1String("dic")).toString().trimmed();
            const auto flag = a.value(QLatin1String("nespolehlivyPlatce"));
            // Any other flag leaves the result Unknown, which run later discards.
            result.status = flag == QLatin1String("ANO")         ? VatPayerStatus::Unreliable
                            : flag == QLatin1String("NE")        ? VatPayerStatus::Reliable
                            : flag == QLatin1String("NENALEZEN") ? VatPayerStatus::NotPayer
                                                                 : VatPayerStatus::Unknown;
            result.taxOffice = a.value(QLatin1String("cisloFu")).toString();
            results.append(result);
            current = &results.last();
        } else if (name == QLatin1String("ucet")) {
            // Only the first ten characters are parsed, so a value with a time or zone appended is
            // read as its date part. An unreadable value gives a null date.
            published = QDate::fromString(a.value(QLatin1String("datumZverejneni")).toString().left(10), Qt::ISODate);
        } else if (current && name == QLatin1String("standardniUcet")) {
            const QString prefix = a.value(QLatin1String("predcisli")).toString();
            // Prefix 19, number 2000145399 and bank 0800 give "19-2000145399/0800"; with no
            // prefix, the dash is left out too.
            const QString account = (prefix.isEmpty() ? QString() : prefix + QLatin1Char('-')) + a.value(QLatin1String("cislo")).toString()
                                    + QLatin1Char('/') + a.value(QLatin1String("kodBanky")).toString();
            current->accounts.append({account, published});
        } else if (current && name == QLatin1String("nestandardniUcet")) {
            // A non-standard account, such as an IBAN, is kept as its number alone.
            current->accounts.append({a.value(QLatin1String("cislo")).toString(), published});
        }
    }
    auto fail = [error](const QString& why) -> std::optional<QList<VatPayerResult>> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // A malformed body is reported as such even when it held a status element, because this test
    // comes first.
    if (xml.hasError())
        return fail(QStringLiteral("Služba vrátila odpověď, které nelze rozumět."));
    if (!answered)
        return fail(QStringLiteral("Odpověď služby neobsahuje stav dotazu."));
    if (!serviceError.isEmpty())
        return fail(QStringLiteral("Služba dotaz odmítla: %1").arg(serviceError));
    return results;
}

// A blank address falls back to kVatPayerDefaultAddress. Only http and https URLs are called;
// anything else fails before a request is made.
VatPayerAnswer fetchVatPayerStatus(const QString& address, const QStringList& keys, int timeoutMs)
{
    VatPayerAnswer answer;
    const QUrl url(address.trimmed().isEmpty() ? kVatPayerDefaultAddress : address.trimmed());
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        answer.error = QStringLiteral("Adresa služby „%1“ není platná adresa http(s).").arg(address);
        return answer;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml; charset=utf-8"));
    request.setRawHeader("SOAPAction", "getStatusNespolehlivyPlatce");
    const HttpOutcome reply = httpCall(request, vatPayerRequest(keys), timeoutMs);
    const int status = reply.status;
    const QNetworkReply::NetworkError networkError = reply.error;
    const QString& networkText = reply.errorText;
    const QByteArray& body = reply.body;
    // A time-out is reported first, in whole seconds: the default 20000 ms reads as "20 s".
    if (reply.timedOut) {
        answer.error = QStringLiteral("Služba neodpověděla do %1 s.").arg(timeoutMs / 1000);
    } else if (networkError != QNetworkReply::NoError || status != 200) {
        // A non-200 HTTP status is reported by its number. With no status at all, such as when no
        // connection was made, the network error text is shown instead.
        answer.error = QStringLiteral("Službu nelze použít: %1").arg(status ? QStringLiteral("odpověď %1.").arg(status) : networkText);
    } else {
        QString why;
        // Only a 200 reply with no network error is parsed. A parse failure leaves results empty
        // and puts its reason into error.
        answer.results = parseVatPayerResponse(body, &why);
        if (!answer.results)
            answer.error = why;
    }
    return answer;
}

} // namespace kvoro
