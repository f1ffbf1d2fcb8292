#pragma once

#include "framework/db/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>

#include <stdexcept>

namespace kvoro {

class FbDatabase;

// A damaged rate file. `what()` says in Czech which line and what is wrong with it.
class RateFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The yearly rate file of the national bank: "|"-separated lines; a line with "Datum" is a
// header of "amount CODE" columns, every other line a date (d.M.yyyy) and one rate per column
// of the latest header, with a decimal comma.
class RateFileImport
{
public:
    struct Column
    {
        int amount = 1;
        QString code;
    };
    struct Rate
    {
        Column column;
        Decimal rate;
    };
    struct Day
    {
        QDate date;
        QList<Rate> rates;
    };
    struct Result
    {
        int listsCreated = 0;
        int ratesWritten = 0;
        int daysImported = 0;
    };

    // The whole file is checked before anything is written: a bad date, a bad number or a line
    // shorter than its header throws RateFileError, so a damaged file never half-imports.
    static QList<Day> parse(const QByteArray& text);
    static QList<Day> parseFile(const QString& path);

    // Writes the days within [from, to] in one transaction of its own: a list per day (an
    // existing list of that day is reused) and a rate per known currency, matched by code
    // without regard to case. Unknown codes and the home currency are skipped. An existing
    // rate is replaced only with `overwrite`. Any failure rolls everything back and throws
    // (RateFileError for the file, FbError for the database).
    static Result import(FbDatabase& database, const QString& path, const QDate& from, const QDate& to, bool overwrite);
    static Result import(FbDatabase& database, const QList<Day>& days, const QDate& from, const QDate& to, bool overwrite);
};

} // namespace kvoro
