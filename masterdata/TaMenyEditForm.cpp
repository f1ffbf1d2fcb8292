#include "masterdata/TaMenyEditForm.h"

#include "framework/core/DialogService.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FieldBinder.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

namespace kvoro {

TaMenyEditForm::TaMenyEditForm(QWidget* parent) : TSabEdit(parent)
{
    setObjectName(QStringLiteral("TaMenyEditForm"));
    setRecordName(QStringLiteral("Měny"));
    setRelation(QStringLiteral("ALL_MENY"));
    GeneratorID = QStringLiteral("GEN_ALL_MENY_ID");
    addRunningNumber(QStringLiteral("CISLO_MENY"), QStringLiteral("Číslo měny:"), QStringLiteral("GEN_ALL_MENY_CISLO_MENY"));
    addText(QStringLiteral("ZKRATKA_MENY"), QStringLiteral("Zkratka:"))->setMaxLength(6);
    QLineEdit* amount = addText(QStringLiteral("MNOZSTVI_MENY"), QStringLiteral("Množství:"));
    amount->setToolTip(QStringLiteral("Počet jednotek měny pro který se zadává kurz"));
    amount->setAlignment(Qt::AlignRight);
    addText(QStringLiteral("NAZEV"), QStringLiteral("Název:"))->setMaxLength(20);

    auto* retired = new QCheckBox(QStringLiteral("Měna vyřazena"), Panel());
    retired->setObjectName(QStringLiteral("cbFLAGDEL"));
    retired->setToolTip(QStringLiteral("Nebude se zobrazovat v seznamech"));
    retired->setAccessibleName(retired->text());
    auto* home = new QCheckBox(QStringLiteral("Tuzemská měna"), Panel());
    home->setObjectName(QStringLiteral("cbTUZEMSKA_MENA"));
    home->setAccessibleName(home->text());
    formLayout()->addRow(QString(), retired);
    formLayout()->addRow(QString(), home);
    binder()->bind(retired, QStringLiteral("FLAGDEL"));
    binder()->bind(home, QStringLiteral("TUZEMSKA_MENA"));

    addMandatory(QStringLiteral("CISLO_MENY"), QStringLiteral("Číslo měny musí být zadáno."));
    addMandatory(QStringLiteral("ZKRATKA_MENY"), QStringLiteral("Zkratka měny musí být zadána."));
    addMandatory(QStringLiteral("MNOZSTVI_MENY"), QStringLiteral("Množství měny musí být zadáno."));
    resize(420, 230);
}

QWidget* TaMenyEditForm::firstControl() const
{
    return binder()->controlOf(QStringLiteral("ZKRATKA_MENY"));
}

void TaMenyEditForm::fillNewRecord()
{
    // Most currencies are quoted for one unit.
    IBDataEdit()->setValue(QStringLiteral("MNOZSTVI_MENY"), 1);
}

bool TaMenyEditForm::PovinnePolozky()
{
    if (!TSabEdit::PovinnePolozky())
        return false;
    // The rate of one unit is the entered rate divided by the amount.
    if (IBDataEdit()->value(QStringLiteral("MNOZSTVI_MENY")).toLongLong() <= 0) {
        DialogService::instance().information(QStringLiteral("Množství měny musí být větší než nula."));
        focusField(binder()->controlOf(QStringLiteral("MNOZSTVI_MENY")));
        return false;
    }
    return true;
}

} // namespace kvoro
