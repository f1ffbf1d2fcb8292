/*
 * Edits one record of DOP_SERVIS_VOZIDEL: the vehicle, serviced item, operation, date, amount,
 * documents and note. Its rows are laid out with VehicleRecordEdit's helpers. Two look-up data
 * sets hold the items and the operations together with their flags. Whenever the item or operation
 * key changes through the binder, or the look-ups are reopened, updateLifetime recomputes the
 * read-only renewal box through lifetimeRenewed. It then enables or clears the lifetime date and
 * kilometres. PovinnePolozky checks the required fields and copies the box's state into both flag
 * columns before the save.
 */
#include "fleet/TdServisVozidelEditForm.h"

#include "fleet/VehicleCheckRules.h"
#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/documents/CurrentFirm.h"
#include "framework/forms/FieldBinder.h"

#include "framework/routines/ValueEdits.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <tuple>

namespace kvoro {

namespace {

const QString kPolozka = QStringLiteral("ID_SERVIS_POLOZKY");
const QString kUkon = QStringLiteral("ID_SERVIS_UKONY");
const QString kObnova = QStringLiteral("OBNOVA_ZIVOTNOSTI");

// Limits the vehicle choice to the current firm, e.g. firm 7 gives "ID_FIRMY = 7". With no firm
// the string is empty.
QString firmCondition()
{
    const CurrentFirm firm = currentFirm();
    return firm.hasFirm() ? QStringLiteral("ID_FIRMY = ") + QString::number(firm.firmId) : QString();
}

} // namespace

TdServisVozidelEditForm::TdServisVozidelEditForm(QWidget* parent) : VehicleRecordEdit(parent)
{
    setObjectName(QStringLiteral("TdServisVozidelEditForm"));
    setRecordName(QStringLiteral("Jiné opravy a servis vozidel"));
    setRelation(QStringLiteral("DOP_SERVIS_VOZIDEL"));
    GeneratorID = QStringLiteral("GEN_DOP_SERVIS_VOZIDEL_ID");
    ZpravaAktualizace = DOP_SERVIS_VOZIDEL_CHANGE;

    addVehicle(QStringLiteral("Vozidlo:"), firmCondition());
    m_polozky = addLookup("IBDataPolozky", QStringLiteral("Select ID, NAZEV, SLEDOVAT_ZIVOTNOST from DOP_SERVIS_POLOZKY order by NAZEV"),
                          QStringLiteral("Nelze otevřít seznam servisovaných položek."));
    m_ukony = addLookup("IBDataUkony", QStringLiteral("Select ID, NAZEV, OBNOVA_ZIVOTNOSTI from DOP_SERVIS_UKONY order by NAZEV"),
                        QStringLiteral("Nelze otevřít seznam úkonů servisu."));
    m_polozka = addCombo(QStringLiteral("cbPOLOZKA"), QStringLiteral("Položka:"), QStringLiteral("BtnPolozka"),
                         QStringLiteral("Servisní položky na vozidle"));
    // The button beside the item combo opens TdServisPolozkyForm by name, passing the item key
    // field.
    connect(buttonOf(m_polozka), &QPushButton::clicked, this, [this] { openList(QStringLiteral("TdServisPolozkyForm"), kPolozka); });
    bindCombo(m_polozka, kPolozka, m_polozky, QStringLiteral("NAZEV"));
    m_ukon = addCombo(QStringLiteral("cbUKON"), QStringLiteral("Úkon:"), QStringLiteral("BtnUkon"), QStringLiteral("Servisní úkony"));
    connect(buttonOf(m_ukon), &QPushButton::clicked, this, [this] { openList(QStringLiteral("TdServisUkonyForm"), kUkon); });
    bindCombo(m_ukon, kUkon, m_ukony, QStringLiteral("NAZEV"));
    addDate(QStringLiteral("DATUM"), QStringLiteral("Datum:"));
    // Derived from the item and the operation, never ticked by hand.
    m_obnova = new QCheckBox(Panel());
    m_obnova->setObjectName(QStringLiteral("chOBNOVA_ZIVOTNOSTI"));
    m_obnova->setEnabled(false);
    addRow(QStringLiteral("Obnova životnosti"), m_obnova);
    m_zivotnostDo = addDate(QStringLiteral("ZIVOTNOST_DO"), QStringLiteral("Životnost do:"));
    m_zivotnostKm = addText(QStringLiteral("ZIVOTNOST_KM"), QStringLiteral("Životnost (km):"));
    addAmount(QStringLiteral("CASTKA_VALUTY"), QStringLiteral("Částka:"), QStringLiteral("DATUM"));
    addText(QStringLiteral("FAKTURA"), QStringLiteral("Faktura:"))->setMaxLength(30);
    addText(QStringLiteral("INTERNI_DOKLAD"), QStringLiteral("Interní doklad:"))->setMaxLength(30);
    addSupplier();
    addNote(QStringLiteral("POZNAMKA"), QStringLiteral("Poznámka:"));

    // Only a change of the item or the operation re-derives the renewal state; edits to other
    // fields leave it alone.
    connect(binder(), &FieldBinder::changed, this, [this](const QString& field) {
        if (field == kPolozka || field == kUkon)
            updateLifetime();
    });
    resize(480, 620);
}

QWidget* TdServisVozidelEditForm::firstControl() const
{
    return vehicleBox();
}

void TdServisVozidelEditForm::fillNewRecord()
{
    // The base defaults come first. Then both flags are set to "F", so a new record starts as not
    // renewing the lifetime.
    VehicleRecordEdit::fillNewRecord();
    IBDataEdit()->setValue(QStringLiteral("SLEDOVAT_ZIVOTNOST"), QStringLiteral("F"));
    IBDataEdit()->setValue(kObnova, QStringLiteral("F"));
}

void TdServisVozidelEditForm::reopenLookups()
{
    VehicleRecordEdit::reopenLookups();
    // The flags updateLifetime reads come from the reopened look-ups, so the renewal state is
    // recomputed after every reopen.
    updateLifetime();
}

QString TdServisVozidelEditForm::flagOf(TMyIBDataSet* lookup, const QString& field, const QString& flag) const
{
    // Takes the key from the edited record. A closed record, an empty key or a closed look-up
    // gives an empty flag.
    const QVariant key = IBDataEdit()->isOpen() ? IBDataEdit()->value(field) : QVariant();
    if (key.isNull() || !lookup->isOpen())
        return {};
    const int id = lookup->fieldIndex(QStringLiteral("ID"));
    const int value = lookup->fieldIndex(flag);
    // Searches the look-up rows for the key, comparing as 64-bit integers, and returns the first
    // match's flag. For example, key 5 with a row (ID 5, SLEDOVAT_ZIVOTNOST "T") gives "T". No
    // match gives an empty string.
    for (int row = 0; row < lookup->recordCount(); ++row) {
        if (lookup->valueAt(row, id).toLongLong() == key.toLongLong())
            return lookup->valueAt(row, value).toString();
    }
    return {};
}

void TdServisVozidelEditForm::updateLifetime()
{
    TMyIBDataSet* data = IBDataEdit();
    const bool open = data->isOpen();
    // Whether each key is set, and each looked-up flag, are passed to lifetimeRenewed. A closed
    // record never counts as renewed.
    const bool renewed =
        open
        && lifetimeRenewed(!data->value(kPolozka).isNull(), flagOf(m_polozky, kPolozka, QStringLiteral("SLEDOVAT_ZIVOTNOST")),
                           !data->value(kUkon).isNull(), flagOf(m_ukony, kUkon, kObnova));
    m_obnova->setChecked(renewed);
    // A read-only form keeps both lifetime fields disabled even when the servicing renews the
    // lifetime.
    m_zivotnostDo->setEnabled(renewed && !JenProCteni);
    m_zivotnostKm->setEnabled(renewed && !JenProCteni);
    // Values are cleared only while the record is being edited and the form is writable.
    if (!renewed && open && data->isEditing() && !JenProCteni) {
        // A lifetime the servicing does not renew would be watched by mistake.
        if (!data->value(QStringLiteral("ZIVOTNOST_DO")).isNull() || !data->value(QStringLiteral("ZIVOTNOST_KM")).isNull()) {
            data->setValue(QStringLiteral("ZIVOTNOST_DO"), QVariant());
            data->setValue(QStringLiteral("ZIVOTNOST_KM"), QVariant());
            // Reloads the controls from the record, so the cleared values disappear from the
            // screen.
            binder()->load();
        }
    }
}

bool TdServisVozidelEditForm::PovinnePolozky()
{
    TMyIBDataSet* data = IBDataEdit();
    // The vehicle is checked first and focuses the vehicle box. The table below then checks the
    // item, the operation and the date in that order.
    if (data->value(QStringLiteral("ID_VOZIDLA")).isNull()) {
        DialogService::instance().information(QStringLiteral("Vozidlo musí být zadáno."));
        focusField(vehicleBox());
        return false;
    }
    const std::tuple<QString, QString, QWidget*> checks[] = {
        {kPolozka, QStringLiteral("Servisovaná položka musí být zadána."), m_polozka},
        {kUkon, QStringLiteral("Prováděný úkon musí být zadán."), m_ukon},
        {QStringLiteral("DATUM"), QStringLiteral("Datum opravy/servisu musí být zadán."), binder()->controlOf(QStringLiteral("DATUM"))}};
    // Stops at the first empty field: it shows that field's message and focuses its control.
    for (const auto& [field, message, control] : checks) {
        if (data->value(field).isNull()) {
            DialogService::instance().information(message);
            focusField(control);
            return false;
        }
    }
    // The base checks run only after every field of this form has passed.
    if (!VehicleRecordEdit::PovinnePolozky())
        return false;
    // Puts the record into edit mode so the flags below can be written.
    if (!data->isEditing())
        data->edit();
    // A renewing servicing is what the reminders watch.
    const QString flag = m_obnova->isChecked() ? QStringLiteral("T") : QStringLiteral("F");
    data->setValue(kObnova, flag);
    data->setValue(QStringLiteral("SLEDOVAT_ZIVOTNOST"), flag);
    // Clears the lifetime values again at save time, including any set while the record was not
    // being edited.
    if (!m_obnova->isChecked()) {
        data->setValue(QStringLiteral("ZIVOTNOST_DO"), QVariant());
        data->setValue(QStringLiteral("ZIVOTNOST_KM"), QVariant());
    }
    return true;
}

} // namespace kvoro
