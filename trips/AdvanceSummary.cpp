/*
 * Turns the items of an advance into the one-line text kept in the CASTKY column. Each amount
 * passes through plainAmountText before the items are joined and the line is cut.
 */
#include "trips/AdvanceSummary.h"

#include <QStringList>

namespace kvoro {

QString plainAmountText(const Decimal& amount)
{
    QString text = amount.toString();
    // Zeros are stripped only after a decimal point, so 2000 keeps its zeros. For example, 150.500
    // becomes 150.5 and then 150,5.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // Stripping "-0.000" leaves "-0", which is shown as 0.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString castkyText(const QList<AdvanceItem>& items)
{
    QStringList parts;
    for (const AdvanceItem& item : items)
        parts.append(plainAmountText(item.amount) + QLatin1Char(' ') + item.currencyCode.trimmed());
    return parts.join(QStringLiteral(", ")).left(kCastkyLength);
}

} // namespace kvoro
