#pragma once

#include "fleet/InspectionList.h"

namespace kvoro {

// "Garanční opravy": the guarantee repairs of the vehicles.
class TdGOForm : public InspectionList
{
    Q_OBJECT
public:
    explicit TdGOForm(QWidget* parent = nullptr);
};

} // namespace kvoro
