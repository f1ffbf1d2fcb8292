/*
 * Configures the grid-edited vehicle groups: code, the share of invoicing in percent and the
 * hourly surcharge, sorted by code, with display formats for the two numbers and the table, change
 * message and generator for TSabEditCiselnik.
 */
#include "fleet/TdSkupinyVozidelFrm.h"

#include "framework/core/Messages.h"

namespace kvoro {

TdSkupinyVozidelFrm::TdSkupinyVozidelFrm(QWidget* parent) : TSabEditCiselnik(parent)
{
    setObjectName(QStringLiteral("TdSkupinyVozidelFrm"));
    setWindowTitle(QStringLiteral("Skupiny vozidel"));
    setSelect(QStringLiteral("Select ID, KOD, PODIL_NA_FAKTURACI, SAZBA_PRIPLATEK_HOD from DOP_SKUPINY_VOZIDEL order by KOD"));
    addColumn(QStringLiteral("KOD"), QStringLiteral("Kód"), 90);
    addColumn(QStringLiteral("PODIL_NA_FAKTURACI"), QStringLiteral("Podíl na fakturaci [%]"), 130);
    addColumn(QStringLiteral("SAZBA_PRIPLATEK_HOD"), QStringLiteral("Příplatek/hod"), 110);
    // The share shows one decimal and the surcharge two, with spaces grouping the thousands: 12.5
    // shows as "12.5" and 1234.5 as "1 234.50".
    setColumnFormat(QStringLiteral("PODIL_NA_FAKTURACI"), QStringLiteral("# ##0.0"));
    setColumnFormat(QStringLiteral("SAZBA_PRIPLATEK_HOD"), QStringLiteral("# ### ##0.00"));
    Tabulka = QStringLiteral("DOP_SKUPINY_VOZIDEL");
    ZpravaAktualizace = DOP_SKUPINY_VOZIDEL_CHANGE;
    GeneratorID = QStringLiteral("GEN_DOP_SKUPINY_VOZIDEL_ID");
    MaFiltr = false;
}

} // namespace kvoro
