/*
 * Edits one accident record on top of VehicleRecordEdit, adding a driver, a settlement date, a
 * foreign amount, a currency, a typed rate and the home amount. A second dataset, m_kurzy, holds
 * the currencies and rates valid on the settlement date, and the currency combo is bound to it.
 * NactiKurzy reloads it whenever that date or the lookups change. PrevzitKurz copies the listed
 * rate of the chosen currency into KURZ_ZADAVANY, and Prepocitat derives KURZ_SKUTECNY and
 * CASTKA_DOMACI from it. m_rateTyped is set by the event filter when a digit is typed into the
 * rate, and it decides whether the listed rate may overwrite the typed one without asking.
 */
#include "fleet/TdNehodyEditForm.h"

#include "fleet/VehicleCheckRules.h"
#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"
#include "framework/db/Decimal.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FieldBinder.h"
#include "framework/routines/Lookups.h"

#include "framework/routines/ValueEdits.h"
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace kvoro {

namespace {

const QString kMena = QStringLiteral("ID_MENY");
const QString kKurz = QStringLiteral("KURZ_ZADAVANY");
const QString kLikvidace = QStringLiteral("DATUM_LIKVIDACE");

} // namespace

TdNehodyEditForm::TdNehodyEditForm(QWidget* parent) : VehicleRecordEdit(parent)
{
    setObjectName(QStringLiteral("TdNehodyEditForm"));
    setRecordName(QStringLiteral("Dopravní nehody"));
    setRelation(QStringLiteral("DOP_NEHODY"));
    GeneratorID = QStringLiteral("GEN_DOP_NEHODY_ID");
    ZpravaAktualizace = DOP_NEHODY_CHANGE;

    addRunningNumber(QStringLiteral("CISLO_NEHODY"), QStringLiteral("Číslo"), QStringLiteral("GEN_DOP_NEHODY_CISLO"));
    addDate(QStringLiteral("DATUM"), QStringLiteral("Datum zápisu"));
    addVehicle(QStringLiteral("Vozidlo"));
    m_ridic = addDriver(QStringLiteral("ID_RIDICI"), QStringLiteral("Řidič:"));
    addDate(QStringLiteral("DATUM_NEHODY"), QStringLiteral("Datum nehody:"));
    addText(QStringLiteral("MISTO_NEHODY"), QStringLiteral("Místo nehody:"))->setMaxLength(40);
    addNote(QStringLiteral("POPIS_NEHODY"), QStringLiteral("Popis nehody"));
    addText(QStringLiteral("FAKTURA"), QStringLiteral("Faktura:"))->setMaxLength(30);
    addText(QStringLiteral("VNITRO_UCET"), QStringLiteral("Interní doklad:"))->setMaxLength(30);
    DateEdit* likvidace = addDate(kLikvidace, QStringLiteral("Datum likvidace:"));
    m_castka = addText(QStringLiteral("CASTKA_CIZI"), QStringLiteral("Částka valuty:"));
    // The currencies that have a rate on the settlement date; read with it, not with the record.
    m_kurzy = new TMyIBDataSet(IBDataEdit()->database(), this);
    m_kurzy->setObjectName(QStringLiteral("IBDataKurzy"));
    m_kurzy->setSelectSql(QStringLiteral("Select * from ALL_SEL_KURZY_DATUM(:DATUM)"));
    m_mena =
        addCombo(QStringLiteral("cbMENA"), QStringLiteral("Měna:"), QStringLiteral("BtnMena"), QStringLiteral("Kurzy k datu likvidace"));
    connect(buttonOf(m_mena), &QPushButton::clicked, this, &TdNehodyEditForm::vybratMenu);
    // The combo lists ZKRATKA_MENY from m_kurzy and writes the chosen ID_MENY into the record's
    // ID_MENY.
    bindCombo(m_mena, kMena, m_kurzy, QStringLiteral("ZKRATKA_MENY"), kMena);
    // Both filters feed eventFilter: a digit typed into the rate marks it as the user's, and
    // leaving the currency box takes its listed rate.
    m_mena->installEventFilter(this);
    m_kurz = addText(kKurz, QStringLiteral("Kurz:"));
    m_kurz->installEventFilter(this);
    addText(QStringLiteral("CASTKA_DOMACI"), QStringLiteral("Částka:"));

    connect(m_castka, &QLineEdit::editingFinished, this, &TdNehodyEditForm::Prepocitat);
    connect(m_kurz, &QLineEdit::editingFinished, this, &TdNehodyEditForm::Prepocitat);
    // A new settlement date changes which rates apply, so the list is read again before the rate
    // is taken.
    connect(likvidace, &DateEdit::editingFinished, this, [this] {
        NactiKurzy();
        PrevzitKurz();
    });
    // Choosing another currency takes its rate, but not while Otevirani is set, so that loading a
    // record does not replace its stored rate.
    connect(binder(), &FieldBinder::changed, this, [this](const QString& field) {
        if (!Otevirani && field == kMena)
            PrevzitKurz();
    });

    addMandatory(QStringLiteral("CISLO_NEHODY"), QStringLiteral("Číslo nehody musí být zadáno."));
    resize(480, 680);
}

QWidget* TdNehodyEditForm::firstControl() const
{
    return binder()->controlOf(QStringLiteral("DATUM"));
}

void TdNehodyEditForm::fillNewRecord()
{
    VehicleRecordEdit::fillNewRecord();
    // A new record starts at rate 1 in both rate columns, so Prepocitat has a rate before any
    // currency is chosen.
    IBDataEdit()->setValue(kKurz, 1);
    IBDataEdit()->setValue(QStringLiteral("KURZ_SKUTECNY"), 1.0);
    m_rateTyped = false;
}

void TdNehodyEditForm::reopenLookups()
{
    VehicleRecordEdit::reopenLookups();
    // Freshly opened lookups start from the stored rate, which counts as not typed until a digit
    // is pressed.
    m_rateTyped = false;
    NactiKurzy();
}

void TdNehodyEditForm::NactiKurzy()
{
    const QDate date = IBDataEdit()->isOpen() ? IBDataEdit()->value(kLikvidace).toDate() : QDate();
    try {
        m_kurzy->close();
        // Committing ends the previous read, so the reopened query runs in a new transaction.
        if (m_kurzy->transaction()->isActive())
            m_kurzy->transaction()->commit();
        // Without a settlement date no rate applies.
        m_kurzy->setParam(QStringLiteral("DATUM"), date.isValid() ? QVariant(date) : QVariant(QDate(1, 1, 1)));
        m_kurzy->open();
        m_kurzy->fetchAll();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze zjistit kurzy pro datum likvidace"), e);
    }
    // The tooltip explains an empty currency list. It is cleared when rates exist and also when
    // the query failed and the dataset stayed closed.
    m_mena->setToolTip(m_kurzy->isOpen() && m_kurzy->recordCount() == 0
                           ? QStringLiteral("Pro datum likvidace není zadán žádný kurz v kurzovních lístcích.")
                           : QString());
    // Reloading the controls lets the currency combo show the record's currency against the new
    // list.
    binder()->load();
}

int TdNehodyEditForm::rateRow() const
{
    // The match is by ID_MENY as a number. Currency 5 missing from the settlement date's rates
    // gives -1, as do no currency and a closed list.
    const QVariant currency = IBDataEdit()->isOpen() ? IBDataEdit()->value(kMena) : QVariant();
    if (currency.isNull() || !m_kurzy->isOpen())
        return -1;
    const int id = m_kurzy->fieldIndex(kMena);
    for (int row = 0; row < m_kurzy->recordCount(); ++row) {
        if (m_kurzy->valueAt(row, id).toLongLong() == currency.toLongLong())
            return row;
    }
    return -1;
}

void TdNehodyEditForm::PrevzitKurz()
{
    TMyIBDataSet* data = IBDataEdit();
    const int row = rateRow();
    // Nothing is taken in a read-only form or when the chosen currency has no listed rate.
    if (row < 0 || JenProCteni)
        return;
    const std::optional<Decimal> listed = toDecimal(m_kurzy->valueAt(row, m_kurzy->fieldIndex(kKurz)));
    const std::optional<Decimal> typed = toDecimal(data->value(kKurz));
    if (!listed)
        return;
    // Only a typed rate that differs from the list is protected. Any answer but yes keeps it, and
    // m_rateTyped stays set, so the question comes again on the next change.
    if (typed && m_rateTyped && *typed != *listed) {
        const int answer = DialogService::instance().question(
            QStringLiteral("Vámi zadaný kurz se neshoduje s kurzem v kurzovním lístku\nMá se kurz přepsat a přepočítat částka?"));
        if (answer != BtnYes)
            return;
    }
    if (!data->isEditing())
        data->edit();
    // The controls must be reloaded before Prepocitat, because its binder commit would otherwise
    // write the old rate text back over the new value.
    data->setValue(kKurz, listed->toString());
    m_rateTyped = false;
    binder()->load();
    Prepocitat();
}

void TdNehodyEditForm::Prepocitat()
{
    TMyIBDataSet* data = IBDataEdit();
    if (!data->isOpen() || JenProCteni)
        return;
    // Values still in the controls are written to the record first, so an amount or rate just
    // typed is the one used.
    binder()->commit();
    const int row = rateRow();
    // Without a listed rate one unit is assumed; otherwise the list's MNOZSTVI_MENY goes to
    // actualRate together with the typed rate.
    const int units = row < 0 ? 1 : m_kurzy->valueAt(row, m_kurzy->fieldIndex(QStringLiteral("MNOZSTVI_MENY"))).toInt();
    const QVariant typed = data->value(kKurz);
    const QVariant amount = data->value(QStringLiteral("CASTKA_CIZI"));
    if (!data->isEditing())
        data->edit();
    // A value that toDecimal cannot read counts as a default Decimal, which is converted to double
    // through its text.
    const auto number = [](const QVariant& value) { return toDecimal(value).value_or(Decimal()).toString().toDouble(); };
    const double rate = actualRate(number(typed), units);
    // A missing rate clears the derived rate. A missing rate or amount clears the home amount, so
    // no stale value is left. The home amount is the derived rate times the foreign amount, passed
    // through Decimal::fromDouble with 3 and stored as text.
    data->setValue(QStringLiteral("KURZ_SKUTECNY"), typed.isNull() ? QVariant() : QVariant(rate));
    data->setValue(QStringLiteral("CASTKA_DOMACI"),
                   typed.isNull() || amount.isNull() ? QVariant() : QVariant(Decimal::fromDouble(rate * number(amount), 3).toString()));
    binder()->load();
}

void TdNehodyEditForm::vybratMenu()
{
    if (!IBDataEdit()->isOpen() || JenProCteni)
        return;
    // The currency list depends on the settlement date, so without one the user is sent to that
    // field.
    if (IBDataEdit()->value(kLikvidace).isNull()) {
        DialogService::instance().information(QStringLiteral("Nejprve zadejte datum likvidace"));
        focusField(binder()->controlOf(kLikvidace));
        return;
    }
    // The rates of the settlement date are what the drop-down offers; it opens on them.
    NactiKurzy();
    m_mena->setFocus();
    m_mena->showPopup();
}

bool TdNehodyEditForm::eventFilter(QObject* watched, QEvent* event)
{
    // Any key whose text starts with a digit counts as typing a rate; keys such as Backspace,
    // whose text is not a digit, do not.
    if (watched == m_kurz && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty() && text.at(0).isDigit())
            m_rateTyped = true;
    } else if (watched == m_mena && event->type() == QEvent::FocusOut) {
        // Leaving the currency box takes its rate again, and PrevzitKurz asks before overwriting a
        // typed one.
        PrevzitKurz();
    }
    // Every event is passed on, so the base class still sees these keys and focus changes.
    return VehicleRecordEdit::eventFilter(watched, event);
}

bool TdNehodyEditForm::PovinnePolozky()
{
    // The base check covers the mandatory fields added in the constructor, among them
    // CISLO_NEHODY.
    if (!TSabEdit::PovinnePolozky())
        return false;
    TMyIBDataSet* data = IBDataEdit();
    if (data->value(QStringLiteral("ID_VOZIDLA")).isNull()) {
        DialogService::instance().information(QStringLiteral("Vozidlo musí být zadáno."));
        focusField(vehicleBox());
        return false;
    }
    if (data->value(QStringLiteral("ID_RIDICI")).isNull()) {
        DialogService::instance().information(QStringLiteral("Řidič musí být zadán."));
        focusField(m_ridic);
        return false;
    }
    // The amounts are recomputed last, so the stored home amount matches the final rate and
    // amount.
    Prepocitat();
    return true;
}

} // namespace kvoro
