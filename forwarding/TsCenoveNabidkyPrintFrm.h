#pragma once

#include "framework/report/TSabPrint.h"

namespace kvoro {

// The print dialog of price offers ("CenoveNabidky*.pts"). When the list is limited to a company,
// the company's name, street, city and postal code are the report's parameters 5 to 8, for the
// address block of a letter to it.
class TsCenoveNabidkyPrintFrm : public TSabPrint
{
    Q_OBJECT
public:
    explicit TsCenoveNabidkyPrintFrm(QWidget* parent = nullptr);

    void setPrintSource(const PrintSource& source) override;
};

} // namespace kvoro
