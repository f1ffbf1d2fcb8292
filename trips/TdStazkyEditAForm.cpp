/*
 * Edits one DOP_STAZKY record across five pages: the header fields on the front, and grids over
 * five detail data sets (the legs of the back side, fuel draws, other costs, the driver's balances
 * and invoice items). Each value change in the header or a detail set comes back through
 * fieldChanged, posted or rowRemoved into the rule methods. These derive further fields, fill in
 * the vehicle's crew and readings, and hand the sums and consumption to a TripSettlement built
 * over the same data sets. Rules run only while Otevirani is false, and the m_applying counter
 * both limits how deep rules may set one another and tells a rule's write from the user's typing,
 * whose flags stop later proposals. On save, PovinnePolozky checks the header and then every
 * detail row, beforeSave checks the legs' hours and stores the chosen month, and the parts
 * registered in declareDocument are written as one unit with the balances last.
 */
#include "trips/TdStazkyEditAForm.h"

#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/db/FbError.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/documents/DocumentStore.h"
#include "framework/filter/FilterSql.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/OdometerText.h"
#include "framework/forms/RecordLookups.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/grid/DataGrid.h"
#include "framework/grid/GridRoutines.h"
#include "framework/routines/DataRoutines.h"
#include "framework/routines/EditKeys.h"
#include "framework/routines/Lookups.h"
#include "framework/settings/IniFile.h"
#include "framework/settings/UserSettings.h"
#include "masterdata/CompanyRules.h"
#include "masterdata/CurrencyRate.h"
#include "trips/HoursText.h"
#include "trips/TelematicsTripImport.h"
#include "trips/TripArithmetic.h"
#include "trips/TripSettlement.h"

#include "framework/routines/ValueEdits.h"
#include <QAbstractItemView>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <cmath>

namespace kvoro {

namespace {

// Section of the per-user settings file that holds the back page's three switches; buildBackPage
// reads them under it and saveSwitches writes them back.
const QString kSection = QStringLiteral("STAZKY");
// Field names that several rules compare the changed field against.
const QString kVozidlo = QStringLiteral("ID_VOZIDLA_MOTOR");
const QString kRidic1 = QStringLiteral("ID_RIDICI1");

// Captions and messages are UTF-8 literals with accented letters, so they go through fromUtf8;
// field names, plain ASCII, use fromLatin1 instead.
QString str(const char* text)
{
    return QString::fromUtf8(text);
}

// Counts a rule as running for as long as it lives.
class Applying
{
public:
    // The constructor raises the shared counter and the destructor lowers it, so the count returns
    // to its earlier value on every way out of the scope, an exception included; copying and
    // moving are disabled so no copy can lower it twice.
    explicit Applying(int& counter) : m_counter(counter) { ++m_counter; }
    ~Applying() { --m_counter; }
    Q_DISABLE_COPY_MOVE(Applying)

private:
    int& m_counter;
};

// Gives an empty path when there is no FormHost or its user settings folder cannot be made;
// callers read an empty path as having no stored switches and skip writing.
QString settingsFile()
{
    FormHost* host = FormHost::instance();
    if (!host)
        return {};
    const UserSettingsFolder folder = host->userSettings();
    if (!folder.ensureFolder(UserSettingsFolder::Kind::UserSettings))
        return {};
    return folder.filePath(UserSettingsFolder::Kind::UserSettings, QStringLiteral("TdStazkyEditAForm"));
}

// A null or invalid variant counts as empty, and so does a string of only whitespace; a number,
// zero included, never does.
bool isEmptyValue(const QVariant& value)
{
    return value.isNull() || !value.isValid() || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty());
}

// Date and time as one wall-clock moment; null date gives none.
std::optional<qint64> momentOf(const QVariant& date, const QVariant& time)
{
    // Only the date is tested: a valid date with a null time still gives a moment, with the time
    // passed on as the invalid QTime that toTime returns.
    if (!date.toDate().isValid())
        return std::nullopt;
    return wallClockMsecs(date.toDate(), time.toTime());
}

} // namespace

// The order matters here: the detail and lookup data sets exist before TripSettlement takes them,
// the pages exist before the signals that refer to their grids are connected, and declareDocument
// comes last because it finds controls by object name.
TdStazkyEditAForm::TdStazkyEditAForm(QWidget* parent) : DocumentEditor(parent)
{
    setObjectName(QStringLiteral("TdStazkyEditAForm"));
    setRecordName(QStringLiteral("Stazky"));
    setRelation(QStringLiteral("DOP_STAZKY"));
    GeneratorID = QStringLiteral("GEN_DOP_STAZKY_ID");
    ZpravaAktualizace = DOP_STAZKY_CHANGE;

    // The back side's rows come from a selectable procedure called with the sheet's ID, while the
    // draws and balances below name their columns and joins directly.
    m_legs = detailRows("IBDataZadniStrana", QStringLiteral("Select * from DOP_SEL_STAZKY_ZADNI_STRANA(:ID_STAZKY)"));
    // The draws and the settlement are read from their relations, not through the views: a row
    // changed meanwhile elsewhere (a re-pricing of the period) is then refused as changed, not
    // written over.
    m_draws = detailRows("IBDataCerpani",
                         QStringLiteral("select C.ID, C.ID_STAZKY, C.DATUM, C.MNOZSTVI_PHM, C.ID_MENY, C.CENA_LITR, C.CENA_CELKEM, "
                                        "C.CENA_TUZEM_CELKEM, C.KURZ_ZADAVANY, C.MNOZSTVI_MENY, C.KURZ_SKUTECNY, C.ID_PLATEBNI_KARTY, "
                                        "C.CERPANI_MECHANISMU, M.ZKRATKA_MENY, K.CISLO as CISLO_KARTY, K.NAZEV as NAZEV_KARTY "
                                        "from DOP_STAZKY_CERPANI C left join ALL_MENY M on M.ID = C.ID_MENY "
                                        "left join DOP_PLATEBNI_KARTY K on K.ID = C.ID_PLATEBNI_KARTY where C.ID_STAZKY = :ID_STAZKY"));
    m_costs = detailRows("IBDataNaklady", QStringLiteral("select * from DOP_SEL_STAZKY_NAKLADY where ID_STAZKY = :ID_STAZKY"));
    m_balances = detailRows("IBDataVyuctovani",
                            QStringLiteral("Select V.ID, V.ID_STAZKY, V.ID_MENY, M.ZKRATKA_MENY, V.PREVOD, V.ZALOHA, V.VYDAJ, V.ZUSTATEK "
                                           "from DOP_STAZKY_VYUCTOVANI V left join ALL_MENY M on M.ID = V.ID_MENY "
                                           "where V.ID_STAZKY = :ID_STAZKY"));
    // Costs and invoice items come from views filtered by the sheet's ID; the invoice rows carry
    // the firm and cost centre names that invoiceItemPicked refreshes after a pick.
    m_invoices = detailRows("IBDataFakturace", QStringLiteral("Select * from DOP_SEL_STAZKY_FAKTURACE where ID_STAZKY = :ID_STAZKY"));
    // The settlement gets the header and four detail sets, not the invoices; the rules below call
    // its recompute methods, and it writes the results back into these sets.
    m_settlement = std::make_unique<TripSettlement>(*IBDataEdit()->database(),
                                                    TripSettlement::DataSets{IBDataEdit(), m_legs, m_draws, m_costs, m_balances});

    // Offers motor vehicles (or vehicles of no kind) whose FLAGDEL is 'F', plus the sheet's own
    // vehicle by ID whatever its FLAGDEL, so a vehicle no longer listed still shows its name; the
    // list reopens on DOP_VOZIDLA_CHANGE.
    m_motorVehicles = addLookup("IBDataMotVozidla",
                                QStringLiteral("Select ID, VOZIDLO from DOP_SEL_VOZIDLA where (((MOTOR_PRIP = 'M') or (MOTOR_PRIP "
                                               "is null)) and (FLAGDEL = 'F')) or (ID = :ID_VOZIDLA_MOTOR)"),
                                QStringLiteral("Nelze otevřít seznam vozidel"), {DOP_VOZIDLA_CHANGE});
    // Same pattern for the trailer kind: the sheet's three trailer fields are always included by
    // ID, whatever their FLAGDEL.
    m_trailers = addLookup("IBDataPripVozidla",
                           QStringLiteral("Select ID, VOZIDLO from DOP_SEL_VOZIDLA where (((MOTOR_PRIP = 'P') or (MOTOR_PRIP is "
                                          "null)) and (FLAGDEL = 'F')) or (ID in (:ID_VOZIDLA_PRIP1, :ID_VOZIDLA_PRIP2, "
                                          ":ID_VOZIDLA_JINE))"),
                           QStringLiteral("Nelze otevřít seznam vozidel"), {DOP_VOZIDLA_CHANGE});
    // Any of the four crew members already on the sheet stays listed even when its FLAGDEL is no
    // longer 'F'; vehicleOrDeparture reopens it after filling the crew.
    m_crew = addLookup("IBDataRidici",
                       QStringLiteral("Select ID, RIDIC from DOP_SEL_RIDICI where (FLAGDEL='F') or (ID in (:ID_RIDICI1, :ID_RIDICI2, "
                                      ":ID_RIDICI3, :ID_RIDICI4))"),
                       QStringLiteral("Nelze otevřít seznam řidičů."), {DOP_RIDICI_CHANGE});
    // Offers the first crew member's advances not yet tied to an ID_EV_DIET or an ID_STAZKY, plus
    // the one this sheet holds; headerFieldSet reopens it when ID_RIDICI1 changes.
    m_advances = addLookup("IBDataZalohy",
                           QStringLiteral("Select * from DOP_SEL_ZALOHY_DIET where ((ID_RIDICI = :ID_RIDICI1) and (ID_EV_DIET is null) "
                                          "and (ID_STAZKY is null)) or (ID_STAZKY = :ID)"),
                           QStringLiteral("Nelze otevřít seznam záloh na cesty"));
    // Activities of the motor vehicle's group or with no group; since the query takes
    // ID_VOZIDLA_MOTOR as a parameter, vehicleOrDeparture reopens it whenever the vehicle changes.
    m_activities = addLookup("IBDataCinnosti",
                             QStringLiteral("Select ID, NAZEV from DOP_CINNOSTI where (SKUPINA_VOZIDEL is null) or (SKUPINA_VOZIDEL = "
                                            "(select SKUPINA_VOZIDEL from DOP_VOZIDLA where ID = :ID_VOZIDLA_MOTOR)) order by NAZEV"),
                             QStringLiteral("Chyba při otvírání činností."));
    // Each time the activities open, the code-list columns are pushed into the grids again, so
    // ID_CINNOSTI shows the activities of the current vehicle.
    connect(m_activities, &TMyIBDataSet::opened, this, [this] { applyLookupColumns(); });
    // The legs' code lists follow their own code lists' changes.
    addCodeLists([this] { readCodeLists(); },
                 {DOP_DRUHY_NAKLADU_CHANGE, ALL_MENY_CHANGE, ALL_STATY_CHANGE, ALL_MESTA_CHANGE, DOP_STREDISKA_CHANGE});

    // EVIDENCNI_CISLO is given its own generator, separate from GEN_DOP_STAZKY_ID that keys the
    // record.
    addRunningNumber(QStringLiteral("EVIDENCNI_CISLO"), QStringLiteral("Evidenční číslo:"),
                     QStringLiteral("GEN_DOP_STAZKY_EVIDENCNI_CISLO"));
    addPage(buildFrontPage(), QStringLiteral("&Přední strana"));
    pages()->setObjectName(QStringLiteral("PageControl1"));
    pages()->setAccessibleName(QStringLiteral("Stránky stazky"));
    addPage(buildBackPage(), QStringLiteral("&Zadní strana"));
    addPage(buildFuelPage(), QStringLiteral("Zálohy, čerpání a ostatní náklady"));
    addPage(buildSettlementPage(), QStringLiteral("Vyúčtování řidiče"));
    addPage(buildInvoicePage(), QStringLiteral("Fakturační položky"));
    // The settlement shown follows the rows typed on the other pages (its rows read first).
    connect(pages(), &QTabWidget::currentChanged, this, [this] {
        // Skipped while the sheet is opening and while the balances are not open, so switching
        // tabs never makes the settlement compute over balance rows not yet read.
        if (pages()->currentWidget() == m_settle && !Otevirani && m_balances->isOpen())
            m_settlement->recomputeDriverSettlement();
    });
    // A hook the settlement can call with one of its detail sets to have that set read, so a
    // computation can use rows of a page the user has not opened.
    m_settlement->ensureLoaded = [this](TMyIBDataSet* rows) { loadDetail(rows); };

    // The rules follow every change of a value, typed or derived; the derived ones run their own
    // rules as the user's do.
    connect(IBDataEdit(), &TMyIBDataSet::fieldChanged, this, [this](int, int field) {
        // Rules run only while the header is in edit state; values loaded into a record not being
        // edited never start them.
        if (!Otevirani && IBDataEdit()->isEditing())
            headerFieldSet(IBDataEdit()->field(field).name);
    });
    connect(m_legs, &TMyIBDataSet::fieldChanged, this, [this](int, int field) {
        // Leg rules are held off while the settlement is busy writing into the legs, so its own
        // writes do not start the rules again.
        if (!Otevirani && !m_settlement->busy())
            legFieldSet(m_legs->field(field).name);
    });
    // Posting or removing a leg changes the sheet's totals; legStoredOrDeleted recomputes them
    // once no leg is left in edit state.
    connect(m_legs, &TMyIBDataSet::posted, this, [this] {
        if (!Otevirani && !m_settlement->busy())
            legStoredOrDeleted();
    });
    connect(m_legs, &TMyIBDataSet::rowRemoved, this, [this] {
        if (!Otevirani && !m_settlement->busy())
            legStoredOrDeleted();
    });
    // Every field change of a draw goes to the settlement, even while it is busy; only the
    // row-level recount below waits for it.
    connect(m_draws, &TMyIBDataSet::fieldChanged, this, [this](int, int field) {
        if (!Otevirani)
            m_settlement->fuelDrawChanged(m_draws->field(field).name);
    });
    // Both posting and removing a draw recount the litres drawn for the header.
    for (auto signal : {&TMyIBDataSet::posted, &TMyIBDataSet::rowRemoved}) {
        connect(m_draws, signal, this, [this] {
            if (!Otevirani && !m_settlement->busy())
                m_settlement->recomputeLitresDrawn();
        });
    }
    // Cost field changes also go straight to the settlement, with no busy check.
    connect(m_costs, &TMyIBDataSet::fieldChanged, this, [this](int, int field) {
        if (!Otevirani)
            m_settlement->costChanged(m_costs->field(field).name);
    });
    connect(m_invoices, &TMyIBDataSet::fieldChanged, this, [this](int, int field) {
        // Writes made from this handler (clearing ID_STREDISKA, or invoiceItemPicked filling
        // names) fire fieldChanged again; the m_applying check drops those nested calls.
        if (Otevirani || m_applying)
            return;
        Applying applying(m_applying);
        const QString name = m_invoices->field(field).name;
        // Clearing the cost centre's name clears the cost centre.
        if (name == QLatin1String("NAZEV_STREDISKA") && isEmptyValue(m_invoices->value(name)))
            m_invoices->setValue(QStringLiteral("ID_STREDISKA"), QVariant());
        // Because of the guard, the cleared ID_STREDISKA above does not come back here; only a
        // firm or centre the user picked reaches invoiceItemPicked.
        if (name == QLatin1String("ID_FIRMY") || name == QLatin1String("ID_STREDISKA"))
            invoiceItemPicked(name);
    });
    // The typed odometer and fuel are the user's: a vehicle chosen later does not overwrite them.
    connect(binder(), &FieldBinder::changed, this, [this](const QString& field) {
        // The binder also announces what a rule wrote in turn; only the user's own entry counts.
        if (Otevirani || m_applying > 0 || m_settlement->busy())
            return;
        // Each flag records that the user typed the field; proposeReadings and the settlement
        // leave such fields alone, and afterOpen clears the flags for the next record.
        if (field == QLatin1String("POCITADLO_KM_PRED"))
            m_typedOdometer = true;
        else if (field == QLatin1String("STAV_PHM_PRED"))
            m_typedFuel = true;
        else if (field == QLatin1String("DATUM_ODJEZDU"))
            m_settlement->typed.departureDate = true;
        else if (field == QLatin1String("CAS_ODJEZDU"))
            m_settlement->typed.departureTime = true;
        else if (field == QLatin1String("DATUM_PRIJEZDU"))
            m_settlement->typed.arrivalDate = true;
        else if (field == QLatin1String("CAS_PRIJEZDU"))
            m_settlement->typed.arrivalTime = true;
        else if (field == QLatin1String("DATUM_ZACATKU_VYKONU"))
            m_settlement->typed.startOfDuty = true;
        else if (field == QLatin1String("DATUM_UKONCENI_VYKONU"))
            m_settlement->typed.endOfDuty = true;
    });
    // Runs after the pages are built, since the required fields are tied to their controls found
    // by object name.
    declareDocument();
    resize(980, 720);
}

// Defaulted in this file, where TripSettlement is a complete type, as the deleter of
// std::unique_ptr requires.
TdStazkyEditAForm::~TdStazkyEditAForm() = default;

// --- building the window ---------------------------------------------------------------------

QLineEdit* TdStazkyEditAForm::frontText(QFormLayout* form, const QString& field, const QString& label, bool readOnly)
{
    // Each front text edit gets the shared edit shortcuts; readOnly is passed for fields the user
    // does not type, such as the odometer after arrival and the difference.
    QLineEdit* edit = addText(form, field, label);
    edit->setReadOnly(readOnly);
    installRychleKlavesyEditu(edit);
    return edit;
}

DateEdit* TdStazkyEditAForm::frontDate(QFormLayout* form, const QString& field, const QString& label)
{
    // The form is installed as the date edit's event filter, so the form's eventFilter sees the
    // edit's events before the edit does.
    DateEdit* edit = addDate(form, field, label);
    edit->installEventFilter(this);
    return edit;
}

QWidget* TdStazkyEditAForm::buildFrontPage()
{
    // The front page scrolls as a whole, with the fields in two equally stretched form columns;
    // m_front is the page that afterOpen and refuse bring forward.
    auto* scroll = new QScrollArea(Panel());
    scroll->setObjectName(QStringLiteral("PagePredniStrana"));
    scroll->setWidgetResizable(true);
    m_front = scroll;
    auto* inner = new QWidget(scroll);
    auto* columns = new QHBoxLayout(inner);
    auto* leftWidget = new QWidget(inner);
    auto* rightWidget = new QWidget(inner);
    auto* left = new QFormLayout(leftWidget);
    auto* right = new QFormLayout(rightWidget);
    columns->addWidget(leftWidget, 1);
    columns->addWidget(rightWidget, 1);
    scroll->setWidget(inner);

    frontDate(left, QStringLiteral("DATUM_ZACATKU_VYKONU"), QStringLiteral("Datum začátku výkonu:"));
    frontDate(left, QStringLiteral("DATUM_UKONCENI_VYKONU"), QStringLiteral("Ukončení výkonu:"));
    frontText(left, QStringLiteral("STANOVISTE_VOZIDLA"), QStringLiteral("Stanoviště vozidla:"))->setMaxLength(80);
    // The condition passed is the same kind test as the m_motorVehicles query uses.
    addPickCombo(left, kVozidlo, QStringLiteral("Motorové vozidlo:"), m_motorVehicles, QStringLiteral("VOZIDLO"),
                 QStringLiteral("TdVozidlaForm"), QStringLiteral("(MOTOR_PRIP = 'M') or (MOTOR_PRIP is null)"));
    const QString trailers = QStringLiteral("(MOTOR_PRIP = 'P') or (MOTOR_PRIP is null)");
    addPickCombo(left, QStringLiteral("ID_VOZIDLA_PRIP1"), QStringLiteral("1. přípojné vozidlo:"), m_trailers, QStringLiteral("VOZIDLO"),
                 QStringLiteral("TdVozidlaForm"), trailers);
    addPickCombo(left, QStringLiteral("ID_VOZIDLA_PRIP2"), QStringLiteral("2. přípojné vozidlo:"), m_trailers, QStringLiteral("VOZIDLO"),
                 QStringLiteral("TdVozidlaForm"), trailers);
    addPickCombo(left, QStringLiteral("ID_VOZIDLA_JINE"), QStringLiteral("Jiné vozidlo:"), m_trailers, QStringLiteral("VOZIDLO"),
                 QStringLiteral("TdVozidlaForm"), trailers);
    // All four crew combos share the m_crew lookup, whose query lists the four current members.
    for (int member = 1; member <= 4; ++member)
        addPickCombo(left, QStringLiteral("ID_RIDICI%1").arg(member), QStringLiteral("Osádka %1:").arg(member), m_crew,
                     QStringLiteral("RIDIC"), QStringLiteral("TdRidiciForm"));

    frontDate(right, QStringLiteral("DATUM_ODJEZDU"), QStringLiteral("Odjezd ze stanoviště:"));
    frontText(right, QStringLiteral("CAS_ODJEZDU"), QStringLiteral("Čas odjezdu:"));
    frontDate(right, QStringLiteral("DATUM_PRIJEZDU"), QStringLiteral("Příjezd na stanoviště:"));
    frontText(right, QStringLiteral("CAS_PRIJEZDU"), QStringLiteral("Čas příjezdu:"));
    // The three odometer readings are shown as whole kilometres; only the reading before departure
    // is editable, the other two are read-only.
    showWholeKilometres(binder(), frontText(right, QStringLiteral("POCITADLO_KM_PRED"), QStringLiteral("Stav km před odjezdem:")));
    showWholeKilometres(binder(), frontText(right, QStringLiteral("POCITADLO_KM_PO"), QStringLiteral("Stav km po příjezdu:"), true));
    showWholeKilometres(binder(), frontText(right, QStringLiteral("POCITADLO_KM_ROZDIL"), QStringLiteral("Rozdíl:"), true));
    frontText(right, QStringLiteral("STAV_PHM_PRED"), QStringLiteral("Počáteční stav PHM:"));
    frontText(right, QStringLiteral("STAV_PHM_PO"), QStringLiteral("Konečný stav PHM:"));
    frontText(right, QStringLiteral("CERPANO_LITRU"), QStringLiteral("Čerpáno PHM:"), true);
    frontText(right, QStringLiteral("SPOTREBA_PHM"), QStringLiteral("Spotřeba při jízdě:"), true);
    frontText(right, QStringLiteral("SPOTREBA_MECHANISMU"), QStringLiteral("Spotřeba mechanizmu:"), true);
    frontText(right, QStringLiteral("MOTOHODIN_MECHANISMUS"), QStringLiteral("Motohodin (mechanismus):"));
    // The accounting month is not bound to a field: fillMonths fills it and beforeSave copies its
    // choice into DATUM_ZAUCTOVANI, so a pick must mark the record changed by hand.
    m_month = new QComboBox(rightWidget);
    m_month->setObjectName(QStringLiteral("cbMESIC_ZAUCTOVANI"));
    addRow(right, QStringLiteral("Měsíc pro zaúčtování:"), m_month);
    connect(m_month, &QComboBox::activated, this, [this] {
        if (!Otevirani)
            Zmeneno = true;
    });

    // Four free-text notes go under the left column, each at most 60 pixels high.
    for (const auto& [field, label] :
         {std::pair{"DISPOZICE_PRO_OSADKU", "Dispozice pro osádku:"}, std::pair{"ZAZNAM_O_ZDRZENI", "Záznam o zdržení:"},
          std::pair{"ZAZNAM_O_PODMINKACH", "Záznam o provozních poměrech a podmínkách:"}, std::pair{"JINA_POZNAMKA", "Jiná poznámka:"}}) {
        addNote(left, QString::fromLatin1(field), str(label))->setMaximumHeight(60);
    }
    return scroll;
}

// Creates a detail grid on the panel with its object name, accessible name and the generator for
// new rows' keys; each caller then moves it onto its own page with setParent.
TSabDetailGrid* TdStazkyEditAForm::detailGrid(TMyIBDataSet* rows, const char* name, const QString& caption, const QString& generator)
{
    auto* grid = new TSabDetailGrid(rows, Panel());
    grid->setObjectName(QString::fromLatin1(name));
    grid->setAccessibleName(caption);
    grid->GeneratorID = generator;
    return grid;
}

QWidget* TdStazkyEditAForm::buildBackPage()
{
    // The back page holds the legs' grid with its tool bar of row moves, three switches and the
    // trip import.
    m_back = new QWidget(Panel());
    m_back->setObjectName(QStringLiteral("PageZadniStrana"));
    auto* layout = new QVBoxLayout(m_back);
    m_legGrid = detailGrid(m_legs, "GridZadniStrana", QStringLiteral("Zadní strana"), QStringLiteral("GEN_DOP_STAZKY_ZADNI_STRANA_ID"));
    m_legGrid->setParent(m_back);
    // fillNewRow runs when the grid starts a new row, so newLeg can fill it from the previous leg.
    m_legGrid->fillNewRow = [this] { newLeg(); };
    layout->addWidget(m_legGrid, 1);

    QToolBar* bar = m_legGrid->toolBar();
    // Rows are moved by their CISLO_RADKU; after a move the same recompute runs as after storing a
    // leg.
    addMoveRowActions(*bar, *m_legGrid->grid(), QStringLiteral("CISLO_RADKU"), [this] { legStoredOrDeleted(); });
    bar->addSeparator();
    // Opened once for reading all three switches; when settingsFile gives no path, each switch
    // takes its default instead.
    IniFile settings(settingsFile());
    auto toggle = [&](const char* name, const QString& caption, const QString& key, bool byDefault) {
        QAction* a = bar->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        a->setChecked(settingsFile().isEmpty() ? byDefault : settings.readBool(kSection, key, byDefault));
        // Toggling any switch writes all three back at once.
        connect(a, &QAction::toggled, this, [this] { saveSwitches(); });
        return a;
    };
    // Defaults: hours are typed as decimals, new cities are saved, and times are not checked until
    // switched on.
    m_casyDesetinne =
        toggle("ActionCasyDesetinne", QStringLiteral("Časy zadávat jako desetinná čísla"), QStringLiteral("CASY_DESETINNE"), true);
    m_ukladatMesta = toggle("ActionUkladatMesta", QStringLiteral("Ukládat města"), QStringLiteral("UKLADAT_MESTA"), true);
    m_kontrolovatCasy = toggle("ActionKontrolovatCasy", QStringLiteral("Kontrolovat časy"), QStringLiteral("KONTROLOVAT_CASY"), false);
    // The import runs on this form and fills the legs from the telematics source.
    auto* import = bar->addAction(QStringLiteral("Import z O2 Car Control..."));
    import->setObjectName(QStringLiteral("ActionImport"));
    connect(import, &QAction::triggered, this, [this] { TelematicsTripImport::run(*this); });

    // One row of the back grid's column table; band is the caption shared by a group of columns,
    // empty for a column on its own.
    struct Col
    {
        const char* field;
        const char* caption;
        int width;
        bool readOnly;
        const char* band;
    };
    const char* loading = "Nakládání";
    const char* unloading = "Vykládání";
    const char* crew = "Činnost posádky";
    // The table's order is the column order shown; readOnly is true only for the row number, the
    // state's number and name, the tonnes on the vehicle, both tkm columns and the machinery work
    // time.
    const Col columns[] = {{"CISLO_RADKU", "Číslo řádku", 50, true, ""},
                           {"ODKUD", "Odkud", 110, false, ""},
                           {"KAM", "Kam", 110, false, ""},
                           {"ID_STATY", "Stát -zkratka", 60, false, ""},
                           {"CISLO_STATU", "Stát -číslo", 50, true, ""},
                           {"NAZEV_STATU", "Stát -název", 110, true, ""},
                           {"DATUM_ODJEZDU", "Datum odjezdu", 85, false, ""},
                           {"CAS_ODJEZDU", "Čas odjezdu", 60, false, ""},
                           {"DATUM_PRIJEZDU", "Datum příjezdu", 85, false, ""},
                           {"CAS_PRIJEZDU", "Čas příjezdu", 60, false, ""},
                           {"ID_DRUHY_NAKLADU", "Druh nákladu", 100, false, ""},
                           {"ID_DRUHY_NAKLADU2", "Druh nákladu 2", 100, false, ""},
                           {"PREPRAVOVANE_ZBOZI", "Přepravované zboží", 130, false, ""},
                           {"PREPRAVCE", "Přepravce", 140, false, ""},
                           {"CISLO_FIRMY_PREPRAVCE", "Číslo přepravce", 70, false, ""},
                           {"ZPUSOB_NALOZENI", "Způsob naložení", 90, false, loading},
                           {"NALOZENO_TUN_CELKEM", "Nal.tun celkem", 70, false, loading},
                           {"NALOZENO_TUN_PRIP_VOZ", "Nal.tun příp.voz.", 70, false, loading},
                           {"NAKLADACU_DOPRAVCE", "Nakladačů dopravce", 60, false, loading},
                           {"NAKLADACU_PREPRAVCE", "Nakladačů přepravce", 60, false, loading},
                           {"DOBA_NAKLADKY", "Doba nakládky (hod)", 70, false, loading},
                           {"ZPUSOB_VYLOZENI", "Způsob vyložení", 90, false, unloading},
                           {"VYLOZENO_TUN_CELKEM", "Vyl.tun celkem", 70, false, unloading},
                           {"VYLOZENO_TUN_PRIP_VOZ", "Vyl.tun příp.voz.", 70, false, unloading},
                           {"VYKLADACU_DOPRAVCE", "Vykladačů dopravce", 60, false, unloading},
                           {"VYKLADACU_PREPRAVCE", "Vykladačů přepravce", 60, false, unloading},
                           {"DOBA_VYKLADKY", "Doba vykládky (hod)", 70, false, unloading},
                           {"DOBA_JIZDY", "Doba jízdy (hod)", 70, false, ""},
                           {"DOBA_OSTATNICH_ZDRZENI", "Doba ost.zdržení (hod)", 70, false, ""},
                           {"BEZP_PRESTAVKA", "Bezp. přestávka", 70, false, ""},
                           {"TOPENI", "Topení (hod)", 60, false, ""},
                           {"POUZITI_PRIP_VOZIDLA", "Použ.příp.voz.", 60, false, ""},
                           {"UJETE_KM_CELKEM", "celkem", 70, false, "Ujeté km"},
                           {"UJETE_KM_S_NAKLADEM", "s nákladem", 70, false, "Ujeté km"},
                           {"TUN_NA_VOZIDLE", "Tun na vozidle", 70, true, ""},
                           {"VYKON_TKM_CELKEM", "celkem", 80, true, "Výkon v tkm"},
                           {"VYKON_TKM_PRIP_VOZ", "příp.voz.", 80, true, "Výkon v tkm"},
                           {"ID_CINNOSTI", "Prováděná činnost", 120, false, crew},
                           {"POCET_UKONU", "Počet úkonů", 60, false, crew},
                           {"DOBA_PRERUSENI", "Doba přerušení", 60, false, crew},
                           {"ID_STREDISKA", "Pro středisko", 100, false, crew},
                           {"DOBA_PRACE_MECHANISMU", "Práce mechanizmu", 70, true, crew}};
    QList<DataGrid::Column> list;
    for (const Col& c : columns) {
        DataGrid::Column column;
        column.field = QString::fromLatin1(c.field);
        column.caption = str(c.caption);
        column.width = c.width;
        column.readOnly = c.readOnly;
        column.band = str(c.band);
        const QString f = column.field;
        // The DOBA_ columns, BEZP_PRESTAVKA and TOPENI hold hours, so they are shown and parsed
        // through hoursShown and hoursTyped, which follow the decimal-times switch.
        if (f.startsWith(QLatin1String("DOBA_")) || f == QLatin1String("BEZP_PRESTAVKA") || f == QLatin1String("TOPENI")) {
            // Asked at every cell, so that flipping the switch re-reads the column at once.
            column.toText = [this](const QVariant& hours) { return hoursShown(hours); };
            column.fromText = [this](const QString& text, QString* reason) { return hoursTyped(text, reason); };
        }
        // The footer sums the kilometres, tonne-kilometres and every DOBA_ column; BEZP_PRESTAVKA
        // and TOPENI get no sum.
        if (f.startsWith(QLatin1String("UJETE_KM")) || f.startsWith(QLatin1String("VYKON_TKM")) || f.startsWith(QLatin1String("DOBA_")))
            column.summary = SummaryKind::Sum;
        // POUZITI_PRIP_VOZIDLA offers only Ano and Ne.
        if (f == QLatin1String("POUZITI_PRIP_VOZIDLA"))
            column.choices = {QStringLiteral("Ano"), QStringLiteral("Ne")};
        // Both shipper columns get a button that opens the firm list; byNumber picks whether the
        // typed text filters by firm number or by name.
        if (f == QLatin1String("PREPRAVCE") || f == QLatin1String("CISLO_FIRMY_PREPRAVCE")) {
            column.button = true;
            const bool byNumber = f == QLatin1String("CISLO_FIRMY_PREPRAVCE");
            column.onButton = [this, byNumber](int row) { pickShipper(row, byNumber); };
        }
        // The crew's activity is for firms that record it; the state's number and name on demand.
        column.visible = column.band != str(crew) && f != QLatin1String("CISLO_STATU") && f != QLatin1String("NAZEV_STATU");
        list.append(column);
    }
    m_legGrid->grid()->setColumns(list);
    connect(m_casyDesetinne, &QAction::toggled, this, [this] {
        // The hour columns ask the switch at every cell: showing them again is enough.
        m_legGrid->grid()->changeColumn(QStringLiteral("DOBA_JIZDY"), [](DataGrid::Column&) {});
        // The extra hours on the settlement page follow the same switch, so their control is
        // reloaded to show the value in the new form.
        binder()->load(binder()->controlOf(QStringLiteral("PRIPLATKOVE_HODINY")));
    });
    // The footer shows the sums set above, and the sort by CISLO_RADKU keeps the legs in their
    // numbered order.
    m_legGrid->grid()->setFooterVisible(true);
    m_legGrid->grid()->setSortKeys({{QStringLiteral("CISLO_RADKU"), false}});
    return m_back;
}

QWidget* TdStazkyEditAForm::buildFuelPage()
{
    m_fuel = new QWidget(Panel());
    m_fuel->setObjectName(QStringLiteral("PageCerpani"));
    auto* layout = new QVBoxLayout(m_fuel);
    // The advance is a combo on the fuel page bound to ID_ZALOHY_DIET, showing ZALOHA of the
    // m_advances row whose ID matches.
    auto* advanceRow = new QFormLayout;
    layout->addLayout(advanceRow);
    auto* advance = new QComboBox(m_fuel);
    advance->setObjectName(QStringLiteral("cbZALOHY"));
    addRow(advanceRow, QStringLiteral("Zálohy:"), advance);
    binder()->bind(advance, QStringLiteral("ID_ZALOHY_DIET"), m_advances, QStringLiteral("ID"), QStringLiteral("ZALOHA"));

    auto* drawsLabel = new QLabel(QStringLiteral("Čerpání"), m_fuel);
    layout->addWidget(drawsLabel);
    m_drawGrid = detailGrid(m_draws, "GridCerpani", QStringLiteral("Čerpání"), QStringLiteral("GEN_DOP_STAZKY_CERPANI_ID"));
    m_drawGrid->setParent(m_fuel);
    m_drawGrid->fillNewRow = [this] { newDraw(); };
    layout->addWidget(m_drawGrid, 1);
    auto* costsLabel = new QLabel(QStringLiteral("Ostatní náklady"), m_fuel);
    layout->addWidget(costsLabel);
    m_costGrid = detailGrid(m_costs, "GridNaklady", QStringLiteral("Ostatní náklady"), QStringLiteral("GEN_DOP_STAZKY_NAKLADY_ID"));
    m_costGrid->setParent(m_fuel);
    m_costGrid->fillNewRow = [this] { newCost(); };
    layout->addWidget(m_costGrid, 1);

    // Returns a pointer to the column just appended so the caller can set one more property; each
    // pointer is used at once, before the next append.
    auto add = [](QList<DataGrid::Column>& list, const char* field, const char* caption, int width, bool readOnly = false) {
        DataGrid::Column c;
        c.field = QString::fromLatin1(field);
        c.caption = QString::fromUtf8(caption);
        c.width = width;
        c.readOnly = readOnly;
        list.append(c);
        return &list.last();
    };
    QList<DataGrid::Column> draws;
    add(draws, "DATUM", "Datum", 85);
    add(draws, "MNOZSTVI_PHM", "Litrů", 70)->summary = SummaryKind::Sum;
    add(draws, "ID_MENY", "Měna", 60);
    add(draws, "CENA_LITR", "Cena/1l", 70);
    add(draws, "CENA_CELKEM", "Cena celk. (val.)", 90);
    add(draws, "CENA_TUZEM_CELKEM", "Cena (Kč)", 90)->summary = SummaryKind::Sum;
    // Exchange rates are shown with three decimals.
    add(draws, "KURZ_ZADAVANY", "Kurz", 60)->format = QStringLiteral("#0.000");
    add(draws, "KURZ_SKUTECNY", "Kurz skutečný", 70);
    add(draws, "ID_PLATEBNI_KARTY", "Platba", 90);
    // CERPANI_MECHANISMU and PLATBA_HOTOVE are shown as check boxes; newDraw and newCost start
    // them at 'F'.
    add(draws, "CERPANI_MECHANISMU", "Do mechanismu", 60)->checkBox = true;
    m_drawGrid->grid()->setColumns(draws);
    m_drawGrid->grid()->setFooterVisible(true);
    QList<DataGrid::Column> costs;
    add(costs, "DATUM", "Datum", 85);
    add(costs, "ID_KODY_POPLATKU", "Kód", 80);
    add(costs, "POPIS", "Popis", 160);
    add(costs, "ID_MENY", "Měna", 60);
    add(costs, "CASTKA_VALUTY", "Částka (val.)", 90);
    add(costs, "CASTKA_TUZEM", "Částka (Kč)", 90)->summary = SummaryKind::Sum;
    add(costs, "KURZ_ZADAVANY", "Kurz", 60)->format = QStringLiteral("#0.000");
    add(costs, "KURZ_SKUTECNY", "Kurz skutečný", 70);
    add(costs, "PLATBA_HOTOVE", "Platba hotově", 60)->checkBox = true;
    m_costGrid->grid()->setColumns(costs);
    m_costGrid->grid()->setFooterVisible(true);
    return m_fuel;
}

QWidget* TdStazkyEditAForm::buildSettlementPage()
{
    m_settle = new QWidget(Panel());
    m_settle->setObjectName(QStringLiteral("PageVyuctovani"));
    auto* layout = new QVBoxLayout(m_settle);
    // The balances are computed, not typed: the grid takes no inserts or deletes, every column is
    // read-only, and its tool bar is hidden.
    m_balanceGrid = detailGrid(m_balances, "GridVyuctovani", QStringLiteral("Vyúčtování řidiče"), QString());
    m_balanceGrid->setParent(m_settle);
    m_balanceGrid->allowInsert = false;
    m_balanceGrid->allowDelete = false;
    for (const auto& [field, caption] : {std::pair{"ZKRATKA_MENY", "Měna"}, std::pair{"PREVOD", "Převod"}, std::pair{"ZALOHA", "Záloha"},
                                         std::pair{"VYDAJ", "Výdaj"}, std::pair{"ZUSTATEK", "Zůstatek"}}) {
        DataGrid::Column c;
        c.field = QString::fromLatin1(field);
        c.caption = str(caption);
        c.width = 100;
        c.readOnly = true;
        // Every amount column gets thousands grouping and two decimals; the currency code column
        // stays as text.
        if (c.field != QLatin1String("ZKRATKA_MENY"))
            c.format = QStringLiteral("### ### ##0.00");
        m_balanceGrid->grid()->addColumn(c);
    }
    m_balanceGrid->toolBar()->hide();
    layout->addWidget(m_balanceGrid, 1);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    // The extra hours use the same text form as the leg grid's hour columns, so one switch governs
    // both.
    QLineEdit* hours = addText(form, QStringLiteral("PRIPLATKOVE_HODINY"), QStringLiteral("Příplatkové hodiny:"));
    binder()->setTextForm(
        hours, [this](const QVariant& value) { return hoursShown(value); },
        [this](const QString& text, QString* reason) { return hoursTyped(text, reason); });
    return m_settle;
}

// The switch is read at each call, so toggling it changes the shown text without rebuilding any
// column.
QString TdStazkyEditAForm::hoursShown(const QVariant& hours) const
{
    return hoursText(hours, m_casyDesetinne->isChecked());
}

// Gives nullopt when hoursFromText refuses the text, with its reason left in reason; otherwise the
// hours as a double variant.
std::optional<QVariant> TdStazkyEditAForm::hoursTyped(const QString& text, QString* reason) const
{
    const std::optional<double> hours = hoursFromText(text, m_casyDesetinne->isChecked(), reason);
    return hours ? std::optional<QVariant>(*hours) : std::nullopt;
}

QWidget* TdStazkyEditAForm::buildInvoicePage()
{
    m_invoicePage = new QWidget(Panel());
    m_invoicePage->setObjectName(QStringLiteral("PageFakturace"));
    auto* layout = new QVBoxLayout(m_invoicePage);
    // Keys from a generator of their own: two items made at one moment never share one.
    m_invoiceGrid =
        detailGrid(m_invoices, "GridFakturace", QStringLiteral("Fakturační položky"), QStringLiteral("GEN_DOP_STAZKY_FAKTURACE_ID"));
    m_invoiceGrid->setParent(m_invoicePage);
    m_invoiceGrid->fillNewRow = [this] { newInvoiceItem(); };
    layout->addWidget(m_invoiceGrid, 1);
    QList<DataGrid::Column> list;
    for (const auto& [field, caption, width] :
         {std::tuple{"DATUM", "Datum zaúčtování", 85}, std::tuple{"NAZEV_FIRMY", "Firma", 180},
          std::tuple{"NAZEV_STREDISKA", "Středisko", 120}, std::tuple{"POPIS", "Popis", 200}, std::tuple{"CASTKA", "Částka", 90},
          std::tuple{"FAKTURA", "Faktura", 90}, std::tuple{"DATUM_VYFAKTUROVANI", "Datum vyfakturování", 85}}) {
        DataGrid::Column c;
        c.field = QString::fromLatin1(field);
        c.caption = str(caption);
        c.width = width;
        // FAKTURA and DATUM_VYFAKTUROVANI are read-only in the grid; the other invoice columns are
        // typed or picked.
        c.readOnly = c.field == QLatin1String("FAKTURA") || c.field == QLatin1String("DATUM_VYFAKTUROVANI");
        // The firm and cost centre columns get buttons that open selection lists; the amount gets
        // a footer sum.
        if (c.field == QLatin1String("NAZEV_FIRMY")) {
            c.button = true;
            c.onButton = [this](int row) { pickCustomer(row); };
        } else if (c.field == QLatin1String("NAZEV_STREDISKA")) {
            c.button = true;
            c.onButton = [this](int row) { pickCustomerCentre(row); };
        } else if (c.field == QLatin1String("CASTKA")) {
            c.summary = SummaryKind::Sum;
        }
        list.append(c);
    }
    m_invoiceGrid->grid()->setColumns(list);
    m_invoiceGrid->grid()->setFooterVisible(true);
    return m_invoicePage;
}

// --- opening -----------------------------------------------------------------------------------

QWidget* TdStazkyEditAForm::firstControl() const
{
    // Focus goes first to the start-of-duty date edit, found by its object name.
    return findChild<DateEdit*>(QStringLiteral("edDATUM_ZACATKU_VYKONU"));
}

// Reads every code list the grids use into member lists; a failing read shows its message and
// leaves that list empty, while a missing or lost connection leaves all lists as they were.
void TdStazkyEditAForm::readCodeLists()
{
    FbDatabase* database = IBDataEdit()->database();
    if (!database || !database->isConnected())
        return;
    // A failed select shows the failure text with the error and gives no rows, so one broken code
    // list does not stop the others.
    auto read = [&](const QString& sql, const QString& failure) {
        try {
            return database->selectRows(sql);
        } catch (const std::exception& e) {
            Chyba(failure, e);
            return QList<QVariantList>();
        }
    };
    // A key with the text its cell shows, and the further texts its drop-down shows beside it.
    auto split = [](const QList<QVariantList>& rows, QList<QPair<QVariant, QString>>& keys, QList<QStringList>* detail) {
        // Both lists are cleared first, so a re-read replaces the rows instead of adding to them;
        // the detail texts stay at the same index as their key, which legFieldSet relies on.
        keys.clear();
        if (detail)
            detail->clear();
        for (const QVariantList& row : rows) {
            keys.append({row.value(0), row.value(1).toString().trimmed()});
            if (detail) {
                QStringList more;
                for (qsizetype i = 2; i < row.size(); ++i)
                    more.append(row.at(i).toString().trimmed());
                detail->append(more);
            }
        }
    };
    // States keep their number and name as detail; load kinds and cost centres keep their number;
    // currencies, cards and fee codes keep only key and text.
    split(read(QStringLiteral("Select ID, ZKRATKA_STATU, CISLO_STATU, NAZEV_STATU from ALL_STATY where FLAGDEL='F' order by ZKRATKA_STATU"),
               QStringLiteral("Nelze otevřít seznam států.")),
          m_states, &m_stateDetail);
    split(read(QStringLiteral("Select ID, DRUH_NAKLADU, CISLO_DRUHU from DOP_DRUHY_NAKLADU order by CISLO_DRUHU"),
               QStringLiteral("Nelze otevřít seznam druhů nákladu.")),
          m_loadKinds, &m_loadKindDetail);
    split(read(QStringLiteral("Select ID, NAZEV_STREDISKA, CISLO_STREDISKA from DOP_STREDISKA order by CISLO_STREDISKA"),
               QStringLiteral("Nelze otevřít seznam středisek.")),
          m_centres, &m_centreDetail);
    split(read(QStringLiteral("Select ID, ZKRATKA_MENY from ALL_MENY where FLAGDEL='F' order by CISLO_MENY"),
               QStringLiteral("Nelze otevřít seznam měn.")),
          m_currencies, nullptr);
    // The card text is made in SQL from number and name; coalesce keeps a card with no name from
    // giving a null text.
    split(read(QStringLiteral("Select ID, CISLO || ' ' || coalesce(NAZEV, '') from DOP_PLATEBNI_KARTY order by CISLO"),
               QStringLiteral("Nelze otevřít seznam platebních karet.")),
          m_cards, nullptr);
    split(read(QStringLiteral("Select ID, CISLO_KODU || ' ' || NAZEV_KODU from DOP_KODY_POPLATKU order by CISLO_KODU"),
               QStringLiteral("Nelze otevřít seznam kódů poplatků.")),
          m_feeCodes, nullptr);
    // Cities and load ways are plain text lists for the editable choices, with no keys.
    m_cities.clear();
    for (const QVariantList& city :
         read(QStringLiteral("Select NAZEV_MESTA from ALL_MESTA order by NAZEV_MESTA"), QStringLiteral("Nelze otevřít seznam měst.")))
        m_cities.append(city.value(0).toString().trimmed());
    m_loadWays.clear();
    for (const QVariantList& way : read(QStringLiteral("Select ZPUSOB from DOP_ZPUSOBY_NAKL_VYKL order by ZPUSOB"),
                                        QStringLiteral("Nelze otevřít seznam způsobů nakládky a vykládky.")))
        m_loadWays.append(way.value(0).toString().trimmed());
    try {
        // The home state is the first with DOMACI_STAT = 'T' and FLAGDEL not 'T', by lowest
        // CISLO_STATU; 'first 1' is Firebird's row limit.
        m_homeState = database->selectValue(
            QStringLiteral("Select first 1 ID from ALL_STATY where DOMACI_STAT = 'T' and FLAGDEL <> 'T' order by CISLO_STATU"));
        m_homeCurrency = CurrencyRate::homeCurrencyOf(database);
    } catch (const std::exception&) {
        // Without them a new row starts empty.
    }
    // Copied even when the read above failed, so new rows and the settlement use the same home
    // currency.
    m_settlement->homeCurrency = m_homeCurrency;
}

// Pushes the code lists into the grids' columns; it runs each time the activities lookup opens and
// after savePlaces adds a city.
void TdStazkyEditAForm::applyLookupColumns()
{
    QList<QPair<QVariant, QString>> activities;
    if (m_activities->isOpen()) {
        // Activities come from the lookup's open rows, column 0 as key and column 1 as text; while
        // it is closed the column gets an empty list.
        for (int row = 0; row < m_activities->recordCount(); ++row)
            activities.append({m_activities->valueAt(row, 0), m_activities->valueAt(row, 1).toString()});
    }
    // In place: the order and widths the user gave the columns stay.
    auto lookup = [](TSabDetailGrid* grid, const char* field, const QList<QPair<QVariant, QString>>& keys,
                     const QList<QStringList>& detail = {}) {
        grid->grid()->changeColumn(QString::fromLatin1(field), [&](DataGrid::Column& c) {
            c.lookup = keys;
            c.lookupDetail = detail;
        });
    };
    lookup(m_legGrid, "ID_STATY", m_states, m_stateDetail);
    lookup(m_legGrid, "ID_DRUHY_NAKLADU", m_loadKinds, m_loadKindDetail);
    lookup(m_legGrid, "ID_DRUHY_NAKLADU2", m_loadKinds, m_loadKindDetail);
    lookup(m_legGrid, "ID_STREDISKA", m_centres, m_centreDetail);
    lookup(m_legGrid, "ID_CINNOSTI", activities);
    lookup(m_drawGrid, "ID_MENY", m_currencies);
    lookup(m_drawGrid, "ID_PLATEBNI_KARTY", m_cards);
    lookup(m_costGrid, "ID_MENY", m_currencies);
    lookup(m_costGrid, "ID_KODY_POPLATKU", m_feeCodes);
    // Cities and load ways are editable choices: a text not in the list can still be typed, and
    // savePlaces adds new cities to the list.
    auto choices = [this](const char* field, const QStringList& texts) {
        m_legGrid->grid()->changeColumn(QString::fromLatin1(field), [&](DataGrid::Column& c) {
            c.choices = texts;
            c.choicesEditable = true;
        });
    };
    choices("ODKUD", m_cities);
    choices("KAM", m_cities);
    choices("ZPUSOB_NALOZENI", m_loadWays);
    choices("ZPUSOB_VYLOZENI", m_loadWays);
}

// Offers an empty first item and, for a valid arrival, the month before, the month of and the
// month after the arrival; keep then picks the item of the same year and month.
void TdStazkyEditAForm::fillMonths(const QDate& arrival, const QDate& keep)
{
    m_month->clear();
    m_month->addItem(QString(), QVariant());
    if (arrival.isValid()) {
        // The 15th exists in every month, so addMonths never clamps the day; an arrival in January
        // gives the previous December, January and February.
        const QDate middle(arrival.year(), arrival.month(), 15);
        for (int shift : {-1, 0, 1}) {
            const QDate day = middle.addMonths(shift);
            m_month->addItem(day.toString(QStringLiteral("MM/yyyy")), day);
        }
    }
    // With no stored month the empty first item is chosen, which beforeSave stores as null.
    if (!keep.isValid()) {
        m_month->setCurrentIndex(0);
        return;
    }
    for (int i = 1; i < m_month->count(); ++i) {
        const QDate day = m_month->itemData(i).toDate();
        // Only year and month are compared, so a stored day other than the 15th still selects its
        // item.
        if (day.year() == keep.year() && day.month() == keep.month()) {
            m_month->setCurrentIndex(i);
            return;
        }
    }
    // A month stored outside the three offered stays offered.
    m_month->addItem(keep.toString(QStringLiteral("MM/yyyy")), keep);
    // The month stored is appended at the end and selected, keeping its own day as item data.
    m_month->setCurrentIndex(m_month->count() - 1);
}

// Each opening starts on the front page; readingsAsStored sets the reading flags for this record,
// the typed flags are cleared, and the month list is rebuilt around the arrival with the stored
// month chosen.
void TdStazkyEditAForm::afterOpen()
{
    pages()->setCurrentWidget(m_front);
    readingsAsStored();
    m_settlement->typed = {};
    fillMonths(value(QStringLiteral("DATUM_PRIJEZDU")).toDate(), value(QStringLiteral("DATUM_ZAUCTOVANI")).toDate());
    // The grids' saved layouts are restored on the first opening only, so a later record keeps
    // what the user changed meanwhile.
    if (!m_layoutRestored) {
        for (TSabDetailGrid* grid : {m_legGrid, m_drawGrid, m_costGrid, m_balanceGrid, m_invoiceGrid})
            grid->restoreLayout(this);
        m_layoutRestored = true;
    }
    // Rows move up and down by their number: the back side stays in that order whatever was saved.
    m_legGrid->grid()->setSortKeys({{QStringLiteral("CISLO_RADKU"), false}});
}

void TdStazkyEditAForm::closeEvent(QCloseEvent* event)
{
    // The base class decides whether the window closes; layouts are stored only when it accepted
    // the close.
    DocumentEditor::closeEvent(event);
    if (!event->isAccepted())
        return;
    for (TSabDetailGrid* grid : {m_legGrid, m_drawGrid, m_costGrid, m_balanceGrid, m_invoiceGrid})
        grid->storeLayout(this);
}

void TdStazkyEditAForm::fillNewRecord()
{
    TMyIBDataSet* data = IBDataEdit();
    // A new sheet starts with MOTOHODIN_MECHANISMUS set; beforeSave sets it again if it was
    // cleared.
    data->setValue(QStringLiteral("MOTOHODIN_MECHANISMUS"), QVariant::fromValue(Decimal(0, 3)));
}

// --- rules -------------------------------------------------------------------------------------

void TdStazkyEditAForm::headerFieldSet(const QString& field)
{
    // The counter counts nested rule runs; past eight levels a further change is ignored, which
    // ends a chain of rules that keep setting one another.
    if (m_applying > 8)
        return; // a rule that sets what set it stops here
    Applying applying(m_applying);
    TMyIBDataSet* data = IBDataEdit();
    // Some date rules below apply only to a new sheet, leaving a stored sheet's dates as they are.
    const bool isNew = TypEditace == EditMode::New;
    if (field == QLatin1String("DATUM_ZACATKU_VYKONU")) {
        const QDate start = data->value(field).toDate();
        const QDate departure = data->value(QStringLiteral("DATUM_ODJEZDU")).toDate();
        // A start of duty after the departure date, or with no departure, moves the departure to
        // the start; that write runs headerFieldSet again for DATUM_ODJEZDU through fieldChanged.
        if (start.isValid() && (!departure.isValid() || departure < start))
            data->setValue(QStringLiteral("DATUM_ODJEZDU"), start);
    } else if (field == kVozidlo || field == QLatin1String("DATUM_ODJEZDU") || field == QLatin1String("CAS_ODJEZDU")) {
        vehicleOrDeparture(field);
    } else if (field == QLatin1String("DATUM_UKONCENI_VYKONU")) {
        // Only on a new sheet does an end of duty fill an empty arrival date.
        if (isNew && data->value(QStringLiteral("DATUM_PRIJEZDU")).isNull() && !data->value(field).isNull())
            data->setValue(QStringLiteral("DATUM_PRIJEZDU"), data->value(field));
    } else if (field == QLatin1String("DATUM_PRIJEZDU")) {
        const QDate arrival = data->value(field).toDate();
        const QDate end = data->value(QStringLiteral("DATUM_UKONCENI_VYKONU")).toDate();
        // On a new sheet an arrival later than the end of duty pushes the end to it; an end on the
        // 3rd and an arrival typed as the 5th make the end the 5th.
        if (isNew && arrival.isValid() && (!end.isValid() || end < arrival))
            data->setValue(QStringLiteral("DATUM_UKONCENI_VYKONU"), arrival);
        // The month list is rebuilt around the new arrival only while no month is chosen, so a
        // month the user picked stays.
        if (m_month->currentData().isNull())
            fillMonths(arrival, QDate());
    } else if (field == kRidic1) {
        // The advance list depends on ID_RIDICI1, so it is reopened for the new first crew member
        // before the held advance is looked for.
        reopenLookup(m_advances);
        // An advance belongs to its driver: a new first crew member does not take it over.
        const QVariant advance = data->value(QStringLiteral("ID_ZALOHY_DIET"));
        if (!advance.isNull() && !m_advances->locate(QStringLiteral("ID"), advance))
            data->setValue(QStringLiteral("ID_ZALOHY_DIET"), QVariant());
        // The controls reload from the record so the cleared advance and the refreshed list show
        // at once.
        binder()->load();
    } else if (field == QLatin1String("POCITADLO_KM_PRED")) {
        // The odometer before departure changes the kilometres, and either fuel level changes the
        // consumption.
        m_settlement->recomputeKilometres();
    } else if (field == QLatin1String("STAV_PHM_PRED") || field == QLatin1String("STAV_PHM_PO")) {
        m_settlement->recomputeConsumption();
    }
}

// Writes the odometer and fuel readings of the vehicle at the departure date and time, skipping
// each the user typed; true means the fuel was written, whose own rule then recomputes the
// consumption.
bool TdStazkyEditAForm::proposeReadings()
{
    TMyIBDataSet* data = IBDataEdit();
    const QVariant vehicle = data->value(kVozidlo);
    FbDatabase* database = data->database();
    // Without a vehicle or a database nothing is proposed and the caller recomputes itself.
    if (vehicle.isNull() || !database)
        return false;
    const QDate date = data->value(QStringLiteral("DATUM_ODJEZDU")).toDate();
    const QTime time = data->value(QStringLiteral("CAS_ODJEZDU")).toTime();
    if (!m_typedOdometer)
        data->setValue(QStringLiteral("POCITADLO_KM_PRED"), QVariant::fromValue(StavTachometru(*database, vehicle, date, time)));
    // Typed fuel stops the proposal and returns false even when the odometer was just written.
    if (m_typedFuel)
        return false;
    data->setValue(QStringLiteral("STAV_PHM_PRED"), QVariant::fromValue(StavPHM(*database, vehicle, date, time)));
    return true;
}

void TdStazkyEditAForm::readingsAsStored()
{
    // A stored sheet keeps its readings; one made in advance has none yet, and gets them proposed
    // as a new sheet does until they are typed.
    TMyIBDataSet* data = IBDataEdit();
    // A stored sheet counts as made in advance only when the odometer before and after and the
    // starting fuel are all null.
    const bool inAdvance = TypEditace != EditMode::New && data->value(QStringLiteral("POCITADLO_KM_PRED")).isNull()
                           && data->value(QStringLiteral("POCITADLO_KM_PO")).isNull()
                           && data->value(QStringLiteral("STAV_PHM_PRED")).isNull();
    // A new sheet starts with both flags clear, and so does one made in advance; any other stored
    // sheet starts with both set, so its readings are never overwritten.
    m_typedOdometer = TypEditace != EditMode::New && !inAdvance;
    m_typedFuel = m_typedOdometer;
    // Proposing on opening writes into the record; the rules triggered by it do not run, since the
    // record is still being opened.
    if (inAdvance)
        proposeReadings();
}

// Runs when the vehicle, departure date or departure time changes: it refreshes the activity list
// and machinery rate, proposes readings, fills empty crew and trailer fields from the vehicle, and
// keeps the arrival date from coming before the departure.
void TdStazkyEditAForm::vehicleOrDeparture(const QString& field)
{
    TMyIBDataSet* data = IBDataEdit();
    const QVariant vehicle = data->value(kVozidlo);
    reopenLookup(m_activities);
    m_settlement->readMachineryRate();
    const QDate date = data->value(QStringLiteral("DATUM_ODJEZDU")).toDate();
    FbDatabase* database = data->database();
    // When proposeReadings wrote no fuel, the consumption is recomputed here, since no fuel change
    // will start that rule.
    if (!vehicle.isNull() && database) {
        // The readings at the departure: the latest arrival of the vehicle or odometer setting.
        if (!proposeReadings())
            m_settlement->recomputeConsumption();
        QVariant driver;
        QVariant mate;
        QVariant trailer;
        // A failed read shows its message and leaves the three values null, so nothing is filled
        // from the vehicle.
        try {
            const QVariantList row =
                database->selectRow(QStringLiteral("Select ID_RIDIC, ID_RIDIC_ZAVOZNIK, ID_VOZIDLA_PRIP from DOP_VOZIDLA where ID = :ID"),
                                    {{QStringLiteral("ID"), vehicle}});
            driver = row.value(0);
            mate = row.value(1);
            trailer = row.value(2);
        } catch (const std::exception& e) {
            Chyba(QStringLiteral("Nelze otevřít seznam vozidel"), e);
        }
        bool crewChanged = false;
        // Only empty fields are filled: a crew member or trailer already chosen is never replaced
        // by the vehicle's own; writing ID_RIDICI1 runs headerFieldSet again, which reopens the
        // advances.
        if (data->value(kRidic1).isNull() && !driver.isNull()) {
            data->setValue(kRidic1, driver);
            crewChanged = true;
        }
        if (data->value(QStringLiteral("ID_RIDICI2")).isNull() && !mate.isNull()) {
            data->setValue(QStringLiteral("ID_RIDICI2"), mate);
            crewChanged = true;
        }
        if (data->value(QStringLiteral("ID_VOZIDLA_PRIP1")).isNull() && !trailer.isNull()) {
            data->setValue(QStringLiteral("ID_VOZIDLA_PRIP1"), trailer);
            reopenLookup(m_trailers);
        }
        // The crew lookup is reopened only when a member was filled, since its query lists the
        // sheet's current crew IDs.
        if (crewChanged)
            reopenLookup(m_crew);
    }
    // A new departure date after the arrival, or with no arrival, moves the arrival date to it; a
    // departure on the 5th with an arrival on the 3rd makes the arrival the 5th.
    if (field == QLatin1String("DATUM_ODJEZDU") && date.isValid()) {
        const QDate arrival = data->value(QStringLiteral("DATUM_PRIJEZDU")).toDate();
        if (!arrival.isValid() || arrival < date)
            data->setValue(QStringLiteral("DATUM_PRIJEZDU"), date);
    }
    // The controls reload from the record, so the proposed readings and filled crew show.
    binder()->load();
}

// Rules for one field of the leg being edited; a change made while the legs are not in edit state
// is ignored.
void TdStazkyEditAForm::legFieldSet(const QString& field)
{
    if (m_applying > 8 || !m_legs->isEditing())
        return;
    Applying applying(m_applying);
    // A departure after the arrival, or with no arrival, pulls the leg's arrival date to the
    // departure date, which runs this method again for DATUM_PRIJEZDU.
    if (field == QLatin1String("DATUM_ODJEZDU")) {
        const QDate departure = m_legs->value(field).toDate();
        const QDate arrival = m_legs->value(QStringLiteral("DATUM_PRIJEZDU")).toDate();
        if (departure.isValid() && (!arrival.isValid() || arrival < departure))
            m_legs->setValue(QStringLiteral("DATUM_PRIJEZDU"), departure);
    }
    // The machinery time of the leg is recomputed for a change of activity or of any date or time.
    if (field == QLatin1String("ID_CINNOSTI") || field.startsWith(QLatin1String("DATUM_")) || field.startsWith(QLatin1String("CAS_")))
        m_settlement->legMachineryTime();
    if (field == QLatin1String("ID_STATY") || field == QLatin1String("ID_STREDISKA")) {
        // The code, number and name the row shows beside its key.
        const bool state = field == QLatin1String("ID_STATY");
        const QList<QPair<QVariant, QString>>& keys = state ? m_states : m_centres;
        const QList<QStringList>& detail = state ? m_stateDetail : m_centreDetail;
        const QVariant key = m_legs->value(field);
        QVariant text;
        QVariant number;
        QVariant name;
        // Keys are compared as integers, every entry is passed and the last match wins; a null or
        // unknown key leaves text, number and name null, so the shown texts clear.
        for (qsizetype i = 0; i < keys.size() && !key.isNull(); ++i) {
            if (keys.at(i).first.toLongLong() != key.toLongLong())
                continue;
            text = keys.at(i).second;
            number = detail.value(i).value(0);
            name = detail.value(i).value(1);
        }
        if (state) {
            m_legs->setValue(QStringLiteral("ZKRATKA_STATU"), text);
            // An empty number is stored as null rather than 0; otherwise the text is stored as an
            // integer.
            m_legs->setValue(QStringLiteral("CISLO_STATU"), number.toString().isEmpty() ? QVariant() : QVariant(number.toLongLong()));
            m_legs->setValue(QStringLiteral("NAZEV_STATU"), name);
        } else {
            m_legs->setValue(QStringLiteral("STREDISKO"), text);
            m_legs->setValue(QStringLiteral("STREDISKO_CISLO"), number);
        }
    }
    // A cleared firm clears both shipper texts; otherwise name and number are read by ID, and a
    // failed read shows its message and leaves what was not yet read null.
    if (field == QLatin1String("ID_FIRMY_PREPRAVCE")) {
        const QVariant company = m_legs->value(field);
        QVariant name;
        QVariant number;
        if (!company.isNull()) {
            try {
                name = IBDataEdit()->database()->selectValue(QStringLiteral("Select NAZEV_FIRMY from ALL_FIRMY where ID = :ID"),
                                                             {{QStringLiteral("ID"), company}});
                number = IBDataEdit()->database()->selectValue(QStringLiteral("Select CISLO_FIRMY from ALL_FIRMY where ID = :ID"),
                                                               {{QStringLiteral("ID"), company}});
            } catch (const std::exception& e) {
                Chyba(QStringLiteral("Nelze otevřít seznam firem."), e);
            }
        }
        m_legs->setValue(QStringLiteral("PREPRAVCE"), name);
        m_legs->setValue(QStringLiteral("CISLO_FIRMY_PREPRAVCE"), number);
    }
}

void TdStazkyEditAForm::legStoredOrDeleted()
{
    // Nothing is recomputed while a leg is still being edited; the recompute waits for its post.
    if (!m_legs->isOpen() || m_legs->isEditing())
        return;
    // Cities are saved first, then kilometres, tonnes and dates, and consumption are recomputed in
    // that order, and the controls reload to show the header's new values.
    savePlaces();
    m_settlement->recomputeKilometres();
    m_settlement->recomputeTonnesAndDates();
    m_settlement->recomputeConsumption();
    binder()->load();
}

// Fills a new leg from the leg with the highest CISLO_RADKU, or from the header when it is the
// first leg.
void TdStazkyEditAForm::newLeg()
{
    TMyIBDataSet* data = IBDataEdit();
    // The new leg goes on from where the last one ended.
    const int numberField = m_legs->fieldIndex(QStringLiteral("CISLO_RADKU"));
    // Legs numbered 1, 2 and 5 (the new row left out) give highest 5 and the new number 6; on
    // equal numbers the later row wins because of >=.
    int last = -1;
    // highest starts at 0, so the first leg of an empty back side gets number 1.
    qint64 highest = 0;
    for (int row = 0; row < m_legs->recordCount(); ++row) {
        if (row == m_legs->recNo())
            continue; // the new row itself
        const qint64 number = m_legs->valueAt(row, numberField).toLongLong();
        if (last < 0 || number >= highest) {
            highest = number;
            last = row;
        }
    }
    auto lastValue = [&](const char* field) {
        return last < 0 ? QVariant() : m_legs->valueAt(last, m_legs->fieldIndex(QString::fromLatin1(field)));
    };
    // These writes run inside Applying, so the binder does not count them as typed, while
    // legFieldSet still runs for them, for example filling the state's texts from ID_STATY.
    Applying applying(m_applying);
    m_legs->setValue(QStringLiteral("ID_STAZKY"), idRecord);
    m_legs->setValue(QStringLiteral("CISLO_RADKU"), highest + 1);
    // The new leg departs from where the last one arrived: ODKUD takes its KAM.
    m_legs->setValue(QStringLiteral("ODKUD"), lastValue("KAM"));
    const QVariant state = lastValue("ID_STATY");
    // With no earlier leg, or one with no state, the home state read by readCodeLists is used.
    m_legs->setValue(QStringLiteral("ID_STATY"), state.isNull() ? m_homeState : state);
    // The cost centre is carried over only when the last leg had one; the goods and the shipper
    // are copied even when null.
    if (!lastValue("ID_STREDISKA").isNull())
        m_legs->setValue(QStringLiteral("ID_STREDISKA"), lastValue("ID_STREDISKA"));
    m_legs->setValue(QStringLiteral("PREPRAVOVANE_ZBOZI"), lastValue("PREPRAVOVANE_ZBOZI"));
    m_legs->setValue(QStringLiteral("ID_FIRMY_PREPRAVCE"), lastValue("ID_FIRMY_PREPRAVCE"));
    m_legs->setValue(QStringLiteral("PREPRAVCE"), lastValue("PREPRAVCE"));
    m_legs->setValue(QStringLiteral("CISLO_FIRMY_PREPRAVCE"), lastValue("CISLO_FIRMY_PREPRAVCE"));
    // After an earlier leg the departure is that leg's arrival date and time; the first leg takes
    // the header's departure, or today when the header has no date.
    if (last >= 0) {
        m_legs->setValue(QStringLiteral("DATUM_ODJEZDU"), lastValue("DATUM_PRIJEZDU"));
        m_legs->setValue(QStringLiteral("CAS_ODJEZDU"), lastValue("CAS_PRIJEZDU"));
    } else {
        const QDate departure = data->value(QStringLiteral("DATUM_ODJEZDU")).toDate();
        m_legs->setValue(QStringLiteral("DATUM_ODJEZDU"), departure.isValid() ? departure : QDate::currentDate());
        m_legs->setValue(QStringLiteral("CAS_ODJEZDU"), data->value(QStringLiteral("CAS_ODJEZDU")));
    }
    // Both kilometre columns start at zero, so the totals stay numeric and checkLegs finds
    // UJETE_KM_CELKEM set.
    m_legs->setValue(QStringLiteral("UJETE_KM_CELKEM"), QVariant::fromValue(Decimal(0, 3)));
    m_legs->setValue(QStringLiteral("UJETE_KM_S_NAKLADEM"), QVariant::fromValue(Decimal(0, 3)));
}

// A new draw starts in the home currency with the default rate fields, MNOZSTVI_MENY 1 and
// KURZ_SKUTECNY 1.0, CERPANI_MECHANISMU 'F', and the sheet's departure date, which checkLegs
// requires to lie within the trip.
void TdStazkyEditAForm::newDraw()
{
    m_draws->setValue(QStringLiteral("ID_STAZKY"), idRecord);
    m_draws->setValue(QStringLiteral("ID_MENY"), m_homeCurrency);
    m_draws->setValue(QStringLiteral("KURZ_ZADAVANY"), QVariant::fromValue(Decimal(1000, 3)));
    m_draws->setValue(QStringLiteral("MNOZSTVI_MENY"), 1);
    m_draws->setValue(QStringLiteral("KURZ_SKUTECNY"), 1.0);
    m_draws->setValue(QStringLiteral("CERPANI_MECHANISMU"), QStringLiteral("F"));
    m_draws->setValue(QStringLiteral("DATUM"), IBDataEdit()->value(QStringLiteral("DATUM_ODJEZDU")));
}

// A new cost starts like a draw: home currency, default rate fields, PLATBA_HOTOVE 'F' and the
// sheet's departure date.
void TdStazkyEditAForm::newCost()
{
    m_costs->setValue(QStringLiteral("ID_STAZKY"), idRecord);
    m_costs->setValue(QStringLiteral("ID_MENY"), m_homeCurrency);
    m_costs->setValue(QStringLiteral("KURZ_ZADAVANY"), QVariant::fromValue(Decimal(1000, 3)));
    m_costs->setValue(QStringLiteral("MNOZSTVI_MENY"), 1);
    m_costs->setValue(QStringLiteral("KURZ_SKUTECNY"), 1.0);
    m_costs->setValue(QStringLiteral("PLATBA_HOTOVE"), QStringLiteral("F"));
    m_costs->setValue(QStringLiteral("DATUM"), IBDataEdit()->value(QStringLiteral("DATUM_ODJEZDU")));
}

// A new invoice item starts at a zero amount, with VYFAKTUROVANO 'F', dated at the sheet's
// departure, or today when there is none.
void TdStazkyEditAForm::newInvoiceItem()
{
    m_invoices->setValue(QStringLiteral("ID_STAZKY"), idRecord);
    m_invoices->setValue(QStringLiteral("CASTKA"), QVariant::fromValue(Decimal(0, 3)));
    m_invoices->setValue(QStringLiteral("VYFAKTUROVANO"), QStringLiteral("F"));
    const QDate departure = IBDataEdit()->value(QStringLiteral("DATUM_ODJEZDU")).toDate();
    m_invoices->setValue(QStringLiteral("DATUM"), departure.isValid() ? departure : QDate::currentDate());
}

void TdStazkyEditAForm::pickShipper(int row, bool byNumber)
{
    // A button on no row, or a closed data set, does nothing.
    if (row < 0 || !m_legs->isOpen())
        return;
    // The clicked row becomes current unless a leg is being edited; the list then acts on the
    // edited row.
    if (m_legs->recNo() != row && !m_legs->isEditing())
        m_legs->setRecNo(row);
    const QString typed =
        m_legs->value(byNumber ? QStringLiteral("CISLO_FIRMY_PREPRAVCE") : QStringLiteral("PREPRAVCE")).toString().trimmed();
    // An empty text gives no condition, so the list opens unfiltered.
    QString condition;
    if (byNumber && !typed.isEmpty()) {
        // The number goes into the statement only as the digits it is made of.
        bool ok = false;
        // Only plain digits pass: "0042" becomes 42, while "-5", "+7" and "4 2" are refused; the
        // condition is built from the parsed number, not the typed text.
        const qint64 number = typed.toLongLong(&ok);
        if (!ok || number < 0 || !std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.isDigit(); })) {
            DialogService::instance().information(QStringLiteral("Číslo firmy musí být celé číslo."));
            return;
        }
        condition = QStringLiteral("CISLO_FIRMY = ") + QString::number(number);
    } else if (!typed.isEmpty()) {
        // A typed name is turned into the list's condition by companyPickCondition.
        condition = companyPickCondition(typed);
    }
    // The leg is put into edit before the list opens, so the picked ID can be written into
    // ID_FIRMY_PREPRAVCE, and legFieldSet, which runs only in edit state, then fills the name and
    // number.
    if (!m_legs->isEditing())
        m_legs->edit();
    ListSelection selection;
    selection.dataset = m_legs;
    selection.field = QStringLiteral("ID_FIRMY_PREPRAVCE");
    selection.condition = condition;
    if (!openListForSelection(QStringLiteral("TaFirmyVyberForm"), selection, handle()))
        Chyba(QStringLiteral("Nelze otevřít seznam firem."));
}

// Same flow for the invoice item's firm, filtered by the typed name and limited to the Zakaznik
// role; the picked ID_FIRMY reaches invoiceItemPicked through fieldChanged.
void TdStazkyEditAForm::pickCustomer(int row)
{
    if (row < 0 || !m_invoices->isOpen())
        return;
    if (m_invoices->recNo() != row && !m_invoices->isEditing())
        m_invoices->setRecNo(row);
    const QString typed = m_invoices->value(QStringLiteral("NAZEV_FIRMY")).toString().trimmed();
    if (!m_invoices->isEditing())
        m_invoices->edit();
    ListSelection selection;
    selection.dataset = m_invoices;
    selection.field = QStringLiteral("ID_FIRMY");
    selection.condition = companyPickCondition(typed, CompanyRole::Zakaznik);
    if (!openListForSelection(QStringLiteral("TaFirmyVyberForm"), selection, handle()))
        Chyba(QStringLiteral("Nelze otevřít seznam firem."));
}

void TdStazkyEditAForm::pickCustomerCentre(int row)
{
    if (row < 0 || !m_invoices->isOpen())
        return;
    if (m_invoices->recNo() != row && !m_invoices->isEditing())
        m_invoices->setRecNo(row);
    // A centre is picked only within a firm: with no firm on the row the button does nothing.
    const QVariant company = m_invoices->value(QStringLiteral("ID_FIRMY"));
    if (company.isNull())
        return;
    if (!m_invoices->isEditing())
        m_invoices->edit();
    ListSelection selection;
    selection.dataset = m_invoices;
    selection.field = QStringLiteral("ID_STREDISKA");
    // The list shows the firm's centres; the ID is written as an integer from the stored key.
    selection.condition = QStringLiteral("ID_FIRMY = ") + QString::number(company.toLongLong());
    if (!openListForSelection(QStringLiteral("TaStrediskaForm"), selection, handle()))
        Chyba(QStringLiteral("Nelze otevřít seznam středisek."));
}

// Fills the invoice row's firm or centre name from the picked key; a null key clears the name
// without reading.
void TdStazkyEditAForm::invoiceItemPicked(const QString& field)
{
    // The row shows the names of what was picked at once, not only when the sheet is read again.
    FbDatabase* database = IBDataEdit()->database();
    const QVariant key = m_invoices->value(field);
    try {
        if (field == QLatin1String("ID_FIRMY")) {
            // The centre's firm is read before anything is written, so a change of firm can drop a
            // centre of another firm.
            const QVariant centreFirm =
                m_invoices->value(QStringLiteral("ID_STREDISKA")).isNull()
                    ? QVariant()
                    : database->selectValue(QStringLiteral("Select ID_FIRMY from DOP_STREDISKA where ID = :ID"),
                                            {{QStringLiteral("ID"), m_invoices->value(QStringLiteral("ID_STREDISKA"))}});
            m_invoices->setValue(QStringLiteral("NAZEV_FIRMY"),
                                 key.isNull() ? QVariant()
                                              : database->selectValue(QStringLiteral("Select NAZEV_FIRMY from ALL_FIRMY where ID = :ID"),
                                                                      {{QStringLiteral("ID"), key}}));
            // A cost centre of another firm does not stay with the new one.
            if (!centreFirm.isNull() && (key.isNull() || centreFirm.toLongLong() != key.toLongLong())) {
                // A centre of firm 7 with the firm changed to 9, or the firm cleared, loses both
                // its ID and name; with firm 7 kept, the centre stays.
                m_invoices->setValue(QStringLiteral("ID_STREDISKA"), QVariant());
                m_invoices->setValue(QStringLiteral("NAZEV_STREDISKA"), QVariant());
            }
        } else {
            // A picked centre only fills its name; whether it belongs to the row's firm is settled
            // by the list's condition in pickCustomerCentre.
            m_invoices->setValue(QStringLiteral("NAZEV_STREDISKA"),
                                 key.isNull()
                                     ? QVariant()
                                     : database->selectValue(QStringLiteral("Select NAZEV_STREDISKA from DOP_STREDISKA where ID = :ID"),
                                                             {{QStringLiteral("ID"), key}}));
        }
    } catch (const std::exception& e) {
        // The message names the list that failed; names already written stay.
        Chyba(field == QLatin1String("ID_FIRMY") ? QStringLiteral("Nelze otevřít seznam firem.")
                                                 : QStringLiteral("Nelze otevřít seznam středisek."),
              e);
    }
}

void TdStazkyEditAForm::savePlaces()
{
    // Runs only with the switch on and a current leg; each of ODKUD and KAM not yet in m_cities,
    // compared trimmed and case-insensitively, is inserted into ALL_MESTA.
    if (!m_ukladatMesta->isChecked() || m_legs->recNo() < 0)
        return;
    FbDatabase* database = IBDataEdit()->database();
    for (const char* field : {"ODKUD", "KAM"}) {
        const QString place = m_legs->value(QString::fromLatin1(field)).toString().trimmed();
        if (place.isEmpty())
            continue;
        const bool known = std::any_of(m_cities.begin(), m_cities.end(),
                                       [&](const QString& city) { return city.trimmed().compare(place, Qt::CaseInsensitive) == 0; });
        if (known)
            continue;
        // In a transaction of its own: the city is kept at once, the sheet's rows wait for the save.
        try {
            // The transaction object takes the insert; if any step throws, commit is never reached
            // and the message shows.
            FbTransaction transaction(database);
            transaction.start();
            {
                FbStatement statement(database, &transaction);
                statement.prepare(QStringLiteral("Insert into ALL_MESTA (NAZEV_MESTA) values (:NAZEV_MESTA)"));
                // Only the first 40 characters are inserted.
                statement.setParameter(QStringLiteral("NAZEV_MESTA"), place.left(40));
                statement.execute();
            }
            transaction.commit();
            // The list is kept sorted and the grids' choices refreshed, so the next leg offers the
            // new city; after a failure it is not added, and the next store tries again.
            m_cities.append(place);
            m_cities.sort(Qt::CaseInsensitive);
            applyLookupColumns();
        } catch (const std::exception& e) {
            Chyba(QStringLiteral("Nelze přidat místo do číselníku měst."), e);
        }
    }
}

void TdStazkyEditAForm::saveSwitches()
{
    // With no settings file path nothing is written; the switches then keep their values only
    // while the form lives.
    const QString path = settingsFile();
    if (path.isEmpty())
        return;
    IniFile settings(path);
    settings.writeBool(kSection, QStringLiteral("CASY_DESETINNE"), m_casyDesetinne->isChecked());
    settings.writeBool(kSection, QStringLiteral("UKLADAT_MESTA"), m_ukladatMesta->isChecked());
    settings.writeBool(kSection, QStringLiteral("KONTROLOVAT_CASY"), m_kontrolovatCasy->isChecked());
}

// --- validation and save ---------------------------------------------------------------------

bool TdStazkyEditAForm::refuse(const QString& message, QWidget* control)
{
    // Shows the message and, when a control is given, brings the front page forward and focuses
    // it; returns false so callers can return its result straight away.
    DialogService::instance().information(message);
    if (control) {
        pages()->setCurrentWidget(m_front);
        focusField(control);
    }
    return false;
}

// Brings the page forward, makes the row current, and selects the field's column in the view
// through viewRow, since the view's row order can differ from the data set's; a negative row only
// focuses the grid.
void TdStazkyEditAForm::focusCell(TSabDetailGrid* grid, QWidget* page, int row, const QString& field)
{
    pages()->setCurrentWidget(page);
    DataGrid* data = grid->grid();
    if (row >= 0)
        data->setCurrentRow(row, true);
    const QList<DataGrid::Column> columns = data->columns();
    for (int c = 0; c < columns.size(); ++c) {
        if (columns.at(c).field == field && row >= 0) {
            QAbstractItemView* view = data->view();
            const QModelIndex index = view->model()->index(data->viewRow(row), c);
            if (index.isValid())
                view->setCurrentIndex(index);
        }
    }
    focusField(data->view());
}

// Shows the message, focuses the offending cell and returns false for the caller to return.
bool TdStazkyEditAForm::refuseCell(const QString& message, TSabDetailGrid* grid, QWidget* page, int row, const QString& field)
{
    DialogService::instance().information(message);
    focusCell(grid, page, row, field);
    return false;
}

// Checks each leg, then each draw and each cost, in row order, stopping at the first failure with
// that cell focused.
bool TdStazkyEditAForm::checkLegs()
{
    TMyIBDataSet* data = IBDataEdit();
    const auto from = momentOf(data->value(QStringLiteral("DATUM_ODJEZDU")), data->value(QStringLiteral("CAS_ODJEZDU")));
    const auto to = momentOf(data->value(QStringLiteral("DATUM_PRIJEZDU")), data->value(QStringLiteral("CAS_PRIJEZDU")));
    for (int row = 0; row < m_legs->recordCount(); ++row) {
        auto v = [&](const char* field) { return m_legs->valueAt(row, m_legs->fieldIndex(QString::fromLatin1(field))); };
        auto cell = [&](const char* message, const char* field) {
            return refuseCell(str(message), m_legGrid, m_back, row, QString::fromLatin1(field));
        };
        if (v("ID_STATY").isNull())
            return cell("Pole 'Stát' musí mít hodnotu", "ID_STATY");
        if (v("DATUM_ODJEZDU").isNull())
            return cell("Pole 'Datum odjezdu' musí mít hodnotu", "DATUM_ODJEZDU");
        if (v("DATUM_PRIJEZDU").isNull())
            return cell("Pole 'Datum příjezdu' musí mít hodnotu", "DATUM_PRIJEZDU");
        if (v("CAS_PRIJEZDU").isNull())
            return cell("Pole 'Čas příjezdu' musí mít hodnotu", "CAS_PRIJEZDU");
        if (v("CAS_ODJEZDU").isNull())
            return cell("Pole 'Čas odjezdu' musí mít hodnotu", "CAS_ODJEZDU");
        // Missing tonnes count as zero, so a trailer figure with no total is refused, while two
        // empty figures pass.
        if (decimalOr0(v("NALOZENO_TUN_PRIP_VOZ")) > decimalOr0(v("NALOZENO_TUN_CELKEM")))
            return cell("Hodnota 'Naloženo tun celkem' musí být větší nebo rovno hodnotě 'Naloženo tun příp.voz.'", "NALOZENO_TUN_CELKEM");
        if (decimalOr0(v("VYLOZENO_TUN_PRIP_VOZ")) > decimalOr0(v("VYLOZENO_TUN_CELKEM")))
            return cell("Hodnota 'Vyloženo tun celkem' musí být větší nebo rovno hodnotě 'Vyloženo tun příp.voz.'", "VYLOZENO_TUN_CELKEM");
        if (v("UJETE_KM_CELKEM").isNull())
            return cell("Pole 'Ujeté km celkem' musí mít hodnotu", "UJETE_KM_CELKEM");
        if (decimalOr0(v("UJETE_KM_S_NAKLADEM")) > decimalOr0(v("UJETE_KM_CELKEM")))
            return cell("Hodnota 'Ujeté km celkem' musí být větší nebo rovna hodnotě 'Ujeté km s nákladem'.", "UJETE_KM_CELKEM");
        // The earlier checks make sure each leg has both dates, so both moments exist.
        const qint64 legFrom = *momentOf(v("DATUM_ODJEZDU"), v("CAS_ODJEZDU"));
        const qint64 legTo = *momentOf(v("DATUM_PRIJEZDU"), v("CAS_PRIJEZDU"));
        if (legFrom > legTo)
            return cell("Doba odjezdu musí být starší než doba příjezdu.", "DATUM_ODJEZDU");
        // Both of a leg's moments must lie within the header's departure to arrival, ends
        // included; a leg starting at the header's departure minute passes.
        if (legFrom < *from || legFrom > *to)
            return cell("Datum a čas odjezdu není v intervalu doby odjezdu až příjezdu na stanoviště.", "DATUM_ODJEZDU");
        if (legTo < *from || legTo > *to)
            return cell("Datum a čas příjezdu není v intervalu doby odjezdu až příjezdu na stanoviště.", "DATUM_PRIJEZDU");
    }
    // Draws and costs are checked by date only, ends included: a departure on the 1st and an
    // arrival on the 3rd accept the 1st to the 3rd.
    const QDate departure = data->value(QStringLiteral("DATUM_ODJEZDU")).toDate();
    const QDate arrival = data->value(QStringLiteral("DATUM_PRIJEZDU")).toDate();
    for (int row = 0; row < m_draws->recordCount(); ++row) {
        auto v = [&](const char* field) { return m_draws->valueAt(row, m_draws->fieldIndex(QString::fromLatin1(field))); };
        auto cell = [&](const char* message, const char* field) {
            return refuseCell(str(message), m_drawGrid, m_fuel, row, QString::fromLatin1(field));
        };
        if (v("CENA_CELKEM").isNull())
            return cell("Cena čerpání musí být zadána.", "CENA_CELKEM");
        if (v("MNOZSTVI_PHM").isNull())
            return cell("Množství PHM musí být zadáno.", "MNOZSTVI_PHM");
        if (v("ID_MENY").isNull())
            return cell("Měna musí být zadána.", "ID_MENY");
        const QDate date = v("DATUM").toDate();
        if (!date.isValid() || date < departure || date > arrival)
            return cell("Datum čerpání není v intervalu doby odjezdu až příjezdu na stanoviště.", "DATUM");
    }
    for (int row = 0; row < m_costs->recordCount(); ++row) {
        auto v = [&](const char* field) { return m_costs->valueAt(row, m_costs->fieldIndex(QString::fromLatin1(field))); };
        auto cell = [&](const char* message, const char* field) {
            return refuseCell(str(message), m_costGrid, m_fuel, row, QString::fromLatin1(field));
        };
        if (v("ID_MENY").isNull())
            return cell("Měna u ostatních nákladů musí být zadána.", "ID_MENY");
        if (v("CASTKA_VALUTY").isNull())
            return cell("Částka u ostatních nákladů být zadána.", "CASTKA_VALUTY");
        const QDate date = v("DATUM").toDate();
        if (!date.isValid() || date < departure || date > arrival)
            return cell("Datum u ostatních nákladů není v intervalu doby odjezdu až příjezdu na stanoviště.", "DATUM");
    }
    return true;
}

bool TdStazkyEditAForm::checkTimes()
{
    // With the switch off, the legs' hours are not compared with their times.
    if (!m_kontrolovatCasy->isChecked())
        return true;
    for (int row = 0; row < m_legs->recordCount(); ++row) {
        auto v = [&](const char* field) { return m_legs->valueAt(row, m_legs->fieldIndex(QString::fromLatin1(field))); };
        // The leg's span from departure to arrival in days; 08:00 to 14:30 on one day gives 6.5
        // hours, 0.270833 of a day.
        const double days =
            wallClockHours(v("DATUM_ODJEZDU").toDate(), v("CAS_ODJEZDU").toTime(), v("DATUM_PRIJEZDU").toDate(), v("CAS_PRIJEZDU").toTime())
            / 24.0;
        // Missing hours count as zero; TOPENI is not part of the sum.
        const double hours = v("DOBA_JIZDY").toDouble() + v("DOBA_OSTATNICH_ZDRZENI").toDouble() + v("DOBA_NAKLADKY").toDouble()
                             + v("DOBA_VYKLADKY").toDouble() + v("BEZP_PRESTAVKA").toDouble();
        // Both sides are rounded to a millionth of a day before comparing, so 6.5 hours typed as
        // 6,5 and a span of 6 h 30 min agree despite floating-point noise.
        const auto round6 = [](double value) { return std::llround(value * 1e6); };
        if (round6(days) != round6(hours / 24.0)) {
            DialogService::instance().information(QStringLiteral(
                "Součet doby jízdy, nakládky, vykládky, ost. zdržení a bezp. přestávky nesouhlasí se zadanými časy odjezdu a "
                "příjezdu.\r\nOpravte zadané údaje"));
            // Only the first leg that does not agree is reported, with its driving time focused.
            focusCell(m_legGrid, m_back, row, QStringLiteral("DOBA_JIZDY"));
            return false;
        }
    }
    return true;
}

bool TdStazkyEditAForm::PovinnePolozky()
{
    // The base required-field check runs first, then the header's times, duty dates and odometer
    // readings, and last the detail rows through checkLegs.
    if (!DocumentEditor::PovinnePolozky())
        return false;
    TMyIBDataSet* data = IBDataEdit();
    auto control = [this](const char* name) { return findChild<QWidget*>(QString::fromLatin1(name)); };
    // The base check has already required both dates, so both moments exist here.
    const qint64 from = *momentOf(data->value(QStringLiteral("DATUM_ODJEZDU")), data->value(QStringLiteral("CAS_ODJEZDU")));
    const qint64 to = *momentOf(data->value(QStringLiteral("DATUM_PRIJEZDU")), data->value(QStringLiteral("CAS_PRIJEZDU")));
    // A departure and arrival at the same moment pass; only an arrival before the departure is
    // refused.
    if (from > to)
        return refuse(QStringLiteral("Doba příjezdu nemůže být starší než doba odjezdu."), control("edDATUM_PRIJEZDU"));
    const QDate start = data->value(QStringLiteral("DATUM_ZACATKU_VYKONU")).toDate();
    const QDate end = data->value(QStringLiteral("DATUM_UKONCENI_VYKONU")).toDate();
    // With no end of duty the order is not checked; an end on the start date passes.
    if (end.isValid() && end < start)
        return refuse(QStringLiteral("Datum ukončení výkonu nemůže být starší než datum začátku výkonu."),
                      control("edDATUM_UKONCENI_VYKONU"));
    // Missing readings count as zero, and equal readings pass: only an after-reading below the
    // before-reading is refused.
    if (decimalOr0(data->value(QStringLiteral("POCITADLO_KM_PO"))) < decimalOr0(data->value(QStringLiteral("POCITADLO_KM_PRED"))))
        return refuse(QStringLiteral("Stav tachometru po příjezdu musí být větší než před odjezdem."), control("edPOCITADLO_KM_PRED"));
    return checkLegs();
}

bool TdStazkyEditAForm::beforeSave()
{
    // The hour check runs before anything is written to the record.
    if (!checkTimes())
        return false;
    // The month combo's date is stored, or null for the empty item.
    setValue(QStringLiteral("DATUM_ZAUCTOVANI"), m_month->currentData().toDate().isValid() ? m_month->currentData() : QVariant());
    // A cleared machinery hours field is set back before saving.
    if (value(QStringLiteral("MOTOHODIN_MECHANISMUS")).isNull())
        setValue(QStringLiteral("MOTOHODIN_MECHANISMUS"), QVariant::fromValue(Decimal(0, 3)));
    return true;
}

void TdStazkyEditAForm::declareDocument()
{
    // Controls are found by object name, so the pages must be built before this runs.
    auto required = [this](const char* field, const char* message, const char* control) {
        addRequired(QString::fromLatin1(field), str(message), findChild<QWidget*>(QString::fromLatin1(control)));
    };
    required("DATUM_ZACATKU_VYKONU", "Datum začátku výkonu musí být zadán.", "edDATUM_ZACATKU_VYKONU");
    required("EVIDENCNI_CISLO", "Evidenční číslo musí být zadáno.", "edEVIDENCNI_CISLO");
    required("ID_VOZIDLA_MOTOR", "Vozidlo musí být zadáno.", "cbID_VOZIDLA_MOTOR");
    required("ID_RIDICI1", "Osádka musí být zadána.", "cbID_RIDICI1");
    required("DATUM_ODJEZDU", "Datum odjezdu ze stanoviště musí být zadán", "edDATUM_ODJEZDU");
    required("CAS_ODJEZDU", "Čas odjezdu ze stanoviště musí být zadán", "edCAS_ODJEZDU");
    required("DATUM_PRIJEZDU", "Datum příjezdu na stanoviště musí být zadán", "edDATUM_PRIJEZDU");
    required("CAS_PRIJEZDU", "Čas příjezdu na stanoviště musí být zadán", "edCAS_PRIJEZDU");
    required("POCITADLO_KM_PO", "Stav km po příjedu musí být zadán", "edPOCITADLO_KM_PO");
    required("POCITADLO_KM_PRED", "Stav km před odjezdem musí být zadán", "edPOCITADLO_KM_PRED");

    // One sheet, one unit: a part that fails takes the parts before it back, and every part
    // keeps its rows pending for the next attempt. Each is read when its page is first shown (or
    // when a computation or the save needs its rows).
    documentStore().setHeaderFailure(QStringLiteral("Nelze uložit hlavičku záznamu."));
    const QString owner = QStringLiteral("ID_STAZKY");
    // Each part names its data set, grid, page, owner field, the messages for loading and saving,
    // and its relation.
    addDetail({m_legs, m_legGrid, m_back, owner, QStringLiteral("Nelze načíst zadní stranu stazky."),
               QStringLiteral("Nelze uložit zadní stranu stazky."), QStringLiteral("DOP_STAZKY_ZADNI_STRANA"), true});
    addDetail({m_draws, m_drawGrid, m_fuel, owner, QStringLiteral("Nelze načíst čerpání."), QStringLiteral("Nelze uložit údaje o čerpání."),
               QStringLiteral("DOP_STAZKY_CERPANI"), true});
    addDetail({m_costs, m_costGrid, m_fuel, owner, QStringLiteral("Nelze načíst ostatní náklady."),
               QStringLiteral("Nelze uložit ostatní náklady."), QStringLiteral("DOP_STAZKY_NAKLADY"), true});
    addDetail({m_invoices, m_invoiceGrid, m_invoicePage, owner, QStringLiteral("Nelze načíst fakturační položky."),
               QStringLiteral("Nelze uložit fakturační položky."), QStringLiteral("DOP_STAZKY_FAKTURACE"), true});
    // The driver's settlement follows the rows just sent; its balances go last.
    addDetail({m_balances, m_balanceGrid, m_settle, owner, QStringLiteral("Nelze načíst vyúčtování."),
               QStringLiteral("Nelze uložit vyúčtování."), QStringLiteral("DOP_STAZKY_VYUCTOVANI"), true,
               [this] { m_settlement->recomputeDriverSettlement(); }});
    // Another sheet took the advance meanwhile (or before): the user's own sentence.
    documentStore().setExplain([](const FbError& e) {
        // A database error naming the advance's unique key or the E_ZALOHA_POUZITA exception gets
        // that sentence; any other error gets an empty text.
        const QString text = e.text();
        if (text.contains(QLatin1String("UQ_DOP_STAZKY_ZALOHA")) || text.contains(QLatin1String("E_ZALOHA_POUZITA")))
            return QStringLiteral("Záloha je již použita v jiné stazce nebo dietě.");
        return QString();
    });
}

} // namespace kvoro
