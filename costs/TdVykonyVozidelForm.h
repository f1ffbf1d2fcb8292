#pragma once

#include "costs/PeriodListForm.h"

namespace kvoro {

// "Výkony vozidel": fuel, money and km per vehicle over the trip sheets of a period, or per vehicle
// and cost centre.
class TdVykonyVozidelForm : public PeriodListForm
{
    Q_OBJECT
public:
    explicit TdVykonyVozidelForm(QWidget* parent = nullptr);

    // The split by the cost centres on the sheets' back side.
    void setByCostCentre(bool on);
    bool byCostCentre() const { return m_byCentre; }

private:
    bool m_byCentre = false;
};

} // namespace kvoro
