#pragma once

#include "framework/forms/TSabEditCiselnik.h"

namespace kvoro {

// "Města": the cities picked in trip sheets and consignments, edited in the grid.
class TaMestaForm : public TSabEditCiselnik
{
    Q_OBJECT
public:
    explicit TaMestaForm(QWidget* parent = nullptr);
};

} // namespace kvoro
