#pragma once

#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/TSabDetailEdit.h"

#include <QWidget>

namespace kvoro::test {

// A window that keeps cities as cached detail rows, written by its own save, as a document keeps
// its rows: what detail editors are tried on.
class CityDetailRows
{
public:
    // The owner is shown; the rows of `select` (over ALL_MESTA) are read.
    CityDetailRows(FbDatabase& database, const QString& select);
    Q_DISABLE_COPY_MOVE(CityDetailRows)

    QWidget owner;
    TMyIBDataSet rows;
};

// The editor of one column of such a city row, a child window of the owner.
class CityDetailEdit : public TSabDetailEdit
{
public:
    CityDetailEdit(QWidget* owner, const QString& field, const QString& label);
};

} // namespace kvoro::test
