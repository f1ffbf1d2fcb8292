/*
 * Holds the vehicle-record rules that need no window: the proposed validity date, the
 * lifetime-renewal test, the servicing filter's SQL condition and the rate of one currency unit.
 */
#include "fleet/VehicleCheckRules.h"

#include <QStringList>

namespace kvoro {

QDate proposedValidity(const QDate& date, int months)
{
    // QDate clamps to the last day of a shorter month, which is what a validity "in a year"
    // means for 29.2.
    return date.isValid() ? date.addMonths(months) : QDate();
}

bool lifetimeRenewed(bool itemChosen, const QString& itemTracks, bool operationChosen, const QString& operationRenews)
{
    // Both flags are trimmed, so a "T" with spaces around it counts; any other value, including an
    // empty one, counts as no.
    return itemChosen && operationChosen && itemTracks.trimmed() == QLatin1String("T") && operationRenews.trimmed() == QLatin1String("T");
}

namespace {

QString inList(const QString& column, const QList<qint64>& keys)
{
    QStringList numbers;
    for (qint64 key : keys)
        numbers.append(QString::number(key));
    // For example, keys 3 and 7 give "ID_SERVIS_POLOZKY in (3,7)".
    return column + QStringLiteral(" in (") + numbers.join(QLatin1Char(',')) + QLatin1Char(')');
}

} // namespace

QString servisFilterCondition(const QList<qint64>& items, const QList<qint64>& operations, bool allAtOnce)
{
    QStringList parts;
    if (!items.isEmpty())
        parts.append(inList(QStringLiteral("ID_SERVIS_POLOZKY"), items));
    if (!operations.isEmpty())
        parts.append(inList(QStringLiteral("ID_SERVIS_UKONY"), operations));
    if (parts.isEmpty())
        return {};
    // For example, items {3}, operations {5} and allAtOnce give "(ID_SERVIS_POLOZKY in (3) and
    // ID_SERVIS_UKONY in (5))".
    return QLatin1Char('(') + parts.join(allAtOnce ? QStringLiteral(" and ") : QStringLiteral(" or ")) + QLatin1Char(')');
}

double actualRate(double enteredRate, int units)
{
    // Units of zero or less count as 1. For example, 25.3 quoted per 100 units gives 0.253.
    return enteredRate / (units > 0 ? units : 1);
}

} // namespace kvoro
