#pragma once

#include "invoicing/InvoiceExporter.h"

#include <memory>

namespace kvoro {

class FbDatabase;
class FbStatement;
class FbTransaction;

// Reads invoices for an export within one transaction: the export's header select and the items,
// each prepared once for the whole run.
class InvoiceExportReader
{
public:
    InvoiceExportReader(FbDatabase& database, FbTransaction& transaction, const QString& headerSelect);
    ~InvoiceExportReader();
    Q_DISABLE_COPY_MOVE(InvoiceExportReader)

    // Throws FbError when the database refuses.
    ExportedInvoice read(qint64 id);

private:
    std::unique_ptr<FbStatement> m_header;
    std::unique_ptr<FbStatement> m_items;
};

} // namespace kvoro
