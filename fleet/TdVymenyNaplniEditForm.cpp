/*
 * Builds the editor of one operating-fluid change on the shared vehicle-change editor. It holds
 * the kind of fluid picked from an alphabetical look-up, the vehicle, the date and odometer
 * reading, the quantity in litres, when the next change is due, and the price, supplier and note.
 * The record cannot be saved without a kind and a vehicle. The vehicleCondition override gives the
 * base class a condition on the current firm's key.
 */
#include "fleet/TdVymenyNaplniEditForm.h"

#include "framework/documents/CurrentFirm.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/OdometerText.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvoro {

TdVymenyNaplniEditForm::TdVymenyNaplniEditForm(QWidget* parent) : VehicleChangeEdit(parent)
{
    setObjectName(QStringLiteral("TdVymenyNaplniEditForm"));
    setRecordName(QStringLiteral("Výměny provozních náplní"));
    setRelation(QStringLiteral("DOP_VYMENY_NAPLNI"));
    GeneratorID = QStringLiteral("GEN_DOP_VYMENY_NAPLNI_ID");

    // The look-up is ordered by NAZEV_NAPLNE, so the kinds appear alphabetically in the combo.
    m_druhy = addLookup("IBDataDruhyNaplni", QStringLiteral("Select ID, NAZEV_NAPLNE from DOP_DRUHY_NAPLNI order by NAZEV_NAPLNE"),
                        QStringLiteral("Nelze otevřít seznam druhů provozních náplní."));

    QFormLayout* form = formLayout();
    m_naplne = addPickBox(form, Panel(), QStringLiteral("cbNAPLN"), QStringLiteral("Druh provozní kapaliny:"), QStringLiteral("BtnNaplne"),
                          QStringLiteral("Druhy provozních náplní"));
    // The combo stores ID_NAPLNE and shows the NAZEV_NAPLNE of the look-up row with that key.
    bindCombo(m_naplne, QStringLiteral("ID_NAPLNE"), m_druhy, QStringLiteral("NAZEV_NAPLNE"));
    connect(buttonOf(m_naplne), &QPushButton::clicked, this,
            [this] { openList(QStringLiteral("TdDruhyNaplniForm"), QStringLiteral("ID_NAPLNE")); });
    addVehicle(form);
    addDate(form, Panel(), QStringLiteral("DATUM_VYMENY"), QStringLiteral("Datum výměny:"));
    // The odometer reading is shown in whole kilometres.
    showWholeKilometres(binder(), addLine(form, Panel(), QStringLiteral("STAV_TACHOMETRU"), QStringLiteral("Stav tachometru:")));
    // The quantity with its unit beside it.
    auto* quantityRow = new QWidget(Panel());
    auto* quantityLayout = new QHBoxLayout(quantityRow);
    // Zero margins keep the composed row level with the other fields of the form.
    quantityLayout->setContentsMargins(0, 0, 0, 0);
    auto* quantity = new QLineEdit(quantityRow);
    quantity->setObjectName(QStringLiteral("edMNOZSTVI_NAPLNE"));
    quantityLayout->addWidget(quantity, 1);
    quantityLayout->addWidget(new QLabel(QStringLiteral("(litry)"), quantityRow));
    auto* quantityCaption = new QLabel(QStringLiteral("Vyměněno množství:"), Panel());
    // The caption is the quantity field's buddy, and the same text is its accessible name.
    quantityCaption->setBuddy(quantity);
    quantity->setAccessibleName(QStringLiteral("Vyměněno množství:"));
    form->addRow(quantityCaption, quantityRow);
    // Bound by hand because this row is composed here rather than made by addLine.
    binder()->bind(quantity, QStringLiteral("MNOZSTVI_NAPLNE"));
    addDate(form, Panel(), QStringLiteral("DALSI_VYMENA_DATUM"), QStringLiteral("Příští výměna (datum):"));
    addLine(form, Panel(), QStringLiteral("ZIVOTNOST_KM"), QStringLiteral("Životnost (km):"));
    addLine(form, Panel(), QStringLiteral("VYMENU_PROVEDL"), QStringLiteral("Výměnu provedl:"), 40);
    addPrice(form, Panel());
    addSupplier(form, Panel());
    addNote(form, Panel(), QStringLiteral("Poznámka:"));

    addMandatory(QStringLiteral("ID_NAPLNE"), QStringLiteral("Druh provozní kapaliny musí být zadán."));
    addMandatory(QStringLiteral("ID_VOZIDLA"), QStringLiteral("Vozidlo musí být zadáno."));
    resize(500, 640);
}

// With no current firm the condition is empty. Otherwise, for a firm key of 7, it is "ID_FIRMY =
// 7".
QString TdVymenyNaplniEditForm::vehicleCondition() const
{
    const CurrentFirm firm = currentFirm();
    if (!firm.hasFirm())
        return {};
    return QStringLiteral("ID_FIRMY = ") + QString::number(firm.firmId);
}

// Returns the kind combo, which is the first row of the form.
QWidget* TdVymenyNaplniEditForm::firstControl() const
{
    return m_naplne;
}

} // namespace kvoro
