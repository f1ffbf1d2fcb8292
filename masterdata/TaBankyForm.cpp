/*
 * Sets up the bank list: rows of ALL_BANKY sorted by bank code, shown in three columns and edited
 * through TaBankyEditForm.
 */
#include "masterdata/TaBankyForm.h"

#include "framework/core/Messages.h"
#include "framework/forms/FormOpeners.h"
#include "masterdata/TaBankyEditForm.h"

namespace kvoro {

TaBankyForm::TaBankyForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TaBankyForm"));
    setWindowTitle(QStringLiteral("Banky"));
    setSelect(QStringLiteral("Select ID, KOD_BANKY, NAZEV_BANKY, ZKRATKA from ALL_BANKY order by KOD_BANKY"));
    addColumn(QStringLiteral("KOD_BANKY"), QStringLiteral("Kód banky"), 70);
    addColumn(QStringLiteral("NAZEV_BANKY"), QStringLiteral("Název"), 300);
    addColumn(QStringLiteral("ZKRATKA"), QStringLiteral("Zkratka"), 80);
    // Tabulka and ZpravaAktualizace tie the list to ALL_BANKY and to ALL_BANKY_CHANGE, the message
    // the company editor also names for its bank lookup.
    Tabulka = QStringLiteral("ALL_BANKY");
    ZpravaAktualizace = ALL_BANKY_CHANGE;
    TridaEditace = editorClass<TaBankyEditForm>();
}

} // namespace kvoro
