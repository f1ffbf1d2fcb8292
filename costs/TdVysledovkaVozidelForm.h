#pragma once

#include "costs/PeriodListForm.h"

class QTabWidget;

namespace kvoro {

class BarChartView;

// "Výsledovka vozidel": income, costs and profit of every vehicle over whole months, as the
// database computes them, with a chart of the profit per vehicle.
class TdVysledovkaVozidelForm : public PeriodListForm
{
    Q_OBJECT
public:
    explicit TdVysledovkaVozidelForm(QWidget* parent = nullptr);

    QTabWidget* Pages() const { return m_pages; }
    BarChartView* GrafZisku() const { return m_zisk; }

protected:
    void afterOpen() override;

private:
    // The profit chart follows the rows when its page is looked at.
    void drawProfitIfSeen();

    QTabWidget* m_pages;
    BarChartView* m_zisk;
    bool m_chartStale = true;
};

} // namespace kvoro
