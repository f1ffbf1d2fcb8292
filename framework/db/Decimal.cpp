/*
 * Exact decimal arithmetic on a qint64 count of units of 10^-scale. Parsing, rescaling, addition
 * and comparison work in 64 bits with overflow checks. Products, quotients and roundings that drop
 * digits go through 128-bit intermediates, with roundQuotient applying the tie rule in a single
 * step. fromWide narrows the result back, throwing std::overflow_error when it leaves qint64.
 */
#include "framework/db/Decimal.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace kvoro {

namespace {
// 10^0 through 10^18, the largest power of ten a qint64 holds; the index is a count of digits.
constexpr qint64 kPow10[] = {1LL,
                             10LL,
                             100LL,
                             1000LL,
                             10000LL,
                             100000LL,
                             1000000LL,
                             10000000LL,
                             100000000LL,
                             1000000000LL,
                             10000000000LL,
                             100000000000LL,
                             1000000000000LL,
                             10000000000000LL,
                             100000000000000LL,
                             1000000000000000LL,
                             10000000000000000LL,
                             100000000000000000LL,
                             1000000000000000000LL};

qint64 scaleUp(qint64 units, int digits)
{
    qint64 result = 0;
    // For example, 123 at scale 1 raised to scale 3 multiplies by 10^2 and gives 12300.
    if (digits < 0 || digits > 18 || __builtin_mul_overflow(units, kPow10[digits], &result))
        throw std::overflow_error("decimal overflow");
    return result;
}

// Products and quotients are carried in 128 bits: two NUMERIC(18) values multiply without loss.
using Wide = __int128;

[[noreturn]] void overflow()
{
    throw std::overflow_error("decimal overflow");
}

Wide widePow10(int exponent)
{
    // 10^38 is the largest power of ten that fits in __int128.
    if (exponent < 0 || exponent > 38)
        overflow();
    Wide result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

Wide times(Wide value, int exponent)
{
    Wide result = 0;
    if (__builtin_mul_overflow(value, widePow10(exponent), &result))
        overflow();
    return result;
}

// numerator / denominator to a whole number, the tie broken by `rounding`.
Wide roundQuotient(Wide numerator, Wide denominator, Rounding rounding)
{
    // With the divisor made positive, only the numerator's sign remains, and it is put back on the
    // rounded magnitude.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const bool negative = numerator < 0;
    const Wide magnitude = negative ? -numerator : numerator;
    Wide quotient = magnitude / denominator;
    const Wide remainder = magnitude % denominator;
    // remainder against the rest of the divisor: no doubling that could overflow.
    const Wide rest = denominator - remainder;
    // For example, 25/10 gives quotient 2 with remainder 5 and rest 5, a tie: away from zero gives
    // 3, and to even keeps 2, while 35/10 to even gives 4. For -25, the magnitude rounds first,
    // giving -3 or -2.
    if (remainder > rest || (remainder == rest && (rounding == Rounding::HalfAwayFromZero || quotient % 2 != 0)))
        ++quotient;
    return negative ? -quotient : quotient;
}

// `units` of 10^-scale as a decimal; a negative scale gives a whole number.
Decimal fromWide(Wide units, int scale)
{
    if (scale < 0) {
        // For example, 12 at scale -2 becomes 1200 at scale 0.
        units = times(units, -scale);
        scale = 0;
    }
    if (units > Wide(std::numeric_limits<qint64>::max()) || units < Wide(std::numeric_limits<qint64>::min()))
        overflow();
    return Decimal(qint64(units), scale);
}

qint64 roundDiv(qint64 units, int digits)
{
    if (digits > 18)
        return 0;
    // Dropping digits when rescaling always rounds half away from zero, as the database does.
    return qint64(roundQuotient(units, kPow10[digits], Rounding::HalfAwayFromZero));
}
} // namespace

std::optional<Decimal> Decimal::fromString(const QString& text)
{
    QString s = text.trimmed();
    // Spaces and no-break spaces are removed everywhere, so "1 234,50" reads as 123450 at scale 2.
    s.remove(QLatin1Char(' '));
    s.remove(QChar(0x00A0));
    if (s.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
        negative = s.startsWith(QLatin1Char('-'));
        s.remove(0, 1);
    }
    qint64 units = 0;
    int scale = 0;
    bool seenPoint = false;
    bool seenDigit = false;
    for (const QChar c : std::as_const(s)) {
        // Either '.' or ',' is taken as the decimal point, and only one is allowed: "-0,125" gives
        // -125 at scale 3.
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (seenPoint)
                return std::nullopt;
            seenPoint = true;
            continue;
        }
        // isDigit also accepts non-ASCII digits; the range check keeps only '0' to '9'.
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
        seenDigit = true;
        // Too many digits return nullopt instead of throwing.
        if (__builtin_mul_overflow(units, qint64(10), &units) || __builtin_add_overflow(units, qint64(c.unicode() - '0'), &units))
            return std::nullopt;
        if (seenPoint)
            ++scale;
    }
    // A lone "." has no digit and is refused; more than 18 decimals would go past kPow10. "5." is
    // accepted as 5 at scale 0.
    if (!seenDigit || scale > 18)
        return std::nullopt;
    return Decimal(negative ? -units : units, scale);
}

Decimal Decimal::fromDouble(double value, int scale)
{
    // Through the shortest decimal that reads back as the same double: 1.005 is stored as the
    // 1.01 a typed "1.005" gives, not as the 1.00 of its binary value a hair below.
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    if (written.ec == std::errc()) {
        if (const auto exact = fromString(QString::fromLatin1(text, int(written.ptr - text))))
            return exact->rescaled(scale);
    }
    // Reached when the fixed text is too long or does not parse as a Decimal. std::round also
    // rounds half away from zero, and the bound keeps the conversion to qint64 defined.
    const double scaled = std::round(value * double(kPow10[scale]));
    if (!std::isfinite(scaled) || std::fabs(scaled) > 9.2e18)
        throw std::overflow_error("decimal overflow");
    return Decimal(qint64(scaled), scale);
}

Decimal Decimal::rescaled(int scale) const
{
    if (scale == m_scale)
        return *this;
    if (scale > m_scale)
        return Decimal(scaleUp(m_units, scale - m_scale), scale);
    // For example, 1.235 at scale 2 is 1235/10 = 123 remainder 5, a tie, which gives 124, i.e.
    // 1.24.
    return Decimal(roundDiv(m_units, m_scale - scale), scale);
}

Decimal Decimal::rounded(int scale, Rounding rounding) const
{
    if (scale >= m_scale)
        return rescaled(scale);
    const int dropped = m_scale - scale;
    // Beyond 10^38 every qint64 is less than half a unit.
    const Wide quotient = dropped > 38 ? 0 : roundQuotient(m_units, widePow10(dropped), rounding);
    return fromWide(quotient, scale);
}

Decimal Decimal::multiplied(const Decimal& factor, int scale, Rounding rounding) const
{
    // Two qint64 magnitudes multiply to less than 2^126, so the product cannot overflow __int128.
    const Wide product = Wide(m_units) * Wide(factor.m_units);
    const int productScale = m_scale + factor.m_scale;
    if (productScale <= scale)
        return fromWide(times(product, scale - productScale), scale);
    const int dropped = productScale - scale;
    // The product is rounded once, straight to the target scale. For example, 2.5 × 0.5 is 125 at
    // scale 2; rounded to scale 1 it gives 1.3 away from zero or 1.2 to even.
    return fromWide(dropped > 38 ? 0 : roundQuotient(product, widePow10(dropped), rounding), scale);
}

std::optional<Decimal> Decimal::divided(const Decimal& divisor, int scale, Rounding rounding) const
{
    if (divisor.m_units == 0)
        return std::nullopt;
    // (a / 10^sa) / (b / 10^sb) in units of 10^-scale: a · 10^(sb + scale − sa) / b.
    const int exponent = divisor.m_scale + scale - m_scale;
    const Wide numerator = exponent >= 0 ? times(m_units, exponent) : Wide(m_units);
    const Wide denominator = exponent >= 0 ? Wide(divisor.m_units) : times(divisor.m_units, -exponent);
    return fromWide(roundQuotient(numerator, denominator, rounding), scale);
}

double Decimal::toDouble() const
{
    // A single division of two doubles; units beyond 2^53 already lose precision in the
    // conversion.
    return double(m_units) / double(kPow10[m_scale]);
}

QString Decimal::toString() const
{
    // The magnitude as unsigned stays exact even for the smallest qint64.
    const bool negative = m_units < 0;
    const quint64 magnitude = negative ? quint64(-(m_units + 1)) + 1 : quint64(m_units);
    QString digits = QString::number(magnitude);
    if (m_scale > 0) {
        if (digits.size() <= m_scale)
            digits = QString(m_scale - digits.size() + 1, QLatin1Char('0')) + digits;
        digits.insert(digits.size() - m_scale, QLatin1Char('.'));
    }
    return negative ? QLatin1Char('-') + digits : digits;
}

Decimal operator+(const Decimal& a, const Decimal& b)
{
    const int scale = std::max(a.m_scale, b.m_scale);
    qint64 sum = 0;
    // Both sides are raised to the finer scale first, which may itself throw: 1.5 + 0.25 becomes
    // 150 + 25, i.e. 1.75.
    if (__builtin_add_overflow(a.rescaled(scale).m_units, b.rescaled(scale).m_units, &sum))
        throw std::overflow_error("decimal overflow");
    return Decimal(sum, scale);
}

Decimal operator-(const Decimal& a, const Decimal& b)
{
    return a + (-b);
}

bool operator==(const Decimal& a, const Decimal& b)
{
    // Compares by value across scales, so 1.50 equals 1.5.
    return (a <=> b) == std::strong_ordering::equal;
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b)
{
    const int scale = std::max(a.m_scale, b.m_scale);
    // Values beyond the common scale cannot overflow for NUMERIC(18,x); fall back to long double.
    try {
        return a.rescaled(scale).m_units <=> b.rescaled(scale).m_units;
    } catch (const std::overflow_error&) {
        // Used only when raising to the common scale overflows; the long double comparison is
        // approximate.
        const long double x = (long double)a.m_units / kPow10[a.m_scale];
        const long double y = (long double)b.m_units / kPow10[b.m_scale];
        return x < y ? std::strong_ordering::less : (x > y ? std::strong_ordering::greater : std::strong_ordering::equal);
    }
}

} // namespace kvoro
