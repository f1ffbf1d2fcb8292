/*
 * A read-only list over a date period, with optional bar-chart pages and an optional period
 * dialog. The period starts as the current year up to today. setPeriod stores it and rewrites the
 * caption, OpenData copies it into whichever period parameters the select declares, and reread
 * reopens the rows in place. After each open, afterOpen marks the charts stale and draws them, but
 * only while a chart page is on screen. The window owns the period dialog handed to it: "Zvolit
 * období" shows it again, and closing or destroying the window frees it.
 */
#include "costs/PeriodListForm.h"

#include "costs/BarChartView.h"
#include "costs/CostColumns.h"
#include "costs/CostPeriods.h"
#include "framework/core/Messages.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/routines/Lookups.h"

#include <QAction>
#include <QCloseEvent>
#include <QTabWidget>
#include <QToolBar>

namespace kvoro {

PeriodListForm::PeriodListForm(const QString& captionPrefix, const QString& dateFormat, QWidget* parent)
    : TSabCiselnik(parent), m_prefix(captionPrefix), m_format(dateFormat)
{
    // No generic filter: the period is the only restriction.
    MaFiltr = false;
    ZpravaAktualizace = STATISTIKA_CHANGE;
    const QDate today = QDate::currentDate();
    m_from = QDate(today.year(), 1, 1);
    m_to = today;
    // Insert, edit, delete and the two filter actions are hidden.
    for (ListAction which :
         {ListAction::Insert, ListAction::Edit, ListAction::Delete, ListAction::VsechnyZaznamy, ListAction::NastavitFiltr})
        action(which)->setVisible(false);
    m_zvolit = new QAction(QStringLiteral("Zvolit období"), this);
    m_zvolit->setObjectName(QStringLiteral("ActionZvolitObdobi"));
    m_zvolit->setVisible(false);
    // When the toolbar has no actions yet, value(0) gives null and the action is appended instead.
    ToolBar1()->insertAction(ToolBar1()->actions().value(0), m_zvolit);
    if (QWidget* button = ToolBar1()->widgetForAction(m_zvolit))
        button->setObjectName(QStringLiteral("BtnZvolitObdobi"));
    connect(m_zvolit, &QAction::triggered, this, [this] {
        // m_dialog is a QPointer, so a dialog already deleted elsewhere is skipped.
        if (m_dialog) {
            m_dialog->show();
            m_dialog->raise();
            m_dialog->activateWindow();
        }
    });
}

PeriodListForm::~PeriodListForm()
{
    // Null once the dialog is gone; deleting null does nothing.
    delete m_dialog;
}

void PeriodListForm::setCaptionPrefix(const QString& prefix)
{
    m_prefix = prefix;
    setPeriod(m_from, m_to);
}

void PeriodListForm::setPeriod(const QDate& from, const QDate& to)
{
    m_from = from;
    m_to = to;
    // The open-windows bar follows the window title.
    setWindowTitle(m_format.isEmpty() ? m_prefix : m_prefix + spanText(from, to, m_format));
}

void PeriodListForm::setPeriodDialog(QWidget* dialog)
{
    m_dialog = dialog;
    // "Zvolit období" appears only while there is a dialog to show.
    m_zvolit->setVisible(dialog != nullptr);
}

void PeriodListForm::OpenData()
{
    // The selects name the period as they were written: either pair, in any letter case.
    TMyIBDataSet* data = IBData();
    // The keys are copied first, so setting parameters does not disturb the loop.
    const QStringList names = data->params().keys();
    for (const QString& name : names) {
        const QString upper = name.toUpper();
        if (upper == QLatin1String("OBDOBI_OD") || upper == QLatin1String("DATUM_OD"))
            data->setParam(name, m_from);
        else if (upper == QLatin1String("OBDOBI_DO") || upper == QLatin1String("DATUM_DO"))
            data->setParam(name, m_to);
    }
    TSabCiselnik::OpenData();
}

void PeriodListForm::reread()
{
    TMyIBDataSet* data = IBData();
    // The dataset is closed and its transaction rolled back first, so the reopen does not read
    // within the old transaction.
    data->close();
    try {
        if (data->transaction()->isActive())
            data->transaction()->rollback();
    } catch (const std::exception&) {
        // A transaction of a lost connection ends with it.
    }
    OpenData();
}

BarChartView* PeriodListForm::addChartPage(const QString& page, const QString& title, const QString& objectName,
                                           std::function<void(BarChartView*)> draw)
{
    // The first chart page moves the grid onto a "Tabulka" tab; later chart pages are added beside
    // it. Switching tabs may draw charts that are stale.
    if (!m_pages) {
        m_pages = gridOnPage(this, Grid(), QStringLiteral("Tabulka"));
        connect(m_pages, &QTabWidget::currentChanged, this, &PeriodListForm::drawChartIfSeen);
    }
    auto* chart = new BarChartView(title, m_pages);
    chart->setObjectName(objectName);
    m_pages->addTab(chart, page);
    // Each chart is kept with its draw callback so drawChartIfSeen can redraw them all.
    m_charts.append({chart, std::move(draw)});
    return chart;
}

QList<QPair<QString, double>> PeriodListForm::columnBars(const QString& labelField, const QString& valueField)
{
    TMyIBDataSet* data = IBData();
    QList<QPair<QString, double>> bars;
    // Closed data gives no bars.
    if (!data->isOpen())
        return bars;
    // All rows are fetched first, so recordCount covers the whole result and not only what was
    // fetched so far.
    data->fetchAll();
    const int label = data->fieldIndex(labelField);
    const int value = data->fieldIndex(valueField);
    for (int row = 0; row < data->recordCount(); ++row)
        bars.append({data->valueAt(row, label).toString(), toDecimal(data->valueAt(row, value)).value_or(Decimal()).toDouble()});
    return bars;
}

void PeriodListForm::afterOpen()
{
    TSabCiselnik::afterOpen();
    // Every open makes the charts stale, even when they are not visible.
    m_chartsStale = true;
    drawChartIfSeen();
}

void PeriodListForm::drawChartIfSeen()
{
    // Nothing to do until there are chart pages, open data and stale charts.
    if (!m_chartsStale || !m_pages || !IBData()->isOpen())
        return;
    // Any chart page being current redraws every chart at once. While the grid tab is current,
    // they stay stale until a chart page is chosen.
    for (const auto& [chart, draw] : std::as_const(m_charts)) {
        if (m_pages->currentWidget() == chart) {
            for (const auto& [other, drawOther] : std::as_const(m_charts))
                drawOther(other);
            m_chartsStale = false;
            return;
        }
    }
}

void PeriodListForm::closeEvent(QCloseEvent* event)
{
    TSabCiselnik::closeEvent(event);
    // Only a close that went through frees the dialog. deleteLater lets a dialog that is still
    // handling an event finish first.
    if (event->isAccepted() && m_dialog) {
        m_dialog->deleteLater();
        m_dialog = nullptr;
    }
}

} // namespace kvoro
