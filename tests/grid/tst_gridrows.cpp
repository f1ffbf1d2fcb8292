/*
 * Checks the grid's row computations on an in-memory table with no window: ordering, filtering,
 * grouping with exact decimal sums, collapsing, prefix search, column widths, layout saved to an
 * ini file and export cells. Most cases build the same eight-row table from customers() and
 * address its columns through Field, so each expected result is a list of that table's row numbers
 * or positions. Data-driven slots pair a _data table of inputs and expectations with a slot that
 * fetches one row at a time and compares.
 */
#include "framework/db/Decimal.h"
#include "framework/grid/GridExport.h"
#include "framework/grid/GridLayout.h"
#include "framework/grid/GridRows.h"
#include "framework/settings/IniFile.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kvoro;

namespace {

// Column indices of customers(), in the order its fields are added, from Nazev at 0 to Pocet at 4.
enum Field { Nazev, Mesto, Castka, Datum, Pocet };

QVariant dec(const char* text)
{
    // The result of Decimal::fromString is dereferenced unchecked, so every literal passed here
    // has to be valid decimal text.
    return QVariant::fromValue(*Decimal::fromString(QString::fromUtf8(text)));
}

// Eight customers: Czech names that plain byte order gets wrong, equal keys, empty cells.
TableRows customers()
{
    TableRows t;
    t.addField(QStringLiteral("NAZEV"), FbType::String);
    t.addField(QStringLiteral("MESTO"), FbType::String);
    t.addField(QStringLiteral("CASTKA"), FbType::Numeric, 3);
    t.addField(QStringLiteral("DATUM"), FbType::Date);
    t.addField(QStringLiteral("POCET"), FbType::Integer);
    // Dates are offsets from 1 Jan 2024: rows 0 and 6 share the 4th, row 2 falls 400 days earlier
    // and row 3 has none.
    const QDate d(2024, 1, 1);
    t.addRow({QStringLiteral("Čech"), QStringLiteral("Praha"), dec("10.500"), d.addDays(3), 2}); // 0
    t.addRow({QStringLiteral("Cyril"), QStringLiteral("Brno"), dec("0.001"), d, 1}); // 1
    t.addRow({QStringLiteral("chata"), QStringLiteral("Praha"), dec("0.100"), d.addDays(-400), 5}); // 2
    t.addRow({QStringLiteral("Hrad"), QStringLiteral("Brno"), dec("0.200"), QVariant(), 3}); // 3
    t.addRow({QStringLiteral("Šťastný"), QStringLiteral("Ostrava"), dec("-3.333"), d.addDays(1), 4}); // 4
    // Row 5 has no town and no amount, which gives the empty group and the empty-first sort cases.
    t.addRow({QStringLiteral("Sýkora"), QVariant(), QVariant(), d.addDays(2), 6}); // 5
    t.addRow({QStringLiteral("Adam"), QStringLiteral("Praha"), dec("1234567.891"), d.addDays(3), 7}); // 6
    t.addRow({QStringLiteral("Cyril"), QStringLiteral("Ostrava"), dec("10.500"), d.addDays(5), 8}); // 7
    return t;
}

std::vector<int> all(const RowSource& s)
{
    // Row numbers 0 to rowCount()-1 in order, the unsorted view; an empty source gives an empty
    // vector.
    std::vector<int> rows(static_cast<size_t>(s.rowCount()));
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

// "MESTO,-NAZEV" → keys; a leading "-" sorts descending.
std::vector<SortColumn> keys(const RowSource& s, const QString& spec)
{
    std::vector<SortColumn> result;
    for (QString part : spec.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const bool descending = part.startsWith(QLatin1Char('-'));
        // remove() drops every '-' in the part, after descending has been read from its first
        // character.
        part.remove(QLatin1Char('-'));
        // A name matching no field adds no key; the loop does not stop at the first match.
        for (int f = 0; f < s.fieldCount(); ++f) {
            if (s.field(f).name == part)
                result.push_back({f, descending});
        }
    }
    return result;
}

QList<int> toList(const std::vector<int>& v)
{
    return QList<int>(v.begin(), v.end());
}

} // namespace

// The grid's computations without a window: order, filters, groups and sums, search, widths,
// layout and export tables.
class TstGridRows : public QObject
{
    Q_OBJECT

private slots:
    void sorting_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QList<int>>("order");
        // Č after C, CH after H, Š after S; empty cells first; equal keys keep their rows' order.
        QTest::newRow("czech names") << "NAZEV" << QList<int>{6, 1, 7, 0, 3, 2, 5, 4};
        // Descending reverses the letters, yet the two Cyril rows still come 1 then 7, so ties
        // keep input order in both directions.
        QTest::newRow("names descending") << "-NAZEV" << QList<int>{4, 5, 2, 3, 0, 1, 7, 6};
        // Worked: the empty town (row 5) first, then Brno as Hrad 3, Cyril 1, Ostrava as Šťastný
        // 4, Cyril 7, and Praha as chata 2, Čech 0, Adam 6.
        QTest::newRow("town, then name descending") << "MESTO,-NAZEV" << QList<int>{5, 3, 1, 4, 7, 2, 0, 6};
        QTest::newRow("amount, empty first") << "CASTKA" << QList<int>{5, 4, 1, 2, 3, 0, 7, 6};
        QTest::newRow("amount descending, empty last") << "-CASTKA" << QList<int>{6, 0, 7, 3, 2, 1, 4, 5};
        // Row 3 has no date so it leads; rows 0 and 6 share 4 Jan and the descending count, 7
        // before 2, puts 6 ahead of 0.
        QTest::newRow("date, then count descending") << "DATUM,-POCET" << QList<int>{3, 2, 1, 4, 5, 6, 0, 7};
    }
    void sorting()
    {
        QFETCH(QString, keys);
        QFETCH(QList<int>, order);
        const TableRows t = customers();
        // ::keys names the helper, since the fetched QString called keys hides it here.
        QCOMPARE(toList(sortRows(t, all(t), ::keys(t, keys))), order);
    }

    void sortingSubsetKeepsTiesInGivenOrder()
    {
        const TableRows t = customers();
        // Rows 7 and 1 are both Cyril; given as 7 then 1 they come out 7 before 1, so tie order
        // follows the given vector, not the row numbers.
        QCOMPARE(toList(sortRows(t, {0, 7, 1}, keys(t, QStringLiteral("NAZEV")))), (QList<int>{7, 1, 0}));
    }

    void filtering_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("contains, any case") << int(Mesto) << "RAH" << QList<int>{0, 2, 6};
        QTest::newRow("czech capitals fold") << int(Nazev) << "ČECH" << QList<int>{0};
        QTest::newRow("diacritics count") << int(Nazev) << "cech" << QList<int>{};
        // Amount text matches as shown, with or without the group space, so "234567" still finds
        // 1234567.891.
        QTest::newRow("shown number text") << int(Castka) << "234 567" << QList<int>{6};
        QTest::newRow("number typed without group spaces") << int(Castka) << "234567" << QList<int>{6};
        QTest::newRow("greater or equal, comma") << int(Castka) << ">= 10,5" << QList<int>{0, 6, 7};
        // 10.50 equals 10.500, so the comparison is by value, not by written scale.
        QTest::newRow("equal at another scale") << int(Castka) << "=10.50" << QList<int>{0, 7};
        // The empty amount of row 5 fails <> as well, alongside the two rows at 10.5.
        QTest::newRow("not equal skips empty") << int(Castka) << "<>10,5" << QList<int>{1, 2, 3, 4, 6};
        QTest::newRow("negative") << int(Castka) << "<0" << QList<int>{4};
        QTest::newRow("integer") << int(Pocet) << "> 6" << QList<int>{6, 7};
        // Day.month.year: rows 1 (1 Jan), 4 (2 Jan) and 2 (400 days earlier) pass; row 3 without a
        // date does not.
        QTest::newRow("date") << int(Datum) << "<= 2.1.2024" << QList<int>{1, 2, 4};
        QTest::newRow("two-digit year") << int(Datum) << "=4.1.24" << QList<int>{0, 6};
        // CH sorts after H in Czech order, so chata (row 2) is not below D while Čech is.
        QTest::newRow("text in czech order") << int(Nazev) << "< D" << QList<int>{0, 1, 6, 7};
        QTest::newRow("text equal ignores case") << int(Nazev) << "=cyril" << QList<int>{1, 7};
        QTest::newRow("unreadable operand") << int(Castka) << "> abc" << QList<int>{};
        // An operator alone applies no filter, unlike an unreadable operand, which matches
        // nothing.
        QTest::newRow("operator still typed") << int(Datum) << ">=" << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("blank") << int(Nazev) << "  " << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
    }
    void filtering()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QList<int>, rows);
        const TableRows t = customers();
        QCOMPARE(toList(filterRows(t, {{field, text}})), rows);
    }

    void filtersCombine()
    {
        const TableRows t = customers();
        // Filters combine as AND: towns containing 'a' leave rows 0, 2, 4, 6, 7, and amounts above
        // 1 leave 0, 6, 7.
        QCOMPARE(toList(filterRows(t, {{Mesto, QStringLiteral("a")}, {Castka, QStringLiteral(">1")}})), (QList<int>{0, 6, 7}));
    }

    void groupsWithExactSums()
    {
        const TableRows t = customers();
        ViewSpec spec;
        spec.groups = {{Mesto, false}};
        spec.sort = {{Nazev, false}};
        // The second summary counts POCET rows and the third sums the same column.
        spec.summaries = {{Castka, SummaryKind::Sum}, {Pocet, SummaryKind::Count}, {Pocet, SummaryKind::Sum}};
        const ViewResult v = computeView(t, spec);

        // Empty town first (row 5), then Brno 1, 3, Ostrava 7, 4 and Praha 6, 0, 2, each group
        // ordered by name.
        QCOMPARE(toList(v.order), (QList<int>{5, 1, 3, 7, 4, 6, 0, 2}));
        QCOMPARE(v.groups.size(), size_t(4));
        struct Expected
        {
            const char* text;
            int first, count;
            const char* sum;
            qlonglong pieces;
        };
        // first and count are positions in v.order; the empty group's single row has no amount, so
        // its sum is 0.000, and Praha sums 10.500 + 0.100 + 1234567.891 = 1234578.491.
        const Expected expected[] = {
            {"", 0, 1, "0.000", 6}, {"Brno", 1, 2, "0.201", 4}, {"Ostrava", 3, 2, "7.167", 12}, {"Praha", 5, 3, "1234578.491", 14}};
        for (size_t i = 0; i < v.groups.size(); ++i) {
            const RowGroup& g = v.groups[i];
            QCOMPARE(g.text, QString::fromUtf8(expected[i].text));
            QCOMPARE(g.first, expected[i].first);
            QCOMPARE(g.count, expected[i].count);
            QCOMPARE(g.sums[0].value<Decimal>(), *Decimal::fromString(QString::fromLatin1(expected[i].sum)));
            // sums[1] is a Count, so it equals the group's row count.
            QCOMPARE(g.sums[1].toLongLong(), qlonglong(expected[i].count));
            QCOMPARE(g.sums[2].toLongLong(), expected[i].pieces);
        }
        // 0.001 + 0.1 + 0.2 and friends stay exact where binary floating point would drift.
        QCOMPARE(v.totals[0].value<Decimal>(), Decimal(1234585859, 3));
        // Shown with two decimals, a space between thousands and a decimal comma, so .859 rounds
        // to ,86.
        QCOMPARE(summaryText(t, spec.summaries[0], v.totals[0]), QStringLiteral("1 234 585,86"));
        QCOMPARE(v.totals[1].toLongLong(), 8);
    }

    void nestedGroupsCollapse()
    {
        const TableRows t = customers();
        ViewSpec spec;
        // Town descending on top, names ascending below; every town with a value contains 'r'.
        spec.groups = {{Mesto, true}, {Nazev, false}};
        spec.filters = {{Mesto, QStringLiteral("r")}};
        const ViewResult v = computeView(t, spec);
        // Praha > Ostrava > Brno, each split by name; the empty town fails the filter.
        QStringList outline;
        for (const RowGroup& g : v.groups)
            outline << QString(g.level, QLatin1Char(' ')) + g.text;
        QCOMPARE(outline, (QStringList{QStringLiteral("Praha"), QStringLiteral(" Adam"), QStringLiteral(" Čech"), QStringLiteral(" chata"),
                                       QStringLiteral("Ostrava"), QStringLiteral(" Cyril"), QStringLiteral(" Šťastný"),
                                       QStringLiteral("Brno"), QStringLiteral(" Cyril"), QStringLiteral(" Hrad")}));

        // Flattens the view with the given paths collapsed, writing group lines as their text and
        // row lines as row numbers.
        auto lines = [&](const QSet<QString>& collapsed) {
            QStringList result;
            for (const ViewItem& item : flattenView(v, collapsed))
                result << (item.isGroup() ? v.groups[size_t(item.group)].text : QString::number(item.row));
            return result.join(QLatin1Char(' '));
        };
        QCOMPARE(lines({}), QStringLiteral("Praha Adam 6 Čech 0 chata 2 Ostrava Cyril 7 Šťastný 4 Brno Cyril 1 Hrad 3"));
        // A collapsed town hides its names and rows; the same name in another town stays open.
        QCOMPARE(lines({v.groups[4].path}), QStringLiteral("Praha Adam 6 Čech 0 chata 2 Ostrava Brno Cyril 1 Hrad 3"));
        // groups[5] is Ostrava's Cyril and groups[0] Praha: Praha shows as a bare line, Ostrava's
        // Cyril keeps its header but loses row 7, and Brno's Cyril, on another path, stays open.
        QCOMPARE(lines({v.groups[5].path, v.groups[0].path}), QStringLiteral("Praha Ostrava Cyril Šťastný 4 Brno Cyril 1 Hrad 3"));
    }

    void prefixSearch_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("found");
        QTest::newRow("czech capital from small") << "čE" << 2;
        // The result is a position in the given order: "c" hits Cyril at position 0 (row 7) before
        // chata at 1.
        QTest::newRow("first in the given order") << "c" << 0;
        QTest::newRow("whole text") << "šťastný" << 4;
        QTest::newRow("none") << "x" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void prefixSearch()
    {
        QFETCH(QString, prefix);
        QFETCH(int, found);
        const TableRows t = customers();
        // Names in this order: Cyril, chata, Čech, Adam, Šťastný.
        const std::vector<int> order{7, 2, 0, 6, 4};
        QCOMPARE(findPrefix(t, order, Nazev, prefix), found);
    }

    void prefixSearchOfAnAmountTypedWithoutSpaces()
    {
        const TableRows t = customers();
        const std::vector<int> order{7, 2, 0, 6, 4};
        QCOMPARE(findPrefix(t, order, Castka, QStringLiteral("1234")), 3); // row 6 shows "1 234 567,89"
    }

    void fitToWidth_data()
    {
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<int>("available");
        QTest::addColumn<int>("keep");
        QTest::addColumn<QList<int>>("fitted");
        QTest::newRow("grow in proportion") << QList<int>{100, 50, 50} << 400 << -1 << QList<int>{200, 100, 100};
        // The single leftover pixel goes to the widest column, the first of three equals here.
        QTest::newRow("remainder to the widest") << QList<int>{100, 100, 100} << 301 << -1 << QList<int>{101, 100, 100};
        // The 10 column is raised to the minimum of 20 and the other two absorb the shrink, still
        // totalling 205.
        QTest::newRow("shrink, minimum kept") << QList<int>{300, 10, 100} << 205 << -1 << QList<int>{142, 20, 43};
        // Column 1 stays at 200 and the other two share the remaining 300 equally.
        QTest::newRow("resized column keeps its width") << QList<int>{100, 200, 100} << 500 << 1 << QList<int>{150, 200, 150};
        // When the minimums do not fit, each column stays at 20 and the total of 40 exceeds the 30
        // available.
        QTest::newRow("too narrow for minimums") << QList<int>{50, 50} << 30 << -1 << QList<int>{20, 20};
    }
    void fitToWidth()
    {
        QFETCH(QList<int>, widths);
        QFETCH(int, available);
        QFETCH(int, keep);
        QFETCH(QList<int>, fitted);
        QCOMPARE(toList(kvoro::fitToWidth(std::vector<int>(widths.begin(), widths.end()), available, 20, keep)), fitted);
    }

    void bestFit()
    {
        TableRows t;
        t.addField(QStringLiteral("TEXT"), FbType::String);
        // Lengths 1 to 7 repeat over 5000 rows, so only the appended row sets the maximum.
        for (int i = 0; i < 5000; ++i)
            t.addRow({QString(i % 7 + 1, QLatin1Char('m'))});
        t.addRow({QStringLiteral("the longest text of all")}); // 23 characters, among thousands of rows
        const TextWidth tenPerChar = [](const QString& s) { return int(s.size()) * 10; };
        // 23 characters × 10 = 230, plus 12 of padding; the minimum of 40 lies below it.
        QCOMPARE(bestFitWidth(t, all(t), 0, ColumnKind::Plain, 40, tenPerChar, 12), 230 + 12);
        QCOMPARE(bestFitWidth(t, all(t), 0, ColumnKind::Date, 40, tenPerChar, 12), 230 + 12 + 10);
        QCOMPARE(bestFitWidth(t, all(t), 0, ColumnKind::Button, 400, tenPerChar, 12), 400 + 12 + 10);
        // Only rows 0 and 1 count: "m" and "mm" give 20 with no minimum or padding.
        QCOMPARE(bestFitWidth(t, {0, 1}, 0, ColumnKind::Plain, 0, tenPerChar, 0), 20); // only the rows shown
    }

    void layoutRoundTrip()
    {
        QTemporaryDir dir;
        IniFile ini(dir.filePath(QStringLiteral("Vozidla.ini")));
        GridLayoutState saved;
        saved.columns = {{QStringLiteral("SPZ"), 80, true}, {QStringLiteral("TYP"), 120, false}, {QStringLiteral("ID"), 40, true}};
        saved.sort = {{QStringLiteral("TYP"), true}, {QStringLiteral("SPZ"), false}};
        saved.groups = {{QStringLiteral("STREDISKO"), false}};
        saved.filterRow = true;
        saved.groupPanel = true;
        QVERIFY(saved.writeTo(ini, QStringLiteral("Grid")));

        IniFile reread(ini.path());
        GridLayoutState loaded;
        QVERIFY(loaded.readFrom(reread, QStringLiteral("Grid")));
        QCOMPARE(loaded, saved);
        // A section never written reads as failure.
        QVERIFY(!loaded.readFrom(reread, QStringLiteral("GridDetail")));

        // A hand-edited file: broken entries are skipped, the rest still applies.
        QVERIFY(ini.writeString(QStringLiteral("Grid"), QStringLiteral("Column2"), QStringLiteral("garbage")));
        QVERIFY(ini.writeString(QStringLiteral("Grid"), QStringLiteral("Sort"), QStringLiteral(",TYP:D,")));
        QVERIFY(loaded.readFrom(ini, QStringLiteral("Grid")));
        // The broken column entry is skipped, leaving two of the three.
        QCOMPARE(loaded.columns.size(), size_t(2));
        // Empty parts of the list are skipped and TYP:D reads back as TYP with the flag it was
        // saved with.
        QCOMPARE(loaded.sort, (std::vector<GridLayoutState::Key>{{QStringLiteral("TYP"), true}}));
    }

    void exportCells()
    {
        const TableRows t = customers();
        // Only rows 6 and 3 are exported, so table row 0 is source row 6 and column 0 is Datum.
        const ExportTable table(t, {{Datum, QStringLiteral("Datum")}, {Castka, QStringLiteral("Částka")}, {Nazev, QStringLiteral("Název")}},
                                {6, 3});
        QCOMPARE(table.rowCount(), 2);
        QCOMPARE(table.caption(1), QStringLiteral("Částka"));
        QVERIFY(table.isNumeric(1) && !table.isNumeric(2));
        const ExportCell date = table.cell(0, 0);
        QCOMPARE(date.kind, ExportCell::Kind::Date);
        QCOMPARE(date.date, QDate(2024, 1, 4));
        // Row 3 has no date, which becomes an Empty cell.
        QCOMPARE(table.cell(1, 0).kind, ExportCell::Kind::Empty);
        const ExportCell amount = table.cell(0, 1);
        QCOMPARE(amount.kind, ExportCell::Kind::Number);
        // The number keeps all three places while decimals is 2, matching the two places text()
        // shows.
        QCOMPARE(amount.number, 1234567.891);
        QCOMPARE(amount.decimals, 2);
        QCOMPARE(table.text(0, 1), QStringLiteral("1 234 567,89"));
        QCOMPARE(table.cell(1, 2).text, QStringLiteral("Hrad"));
    }
};

QTEST_GUILESS_MAIN(TstGridRows)
#include "tst_gridrows.moc"
