#pragma once

#include "framework/filter/TSabFiltr.h"

namespace kvoro {

class FilterPickGrid;

// The filter of the servicing list: the generic filter with two pick grids, the serviced items
// and the operations. Their conditions are joined as "Podmínky platí současně" says and stay one
// bracketed condition beside the rest of the filter.
class TdServisVozidelFiltr : public TSabFiltr
{
    Q_OBJECT
public:
    explicit TdServisVozidelFiltr(TSabCiselnik* list);

    FilterPickGrid* GridPolozky() const { return m_polozky; }
    FilterPickGrid* GridUkony() const { return m_ukony; }

    bool VytvorSQL() override;

private:
    FilterPickGrid* m_polozky;
    FilterPickGrid* m_ukony;
};

} // namespace kvoro
