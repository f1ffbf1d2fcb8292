/*
 * Sets up the editor of one fee code on DOP_KODY_POPLATKU. Record ids come from the generator set
 * in GeneratorID. The form has a running code number and a description, and both are required. The
 * control that takes the focus first depends on whether the record is new.
 */
#include "masterdata/TdKodyPoplatkuEditForm.h"

#include "framework/forms/FieldBinder.h"

namespace kvoro {

TdKodyPoplatkuEditForm::TdKodyPoplatkuEditForm(QWidget* parent) : TSabEdit(parent)
{
    setObjectName(QStringLiteral("TdKodyPoplatkuEditForm"));
    setRecordName(QStringLiteral("Kódy poplatků"));
    setRelation(QStringLiteral("DOP_KODY_POPLATKU"));
    GeneratorID = QStringLiteral("GEN_DOP_KODY_POPLATKU_ID");
    // The code number is drawn from its own generator, GEN_DOP_KODY_POPLATKU_CISLO, which is
    // separate from the id generator set just above.
    addRunningNumber(QStringLiteral("CISLO_KODU"), QStringLiteral("Číslo poplatku:"), QStringLiteral("GEN_DOP_KODY_POPLATKU_CISLO"));
    addText(QStringLiteral("NAZEV_KODU"), QStringLiteral("Popis:"));
    addMandatory(QStringLiteral("CISLO_KODU"), QStringLiteral("Číslo poplatku musí být zadáno."));
    addMandatory(QStringLiteral("NAZEV_KODU"), QStringLiteral("Popis musí být zadán."));
    resize(420, 150);
}

QWidget* TdKodyPoplatkuEditForm::firstControl() const
{
    // The number of a new code is proposed; the description is what the user types first.
    return binder()->controlOf(TypEditace == EditMode::New ? QStringLiteral("NAZEV_KODU") : QStringLiteral("CISLO_KODU"));
}

} // namespace kvoro
