/*
 * Checks buildFilterSql, SelectColumnExpression and the mapping between field types and filter
 * kinds. initTestCase makes a new embedded database with one table T, whose nine rows are chosen
 * so that each condition selects a set of IDs of its own. buildsTheStatement compares the built
 * text with the expected statement, runs it through idsOf to get the matching IDs joined by
 * commas, and then checks that the table still holds nine rows. The helpers text, check, number
 * and date each build one FilterFieldValue of their kind, and kListFields is the set of key
 * columns passed to every build.
 */
#include "framework/db/FbClient.h"
#include "framework/db/SqlText.h"
#include "framework/filter/FilterSql.h"
#include "tests/support/TestSupport.h"

#include <QTest>

using namespace kvoro;

// QFETCH and addColumn need these types registered as metatypes.
Q_DECLARE_METATYPE(QList<kvoro::FilterFieldValue>)
Q_DECLARE_METATYPE(QList<kvoro::PickSelection>)
Q_DECLARE_METATYPE(kvoro::FilterOptions)

namespace {

// The label is the column name itself.
FilterFieldValue text(const QString& column, const QString& value)
{
    FilterFieldValue f;
    f.kind = FilterKind::Text;
    f.column = column;
    f.label = column;
    f.text = value;
    return f;
}

// The state is 1 for yes, 0 for no or empty, and -1 for any, which adds no condition.
FilterFieldValue check(const QString& column, int state)
{
    FilterFieldValue f;
    f.kind = FilterKind::Check;
    f.column = column;
    f.check = state;
    return f;
}

// The label is fixed, so the refusal message in refusesWhatIsNoNumber names Částka.
FilterFieldValue number(const QString& column, const QString& from, const QString& to)
{
    FilterFieldValue f;
    f.kind = FilterKind::Cislo;
    f.column = column;
    f.label = QStringLiteral("Částka");
    f.numberFrom = from;
    f.numberTo = to;
    return f;
}

// A null QDate leaves that end of the range open.
FilterFieldValue date(const QString& column, const QDate& from, const QDate& to)
{
    FilterFieldValue f;
    f.kind = FilterKind::Datum;
    f.column = column;
    f.dateFrom = from;
    f.dateTo = to;
    return f;
}

// The order is conditions all at once, case-sensitive, anywhere in the text.
FilterOptions opts(bool allAtOnce, bool caseSensitive, bool words)
{
    return FilterOptions{allAtOnce, caseSensitive, words};
}

// The key columns passed as the list's fields to every build; T has a column for each of them.
const QStringList kListFields = {QStringLiteral("ID"), QStringLiteral("ID_FIRMY"), QStringLiteral("ID_STREDISKA"),
                                 QStringLiteral("ID_VOZIDLA"), QStringLiteral("ID_RIDICI")};

} // namespace

// The statements a filter builds, checked as text and run against a real database, whose rows
// show what each condition really selects. Values carrying quotes, wildcards and SQL must be
// looked for as they are typed and never change what the statement does.
class TstFilterSql : public QObject
{
    Q_OBJECT

private:
    // Holds the database file and lives as long as the test object does.
    test::TestProgramFolder m_folder;
    FbDatabase m_db;

    // Runs the statement in a transaction of its own and releases the cursor before rolling that
    // transaction back. It returns the first column of every row joined by commas, or an empty
    // string when no row matches.
    QString idsOf(const QString& sql)
    {
        FbTransaction transaction(&m_db);
        transaction.start();
        FbStatement statement(&m_db, &transaction);
        statement.prepare(sql);
        QStringList ids;
        auto cursor = statement.openCursor();
        while (cursor->fetchNext())
            ids.append(cursor->value(0).toString());
        cursor.reset();
        transaction.rollback();
        return ids.join(QLatin1Char(','));
    }

private slots:
    void initTestCase()
    {
        m_db.connect(test::embeddedParams(test::freshDatabase(m_folder.path())));
        // One column for each filter kind (text, flag, number, timestamp) plus the four key
        // columns the pick grids use.
        m_db.executeImmediate(QStringLiteral("create table T (ID integer not null primary key, NAZEV varchar(40), FLAG varchar(1), "
                                             "CASTKA numeric(18,3), DATUM timestamp, ID_FIRMY integer, ID_STREDISKA integer, "
                                             "ID_VOZIDLA integer, ID_RIDICI integer)"));
        // Rows 1 to 3 differ in case and in where "nov" occurs; 4 carries an apostrophe, 5 and 6
        // tell % from 0, 7 holds SQL as text, and 8 and 9 tell _ from any character. Row 2 falls
        // on the last second of March, row 3 on midnight of 1 April, and the flags are T, F or
        // null.
        const char* rows[] = {
            "1, 'Nová Paka', 'T', 10.5, '2024-03-01 00:00:00', 1, 10, 100, 1000",
            "2, 'novák', 'F', 2, '2024-03-31 23:59:59', 2, 20, 200, 2000",
            "3, 'Ostrava nová', null, 100, '2024-04-01 00:00:00', 1, 10, 200, 1000",
            "4, 'O''Brien', 'T', 0, '2024-02-29 12:00:00', 2, 20, 100, 2000",
            "5, 'sleva 50%', 'F', -5, null, 3, 30, 300, 3000",
            "6, 'sleva 500', null, 1.25, null, 3, 30, 300, 3000",
            "7, 'x'' OR ''1''=''1', null, null, null, null, null, null, null",
            "8, 'a_b', null, null, null, null, null, null, null",
            "9, 'axb', null, null, null, null, null, null, null",
        };
        for (const char* row : rows)
            m_db.executeImmediate(QStringLiteral("insert into T values (") + QString::fromUtf8(row) + QLatin1Char(')'));
    }

    void buildsTheStatement_data()
    {
        QTest::addColumn<QString>("select");
        QTest::addColumn<QList<FilterFieldValue>>("fields");
        QTest::addColumn<FilterOptions>("options");
        QTest::addColumn<QList<PickSelection>>("picks");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("ids");

        const QString base = QStringLiteral("Select ID from T order by ID");
        const QList<PickSelection> none;
        // A blank text and a flag left at any add no condition, so the select stays as it was and
        // all nine rows come back.
        QTest::newRow("nothing entered keeps the select")
            << base << QList<FilterFieldValue>{text(QStringLiteral("NAZEV"), QStringLiteral("  ")), check(QStringLiteral("FLAG"), -1)}
            << opts(true, false, false) << none << base << QStringLiteral("1,2,3,4,5,6,7,8,9");

        // Text, by the two options: Czech letters are upper-cased for the case-blind search.
        QTest::newRow("text: start, any case") << base << QList<FilterFieldValue>{text(QStringLiteral("NAZEV"), QStringLiteral(" nová "))}
                                               << opts(true, false, false) << none
                                               << QStringLiteral(
                                                      "Select ID from T WHERE (UPPER(NAZEV COLLATE PXW_CSY) LIKE 'NOVÁ%')  order by ID")
                                               << QStringLiteral("1,2");
        // In the row before, " nová " is trimmed and upper-cased into 'NOVÁ%', which rows 1 and 2
        // start with; searching anywhere here also takes row 3.
        QTest::newRow("text: anywhere, any case")
            << base << QList<FilterFieldValue>{text(QStringLiteral("NAZEV"), QStringLiteral("nov"))} << opts(true, false, true) << none
            << QStringLiteral("Select ID from T WHERE (UPPER(NAZEV COLLATE PXW_CSY) LIKE '%NOV%')  order by ID") << QStringLiteral("1,2,3");
        // With exact case, only novák starts with the lower-case "nov"; Nová Paka starts with a
        // capital.
        QTest::newRow("text: start, exact case")
            << base << QList<FilterFieldValue>{text(QStringLiteral("NAZEV"), QStringLiteral("nov"))} << opts(true, true, false) << none
            << QStringLiteral("Select ID from T WHERE (NAZEV LIKE 'nov%')  order by ID") << QStringLiteral("2");
        // novák has "nov" at its start and Ostrava nová at its end; Nová Paka does not match in
        // this case.
        QTest::newRow("text: anywhere, exact case")
            << base << QList<FilterFieldValue>{text(QStringLiteral("NAZEV"), QStringLiteral("nov"))} << opts(true, true, true) << none
            << QStringLiteral("Select ID from T WHERE (NAZEV LIKE '%nov%')  order by ID") << QStringLiteral("2,3");

        // Typed values are literals, whatever they carry.
        QTest::newRow("apostrophe") << base << QList<FilterFieldValue>{text(QStringLiteral("NAZEV"), QStringLiteral("o'b"))}
                                    << opts(true, false, false) << none
                                    << QStringLiteral("Select ID from T WHERE (UPPER(NAZEV COLLATE PXW_CSY) LIKE 'O''B%')  order by ID")
                                    << QStringLiteral("4");
        // In the row before, the apostrophe is doubled inside the literal. Here the whole SQL text
        // becomes one literal, and only row 7, which stores that very text, is found.
        QTest::newRow("SQL in a text value") << base
                                             << QList<FilterFieldValue>{text(QStringLiteral("NAZEV"), QStringLiteral("x' OR '1'='1"))}
                                             << opts(true, true, false) << none
                                             << QStringLiteral("Select ID from T WHERE (NAZEV LIKE 'x'' OR ''1''=''1%')  order by ID")
                                             << QStringLiteral("7");
        // No row holds this text, and buildsTheStatement's count afterwards shows the delete never
        // ran.
        QTest::newRow("comment and statement end in a text value")
            << base << QList<FilterFieldValue>{text(QStringLiteral("NAZEV"), QStringLiteral("'; delete from T; --"))}
            << opts(true, false, true) << none
            << QStringLiteral("Select ID from T WHERE (UPPER(NAZEV COLLATE PXW_CSY) LIKE '%''; DELETE FROM T; --%')  order by ID")
            << QString();
        // The percent sign is escaped with a backslash and an ESCAPE clause is added, so only
        // sleva 50% matches and sleva 500 does not.
        QTest::newRow("percent is a character")
            << base << QList<FilterFieldValue>{text(QStringLiteral("NAZEV"), QStringLiteral("50%"))} << opts(true, false, true) << none
            << QStringLiteral("Select ID from T WHERE (UPPER(NAZEV COLLATE PXW_CSY) LIKE '%50\\%%' ESCAPE '\\')  order by ID")
            << QStringLiteral("5");
        // The underscore is escaped the same way, so a_b matches and axb does not.
        QTest::newRow("underscore is a character")
            << base << QList<FilterFieldValue>{text(QStringLiteral("NAZEV"), QStringLiteral("a_"))} << opts(true, true, false) << none
            << QStringLiteral("Select ID from T WHERE (NAZEV LIKE 'a\\_%' ESCAPE '\\')  order by ID") << QStringLiteral("8");

        // Flags: yes, no (also empty), any.
        QTest::newRow("check: yes") << base << QList<FilterFieldValue>{check(QStringLiteral("FLAG"), 1)} << opts(true, false, false) << none
                                    << QStringLiteral("Select ID from T WHERE (FLAG='T')  order by ID") << QStringLiteral("1,4");
        // In the row before, yes is FLAG='T', which gives rows 1 and 4. No also takes null flags,
        // hence every row but 1 and 4.
        QTest::newRow("check: no or empty") << base << QList<FilterFieldValue>{check(QStringLiteral("FLAG"), 0)} << opts(true, false, false)
                                            << none << QStringLiteral("Select ID from T WHERE (FLAG<>'T' or FLAG is null)  order by ID")
                                            << QStringLiteral("2,3,5,6,7,8,9");

        // Numbers: a closed range; a decimal comma and a bare fraction are written in one form.
        QTest::newRow("number range") << base
                                      << QList<FilterFieldValue>{number(QStringLiteral("CASTKA"), QStringLiteral("1,25"),
                                                                        QStringLiteral(" 10.5 "))}
                                      << opts(true, false, false) << none
                                      << QStringLiteral("Select ID from T WHERE (CASTKA >= 1.25 AND CASTKA <= 10.5)  order by ID")
                                      << QStringLiteral("1,2,6");
        // In the row before, "1,25" becomes 1.25 and " 10.5 " is trimmed, so 10.5, 2 and 1.25 fall
        // in the range while 100, 0, -5 and nulls stay out. Here ".5" is written as 0.5, which
        // keeps 0 and -5.
        QTest::newRow("number: only the upper bound")
            << base << QList<FilterFieldValue>{number(QStringLiteral("CASTKA"), QString(), QStringLiteral(".5"))}
            << opts(true, false, false) << none << QStringLiteral("Select ID from T WHERE (CASTKA <= 0.5)  order by ID")
            << QStringLiteral("4,5");

        // Dates: the whole last day, up to the next midnight.
        QTest::newRow("date range includes the whole last day")
            << base << QList<FilterFieldValue>{date(QStringLiteral("DATUM"), QDate(2024, 3, 1), QDate(2024, 3, 31))}
            << opts(true, false, false) << none
            << QStringLiteral("Select ID from T WHERE (DATUM >= '1.3.2024' AND DATUM < '1.4.2024')  order by ID") << QStringLiteral("1,2");
        // In the row before, the upper day 31.3 becomes < 1.4.2024, which takes row 2 at 23:59:59
        // and leaves row 3 at midnight out. Here, from 31.3.2024 alone takes rows 2 and 3.
        QTest::newRow("date: only from") << base << QList<FilterFieldValue>{date(QStringLiteral("DATUM"), QDate(2024, 3, 31), QDate())}
                                         << opts(true, false, false) << none
                                         << QStringLiteral("Select ID from T WHERE (DATUM >= '31.3.2024')  order by ID")
                                         << QStringLiteral("2,3");

        // Several fields: AND narrows, OR widens among them but never past the list's own condition.
        const QList<FilterFieldValue> two = {text(QStringLiteral("NAZEV"), QStringLiteral("sleva")), check(QStringLiteral("FLAG"), 1)};
        // Rows 5 and 6 match "sleva" but have flags F and null, so AND leaves no row.
        QTest::newRow("conditions at once (AND)")
            << base << two << opts(true, false, false) << none
            << QStringLiteral("Select ID from T WHERE (UPPER(NAZEV COLLATE PXW_CSY) LIKE 'SLEVA%')  AND (FLAG='T')  order by ID")
            << QString();
        // OR takes rows 5 and 6 by name and 1 and 4 by flag; the whole alternative is bracketed as
        // one condition.
        QTest::newRow("any condition (OR)")
            << base << two << opts(false, false, false) << none
            << QStringLiteral("Select ID from T WHERE ((UPPER(NAZEV COLLATE PXW_CSY) LIKE 'SLEVA%') OR (FLAG='T'))  order by ID")
            << QStringLiteral("1,4,5,6");
        // The list's own where is kept and joined by AND to the bracketed alternative, so of firm
        // 2 only row 4 passes; row 2 has flag F.
        QTest::newRow("OR stays inside the list's own condition")
            << QStringLiteral("Select ID from T where ID_FIRMY = 2 order by ID") << two << opts(false, false, false) << none
            << QStringLiteral(
                   "Select ID from T where ID_FIRMY = 2 AND ((UPPER(NAZEV COLLATE PXW_CSY) LIKE 'SLEVA%') OR (FLAG='T'))  order by ID")
            << QStringLiteral("4");
        // A single condition under OR gets no extra brackets; row 9 has a null flag, so nothing
        // matches.
        QTest::newRow("one condition with OR") << QStringLiteral("Select ID from T where ID = 9 order by ID")
                                               << QList<FilterFieldValue>{check(QStringLiteral("FLAG"), 1)} << opts(false, false, false)
                                               << none << QStringLiteral("Select ID from T where ID = 9 AND (FLAG='T')  order by ID")
                                               << QString();

        // Pick grids: plain columns, or the main relation's when the select aliases it as A.
        const QList<PickSelection> picks = {{PickGrid::Firmy, {1, 2}}, {PickGrid::Strediska, {}}, {PickGrid::Vozidla, {100}}};
        // In the picks above, the empty centres selection adds nothing. Companies 1 and 2 together
        // with vehicle 100 leave rows 1 and 4.
        QTest::newRow("pick grids without alias")
            << base << QList<FilterFieldValue>{} << opts(true, false, false) << picks
            << QStringLiteral("Select ID from T WHERE (ID_FIRMY in (1,2))  AND (ID_VOZIDLA in (100))  order by ID")
            << QStringLiteral("1,4");
        // The select aliases T as A, so the pick columns are written with A.
        QTest::newRow("pick grids with A.")
            << QStringLiteral("Select A.ID from T A order by A.ID") << QList<FilterFieldValue>{} << opts(true, false, false) << picks
            << QStringLiteral("Select A.ID from T A WHERE (A.ID_FIRMY in (1,2))  AND (A.ID_VOZIDLA in (100))  order by A.ID")
            << QStringLiteral("1,4");
        // Under OR, the vehicle and driver conditions are bracketed together while companies stay
        // joined by AND. Vehicle 300 gives rows 5 and 6 of firm 3, which firm 1 excludes; driver
        // 1000 gives rows 1 and 3.
        QTest::newRow("vehicles and drivers follow OR, companies stay AND")
            << base << QList<FilterFieldValue>{} << opts(false, false, false)
            << QList<PickSelection>{{PickGrid::Vozidla, {300}}, {PickGrid::Ridici, {1000}}, {PickGrid::Firmy, {1}}}
            << QStringLiteral("Select ID from T WHERE ((ID_VOZIDLA in (300)) OR (ID_RIDICI in (1000)))  AND (ID_FIRMY in (1))  order by ID")
            << QStringLiteral("1,3");
    }

    void buildsTheStatement()
    {
        QFETCH(QString, select);
        QFETCH(QList<FilterFieldValue>, fields);
        QFETCH(FilterOptions, options);
        QFETCH(QList<PickSelection>, picks);
        QFETCH(QString, expected);
        QFETCH(QString, ids);
        const FilterSqlResult result = buildFilterSql(select, fields, options, picks, kListFields);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.sql, expected);
        QCOMPARE(idsOf(result.sql), ids);
        // Nothing a value carried reached the table.
        QCOMPARE(m_db.selectValue(QStringLiteral("select count(*) from T")).toInt(), 9);
    }

    // A number that is no number stops the statement with a sentence naming the field; nothing
    // of it reaches the select.
    void refusesWhatIsNoNumber_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // Each row puts the bad value into one bound and leaves the other empty.
        QTest::newRow("statement") << QStringLiteral("1; delete from T") << QString();
        QTest::newRow("condition") << QString() << QStringLiteral("1 or 1=1");
        QTest::newRow("two points") << QStringLiteral("1.2.3") << QString();
        QTest::newRow("only a point") << QStringLiteral(".") << QString();
    }

    void refusesWhatIsNoNumber()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        // The number comes second, so errorField 1 is its index in the list.
        const QList<FilterFieldValue> fields = {text(QStringLiteral("NAZEV"), QStringLiteral("a")),
                                                number(QStringLiteral("CASTKA"), from, to)};
        const FilterSqlResult result = buildFilterSql(QStringLiteral("Select ID from T"), fields, FilterOptions{});
        QVERIFY(!result.ok());
        QVERIFY(result.sql.isEmpty());
        QCOMPARE(result.errorField, 1);
        // One bound is empty, so from + to trimmed is exactly the value that was typed.
        QCOMPARE(result.error, QStringLiteral("Hodnota „%1“ u položky „Částka“ není číslo.").arg(QString(from + to).trimmed()));
    }

    void columnsAreNamedAsTheSelectNamesThem_data()
    {
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("relation"); // the column's source as the server describes it
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expression");
        // The invoices select pulls a.* beside joined relations whose columns share names with the
        // invoice's own, and it renames some columns with and without AS.
        const QString invoices = QStringLiteral(
            "select a.*, m.zkratka_meny as mena, s1.nazev_statu as adresa_nazev_statu, o.zkratka odberatel_zkratka, "
            "R.PRIJMENI || ' ' || R.JMENO as RIDIC, cast(a.datum as date) DEN, (select count(*) from x where x.id = a.id) POCET "
            "from fakt_vydane a left join all_meny m on m.id = a.id_meny left join all_staty s1 on s1.id = a.adresa_id_staty "
            "left join all_firmy d on d.id = a.dodavatel_id_firmy left join all_firmy o on o.id = a.prijemce_id_firmy "
            "left join DOP_RIDICI R on R.ID = a.ID_RIDICI left join all_sel_uzivatel(a.zadal) u on 1 = 1 where a.id > 0 "
            "order by a.doklad");
        // A column reached through a.* is qualified with the alias of the relation the server
        // names, written in capitals.
        QTest::newRow("through the star, beside joined namesakes")
            << invoices << "NAZEV_FIRMY" << "FAKT_VYDANE" << "NAZEV_FIRMY" << "A.NAZEV_FIRMY";
        // A column renamed with AS is replaced by its source expression, kept as written in the
        // select.
        QTest::newRow("renamed with AS") << invoices << "MENA" << "ALL_MENY" << "ZKRATKA_MENY" << "m.zkratka_meny";
        QTest::newRow("renamed without AS") << invoices << "ODBERATEL_ZKRATKA" << "ALL_FIRMY" << "ZKRATKA" << "o.zkratka";
        // Expressions come back in brackets, and the server gives them no relation or field.
        QTest::newRow("expression") << invoices << "RIDIC" << "" << "" << "(R.PRIJMENI || ' ' || R.JMENO)";
        // The AS inside the cast is not taken as the column's alias.
        QTest::newRow("cast keeps its AS inside") << invoices << "DEN" << "" << "" << "(cast(a.datum as date))";
        QTest::newRow("sub-select") << invoices << "POCET" << "" << "" << "((select count(*) from x where x.id = a.id))";
        // One relation without an alias leaves the bare column name.
        QTest::newRow("one relation, no alias") << "Select * from DOP_SEL_SKOLENI_BP order by DATUM" << "RIDIC" << "DOP_SEL_SKOLENI_BP"
                                                << "RIDIC" << "RIDIC";
        // FIRST and DISTINCT before the columns do not hide the qualified column.
        QTest::newRow("plain qualified column") << "select first 10 distinct A.ID, A.NAZEV from T A" << "NAZEV" << "T" << "NAZEV"
                                                << "A.NAZEV";
        // Under a bare star, the relation the server names is found among the joins and its alias
        // X is used.
        QTest::newRow("bare star over a join") << "select * from T1 join T2 X on X.ID = T1.ID" << "NAZEV" << "T2" << "NAZEV" << "X.NAZEV";
        // The FROM inside the quoted text is not taken for the select's own clause.
        QTest::newRow("quoted text is no clause") << "select 'a, b from c' as T, A.* from R A" << "NAZEV" << "R" << "NAZEV"
                                                  << "A.NAZEV";
        // A name the select lacks is returned unchanged.
        QTest::newRow("unknown") << invoices << "NEEXISTUJE" << "" << "" << "NEEXISTUJE";
    }

    // The column a condition or an order names, as the list's select names it.
    void columnsAreNamedAsTheSelectNamesThem()
    {
        QFETCH(QString, select);
        QFETCH(QString, name);
        QFETCH(QString, relation);
        QFETCH(QString, field);
        QFETCH(QString, expression);
        QCOMPARE(SelectColumnExpression(select, name, relation, field), expression);
    }

    void kindsFollowTheFieldType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("typ");
        // A one-character string is a flag and a longer one is text; blobs get the undefined kind.
        QTest::newRow("flag") << int(FbType::String) << 1 << QStringLiteral("check");
        QTest::newRow("text") << int(FbType::String) << 40 << QStringLiteral("text");
        QTest::newRow("short") << int(FbType::SmallInt) << 0 << QStringLiteral("cislo");
        QTest::newRow("amount") << int(FbType::Numeric) << 0 << QStringLiteral("cislo");
        QTest::newRow("float") << int(FbType::Double) << 0 << QStringLiteral("cislo");
        QTest::newRow("date") << int(FbType::Date) << 0 << QStringLiteral("datum");
        QTest::newRow("timestamp") << int(FbType::Timestamp) << 0 << QStringLiteral("datum");
        QTest::newRow("time") << int(FbType::Time) << 0 << QStringLiteral("cas");
        QTest::newRow("memo") << int(FbType::Blob) << 0 << QStringLiteral("nedefinovan");
    }

    void kindsFollowTheFieldType()
    {
        QFETCH(int, type);
        QFETCH(int, size);
        QFETCH(QString, typ);
        const FilterKind kind = filterKindForField(FbType(type), size);
        QCOMPARE(typOfKind(kind), typ);
        // typOfKind gives the lower-case name, and filterKindFromTyp reads it back even when it is
        // upper-cased.
        QCOMPARE(filterKindFromTyp(typ.toUpper()), kind);
    }
};

QTEST_GUILESS_MAIN(TstFilterSql)
#include "tst_filtersql.moc"
