/*
 * The plate list selects SPE_SEL_SPZ ordered by plate, shows the owner, driver, kind, body type,
 * trailer, registration number and cost centre, and edits records through TsSPZEditForm. Changes
 * go to SPE_SPZ and are announced with SPE_SPZ_CHANGE.
 */
#include "forwarding/TsSPZForm.h"

#include "forwarding/TsSPZEditForm.h"
#include "framework/core/Messages.h"
#include "framework/forms/FormOpeners.h"

namespace kvoro {

TsSPZForm::TsSPZForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TsSPZForm"));
    setWindowTitle(QStringLiteral("Seznam SPZ"));
    setSelect(QStringLiteral("Select * from SPE_SEL_SPZ order by SPZ"));
    addColumn(QStringLiteral("SPZ"), QStringLiteral("SPZ"), 90);
    addColumn(QStringLiteral("NAZEV_FIRMY"), QStringLiteral("Firma"), 180);
    addColumn(QStringLiteral("RIDIC"), QStringLiteral("Řidič"), 140);
    addColumn(QStringLiteral("DRUH_VOZIDLA"), QStringLiteral("Druh vozidla"), 110);
    addColumn(QStringLiteral("DRUH_NASTAVBY"), QStringLiteral("Druh nástavby"), 110);
    addColumn(QStringLiteral("SPZ_PRIPOJNE"), QStringLiteral("Přípojné"), 90);
    addColumn(QStringLiteral("EVIDENCNI_CISLO"), QStringLiteral("Evidenční číslo"), 70);
    addColumn(QStringLiteral("STREDISKO"), QStringLiteral("Středisko"), 120);
    Tabulka = QStringLiteral("SPE_SPZ");
    ZpravaAktualizace = SPE_SPZ_CHANGE;
    // Each edit or insert gets a new TsSPZEditForm.
    TridaEditace = editorClass<TsSPZEditForm>();
    MaFiltr = false;
    resize(900, 500);
}

} // namespace kvoro
