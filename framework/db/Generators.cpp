/*
 * Creates a generator and grants its use to PUBLIC, executing both statements inside one
 * transaction that is committed only after both have run.
 */
#include "framework/db/Generators.h"

#include "framework/db/FbClient.h"

#include <QStringList>

namespace kvoro {

void createGenerator(FbDatabase& database, const QString& identifier)
{
    FbTransaction transaction(&database);
    transaction.start();
    const QStringList statements = {QStringLiteral("CREATE GENERATOR ") + identifier,
                                    QStringLiteral("GRANT USAGE ON GENERATOR ") + identifier + QStringLiteral(" TO PUBLIC")};
    for (const QString& sql : statements) {
        FbStatement statement(&database, &transaction);
        statement.prepareRaw(sql);
        statement.execute();
    }
    // Reached only when neither statement threw, so the grant is never committed without its
    // generator.
    transaction.commit();
}

} // namespace kvoro
