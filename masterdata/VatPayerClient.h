#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kvoro {

// The tax administration's web service for the reliability of VAT payers (SOAP, operation
// getStatusNespolehlivyPlatce): for up to 100 tax numbers a call, whether each payer is reliable,
// unreliable or no payer at all, and the bank accounts it published. Widget-free.

enum class VatPayerStatus { Unknown, Reliable, Unreliable, NotPayer };

struct VatPayerAccount
{
    QString account; // "19-2000145399/0800", or an IBAN as published
    QDate published;
};

struct VatPayerResult
{
    QString dic; // the digits, without the country
    VatPayerStatus status = VatPayerStatus::Unknown;
    QString taxOffice;
    QList<VatPayerAccount> accounts;
};

// The most tax numbers one call may carry.
constexpr int kVatPayerBatch = 100;

// A Czech tax number as the service takes it: its digits, without "CZ" and spaces; empty when
// it is no Czech tax number (8 to 10 digits).
QString vatPayerKey(const QString& dic);

// The request body for the tax numbers (keys) given.
QByteArray vatPayerRequest(const QStringList& keys);
// The results in a response body; nullopt when it is no such body or the service says it failed.
std::optional<QList<VatPayerResult>> parseVatPayerResponse(const QByteArray& body, QString* error = nullptr);

struct VatPayerAnswer
{
    std::optional<QList<VatPayerResult>> results;
    QString error; // a Czech sentence when there are no results
};

// One call for at most kVatPayerBatch keys, waited for with a time limit (events keep running).
VatPayerAnswer fetchVatPayerStatus(const QString& address, const QStringList& keys, int timeoutMs = 20000);

// The address of the service, used when the setting names none.
inline const QString kVatPayerDefaultAddress =
    QStringLiteral("https://adisrws.mfcr.cz/adistc/axis2/services/rozhraniCRPDPH.rozhraniCRPDPHSOAP");

} // namespace kvoro
