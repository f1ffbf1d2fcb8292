#include "framework/routines/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

namespace kvoro {

double RoundTo(int digits, double value)
{
    if (!std::isfinite(value))
        return value;
    // The quotient is rounded as the processor rounds it by default: to nearest, ties to even.
    const double unit = std::pow(10.0, digits);
    return std::nearbyint(value / unit) * unit;
}

Decimal RoundTo(int digits, const Decimal& value)
{
    if (digits > 38)
        return Decimal(0, 0); // a unit far beyond any NUMERIC(18) value
    const int target = -digits; // decimals of the unit; negative for tens, hundreds …
    if (target >= value.scale())
        return value;
    const int dropped = value.scale() - target;
    __int128 divisor = 1;
    for (int i = 0; i < dropped && divisor <= __int128(1) << 100; ++i)
        divisor *= 10;
    const __int128 units = value.units();
    __int128 quotient = units / divisor;
    const __int128 remainder = units % divisor;
    const __int128 twice = (remainder < 0 ? -remainder : remainder) * 2;
    if (twice > divisor || (twice == divisor && quotient % 2 != 0))
        quotient += units < 0 ? -1 : 1;

    if (target >= 0) {
        // A quotient of an in-range value with fewer decimals always fits.
        return Decimal(qint64(quotient), target);
    }
    __int128 scaled = quotient;
    for (int i = 0; i < -target; ++i) {
        scaled *= 10;
        if (scaled > std::numeric_limits<qint64>::max() || scaled < std::numeric_limits<qint64>::min())
            throw std::overflow_error("decimal overflow");
    }
    return Decimal(qint64(scaled), 0);
}

QString IntToStrLength(qint64 number, int length)
{
    const bool negative = number < 0;
    // The magnitude as unsigned stays exact even for the smallest qint64.
    const quint64 magnitude = negative ? quint64(-(number + 1)) + 1 : quint64(number);
    QString digits = QString::number(magnitude);
    const int width = negative ? length - 1 : length;
    if (digits.size() < width)
        digits.prepend(QString(width - digits.size(), QLatin1Char('0')));
    return negative ? QLatin1Char('-') + digits : digits;
}

} // namespace kvoro
