/*
 * Fetches an invoice's header row and its items through two statements that the constructor
 * prepares on the caller's transaction, so read can run many times in one export. Each fetched row
 * becomes a map keyed by the upper-cased column names.
 */
#include "invoicing/InvoiceExportReader.h"

#include "framework/db/FbClient.h"

namespace kvoro {

namespace {

QVariantMap rowOf(const FbResultSet& rows)
{
    QVariantMap row;
    const std::vector<FbColumn>& columns = rows.columns();
    for (int i = 0; i < int(columns.size()); ++i)
        row.insert(columns[size_t(i)].name.toUpper(), rows.value(i));
    return row;
}

} // namespace

InvoiceExportReader::InvoiceExportReader(FbDatabase& database, FbTransaction& transaction, const QString& headerSelect)
    : m_header(std::make_unique<FbStatement>(&database, &transaction)), m_items(std::make_unique<FbStatement>(&database, &transaction))
{
    m_header->prepare(headerSelect);
    m_items->prepare(InvoiceExporter::itemsSelect());
}

InvoiceExportReader::~InvoiceExportReader() = default;

ExportedInvoice InvoiceExportReader::read(qint64 id)
{
    ExportedInvoice invoice;
    invoice.id = id;
    const QString parameter = QStringLiteral("ID_FAKTURY");
    // The parameter name is tried in upper case first and then in lower case, because the header
    // select comes from the exporter while itemsSelect uses :id_faktury.
    m_header->setParameter(m_header->hasParameter(parameter) ? parameter : parameter.toLower(), id);
    {
        const std::unique_ptr<FbResultSet> rows = m_header->openCursor();
        // With no header row, the invoice comes back with an empty header, and its items are never
        // queried.
        if (!rows->fetchNext())
            return invoice;
        invoice.header = rowOf(*rows);
    }
    m_items->setParameter(m_items->hasParameter(parameter) ? parameter : parameter.toLower(), id);
    const std::unique_ptr<FbResultSet> rows = m_items->openCursor();
    while (rows->fetchNext())
        invoice.items.push_back(rowOf(*rows));
    return invoice;
}

} // namespace kvoro
