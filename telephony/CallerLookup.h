#pragma once

#include <QList>
#include <QString>

namespace kvoro {

class FbDatabase;

// Who may be calling: the companies and representatives whose telephone ends in the same nine
// digits as the caller's number, however either is written ("+420 777 123 456", "777/123456").
struct CallerMatch
{
    int firmId = 0;
    QString firmName;
    QString person; // empty for the company's own telephones
    QString phone; // as stored
};

// The last nine digits of a number; empty when it has fewer (internal lines, withheld numbers
// match nothing rather than every number that ends alike).
QString callerKey(const QString& number);

// Throws FbError when the database cannot be read.
QList<CallerMatch> findCallers(FbDatabase& database, const QString& number);

} // namespace kvoro
