/*
 * Month-range dialog for machinery consumption: the base dialog gets a factory that builds a new
 * TdSpotrebyMechanismuForm.
 */
#include "costs/TdSpotrebyMechanismuFiltrFrm.h"

#include "costs/TdSpotrebyMechanismuForm.h"

namespace kvoro {

TdSpotrebyMechanismuFiltrFrm::TdSpotrebyMechanismuFiltrFrm(QWidget* parent)
    : MonthRangeDialog([] { return new TdSpotrebyMechanismuForm; }, parent)
{
    setObjectName(QStringLiteral("TdSpotrebyMechanismuFiltrFrm"));
    setWindowTitle(QStringLiteral("Období pro spotřebu mechanismů"));
}

} // namespace kvoro
