#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace kvoro {

// The public register of economic subjects: a company's name, tax number and seat by its IČO.
// One GET of <address>/ekonomicke-subjekty/<IČO>, waited for with a time limit; widget-free.

// Eight digits whose last is the weighted mod-11 check digit of the first seven.
bool isValidIco(const QString& text);

// The register's public address, used when the setting names none.
inline const QString kAresDefaultAddress = QStringLiteral("https://ares.gov.cz/ekonomicke-subjekty-v-be/rest");

struct AresCompany
{
    QString ico;
    QString name;
    QString dic;
    QString street; // street (or the part of the municipality) with the house numbers: "Budějovická 778/3a"
    QString city;
    QString postCode; // "140 00"
    QString countryCode; // "CZ"
};

struct AresAnswer
{
    std::optional<AresCompany> company;
    QString error; // a Czech sentence when there is no company
};

// The company in a body of the register's format; nullopt when it is no such body.
std::optional<AresCompany> parseAresCompany(const QByteArray& body);

// Asks the register and waits for its answer (events keep running meanwhile). An invalid IČO
// sends nothing. `timeoutMs`: how long a silent register is waited for.
AresAnswer fetchAresCompany(const QString& address, const QString& ico, int timeoutMs = 10000);

} // namespace kvoro
