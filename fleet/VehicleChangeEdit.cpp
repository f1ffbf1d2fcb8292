/*
 * Base editor for vehicle change records such as tyre changes. Subclasses build their pages with
 * the add helpers. Each helper places a labelled control in a form layout and binds it through
 * binder() to a field of IBDataEdit(). A handler on the edited row's fieldChanged signal reacts to
 * the vehicle, the date, the currency and the supplier. On new records it proposes the odometer
 * reading and calls vehicleChanged. In every mode it takes the exchange rate of the date.
 * m_proposing stops the handler from reacting while the odometer is being written. fillNewRecord
 * fills the defaults of a new row.
 */
#include "fleet/VehicleChangeEdit.h"

#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/FormOpeners.h"
#include "framework/routines/Ciselniky.h"
#include "framework/routines/EditKeys.h"
#include "framework/routines/Lookups.h"
#include "masterdata/CompanyRules.h"
#include "masterdata/CurrencyRate.h"

#include "framework/routines/ValueEdits.h"
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kvoro {

namespace {

// These names must match the columns of the edited relation; the field handler and the helpers
// compare against them.
const QString kVozidlo = QStringLiteral("ID_VOZIDLA");
const QString kDatum = QStringLiteral("DATUM_VYMENY");
const QString kMena = QStringLiteral("ID_MENY");
const QString kKurz = QStringLiteral("KURZ_ZADAVANY");
const QString kKurzSkutecny = QStringLiteral("KURZ_SKUTECNY");
const QString kDodavatel = QStringLiteral("ID_DODAVATEL");
const QString kTachometr = QStringLiteral("STAV_TACHOMETRU");

} // namespace

VehicleChangeEdit::VehicleChangeEdit(QWidget* parent) : DocumentEditor(parent)
{
    // CurrencyRate gets the currency, date, entered-rate and actual-rate field names, in that
    // order.
    m_rate = new CurrencyRate(IBDataEdit(), {kMena, kDatum, kKurz, kKurzSkutecny}, this);

    // A value written by a picker or a default reaches the row without passing a control.
    connect(IBDataEdit(), &TMyIBDataSet::fieldChanged, this, [this](int, int field) {
        // While proposeOdometer writes the reading, m_proposing is set so that the write does not
        // start the handler again. Signals from a closed dataset are ignored.
        if (m_proposing || !IBDataEdit()->isOpen())
            return;
        const QString name = IBDataEdit()->field(field).name;
        // The odometer is proposed again, and vehicleChanged is called, only while a new record is
        // being entered. When an existing record is edited, its stored reading stays as it is.
        if (name == kVozidlo || name == kDatum) {
            if (TypEditace == EditMode::New)
                proposeOdometer();
            if (name == kVozidlo && TypEditace == EditMode::New)
                vehicleChanged();
        }
        // A changed date or currency takes the rate for that date, whatever the edit mode.
        if (name == kDatum || name == kMena)
            proposeRate();
        // A supplier written by a picker may not be among the lookup rows, for example an inactive
        // firm. The lookup is then reopened so that its :ID_DODAVATEL clause takes the firm in,
        // and the controls are reloaded so the combo shows its name. A null supplier is skipped.
        if (name == kDodavatel && m_dodavatele && m_dodavatele->isOpen()) {
            const QVariant id = IBDataEdit()->value(kDodavatel);
            if (!id.isNull() && !m_dodavatele->locate(QStringLiteral("ID"), id)) {
                reopenLookup(m_dodavatele);
                binder()->load();
            }
        }
    });
}

QPushButton* VehicleChangeEdit::buttonOf(QWidget* control) const
{
    // Reads the button that addPickBox stored on the control; a control without that property
    // yields null.
    return qobject_cast<QPushButton*>(control->property(kCodeListButtonProperty).value<QObject*>());
}

QComboBox* VehicleChangeEdit::addPickBox(QFormLayout* form, QWidget* owner, const QString& name, const QString& label,
                                         const QString& buttonName, const QString& hint)
{
    // The combo stretches within a shared row, and the "..." button keeps its size. autoDefault is
    // off so that the focused button does not become the dialog's default.
    auto* row = new QWidget(owner);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* box = new QComboBox(row);
    box->setObjectName(name);
    box->setMaxVisibleItems(20);
    auto* button = new QPushButton(QStringLiteral("..."), row);
    button->setObjectName(buttonName);
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->setAutoDefault(false);
    layout->addWidget(box, 1);
    layout->addWidget(button);
    // Storing the button on the combo lets buttonOf find it later. The combo is not bound here;
    // callers bind it with bindCombo.
    box->setProperty(kCodeListButtonProperty, QVariant::fromValue<QObject*>(button));
    auto* caption = new QLabel(label, owner);
    // With the label as buddy, the label's mnemonic moves focus to the combo, and the label text
    // also serves as the accessible name.
    caption->setBuddy(box);
    box->setAccessibleName(label);
    form->addRow(caption, row);
    installRychleKlavesyEditu(box);
    return box;
}

QComboBox* VehicleChangeEdit::addVehicle(QFormLayout* form)
{
    // The "or ID = :ID_VOZIDLA" keeps a retired vehicle of an older change shown.
    m_vozidla = addLookup("IBDataVozidla",
                          QStringLiteral("Select ") + vehicleColumns()
                              + QStringLiteral(" from DOP_SEL_VOZIDLA where (FLAGDEL = 'F') or (ID = :ID_VOZIDLA)"),
                          QStringLiteral("Nelze otevřít seznam vozidel."), {DOP_VOZIDLA_CHANGE});
    // The condition follows the current company, so it is asked when the list is opened.
    m_vozidlo = addPickCombo(
        form, kVozidlo, QStringLiteral("Vozidlo:"), m_vozidla, QStringLiteral("VOZIDLO"), QStringLiteral("TdVozidlaForm"),
        [this] { return vehicleCondition(); }, QStringLiteral("cbVOZIDLO"), QStringLiteral("BtnVozidlo"));
    installRychleKlavesyEditu(m_vozidlo);
    return m_vozidlo;
}

DateEdit* VehicleChangeEdit::addDate(QFormLayout* form, QWidget* owner, const QString& field, const QString& label)
{
    auto* edit = new DateEdit(owner);
    // Object names take the form "ed" plus the field, for example "edDATUM_VYMENY".
    edit->setObjectName(QStringLiteral("ed") + field);
    auto* caption = new QLabel(label, owner);
    caption->setBuddy(edit);
    edit->setAccessibleName(label);
    form->addRow(caption, edit);
    binder()->bind(edit, field);
    installRychleKlavesyEditu(edit);
    return edit;
}

QLineEdit* VehicleChangeEdit::addLine(QFormLayout* form, QWidget* owner, const QString& field, const QString& label, int maxLength)
{
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(QStringLiteral("ed") + field);
    // A zero or negative length leaves QLineEdit's default limit.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    auto* caption = new QLabel(label, owner);
    caption->setBuddy(edit);
    edit->setAccessibleName(label);
    form->addRow(caption, edit);
    binder()->bind(edit, field);
    return edit;
}

QPlainTextEdit* VehicleChangeEdit::addNote(QFormLayout* form, QWidget* owner, const QString& label)
{
    auto* note = new QPlainTextEdit(owner);
    // The note is always bound to POZNAMKA, and its height is capped at 70 pixels.
    note->setObjectName(QStringLiteral("edPOZNAMKA"));
    note->setMaximumHeight(70);
    auto* caption = new QLabel(label, owner);
    caption->setBuddy(note);
    note->setAccessibleName(label);
    form->addRow(caption, note);
    binder()->bind(note, QStringLiteral("POZNAMKA"));
    return note;
}

void VehicleChangeEdit::addPrice(QFormLayout* form, QWidget* owner)
{
    addLine(form, owner, QStringLiteral("CASTKA_VALUTY"), QStringLiteral("Částka za výměnu:"));
    // The clause "or ID=:ID_MENY" keeps a deleted currency that the record already names.
    m_meny = addLookup("IBDataMeny", QStringLiteral("Select ID, ZKRATKA_MENY from ALL_MENY where FLAGDEL='F' or ID=:ID_MENY"),
                       QStringLiteral("Nelze otevřít seznam měn."), {ALL_MENY_CHANGE});
    m_mena = addPickBox(form, owner, QStringLiteral("cbMENA"), QStringLiteral("Měna:"), QStringLiteral("BtnMena"),
                        QStringLiteral("Vybrat měnu"));
    bindCombo(m_mena, kMena, m_meny, QStringLiteral("ZKRATKA_MENY"));
    // The button opens TaMenyForm so that the pick is written into ID_MENY.
    connect(buttonOf(m_mena), &QPushButton::clicked, this, [this] { openList(QStringLiteral("TaMenyForm"), kMena); });
    addLine(form, owner, kKurz, QStringLiteral("Kurz:"));
}

void VehicleChangeEdit::addSupplier(QFormLayout* form, QWidget* owner)
{
    // Retired or inactive suppliers are not offered, except the one the record names already.
    m_dodavatele = addLookup("IBDataDodavatele",
                             QStringLiteral("Select ID, NAZEV_FIRMY from ALL_FIRMY where ((DODAVATEL = 'T') and (FLAGDEL <> 'T') and "
                                            "(coalesce(NEAKTIVNI, 'F') <> 'T')) or (ID = :ID_DODAVATEL) order by NAZEV_FIRMY"),
                             QStringLiteral("Nelze otevřít seznam dodavatelů."));
    m_dodavatel = addPickBox(form, owner, QStringLiteral("cbDODAVATEL"), QStringLiteral("Dodavatel:"), QStringLiteral("BtnDodavatel"),
                             QStringLiteral("Vybrat dodavatele"));
    bindCombo(m_dodavatel, kDodavatel, m_dodavatele, QStringLiteral("NAZEV_FIRMY"));
    connect(buttonOf(m_dodavatel), &QPushButton::clicked, this, &VehicleChangeEdit::vybratDodavatele);
    addLine(form, owner, QStringLiteral("FAKTURA"), QStringLiteral("Faktura:"), 30);
    addLine(form, owner, QStringLiteral("INTERNI_DOKLAD"), QStringLiteral("Interní doklad:"), 30);
}

void VehicleChangeEdit::vybratDodavatele()
{
    // The supplier list is narrowed to firms in the supplier role by companyPickCondition.
    openList(QStringLiteral("TaFirmyForm"), kDodavatel, companyPickCondition(QString(), CompanyRole::Dodavatel));
}

void VehicleChangeEdit::openList(const QString& className, const QString& field, const QString& condition)
{
    // Does nothing on a closed or read-only record. Otherwise it puts the row into edit mode
    // first, so the opened list can write the chosen ID into the field. If the list cannot open,
    // an error is shown.
    if (!IBDataEdit()->isOpen() || JenProCteni)
        return;
    if (!IBDataEdit()->isEditing())
        IBDataEdit()->edit();
    ListSelection selection;
    selection.dataset = IBDataEdit();
    selection.field = field;
    selection.condition = condition;
    if (!openListForSelection(className, selection, handle()))
        Chyba(QStringLiteral("Seznam nelze otevřít."));
}

QVariant VehicleChangeEdit::focusedIdOf(const QString& listName) const
{
    // Scans every widget for a visible list with that object name and returns the ID of its
    // current row; the first match wins. An empty QVariant comes back when no list is found or the
    // list is closed, empty or has no ID column.
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* list = qobject_cast<TSabCiselnik*>(widget);
        if (!list || list->objectName() != listName || !list->isVisible())
            continue;
        TMyIBDataSet* rows = list->IBData();
        if (rows && rows->isOpen() && !rows->isEmpty() && rows->hasField(QStringLiteral("ID")))
            return rows->value(QStringLiteral("ID"));
    }
    return {};
}

QVariant VehicleChangeEdit::homeCurrency() const
{
    return m_rate->homeCurrency();
}

// Fills the defaults of a new row: the date, a vehicle when one can be chosen, and a currency when
// the editor has a currency box.
void VehicleChangeEdit::fillNewRecord()
{
    TMyIBDataSet* data = IBDataEdit();
    FbDatabase* database = data->database();
    // The date the change is entered is the likeliest date of the change.
    data->setValue(kDatum, QDate::currentDate());
    QVariant vehicle;
    try {
        // The condition is appended to the where clause after " and ".
        const QString condition = vehicleCondition().isEmpty() ? QString() : QStringLiteral(" and ") + vehicleCondition();
        // A vehicle is chosen directly only when exactly one active vehicle meets the condition. A
        // count of 0 or 3 falls back to the current row of an open TdVozidlaForm. A failing query
        // is reported, but the defaults still continue.
        if (database->selectValue(QStringLiteral("Select count(*) from DOP_VOZIDLA where FLAGDEL = 'F'") + condition).toLongLong() == 1)
            vehicle = database->selectValue(QStringLiteral("Select first 1 ID from DOP_VOZIDLA where FLAGDEL = 'F'") + condition);
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít seznam vozidel."), e);
    }
    if (vehicle.isNull())
        vehicle = focusedIdOf(QStringLiteral("TdVozidlaForm"));
    if (!vehicle.isNull())
        data->setValue(kVozidlo, vehicle);
    // A currency default is set only when addPrice created the currency box. The current row of an
    // open currency list comes first; otherwise the home currency is used.
    if (m_mena) {
        QVariant currency = focusedIdOf(QStringLiteral("TaMenyForm"));
        if (currency.isNull())
            currency = homeCurrency();
        if (!currency.isNull())
            data->setValue(kMena, currency);
    }
}

void VehicleChangeEdit::proposeOdometer()
{
    TMyIBDataSet* data = IBDataEdit();
    const QVariant vehicle = data->value(kVozidlo);
    const QDate date = data->value(kDatum).toDate();
    // Without a vehicle, or when the relation has no odometer column, nothing is proposed. A null
    // date gives an invalid QDate, which is still passed on.
    if (vehicle.isNull() || !data->hasField(kTachometr))
        return;
    // At the end of the day, as the trip sheets propose it: a sheet that ended on the day of the
    // change has brought the vehicle to the workshop.
    const Decimal reading = StavTachometru(*data->database(), vehicle, date);
    m_proposing = true;
    // The reading is rounded to a whole number with llround; for example, 123456.5 becomes 123457.
    data->setValue(kTachometr, qint64(std::llround(reading.toDouble())));
    m_proposing = false;
    // The value was written straight into the row, so the controls are reloaded to show it.
    binder()->load();
}

void VehicleChangeEdit::proposeRate()
{
    // A rate the list lacks is shown; the rate stays for the user to type.
    m_rate->takeRateOfDate();
}

std::optional<QString> VehicleChangeEdit::layoutOf(const QVariant& vehicleId) const
{
    // Layouts are found only when the subclass's vehicleColumns includes TYP_NAPRAV and the
    // vehicle lookup is open.
    if (vehicleId.isNull() || !m_vozidla || !m_vozidla->isOpen() || !m_vozidla->hasField(QStringLiteral("TYP_NAPRAV")))
        return std::nullopt;
    const int key = m_vozidla->fieldIndex(QStringLiteral("ID"));
    const int layout = m_vozidla->fieldIndex(QStringLiteral("TYP_NAPRAV"));
    for (int row = 0; row < m_vozidla->recordCount(); ++row) {
        // IDs are compared as 64-bit integers across the lookup rows. A vehicle missing from the
        // rows gives nullopt; a matching row gives its layout trimmed.
        if (m_vozidla->valueAt(row, key).toLongLong() == vehicleId.toLongLong())
            return m_vozidla->valueAt(row, layout).toString().trimmed();
    }
    return std::nullopt;
}

bool VehicleChangeEdit::PovinnePolozky()
{
    // The unit rate is updated only after the base check of the required fields passes.
    if (!DocumentEditor::PovinnePolozky())
        return false;
    m_rate->updateUnitRate();
    return true;
}

} // namespace kvoro
