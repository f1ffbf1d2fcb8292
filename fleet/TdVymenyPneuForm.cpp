/*
 * Sets up the list of tyre changes. Rows are read from the view DOP_SEL_VYMENY_PNEU, and the
 * constructor declares the columns, their widths and their number formats. It also names what the
 * inherited list machinery needs for editing: the relation that edits are written to, the change
 * message and the editor class. Adding or opening a row goes through TdVymenyPneuEditForm. Reports
 * are built from the same select the list shows.
 */
#include "fleet/TdVymenyPneuForm.h"

#include "fleet/TdVymenyPneuEditForm.h"
#include "framework/core/Messages.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/OdometerText.h"

namespace kvoro {

TdVymenyPneuForm::TdVymenyPneuForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TdVymenyPneuForm"));
    setWindowTitle(QStringLiteral("Výměny pneumatik"));
    // The view counts the replaced positions of each change.
    setSelect(QStringLiteral("Select * from DOP_SEL_VYMENY_PNEU"));
    addColumn(QStringLiteral("VOZIDLO"), QStringLiteral("Vozidlo"), 200);
    addColumn(QStringLiteral("DATUM_VYMENY"), QStringLiteral("Datum"), 85);
    addColumn(QStringLiteral("STAV_TACHOMETRU"), QStringLiteral("Stav tachometru"), 90);
    // The odometer column takes the shared format constant from OdometerText.h instead of its own
    // pattern string.
    setColumnFormat(QStringLiteral("STAV_TACHOMETRU"), kOdometerFormat);
    addColumn(QStringLiteral("ZIVOTNOST_PREDPOKLADANA"), QStringLiteral("Předpokl. životnost"), 90);
    addColumn(QStringLiteral("CASTKA_VALUTY"), QStringLiteral("Částka"), 90);
    addColumn(QStringLiteral("ZKRATKA_MENY"), QStringLiteral("Měna"), 50);
    addColumn(QStringLiteral("POCET_MENENYCH_PNEU"), QStringLiteral("Vyměněných pneu"), 80);
    // From this column on, every addColumn call passes a trailing false; the seven columns before
    // it leave that argument out.
    addColumn(QStringLiteral("NAZEV_FIRMY"), QStringLiteral("Firma"), 150, false);
    addColumn(QStringLiteral("NAZEV_STREDISKA"), QStringLiteral("Středisko"), 110, false);
    addColumn(QStringLiteral("KURZ_ZADAVANY"), QStringLiteral("Kurz"), 70, false);
    addColumn(QStringLiteral("KURZ_SKUTECNY"), QStringLiteral("Skutečný kurz"), 80, false);
    addColumn(QStringLiteral("CASTKA_DOMACI"), QStringLiteral("Částka (tuzem.)"), 90, false);
    addColumn(QStringLiteral("FAKTURA"), QStringLiteral("Faktura"), 90, false);
    addColumn(QStringLiteral("INTERNI_DOKLAD"), QStringLiteral("Interní doklad"), 90, false);
    addColumn(QStringLiteral("POZNAMKA"), QStringLiteral("Poznámka"), 150, false);
    // Amounts group thousands with spaces and keep two decimals. The entered rate keeps three
    // decimals, and the actual rate keeps six, split into groups of three.
    setColumnFormat(QStringLiteral("CASTKA_VALUTY"), QStringLiteral("# ### ### ##0.00"));
    setColumnFormat(QStringLiteral("CASTKA_DOMACI"), QStringLiteral("# ### ### ##0.00"));
    setColumnFormat(QStringLiteral("KURZ_ZADAVANY"), QStringLiteral("0.000"));
    setColumnFormat(QStringLiteral("KURZ_SKUTECNY"), QStringLiteral("0.000 000"));
    // Edits are written to the relation DOP_VYMENY_PNEU, not to the view the list reads; the view
    // adds the company, currency and replaced-tyre count.
    Tabulka = QStringLiteral("DOP_VYMENY_PNEU");
    ZpravaAktualizace = DOP_VYMENY_PNEU_CHANGE;
    // Editing any row of this list opens TdVymenyPneuEditForm, which shows the change and its tyre
    // positions.
    TridaEditace = editorClass<TdVymenyPneuEditForm>();
    // Reports start from the same view as the list, so they carry the same columns, including the
    // counted positions.
    SQLSestavy = QStringLiteral("Select * from DOP_SEL_VYMENY_PNEU");
}

} // namespace kvoro
