#pragma once

#include "invoicing/InvoicePaymentsForm.h"

namespace kvoro {

// "Úhrady faktur přijatých": the payments of received invoices.
class TaFaktPrijateUhradyForm : public InvoicePaymentsForm
{
    Q_OBJECT
public:
    explicit TaFaktPrijateUhradyForm(QWidget* parent = nullptr);
};

} // namespace kvoro
