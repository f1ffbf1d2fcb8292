/*
 * Edits one driver of DOP_RIDICI on the TSabEdit form: personal data, company and cost centre,
 * leaving date, licence, passports, ADR permission and a wage tariff. The company is set through a
 * CompanyPicker, whose companySet signal makes companyChanged drop a cost centre that belongs to
 * another company. Cost centres come from the shared look-up and tariffs from m_tarify. Both are
 * bound to their combos only in FirstShow, and tariffs are read again on DOP_MZDOVE_TARIFY_CHANGE.
 * The leaving date drives FLAGDEL, which is set when the date changes and again in PovinnePolozky
 * before saving.
 */
#include "fleet/TdRidiciEditForm.h"

#include "fleet/TdMzdoveTarifyForm.h"
#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"
#include "framework/documents/CurrentFirm.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/FormOpeners.h"
#include "framework/routines/Ciselniky.h"
#include "framework/routines/EditKeys.h"
#include "masterdata/CompanyPicker.h"

#include "framework/routines/ValueEdits.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kvoro {

namespace {

// The shared look-up of cost centres in the data module.
constexpr int kCostCentres = 7;

const QString kFirma = QStringLiteral("ID_FIRMY");
const QString kStredisko = QStringLiteral("ID_STREDISKA");
const QString kDatOdchodu = QStringLiteral("DAT_ODCHODU");

} // namespace

TdRidiciEditForm::TdRidiciEditForm(QWidget* parent) : TSabEdit(parent)
{
    setObjectName(QStringLiteral("TdRidiciEditForm"));
    setRecordName(QStringLiteral("Řidiči"));
    // The company's name comes along for the company box; only the driver's own columns are written.
    setRelation(QStringLiteral("DOP_RIDICI"),
                QStringLiteral("Select r.*, f.NAZEV_FIRMY from DOP_RIDICI r left join ALL_FIRMY f on f.ID = r.ID_FIRMY where r.ID=:ID"));
    GeneratorID = QStringLiteral("GEN_DOP_RIDICI_ID");
    addRunningNumber(QStringLiteral("OSOBNI_CISLO"), QStringLiteral("Os.číslo:"), QStringLiteral("GEN_DOP_RIDICI_OS_CISLO"));
    addText(QStringLiteral("PRIJMENI"), QStringLiteral("Příjmení:"), 15);
    addText(QStringLiteral("JMENO"), QStringLiteral("Jméno:"), 10);

    // The picker writes ID_FIRMY and shows NAZEV_FIRMY of the edited record, the name joined in by
    // the select above.
    m_firma = new CompanyPicker(this, IBDataEdit(), kFirma, QStringLiteral("NAZEV_FIRMY"));
    m_firma->addRow(formLayout(), QStringLiteral("Firma:"));
    connect(m_firma, &CompanyPicker::companySet, this, &TdRidiciEditForm::companyChanged);

    m_stredisko = new QComboBox(Panel());
    m_stredisko->setObjectName(QStringLiteral("cbSTREDISKO"));
    addRow(QStringLiteral("Středisko:"), m_stredisko);
    installRychleKlavesyEditu(m_stredisko);

    addText(QStringLiteral("ULICE"), QStringLiteral("Ulice:"), 15);
    addText(QStringLiteral("CISLO_POPISNE"), QStringLiteral("č.p.:"), 8);
    addText(QStringLiteral("MESTO"), QStringLiteral("Město:"), 15);
    addText(QStringLiteral("PSC"), QStringLiteral("PSČ:"), 6);
    addDate(QStringLiteral("DAT_NAROZENI"), QStringLiteral("Datum narození:"));
    addText(QStringLiteral("RODNE_CISLO"), QStringLiteral("Rodné číslo:"), 12);
    addText(QStringLiteral("TELEFON"), QStringLiteral("Telefon:"), 15);
    addDate(QStringLiteral("DAT_NASTUPU"), QStringLiteral("Datum nástupu:"));
    m_datOdchodu = addDate(kDatOdchodu, QStringLiteral("Datum odchodu:"));
    // Leaving the date field runs the check in DatOdchoduExit.
    connect(m_datOdchodu, &DateEdit::editingFinished, this, &TdRidiciEditForm::DatOdchoduExit);
    connect(binder(), &FieldBinder::changed, this, [this](const QString& field) {
        // A driver with a leaving date leaves every look-up at once; clearing it brings him back.
        if (field == kDatOdchodu)
            IBDataEdit()->setValue(QStringLiteral("FLAGDEL"),
                                   IBDataEdit()->value(kDatOdchodu).isNull() ? QStringLiteral("F") : QStringLiteral("T"));
    });
    addText(QStringLiteral("CISLO_RP"), QStringLiteral("Číslo ŘP:"), 12);
    QLineEdit* categories = addText(QStringLiteral("RI_OPRAVNENI"), QStringLiteral("Řidičská oprávnění:"), 8);
    // Driving categories are kept in upper case while typing. The cursor position is saved first
    // because setText moves it to the end.
    connect(categories, &QLineEdit::textEdited, categories, [categories](const QString& text) {
        if (text != text.toUpper()) {
            const int cursor = categories->cursorPosition();
            categories->setText(text.toUpper());
            categories->setCursorPosition(cursor);
        }
    });
    addText(QStringLiteral("CISLO_1PASU"), QStringLiteral("Číslo 1. pasu:"), 12);
    addDate(QStringLiteral("PLATNOST_1PASU"), QStringLiteral("1. pas platí do:"));
    addText(QStringLiteral("CISLO_2PASU"), QStringLiteral("Číslo 2. pasu:"), 12);
    addDate(QStringLiteral("PLATNOST_2PASU"), QStringLiteral("2. pas platí do:"));
    auto* adr = new QCheckBox(Panel());
    adr->setObjectName(QStringLiteral("chOPRAVNENI_ADR"));
    addRow(QStringLiteral("Oprávnění ADR:"), adr);
    // The check box is bound directly, and fillNewRecord gives new drivers "F".
    binder()->bind(adr, QStringLiteral("OPRAVNENI_ADR"));

    // Tariffs are read into their own dataset on the record's database, and openTariffs opens it
    // in FirstShow.
    m_tarify = new TMyIBDataSet(IBDataEdit()->database(), this);
    m_tarify->setObjectName(QStringLiteral("IBDataTarify"));
    m_tarify->setSelectSql(QStringLiteral("Select ID, TARIF from DOP_SEL_MZDOVE_TARIFY"));
    m_tarif = new QComboBox(Panel());
    m_tarif->setObjectName(QStringLiteral("cbMZDOVE_TARIFY"));
    m_tarif->setMaxVisibleItems(20);
    // withButton reparents the combo into a row with its "..." button, so the row, not the combo,
    // goes into the form.
    QWidget* tarifRow = withButton(m_tarif, QStringLiteral("BtnTarif"), QStringLiteral("Mzdové tarify"));
    auto* tarifCaption = new QLabel(QStringLiteral("Mzdový tarif:"), Panel());
    tarifCaption->setBuddy(m_tarif);
    m_tarif->setAccessibleName(QStringLiteral("Mzdový tarif:"));
    formLayout()->addRow(tarifCaption, tarifRow);
    installRychleKlavesyEditu(m_tarif);
    // The button is found by the object name that withButton gave it.
    connect(tarifRow->findChild<QPushButton*>(QStringLiteral("BtnTarif")), &QPushButton::clicked, this, &TdRidiciEditForm::vybratTarif);
    addText(QStringLiteral("MZDA_ZAKLAD"), QStringLiteral("Měsíční mzda (základ):"), 12);

    addMandatory(QStringLiteral("OSOBNI_CISLO"), QStringLiteral("Osobní číslo musí být zadáno."));
    addMandatory(QStringLiteral("JMENO"), QStringLiteral("Jméno musí být zadáno."));
    addMandatory(QStringLiteral("PRIJMENI"), QStringLiteral("Příjmení musí být zadáno."));
    resize(480, 760);
}

// Lays a control and a "..." button side by side in a margin-free row on the panel.
QWidget* TdRidiciEditForm::withButton(QWidget* control, const QString& name, const QString& hint)
{
    auto* row = new QWidget(Panel());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    control->setParent(row);
    auto* button = new QPushButton(QStringLiteral("..."), row);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    // With autoDefault off, the button does not act as a default button when Enter is pressed.
    button->setAutoDefault(false);
    // Stretch 1 gives the control all the spare width.
    layout->addWidget(control, 1);
    layout->addWidget(button);
    // The property links the control to its button for code that looks it up through
    // kCodeListButtonProperty.
    control->setProperty(kCodeListButtonProperty, QVariant::fromValue<QObject*>(button));
    return row;
}

bool TdRidiciEditForm::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<DateEdit*>(watched);
    if (edit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Return and Enter keep their usual handling. Other keys on a date edit go to
        // RychleKlavesyEditu with the record and the bound field.
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) {
            const KeyHandling handling = RychleKlavesyEditu(edit, *key, {IBDataEdit(), binder()->fieldOf(edit)});
            // A key it handled is consumed, and focus moves to the next control.
            if (handling.swallowed) {
                focusNextChild();
                return true;
            }
        }
    }
    return TSabEdit::eventFilter(watched, event);
}

bool TdRidiciEditForm::FirstShow()
{
    // The cost-centre combo is bound only when the shared look-up opens and its dataset exists;
    // otherwise it stays unbound.
    if (OtevritCiselnik(kCostCentres)) {
        if (TMyIBDataSet* centres = CiselnikRegistry::dataSet(kCostCentres))
            binder()->bind(m_stredisko, kStredisko, centres, QStringLiteral("ID"), QStringLiteral("NAZEV_STREDISKA"));
    }
    // Tariffs are opened before binding, so the combo is filled from the first show.
    openTariffs();
    binder()->bind(m_tarif, QStringLiteral("ID_MZDOVE_TARIFY"), m_tarify, QStringLiteral("ID"), QStringLiteral("TARIF"));
    const bool shown = TSabEdit::FirstShow();
    // The loaded leaving date counts as already checked, so an existing future date gives no
    // warning until it is changed.
    m_checkedLeaving = IBDataEdit()->isOpen() ? IBDataEdit()->value(kDatOdchodu).toDate() : QDate();
    return shown;
}

void TdRidiciEditForm::openTariffs()
{
    try {
        m_tarify->close();
        // Committing ends the earlier read, so the new open runs in a new transaction.
        if (m_tarify->transaction()->isActive())
            m_tarify->transaction()->commit();
        m_tarify->open();
        m_tarify->fetchAll();
    } catch (const std::exception& e) {
        // The editor stays usable without a tariff to choose.
        Chyba(QStringLiteral("Nelze otevřít mzdové tarify."), e);
    }
}

void TdRidiciEditForm::handleMessage(int message, qint64 wParam, qint64 lParam)
{
    TSabEdit::handleMessage(message, wParam, lParam);
    // Tariffs are read again only if they are already open. The controls are then reloaded so the
    // combo shows the record's tariff against the new list.
    if (message == DOP_MZDOVE_TARIFY_CHANGE && m_tarify->isOpen()) {
        openTariffs();
        binder()->load();
    }
}

QWidget* TdRidiciEditForm::firstControl() const
{
    // The number of a new driver is proposed; his surname is what the user types first.
    return binder()->controlOf(TypEditace == EditMode::New ? QStringLiteral("PRIJMENI") : QStringLiteral("OSOBNI_CISLO"));
}

void TdRidiciEditForm::fillNewRecord()
{
    // A new driver starts active (FLAGDEL "F") and without ADR permission.
    IBDataEdit()->setValue(QStringLiteral("FLAGDEL"), QStringLiteral("F"));
    IBDataEdit()->setValue(QStringLiteral("OPRAVNENI_ADR"), QStringLiteral("F"));
    // The current firm fills the company and, if it has one, the cost centre. With no current firm
    // both stay empty, and PovinnePolozky asks for them.
    if (const CurrentFirm firm = currentFirm(); firm.hasFirm()) {
        setFirma(firm.firmId);
        if (firm.hasCostCentre())
            IBDataEdit()->setValue(kStredisko, firm.costCentreId);
    }
}

void TdRidiciEditForm::DatOdchoduExit()
{
    const QDate leaving = IBDataEdit()->isOpen() ? IBDataEdit()->value(kDatOdchodu).toDate() : QDate();
    // Only a changed date is checked. A date one day ahead warns once, and leaving the field again
    // with the same date says nothing.
    if (leaving == m_checkedLeaving)
        return;
    m_checkedLeaving = leaving;
    // Today is accepted and only later dates warn; the date is kept either way.
    if (leaving.isValid() && leaving > QDate::currentDate()) {
        DialogService::instance().warning(QStringLiteral("Datum odchodu by měl být starší než je dnešní datum"));
        focusField(m_datOdchodu);
    }
}

bool TdRidiciEditForm::PovinnePolozky()
{
    if (!TSabEdit::PovinnePolozky())
        return false;
    // The database needs both; saying so beats the server's message about a column.
    if (IBDataEdit()->value(kFirma).isNull()) {
        DialogService::instance().information(QStringLiteral("Firma musí být zadána."));
        focusField(m_firma->box());
        return false;
    }
    if (IBDataEdit()->value(kStredisko).isNull()) {
        DialogService::instance().information(QStringLiteral("Středisko musí být zadáno."));
        focusField(m_stredisko);
        return false;
    }
    // FLAGDEL is set again from the leaving date, so the saved flag matches it even if the field
    // never reported a change.
    IBDataEdit()->setValue(QStringLiteral("FLAGDEL"),
                           IBDataEdit()->value(kDatOdchodu).isNull() ? QStringLiteral("F") : QStringLiteral("T"));
    return true;
}

void TdRidiciEditForm::setFirma(const QVariant& idFirmy)
{
    m_firma->setCompany(idFirmy);
}

void TdRidiciEditForm::VybratFirmu()
{
    m_firma->pick();
}

void TdRidiciEditForm::companyChanged(const QVariant& idFirmy)
{
    TMyIBDataSet* data = IBDataEdit();
    const QVariant centre = data->value(kStredisko);
    // With no cost centre there is nothing to check.
    if (centre.isNull())
        return;
    try {
        // The owner is read on each call. A centre whose owner is missing or differs is cleared,
        // for example a centre of company 3 when company 4 is chosen.
        const QVariant owner = data->database()->selectValue(QStringLiteral("Select ID_FIRMY from DOP_STREDISKA where ID = :ID"),
                                                             {{QStringLiteral("ID"), centre}});
        // A cost centre belongs to one company.
        if (owner.isNull() || owner.toLongLong() != idFirmy.toLongLong())
            data->setValue(kStredisko, QVariant());
    } catch (const std::exception& e) {
        // If the read fails, the centre is kept.
        Chyba(QStringLiteral("Nelze otevřít seznam středisek."), e);
    }
}

void TdRidiciEditForm::vybratTarif()
{
    // Without an open record there is nothing to write a chosen tariff into.
    if (!IBDataEdit()->isOpen())
        return;
    auto* list = new TdMzdoveTarifyForm;
    // The list is set up to select into ID_MZDOVE_TARIFY of the edited record.
    configureListSelection(list, ListSelection{IBDataEdit(), QStringLiteral("ID_MZDOVE_TARIFY"), nullptr, false, {}});
    list->show();
}

} // namespace kvoro
