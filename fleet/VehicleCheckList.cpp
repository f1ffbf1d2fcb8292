/*
 * Builds the list window for one kind of vehicle check from a ValidityRecordKind. The kind
 * supplies the window's object name and title, the view read in date and ID order, the place
 * column with its label, the table, the change message and the editor that the list opens. The
 * remaining columns are the same for every kind.
 */
#include "fleet/VehicleCheckList.h"

#include "fleet/TdInspekceEditForm.h"

namespace kvoro {

VehicleCheckList::VehicleCheckList(const ValidityRecordKind& kind, QWidget* parent) : TSabCiselnik(parent), m_kind(kind)
{
    setObjectName(kind.listClass);
    setWindowTitle(kind.title);
    setSelect(QStringLiteral("Select * from %1 order by DATUM, ID").arg(kind.listView));
    addColumn(QStringLiteral("VOZIDLO"), QStringLiteral("Vozidlo"), 200);
    addColumn(QStringLiteral("DATUM"), QStringLiteral("Datum"), 85);
    addColumn(QStringLiteral("PLATNOST_DO"), QStringLiteral("Platnost do"), 85);
    // chopped(1) drops the last character of the kind's form label, so the form label and the
    // column header stay one text.
    addColumn(kind.placeField, kind.placeLabel.chopped(1), 150);
    addColumn(QStringLiteral("CASTKA_VALUTY"), kind.amountLabel.chopped(1), 90);
    addColumn(QStringLiteral("ZKRATKA_MENY"), QStringLiteral("Měna"), 50);
    addColumn(QStringLiteral("CASTKA_DOMACI"), QStringLiteral("Částka v tuzemské měně"), 110);
    addColumn(QStringLiteral("FAKTURA"), QStringLiteral("Faktura"), 90);
    addColumn(QStringLiteral("INTERNI_DOKLAD"), QStringLiteral("Interní doklad"), 90, false);
    addColumn(QStringLiteral("DODAVATEL"), QStringLiteral("Dodavatel"), 150, false);
    addColumn(QStringLiteral("KURZ_ZADAVANY"), QStringLiteral("Kurz"), 70, false);
    addColumn(QStringLiteral("CISLO_VOZIDLA"), QStringLiteral("Číslo vozidla"), 70, false);
    addColumn(QStringLiteral("NAZEV_FIRMY"), QStringLiteral("Firma"), 150, false);
    addColumn(QStringLiteral("NAZEV_STREDISKA"), QStringLiteral("Středisko"), 120, false);
    // Both amount columns share one grouped format with two decimals.
    for (const char* amount : {"CASTKA_VALUTY", "CASTKA_DOMACI"})
        setColumnFormat(QString::fromLatin1(amount), QStringLiteral("# ### ### ##0.00"));
    Tabulka = kind.relation;
    ZpravaAktualizace = kind.changeMessage;
    // The lambda keeps its own copy of the kind, so each editor it creates gets the kind even
    // after this constructor returns.
    TridaEditace = [kind] { return new TdInspekceEditForm(kind); };
    resize(820, 420);
}

} // namespace kvoro
