#pragma once

#include "framework/report/TSabPrint.h"

namespace kvoro {

// The print dialog of the issued invoices: the invoice with its items, its payments and the
// extended descriptions of its items, for the layouts "FakturyVydane*.pts". Each invoice carries
// its QR payment text in QR_PLATBA (empty where no code may be printed).
class TaFakturyVydanePrintFrm : public TSabPrint
{
    Q_OBJECT
public:
    explicit TaFakturyVydanePrintFrm(QWidget* parent = nullptr);

    void addComputedColumns(ReportTable& master) const override;
};

} // namespace kvoro
