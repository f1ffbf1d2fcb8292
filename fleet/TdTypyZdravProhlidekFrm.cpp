/*
 * Configures the grid-edited list of medical-check types: ID and NAZEV from
 * DOP_TYPY_ZDRAV_PROHLIDEK sorted by name, one name column, and the table, change message and
 * generator for TSabEditCiselnik, with no filter.
 */
#include "fleet/TdTypyZdravProhlidekFrm.h"

#include "framework/core/Messages.h"

namespace kvoro {

TdTypyZdravProhlidekFrm::TdTypyZdravProhlidekFrm(QWidget* parent) : TSabEditCiselnik(parent)
{
    setObjectName(QStringLiteral("TdTypyZdravProhlidekFrm"));
    setWindowTitle(QStringLiteral("Typy zdravotních prohlídek"));
    setSelect(QStringLiteral("Select ID, NAZEV from DOP_TYPY_ZDRAV_PROHLIDEK order by NAZEV"));
    addColumn(QStringLiteral("NAZEV"), QStringLiteral("Typ prohlídky"), 250);
    Tabulka = QStringLiteral("DOP_TYPY_ZDRAV_PROHLIDEK");
    ZpravaAktualizace = DOP_TYPY_ZDRAV_PROHLIDEK_CHANGE;
    GeneratorID = QStringLiteral("GEN_DOP_TYPY_ZDRAV_PROHLIDEK_ID");
    MaFiltr = false;
}

} // namespace kvoro
