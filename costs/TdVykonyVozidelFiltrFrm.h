#pragma once

#include "costs/CalendarPeriodDialog.h"

class QCheckBox;

namespace kvoro {

// "Výkony vozidel - výběr období", with the choice of the split by cost centres.
class TdVykonyVozidelFiltrFrm : public CalendarPeriodDialog
{
    Q_OBJECT
public:
    explicit TdVykonyVozidelFiltrFrm(QWidget* parent = nullptr);

    QCheckBox* CheckStrediska() const { return m_strediska; }

protected:
    bool prepare(PeriodListForm* list) override;

private:
    QCheckBox* m_strediska;
};

} // namespace kvoro
