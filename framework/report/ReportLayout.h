#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kvoro {

// One printed element of a band. Positions and sizes are millimetres from the
// band's top left.
struct ReportItem
{
    enum class Kind { Text, Field, Parameter, Expression, Line, Qr };
    Kind kind = Kind::Text;
    double x = 0, y = 0, width = 30, height = 5;
    // Text: the text itself ({PAGE}, {PAGES}, {DATE} and {P<n>} are replaced when
    // printed); Field: the column name; Parameter: the parameter's index;
    // Expression: SUM(F), COUNT, COUNT(F), AVG(F), MIN(F), MAX(F) or LINE; Qr: the column
    // whose text the code carries (an empty value prints neither code nor caption).
    QString content;
    QString fontFamily = QStringLiteral("Sans Serif");
    double fontSize = 9;
    bool bold = false;
    bool italic = false;
    Qt::Alignment align = Qt::AlignLeft;
    QString format; // display format; empty: the default format of the field's type. Qr: the
        // caption printed under the code
};

struct ReportBand
{
    enum class Kind { Title, PageHeader, GroupHeader, Master, Detail, GroupFooter, Summary, PageFooter };
    Kind kind = Kind::Master;
    double height = 6;
    int detail = 1; // Detail: which of the six detail data sets (1–6)
    QString groupField; // GroupHeader/GroupFooter: the column whose change starts
        // a group
    QList<ReportItem> items;
    // Master: every record after the first starts a new page (one document a page).
    bool newPage = false;
};

struct ReportLayout
{
    QString title;
    QString pageSize = QStringLiteral("A4");
    bool landscape = false;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    QList<ReportBand> bands;
};

// Reading and writing the line-based layout files (".pts"). A malformed line
// gives a Czech message naming it; nothing is guessed.
std::optional<ReportLayout> parseReportLayout(const QString& text, QString* error);
QString writeReportLayout(const ReportLayout& layout);
// Files are UTF-8; older files in Windows-1250 are read too.
QString decodeLayoutFile(const QByteArray& bytes);
// The file's layout, or an error telling which file and which line is wrong.
std::optional<ReportLayout> loadReportLayout(const QString& path, QString* error);
bool saveReportLayout(const QString& path, const ReportLayout& layout, QString* error);

QString bandKindName(ReportBand::Kind kind);
QString itemKindName(ReportItem::Kind kind);

// A column the generic list prints: the grid's visible columns in their order.
struct ListColumn
{
    QString field;
    QString caption;
    int width = 100; // pixels on screen, scaled to the page
    bool numeric = false;
};
// The layout that prints any list before it has its own: title, column captions
// on every page, one line per row, the row count and page numbers. Wide lists
// turn the page to landscape.
ReportLayout genericListLayout(const QString& title, const QList<ListColumn>& columns);

} // namespace kvoro
