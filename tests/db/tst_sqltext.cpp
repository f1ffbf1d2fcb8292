/*
 * Table-driven tests for free functions that rewrite or take apart SELECT text. Each _data slot
 * fills rows that the matching slot feeds to one function and compares exactly, spaces and line
 * breaks included. The rows keep checking the same traps: keywords inside quoted literals,
 * comments, sub-selects or longer names must not be taken as clauses. Clause words split by line
 * breaks or in any letter case still must be. The named-parameter rows also pin down how ":NAME"
 * markers become "?" and how repeated names map to one parameter.
 */
#include "framework/db/SqlText.h"

#include <QTest>

#include <stdexcept>

using namespace kvoro;

class TstSqlText : public QObject
{
    Q_OBJECT

private slots:
    void addCondition_data();
    void addCondition();
    void tableFromSql_data();
    void tableFromSql();
    void whereFromSql_data();
    void whereFromSql();
    void countSql_data();
    void countSql();
    void selectWithoutWhere_data();
    void selectWithoutWhere();
    void selectForOneRow_data();
    void selectForOneRow();
    void selectWithOrderBy_data();
    void selectWithOrderBy();
    void czechCollation_data();
    void czechCollation();
    void namedParameters_data();
    void namedParameters();
    void positionalMarkersAreRejected_data();
    void positionalMarkersAreRejected();
};

void TstSqlText::addCondition_data()
{
    // Every condition is added in turn with the same connector choice.
    QTest::addColumn<QString>("select");
    QTest::addColumn<QStringList>("conditions");
    QTest::addColumn<bool>("useAnd");
    QTest::addColumn<QString>("expected");

    // A condition of only blanks leaves the statement exactly as it was.
    QTest::newRow("blank condition") << "select * from T" << QStringList{QStringLiteral("  ")} << true << "select * from T";
    // The first condition adds " WHERE (A=1) " and each later one " AND (B=2) ". The two spaces
    // meeting give the double space in the expected text.
    QTest::newRow("first then AND") << "select * from T" << QStringList{QStringLiteral("A=1"), QStringLiteral("B=2")} << true
                                    << "select * from T WHERE (A=1)  AND (B=2) ";
    // An existing where is found in any case. With useAnd false the connector is OR, and the
    // existing condition gets no brackets.
    QTest::newRow("existing lower-case where, OR")
        << "select * from T where X=0" << QStringList{QStringLiteral("A=1")} << false << "select * from T where X=0 OR (A=1) ";
    // A where followed directly by a bracket still counts as the keyword.
    QTest::newRow("where directly before a bracket")
        << "select * from T where(X=0)" << QStringList{QStringLiteral("A=1")} << true << "select * from T where(X=0) AND (A=1) ";
    // The text goes in before ORDER BY, and the second condition lands after the first, in call
    // order.
    QTest::newRow("before ORDER BY in call order")
        << "select * from T order by X" << QStringList{QStringLiteral("A=1"), QStringLiteral("B=2")} << true
        << "select * from T WHERE (A=1)  AND (B=2)  order by X";
    // The insertion goes before the line break, so ORDER BY keeps its own line.
    QTest::newRow("ORDER BY on its own line") << "select * from T\norder by X" << QStringList{QStringLiteral("A=1")} << true
                                              << "select * from T WHERE (A=1) \norder by X";
    // A CR LF pair is never split by the insertion.
    QTest::newRow("CR LF stays together") << "select * from T\r\nORDER BY X" << QStringList{QStringLiteral("A=1")} << true
                                          << "select * from T WHERE (A=1) \r\nORDER BY X";
    // With nothing before ORDER BY, the result starts with the space of " WHERE ".
    QTest::newRow("ORDER BY at the start") << "ORDER BY X" << QStringList{QStringLiteral("A=1")} << true << " WHERE (A=1) ORDER BY X";
    // ORDER BY right after a closing quote is still found. Here the existing where is extended
    // with AND.
    QTest::newRow("ORDER BY right after a literal") << "select * from T where N='a'order by X" << QStringList{QStringLiteral("A=1")} << true
                                                    << "select * from T where N='a' AND (A=1) order by X";
    // GROUP BY ends the where part too, so the condition goes before it and not before the later
    // ORDER BY.
    QTest::newRow("before GROUP BY") << "select A, count(*) from T group by A order by A" << QStringList{QStringLiteral("B=1")} << true
                                     << "select A, count(*) from T WHERE (B=1)  group by A order by A";
    // Keywords inside a quoted literal are ignored, so the condition is appended at the end.
    QTest::newRow("keywords inside a literal") << "select * from T where N = 'x order by y'" << QStringList{QStringLiteral("B=2")} << true
                                               << "select * from T where N = 'x order by y' AND (B=2) ";
    // A where inside a bracketed sub-select does not count, so the outer query gets its own WHERE.
    QTest::newRow("where of a sub-select") << "select (select max(D) from U where U.T_ID = T.ID) as M from T"
                                           << QStringList{QStringLiteral("A=1")} << true
                                           << "select (select max(D) from U where U.T_ID = T.ID) as M from T WHERE (A=1) ";
    // WHERE only counts as a whole word, not inside the column name NOWHERE.
    QTest::newRow("keyword inside a column name")
        << "select NOWHERE from T" << QStringList{QStringLiteral("A=1")} << true << "select NOWHERE from T WHERE (A=1) ";
    // A line break is added after a trailing line comment so the new WHERE is not commented out.
    QTest::newRow("trailing line comment") << "select * from T -- all rows" << QStringList{QStringLiteral("A=1")} << true
                                           << "select * from T -- all rows\n WHERE (A=1) ";
    // The comment's own line break is kept, and the condition goes after it and before ORDER BY.
    QTest::newRow("line comment before ORDER BY") << "select * from T -- seznam\norder by ID" << QStringList{QStringLiteral("A=1")} << true
                                                  << "select * from T -- seznam\n WHERE (A=1) order by ID";
    // FOR UPDATE ends the where part like ORDER BY.
    QTest::newRow("before FOR UPDATE") << "select * from T for update" << QStringList{QStringLiteral("A=1")} << true
                                       << "select * from T WHERE (A=1)  for update";
}

void TstSqlText::addCondition()
{
    QFETCH(QString, select);
    QFETCH(QStringList, conditions);
    QFETCH(bool, useAnd);
    QFETCH(QString, expected);

    for (const QString& condition : conditions)
        select = PridatPodminku_2(select, condition, useAnd);
    QCOMPARE(select, expected);
}

void TstSqlText::tableFromSql_data()
{
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("expected");

    // TableFromSQL returns the first relation named after the top-level FROM, without its alias.
    QTest::newRow("plain") << "select * from ALL_FIRMY where ID=1"
                           << "ALL_FIRMY";
    // Line breaks and tabs after FROM are skipped like spaces.
    QTest::newRow("line breaks and tab after FROM") << "SELECT A.ID\nFROM\r\n\tDOP_VOZIDLA A"
                                                    << "DOP_VOZIDLA";
    QTest::newRow("relation at the end") << "select * From ALL_MENY"
                                         << "ALL_MENY";
    // Without a FROM, or with nothing after it, the result is an empty string.
    QTest::newRow("no FROM") << "execute procedure X"
                             << "";
    QTest::newRow("nothing after FROM") << "select 1 from "
                                        << "";
    // The FROM inside extract(...) is not the query's FROM.
    QTest::newRow("FROM of a function") << "select extract(year from DATUM) from DOP_STAZKY"
                                        << "DOP_STAZKY";
    // A selectable procedure's argument list is dropped along with the alias.
    QTest::newRow("procedure with arguments") << "select * from DOP_SEL_VOZIDLA(:ID) A"
                                              << "DOP_SEL_VOZIDLA";
    QTest::newRow("list of relations") << "select * from T,U where T.ID=U.ID"
                                       << "T";
    // A quoted name keeps its quotes and its inner blank.
    QTest::newRow("quoted name with a blank") << "select * from \"Moje tabulka\" t"
                                              << "\"Moje tabulka\"";
    // A block comment between FROM and the name is skipped.
    QTest::newRow("FROM after a comment") << "select * from /* hlavni */ ALL_STATY"
                                          << "ALL_STATY";
}

void TstSqlText::tableFromSql()
{
    QFETCH(QString, select);
    QFETCH(QString, expected);
    QCOMPARE(TableFromSQL(select), expected);
}

void TstSqlText::whereFromSql_data()
{
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("expected");

    // WhereFromSQL returns the text after the top-level where, trimmed at both ends.
    QTest::newRow("plain") << "select * from T where A=1 "
                           << "A=1";
    QTest::newRow("none") << "select * from T"
                          << "";
    QTest::newRow("line breaks") << "select * from T\nWHERE\n  A = 'x'  \n"
                                 << "A = 'x'";
    // Clauses after the condition are not cut off; ORDER BY comes back as part of the result.
    QTest::newRow("later clauses come along") << "select * from T where A=1 order by B"
                                              << "A=1 order by B";
    QTest::newRow("where of a sub-select") << "select (select max(D) from U where U.X=T.X) M from T where A=1"
                                           << "A=1";

    // A pick list of many keys must survive whole, or the statement it is copied into breaks.
    QStringList keys;
    // 400 keys from 1000 to 1399 make a condition of a few thousand characters that must come back
    // unshortened.
    for (int id = 1000; id < 1400; ++id)
        keys << QString::number(id);
    const QString longCondition = QStringLiteral("ID in (") + keys.join(u',') + u')';
    QTest::newRow("long condition") << "select * from T where " + longCondition << longCondition;
}

void TstSqlText::whereFromSql()
{
    QFETCH(QString, select);
    QFETCH(QString, expected);
    QCOMPARE(WhereFromSQL(select), expected);
}

void TstSqlText::countSql_data()
{
    QTest::addColumn<QString>("select");
    QTest::addColumn<bool>("onlyWithoutWhere");
    QTest::addColumn<QString>("expected");

    // CountSqlFor replaces the select list with count(*) and keeps the text from FROM onwards,
    // minus ORDER BY.
    QTest::newRow("plain") << "select A, B from T" << false << "select count(*) from T";
    // Keywords keep their own case, and the space before the removed ORDER BY remains.
    QTest::newRow("literal keeps its case") << "Select * From ALL_MESTA where NAZEV = 'Praha' order by NAZEV" << false
                                            << "Select count(*) From ALL_MESTA where NAZEV = 'Praha' ";
    // The line break after FROM is kept as written.
    QTest::newRow("FROM before a line break") << "select *\nfrom\nT" << false << "select count(*) from\nT";
    // GROUP BY and HAVING are dropped along with ORDER BY, since the count is of the ungrouped
    // rows.
    QTest::newRow("GROUP BY dropped") << "select A, count(*) from T where X=1 group by A having count(*)>1 order by A" << false
                                      << "select count(*) from T where X=1 ";
    // ORDER and BY split by a line break are still one clause and are removed.
    QTest::newRow("ORDER BY across a line break") << "select * from T order\n  by A" << false << "select count(*) from T ";
    // With onlyWithoutWhere set, a top-level where yields an empty string instead of a count.
    QTest::newRow("only without where: has where") << "select * from T WHERE A=1" << true << "";
    QTest::newRow("only without where: none") << "select * from T" << true << "select count(*) from T";
    // A where in a sub-select does not block the count.
    QTest::newRow("only without where: where of a sub-select")
        << "select (select max(D) from U where U.X=T.X) M from T" << true << "select count(*) from T";
    // No SELECT or no FROM gives an empty string.
    QTest::newRow("no SELECT") << "execute procedure X" << false << "";
    QTest::newRow("no FROM") << "select 1 " << false << "";
    QTest::newRow("FROM of a function") << "select extract(year from DATUM) as ROK from T" << false << "select count(*) from T";
    QTest::newRow("keywords inside a literal") << "select * from T where N like '%from x order by%'" << false
                                               << "select count(*) from T where N like '%from x order by%'";
    // For a common table expression only the outer select list is replaced. The ORDER BY inside
    // the CTE stays.
    QTest::newRow("common table expression") << "with X as (select ID from T order by ID) select * from X" << false
                                             << "with X as (select ID from T order by ID) select count(*) from X";
}

void TstSqlText::countSql()
{
    QFETCH(QString, select);
    QFETCH(bool, onlyWithoutWhere);
    QFETCH(QString, expected);
    QCOMPARE(CountSqlFor(select, onlyWithoutWhere), expected);
}

void TstSqlText::selectWithoutWhere_data()
{
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("expected");

    // SelectWithoutWhere cuts at the top-level where and drops everything after it, ORDER BY
    // included. The text before the cut keeps its space or line break.
    QTest::newRow("none") << "select * from T order by A"
                          << "select * from T order by A";
    QTest::newRow("order goes with the where") << "select * from T where A=1 order by B"
                                               << "select * from T ";
    QTest::newRow("lower case on a new line") << "select * from T\nwhere A=1"
                                              << "select * from T\n";
    QTest::newRow("where of a sub-select") << "select (select max(D) from U where U.X=T.X) M from T where A=1"
                                           << "select (select max(D) from U where U.X=T.X) M from T ";
    // A where that appears only inside a literal leaves the text unchanged.
    QTest::newRow("where inside a literal only") << "select 'where ' as W from T"
                                                 << "select 'where ' as W from T";
    // 'ß' is one character but two in upper case: a position found in upper-cased text is off.
    QTest::newRow("letter longer in upper case") << "select 'ß' as S from T where A=1"
                                                 << "select 'ß' as S from T ";
}

void TstSqlText::selectWithoutWhere()
{
    QFETCH(QString, select);
    QFETCH(QString, expected);
    QCOMPARE(SelectWithoutWhere(select), expected);
}

void TstSqlText::selectWithOrderBy_data()
{
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("collateCzech");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QString>("expected");

    // With Czech collation the expression gets COLLATE PXW_CSY, and descending order is written
    // DESCENDING.
    QTest::newRow("Czech, descending") << "select * from ALL_FIRMY"
                                       << "NAZEV_FIRMY" << true << true
                                       << "select * from ALL_FIRMY ORDER BY NAZEV_FIRMY COLLATE PXW_CSY DESCENDING";
    // An existing top-level ORDER BY is replaced, not extended.
    QTest::newRow("replaces the order") << "select * from T order by A desc"
                                        << "B" << false << false << "select * from T ORDER BY B";
    // The line break before the old ORDER BY goes with it, and the new clause follows a single
    // space.
    QTest::newRow("order on its own line") << "select * from T\r\nORDER BY A"
                                           << "a.ID" << false << true << "select * from T ORDER BY a.ID DESCENDING";
    // An ORDER BY inside a derived table is left alone, and a new one is appended for the outer
    // query.
    QTest::newRow("order of a derived table stays")
        << "select * from (select first 5 * from T order by D desc) X"
        << "A" << false << false << "select * from (select first 5 * from T order by D desc) X ORDER BY A";
    QTest::newRow("order by inside a literal") << "select * from T where N = 'order by'"
                                               << "A" << false << false << "select * from T where N = 'order by' ORDER BY A";
    // After a trailing line comment a line break is added so the clause is not commented out.
    QTest::newRow("trailing line comment") << "select * from T -- all"
                                           << "A" << false << false << "select * from T -- all\n ORDER BY A";
    // A blank expression leaves the statement unchanged, whatever the flags.
    QTest::newRow("blank expression") << "select * from T order by A"
                                      << " " << true << true << "select * from T order by A";
    // A ROWS clause stays last, so ORDER BY is placed before it.
    QTest::newRow("ROWS stays last") << "select * from T where A = 1 rows 10"
                                     << "B" << false << false << "select * from T where A = 1 ORDER BY B rows 10";
    // Replacing an order that a ROWS clause follows keeps ROWS and its range after the new order.
    QTest::newRow("ROWS after an order") << "select * from T order by A rows 5 to 9"
                                         << "B" << false << true << "select * from T ORDER BY B DESCENDING rows 5 to 9";
}

void TstSqlText::selectWithOrderBy()
{
    QFETCH(QString, select);
    QFETCH(QString, expression);
    QFETCH(bool, collateCzech);
    QFETCH(bool, descending);
    QFETCH(QString, expected);

    const QString sorted = SelectWithOrderBy(select, expression, collateCzech, descending);
    QCOMPARE(sorted, expected);
    // Sorting again by the same column must give the same text, however often the user clicks.
    QCOMPARE(SelectWithOrderBy(sorted, expression, collateCzech, descending), expected);
}

void TstSqlText::czechCollation_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("expected");

    // NeedsCzechCollation decides from the field name alone. A table qualifier or lower case does
    // not stop a match, and a match may sit inside a longer name.
    QTest::newRow("qualified lower case") << "a.nazev_firmy" << true;
    QTest::newRow("inside a longer name") << "ZKRATKA_MENY" << true;
    QTest::newRow("number") << "CISLO_FIRMY" << false;
    QTest::newRow("date") << "DATUM" << false;
}

void TstSqlText::czechCollation()
{
    QFETCH(QString, field);
    QFETCH(bool, expected);
    QCOMPARE(NeedsCzechCollation(field), expected);
}

void TstSqlText::namedParameters_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("positional");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("markers");

    // parseNamedParameters turns each :NAME into ?, lists each name once in order of first use,
    // and maps every ? to an index in that list.
    QTest::newRow("none") << "select * from T"
                          << "select * from T" << QStringList{} << QList<int>{};
    // :A, :OLD_ID, :OLD_ID gives names [A, OLD_ID] and markers [0, 1, 1], so one bound value fills
    // both OLD_ID places.
    QTest::newRow("repeated name") << "update T set A=:A where ID=:OLD_ID or PARENT=:OLD_ID"
                                   << "update T set A=? where ID=? or PARENT=?"
                                   << QStringList{QStringLiteral("A"), QStringLiteral("OLD_ID")} << QList<int>{0, 1, 1};
    // :id and :ID are two different parameters.
    QTest::newRow("names are case-sensitive") << "select * from T where A=:id or B=:ID"
                                              << "select * from T where A=? or B=?"
                                              << QStringList{QStringLiteral("id"), QStringLiteral("ID")} << QList<int>{0, 1};
    // A name may start with a letter or underscore and contain $ and digits. :1 is not a parameter
    // and stays as written.
    QTest::newRow("name characters") << "values (:_X, :A$1_b, :1)"
                                     << "values (?, ?, :1)" << QStringList{QStringLiteral("_X"), QStringLiteral("A$1_b")}
                                     << QList<int>{0, 1};
    // Colons and question marks inside literals (with a doubled quote), q'{...}' quoting, quoted
    // identifiers and comments are copied unchanged and add no parameters.
    QTest::newRow("literal with doubled quote") << "where A='it''s :X ?' and B=:B"
                                                << "where A='it''s :X ?' and B=?" << QStringList{QStringLiteral("B")} << QList<int>{0};
    QTest::newRow("alternative quoting") << "where A=q'{it's :X}' and B=:B"
                                         << "where A=q'{it's :X}' and B=?" << QStringList{QStringLiteral("B")} << QList<int>{0};
    QTest::newRow("quoted identifier") << "select \"A:B?\" from T where C=:C"
                                       << "select \"A:B?\" from T where C=?" << QStringList{QStringLiteral("C")} << QList<int>{0};
    QTest::newRow("comments") << "select /* :X ? */ A from T -- :Y ?\nwhere B=:B"
                              << "select /* :X ? */ A from T -- :Y ?\nwhere B=?" << QStringList{QStringLiteral("B")} << QList<int>{0};
    // A double colon and a lone colon in a literal are left alone. A colon after a name ends the
    // name and stays in the text.
    QTest::newRow("double colon and lone colon")
        << "select A::B, ':' from T where C = :C:"
        << "select A::B, ':' from T where C = ?:" << QStringList{QStringLiteral("C")} << QList<int>{0};
}

void TstSqlText::namedParameters()
{
    QFETCH(QString, sql);
    QFETCH(QString, positional);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, markers);

    const NamedSql named = parseNamedParameters(sql);
    QCOMPARE(named.positionalSql, positional);
    QCOMPARE(named.parameterNames, names);
    // The marker map is copied into a QList<int> through its iterators so it can be compared with
    // the data column.
    QCOMPARE(QList<int>(named.markerToParameter.begin(), named.markerToParameter.end()), markers);
}

void TstSqlText::positionalMarkersAreRejected_data()
{
    QTest::addColumn<QString>("sql");

    QTest::newRow("only markers") << "select * from T where A=?";
    QTest::newRow("mixed with names") << "select * from T where A=:A and B=?";
}

void TstSqlText::positionalMarkersAreRejected()
{
    QFETCH(QString, sql);
    // A bare ? in the input throws std::invalid_argument, whether alone or mixed with named
    // parameters.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, parseNamedParameters(sql));
}

void TstSqlText::selectForOneRow_data()
{
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("expected");
    // SelectForOneRow drops the where and the ORDER BY and adds a where on the given key field,
    // bound as :ID.
    QTest::newRow("plain") << "select ID, NAZEV from T where X = :X order by NAZEV"
                           << "select ID, NAZEV from T where ID = :ID";
    // The key is qualified with the alias of the first relation, A, not the alias used in ORDER
    // BY.
    QTest::newRow("aliased main relation") << "select A.ID, B.NAZEV from T A join U B on B.ID = A.ID_U ORDER BY B.NAZEV"
                                           << "select A.ID, B.NAZEV from T A join U B on B.ID = A.ID_U where A.ID = :ID";
    // A relation without an alias gets an unqualified key.
    QTest::newRow("procedure") << "select * from DOP_SEL_VOZIDLA"
                               << "select * from DOP_SEL_VOZIDLA where ID = :ID";
}

void TstSqlText::selectForOneRow()
{
    QFETCH(QString, select);
    QFETCH(QString, expected);
    QCOMPARE(SelectForOneRow(select, QStringLiteral("ID")), expected);
}

QTEST_GUILESS_MAIN(TstSqlText)
#include "tst_sqltext.moc"
