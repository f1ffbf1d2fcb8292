/*
 * Record editor for one cost centre in DOP_STREDISKA. The firm is chosen through a CompanyPicker
 * bound to ID_FIRMY and to the joined NAZEV_FIRMY. A new record starts with FLAGDEL 'F' and the
 * current firm, if there is one. Each time the picker reports a non-null company on a new record,
 * companyChanged reads that firm's existing numbers and writes nextCostCentreNumber's result into
 * CISLO_STREDISKA. The firm is checked on save alongside the mandatory fields. Saving the record
 * that is the user's current cost centre makes the host reread its parameters.
 */
#include "masterdata/TaStrediskaEditForm.h"

#include "framework/core/DialogService.h"
#include "framework/documents/CurrentFirm.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/FormOpeners.h"
#include "masterdata/CompanyPicker.h"
#include "masterdata/CompanyRules.h"
#include "masterdata/MasterdataHost.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvoro {

TaStrediskaEditForm::TaStrediskaEditForm(QWidget* parent) : TSabEdit(parent)
{
    setObjectName(QStringLiteral("TaStrediskaEditForm"));
    setRecordName(QStringLiteral("Střediska"));
    // The firm's name comes along for the firm box; only the cost centre's own columns are written.
    setRelation(QStringLiteral("DOP_STREDISKA"),
                QStringLiteral("Select s.*, f.NAZEV_FIRMY from DOP_STREDISKA s left join ALL_FIRMY f on f.ID = s.ID_FIRMY where s.ID=:ID"));
    GeneratorID = QStringLiteral("GEN_DOP_STREDISKA_ID");
    addText(QStringLiteral("CISLO_STREDISKA"), QStringLiteral("Číslo střediska:"))->setMaxLength(10);
    addText(QStringLiteral("NAZEV_STREDISKA"), QStringLiteral("Název střediska:"))->setMaxLength(40);

    m_firma = new CompanyPicker(this, IBDataEdit(), QStringLiteral("ID_FIRMY"), QStringLiteral("NAZEV_FIRMY"));
    m_firma->addRow(formLayout(), QStringLiteral("Firma:"));
    connect(m_firma, &CompanyPicker::companySet, this, &TaStrediskaEditForm::companyChanged);

    addMandatory(QStringLiteral("CISLO_STREDISKA"), QStringLiteral("Číslo střediska musí být zadáno."));
    addMandatory(QStringLiteral("NAZEV_STREDISKA"), QStringLiteral("Název střediska musí být zadán."));
    resize(460, 170);
}

QWidget* TaStrediskaEditForm::firstControl() const
{
    return binder()->controlOf(QStringLiteral("NAZEV_STREDISKA"));
}

void TaStrediskaEditForm::fillNewRecord()
{
    IBDataEdit()->setValue(QStringLiteral("FLAGDEL"), QStringLiteral("F"));
    // With no current firm, ID_FIRMY stays empty, and PovinnePolozky refuses to save until a firm
    // is picked.
    if (const CurrentFirm firm = currentFirm(); firm.hasFirm())
        setFirma(firm.firmId);
}

bool TaStrediskaEditForm::PovinnePolozky()
{
    // The base class's mandatory fields are checked first. The firm is checked only if they pass,
    // and a missing firm moves focus to the picker's box.
    if (!TSabEdit::PovinnePolozky())
        return false;
    if (IBDataEdit()->value(QStringLiteral("ID_FIRMY")).isNull()) {
        DialogService::instance().information(QStringLiteral("Firma musí být zadána."));
        focusField(m_firma->box());
        return false;
    }
    return true;
}

void TaStrediskaEditForm::setFirma(const QVariant& idFirmy)
{
    m_firma->setCompany(idFirmy);
}

void TaStrediskaEditForm::VybratFirmu()
{
    m_firma->pick();
}

void TaStrediskaEditForm::companyChanged(const QVariant& idFirmy)
{
    // Only a new record is renumbered. Changing the firm of a stored cost centre keeps its number,
    // and a null company changes nothing.
    if (TypEditace != EditMode::New || idFirmy.isNull())
        return;
    FbDatabase* database = IBDataEdit()->database();
    try {
        QStringList numbers;
        // Only that firm's numbers are collected, as text. A firm with no cost centres gives an
        // empty list.
        for (const QVariantList& row : database->selectRows(
                 QStringLiteral("Select CISLO_STREDISKA from DOP_STREDISKA where ID_FIRMY = :ID"), {{QStringLiteral("ID"), idFirmy}}))
            numbers.append(row.value(0).toString());
        IBDataEdit()->setValue(QStringLiteral("CISLO_STREDISKA"), nextCostCentreNumber(numbers));
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze načíst firmu."), errorText(e));
    }
}

void TaStrediskaEditForm::afterSave()
{
    TSabEdit::afterSave();
    MasterdataHost* host = masterdataHost();
    // The host may be null. Parameters are reread only when the saved record's ID equals the
    // current firm's costCentreId.
    if (host && IBDataEdit()->isOpen() && IBDataEdit()->value(QStringLiteral("ID")).toInt() == currentFirm().costCentreId)
        host->rereadParameters();
}

} // namespace kvoro
