/*
 * Creates empty trip sheets ("stazky") for chosen vehicles on chosen weekdays of a date range.
 * FirstShow loads motor vehicles, trailers and drivers into a grid with one row per vehicle, whose
 * trailer, driver and co-driver are combo boxes preset to the vehicle's stored ones, and selects
 * every row. generovat checks the period and weekdays, then writes one sheet per vehicle and day
 * through an EmptySheetWriter, processing events between sheets so "Přerušit" or closing the
 * window can set m_cancelled. Rows whose sheets all went through are deselected, so a second run
 * covers only the rest.
 */
#include "trips/TdGenerovaniStazekForm.h"

#include "framework/core/DialogService.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/forms/FormHost.h"
#include "framework/routines/ValueEdits.h"
#include "trips/WindowParts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kvoro {

namespace {

// Grid column indexes, in the order of the header labels.
enum Column { ColPlate, ColTrailer, ColDriver, ColMate };

// Del in a choice empties it: the vehicle goes without a trailer or co-driver this time.
class ClearableChoice : public QComboBox
{
public:
    using QComboBox::QComboBox;

protected:
    // Index 0 is the empty item makeChoice always puts first, so after Del the box's currentData
    // is null.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Delete) {
            setCurrentIndex(0);
            return;
        }
        QComboBox::keyPressEvent(event);
    }
};

} // namespace

TdGenerovaniStazekForm::TdGenerovaniStazekForm(QWidget* parent) : TSabForm(parent)
{
    setObjectName(QStringLiteral("TdGenerovaniStazekForm"));
    setWindowTitle(QStringLiteral("Vytvoření prázdných stazek pro vybraná vozidla a období"));
    setAccessibleName(windowTitle());
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* period = new QGroupBox(QStringLiteral("období"), this);
    auto* periodLayout = new QGridLayout(period);
    const QDate today = QDate::currentDate();
    auto makeDate = [period, periodLayout](const QString& caption, const QString& name, const QDate& value, int row) {
        auto* label = new QLabel(caption, period);
        auto* edit = new DateEdit(period);
        edit->setObjectName(name);
        edit->setDate(value);
        edit->setAccessibleName(QStringLiteral("Období ") + caption);
        label->setBuddy(edit);
        periodLayout->addWidget(label, row, 0);
        periodLayout->addWidget(edit, row, 1);
        return edit;
    };
    // Defaults run from tomorrow to seven days from today, e.g. on a Monday from Tuesday to the
    // next Monday.
    m_od = makeDate(QStringLiteral("od:"), QStringLiteral("EditOd"), today.addDays(1), 0);
    m_do = makeDate(QStringLiteral("do:"), QStringLiteral("EditDo"), today.addDays(7), 1);
    top->addWidget(period);
    auto* days = new QGroupBox(QStringLiteral("dny"), this);
    auto* daysLayout = new QGridLayout(days);
    const char* const names[] = {"pondělí", "úterý", "středa", "čtvrtek", "pátek", "sobota", "neděle"};
    for (int i = 0; i < 7; ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(names[i]), days);
        box->setObjectName(QStringLiteral("chkDen%1").arg(i + 1));
        box->setAccessibleName(box->text());
        // A chosen day stands out in bold.
        connect(box, &QCheckBox::toggled, box, [box](bool on) {
            QFont font = box->font();
            font.setBold(on);
            box->setFont(font);
        });
        // Monday to Friday (indexes 0 to 4) start checked.
        box->setChecked(i < 5);
        // Four rows per column: Monday to Thursday fill the first column, Friday to Sunday the
        // second.
        daysLayout->addWidget(box, i % 4, i / 4);
        // Index 0 is Monday; generovat copies these boxes index by index into
        // TripBatches::Weekdays.
        m_days[size_t(i)] = box;
    }
    top->addWidget(days, 1);
    layout->addLayout(top);

    auto* gridLabel = new QLabel(QStringLiteral("Výběr vozidel"), this);
    layout->addWidget(gridLabel);
    m_grid = new QTableWidget(0, 4, this);
    m_grid->setObjectName(QStringLiteral("GridVozidla"));
    m_grid->setAccessibleName(QStringLiteral("Výběr vozidel"));
    gridLabel->setBuddy(m_grid);
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("SPZ"), QStringLiteral("SPZ přípojné"), QStringLiteral("Řidič"), QStringLiteral("Závozník")});
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A click toggles a row without Ctrl; the selected rows are the vehicles to generate for.
    m_grid->setSelectionMode(QAbstractItemView::MultiSelection);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();
    layout->addWidget(m_grid, 1);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("LabelPrubeh"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("Prubeh"));
    m_progress->setAccessibleName(QStringLiteral("Průběh generování"));
    m_progress->setValue(0);
    layout->addWidget(m_status);
    layout->addWidget(m_progress);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_generate = new QPushButton(QStringLiteral("Generovat stazky"), this);
    m_generate->setObjectName(QStringLiteral("BtnGenerovat"));
    m_generate->setAccessibleName(m_generate->text());
    m_cancel = new QPushButton(QStringLiteral("Přerušit"), this);
    m_cancel->setObjectName(QStringLiteral("BtnPrerusit"));
    m_cancel->setAccessibleName(m_cancel->text());
    m_cancel->setEnabled(false);
    m_close = new QPushButton(QStringLiteral("Zavřít"), this);
    m_close->setObjectName(QStringLiteral("BtnZavrit"));
    m_close->setAccessibleName(m_close->text());
    buttons->addWidget(m_generate);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    // generovat returns the number of sheets made; the button ignores it.
    connect(m_generate, &QPushButton::clicked, this, [this] { generovat(); });
    connect(m_cancel, &QPushButton::clicked, this, &TdGenerovaniStazekForm::prerusit);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    resize(640, 520);
}

// The first item is empty with null data; a null current, or one not among the choices, leaves
// that empty item chosen.
QComboBox* TdGenerovaniStazekForm::makeChoice(const QList<std::pair<QVariant, QString>>& choices, const QVariant& current,
                                              const QString& name)
{
    auto* box = new ClearableChoice(m_grid);
    box->setAccessibleName(name);
    box->addItem(QString(), QVariant());
    for (const auto& [key, text] : choices)
        box->addItem(text, key);
    const int index = current.isNull() ? 0 : box->findData(current);
    box->setCurrentIndex(index < 0 ? 0 : index);
    return box;
}

// Returns false after reporting the error when the database is not connected or a query fails.
bool TdGenerovaniStazekForm::FirstShow()
{
    FbDatabase* db = hostDatabase();
    if (!requireConnectedDatabase(db))
        return false;
    // Only motor vehicles in use are generated for; trailers are what they pull.
    QList<QVariantList> vehicles;
    QList<std::pair<QVariant, QString>> trailers;
    try {
        // A vehicle whose kind is missing counts as a motor vehicle here ('M') and as a trailer in
        // the next query ('P'), so it shows in both.
        vehicles = db->selectRows(
            QStringLiteral("Select V.ID as ID_VOZIDLA, V.ID_VOZIDLA_PRIP, V.SPZ, V.ID_RIDIC, V.ID_RIDIC_ZAVOZNIK from DOP_VOZIDLA V "
                           "left join DOP_DRUHY_VOZIDEL D on D.ID = V.ID_DRUH_VOZIDLA "
                           "where V.FLAGDEL <> 'T' and coalesce(D.ZARAZENI, 'M') = 'M' order by V.SPZ"));
        for (const QVariantList& row : db->selectRows(
                 QStringLiteral("Select V.ID, V.SPZ from DOP_VOZIDLA V left join DOP_DRUHY_VOZIDEL D on D.ID = V.ID_DRUH_VOZIDLA "
                                "where V.FLAGDEL <> 'T' and coalesce(D.ZARAZENI, 'P') = 'P' order by V.SPZ")))
            trailers.append({row.value(0), row.value(1).toString().trimmed()});
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze načíst seznam vozidel"), e);
        return false;
    }
    QList<std::pair<QVariant, QString>> drivers;
    try {
        for (const QVariantList& row : db->selectRows(
                 QStringLiteral("Select ID, trim(PRIJMENI) || ' ' || trim(JMENO) as RIDIC from DOP_RIDICI order by PRIJMENI, JMENO")))
            drivers.append({row.value(0), row.value(1).toString()});
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze načíst seznam řidičů"), e);
        return false;
    }
    // Each plate item keeps the vehicle ID under Qt::UserRole for crewOf and cannot be edited.
    m_grid->setRowCount(int(vehicles.size()));
    for (int row = 0; row < vehicles.size(); ++row) {
        const QVariantList& v = vehicles[row];
        auto* plate = new QTableWidgetItem(v.value(2).toString().trimmed());
        plate->setData(Qt::UserRole, v.value(0));
        plate->setFlags(plate->flags() & ~Qt::ItemIsEditable);
        m_grid->setItem(row, ColPlate, plate);
        for (int c : {ColTrailer, ColDriver, ColMate})
            m_grid->setItem(row, c, new QTableWidgetItem);
        m_grid->setCellWidget(row, ColTrailer, makeChoice(trailers, v.value(1), QStringLiteral("SPZ přípojné")));
        m_grid->setCellWidget(row, ColDriver, makeChoice(drivers, v.value(3), QStringLiteral("Řidič")));
        m_grid->setCellWidget(row, ColMate, makeChoice(drivers, v.value(4), QStringLiteral("Závozník")));
    }
    m_grid->resizeColumnsToContents();
    // Every vehicle starts selected; NoUpdate moves the current cell to the first row without
    // changing that selection.
    m_grid->selectAll();
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentCell(0, ColPlate, QItemSelectionModel::NoUpdate);
    return true;
}

// Reads the row as shown now: a combo box left on its empty item gives a null key.
TripBatches::VehicleCrew TdGenerovaniStazekForm::crewOf(int row) const
{
    TripBatches::VehicleCrew crew;
    crew.vehicle = m_grid->item(row, ColPlate)->data(Qt::UserRole).toLongLong();
    crew.plate = m_grid->item(row, ColPlate)->text();
    auto key = [this, row](int column) { return static_cast<QComboBox*>(m_grid->cellWidget(row, column))->currentData(); };
    crew.trailer = key(ColTrailer);
    crew.driver = key(ColDriver);
    crew.mate = key(ColMate);
    return crew;
}

// Returns the number of sheets written; 0 when a run is already going, the input is refused or no
// vehicle is selected.
int TdGenerovaniStazekForm::generovat()
{
    // Guards against a second run started from the event processing inside the loop below.
    if (m_running)
        return 0;
    if (!takeDates({m_od, m_do}))
        return 0;
    TripBatches::Weekdays days{};
    for (int i = 0; i < 7; ++i)
        days[size_t(i)] = m_days[size_t(i)]->isChecked();
    const QDate from = m_od->date();
    const QDate to = m_do->date();
    // checkGeneration returns an empty string when the input is acceptable. Focus goes to "od" for
    // an invalid start, to "do" for an invalid end or one before the start, otherwise to Monday's
    // box.
    if (const QString refused = TripBatches::checkGeneration(from, to, days); !refused.isEmpty()) {
        DialogService::instance().warning(refused);
        QWidget* focus = m_days[0];
        if (!from.isValid())
            focus = m_od;
        else if (!to.isValid() || to < from)
            focus = m_do;
        focus->setFocus();
        return 0;
    }
    QList<int> rows;
    for (const QModelIndex& index : m_grid->selectionModel()->selectedRows())
        rows.append(index.row());
    // selectedRows follows the order of selection; sorting makes vehicles go from the top of the
    // grid down.
    std::sort(rows.begin(), rows.end());
    if (rows.isEmpty()) {
        DialogService::instance().information(QStringLiteral("Nejsou vybrána žádná vozidla."));
        return 0;
    }
    FbDatabase* db = hostDatabase();
    if (!requireConnectedDatabase(db))
        return 0;
    const QList<QDate> dates = TripBatches::generationDays(from, to, days);
    m_running = true;
    m_cancelled = false;
    m_generate->setEnabled(false);
    m_cancel->setEnabled(true);
    // One step per vehicle and day, e.g. 3 vehicles over 5 days give 15; a skipped vehicle adds
    // all its days at once, while a cancel or an error leaves the bar short.
    m_progress->setRange(0, int(rows.size() * dates.size()));
    m_progress->setValue(0);
    int made = 0;
    {
        BusyCursor busy;
        TripBatches::EmptySheetWriter writer(*db);
        for (int row : std::as_const(rows)) {
            if (m_cancelled)
                break;
            const TripBatches::VehicleCrew crew = crewOf(row);
            // A vehicle with no driver is skipped with a warning and its row stays selected.
            if (crew.driver.isNull()) {
                DialogService::instance().warning(QStringLiteral("Vozidlo ") + crew.plate + QStringLiteral(" nemá zadaného řidiče"));
                m_progress->setValue(m_progress->value() + int(dates.size()));
                continue;
            }
            bool complete = true;
            for (const QDate& date : dates) {
                if (m_cancelled) {
                    complete = false;
                    break;
                }
                m_status->setText(crew.plate + QStringLiteral(", ") + date.toString(QStringLiteral("d.M.yyyy")));
                // Lets "Přerušit" and closing set m_cancelled; it is checked before each sheet, so
                // the current sheet always finishes.
                QCoreApplication::processEvents();
                try {
                    // Only a true return is counted as a sheet made.
                    if (writer.insert(crew, date))
                        ++made;
                } catch (const std::exception& e) {
                    // An error ends this vehicle's remaining days, but the loop goes on with the
                    // next vehicle.
                    Chyba(QStringLiteral("Chyba při vytváření stazky pro vozidlo ") + crew.plate + QStringLiteral(", datum ")
                              + date.toString(QStringLiteral("d.M.yyyy")),
                          e);
                    complete = false;
                    break;
                }
                m_progress->setValue(m_progress->value() + 1);
            }
            // Only a vehicle whose days all went through is deselected; a cancelled or failed one
            // stays selected for the next run.
            if (complete)
                m_grid->selectionModel()->select(m_grid->model()->index(row, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        }
    }
    m_running = false;
    m_generate->setEnabled(true);
    m_cancel->setEnabled(false);
    // The change message goes out only when at least one sheet was written.
    if (made > 0)
        RozeslatZpravu(DOP_STAZKY_CHANGE);
    m_status->setText(m_cancelled ? QStringLiteral("Přerušeno, vytvořeno stazek: %1").arg(made)
                                  : QStringLiteral("Vytvořeno stazek: %1").arg(made));
    DialogService::instance().information((m_cancelled ? QStringLiteral("Vytváření předloh stazek bylo přerušeno")
                                                       : QStringLiteral("Vytváření předloh stazek bylo dokončeno"))
                                          + QStringLiteral(". Vytvořeno stazek: %1.").arg(made));
    return made;
}

void TdGenerovaniStazekForm::closeEvent(QCloseEvent* event)
{
    // The window closes once the sheet being made is committed.
    if (m_running) {
        // Setting the flag ends generovat's loop at its next check; this close request itself is
        // refused.
        m_cancelled = true;
        event->ignore();
        return;
    }
    TSabForm::closeEvent(event);
}

} // namespace kvoro
