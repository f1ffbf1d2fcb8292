/*
 * Computes the per diems of a trip from its stays. The stays are checked, cut into the parts of
 * calendar days and given their rates. They are then priced day by day, domestic days before
 * foreign ones, and finally reduced for free meals. Every rate, decree, state and currency comes
 * from m_tables. Any message collected on the way makes the whole result fail with no rows. Time
 * is counted in wall-clock minutes (Julian day × 1440 + minute of day), so every day has exactly
 * 1440 minutes.
 */
#include "trips/PerDiemComputation.h"

#include "trips/TripArithmetic.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace kvoro {

namespace {

// Zero on the trip scale; every amount of a row starts from it, so sums and comparisons share one
// scale.
Decimal zero()
{
    return Decimal(0, kTripScale);
}

QString dayText(const QDate& day)
{
    return day.toString(QStringLiteral("d.M.yyyy"));
}

// `amount` × `minutes` / `total`, rounded once, to three decimals.
Decimal share(const Decimal& amount, int minutes, int total)
{
    // Multiplying first and dividing last rounds only once. For example, a day amount of 100 split
    // into parts of 600 and 840 of 1440 minutes gives 41.667 and 58.333.
    const Decimal a = amount.rescaled(kTripScale);
    return *a.multiplied(Decimal::fromInt(minutes), kTripScale, Rounding::HalfAwayFromZero)
                .divided(Decimal::fromInt(total), kTripScale, Rounding::HalfAwayFromZero);
}

Decimal percentOf(const Decimal& amount, const Decimal& percent)
{
    // The percent becomes a fraction by raising its scale by two: 25 at scale 0 reads as 0.25.
    return multiplyRounded(amount, Decimal(percent.units(), percent.scale() + 2));
}

// The cut never takes more than the per diem: nothing is ever owed back for a meal.
void applyMealCut(PerDiemRow& row)
{
    // A reference to the foreign per diem on a foreign row and to the domestic one otherwise,
    // reduced in place by the cut.
    Decimal& perDiem = row.kind == QLatin1Char('Z') ? row.foreign : row.domestic;
    row.mealCut = std::min(percentOf(perDiem, row.mealCutPercent), perDiem);
    perDiem = perDiem - row.mealCut;
    if (row.kind == QLatin1Char('Z')) {
        // On a foreign row the cut and the reduced per diem are converted home again at the row's
        // rate. The payout amount then follows from the new home value.
        row.mealCutHome = timesRate(row.mealCut, row.rate);
        row.foreignHome = timesRate(row.foreign, row.rate);
        if (row.payoutCurrencyId && row.payoutRate && *row.payoutRate > 0)
            row.payoutForeign = divideRounded(row.foreignHome, Decimal::fromDouble(*row.payoutRate, 9));
    } else {
        row.mealCutHome = row.mealCut;
    }
}

} // namespace

WallMinute wallMinute(const QDate& date, int minuteOfDay)
{
    // Only the calendar date and the minute are used, with no time-zone conversion, so the count
    // ignores summer-time changes.
    return date.toJulianDay() * kMinutesPerDay + minuteOfDay;
}

std::optional<WallMinute> wallMinute(const QDateTime& moment)
{
    if (!moment.isValid())
        return std::nullopt;
    const QTime time = moment.time();
    // Seconds are dropped: 08:30:59 is minute 510.
    return wallMinute(moment.date(), time.hour() * 60 + time.minute());
}

QDate wallDate(WallMinute minute)
{
    return QDate::fromJulianDay(minute / kMinutesPerDay);
}

int wallMinuteOfDay(WallMinute minute)
{
    return int(minute % kMinutesPerDay);
}

QDateTime wallDateTime(WallMinute minute)
{
    const int m = wallMinuteOfDay(minute);
    return QDateTime(wallDate(minute), QTime(m / 60, m % 60));
}

WallMinute PerDiemComputation::endAfterMidnight(WallMinute start, WallMinute end)
{
    // An end not after the start is taken as falling on the next day. For example, 22:00 to 06:00
    // becomes 1320 to 1800.
    return start >= end ? end + kMinutesPerDay : end;
}

std::optional<int> PerDiemComputation::bandIndex(const PerDiemDecree& decree, int minutes, std::optional<int> firstFrom)
{
    // Bands are tried in order and the first that holds the minutes wins, so on a shared limit the
    // lower band takes it. firstFrom replaces only the first band's start.
    for (int i = 0; i < 3; ++i) {
        const PerDiemBand& b = decree.bands[i];
        const int from = (i == 0 && firstFrom) ? *firstFrom : b.fromMinute;
        if (from <= minutes && minutes <= b.toMinute)
            return i;
    }
    return std::nullopt;
}

std::optional<PerDiemBand> PerDiemComputation::band(const PerDiemDecree& decree, int minutes, std::optional<int> firstFrom)
{
    if (const std::optional<int> i = bandIndex(decree, minutes, firstFrom))
        return decree.bands[size_t(*i)];
    return std::nullopt;
}

Decimal PerDiemComputation::mealCut(const PerDiemTables& tables, int index, int meals)
{
    // Indexes outside the three bands, and no free meals, give no cut.
    if (index < 0 || index > 2 || meals <= 0)
        return zero();
    // Each meal adds the band's percent, for at most three meals, and the total is capped at 100.
    // With 35 per meal, two meals give 70 and three give 105, capped to 100.
    const Decimal percent =
        tables.mealCutPercent[size_t(index)].multiplied(Decimal::fromInt(std::min(meals, 3)), kTripScale, Rounding::HalfAwayFromZero);
    return std::min(percent, Decimal(100, 0).rescaled(kTripScale));
}

Decimal PerDiemComputation::amount(bool foreign, const PerDiemBand& band, const Decimal& dailyRate, int minutes)
{
    // Whole hours only: the minutes over the last full hour do not count. The product is exact and
    // rounded once, by the division.
    const int hours = minutes >= kMinutesPerDay ? 24 : minutes / 60;
    Decimal numerator = band.value;
    qint64 denominator = 1;
    // A foreign band's value is taken as a percent of the daily rate, so the rate is multiplied in
    // and 100 divides it out. For example, value 50 at a daily rate of 45 gives 22.5.
    if (foreign) {
        numerator = numerator.multiplied(dailyRate, numerator.scale() + dailyRate.scale(), Rounding::HalfAwayFromZero);
        denominator *= 100;
    }
    // A proportional band pays the share of its upper limit that the whole hours cover. For
    // example, value 300 with limit 720 and 9 hours gives 300 × 540 / 720 = 225.
    if (band.proportional && band.toMinute > 0) {
        numerator = numerator.multiplied(Decimal::fromInt(qint64(hours) * 60), numerator.scale(), Rounding::HalfAwayFromZero);
        denominator *= band.toMinute;
    }
    return *numerator.divided(Decimal::fromInt(denominator), kTripScale, Rounding::HalfAwayFromZero);
}

PerDiemResult PerDiemComputation::compute(const QList<PerDiemStay>& input, const std::optional<Decimal>& headerPocketPercent) const
{
    PerDiemResult result;
    QStringList& messages = result.messages;
    // A message already collected is not added again, so repeated identical reports appear once,
    // in first order.
    auto add = [&messages](const QString& message) {
        if (!messages.contains(message))
            messages.append(message);
    };
    // Discards every row and appends an empty line and kNotSaved, so a failed result never carries
    // partial amounts.
    auto fail = [&result] {
        result.ok = false;
        result.rows.clear();
        result.messages.append(QString());
        result.messages.append(kNotSaved);
        return result;
    };

    QList<PerDiemStay> stays = input;
    // The stable sort keeps the input order among entries with the same stay number.
    std::stable_sort(stays.begin(), stays.end(), [](const PerDiemStay& a, const PerDiemStay& b) { return a.number < b.number; });
    QHash<int, int> mealsOfStay;
    for (const PerDiemStay& stay : stays)
        mealsOfStay[stay.number] = std::max(mealsOfStay.value(stay.number), std::clamp(stay.freeMeals, 0, 3));

    // A stay without a positive length would give negative hours or no days at all, and the
    // record would be saved as if it had been computed: refuse it before anything is computed.
    for (const PerDiemStay& stay : stays) {
        const QString prefix = QStringLiteral("Pobyt %1: ").arg(stay.number);
        if (!stay.start)
            add(prefix + QStringLiteral("Začátek pobytu musí být zadán."));
        else if (!stay.end)
            add(prefix + QStringLiteral("Konec pobytu musí být zadán."));
        else if (*stay.end <= *stay.start)
            add(prefix + kEndBeforeStart);
    }
    if (!messages.isEmpty())
        return fail();

    try {
        // A home-currency rate is 1. A known lookup error is reported and yields 1, while a
        // missing rate is reported and yields nothing. Any report fails the result at the end, so
        // the fallback value never reaches a returned row.
        auto exchangeRate = [&](const std::optional<qint64>& currency, const QDate& day) -> std::optional<double> {
            if (!currency) {
                add(QStringLiteral("Nebyla zjištěna měna a kurz"));
                return std::nullopt;
            }
            if (m_tables.homeCurrencyId && *currency == *m_tables.homeCurrencyId)
                return 1.0;
            const auto key = PerDiemTables::key(day, *currency);
            if (const auto error = m_tables.exchangeRateErrors.constFind(key); error != m_tables.exchangeRateErrors.cend()) {
                add(QStringLiteral("Nelze zjistit kurz měny. ") + *error);
                return 1.0;
            }
            const auto rate = m_tables.exchangeRates.constFind(key);
            if (rate == m_tables.exchangeRates.cend()) {
                add(QStringLiteral("V kurzovních lístcích není zadán kurz měny ") + m_tables.currencyCodes.value(*currency)
                    + QStringLiteral(" pro datum ") + dayText(day));
                return std::nullopt;
            }
            return *rate;
        };

        // The stays split into the parts of calendar days.
        for (const PerDiemStay& stay : stays) {
            const auto state = m_tables.states.constFind(stay.stateId);
            if (state == m_tables.states.cend()) {
                add(QStringLiteral("Stát id:%1 %2 nebyl nalezen v číselníku států. Nelze zjistit druh diety.")
                        .arg(stay.stateId)
                        .arg(stay.stateText));
                // An unknown state skips the stay's rows, and its message already fails the
                // result.
                continue;
            }
            const QDate fromDay = wallDate(*stay.start);
            const QDate toDay = wallDate(*stay.end);
            for (QDate day = fromDay; day <= toDay; day = day.addDays(1)) {
                // Example: a stay from 20:00 to 08:00 the next day gives parts 1200–1440 and
                // 0–480. An end exactly at midnight would give a last part 0–0, which is skipped.
                const int from = day == fromDay ? wallMinuteOfDay(*stay.start) : 0;
                const int to = day == toDay ? wallMinuteOfDay(*stay.end) : kMinutesPerDay;
                if (from == to)
                    continue;
                PerDiemRow row;
                row.stay = stay.number;
                row.stateId = stay.stateId;
                row.day = day;
                row.fromMinute = from;
                row.toMinute = to;
                // The percent of the day is rounded to two decimals first: 480 minutes give 33.33.
                row.percentOfDay = Decimal::fromInt(qint64(to - from) * 100)
                                       .divided(Decimal::fromInt(kMinutesPerDay), 2, Rounding::HalfAwayFromZero)
                                       ->rescaled(kTripScale);
                row.domestic = row.foreign = row.foreignHome = row.pocketForeign = row.pocketHome = zero();
                if (state->domestic) {
                    row.kind = QLatin1Char('T');
                    // A domestic row uses the state's currency, or the home currency when the
                    // state has none, always at rate 1.
                    row.currencyId = state->currencyId ? state->currencyId : m_tables.homeCurrencyId;
                    row.dailyRate = zero();
                    row.pocketPercent = zero();
                    row.rate = 1.0;
                } else {
                    row.kind = QLatin1Char('Z');
                    const auto key = PerDiemTables::key(day, stay.stateId);
                    if (const auto error = m_tables.foreignRateErrors.constFind(key); error != m_tables.foreignRateErrors.cend()) {
                        add(QStringLiteral("Nelze zjistit výši denní diety. ") + *error);
                    } else if (const auto rate = m_tables.foreignRates.constFind(key); rate == m_tables.foreignRates.cend()) {
                        add(QStringLiteral("Není stanovena výše denní diety v některém ze států pro datum ") + dayText(day));
                    } else {
                        row.currencyId = rate->currencyId;
                        row.payoutCurrencyId = rate->payoutCurrencyId;
                        row.dailyRate = rate->amount.rescaled(kTripScale);
                        row.pocketPercent = rate->pocketPercent.rescaled(kTripScale);
                    }
                    // Later sources override earlier ones: the rate list's pocket percent, then
                    // the header's, then the stay's own.
                    if (headerPocketPercent)
                        row.pocketPercent = headerPocketPercent->rescaled(kTripScale);
                    if (stay.pocketPercent)
                        row.pocketPercent = stay.pocketPercent->rescaled(kTripScale);
                    if (stay.dailyRate)
                        row.dailyRate = stay.dailyRate->rescaled(kTripScale);
                    if (stay.currencyId)
                        row.currencyId = stay.currencyId;
                    // A rate typed for the stay stands for the rate list's; a rate missing from
                    // the list is no reason to refuse the record then.
                    if (stay.rate)
                        row.rate = *stay.rate;
                    else
                        row.rate = exchangeRate(row.currencyId, day).value_or(1.0);
                    // payoutRate stays empty when the rate is missing, and exchangeRate's message
                    // already fails the result.
                    if (row.payoutCurrencyId)
                        row.payoutRate = exchangeRate(row.payoutCurrencyId, day);
                }
                result.rows.append(row);
            }
        }

        // Each kind day by day, domestic first: a foreign day starts its first band later when a
        // domestic per diem is paid for the same day.
        QSet<qint64> domesticPaidDays;
        // The kinds run in this fixed order because foreign days read domesticPaidDays, which only
        // the domestic pass fills.
        for (const QChar kind : {QLatin1Char('T'), QLatin1Char('Z')}) {
            const bool foreign = kind == QLatin1Char('Z');
            // std::map keeps the days in ascending order, which the two-day check below relies on.
            std::map<qint64, QList<int>> days; // julian day → row indexes, in row order
            for (int i = 0; i < result.rows.size(); ++i)
                if (result.rows[i].kind == kind)
                    days[result.rows[i].day.toJulianDay()].append(i);
            if (days.empty())
                continue;

            // The decree is looked up by day and kind: 1 for foreign and 0 for domestic.
            auto decreeOf = [&](const QDate& day) -> const PerDiemDecree* {
                const auto key = PerDiemTables::key(day, foreign ? 1 : 0);
                if (const auto error = m_tables.decreeErrors.constFind(key); error != m_tables.decreeErrors.cend()) {
                    add(QStringLiteral("Nelze otevřít tabulku pro zjištění výše diet. ") + *error);
                    return nullptr;
                }
                const auto decree = m_tables.decrees.constFind(key);
                if (decree == m_tables.decrees.cend()) {
                    add((foreign ? QStringLiteral("Není zadáno opatření výše diet v zahraničí pro datum ")
                                 : QStringLiteral("Není zadáno opatření výše diet v tuzemsku pro datum "))
                        + dayText(day));
                    return nullptr;
                }
                return &*decree;
            };

            Decimal sum = zero();
            int totalMinutes = 0;
            for (const auto& [julian, indexes] : days) {
                const QDate day = QDate::fromJulianDay(julian);
                int dayMinutes = 0;
                // The longest part of the day leads: its rate, currency and exchange rates apply
                // to every part of that day. On a tie, the earliest row keeps the lead.
                int longest = indexes.first();
                for (int i : indexes) {
                    dayMinutes += result.rows[i].minutes();
                    if (result.rows[i].minutes() > result.rows[longest].minutes())
                        longest = i;
                }
                // A copy, because the loop below rewrites the rows it is taken from.
                const PerDiemRow lead = result.rows[longest];
                // A day spent in two stays takes the larger count of free meals: the meals are
                // those of the day, not of each stay.
                int meals = 0;
                for (int i : indexes)
                    meals = std::max(meals, mealsOfStay.value(result.rows[i].stay));
                Decimal dayAmount = zero();
                Decimal bandValue = zero();
                Decimal cut = zero();
                if (const PerDiemDecree* decree = decreeOf(day)) {
                    const std::optional<int> firstFrom =
                        foreign && domesticPaidDays.contains(julian) ? std::optional<int>(5 * 60) : std::nullopt;
                    // A day whose minutes fall in no band keeps a zero amount, band value and cut,
                    // without a message.
                    if (const auto b = bandIndex(*decree, dayMinutes, firstFrom)) {
                        const PerDiemBand& chosen = decree->bands[size_t(*b)];
                        dayAmount = amount(foreign, chosen, lead.dailyRate, dayMinutes);
                        bandValue = chosen.value;
                        cut = mealCut(m_tables, *b, meals);
                    }
                }
                // Only domestic days feed the sum and the minutes used by the overnight check
                // below.
                if (!foreign) {
                    sum = sum + dayAmount;
                    totalMinutes += dayMinutes;
                }
                for (int i : indexes) {
                    PerDiemRow& row = result.rows[i];
                    row.freeMeals = meals;
                    row.mealCutPercent = cut;
                    // Foreign rows show the daily rate, domestic rows the value of the chosen
                    // band.
                    row.dailyRate = (foreign ? lead.dailyRate : bandValue).rescaled(kTripScale);
                    row.currencyId = lead.currencyId;
                    row.rate = lead.rate;
                    row.payoutCurrencyId = lead.payoutCurrencyId;
                    row.payoutRate = lead.payoutRate;
                    // Each part of the day gets the day amount in proportion to its minutes.
                    const Decimal part = share(dayAmount, row.minutes(), dayMinutes);
                    if (foreign) {
                        row.domestic = zero();
                        row.foreign = part;
                        row.pocketForeign = percentOf(part, row.pocketPercent);
                    } else {
                        row.domestic = part;
                        row.foreign = zero();
                        // Domestic rows carry a pocket percent of zero, so their pocket amount is
                        // zero.
                        row.pocketForeign = percentOf(part, row.pocketPercent);
                    }
                    row.foreignHome = timesRate(row.foreign, row.rate);
                    row.pocketHome = timesRate(row.pocketForeign, row.rate);
                    if (row.payoutCurrencyId) {
                        // A payout currency without a positive rate is reported, which fails the
                        // result.
                        if (row.payoutRate && *row.payoutRate > 0) {
                            const Decimal payoutRate = Decimal::fromDouble(*row.payoutRate, 9);
                            row.payoutForeign = divideRounded(row.foreignHome, payoutRate);
                            row.payoutPocket = divideRounded(row.pocketHome, payoutRate);
                        } else {
                            add(QStringLiteral("Nelze přepočítat zahraniční dietu. Nebyl zjištěn kurz."));
                        }
                    }
                }
            }

            if (!foreign) {
                // A journey over midnight: two days that each stay under the first band may
                // together reach it; the whole time then counts once, on the last row.
                if (days.size() == 2 && std::next(days.begin())->first == days.begin()->first + 1) {
                    const QDate first = QDate::fromJulianDay(days.begin()->first);
                    if (const PerDiemDecree* decree = decreeOf(first)) {
                        // No firstFrom here: the later first-band start applies only to foreign
                        // days.
                        if (const auto index = bandIndex(*decree, totalMinutes)) {
                            const PerDiemBand& b = decree->bands[size_t(*index)];
                            // The daily rate is zero because a domestic amount does not use it.
                            const Decimal whole = amount(false, b, zero(), totalMinutes);
                            // The merge is taken only when it pays at least as much as the two
                            // days priced separately.
                            if (whole >= sum) {
                                // Every domestic row is cleared and the whole amount goes onto the
                                // last domestic row. Its cut comes from the band of the whole time
                                // and the most meals of any row.
                                int last = -1;
                                int meals = 0;
                                for (int i = 0; i < result.rows.size(); ++i) {
                                    if (result.rows[i].kind == kind) {
                                        result.rows[i].domestic = zero();
                                        result.rows[i].mealCutPercent = zero();
                                        meals = std::max(meals, result.rows[i].freeMeals);
                                        last = i;
                                    }
                                }
                                result.rows[last].domestic = whole;
                                result.rows[last].dailyRate = b.value.rescaled(kTripScale);
                                result.rows[last].mealCutPercent = mealCut(m_tables, *index, meals);
                            }
                        }
                    }
                }
                // The days on which a domestic per diem is paid, as finally shared.
                QHash<qint64, Decimal> paid;
                // A day counts as paid only when its domestic parts sum above zero after the
                // merge. A day emptied by the merge therefore does not move the foreign first
                // band.
                for (const PerDiemRow& row : result.rows)
                    if (row.kind == kind)
                        paid[row.day.toJulianDay()] = paid.value(row.day.toJulianDay(), zero()) + row.domestic;
                for (auto it = paid.cbegin(); it != paid.cend(); ++it)
                    if (it.value() > zero())
                        domesticPaidDays.insert(it.key());
            }
        }
    } catch (const std::exception&) {
        // Any std::exception during the computation becomes a message, and so a failed result.
        add(QStringLiteral("Obecná chyba při výpočtu diet."));
    }

    if (!messages.isEmpty())
        return fail();
    // Free meals cut the per diem once everything else is known: which days pay a domestic per
    // diem, and so where a foreign day's first band starts, follows the per diem before the cut.
    for (PerDiemRow& row : result.rows)
        applyMealCut(row);
    result.ok = true;
    return result;
}

} // namespace kvoro
