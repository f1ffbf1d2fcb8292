#include "trips/TdStazkyPrintFrm.h"

namespace kvoro {

TdStazkyPrintFrm::TdStazkyPrintFrm(QWidget* parent) : TSabPrint(parent)
{
    setObjectName(QStringLiteral("TdStazkyPrintFrm"));
    PrefixSestav = QStringLiteral("Stazky");
    // Until the firm has layouts of its own, the list of the grid's columns prints.
    NabizetSeznam = true;
    SQLSestavy = QStringLiteral("Select * from DOP_SEL_STAZKY");
    SQLDetail[0] = QStringLiteral("Select * from DOP_SEL_STAZKY_ZADNI_STRANA(:ID)");
    SQLDetail[1] = QStringLiteral("Select * from DOP_SEL_STAZKY_CERPANI where ID_STAZKY = :ID");
    SQLDetail[2] = QStringLiteral("Select * from DOP_SEL_STAZKY_NAKLADY where ID_STAZKY = :ID");
}

} // namespace kvoro
