#pragma once

#include <QString>

#include <optional>

namespace kvoro {

// Evaluates what a user types into the calculator: numbers with a decimal comma or point,
// + - * /, unary minus and parentheses. nullopt for anything else, or a division by zero.
std::optional<double> evaluateExpression(const QString& text);

} // namespace kvoro
