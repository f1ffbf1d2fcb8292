#pragma once

#include "framework/report/TSabPrint.h"

namespace kvoro {

// The print dialog of consignments ("Zasilky*.pts"): each consignment with all its addresses,
// parties, prices and notes, its goods, other revenues and costs and its transports. The journal
// prints through it too.
class TsZasilkyPrintFrm : public TSabPrint
{
    Q_OBJECT
public:
    explicit TsZasilkyPrintFrm(QWidget* parent = nullptr);

    // The header select: the consignment with the names its keys stand for.
    static QString printSelect();
};

} // namespace kvoro
