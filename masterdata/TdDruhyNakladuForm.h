#pragma once

#include "framework/forms/TSabEditCiselnik.h"

namespace kvoro {

// "Druhy nákladů": the kinds of load carried, with their unit of measure, edited in the grid.
class TdDruhyNakladuForm : public TSabEditCiselnik
{
    Q_OBJECT
public:
    explicit TdDruhyNakladuForm(QWidget* parent = nullptr);
};

} // namespace kvoro
