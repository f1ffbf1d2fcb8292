/*
 * Opens the shared invoice-series editor on FAKT_PRIJATE_RADY, the series of received invoices.
 */
#include "masterdata/TaFPRadyEditForm.h"

namespace kvoro {

TaFPRadyEditForm::TaFPRadyEditForm(QWidget* parent)
    : InvoiceSeriesEditForm(SeriesKind::ReceivedInvoices, QStringLiteral("FAKT_PRIJATE_RADY"), QStringLiteral("Řady faktur přijatých"),
                            parent)
{
    setObjectName(QStringLiteral("TaFPRadyEditForm"));
}

} // namespace kvoro
