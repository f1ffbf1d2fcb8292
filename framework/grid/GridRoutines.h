#pragma once

#include "framework/grid/DataGrid.h"

#include <QString>
#include <QVariant>

#include <functional>

class QToolBar;

namespace kvoro {

// Routines that forms run on any of their grids: deleting and re-reading with the position
// kept, numbering and reordering rows, and reading what the user selected or sorted. Each one
// reports its own failure through the error dialog and returns a neutral result.

// Deletes the focused row through the grid's dataset: asks first when deletes are confirmed,
// applies the delete at once when the dataset caches its changes, commit-retains when asked,
// then focuses the next row (the previous one at the end) and broadcasts `message` with the
// deleted ID (0 when unknown) and `lParam`. A failure shows "Vyjímka při mazání záznamu." and
// keeps the row. True when the row was deleted.
bool SmazatZaznam(DataGrid& grid, bool commit, int message, qint64 lParam = 0);

// Deleting a row of a relation whose rows are never removed (documents keep pointing at them):
// the focused row gets FLAGDEL = 'T' in `relation` through its ID, after the same question as
// SmazatZaznam, with commit. The rows are re-read (a list that hides marked rows loses it), the
// neighbour is focused and `message` is broadcast with the ID and `lParam`. A row never stored is
// only dropped. A failure shows "Vyjímka při mazání záznamu." and changes nothing. True when the
// row was marked.
bool markRowDeleted(DataGrid& grid, const QString& relation, int message, qint64 lParam = 0);

// Re-reads the grid's dataset in a new transaction, keeping the top row and the focused row.
bool RefreshGrid(DataGrid& grid);

// One process-wide slot for a grid position: the focused row's key (with `neighbour`, the key
// of the row that will take its place) and the top row. SetGridPosition restores it, and does
// nothing when the key is not an integer, the dataset's controls are disabled or nothing was
// remembered.
void GetGridPosition(const DataGrid& grid, bool neighbour = false);
void SetGridPosition(DataGrid& grid);

// The largest integer value of the column over the rows the grid has loaded that is below
// `limit` (-1: no limit); 0 when there is none.
qint64 GetMaxValueInColumn(const DataGrid& grid, const QString& field, qint64 limit = -1);

// Swaps the ordering column's value ("Pořadí", a row number) between the focused row and the
// previous (`down` false) or next row of the view, posting both rows, rearranges the grid (an
// unsorted grid gets sorted by the column) and keeps the focus on the moved row. Nothing happens at the first or last row. When the second
// row cannot be posted the first gets its value back. True when the rows were swapped.
bool MoveRow(DataGrid& grid, bool down, const QString& field);

// The tool-bar pair over MoveRow: a separator, "Řádek nahoru" (ActionRadekNahoru) and "Řádek dolů"
// (ActionRadekDolu) on `bar`; `moved` runs after the rows were swapped.
void addMoveRowActions(QToolBar& bar, DataGrid& grid, const QString& field, const std::function<void()>& moved = {});

// "(1,2,3)": the column's values in the selected rows, for an IN condition; empty when nothing
// is selected. Texts are quoted as SQL literals, so that no value can change the statement.
QString SeznamVybranychPolozek(const DataGrid& grid, const QString& field);

// The fields of the sorted columns, "NAZEV,DATUM"; empty when nothing is sorted.
QString GetOrderFromGrid(const DataGrid& grid);

// The column's sum over the rows that pass the grid's filters, all rows fetched; opens a
// closed dataset first. Null when it cannot be opened or the grid has no such field.
QVariant Soucet(DataGrid& grid, const QString& field);

// Adds the row to the selection without moving the focus or the scroll position.
void SelectNode(DataGrid& grid, int row);

} // namespace kvoro
