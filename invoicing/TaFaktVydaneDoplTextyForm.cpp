/*
 * An editable code list of the texts that issued invoices may carry, shown in one text column
 * without a filter.
 */
#include "invoicing/TaFaktVydaneDoplTextyForm.h"

#include "framework/core/Messages.h"

namespace kvoro {

TaFaktVydaneDoplTextyForm::TaFaktVydaneDoplTextyForm(QWidget* parent) : TSabEditCiselnik(parent)
{
    setObjectName(QStringLiteral("TaFaktVydaneDoplTextyForm"));
    setWindowTitle(QStringLiteral("Doplňující texty faktur vydaných"));
    // Rows are read ordered by text, so an edited text takes its alphabetical place once the list
    // is read again.
    setSelect(QStringLiteral("Select ID, TEXT from FAKT_VYDANE_DOPL_TEXTY order by TEXT"));
    addColumn(QStringLiteral("TEXT"), QStringLiteral("Text"), 520);
    Tabulka = QStringLiteral("FAKT_VYDANE_DOPL_TEXTY");
    ZpravaAktualizace = FAKT_VYDANE_DOPL_TEXTY_CHANGE;
    GeneratorID = QStringLiteral("GEN_FAKT_VYDANE_DOPL_TEXTY_ID");
    MaFiltr = false;
    resize(600, 360);
}

} // namespace kvoro
