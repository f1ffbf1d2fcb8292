#pragma once

#include "framework/filter/TSabFiltr.h"

namespace kvoro {

class FilterPickGrid;

// The filter of the received invoices: the generic filter with the series and the current
// firm's cost centres.
class TaFakturyPrijateFiltrForm : public TSabFiltr
{
    Q_OBJECT
public:
    explicit TaFakturyPrijateFiltrForm(TSabCiselnik* list);

    FilterPickGrid* GridRady() const { return m_rady; }
    FilterPickGrid* GridStrediska() const { return m_strediska; }

    bool VytvorSQL() override;

private:
    FilterPickGrid* m_rady;
    FilterPickGrid* m_strediska;
};

} // namespace kvoro
