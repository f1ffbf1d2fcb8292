#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace kvoro {

// The conditions the forwarding filters add. Typed text enters them only as quoted literals with
// its LIKE wildcards escaped, dates are written from the date itself in one form, keys as checked
// whole numbers.

// The condition over a loading or unloading window (`prefix` "A.NAKLADKA_" or "A.VYKLADKA_"):
// a consignment meets "od" when one of its two dates is on or after it, "do" when one is on or
// before it; empty for neither date.
QString placeDateCondition(const QString& prefix, const QDate& from, const QDate& to);

// A picked company's key, else the typed name anywhere in `nameColumn`, else the typed
// abbreviation anywhere in `abbreviationColumn` (when given); empty for none.
QString companyCondition(const QString& keyColumn, const QVariant& picked, const QString& nameColumn, const QString& typedName,
                         const QString& abbreviationColumn = {}, const QString& typedAbbreviation = {});

// The condition of a filter's own fields: those that bind every row, and the fields of choice as
// one bracket joined by AND ("Podmínky platí současně") or OR, so that an OR never lets a row past
// the binding ones. Empty pieces are left out; empty for none.
QString filterCondition(const QStringList& always, const QStringList& choice, bool allAtOnce);

// The journal's filter.
struct JournalFilter
{
    QDate loadingFrom;
    QDate loadingTo;
    QDate unloadingFrom;
    QDate unloadingTo;
    bool allAtOnce = false; // "a zároveň"; else "nebo"
    QVariant orderingParty; // picked company
    QString orderingName;
    QString orderingAbbreviation;
};

// The journal's select from its base select (whose own condition keeps the unsettled
// consignments). The base condition and the ordering party bind every row; loading and unloading
// are one bracket, joined by "a zároveň" or "nebo", and a window not given counts as met, so with
// "nebo" and one window only every unsettled consignment stays.
QString journalFilterSelect(const QString& baseSelect, const JournalFilter& filter);

// "column >= first day and column <= last day" over a month of a year, or the whole year for
// month 0.
QString monthYearCondition(const QString& column, int month, int year);

} // namespace kvoro
