#pragma once

#include "framework/forms/TSabCiselnik.h"

#include <QDate>
#include <QPointer>

#include <functional>

class QTabWidget;

namespace kvoro {

class BarChartView;

// A read-only analysis over a period that its select takes as parameters (OBDOBI_OD/OBDOBI_DO or
// DATUM_OD/DATUM_DO). The caption names the period; with a period dialog of its own the toolbar
// offers "Zvolit období", and the dialog goes with the window.
class PeriodListForm : public TSabCiselnik
{
    Q_OBJECT
public:
    // The caption is `captionPrefix` + "from - to" in `dateFormat`; without a format the prefix alone.
    PeriodListForm(const QString& captionPrefix, const QString& dateFormat, QWidget* parent = nullptr);
    ~PeriodListForm() override;

    QDate periodFrom() const { return m_from; }
    QDate periodTo() const { return m_to; }
    void setPeriod(const QDate& from, const QDate& to);
    void setCaptionPrefix(const QString& prefix);

    // The window's own period dialog: shown by "Zvolit období", freed with the window.
    void setPeriodDialog(QWidget* dialog);
    QWidget* periodDialog() const { return m_dialog; }
    QAction* actionZvolitObdobi() const { return m_zvolit; }

    void OpenData() override;
    // A new period: the rows of the old one go and the new ones are read in place.
    void reread();

    // The page control once a chart page was added; null before.
    QTabWidget* Pages() const { return m_pages; }
    // The numbers of a column per row, labelled by another column, as the rows were read.
    QList<QPair<QString, double>> columnBars(const QString& labelField, const QString& valueField);

protected:
    // A chart page beside the grid: `draw` fills it from the rows read, when the page is looked
    // at and the rows changed since it was drawn.
    BarChartView* addChartPage(const QString& page, const QString& title, const QString& objectName,
                               std::function<void(BarChartView*)> draw);
    void afterOpen() override;
    bool canEdit() const override { return false; }
    bool needsRelation() const override { return false; }
    void closeEvent(QCloseEvent* event) override;

private:
    void drawChartIfSeen();

    QTabWidget* m_pages = nullptr;
    QList<QPair<BarChartView*, std::function<void(BarChartView*)>>> m_charts;
    bool m_chartsStale = true;
    QString m_prefix;
    QString m_format;
    QDate m_from;
    QDate m_to;
    QPointer<QWidget> m_dialog;
    QAction* m_zvolit;
};

} // namespace kvoro
