#pragma once

#include "framework/filter/TSabFiltr.h"

namespace kvoro {

class FilterPickGrid;

// The filter of the issued invoices: the generic filter with the series, the invoice's cost
// centres of the current firm, and the item types and item cost centres an invoice must have.
class TaFakturyVydaneFiltrForm : public TSabFiltr
{
    Q_OBJECT
public:
    explicit TaFakturyVydaneFiltrForm(TSabCiselnik* list);

    FilterPickGrid* GridRady() const { return m_rady; }
    FilterPickGrid* GridStrediska() const { return m_strediska; }
    FilterPickGrid* GridTypyPolozek() const { return m_typy; }
    FilterPickGrid* GridStrediskaPolozek() const { return m_polozkyStrediska; }

    bool VytvorSQL() override;

private:
    FilterPickGrid* m_rady;
    FilterPickGrid* m_strediska;
    FilterPickGrid* m_typy;
    FilterPickGrid* m_polozkyStrediska;
};

// The conditions of the filter from the picked keys (whole numbers, never typed text); empty for
// nothing picked.
QString invoiceFilterCondition(const QList<qint64>& series, const QList<qint64>& costCentres, const QList<qint64>& itemTypes,
                               const QList<qint64>& itemCostCentres);

} // namespace kvoro
