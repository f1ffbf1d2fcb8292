#pragma once

#include "forwarding/StateStyle.h"

#include <QStyleOptionViewItem>

#include <functional>

class QPainter;

namespace kvoro {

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

} // namespace kvoro
