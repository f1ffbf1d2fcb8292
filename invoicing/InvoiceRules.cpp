/*
 * Decides an invoice's payment state from what is left to pay and its due date, gives the legend's
 * text of each state, and builds the statement that sets UZAVRENO on a list of invoice keys.
 */
#include "invoicing/InvoiceRules.h"

#include <QStringList>

namespace kvoro {

PaymentState paymentState(const std::optional<Decimal>& rest, const QDate& due, const QDate& today)
{
    const Decimal zero(0, 0);
    // No remainder at all counts as paid, the same as zero; a positive remainder with no valid due
    // date stays before due.
    if (!rest || *rest == zero)
        return PaymentState::Paid;
    if (*rest < zero)
        return PaymentState::Overpaid;
    // The due date itself already counts as after due.
    return due.isValid() && today >= due ? PaymentState::UnpaidAfterDue : PaymentState::UnpaidBeforeDue;
}

QString paymentStateText(PaymentState state)
{
    switch (state) {
    case PaymentState::UnpaidBeforeDue:
        return QStringLiteral("neuhrazená před splatností");
    case PaymentState::UnpaidAfterDue:
        return QStringLiteral("neuhrazená po splatnosti");
    case PaymentState::Paid:
        return QStringLiteral("uhrazená");
    case PaymentState::Overpaid:
        return QStringLiteral("uhrazená přeplacená");
    }
    return {};
}

std::optional<QString> lockStatement(bool lock, const QList<QVariant>& ids)
{
    QStringList keys;
    for (const QVariant& id : ids) {
        bool ok = false;
        const qint64 key = id.toLongLong(&ok);
        // One key that is null or not a whole number refuses the whole list, so no statement is
        // built from part of it.
        if (!ok || id.isNull())
            return std::nullopt;
        keys.append(QString::number(key));
    }
    if (keys.isEmpty())
        return std::nullopt;
    return QStringLiteral("Update FAKT_VYDANE set UZAVRENO = '") + (lock ? QLatin1Char('T') : QLatin1Char('F'))
           + QStringLiteral("' where ID in (") + keys.join(QLatin1Char(',')) + QLatin1Char(')');
}

} // namespace kvoro
