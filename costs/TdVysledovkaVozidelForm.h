#pragma once

#include "costs/PeriodListForm.h"

namespace kvoro {

class BarChartView;

// "Výsledovka vozidel": income, costs and profit of every vehicle over whole months, as the
// database computes them, with a chart of the profit per vehicle.
class TdVysledovkaVozidelForm : public PeriodListForm
{
    Q_OBJECT
public:
    explicit TdVysledovkaVozidelForm(QWidget* parent = nullptr);

    BarChartView* GrafZisku() const { return m_zisk; }

private:
    BarChartView* m_zisk;
};

} // namespace kvoro
