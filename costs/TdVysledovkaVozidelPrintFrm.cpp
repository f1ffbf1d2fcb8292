#include "costs/TdVysledovkaVozidelPrintFrm.h"

namespace kvoro {

TdVysledovkaVozidelPrintFrm::TdVysledovkaVozidelPrintFrm(QWidget* parent) : TSabPrint(parent)
{
    setObjectName(QStringLiteral("TdVysledovkaVozidelPrintFrm"));
    PrefixSestav = QStringLiteral("Vysledovka");
    NabizetSeznam = true;
    // The window's period travels as the parameters of the same names.
    SQLSestavy = QStringLiteral("select *  from dop_vysledovka_vozidel(:obdobi_od, :obdobi_do)");
}

} // namespace kvoro
