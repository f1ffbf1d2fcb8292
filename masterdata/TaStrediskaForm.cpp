/*
 * Read-only list of the cost centres in DOP_SEL_STREDISKA with their firm's name. The select has
 * no order by, so rows come in whatever order the source returns. Records are edited in
 * TaStrediskaEditForm, and the list is tied to DOP_STREDISKA_CHANGE.
 */
#include "masterdata/TaStrediskaForm.h"

#include "framework/core/Messages.h"
#include "framework/forms/FormOpeners.h"
#include "masterdata/TaStrediskaEditForm.h"

namespace kvoro {

TaStrediskaForm::TaStrediskaForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TaStrediskaForm"));
    setWindowTitle(QStringLiteral("Střediska"));
    setSelect(QStringLiteral("Select ID, ID_FIRMY, CISLO_STREDISKA, NAZEV_STREDISKA, NAZEV_FIRMY from DOP_SEL_STREDISKA"));
    addColumn(QStringLiteral("CISLO_STREDISKA"), QStringLiteral("Číslo střediska"), 90);
    addColumn(QStringLiteral("NAZEV_STREDISKA"), QStringLiteral("Název střediska"), 240);
    addColumn(QStringLiteral("NAZEV_FIRMY"), QStringLiteral("Firma"), 240);
    // Rows are read from DOP_SEL_STREDISKA, but Tabulka names the base table DOP_STREDISKA.
    Tabulka = QStringLiteral("DOP_STREDISKA");
    ZpravaAktualizace = DOP_STREDISKA_CHANGE;
    TridaEditace = editorClass<TaStrediskaEditForm>();
}

} // namespace kvoro
