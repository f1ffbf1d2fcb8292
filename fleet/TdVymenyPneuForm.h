#pragma once

#include "framework/forms/TSabCiselnik.h"

namespace kvoro {

// "Výměny pneumatik": the tyre changes of the vehicles with the number of tyres replaced.
class TdVymenyPneuForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TdVymenyPneuForm(QWidget* parent = nullptr);
};

} // namespace kvoro
