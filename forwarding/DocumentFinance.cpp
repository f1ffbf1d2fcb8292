#include "forwarding/DocumentFinance.h"

#include "framework/db/TMyIBDataSet.h"
#include "framework/routines/Lookups.h"

namespace kvoro {

namespace {

constexpr Rounding kStored = Rounding::HalfAwayFromZero; // as the database stores a NUMERIC
constexpr int kRateScale = 9;

Decimal decimalOr0(const QVariant& value)
{
    return toDecimal(value).value_or(Decimal(0, 3));
}

} // namespace

Decimal domesticAmount(const QVariant& foreign, const QVariant& unitRate)
{
    // No rate is the home currency's, as the recalculation after a save takes it.
    Decimal rate = toDecimal(unitRate).value_or(Decimal::fromInt(1));
    if (rate.scale() > kRateScale)
        rate = rate.rounded(kRateScale, kStored);
    return decimalOr0(foreign).multiplied(rate, 3, kStored);
}

qint64 wholeUnits(const Decimal& value)
{
    qint64 whole = value.units();
    for (int i = 0; i < value.scale(); ++i)
        whole /= 10;
    return whole;
}

Decimal columnSum(const TMyIBDataSet& rows, const QString& column)
{
    Decimal total(0, 3);
    const int index = rows.fieldIndex(column);
    for (int row = 0; index >= 0 && row < rows.recordCount(); ++row)
        total = total + decimalOr0(rows.valueAt(row, index));
    return total;
}

} // namespace kvoro
