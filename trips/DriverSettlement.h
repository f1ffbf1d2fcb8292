#pragma once

#include "framework/db/Decimal.h"

#include <QVariant>

#include <vector>

namespace kvoro {

// An amount in one currency (the currency's key).
struct CurrencyAmount
{
    qint64 currency = 0;
    Decimal amount;
};

// The driver's balance in one currency on one trip sheet: carried over from his previous sheet,
// the advance he took, what he paid himself, and what he holds after the trip.
struct CurrencyBalance
{
    qint64 currency = 0;
    Decimal prevod;
    Decimal zaloha;
    Decimal vydaj;
    Decimal zustatek;
};

// The balances per currency, in the order the currencies first appear (carried, advance, spent).
// A currency whose carry-over, advance and spending are all 0 has no balance: a negative balance
// is kept, it says the driver paid more than he held.
std::vector<CurrencyBalance> settleDriver(const std::vector<CurrencyAmount>& carried, const std::vector<CurrencyAmount>& advance,
                                          const std::vector<CurrencyAmount>& spent);

} // namespace kvoro
