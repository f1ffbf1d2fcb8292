#pragma once

#include "framework/grid/DataGrid.h"

#include <QColor>

class QTabWidget;

namespace kvoro {

class ListGrid;

// A cell painter that lays a tint under a number and draws it right-aligned, so that groups of
// columns (income, costs, profit) read as one block; a selected row keeps the selection colour.
DataGrid::CellPainter tintedNumber(const QColor& tint);

// Puts a list's grid on the first page (`caption`) of a new page control in its place in the
// window's layout; the window adds its other pages.
QTabWidget* gridOnPage(QWidget* window, ListGrid* grid, const QString& caption);

} // namespace kvoro
