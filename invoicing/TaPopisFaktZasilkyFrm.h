#pragma once

#include "invoicing/DescriptionFormatList.h"

namespace kvoro {

// "Formát popisu položky do faktury ze zásilky": the pieces of the description a consignment's price line gets on an invoice.
class TaPopisFaktZasilkyFrm : public DescriptionFormatList
{
    Q_OBJECT
public:
    explicit TaPopisFaktZasilkyFrm(QWidget* parent = nullptr);
};

} // namespace kvoro
