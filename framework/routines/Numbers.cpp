#include "framework/routines/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

namespace kvoro {

namespace {

// Adds one to a string of decimal digits.
void incrementDigits(std::string& digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

} // namespace

double RoundTo(int digits, double value)
{
    if (!std::isfinite(value) || value == 0.0)
        return value;
    // Shortest scientific form: "d.ddddde±x", exactly the decimal the double stands for.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string text(buffer, written.ptr);
    const size_t e = text.find('e');
    const bool negative = text.front() == '-';
    std::string mantissa;
    for (size_t i = negative ? 1 : 0; i < e; ++i) {
        if (text[i] != '.')
            mantissa.push_back(text[i]);
    }
    const long exponent = std::strtol(text.c_str() + e + 1, nullptr, 10);

    // The first mantissa digit weighs 10^exponent; keep those weighing at least 10^digits.
    const long keep = exponent - long(digits) + 1;
    if (keep >= long(mantissa.size()))
        return value; // already a multiple of the unit
    std::string kept = keep > 0 ? mantissa.substr(0, size_t(keep)) : std::string();
    if (keep >= 0) {
        const std::string rest = mantissa.substr(size_t(keep));
        bool up = rest.front() > '5';
        if (rest.front() == '5') {
            const bool beyondHalf = rest.find_first_not_of('0', 1) != std::string::npos;
            const bool lastOdd = !kept.empty() && ((kept.back() - '0') % 2 == 1);
            up = beyondHalf || lastOdd;
        }
        if (up)
            incrementDigits(kept);
    }
    // keep < 0: the value is below a tenth of the unit and rounds to zero.
    if (kept.empty() || kept.find_first_not_of('0') == std::string::npos)
        return 0.0;
    const std::string result = (negative ? "-" : "") + kept + 'e' + std::to_string(digits);
    return std::strtod(result.c_str(), nullptr);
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
