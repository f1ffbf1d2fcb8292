#pragma once

#include "framework/forms/TSabEditCiselnik.h"

namespace kvoro {

// "Typy zdravotních prohlídek": the kinds of the drivers' medical checks, edited in the grid.
class TdTypyZdravProhlidekFrm : public TSabEditCiselnik
{
    Q_OBJECT
public:
    explicit TdTypyZdravProhlidekFrm(QWidget* parent = nullptr);
};

} // namespace kvoro
