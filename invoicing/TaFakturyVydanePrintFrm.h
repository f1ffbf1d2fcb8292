#pragma once

#include "framework/report/TSabPrint.h"

namespace kvoro {

// The print dialog of the issued invoices: the invoice with its items, its payments and the
// extended descriptions of its items, for the layouts "FakturyVydane*.pts".
class TaFakturyVydanePrintFrm : public TSabPrint
{
    Q_OBJECT
public:
    explicit TaFakturyVydanePrintFrm(QWidget* parent = nullptr);
};

} // namespace kvoro
