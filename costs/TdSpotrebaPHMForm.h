#pragma once

#include "costs/PeriodListForm.h"

namespace kvoro {

// "Spotřeba PHM": fuel drawn and used per vehicle over the trip sheets of a period.
class TdSpotrebaPHMForm : public PeriodListForm
{
    Q_OBJECT
public:
    explicit TdSpotrebaPHMForm(QWidget* parent = nullptr);
};

} // namespace kvoro
