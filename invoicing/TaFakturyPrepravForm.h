#pragma once

#include "invoicing/ForwardingInvoicesList.h"

namespace kvoro {

// "Faktury přeprav": the invoices of the transport focused in the list that hosts it.
class TaFakturyPrepravForm : public ForwardingInvoicesList
{
    Q_OBJECT
public:
    explicit TaFakturyPrepravForm(QWidget* parent = nullptr);

    static QString hostedSelect();
    static QString hostedParameter();
};

} // namespace kvoro
