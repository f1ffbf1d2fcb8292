#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace kvoro {

class FbDatabase;

// The columns of a company (ALL_FIRMY) a document keeps as they were when the company was chosen:
// company column → document column, in the order they are written. A company column "B.<name>"
// is a column of the company's bank (ALL_BANKY).
using CompanyColumnMap = QList<QPair<QString, QString>>;

// The declared maps; `prefix` is the block's prefix in the document ("OBJEDNAVATEL", "DOPRAVCE").
namespace companyColumns {
// Name, address, contacts, numbers and bank account (the ordering party of a consignment).
CompanyColumnMap party(const QString& prefix);
// The same from the company's invoicing address (the payer).
CompanyColumnMap invoicingParty(const QString& prefix);
// Name and address only (a sender or a recipient).
CompanyColumnMap address(const QString& prefix);
// A loading or unloading place: the company's name is the place.
CompanyColumnMap place(const QString& prefix);
// A carrier: a party with its e-mail.
CompanyColumnMap carrier(const QString& prefix);
// The customer of an issued invoice: the address and the invoicing address under their own names.
CompanyColumnMap invoiceCustomer();
// The supplier of an issued invoice with its bank ("B." columns are the company's bank's).
CompanyColumnMap invoiceSupplier();
} // namespace companyColumns

// A company as a document takes it.
struct CompanyCopy
{
    bool found = false;
    // An inactive company is not to be put on a document.
    bool inactive = false;
    // Document column → value in the map's order, texts trimmed.
    QList<QPair<QString, QVariant>> values;
};

// Reads the mapped columns of a company and whether it is inactive; throws when the database
// refuses.
CompanyCopy readCompany(FbDatabase& database, const QVariant& companyId, const CompanyColumnMap& map);

} // namespace kvoro
