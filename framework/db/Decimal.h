#pragma once

#include <QMetaType>
#include <QString>

#include <compare>
#include <cstdint>
#include <optional>

namespace kvoro {

// How a dropped digit rounds: a tie goes away from zero (as the database stores a NUMERIC) or to
// the even neighbour (as a bank or a VAT total rounds).
enum class Rounding { HalfAwayFromZero, HalfEven };

// An exact decimal: NUMERIC(18,3) money and quantities travel as scaled integers so that no
// amount ever passes through binary floating point.
class Decimal
{
public:
    constexpr Decimal() = default;
    constexpr Decimal(qint64 units, int scale) : m_units(units), m_scale(scale) {}
    static Decimal fromInt(qint64 value) { return Decimal(value, 0); }
    // Parses "1234.5", "-0,125" or "1 234,50"; nullopt for anything else.
    static std::optional<Decimal> fromString(const QString& text);
    // Rounds half away from zero to `scale` digits.
    static Decimal fromDouble(double value, int scale);

    qint64 units() const { return m_units; }
    int scale() const { return m_scale; }

    // The same value with another number of decimals, rounding half away from zero when
    // digits are dropped. Throws std::overflow_error when it does not fit.
    Decimal rescaled(int scale) const;
    // Rounded to `scale` decimals (a negative scale rounds to tens, hundreds …; the result then
    // has no decimals). Throws std::overflow_error when the result does not fit.
    Decimal rounded(int scale, Rounding rounding) const;
    // The product and the quotient carry every digit until the one rounding to `scale` decimals.
    // Both throw std::overflow_error when the result does not fit; a quotient by 0 is nullopt.
    Decimal multiplied(const Decimal& factor, int scale, Rounding rounding) const;
    std::optional<Decimal> divided(const Decimal& divisor, int scale, Rounding rounding) const;
    double toDouble() const;
    // Plain text with '.' and exactly scale() decimals: "-12.500".
    QString toString() const;

    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a) { return Decimal(-a.m_units, a.m_scale); }
    friend bool operator==(const Decimal& a, const Decimal& b);
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

private:
    qint64 m_units = 0;
    int m_scale = 0;
};

} // namespace kvoro

Q_DECLARE_METATYPE(kvoro::Decimal)
