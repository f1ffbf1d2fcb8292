#pragma once

#include "fleet/InspectionList.h"

namespace kvoro {

// "Emise": the emission checks of the vehicles.
class TdEmiseForm : public InspectionList
{
    Q_OBJECT
public:
    explicit TdEmiseForm(QWidget* parent = nullptr);
};

} // namespace kvoro
