/*
 * Opens the shared number-series grid for consignments, on SPE_RADY_ZASILEK with its own title and
 * change message. Everything else comes from ForwardingSeriesForm.
 */
#include "masterdata/TsRadyZasilekForm.h"

#include "framework/core/Messages.h"

namespace kvoro {

TsRadyZasilekForm::TsRadyZasilekForm(QWidget* parent)
    : ForwardingSeriesForm(SeriesKind::Consignments, QStringLiteral("SPE_RADY_ZASILEK"), QStringLiteral("Řady zásilek"),
                           SPE_RADY_ZASILEK_CHANGE, parent)
{
    setObjectName(QStringLiteral("TsRadyZasilekForm"));
}

} // namespace kvoro
