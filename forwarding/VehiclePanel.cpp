/*
 * Builds the vehicle panel widget: a read-only DataGrid over an in-memory TMyIBDataSet filled from
 * SPE_SEL_SPZ_DENIK, a label counting free and reserved rows, and a form describing the focused
 * plate. Clicks, Space, the context menu and the bulk items all change marks through setMark or
 * setAllMarks. These write with writeVehicleMarks first and patch the row copy through showMark
 * only after that succeeds, so the grid never shows a mark the database refused. The row copy is
 * shared state: markIs, updateCount and the cell painter all read it, and reread replaces it and
 * commits its read transaction. Focus changes restart a single-shot timer whose timeout fills the
 * information form.
 */
#include "forwarding/VehiclePanel.h"

#include "forwarding/CommittedStatement.h"
#include "forwarding/TsSPZEditForm.h"
#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/grid/DataGrid.h"
#include "framework/grid/GridModel.h"
#include "framework/routines/DataRoutines.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace kvoro {

namespace {

// Rozpis is stored as Ano or Ne, while the other two marks are stored as T or F. ticked accepts
// either spelling, so markIs works for all three marks.
QVariant markValue(VehicleMark mark, bool on)
{
    if (mark == VehicleMark::Rozpis)
        return on ? QStringLiteral("Ano") : QStringLiteral("Ne");
    return on ? QStringLiteral("T") : QStringLiteral("F");
}

// The value is trimmed first, so padded values still count; anything other than exactly T or Ano,
// including null, reads as unticked.
bool ticked(const QVariant& value)
{
    const QString text = value.toString().trimmed();
    return text == QLatin1String("T") || text == QLatin1String("Ano");
}

// A null date becomes an empty string, so a consignment without dates still shows the " - "
// separator; the d.M.yyyy format drops leading zeros on day and month.
QString dateText(const QVariant& value)
{
    return value.isNull() ? QString() : value.toDate().toString(QStringLiteral("d.M.yyyy"));
}

} // namespace

// Sorting by SPZ and then ID gives rows with the same plate text a fixed order; reread finds the
// previous focus by ID, not by position.
QString VehiclePanel::panelSelect()
{
    return QStringLiteral("select * from SPE_SEL_SPZ_DENIK order by SPZ, ID");
}

VehiclePanel::VehiclePanel(FbDatabase* database, QWidget* parent) : QWidget(parent), m_database(database)
{
    setObjectName(QStringLiteral("PanelSPZ"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_rows = new TMyIBDataSet(database, this);
    m_rows->setObjectName(QStringLiteral("IBDataSPZ"));
    m_rows->setSelectSql(panelSelect());
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("GridSPZ"));
    m_grid->setAccessibleName(QStringLiteral("Vozidla"));
    m_grid->setDataSet(m_rows);
    m_grid->setKeyField(QStringLiteral("ID"));
    m_grid->setFooterVisible(false);
    // Only the first three columns start visible; the others are declared hidden.
    const struct
    {
        const char* field;
        const char* caption;
        int width;
        bool visible;
    } columns[] = {{"VOLNE", "Volné", 40, true},
                   {"SPZ", "SPZ", 75, true},
                   {"ROZPIS", "Rozpis", 45, true},
                   {"SPZ_PRIPOJNE", "Přípojné", 75, false},
                   {"NAZEV_FIRMY", "Dopravce", 120, false},
                   {"RIDIC", "Řidič", 100, false},
                   {"ZADANE", "Rezerv.", 45, false},
                   {"ID", "ID", 40, false},
                   {"ID_SPZ_PRIPOJNE", "ID přípojného", 40, false}};
    for (const auto& c : columns) {
        DataGrid::Column declared;
        declared.field = QString::fromLatin1(c.field);
        declared.caption = QString::fromUtf8(c.caption);
        declared.width = c.width;
        declared.visible = c.visible;
        // Every column is read-only, so marks change only through toggleAt and the menu, never by
        // editing a cell.
        declared.readOnly = true;
        // The three mark columns are drawn as check boxes by the painter below, so their stored
        // text is never shown.
        const bool check = declared.field == QLatin1String("VOLNE") || declared.field == QLatin1String("ROZPIS")
                           || declared.field == QLatin1String("ZADANE");
        // Reserved vehicles stand out in light red unless selected; the marks are check boxes.
        declared.painter = [this, check](QPainter* painter, const QStyleOptionViewItem& option, const DataGrid::Cell& cell) {
            const bool selected = option.state & QStyle::State_Selected;
            // Selection wins over the reserved colour: a selected reserved row gets the highlight
            // brush instead.
            const bool reserved = !selected && markIs(cell.row, VehicleMark::Zadane);
            // Returning false leaves the cell to the grid's default drawing. That covers every
            // cell that is not a mark column and is not in an unselected reserved row.
            if (!reserved && !check)
                return false;
            if (reserved)
                painter->fillRect(option.rect, QColor(255, 174, 174));
            else if (selected)
                painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
            if (check) {
                QStyleOptionButton box;
                const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
                const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, option.widget);
                // Centres the indicator in the cell; for example, a 45-pixel-wide cell with a
                // 13-pixel indicator puts the box 16 pixels in from the left.
                box.rect = QRect(option.rect.x() + (option.rect.width() - indicator.width()) / 2,
                                 option.rect.y() + (option.rect.height() - indicator.height()) / 2, indicator.width(), indicator.height());
                box.state = QStyle::State_Enabled | (ticked(cell.value) ? QStyle::State_On : QStyle::State_Off);
                style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, option.widget);
            } else {
                // Text cells of reserved rows are drawn here because their background was already
                // filled; the 3-pixel insets keep the text off the cell edges.
                painter->setPen(option.palette.color(QPalette::Text));
                painter->drawText(option.rect.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, cell.text);
            }
            return true;
        };
        m_grid->addColumn(declared);
    }
    column->addWidget(m_grid, 1);

    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("LabelPocetSPZ"));
    m_count->setAccessibleName(QStringLiteral("Počet volných a rezervovaných vozidel"));
    column->addWidget(m_count);

    auto* info = new QWidget(this);
    info->setObjectName(QStringLiteral("PanelInfoSPZ"));
    auto* form = new QFormLayout(info);
    form->setContentsMargins(2, 2, 2, 2);
    const auto addInfo = [this, info, form](const char* name, const char* caption) {
        auto* value = new QLabel(info);
        value->setObjectName(QString::fromLatin1(name));
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setAccessibleName(QString::fromUtf8(caption));
        auto* label = new QLabel(QString::fromUtf8(caption) + u':', info);
        label->setBuddy(value);
        form->addRow(label, value);
        return value;
    };
    m_carrier = addInfo("LabelDopravce", "Dopravce");
    m_kind = addInfo("LabelDruhVozidla", "Druh vozidla");
    m_last = addInfo("LabelPosledniZasilka", "Poslední zásilka");
    column->addWidget(info);

    // The timer is restarted on every row change, so refreshInfo's database lookup runs once, 300
    // ms after focus stops moving.
    m_infoTimer = new QTimer(this);
    m_infoTimer->setSingleShot(true);
    m_infoTimer->setInterval(300);
    connect(m_infoTimer, &QTimer::timeout, this, &VehiclePanel::refreshInfo);
    connect(m_grid, &DataGrid::currentRowChanged, this, [this] { m_infoTimer->start(); });
    connect(m_grid, &DataGrid::activated, this, [this] { EditovatSPZ(); });
    // A single click on a mark cell flips that mark. The view row is mapped to a dataset row
    // through sourceRow, and the column must fall inside the model's column list.
    connect(m_grid->view(), &QTreeView::clicked, this, [this](const QModelIndex& index) {
        const auto& modelColumns = m_grid->model()->columns();
        if (index.column() >= 0 && index.column() < int(modelColumns.size()))
            toggleAt(m_grid->sourceRow(index.row()), modelColumns[size_t(index.column())].field);
    });
    // Lets eventFilter take Space before the view handles it.
    m_grid->view()->installEventFilter(this);
    buildPopup();
}

bool VehiclePanel::eventFilter(QObject* watched, QEvent* event)
{
    // Space flips the focused mark, as a click on its box does.
    if (watched == m_grid->view() && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        toggleAt(focusedRow(), m_grid->focusedField());
        // Space is consumed even on a non-mark column or with no row, so it never reaches the
        // view.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Puts the panel's items, then a separator, in front of whatever the grid's context menu already
// holds. When that menu is empty, value(0) is null and the inserts append.
void VehiclePanel::buildPopup()
{
    QMenu* menu = m_grid->contextMenu();
    QAction* first = menu->actions().value(0);
    auto* add = new QAction(QStringLiteral("Přidat SPZ"), this);
    add->setObjectName(QStringLiteral("ItemPridatSPZ"));
    connect(add, &QAction::triggered, this, &VehiclePanel::PridatSPZ);
    auto* remove = new QAction(QStringLiteral("Odebrat SPZ"), this);
    remove->setObjectName(QStringLiteral("ItemOdebratSPZ"));
    connect(remove, &QAction::triggered, this, &VehiclePanel::OdebratSPZ);
    m_reserved = new QAction(QStringLiteral("Rezervované"), this);
    m_reserved->setObjectName(QStringLiteral("ItemRezervovane"));
    m_reserved->setCheckable(true);
    // Flips the focused row's reserved mark based on the row copy, not on the action's checked
    // state.
    connect(m_reserved, &QAction::triggered, this, [this] {
        const int row = focusedRow();
        if (row >= 0)
            setMark(row, VehicleMark::Zadane, !markIs(row, VehicleMark::Zadane));
    });
    auto* bulk = new QMenu(QStringLiteral("Hromadné nastavení"), menu);
    bulk->setObjectName(QStringLiteral("ItemHromadneNastaveni"));
    const struct
    {
        const char* name;
        const char* caption;
        VehicleMark mark;
        bool on;
    } bulkItems[] = {{"ItemVsechnyVolne", "Všechny volné", VehicleMark::Volne, true},
                     {"ItemZadneVolne", "Žádné volné", VehicleMark::Volne, false},
                     {"ItemVsechnyRezervovane", "Všechny rezervované", VehicleMark::Zadane, true},
                     {"ItemZadneRezervovane", "Žádné rezervované", VehicleMark::Zadane, false}};
    for (const auto& item : bulkItems) {
        QAction* action = bulk->addAction(QString::fromUtf8(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        const VehicleMark mark = item.mark;
        const bool on = item.on;
        // Each lambda captures its own copy of mark and on.
        connect(action, &QAction::triggered, this, [this, mark, on] { setAllMarks(mark, on); });
    }
    menu->insertAction(first, add);
    menu->insertAction(first, remove);
    menu->insertAction(first, m_reserved);
    menu->insertMenu(first, bulk);
    menu->insertSeparator(first);
    // Refreshed just before the menu shows, so the checked state matches the focused row; with no
    // row, both the reserved item and Odebrat SPZ are disabled.
    connect(menu, &QMenu::aboutToShow, this, [this, remove] {
        const int row = focusedRow();
        m_reserved->setEnabled(row >= 0);
        m_reserved->setChecked(row >= 0 && markIs(row, VehicleMark::Zadane));
        remove->setEnabled(row >= 0);
    });
}

bool VehiclePanel::reread()
{
    // The focused ID is taken before close, because closing the dataset loses the current row.
    const QVariant focused = focusedValue("ID");
    try {
        BusyCursor busy;
        m_rows->close();
        // A transaction left active by an earlier step is committed before the dataset is
        // reopened.
        if (m_rows->transaction()->isActive())
            m_rows->transaction()->commit();
        m_rows->open();
        // Fetches every row, so the whole list is in memory before the commit below.
        m_rows->fetchAll();
        // The panel keeps its copy; the read transaction is not held open.
        m_rows->transaction()->commit();
    } catch (const std::exception& e) {
        // On failure the transaction is rolled back, the error is shown and the count is
        // recomputed from whatever the dataset holds; focus is left untouched.
        if (m_rows->transaction()->isActive())
            m_rows->transaction()->rollback();
        Chyba(QStringLiteral("Nelze předat seznam SPZ"), errorText(e));
        updateCount();
        return false;
    }
    // Finds the old focus by ID only (empty plate) and falls back to the first row if it is gone;
    // an empty list leaves row at -1, so focusRow does nothing.
    int row = focused.isNull() ? -1 : locate(focused, QString());
    if (row < 0 && !m_rows->isEmpty())
        row = 0;
    focusRow(row);
    updateCount();
    m_infoTimer->start();
    return true;
}

QVariant VehiclePanel::value(int row, const char* field) const
{
    // Out-of-range rows, including -1 for no focus, yield a null QVariant, which callers treat as
    // no record.
    if (row < 0 || row >= m_rows->recordCount())
        return {};
    return m_rows->valueAt(row, m_rows->fieldIndex(QString::fromLatin1(field)));
}

QVariant VehiclePanel::focusedValue(const char* field) const
{
    return value(focusedRow(), field);
}

int VehiclePanel::focusedRow() const
{
    // A closed dataset counts as having no focused row, whatever the grid reports.
    return m_rows->isOpen() ? m_grid->currentRow() : -1;
}

void VehiclePanel::focusRow(int row)
{
    if (row >= 0 && row < m_rows->recordCount())
        m_grid->setCurrentRow(row, true);
}

// A match by ID wins; the plate is compared, trimmed and exact, only when no ID matched. For
// example, a null tractorId with plate " AB 12 " finds the first row whose SPZ trims to "AB 12".
int VehiclePanel::locate(const QVariant& tractorId, const QString& plate) const
{
    if (!m_rows->isOpen())
        return -1;
    const int id = m_rows->fieldIndex(QStringLiteral("ID"));
    const int spz = m_rows->fieldIndex(QStringLiteral("SPZ"));
    if (!tractorId.isNull()) {
        for (int row = 0; row < m_rows->recordCount(); ++row) {
            // Compares as 64-bit integers, so an ID held as text or as a number matches alike.
            if (m_rows->valueAt(row, id).toLongLong() == tractorId.toLongLong())
                return row;
        }
    }
    const QString wanted = plate.trimmed();
    if (wanted.isEmpty())
        return -1;
    for (int row = 0; row < m_rows->recordCount(); ++row) {
        if (m_rows->valueAt(row, spz).toString().trimmed() == wanted)
            return row;
    }
    return -1;
}

bool VehiclePanel::markIs(int row, VehicleMark mark) const
{
    // Range-checked, so the painter and the menu can ask about any row index without guarding.
    if (row < 0 || row >= m_rows->recordCount())
        return false;
    return ticked(m_rows->valueAt(row, m_rows->fieldIndex(vehicleMarkField(mark))));
}

// Rebuilds the whole row with one field replaced, because the row copy changes only through
// replaceRow. Only Volne and Zadane affect the count, so Rozpis skips updateCount.
void VehiclePanel::showMark(int row, VehicleMark mark, bool on)
{
    if (row < 0 || row >= m_rows->recordCount())
        return;
    QVariantList values;
    for (int f = 0; f < m_rows->fieldCount(); ++f)
        values << m_rows->valueAt(row, f);
    values[m_rows->fieldIndex(vehicleMarkField(mark))] = markValue(mark, on);
    m_rows->replaceRow(row, values);
    if (mark == VehicleMark::Volne || mark == VehicleMark::Zadane)
        updateCount();
}

// Writes first and patches the row copy only on success, so a failed write leaves the grid as it
// was. The repaint shows the new box and the reserved colour.
bool VehiclePanel::setMark(int row, VehicleMark mark, bool on)
{
    const QVariant id = value(row, "ID");
    if (id.isNull())
        return false;
    try {
        writeVehicleMarks(*m_database, mark, {id.toLongLong()}, on);
    } catch (const std::exception& e) {
        Chyba(vehicleMarkFailure(mark), errorText(e));
        return false;
    }
    showMark(row, mark, on);
    m_grid->view()->viewport()->update();
    return true;
}

// Sends every row's ID in one writeVehicleMarks call, which stores all or none; an open but empty
// list calls it with no plates.
bool VehiclePanel::setAllMarks(VehicleMark mark, bool on)
{
    if (!m_rows->isOpen())
        return false;
    QList<qint64> plates;
    const int id = m_rows->fieldIndex(QStringLiteral("ID"));
    for (int row = 0; row < m_rows->recordCount(); ++row)
        plates << m_rows->valueAt(row, id).toLongLong();
    try {
        BusyCursor busy;
        writeVehicleMarks(*m_database, mark, plates, on);
    } catch (const std::exception& e) {
        Chyba(vehicleMarkFailure(mark), errorText(e));
        return false;
    }
    // Controls are held off while each row is replaced one by one, and focus then returns to the
    // first row.
    m_rows->disableControls();
    for (int row = 0; row < m_rows->recordCount(); ++row)
        showMark(row, mark, on);
    m_rows->enableControls();
    focusRow(0);
    updateCount();
    m_grid->view()->viewport()->update();
    return true;
}

void VehiclePanel::toggleAt(int row, const QString& field)
{
    if (row < 0)
        return;
    // Only the three mark columns flip; any other field does nothing. The new value is the
    // opposite of what the row copy holds.
    if (field == QLatin1String("VOLNE"))
        setMark(row, VehicleMark::Volne, !markIs(row, VehicleMark::Volne));
    else if (field == QLatin1String("ROZPIS"))
        setMark(row, VehicleMark::Rozpis, !markIs(row, VehicleMark::Rozpis));
    else if (field == QLatin1String("ZADANE"))
        setMark(row, VehicleMark::Zadane, !markIs(row, VehicleMark::Zadane));
}

void VehiclePanel::updateCount()
{
    int free = 0;
    int reserved = 0;
    // The isOpen test sits in the loop condition, so a closed dataset shows zero for both counts.
    for (int row = 0; m_rows->isOpen() && row < m_rows->recordCount(); ++row) {
        free += markIs(row, VehicleMark::Volne) ? 1 : 0;
        reserved += markIs(row, VehicleMark::Zadane) ? 1 : 0;
    }
    m_count->setText(QStringLiteral("Volných: %1, rezervovaných: %2").arg(free).arg(reserved));
}

void VehiclePanel::openEditor(const QVariant& id)
{
    try {
        auto* editor = new TsSPZEditForm;
        // A null ID opens the editor to create a plate, and any other ID opens that record. The
        // editor is shown without a parent and is told which change message to send and to which
        // handle.
        editor->TypEditace = id.isNull() ? EditMode::New : EditMode::Edit;
        if (!id.isNull())
            editor->idRecord = id;
        editor->ZpravaAktualizace = SPE_SPZ_CHANGE;
        editor->OknoVolajici = m_messageTarget;
        editor->show();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Chyba při otvírání formuláře editace."), errorText(e));
    }
}

void VehiclePanel::PridatSPZ()
{
    openEditor(QVariant());
}

void VehiclePanel::EditovatSPZ()
{
    const QVariant id = focusedValue("ID");
    if (!id.isNull())
        openEditor(id);
}

void VehiclePanel::OdebratSPZ()
{
    const int row = focusedRow();
    const QVariant id = value(row, "ID");
    if (id.isNull())
        return;
    // Asks only when DotazyMazani returns true; any answer but BtnYes cancels the delete.
    if (DotazyMazani() && DialogService::instance().question(QStringLiteral("Opravdu si přejete smazat záznam?")) != BtnYes)
        return;
    try {
        // The marks go with the plate; transports keep the plate's text.
        runCommitted(*m_database, QStringLiteral("Delete from SPE_SPZ where ID = :ID"), {{QStringLiteral("ID"), id}});
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("SPZ nelze smazat."), errorText(e));
        return;
    }
    // The row copy drops the deleted row instead of rereading. Focus moves to the same index, or
    // to the new last row when the last one went; on an empty list it becomes -1 and is ignored.
    m_rows->dropRow(row);
    focusRow(std::min(row, m_rows->recordCount() - 1));
    updateCount();
}

void VehiclePanel::refreshInfo()
{
    // Stopping the timer means a direct call also cancels a pending one.
    m_infoTimer->stop();
    if (m_dragging)
        return;
    const int row = focusedRow();
    m_carrier->setText(value(row, "NAZEV_FIRMY").toString());
    m_kind->setText(value(row, "DRUH_VOZIDLA").toString());
    // Carrier and kind come from the row copy; only the last consignment needs the database, and
    // that lookup is skipped when no plate is focused.
    m_last->clear();
    const QString plate = value(row, "SPZ").toString();
    if (plate.isEmpty())
        return;
    try {
        const QVariantList last = m_database->selectRow(QStringLiteral("select VYKLADKA_MESTO, VYKLADKA_DATUM_OD, VYKLADKA_DATUM_DO "
                                                                       "from SPE_SEL_POSLEDNI_ZASILKA_SPZ(:SPZ)"),
                                                        {{QStringLiteral("SPZ"), plate}});
        // The first result row gives city, date from and date to; with no row the label stays
        // empty.
        if (!last.isEmpty())
            m_last->setText(last.at(0).toString() + u'\n' + dateText(last.at(1)) + QStringLiteral(" - ") + dateText(last.at(2)));
    } catch (const std::exception& e) {
        // A failed lookup is shown as an error, but the carrier and kind labels keep their text.
        Chyba(QStringLiteral("Nelze zjistit poslední zásilku."), errorText(e));
    }
}

} // namespace kvoro
