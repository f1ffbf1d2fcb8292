/*
 * The editor of one kind of operating filling, on the DOP_DRUHY_NAPLNI relation. It has a running
 * number and a name of up to 40 characters, and both are mandatory. The cursor starts in the name.
 */
#include "fleet/TdDruhyNaplniEditForm.h"

#include "framework/forms/FieldBinder.h"

#include <QLineEdit>

namespace kvoro {

TdDruhyNaplniEditForm::TdDruhyNaplniEditForm(QWidget* parent) : TSabEdit(parent)
{
    setObjectName(QStringLiteral("TdDruhyNaplniEditForm"));
    setRecordName(QStringLiteral("Druhy provozních náplní"));
    setRelation(QStringLiteral("DOP_DRUHY_NAPLNI"));
    GeneratorID = QStringLiteral("GEN_DOP_DRUHY_NAPLNI_ID");
    // The row key comes from GEN_DOP_DRUHY_NAPLNI_ID, while the visible number comes from its own
    // generator, so the two sequences are independent.
    addRunningNumber(QStringLiteral("CISLO"), QStringLiteral("Číslo:"), QStringLiteral("GEN_DOP_DRUHY_NAPLNI_CISLO"));
    addText(QStringLiteral("NAZEV_NAPLNE"), QStringLiteral("Druh náplně:"))->setMaxLength(40);
    addMandatory(QStringLiteral("CISLO"), QStringLiteral("Číslo druhu náplně musí být zadáno."));
    addMandatory(QStringLiteral("NAZEV_NAPLNE"), QStringLiteral("Druh náplně musí být zadán."));
    resize(420, 140);
}

QWidget* TdDruhyNaplniEditForm::firstControl() const
{
    // Entry skips the number, which is drawn at the save unless typed.
    return binder()->controlOf(QStringLiteral("NAZEV_NAPLNE"));
}

} // namespace kvoro
