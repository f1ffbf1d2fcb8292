/*
 * Lists the operating-fluid changes from the DOP_SEL_VYMENY_NAPLNI view and edits a row through
 * TdVymenyNaplniEditForm. The fluid name, date, vehicle, amount and currency come first, followed
 * by the other columns. Changes are written to DOP_VYMENY_NAPLNI and announced with
 * DOP_VYMENY_NAPLNI_CHANGE. SQLSestavy gets the same select as the list.
 */
#include "fleet/TdVymenyNaplniForm.h"

#include "fleet/TdVymenyNaplniEditForm.h"
#include "framework/core/Messages.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/OdometerText.h"

namespace kvoro {

TdVymenyNaplniForm::TdVymenyNaplniForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TdVymenyNaplniForm"));
    setWindowTitle(QStringLiteral("Výměny provozních náplní"));
    // No rows are filtered here. When TdVozidlaForm opens this list as a dependent list, it
    // narrows it to one vehicle with a list condition.
    setSelect(QStringLiteral("Select * from DOP_SEL_VYMENY_NAPLNI"));
    addColumn(QStringLiteral("NAZEV_NAPLNE"), QStringLiteral("Název náplně"), 150);
    addColumn(QStringLiteral("DATUM_VYMENY"), QStringLiteral("Datum výměny"), 85);
    addColumn(QStringLiteral("VOZIDLO"), QStringLiteral("Vozidlo"), 200);
    addColumn(QStringLiteral("CASTKA_VALUTY"), QStringLiteral("Částka"), 90);
    addColumn(QStringLiteral("ZKRATKA_MENY"), QStringLiteral("Měna"), 50);
    addColumn(QStringLiteral("STAV_TACHOMETRU"), QStringLiteral("Stav tachometru"), 90, false);
    // The odometer uses the format shared with the vehicle list.
    setColumnFormat(QStringLiteral("STAV_TACHOMETRU"), kOdometerFormat);
    addColumn(QStringLiteral("MNOZSTVI_NAPLNE"), QStringLiteral("Množství (l)"), 80, false);
    addColumn(QStringLiteral("DALSI_VYMENA_DATUM"), QStringLiteral("Příští výměna"), 85, false);
    addColumn(QStringLiteral("ZIVOTNOST_KM"), QStringLiteral("Životnost (km)"), 80, false);
    addColumn(QStringLiteral("VYMENU_PROVEDL"), QStringLiteral("Výměnu provedl"), 120, false);
    addColumn(QStringLiteral("NAZEV_FIRMY"), QStringLiteral("Firma"), 150, false);
    addColumn(QStringLiteral("NAZEV_STREDISKA"), QStringLiteral("Středisko"), 110, false);
    addColumn(QStringLiteral("KURZ_ZADAVANY"), QStringLiteral("Kurz"), 70, false);
    addColumn(QStringLiteral("KURZ_SKUTECNY"), QStringLiteral("Skutečný kurz"), 80, false);
    addColumn(QStringLiteral("CASTKA_DOMACI"), QStringLiteral("Částka (tuzem.)"), 90, false);
    addColumn(QStringLiteral("FAKTURA"), QStringLiteral("Faktura"), 90, false);
    addColumn(QStringLiteral("INTERNI_DOKLAD"), QStringLiteral("Interní doklad"), 90, false);
    // Amounts get two decimals, the quantity in litres three, the entered rate three, and the
    // actual rate six.
    setColumnFormat(QStringLiteral("CASTKA_VALUTY"), QStringLiteral("# ### ### ##0.00"));
    setColumnFormat(QStringLiteral("CASTKA_DOMACI"), QStringLiteral("# ### ### ##0.00"));
    setColumnFormat(QStringLiteral("MNOZSTVI_NAPLNE"), QStringLiteral("# ##0.000"));
    setColumnFormat(QStringLiteral("KURZ_ZADAVANY"), QStringLiteral("0.000"));
    setColumnFormat(QStringLiteral("KURZ_SKUTECNY"), QStringLiteral("0.000 000"));
    Tabulka = QStringLiteral("DOP_VYMENY_NAPLNI");
    ZpravaAktualizace = DOP_VYMENY_NAPLNI_CHANGE;
    TridaEditace = editorClass<TdVymenyNaplniEditForm>();
    // The same select as the list itself.
    SQLSestavy = QStringLiteral("Select * from DOP_SEL_VYMENY_NAPLNI");
}

} // namespace kvoro
