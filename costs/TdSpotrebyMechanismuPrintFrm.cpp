/*
 * Print form for machinery consumption: it offers a list of report layouts with the prefix
 * SpotrebyMechanismu and feeds them from the same procedure and period parameters as the window.
 */
#include "costs/TdSpotrebyMechanismuPrintFrm.h"

namespace kvoro {

TdSpotrebyMechanismuPrintFrm::TdSpotrebyMechanismuPrintFrm(QWidget* parent) : TSabPrint(parent)
{
    setObjectName(QStringLiteral("TdSpotrebyMechanismuPrintFrm"));
    PrefixSestav = QStringLiteral("SpotrebyMechanismu");
    NabizetSeznam = true;
    SQLSestavy = QStringLiteral("select * from DOP_SPOTREBY_MECHANISMU(:obdobi_od, :obdobi_do)");
}

} // namespace kvoro
