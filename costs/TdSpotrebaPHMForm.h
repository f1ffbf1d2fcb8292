#pragma once

#include "costs/PeriodListForm.h"

namespace kvoro {

// "Spotřeba PHM": fuel drawn and used per vehicle over the trip sheets of a period, and the average
// per 100 km of each vehicle against its summer norm as a chart.
class TdSpotrebaPHMForm : public PeriodListForm
{
    Q_OBJECT
public:
    explicit TdSpotrebaPHMForm(QWidget* parent = nullptr);

    BarChartView* GrafSpotreby() const { return m_spotreba; }

private:
    BarChartView* m_spotreba;
};

} // namespace kvoro
