/*
 * Grid-edited list of cost kinds from DOP_DRUHY_NAKLADU, sorted by number, with name, unit and
 * unit-count columns. There is no fillNewRow, so a new row holds only what the base class fills.
 * New IDs come from GEN_DOP_DRUHY_NAKLADU_ID, changes are tied to DOP_DRUHY_NAKLADU_CHANGE, and
 * the list has no filter.
 */
#include "masterdata/TdDruhyNakladuForm.h"

#include "framework/core/Messages.h"

namespace kvoro {

TdDruhyNakladuForm::TdDruhyNakladuForm(QWidget* parent) : TSabEditCiselnik(parent)
{
    setObjectName(QStringLiteral("TdDruhyNakladuForm"));
    setWindowTitle(QStringLiteral("Druhy nákladů"));
    setSelect(
        QStringLiteral("Select ID, CISLO_DRUHU, DRUH_NAKLADU, MERNA_JEDNOTKA, POCET_JEDNOTEK from DOP_DRUHY_NAKLADU order by CISLO_DRUHU"));
    addColumn(QStringLiteral("CISLO_DRUHU"), QStringLiteral("Číslo"), 90);
    addColumn(QStringLiteral("DRUH_NAKLADU"), QStringLiteral("Druh nákladu"), 300);
    addColumn(QStringLiteral("MERNA_JEDNOTKA"), QStringLiteral("Měrná jednotka"), 100);
    addColumn(QStringLiteral("POCET_JEDNOTEK"), QStringLiteral("Počet jednotek"), 100);
    Tabulka = QStringLiteral("DOP_DRUHY_NAKLADU");
    ZpravaAktualizace = DOP_DRUHY_NAKLADU_CHANGE;
    GeneratorID = QStringLiteral("GEN_DOP_DRUHY_NAKLADU_ID");
    MaFiltr = false;
}

} // namespace kvoro
