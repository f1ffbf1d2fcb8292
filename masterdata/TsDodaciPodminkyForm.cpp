#include "masterdata/TsDodaciPodminkyForm.h"

#include "framework/core/Messages.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/GridHost.h"
#include "framework/grid/GridRoutines.h"
#include "masterdata/TsDodaciPodminkyEditForm.h"

namespace kvoro {

TsDodaciPodminkyForm::TsDodaciPodminkyForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TsDodaciPodminkyForm"));
    setWindowTitle(QStringLiteral("Dodací podmínky"));
    setSelect(QStringLiteral("Select ID, NAZEV, POPIS, FLAGDEL from SPE_DODACI_PODMINKY where FLAGDEL <> 'T'"));
    addColumn(QStringLiteral("NAZEV"), QStringLiteral("Druh podmínky"), 90);
    addColumn(QStringLiteral("POPIS"), QStringLiteral("Popis"), 350);
    Tabulka = QStringLiteral("SPE_DODACI_PODMINKY");
    ZpravaAktualizace = SPE_DODACI_PODMINKY_CHANGE;
    TridaEditace = editorClass<TsDodaciPodminkyEditForm>();
}

void TsDodaciPodminkyForm::DeleteExecute()
{
    // Orders keep the term they were made with: it is marked, never removed.
    if (!action(ListAction::Delete)->isEnabled())
        return;
    focusGrid(Grid());
    // The rows are re-read already. Announced as another window's change: re-reading the one
    // row, as a list does for its own changes, reads it without the list's condition and would
    // bring the marked term back.
    if (markRowDeleted(*dataGrid(Grid()), Tabulka, ZpravaAktualizace, 0))
        updateActions();
}

} // namespace kvoro
