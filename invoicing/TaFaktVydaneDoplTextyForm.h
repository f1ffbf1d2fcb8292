#pragma once

#include "framework/forms/TSabEditCiselnik.h"

namespace kvoro {

// "Doplňující texty faktur vydaných": texts an invoice may carry below its items.
class TaFaktVydaneDoplTextyForm : public TSabEditCiselnik
{
    Q_OBJECT
public:
    explicit TaFaktVydaneDoplTextyForm(QWidget* parent = nullptr);
};

} // namespace kvoro
