/*
 * Lists the tyre handling kinds of DOP_PNEU_MANIPULACE by name and edits them in the grid; new
 * rows take their ID from GEN_DOP_PNEU_MANIPULACE_ID.
 */
#include "fleet/TdPneuManipulaceForm.h"

#include "framework/core/Messages.h"

namespace kvoro {

TdPneuManipulaceForm::TdPneuManipulaceForm(QWidget* parent) : TSabEditCiselnik(parent)
{
    setObjectName(QStringLiteral("TdPneuManipulaceForm"));
    setWindowTitle(QStringLiteral("Manipulace s pneu"));
    // Only ID and NAZEV are read, and NAZEV is the one column shown.
    setSelect(QStringLiteral("Select ID, NAZEV from DOP_PNEU_MANIPULACE order by NAZEV"));
    addColumn(QStringLiteral("NAZEV"), QStringLiteral("Název"), 250);
    Tabulka = QStringLiteral("DOP_PNEU_MANIPULACE");
    ZpravaAktualizace = DOP_PNEU_MANIPULACE_CHANGE;
    GeneratorID = QStringLiteral("GEN_DOP_PNEU_MANIPULACE_ID");
    MaFiltr = false;
}

} // namespace kvoro
