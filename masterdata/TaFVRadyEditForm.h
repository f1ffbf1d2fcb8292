#pragma once

#include "masterdata/InvoiceSeriesEditForm.h"

namespace kvoro {

// The editor of one number series of issued invoices ("Řady faktur vydaných").
class TaFVRadyEditForm : public InvoiceSeriesEditForm
{
    Q_OBJECT
public:
    explicit TaFVRadyEditForm(QWidget* parent = nullptr);

protected:
    void fillNewRecord() override;
};

} // namespace kvoro
