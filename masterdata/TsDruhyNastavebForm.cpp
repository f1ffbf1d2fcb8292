/*
 * Sets up the grid-edited list of vehicle body kinds on SPE_DRUHY_NASTAVEB_VOZU, one column sorted
 * by name. New rows take their id from GEN_SPE_DRUHY_NASTAVEB_VOZU_ID, and the list offers no
 * filter.
 */
#include "masterdata/TsDruhyNastavebForm.h"

#include "framework/core/Messages.h"

namespace kvoro {

TsDruhyNastavebForm::TsDruhyNastavebForm(QWidget* parent) : TSabEditCiselnik(parent)
{
    setObjectName(QStringLiteral("TsDruhyNastavebForm"));
    setWindowTitle(QStringLiteral("Druhy nástaveb vozidel"));
    setSelect(QStringLiteral("Select ID, DRUH_NASTAVBY from SPE_DRUHY_NASTAVEB_VOZU order by DRUH_NASTAVBY"));
    addColumn(QStringLiteral("DRUH_NASTAVBY"), QStringLiteral("Druh nástavby vozidla"), 250);
    Tabulka = QStringLiteral("SPE_DRUHY_NASTAVEB_VOZU");
    ZpravaAktualizace = SPE_DRUHY_NASTAVEB_VOZU_CHANGE;
    GeneratorID = QStringLiteral("GEN_SPE_DRUHY_NASTAVEB_VOZU_ID");
    MaFiltr = false;
}

} // namespace kvoro
