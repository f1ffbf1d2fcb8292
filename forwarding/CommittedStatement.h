#pragma once

#include <QString>
#include <QVariantMap>

namespace kvoro {

class FbDatabase;

// Runs one statement with its parameters in a transaction of its own and commits; on a failure
// the transaction is rolled back and the database's error goes to the caller.
void runCommitted(FbDatabase& database, const QString& sql, const QVariantMap& params = {});

} // namespace kvoro
