/*
 * Edits one fuel of DOP_PALIVA: a running number from its generator and a name of at most 30
 * characters, both mandatory.
 */
#include "fleet/TdPalivaEditForm.h"

#include "framework/forms/FieldBinder.h"

#include <QLineEdit>

namespace kvoro {

TdPalivaEditForm::TdPalivaEditForm(QWidget* parent) : TSabEdit(parent)
{
    setObjectName(QStringLiteral("TdPalivaEditForm"));
    setRecordName(QStringLiteral("Paliva"));
    setRelation(QStringLiteral("DOP_PALIVA"));
    GeneratorID = QStringLiteral("GEN_DOP_PALIVA_ID");
    addRunningNumber(QStringLiteral("CISLO_PALIVA"), QStringLiteral("Číslo paliva:"), QStringLiteral("GEN_DOP_PALIVA_CISLO"));
    addText(QStringLiteral("NAZEV_PALIVA"), QStringLiteral("Název:"))->setMaxLength(30);
    addMandatory(QStringLiteral("CISLO_PALIVA"), QStringLiteral("Číslo paliva musí být zadáno."));
    addMandatory(QStringLiteral("NAZEV_PALIVA"), QStringLiteral("Název musí být zadán."));
    resize(420, 150);
}

QWidget* TdPalivaEditForm::firstControl() const
{
    // A new fuel starts on its name, since its number comes from GEN_DOP_PALIVA_CISLO; an existing
    // fuel starts on its number.
    return binder()->controlOf(TypEditace == EditMode::New ? QStringLiteral("NAZEV_PALIVA") : QStringLiteral("CISLO_PALIVA"));
}

} // namespace kvoro
