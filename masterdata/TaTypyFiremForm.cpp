/*
 * Grid-edited, one-column list of firm types from ALL_TYPY_FIREM, sorted by name. New IDs come
 * from GEN_ALL_TYPY_FIREM_ID, changes are tied to ALL_TYPY_FIREM_CHANGE, and the list has no
 * filter.
 */
#include "masterdata/TaTypyFiremForm.h"

#include "framework/core/Messages.h"

namespace kvoro {

TaTypyFiremForm::TaTypyFiremForm(QWidget* parent) : TSabEditCiselnik(parent)
{
    setObjectName(QStringLiteral("TaTypyFiremForm"));
    setWindowTitle(QStringLiteral("Typy firem"));
    setSelect(QStringLiteral("Select ID, NAZEV from ALL_TYPY_FIREM order by NAZEV"));
    addColumn(QStringLiteral("NAZEV"), QStringLiteral("Typ firmy"), 260);
    Tabulka = QStringLiteral("ALL_TYPY_FIREM");
    ZpravaAktualizace = ALL_TYPY_FIREM_CHANGE;
    GeneratorID = QStringLiteral("GEN_ALL_TYPY_FIREM_ID");
    MaFiltr = false;
}

} // namespace kvoro
