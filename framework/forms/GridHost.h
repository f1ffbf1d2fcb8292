#pragma once

#include "framework/grid/DataGrid.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class QWidget;
class QObject;

namespace kvoro {

class ListGrid;
class TMyIBDataSet;
class UserSettingsFolder;
class IniFile;

// What the list templates need of their grid, in one place, so that the templates do not
// depend on the grid widget's details.
ListGrid* createListGrid(QWidget* parent, TMyIBDataSet* data);
QWidget* gridWidget(ListGrid* grid);
DataGrid* dataGrid(ListGrid* grid);
// The grid's context menu: kvoro.ini for the filter-row choice and the option "Ukládat nastavení
// tabulek".
void configureGridMenu(ListGrid* grid, IniFile* ini, std::function<bool()> saveLayouts, std::function<void(bool)> setSaveLayouts);
void addGridColumn(ListGrid* grid, const QString& field, const QString& caption, int width, bool visible);
// Changes the declaration of a column added before (format, check box, choices, read-only).
void changeGridColumn(ListGrid* grid, const QString& field, const std::function<void(DataGrid::Column&)>& change);
// currentChanged(row) on every move; activated(row) on double-click or Enter.
void connectGridSignals(ListGrid* grid, QObject* context, std::function<void(int)> currentChanged, std::function<void(int)> activated);
// In-grid editing: a cell edit was stored, or was refused (the row stays in edit state).
void connectGridPosts(ListGrid* grid, QObject* context, std::function<void(int)> posted, std::function<void(const QString&)> failed);
void setGridMultiSelect(ListGrid* grid, bool on);
// Ends an open cell editor, keeping what was typed or dropping it.
void closeGridEditor(ListGrid* grid, bool commit = true);
// Posts the row being edited in the grid (announcing it like a cell edit); false when refused.
bool postGridRow(ListGrid* grid);
void setGridEditable(ListGrid* grid, bool on);
void setGridEditOnTyping(ListGrid* grid, bool on);
void setGridFilterRow(ListGrid* grid, bool on);
int gridCurrentRow(const ListGrid* grid);
// Focuses the row; with `selectOnly` every other selection is cleared and the row scrolled to.
void setGridCurrentRow(ListGrid* grid, int row, bool selectOnly = false);
QList<int> gridSelectedRows(const ListGrid* grid);
void focusGrid(ListGrid* grid);
// Opens the focused cell's editor (in-grid lists).
void editGridCell(ListGrid* grid);

// The focused row's key (with `neighbour`: the next row's, or the previous one's at the end) and
// the top row, to come back to after a re-read.
using GridPosition = DataGrid::Position;
GridPosition gridPosition(const ListGrid* grid, bool neighbour);
void restoreGridPosition(ListGrid* grid, const GridPosition& position);

void loadGridLayout(ListGrid* grid, const UserSettingsFolder& folder, const QString& className, const QString& fileName);
void saveGridLayout(ListGrid* grid, const UserSettingsFolder& folder, const QString& className, const QString& fileName, bool enabled);

} // namespace kvoro
