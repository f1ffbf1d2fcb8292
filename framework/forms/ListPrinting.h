#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace kvoro {

class DataGrid;

// What a list hands the print dialog it opens: the grid and its key field, and
// the report selects the list declares (empty ones are left to the dialog).
struct PrintSource
{
    QWidget* opener = nullptr;
    DataGrid* grid = nullptr;
    QString keyField;
    QString reportSelect;
    QStringList detailSelects; // up to six
};

// The side of a print dialog a list talks to. The report library implements it,
// so that the list templates do not depend on the report engine.
class PrintDialogInterface
{
public:
    virtual ~PrintDialogInterface() = default;
    virtual void setPrintSource(const PrintSource& source) = 0;
    // "Náhled tisku" of a list: show, preview, close.
    virtual void previewAndClose() = 0;
};

// The print dialog of lists that name none of their own (the general one);
// installed by the report library at start.
void setDefaultPrintDialog(std::function<QWidget*()> factory);
const std::function<QWidget*()>& defaultPrintDialog();

} // namespace kvoro
