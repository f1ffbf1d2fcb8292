#pragma once

#include "framework/db/TMyIBDataSet.h"

#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace kvoro {

// Read access to the rows a grid shows, so that the grid's computations run the same on a
// dataset and on a plain table.
class RowSource
{
public:
    virtual ~RowSource() = default;
    virtual int rowCount() const = 0;
    virtual int fieldCount() const = 0;
    virtual const DataField& field(int index) const = 0;
    virtual QVariant value(int row, int field) const = 0;
    // The text the grid shows for the cell.
    QString displayText(int row, int field) const;
};

// The rows fetched so far by a dataset (the edit buffer for the row being edited).
class DataSetRows : public RowSource
{
public:
    explicit DataSetRows(const TMyIBDataSet& dataset) : m_dataset(dataset) {}
    int rowCount() const override { return m_dataset.recordCount(); }
    int fieldCount() const override { return m_dataset.fieldCount(); }
    const DataField& field(int index) const override { return m_dataset.field(index); }
    QVariant value(int row, int field) const override { return m_dataset.valueAt(row, field); }

private:
    const TMyIBDataSet& m_dataset;
};

// Rows held in memory.
class TableRows : public RowSource
{
public:
    void addField(const QString& name, FbType type, int scale = 0);
    void addRow(const QVariantList& values) { m_rows.push_back(values); }
    int rowCount() const override { return int(m_rows.size()); }
    int fieldCount() const override { return int(m_fields.size()); }
    const DataField& field(int index) const override { return m_fields.at(size_t(index)); }
    QVariant value(int row, int field) const override { return m_rows.at(size_t(row)).value(field); }

private:
    std::vector<DataField> m_fields;
    std::vector<QVariantList> m_rows;
};

struct SortColumn
{
    int field = -1;
    bool descending = false;
    bool operator==(const SortColumn&) const = default;
};

// Rows in the order of the keys: strings by Czech collation ("Cyril" < "Čech", "hrad" < "chata"),
// numbers, dates and times by value, empty cells first. Rows equal in every key keep their
// order. Each cell of a key column is decoded once, and only row numbers move.
std::vector<int> sortRows(const RowSource& source, std::vector<int> rows, const std::vector<SortColumn>& keys);

// A filter typed under a column header. Plain text keeps the rows whose shown text contains it,
// ignoring case. A leading "=", "<>", "<", "<=", ">" or ">=" compares by value instead: numbers as
// numbers ("> 1 000,5"), dates as dates ("<= 31.12.2024"), texts in Czech order; "=" on text
// ignores case. An operator whose operand cannot be read as the column's kind keeps no row;
// an operator without an operand filters nothing yet.
struct ColumnFilter
{
    int field = -1;
    QString text;
};

class FilterMatcher
{
public:
    FilterMatcher(const DataField& field, const QString& text);
    bool isEmpty() const { return m_kind == Kind::None; }
    bool matches(const QVariant& value, const QString& shownText) const;

private:
    enum class Kind { None, Contains, Compare, Nothing };
    enum class Op { Eq, Ne, Lt, Le, Gt, Ge };
    int compareTo(const QVariant& value) const; // < 0, 0, > 0; INT_MIN when incomparable
    bool needsText() const { return m_kind == Kind::Contains; }

    const DataField& m_field;
    Kind m_kind = Kind::None;
    Op m_op = Op::Eq;
    QString m_text;
    QVariant m_operand;
};

// Source rows (0 … rowCount-1) that pass every filter; `keep` passes in any case.
std::vector<int> filterRows(const RowSource& source, const std::vector<ColumnFilter>& filters, int keep = -1);

enum class SummaryKind { None, Sum, Count, Max };

struct GridSummary
{
    int field = -1;
    SummaryKind kind = SummaryKind::None;
};

// Sum, count or largest value over the rows (a maximum counts a value repeated on several rows
// once: a transport's amount on each of its consignments' rows). Sums of NUMERIC columns are exact Decimals, of integer columns
// qlonglong, of floating columns double; a count is the number of rows. Empty cells add nothing.
QVariant summarize(const RowSource& source, const int* rows, size_t count, const GridSummary& summary);
// The larger of two summary values; an empty one gives the other.
QVariant maxSummary(const QVariant& a, const QVariant& b);
QVariant summarize(const RowSource& source, const std::vector<int>& rows, const GridSummary& summary);
// The text a footer or group row shows for a summary value.
QString summaryText(const RowSource& source, const GridSummary& summary, const QVariant& value);

// One group of the view: the rows order[first … first+count-1] share the value of the group
// column and of every outer group column.
struct RowGroup
{
    int level = 0;
    int field = -1;
    int parent = -1; // index of the enclosing group, -1 at the outer level
    int first = 0;
    int count = 0;
    QVariant value;
    QString text; // the value as shown
    QString path; // identifies the group across re-computations (collapsed state)
    QVariantList sums; // one per summary of the view
};

struct ViewSpec
{
    std::vector<ColumnFilter> filters;
    std::vector<SortColumn> groups; // outer level first; each sorts its level
    std::vector<SortColumn> sort; // within the innermost groups
    std::vector<GridSummary> summaries;
    int keepRow = -1; // shown whatever the filters say: the row the user is filling in
};

struct ViewResult
{
    std::vector<int> order; // source rows that pass the filters, in view order
    std::vector<RowGroup> groups; // pre-order: each group right before its sub-groups
    QVariantList totals; // one per summary, over every row of `order`
};

ViewResult computeView(const RowSource& source, const ViewSpec& spec);

// One line of the view: a data row or the header of a group.
struct ViewItem
{
    int row = -1; // source row; -1 for a group header
    int group = -1; // index into ViewResult::groups for a header, the innermost group of a data row
    bool isGroup() const { return row < 0; }
};

// The lines the grid shows: headers of the groups, and the rows of the groups that are not
// collapsed (by path).
std::vector<ViewItem> flattenView(const ViewResult& view, const QSet<QString>& collapsed);

// The first of the rows (in that order) whose shown text of the field starts with `prefix`,
// ignoring case of Czech letters as of any other; -1 when none.
int findPrefix(const RowSource& source, const std::vector<int>& rows, int field, const QString& prefix);
// The same over the source rows from `from` on, in source order.
int findPrefixFrom(const RowSource& source, int from, int field, const QString& prefix);

// Widths that fill `available` pixels, in proportion to the given ones; none narrower than
// `minimum`. With `keep` ≥ 0 that column keeps its width and the others share the rest.
std::vector<int> fitToWidth(const std::vector<int>& widths, int available, int minimum = 20, int keep = -1);

// The width that shows a column's caption and the widest of its texts, plus padding; date and
// button columns get 10 pixels more for their drop-down button. Only the longest texts (by
// characters) are measured: a grid of 100 000 rows fits at once.
enum class ColumnKind { Plain, Date, Button };
using TextWidth = std::function<int(const QString&)>;
int bestFitWidth(const RowSource& source, const std::vector<int>& rows, int field, ColumnKind kind, int captionWidth,
                 const TextWidth& textWidth, int padding);

} // namespace kvoro
