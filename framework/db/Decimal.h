#pragma once

#include <QMetaType>
#include <QString>

#include <compare>
#include <cstdint>
#include <optional>

namespace kvoro {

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
