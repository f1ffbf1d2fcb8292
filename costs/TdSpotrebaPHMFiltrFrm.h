#pragma once

#include "costs/CalendarPeriodDialog.h"

namespace kvoro {

// "Období pro výpočet spotřeby PHM".
class TdSpotrebaPHMFiltrFrm : public CalendarPeriodDialog
{
    Q_OBJECT
public:
    explicit TdSpotrebaPHMFiltrFrm(QWidget* parent = nullptr);
};

} // namespace kvoro
