#pragma once

#include <QList>
#include <QtGlobal>

class QWidget;

namespace kvoro {

class FbDatabase;
class InvoiceExporter;

// One run of an accounting export over the invoices picked in a list: reads them in one read
// transaction behind a progress window that can be cancelled, asks once before an export that
// marks invoices takes one marked already, offers the file in the folder of the last export
// (setting "FAKTURY_VYDANE"/"export_dir") and writes it whole or not at all. The marks are
// sent before the file is written and committed after it, so a refused mark leaves no file and a
// file that cannot be written leaves no marks. A refused invoice, "Ne" or a cancel leaves neither.
class InvoiceExportRun
{
public:
    // The number of invoices in the saved file; 0 when nothing was saved.
    static qsizetype run(QWidget* parent, FbDatabase& database, InvoiceExporter& exporter, const QList<qint64>& invoices);
};

} // namespace kvoro
