#pragma once

#include "framework/grid/DataGrid.h"

namespace kvoro {

class TMyIBDataSet;

// A share typed by hand is drawn with a mark at the left and its value right-aligned, so that the
// rows the spread leaves alone stand out. False for an automatic row (the grid draws it).
bool paintManualCell(QPainter* painter, const QStyleOptionViewItem& option, const DataGrid::Cell& cell, const TMyIBDataSet& rows,
                     const QString& manualField);

} // namespace kvoro
