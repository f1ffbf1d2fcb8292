/*
 * Runs one statement with its parameters in a transaction of its own. The transaction commits on
 * success; on any exception it is rolled back and the exception is rethrown.
 */
#include "forwarding/CommittedStatement.h"

#include "framework/db/FbClient.h"

namespace kvoro {

void runCommitted(FbDatabase& database, const QString& sql, const QVariantMap& params)
{
    FbTransaction transaction(&database);
    transaction.start();
    try {
        FbStatement statement(&database, &transaction);
        statement.prepare(sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            statement.setParameter(it.key(), it.value());
        statement.execute();
        transaction.commit();
    } catch (...) {
        // The check skips the rollback when the transaction has already ended, for example because
        // commit itself threw.
        if (transaction.isActive())
            transaction.rollback();
        throw;
    }
}

} // namespace kvoro
