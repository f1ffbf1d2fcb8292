/*
 * Shows labelled values as a bar chart and lets the user save, copy or print it. Each setter goes
 * through showBars, which rebuilds the series and both axes from scratch and keeps the inputs for
 * the bars() and reference() getters. The three actions made in the constructor are shared by the
 * widget and its pop-up menu. Printing asks one process-wide printer chooser, which
 * setPrinterChooser replaces for every view at once.
 */
#include "costs/BarChartView.h"

#include "framework/core/DialogService.h"

#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStackedBarSeries>
#include <QSvgGenerator>
#include <QValueAxis>

namespace kvoro {

namespace {

// A function-local static, so a single chooser serves all views and is built on first use. The
// default opens a modal print dialog and returns true only when it is accepted.
std::function<bool(QPrinter&, QWidget*)>& printerChooser()
{
    static std::function<bool(QPrinter&, QWidget*)> chooser = [](QPrinter& printer, QWidget* parent) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    return chooser;
}

} // namespace

// setChart hands the new chart to the view. The title also becomes the accessible name. The
// actions are added to the widget as well as to the pop-up menu, so they are reachable from the
// widget itself.
BarChartView::BarChartView(const QString& title, QWidget* parent) : QChartView(parent)
{
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
    setAccessibleName(title);
    // The object names give each action a fixed handle to be found by, independent of its Czech
    // caption.
    m_save = new QAction(QStringLiteral("Uložit do souboru"), this);
    m_save->setObjectName(QStringLiteral("ActionUlozitGraf"));
    m_copy = new QAction(QStringLiteral("Kopírovat do schránky"), this);
    m_copy->setObjectName(QStringLiteral("ActionKopirovatGraf"));
    m_print = new QAction(QStringLiteral("Tisk"), this);
    m_print->setObjectName(QStringLiteral("ActionTiskGrafu"));
    connect(m_save, &QAction::triggered, this, &BarChartView::saveToFile);
    connect(m_copy, &QAction::triggered, this, &BarChartView::copyToClipboard);
    connect(m_print, &QAction::triggered, this, &BarChartView::print);
    addActions({m_save, m_copy, m_print});
}

QString BarChartView::title() const
{
    return chart()->title();
}

void BarChartView::setBars(const QList<QPair<QString, double>>& bars)
{
    showBars(bars, false);
}

void BarChartView::setSignedBars(const QList<QPair<QString, double>>& bars)
{
    showBars(bars, true);
}

void BarChartView::setBarsAgainst(const QList<QPair<QString, double>>& bars, const QList<double>& reference)
{
    showBars(bars, false, reference);
}

// The inputs are stored first, so bars() and reference() return the last call's data. All series
// and axes are removed before rebuilding, or repeated calls would pile up axes. Example, signed
// {("A",5),("B",-3)}: gains get {5,0} and losses {0,-3}; top 5 and bottom -3 give an axis from
// -3.15 to 5.25. With no bars the axis is 0 to 1.
void BarChartView::showBars(const QList<QPair<QString, double>>& bars, bool signedBars, const QList<double>& reference)
{
    m_bars = bars;
    m_reference = reference;
    QChart* c = chart();
    c->removeAllSeries();
    for (QAbstractAxis* axis : c->axes())
        c->removeAxis(axis);
    // Signed bars are two stacked sets, one of them zero at each label, so each bar has the
    // colour of its sign.
    auto* gains = new QBarSet(QString());
    // In plain mode the single set takes the red the analyses use. In plain mode a negative value
    // also goes into gains unchanged, and bottom follows it.
    gains->setColor(signedBars ? QColor(0, 140, 60) : QColor(Qt::red));
    gains->setBorderColor(signedBars ? QColor(0, 90, 40) : QColor(Qt::darkRed));
    auto* losses = new QBarSet(QString());
    losses->setColor(Qt::red);
    losses->setBorderColor(Qt::darkRed);
    QStringList labels;
    double top = 0;
    double bottom = 0;
    for (const auto& [label, value] : bars) {
        const bool loss = signedBars && value < 0;
        *gains << (loss ? 0.0 : value);
        *losses << (loss ? value : 0.0);
        labels << label;
        top = std::max(top, value);
        bottom = std::min(bottom, value);
    }
    QAbstractBarSeries* series = nullptr;
    if (signedBars) {
        auto* stacked = new QStackedBarSeries;
        stacked->append(gains);
        stacked->append(losses);
        series = stacked;
    } else {
        auto* plain = new QBarSeries;
        plain->append(gains);
        // The losses set is never appended in plain mode, so no series owns it and it is deleted
        // here.
        delete losses;
        if (!reference.isEmpty()) {
            auto* against = new QBarSet(QString());
            against->setColor(Qt::lightGray);
            against->setBorderColor(Qt::gray);
            // Reference values can only raise the top of the axis, never lower the bottom. Their
            // count is not checked against the labels.
            for (double value : reference) {
                *against << value;
                top = std::max(top, value);
            }
            plain->append(against);
        }
        series = plain;
    }
    c->addSeries(series);
    auto* categories = new QBarCategoryAxis;
    categories->append(labels);
    categories->setLabelsAngle(-90);
    c->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    auto* values = new QValueAxis;
    // 5% headroom past the extreme bar. The axis always contains zero, because top and bottom
    // start at 0.
    values->setRange(bottom < 0 ? bottom * 1.05 : 0, top > 0 ? top * 1.05 : 1);
    c->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
}

void BarChartView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addActions({m_save, m_copy, m_print});
    menu.exec(event->globalPos());
}

// grab(), chart() and sceneRect() are reached through a non-const pointer. Any name not ending in
// ".png" (case-insensitive) is written as SVG. PNG is the widget's on-screen pixels; SVG renders
// the chart scene into the view's rectangle. The result is the save or painter.end outcome.
bool BarChartView::writeFile(const QString& path) const
{
    auto* self = const_cast<BarChartView*>(this);
    if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return self->grab().save(path, "PNG");
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(size());
    svg.setViewBox(rect());
    svg.setTitle(title());
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    self->chart()->scene()->render(&painter, rect(), self->sceneRect().toRect());
    return painter.end();
}

// An empty path means the dialog was cancelled. A failed write is reported with the path, and no
// confirmation follows.
void BarChartView::saveToFile()
{
    // The file is chosen, so nothing is overwritten unasked.
    const QString path = DialogService::instance().saveFileName(QStringLiteral("Uložit graf"), QStringLiteral("Graf.svg"),
                                                                QStringLiteral("Obrázek SVG (*.svg);;Obrázek PNG (*.png)"));
    if (path.isEmpty())
        return;
    if (!writeFile(path)) {
        Chyba(QStringLiteral("Graf nelze uložit do souboru \"") + path + QLatin1Char('"'));
        return;
    }
    DialogService::instance().information(QStringLiteral("Graf byl uložen do souboru \"") + path + QLatin1Char('"'));
}

// The clipboard image is the on-screen widget at its current size.
void BarChartView::copyToClipboard()
{
    QApplication::clipboard()->setPixmap(grab());
    DialogService::instance().information(QStringLiteral("Graf byl uložen do schránky"));
}

// The chart takes the full printable width, and its height keeps the view's proportions. Example:
// a view of 800×400 on a page 3000 pixels wide is drawn 3000×1500. max(1, width()) keeps a
// zero-width view from dividing by zero.
void BarChartView::render(QPrinter& printer)
{
    QPainter painter(&printer);
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    QChartView::render(&painter, QRectF(0, 0, page.width(), page.width() * height() / std::max(1, width())));
}

// High resolution, landscape, named after the title. If the chooser returns false, nothing is
// printed.
void BarChartView::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(title());
    if (!printerChooser()(printer, this))
        return;
    render(printer);
}

// Process-wide: it replaces the chooser for every view, including views already created.
void BarChartView::setPrinterChooser(std::function<bool(QPrinter& printer, QWidget* parent)> chooser)
{
    printerChooser() = std::move(chooser);
}

} // namespace kvoro
