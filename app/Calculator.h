#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace kvoro {

// Evaluates what a user types into the calculator: numbers with a decimal comma or point,
// + - * /, unary minus and parentheses. nullopt for anything else, or a division by zero.
std::optional<double> evaluateExpression(const QString& text);

// A result as the calculator writes it into a field: the locale's decimal separator, no group
// separators and no exponent (a number field would refuse both), 15 significant digits at most
// and no trailing zeros: 2469 → "2469", 0.1 + 0.2 → "0,3".
QString calculatorText(double value, const QLocale& locale);

} // namespace kvoro
