#include "framework/forms/GridHost.h"

#include "framework/db/DataSetModel.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/settings/IniFile.h"
#include "framework/settings/UserSettings.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTableView>

namespace kvoro {

// The grid of a list: a table view over the list's dataset.
class ListGrid : public QTableView
{
public:
    ListGrid(QWidget* parent, TMyIBDataSet* data) : QTableView(parent), m_data(data), m_model(new DataSetModel(data, this))
    {
        setObjectName(QStringLiteral("Grid"));
        setAccessibleName(QStringLiteral("Seznam"));
        setModel(m_model);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        verticalHeader()->hide();
        setAlternatingRowColors(true);
    }

    TMyIBDataSet* data() const { return m_data; }

    // Ends an open cell editor, keeping (commit) or dropping what was typed.
    void finishEditing(bool commit)
    {
        if (state() != QAbstractItemView::EditingState)
            return;
        for (QWidget* editor : viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!editor->isVisible())
                continue;
            if (commit)
                commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    DataSetModel* dataModel() const { return m_model; }
    std::function<void(int)> activatedHandler;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != QAbstractItemView::EditingState &&
            event->modifiers() == Qt::NoModifier) {
            if (activatedHandler && currentIndex().isValid()) {
                activatedHandler(currentIndex().row());
                return;
            }
        }
        QTableView::keyPressEvent(event);
    }

private:
    TMyIBDataSet* m_data;
    DataSetModel* m_model;
};

ListGrid* createListGrid(QWidget* parent, TMyIBDataSet* data)
{
    return new ListGrid(parent, data);
}

QWidget* gridWidget(ListGrid* grid)
{
    return grid;
}

void addGridColumn(ListGrid* grid, const QString& field, const QString& caption, int width, bool visible)
{
    grid->dataModel()->setCaption(field, caption);
    grid->setProperty(QByteArray("width_" + field.toUpper().toUtf8()).constData(), width);
    grid->setProperty(QByteArray("hidden_" + field.toUpper().toUtf8()).constData(), !visible);
    if (grid->property("columnsWatched").toBool())
        return;
    grid->setProperty("columnsWatched", true);
    // The declared columns apply once the data has its fields; a saved layout then overrides them.
    QObject::connect(grid->dataModel(), &QAbstractItemModel::modelReset, grid, [grid] {
        TMyIBDataSet* data = grid->data();
        if (data->fieldCount() == 0 || grid->property("columnsApplied").toBool())
            return;
        grid->setProperty("columnsApplied", true);
        for (int c = 0; c < data->fieldCount(); ++c) {
            const QByteArray name = data->field(c).name.toUpper().toUtf8();
            const QVariant width = grid->property(QByteArray("width_" + name).constData());
            grid->setColumnHidden(c, !width.isValid() || grid->property(QByteArray("hidden_" + name).constData()).toBool());
            if (width.isValid())
                grid->setColumnWidth(c, width.toInt());
        }
        const QByteArray saved = grid->property("savedHeaderState").toByteArray();
        if (!saved.isEmpty())
            grid->horizontalHeader()->restoreState(saved);
    });
}

void connectGridSignals(ListGrid* grid, QObject* context, std::function<void(int)> currentChanged, std::function<void(int)> activated)
{
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, context,
                     [currentChanged](const QModelIndex& current) { currentChanged(current.row()); });
    QObject::connect(grid->dataModel(), &QAbstractItemModel::modelReset, context, [currentChanged] { currentChanged(-1); });
    QObject::connect(grid, &QAbstractItemView::doubleClicked, context, [activated](const QModelIndex& index) { activated(index.row()); });
    grid->activatedHandler = activated;
}

void connectGridPosts(ListGrid* grid, QObject* context, std::function<void(int)> posted, std::function<void(const QString&)> failed)
{
    QObject::connect(grid->dataModel(), &DataSetModel::posted, context, [posted](int row) { posted(row); });
    QObject::connect(grid->dataModel(), &DataSetModel::postFailed, context, [failed](int, const QString& error) { failed(error); });
}

void setGridMultiSelect(ListGrid* grid, bool on)
{
    grid->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void setGridEditable(ListGrid* grid, bool on)
{
    // Rows are posted when the user leaves them, not cell by cell.
    grid->dataModel()->setAutoPost(!on);
    if (on && !grid->property("postsOnRowChange").toBool()) {
        grid->setProperty("postsOnRowChange", true);
        QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
                         [grid](const QModelIndex& current, const QModelIndex& previous) {
                             if (previous.isValid() && current.row() != previous.row())
                                 grid->dataModel()->postPending();
                         });
    }
    grid->setEditTriggers(on ? (QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed)
                             : QAbstractItemView::NoEditTriggers);
}

void setGridFilterRow(ListGrid*, bool) {}

void closeGridEditor(ListGrid* grid, bool commit)
{
    grid->finishEditing(commit);
}

bool postGridRow(ListGrid* grid)
{
    return grid->dataModel()->postPending();
}

int gridCurrentRow(const ListGrid* grid)
{
    const QModelIndex index = grid->currentIndex();
    return index.isValid() ? index.row() : -1;
}

void setGridCurrentRow(ListGrid* grid, int row, bool selectOnly)
{
    if (row < 0 || row >= grid->model()->rowCount()) {
        grid->setCurrentIndex({});
        return;
    }
    const int column = std::max(0, grid->currentIndex().column());
    const QModelIndex index = grid->model()->index(row, column);
    const auto flags = selectOnly ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                  : QItemSelectionModel::Current | QItemSelectionModel::Rows;
    grid->selectionModel()->setCurrentIndex(index, flags);
    if (selectOnly)
        grid->scrollTo(index);
    grid->data()->setRecNo(row);
}

QList<int> gridSelectedRows(const ListGrid* grid)
{
    QList<int> rows;
    for (const QModelIndex& index : grid->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void focusGrid(ListGrid* grid)
{
    grid->setFocus();
}

void editGridCell(ListGrid* grid)
{
    QModelIndex index = grid->currentIndex();
    if (!index.isValid())
        return;
    // The key column is not typed into; start at the first visible column after it.
    if (index.column() == 0 || grid->isColumnHidden(index.column())) {
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            if (!grid->isColumnHidden(c) && c > 0) {
                index = grid->model()->index(index.row(), c);
                break;
            }
        }
        grid->setCurrentIndex(index);
    }
    grid->edit(index);
}

GridPosition gridPosition(const ListGrid* grid, bool neighbour)
{
    GridPosition position;
    int row = gridCurrentRow(grid);
    if (neighbour && row >= 0)
        row = row + 1 < grid->model()->rowCount() ? row + 1 : row - 1;
    if (row >= 0 && grid->data()->fieldCount() > 0)
        position.key = grid->data()->valueAt(row, 0);
    position.topRow = grid->rowAt(0);
    return position;
}

void restoreGridPosition(ListGrid* grid, const GridPosition& position)
{
    TMyIBDataSet* data = grid->data();
    if (position.key.isNull() || data->fieldCount() == 0)
        return;
    for (int row = 0; row < data->recordCount(); ++row) {
        if (data->valueAt(row, 0) == position.key) {
            if (position.topRow >= 0 && position.topRow < data->recordCount())
                grid->scrollTo(grid->model()->index(position.topRow, 0), QAbstractItemView::PositionAtTop);
            setGridCurrentRow(grid, row);
            return;
        }
    }
}

void loadGridLayout(ListGrid* grid, const UserSettingsFolder& folder, const QString& className, const QString& fileName)
{
    bool autoWidth = false;
    LoadGrid(folder, className, fileName, gridSection(QString(), grid->objectName()),
             [grid](const IniFile& ini, const QString& section) {
                 // Applied when the columns exist, after the declared ones.
                 grid->setProperty("savedHeaderState", QByteArray::fromBase64(ini.readString(section, QStringLiteral("Header")).toLatin1()));
                 return true;
             },
             autoWidth);
    grid->horizontalHeader()->setStretchLastSection(autoWidth);
}

void saveGridLayout(ListGrid* grid, const UserSettingsFolder& folder, const QString& className, const QString& fileName, bool enabled)
{
    SaveGrid(folder, className, fileName, gridSection(QString(), grid->objectName()), grid->horizontalHeader()->stretchLastSection(),
             [grid](IniFile& ini, const QString& section) {
                 return ini.writeString(section, QStringLiteral("Header"), QString::fromLatin1(grid->horizontalHeader()->saveState().toBase64()));
             },
             enabled);
}

} // namespace kvoro
