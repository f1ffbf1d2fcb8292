/*
 * Sets up the bank editor on ALL_BANKY. New IDs come from GEN_ALL_BANKY_ID, there are text boxes
 * for code, name and abbreviation, and code and name are required before saving.
 */
#include "masterdata/TaBankyEditForm.h"

namespace kvoro {

TaBankyEditForm::TaBankyEditForm(QWidget* parent) : TSabEdit(parent)
{
    setObjectName(QStringLiteral("TaBankyEditForm"));
    setRecordName(QStringLiteral("Banky"));
    setRelation(QStringLiteral("ALL_BANKY"));
    GeneratorID = QStringLiteral("GEN_ALL_BANKY_ID");
    addText(QStringLiteral("KOD_BANKY"), QStringLiteral("Kód banky:"));
    addText(QStringLiteral("NAZEV_BANKY"), QStringLiteral("Název:"));
    addText(QStringLiteral("ZKRATKA"), QStringLiteral("Zkratka:"));
    // Each mandatory field carries the Czech message shown when it is left empty.
    addMandatory(QStringLiteral("KOD_BANKY"), QStringLiteral("Kód banky musí být zadán."));
    addMandatory(QStringLiteral("NAZEV_BANKY"), QStringLiteral("Název banky musí být zadán."));
    resize(460, 170);
}

} // namespace kvoro
