/*
 * Builds the Czech QR payment text of an issued invoice. invoicePaymentCode checks the invoice in
 * a fixed order: credit note, cancellation, amount left, its size, currency, then account. The
 * first check that fails returns an empty text and puts its reason in `why` through noCode. An
 * invoice that passes becomes a PaymentOrder, and spdText writes it as fields joined by '*'. The
 * helpers escape the values and reduce the message to plain ASCII.
 */
#include "invoicing/PaymentCode.h"

#include "framework/routines/Lookups.h"
#include "invoicing/Iban.h"

#include <QRegularExpression>

namespace kvoro {

namespace {

// '%' goes first; replacing '*' first would turn the '%' of "%2A" into "%252A". For example,
// "50%*" becomes "50%25%2A".
QString escaped(QString value)
{
    value.replace(QLatin1Char('%'), QLatin1String("%25"));
    value.replace(QLatin1Char('*'), QLatin1String("%2A"));
    return value;
}

// Czech letters lose their marks; anything else outside printable ASCII becomes a space.
QString plainAscii(const QString& text)
{
    QString out;
    // Form D splits "č" into "c" and a combining caron, which is Mark_NonSpacing and is dropped.
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        out += c.unicode() >= 0x20 && c.unicode() < 0x7f ? c : QLatin1Char(' ');
    }
    // Runs of spaces, including those left by tabs or newlines, collapse to one, and the ends are
    // trimmed.
    return out.simplified();
}

// `why` may be null; the empty text is returned either way.
QString noCode(QString* why, const QString& reason)
{
    if (why)
        *why = reason;
    return {};
}

} // namespace

QString spdText(const PaymentOrder& order)
{
    QStringList fields{QStringLiteral("SPD"), QStringLiteral("1.0"), QStringLiteral("ACC:") + escaped(order.iban)};
    // The amount is rounded half away from zero and kept at two places, so 1234.5 is written
    // 1234.50 and 0.005 is written 0.01.
    fields << QStringLiteral("AM:") + order.amount.rounded(2, Rounding::HalfAwayFromZero).rescaled(2).toString();
    if (!order.currency.isEmpty())
        fields << QStringLiteral("CC:") + escaped(order.currency.toUpper());
    // Written as given; invoicePaymentCode sets only 1–10 digits.
    if (!order.variableSymbol.isEmpty())
        fields << QStringLiteral("X-VS:") + order.variableSymbol;
    if (order.due.isValid())
        fields << QStringLiteral("DT:") + order.due.toString(QStringLiteral("yyyyMMdd"));
    // Cut to 60 after the conversion, so the count is of plain characters.
    const QString message = plainAscii(order.message).left(60);
    if (!message.isEmpty())
        fields << QStringLiteral("MSG:") + escaped(message);
    return fields.join(QLatin1Char('*'));
}

QString invoicePaymentCode(const InvoicePayment& invoice, QString* why)
{
    if (invoice.creditNote)
        return noCode(why, QStringLiteral("Dobropis se neplatí."));
    if (invoice.cancelled)
        return noCode(why, QStringLiteral("Faktura je stornována."));
    const std::optional<Decimal> left = toDecimal(invoice.leftToPay);
    // The rounded amount decides, so 0.004 counts as nothing to pay; a value that is not a number
    // does too.
    if (!left || left->rounded(2, Rounding::HalfAwayFromZero) <= Decimal())
        return noCode(why, QStringLiteral("Na faktuře nezbývá nic k úhradě."));
    // The largest amount the payment text carries.
    if (*left > Decimal(999999999, 2))
        return noCode(why, QStringLiteral("Částka k úhradě je pro QR platbu příliš velká."));
    static const QRegularExpression isoCode(QStringLiteral("^[A-Z]{3}$"));
    // " czk " becomes "CZK"; "Kč" fails the match.
    const QString currency = invoice.currency.trimmed().toUpper();
    if (!isoCode.match(currency).hasMatch())
        return noCode(why, QStringLiteral("Faktura nemá měnu s kódem ISO."));
    std::optional<QString> iban;
    QString reason;
    if (!invoice.account.trimmed().isEmpty())
        iban = accountIban(invoice.account, invoice.bankCode, &reason);
    else if (!invoice.supplierIban.trimmed().isEmpty())
        iban = checkedIban(invoice.supplierIban);
    else
        reason = QStringLiteral("Faktura nemá číslo účtu.");
    if (!iban) {
        // Only accountIban fills `reason`, so an empty reason is taken to come from the supplier's
        // IBAN.
        if (reason.isEmpty())
            reason = QStringLiteral("IBAN dodavatele %1 nemá platné kontrolní číslice.").arg(invoice.supplierIban.trimmed());
        return noCode(why, reason);
    }
    PaymentOrder order;
    order.iban = *iban;
    // The unrounded amount is stored; spdText rounds it.
    order.amount = *left;
    order.currency = currency;
    // A symbol the bank would not take is left out rather than altered into another one.
    static const QRegularExpression symbol(QStringLiteral("^[0-9]{1,10}$"));
    const QString vs = invoice.variableSymbol.trimmed();
    // "12345678901" (11 digits) or "12/3" leaves the field out.
    if (symbol.match(vs).hasMatch())
        order.variableSymbol = vs;
    order.due = invoice.due;
    order.message = QStringLiteral("Faktura ") + invoice.number.trimmed();
    return spdText(order);
}

} // namespace kvoro
