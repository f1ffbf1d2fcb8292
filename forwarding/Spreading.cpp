/*
 * Exact fixed-point spreading: amounts and weights become whole thousandths, and rows are ordered
 * by row number then ID. assignRunning gives each row the difference of two rounded running
 * totals. RozpocitatVynosy splits equally and RozpocitatNaklady by weight, and in Automatic mode
 * manual rows first take their shares out of the amount. The remaining functions parse a typed
 * share and total the shares into a transport's or consignment's finance.
 */
#include "forwarding/Spreading.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace kvoro {

namespace {

// Three decimal places: every amount is handled as a whole count of thousandths.
constexpr int kScale = 3;

qint64 thousandths(const Decimal& value)
{
    // Example: 12.5 rescaled to three places is read as 12500 units.
    return value.rescaled(kScale).units();
}

Decimal fromThousandths(qint64 units)
{
    return Decimal(units, kScale);
}

// round(amount × part / whole) half away from zero, whole > 0 and 0 ≤ part ≤ whole. The amount is
// split as q × whole + r first so that only r × part (below whole²) needs the wide product; the
// recalculation procedures split it the same way.
qint64 runningShare(qint64 amount, qint64 part, qint64 whole)
{
    const bool negative = amount < 0;
    const qint64 magnitude = negative ? -amount : amount;
    const qint64 q = magnitude / whole;
    const qint64 r = magnitude % whole;
    // (2·r·part + whole) / (2·whole) rounds r·part/whole half up for these non-negative values;
    // putting the sign back afterwards makes it half away from zero. Example: r = 1, part = 1,
    // whole = 3 gives (2 + 3) / 6 = 0.
    const __int128 rounded = (__int128(2) * r * part + whole) / (__int128(2) * whole);
    const __int128 result = __int128(q) * part + rounded;
    // Only q × part can push past qint64; the wide type lets this be reported as overflow instead
    // of wrapping.
    if (result > std::numeric_limits<qint64>::max())
        throw std::overflow_error("share overflow");
    return negative ? -qint64(result) : qint64(result);
}

// Indexes of the rows in the order both sides spread them.
std::vector<std::size_t> spreadOrder(const std::vector<SpreadRow>& rows)
{
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // stable_sort keeps the input order of rows whose row number and ID are both equal.
    std::stable_sort(order.begin(), order.end(), [&rows](std::size_t a, std::size_t b) {
        if (rows[a].rowNumber != rows[b].rowNumber)
            return rows[a].rowNumber < rows[b].rowNumber;
        return rows[a].id < rows[b].id;
    });
    return order;
}

// Gives `amount` to the chosen rows in order, in proportion to `weights`, whose sum is above 0.
void assignRunning(std::vector<SpreadRow>& rows, const std::vector<std::size_t>& chosen, const std::vector<qint64>& weights, qint64 amount)
{
    const qint64 whole = std::accumulate(weights.begin(), weights.end(), qint64(0));
    qint64 running = 0;
    qint64 given = 0;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        // Example: 10 (10000 thousandths) over weights 1 and 2: the running totals round to 3333
        // and 10000, giving shares 3.333 and 6.667; the last total always equals the amount.
        running += weights[i];
        const qint64 upToHere = runningShare(amount, running, whole);
        rows[chosen[i]].share = fromThousandths(upToHere - given);
        given = upToHere;
    }
}

} // namespace

std::vector<Decimal> spreadByWeight(const Decimal& amount, const std::vector<Decimal>& weights)
{
    // Every weight takes part in the order given (spreadOrder is not used), and `rows` only
    // collects the shares.
    std::vector<SpreadRow> rows(weights.size());
    std::vector<std::size_t> chosen(weights.size());
    std::vector<qint64> units(weights.size());
    for (std::size_t i = 0; i < weights.size(); ++i) {
        chosen[i] = i;
        units[i] = thousandths(weights[i]);
    }
    assignRunning(rows, chosen, units, thousandths(amount));
    std::vector<Decimal> shares;
    shares.reserve(rows.size());
    for (const SpreadRow& row : rows)
        shares.push_back(row.share);
    return shares;
}

void RozpocitatVynosy(std::vector<SpreadRow>& rows, const Decimal& revenue, SpreadMode mode)
{
    qint64 amount = thousandths(revenue);
    std::vector<std::size_t> chosen;
    for (const std::size_t i : spreadOrder(rows)) {
        // Button mode clears every manual flag and takes every row into an equal split of the
        // whole revenue.
        if (mode == SpreadMode::Button) {
            rows[i].manual = false;
            chosen.push_back(i);
        } else if (rows[i].manual) {
            // A manual share is taken out of the amount first, so the other rows split only what
            // remains.
            amount -= thousandths(rows[i].share);
        } else {
            chosen.push_back(i);
        }
    }
    // When every row is manual there is nothing to assign, and all shares stay as they were.
    if (chosen.empty())
        return;
    // Weights of 1 for every chosen row make the split equal.
    assignRunning(rows, chosen, std::vector<qint64>(chosen.size(), 1), amount);
}

void RozpocitatNaklady(std::vector<SpreadRow>& rows, const Decimal& cost, SpreadMode mode)
{
    qint64 amount = thousandths(cost);
    std::vector<std::size_t> chosen;
    std::vector<qint64> weights;
    for (const std::size_t i : spreadOrder(rows)) {
        if (mode == SpreadMode::Button)
            rows[i].manual = false;
        if (rows[i].manual) {
            amount -= thousandths(rows[i].share);
            continue;
        }
        chosen.push_back(i);
        // A negative weight is a typing error, not a credit: it carries nothing.
        weights.push_back(std::max(qint64(0), thousandths(rows[i].weight)));
    }
    if (chosen.empty())
        return;
    const qint64 base = std::accumulate(weights.begin(), weights.end(), qint64(0));
    // When every chosen weight is zero (negatives already count as zero), each row gets weight 1
    // and the cost is split equally: 100 over two such rows gives 50 and 50.
    if (base <= 0)
        std::fill(weights.begin(), weights.end(), qint64(1));
    assignRunning(rows, chosen, weights, amount);
}

std::optional<ManualShare> parseManualShare(const QString& text)
{
    // A blank or whitespace-only cell gives a share with manual false, handing the row back to the
    // split.
    if (text.trimmed().isEmpty())
        return ManualShare{};
    const std::optional<Decimal> value = Decimal::fromString(text);
    if (!value)
        return std::nullopt;
    try {
        // Rescaling can throw overflow_error for a number too large at three places; that is
        // refused like text that does not parse.
        return ManualShare{true, value->rescaled(kScale)};
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
}

Finance financePrepravy(const std::vector<Decimal>& revenueShares, const Decimal& invoicedDomestic)
{
    Finance finance;
    // The sum starts from zero thousandths, so an empty list gives 0.000.
    finance.vynosy = std::accumulate(revenueShares.begin(), revenueShares.end(), fromThousandths(0));
    finance.naklady = invoicedDomestic.rescaled(kScale);
    finance.zisk = finance.vynosy - finance.naklady;
    return finance;
}

Finance financeZasilky(const Decimal& invoicedDomestic, const std::vector<Decimal>& costShares, const Decimal& otherRevenues,
                       const Decimal& otherCosts)
{
    Finance finance;
    finance.vynosy = (invoicedDomestic + otherRevenues).rescaled(kScale);
    // The other costs are the sum's starting value, and the total is then brought to three places.
    finance.naklady = std::accumulate(costShares.begin(), costShares.end(), otherCosts).rescaled(kScale);
    finance.zisk = finance.vynosy - finance.naklady;
    return finance;
}

QVariant ujetoBezNakladu(const QVariant& ujetoCelkem, const QVariant& ujetoSNakladem)
{
    // A null or invalid total gives a null result; a null loaded distance counts as 0. Example:
    // 520 km in total and 310 km loaded give 210.
    if (ujetoCelkem.isNull() || !ujetoCelkem.isValid())
        return QVariant();
    const qint64 loaded = ujetoSNakladem.isNull() ? 0 : ujetoSNakladem.toLongLong();
    return QVariant(ujetoCelkem.toLongLong() - loaded);
}

} // namespace kvoro
