/*
 * Converts per-diem band limits between their stored day-fraction moments, whole minutes of the
 * day and the typed hh:nn text. The minutes form is the common ground both other forms pass
 * through.
 */
#include "trips/BandTime.h"

#include <QDate>
#include <QTime>

namespace kvoro {

namespace {

// The day whose midnight is minute 0. A limit of 1440 is stored as midnight of the following day.
const QDate kDayZero(1899, 12, 30);

} // namespace

std::optional<int> bandMinutes(const QVariant& stored)
{
    if (stored.isNull() || !stored.isValid())
        return std::nullopt;
    const QDateTime moment = stored.toDateTime();
    if (!moment.isValid())
        return std::nullopt;
    // Whole days since day zero count 1440 minutes each, so 31.12.1899 00:00 gives 1440. Anything
    // before day zero or past one day is refused below.
    const qint64 days = kDayZero.daysTo(moment.date());
    const QTime time = moment.time();
    const qint64 minutes = days * kMinutesPerDay + time.hour() * 60 + time.minute();
    if (minutes < 0 || minutes > kMinutesPerDay)
        return std::nullopt;
    return int(minutes);
}

QDateTime bandDateTime(int minutes)
{
    if (minutes >= kMinutesPerDay)
        return QDateTime(kDayZero.addDays(1), QTime(0, 0));
    return QDateTime(kDayZero, QTime(minutes / 60, minutes % 60));
}

QString bandTimeText(int minutes)
{
    return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

std::optional<int> bandMinutesOfText(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    // The minutes must have exactly two digits: "7:5" is refused, while "7:05" gives 425.
    if (parts.size() != 2 || parts[0].isEmpty() || parts[1].size() != 2)
        return std::nullopt;
    bool okHours = false;
    bool okMinutes = false;
    const int hours = parts[0].toInt(&okHours);
    const int minutes = parts[1].toInt(&okMinutes);
    if (!okHours || !okMinutes || hours < 0 || minutes < 0 || minutes > 59)
        return std::nullopt;
    const int total = hours * 60 + minutes;
    // The parse accepts hours above 24, but only totals up to 24:00 pass; 24:01 gives 1441 and is
    // refused.
    if (total > kMinutesPerDay)
        return std::nullopt;
    return total;
}

} // namespace kvoro
