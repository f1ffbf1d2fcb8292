/*
 * Converts between decimal hours, typed hour texts and times of day. HoursToStrTime and
 * parseHoursText form a round trip through a signed "HH:MM". parseTimeText reads the colon form
 * that TimeToStrF writes, and TimeValid first rewrites looser input into that form. StrTimeToHours
 * and TimeValid warn through DialogService when the text is unreadable; the first then returns 0,
 * the second leaves the text as it was typed.
 */
#include "framework/routines/Times.h"

#include "framework/core/DialogService.h"
#include "framework/routines/Numbers.h"

#include <cmath>

namespace kvoro {

namespace {

double roundHalfEven(double x)
{
    const double down = std::floor(x);
    const double diff = x - down;
    if (diff > 0.5)
        return down + 1;
    if (diff < 0.5)
        return down;
    return std::fmod(down, 2.0) == 0.0 ? down : down + 1;
}

// A plain unsigned decimal number: digits with at most one decimal point or comma.
std::optional<double> readNumber(const QString& text)
{
    const QString t = text.trimmed();
    bool digit = false;
    bool point = false;
    QString normal;
    for (const QChar c : t) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digit = true;
            normal.append(c);
        } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !point) {
            point = true;
            normal.append(QLatin1Char('.'));
        } else {
            return std::nullopt;
        }
    }
    // A text with no digit, such as "." or an empty one, is no number.
    if (!digit)
        return std::nullopt;
    return normal.toDouble();
}

// One or two digits.
std::optional<int> readTwoDigits(const QString& text)
{
    // Three or more characters are refused before any arithmetic, so "123" fails here and not as
    // an out-of-range value.
    if (text.isEmpty() || text.size() > 2)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

} // namespace

QString HoursToStrTime(double hours)
{
    if (!std::isfinite(hours))
        return {};
    const double magnitude = std::fabs(hours);
    double whole = std::trunc(magnitude);
    // The fraction is scaled to minutes. For 2.999, whole is 2 and 0.999 × 60 = 59.94 rounds to
    // 60, which the next step carries into "03:00".
    double minutes = roundHalfEven((magnitude - whole) * 60.0);
    if (minutes >= 60.0) {
        whole += 1;
        minutes -= 60.0;
    }
    // A negative value that rounds to nothing, such as -0.001, gets no sign and gives "00:00",
    // never "-00:00".
    const bool negative = hours < 0 && (whole > 0 || minutes > 0);
    // Very large hour counts skip the qint64 conversion and are printed with no decimals.
    const QString wholeText = whole < 1e15 ? IntToStrLength(qint64(whole), 2) : QString::number(whole, 'f', 0);
    return (negative ? QStringLiteral("-") : QString()) + wholeText + QLatin1Char(':') + IntToStrLength(qint64(minutes), 2);
}

std::optional<double> parseHoursText(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    double sign = 1.0;
    if (t.startsWith(QLatin1Char('-'))) {
        sign = -1.0;
        t = t.mid(1);
    }
    // Only the first separator kind present is used: "7:30" splits at ":" and "7-30" at "-". A
    // leading minus was already removed, so "-" here only separates.
    for (const QChar separator : {QLatin1Char(':'), QLatin1Char(','), QLatin1Char('.'), QLatin1Char('-')}) {
        const qsizetype at = t.indexOf(separator);
        if (at < 0)
            continue;
        const auto hours = readNumber(t.left(at));
        // Minutes are not limited to 59, so "1:90" gives 2.5 hours.
        const auto minutes = readNumber(t.mid(at + 1));
        if (!hours || !minutes)
            return std::nullopt;
        // For "-01:30" the sign is -1, hours 1 and minutes 30, which gives -(1 + 30/60) = -1.5.
        return sign * (*hours + *minutes / 60.0);
    }
    const auto hours = readNumber(t);
    if (!hours)
        return std::nullopt;
    return sign * *hours;
}

double StrTimeToHours(const QString& text)
{
    if (const auto hours = parseHoursText(text))
        return *hours;
    DialogService::instance().warning(text + QStringLiteral(" není platný časový údaj.") + QStringLiteral("\r\n")
                                      + QStringLiteral("Zadávejte ve tvaru HH,MM"));
    return 0.0;
}

QString TimeToStrF(const QTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("hh:mm")) : QString();
}

std::optional<QTime> parseTimeText(const QString& text)
{
    // Hours, minutes and seconds in that order; missing parts stay 0, so "8" gives 08:00:00.
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    if (parts.size() > 3)
        return std::nullopt;
    int values[3] = {0, 0, 0};
    for (int i = 0; i < int(parts.size()); ++i) {
        const auto value = readTwoDigits(parts[i].trimmed());
        if (!value)
            return std::nullopt;
        values[i] = *value;
    }
    // QTime refuses hours over 23 and minutes or seconds over 59, so "24:00" gives nullopt.
    const QTime time(values[0], values[1], values[2]);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

bool TimeValid(QString& text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char('.'), QLatin1Char(':'));
    t.replace(QLatin1Char(','), QLatin1Char(':'));
    // A bare number longer than two digits gets a colon before its last two: "830" becomes "8:30"
    // and "0600" becomes "06:00". Shorter numbers stay hours.
    if (!t.contains(QLatin1Char(':')) && t.size() > 2)
        t.insert(t.size() - 2, QLatin1Char(':'));
    if (t.isEmpty()) {
        text = t;
        return true;
    }
    if (const auto time = parseTimeText(t)) {
        text = TimeToStrF(*time);
        return true;
    }
    // The text is not written on failure, so the caller keeps what was typed.
    DialogService::instance().warning(text.trimmed() + QStringLiteral(" není platný čas."));
    return false;
}

QDate DateTimeToDate(const QDateTime& value)
{
    return value.isValid() ? value.date() : QDate();
}

QTime DateTimeToTime(const QDateTime& value)
{
    return value.isValid() ? value.time() : QTime();
}

} // namespace kvoro
