/*
 * Wraps the program's DataGrid in ListGrid so that list templates reach it only through these free
 * functions. Most of them forward a single call. The rest keep the grid and its dataset in step.
 * The dataset's record position follows the grid's current row, both on user moves and through
 * setGridCurrentRow. A model reset reports row -1, and posts stored in the dataset are relayed to
 * the owner. closeGridEditor ends an open cell editor, and postGridRow posts the edited row,
 * showing a database refusal through Chyba.
 */
#include "framework/forms/GridHost.h"

#include "framework/core/DialogService.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/grid/DataGrid.h"
#include "framework/settings/UserSettings.h"

#include <QAbstractItemDelegate>
#include <QTreeView>

namespace kvoro {

// The grid of a list: the program's data grid over the list's dataset.
class ListGrid : public DataGrid
{
public:
    // Keeps its own pointer to the dataset, so the free functions can reach it for record moves,
    // posts and signal connections.
    ListGrid(QWidget* parent, TMyIBDataSet* data) : DataGrid(parent), m_data(data)
    {
        setObjectName(QStringLiteral("Grid"));
        setAccessibleName(QStringLiteral("Seznam"));
        setDataSet(data);
    }

    TMyIBDataSet* data() const { return m_data; }

private:
    TMyIBDataSet* m_data;
};

ListGrid* createListGrid(QWidget* parent, TMyIBDataSet* data)
{
    return new ListGrid(parent, data);
}

QWidget* gridWidget(ListGrid* grid)
{
    return grid;
}

DataGrid* dataGrid(ListGrid* grid)
{
    return grid;
}

void addGridColumn(ListGrid* grid, const QString& field, const QString& caption, int width, bool visible)
{
    grid->addColumn(field, caption, width, visible);
}

void changeGridColumn(ListGrid* grid, const QString& field, const std::function<void(DataGrid::Column&)>& change)
{
    // Works on a copy of the column list and sets it back whole. The field match ignores case, so
    // "cislo" changes a column of "CISLO", and every column with that field is changed. An unknown
    // field changes nothing but still re-sets the columns.
    QList<DataGrid::Column> columns = grid->columns();
    for (DataGrid::Column& column : columns) {
        if (column.field.compare(field, Qt::CaseInsensitive) == 0)
            change(column);
    }
    grid->setColumns(columns);
}

void connectGridSignals(ListGrid* grid, QObject* context, std::function<void(int)> currentChanged, std::function<void(int)> activated)
{
    // The row is copied into the dataset only while it browses. During Edit or Insert, and for row
    // -1, only the callback hears of the move.
    QObject::connect(grid, &DataGrid::currentRowChanged, context, [grid, currentChanged](int row) {
        // The dataset follows the grid, so editors and transfers see the focused row.
        if (row >= 0 && grid->data()->state() == TMyIBDataSet::State::Browse)
            grid->data()->setRecNo(row);
        currentChanged(row);
    });
    // After a reset the old row no longer applies, so the owner is told -1, as when nothing is
    // focused.
    QObject::connect(grid->data(), &TMyIBDataSet::modelReset, context, [currentChanged] { currentChanged(-1); });
    QObject::connect(grid, &DataGrid::activated, context, [activated](int row) { activated(row); });
}

void connectGridPosts(ListGrid* grid, QObject* context, std::function<void(int)> posted, std::function<void(const QString&)>)
{
    // The grid reports a refused post itself; a stored one reaches the owner through the dataset.
    QObject::connect(grid->data(), &TMyIBDataSet::posted, context, [posted](int row) { posted(row); });
}

void setGridMultiSelect(ListGrid* grid, bool on)
{
    grid->setMultiSelect(on);
}

void setGridEditable(ListGrid* grid, bool on)
{
    grid->setEditable(on);
}

void setGridEditOnTyping(ListGrid* grid, bool on)
{
    grid->setEditOnTyping(on);
}

void setGridFilterRow(ListGrid* grid, bool on)
{
    grid->setFilterRowVisible(on);
}

void configureGridMenu(ListGrid* grid, IniFile* ini, std::function<bool()> saveLayouts, std::function<void(bool)> setSaveLayouts)
{
    grid->setIniFile(ini);
    grid->setSaveSettingsOption(std::move(saveLayouts), std::move(setSaveLayouts));
}

void closeGridEditor(ListGrid* grid, bool commit)
{
    QTreeView* view = grid->view();
    // commitData and closeEditor are the view's protected slots; an open cell editor is a
    // direct child of its viewport.
    for (QWidget* editor : view->viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Closed editors are hidden until deleted; an open one counts even while its grid is on a
        // page not shown (an editor settling the lists of all its pages).
        if (editor->isHidden())
            continue;
        // Data is committed before the editor is closed. With commit false the editor is closed
        // without writing, and the typed value is lost.
        if (commit)
            QMetaObject::invokeMethod(view, "commitData", Q_ARG(QWidget*, editor));
        QMetaObject::invokeMethod(view, "closeEditor", Q_ARG(QWidget*, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
}

bool postGridRow(ListGrid* grid)
{
    TMyIBDataSet* data = grid->data();
    // Outside Edit and Insert there is nothing to post, and the call succeeds.
    if (data->state() != TMyIBDataSet::State::Edit && data->state() != TMyIBDataSet::State::Insert)
        return true;
    // When dropUntouchedNewRow returns true, no post is tried and the call succeeds.
    if (grid->dropUntouchedNewRow())
        return true;
    // Only an FbError is caught: it is shown to the user through Chyba and turned into false. Any
    // other exception leaves this function.
    try {
        data->post();
        return true;
    } catch (const FbError& e) {
        Chyba(QStringLiteral("Záznam nelze uložit."), e);
        return false;
    }
}

int gridCurrentRow(const ListGrid* grid)
{
    return grid->currentRow();
}

void setGridCurrentRow(ListGrid* grid, int row, bool selectOnly)
{
    grid->setCurrentRow(row, selectOnly);
    // The grid moves first. The dataset follows only for a row inside its record count, so row -1,
    // or row 10 of 10 records, moves the grid alone.
    if (row >= 0 && row < grid->data()->recordCount())
        grid->data()->setRecNo(row);
}

QList<int> gridSelectedRows(const ListGrid* grid)
{
    return grid->selectedRows();
}

void focusGrid(ListGrid* grid)
{
    // Focus goes to the view inside the grid, the widget that holds the rows.
    grid->view()->setFocus();
}

void editGridCell(ListGrid* grid)
{
    grid->editCurrentCell();
}

GridPosition gridPosition(const ListGrid* grid, bool neighbour)
{
    return grid->position(neighbour);
}

void restoreGridPosition(ListGrid* grid, const GridPosition& position)
{
    grid->restorePosition(position);
}

void loadGridLayout(ListGrid* grid, const UserSettingsFolder& folder, const QString& className, const QString& fileName)
{
    grid->loadLayout(folder, className, fileName);
}

void saveGridLayout(ListGrid* grid, const UserSettingsFolder& folder, const QString& className, const QString& fileName, bool enabled)
{
    grid->saveLayout(folder, className, fileName, enabled);
}

} // namespace kvoro
