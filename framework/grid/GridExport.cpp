/*
 * Exports a subset of a RowSource. ExportTable pairs export columns, each naming a field index,
 * with a list of source row numbers, so export row r reads source row m_rows[r]. It gives cells
 * typed from the field's type for the spreadsheet, and display texts for HTML and column widths.
 * writeXlsx streams a bold caption row and then the rows in order into a libxlsxwriter workbook.
 * writeHtml writes an escaped table through QSaveFile. Both return false and fill the optional
 * error text on failure.
 */
#include "framework/grid/GridExport.h"

#include "framework/db/Decimal.h"
#include "framework/db/ValueFormat.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <xlsxwriter.h>

#include <map>

namespace kvoro {

ExportTable::ExportTable(const RowSource& source, std::vector<ExportColumn> columns, std::vector<int> rows)
    : m_source(source), m_columns(std::move(columns)), m_rows(std::move(rows))
{
}

bool ExportTable::isNumeric(int column) const
{
    const int field = m_columns.at(size_t(column)).field;
    // A column whose field index is out of range, such as -1, is not numeric.
    return field >= 0 && field < m_source.fieldCount() && m_source.field(field).isNumeric();
}

ExportCell ExportTable::cell(int row, int column) const
{
    ExportCell cell;
    const int field = m_columns.at(size_t(column)).field;
    // A column without a valid field gives an untouched default cell, as a null value does below.
    if (field < 0 || field >= m_source.fieldCount())
        return cell;
    const DataField& f = m_source.field(field);
    const QVariant v = m_source.value(m_rows.at(size_t(row)), field);
    if (v.isNull())
        return cell;
    switch (f.type) {
    case FbType::SmallInt:
    case FbType::Integer:
    case FbType::BigInt:
        cell.kind = ExportCell::Kind::Number;
        // Integers go through double, which is exact up to 2^53.
        cell.number = double(v.toLongLong());
        break;
    case FbType::Numeric:
        cell.kind = ExportCell::Kind::Number;
        cell.number = v.value<Decimal>().toDouble();
        // Shown decimals are capped at 2: scale 4 gives 2, scale 0 gives 0.
        cell.decimals = std::min(f.scale, 2);
        break;
    case FbType::Double:
        cell.kind = ExportCell::Kind::Number;
        cell.number = v.toDouble();
        cell.decimals = 2;
        break;
    case FbType::Date:
        cell.kind = ExportCell::Kind::Date;
        cell.date = v.toDate();
        break;
    case FbType::Timestamp:
        cell.kind = ExportCell::Kind::DateTime;
        cell.date = v.toDateTime().date();
        cell.time = v.toDateTime().time();
        break;
    case FbType::Time:
        cell.kind = ExportCell::Kind::Time;
        cell.time = v.toTime();
        break;
    default:
        cell.kind = ExportCell::Kind::Text;
        // Any other type is written as its display text.
        cell.text = displayText(f, v);
        break;
    }
    return cell;
}

QString ExportTable::text(int row, int column) const
{
    const int field = m_columns.at(size_t(column)).field;
    if (field < 0 || field >= m_source.fieldCount())
        return {};
    return m_source.displayText(m_rows.at(size_t(row)), field);
}

// ---------------------------------------------------------------------------------------------

namespace {

// Owns the libxlsxwriter workbook. The destructor closes a workbook still open after an early
// return; close() nulls the handle so the workbook is never closed twice.
class Workbook
{
public:
    explicit Workbook(const QString& path)
    {
        lxw_workbook_options options{};
        // Rows go straight to a temporary file, so 100 000 rows never sit in memory twice;
        // texts are then stored in the sheet itself.
        options.constant_memory = LXW_TRUE;
        // ZIP64 lets the package grow past the plain zip size limits.
        options.use_zip64 = LXW_TRUE;
        m_path = QFile::encodeName(path);
        // Null when the file cannot be created; writeXlsx checks it through get().
        m_book = workbook_new_opt(m_path.constData(), &options);
    }
    ~Workbook()
    {
        if (m_book)
            workbook_close(m_book);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    lxw_workbook* get() const { return m_book; }
    lxw_error close()
    {
        const lxw_error result = workbook_close(m_book);
        m_book = nullptr;
        return result;
    }

private:
    QByteArray m_path;
    lxw_workbook* m_book = nullptr;
};

lxw_datetime toExcel(const QDate& date, const QTime& time)
{
    lxw_datetime dt{};
    dt.year = date.year();
    dt.month = date.month();
    dt.day = date.day();
    // Date cells carry no valid time and get midnight.
    dt.hour = time.isValid() ? time.hour() : 0;
    dt.min = time.isValid() ? time.minute() : 0;
    // Milliseconds become a fraction of a second: 5 s 250 ms gives 5.25.
    dt.sec = time.isValid() ? time.second() + time.msec() / 1000.0 : 0;
    return dt;
}

} // namespace

bool writeXlsx(const ExportTable& table, const QString& path, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // Any existing file at the path is deleted first.
    QFile::remove(path);
    Workbook book(path);
    if (!book.get())
        return fail(QStringLiteral("Soubor %1 nelze vytvořit.").arg(path));
    lxw_worksheet* sheet = workbook_add_worksheet(book.get(), "List1");
    lxw_format* header = workbook_add_format(book.get());
    format_set_bold(header);
    lxw_format* dateFormat = workbook_add_format(book.get());
    format_set_num_format(dateFormat, "d.m.yyyy");
    lxw_format* dateTimeFormat = workbook_add_format(book.get());
    format_set_num_format(dateTimeFormat, "d.m.yyyy h:mm");
    lxw_format* timeFormat = workbook_add_format(book.get());
    format_set_num_format(timeFormat, "h:mm");
    std::map<int, lxw_format*> numberFormats;
    // One format per number of decimals, made once and cached: 2 gives "#,##0.00", 0 gives "0"
    // without grouping.
    auto numberFormat = [&](int decimals) {
        auto it = numberFormats.find(decimals);
        if (it != numberFormats.end())
            return it->second;
        lxw_format* f = workbook_add_format(book.get());
        const QByteArray code = decimals > 0 ? "#,##0." + QByteArray(decimals, '0') : QByteArray("0");
        format_set_num_format(f, code.constData());
        return numberFormats[decimals] = f;
    };

    // Widths from the captions and the first rows: enough to read, without measuring them all.
    for (int c = 0; c < table.columnCount(); ++c) {
        qsizetype chars = table.caption(c).size();
        // Only the first 200 rows are measured.
        for (int r = 0; r < std::min(table.rowCount(), 200); ++r)
            chars = std::max(chars, table.text(r, c).size());
        // Width is the longest text plus 2, kept between 8 and 60: a 100-character text gives 60,
        // a short caption gives 8.
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), double(std::clamp<qsizetype>(chars + 2, 8, 60)), nullptr);
    }
    for (int c = 0; c < table.columnCount(); ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), table.caption(c).toUtf8().constData(), header);
    worksheet_freeze_panes(sheet, 1, 0);

    for (int r = 0; r < table.rowCount(); ++r) {
        const lxw_row_t row = lxw_row_t(r + 1);
        for (int c = 0; c < table.columnCount(); ++c) {
            const ExportCell cell = table.cell(r, c);
            const lxw_col_t col = lxw_col_t(c);
            lxw_error result = LXW_NO_ERROR;
            switch (cell.kind) {
            case ExportCell::Kind::Empty:
                break;
            case ExportCell::Kind::Number:
                result = worksheet_write_number(sheet, row, col, cell.number, numberFormat(cell.decimals));
                break;
            case ExportCell::Kind::Date:
            case ExportCell::Kind::DateTime:
                // Dates outside years 1900 to 9999 are written as the source's display text
                // instead.
                if (cell.date.year() < 1900 || cell.date.year() > 9999) { // before Excel's calendar
                    result = worksheet_write_string(sheet, row, col, table.text(r, c).toUtf8().constData(), nullptr);
                } else {
                    lxw_datetime dt = toExcel(cell.date, cell.time);
                    result =
                        worksheet_write_datetime(sheet, row, col, &dt, cell.kind == ExportCell::Kind::Date ? dateFormat : dateTimeFormat);
                }
                break;
            case ExportCell::Kind::Time: {
                // A time of day is the fraction of a day.
                result = worksheet_write_number(sheet, row, col, cell.time.msecsSinceStartOfDay() / 86400000.0, timeFormat);
                break;
            }
            case ExportCell::Kind::Text:
                // 32767 characters is Excel's limit for one cell.
                result = worksheet_write_string(sheet, row, col, cell.text.left(32767).toUtf8().constData(), nullptr);
                break;
            }
            // The first failed write aborts the export; the Workbook destructor then closes the
            // book.
            if (result != LXW_NO_ERROR)
                return fail(QString::fromUtf8(lxw_strerror(result)));
        }
    }
    // Closing assembles the file, so its errors are reported separately.
    const lxw_error closed = book.close();
    if (closed != LXW_NO_ERROR)
        return fail(QStringLiteral("Soubor %1 nelze uložit: %2").arg(path, QString::fromUtf8(lxw_strerror(closed))));
    return true;
}

bool writeHtml(const ExportTable& table, const QString& path, const QString& title, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    out << "<!DOCTYPE html>\n<html lang=\"cs\">\n<head>\n<meta charset=\"utf-8\">\n<title>" << title.toHtmlEscaped() << "</title>\n"
        << "<style>table{border-collapse:collapse;font-family:sans-serif;font-size:10pt}"
           "th,td{border:1px solid #999;padding:2px 6px}th{background:#eee}td.n{text-align:right}</style>\n"
        << "</head>\n<body>\n";
    if (!title.isEmpty())
        out << "<h1>" << title.toHtmlEscaped() << "</h1>\n";
    out << "<table>\n<thead><tr>";
    for (int c = 0; c < table.columnCount(); ++c)
        out << "<th>" << table.caption(c).toHtmlEscaped() << "</th>";
    out << "</tr></thead>\n<tbody>\n";
    // Column kinds are looked up once, not for every row.
    std::vector<bool> numeric(size_t(table.columnCount()));
    for (int c = 0; c < table.columnCount(); ++c)
        numeric[size_t(c)] = table.isNumeric(c);
    for (int r = 0; r < table.rowCount(); ++r) {
        out << "<tr>";
        for (int c = 0; c < table.columnCount(); ++c)
            out << (numeric[size_t(c)] ? "<td class=\"n\">" : "<td>") << table.text(r, c).toHtmlEscaped() << "</td>";
        out << "</tr>\n";
    }
    out << "</tbody>\n</table>\n</body>\n</html>\n";
    out.flush();
    // The target file is replaced only when every write succeeded; otherwise any earlier file
    // stays as it was.
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace kvoro
