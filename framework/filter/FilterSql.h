#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kvoro {

enum class FbType;

// How the filter dialog builds the condition of a list's select. Column expressions come from the
// list's own fields, never from typed text. Typed values enter the statement only as literals the
// server cannot read as anything else: text quoted with its apostrophes doubled and its LIKE
// wildcards escaped, numbers checked and written back in one form, dates written from the date
// itself. The statement stays readable, so the user sees it in "SQL >" as the server gets it.

// The kinds of filter field, stored as TYP in the filter definitions.
enum class FilterKind { Check, Text, Cislo, Datum, Cas, Nedefinovan };

FilterKind filterKindFromTyp(const QString& typ);
QString typOfKind(FilterKind kind);
// The kind a list field gets when it is picked into the definition: a one-character string is a
// yes/no flag, other strings text, numbers a range, dates a range of whole days.
FilterKind filterKindForField(FbType type, int size);

// One field of the dialog with what the user entered.
struct FilterFieldValue
{
    FilterKind kind = FilterKind::Nedefinovan;
    QString column; // SQL column expression of the list field
    QString label; // POPIS, named in messages
    QString text; // Text
    // Check: 1 checked, 0 unchecked, -1 grayed (any)
    int check = -1;
    QString numberFrom; // Cislo, as typed
    QString numberTo;
    QDate dateFrom; // Datum; a null date is empty
    QDate dateTo;
};

struct FilterOptions
{
    bool allAtOnce = true; // "Podmínky platí současně": AND, else OR
    bool caseSensitive = false; // "Rozlišovat malá a VELKÁ písmena"
    bool words = false; // "Hledat i výskyt slov": anywhere in the text, not only at its start
};

// The rows picked in one of the pick grids (companies, cost centres, vehicles, drivers).
enum class PickGrid { Firmy, Strediska, Vozidla, Ridici };
struct PickSelection
{
    PickGrid grid = PickGrid::Firmy;
    QList<qint64> ids;
};

// The text as a SQL string literal: 'O''Brien'.
QString sqlStringLiteral(const QString& text);
// A typed number in the one form the statement takes ("," as decimal point allowed, a leading "."
// gets its 0); nothing when the text is no number.
std::optional<QString> normalizedNumber(const QString& text);
// The condition of a text field; empty when the trimmed value is empty.
QString textCondition(const QString& column, const QString& value, bool caseSensitive, bool words);
// The date as the statement writes it ('1.3.2024').
QString sqlDateLiteral(const QDate& date);
// "A." when the select aliases its main relation as A (any "A." after the first character).
QString pickPrefix(const QString& select);

struct FilterSqlResult
{
    QString sql;
    QString error; // Czech sentence for the user; sql is empty then
    int errorField = -1; // index into the fields of the value refused
    bool ok() const { return error.isEmpty(); }
};

// Builds the filtered select from the list's original select. listFields are the names of the
// list's fields: they decide which pick grid conditions apply (ID_FIRMY, ID_STREDISKA,
// ID_VOZIDLA, ID_VOZIDLA_MOTOR, ID_RIDICI, ID_RIDICI1). columnExpressions name those columns as
// the select does (upper-case name -> expression); without an entry the "A." guess applies.
FilterSqlResult buildFilterSql(const QString& select, const QList<FilterFieldValue>& fields, const FilterOptions& options,
                               const QList<PickSelection>& picks = {}, const QStringList& listFields = {},
                               const QHash<QString, QString>& columnExpressions = {});

} // namespace kvoro
