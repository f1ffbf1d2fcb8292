#pragma once

#include "invoicing/DescriptionFormatList.h"

namespace kvoro {

// "Formát popisu položky do faktury z přepravy": the pieces of the description a transport's price line gets on an invoice.
class TaPopisFaktPrepravyFrm : public DescriptionFormatList
{
    Q_OBJECT
public:
    explicit TaPopisFaktPrepravyFrm(QWidget* parent = nullptr);
};

} // namespace kvoro
