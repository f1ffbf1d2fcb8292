#pragma once

#include "framework/db/Decimal.h"

#include <QDate>
#include <QString>

namespace kvoro {

// A payment order as the Czech QR payment text ("Short Payment Descriptor" 1.0) carries it.
struct PaymentOrder
{
    QString iban; // checked, without spaces
    Decimal amount;
    QString currency; // ISO 4217
    QString variableSymbol; // 1–10 digits or empty
    QDate due;
    QString message;
};

// "SPD*1.0*ACC:…*AM:1234.50*CC:CZK*X-VS:…*DT:YYYYMMDD*MSG:…": the amount with a dot and two
// decimals; a field left empty is left out; '*' and '%' inside a value are escaped as %2A and
// %25 so that no value ends its field; the message is plain ASCII, at most 60 characters.
QString spdText(const PaymentOrder& order);

// What an issued invoice's row says about its payment.
struct InvoicePayment
{
    QString account; // the invoice's account: a Czech number (with or without "/bank") or an IBAN
    QString bankCode;
    QString supplierIban; // the supplier's IBAN, used only when the invoice names no account
    QVariant leftToPay; // ZBYVA_UHRADIT
    QString currency;
    QString variableSymbol;
    QDate due;
    QString number; // DOKLAD
    bool creditNote = false;
    bool cancelled = false;
};

// The QR payment text of an invoice; empty, with the reason in `why`, when no code may be printed:
// no account, an account that gives no valid IBAN, nothing left to pay, a credit note or a
// cancelled invoice, no currency.
QString invoicePaymentCode(const InvoicePayment& invoice, QString* why = nullptr);

} // namespace kvoro
