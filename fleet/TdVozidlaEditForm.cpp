/*
 * Builds and runs the vehicle editor: one panel of bound controls, its own look-up data sets for
 * companies, cost centres, drivers, trailers and vehicle groups, and a button that opens the
 * axle-layout picker. The company drives the rest: changing it reopens the centre and driver
 * look-ups for that company and clears a centre, driver or co-driver that belongs elsewhere.
 * FirstShow and beginNext open the look-ups, derive from the vehicle kind's ZARAZENI whether the
 * fuel controls apply, and show the axle text. handleMessage reopens a look-up when a matching
 * change message arrives. PovinnePolozky checks company and centre, blanks the fuel fields of a
 * non-motor vehicle and sets FLAGDEL from the retirement date.
 */
#include "fleet/TdVozidlaEditForm.h"

#include "fleet/AxleLayouts.h"
#include "fleet/TdUsporadaniNapravForm.h"
#include "fleet/TdVozidlaForm.h"
#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/documents/CurrentFirm.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/OdometerText.h"
#include "framework/forms/RecordLookups.h"
#include "framework/routines/Ciselniky.h"
#include "framework/routines/EditKeys.h"
#include "masterdata/CompanyRules.h"

#include "framework/routines/ValueEdits.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace kvoro {

namespace {

// The shared look-ups of the data module.
constexpr int kVehicleKinds = 6;
// Like kVehicleKinds, this is only passed to OtevritCiselnik and CiselnikRegistry::dataSet to
// reach a shared list.
constexpr int kFuels = 8;

const QString kFirma = QStringLiteral("ID_FIRMY");
const QString kStredisko = QStringLiteral("ID_STREDISKA");
const QString kRidic = QStringLiteral("ID_RIDIC");
const QString kZavoznik = QStringLiteral("ID_RIDIC_ZAVOZNIK");
const QString kPrives = QStringLiteral("ID_VOZIDLA_PRIP");
const QString kDruh = QStringLiteral("ID_DRUH_VOZIDLA");
const QString kPalivo = QStringLiteral("ID_TYP_PALIVA");
const QString kVyrazeno = QStringLiteral("VYRAZENO");
const QString kNoCompanyMessage = QStringLiteral("Nelze otevřít seznam firem.");
const QString kNoDriverMessage = QStringLiteral("Nelze otevřít seznam řidičů.");

// What a trailer does not have: it burns no fuel of its own.
const QStringList kMotorOnlyFields = {QStringLiteral("ID_TYP_PALIVA"), QStringLiteral("NORMA_SPOTREBY_LETNI"),
                                      QStringLiteral("NORMA_SPOTREBY_ZIMNI"), QStringLiteral("NORMA_SPOTREBY_TUNA")};

} // namespace

// The look-ups are created before the controls because the combo builders below are handed them.
// Those made by the local lambda share the edited row's database, are children of the form, and
// stay closed until openOwnLookups runs.
TdVozidlaEditForm::TdVozidlaEditForm(QWidget* parent) : TSabEdit(parent), m_lookups(new RecordLookups(this))
{
    setObjectName(QStringLiteral("TdVozidlaEditForm"));
    setRecordName(QStringLiteral("Vozidla"));
    setRelation(QStringLiteral("DOP_VOZIDLA"));
    GeneratorID = QStringLiteral("GEN_DOP_VOZIDLA_ID");
    FbDatabase* database = IBDataEdit()->database();
    auto lookup = [this, database](const char* name, const QString& select) {
        auto* set = new TMyIBDataSet(database, this);
        set->setObjectName(QString::fromLatin1(name));
        set->setSelectSql(select);
        return set;
    };
    // The "or ID = :ID" alternatives keep the record's own value shown when it no longer meets
    // the filter (a company no longer a carrier, a retired trailer).
    m_firmy = lookup("IBDataFirmy", QStringLiteral("Select ID, NAZEV_FIRMY from ALL_FIRMY where (DOPRAVCE = 'T') or (ID = :ID)"));
    // reopenForCompany fills :ID_FIRMY, using -1 when the vehicle has no company.
    m_strediska = lookup("IBDataStrediska", QStringLiteral("Select * from DOP_SEL_STREDISKA where ID_FIRMY=:ID_FIRMY"));
    // The drivers of the vehicle's company: without a company (a null :ID_FIRMY) none but the
    // record's own.
    m_ridici = m_lookups->add(
        QStringLiteral("IBDataRidici"),
        QStringLiteral("Select ID, PRIJMENI_JMENO from DOP_SEL_RIDICI where (ID_FIRMY = :ID_FIRMY) or (ID = :ID_RIDIC)"), kNoDriverMessage);
    m_zavoznici = m_lookups->add(
        QStringLiteral("IBDataZavoznici"),
        QStringLiteral("Select ID, PRIJMENI_JMENO from DOP_SEL_RIDICI where (ID_FIRMY = :ID_FIRMY) or (ID = :ID_RIDIC_ZAVOZNIK)"),
        kNoDriverMessage);
    m_prives = m_lookups->add(QStringLiteral("IBDataPripojne"),
                              QStringLiteral("Select ID, VOZIDLO from DOP_SEL_VOZIDLA where (((MOTOR_PRIP='P') or "
                                             "(MOTOR_PRIP is null)) and (FLAGDEL='F')) or ID = :ID_VOZIDLA_PRIP"),
                              QStringLiteral("Nelze otevřít seznam vozidel."));
    // The groups take no parameter; the combo stores and shows the same KOD.
    m_skupiny = lookup("IBDataSkupiny", QStringLiteral("Select KOD from DOP_SKUPINY_VOZIDEL order by KOD"));

    addRunningNumber(QStringLiteral("CISLO_VOZIDLA"), QStringLiteral("Číslo vozidla:"), QStringLiteral("GEN_DOP_VOZIDLA_CISLO"));
    QLineEdit* plate = addText(QStringLiteral("SPZ"), QStringLiteral("SPZ:"), 10);
    // Only user typing emits textEdited and setText does not, so the rewrite cannot loop. The
    // cursor is put back because setText moves it to the end: typing "a" into "1AB" with the
    // cursor after "1" gives "1ABA"... rather "1aAB" becomes "1AAB" with the cursor still after
    // the second character.
    connect(plate, &QLineEdit::textEdited, plate, [plate](const QString& text) {
        if (text != text.toUpper()) {
            const int cursor = plate->cursorPosition();
            plate->setText(text.toUpper());
            plate->setCursorPosition(cursor);
        }
    });
    addText(QStringLiteral("ZNACKA"), QStringLiteral("Tovární značka:"), 40);
    addText(QStringLiteral("ZNACKA_TYP"), QStringLiteral("Typ:"), 40);

    m_firma = addCombo(QStringLiteral("cbFIRMA"), QStringLiteral("Firma:"), QStringLiteral("BtnFirma"), QStringLiteral("Vybrat firmu"));
    connect(buttonOf(m_firma), &QPushButton::clicked, this, &TdVozidlaEditForm::VybratFirmu);
    m_stredisko = addCombo(QStringLiteral("cbSTREDISKO"), QStringLiteral("Středisko:"), QStringLiteral("BtnStredisko"),
                           QStringLiteral("Vybrat středisko"));
    // With no company on the row the button does nothing; otherwise the centre list opens filtered
    // to that company's ID.
    connect(buttonOf(m_stredisko), &QPushButton::clicked, this, [this] {
        const QVariant firm = IBDataEdit()->value(kFirma);
        if (!firm.isNull())
            openList(QStringLiteral("TaStrediskaForm"), kStredisko, QStringLiteral("ID_FIRMY=") + QString::number(firm.toLongLong()));
    });
    m_druh = addCombo(QStringLiteral("cbDRUH_VOZIDLA"), QStringLiteral("Druh vozidla:"), QStringLiteral("BtnDruh"),
                      QStringLiteral("Druhy vozidel"));
    connect(buttonOf(m_druh), &QPushButton::clicked, this, [this] { openList(QStringLiteral("TdDruhyVozidelForm"), kDruh); });
    // The driver list opens on the drivers of the company the record has when the button is pressed.
    auto companyDrivers = [this] {
        const QVariant firm = IBDataEdit()->value(kFirma);
        return firm.isNull() ? QString() : QStringLiteral("ID_FIRMY = ") + QString::number(firm.toLongLong());
    };
    m_ridic = m_lookups->addComboWithCondition(formLayout(), kRidic, QStringLiteral("Řidič:"), m_ridici, QStringLiteral("PRIJMENI_JMENO"),
                                               QStringLiteral("TdRidiciForm"), companyDrivers, QStringLiteral("cbRIDIC"),
                                               QStringLiteral("BtnRidic"));
    m_zavoznik = m_lookups->addComboWithCondition(formLayout(), kZavoznik, QStringLiteral("Závozník:"), m_zavoznici,
                                                  QStringLiteral("PRIJMENI_JMENO"), QStringLiteral("TdRidiciForm"), companyDrivers,
                                                  QStringLiteral("cbZAVOZNIK"), QStringLiteral("BtnZavoznik"));
    m_pripojne = m_lookups->addCombo(formLayout(), kPrives, QStringLiteral("Přípojné vozidlo:"), m_prives, QStringLiteral("VOZIDLO"),
                                     QStringLiteral("TdVozidlaForm"), TdVozidlaForm::trailersCondition(), QStringLiteral("cbPRIPOJNE"),
                                     QStringLiteral("BtnPripojne"));
    // The combos built through m_lookups get the quick keys here; addCombo installs them for its
    // own combos.
    for (QComboBox* box : {m_ridic, m_zavoznik, m_pripojne})
        installRychleKlavesyEditu(box);

    // The field is read-only; showLayout fills it. The event filter opens the picker when the user
    // enters the field, and the "..." button opens it too.
    m_napravy = new QLineEdit(Panel());
    m_napravy->setObjectName(QStringLiteral("edNAPRAVY"));
    m_napravy->setReadOnly(true);
    QWidget* napravyRow = withButton(m_napravy, QStringLiteral("BtnNapravy"), QStringLiteral("Uspořádání náprav vozidla"));
    auto* napravyCaption = new QLabel(QStringLiteral("Nápravy/pneu:"), Panel());
    napravyCaption->setBuddy(m_napravy);
    m_napravy->setAccessibleName(QStringLiteral("Nápravy/pneu:"));
    formLayout()->addRow(napravyCaption, napravyRow);
    m_napravy->installEventFilter(this);
    connect(buttonOf(m_napravy), &QPushButton::clicked, this, &TdVozidlaEditForm::vybratNapravy);

    // Builds a caption, an edit and a unit label on one form row and binds the edit to the field.
    // A currency field keeps its unit as a suffix property so showCurrency can put the domestic
    // currency code in front: "/km" with code CZK shows "CZK/km", and an empty suffix shows the
    // code alone.
    auto unitField = [this](const QString& field, const QString& label, const QString& unit, bool currency = false) {
        auto* edit = new QLineEdit(Panel());
        edit->setObjectName(QStringLiteral("ed") + field);
        auto* row = new QWidget(Panel());
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        edit->setParent(row);
        auto* unitLabel = new QLabel(unit, row);
        unitLabel->setObjectName(QStringLiteral("lbl") + field);
        layout->addWidget(edit, 1);
        layout->addWidget(unitLabel);
        auto* caption = new QLabel(label, Panel());
        caption->setBuddy(edit);
        edit->setAccessibleName(label);
        formLayout()->addRow(caption, row);
        binder()->bind(edit, field);
        if (currency) {
            unitLabel->setProperty("unitSuffix", unit);
            m_currencyLabels.append(unitLabel);
        }
        return edit;
    };
    unitField(QStringLiteral("TONAZ"), QStringLiteral("Užit. hmotnost:"), QStringLiteral("t"));
    addText(QStringLiteral("CCS"), QStringLiteral("CCS:"), 12);
    // The price label stays blank until showCurrency runs in FirstShow.
    unitField(QStringLiteral("CENA"), QStringLiteral("Cena:"), QString(), true);
    addText(QStringLiteral("CISLO_TP"), QStringLiteral("Číslo TP:"), 20);
    addText(QStringLiteral("ZARAZENI"), QStringLiteral("Zařazení:"), 10);
    addText(QStringLiteral("ROK_VYROBY"), QStringLiteral("Rok výroby:"));
    addDate(QStringLiteral("ZARAZENO"), QStringLiteral("Zařazeno:"));
    m_vyrazeno = addDate(kVyrazeno, QStringLiteral("Vyřazeno:"));
    // Checking happens when editing finishes, not on each keystroke; VyrazenoExit warns only when
    // the date differs from the last one checked.
    connect(m_vyrazeno, &DateEdit::editingFinished, this, &TdVozidlaEditForm::VyrazenoExit);
    // m_settingCompany is set while transferValue runs setFirma, which already calls
    // reopenForCompany(true), so this handler does not run it a second time.
    connect(binder(), &FieldBinder::changed, this, [this](const QString& field) {
        // A retirement date takes the vehicle out of the list and every look-up at once;
        // clearing it brings the vehicle back.
        if (field == kVyrazeno)
            IBDataEdit()->setValue(QStringLiteral("FLAGDEL"),
                                   IBDataEdit()->value(kVyrazeno).isNull() ? QStringLiteral("F") : QStringLiteral("T"));
        else if (field == kFirma && !m_settingCompany)
            reopenForCompany(true);
    });
    // A kind or layout written by a picker reaches the row without passing a control.
    connect(IBDataEdit(), &TMyIBDataSet::fieldChanged, this, [this](int, int field) {
        const QString name = IBDataEdit()->field(field).name;
        // The prefix test catches POCET_NAPRAV and POCET_PNEU alike, so a picker that writes code
        // and counts refreshes the text for each field.
        if (name == kDruh)
            updateClass();
        else if (name.startsWith(QLatin1String("POCET_")) || name == QLatin1String("TYP_NAPRAV"))
            showLayout();
    });
    // The odometer field is passed through showWholeKilometres so it shows whole kilometres.
    showWholeKilometres(binder(), addText(QStringLiteral("STAV_TACHOMETRU"), QStringLiteral("Stav tachometru:")));
    unitField(QStringLiteral("AKT_STAV_NADRZE"), QStringLiteral("Stav nádrže:"), QStringLiteral("l"));
    unitField(QStringLiteral("MAX_RYCHLOST"), QStringLiteral("Max. rychlost:"), QStringLiteral("km/h"));

    m_palivo = addCombo(QStringLiteral("cbPALIVO"), QStringLiteral("Palivo:"), QStringLiteral("BtnPalivo"), QStringLiteral("Druhy paliv"));
    connect(buttonOf(m_palivo), &QPushButton::clicked, this, [this] { openList(QStringLiteral("TdPalivaForm"), kPalivo); });
    // m_motorOnly collects the controls that updateClass enables only for a kind classed "M".
    m_motorOnly << m_palivo << buttonOf(m_palivo);
    m_motorOnly << unitField(QStringLiteral("NORMA_SPOTREBY_LETNI"), QStringLiteral("Norma spotřeby letní:"), QStringLiteral("l/100 km"));
    m_motorOnly << unitField(QStringLiteral("NORMA_SPOTREBY_ZIMNI"), QStringLiteral("Norma spotřeby zimní:"), QStringLiteral("l/100 km"));
    m_motorOnly << unitField(QStringLiteral("NORMA_SPOTREBY_TUNA"), QStringLiteral("za každou tunu nákladu připočítat:"),
                             QStringLiteral("%"));
    // This control is disabled with the fuel controls but is not in kMotorOnlyFields, so
    // PovinnePolozky keeps its value for a non-motor vehicle.
    m_motorOnly << unitField(QStringLiteral("SPOTREBA_MECHANISMU"), QStringLiteral("Spotřeba mechanismu:"), QStringLiteral("l/hod"));

    unitField(QStringLiteral("SAZBA_KM"), QStringLiteral("Sazba za km:"), QStringLiteral("/km"), true);
    unitField(QStringLiteral("SAZBA_HOD"), QStringLiteral("Sazba za hodinu:"), QStringLiteral("/hod"), true);
    unitField(QStringLiteral("SAZBA_TUNA"), QStringLiteral("Sazba za tunu:"), QStringLiteral("/tunu"), true);
    // The group combo is bound in FirstShow to m_skupiny, with KOD serving as both the stored
    // value and the text.
    m_skupina = new QComboBox(Panel());
    m_skupina->setObjectName(QStringLiteral("cbSKUPINA_VOZIDEL"));
    addRow(QStringLiteral("Skupina vozidel:"), m_skupina);
    installRychleKlavesyEditu(m_skupina);
    unitField(QStringLiteral("PRIPLATEK_ZA_RIZENI"), QStringLiteral("Příplatek za řízení:"), QString(), true);
    auto* adr = new QCheckBox(Panel());
    adr->setObjectName(QStringLiteral("chOPRAVNENI_ADR"));
    addRow(QStringLiteral("Nutnost oprávnění ADR"), adr);
    binder()->bind(adr, QStringLiteral("OPRAVNENI_ADR"));
    auto* note = new QPlainTextEdit(Panel());
    note->setObjectName(QStringLiteral("edPOZNAMKA"));
    note->setMaximumHeight(70);
    addRow(QStringLiteral("Poznámka:"), note);
    binder()->bind(note, QStringLiteral("POZNAMKA"));

    // The base's PovinnePolozky checks these two fields before this form's own checks on company
    // and centre.
    addMandatory(QStringLiteral("CISLO_VOZIDLA"), QStringLiteral("Číslo vozidla musí být zadáno."));
    addMandatory(QStringLiteral("SPZ"), QStringLiteral("SPZ vozidla musí být zadáno."));
    resize(520, 900);
}

// Creates a combo with a "..." button beside it, a caption as buddy and the quick keys. Binding is
// done later in FirstShow, after the look-ups exist.
QComboBox* TdVozidlaEditForm::addCombo(const QString& name, const QString& label, const QString& buttonName, const QString& hint)
{
    auto* box = new QComboBox(Panel());
    box->setObjectName(name);
    box->setMaxVisibleItems(20);
    QWidget* row = withButton(box, buttonName, hint);
    auto* caption = new QLabel(label, Panel());
    caption->setBuddy(box);
    box->setAccessibleName(label);
    formLayout()->addRow(caption, row);
    installRychleKlavesyEditu(box);
    return box;
}

// Reparents the control into a row with a "..." button and stores the button in a property on the
// control, which buttonOf reads back. For a control that never passed through here, buttonOf gives
// null.
QWidget* TdVozidlaEditForm::withButton(QWidget* control, const QString& name, const QString& hint)
{
    auto* row = new QWidget(Panel());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    control->setParent(row);
    auto* button = new QPushButton(QStringLiteral("..."), row);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->setAutoDefault(false);
    layout->addWidget(control, 1);
    layout->addWidget(button);
    control->setProperty(kCodeListButtonProperty, QVariant::fromValue<QObject*>(button));
    return row;
}

QPushButton* TdVozidlaEditForm::buttonOf(QWidget* control) const
{
    return qobject_cast<QPushButton*>(control->property(kCodeListButtonProperty).value<QObject*>());
}

bool TdVozidlaEditForm::eventFilter(QObject* watched, QEvent* event)
{
    // The picker is started through a zero-delay timer so the focus event finishes first. Focus
    // returning when the picker closes has another reason, so the picker does not reopen itself.
    if (watched == m_napravy && event->type() == QEvent::FocusIn) {
        // Entering the layout field is asking for the picker; the focus coming back from the
        // picker is not.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason)
            QTimer::singleShot(0, this, [this] { vybratNapravy(); });
    }
    auto* edit = qobject_cast<DateEdit*>(watched);
    // Return and Enter are left to the base. Any other key that RychleKlavesyEditu swallows moves
    // focus to the next control and is not passed on.
    if (edit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) {
            const KeyHandling handling = RychleKlavesyEditu(edit, *key, {IBDataEdit(), binder()->fieldOf(edit)});
            if (handling.swallowed) {
                focusNextChild();
                return true;
            }
        }
    }
    return TSabEdit::eventFilter(watched, event);
}

// Closes the look-up, commits any active transaction, sets each parameter and opens it again.
// fetchAll loads every row so the combos see the whole list. Any std::exception is shown with the
// failure text and gives false, and the look-up is left closed.
bool TdVozidlaEditForm::reopen(TMyIBDataSet& lookup, const QVariantMap& params, const QString& failure)
{
    try {
        lookup.close();
        if (lookup.transaction()->isActive())
            lookup.transaction()->commit();
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            lookup.setParam(it.key(), it.value());
        lookup.open();
        lookup.fetchAll();
        return true;
    } catch (const std::exception& e) {
        // The editor stays usable without the choice.
        Chyba(failure, e);
        return false;
    }
}

// The company look-up gets the row's own company as :ID so the "or ID = :ID" alternative keeps it
// listed. Centres and drivers are reopened without clearing anything, because the loaded row's
// values are kept as they are.
void TdVozidlaEditForm::openOwnLookups()
{
    TMyIBDataSet* data = IBDataEdit();
    reopen(*m_firmy, {{QStringLiteral("ID"), data->value(kFirma)}}, kNoCompanyMessage);
    reopenForCompany(false);
    m_lookups->reopen(m_prives);
    reopen(*m_skupiny, {}, QStringLiteral("Nelze otevřít seznam skupin vozidel."));
}

// Does nothing while the row is closed or has no database. With clearForeign set, each of centre,
// driver and co-driver that has a value is checked against its owning company and cleared when the
// row has no company, the owner is null, or the owner differs. For example, with company 5, a
// centre owned by 7 is cleared and a driver of 5 is kept.
void TdVozidlaEditForm::reopenForCompany(bool clearForeign)
{
    TMyIBDataSet* data = IBDataEdit();
    FbDatabase* database = data->database();
    if (!data->isOpen() || !database)
        return;
    const QVariant firm = data->value(kFirma);
    if (clearForeign) {
        // What belongs to another company than the new one goes; the user picks again.
        auto owner = [&](const QString& relation, const QString& field) {
            const QVariant id = data->value(field);
            if (id.isNull())
                return;
            const QVariant of =
                database->selectValue(QStringLiteral("Select ID_FIRMY from %1 where ID = :ID").arg(relation), {{QStringLiteral("ID"), id}});
            if (firm.isNull() || of.isNull() || of.toLongLong() != firm.toLongLong()) {
                // Clearing needs edit mode, so a browsing row is put into edit first.
                if (!data->isEditing())
                    data->edit();
                data->setValue(field, QVariant());
            }
        };
        try {
            owner(QStringLiteral("DOP_STREDISKA"), kStredisko);
            owner(QStringLiteral("DOP_RIDICI"), kRidic);
            owner(QStringLiteral("DOP_RIDICI"), kZavoznik);
        } catch (const std::exception& e) {
            Chyba(kNoDriverMessage, e);
        }
    }
    // Without a company no company's centre or driver is offered.
    const QVariant firmParam = firm.isNull() ? QVariant(-1) : firm;
    reopen(*m_strediska, {{QStringLiteral("ID_FIRMY"), firmParam}}, QStringLiteral("Nelze otevřít seznam středisek."));
    m_lookups->reopen(m_ridici);
    m_lookups->reopen(m_zavoznici);
    // Reloading the binder refreshes every control after the look-ups changed and fields may have
    // been cleared.
    binder()->load();
}

// The combos are bound to their look-ups before the base FirstShow. Kinds and fuels are bound only
// when the shared list opens and its data set exists; otherwise those combos stay unbound. The
// retirement date read at the end is the baseline for VyrazenoExit.
bool TdVozidlaEditForm::FirstShow()
{
    if (OtevritCiselnik(kVehicleKinds)) {
        if (TMyIBDataSet* kinds = CiselnikRegistry::dataSet(kVehicleKinds))
            binder()->bind(m_druh, kDruh, kinds, QStringLiteral("ID"), QStringLiteral("NAZEV_DRUHU"));
    }
    if (OtevritCiselnik(kFuels)) {
        if (TMyIBDataSet* fuels = CiselnikRegistry::dataSet(kFuels))
            binder()->bind(m_palivo, kPalivo, fuels, QStringLiteral("ID"), QStringLiteral("NAZEV_PALIVA"));
    }
    binder()->bind(m_firma, kFirma, m_firmy, QStringLiteral("ID"), QStringLiteral("NAZEV_FIRMY"));
    binder()->bind(m_stredisko, kStredisko, m_strediska, QStringLiteral("ID"), QStringLiteral("NAZEV_STREDISKA"));
    binder()->bind(m_skupina, QStringLiteral("SKUPINA_VOZIDEL"), m_skupiny, QStringLiteral("KOD"), QStringLiteral("KOD"));
    showCurrency();
    const bool shown = TSabEdit::FirstShow();
    if (IBDataEdit()->isOpen()) {
        openOwnLookups();
        updateClass();
        showLayout();
    }
    m_checkedRetirement = IBDataEdit()->isOpen() ? IBDataEdit()->value(kVyrazeno).toDate() : QDate();
    return shown;
}

bool TdVozidlaEditForm::beginNext()
{
    // Only after the base has moved to the next row are the look-ups reopened with that row's
    // company and own values, and the kind, layout and retirement baseline taken from it.
    const bool opened = TSabEdit::beginNext();
    if (opened) {
        openOwnLookups();
        updateClass();
        showLayout();
        m_checkedRetirement = IBDataEdit()->value(kVyrazeno).toDate();
    }
    return opened;
}

// The domestic currency is the first non-deleted one by CISLO_MENY. Without a connection, or when
// the query fails, the code stays empty and the labels show only their suffixes.
void TdVozidlaEditForm::showCurrency()
{
    QString code;
    if (FbDatabase* database = IBDataEdit()->database(); database && database->isConnected()) {
        try {
            code =
                database
                    ->selectValue(QStringLiteral("Select first 1 ZKRATKA_MENY from ALL_MENY where TUZEMSKA_MENA = 'T' and FLAGDEL <> 'T' "
                                                 "order by CISLO_MENY"))
                    .toString()
                    .trimmed();
        } catch (const std::exception&) {
            // The rates are still entered; only their unit is not named.
        }
    }
    for (QLabel* label : std::as_const(m_currencyLabels))
        label->setText(code + label->property("unitSuffix").toString());
}

// Scans every row of the shared kinds list after fetching all of them; when several rows share the
// ID, the last match wins. Only ZARAZENI "M" after trimming enables the fuel controls. A null kind
// or a closed list leaves them disabled and m_fuelApplies false, which also makes PovinnePolozky
// blank the fuel fields.
void TdVozidlaEditForm::updateClass()
{
    QString zarazeni;
    const QVariant kind = IBDataEdit()->isOpen() ? IBDataEdit()->value(kDruh) : QVariant();
    if (!kind.isNull()) {
        if (TMyIBDataSet* kinds = CiselnikRegistry::dataSet(kVehicleKinds); kinds && kinds->isOpen()) {
            kinds->fetchAll();
            const int key = kinds->fieldIndex(QStringLiteral("ID"));
            const int cls = kinds->fieldIndex(QStringLiteral("ZARAZENI"));
            for (int row = 0; row < kinds->recordCount(); ++row) {
                if (kinds->valueAt(row, key).toLongLong() == kind.toLongLong())
                    zarazeni = kinds->valueAt(row, cls).toString().trimmed();
            }
        }
    }
    m_fuelApplies = zarazeni == QLatin1String("M");
    for (QWidget* control : std::as_const(m_motorOnly))
        control->setEnabled(m_fuelApplies);
}

void TdVozidlaEditForm::showLayout()
{
    TMyIBDataSet* data = IBDataEdit();
    // axleLayoutText turns the axle count, tyre count and layout code into the field's text; a
    // closed row shows nothing.
    m_napravy->setText(data->isOpen() ? axleLayoutText(data->value(QStringLiteral("POCET_NAPRAV")),
                                                       data->value(QStringLiteral("POCET_PNEU")), data->value(QStringLiteral("TYP_NAPRAV")))
                                      : QString());
}

// Returns null when the row is closed or prepare failed. A read-only editor does not put the row
// into edit, so the picker then writes nothing. open() shows the dialog window-modal and returns
// at once; the picker deletes itself when closed.
TdUsporadaniNapravForm* TdVozidlaEditForm::vybratNapravy()
{
    TMyIBDataSet* data = IBDataEdit();
    if (!data->isOpen())
        return nullptr;
    if (!JenProCteni && !data->isEditing())
        data->edit();
    auto* picker = new TdUsporadaniNapravForm(data, this);
    if (!picker->prepare()) {
        picker->deleteLater();
        return nullptr;
    }
    connect(picker, &TdUsporadaniNapravForm::layoutChosen, this, [this] {
        Zmeneno = true;
        showLayout();
    });
    picker->open();
    return picker;
}

// The base handles each message first. Each branch runs only when its look-up is already open, so
// a message arriving before FirstShow opens nothing. Any message not listed here returns before
// the binder reload.
void TdVozidlaEditForm::handleMessage(int message, qint64 wParam, qint64 lParam)
{
    TSabEdit::handleMessage(message, wParam, lParam);
    if (!IBDataEdit()->isOpen())
        return;
    TMyIBDataSet* data = IBDataEdit();
    if (message == ALL_FIRMY_CHANGE && m_firmy->isOpen())
        reopen(*m_firmy, {{QStringLiteral("ID"), data->value(kFirma)}}, kNoCompanyMessage);
    else if ((message == DOP_RIDICI_CHANGE || message == DOP_STREDISKA_CHANGE) && m_ridici->isOpen())
        reopenForCompany(false);
    else if (message == DOP_VOZIDLA_CHANGE && m_prives->isOpen())
        m_lookups->reopen(m_prives);
    else if (message == DOP_SKUPINY_VOZIDEL_CHANGE && m_skupiny->isOpen())
        reopen(*m_skupiny, {}, QStringLiteral("Nelze otevřít seznam skupin vozidel."));
    else if (message == DOP_DRUHY_VOZIDEL_CHANGE)
        updateClass();
    else
        return;
    binder()->load();
}

// For a new vehicle the running number is proposed, so focus starts on the plate; an existing
// vehicle starts on its number.
QWidget* TdVozidlaEditForm::firstControl() const
{
    // The number of a new vehicle is proposed; its plate is what the user types first.
    return binder()->controlOf(TypEditace == EditMode::New ? QStringLiteral("SPZ") : QStringLiteral("CISLO_VOZIDLA"));
}

// A new vehicle starts undeleted, without ADR, and with the current firm and, if one is set, its
// cost centre.
void TdVozidlaEditForm::fillNewRecord()
{
    IBDataEdit()->setValue(QStringLiteral("FLAGDEL"), QStringLiteral("F"));
    IBDataEdit()->setValue(QStringLiteral("OPRAVNENI_ADR"), QStringLiteral("F"));
    if (const CurrentFirm firm = currentFirm(); firm.hasFirm()) {
        IBDataEdit()->setValue(kFirma, firm.firmId);
        if (firm.hasCostCentre())
            IBDataEdit()->setValue(kStredisko, firm.costCentreId);
    }
}

// Warns only when the date changed since the last check. Entering tomorrow warns once; leaving the
// field again with the same date does not.
void TdVozidlaEditForm::VyrazenoExit()
{
    const QDate retired = IBDataEdit()->isOpen() ? IBDataEdit()->value(kVyrazeno).toDate() : QDate();
    if (retired == m_checkedRetirement)
        return;
    m_checkedRetirement = retired;
    if (retired.isValid() && retired > QDate::currentDate()) {
        DialogService::instance().warning(QStringLiteral("Datum vyřazení by měl být starší než je dnešní datum"));
        focusField(m_vyrazeno);
    }
}

// The checks run in order (base mandatory fields, company, centre), and each failure moves focus
// to the field concerned. Only after all pass is the row changed.
bool TdVozidlaEditForm::PovinnePolozky()
{
    if (!TSabEdit::PovinnePolozky())
        return false;
    TMyIBDataSet* data = IBDataEdit();
    if (data->value(kFirma).isNull()) {
        DialogService::instance().information(QStringLiteral("Firma musí být zadána."));
        focusField(m_firma);
        return false;
    }
    // The database needs it; saying so beats the server's message about a column.
    if (data->value(kStredisko).isNull()) {
        DialogService::instance().information(QStringLiteral("Středisko musí být zadáno."));
        focusField(m_stredisko);
        return false;
    }
    if (!data->isEditing())
        data->edit();
    // A trailer burns no fuel of its own; the consumption of its machinery stays.
    if (!m_fuelApplies) {
        for (const QString& field : kMotorOnlyFields)
            data->setValue(field, QVariant());
    }
    // FLAGDEL is set here as well as in the change handler, so a date written without passing a
    // control is still reflected.
    data->setValue(QStringLiteral("FLAGDEL"), data->value(kVyrazeno).isNull() ? QStringLiteral("F") : QStringLiteral("T"));
    return true;
}

// Does nothing on a closed row. locate finds the company among the loaded carriers; when it is
// missing, the look-up is reopened with its ID so the "or ID = :ID" alternative adds it. Centre
// and drivers are then checked against the new company.
void TdVozidlaEditForm::setFirma(const QVariant& idFirmy)
{
    TMyIBDataSet* data = IBDataEdit();
    if (!data->isOpen())
        return;
    if (!data->isEditing())
        data->edit();
    data->setValue(kFirma, idFirmy);
    // A company picked from the whole list may not be a carrier: the look-up then takes it in.
    if (!m_firmy->isOpen() || !m_firmy->locate(QStringLiteral("ID"), idFirmy))
        reopen(*m_firmy, {{QStringLiteral("ID"), idFirmy}}, kNoCompanyMessage);
    reopenForCompany(true);
}

void TdVozidlaEditForm::VybratFirmu()
{
    ListSelection selection;
    selection.target = this;
    // Only carriers are offered, and this form is the selection's target.
    selection.condition = companyPickCondition(QString(), CompanyRole::Dopravce);
    if (!openListForSelection(QStringLiteral("TaFirmyVyberForm"), selection, handle()))
        Chyba(kNoCompanyMessage);
}

void TdVozidlaEditForm::transferValue(const QVariant& value, int)
{
    // The flag is true only for the length of setFirma; see the binder change handler.
    m_settingCompany = true;
    setFirma(value.toLongLong());
    m_settingCompany = false;
    Zmeneno = true;
    focusField(m_firma);
}

void TdVozidlaEditForm::openList(const QString& className, const QString& field, const QString& condition)
{
    // Nothing opens on a closed or read-only row. The row is put into edit so the list can write
    // the chosen value into the field.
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

} // namespace kvoro
