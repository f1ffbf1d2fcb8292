/*
 * Sets up the consignment print dialog. The header select reuses the consignment list's joins, so
 * printed names come from the same related tables as in the list. Four detail selects, each bound
 * to the header row's :ID, feed the goods lines, other revenues, other costs and transports.
 */
#include "forwarding/TsZasilkyPrintFrm.h"

#include "forwarding/TsZasilkyForm.h"

namespace kvoro {

QString TsZasilkyPrintFrm::printSelect()
{
    // The aliases B to J and Q must be the ones that TsZasilkyForm::selectJoins() introduces, or
    // this select stops parsing.
    return QStringLiteral(
               "Select A.*, B.NAZEV_FIRMY as FIRMA, C.NAZEV_STREDISKA as STREDISKO, D.ZKRATKA_MENY as MENA_ZKRATKA, "
               "E.ZKRATKA_STATU as NAKLADKA_STAT_ZKRATKA, F.ZKRATKA_STATU as VYKLADKA_STAT_ZKRATKA, "
               "G.ZKRATKA_MENY as HODNOTA_ZBOZI_MENA_ZKRATKA, H.ZKRATKA as STAV_ZASILKY, I.ZKRATKA as STAV_ZASILKY_OBJEDNAVATEL, "
               "J.CISLO_SKUPINY, Q.ZKRATKA as OBJEDNAVATEL_ZKRATKA, Q.KOD_OBLASTI from SPE_ZASILKY A ")
           + TsZasilkyForm::selectJoins();
}

TsZasilkyPrintFrm::TsZasilkyPrintFrm(QWidget* parent) : TSabPrint(parent)
{
    setObjectName(QStringLiteral("TsZasilkyPrintFrm"));
    PrefixSestav = QStringLiteral("Zasilky");
    SQLSestavy = printSelect();
    SQLDetail[0] = QStringLiteral("select * from SPE_ZASILKY_ZBOZI where ID_ZASILKY = :ID order by CISLO_RADKU");
    SQLDetail[1] = QStringLiteral("select * from SPE_SEL_ZASILKY_OST_VYNOSY(:ID)");
    SQLDetail[2] = QStringLiteral("select * from SPE_SEL_ZASILKY_OST_NAKLADY(:ID)");
    SQLDetail[3] = QStringLiteral("select * from SPE_SEL_PREPRAVY_PODLE_ZASILKY(:ID)");
    Formaty.insert(QStringLiteral("KURZ_ZADAVANY"), QStringLiteral("#0.000"));
}

} // namespace kvoro
