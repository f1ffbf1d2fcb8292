#include "framework/db/SqlText.h"

#include <QList>
#include <QPair>
#include <QStringView>

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

namespace kvoro {

namespace {

// Stands for every character of a quoted string or identifier in the code view: neither blank,
// bracket nor part of a word.
constexpr QChar kQuotedFiller = QChar(0x0001);

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// The statement with the text of quotes filled and comments blanked, character for character,
// so that positions found in it apply to the original. Upper-casing for the search would not do:
// some letters ('ß') grow longer in upper case and shift every later position.
struct CodeView
{
    QString code;
    bool endsInLineComment = false;
};

QChar closingDelimiter(QChar open)
{
    switch (open.unicode()) {
    case u'(':
        return u')';
    case u'[':
        return u']';
    case u'{':
        return u'}';
    case u'<':
        return u'>';
    default:
        return open;
    }
}

CodeView codeView(const QString& sql)
{
    CodeView view;
    view.code = sql;
    const qsizetype n = sql.size();
    const auto fill = [&view](qsizetype from, qsizetype to, QChar with) {
        for (qsizetype k = from; k < to; ++k)
            view.code[k] = with;
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (c == u'\'' || c == u'"') {
            // A doubled quote inside stands for the quote itself.
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            fill(i, j, kQuotedFiller);
            i = j;
        } else if ((c == u'q' || c == u'Q') && next == u'\'' && i + 2 < n && (i == 0 || !isWordChar(sql[i - 1]))) {
            // Alternative quoting q'{...}': ends at the closing delimiter followed by a quote.
            const QChar close = closingDelimiter(sql[i + 2]);
            qsizetype j = i + 3;
            while (j < n && !(sql[j] == close && j + 1 < n && sql[j + 1] == u'\''))
                ++j;
            j = std::min(n, j + 2);
            fill(i, j, kQuotedFiller);
            i = j;
        } else if (c == u'-' && next == u'-') {
            qsizetype j = i;
            while (j < n && sql[j] != u'\n' && sql[j] != u'\r')
                ++j;
            fill(i, j, u' ');
            if (j == n)
                view.endsInLineComment = true;
            i = j;
        } else if (c == u'/' && next == u'*') {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            fill(i, j, u' ');
            i = j;
        } else {
            ++i;
        }
    }
    return view;
}

// Matches an upper-case ASCII keyword at `at`; a blank in the keyword stands for any run of
// white space, line breaks included. Returns the position after the match or -1.
qsizetype matchKeyword(const QString& code, qsizetype at, const char* keyword)
{
    qsizetype i = at;
    for (const char* k = keyword; *k; ++k) {
        if (*k == ' ') {
            const qsizetype start = i;
            while (i < code.size() && code[i].isSpace())
                ++i;
            if (i == start)
                return -1;
            continue;
        }
        // Only ASCII letters compare: Unicode case folding maps 'ı' or 'ſ' onto ASCII letters.
        if (i >= code.size() || code[i].unicode() >= 128 || QChar::toUpper(code[i].unicode()) != char16_t(*k))
            return -1;
        ++i;
    }
    if (i < code.size() && isWordChar(code[i]))
        return -1;
    return i;
}

// First whole-word keyword at bracket depth 0 starting at or after `from`, -1 when none.
qsizetype findKeyword(const QString& code, const char* keyword, qsizetype from = 0, qsizetype* end = nullptr)
{
    int depth = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'(') {
            ++depth;
            continue;
        }
        if (c == u')') {
            if (depth > 0)
                --depth;
            continue;
        }
        if (depth > 0 || i < from || (i > 0 && isWordChar(code[i - 1])))
            continue;
        const qsizetype matchEnd = matchKeyword(code, i, keyword);
        if (matchEnd >= 0) {
            if (end)
                *end = matchEnd;
            return i;
        }
    }
    return -1;
}

qsizetype findFirstKeyword(const QString& code, std::initializer_list<const char*> keywords, qsizetype from = 0)
{
    qsizetype first = -1;
    for (const char* keyword : keywords) {
        const qsizetype at = findKeyword(code, keyword, from);
        if (at >= 0 && (first < 0 || at < first))
            first = at;
    }
    return first;
}

// Appends a clause; a select ending in a line comment needs a line break first or the clause
// would be commented out.
QString appendClause(const QString& text, bool endsInLineComment, const QString& clause)
{
    if (endsInLineComment)
        return text + u'\n' + clause;
    return text + clause;
}

} // namespace

QString PridatPodminku_2(const QString& selectText, const QString& condition, bool useAnd)
{
    if (condition.trimmed().isEmpty())
        return selectText;
    const CodeView view = codeView(selectText);
    const bool hasWhere = findKeyword(view.code, "WHERE") >= 0;
    const QString connector = !hasWhere ? QStringLiteral(" WHERE (") : useAnd ? QStringLiteral(" AND (") : QStringLiteral(" OR (");
    const QString piece = connector + condition + QStringLiteral(") ");

    // A condition after GROUP BY or ORDER BY would not parse; it belongs in front of the first
    // clause that follows WHERE.
    const qsizetype tail = findFirstKeyword(view.code, {"GROUP BY", "HAVING", "PLAN", "ORDER BY", "ROWS", "FOR UPDATE"});
    if (tail < 0)
        return appendClause(selectText, view.endsInLineComment, piece);
    // In front of the blank before the clause, so that successive pieces line up in call order;
    // a CR LF pair stays together. Not when that blank ends a line comment: the piece would be
    // commented out.
    qsizetype at = tail;
    if (at > 0 && selectText[at - 1].isSpace()) {
        qsizetype before = at - 1;
        if (before > 0 && selectText[before] == u'\n' && selectText[before - 1] == u'\r')
            --before;
        if (!codeView(selectText.left(before)).endsInLineComment)
            at = before;
    }
    return selectText.left(at) + piece + selectText.mid(at);
}

QString TableFromSQL(const QString& select)
{
    const QString code = codeView(select).code;
    qsizetype start = 0;
    if (findKeyword(code, "FROM", 0, &start) < 0)
        return {};
    while (start < code.size() && code[start].isSpace())
        ++start;
    // A procedure's arguments or a list of relations do not belong to the name.
    qsizetype end = start;
    while (end < code.size() && !code[end].isSpace() && !QStringView(u",;()").contains(code[end]))
        ++end;
    return select.mid(start, end - start);
}

QString WhereFromSQL(const QString& select)
{
    qsizetype end = 0;
    if (findKeyword(codeView(select).code, "WHERE", 0, &end) < 0)
        return {};
    return select.mid(end).trimmed();
}

QString CountSqlFor(const QString& select, bool onlyWithoutWhere)
{
    const QString code = codeView(select).code;
    if (onlyWithoutWhere && findKeyword(code, "WHERE") >= 0)
        return {};
    qsizetype selectEnd = 0;
    if (findKeyword(code, "SELECT", 0, &selectEnd) < 0)
        return {};
    const qsizetype from = findKeyword(code, "FROM", selectEnd);
    if (from < 0)
        return {};
    // Dropping GROUP BY counts the rows being grouped, not the groups: that is the count lists
    // report.
    const qsizetype tail = findFirstKeyword(code, {"GROUP BY", "ORDER BY"}, from);
    const qsizetype end = tail < 0 ? select.size() : tail;
    return select.left(selectEnd) + QStringLiteral(" count(*) ") + select.mid(from, end - from);
}

QString SelectWithoutWhere(const QString& select)
{
    const qsizetype where = findKeyword(codeView(select).code, "WHERE");
    return where < 0 ? select : select.left(where);
}

QString SelectWithOrderBy(const QString& select, const QString& columnExpression, bool collateCzech, bool descending)
{
    if (columnExpression.trimmed().isEmpty())
        return select;
    const QString code = codeView(select).code;
    const qsizetype order = findKeyword(code, "ORDER BY");
    // ROWS and FOR UPDATE follow the order and are kept after it.
    const qsizetype after = findFirstKeyword(code, {"ROWS", "FOR UPDATE"}, order < 0 ? 0 : order);
    const QString suffix = after < 0 ? QString() : QLatin1Char(' ') + select.mid(after);
    QString base = select.left(order >= 0 ? order : after >= 0 ? after : select.size());
    // Without this every re-sort would leave one more blank in front of the clause.
    while (!base.isEmpty() && base.back().isSpace())
        base.chop(1);
    QString clause = QStringLiteral(" ORDER BY ") + columnExpression;
    if (collateCzech)
        clause += QStringLiteral(" COLLATE PXW_CSY");
    if (descending)
        clause += QStringLiteral(" DESCENDING");
    return appendClause(base, codeView(base).endsInLineComment, clause) + suffix;
}

namespace {

QString unquotedUpper(QString identifier)
{
    identifier = identifier.trimmed();
    if (identifier.size() >= 2 && identifier.front() == u'"' && identifier.back() == u'"')
        return identifier.mid(1, identifier.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return identifier.toUpper();
}

// A name, or a qualified name "A.NAME", with nothing else around it.
bool isPlainColumn(const QString& code)
{
    const QString text = code.trimmed();
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (!isWordChar(c) && c != u'.' && c != kQuotedFiller)
            return false;
    }
    return true;
}

// The pieces of `code` between `from` and `to` split at commas outside brackets, as ranges.
QList<QPair<qsizetype, qsizetype>> splitAtCommas(const QString& code, qsizetype from, qsizetype to)
{
    QList<QPair<qsizetype, qsizetype>> pieces;
    int depth = 0;
    qsizetype start = from;
    for (qsizetype i = from; i < to; ++i) {
        if (code[i] == u'(')
            ++depth;
        else if (code[i] == u')' && depth > 0)
            --depth;
        else if (code[i] == u',' && depth == 0) {
            pieces.append({start, i});
            start = i + 1;
        }
    }
    pieces.append({start, to});
    return pieces;
}

// The relations of the FROM clause (upper case) with the name each goes by there.
QList<QPair<QString, QString>> fromRelations(const QString& select, const QString& code, qsizetype from, qsizetype to)
{
    static const QStringList keywords = {
        QStringLiteral("ON"),    QStringLiteral("LEFT"),   QStringLiteral("RIGHT"), QStringLiteral("FULL"),    QStringLiteral("INNER"),
        QStringLiteral("OUTER"), QStringLiteral("JOIN"),   QStringLiteral("CROSS"), QStringLiteral("NATURAL"), QStringLiteral("USING"),
        QStringLiteral("AS"),    QStringLiteral("WHERE"),  QStringLiteral("GROUP"), QStringLiteral("ORDER"),   QStringLiteral("PLAN"),
        QStringLiteral("ROWS"),  QStringLiteral("HAVING"), QStringLiteral("UNION"), QStringLiteral("FOR"),     QStringLiteral("LATERAL")};
    QList<QPair<QString, QString>> relations;
    bool expectRelation = true;
    bool expectAlias = false;
    int depth = 0;
    for (qsizetype i = from; i < to;) {
        const QChar c = code[i];
        if (c == u'(' || c == u')') {
            depth += c == u'(' ? 1 : (depth > 0 ? -1 : 0);
            ++i;
            continue;
        }
        if (depth > 0) {
            ++i;
            continue;
        }
        if (c == u',') {
            expectRelation = true;
            expectAlias = false;
            ++i;
            continue;
        }
        if (!isWordChar(c) && c != kQuotedFiller) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < to && (isWordChar(code[end]) || code[end] == kQuotedFiller))
            ++end;
        const QString word = unquotedUpper(select.mid(i, end - i));
        i = end;
        if (word == QLatin1String("JOIN")) {
            expectRelation = true;
            expectAlias = false;
        } else if (expectRelation) {
            relations.append({word, word});
            expectRelation = false;
            expectAlias = true;
        } else if (expectAlias && word != QLatin1String("AS")) {
            if (!keywords.contains(word))
                relations.back().second = word;
            expectAlias = false;
        }
    }
    return relations;
}

} // namespace

QString SelectColumnExpression(const QString& select, const QString& name, const QString& relation, const QString& field)
{
    const QString code = codeView(select).code;
    qsizetype listStart = 0;
    if (findKeyword(code, "SELECT", 0, &listStart) < 0)
        return name;
    const qsizetype from = findKeyword(code, "FROM", listStart);
    // A union is named by its output columns only.
    if (from < 0 || findKeyword(code, "UNION") >= 0)
        return name;
    const QString wanted = unquotedUpper(name);
    const qsizetype fromEnd = from + 4;
    qsizetype clausesEnd = findFirstKeyword(code, {"WHERE", "GROUP BY", "HAVING", "PLAN", "ORDER BY", "ROWS", "UNION"}, fromEnd);
    if (clausesEnd < 0)
        clausesEnd = code.size();

    QStringList stars; // qualifiers of the stars, upper case ("" for a bare one)
    for (const auto& [start, end] : splitAtCommas(code, listStart, from)) {
        // FIRST, SKIP and DISTINCT in front of the first item are no part of it.
        qsizetype itemStart = start;
        while (itemStart < end && code[itemStart].isSpace())
            ++itemStart;
        for (bool again = true; again;) {
            again = false;
            for (const char* word : {"DISTINCT", "ALL", "FIRST", "SKIP"}) {
                qsizetype after = matchKeyword(code, itemStart, word);
                if (after < 0)
                    continue;
                const bool counted = qstrcmp(word, "FIRST") == 0 || qstrcmp(word, "SKIP") == 0;
                while (after < end && code[after].isSpace())
                    ++after;
                if (counted) {
                    // The count: a number, a parameter or an expression in brackets.
                    if (after < end && code[after] == u'(') {
                        int depth = 0;
                        do {
                            depth += code[after] == u'(' ? 1 : code[after] == u')' ? -1 : 0;
                            ++after;
                        } while (after < end && depth > 0);
                    } else {
                        while (after < end && (isWordChar(code[after]) || code[after] == u':'))
                            ++after;
                    }
                    while (after < end && code[after].isSpace())
                        ++after;
                }
                itemStart = after;
                again = true;
            }
        }
        qsizetype itemEnd = end;
        while (itemEnd > itemStart && code[itemEnd - 1].isSpace())
            --itemEnd;
        if (itemEnd <= itemStart)
            continue;
        const QString item = code.mid(itemStart, itemEnd - itemStart);
        if (item.endsWith(u'*')) {
            const QString qualifier = select.mid(itemStart, itemEnd - itemStart - 1).trimmed();
            stars.append(qualifier.endsWith(u'.') ? unquotedUpper(qualifier.chopped(1)) : QString());
            continue;
        }
        // The output name: after AS, after a blank that ends the expression, or the column's own.
        qsizetype exprEnd = itemEnd;
        QString output;
        qsizetype as = -1;
        for (qsizetype at = findKeyword(item, "AS"); at >= 0; at = findKeyword(item, "AS", at + 2))
            as = at;
        if (as >= 0) {
            output = select.mid(itemStart + as + 2, itemEnd - itemStart - as - 2);
            exprEnd = itemStart + as;
        } else {
            qsizetype lastWord = itemEnd;
            while (lastWord > itemStart && (isWordChar(code[lastWord - 1]) || code[lastWord - 1] == kQuotedFiller))
                --lastWord;
            qsizetype before = lastWord;
            while (before > itemStart && code[before - 1].isSpace())
                --before;
            const QString last = select.mid(lastWord, itemEnd - lastWord);
            const bool implicitAlias = before < lastWord && before > itemStart
                                       && (isWordChar(code[before - 1]) || code[before - 1] == u')' || code[before - 1] == kQuotedFiller)
                                       && unquotedUpper(last) != QLatin1String("END");
            if (implicitAlias) {
                output = last;
                exprEnd = before;
            } else if (isPlainColumn(item)) {
                output = item.mid(item.lastIndexOf(u'.') + 1);
                output = select.mid(itemEnd - output.size(), output.size());
            }
        }
        if (output.isEmpty() || unquotedUpper(output) != wanted)
            continue;
        const QString expression = select.mid(itemStart, exprEnd - itemStart).trimmed();
        return isPlainColumn(code.mid(itemStart, exprEnd - itemStart)) ? expression : QLatin1Char('(') + expression + QLatin1Char(')');
    }

    // Through a star: named by the qualifier of the relation it comes from.
    if (stars.isEmpty())
        return name;
    const QList<QPair<QString, QString>> relations = fromRelations(select, code, fromEnd, clausesEnd);
    const QString source = relation.trimmed().toUpper();
    const QString column = field.trimmed().isEmpty() ? name : field.trimmed();
    const bool bareStar = stars.contains(QString());
    QStringList candidates; // the names the column's relation goes by, under a star that takes it
    for (const auto& [relationName, alias] : relations) {
        if (!source.isEmpty() && relationName == source && (bareStar || stars.contains(alias)) && !candidates.contains(alias))
            candidates.append(alias);
    }
    if (candidates.size() == 1)
        return relations.size() == 1 && candidates.first() == source ? name : candidates.first() + QLatin1Char('.') + column;
    if (candidates.isEmpty() && stars.size() == 1 && !bareStar && !source.isEmpty())
        return stars.first() + QLatin1Char('.') + column;
    return name;
}

bool NeedsCzechCollation(const QString& fieldName)
{
    static const char* const words[] = {"NAZEV", "JMENO", "PRIJMENO", "ULICE", "MESTO", "ZKRATKA"};
    return std::any_of(std::begin(words), std::end(words),
                       [&fieldName](const char* word) { return fieldName.contains(QLatin1String(word), Qt::CaseInsensitive); });
}

NamedSql parseNamedParameters(const QString& sql)
{
    NamedSql result;
    const QString code = codeView(sql).code;
    const qsizetype n = code.size();
    result.positionalSql.reserve(n);
    qsizetype copied = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = code[i];
        if (c == u'?') {
            // Mixed with names, a bare marker would shift every value after it.
            throw std::invalid_argument(QStringLiteral("Příkaz SQL obsahuje poziční parametr „?“ (znak %1); "
                                                       "používejte pouze pojmenované parametry (:NAZEV).")
                                            .arg(i + 1)
                                            .toStdString());
        }
        if (c != u':')
            continue;
        if (i + 1 < n && code[i + 1] == u':') {
            ++i;
            continue;
        }
        if (i + 1 >= n || !(code[i + 1].isLetter() || code[i + 1] == u'_'))
            continue;
        qsizetype end = i + 2;
        while (end < n && isWordChar(code[end]))
            ++end;
        const QString name = sql.mid(i + 1, end - i - 1);
        result.positionalSql += QStringView(sql).mid(copied, i - copied);
        result.positionalSql += u'?';
        copied = end;
        qsizetype index = result.parameterNames.indexOf(name);
        if (index < 0) {
            index = result.parameterNames.size();
            result.parameterNames.append(name);
        }
        result.markerToParameter.push_back(int(index));
        i = end - 1;
    }
    result.positionalSql += QStringView(sql).mid(copied);
    return result;
}

QString SelectForOneRow(const QString& select, const QString& keyField)
{
    QString query = select;
    const qsizetype order = query.indexOf(QLatin1String("ORDER"), 0, Qt::CaseInsensitive);
    if (order >= 0)
        query.truncate(order);
    query = SelectWithoutWhere(query).trimmed();
    const bool aliased = query.contains(QLatin1String("A."), Qt::CaseInsensitive);
    return query + (aliased ? QStringLiteral(" where A.") : QStringLiteral(" where ")) + keyField + QStringLiteral(" = :") + keyField;
}

} // namespace kvoro
