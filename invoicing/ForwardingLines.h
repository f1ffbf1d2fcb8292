#pragma once

#include "invoicing/ItemDescription.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace kvoro {

class FbDatabase;
class FbStatement;
class FbTransaction;
class TMyIBDataSet;

// The reads of many insertions in a row through one transaction, each statement prepared once;
// the transaction ends with the object. A batch of hundreds of consignments so costs one commit
// instead of several per consignment.
class SourceReads
{
public:
    explicit SourceReads(FbDatabase& database);
    ~SourceReads();
    Q_DISABLE_COPY_MOVE(SourceReads)

    QList<QVariantList> rows(const QString& sql, const QVariantMap& params);
    RowReader reader();

private:
    FbDatabase& m_database;
    std::unique_ptr<FbTransaction> m_transaction;
    QHash<QString, FbStatement*> m_statements;
};

// The lines of a consignment or a transport put on an open invoice (issued or received), over the
// editor's header and items by column name: the currency and, for a consignment, the rate of its
// loading date come along (asking first when the invoice has items already), each invoicing line
// becomes an item with its price, VAT and link, and the editor saves the invoice as a whole.
struct InvoiceLines
{
    TMyIBDataSet* header = nullptr;
    TMyIBDataSet* items = nullptr;
    // Appends an item with the editor's new-item defaults (key, invoice, line number); empty: the
    // item is appended bare.
    std::function<void()> appendItem;
    // Issued-invoice items carry the consignment's cost centre, received ones have none.
    bool itemCostCentre = true;
    // The description of a price line without a text of its own.
    DescriptionFormats* formats = nullptr;
    // How the records are read; empty: each read in a transaction of its own.
    RowReader read;
    // Inserted lines whose VAT percentage is none of the invoice's three rates, gathered over
    // the insertions for warnOutsideRates.
    QStringList outsideRates;
};

// Adds the consignment's lines; false when nothing was added (a failure shown, or the user kept
// the invoice's currency).
bool VlozitZasilku(InvoiceLines& invoice, const QVariant& consignmentId);
// Adds the transport's lines; there is no rate of a date for a transport.
bool VlozitPrepravu(InvoiceLines& invoice, const QVariant& transportId);

// Names the inserted lines whose percentage is none of the invoice's rates, which the save would
// refuse, and forgets them.
void warnOutsideRates(InvoiceLines& invoice);

} // namespace kvoro
