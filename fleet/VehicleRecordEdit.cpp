/*
 * Builds the rows that the vehicle-record editors share and keeps their look-ups current. There
 * are two kinds of look-up: the editor's own, each listed with its failure text, and the vehicle
 * and driver ones held by RecordLookups. Combo bindings wait until FirstShow. Whenever a record is
 * shown, the next one is begun or a vehicle, currency or company change message arrives, every
 * look-up is read again with the record's values as parameters, and then the binder reloads. A
 * user's change of the date or currency proposes the rate through CurrencyRate. A new record gets
 * a proposed vehicle and the home currency.
 */
#include "fleet/VehicleRecordEdit.h"

#include "fleet/TdVozidlaForm.h"
#include "fleet/VehicleCheckRules.h"
#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/RecordLookups.h"
#include "framework/routines/EditKeys.h"
#include "framework/routines/Lookups.h"
#include "masterdata/CurrencyRate.h"

#include "framework/routines/ValueEdits.h"
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kvoro {

namespace {

const QString kVozidlo = QStringLiteral("ID_VOZIDLA");

} // namespace

VehicleRecordEdit::VehicleRecordEdit(QWidget* parent) : TSabEdit(parent), m_recordLookups(new RecordLookups(this))
{
    // The proposals follow what the user changes, never the loading of a record.
    connect(binder(), &FieldBinder::changed, this, [this](const QString& field) {
        if (Otevirani || !IBDataEdit()->isOpen())
            return;
        // Both field names stay empty until addAmount sets them. The isEmpty checks therefore keep
        // an editor without an amount from ever proposing a rate.
        if ((!m_dateField.isEmpty() && field == m_dateField) || (!m_currencyField.isEmpty() && field == m_currencyField))
            proposeRate();
    });
}

TMyIBDataSet* VehicleRecordEdit::addLookup(const char* name, const QString& select, const QString& failure)
{
    // The look-up reads from the editor's own database, so IBDataEdit must already exist when a
    // subclass adds one.
    auto* set = new TMyIBDataSet(IBDataEdit()->database(), this);
    set->setObjectName(QString::fromLatin1(name));
    set->setSelectSql(select);
    // The failure text stored here is the one reopen shows when this set cannot be read.
    m_lookups.append({set, failure});
    return set;
}

QComboBox* VehicleRecordEdit::addVehicle(const QString& label, const QString& condition)
{
    // The "or ID = :ID_VOZIDLA" keeps a retired vehicle of an older record shown.
    TMyIBDataSet* vehicles =
        m_recordLookups->add(QStringLiteral("IBDataVozidla"),
                             QStringLiteral("Select ID, VOZIDLO from DOP_SEL_VOZIDLA where (FLAGDEL <> 'T') or (ID = :ID_VOZIDLA)"),
                             QStringLiteral("Nelze otevřít seznam vozidel."));
    // The combo is kept so that PovinnePolozky can require it and eventFilter can catch Enter on
    // it.
    m_vehicle =
        m_recordLookups->addCombo(formLayout(), kVozidlo, label, vehicles, QStringLiteral("VOZIDLO"), QStringLiteral("TdVozidlaForm"),
                                  condition, QStringLiteral("cbVOZIDLO"), QStringLiteral("BtnVozidlo"));
    installRychleKlavesyEditu(m_vehicle);
    // The editor filters the combo's key presses; see eventFilter for Enter.
    m_vehicle->installEventFilter(this);
    return m_vehicle;
}

QComboBox* VehicleRecordEdit::addDriver(const QString& field, const QString& label)
{
    // A driver who left stays shown on the older records that have him.
    TMyIBDataSet* drivers = m_recordLookups->add(
        QStringLiteral("IBDataRidici"),
        QStringLiteral("Select ID, RIDIC from DOP_SEL_RIDICI where (FLAGDEL <> 'T') or (ID = :%1) order by RIDIC").arg(field),
        QStringLiteral("Nelze otevřít seznam řidičů."));
    // The driver combo is not kept, so, unlike the vehicle, the driver is never required by
    // PovinnePolozky.
    QComboBox* box = m_recordLookups->addCombo(formLayout(), field, label, drivers, QStringLiteral("RIDIC"), QStringLiteral("TdRidiciForm"),
                                               {}, QStringLiteral("cbRIDIC"), QStringLiteral("BtnRidic"));
    installRychleKlavesyEditu(box);
    return box;
}

QComboBox* VehicleRecordEdit::addCombo(const QString& name, const QString& label, const QString& buttonName, const QString& hint)
{
    auto* box = new QComboBox(Panel());
    box->setObjectName(name);
    box->setMaxVisibleItems(20);
    auto* row = new QWidget(Panel());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box, 1);
    if (!buttonName.isEmpty()) {
        auto* button = new QPushButton(QStringLiteral("..."), row);
        button->setObjectName(buttonName);
        button->setToolTip(hint);
        button->setAccessibleName(hint);
        // Without this, the focused "..." button could become the dialog's default and take the
        // Enter key.
        button->setAutoDefault(false);
        layout->addWidget(button);
        // This property is how buttonOf finds the button. Without a button name it is never set,
        // buttonOf returns null, and the caller must not connect to it.
        box->setProperty(kCodeListButtonProperty, QVariant::fromValue<QObject*>(button));
    }
    auto* caption = new QLabel(label, Panel());
    // The buddy lets the label's mnemonic move focus to the combo.
    caption->setBuddy(box);
    box->setAccessibleName(label);
    formLayout()->addRow(caption, row);
    installRychleKlavesyEditu(box);
    return box;
}

QPushButton* VehicleRecordEdit::buttonOf(QWidget* control) const
{
    return qobject_cast<QPushButton*>(control->property(kCodeListButtonProperty).value<QObject*>());
}

void VehicleRecordEdit::addAmount(const QString& amountField, const QString& amountLabel, const QString& dateField)
{
    addText(amountField, amountLabel);
    // Setting the currency and date fields turns on the rate proposal in the constructor's
    // handler.
    m_currencyField = QStringLiteral("ID_MENY");
    m_dateField = dateField;
    // m_rateField is read here and again by the rate row below. A subclass that keeps the typed
    // rate in another field must set m_rateField before calling addAmount.
    m_rate = new CurrencyRate(IBDataEdit(), {m_currencyField, dateField, m_rateField, QStringLiteral("KURZ_SKUTECNY")}, this);
    // reopen fills :ID_MENY from the record, so a retired currency that an older record uses stays
    // in the list.
    TMyIBDataSet* currencies = addLookup(
        "IBDataMeny", QStringLiteral("Select ID, ZKRATKA_MENY from ALL_MENY where (FLAGDEL <> 'T') or (ID = :ID_MENY) order by CISLO_MENY"),
        QStringLiteral("Nelze otevřít seznam měn."));
    QComboBox* currency =
        addCombo(QStringLiteral("cbMENA"), QStringLiteral("Měna:"), QStringLiteral("BtnMena"), QStringLiteral("Vybrat měnu"));
    connect(buttonOf(currency), &QPushButton::clicked, this, [this] { openList(QStringLiteral("TaMenyForm"), m_currencyField); });
    // The binding is only recorded here; FirstShow makes it.
    bindCombo(currency, m_currencyField, currencies, QStringLiteral("ZKRATKA_MENY"));
    addText(m_rateField, QStringLiteral("Kurz:"));
}

void VehicleRecordEdit::addSupplier()
{
    TMyIBDataSet* suppliers =
        addLookup("IBDataDodavatele",
                  QStringLiteral("Select ID, NAZEV_FIRMY from ALL_FIRMY where ((DODAVATEL = 'T') and (FLAGDEL <> 'T') "
                                 "and (coalesce(NEAKTIVNI, 'F') <> 'T')) or (ID = :ID_DODAVATEL) order by NAZEV_FIRMY"),
                  QStringLiteral("Nelze otevřít seznam firem."));
    QComboBox* supplier = addCombo(QStringLiteral("cbDODAVATEL"), QStringLiteral("Dodavatel:"), QStringLiteral("BtnDodavatel"),
                                   QStringLiteral("Vybrat dodavatele"));
    connect(buttonOf(supplier), &QPushButton::clicked, this,
            [this] { openList(QStringLiteral("TaFirmyVyberForm"), QStringLiteral("ID_DODAVATEL"), QStringLiteral("DODAVATEL = 'T'")); });
    bindCombo(supplier, QStringLiteral("ID_DODAVATEL"), suppliers, QStringLiteral("NAZEV_FIRMY"));
}

void VehicleRecordEdit::addNote(const QString& field, const QString& label)
{
    auto* note = new QPlainTextEdit(Panel());
    note->setObjectName(QStringLiteral("ed") + field);
    note->setMaximumHeight(70);
    addRow(label, note);
    binder()->bind(note, field);
}

void VehicleRecordEdit::openList(const QString& className, const QString& field, const QString& condition)
{
    // Nothing happens without an open record or in read-only mode. Otherwise the record is put
    // into edit so that the picker can write the chosen key.
    if (!IBDataEdit()->isOpen() || JenProCteni)
        return;
    if (!IBDataEdit()->isEditing())
        IBDataEdit()->edit();
    ListSelection selection;
    selection.dataset = IBDataEdit();
    selection.field = field;
    selection.condition = condition;
    // A list that fails to open is reported, and the record stays in edit.
    if (!openListForSelection(className, selection, handle()))
        Chyba(QStringLiteral("Seznam nelze otevřít."));
}

bool VehicleRecordEdit::reopen(TMyIBDataSet& lookup)
{
    QString failure;
    // A set that is not registered here, such as the RecordLookups ones, gets an empty failure
    // text. With duplicates, the last entry wins.
    for (const Lookup& l : std::as_const(m_lookups)) {
        if (l.data == &lookup)
            failure = l.failure;
    }
    try {
        lookup.close();
        // The pending read transaction is committed, so that the open below starts a fresh one.
        if (lookup.transaction()->isActive())
            lookup.transaction()->commit();
        // Parameters are named after the record's fields; ID stands for the record's own vehicle.
        for (const QString& name : lookup.paramNames()) {
            // For example, the vehicle look-up's :ID_VOZIDLA takes the record's ID_VOZIDLA. A
            // parameter named ID also takes ID_VOZIDLA. With the record closed or the field
            // missing, the parameter is null, so only the rows of the active part of each
            // condition show.
            const QString field = name == QLatin1String("ID") ? kVozidlo : name;
            lookup.setParam(name, IBDataEdit()->isOpen() && IBDataEdit()->hasField(field) ? IBDataEdit()->value(field) : QVariant());
        }
        lookup.open();
        // All rows are fetched so that the combo offers the whole look-up at once.
        lookup.fetchAll();
        return true;
    } catch (const std::exception& e) {
        // The editor stays usable without the choice.
        Chyba(failure, e);
        return false;
    }
}

void VehicleRecordEdit::reopenLookups()
{
    // reopen's result is ignored, so one unreadable look-up does not stop the rest.
    for (const Lookup& l : std::as_const(m_lookups))
        reopen(*l.data);
    m_recordLookups->reopenAll();
    // The binder loads only after every look-up is read again, so each combo can find the record's
    // value among the fresh rows.
    binder()->load();
}

QVariant VehicleRecordEdit::homeCurrency() const
{
    return CurrencyRate::homeCurrencyOf(IBDataEdit()->database());
}

void VehicleRecordEdit::fillNewRecord()
{
    TMyIBDataSet* data = IBDataEdit();
    // The vehicle focused in an open vehicle list, else the only vehicle there is.
    QVariant vehicle;
    // The first visible vehicle list whose TypFormulare is not 2 gives its current vehicle; any
    // later lists are not consulted.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* list = qobject_cast<TdVozidlaForm*>(window);
        if (list && list->isVisible() && list->TypFormulare != 2) {
            vehicle = list->currentVehicleId();
            break;
        }
    }
    // Only when no list gave a vehicle: with exactly one active vehicle, that one is proposed.
    // With none, several, or a failed query, the field stays empty.
    if (vehicle.isNull()) {
        try {
            if (data->database()->selectValue(QStringLiteral("Select count(*) from DOP_VOZIDLA where FLAGDEL <> 'T'")).toInt() == 1)
                vehicle = data->database()->selectValue(QStringLiteral("Select first 1 ID from DOP_VOZIDLA where FLAGDEL <> 'T'"));
        } catch (const std::exception&) {
            // The user chooses the vehicle.
        }
    }
    // The vehicle is written only when the record has that field.
    if (!vehicle.isNull() && data->hasField(kVozidlo))
        data->setValue(kVozidlo, vehicle);
    // m_rate exists only after addAmount, so an editor without an amount leaves the currency
    // alone.
    if (m_rate)
        m_rate->setHomeCurrency();
}

void VehicleRecordEdit::proposeRate()
{
    if (m_rate)
        m_rate->takeRateOfDate();
}

bool VehicleRecordEdit::PovinnePolozky()
{
    if (!TSabEdit::PovinnePolozky())
        return false;
    TMyIBDataSet* data = IBDataEdit();
    // The check applies only to editors that called addVehicle.
    if (m_vehicle && data->value(kVozidlo).isNull()) {
        DialogService::instance().information(QStringLiteral("Vozidlo musí být zadáno."));
        focusField(m_vehicle);
        return false;
    }
    // The rate of one unit goes with the typed rate, so that every sum in home currency is the
    // amount times one stored number.
    if (m_rate)
        m_rate->updateUnitRate();
    return true;
}

bool VehicleRecordEdit::FirstShow()
{
    // Every pending combo binding is made before TSabEdit::FirstShow runs, so the base's first
    // load already fills them.
    for (const Binding& b : std::as_const(m_bindings))
        binder()->bind(b.box, b.field, b.data, b.key, b.display);
    const bool shown = TSabEdit::FirstShow();
    // With no open record, the look-ups wait for beginNext or a change message.
    if (IBDataEdit()->isOpen())
        reopenLookups();
    return shown;
}

bool VehicleRecordEdit::beginNext()
{
    const bool opened = TSabEdit::beginNext();
    if (opened)
        reopenLookups();
    return opened;
}

bool VehicleRecordEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter on the vehicle combo moves focus to the next control and is consumed, so the base
        // never sees it.
        if (watched == m_vehicle && enter) {
            focusNextChild();
            return true;
        }
        if (auto* edit = qobject_cast<DateEdit*>(watched)) {
            if (enter) {
                focusNextChild();
                return true;
            }
            // Any other key on a date editor goes to the quick date keys with the record and the
            // field bound to that editor. When the key is swallowed, focus moves on as it does for
            // Enter.
            const KeyHandling handling = RychleKlavesyEditu(edit, *key, {IBDataEdit(), binder()->fieldOf(edit)});
            if (handling.swallowed) {
                focusNextChild();
                return true;
            }
        }
    }
    // Every other event goes to the base unchanged.
    return TSabEdit::eventFilter(watched, event);
}

void VehicleRecordEdit::handleMessage(int message, qint64 wParam, qint64 lParam)
{
    TSabEdit::handleMessage(message, wParam, lParam);
    // The base handles the message first. Then, for a vehicle, currency or company change while a
    // record is open, every look-up is read again so the combos show the changed rows.
    if (IBDataEdit()->isOpen() && (message == DOP_VOZIDLA_CHANGE || message == ALL_MENY_CHANGE || message == ALL_FIRMY_CHANGE))
        reopenLookups();
}

} // namespace kvoro
