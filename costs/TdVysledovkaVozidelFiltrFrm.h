#pragma once

#include "costs/MonthRangeDialog.h"

namespace kvoro {

// "Období pro výsledovku vozidel": the months of the vehicle results.
class TdVysledovkaVozidelFiltrFrm : public MonthRangeDialog
{
    Q_OBJECT
public:
    explicit TdVysledovkaVozidelFiltrFrm(QWidget* parent = nullptr);
};

} // namespace kvoro
