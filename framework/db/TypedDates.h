#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

// Dates and times as Czech users type them, read into values: one reading for editors, filters
// and grid cells, free of widgets.
namespace kvoro {

// Today as the program sees it. Tests fix the date so that nothing depends on the clock; an
// invalid date returns to the system clock.
QDate today();
void setTodayOverride(const QDate& date);

// What a typed text stands for: nothing (an empty box), a value, or no value at all.
template <typename T>
struct Typed
{
    enum class State { Empty, Valid, Invalid };
    State state = State::Empty;
    T value{};

    bool isEmpty() const { return state == State::Empty; }
    bool isValid() const { return state == State::Valid; }
    bool isInvalid() const { return state == State::Invalid; }
};

// A date: "15.3.1985", "15.03.1985", "15. 3. 1985", "15.3.85" (two-digit years from 1950),
// "15031985", "150385", "15.3." and "15.3" (this year), "1503" (this year), "15" and "15."
// (this month), "+1", "-2" (days from today), "+", "*" (today). A date that does not exist
// ("31.2.2026") is invalid.
Typed<QDate> readTypedDate(const QString& text, const QDate& base = today());
// A time of day: "6", "06", "600", "0600", "6:00", "6.00", "6,30", "6:00:15". Minutes after a
// separator take two digits ("6,5" is no time of day; decimal hours are read by the fields
// that hold hours). "25:00" and "6:60" are invalid.
Typed<QTime> readTypedTime(const QString& text);
// A date with an optional time after a space: "15.3.2026 6:30", "15032026 0630", "+1 8";
// without a time the moment is midnight.
Typed<QDateTime> readTypedDateTime(const QString& text, const QDate& base = today());

// How the boxes show them: "15.3.1985", "6:05", "15.3.1985 6:05".
QString dateText(const QDate& date);
QString timeText(const QTime& time);
QString dateTimeText(const QDateTime& stamp);

// True when the text is a whole date already ("15.3.1985", "15031985"): a box may take it
// before it is left, since no further key could change what it means.
bool isWholeTypedDate(const QString& text);

} // namespace kvoro
