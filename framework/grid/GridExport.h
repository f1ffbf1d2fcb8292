#pragma once

#include "framework/grid/GridRows.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <vector>

namespace kvoro {

struct ExportColumn
{
    int field = -1;
    QString caption;
};

// One cell as a spreadsheet wants it: numbers stay numbers, dates stay dates.
struct ExportCell
{
    enum class Kind { Empty, Number, Date, DateTime, Time, Text };
    Kind kind = Kind::Empty;
    double number = 0;
    int decimals = 0; // shown decimals of a number
    QDate date;
    QTime time;
    QString text;
};

// The columns and rows a grid shows, in its order; cells are decoded only while they are written.
class ExportTable
{
public:
    ExportTable(const RowSource& source, std::vector<ExportColumn> columns, std::vector<int> rows);

    int rowCount() const { return int(m_rows.size()); }
    int columnCount() const { return int(m_columns.size()); }
    QString caption(int column) const { return m_columns.at(size_t(column)).caption; }
    bool isNumeric(int column) const;
    ExportCell cell(int row, int column) const;
    // The cell's text as the grid shows it.
    QString text(int row, int column) const;

private:
    const RowSource& m_source;
    std::vector<ExportColumn> m_columns;
    std::vector<int> m_rows;
};

// An Excel workbook (.xlsx) with one sheet: a bold caption row, then the rows. False with a
// reason in *error when the file cannot be written.
bool writeXlsx(const ExportTable& table, const QString& path, QString* error = nullptr);
// One HTML page (UTF-8) with the table under a heading.
bool writeHtml(const ExportTable& table, const QString& path, const QString& title, QString* error = nullptr);

} // namespace kvoro
