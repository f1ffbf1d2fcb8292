/*
 * Turns wage figures into payable amounts: rounded to the hundredth half away from zero, then
 * rescaled to kTripScale.
 */
#include "trips/WageAmounts.h"

#include "trips/TripArithmetic.h"

namespace kvoro {

Decimal wageAmount(const Decimal& amount)
{
    return amount.rounded(2, Rounding::HalfAwayFromZero).rescaled(kTripScale);
}

Decimal wageToPay(const QVariant& computed, const QVariant& bonus)
{
    return wageAmount(decimalOr0(computed) + decimalOr0(bonus));
}

} // namespace kvoro
