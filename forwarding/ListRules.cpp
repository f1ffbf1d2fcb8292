/*
 * Window-free rules for the forwarding lists, computed from their arguments alone.
 */
#include "forwarding/ListRules.h"

#include <QTime>

namespace kvoro {

OverdueMark overdueMark(const QDate& due, const QDate& paid, const QDate& today)
{
    // Until 30 days past the due date there is no mark: with a due date of 1 March, a mark can
    // appear only from 1 April.
    if (!due.isValid() || today <= due.addDays(30))
        return OverdueMark::None;
    if (!paid.isValid())
        return OverdueMark::RedBackground;
    // A payment exactly 30 days after the due date still counts as on time and gets no mark.
    return paid > due.addDays(30) ? OverdueMark::RedFont : OverdueMark::None;
}

namespace {

QString timeText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    const QTime time = value.toTime();
    // Midnight counts as no time, so 00:00 shows as an empty part.
    if (!time.isValid() || time == QTime(0, 0))
        return {};
    return time.toString(QStringLiteral("hh:mm"));
}

} // namespace

QString arrivalDepartureText(const QVariant& arrival, const QVariant& departure)
{
    return timeText(arrival) + QLatin1Char('-') + timeText(departure);
}

int typedFilterYear(const QString& text, const QDate& today)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return today.year();
    bool ok = false;
    const int year = trimmed.toInt(&ok);
    if (!ok || year < 0 || year > 9999)
        return 0;
    // Example: "7" gives 2007, "99" gives 2099, "150" stays 150; a negative number or one above
    // 9999 gives 0.
    return year < 100 ? 2000 + year : year;
}

} // namespace kvoro
