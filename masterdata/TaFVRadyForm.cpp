/*
 * Sets up the list of issued-invoice series from FAKT_VYDANE_RADY. The series are sorted by
 * description, shown with mask, digit count and the AKTIVNI flag, and edited through
 * TaFVRadyEditForm.
 */
#include "masterdata/TaFVRadyForm.h"

#include "framework/core/Messages.h"
#include "framework/forms/FormOpeners.h"
#include "masterdata/TaFVRadyEditForm.h"

namespace kvoro {

TaFVRadyForm::TaFVRadyForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TaFVRadyForm"));
    setWindowTitle(QStringLiteral("Řady faktur vydaných"));
    setSelect(QStringLiteral("Select ID, POPIS, MASKA, DELKA_CISLIC, AKTIVNI from FAKT_VYDANE_RADY order by POPIS"));
    addColumn(QStringLiteral("POPIS"), QStringLiteral("Popis řady"), 200);
    addColumn(QStringLiteral("MASKA"), QStringLiteral("Maska řady"), 90);
    addColumn(QStringLiteral("DELKA_CISLIC"), QStringLiteral("Počet číslic"), 80);
    // This column shows the flag that the editor's Aktivní check box stores.
    addColumn(QStringLiteral("AKTIVNI"), QStringLiteral("Aktivní"), 60);
    Tabulka = QStringLiteral("FAKT_VYDANE_RADY");
    ZpravaAktualizace = FAKT_VYDANE_RADY_CHANGE;
    TridaEditace = editorClass<TaFVRadyEditForm>();
    MaFiltr = false;
}

} // namespace kvoro
