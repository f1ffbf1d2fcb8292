/*
 * Edits one per-diem record. Its header holds the driver, a number counted per driver, the
 * vehicle, trailer, advance, pocket-money percentage and trip sheet, and a grid holds the stays,
 * each edited on its own in TdEvidenceDietDetailForm. Header changes made by the user reach
 * headerFieldSet through the dataset's fieldChanged signal. The handler for that field fills the
 * dependent fields with m_applying set, so its own writes do not start further handlers. prefill
 * builds a record from a trip sheet. declareDocument tells the document store how to number, check
 * and save the record, including the overlap check and the per-diem computation in the record's
 * transaction.
 */
#include "trips/TdEvidenceDietEditForm.h"

#include "framework/core/DialogService.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/db/FbError.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/documents/DocumentStore.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/grid/DataGrid.h"
#include "framework/routines/DataRoutines.h"
#include "framework/settings/IniFile.h"
#include "framework/settings/UserSettings.h"
#include "trips/PerDiemRecord.h"
#include "trips/TdEvidenceDietDetailForm.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

namespace kvoro {

namespace {

const QString kRidic = QStringLiteral("ID_RIDICI");
const QString kCislo = QStringLiteral("CISLO_DIETY");
const QString kVozidlo = QStringLiteral("ID_VOZIDLA");
const QString kPrives = QStringLiteral("ID_VOZIDLA_PRIVES");
const QString kZaloha = QStringLiteral("ID_ZALOHY_DIET");
const QString kStazka = QStringLiteral("ID_STAZKA");
const QString kStazkaCislo = QStringLiteral("STAZKA_CISLO");
const QString kSection = QStringLiteral("dEvidenceDietDetail");

// Returns an empty path when there is no form host or the user settings folder cannot be created;
// the New-menu choice is then neither read nor written.
QString settingsFile()
{
    FormHost* host = FormHost::instance();
    if (!host)
        return {};
    const UserSettingsFolder folder = host->userSettings();
    if (!folder.ensureFolder(UserSettingsFolder::Kind::UserSettings))
        return {};
    return folder.filePath(UserSettingsFolder::Kind::UserSettings, QStringLiteral("TdEvidenceDietEditForm"));
}

// Runs a query with named parameters in the given transaction and returns the first column of the
// first row, or a null QVariant when there is no row. Errors from prepare or fetch reach the
// caller, because nothing here catches them.
QVariant firstValue(FbDatabase& database, FbTransaction* transaction, const QString& sql, const QVariantMap& params)
{
    FbStatement statement(&database, transaction);
    statement.prepare(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        statement.setParameter(it.key(), it.value());
    auto cursor = statement.openCursor();
    return cursor->fetchNext() ? cursor->value(0) : QVariant();
}

// A refusal of the advance by the database, whoever holds it.
bool advanceTaken(const FbError& e)
{
    // Recognised by names in the error text: the unique constraint on the advance, or
    // E_ZALOHA_POUZITA.
    return e.text().contains(QLatin1String("UQ_DOP_EV_DIET_ZALOHA")) || e.text().contains(QLatin1String("E_ZALOHA_POUZITA"));
}

} // namespace

TdEvidenceDietEditForm::TdEvidenceDietEditForm(QWidget* parent) : DocumentEditor(parent)
{
    setObjectName(QStringLiteral("TdEvidenceDietEditForm"));
    setRecordCaptions(QStringLiteral("Nová dieta"), QStringLiteral("Oprava diety"));
    setRelation(QStringLiteral("DOP_EV_DIET"));
    GeneratorID = QStringLiteral("GEN_DOP_EV_DIET_ID");
    ZpravaAktualizace = DOP_EV_DIET_CHANGE;

    TMyIBDataSet* drivers =
        addLookup("IBDataRidici", QStringLiteral("Select ID, RIDIC from DOP_SEL_RIDICI where (FLAGDEL='F') or (ID=:ID_RIDICI)"),
                  QStringLiteral("Nelze otevřít seznam řidičů."), {DOP_RIDICI_CHANGE});
    m_driver =
        addPickCombo(formLayout(), kRidic, QStringLiteral("Řidič:"), drivers, QStringLiteral("RIDIC"), QStringLiteral("TdRidiciForm"));
    m_number = addText(kCislo, QStringLiteral("Číslo diety:"));
    // textEdited fires only for typing, not for setText, so numbers the form writes itself never
    // mark the number as typed.
    connect(m_number, &QLineEdit::textEdited, this, [this] { m_numberTyped = true; });
    // Motor vehicles and trailers come from the same view, split by MOTOR_PRIP. A vehicle with no
    // kind is offered in both lists.
    m_vehicles = addLookup("IBDataMotVozidla",
                           QStringLiteral("Select ID, VOZIDLO from DOP_SEL_VOZIDLA where (((MOTOR_PRIP = 'M') or (MOTOR_PRIP is null)) "
                                          "and (FLAGDEL = 'F')) or (ID = :ID_VOZIDLA)"),
                           QStringLiteral("Nelze otevřít seznam vozidel"), {DOP_VOZIDLA_CHANGE});
    addPickCombo(formLayout(), kVozidlo, QStringLiteral("Vozidlo:"), m_vehicles, QStringLiteral("VOZIDLO"), QStringLiteral("TdVozidlaForm"),
                 QStringLiteral("(MOTOR_PRIP = 'M') or (MOTOR_PRIP is null)"));
    m_trailers = addLookup("IBDataPripVozidla",
                           QStringLiteral("Select ID, VOZIDLO from DOP_SEL_VOZIDLA where (((MOTOR_PRIP = 'P') or (MOTOR_PRIP is null)) "
                                          "and (FLAGDEL = 'F')) or (ID = :ID_VOZIDLA_PRIVES)"),
                           QStringLiteral("Nelze otevřít seznam vozidel"), {DOP_VOZIDLA_CHANGE});
    addPickCombo(formLayout(), kPrives, QStringLiteral("Přívěs:"), m_trailers, QStringLiteral("VOZIDLO"), QStringLiteral("TdVozidlaForm"),
                 QStringLiteral("(MOTOR_PRIP = 'P') or (MOTOR_PRIP is null)"));
    // The list holds the driver's advances that are not yet tied to a record or a trip sheet, plus
    // the advance this record already holds.
    m_advances = addLookup("IBDataZalohy",
                           QStringLiteral("Select * from DOP_SEL_ZALOHY_DIET where ((ID_RIDICI=:ID_RIDICI) and (ID_EV_DIET is null) "
                                          "and (ID_STAZKY is null)) or (ID_EV_DIET = :ID)"),
                           QStringLiteral("Nelze otevřít seznam záloh na diety"));
    // The picker lists the driver's open advances; both keys are numbers of this record.
    m_advance = addPickCombo(
        formLayout(), kZaloha, QStringLiteral("Zálohy:"), m_advances, QStringLiteral("ZALOHA"), QStringLiteral("TdZalohyDietForm"), [this] {
            // A null driver or ID becomes 0 in the filter.
            const qint64 driver = IBDataEdit()->value(kRidic).toLongLong();
            const qint64 id = IBDataEdit()->value(QStringLiteral("ID")).toLongLong();
            return QStringLiteral("((ID_RIDICI= %1) and (ID_EV_DIET is null) and (ID_STAZKY is null)) or (ID_EV_DIET = %2)")
                .arg(driver)
                .arg(id);
        });
    auto* pocket = addText(QStringLiteral("KAPESNE_PROCENTA"), QStringLiteral("Kapesné:"));
    // Runs only when the form layout created a QLabel for the box.
    if (auto* label = qobject_cast<QLabel*>(formLayout()->labelForField(pocket))) {
        // The unit follows the box.
        auto* row = new QWidget(Panel());
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        // The box and its label are taken out of the layout and put back as one row at the same
        // index, with a % label after the box.
        int index = -1;
        QFormLayout::ItemRole role;
        formLayout()->getWidgetPosition(pocket, &index, &role);
        formLayout()->removeWidget(pocket);
        formLayout()->removeWidget(label);
        layout->addWidget(pocket, 1);
        layout->addWidget(new QLabel(QStringLiteral("%"), row));
        formLayout()->insertRow(index, label, row);
    }
    addText(QStringLiteral("DOKLAD"), QStringLiteral("Doklad:"), 40);
    m_tripNumber = addText(kStazkaCislo, QStringLiteral("Stazka:"));

    m_stays = detailRows("IBDataDetail", QStringLiteral("Select * from DOP_SEL_EV_DIET_DETAIL where ID_MASTER=:ID_MASTER order by CISLO"));
    m_grid = new TSabDetailGrid(m_stays, Panel());
    m_grid->setObjectName(QStringLiteral("GridDetail"));
    m_grid->setAccessibleName(QStringLiteral("Pobyty"));
    m_grid->addColumn(QStringLiteral("CISLO"), QStringLiteral("Číslo"), 50, true);
    m_grid->addColumn(QStringLiteral("STAT"), QStringLiteral("Stát"), 150, true);
    m_grid->addColumn(QStringLiteral("DATUM_CAS_OD"), QStringLiteral("Datum, čas od"), 120, true);
    m_grid->addColumn(QStringLiteral("DATUM_CAS_DO"), QStringLiteral("Datum, čas do"), 120, true);
    m_grid->addColumn(QStringLiteral("ZKRATKA_MENY"), QStringLiteral("Měna"), 60, true);
    m_grid->addColumn(QStringLiteral("DENNI_DIETA"), QStringLiteral("Denní dieta"), 80, true);
    m_grid->addColumn(QStringLiteral("KURZ"), QStringLiteral("Kurz"), 70, true);
    m_grid->addColumn(QStringLiteral("KAPESNE_PROCENTA"), QStringLiteral("Kapesné (%)"), 70, true);
    m_grid->addColumn(QStringLiteral("BEZPLATNA_JIDLA"), QStringLiteral("Bezplatná jídla"), 70, true);
    // Stays are typed in their own editor, not in the grid's cells.
    m_grid->onInsert = [this] {
        if (m_novyZSablony->isChecked())
            newStay(QStringLiteral("pick"));
        else
            newStay();
    };
    // The grid's own edit and activation handlers are detached, so editing goes only through
    // editStay.
    disconnect(m_grid->actionEdit(), &QAction::triggered, m_grid, nullptr);
    disconnect(m_grid->grid(), &DataGrid::activated, m_grid, nullptr);
    connect(m_grid->actionEdit(), &QAction::triggered, this, [this] { editStay(); });
    connect(m_grid->grid(), &DataGrid::activated, this, [this] { editStay(); });
    auto* reload = m_grid->toolBar()->addAction(QStringLiteral("Znovunačtení dat"));
    reload->setObjectName(QStringLiteral("ActionRefreshDetail"));
    // Reads the stays again from the database through openDetails.
    connect(reload, &QAction::triggered, this, [this] { openDetails(); });

    // "Nový záznam" remembers whether it starts from a route template.
    auto* newMenu = new QMenu(this);
    auto* group = new QActionGroup(newMenu);
    m_novy = newMenu->addAction(QStringLiteral("Nový"));
    m_novy->setObjectName(QStringLiteral("ActionNovy"));
    m_novyZSablony = newMenu->addAction(QStringLiteral("Nový z šablony tras"));
    m_novyZSablony->setObjectName(QStringLiteral("ActionNovyZSablony"));
    for (QAction* a : {m_novy, m_novyZSablony}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    const QString path = settingsFile();
    IniFile settings(path);
    // The template variant starts checked only when a settings path exists and the file says
    // MenuNovyZSablony is true and MenuNovy is false. Anything else, including a missing file,
    // checks plain Nový.
    const bool fromTemplate = !path.isEmpty() && settings.readBool(kSection, QStringLiteral("MenuNovyZSablony"), false)
                              && !settings.readBool(kSection, QStringLiteral("MenuNovy"), true);
    (fromTemplate ? m_novyZSablony : m_novy)->setChecked(true);
    connect(group, &QActionGroup::triggered, this, [this] { saveNewMenuChoice(); });
    // The menu becomes the drop-down of the New action. With MenuButtonPopup, a click on the
    // button still triggers the action, and the arrow opens the menu.
    m_grid->actionNew()->setMenu(newMenu);
    if (auto* button = qobject_cast<QToolButton*>(m_grid->toolBar()->widgetForAction(m_grid->actionNew())))
        button->setPopupMode(QToolButton::MenuButtonPopup);

    formLayout()->addRow(m_grid);

    // Only changes made while the record is in edit mode, and not while it is being opened or
    // filled by the form itself, reach headerFieldSet.
    connect(IBDataEdit(), &TMyIBDataSet::fieldChanged, this, [this](int, int field) {
        if (!Otevirani && !m_applying && IBDataEdit()->isEditing())
            headerFieldSet(IBDataEdit()->field(field).name);
    });
    declareDocument();
    resize(640, 560);
}

void TdEvidenceDietEditForm::saveNewMenuChoice()
{
    const QString path = settingsFile();
    if (path.isEmpty())
        return;
    IniFile settings(path);
    settings.writeBool(kSection, QStringLiteral("MenuNovy"), m_novy->isChecked());
    settings.writeBool(kSection, QStringLiteral("MenuNovyZSablony"), m_novyZSablony->isChecked());
}

QWidget* TdEvidenceDietEditForm::firstControl() const
{
    // An existing record opens on the stays grid; a new record opens on the driver.
    if (TypEditace == EditMode::Edit)
        return m_grid->grid()->view();
    return m_driver;
}

void TdEvidenceDietEditForm::afterOpen()
{
    // Stores the driver and number the record was opened with; driverChosen and the numbering's
    // isTyped compare against these.
    m_openedDriver = value(kRidic);
    m_openedNumber = value(kCislo);
    m_numberTyped = false;
}

void TdEvidenceDietEditForm::headerFieldSet(const QString& field)
{
    // Other header fields need no follow-up.
    if (field == kRidic)
        driverChosen();
    else if (field == kVozidlo)
        vehicleChosen();
    else if (field == kStazkaCislo)
        tripNumberTyped();
}

std::optional<int> TdEvidenceDietEditForm::nextNumber(const QVariant& driver)
{
    FbDatabase& database = *IBDataEdit()->database();
    FbTransaction* transaction = IBDataEdit()->transaction();
    // The query runs in the record's own transaction, which may not have been started yet.
    transaction->startIfNeeded();
    const QVariant highest = firstValue(
        database, transaction, QStringLiteral("Select Max(CISLO_DIETY) from DOP_EV_DIET where ID_RIDICI=:ID_RIDICI"), {{kRidic, driver}});
    // Returns that driver's highest number plus one; a driver with no records starts at 1.
    return (highest.isNull() ? 0 : highest.toInt()) + 1;
}

void TdEvidenceDietEditForm::driverChosen()
{
    TMyIBDataSet* data = IBDataEdit();
    const QVariant driver = data->value(kRidic);
    // m_applying stays set until near the end, so the values written below do not trigger their
    // own handlers. vehicleChosen, called from here, keeps it set.
    m_applying = true;
    // The number counts per driver: the record keeps its own while its driver stays.
    try {
        // Example: when editing number 5 of driver A, switching to driver B gives B's next number,
        // and switching back to A restores 5 rather than A's next number.
        if (driver.isNull())
            data->setValue(kCislo, QVariant());
        else if (TypEditace == EditMode::Edit && driver == m_openedDriver)
            data->setValue(kCislo, m_openedNumber);
        else
            data->setValue(kCislo, *nextNumber(driver));
        m_numberTyped = false;
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze zjistit cislo diety"), e);
    }
    // The first motor vehicle assigned to the driver replaces the record's vehicle, and its
    // trailer follows through vehicleChosen. A driver with no such vehicle leaves the vehicle as
    // it was.
    if (!driver.isNull()) {
        try {
            const QVariant vehicle =
                firstValue(*data->database(), data->transaction(),
                           QStringLiteral("Select ID from DOP_SEL_VOZIDLA where (ID_RIDIC=:ID_RIDIC) and (MOTOR_PRIP='M')"),
                           {{QStringLiteral("ID_RIDIC"), driver}});
            if (!vehicle.isNull() && vehicle != data->value(kVozidlo)) {
                data->setValue(kVozidlo, vehicle);
                reopenLookup(m_vehicles);
                vehicleChosen();
            }
        } catch (const std::exception& e) {
            Chyba(QStringLiteral("Nelze zjistit vozidlo."), e);
        }
    }
    // An advance belongs to its driver: another driver's is not taken over.
    reopenLookup(m_advances);
    // The reopened list holds only the new driver's open advances; an advance not found in it is
    // cleared.
    const QVariant advance = data->value(kZaloha);
    if (!advance.isNull() && !m_advances->locate(QStringLiteral("ID"), advance))
        data->setValue(kZaloha, QVariant());
    m_applying = false;
    // The binder shows all the values written above at once, after m_applying is cleared.
    binder()->load();
}

void TdEvidenceDietEditForm::vehicleChosen()
{
    TMyIBDataSet* data = IBDataEdit();
    const QVariant vehicle = data->value(kVozidlo);
    // The previous flag is restored afterwards, so when driverChosen calls this method its
    // suppression continues and driverChosen does the binder reload itself.
    const bool was = m_applying;
    m_applying = true;
    try {
        // The trailer follows the vehicle's own ID_VOZIDLA_PRIP; no vehicle, or a vehicle without
        // a trailer, clears it.
        const QVariant trailer = vehicle.isNull() ? QVariant()
                                                  : firstValue(*data->database(), data->transaction(),
                                                               QStringLiteral("Select ID_VOZIDLA_PRIP from DOP_VOZIDLA where ID=:ID"),
                                                               {{QStringLiteral("ID"), vehicle}});
        data->setValue(kPrives, trailer);
        reopenLookup(m_trailers);
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít seznam vozidel"), e);
    }
    m_applying = was;
    if (!was)
        binder()->load();
}

void TdEvidenceDietEditForm::tripNumberTyped()
{
    TMyIBDataSet* data = IBDataEdit();
    const QVariant number = data->value(kStazkaCislo);
    m_applying = true;
    // Clearing the sheet number clears the sheet link as well.
    if (number.isNull()) {
        data->setValue(kStazka, QVariant());
    } else {
        try {
            const QVariant sheet =
                firstValue(*data->database(), data->transaction(),
                           QStringLiteral("Select ID from DOP_STAZKY where EVIDENCNI_CISLO = :CISLO"), {{QStringLiteral("CISLO"), number}});
            data->setValue(kStazka, sheet);
            // An unknown number leaves ID_STAZKA null; PovinnePolozky then refuses the save until
            // the number is corrected or cleared.
            if (sheet.isNull()) {
                DialogService::instance().information(QStringLiteral("Zadané číslo stazky neexistuje."));
                focusField(m_tripNumber);
            }
        } catch (const std::exception& e) {
            Chyba(QStringLiteral("Zadané číslo stazky neexistuje."), e);
        }
    }
    m_applying = false;
}

void TdEvidenceDietEditForm::prefill(const TripPrefill& trip)
{
    TMyIBDataSet* data = IBDataEdit();
    // Does nothing while the record's data is not open.
    if (!data->isOpen())
        return;
    if (!data->isEditing())
        data->edit();
    // The handle is kept for afterStored, which refreshes that sheet list.
    m_tripListHandle = trip.tripListHandle;
    // The sheet fields are written with m_applying set, so tripNumberTyped does not look the sheet
    // up again.
    m_applying = true;
    data->setValue(kStazka, trip.sheetId);
    data->setValue(kStazkaCislo, trip.sheetNumber);
    m_applying = false;
    // The driver brings his number, vehicle and advances; the sheet's vehicles win over his.
    data->setValue(kRidic, trip.driverId);
    reopenLookup(m_vehicles);
    if (!trip.vehicleId.isNull())
        data->setValue(kVozidlo, trip.vehicleId);
    // The sheet's trailer, even a null one, overwrites the trailer that vehicleChosen derived,
    // without starting any handler.
    m_applying = true;
    data->setValue(kPrives, trip.trailerId);
    m_applying = false;
    // All lookups are reopened with the final IDs so the combos can show them.
    reopenLookups();

    FbDatabase& database = *data->database();
    // Every state is read once into a map from ID to display text and kind, T for domestic and Z
    // otherwise.
    QHash<qint64, QPair<QString, QString>> states; // text, kind
    try {
        FbStatement select(&database, data->transaction());
        select.prepare(QStringLiteral("Select ID, CAST(SUBSTRING(TRIM(ZKRATKA_STATU) || COALESCE(' - ' || TRIM(NAZEV_STATU), '') FROM 1 "
                                      "FOR 50) AS VARCHAR(50)), DOMACI_STAT from ALL_STATY"));
        auto cursor = select.openCursor();
        while (cursor->fetchNext())
            states.insert(cursor->value(0).toLongLong(),
                          {cursor->value(1).toString(),
                           cursor->value(2).toString() == QLatin1String("T") ? QStringLiteral("T") : QStringLiteral("Z")});
        for (const PerDiemStay& stay : trip.stays) {
            // A stay with an unknown state stops the copying; stays already appended remain in the
            // grid.
            if (!states.contains(stay.stateId)) {
                Chyba(QStringLiteral("Stát nebyl nalezen v číselníku států"));
                break;
            }
            // Each stay takes its key from the detail generator right away, before any save.
            const qint64 key = database.generatorValue(QStringLiteral("GEN_DOP_EV_DIET_DETAIL_ID"), 1);
            m_grid->appendRow([&] {
                m_stays->setValue(QStringLiteral("ID"), key);
                // idRecord is the record's own key, which ties the stays to it.
                m_stays->setValue(QStringLiteral("ID_MASTER"), idRecord);
                m_stays->setValue(QStringLiteral("CISLO"), stay.number);
                m_stays->setValue(QStringLiteral("ID_STATY"), stay.stateId);
                m_stays->setValue(QStringLiteral("STAT"), states.value(stay.stateId).first);
                m_stays->setValue(QStringLiteral("DRUH_DIETY"), states.value(stay.stateId).second);
                m_stays->setValue(QStringLiteral("DATUM_CAS_OD"), wallDateTime(*stay.start));
                m_stays->setValue(QStringLiteral("DATUM_CAS_DO"), wallDateTime(*stay.end));
            });
        }
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Chyba při vytváření zápisu diety."), e);
    }
    binder()->load();
    m_grid->updateButtons();
    // The prefilled record counts as changed.
    Zmeneno = true;
}

void TdEvidenceDietEditForm::transferValue(const QVariant& value, int mark)
{
    // The value is the template chosen in the list that newStay opens; a null choice makes no
    // stay.
    Q_UNUSED(mark);
    if (!value.isNull())
        newStay(value);
}

void TdEvidenceDietEditForm::newStay(const QVariant& templateId)
{
    // Nothing opens while the record or its stays are closed, while the form is read-only, or
    // while the grid has a row it cannot settle.
    if (!IBDataEdit()->isOpen() || !m_stays->isOpen() || JenProCteni || !m_grid->settle())
        return;
    // The text "pick" is a marker, not a template ID. It only opens the template list, and the
    // choice comes back through transferValue.
    if (templateId == QVariant(QStringLiteral("pick"))) {
        // The template is chosen first; closing its list without a choice makes no stay.
        ListSelection selection;
        selection.target = this;
        if (!openListForSelection(QStringLiteral("TdSablonyTrasForm"), selection, handle()))
            Chyba(QStringLiteral("Seznam nelze otevřít."));
        return;
    }
    TdEvidenceDietDetailForm::NewStay defaults;
    defaults.masterId = idRecord;
    int highest = 0;
    QDateTime lastEnd;
    const int numberField = m_stays->fieldIndex(QStringLiteral("CISLO"));
    const int endField = m_stays->fieldIndex(QStringLiteral("DATUM_CAS_DO"));
    // Scans the cached stays: the new number is the highest CISLO plus one, and the new start is
    // the latest end. Example: stays 1 and 2 ending at 14:00 and 18:30 of one day give stay 3
    // starting at 18:30.
    for (int row = 0; row < m_stays->recordCount(); ++row) {
        highest = std::max(highest, m_stays->valueAt(row, numberField).toInt());
        const QDateTime end = m_stays->valueAt(row, endField).toDateTime();
        if (end.isValid() && (!lastEnd.isValid() || end > lastEnd))
            lastEnd = end;
    }
    defaults.number = highest + 1;
    defaults.start = lastEnd;
    // A template supplies the state of its row whose CISLO equals the new stay's number, so stay 3
    // takes the template's row 3. When there is no such row, the state stays empty.
    if (!templateId.isNull()) {
        try {
            defaults.stateId = firstValue(
                *IBDataEdit()->database(), IBDataEdit()->transaction(),
                QStringLiteral("Select ID_STATY from DOP_SABLONY_TRAS_DET where ID_SABLONY_TRAS=:ID_SABLONY_TRAS and CISLO=:CISLO"),
                {{QStringLiteral("ID_SABLONY_TRAS"), templateId}, {QStringLiteral("CISLO"), defaults.number}});
        } catch (const std::exception& e) {
            Chyba(QStringLiteral("Nelze načíst šablonu tras."), e);
        }
    }
    auto* editor = new TdEvidenceDietDetailForm(m_stays, defaults, this);
    // The editor deletes itself on close. Its destruction refreshes the grid buttons and marks the
    // record changed, unless the record is being opened.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->TypEditace = EditMode::New;
    // The grid as context: when this window goes, the grid is deleted before the open row editor,
    // whose end must then reach nothing of it.
    connect(editor, &QObject::destroyed, m_grid, [this] {
        m_grid->updateButtons();
        if (!Otevirani)
            Zmeneno = true;
    });
    editor->show();
}

void TdEvidenceDietEditForm::editStay()
{
    // An empty list of stays has nothing to edit.
    if (!IBDataEdit()->isOpen() || !m_stays->isOpen() || JenProCteni || m_stays->isEmpty() || !m_grid->settle())
        return;
    // An existing stay gets empty defaults, because the editor reads them only for new stays.
    auto* editor = new TdEvidenceDietDetailForm(m_stays, {}, this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->TypEditace = EditMode::Edit;
    // The grid as context: when this window goes, the grid is deleted before the open row editor,
    // whose end must then reach nothing of it.
    connect(editor, &QObject::destroyed, m_grid, [this] {
        m_grid->updateButtons();
        if (!Otevirani)
            Zmeneno = true;
    });
    editor->show();
}

bool TdEvidenceDietEditForm::PovinnePolozky()
{
    if (!DocumentEditor::PovinnePolozky())
        return false;
    // A sheet number that tripNumberTyped could not resolve blocks the save.
    if (!value(kStazkaCislo).isNull() && value(kStazka).isNull()) {
        DialogService::instance().information(QStringLiteral("Zadané číslo stazky neexistuje."));
        focusField(m_tripNumber);
        return false;
    }
    return true;
}

void TdEvidenceDietEditForm::declareDocument()
{
    DocumentStore& store = documentStore();
    store.setHeaderFailure(QStringLiteral("Hlavička záznamu nelze uložit."));
    // A number the user left as proposed is the driver's next one at the moment of the save: a
    // record another workstation stored meanwhile, or is storing right now, takes the one after.
    DocumentNumbering numbering;
    numbering.field = kCislo;
    // Example: if number 7 was taken and the driver's highest is now 9, the record gets 10; if the
    // highest is 6, it gets 8.
    numbering.next = [this](qint64 taken) { return std::max<qint64>(taken + 1, *nextNumber(IBDataEdit()->value(kRidic))); };
    // A clash is either the unique constraint on the driver's number, or an update conflict while
    // no advance is set and the error is not about an advance.
    numbering.collides = [this](const FbError& e) {
        return e.text().contains(QLatin1String("UQ_DOP_EV_DIET_CISLO"))
               || (e.isUpdateConflict() && !advanceTaken(e) && IBDataEdit()->value(kZaloha).isNull());
    };
    // A number counts as typed when the user edited it, or when an existing record keeps the
    // driver it was opened with. A typed number that is already taken is refused with typedTaken
    // instead of being renumbered.
    numbering.isTyped = [this] { return m_numberTyped || (TypEditace != EditMode::New && IBDataEdit()->value(kRidic) == m_openedDriver); };
    numbering.typed = DocumentNumbering::Typed::Refuse;
    numbering.typedTaken = QStringLiteral("Hlavička záznamu nelze uložit. Číslo diety má tento pracovník již u jiného záznamu.");
    store.setNumbering(std::move(numbering));
    setNumberControl(m_number);
    // Errors about the advance get a message naming the cause; other errors get no extra text.
    store.setExplain(
        [](const FbError& e) { return advanceTaken(e) ? QStringLiteral("Záloha je již použita v jiné stazce nebo dietě.") : QString(); });
    addRequired(kRidic, QStringLiteral("Řidič musí být zadán."), m_driver);
    addRequired(kCislo, QStringLiteral("Číslo diety musí být zadáno."), m_number);
    // Stays are saved into DOP_EV_DIET_DETAIL, linked to the record through ID_MASTER.
    addDetail({m_stays, m_grid, nullptr, QStringLiteral("ID_MASTER"), QStringLiteral("Chyba při otvírání seznamu položek diety."),
               QStringLiteral("Nelze uložit položky záznamu."), QStringLiteral("DOP_EV_DIET_DETAIL")});
    // The stays computed into the record's rows, all or nothing with it.
    DocumentPart computation;
    computation.failure = QStringLiteral("Chyba při zapisování diety.");
    computation.send = [this] {
        TMyIBDataSet* data = IBDataEdit();
        FbDatabase& database = *data->database();
        FbTransaction* transaction = data->transaction();
        const qint64 id = idRecord.toLongLong();
        // The procedure gives the number of an overlapping record of the same driver. Zero or
        // null, which toInt turns into 0, means no overlap.
        const QVariant other = firstValue(database, transaction, QStringLiteral("Select CISLO_DIETY from DOP_KONTROLA_PROLNUTI_DIET(:ID)"),
                                          {{QStringLiteral("ID"), id}});
        // Any answer other than Yes stops the save.
        if (other.toInt() > 0
            && DialogService::instance().question(QStringLiteral("Zapisovaná dieta se časově prolíná s dietou číslo ")
                                                  + QString::number(other.toInt()) + QStringLiteral(" stejného pracovníka.")
                                                  + QStringLiteral("\r") + QStringLiteral("Má se i přesto pokračovat?"))
                   != BtnYes)
            return false;
        // Computes the per diem of the record's stays in the same transaction. On failure, each
        // returned message is shown and the save fails.
        const PerDiemResult result = computePerDiemRecord(database, *transaction, id);
        if (!result.ok) {
            for (const QString& line : result.messages)
                ZobrazitReport(line);
            return false;
        }
        return true;
    };
    store.addPart(std::move(computation));
    // The DOP_SUM_DIETY procedure part is added after the computation part.
    store.addPart(store.procedurePart(QStringLiteral("DOP_SUM_DIETY"), QStringLiteral("Chyba při zapisování diety.")));
}

bool TdEvidenceDietEditForm::beforeSave()
{
    // The dataset is put into edit mode even when nothing was changed.
    if (!IBDataEdit()->isEditing())
        IBDataEdit()->edit();
    return true;
}

void TdEvidenceDietEditForm::afterStored()
{
    // The stored driver and number become the opened ones, and the number counts as typed, so a
    // later save keeps it.
    m_openedDriver = value(kRidic);
    m_openedNumber = value(kCislo);
    m_numberTyped = true;
    const QVariant sheet = value(kStazka);
    // A record without a sheet sends no refresh.
    if (sheet.isNull())
        return;
    // The trip-sheet lists show the record made from the sheet.
    if (m_tripListHandle)
        PostRefreshEvent(QStringLiteral("DOP_STAZKY"), DOP_STAZKY_CHANGE, sheet.toLongLong(), m_tripListHandle);
    else
        PostRefreshEvent(QStringLiteral("DOP_STAZKY"), DOP_STAZKY_CHANGE, 0, 0);
}

} // namespace kvoro
