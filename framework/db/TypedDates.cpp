/*
 * Reads dates, times and moments typed as Czech users write them, and formats them back for
 * display. Each reader trims the text and returns an Empty Typed for blank input. Otherwise it
 * returns either a Valid value or an Invalid one that carries a default value. readTypedDateTime
 * splits the text at a space and reuses readTypedDate and readTypedTime. Relative and partial
 * dates are resolved against a base date that defaults to today(), which setTodayOverride can pin
 * to a fixed date.
 */
#include "framework/db/TypedDates.h"

#include <QRegularExpression>

namespace kvoro {

namespace {

QDate& todayOverride()
{
    // A default-constructed QDate is invalid, so today() reads the system clock until
    // setTodayOverride stores a valid date.
    static QDate date;
    return date;
}

bool allDigits(const QString& text)
{
    // Empty text counts as no number, so an empty part such as the middle one in "15..3" makes the
    // caller refuse the input.
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// A year of two digits is this century's up to 1949 no more: "85" is 1985, "24" is 2024.
int fullYear(const QString& digits)
{
    const int year = digits.toInt();
    // Longer inputs are taken as written; the date reader only passes two or four digits here.
    if (digits.size() > 2)
        return year;
    return year < 50 ? 2000 + year : 1900 + year;
}

template <typename T>
Typed<T> valid(const T& value)
{
    return {Typed<T>::State::Valid, value};
}

template <typename T>
Typed<T> invalid()
{
    return {Typed<T>::State::Invalid, T{}};
}

Typed<QDate> checkedDate(int year, int month, int day)
{
    const QDate date(year, month, day);
    // QDate alone refuses a day that does not exist, such as 31.2.2026; the range check keeps the
    // year between 1 and 9999.
    if (!date.isValid() || year < 1 || year > 9999)
        return invalid<QDate>();
    return valid(date);
}

} // namespace

QDate today()
{
    return todayOverride().isValid() ? todayOverride() : QDate::currentDate();
}

void setTodayOverride(const QDate& date)
{
    todayOverride() = date;
}

Typed<QDate> readTypedDate(const QString& text, const QDate& base)
{
    QString t = text.trimmed();
    // A blank box yields the Empty state, which is distinct from Invalid.
    if (t.isEmpty())
        return {};
    if (t == QLatin1String("+") || t == QLatin1String("*"))
        return valid(base);
    if ((t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'))) && allDigits(t.mid(1))) {
        // The sign plus at most five digits, so an offset stays within 99999 days.
        if (t.size() > 6)
            return invalid<QDate>();
        const int days = t.mid(1).toInt();
        return valid(base.addDays(t.startsWith(QLatin1Char('-')) ? -days : days));
    }
    // Spaces are dropped and commas and slashes become points, so "15. 3. 1985", "15,3,1985" and
    // "15/3/1985" read alike.
    t.remove(QLatin1Char(' '));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    t.replace(QLatin1Char('/'), QLatin1Char('.'));
    if (allDigits(t)) {
        // The digit count picks the layout, day first. "150385" gives day 15, month 03 and
        // fullYear("85") = 1985. Three, five, seven or more digits are refused.
        switch (t.size()) {
        case 1:
        case 2:
            return checkedDate(base.year(), base.month(), t.toInt());
        case 4:
            return checkedDate(base.year(), t.mid(2, 2).toInt(), t.left(2).toInt());
        case 6:
            return checkedDate(fullYear(t.mid(4)), t.mid(2, 2).toInt(), t.left(2).toInt());
        case 8:
            return checkedDate(t.mid(4).toInt(), t.mid(2, 2).toInt(), t.left(2).toInt());
        default:
            return invalid<QDate>();
        }
    }
    // Only one trailing point is removed, so "15.3." reads as "15.3" while "15.." still leaves an
    // empty part and fails.
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    const QStringList parts = t.split(QLatin1Char('.'));
    if (parts.size() > 3)
        return invalid<QDate>();
    // Day and month of one or two digits, a year of two or four.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const qsizetype size = parts.at(i).size();
        if (!allDigits(parts.at(i)) || (i < 2 ? size > 2 : size != 2 && size != 4))
            return invalid<QDate>();
    }
    const int day = parts.at(0).toInt();
    if (parts.size() == 1)
        return checkedDate(base.year(), base.month(), day);
    const int month = parts.at(1).toInt();
    if (parts.size() == 2)
        return checkedDate(base.year(), month, day);
    return checkedDate(fullYear(parts.at(2)), month, day);
}

Typed<QTime> readTypedTime(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // Point and comma both act as a colon, so "6.30" and "6,30" read as "6:30".
    t.replace(QLatin1Char('.'), QLatin1Char(':'));
    t.replace(QLatin1Char(','), QLatin1Char(':'));
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    if (allDigits(t)) {
        // "6" and "06" are hours; longer, the last two digits are the minutes: "600", "0630".
        if (t.size() > 4)
            return invalid<QTime>();
        if (t.size() <= 2) {
            hours = t.toInt();
        } else {
            // "630" gives hours "6" and minutes "30". A result out of range, such as "0675", is
            // refused by QTime below.
            hours = t.left(t.size() - 2).toInt();
            minutes = t.right(2).toInt();
        }
    } else {
        const QStringList parts = t.split(QLatin1Char(':'));
        // Text with no separator that is not all digits arrives here as one part and fails the
        // digit test, so parts.at(1) below always exists.
        if (parts.size() > 3 || parts.at(0).size() > 2 || !allDigits(parts.at(0)))
            return invalid<QTime>();
        for (qsizetype i = 1; i < parts.size(); ++i) {
            if (parts.at(i).size() != 2 || !allDigits(parts.at(i)))
                return invalid<QTime>();
        }
        hours = parts.at(0).toInt();
        minutes = parts.at(1).toInt();
        seconds = parts.size() > 2 ? parts.at(2).toInt() : 0;
    }
    // QTime refuses hours above 23 and minutes or seconds above 59.
    const QTime time(hours, minutes, seconds);
    if (!time.isValid())
        return invalid<QTime>();
    return valid(time);
}

Typed<QDateTime> readTypedDateTime(const QString& text, const QDate& base)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // The time follows the last space that has a date before it ("15. 3. 2026 6:30").
    for (qsizetype space = t.lastIndexOf(QLatin1Char(' ')); space > 0; space = t.lastIndexOf(QLatin1Char(' '), space - 1)) {
        const Typed<QDate> date = readTypedDate(t.left(space), base);
        const Typed<QTime> time = readTypedTime(t.mid(space + 1));
        if (date.isValid() && time.isValid())
            return valid(QDateTime(date.value, time.value));
    }
    // No split gave both a date and a time, so the whole text must be a date, and the moment is
    // midnight.
    const Typed<QDate> date = readTypedDate(t, base);
    if (!date.isValid())
        return invalid<QDateTime>();
    return valid(QDateTime(date.value, QTime(0, 0)));
}

QString dateText(const QDate& date)
{
    // d and M drop leading zeros and yyyy keeps four digits; an invalid date shows as an empty
    // string.
    return date.isValid() ? date.toString(QStringLiteral("d.M.yyyy")) : QString();
}

QString timeText(const QTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("H:mm")) : QString();
}

QString dateTimeText(const QDateTime& stamp)
{
    return stamp.isValid() ? stamp.toString(QStringLiteral("d.M.yyyy H:mm")) : QString();
}

bool isWholeTypedDate(const QString& text)
{
    // The pattern accepts only a four-digit year with both day and month, or exactly eight digits,
    // so "15.3.85" and "15.3." do not count as whole. readTypedDate then refuses dates that do not
    // exist.
    static const QRegularExpression whole(QStringLiteral("^\\s*(\\d{1,2}\\s*\\.\\s*\\d{1,2}\\s*\\.\\s*\\d{4}|\\d{8})\\s*$"));
    return whole.match(text).hasMatch() && readTypedDate(text).isValid();
}

} // namespace kvoro
