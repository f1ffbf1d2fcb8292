/*
 * Sets up the list of received-invoice number series from FAKT_PRIJATE_RADY. The series are sorted
 * by description, shown with mask and digit count, and edited through TaFPRadyEditForm.
 */
#include "masterdata/TaFPRadyForm.h"

#include "framework/core/Messages.h"
#include "framework/forms/FormOpeners.h"
#include "masterdata/TaFPRadyEditForm.h"

namespace kvoro {

TaFPRadyForm::TaFPRadyForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TaFPRadyForm"));
    setWindowTitle(QStringLiteral("Řady faktur přijatých"));
    setSelect(QStringLiteral("Select ID, POPIS, MASKA, DELKA_CISLIC from FAKT_PRIJATE_RADY order by POPIS"));
    addColumn(QStringLiteral("POPIS"), QStringLiteral("Popis řady"), 200);
    addColumn(QStringLiteral("MASKA"), QStringLiteral("Maska řady"), 90);
    addColumn(QStringLiteral("DELKA_CISLIC"), QStringLiteral("Počet číslic"), 80);
    // The table and FAKT_PRIJATE_RADY_CHANGE name what this list edits and the message sent when
    // it changes.
    Tabulka = QStringLiteral("FAKT_PRIJATE_RADY");
    ZpravaAktualizace = FAKT_PRIJATE_RADY_CHANGE;
    TridaEditace = editorClass<TaFPRadyEditForm>();
    MaFiltr = false;
}

} // namespace kvoro
