/*
 * Evaluates calculator input with a private recursive-descent parser and formats results back for
 * a number field. The parser holds the text and a cursor. sum calls product, product calls factor,
 * and factor calls sum again for a parenthesis. Each level consumes characters through take, which
 * skips blanks first. A nullopt from any level passes straight up to parse. calculatorText works
 * on its own: it picks the number of decimals so that at most 15 significant digits remain,
 * formats without group separators, then strips trailing zeros.
 */
#include "app/Calculator.h"

#include <algorithm>
#include <cmath>

namespace kvoro {

namespace {

// Recursive descent over the usual grammar: sum := product (('+'|'-') product)*, and so on.
class Parser
{
public:
    explicit Parser(const QString& text) : m_text(text) {}

    std::optional<double> parse()
    {
        auto value = sum();
        skipBlanks();
        // Text left unparsed makes the whole input fail, so "2+3x" gives nullopt rather than 5. An
        // infinite or NaN result, such as an overflowing product, also fails.
        if (!value || m_pos != m_text.size() || !std::isfinite(*value))
            return std::nullopt;
        return value;
    }

private:
    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }

    bool take(QChar c)
    {
        skipBlanks();
        if (m_pos < m_text.size() && m_text.at(m_pos) == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    std::optional<double> sum()
    {
        auto value = product();
        while (value) {
            if (take(QLatin1Char('+'))) {
                auto rhs = product();
                if (!rhs)
                    return std::nullopt;
                *value += *rhs;
            } else if (take(QLatin1Char('-'))) {
                auto rhs = product();
                if (!rhs)
                    return std::nullopt;
                *value -= *rhs;
            } else {
                break;
            }
        }
        return value;
    }

    std::optional<double> product()
    {
        auto value = factor();
        while (value) {
            if (take(QLatin1Char('*'))) {
                auto rhs = factor();
                if (!rhs)
                    return std::nullopt;
                *value *= *rhs;
            } else if (take(QLatin1Char('/'))) {
                auto rhs = factor();
                // A zero divisor fails here, so the result never becomes infinity.
                if (!rhs || *rhs == 0.0)
                    return std::nullopt;
                *value /= *rhs;
            } else {
                break;
            }
        }
        return value;
    }

    std::optional<double> factor()
    {
        // Unary minus recurses into factor, so "--2" is 2. In "-2*3" the minus binds only to 2
        // before product multiplies.
        if (take(QLatin1Char('-'))) {
            auto value = factor();
            return value ? std::optional<double>(-*value) : std::nullopt;
        }
        if (take(QLatin1Char('('))) {
            auto value = sum();
            if (!value || !take(QLatin1Char(')')))
                return std::nullopt;
            return value;
        }
        skipBlanks();
        const qsizetype start = m_pos;
        while (m_pos < m_text.size()
               && (m_text.at(m_pos).isDigit() || m_text.at(m_pos) == QLatin1Char(',') || m_text.at(m_pos) == QLatin1Char('.')))
            ++m_pos;
        QString number = m_text.mid(start, m_pos - start);
        number.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double value = number.toDouble(&ok);
        return ok ? std::optional<double>(value) : std::nullopt;
    }

    QString m_text;
    qsizetype m_pos = 0;
};

} // namespace

std::optional<double> evaluateExpression(const QString& text)
{
    return Parser(text).parse();
}

QString calculatorText(double value, const QLocale& locale)
{
    if (!std::isfinite(value))
        return {};
    const double magnitude = std::fabs(value);
    // For 2469 the floor of log10 is 3, so there are 4 integer digits and 15 - 4 = 11 decimals,
    // clamped to 10. Values below 1 count as 1 digit, so 0.3 also gets 10 decimals.
    const int integerDigits = magnitude < 1 ? 1 : int(std::floor(std::log10(magnitude))) + 1;
    const int decimals = std::clamp(15 - integerDigits, 0, 10);
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = plain.toString(value, 'f', decimals);
    const QString point = plain.decimalPoint();
    if (decimals > 0 && text.contains(point)) {
        // Zeros are stripped only when a decimal separator is present, so "2000" keeps its zeros.
        // "0,3000000000" becomes "0,3".
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    // A tiny negative value rounds to "-0" at the chosen decimals and is written as "0".
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

} // namespace kvoro
