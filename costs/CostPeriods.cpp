/*
 * Date helpers for the cost windows: month spans for a month list, the Czech word after a count of
 * months, and the "from - to" caption text.
 */
#include "costs/CostPeriods.h"

namespace kvoro {

DateSpan monthSpan(int year, int month)
{
    // Index 0 of a month combo (its empty entry) lands here and gives the whole year.
    if (month < 1 || month > 12)
        return {QDate(year, 1, 1), QDate(year, 12, 31)};
    const QDate first(year, month, 1);
    // The last day is the first of the next month minus one day, so a leap February ends on the
    // 29th and December rolls over into the next year before stepping back.
    return {first, first.addMonths(1).addDays(-1)};
}

QString monthsWord(int count)
{
    if (count == 1)
        return QStringLiteral("měsíc");
    // Czech takes one plural form for 2 to 4 and another for 0 and 5 and up.
    if (count >= 2 && count <= 4)
        return QStringLiteral("měsíce");
    return QStringLiteral("měsíců");
}

QString spanText(const QDate& from, const QDate& to, const QString& format)
{
    return from.toString(format) + QStringLiteral(" - ") + to.toString(format);
}

} // namespace kvoro
