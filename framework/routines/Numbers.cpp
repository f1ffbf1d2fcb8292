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
    if (-digits >= value.scale())
        return value;
    return value.rounded(-digits, Rounding::HalfEven);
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
