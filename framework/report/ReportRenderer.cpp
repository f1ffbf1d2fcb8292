/*
 * Turns a ReportLayout and its data into pages of positioned items, then paints or writes those
 * pages. ReportBuilder walks the master rows one step at a time and writes group header and
 * footer, master and detail bands into the document's page vector. It breaks a page when a band
 * would reach the page footers and stops with a Czech message once a ReportLimits count is passed.
 * ReportBuild owns the layout copy, data, document and builder, so a preview can drive the build
 * through buildTo; ReportDocument::build runs it to the end at once. The finished pages go to a
 * QPainter (screen, printer, PDF), to HTML or to fixed-width plain text.
 */
#include "framework/report/ReportRenderer.h"

#include "framework/db/Decimal.h"
#include "framework/report/QrCode.h"
#include "framework/report/ReportFormat.h"

#include <QDate>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace kvoro {

// Linear, case-insensitive search; with duplicate names the first wins, and an unknown name gives
// -1.
int ReportTable::fieldIndex(const QString& name) const
{
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant ReportTable::value(int row, const QString& name) const
{
    const int f = fieldIndex(name);
    // An unknown column, a row out of range or a row shorter than the field list all give an
    // invalid QVariant.
    return f < 0 || row < 0 || row >= int(rows.size()) ? QVariant() : rows[size_t(row)].value(f);
}

// A closed data set gives a table with no fields and no rows. Otherwise fetchAll runs first, then
// every record is copied in field order, so a row's value index matches its index in fields.
ReportTable ReportTable::fromDataSet(TMyIBDataSet& dataset)
{
    ReportTable table;
    if (!dataset.isOpen())
        return table;
    dataset.fetchAll();
    for (int f = 0; f < dataset.fieldCount(); ++f)
        table.fields << dataset.field(f);
    table.rows.reserve(size_t(dataset.recordCount()));
    for (int r = 0; r < dataset.recordCount(); ++r) {
        QVariantList row;
        row.reserve(dataset.fieldCount());
        for (int f = 0; f < dataset.fieldCount(); ++f)
            row << dataset.valueAt(r, f);
        table.rows.push_back(std::move(row));
    }
    return table;
}

namespace {

QSizeF pageSizeOf(const ReportLayout& layout)
{
    // Any name other than A3 or A5, including an empty one, gives A4.
    QSizeF size = layout.pageSize == QLatin1String("A3")   ? QSizeF(297, 420)
                  : layout.pageSize == QLatin1String("A5") ? QSizeF(148, 210)
                                                           : QSizeF(210, 297);
    // Landscape swaps the sides: A4 becomes 297 × 210 mm.
    return layout.landscape ? size.transposed() : size;
}

// Marks where the page total goes in item text; finish replaces it on every page, and paintPage
// shows an ellipsis until then.
const QString kPagesToken = QStringLiteral("\x01PAGES\x01");

// What a band's items read: fields from table at row, aggregates over rows [first, end), missing
// fields from master at masterRow, LINE from line.
struct Scope
{
    const ReportTable* table = nullptr;
    int row = -1; // the row fields are read from
    int first = 0, end = 0; // the rows expressions run over
    const ReportTable* master = nullptr;
    int masterRow = -1;
    int line = 0; // LINE: the row's number
};

} // namespace

// Lays the report out row by row into the pages it is given, so that a preview can show the
// first pages while the rest is still to come; stops at the first limit passed.
class ReportBuilder
{
public:
    // Group levels are the distinct groupField values of group bands, in band order, so the first
    // listed is outermost. The summed page footer heights stay reserved at the bottom of every
    // page, and the title and headers of the first page are placed before any row.
    ReportBuilder(const ReportLayout& layout, const ReportData& data, const ReportLimits& limits, std::vector<ReportPage>& pages)
        : m_layout(layout), m_data(data), m_limits(limits), m_size(pageSizeOf(layout)), m_pages(pages)
    {
        for (const ReportBand& b : m_layout.bands) {
            if ((b.kind == ReportBand::Kind::GroupHeader || b.kind == ReportBand::Kind::GroupFooter) && !m_levels.contains(b.groupField))
                m_levels << b.groupField;
        }
        for (const ReportBand& b : m_layout.bands) {
            if (b.kind == ReportBand::Kind::PageFooter)
                m_footerHeight += b.height;
        }
        m_start.assign(size_t(m_levels.size()), 0);
        m_newPagePerRecord = std::any_of(m_layout.bands.cbegin(), m_layout.bands.cend(),
                                         [](const ReportBand& b) { return b.kind == ReportBand::Kind::Master && b.newPage; });
        startPage();
    }

    bool finished() const { return m_finished; }
    const QString& error() const { return m_error; }
    // Pages no later row changes any more (the last one is complete only when finished).
    int completePages() const { return m_finished ? int(m_pages.size()) : std::max(0, int(m_pages.size()) - 1); }

    // Lays out the next master row, or the end of the report after the last one; false when
    // there is nothing more to do.
    bool step()
    {
        // Once an error is set, no further step places anything.
        if (m_finished || !m_error.isEmpty())
            return false;
        const ReportTable& master = m_data.master;
        const int rows = int(master.rows.size());
        if (m_row >= rows) {
            finish();
            return false;
        }
        const QStringList& levels = m_levels;
        std::vector<int>& start = m_start;
        {
            const int r = m_row++;
            // changed is the outermost level whose value differs from the previous row;
            // levels.size() means no group changes. Example: levels REGION, CITY and rows (A, X)
            // then (A, Y): at row 1 changed is 1, so only the CITY footer and header are placed.
            int changed = int(levels.size());
            for (int l = 0; l < levels.size() && r > 0; ++l) {
                if (master.value(r, levels[l]) != master.value(r - 1, levels[l])) {
                    changed = l;
                    break;
                }
            }
            // The first row opens every group.
            if (r == 0)
                changed = 0;
            if (r > 0) {
                // Groups close innermost first, each over its own rows [start, r), read at the
                // previous row.
                for (int l = int(levels.size()) - 1; l >= changed; --l)
                    groupBands(ReportBand::Kind::GroupFooter, levels[l], Scope{&master, r - 1, start[size_t(l)], r, &master, r - 1, 0});
                // The record starts its page with the group headers that open it.
                if (m_newPagePerRecord && m_body) {
                    // m_body stops the first record of a page from leaving an empty page behind
                    // it.
                    finishPage();
                    startPage();
                }
            }
            for (int l = changed; l < levels.size(); ++l) {
                start[size_t(l)] = r;
                // The group's end is found ahead, so a header can already show SUM or COUNT of its
                // whole group. Example: group values A, A, B at r = 0 give end = 2.
                int end = r + 1;
                while (end < rows && sameGroup(levels, l, r, end))
                    ++end;
                groupBands(ReportBand::Kind::GroupHeader, levels[l], Scope{&master, r, r, end, &master, r, 0});
            }
            // The row joins the page's rows before its band is placed; place moves it to the next
            // page when the band breaks there.
            m_pageRows.push_back(r);
            for (const ReportBand& b : m_layout.bands) {
                if (b.kind == ReportBand::Kind::Master)
                    place(b, Scope{&master, r, 0, r + 1, &master, r, r + 1});
            }
            detailBands(r);
        }
        // false after a limit; step also sets nothing more once m_error is filled.
        return m_error.isEmpty();
    }

private:
    void finish()
    {
        const ReportTable& master = m_data.master;
        const int rows = int(master.rows.size());
        const QStringList& levels = m_levels;
        if (rows > 0) {
            // At the end, every group still open closes over its rows up to the last one.
            for (int l = int(levels.size()) - 1; l >= 0; --l)
                groupBands(ReportBand::Kind::GroupFooter, levels[l],
                           Scope{&master, rows - 1, m_start[size_t(l)], rows, &master, rows - 1, 0});
        }
        for (const ReportBand& b : m_layout.bands) {
            if (b.kind == ReportBand::Kind::Summary)
                place(b, Scope{&master, rows - 1, 0, rows, &master, rows - 1, 0});
        }
        finishPage();
        // A build stopped by a limit keeps its page tokens and never counts as finished.
        if (!m_error.isEmpty())
            return;
        const QString total = QString::number(m_pages.size());
        for (ReportPage& page : m_pages) {
            for (PlacedItem& item : page.items)
                item.text.replace(kPagesToken, total);
        }
        m_finished = true;
    }

    bool sameGroup(const QStringList& levels, int level, int a, int b) const
    {
        // Rows a and b share a group at a level only when every level up to it matches, so an
        // inner value repeated under a new outer value starts a new group.
        for (int l = 0; l <= level; ++l) {
            if (m_data.master.value(a, levels[l]) != m_data.master.value(b, levels[l]))
                return false;
        }
        return true;
    }

    void groupBands(ReportBand::Kind kind, const QString& field, const Scope& scope)
    {
        for (const ReportBand& b : m_layout.bands) {
            if (b.kind == kind && b.groupField == field)
                place(b, scope);
        }
    }

    void detailBands(int masterRow)
    {
        if (!m_data.detail)
            return;
        // Only data sets that some Detail band uses are fetched; each is asked for the rows that
        // belong to this master row.
        for (int n = 1; n <= 6; ++n) {
            bool used = false;
            for (const ReportBand& b : m_layout.bands)
                used = used || (b.kind == ReportBand::Kind::Detail && b.detail == n);
            if (!used)
                continue;
            const ReportTable rows = m_data.detail(n, masterRow);
            // Each detail row places every Detail band of its set in layout order; LINE counts
            // from 1 again in each set.
            for (int r = 0; r < int(rows.rows.size()); ++r) {
                for (const ReportBand& b : m_layout.bands) {
                    if (b.kind == ReportBand::Kind::Detail && b.detail == n)
                        place(b, Scope{&rows, r, 0, int(rows.rows.size()), &m_data.master, masterRow, r + 1});
                }
            }
        }
    }

    void startPage()
    {
        if (!m_error.isEmpty())
            return;
        // The check comes before the page is added: with a limit of 100, asking for a 101st page
        // sets the error and adds nothing, so later put calls do nothing.
        if (int(m_pages.size()) >= m_limits.pages) {
            m_error = QStringLiteral("Sestava by měla více než %1 stran. Zužte výběr záznamů nebo upravte sestavu.").arg(m_limits.pages);
            return;
        }
        m_pages.emplace_back();
        m_pageRows.clear();
        m_y = m_layout.marginTop;
        m_body = false;
        for (const ReportBand& b : m_layout.bands) {
            // The title goes only on the first page, above the page header, and its aggregates run
            // over all master rows.
            if (b.kind == ReportBand::Kind::Title && m_pages.size() == 1)
                put(b, Scope{&m_data.master, 0, 0, int(m_data.master.rows.size()), &m_data.master, 0, 0});
        }
        for (const ReportBand& b : m_layout.bands) {
            if (b.kind == ReportBand::Kind::PageHeader)
                put(b, Scope{&m_data.master, m_pageRows.empty() ? -1 : m_pageRows.front(), 0, 0, &m_data.master, -1, 0});
        }
    }

    void finishPage()
    {
        // Footers sit at a fixed height above the bottom margin, however far the body reached.
        m_y = m_size.height() - m_layout.marginBottom - m_footerHeight;
        Scope scope{&m_data.master, m_pageRows.empty() ? -1 : m_pageRows.back(), 0, 0, &m_data.master, -1, 0};
        for (const ReportBand& b : m_layout.bands) {
            if (b.kind == ReportBand::Kind::PageFooter) {
                // While a footer is placed, aggregates run over the master rows of this page,
                // which gives page totals.
                m_pageScope = &m_pageRows;
                put(b, scope);
                m_pageScope = nullptr;
            }
        }
    }

    void place(const ReportBand& band, const Scope& scope)
    {
        const double limit = m_size.height() - m_layout.marginBottom - m_footerHeight;
        // Nothing breaks while the page body is still empty, so a band taller than the page goes
        // on a fresh page instead of breaking again and again. The 1e-9 keeps a band that fits
        // exactly from breaking on rounding. Example: A4, bottom margin 10, footers 6: the limit
        // is 281, so a 6 mm band at 276 moves to a new page.
        if (m_body && m_y + band.height > limit + 1e-9) {
            // The row that moves to the next page is counted there.
            const bool carry = band.kind == ReportBand::Kind::Master && !m_pageRows.empty() && m_pageRows.back() == scope.row;
            if (carry)
                m_pageRows.pop_back();
            finishPage();
            startPage();
            if (carry)
                m_pageRows.push_back(scope.row);
        }
        put(band, scope);
        // From here on the page has body content, and the next band that does not fit breaks the
        // page.
        m_body = true;
    }

    // Places a band at the current height with no page check; title, page header and footer bands
    // come straight here.
    void put(const ReportBand& band, const Scope& scope)
    {
        if (!m_error.isEmpty())
            return;
        ReportPage& page = m_pages.back();
        // A whole band is checked before any of its items is placed, against both the page's count
        // and the report's total.
        if (qint64(page.items.size()) + band.items.size() > m_limits.itemsPerPage || m_items + band.items.size() > m_limits.items) {
            m_error =
                qint64(page.items.size()) + band.items.size() > m_limits.itemsPerPage
                    ? QStringLiteral("Strana sestavy by měla více než %1 položek. Upravte sestavu.").arg(m_limits.itemsPerPage)
                    : QStringLiteral("Sestava by měla více než %1 položek. Zužte výběr záznamů nebo upravte sestavu.").arg(m_limits.items);
            return;
        }
        // Every item of the band counts, including QR items that are skipped below.
        m_items += band.items.size();
        for (const ReportItem& item : band.items) {
            PlacedItem placed;
            // Items are measured from the page's top left in mm: the left margin plus the item's
            // x, the band's top plus its y.
            placed.rect = QRectF(m_layout.marginLeft + item.x, m_y + item.y, item.width, item.height);
            placed.align = item.align;
            placed.line = item.kind == ReportItem::Kind::Line;
            placed.font = fontOf(item);
            if (item.kind == ReportItem::Kind::Qr) {
                // No text, no code and no caption: a caption beside nothing would invite a payment
                // the document does not ask for.
                placed.qr = fieldValue(item, scope).toString().trimmed().toUtf8();
                if (placed.qr.isEmpty())
                    continue;
                // The QR item's caption is its format text.
                placed.text = item.format;
            } else if (!placed.line) {
                placed.text = textOf(item, scope);
            }
            page.items.push_back(std::move(placed));
        }
        // The band takes its full height even when items are skipped.
        m_y += band.height;
    }

    // One font for all placements of an item: copies share it.
    const QFont& fontOf(const ReportItem& item)
    {
        // Keyed by the item's address, so this relies on the layout's items staying where they are
        // for the builder's life.
        auto found = m_fonts.find(&item);
        if (found == m_fonts.end()) {
            QFont font(item.fontFamily);
            font.setPointSizeF(item.fontSize);
            font.setBold(item.bold);
            font.setItalic(item.italic);
            found = m_fonts.insert(&item, font);
        }
        return *found;
    }

    QString formatFor(const ReportItem& item, const DataField& field) const
    {
        // Order: the item's own format, then the data's format for the field's upper-case name,
        // then the default for the field.
        if (!item.format.isEmpty())
            return item.format;
        const auto own = m_data.formats.constFind(field.name.toUpper());
        return own != m_data.formats.constEnd() ? own.value() : UpravitFormatPolozek(field);
    }

    QString textOf(const ReportItem& item, const Scope& scope) const
    {
        switch (item.kind) {
        case ReportItem::Kind::Text: {
            QString text = item.content;
            // Text with no brace is returned unchanged.
            if (!text.contains(QLatin1Char('{')))
                return text;
            // At this point the current page is the last in the vector, so its size is its 1-based
            // number.
            text.replace(QLatin1String("{PAGE}"), QString::number(m_pages.size()));
            text.replace(QLatin1String("{PAGES}"), kPagesToken);
            text.replace(QLatin1String("{DATE}"), QDate::currentDate().toString(QStringLiteral("d.M.yyyy")));
            for (int p = int(m_data.parameters.size()) - 1; p >= 0; --p)
                text.replace(QStringLiteral("{P%1}").arg(p), m_data.parameters.at(p));
            return text;
        }
        case ReportItem::Kind::Parameter:
            // A content that is not a number reads as 0, so parameter 0; an index out of range
            // gives an empty string.
            return m_data.parameters.value(item.content.toInt());
        case ReportItem::Kind::Field: {
            const ReportTable* table = nullptr;
            int row = -1;
            const int f = locateField(item, scope, table, row);
            // An unknown column prints as "[NAME?]" on the page itself.
            if (f < 0)
                return QStringLiteral("[%1?]").arg(item.content);
            // A known column with no row to read, such as in a page header or an empty summary,
            // prints empty.
            if (row < 0 || row >= int(table->rows.size()))
                return {};
            return formatReportValue(table->rows[size_t(row)].value(f), table->fields.at(f), formatFor(item, table->fields.at(f)));
        }
        case ReportItem::Kind::Expression:
            return expression(item, scope);
        case ReportItem::Kind::Line:
        case ReportItem::Kind::Qr:
            break;
        }
        return {};
    }

    // The column of the band's data set, or of the master's when a detail has none of that name.
    static int locateField(const ReportItem& item, const Scope& scope, const ReportTable*& table, int& row)
    {
        // The band's own table first; when it lacks the column, the master's table at masterRow.
        table = scope.table;
        row = scope.row;
        int f = table ? table->fieldIndex(item.content) : -1;
        if (f < 0 && scope.master) {
            table = scope.master;
            row = scope.masterRow;
            f = table->fieldIndex(item.content);
        }
        return f;
    }

    // The raw value, unformatted, read the same way as a Field item; QR items use it.
    static QVariant fieldValue(const ReportItem& item, const Scope& scope)
    {
        const ReportTable* table = nullptr;
        int row = -1;
        const int f = locateField(item, scope, table, row);
        return f < 0 || row < 0 || row >= int(table->rows.size()) ? QVariant() : table->rows[size_t(row)].value(f);
    }

    QString expression(const ReportItem& item, const Scope& scope) const
    {
        // Example: " sum( Castka ) " gives function SUM and field CASTKA; a missing ")" leaves the
        // rest of the text as the field.
        const QString text = item.content.trimmed().toUpper();
        if (text == QLatin1String("LINE"))
            return QString::number(scope.line);
        const qsizetype open = text.indexOf(QLatin1Char('('));
        const QString function = (open < 0 ? text : text.left(open)).trimmed();
        QString field = open < 0 ? QString() : text.mid(open + 1);
        field = field.left(field.indexOf(QLatin1Char(')'))).trimmed();
        std::vector<int> rows;
        // Inside a page footer the rows are the page's master rows; elsewhere the scope's range.
        if (m_pageScope) {
            rows = *m_pageScope;
        } else {
            for (int r = scope.first; r < scope.end; ++r)
                rows.push_back(r);
        }
        // Aggregates read only the band's own table, with no fallback to the master.
        const ReportTable& table = *scope.table;
        const int f = field.isEmpty() ? -1 : table.fieldIndex(field);
        if (function == QLatin1String("COUNT")) {
            int count = 0;
            for (int r : rows)
                count += f < 0 || !table.rows[size_t(r)].value(f).isNull();
            return QString::number(count);
        }
        if (f < 0)
            return QStringLiteral("[%1?]").arg(item.content);
        const DataField& def = table.fields.at(f);
        // Two Decimals compare as doubles; other values by QVariant::compare, where values that
        // cannot be ordered count as not less.
        const auto less = [](const QVariant& a, const QVariant& b) {
            if (a.userType() == qMetaTypeId<Decimal>() && b.userType() == qMetaTypeId<Decimal>())
                return a.value<Decimal>().toDouble() < b.value<Decimal>().toDouble();
            return QVariant::compare(a, b) == QPartialOrdering::Less;
        };
        Decimal sum;
        int count = 0;
        QVariant best;
        for (int r : rows) {
            const QVariant v = table.rows[size_t(r)].value(f);
            if (v.isNull())
                continue;
            // Values that are not Decimal are taken as doubles rounded to 6 places before summing.
            const Decimal d = v.userType() == qMetaTypeId<Decimal>() ? v.value<Decimal>() : Decimal::fromDouble(v.toDouble(), 6);
            sum = sum + d;
            ++count;
            // MIN keeps the smaller value, any other function the larger, which serves MAX.
            if (!best.isValid() || (function == QLatin1String("MIN") ? less(v, best) : less(best, v)))
                best = v;
        }
        const QString format = formatFor(item, def);
        if (function == QLatin1String("SUM"))
            return formatReportValue(QVariant::fromValue(sum), def, format.isEmpty() ? QStringLiteral("# ### ### ##0.##") : format);
        if (function == QLatin1String("AVG"))
            return count ? formatReportValue(sum.toDouble() / count, def, format.isEmpty() ? QStringLiteral("# ### ### ##0.00") : format)
                         : QString();
        if (function == QLatin1String("MIN") || function == QLatin1String("MAX"))
            return formatReportValue(best, def, format);
        // An unknown function prints as "[text?]".
        return QStringLiteral("[%1?]").arg(item.content);
    }

    const ReportLayout& m_layout;
    const ReportData& m_data;
    // A copy of the limits; the layout and data are held by reference and must outlive the
    // builder.
    const ReportLimits m_limits;
    QSizeF m_size;
    // The document's own page vector, filled in place.
    std::vector<ReportPage>& m_pages;
    // The master rows placed on the current page, in order.
    std::vector<int> m_pageRows;
    // Points at m_pageRows only while a page footer is placed; null otherwise.
    const std::vector<int>* m_pageScope = nullptr;
    // The top of the next band in mm from the page's top edge.
    double m_y = 0;
    double m_footerHeight = 0;
    // True once the current page has a body band; reset by startPage.
    bool m_body = false;
    QStringList m_levels; // the group fields, outermost first
    std::vector<int> m_start; // the first row of each level's running group
    int m_row = 0; // the next master row
    bool m_newPagePerRecord = false; // each record after the first starts a page of its own
    qint64 m_items = 0;
    QHash<const ReportItem*, QFont> m_fonts;
    QString m_error;
    bool m_finished = false;
};

namespace {

QString cssFont(const QFont& font)
{
    // A CSS font shorthand, such as "italic bold 9pt 'Sans Serif'".
    return QStringLiteral("%1%2%3pt '%4'")
        .arg(font.italic() ? QStringLiteral("italic ") : QString(), font.bold() ? QStringLiteral("bold ") : QString(),
             QString::number(font.pointSizeF()), font.family().toHtmlEscaped());
}

QString mm(double v)
{
    // Rounded to tenths of a millimetre: 12.34 gives "12.3mm".
    return QString::number(std::round(v * 10) / 10) + QStringLiteral("mm");
}

constexpr double kCharMm = 2.54; // 10 characters an inch
// Six lines to the inch, about 4.23 mm a line.
constexpr double kLineMm = 25.4 / 6;

void pageRange(int count, int& from, int& to)
{
    // 1-based bounds; 0 or less means from the first page, and 0, less or past the end means to
    // the last. Example: 5 pages, 3 and 9 give pages 3 to 5.
    from = from <= 0 ? 1 : from;
    to = to <= 0 || to > count ? count : to;
}

} // namespace

// An estimate made before building, from the Master bands alone; an empty string means the layout
// and row count stay within the limits.
QString reportLimitError(const ReportLayout& layout, int masterRows, const ReportLimits& limits)
{
    qint64 rowItems = 0;
    double rowHeight = 0;
    for (const ReportBand& band : layout.bands) {
        if (band.items.size() > limits.itemsPerPage)
            return QStringLiteral("Pás „%1“ sestavy má %2 položek, na jednu stranu se jich vejde nejvýše %3. Upravte sestavu.")
                .arg(bandKindName(band.kind))
                .arg(band.items.size())
                .arg(limits.itemsPerPage);
        if (band.kind == ReportBand::Kind::Master) {
            rowItems += band.items.size();
            rowHeight += band.height;
        }
    }
    // Example: 10 items a row and 5000 rows make 50000 items against limits.items; qint64 keeps
    // the product from overflowing.
    if (rowItems * masterRows > limits.items)
        return QStringLiteral("Sestava by měla %1 položek pro %2 záznamů, nejvýše lze %3. Zužte výběr záznamů nebo upravte sestavu.")
            .arg(rowItems * masterRows)
            .arg(masterRows)
            .arg(limits.items);
    const QSizeF size = pageSizeOf(layout);
    const double usable = size.height() - layout.marginTop - layout.marginBottom;
    // Master heights only, with no headers or footers. Example: A4 with 10 mm margins leaves 277
    // mm, so 6 mm rows × 10000 rows ≈ 217 pages.
    if (usable > 0 && rowHeight * masterRows / usable > limits.pages)
        return QStringLiteral("Sestava by měla přes %1 stran pro %2 záznamů. Zužte výběr záznamů nebo upravte sestavu.")
            .arg(limits.pages)
            .arg(masterRows);
    return {};
}

// Heap state behind a unique_ptr, so the addresses the builder holds (layout, items, data, pages)
// stay put for the build's life.
struct ReportBuild::State
{
    ReportLayout layout;
    std::shared_ptr<const ReportData> data;
    ReportDocument document;
    std::unique_ptr<ReportBuilder> builder;
};

ReportBuild::ReportBuild(const ReportLayout& source, std::shared_ptr<const ReportData> data, const QList<ListColumn>& fallbackColumns,
                         const ReportLimits& limits)
    : d(std::make_unique<State>())
{
    // A layout with no bands prints as the generic list of the fallback columns, under the
    // layout's title.
    d->layout = source.bands.isEmpty() ? genericListLayout(source.title, fallbackColumns) : source;
    d->data = std::move(data);
    d->document.m_title = d->layout.title;
    d->document.m_landscape = d->layout.landscape;
    d->document.m_pageSize = pageSizeOf(d->layout);
    d->builder = std::make_unique<ReportBuilder>(d->layout, *d->data, limits, d->document.m_pages);
}

ReportBuild::~ReportBuild() = default;

bool ReportBuild::buildTo(int pages)
{
    // Steps until the build is finished, the target count of complete pages is reached, or step
    // returns false. Example: buildTo(1) stops once a second page has started, since only then is
    // the first complete.
    while (!d->builder->finished() && d->builder->completePages() < pages && d->builder->step()) {}
    return d->builder->error().isEmpty();
}

bool ReportBuild::finished() const
{
    return d->builder->finished();
}

int ReportBuild::completePages() const
{
    return d->builder->completePages();
}

QString ReportBuild::error() const
{
    return d->builder->error();
}

const ReportDocument& ReportBuild::document() const
{
    return d->document;
}

ReportDocument ReportBuild::takeDocument()
{
    // Moves the pages out; the build's own document is left moved-from.
    return std::move(d->document);
}

ReportDocument ReportDocument::build(const ReportLayout& source, const ReportData& data, const QList<ListColumn>& fallbackColumns,
                                     QString* error)
{
    // The caller's data, not a copy of it: the build ends before this returns.
    ReportBuild build(source, std::shared_ptr<const ReportData>(std::shared_ptr<const ReportData>(), &data), fallbackColumns);
    // int's maximum as the target means run to the end or to the first limit.
    build.buildTo(std::numeric_limits<int>::max());
    if (error)
        *error = build.error();
    return build.takeDocument();
}

namespace {

// The square a QR code takes in its item's box (the caption's line below it), quiet zone included.
QRectF qrSquare(const PlacedItem& item, const QRectF& box, double captionHeight)
{
    // The side is the box width or its height less the caption line, whichever is smaller.
    // Example: a 40 × 30 box with a 4-unit caption gives a 26-unit square, moved 7 units right
    // when centred.
    const double side = std::max(0.0, std::min(box.width(), box.height() - (item.text.isEmpty() ? 0 : captionHeight)));
    const double x = item.align & Qt::AlignRight     ? box.right() - side
                     : item.align & Qt::AlignHCenter ? box.left() + (box.width() - side) / 2
                                                     : box.left();
    return QRectF(x, box.top(), side, side);
}

// Four modules of quiet zone on every side, as readers expect.
constexpr int kQuietModules = 4;

void paintQr(QPainter& painter, const PlacedItem& item, const QRectF& box)
{
    // Metrics from the painter's device, so the caption height is in the same dots as the box.
    const QFontMetricsF metrics(item.font, painter.device());
    const QRectF square = qrSquare(item, box, metrics.height());
    const QrMatrix code = encodeQr(item.qr);
    if (code.isNull() || square.width() <= 0)
        return;
    // Example: a 21-module code plus 8 quiet modules in a 29 mm square gives 1 mm modules.
    const double module = square.width() / (code.size + 2 * kQuietModules);
    painter.save();
    // Antialiasing off so module edges stay sharp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(square, Qt::white);
    for (int y = 0; y < code.size; ++y) {
        for (int x = 0; x < code.size;) {
            if (!code.at(x, y)) {
                ++x;
                continue;
            }
            // A run of dark modules as one rectangle: no hairline seams between neighbours.
            int end = x;
            while (end < code.size && code.at(end, y))
                ++end;
            painter.fillRect(QRectF(square.left() + (kQuietModules + x) * module, square.top() + (kQuietModules + y) * module,
                                    (end - x) * module, module),
                             Qt::black);
            x = end;
        }
    }
    painter.restore();
    if (!item.text.isEmpty()) {
        painter.setFont(item.font);
        painter.setPen(Qt::black);
        // The caption spans the square's width, at least 1, so elidedText always has room to
        // measure.
        const QRectF caption(square.left(), square.bottom(), std::max(square.width(), 1.0), metrics.height());
        painter.drawText(caption, int(Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine),
                         metrics.elidedText(item.text, Qt::ElideRight, caption.width() + 1));
    }
}

// The code as an SVG of its dark modules, its caption below, for the page sent by mail.
QString qrHtml(const PlacedItem& item)
{
    // Line height in screen pixels converted to mm at 96 pixels an inch.
    const double captionHeight = QFontMetricsF(item.font).height() * 25.4 / 96;
    const QRectF square = qrSquare(item, item.rect, captionHeight);
    const QrMatrix code = encodeQr(item.qr);
    if (code.isNull() || square.width() <= 0)
        return {};
    const int side = code.size + 2 * kQuietModules;
    QString path;
    for (int y = 0; y < code.size; ++y) {
        for (int x = 0; x < code.size; ++x) {
            if (code.at(x, y))
                path += QStringLiteral("M%1 %2h1v1h-1z").arg(x + kQuietModules).arg(y + kQuietModules);
        }
    }
    QString html = QStringLiteral("<svg style=\"position:absolute;left:%1;top:%2;width:%3;height:%3\" viewBox=\"0 0 %4 %4\" "
                                  "shape-rendering=\"crispEdges\"><rect width=\"%4\" height=\"%4\" fill=\"#fff\"/>"
                                  "<path d=\"%5\" fill=\"#000\"/></svg>\n")
                       .arg(mm(square.left()), mm(square.top()), mm(square.width()))
                       .arg(side)
                       .arg(path);
    if (!item.text.isEmpty())
        html += QStringLiteral("<div class=\"i c\" style=\"left:%1;top:%2;width:%3;font:%4\">%5</div>\n")
                    .arg(mm(square.left()), mm(square.bottom()), mm(square.width()), cssFont(item.font).toHtmlEscaped(),
                         item.text.toHtmlEscaped());
    return html;
}

} // namespace

// Converts each item's mm rectangle to device units with dotsPerMm; the caller sets the painter's
// origin at the page's top left.
void ReportDocument::paintPage(QPainter& painter, int page, double dotsPerMm) const
{
    if (page < 0 || page >= pageCount())
        return;
    painter.save();
    for (const PlacedItem& item : m_pages[size_t(page)].items) {
        const QRectF r(item.rect.x() * dotsPerMm, item.rect.y() * dotsPerMm, item.rect.width() * dotsPerMm, item.rect.height() * dotsPerMm);
        if (item.line) {
            // At least one device pixel, otherwise 0.2 mm.
            painter.setPen(QPen(Qt::black, std::max(1.0, 0.2 * dotsPerMm)));
            // A line is the top edge of its box; the height plays no part.
            painter.drawLine(r.topLeft(), r.topRight());
            continue;
        }
        if (!item.qr.isEmpty()) {
            paintQr(painter, item, r);
            continue;
        }
        painter.setFont(item.font);
        painter.setPen(Qt::black);
        const QFontMetricsF metrics(item.font, painter.device());
        // The page count is known only once the whole report is built.
        const QString shown = item.text.contains(kPagesToken) ? QString(item.text).replace(kPagesToken, QStringLiteral("…")) : item.text;
        // One unit of slack so rounding does not elide text that just fits.
        const QString text = metrics.elidedText(shown, Qt::ElideRight, r.width() + 1);
        painter.drawText(r, int(item.align) | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
    painter.restore();
}

bool ReportDocument::print(QPrinter& printer, int from, int to, int copies, QString* error) const
{
    // Full page, so the painter's origin is the paper's corner; the layout's margins already place
    // the items.
    printer.setFullPage(true);
    printer.setPageSize(m_pageSize.width() > 280 || m_pageSize.height() > 400     ? QPageSize(QPageSize::A3)
                        : std::min(m_pageSize.width(), m_pageSize.height()) < 150 ? QPageSize(QPageSize::A5)
                                                                                  : QPageSize(QPageSize::A4));
    printer.setPageOrientation(m_landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setDocName(m_title);
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = QStringLiteral("Tiskárnu „%1“ nelze otevřít.")
                         .arg(printer.printerName().isEmpty() ? printer.outputFileName() : printer.printerName());
        return false;
    }
    pageRange(pageCount(), from, to);
    // Printer dots per inch over 25.4: 1200 dpi gives about 47.2 dots per mm.
    const double dotsPerMm = printer.resolution() / 25.4;
    bool first = true;
    // Copies below 1 print once; every page but the first begins with newPage.
    for (int c = 0; c < std::max(1, copies); ++c) {
        for (int p = from; p <= to; ++p) {
            if (!first)
                printer.newPage();
            first = false;
            paintPage(painter, p - 1, dotsPerMm);
        }
    }
    return painter.end();
}

bool ReportDocument::writePdf(const QString& path, QString* error) const
{
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setTitle(m_title);
    writer.setCreator(QStringLiteral("Kvoro"));
    // The page as laid out, already turned for landscape.
    writer.setPageLayout(
        QPageLayout(QPageSize(m_pageSize, QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error)
            *error = QStringLiteral("Soubor „%1“ nelze zapsat.").arg(path);
        return false;
    }
    for (int p = 0; p < pageCount(); ++p) {
        if (p > 0)
            writer.newPage();
        // 300 dots an inch, about 11.8 dots per mm.
        paintPage(painter, p, 300 / 25.4);
    }
    return painter.end();
}

// One page as absolutely placed boxes in mm; a page outside the document gives an empty page box.
QString ReportDocument::htmlPage(int page, const QString& charset) const
{
    QString html = QStringLiteral("<!DOCTYPE html>\n<html lang=\"cs\">\n<head>\n");
    if (!charset.isEmpty())
        html += QStringLiteral("<meta http-equiv=\"Content-Type\" "
                               "content=\"text/html; charset=%1\" />\n")
                    .arg(charset);
    html += QStringLiteral("<title>%1</"
                           "title>\n<style>\n.page{position:relative;width:%2;height:"
                           "%3;background:#fff}\n"
                           ".i{position:absolute;overflow:hidden;white-space:nowrap}"
                           "\n.r{text-align:right}\n.c{text-align:center}\n"
                           ".l{position:absolute;border-top:1px solid "
                           "#000}\n</style>\n</head>\n<body>\n<div class=\"page\">\n")
                .arg(m_title.toHtmlEscaped(), mm(m_pageSize.width()), mm(m_pageSize.height()));
    if (page >= 0 && page < pageCount()) {
        for (const PlacedItem& item : m_pages[size_t(page)].items) {
            const QString box = QStringLiteral("left:%1;top:%2;width:%3").arg(mm(item.rect.x()), mm(item.rect.y()), mm(item.rect.width()));
            if (item.line) {
                html += QStringLiteral("<div class=\"l\" style=\"%1\"></div>\n").arg(box);
                continue;
            }
            if (!item.qr.isEmpty()) {
                html += qrHtml(item);
                continue;
            }
            // Right and centre alignment map to CSS classes; anything else stays left.
            const QString cls = item.align & Qt::AlignRight     ? QStringLiteral("i r")
                                : item.align & Qt::AlignHCenter ? QStringLiteral("i c")
                                                                : QStringLiteral("i");
            html += QStringLiteral("<div class=\"%1\" style=\"%2;height:%3;font:%4\">%5</div>\n")
                        .arg(cls, box, mm(item.rect.height()), cssFont(item.font).toHtmlEscaped(), item.text.toHtmlEscaped());
        }
    }
    html += QStringLiteral("</div>\n</body>\n</html>\n");
    return html;
}

bool ReportDocument::writeHtmlPage(const QString& path, int page, QString* error) const
{
    QFile file(path);
    // Written as UTF-8; a failure to open, write or flush reports the file's error text.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(htmlPage(page).toUtf8()) >= 0 && file.flush())
        return true;
    if (error)
        *error = QStringLiteral("Soubor „%1“ nelze zapsat: %2").arg(path, file.errorString());
    return false;
}

QString ReportDocument::plainText() const
{
    // Ten characters an inch across: an A4 portrait page gives 82 columns.
    const int columns = int(m_pageSize.width() / kCharMm);
    QStringList pages;
    for (const ReportPage& page : m_pages) {
        QStringList lines;
        // Texts first; a rule only where no text stands, so that it never runs into
        // one.
        for (const bool rules : {false, true}) {
            for (const PlacedItem& item : page.items) {
                // A code cannot be typed out, and its caption alone would point at nothing.
                if (item.line != rules || !item.qr.isEmpty())
                    continue;
                const int line = int(std::floor((item.rect.y() + item.rect.height() / 2) / kLineMm));
                // Example: x 25.4 mm gives column 10.
                const int col = std::clamp(int(std::lround(item.rect.x() / kCharMm)), 0, columns);
                // The last column is the one the item's right edge reaches, so
                // neighbours keep a blank.
                const int width = std::max(1, std::min(int(std::floor(item.rect.right() / kCharMm)), columns) - col);
                while (lines.size() <= line)
                    lines << QString();
                QString& target = lines[line];
                // In the second pass a rule is skipped on any line that already holds text.
                if (rules && !target.trimmed().isEmpty())
                    continue;
                QString text = item.line ? QString(width, QLatin1Char('-')) : toPlainAscii(item.text).left(width);
                if (item.align & Qt::AlignRight)
                    text = text.rightJustified(width);
                else if (item.align & Qt::AlignHCenter)
                    text = QString((width - text.size()) / 2, QLatin1Char(' ')) + text;
                // The line is padded with spaces and then overwritten, so a later item covers an
                // earlier one where they overlap.
                if (target.size() < col + text.size())
                    target = target.leftJustified(col + text.size());
                target.replace(col, text.size(), text);
            }
        }
        for (QString& l : lines) {
            while (l.endsWith(QLatin1Char(' ')))
                l.chop(1);
        }
        pages << lines.join(QLatin1Char('\n'));
    }
    // Pages end with a form feed; printPlainText splits on it.
    return pages.join(QStringLiteral("\n\f"));
}

bool ReportDocument::printPlainText(QPrinter& printer, int from, int to, int copies, QString* error) const
{
    printer.setFullPage(true);
    printer.setPageOrientation(m_landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = QStringLiteral("Tiskárnu „%1“ nelze otevřít.").arg(printer.printerName());
        return false;
    }
    // Page numbers here count plain-text pages, one for each laid-out page.
    const QStringList pages = plainText().split(QLatin1Char('\f'));
    pageRange(int(pages.size()), from, to);
    QFont font(QStringLiteral("Monospace"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(10);
    painter.setFont(font);
    const double dotsPerMm = printer.resolution() / 25.4;
    bool first = true;
    for (int c = 0; c < std::max(1, copies); ++c) {
        for (int p = from; p <= to; ++p) {
            if (!first)
                printer.newPage();
            first = false;
            const QStringList lines = pages.at(p - 1).split(QLatin1Char('\n'));
            for (int l = 0; l < lines.size(); ++l)
                painter.drawText(QPointF(0, (l + 1) * kLineMm * dotsPerMm), lines.at(l));
        }
    }
    return painter.end();
}

} // namespace kvoro
