/*
 * Sets up the city list, whose rows are edited directly in the grid, with its select ordered by
 * name, its table, change message and ID generator.
 */
#include "masterdata/TaMestaForm.h"

#include "framework/core/Messages.h"

namespace kvoro {

TaMestaForm::TaMestaForm(QWidget* parent) : TSabEditCiselnik(parent)
{
    setObjectName(QStringLiteral("TaMestaForm"));
    setWindowTitle(QStringLiteral("Města"));
    setSelect(QStringLiteral("Select ID, NAZEV_MESTA, PSC from ALL_MESTA order by NAZEV_MESTA"));
    addColumn(QStringLiteral("NAZEV_MESTA"), QStringLiteral("Název města"), 300);
    addColumn(QStringLiteral("PSC"), QStringLiteral("PSČ"), 60, false);
    Tabulka = QStringLiteral("ALL_MESTA");
    ZpravaAktualizace = ALL_MESTA_CHANGE;
    // New grid rows take their ID from this generator.
    GeneratorID = QStringLiteral("GEN_ALL_MESTA_ID");
    MaFiltr = false;
}

} // namespace kvoro
