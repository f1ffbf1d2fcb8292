/*
 * Lists the fuels of DOP_PALIVA by number and opens TdPalivaEditForm to edit one, with
 * DOP_PALIVA_CHANGE as its update message.
 */
#include "fleet/TdPalivaForm.h"

#include "fleet/TdPalivaEditForm.h"
#include "framework/core/Messages.h"
#include "framework/forms/FormOpeners.h"

namespace kvoro {

TdPalivaForm::TdPalivaForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TdPalivaForm"));
    setWindowTitle(QStringLiteral("Paliva"));
    setSelect(QStringLiteral("Select ID, CISLO_PALIVA, NAZEV_PALIVA from DOP_PALIVA order by CISLO_PALIVA"));
    addColumn(QStringLiteral("CISLO_PALIVA"), QStringLiteral("Číslo paliva"), 80);
    addColumn(QStringLiteral("NAZEV_PALIVA"), QStringLiteral("Název"), 250);
    Tabulka = QStringLiteral("DOP_PALIVA");
    ZpravaAktualizace = DOP_PALIVA_CHANGE;
    // Rows are edited in TdPalivaEditForm, not in the grid.
    TridaEditace = editorClass<TdPalivaEditForm>();
}

} // namespace kvoro
