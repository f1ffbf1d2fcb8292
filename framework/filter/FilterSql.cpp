/*
 * Turns what the filter dialog holds into a condition added to a list's select. One table maps
 * filter kinds to and from their stored TYP names, and a field's server type gives the kind of a
 * new definition. buildFilterSql walks the fields, turning each into a condition with
 * textCondition, normalizedNumber or sqlDateLiteral, and stops at the first bound that is no
 * number. It then adds pick grid conditions as IN lists of keys. User conditions are joined by AND
 * or OR as chosen, the pick conditions that always narrow follow them, and PridatPodminku_2 adds
 * every group to the select.
 */
#include "framework/filter/FilterSql.h"

#include "framework/db/FbClient.h"
#include "framework/db/SqlText.h"

#include <QRegularExpression>

namespace kvoro {

namespace {

// One row of the table that ties a kind to its stored TYP text; both directions of the mapping
// read this same table.
struct KindName
{
    FilterKind kind;
    const char* typ;
};

constexpr KindName kKindNames[] = {
    {FilterKind::Check, "check"}, {FilterKind::Text, "text"}, {FilterKind::Cislo, "cislo"},
    {FilterKind::Datum, "datum"}, {FilterKind::Cas, "cas"},   {FilterKind::Nedefinovan, "nedefinovan"},
};

// Writes the keys as a parenthesised, comma separated list for IN: keys 3, 7 and 12 give (3,7,12).
// The keys are integers, so nothing typed is quoted here; buildFilterSql skips empty lists before
// calling.
QString idList(const QList<qint64>& ids)
{
    QStringList parts;
    parts.reserve(ids.size());
    for (qint64 id : ids)
        parts.append(QString::number(id));
    return QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString numberError(const FilterFieldValue& field, const QString& value)
{
    // The value is shown trimmed, as the user typed it.
    return QStringLiteral("Hodnota „%1“ u položky „%2“ není číslo.").arg(value.trimmed(), field.label);
}

} // namespace

FilterKind filterKindFromTyp(const QString& typ)
{
    // Trimmed and compared case-insensitively, so " TEXT " reads as Text; a TYP not in the table
    // falls to Nedefinovan.
    const QString t = typ.trimmed();
    for (const KindName& k : kKindNames) {
        if (t.compare(QLatin1String(k.typ), Qt::CaseInsensitive) == 0)
            return k.kind;
    }
    return FilterKind::Nedefinovan;
}

QString typOfKind(FilterKind kind)
{
    for (const KindName& k : kKindNames) {
        if (k.kind == kind)
            return QLatin1String(k.typ);
    }
    // Reached only for a kind missing from the table.
    return QStringLiteral("nedefinovan");
}

FilterKind filterKindForField(FbType type, int size)
{
    switch (type) {
    case FbType::String:
    case FbType::Text:
        // A string of length 1 is taken as a T/F flag, which matches the Check condition c='T'.
        return size == 1 ? FilterKind::Check : FilterKind::Text;
    case FbType::SmallInt:
    case FbType::Integer:
    case FbType::BigInt:
    case FbType::Numeric:
    case FbType::Double:
        return FilterKind::Cislo;
    case FbType::Date:
    case FbType::Timestamp:
        return FilterKind::Datum;
    case FbType::Time:
        return FilterKind::Cas;
    default:
        return FilterKind::Nedefinovan;
    }
}

QString sqlStringLiteral(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

std::optional<QString> normalizedNumber(const QString& text)
{
    // An optional minus, digits, then optionally a point or comma and more digits; no plus sign,
    // exponent or thousands separators.
    static const QRegularExpression number(QStringLiteral("^(-?)(\\d*)(?:[.,](\\d*))?$"));
    const QRegularExpressionMatch m = number.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    QString whole = m.captured(2);
    const QString fraction = m.captured(3);
    // Empty text, and ".", "," or "-" alone, have neither part and are refused.
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    // Worked: "-,5" gives sign "-", whole "0" and fraction "5", so "-0.5"; "12," gives "12",
    // because an empty fraction drops the point.
    QString result = m.captured(1) + whole;
    if (!fraction.isEmpty())
        result += QLatin1Char('.') + fraction;
    return result;
}

QString textCondition(const QString& column, const QString& value, bool caseSensitive, bool words)
{
    QString v = value.trimmed();
    if (v.isEmpty())
        return {};
    // Upper-casing the value pairs with UPPER(...) on the column below, so both sides compare in
    // one case.
    if (!caseSensitive)
        v = v.toUpper();
    // Typed % and _ are looked for as characters, not as wildcards; the escape clause is only
    // written when the value needs it, so ordinary statements read as they always have.
    const bool needsEscape = v.contains(QLatin1Char('%')) || v.contains(QLatin1Char('_')) || v.contains(QLatin1Char('\\'));
    if (needsEscape) {
        // The backslash is doubled first; done after the other two, it would also double the
        // backslashes that escape % and _.
        v.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        v.replace(QLatin1Char('%'), QStringLiteral("\\%"));
        v.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    }
    // The trailing % makes a prefix match; with words a leading % lets the text match anywhere.
    // Worked: "ab_c", case-insensitive, not words, gives UPPER(col COLLATE PXW_CSY) LIKE 'AB\_C%'
    // ESCAPE '\'.
    const QString pattern = sqlStringLiteral((words ? QStringLiteral("%") : QString()) + v + QStringLiteral("%"));
    const QString subject = caseSensitive ? column : QStringLiteral("UPPER(") + column + QStringLiteral(" COLLATE PXW_CSY)");
    return subject + QStringLiteral(" LIKE ") + pattern + (needsEscape ? QStringLiteral(" ESCAPE '\\'") : QString());
}

QString sqlDateLiteral(const QDate& date)
{
    // Day and month without leading zeros, separated by dots, inside apostrophes.
    return QLatin1Char('\'') + date.toString(QStringLiteral("d.M.yyyy")) + QLatin1Char('\'');
}

QString pickPrefix(const QString& select)
{
    // Searching from index 1 skips an "A." at the very start; indexOf then gives either -1 or a
    // position of at least 1.
    return select.toUpper().indexOf(QLatin1String("A."), 1) >= 1 ? QStringLiteral("A.") : QString();
}

FilterSqlResult buildFilterSql(const QString& select, const QList<FilterFieldValue>& fields, const FilterOptions& options,
                               const QList<PickSelection>& picks, const QStringList& listFields,
                               const QHash<QString, QString>& columnExpressions)
{
    FilterSqlResult result;
    QString sql = select;
    QStringList userConditions; // joined by the user's AND or OR
    QStringList alwaysAnd; // companies and cost centres narrow whatever the choice
    // Fields are walked in order, so errorField is the index of the first refused field in the
    // list the caller passed.
    for (int i = 0; i < fields.size(); ++i) {
        const FilterFieldValue& f = fields.at(i);
        if (f.column.trimmed().isEmpty())
            continue;
        const QString& c = f.column;
        QString condition;
        switch (f.kind) {
        case FilterKind::Text:
            condition = textCondition(c, f.text, options.caseSensitive, options.words);
            break;
        case FilterKind::Check:
            // -1 (grayed) adds no condition; unchecked also counts null as not T.
            if (f.check == 1)
                condition = c + QStringLiteral("='T'");
            else if (f.check == 0)
                condition = c + QStringLiteral("<>'T' or ") + c + QStringLiteral(" is null");
            break;
        case FilterKind::Cislo: {
            QStringList parts;
            // Both bounds take the same steps and an empty one is skipped: only a from bound gives
            // c >= n, both give c >= a AND c <= b.
            for (const auto& [typed, op] : {std::pair{f.numberFrom, " >= "}, std::pair{f.numberTo, " <= "}}) {
                if (typed.trimmed().isEmpty())
                    continue;
                const std::optional<QString> number = normalizedNumber(typed);
                if (!number) {
                    result.error = numberError(f, typed);
                    result.errorField = i;
                    // Returned with sql empty, so no partial statement leaves the builder.
                    return result;
                }
                parts.append(c + QLatin1String(op) + *number);
            }
            condition = parts.join(QStringLiteral(" AND "));
            break;
        }
        case FilterKind::Datum: {
            QStringList parts;
            if (f.dateFrom.isValid())
                parts.append(c + QStringLiteral(" >= ") + sqlDateLiteral(f.dateFrom));
            // Up to the next midnight, so that times during the last day count too.
            if (f.dateTo.isValid())
                parts.append(c + QStringLiteral(" < ") + sqlDateLiteral(f.dateTo.addDays(1)));
            condition = parts.join(QStringLiteral(" AND "));
            break;
        }
        // Time and undefined fields are shown in the dialog but add no condition.
        case FilterKind::Cas:
        case FilterKind::Nedefinovan:
            break;
        }
        if (!condition.isEmpty())
            userConditions.append(condition);
    }

    const auto has = [&listFields](const char* name) { return listFields.contains(QLatin1String(name), Qt::CaseInsensitive); };
    const QString prefix = pickPrefix(select);
    for (const PickSelection& pick : picks) {
        if (pick.ids.isEmpty())
            continue;
        const QString ids = idList(pick.ids);
        // (column, joined with AND always or by the user's choice)
        QList<std::pair<const char*, bool>> targets;
        // With allAtOnce off, firms, cost centres, ID_VOZIDLA_MOTOR and ID_RIDICI1 go to
        // alwaysAnd, while ID_VOZIDLA and ID_RIDICI join the user's OR group. With it on, every
        // target goes to userConditions, and those are all joined with AND.
        switch (pick.grid) {
        case PickGrid::Firmy:
            targets = {{"ID_FIRMY", true}};
            break;
        case PickGrid::Strediska:
            targets = {{"ID_STREDISKA", true}};
            break;
        case PickGrid::Vozidla:
            targets = {{"ID_VOZIDLA", options.allAtOnce}, {"ID_VOZIDLA_MOTOR", true}};
            break;
        case PickGrid::Ridici:
            targets = {{"ID_RIDICI", options.allAtOnce}, {"ID_RIDICI1", true}};
            break;
        }
        for (const auto& [column, useAnd] : targets) {
            // A target column the list does not have is left out, so a vehicle pick may filter
            // only one of its two columns.
            if (!has(column))
                continue;
            // The select's own expression for the column wins; without one the prefix guess
            // applies, e.g. A.ID_FIRMY.
            const QString expression = columnExpressions.value(QString::fromLatin1(column), prefix + QLatin1String(column));
            const QString condition = expression + QStringLiteral(" in ") + ids;
            if (useAnd && !options.allAtOnce)
                alwaysAnd.append(condition);
            else
                userConditions.append(condition);
        }
    }

    // "Any of the conditions" widens only what the user asked for: the group is joined to the
    // list's own condition (a supplier list, a picker's firm, retired rows left out) with AND,
    // so no OR lets rows outside the list in.
    if (options.allAtOnce) {
        for (const QString& condition : std::as_const(userConditions))
            sql = PridatPodminku_2(sql, condition, true);
    } else if (!userConditions.isEmpty()) {
        QStringList parts;
        for (const QString& condition : std::as_const(userConditions))
            parts.append(QLatin1Char('(') + condition + QLatin1Char(')'));
        // A single condition goes in bare; several are each parenthesised, so an inner OR keeps
        // its meaning: (a) OR (b).
        sql = PridatPodminku_2(sql, userConditions.size() == 1 ? userConditions.first() : parts.join(QStringLiteral(" OR ")), true);
    }
    // Added last and one by one, so they narrow the result whichever joining the user chose.
    for (const QString& condition : std::as_const(alwaysAnd))
        sql = PridatPodminku_2(sql, condition, true);
    result.sql = sql;
    return result;
}

} // namespace kvoro
