/*
 * Sorts, filters, summarizes, groups, searches and sizes the columns of any RowSource, which
 * supplies field descriptions, a row count and cell values. computeView is the main path:
 * filterRows keeps the rows that pass every active column filter, and the group columns followed
 * by the sort columns not already grouped become the key list. KeyTable decodes each key column
 * once and orders positions with ties broken by position, and GroupBuilder splits that order into
 * nested groups with their summaries. flattenView turns the result into header and data items,
 * skipping groups whose path is marked collapsed. Text is ordered by one Czech, case-sensitive
 * collator throughout.
 */
#include "framework/grid/GridRows.h"

#include "framework/db/Decimal.h"
#include "framework/db/ValueFormat.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <climits>
#include <numeric>
#include <stdexcept>

namespace kvoro {

QString RowSource::displayText(int row, int fieldIndex) const
{
    return kvoro::displayText(field(fieldIndex), value(row, fieldIndex));
}

// Appends a field description from name, type and scale; the other DataField members keep their
// defaults.
void TableRows::addField(const QString& name, FbType type, int scale)
{
    DataField f;
    f.name = name;
    f.type = type;
    f.scale = scale;
    m_fields.push_back(f);
}

namespace {

// Case-sensitive with numeric mode off, so digits compare character by character: "a10" sorts
// before "a2".
QCollator czechCollator()
{
    QCollator collator{QLocale(QLocale::Czech, QLocale::CzechRepublic)};
    collator.setCaseSensitivity(Qt::CaseSensitive);
    collator.setNumericMode(false);
    return collator;
}

// Every cell of one key column, decoded once into something cheap to compare.
class KeyColumn
{
public:
    // Index i in every member vector is position i in `rows`, not the row number. Text-like types
    // become collator sort keys, Double becomes a double, Blob is not read at all, and every other
    // type becomes an integer key.
    KeyColumn(const RowSource& source, const std::vector<int>& rows, int field, const QCollator& collator)
    {
        const DataField& f = source.field(field);
        const size_t n = rows.size();
        m_null.resize(n);
        switch (f.type) {
        case FbType::String:
        case FbType::Text:
        case FbType::Unknown:
            m_kind = Kind::Text;
            m_texts.reserve(n);
            for (size_t i = 0; i < n; ++i) {
                const QVariant v = source.value(rows[i], field);
                m_null[i] = v.isNull();
                // A null cell still gets the sort key of its string; compare never reads it
                // because the null flag is checked first.
                m_texts.push_back(collator.sortKey(v.toString()));
            }
            break;
        case FbType::Double:
            m_kind = Kind::Real;
            m_reals.resize(n);
            for (size_t i = 0; i < n; ++i) {
                const QVariant v = source.value(rows[i], field);
                m_null[i] = v.isNull();
                m_reals[i] = v.toDouble();
            }
            break;
        case FbType::Blob:
            m_kind = Kind::Constant;
            break;
        default:
            m_kind = Kind::Integer;
            m_ints.resize(n);
            for (size_t i = 0; i < n; ++i) {
                const QVariant v = source.value(rows[i], field);
                m_null[i] = v.isNull();
                // A null slot stays 0 and is never compared.
                if (!m_null[i])
                    m_ints[i] = integerKey(f, v);
            }
            break;
        }
    }

    // Negative, zero or positive as a sorts before, with or after b (positions in the rows).
    int compare(size_t a, size_t b) const
    {
        // A Blob key makes every pair equal, so the next key or the position decides.
        if (m_kind == Kind::Constant)
            return 0;
        // Nulls come first: a null and b not gives 0 - 1 = -1. Two nulls are equal. A descending
        // key negates this, so there nulls come last.
        if (m_null[a] || m_null[b])
            return int(m_null[b]) - int(m_null[a]);
        switch (m_kind) {
        case Kind::Integer:
            return m_ints[a] < m_ints[b] ? -1 : (m_ints[a] > m_ints[b] ? 1 : 0);
        case Kind::Real:
            return m_reals[a] < m_reals[b] ? -1 : (m_reals[a] > m_reals[b] ? 1 : 0);
        case Kind::Text:
            return m_texts[a].compare(m_texts[b]);
        case Kind::Constant:
            break;
        }
        return 0;
    }

private:
    // Numeric values are brought to the field's scale so that every cell compares in the same
    // units. A value too large for that scale saturates by its sign, so it still lands at the
    // right end.
    static qint64 integerKey(const DataField& f, const QVariant& v)
    {
        switch (f.type) {
        case FbType::Numeric: {
            const Decimal d = v.value<Decimal>();
            try {
                return d.rescaled(f.scale).units();
            } catch (const std::overflow_error&) {
                return d.units() < 0 ? LLONG_MIN : LLONG_MAX;
            }
        }
        case FbType::Date:
            return v.toDate().toJulianDay();
        case FbType::Time:
            return v.toTime().msecsSinceStartOfDay();
        case FbType::Timestamp: {
            // Wall-clock order, without the cost of a time-zone conversion per cell.
            const QDateTime t = v.toDateTime();
            // Milliseconds on one linear scale: the same day at 10:00 and at 09:00 differ by 3 600
            // 000. The time zone is not taken into account, so two cells compare by their local
            // clock readings.
            return t.date().toJulianDay() * 86400000LL + t.time().msecsSinceStartOfDay();
        }
        case FbType::Boolean:
            return v.toBool() ? 1 : 0;
        default:
            // SmallInt, Integer, BigInt and any other type not named above.
            return v.toLongLong();
        }
    }

    enum class Kind { Integer, Real, Text, Constant };
    Kind m_kind = Kind::Constant;
    // One flag per position; only the value vector for m_kind is filled.
    std::vector<char> m_null;
    std::vector<qint64> m_ints;
    std::vector<double> m_reals;
    std::vector<QCollatorSortKey> m_texts;
};

// One KeyColumn per sort key, built over the same `rows`, so a position addresses the same row in
// every column; `descending` runs in parallel with `columns`.
struct KeyTable
{
    std::vector<KeyColumn> columns;
    std::vector<bool> descending;

    KeyTable(const RowSource& source, const std::vector<int>& rows, const std::vector<SortColumn>& keys)
    {
        // Built once and shared by every text column of the table.
        const QCollator collator = czechCollator();
        columns.reserve(keys.size());
        for (const SortColumn& key : keys) {
            columns.emplace_back(source, rows, key.field, collator);
            descending.push_back(key.descending);
        }
    }

    int compareAt(size_t column, size_t a, size_t b) const
    {
        const int c = columns[column].compare(a, b);
        // Negating also moves nulls from first to last.
        return descending[column] ? -c : c;
    }

    // Positions 0 … n-1 in key order; ties keep their position order.
    std::vector<int> sortedPositions(size_t n) const
    {
        std::vector<int> positions(n);
        std::iota(positions.begin(), positions.end(), 0);
        // std::sort is not stable by itself; the final a < b tie-break makes equal keys keep their
        // input order and the result deterministic.
        std::sort(positions.begin(), positions.end(), [this](int a, int b) {
            for (size_t c = 0; c < columns.size(); ++c) {
                const int r = compareAt(c, size_t(a), size_t(b));
                if (r != 0)
                    return r < 0;
            }
            return a < b;
        });
        return positions;
    }
};

std::vector<int> allRows(const RowSource& source)
{
    // A negative row count gives an empty list.
    std::vector<int> rows(size_t(std::max(0, source.rowCount())));
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

// Keys whose field index is out of range are dropped silently; the others keep their order.
std::vector<SortColumn> validKeys(const RowSource& source, const std::vector<SortColumn>& keys)
{
    std::vector<SortColumn> result;
    for (const SortColumn& key : keys) {
        if (key.field >= 0 && key.field < source.fieldCount())
            result.push_back(key);
    }
    return result;
}

} // namespace

// Returns the same row numbers reordered, for example rows {5,2,9} with sorted positions {1,0,2}
// give {2,5,9}. Without a valid key, or with fewer than two rows, the input comes back unchanged.
std::vector<int> sortRows(const RowSource& source, std::vector<int> rows, const std::vector<SortColumn>& keys)
{
    const std::vector<SortColumn> valid = validKeys(source, keys);
    if (valid.empty() || rows.size() < 2)
        return rows;
    const KeyTable table(source, rows, valid);
    const std::vector<int> positions = table.sortedPositions(rows.size());
    std::vector<int> sorted(rows.size());
    for (size_t i = 0; i < positions.size(); ++i)
        sorted[i] = rows[size_t(positions[i])];
    return sorted;
}

// ---------------------------------------------------------------------------------------------
// Filters

namespace {

// Spaces are removed first, so "1. 2. 2024" parses. A two-digit year gets "20" in front: "1.2.24"
// becomes "1.2.2024".
std::optional<QDate> parseDate(const QString& text)
{
    QString s = text;
    s.remove(QLatin1Char(' '));
    // A two-digit year ("1.2.24") means this century.
    if (s.section(QLatin1Char('.'), 2).size() == 2)
        s.insert(s.lastIndexOf(QLatin1Char('.')) + 1, QStringLiteral("20"));
    const QDate d = QDate::fromString(s, QStringLiteral("d.M.yyyy"));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

// Null gives no value. Numeric is used as stored, Double is converted with 6 decimals, and any
// other type is read as an integer. A Double too large to convert also gives no value, so that
// cell fails every comparison.
std::optional<Decimal> toDecimal(const DataField& f, const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    if (f.type == FbType::Numeric)
        return v.value<Decimal>();
    if (f.type == FbType::Double) {
        try {
            return Decimal::fromDouble(v.toDouble(), 6);
        } catch (const std::overflow_error&) {
            return std::nullopt;
        }
    }
    return Decimal::fromInt(v.toLongLong());
}

} // namespace

// Blank text returns before any kind is set. Two-character operators are tried first, so "<=5" is
// not read as "<" with operand "=5". An operand that does not parse for the column's type sets
// Nothing, which matches no row. Types outside the listed ones fall back to a contains search of
// the whole typed text, operator included.
FilterMatcher::FilterMatcher(const DataField& field, const QString& text) : m_field(field)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return;
    static const std::pair<const char*, Op> operators[] = {{"<>", Op::Ne}, {"<=", Op::Le}, {">=", Op::Ge},
                                                           {"=", Op::Eq},  {"<", Op::Lt},  {">", Op::Gt}};
    for (const auto& [symbol, op] : operators) {
        const QString s = QString::fromLatin1(symbol);
        if (!t.startsWith(s))
            continue;
        const QString operand = t.mid(s.size()).trimmed();
        if (operand.isEmpty())
            return; // still being typed
        m_op = op;
        m_kind = Kind::Compare;
        switch (field.type) {
        case FbType::SmallInt:
        case FbType::Integer:
        case FbType::BigInt:
        case FbType::Numeric:
        case FbType::Double:
            if (const auto d = Decimal::fromString(operand))
                m_operand = QVariant::fromValue(*d);
            else
                m_kind = Kind::Nothing;
            break;
        case FbType::Date:
        case FbType::Timestamp:
            if (const auto d = parseDate(operand))
                m_operand = *d;
            else
                m_kind = Kind::Nothing;
            break;
        case FbType::Time: {
            // Both "8:05" and "8:05:30" are accepted.
            QTime time = QTime::fromString(operand, QStringLiteral("H:mm"));
            if (!time.isValid())
                time = QTime::fromString(operand, QStringLiteral("H:mm:ss"));
            if (time.isValid())
                m_operand = time;
            else
                m_kind = Kind::Nothing;
            break;
        }
        case FbType::String:
        case FbType::Text:
            m_operand = operand;
            break;
        default:
            m_kind = Kind::Contains; // no order to compare by: the text as typed
            m_text = t;
            break;
        }
        return;
    }
    m_kind = Kind::Contains;
    m_text = t;
}

// Returns -1, 0 or 1 for the cell against the operand. INT_MIN means the cell cannot be compared
// (null or not convertible), and matches() rejects such a cell for every operator, including "<>".
int FilterMatcher::compareTo(const QVariant& value) const
{
    if (value.isNull())
        return INT_MIN;
    switch (m_field.type) {
    case FbType::SmallInt:
    case FbType::Integer:
    case FbType::BigInt:
    case FbType::Numeric:
    case FbType::Double: {
        const auto d = toDecimal(m_field, value);
        if (!d)
            return INT_MIN;
        const auto order = *d <=> m_operand.value<Decimal>();
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    case FbType::Date:
    case FbType::Timestamp: {
        // A Timestamp is compared by its date alone, so "=1.2.2024" matches any time on that day.
        const QDate d = m_field.type == FbType::Date ? value.toDate() : value.toDateTime().date();
        const QDate o = m_operand.toDate();
        return d < o ? -1 : (d > o ? 1 : 0);
    }
    case FbType::Time: {
        const QTime t = value.toTime();
        const QTime o = m_operand.toTime();
        return t < o ? -1 : (t > o ? 1 : 0);
    }
    // Strings equal ignoring case compare as 0, so "=abc" finds "ABC". When the collator calls two
    // different strings equal, code-unit order decides, so only a case-insensitive match counts as
    // equal.
    default: {
        const QString s = value.toString();
        const QString o = m_operand.toString();
        if (s.compare(o, Qt::CaseInsensitive) == 0)
            return 0;
        // Created once, on first use.
        static const QCollator collator = czechCollator();
        const int c = collator.compare(s, o);
        return c == 0 ? (s < o ? -1 : 1) : c;
    }
    }
}

bool FilterMatcher::matches(const QVariant& value, const QString& shownText) const
{
    switch (m_kind) {
    case Kind::None:
        return true;
    case Kind::Nothing:
        return false;
    case Kind::Contains:
        // Numbers are shown with group spaces; "15000" finds "15 000,00" too.
        return shownText.contains(m_text, Qt::CaseInsensitive)
               || (m_field.isNumeric() && withoutGroupSpaces(shownText).contains(withoutGroupSpaces(m_text)));
    case Kind::Compare:
        break;
    }
    const int c = compareTo(value);
    if (c == INT_MIN)
        return false;
    switch (m_op) {
    case Op::Eq:
        return c == 0;
    case Op::Ne:
        return c != 0;
    case Op::Lt:
        return c < 0;
    case Op::Le:
        return c <= 0;
    case Op::Gt:
        return c > 0;
    case Op::Ge:
        return c >= 0;
    }
    return false;
}

// Returns source row numbers, in source order, that pass every active filter. Filters with an
// out-of-range field or blank text are skipped, and with none active every row is returned. The
// row numbered `keep` passes whatever its values, because the loop stops before testing it; -1
// never equals a row.
std::vector<int> filterRows(const RowSource& source, const std::vector<ColumnFilter>& filters, int keep)
{
    std::vector<std::pair<int, FilterMatcher>> matchers;
    for (const ColumnFilter& f : filters) {
        if (f.field < 0 || f.field >= source.fieldCount())
            continue;
        FilterMatcher m(source.field(f.field), f.text);
        if (!m.isEmpty())
            matchers.emplace_back(f.field, m);
    }
    if (matchers.empty())
        return allRows(source);
    std::vector<int> rows;
    const int n = source.rowCount();
    for (int row = 0; row < n; ++row) {
        bool passes = true;
        for (const auto& [field, matcher] : matchers) {
            if (row == keep)
                break;
            const QVariant v = source.value(row, field);
            const QString text = displayText(source.field(field), v);
            if (!matcher.matches(v, text)) {
                passes = false;
                break;
            }
        }
        if (passes)
            rows.push_back(row);
    }
    return rows;
}

// ---------------------------------------------------------------------------------------------
// Summaries

QVariant maxSummary(const QVariant& a, const QVariant& b)
{
    // Null or invalid sides yield the other side. Two Decimals compare exactly, any other pair as
    // doubles, and on a tie `a` is returned.
    if (!a.isValid() || a.isNull())
        return b;
    if (!b.isValid() || b.isNull())
        return a;
    if (a.userType() == qMetaTypeId<Decimal>() && b.userType() == qMetaTypeId<Decimal>())
        return b.value<Decimal>() > a.value<Decimal>() ? b : a;
    const auto toDouble = [](const QVariant& v) {
        return v.userType() == qMetaTypeId<Decimal>() ? v.value<Decimal>().toDouble() : v.toDouble();
    };
    return toDouble(b) > toDouble(a) ? b : a;
}

// Count is the number of rows passed, whatever the field. Max and Sum need a valid field; any
// other kind or field gives an invalid QVariant.
QVariant summarize(const RowSource& source, const int* rows, size_t count, const GridSummary& summary)
{
    if (summary.kind == SummaryKind::Count)
        return qlonglong(count);
    if (summary.kind == SummaryKind::Max) {
        if (summary.field < 0 || summary.field >= source.fieldCount())
            return {};
        QVariant best;
        for (size_t i = 0; i < count; ++i) {
            const QVariant v = source.value(rows[i], summary.field);
            // `best` is replaced only when the new value wins, so the first of several equal
            // maxima is kept.
            if (!v.isNull() && (best.isNull() || maxSummary(best, v) != best))
                best = v;
        }
        return best;
    }
    if (summary.kind != SummaryKind::Sum || summary.field < 0 || summary.field >= source.fieldCount())
        return {};
    const DataField& f = source.field(summary.field);
    switch (f.type) {
    // Adds exactly at the field's scale and skips nulls. On the first overflow the running sum
    // moves into a double, and every later value is added as a double.
    case FbType::Numeric: {
        Decimal sum(0, f.scale);
        double fallback = 0;
        bool exact = true;
        for (size_t i = 0; i < count; ++i) {
            const QVariant v = source.value(rows[i], summary.field);
            if (v.isNull())
                continue;
            const Decimal d = v.value<Decimal>();
            if (exact) {
                try {
                    sum = sum + d;
                    continue;
                } catch (const std::overflow_error&) {
                    exact = false;
                    fallback = sum.toDouble();
                }
            }
            fallback += d.toDouble();
        }
        // Beyond 18 digits no exact sum exists; the nearest double is the honest answer.
        return exact ? QVariant::fromValue(sum) : QVariant(fallback);
    }
    case FbType::SmallInt:
    case FbType::Integer:
    case FbType::BigInt: {
        qlonglong sum = 0;
        for (size_t i = 0; i < count; ++i)
            sum += source.value(rows[i], summary.field).toLongLong();
        return sum;
    }
    case FbType::Double: {
        double sum = 0;
        for (size_t i = 0; i < count; ++i)
            sum += source.value(rows[i], summary.field).toDouble();
        return sum;
    }
    default:
        return {};
    }
}

QVariant summarize(const RowSource& source, const std::vector<int>& rows, const GridSummary& summary)
{
    return summarize(source, rows.data(), rows.size(), summary);
}

// Invalid gives empty text. Count is shown as a plain integer, a Decimal the way the field's cells
// are shown, and a double (a Double sum or an overflowed Numeric sum) as an amount with 2
// decimals.
QString summaryText(const RowSource& source, const GridSummary& summary, const QVariant& value)
{
    if (!value.isValid())
        return {};
    if (summary.kind == SummaryKind::Count)
        return QString::number(value.toLongLong());
    if (value.userType() == qMetaTypeId<Decimal>() && summary.field >= 0 && summary.field < source.fieldCount())
        return displayText(source.field(summary.field), value);
    if (value.typeId() == QMetaType::Double)
        return formatAmount(value.toDouble(), 2);
    return QString::number(value.toLongLong());
}

// ---------------------------------------------------------------------------------------------
// Grouped views

namespace {

struct GroupBuilder
{
    const RowSource& source;
    const ViewSpec& spec;
    const KeyTable& keys;
    const std::vector<int>& positions; // view order → position in the key table
    ViewResult& result;

    // Splits view positions [begin, end) into runs of equal key at `level`. For each run it
    // appends a RowGroup and builds that run's sub-groups before moving to the next run, so groups
    // end up in pre-order. With groups A then B and A values 1,1,2, group A=1 (first 0, count 2)
    // is followed by its B groups, then by A=2.
    void build(int level, int parent, int begin, int end, const QString& parentPath)
    {
        if (level >= int(spec.groups.size()))
            return;
        const int field = spec.groups[size_t(level)].field;
        int first = begin;
        while (first < end) {
            int last = first + 1;
            // The level doubles as the key-table column because computeView puts the group keys
            // first, in level order.
            while (last < end && keys.compareAt(size_t(level), size_t(positions[size_t(first)]), size_t(positions[size_t(last)])) == 0)
                ++last;
            RowGroup g;
            g.level = level;
            g.field = field;
            g.parent = parent;
            g.first = first;
            g.count = last - first;
            const int row = result.order[size_t(first)];
            g.value = source.value(row, field);
            g.text = displayText(source.field(field), g.value);
            // A null value gets its own marker in place of the text, so a null group and a group
            // with empty text get different paths. Values that show the same text share a path.
            // flattenView looks these paths up in the collapsed set.
            g.path = parentPath + QChar(0x1F) + QString::number(level) + QChar(0x1E) + (g.value.isNull() ? QStringLiteral("\x1D") : g.text);
            // Each summary covers this run's rows, in spec.summaries order.
            for (const GridSummary& s : spec.summaries)
                g.sums.append(summarize(source, result.order.data() + first, size_t(g.count), s));
            const int index = int(result.groups.size());
            result.groups.push_back(g);
            const QString path = g.path;
            build(level + 1, index, first, last, path);
            first = last;
        }
    }
};

} // namespace

ViewResult computeView(const RowSource& source, const ViewSpec& spec)
{
    ViewResult result;
    std::vector<int> rows = filterRows(source, spec.filters, spec.keepRow);

    // Group columns come first, then the sort columns not already grouped. Groups {B} with sort {A
    // desc, B} give keys {B, A desc}, so a grouped column sorts in its group entry's direction.
    std::vector<SortColumn> keys = validKeys(source, spec.groups);
    const size_t groupLevels = keys.size();
    for (const SortColumn& s : validKeys(source, spec.sort)) {
        const bool grouped =
            std::any_of(keys.begin(), keys.begin() + long(groupLevels), [&](const SortColumn& g) { return g.field == s.field; });
        if (!grouped)
            keys.push_back(s);
    }
    ViewSpec effective = spec;
    // Invalid group entries were dropped from `keys`, so the copied spec's groups are replaced to
    // keep level n pointing at key column n.
    effective.groups.assign(keys.begin(), keys.begin() + long(groupLevels));

    if (keys.empty()) {
        // With no keys the filtered rows stay in source order and no groups are built.
        result.order = std::move(rows);
    } else {
        const KeyTable table(source, rows, keys);
        const std::vector<int> positions = table.sortedPositions(rows.size());
        result.order.resize(rows.size());
        for (size_t i = 0; i < positions.size(); ++i)
            result.order[i] = rows[size_t(positions[i])];
        if (groupLevels > 0) {
            GroupBuilder builder{source, effective, table, positions, result};
            builder.build(0, -1, 0, int(result.order.size()), {});
        }
    }
    // Totals cover every filtered row, whether or not it is grouped.
    for (const GridSummary& s : spec.summaries)
        result.totals.append(summarize(source, result.order, s));
    return result;
}

// Header items carry row -1 and their group index. Data items carry the row and the index of the
// group that lists them, or -1 when there are no groups.
std::vector<ViewItem> flattenView(const ViewResult& view, const QSet<QString>& collapsed)
{
    std::vector<ViewItem> items;
    if (view.groups.empty()) {
        items.reserve(view.order.size());
        for (int row : view.order)
            items.push_back({row, -1});
        return items;
    }
    items.reserve(view.order.size() + view.groups.size());
    // Groups come in pre-order, so a group's rows follow once its last sub-group is done; a
    // group without sub-groups lists its rows right after its header.
    const int levels = 1 + std::max_element(view.groups.begin(), view.groups.end(), [](const RowGroup& a, const RowGroup& b) {
                               return a.level < b.level;
                           })->level;
    // A collapsed group still shows its header. Every following group deeper than it is skipped,
    // until one at its level or above resets the skip.
    int hiddenBelow = INT_MAX; // level of a collapsed ancestor being skipped
    for (size_t i = 0; i < view.groups.size(); ++i) {
        const RowGroup& g = view.groups[i];
        if (g.level <= hiddenBelow)
            hiddenBelow = INT_MAX;
        if (hiddenBelow != INT_MAX)
            continue;
        items.push_back({-1, int(i)});
        if (collapsed.contains(g.path)) {
            hiddenBelow = g.level;
            continue;
        }
        if (g.level == levels - 1) {
            for (int k = g.first; k < g.first + g.count; ++k)
                items.push_back({view.order[size_t(k)], int(i)});
        }
    }
    return items;
}

// ---------------------------------------------------------------------------------------------
// Searching and widths

// The shown text of a cell starts with the typed one, ignoring case; numbers also without their
// group spaces, as people type them.
bool cellStartsWith(const RowSource& source, int row, int field, const QString& prefix)
{
    const QString text = source.displayText(row, field);
    if (text.startsWith(prefix, Qt::CaseInsensitive))
        return true;
    return source.field(field).isNumeric() && withoutGroupSpaces(text).startsWith(withoutGroupSpaces(prefix));
}

// Returns the index within `rows` (a view position) of the first match. An invalid field, an empty
// prefix or no match gives -1.
int findPrefix(const RowSource& source, const std::vector<int>& rows, int field, const QString& prefix)
{
    if (field < 0 || field >= source.fieldCount() || prefix.isEmpty())
        return -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (cellStartsWith(source, rows[i], field, prefix))
            return int(i);
    }
    return -1;
}

// Returns a source row number, scanning from `from` (negative counts as 0) to the last row without
// wrapping around.
int findPrefixFrom(const RowSource& source, int from, int field, const QString& prefix)
{
    if (field < 0 || field >= source.fieldCount() || prefix.isEmpty())
        return -1;
    for (int row = std::max(0, from); row < source.rowCount(); ++row) {
        if (cellStartsWith(source, row, field, prefix))
            return row;
    }
    return -1;
}

// Every column starts at `minimum`. The kept column gets its wanted width, clamped between the
// minimum and what remains after the others get theirs. The others share the rest in proportion to
// their wanted widths, a width below 1 counting as 1. Widths {100,300} in 200 with minimum 20 and
// keep 1: 300 is clamped to 180, and column 0 gets 100*20/100 = 20.
std::vector<int> fitToWidth(const std::vector<int>& widths, int available, int minimum, int keep)
{
    const size_t n = widths.size();
    std::vector<int> result(n, minimum);
    if (n == 0)
        return result;
    int rest = available;
    if (keep >= 0 && size_t(keep) < n) {
        const int others = int(n) - 1;
        result[size_t(keep)] = std::clamp(widths[size_t(keep)], minimum, std::max(minimum, available - others * minimum));
        rest -= result[size_t(keep)];
    }
    std::vector<size_t> share;
    qint64 total = 0;
    for (size_t i = 0; i < n; ++i) {
        if (int(i) != keep) {
            share.push_back(i);
            total += std::max(1, widths[i]);
        }
    }
    if (share.empty())
        return result;
    int used = 0;
    for (size_t i : share) {
        result[i] = std::max(minimum, int(qint64(std::max(1, widths[i])) * rest / std::max<qint64>(1, total)));
        used += result[i];
    }
    // Rounding and minimums leave a few pixels over or under; the widest columns absorb them.
    std::vector<size_t> byWidth = share;
    std::stable_sort(byWidth.begin(), byWidth.end(), [&](size_t a, size_t b) { return result[a] > result[b]; });
    int diff = rest - used;
    // Pixels over are handed out one at a time to the widest columns first, in rounds. Pixels
    // under are taken only from columns above the minimum. When no column can change, the loop
    // stops and the total may exceed `available`. Widths {1,1,1} in 10 give 3 each and the
    // leftover pixel goes to column 0.
    while (diff != 0) {
        bool changed = false;
        for (size_t i : byWidth) {
            if (diff > 0) {
                ++result[i];
                --diff;
                changed = true;
            } else if (diff < 0 && result[i] > minimum) {
                --result[i];
                ++diff;
                changed = true;
            }
            if (diff == 0)
                break;
        }
        if (!changed)
            break;
    }
    return result;
}

// Returns the widest of the caption and the measured cell texts, plus padding, plus 10 more for
// any kind but Plain.
int bestFitWidth(const RowSource& source, const std::vector<int>& rows, int field, ColumnKind kind, int captionWidth,
                 const TextWidth& textWidth, int padding)
{
    int widest = captionWidth;
    if (field >= 0 && field < source.fieldCount()) {
        // Proportional fonts make the longest texts the widest ones with few exceptions; the
        // candidates are generous enough to catch them.
        constexpr size_t kCandidates = 400;
        std::vector<std::pair<int, int>> lengths; // (characters, row)
        lengths.reserve(rows.size());
        for (int row : rows)
            lengths.emplace_back(int(source.displayText(row, field).size()), row);
        // Beyond 400 rows only the 400 texts with the most characters are measured; nth_element
        // picks them without ordering them fully.
        if (lengths.size() > kCandidates) {
            std::nth_element(lengths.begin(), lengths.begin() + long(kCandidates), lengths.end(),
                             [](const auto& a, const auto& b) { return a.first > b.first; });
            lengths.resize(kCandidates);
        }
        for (const auto& [length, row] : lengths)
            widest = std::max(widest, textWidth(source.displayText(row, field)));
    }
    return widest + padding + (kind == ColumnKind::Plain ? 0 : 10);
}

} // namespace kvoro
