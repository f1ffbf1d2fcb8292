#pragma once

#include "masterdata/InvoiceSeriesEditForm.h"

namespace kvoro {

// The editor of one number series of received invoices ("Řady faktur přijatých").
class TaFPRadyEditForm : public InvoiceSeriesEditForm
{
    Q_OBJECT
public:
    explicit TaFPRadyEditForm(QWidget* parent = nullptr);
};

} // namespace kvoro
