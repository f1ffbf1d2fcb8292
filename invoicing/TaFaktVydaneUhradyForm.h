#pragma once

#include "invoicing/InvoicePaymentsForm.h"

namespace kvoro {

// "Úhrady faktur vydaných": the payments of issued invoices.
class TaFaktVydaneUhradyForm : public InvoicePaymentsForm
{
    Q_OBJECT
public:
    explicit TaFaktVydaneUhradyForm(QWidget* parent = nullptr);
};

} // namespace kvoro
