/*
 * Looks up a company in the ARES register by its IČO. fetchAresCompany checks the number locally
 * and builds the request address. It runs one GET through httpCall and turns each failure into a
 * Czech sentence. Successful bodies go to parseAresCompany, which maps the seat fields to a
 * street, city, postcode and country. Errors where the company data stays as it was end with
 * kUnchanged.
 */
#include "masterdata/AresClient.h"

#include "masterdata/HttpCall.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

namespace kvoro {

namespace {

// Despite its name, only whitespace is removed: "1234 5679" becomes "12345679", but a hyphen stays
// and then fails the eight-digit check.
QString digitsOnly(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (!c.isSpace())
            out += c;
    }
    return out;
}

// Numbers come as JSON numbers or as text; both read as their digits.
QString textOf(const QJsonValue& value)
{
    // A JSON number is truncated to an integer and loses leading zeros, e.g. 1234567 instead of
    // "01234567".
    if (value.isDouble())
        return QString::number(qint64(value.toDouble()));
    return value.toString().trimmed();
}

// Appended to the errors after which the company's data stays as it was.
const QString kUnchanged = QStringLiteral("Údaje firmy se nezměnily.");

} // namespace

bool isValidIco(const QString& text)
{
    // Check digit example: for 12345679 the weights 8..2 give 8+14+18+20+20+18+14 = 112, 112 % 11
    // = 2, and (11 - 2) % 10 = 9 matches the last digit. A remainder of 0 requires 1 and a
    // remainder of 1 requires 0.
    const QString ico = digitsOnly(text);
    static const QRegularExpression shape(QStringLiteral("^[0-9]{8}$"));
    if (!shape.match(ico).hasMatch())
        return false;
    int sum = 0;
    for (int i = 0; i < 7; ++i)
        sum += ico.at(i).digitValue() * (8 - i);
    return ico.at(7).digitValue() == (11 - sum % 11) % 10;
}

std::optional<AresCompany> parseAresCompany(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    AresCompany company;
    company.ico = textOf(root.value(QStringLiteral("ico")));
    company.name = root.value(QStringLiteral("obchodniJmeno")).toString().simplified();
    // A body without a name or without a seat object is not taken as a company.
    if (company.name.isEmpty() || !root.value(QStringLiteral("sidlo")).isObject())
        return std::nullopt;
    company.dic = root.value(QStringLiteral("dic")).toString().trimmed();
    const QJsonObject seat = root.value(QStringLiteral("sidlo")).toObject();
    QString street = seat.value(QStringLiteral("nazevUlice")).toString().trimmed();
    // The street falls back to the part of the municipality, then to the municipality itself.
    if (street.isEmpty())
        street = seat.value(QStringLiteral("nazevCastiObce")).toString().trimmed();
    if (street.isEmpty())
        street = seat.value(QStringLiteral("nazevObce")).toString().trimmed();
    // House number 778, orientation number 3 and letter "a" give "778/3a"; with no house number
    // the result is just "3a".
    QString number = textOf(seat.value(QStringLiteral("cisloDomovni")));
    const QString orientation =
        textOf(seat.value(QStringLiteral("cisloOrientacni"))) + seat.value(QStringLiteral("cisloOrientacniPismeno")).toString().trimmed();
    if (!orientation.isEmpty())
        number = number.isEmpty() ? orientation : number + QLatin1Char('/') + orientation;
    // With no number, the street stays as it is; trimming covers an empty street followed by a
    // number.
    company.street = number.isEmpty() ? street : QString(street + QLatin1Char(' ') + number).trimmed();
    company.city = seat.value(QStringLiteral("nazevObce")).toString().trimmed();
    const QString psc = textOf(seat.value(QStringLiteral("psc")));
    // A five-character postcode such as 14000 becomes "140 00"; any other length is kept
    // unchanged.
    company.postCode = psc.size() == 5 ? psc.left(3) + QLatin1Char(' ') + psc.mid(3) : psc;
    company.countryCode = seat.value(QStringLiteral("kodStatu")).toString().trimmed().toUpper();
    return company;
}

AresAnswer fetchAresCompany(const QString& address, const QString& ico, int timeoutMs)
{
    AresAnswer answer;
    // An invalid IČO returns before any request is sent.
    if (!isValidIco(ico)) {
        answer.error = QStringLiteral("IČO není platné.");
        return answer;
    }
    const QString digits = digitsOnly(ico);
    QString base = address.trimmed().isEmpty() ? kAresDefaultAddress : address.trimmed();
    // Trailing slashes are dropped, so an address ending in "/" does not produce "//" before the
    // path.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QUrl url(base + QStringLiteral("/ekonomicke-subjekty/") + digits);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        answer.error = QStringLiteral("Adresa registru ARES „%1“ není platná adresa http(s).").arg(base);
        return answer;
    }
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json");
    const HttpOutcome reply = httpCall(request, std::nullopt, timeoutMs);
    const int status = reply.status;
    const QByteArray& body = reply.body;
    const QNetworkReply::NetworkError networkError = reply.error;
    const QString& networkText = reply.errorText;

    if (reply.timedOut) {
        // Whole seconds by integer division: 10000 ms reads "10 s", while 1500 ms reads "1 s".
        answer.error = QStringLiteral("Registr ARES neodpověděl do %1 s. ").arg(timeoutMs / 1000) + kUnchanged;
    } else if (networkError == QNetworkReply::RemoteHostClosedError) {
        answer.error = QStringLiteral("Spojení s registrem ARES se přerušilo dřív, než přišla celá odpověď. ") + kUnchanged;
    } else if (status == 404) {
        // A missing subject is an answer rather than a failure, so kUnchanged is not appended.
        answer.error = QStringLiteral("Subjekt s IČO %1 v registru není.").arg(digits);
    } else if (networkError != QNetworkReply::NoError || status != 200) {
        // Shows the HTTP status when there is one; otherwise the network error text.
        answer.error = QStringLiteral("Registr ARES nelze použít: %1 ")
                           .arg(status ? QStringLiteral("odpověď %1.").arg(status) : networkText + QLatin1Char('.'))
                       + kUnchanged;
    } else if (std::optional<AresCompany> company = parseAresCompany(body); !company) {
        answer.error = QStringLiteral("Registr ARES vrátil odpověď, které nelze rozumět. ") + kUnchanged;
    } else if (!company->ico.isEmpty() && company->ico.rightJustified(8, QLatin1Char('0')) != digits) {
        // Never the data of another company than the one asked for.
        answer.error = QStringLiteral("Registr ARES vrátil jiný subjekt (IČO %1). ").arg(company->ico) + kUnchanged;
    } else {
        // This check pads with leading zeros because a numeric ico loses them in textOf. An empty
        // ico is accepted.
        answer.company = company;
    }
    return answer;
}

} // namespace kvoro
