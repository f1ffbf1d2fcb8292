/*
 * Logbook editor: a grid over KNIHA_JIZD_S, filtered by the vehicle in the combo and by the
 * applied period in m_appliedFrom and m_appliedTo, with a panel above the grid for choosing both.
 * Typing a date only marks the apply button; applyPeriod copies the dates and reload puts vehicle
 * and period into the dataset parameters and refreshes. Each typed cell comes through fieldChanged
 * to cellTyped, whose logbookCellRule values setRuleValues writes. The m_applying counter keeps
 * such written values from counting as typed. Before a row is posted, checkRow runs
 * logbookRowRefusal and throws when the row is refused.
 */
#include "trips/TdKnihaJizdForm.h"

#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/db/FbError.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/GridHost.h"
#include "framework/grid/DataGrid.h"
#include "framework/routines/ValueEdits.h"
#include "framework/settings/IniFile.h"
#include "trips/LogbookRules.h"
#include "trips/TripArithmetic.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTreeView>
#include <QVBoxLayout>

namespace kvoro {

using namespace logbook;

namespace {

// Section of the per-user settings file that holds the last vehicle; kVozidlo and kRidic are also
// the field and parameter names.
const QString kSection = QStringLiteral("KNIHA_JIZD");
const QString kVozidlo = QStringLiteral("ID_VOZIDLA");
const QString kRidic = QStringLiteral("ID_RIDICI");

} // namespace

TdKnihaJizdForm::TdKnihaJizdForm(QWidget* parent) : TSabEditCiselnik(parent)
{
    setObjectName(QStringLiteral("TdKnihaJizdForm"));
    setWindowTitle(QStringLiteral("Kniha jízd"));
    setSelect(QStringLiteral("Select * from KNIHA_JIZD_S(:ID_VOZIDLA, :OBDOBI_OD, :OBDOBI_DO)"));
    // field is a reference, so every string a row names must outlive the table; route, purpose and
    // the k* constants do.
    struct Col
    {
        const QString& field;
        const char* caption;
        int width;
        const char* band;
        const char* format;
    };
    const QString route = QStringLiteral("TRASA");
    const QString purpose = QStringLiteral("DUVOD");
    const Col columns[] = {
        {kRidic, "Příjmení, jméno", 120, "Řidič", ""},
        {route, "Trasa", 150, "...", ""},
        {purpose, "Účel cesty", 130, "...", ""},
        {kDatumOdjezdu, "Datum", 80, "Odjezd", ""},
        {kCasOdjezdu, "Čas", 50, "Odjezd", ""},
        {kDatumPrijezdu, "Datum", 80, "Příjezd", ""},
        {kCasPrijezdu, "Čas", 50, "Příjezd", ""},
        {kPred, "Před jízdou", 80, "Stav tachometru", "# ### ### ##0"},
        {kPo, "Po jízdě", 80, "Stav tachometru", "# ### ### ##0"},
        {kRozdil, "Rozdíl", 60, "Stav tachometru", "# ### ### ##0"},
        {kSluzebne, "Služebně", 60, "Ujeté km", "# ### ### ##0"},
        {kSoukrome, "Soukromě", 60, "Ujeté km", "# ### ### ##0"},
        {kLitru, "Litrů", 60, "Čerpání", "# ### ##0.##"},
        {kCena, "Cena /1l", 60, "Čerpání", "# ### ##0.00"},
        {kCelkem, "Cena celkem", 80, "Čerpání", "# ### ##0.00"},
    };
    // Each column is added before changeGridColumn looks it up by its field name. An empty format
    // in the table becomes an empty QString.
    for (const Col& c : columns) {
        addColumn(c.field, QString::fromUtf8(c.caption), c.width);
        changeGridColumn(Grid(), c.field, [&c](DataGrid::Column& column) {
            column.band = QString::fromUtf8(c.band);
            column.format = QString::fromLatin1(c.format);
        });
    }
    // Rows are ordered by departure date, and the time orders journeys within one day.
    dataGrid(Grid())->setSortKeys({{kDatumOdjezdu, false}, {kCasOdjezdu, false}});
    Tabulka = QStringLiteral("KNIHA_JIZD");
    ZpravaAktualizace = KNIHA_JIZD_CHANGE;
    GeneratorID = QStringLiteral("GEN_KNIHA_JIZD_ID");
    MaFiltr = false;

    // Above the grid: the vehicle and the period shown.
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelVyber"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 2, 4, 2);
    // The label becomes the control's buddy, so its & shortcut focuses the control. The accessible
    // name drops only a trailing colon, so "&Vozidlo:" becomes "&Vozidlo".
    auto labelled = [panel, row](const QString& caption, QWidget* control) {
        auto* label = new QLabel(caption, panel);
        label->setBuddy(control);
        control->setAccessibleName(caption.chopped(caption.endsWith(QLatin1Char(':')) ? 1 : 0));
        row->addWidget(label);
        row->addWidget(control);
    };
    m_vehicleBox = new QComboBox(panel);
    m_vehicleBox->setObjectName(QStringLiteral("cbVozidlo"));
    m_vehicleBox->setMinimumWidth(260);
    labelled(QStringLiteral("&Vozidlo:"), m_vehicleBox);
    m_from = new DateEdit(panel);
    m_from->setObjectName(QStringLiteral("edObdobiOd"));
    labelled(QStringLiteral("Období &od:"), m_from);
    m_to = new DateEdit(panel);
    m_to->setObjectName(QStringLiteral("edObdobiDo"));
    labelled(QStringLiteral("d&o:"), m_to);
    m_applyPeriod = new QPushButton(QStringLiteral("Vybrat období"), panel);
    m_applyPeriod->setObjectName(QStringLiteral("BtnVybratObdobi"));
    m_applyPeriod->setAccessibleName(QStringLiteral("Vybrat období"));
    row->addWidget(m_applyPeriod);
    m_recompute = new QPushButton(QStringLiteral("Přepočítat stavy tachometru"), panel);
    m_recompute->setObjectName(QStringLiteral("BtnPrepocitatTachometr"));
    m_recompute->setAccessibleName(QStringLiteral("Přepočítat stavy tachometru"));
    row->addWidget(m_recompute);
    row->addStretch();
    // The panel goes at position 1 only when the form's layout is a QVBoxLayout; otherwise it is
    // placed in no layout.
    if (auto* layout = qobject_cast<QVBoxLayout*>(this->layout()))
        layout->insertWidget(1, panel);

    // The default period runs from the 1st of the current month to today, so on the 17th it covers
    // the 1st to the 17th.
    const QDate today = QDate::currentDate();
    m_appliedFrom = QDate(today.year(), today.month(), 1);
    m_appliedTo = today;
    m_from->setDate(m_appliedFrom);
    m_to->setDate(m_appliedTo);
    m_applyPeriod->setEnabled(false);
    // Changing a date only marks the button; the rows shown change only through applyPeriod.
    connect(m_from, &DateEdit::dateChanged, this, [this] { periodTyped(); });
    connect(m_to, &DateEdit::dateChanged, this, [this] { periodTyped(); });
    connect(m_applyPeriod, &QPushButton::clicked, this, [this] { applyPeriod(); });
    connect(m_recompute, &QPushButton::clicked, this, [this] { recomputeOdometer(); });

    m_vehicles = new TMyIBDataSet(IBData()->database(), this);
    m_vehicles->setObjectName(QStringLiteral("IBDataVozidla"));
    // Only motor vehicles (type M or none) that are not flagged deleted, with column 0 the key and
    // column 1 the caption.
    m_vehicles->setSelectSql(QStringLiteral("select id, cislo_vozidla || ', ' || vozidlo as vozidlo from dop_sel_vozidla where "
                                            "((motor_prip='M') or (motor_prip is null)) and (flagdel='F') order by cislo_vozidla"));
    // activated fires only on a user's choice, so setCurrentIndex in loadVehicles never triggers a
    // reload.
    connect(m_vehicleBox, &QComboBox::activated, this, [this] { reload(); });

    // The vehicle parameter stays null until FirstShow knows the combo's choice.
    IBData()->setParam(kVozidlo, QVariant());
    IBData()->setParam(QStringLiteral("OBDOBI_OD"), m_appliedFrom);
    IBData()->setParam(QStringLiteral("OBDOBI_DO"), m_appliedTo);
    IBData()->setPostCheck([this] { checkRow(); });
    // Rules run only for values typed while editing. Whatever is written with m_applying above
    // zero is skipped.
    connect(IBData(), &TMyIBDataSet::fieldChanged, this, [this](int, int field) {
        if (m_applying == 0 && IBData()->isEditing())
            cellTyped(IBData()->field(field).name);
    });
    resize(1100, 560);
}

QVariant TdKnihaJizdForm::vehicle() const
{
    return m_vehicleBox->currentIndex() < 0 ? QVariant() : m_vehicleBox->currentData();
}

void TdKnihaJizdForm::loadVehicles()
{
    // The current choice is kept only when the combo was already filled; on the first load it
    // falls back to the settings file.
    const QVariant keep = m_vehicleBox->count() > 0 ? vehicle() : QVariant();
    m_vehicleBox->clear();
    try {
        // The list follows the host's database when that has changed, for instance after
        // reconnecting.
        if (FormHost* host = FormHost::instance(); host && m_vehicles->database() != host->database())
            m_vehicles->setDatabase(host->database());
        m_vehicles->close();
        if (m_vehicles->transaction()->isActive())
            m_vehicles->transaction()->commit();
        // Without a connection the function returns here: the combo stays empty and the selection
        // code below is skipped.
        if (!m_vehicles->database() || !m_vehicles->database()->isConnected())
            return;
        m_vehicles->open();
        m_vehicles->fetchAll();
        for (int row = 0; row < m_vehicles->recordCount(); ++row)
            m_vehicleBox->addItem(m_vehicles->valueAt(row, 1).toString(), m_vehicles->valueAt(row, 0));
        m_vehicles->close();
        m_vehicles->transaction()->commit();
    } catch (const std::exception& e) {
        // After an error the combo keeps the rows added so far, and the selection below still
        // runs.
        Chyba(QStringLiteral("Nelze otevřít seznam vozidel"), e);
    }
    // The vehicle shown before, else the one of the last run, else the first of the list.
    QVariant wanted = keep;
    if (wanted.isNull()) {
        const QString file = userSettingsFile(QStringLiteral("TdKnihaJizdForm"));
        if (!file.isEmpty())
            wanted = IniFile(file).readInt(kSection, QStringLiteral("VOZIDLO"), -1);
    }
    const int index = wanted.isNull() ? -1 : m_vehicleBox->findData(wanted.toLongLong());
    // An empty combo gets index -1, so vehicle() returns null.
    m_vehicleBox->setCurrentIndex(index >= 0 ? index : (m_vehicleBox->count() > 0 ? 0 : -1));
}

void TdKnihaJizdForm::loadDrivers()
{
    QList<QPair<QVariant, QString>> drivers;
    FbDatabase* database = IBData()->database();
    if (database && database->isConnected()) {
        try {
            // Retired drivers keep their names on the journeys they drove.
            for (const QVariantList& driver :
                 database->selectRows(QStringLiteral("Select ID, PRIJMENI_JMENO from DOP_SEL_RIDICI where (FLAGDEL <> 'T') or (ID in "
                                                     "(select ID_RIDICI from KNIHA_JIZD)) order by PRIJMENI_JMENO")))
                drivers.append({driver.value(0), driver.value(1).toString()});
        } catch (const std::exception& e) {
            Chyba(QStringLiteral("Nelze otevřít seznam řidičů."), e);
        }
    }
    // The lookup is replaced even when reading failed or there is no connection, leaving it empty
    // or partial.
    changeGridColumn(Grid(), kRidic, [&drivers](DataGrid::Column& column) { column.lookup = drivers; });
}

bool TdKnihaJizdForm::FirstShow()
{
    // Vehicles load before the parameter is set so vehicle() has a value. Then the base FirstShow
    // reads the rows and showLoaded names the vehicle.
    loadVehicles();
    loadDrivers();
    IBData()->setParam(kVozidlo, vehicle());
    IBData()->setParam(QStringLiteral("OBDOBI_OD"), m_appliedFrom);
    IBData()->setParam(QStringLiteral("OBDOBI_DO"), m_appliedTo);
    const bool shown = TSabEditCiselnik::FirstShow(); // reads the rows
    showLoaded();
    return shown;
}

void TdKnihaJizdForm::showLoaded()
{
    const int index = m_vehicleBox->currentIndex();
    setWindowTitle(index < 0 ? QStringLiteral("Kniha jízd") : QStringLiteral("Kniha jízd - ") + m_vehicleBox->itemText(index));
    setAccessibleName(windowTitle());
    focusGrid(Grid());
    // This clears the bold mark set by periodTyped.
    m_applyPeriod->setEnabled(false);
    QFont font = m_applyPeriod->font();
    font.setBold(false);
    m_applyPeriod->setFont(font);
}

void TdKnihaJizdForm::reload()
{
    // A journey still being typed belongs to the vehicle and period it was begun in.
    const QVariant shownVehicle = IBData()->param(kVozidlo);
    if (IBData()->isEditing()) {
        closeGridEditor(Grid());
        const int answer = PotvrzeniNaUlozeni();
        // On cancel or a failed save the combo goes back to the shown vehicle and nothing is
        // reloaded. If that vehicle is no longer listed, findData gives -1 and the combo shows
        // nothing.
        if (answer == BtnCancel || (answer == BtnYes && !UlozitZaznam())) {
            const int back = m_vehicleBox->findData(shownVehicle);
            m_vehicleBox->setCurrentIndex(back);
            return;
        }
        // A refusal discards the edits; a successful save falls through to the reload as well.
        if (answer == BtnNo)
            ZrusitZmeny();
    }
    BusyCursor busy;
    IBData()->setParam(kVozidlo, vehicle());
    IBData()->setParam(QStringLiteral("OBDOBI_OD"), m_appliedFrom);
    IBData()->setParam(QStringLiteral("OBDOBI_DO"), m_appliedTo);
    RefreshExecute();
    showLoaded();
}

void TdKnihaJizdForm::periodTyped()
{
    m_applyPeriod->setEnabled(true);
    QFont font = m_applyPeriod->font();
    font.setBold(true);
    m_applyPeriod->setFont(font);
}

void TdKnihaJizdForm::applyPeriod()
{
    if (!m_from->take() || !m_to->take())
        return;
    // Only a valid pair in reverse order is refused; an invalid date passes this check.
    if (m_from->date().isValid() && m_to->date().isValid() && m_to->date() < m_from->date()) {
        DialogService::instance().warning(QStringLiteral("Datum do nesmí být před datem od."));
        m_to->setFocus();
        return;
    }
    m_appliedFrom = m_from->date();
    m_appliedTo = m_to->date();
    reload();
}

void TdKnihaJizdForm::InsertExecute()
{
    // Without a vehicle no row is inserted, since fillNewRow would have no vehicle key to write.
    if (vehicle().isNull()) {
        DialogService::instance().warning(QStringLiteral("Není vybráno žádné vozidlo"));
        return;
    }
    TSabEditCiselnik::InsertExecute();
}

void TdKnihaJizdForm::fillNewRow()
{
    TMyIBDataSet* data = IBData();
    {
        // What a rule writes is no typed cell.
        QScopedValueRollback applying(m_applying, m_applying + 1);
        data->setValue(kVozidlo, vehicle());
        // The latest journey of the vehicle among those shown, whatever the grid is sorted by: the
        // new one goes on from where it arrived.
        int latest = -1;
        qint64 latestArrival = 0;
        const int arrivalDate = data->fieldIndex(kDatumPrijezdu);
        const int arrivalTime = data->fieldIndex(kCasPrijezdu);
        for (int row = 0; row < data->recordCount(); ++row) {
            if (row == data->recNo())
                continue; // the new row itself
            const QDate date = data->valueAt(row, arrivalDate).toDate();
            if (!date.isValid())
                continue;
            const qint64 arrival = wallClockMsecs(date, data->valueAt(row, arrivalTime).toTime());
            // With >= a tie goes to the later row, so two journeys arriving at the same moment
            // pick the one further down.
            if (latest < 0 || arrival >= latestArrival) {
                latest = row;
                latestArrival = arrival;
            }
        }
        if (latest >= 0) {
            auto valueOf = [data, latest](const QString& field) { return data->valueAt(latest, data->fieldIndex(field)); };
            data->setValue(kRidic, valueOf(kRidic));
            // The new journey starts and, for now, ends where the latest one arrived, with the
            // same driver.
            data->setValue(kDatumOdjezdu, valueOf(kDatumPrijezdu));
            data->setValue(kCasOdjezdu, valueOf(kCasPrijezdu));
            data->setValue(kDatumPrijezdu, valueOf(kDatumPrijezdu));
            data->setValue(kCasPrijezdu, valueOf(kCasPrijezdu));
        }
        // Litres, price, total and payment become decimal zero at kTripScale; the two kilometre
        // fields become plain integer 0.
        const QVariant zero = QVariant::fromValue(Decimal(0, kTripScale));
        data->setValue(kSluzebne, 0);
        data->setValue(kSoukrome, 0);
        for (const QString& field : {kLitru, kCena, kCelkem, QStringLiteral("UHRADA_ZA_CESTU")})
            data->setValue(field, zero);
    }
    // This runs outside the block, so the odometer is read for the inherited departure and the
    // kilometre rules follow as if typed.
    departureSet();
}

void TdKnihaJizdForm::cellTyped(const QString& field)
{
    // Departure fields go to departureSet instead of the cell rule.
    if (field == kDatumOdjezdu || field == kCasOdjezdu) {
        departureSet();
        return;
    }
    QVariantMap row;
    for (const QString& name : {kPred, kPo, kRozdil, kSluzebne, kSoukrome, kLitru, kCena, kCelkem})
        row.insert(name, IBData()->value(name));
    // The rule sees the row's eight numeric values and returns only the fields to write.
    setRuleValues(logbookCellRule(field, row));
}

void TdKnihaJizdForm::departureSet()
{
    TMyIBDataSet* data = IBData();
    const QDate departure = data->value(kDatumOdjezdu).toDate();
    const QDate arrival = data->value(kDatumPrijezdu).toDate();
    QVariantMap values;
    // The arrival date is pulled up to the departure when it is empty or earlier. A departure on
    // the 5th with an arrival on the 3rd makes the arrival the 5th.
    if (departure.isValid() && (!arrival.isValid() || arrival < departure))
        values.insert(kDatumPrijezdu, departure);
    const QTime time = data->value(kCasOdjezdu).toTime();
    if (departure.isValid() && time.isValid() && !vehicle().isNull() && data->database()) {
        // The vehicle's odometer at the departure, as every other reading is taken, but without
        // this journey: a stored one moved later would otherwise start from its own arrival.
        qint64 odometer = 0;
        try {
            // The row's own ID is passed so the procedure can leave this journey out of the
            // reading.
            odometer = data->database()
                           ->selectValue(QStringLiteral("select STAV_TACHOMETRU from KNIHA_JIZD_TACHOMETR(:V, :T, :ID)"),
                                         {{QStringLiteral("V"), vehicle()},
                                          {QStringLiteral("T"), QDateTime(departure, time)},
                                          {QStringLiteral("ID"), data->value(QStringLiteral("ID"))}})
                           .toLongLong();
        } catch (const std::exception& e) {
            // On failure the reading stays 0, and 0 is still written as the odometer before the
            // journey.
            Chyba(QStringLiteral("Nelze zjistit stav tachometru."), e);
        }
        // The integer reading is given kTripScale so it compares with the other odometer values.
        values.insert(kPred, QVariant::fromValue(Decimal(odometer, 0).rescaled(kTripScale)));
    }
    setRuleValues(values);
    // The odometer before, once read, keeps the difference and the kilometres in step as if typed.
    if (values.contains(kPred))
        cellTyped(kPred);
}

void TdKnihaJizdForm::setRuleValues(const QVariantMap& values)
{
    // Nested calls only raise the counter further; each restores its own value on return.
    QScopedValueRollback applying(m_applying, m_applying + 1);
    for (auto it = values.begin(); it != values.end(); ++it)
        IBData()->setValue(it.key(), it.value());
}

void TdKnihaJizdForm::checkRow()
{
    QVariantMap row;
    for (const QString& name : {kDatumOdjezdu, kCasOdjezdu, kDatumPrijezdu, kCasPrijezdu, kPred, kPo, kRozdil, kSluzebne, kSoukrome})
        row.insert(name, IBData()->value(name));
    const std::optional<LogbookRefusal> refusal = logbookRowRefusal(row);
    if (!refusal)
        return;
    // The grid shows the sentence; then the keyboard goes to the value it names.
    const QString field = refusal->field;
    // The call is queued so the column gets focus after the grid has handled the thrown refusal
    // and shown its message.
    QMetaObject::invokeMethod(
        this, [this, field] { focusColumn(field); }, Qt::QueuedConnection);
    // Throwing here stops the post, and the row stays in editing.
    throw FbError(FbError::Kind::Refused, refusal->message);
}

void TdKnihaJizdForm::focusColumn(const QString& field)
{
    DataGrid* grid = dataGrid(Grid());
    const int row = IBData()->recNo();
    const QList<DataGrid::Column> columns = grid->columns();
    for (int c = 0; c < columns.size() && row >= 0; ++c) {
        if (columns.at(c).field != field)
            continue;
        QAbstractItemView* view = grid->view();
        // The dataset row goes through viewRow first, because the view may show rows in a
        // different order.
        const QModelIndex index = view->model()->index(grid->viewRow(row), c);
        if (index.isValid())
            view->setCurrentIndex(index);
    }
    // The grid gets focus even when no column matched or there is no current row.
    focusGrid(Grid());
}

void TdKnihaJizdForm::recomputeOdometer()
{
    if (vehicle().isNull())
        return;
    // An unsaved row must be stored first; if saving fails, nothing is recomputed.
    if (IBData()->isEditing() && !UlozitZaznam())
        return;
    FbDatabase* database = IBData()->database();
    if (!database || !database->isConnected())
        return;
    {
        BusyCursor busy;
        // The procedure runs in its own transaction, committed only when execute succeeds.
        FbTransaction transaction(database);
        try {
            transaction.start();
            FbStatement statement(database, &transaction);
            statement.prepare(QStringLiteral("execute procedure KNIHA_JIZD_PREPOCITAT_TACHOMETR(:ID_VOZIDLA, :OBDOBI_OD, :OBDOBI_DO)"));
            statement.setParameter(kVozidlo, vehicle());
            statement.setParameter(QStringLiteral("OBDOBI_OD"), m_appliedFrom);
            statement.setParameter(QStringLiteral("OBDOBI_DO"), m_appliedTo);
            statement.execute();
            transaction.commit();
        } catch (const std::exception& e) {
            // A failing rollback is swallowed so the message reports the original error.
            try {
                if (transaction.isActive())
                    transaction.rollback();
            } catch (const std::exception&) {
            }
            Chyba(QStringLiteral("Chyba při přepočítávání stavů tachometru."), e);
            return;
        }
    }
    // Rows are refreshed only after a successful commit, so they show the recomputed odometer
    // readings.
    RefreshExecute();
}

void TdKnihaJizdForm::handleMessage(int message, qint64 wParam, qint64 lParam)
{
    TSabEditCiselnik::handleMessage(message, wParam, lParam);
    if (message == DOP_VOZIDLA_CHANGE || message == DATABASE_CONNECT) {
        loadVehicles();
        // A vehicle retired meanwhile leaves the list: its journeys go with it.
        if (isVisible() && IBData()->isOpen() && vehicle() != IBData()->param(kVozidlo))
            reload();
    }
    if (message == DOP_RIDICI_CHANGE || message == DATABASE_CONNECT)
        loadDrivers();
}

void TdKnihaJizdForm::closeEvent(QCloseEvent* event)
{
    TSabEditCiselnik::closeEvent(event);
    // The vehicle is stored only when the close was accepted and a vehicle is chosen; loadVehicles
    // reads it back on the next start.
    if (!event->isAccepted() || vehicle().isNull())
        return;
    const QString file = userSettingsFile(QStringLiteral("TdKnihaJizdForm"));
    if (!file.isEmpty())
        IniFile(file).writeInt(kSection, QStringLiteral("VOZIDLO"), vehicle().toInt());
}

} // namespace kvoro
