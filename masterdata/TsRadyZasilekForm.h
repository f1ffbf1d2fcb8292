#pragma once

#include "masterdata/ForwardingSeriesForm.h"

namespace kvoro {

// "Řady zásilek": the number series of consignments, edited in the grid.
class TsRadyZasilekForm : public ForwardingSeriesForm
{
    Q_OBJECT
public:
    explicit TsRadyZasilekForm(QWidget* parent = nullptr);
};

} // namespace kvoro
