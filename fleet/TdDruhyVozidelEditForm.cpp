/*
 * The editor of one vehicle kind: its running number, a name of up to 40 characters and its class.
 * The class is not a bound field. Two radio buttons show ZARAZENI after the base has loaded a
 * record (FirstShow, beginNext). PovinnePolozky writes the class back as "P" or "M", once the
 * base's mandatory checks have passed. Clicking a class sets Zmeneno by hand, because the binder
 * does not watch these buttons.
 */
#include "fleet/TdDruhyVozidelEditForm.h"

#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FieldBinder.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace kvoro {

TdDruhyVozidelEditForm::TdDruhyVozidelEditForm(QWidget* parent) : TSabEdit(parent)
{
    setObjectName(QStringLiteral("TdDruhyVozidelEditForm"));
    setRecordName(QStringLiteral("Druhy vozidel"));
    setRelation(QStringLiteral("DOP_DRUHY_VOZIDEL"));
    GeneratorID = QStringLiteral("GEN_DOP_DRUHY_VOZIDEL_ID");
    addRunningNumber(QStringLiteral("CISLO_DRUHU"), QStringLiteral("Číslo druhu:"), QStringLiteral("GEN_DOP_DRUHY_VOZIDEL_CISLO"));
    addText(QStringLiteral("NAZEV_DRUHU"), QStringLiteral("Název:"))->setMaxLength(40);

    // The class panel is built outside the binder, so its value has to be copied to and from
    // ZARAZENI by this class.
    auto* classes = new QWidget(Panel());
    classes->setObjectName(QStringLiteral("PanelZarazeni"));
    auto* layout = new QHBoxLayout(classes);
    layout->setContentsMargins(0, 0, 0, 0);
    m_motor = new QRadioButton(QStringLiteral("motorové"), classes);
    m_motor->setObjectName(QStringLiteral("RadioMotorove"));
    m_trailer = new QRadioButton(QStringLiteral("přípojné"), classes);
    m_trailer->setObjectName(QStringLiteral("RadioPripojne"));
    // The group keeps the two buttons exclusive and gives one signal for a click on either of
    // them.
    auto* group = new QButtonGroup(classes);
    group->addButton(m_motor);
    group->addButton(m_trailer);
    layout->addWidget(m_motor);
    layout->addWidget(m_trailer);
    layout->addStretch();
    // Motor is checked until showClass reads a record.
    m_motor->setChecked(true);
    addRow(QStringLiteral("Zařazení:"), classes);
    m_motor->setAccessibleName(QStringLiteral("motorové"));
    m_trailer->setAccessibleName(QStringLiteral("přípojné"));
    // Without this a change of class alone would not set Zmeneno, since no bound field changes.
    connect(group, &QButtonGroup::buttonClicked, this, [this] { Zmeneno = true; });

    addMandatory(QStringLiteral("CISLO_DRUHU"), QStringLiteral("Číslo druhu musí být zadáno."));
    addMandatory(QStringLiteral("NAZEV_DRUHU"), QStringLiteral("Název musí být zadán."));
    resize(440, 170);
}

QWidget* TdDruhyVozidelEditForm::firstControl() const
{
    // A new kind starts in the name, because its number can be left to the generator. An existing
    // kind starts in its number.
    return binder()->controlOf(TypEditace == EditMode::New ? QStringLiteral("NAZEV_DRUHU") : QStringLiteral("CISLO_DRUHU"));
}

// Only the value "P" checks the trailer button. Any other value, a null, or a closed data set
// checks the motor button.
void TdDruhyVozidelEditForm::showClass()
{
    // A new kind is a motor vehicle unless the user says otherwise.
    const bool trailer = IBDataEdit()->isOpen() && IBDataEdit()->value(QStringLiteral("ZARAZENI")).toString() == QLatin1String("P");
    (trailer ? m_trailer : m_motor)->setChecked(true);
}

bool TdDruhyVozidelEditForm::FirstShow()
{
    const bool shown = TSabEdit::FirstShow();
    // Runs after the base's FirstShow, so the record it reads is the one just loaded.
    showClass();
    return shown;
}

bool TdDruhyVozidelEditForm::beginNext()
{
    const bool opened = TSabEdit::beginNext();
    // The same sync for each next record, after the base has moved to it.
    showClass();
    return opened;
}

bool TdDruhyVozidelEditForm::PovinnePolozky()
{
    // If the base refuses the record, ZARAZENI stays untouched.
    if (!TSabEdit::PovinnePolozky())
        return false;
    // The trailer button gives "P", and anything else gives "M", so a saved kind never has an
    // empty class.
    IBDataEdit()->setValue(QStringLiteral("ZARAZENI"), m_trailer->isChecked() ? QStringLiteral("P") : QStringLiteral("M"));
    return true;
}

} // namespace kvoro
