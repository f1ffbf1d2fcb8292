/*
 * Lists the fee codes of DOP_KODY_POPLATKU in number order, with a number column and a description
 * column. Adding and editing go through TdKodyPoplatkuEditForm, and changes are announced with
 * DOP_KODY_POPLATKU_CHANGE.
 */
#include "masterdata/TdKodyPoplatkuForm.h"

#include "framework/core/Messages.h"
#include "framework/forms/FormOpeners.h"
#include "masterdata/TdKodyPoplatkuEditForm.h"

namespace kvoro {

TdKodyPoplatkuForm::TdKodyPoplatkuForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TdKodyPoplatkuForm"));
    setWindowTitle(QStringLiteral("Kódy poplatků"));
    setSelect(QStringLiteral("Select ID, CISLO_KODU, NAZEV_KODU from DOP_KODY_POPLATKU order by CISLO_KODU"));
    addColumn(QStringLiteral("CISLO_KODU"), QStringLiteral("Číslo"), 70);
    addColumn(QStringLiteral("NAZEV_KODU"), QStringLiteral("Popis poplatku"), 300);
    Tabulka = QStringLiteral("DOP_KODY_POPLATKU");
    ZpravaAktualizace = DOP_KODY_POPLATKU_CHANGE;
    TridaEditace = editorClass<TdKodyPoplatkuEditForm>();
}

} // namespace kvoro
