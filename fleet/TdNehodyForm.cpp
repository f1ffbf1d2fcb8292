/*
 * Lists the accidents from DOP_SEL_NEHODY with their number, dates, vehicle, driver, place and
 * amounts, and opens TdNehodyEditForm for a record of DOP_NEHODY. It uses DOP_NEHODY_CHANGE, the
 * same update message that editor sets.
 */
#include "fleet/TdNehodyForm.h"

#include "fleet/TdNehodyEditForm.h"
#include "framework/core/Messages.h"
#include "framework/forms/FormOpeners.h"

namespace kvoro {

TdNehodyForm::TdNehodyForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TdNehodyForm"));
    setWindowTitle(QStringLiteral("Nehody"));
    // ID orders accidents that share a number, so their order stays the same between reads.
    setSelect(QStringLiteral("Select * from DOP_SEL_NEHODY order by CISLO_NEHODY, ID"));
    addColumn(QStringLiteral("CISLO_NEHODY"), QStringLiteral("Číslo"), 60);
    addColumn(QStringLiteral("DATUM_NEHODY"), QStringLiteral("Datum nehody"), 85);
    addColumn(QStringLiteral("VOZIDLO"), QStringLiteral("Vozidlo"), 200);
    addColumn(QStringLiteral("RIDIC"), QStringLiteral("Řidič"), 150);
    addColumn(QStringLiteral("MISTO_NEHODY"), QStringLiteral("Místo nehody"), 150);
    addColumn(QStringLiteral("CASTKA_CIZI"), QStringLiteral("Částka valuty"), 90);
    addColumn(QStringLiteral("ZKRATKA_MENY"), QStringLiteral("Měna"), 50);
    addColumn(QStringLiteral("CASTKA_DOMACI"), QStringLiteral("Částka"), 100);
    addColumn(QStringLiteral("DATUM"), QStringLiteral("Datum zápisu"), 85, false);
    addColumn(QStringLiteral("DATUM_LIKVIDACE"), QStringLiteral("Datum likvidace"), 85, false);
    addColumn(QStringLiteral("FAKTURA"), QStringLiteral("Faktura"), 90, false);
    addColumn(QStringLiteral("VNITRO_UCET"), QStringLiteral("Interní doklad"), 90, false);
    addColumn(QStringLiteral("KURZ_ZADAVANY"), QStringLiteral("Kurz"), 70, false);
    addColumn(QStringLiteral("CISLO_VOZIDLA"), QStringLiteral("Číslo vozidla"), 70, false);
    addColumn(QStringLiteral("NAZEV_FIRMY"), QStringLiteral("Firma"), 150, false);
    addColumn(QStringLiteral("NAZEV_STREDISKA"), QStringLiteral("Středisko"), 120, false);
    // Both amount columns get the same grouped, two-decimal mask.
    for (const char* amount : {"CASTKA_CIZI", "CASTKA_DOMACI"})
        setColumnFormat(QString::fromLatin1(amount), QStringLiteral("# ### ### ##0.00"));
    Tabulka = QStringLiteral("DOP_NEHODY");
    ZpravaAktualizace = DOP_NEHODY_CHANGE;
    // Editing opens TdNehodyEditForm, which writes to the same DOP_NEHODY table named in Tabulka.
    TridaEditace = editorClass<TdNehodyEditForm>();
    resize(820, 420);
}

} // namespace kvoro
