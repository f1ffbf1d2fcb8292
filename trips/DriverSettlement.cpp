/*
 * Sums a driver's carried, advanced and spent amounts per currency into balances. The lambda finds
 * a currency's record or appends a new one, so the result keeps first-appearance order. Only the
 * final pass fills the remaining balance and drops currencies with nothing in them.
 */
#include "trips/DriverSettlement.h"

#include "trips/TripArithmetic.h"

namespace kvoro {

std::vector<CurrencyBalance> settleDriver(const std::vector<CurrencyAmount>& carried, const std::vector<CurrencyAmount>& advance,
                                          const std::vector<CurrencyAmount>& spent)
{
    std::vector<CurrencyBalance> balances;
    const Decimal zero(0, kTripScale);
    auto balanceOf = [&](qint64 currency) -> CurrencyBalance& {
        for (CurrencyBalance& b : balances) {
            if (b.currency == currency)
                return b;
        }
        // All four amounts start at zero on the trip scale, so a currency seen only in spending
        // still sums correctly.
        balances.push_back({currency, zero, zero, zero, zero});
        return balances.back();
    };
    for (const CurrencyAmount& a : carried)
        balanceOf(a.currency).prevod = balanceOf(a.currency).prevod + a.amount;
    for (const CurrencyAmount& a : advance)
        balanceOf(a.currency).zaloha = balanceOf(a.currency).zaloha + a.amount;
    for (const CurrencyAmount& a : spent)
        balanceOf(a.currency).vydaj = balanceOf(a.currency).vydaj + a.amount;
    std::vector<CurrencyBalance> kept;
    for (CurrencyBalance& b : balances) {
        if (b.prevod == zero && b.zaloha == zero && b.vydaj == zero)
            continue;
        // Example: carried 100, advance 500 and spent 700 give −100, which stays in the result.
        b.zustatek = b.prevod + b.zaloha - b.vydaj;
        kept.push_back(b);
    }
    return kept;
}

} // namespace kvoro
