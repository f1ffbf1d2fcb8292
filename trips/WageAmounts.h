#pragma once

#include "framework/db/Decimal.h"

#include <QVariant>

namespace kvoro {

// Wage amounts are paid to the hundredth, half away from zero, and stored with the three places
// of every money column.
Decimal wageAmount(const Decimal& amount);
// What a wage row pays once a bonus is typed: the computation + the bonus.
Decimal wageToPay(const QVariant& computed, const QVariant& bonus);

} // namespace kvoro
