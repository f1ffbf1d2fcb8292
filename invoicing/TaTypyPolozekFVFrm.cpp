/*
 * Edits the item types of issued invoices directly in a grid over ALL_TYPY_POLOZEK_FV, sorted by
 * movement kind. New IDs come from GEN_ALL_TYPY_POLOZEK_FV_ID. The VAT rate kind is limited to
 * three choices. fillNewRow gives each new row a standard rate and a quantity of one.
 */
#include "invoicing/TaTypyPolozekFVFrm.h"

#include "framework/core/Messages.h"
#include "framework/db/TMyIBDataSet.h"

namespace kvoro {

TaTypyPolozekFVFrm::TaTypyPolozekFVFrm(QWidget* parent) : TSabEditCiselnik(parent)
{
    setObjectName(QStringLiteral("TaTypyPolozekFVFrm"));
    setWindowTitle(QStringLiteral("Typy položek"));
    // ID is selected but gets no column; it is the key that the generator fills for new rows.
    setSelect(QStringLiteral("Select ID, DRUH_POHYBU, POPIS, UCET_MD, UCET_D, KOD_DPH, SAZBA_DPH, POPIS_POLOZKY_FAKTURY, CENA_ZAKLAD, "
                             "MNOZSTVI from ALL_TYPY_POLOZEK_FV order by DRUH_POHYBU"));
    addColumn(QStringLiteral("DRUH_POHYBU"), QStringLiteral("Druh pohybu"), 90);
    addColumn(QStringLiteral("POPIS"), QStringLiteral("Popis"), 180);
    addColumn(QStringLiteral("UCET_MD"), QStringLiteral("Účet MD"), 80);
    addColumn(QStringLiteral("UCET_D"), QStringLiteral("Účet D"), 80);
    addColumn(QStringLiteral("KOD_DPH"), QStringLiteral("Kód DPH"), 60);
    addColumn(QStringLiteral("SAZBA_DPH"), QStringLiteral("Sazba DPH"), 70);
    addColumn(QStringLiteral("POPIS_POLOZKY_FAKTURY"), QStringLiteral("Popis položky faktury"), 200);
    addColumn(QStringLiteral("CENA_ZAKLAD"), QStringLiteral("Cena základ"), 90);
    addColumn(QStringLiteral("MNOZSTVI"), QStringLiteral("Počet MJ"), 60);
    // Only "0", "N" and "V" can be picked as the rate kind.
    setColumnChoices(QStringLiteral("SAZBA_DPH"), {QStringLiteral("0"), QStringLiteral("N"), QStringLiteral("V")});
    // The base price shows with two decimals and space-grouped thousands, e.g. 1 250 000.00.
    setColumnFormat(QStringLiteral("CENA_ZAKLAD"), QStringLiteral("# ### ### ##0.00"));
    Tabulka = QStringLiteral("ALL_TYPY_POLOZEK_FV");
    ZpravaAktualizace = ALL_TYPY_POLOZEK_FV_CHANGE;
    GeneratorID = QStringLiteral("GEN_ALL_TYPY_POLOZEK_FV_ID");
    MaFiltr = false;
    resize(900, 420);
}

void TaTypyPolozekFVFrm::fillNewRow()
{
    // "V" is one of the offered choices, so a new row starts valid at the standard rate.
    IBData()->setValue(QStringLiteral("SAZBA_DPH"), QStringLiteral("V"));
    IBData()->setValue(QStringLiteral("MNOZSTVI"), 1.0);
}

} // namespace kvoro
