#include "trips/TripArithmetic.h"

#include "framework/routines/Lookups.h"

#include <stdexcept>

namespace kvoro {

namespace {

using Wide = __int128;

Wide pow10(int n)
{
    Wide value = 1;
    for (int i = 0; i < n; ++i)
        value *= 10;
    return value;
}

Wide divideHalfAway(Wide numerator, Wide denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const bool negative = numerator < 0;
    const Wide magnitude = negative ? -numerator : numerator;
    Wide quotient = magnitude / denominator;
    if ((magnitude % denominator) * 2 >= denominator)
        ++quotient;
    return negative ? -quotient : quotient;
}

Decimal fromWide(Wide units, int scale)
{
    if (units > Wide(INT64_MAX) || units < Wide(INT64_MIN))
        throw std::overflow_error("decimal overflow");
    return Decimal(qint64(units), scale);
}

} // namespace

Decimal multiplyRounded(const Decimal& a, const Decimal& b, int scale)
{
    const Wide product = Wide(a.units()) * Wide(b.units());
    const int productScale = a.scale() + b.scale();
    if (productScale <= scale)
        return fromWide(product * pow10(scale - productScale), scale);
    return fromWide(divideHalfAway(product, pow10(productScale - scale)), scale);
}

std::optional<Decimal> divideRounded(const Decimal& a, const Decimal& b, int scale)
{
    if (b.units() == 0)
        return std::nullopt;
    // a / b = (ua / 10^sa) / (ub / 10^sb); scaled by 10^scale.
    const Wide numerator = Wide(a.units()) * pow10(b.scale() + scale);
    const Wide denominator = Wide(b.units()) * pow10(a.scale());
    return fromWide(divideHalfAway(numerator, denominator), scale);
}

Decimal timesRate(const Decimal& amount, double rate, int scale)
{
    return multiplyRounded(amount, Decimal::fromDouble(rate, 9), scale);
}

Decimal decimalOr0(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return Decimal(0, kTripScale);
    if (const auto d = toDecimal(value))
        return *d;
    return Decimal(0, kTripScale);
}

qint64 wallClockMsecs(const QDate& date, const QTime& time)
{
    return date.toJulianDay() * 86400000LL + (time.isValid() ? time.msecsSinceStartOfDay() : 0);
}

double wallClockHours(const QDate& fromDate, const QTime& fromTime, const QDate& toDate, const QTime& toTime)
{
    return double(wallClockMsecs(toDate, toTime) - wallClockMsecs(fromDate, fromTime)) / 3600000.0;
}

} // namespace kvoro
