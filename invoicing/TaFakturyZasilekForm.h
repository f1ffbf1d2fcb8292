#pragma once

#include "invoicing/ForwardingInvoicesList.h"

namespace kvoro {

// "Faktury zásilek": the invoices of the consignment focused in the list that hosts it.
class TaFakturyZasilekForm : public ForwardingInvoicesList
{
    Q_OBJECT
public:
    explicit TaFakturyZasilekForm(QWidget* parent = nullptr);

    static QString hostedSelect();
    static QString hostedParameter();
};

} // namespace kvoro
