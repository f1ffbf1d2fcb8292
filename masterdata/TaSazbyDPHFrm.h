#pragma once

#include "framework/forms/TSabEditCiselnik.h"

namespace kvoro {

// "Sazby DPH": the zero, lower and higher VAT rate valid from each date until the next row's date,
// edited in the grid. Invoices take their rates through ZjistiSazbyDPH.
class TaSazbyDPHFrm : public TSabEditCiselnik
{
    Q_OBJECT
public:
    explicit TaSazbyDPHFrm(QWidget* parent = nullptr);

protected:
    void fillNewRow() override;
};

} // namespace kvoro
