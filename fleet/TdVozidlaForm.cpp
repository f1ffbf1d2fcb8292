/*
 * Lists the vehicles whose FLAGDEL is not 'T' and edits each one through TdVozidlaEditForm. The
 * constructor also adds one tool button for each dependent list. updateDependentButtons enables or
 * disables those buttons again whenever the vehicle rows open, close, reset, grow or shrink. A
 * button calls openDependentList, which takes the focused vehicle's key from currentVehicleId,
 * opens the registered list, narrows it with vehicleCondition and titles it with dependentTitle.
 * handleMessage drops a row once a save from this list's own editor has marked it 'T'.
 */
#include "fleet/TdVozidlaForm.h"

#include "fleet/TdVozidlaEditForm.h"
#include "framework/core/FormRegistry.h"
#include "framework/core/Messages.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/OdometerText.h"

#include <QAction>
#include <QToolBar>

namespace kvoro {

TdVozidlaForm::TdVozidlaForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TdVozidlaForm"));
    setWindowTitle(QStringLiteral("Vozidla"));
    // Retired vehicles stay in the database for the records that name them, not in the list.
    setSelect(QStringLiteral("Select * from DOP_SEL_VOZIDLA where FLAGDEL <> 'T'"));
    addColumn(QStringLiteral("CISLO_VOZIDLA"), QStringLiteral("Číslo"), 60);
    addColumn(QStringLiteral("SPZ"), QStringLiteral("SPZ"), 80);
    addColumn(QStringLiteral("ZNACKA"), QStringLiteral("Tovární značka"), 120);
    addColumn(QStringLiteral("ZNACKA_TYP"), QStringLiteral("Typ"), 100);
    addColumn(QStringLiteral("ZARAZENI"), QStringLiteral("Zařazení"), 80);
    addColumn(QStringLiteral("RIDIC"), QStringLiteral("Řidič"), 140);
    addColumn(QStringLiteral("DRUH_VOZIDLA"), QStringLiteral("Druh vozidla"), 120);
    addColumn(QStringLiteral("VOZIDLO"), QStringLiteral("Vozidlo"), 200, false);
    addColumn(QStringLiteral("MOTOR_PRIP"), QStringLiteral("Motorové/přípojné"), 60, false);
    addColumn(QStringLiteral("NAZEV_FIRMY"), QStringLiteral("Firma"), 150, false);
    addColumn(QStringLiteral("NAZEV_STREDISKA"), QStringLiteral("Středisko"), 110, false);
    addColumn(QStringLiteral("NAZEV_PALIVA"), QStringLiteral("Palivo"), 90, false);
    addColumn(QStringLiteral("TONAZ"), QStringLiteral("Užit. hmotnost"), 80, false);
    addColumn(QStringLiteral("CCS"), QStringLiteral("CCS"), 80, false);
    addColumn(QStringLiteral("CENA"), QStringLiteral("Cena"), 100, false);
    addColumn(QStringLiteral("TYP_NAPRAV"), QStringLiteral("Typ náprav"), 60, false);
    addColumn(QStringLiteral("POCET_NAPRAV"), QStringLiteral("Počet náprav"), 60, false);
    addColumn(QStringLiteral("POCET_PNEU"), QStringLiteral("Počet pneu"), 60, false);
    addColumn(QStringLiteral("CISLO_TP"), QStringLiteral("Číslo TP"), 90, false);
    addColumn(QStringLiteral("ROK_VYROBY"), QStringLiteral("Rok výroby"), 60, false);
    addColumn(QStringLiteral("ZARAZENO"), QStringLiteral("Zařazeno"), 85, false);
    addColumn(QStringLiteral("STAV_TACHOMETRU"), QStringLiteral("Stav tachometru"), 90, false);
    setColumnFormat(QStringLiteral("STAV_TACHOMETRU"), kOdometerFormat);
    addColumn(QStringLiteral("AKT_STAV_NADRZE"), QStringLiteral("Stav nádrže"), 80, false);
    addColumn(QStringLiteral("MAX_RYCHLOST"), QStringLiteral("Max. rychlost"), 70, false);
    addColumn(QStringLiteral("NORMA_SPOTREBY_LETNI"), QStringLiteral("Norma letní"), 80, false);
    addColumn(QStringLiteral("NORMA_SPOTREBY_ZIMNI"), QStringLiteral("Norma zimní"), 80, false);
    addColumn(QStringLiteral("NORMA_SPOTREBY_TUNA"), QStringLiteral("Norma na tunu [%]"), 80, false);
    addColumn(QStringLiteral("SPOTREBA_MECHANISMU"), QStringLiteral("Spotřeba mechanismu"), 80, false);
    addColumn(QStringLiteral("SAZBA_KM"), QStringLiteral("Sazba/km"), 80, false);
    addColumn(QStringLiteral("SAZBA_HOD"), QStringLiteral("Sazba/hod"), 80, false);
    addColumn(QStringLiteral("SAZBA_TUNA"), QStringLiteral("Sazba/tunu"), 80, false);
    addColumn(QStringLiteral("SKUPINA_VOZIDEL"), QStringLiteral("Skupina vozidel"), 80, false);
    addColumn(QStringLiteral("PRIPLATEK_ZA_RIZENI"), QStringLiteral("Příplatek za řízení"), 80, false);
    addColumn(QStringLiteral("OPRAVNENI_ADR"), QStringLiteral("Nutnost oprávnění ADR"), 70, false);
    addColumn(QStringLiteral("UJETE_KM"), QStringLiteral("Ujeté km"), 80, false);
    addColumn(QStringLiteral("CELKEM_TANKOVANO"), QStringLiteral("Celkem tankováno"), 90, false);
    // OPRAVNENI_ADR is shown as a check box rather than as text.
    setColumnCheckBox(QStringLiteral("OPRAVNENI_ADR"));
    setColumnFormat(QStringLiteral("CENA"), QStringLiteral("# ### ### ##0.00"));
    setColumnFormat(QStringLiteral("AKT_STAV_NADRZE"), QStringLiteral("# ### ### ##0.0"));
    // The three consumption norms share one format with two decimals.
    for (const char* norm : {"NORMA_SPOTREBY_LETNI", "NORMA_SPOTREBY_ZIMNI", "NORMA_SPOTREBY_TUNA"})
        setColumnFormat(QString::fromLatin1(norm), QStringLiteral("# ##0.00"));
    Tabulka = QStringLiteral("DOP_VOZIDLA");
    // This is the same message that handleMessage below reacts to.
    ZpravaAktualizace = DOP_VOZIDLA_CHANGE;
    TridaEditace = editorClass<TdVozidlaEditForm>();

    // The separator comes before the dependent buttons, which follow in the order they are added.
    ToolBar1()->addSeparator();
    // The third argument is needsRows, and it is true for every list except the service list. So
    // every list but that one stays disabled while no vehicle is listed.
    addDependentList(QStringLiteral("Výměny pneumatik"), QStringLiteral("TdVymenyPneuForm"), true);
    addDependentList(QStringLiteral("Výměny provozních náplní"), QStringLiteral("TdVymenyNaplniForm"), true);
    addDependentList(QStringLiteral("Technické kontroly"), QStringLiteral("TdSTKForm"), true);
    addDependentList(QStringLiteral("Emise"), QStringLiteral("TdEmiseForm"), true);
    addDependentList(QStringLiteral("Garanční opravy"), QStringLiteral("TdGOForm"), true);
    addDependentList(QStringLiteral("Dopravní nehody"), QStringLiteral("TdNehodyForm"), true);
    addDependentList(QStringLiteral("Nastavení tachometrů"), QStringLiteral("TdNastaveniTachometruForm"), true);
    addDependentList(QStringLiteral("Jiné opravy a servis vozidel"), QStringLiteral("TdServisVozidelForm"), false);
    // Opening, closing and resetting the model can each change whether any row is listed, so all
    // three re-evaluate the buttons through one loop of connections.
    for (auto signal : {&TMyIBDataSet::opened, &TMyIBDataSet::closed, &TMyIBDataSet::modelReset})
        connect(IBData(), signal, this, &TdVozidlaForm::updateDependentButtons);
    connect(IBData(), &TMyIBDataSet::rowsAppended, this, &TdVozidlaForm::updateDependentButtons);
    connect(IBData(), &TMyIBDataSet::rowRemoved, this, &TdVozidlaForm::updateDependentButtons);
    // Sets the buttons for the state at construction, before any of those signals arrives.
    updateDependentButtons();
    resize(820, 480);
}

TdVozidlaForm::~TdVozidlaForm() = default;

void TdVozidlaForm::handleMessage(int message, qint64 wParam, qint64 lParam)
{
    // The base handling runs first, and the row for wParam is examined only after it, so FLAGDEL
    // is the value the save left. The method ends after the base handling when the message is for
    // another handle, when the key is 0, or when the data set is closed.
    TSabCiselnik::handleMessage(message, wParam, lParam);
    // The row an editor of this list saved is read again by its key alone; a vehicle retired by
    // that save leaves the list here, as it would at the next opening.
    if (message != DOP_VOZIDLA_CHANGE || wParam == 0 || lParam != handle() || !IBData()->isOpen())
        return;
    // The key and flag columns are looked up by name on each message. The loop scans the rows in
    // order and stops at the first row with the saved key, whether or not that row is retired.
    const int key = IBData()->fieldIndex(QStringLiteral("ID"));
    const int flag = IBData()->fieldIndex(QStringLiteral("FLAGDEL"));
    for (int row = 0; row < IBData()->recordCount(); ++row) {
        if (IBData()->valueAt(row, key).toLongLong() == wParam) {
            if (IBData()->valueAt(row, flag).toString() == QLatin1String("T"))
                IBData()->dropRow(row);
            break;
        }
    }
}

QString TdVozidlaForm::motorVehiclesCondition()
{
    return QStringLiteral("(MOTOR_PRIP='M') or (MOTOR_PRIP is null)");
}

QString TdVozidlaForm::trailersCondition()
{
    return QStringLiteral("(MOTOR_PRIP='P') or (MOTOR_PRIP is null)");
}

// Example: a key of 42 gives "ID_VOZIDLA = 42". A null or non-numeric key converts to 0 and gives
// "ID_VOZIDLA = 0".
QString TdVozidlaForm::vehicleCondition(const QVariant& vehicleId)
{
    // The key is a number read from the row, never text a user typed.
    return QStringLiteral("ID_VOZIDLA = ") + QString::number(vehicleId.toLongLong());
}

// Example: the list title "Emise" and the vehicle text "X" give "Emise - X".
QString TdVozidlaForm::dependentTitle(const QString& listTitle, const QString& vehicle)
{
    return listTitle + QStringLiteral(" - ") + vehicle;
}

// The hint serves as the action's text, its tool tip and its button's accessible name. The object
// names are "Action" or "Btn" followed by the class name, so each dependent list's action and
// button can be found by name.
void TdVozidlaForm::addDependentList(const QString& hint, const QString& className, bool needsRows)
{
    auto* action = new QAction(hint, this);
    action->setObjectName(QStringLiteral("Action") + className);
    action->setToolTip(hint);
    ToolBar1()->addAction(action);
    // widgetForAction can return null, so the button is named only when the toolbar has made one.
    if (QWidget* button = ToolBar1()->widgetForAction(action)) {
        button->setObjectName(QStringLiteral("Btn") + className);
        button->setAccessibleName(hint);
    }
    // The entry keeps needsRows for updateDependentButtons. The lambda captures className by
    // value, so the button keeps opening the list it was made for.
    m_dependent.append({className, action, needsRows});
    connect(action, &QAction::triggered, this, [this, className] { openDependentList(className); });
}

void TdVozidlaForm::updateDependentButtons()
{
    // rows is false when the data set is closed or empty. Example: on an empty list, a registered
    // class with needsRows false stays enabled, and one with needsRows true is disabled. A class
    // that is not registered is disabled in both cases.
    const bool rows = IBData()->isOpen() && !IBData()->isEmpty();
    for (const DependentList& list : std::as_const(m_dependent))
        list.action->setEnabled(FormRegistry::has(list.className) && (rows || !list.needsRows));
}

// Linear search in the order the lists were added; it returns the first action whose class name
// matches.
QAction* TdVozidlaForm::dependentListAction(const QString& className) const
{
    for (const DependentList& list : m_dependent) {
        if (list.className == className)
            return list.action;
    }
    return nullptr;
}

QVariant TdVozidlaForm::currentVehicleId() const
{
    // A negative row, a row past the record count, or a closed data set all give a null key.
    // openDependentList treats a null key as no vehicle focused.
    const int row = gridCurrentRow(Grid());
    if (row < 0 || !IBData()->isOpen() || row >= IBData()->recordCount())
        return {};
    return IBData()->valueAt(row, IBData()->fieldIndex(QStringLiteral("ID")));
}

TSabCiselnik* TdVozidlaForm::openDependentList(const QString& className)
{
    const QVariant id = currentVehicleId();
    if (id.isNull() || !FormRegistry::has(className))
        return nullptr;
    // The row is read again to get the vehicle's text; currentVehicleId has already checked that
    // it is in range.
    const int row = gridCurrentRow(Grid());
    const QString vehicle = IBData()->valueAt(row, IBData()->fieldIndex(QStringLiteral("VOZIDLO"))).toString();
    // If the registry opens a form that is not a TSabCiselnik, the cast gives null and the method
    // returns null, just as it does for an unregistered class.
    auto* list = qobject_cast<TSabCiselnik*>(FormRegistry::open(className));
    if (!list)
        return nullptr;
    // The list opened its rows when it was shown; a changed select closes them, so they are read
    // again with the vehicle's condition (a list still waiting for its filter reads them then).
    const bool opened = list->IBData()->isOpen();
    addListCondition(list, vehicleCondition(id));
    list->setWindowTitle(dependentTitle(list->windowTitle(), vehicle));
    if (opened)
        list->OpenData();
    return list;
}

} // namespace kvoro
