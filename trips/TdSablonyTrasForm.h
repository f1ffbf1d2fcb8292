#pragma once

#include "framework/forms/TSabCiselnik.h"

namespace kvoro {

// "Šablony tras": the numbered routes whose states a per-diem record takes for its stays.
class TdSablonyTrasForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TdSablonyTrasForm(QWidget* parent = nullptr);
};

} // namespace kvoro
