#include "invoicing/TaFakturyVydanePrintFrm.h"

namespace kvoro {

TaFakturyVydanePrintFrm::TaFakturyVydanePrintFrm(QWidget* parent) : TSabPrint(parent)
{
    setObjectName(QStringLiteral("TaFakturyVydanePrintFrm"));
    // "Položky faktury", "Úhrady" and "Rozšířený popis položky", each bound to the invoice's ID.
    SQLDetail[0] = QStringLiteral("Select * from FAKT_VYDANE_POL where ID_FAKTURY_VYDANE=:ID order by CISLO_RADKU");
    SQLDetail[1] = QStringLiteral("Select * from FAKT_VYDANE_UHRADY where ID_FAKT_VYDANE=:ID");
    SQLDetail[2] = QStringLiteral("Select CISLO_RADKU, POPIS, POPIS_EXT from FAKT_VYDANE_POL where ID_FAKTURY_VYDANE=:ID "
                                  "and POPIS_EXT is not null order by CISLO_RADKU");
    Formaty.insert(QStringLiteral("SAZBA_DPH_0"), QStringLiteral("# ##0 %"));
    Formaty.insert(QStringLiteral("SAZBA_DPH_1"), QStringLiteral("# ##0 %"));
    Formaty.insert(QStringLiteral("SAZBA_DPH_2"), QStringLiteral("# ##0 %"));
    Formaty.insert(QStringLiteral("KURZ_ZADAVANY"), QStringLiteral("#0.000"));
    Formaty.insert(QStringLiteral("MNOZSTVI"), QStringLiteral("# ##0.##"));
}

} // namespace kvoro
