/*
 * Tariff classes with their hourly rate, edited directly in the grid. The select reads only ID,
 * TARIFNI_TRIDA and SAZBA, ordered by class. Rows are saved to DOP_MZDOVE_TARIFY with keys drawn
 * from its generator.
 */
#include "fleet/TdMzdoveTarifyForm.h"

#include "framework/core/Messages.h"

namespace kvoro {

TdMzdoveTarifyForm::TdMzdoveTarifyForm(QWidget* parent) : TSabEditCiselnik(parent)
{
    setObjectName(QStringLiteral("TdMzdoveTarifyForm"));
    setWindowTitle(QStringLiteral("Mzdové tarify"));
    setSelect(QStringLiteral("Select ID, TARIFNI_TRIDA, SAZBA from DOP_MZDOVE_TARIFY order by TARIFNI_TRIDA"));
    addColumn(QStringLiteral("TARIFNI_TRIDA"), QStringLiteral("Tarifní třída"), 100);
    addColumn(QStringLiteral("SAZBA"), QStringLiteral("Sazba /hod"), 110);
    // The rate is shown with thousands grouped and always two decimals.
    setColumnFormat(QStringLiteral("SAZBA"), QStringLiteral("### ### ##0.00"));
    Tabulka = QStringLiteral("DOP_MZDOVE_TARIFY");
    ZpravaAktualizace = DOP_MZDOVE_TARIFY_CHANGE;
    GeneratorID = QStringLiteral("GEN_DOP_MZDOVE_TARIFY_ID");
    MaFiltr = false;
}

} // namespace kvoro
