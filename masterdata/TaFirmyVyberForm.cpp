/*
 * Sets up the "Výběr firmy" picker. It is a narrower company list that selects straight from
 * ALL_FIRMY, with fewer columns, the same editor and update message, and no filter dialog on
 * opening.
 */
#include "masterdata/TaFirmyVyberForm.h"

#include "framework/core/Messages.h"
#include "framework/forms/FormOpeners.h"
#include "masterdata/TaFirmyEditForm.h"

namespace kvoro {

TaFirmyVyberForm::TaFirmyVyberForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TaFirmyVyberForm"));
    setWindowTitle(QStringLiteral("Výběr firmy"));
    // FLAGDEL and K_FAKTURACNI are read with the rows but get no grid column.
    setSelect(
        QStringLiteral("Select ID, CISLO_FIRMY, NAZEV_FIRMY, ADRESA_ULICE, ADRESA_MESTO, ADRESA_PSC, ADRESA_STAT, TELEFON_1, ICO, DIC, "
                       "ZKRATKA, FLAGDEL, K_FAKTURACNI from ALL_FIRMY"));
    addColumn(QStringLiteral("CISLO_FIRMY"), QStringLiteral("Číslo firmy"), 70);
    addColumn(QStringLiteral("NAZEV_FIRMY"), QStringLiteral("Název firmy"), 240);
    addColumn(QStringLiteral("ADRESA_ULICE"), QStringLiteral("Ulice"), 150);
    addColumn(QStringLiteral("ADRESA_MESTO"), QStringLiteral("Město"), 120);
    addColumn(QStringLiteral("ADRESA_PSC"), QStringLiteral("PSČ"), 60);
    // The last argument false hides the state column at first. The same holds for DIČ and Zkratka
    // below.
    addColumn(QStringLiteral("ADRESA_STAT"), QStringLiteral("Stát"), 90, false);
    addColumn(QStringLiteral("TELEFON_1"), QStringLiteral("Telefon"), 110);
    addColumn(QStringLiteral("ICO"), QStringLiteral("IČO"), 80);
    addColumn(QStringLiteral("DIC"), QStringLiteral("DIČ"), 100, false);
    addColumn(QStringLiteral("ZKRATKA"), QStringLiteral("Zkratka"), 80, false);
    Tabulka = QStringLiteral("ALL_FIRMY");
    ZpravaAktualizace = ALL_FIRMY_CHANGE;
    TridaEditace = editorClass<TaFirmyEditForm>();
    // A picker shows at once what the caller asked for.
    ZobrazitFiltrPriOtevreni = false;
    resize(820, 480);
}

} // namespace kvoro
