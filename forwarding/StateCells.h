#pragma once

#include "forwarding/StateStyle.h"

#include <QStyleOptionViewItem>

#include <functional>

class QPainter;

namespace kvoro {

class FbDatabase;
class TSabCiselnik;

// Applying a widget-free cell style to a grid cell.

QColor toQColor(const StoredColor& color);
StoredColor fromQColor(const QColor& color);
// The cell's option with the style's colours and font.
void applyCellStyle(QStyleOptionViewItem& item, const CellStyle& style);
// The font a state draws with, starting from `base`.
QFont styledFont(const QFont& base, const CellStyle& style);
// Draws the cell as `option` (with the cell's text) after `adjust` changed it.
void drawAdjustedCell(QPainter* painter, const QStyleOptionViewItem& option, const QString& text,
                      const std::function<void(QStyleOptionViewItem&)>& adjust);

// Reads the states again; a failure is shown and leaves no states (cells drawn plain).
void reloadStates(ConsignmentStates& states, FbDatabase* database);

// How a list draws a cell that is not as the grid draws it: false leaves the cell to the grid.
using CellAdjuster = std::function<bool(int row, const QString& field, QStyleOptionViewItem& item)>;
// Every column of the list draws through `adjust`.
void installCellLook(TSabCiselnik& list, const CellAdjuster& adjust);
// The lock of a locked row at the cell's left edge, the text right-aligned beside it.
void showLock(QStyleOptionViewItem& item);

} // namespace kvoro
