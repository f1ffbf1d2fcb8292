#pragma once

#include "framework/db/TMyIBDataSet.h"
#include "framework/report/ReportLayout.h"

#include <QFont>
#include <QRectF>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace kvoro {

// The rows a report prints, copied out of a dataset so that printing never
// moves a list.
struct ReportTable
{
    QList<DataField> fields;
    std::vector<QVariantList> rows;

    int fieldIndex(const QString& name) const;
    QVariant value(int row, const QString& name) const;
    // Every row of the dataset (the rest is fetched first); the dataset's cursor
    // stays.
    static ReportTable fromDataSet(TMyIBDataSet& dataset);
};

struct ReportData
{
    ReportTable master;
    // The rows of detail n (1–6) for one master row; empty when not linked.
    std::function<ReportTable(int detail, int masterRow)> detail;
    QStringList parameters;
    // Fields whose display format is fixed by the caller (column name → format).
    QHash<QString, QString> formats;
};

// One text, line or QR code placed on a page, in millimetres from the page's top left.
struct PlacedItem
{
    QRectF rect;
    QString text; // a QR code's caption
    QFont font;
    Qt::Alignment align = Qt::AlignLeft;
    bool line = false;
    QByteArray qr; // the text a QR code carries; empty for texts and lines
};

struct ReportPage
{
    std::vector<PlacedItem> items;
};

// What one report may grow to. A layout or a document beyond it is refused with a
// Czech message rather than built: no layout file can exhaust the memory.
struct ReportLimits
{
    int pages = 5000;
    int itemsPerPage = 5000;
    qint64 items = 1000000;
};

// Why the layout over `masterRows` rows cannot be built within the limits, told
// before anything is laid out; empty when nothing speaks against it.
QString reportLimitError(const ReportLayout& layout, int masterRows, const ReportLimits& limits = {});

class ReportBuild;

// A laid-out report: its pages, ready for the printer, a PDF, an HTML page or
// plain text.
class ReportDocument
{
public:
    // Lays the rows out; a layout without bands prints as the generic list of
    // `fallbackColumns`. Stops at the first limit passed, with the reason in
    // `error`, and returns the pages built until then.
    static ReportDocument build(const ReportLayout& layout, const ReportData& data, const QList<ListColumn>& fallbackColumns = {},
                                QString* error = nullptr);

    const std::vector<ReportPage>& pages() const { return m_pages; }
    int pageCount() const { return int(m_pages.size()); }
    QSizeF pageSizeMm() const { return m_pageSize; }
    bool landscape() const { return m_landscape; }
    QString title() const { return m_title; }

    // Paints one page scaled to the painter's device (dots per millimetre).
    void paintPage(QPainter& painter, int page, double dotsPerMm) const;
    // Prints pages `from`–`to` (1-based, 0 = all) `copies` times; false with the
    // reason.
    bool print(QPrinter& printer, int from = 0, int to = 0, int copies = 1, QString* error = nullptr) const;
    bool writePdf(const QString& path, QString* error = nullptr) const;
    // One page as a complete HTML document; the charset is declared unless empty.
    QString htmlPage(int page, const QString& charset = QStringLiteral("utf-8")) const;
    bool writeHtmlPage(const QString& path, int page, QString* error = nullptr) const;
    // The report as fixed-pitch text in plain ASCII (10 characters an inch, 6
    // lines an inch), pages separated by form feeds: for printers driven as text.
    QString plainText() const;
    // The plain text printed in a fixed-pitch font.
    bool printPlainText(QPrinter& printer, int from = 0, int to = 0, int copies = 1, QString* error = nullptr) const;

private:
    friend class ReportBuild;

    std::vector<ReportPage> m_pages;
    QSizeF m_pageSize{210, 297};
    bool m_landscape = false;
    QString m_title;
};

// A report laid out page by page on demand: a preview shows the first page at
// once and can stop before the rest is built.
class ReportBuild
{
public:
    ReportBuild(const ReportLayout& layout, std::shared_ptr<const ReportData> data, const QList<ListColumn>& fallbackColumns = {},
                const ReportLimits& limits = {});
    ~ReportBuild();
    Q_DISABLE_COPY_MOVE(ReportBuild)

    // Lays rows out until `pages` pages are complete or the whole report is;
    // false when a limit stopped it (error()).
    bool buildTo(int pages);
    bool finished() const;
    // Pages that no further row changes; all of them once finished.
    int completePages() const;
    QString error() const;
    // The pages so far; "{PAGES}" is known only once finished.
    const ReportDocument& document() const;
    ReportDocument takeDocument();

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace kvoro
