#pragma once

#include <QDate>
#include <QString>

namespace kvoro {

// A span of days, both ends included.
struct DateSpan
{
    QDate from;
    QDate to;
    bool operator==(const DateSpan&) const = default;
};

// The days of a month of a year (month 1–12), or of the whole year for any other month (the
// empty entry of a month list).
DateSpan monthSpan(int year, int month);

// The word after a count of months: "měsíc" for 1, "měsíce" for 2 to 4, "měsíců" otherwise.
QString monthsWord(int count);

// "from - to" with both dates in the given format ("d.M.yyyy" unless told).
QString spanText(const QDate& from, const QDate& to, const QString& format = QStringLiteral("d.M.yyyy"));

} // namespace kvoro
