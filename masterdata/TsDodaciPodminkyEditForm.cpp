/*
 * Sets up the editor of one delivery term on SPE_DODACI_PODMINKY: a required kind and an optional
 * description, with ids from its generator.
 */
#include "masterdata/TsDodaciPodminkyEditForm.h"

#include "framework/db/TMyIBDataSet.h"

namespace kvoro {

TsDodaciPodminkyEditForm::TsDodaciPodminkyEditForm(QWidget* parent) : TSabEdit(parent)
{
    setObjectName(QStringLiteral("TsDodaciPodminkyEditForm"));
    setRecordName(QStringLiteral("Dodací podmínky"), QStringLiteral(" - "));
    setRelation(QStringLiteral("SPE_DODACI_PODMINKY"));
    GeneratorID = QStringLiteral("GEN_SPE_DODACI_PODMINKY_ID");
    addText(QStringLiteral("NAZEV"), QStringLiteral("Druh:"));
    addText(QStringLiteral("POPIS"), QStringLiteral("Popis:"));
    addMandatory(QStringLiteral("NAZEV"), QStringLiteral("Druh dodací podmínky musí být zadán."));
    resize(480, 150);
}

void TsDodaciPodminkyEditForm::fillNewRecord()
{
    // A new term must carry 'F'. A NULL FLAGDEL would fail the list's condition FLAGDEL <> 'T',
    // and the new row would never be listed.
    IBDataEdit()->setValue(QStringLiteral("FLAGDEL"), QStringLiteral("F"));
}

} // namespace kvoro
