/*
 * Rounded decimal arithmetic and time-of-day differences for trip sheets.
 */
#include "trips/TripArithmetic.h"

#include "framework/routines/Lookups.h"

namespace kvoro {

Decimal multiplyRounded(const Decimal& a, const Decimal& b, int scale)
{
    return a.multiplied(b, scale, Rounding::HalfAwayFromZero);
}

std::optional<Decimal> divideRounded(const Decimal& a, const Decimal& b, int scale)
{
    return a.divided(b, scale, Rounding::HalfAwayFromZero);
}

Decimal timesRate(const Decimal& amount, double rate, int scale)
{
    // The rate becomes a decimal at nine places before multiplying, so the product is rounded only
    // once, at the target scale.
    return multiplyRounded(amount, Decimal::fromDouble(rate, 9), scale);
}

Decimal decimalOr0(const QVariant& value)
{
    // Null, invalid and unconvertible values all give 0 at the trip scale.
    if (value.isNull() || !value.isValid())
        return Decimal(0, kTripScale);
    if (const auto d = toDecimal(value))
        return *d;
    return Decimal(0, kTripScale);
}

qint64 wallClockMsecs(const QDate& date, const QTime& time)
{
    // Julian day times 86 400 000 plus milliseconds since midnight. An invalid time counts as
    // midnight, and no time zone enters, so 1:00 to 4:00 always gives 3 hours.
    return date.toJulianDay() * 86400000LL + (time.isValid() ? time.msecsSinceStartOfDay() : 0);
}

double wallClockHours(const QDate& fromDate, const QTime& fromTime, const QDate& toDate, const QTime& toTime)
{
    return double(wallClockMsecs(toDate, toTime) - wallClockMsecs(fromDate, fromTime)) / 3600000.0;
}

} // namespace kvoro
