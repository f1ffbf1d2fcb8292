/*
 * Configures the grid-edited list of driver training kinds: ID and NAZEV from
 * DOP_SKOLENI_RIDICU_DRUHY sorted by name, one name column, and the table, change message and ID
 * generator for the TSabEditCiselnik base, with no filter.
 */
#include "fleet/TdSkoleniRidicuDruhyForm.h"

#include "framework/core/Messages.h"

namespace kvoro {

TdSkoleniRidicuDruhyForm::TdSkoleniRidicuDruhyForm(QWidget* parent) : TSabEditCiselnik(parent)
{
    setObjectName(QStringLiteral("TdSkoleniRidicuDruhyForm"));
    setWindowTitle(QStringLiteral("Druhy školení řidičů"));
    setSelect(QStringLiteral("Select ID, NAZEV from DOP_SKOLENI_RIDICU_DRUHY order by NAZEV"));
    addColumn(QStringLiteral("NAZEV"), QStringLiteral("Druh školení"), 250);
    Tabulka = QStringLiteral("DOP_SKOLENI_RIDICU_DRUHY");
    ZpravaAktualizace = DOP_SKOLENI_RIDICU_DRUHY_CHANGE;
    GeneratorID = QStringLiteral("GEN_DOP_SKOLENI_RIDICU_DRUHY_ID");
    MaFiltr = false;
}

} // namespace kvoro
