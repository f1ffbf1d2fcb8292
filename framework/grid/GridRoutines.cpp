/*
 * Routines that work on a DataGrid's current or selected rows through its TMyIBDataSet. They
 * delete a row outright or by setting FLAGDEL, re-read the data, remember and restore a position
 * in one program-wide slot, swap an ordering value between neighbouring rows, and build SQL value
 * lists, order text and column sums. Failures are reported through Chyba, and the routines that
 * change rows then return false. A change takes the grid's position first and restores it
 * afterwards, so the grid lands back on the same row or its neighbour.
 */
#include "framework/grid/GridRoutines.h"

#include "framework/core/DialogService.h"
#include "framework/core/MessageBus.h"
#include "framework/db/Decimal.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/grid/GridModel.h"
#include "framework/routines/DataRoutines.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QToolBar>
#include <QTreeView>

#include <optional>

namespace kvoro {

namespace {

// Where the grid sits in its form, for messages about it.
QString gridPath(const DataGrid& grid)
{
    // window() is the top-level widget; when the grid is itself the window, only its own name is
    // used, so the text is either "form.grid" or just "grid".
    const QWidget* form = grid.window();
    const QString formName = form && form != &grid ? form->objectName() : QString();
    return formName.isEmpty() ? grid.objectName() : formName + QLatin1Char('.') + grid.objectName();
}

// A Decimal counts only when rescaling it to no decimals leaves it equal, so a fractional Decimal
// gives nullopt.
std::optional<qint64> integerValue(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    if (value.userType() == qMetaTypeId<Decimal>()) {
        const Decimal d = value.value<Decimal>();
        return d.rescaled(0) == d ? std::optional<qint64>(d.rescaled(0).units()) : std::nullopt;
    }
    switch (value.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return value.toLongLong();
    default:
        break;
    }
    // Every other type, Double and QString included, goes through its text: "42" gives 42, while
    // 4.5 or "abc" give nullopt.
    bool ok = false;
    const qint64 number = value.toString().toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

struct RememberedPosition
{
    bool valid = false;
    DataGrid::Position position;
};

RememberedPosition& rememberedPosition()
{
    // A single slot shared by every grid. GetGridPosition overwrites it, and SetGridPosition reads
    // it without clearing it.
    static RememberedPosition slot;
    return slot;
}

// An SQL literal of a value: numbers as they are, anything else quoted with its quotes doubled.
QString sqlLiteral(const QVariant& value)
{
    if (value.isNull())
        return QStringLiteral("NULL");
    if (value.userType() == qMetaTypeId<Decimal>())
        return value.value<Decimal>().toString();
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 17);
    // Integral non-string values are written bare. A QString such as "42" falls through and is
    // quoted, and quotes are doubled, so O'Brien becomes 'O''Brien'.
    if (const auto number = integerValue(value); number && value.typeId() != QMetaType::QString)
        return QString::number(*number);
    QString text = value.toString();
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

} // namespace

// Returns true even when it only cancels an unposted insert; that case sends no message.
bool SmazatZaznam(DataGrid& grid, bool commit, int message, qint64 lParam)
{
    TMyIBDataSet* dataset = grid.dataSet();
    const int row = grid.currentRow();
    if (!dataset || !dataset->isOpen() || row < 0)
        return false;
    if (DotazyMazani() && DialogService::instance().question(QStringLiteral("Opravdu si přejete smazat záznam?")) != BtnYes)
        return false;

    // The position is taken while the row still exists, so that restorePosition can land on its
    // neighbour once the row is gone.
    const DataGrid::Position neighbour = grid.position(true);
    const int idField = dataset->fieldIndex(QStringLiteral("ID"));
    // The ID is read before removal, because it is what the message carries. It is 0 when there is
    // no ID field or the value is not a whole number.
    const qint64 deletedId = idField >= 0 ? integerValue(dataset->valueAt(row, idField)).value_or(0) : 0;
    if (dataset->state() == TMyIBDataSet::State::Insert) {
        // A row never stored is only dropped; nothing in the database is touched or announced.
        dataset->cancel();
        return true;
    }
    try {
        if (dataset->isEditing())
            dataset->cancel();
        if (!dataset->setRecNo(row))
            return false;
        dataset->remove();
        // With cached updates, remove() only queues the delete; applyUpdates sends it and
        // commitUpdates clears the cache.
        if (dataset->cachedUpdates()) {
            dataset->applyUpdates();
            dataset->commitUpdates();
        }
        // commitRetaining commits but keeps the transaction running, so the dataset stays open.
        if (commit)
            dataset->transaction()->commitRetaining();
    } catch (const std::exception& e) {
        // Without cached updates a refused delete left the row where it was; with them the
        // delete stays pending with the other changes until the owner saves or cancels.
        Chyba(QStringLiteral("Vyjímka při mazání záznamu."), errorText(e));
        return false;
    }
    grid.restorePosition(neighbour);
    if (message != 0)
        RozeslatZpravu(message, deletedId, lParam);
    return true;
}

// A soft delete: instead of removing the row, it sets FLAGDEL = 'T' in `relation` for the current
// row's ID. It needs an ID field and a database.
bool markRowDeleted(DataGrid& grid, const QString& relation, int message, qint64 lParam)
{
    TMyIBDataSet* dataset = grid.dataSet();
    const int row = grid.currentRow();
    const int idField = dataset ? dataset->fieldIndex(QStringLiteral("ID")) : -1;
    if (!dataset || !dataset->isOpen() || row < 0 || idField < 0 || !dataset->database())
        return false;
    if (DotazyMazani() && DialogService::instance().question(QStringLiteral("Opravdu si přejete smazat záznam?")) != BtnYes)
        return false;
    if (dataset->state() == TMyIBDataSet::State::Insert) {
        dataset->cancel();
        return true;
    }
    // A row without a whole-number ID cannot be addressed by the statement, so nothing is done.
    const std::optional<qint64> id = integerValue(dataset->valueAt(row, idField));
    if (!id)
        return false;
    // The relation is the list's own constant, but it still enters the statement only as a
    // quoted identifier.
    const QString quoted =
        QLatin1Char('"') + relation.trimmed().toUpper().replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    const DataGrid::Position neighbour = grid.position(true);
    try {
        if (dataset->isEditing())
            dataset->cancel();
        FbTransaction* transaction = dataset->transaction();
        if (!transaction->isActive())
            transaction->start();
        FbStatement mark(dataset->database(), transaction);
        // The ID enters the statement as a bound parameter, and only the relation name is spliced
        // into the text.
        mark.prepare(QStringLiteral("update ") + quoted + QStringLiteral(" set FLAGDEL = 'T' where ID = :ID"));
        mark.setParameter(QStringLiteral("ID"), *id);
        mark.execute();
        // Unlike SmazatZaznam, this always commits.
        transaction->commitRetaining();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Vyjímka při mazání záznamu."), errorText(e));
        return false;
    }
    // The dataset is re-read so the row shows its new FLAGDEL, then the grid returns to the saved
    // place.
    RefreshData(*dataset, neighbour.key, false);
    grid.restorePosition(neighbour);
    if (message != 0)
        RozeslatZpravu(message, *id, lParam);
    return true;
}

bool RefreshGrid(DataGrid& grid)
{
    TMyIBDataSet* dataset = grid.dataSet();
    if (!dataset) {
        Chyba(QStringLiteral("Chyba ve funkci RefreshGrid"), gridPath(grid) + QStringLiteral(".DataSource.DataSet není typ TIBDataSet"));
        return false;
    }
    // false: the current row itself rather than its neighbour, because no row disappears here.
    const DataGrid::Position position = grid.position(false);
    const bool ok = RefreshData(*dataset, position.key, true);
    grid.restorePosition(position);
    return ok;
}

void GetGridPosition(const DataGrid& grid, bool neighbour)
{
    rememberedPosition() = {true, grid.position(neighbour)};
}

void SetGridPosition(DataGrid& grid)
{
    const RememberedPosition& slot = rememberedPosition();
    // Nothing happens unless a position was remembered with a whole-number key and the dataset
    // exists with controls enabled. The slot stays valid, so the same position can be restored
    // again.
    if (!slot.valid || !integerValue(slot.position.key) || !grid.dataSet() || grid.dataSet()->controlsDisabled())
        return;
    grid.restorePosition(slot.position);
}

// Returns the largest whole number in the field among the dataset's rows, counting only values
// below `limit` unless it is -1. For example, 3, 7 and 12 with limit 10 give 7. Returns 0 when
// there is no match or no field.
qint64 GetMaxValueInColumn(const DataGrid& grid, const QString& field, qint64 limit)
{
    const TMyIBDataSet* dataset = grid.dataSet();
    const int index = dataset ? dataset->fieldIndex(field) : -1;
    if (index < 0)
        return 0;
    std::optional<qint64> best;
    for (int row = 0; row < dataset->recordCount(); ++row) {
        const auto value = integerValue(dataset->valueAt(row, index));
        if (value && (limit == -1 || *value < limit) && (!best || *value > *best))
            best = value;
    }
    return best.value_or(0);
}

bool MoveRow(DataGrid& grid, bool down, const QString& field)
{
    TMyIBDataSet* dataset = grid.dataSet();
    const int row = grid.currentRow();
    if (!dataset || row < 0 || dataset->fieldIndex(field) < 0)
        return false;
    // The neighbour in the view, skipping group headers.
    const int step = down ? 1 : -1;
    // sourceRow returns -1 for group headers, so the walk continues past them until it reaches a
    // real row or the edge of the view.
    int other = -1;
    for (int view = grid.viewRow(row) + step; view >= 0 && view < grid.viewRowCount() && other < 0; view += step)
        other = grid.sourceRow(view);
    if (other < 0)
        return false;

    try {
        // A pending edit is posted first, so the swap starts from stored values.
        if (dataset->isEditing())
            dataset->post();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Záznam nelze uložit."), errorText(e));
        return false;
    }
    const int index = dataset->fieldIndex(field);
    // Both values are read before writing, because the first store overwrites the current row's
    // value. For example, 5 and 6 become 6 and 5.
    const QVariant mine = dataset->valueAt(row, index);
    const QVariant theirs = dataset->valueAt(other, index);
    auto store = [dataset, &field](int at, const QVariant& value) {
        dataset->setRecNo(at);
        dataset->edit();
        dataset->setValue(field, value);
        dataset->post();
    };
    try {
        store(row, theirs);
    } catch (const std::exception& e) {
        dataset->cancel();
        Chyba(QStringLiteral("Záznam nelze uložit."), errorText(e));
        return false;
    }
    try {
        store(other, mine);
    } catch (const std::exception& e) {
        dataset->cancel();
        try {
            // The second write failed, so the first row gets its old value back rather than both
            // rows holding the same value.
            store(row, mine); // both rows keep their places
        } catch (const std::exception&) {
            dataset->cancel();
        }
        Chyba(QStringLiteral("Záznam nelze uložit."), errorText(e));
        return false;
    }
    // The rows change places on screen: a grid shown in the dataset's order (the select's
    // ORDER BY) is put in the order of the column now, as re-reading would show it; the rows
    // are not re-read, so changes a detail editor holds in its cache stay.
    if (grid.sortKeys().isEmpty())
        grid.setSortKeys({{field, false}});
    else
        grid.model()->refresh();
    // The same source row is selected again, and the dataset cursor is moved back to it, because
    // store() left the cursor on the other row.
    grid.setCurrentRow(row, true);
    dataset->setRecNo(row);
    return true;
}

void addMoveRowActions(QToolBar& bar, DataGrid& grid, const QString& field, const std::function<void()>& moved)
{
    bar.addSeparator();
    const struct
    {
        const char* name;
        const char* caption;
        bool down;
    } actions[] = {{"ActionRadekNahoru", "Řádek nahoru", false}, {"ActionRadekDolu", "Řádek dolů", true}};
    for (const auto& a : actions) {
        QAction* action = bar.addAction(QString::fromUtf8(a.caption));
        action->setObjectName(QString::fromLatin1(a.name));
        // `grid` is the connection's context, so the connection ends with the grid. `moved` runs
        // only after a successful swap.
        QObject::connect(action, &QAction::triggered, &grid, [&grid, field, moved, down = a.down] {
            if (MoveRow(grid, down, field) && moved)
                moved();
        });
    }
}

// Builds a parenthesized list for an SQL IN clause from the selected rows, for example "(4,9)" or
// "('a','b')". Returns an empty string when the field is unknown or nothing is selected.
QString SeznamVybranychPolozek(const DataGrid& grid, const QString& field)
{
    const TMyIBDataSet* dataset = grid.dataSet();
    const int index = dataset ? dataset->fieldIndex(field) : -1;
    const QList<int> rows = grid.selectedRows();
    if (index < 0 || rows.isEmpty())
        return {};
    QStringList values;
    for (int row : rows)
        values << sqlLiteral(dataset->valueAt(row, index));
    return QLatin1Char('(') + values.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString GetOrderFromGrid(const DataGrid& grid)
{
    QStringList fields;
    // Only the field names are kept; sort directions are dropped, and an unsorted grid gives an
    // empty string.
    for (const DataGrid::SortKey& key : grid.sortKeys())
        fields << key.field;
    return fields.join(QLatin1Char(','));
}

// Opens the dataset if needed and fetches every row, then sums the field over the rows in the
// grid's view order. Returns a null QVariant on failure or an unknown field.
QVariant Soucet(DataGrid& grid, const QString& field)
{
    TMyIBDataSet* dataset = grid.dataSet();
    if (!dataset)
        return {};
    try {
        if (!dataset->isOpen()) {
            dataset->transaction()->startIfNeeded();
            dataset->open();
        }
        grid.fetchAll();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít data pro součet."), errorText(e));
        return {};
    }
    const int index = dataset->fieldIndex(field);
    if (index < 0)
        return {};
    return summarize(DataSetRows(*dataset), grid.rowsInViewOrder(), GridSummary{index, SummaryKind::Sum});
}

void SelectNode(DataGrid& grid, int row)
{
    // A source row that is not shown gives -1 and is skipped. The row is added to the selection;
    // the existing selection is kept.
    const int view = grid.viewRow(row);
    if (view < 0)
        return;
    const QModelIndex index = grid.model()->index(view, 0);
    grid.view()->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace kvoro
