#pragma once

#include "framework/forms/TSabCiselnik.h"

namespace kvoro {

// "Druhy vozidel": the kinds of vehicles, motor vehicles or trailers, kept through their own
// editor (TdDruhyVozidelEditForm).
class TdDruhyVozidelForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TdDruhyVozidelForm(QWidget* parent = nullptr);
};

} // namespace kvoro
