#include "trips/TdStazkyPrintFrm.h"

namespace kvoro {

TdStazkyPrintFrm::TdStazkyPrintFrm(QWidget* parent) : TSabPrint(parent)
{
    setObjectName(QStringLiteral("TdStazkyPrintFrm"));
    PrefixSestav = QStringLiteral("Stazky");
    // The sheet prints through its layouts ("Stazky*.pts", one shipped): the front side, then the
    // legs, the fuel draws and the other costs of each sheet.
    SQLSestavy = QStringLiteral("Select * from DOP_SEL_STAZKY");
    SQLDetail[0] = QStringLiteral("Select * from DOP_SEL_STAZKY_ZADNI_STRANA(:ID)");
    SQLDetail[1] = QStringLiteral("Select * from DOP_SEL_STAZKY_CERPANI where ID_STAZKY = :ID order by DATUM, ID");
    SQLDetail[2] = QStringLiteral("Select * from DOP_SEL_STAZKY_NAKLADY where ID_STAZKY = :ID order by DATUM, ID");
}

} // namespace kvoro
