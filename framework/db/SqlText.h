#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace kvoro {

// Text helpers for the select statements of lists and filters. Keywords are matched
// case-insensitively as whole words, outside quotes, comments and brackets, so that a literal
// such as 'from order by' or a sub-select in the column list never counts as a clause of the
// statement. The original text is kept as written; only the matched clauses change.

// Adds a condition to the select: " WHERE (" when it has no WHERE yet, otherwise " AND (" or
// " OR (", then the condition and ") ". The piece goes in front of the clauses that must follow
// WHERE (GROUP BY, HAVING, PLAN, ORDER BY, ROWS), else at the end. A blank condition changes
// nothing.
QString PridatPodminku_2(const QString& selectText, const QString& condition, bool useAnd);

// The first word after FROM: the relation or procedure the select reads; empty without FROM.
QString TableFromSQL(const QString& select);

// The trimmed text after WHERE (including any later clauses); empty without WHERE.
QString WhereFromSQL(const QString& select);

// The statement that counts the rows of the select: the column list becomes count(*) and
// everything from GROUP BY or ORDER BY on is dropped. Empty when the select has no SELECT or
// FROM, or when onlyWithoutWhere is set and the select has a WHERE.
QString CountSqlFor(const QString& select, bool onlyWithoutWhere);

// The select cut before its WHERE (everything after it goes too, ORDER BY included); the select
// unchanged when it has no WHERE.
QString SelectWithoutWhere(const QString& select);

// The select with its ORDER BY replaced by the given column expression, optionally with Czech
// collation and descending. A blank expression leaves the select unchanged.
QString SelectWithOrderBy(const QString& select, const QString& columnExpression, bool collateCzech, bool descending);

// The select of a list cut down to the one row whose key is :KEY (named like the key field):
// its order and condition go, and "where A.<key>" is used when the select aliases its main
// relation as A.
QString SelectForOneRow(const QString& select, const QString& keyField);

// How the select names the column that comes out as `name`, for a condition or an order on it:
// the expression of its item in the column list ("o.zkratka" for "o.zkratka as odberatel_zkratka",
// an expression in brackets), or for a column that comes through a star the star's qualifier and
// the source column ("a.NAZEV_FIRMY" for "a.*" when a joined relation has a NAZEV_FIRMY too).
// `relation` and `field` are the column's source as the server describes it (empty for an
// expression). The name itself when the select does not tell more.
QString SelectColumnExpression(const QString& select, const QString& name, const QString& relation, const QString& field);

// Whether a column of this name holds Czech names or words that must sort by the Czech
// collation even when the caller cannot tell its type.
bool NeedsCzechCollation(const QString& fieldName);

// A SQL text with named parameters ":NAME" turned into positional markers. The same name may
// appear several times; text inside quotes and comments is not scanned.
struct NamedSql
{
    QString positionalSql;
    QStringList parameterNames; // distinct, in first-appearance order, case-sensitive
    std::vector<int> markerToParameter; // for every "?" the index into parameterNames
};

// Throws std::invalid_argument when the text already holds a positional marker "?": the
// statement could not tell which value belongs to it.
NamedSql parseNamedParameters(const QString& sql);

} // namespace kvoro
