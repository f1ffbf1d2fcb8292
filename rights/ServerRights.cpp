/*
 * Answers which rights a user holds on a relation. ServerRights finds the current connection and
 * hands over to queryRights. queryRights calls the GET_PRIVILEGE procedure and folds the returned
 * letters into bits with rightsFromPrivileges.
 */
#include "rights/ServerRights.h"

#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "rights/RightsRules.h"

namespace kvoro {

ServerRights::ServerRights(std::function<FbDatabase*()> database) : m_database(std::move(database))
{
}

int ServerRights::rights(const QString& user, const QString& relation)
{
    // A missing callback, a null database and a closed connection all give RightsFull instead of
    // an error.
    FbDatabase* database = m_database ? m_database() : nullptr;
    if (!database || !database->isConnected())
        return RightsFull;
    BusyCursor busy;
    try {
        // The role asked about is the one the connection carries, not one the caller picks.
        return queryRights(*database, user, database->role(), relation);
    } catch (const FbError&) {
        // Nothing is offered that the server might refuse; it decides in the end anyway.
        return 0;
    }
}

int queryRights(FbDatabase& database, const QString& user, const QString& role, const QString& relation)
{
    // Administrator users get RightsFull without any query.
    if (isAdministratorUser(user))
        return RightsFull;
    QStringList letters;
    // Each row holds one privilege letter. No rows give 0.
    const QList<QVariantList> rows =
        database.selectRows(QStringLiteral("Select PRIVILEGE from GET_PRIVILEGE(:USER_NAME, :ROLE_NAME, :RELATION_NAME)"),
                            {{QStringLiteral("USER_NAME"), user.trimmed()},
                             {QStringLiteral("ROLE_NAME"), role.trimmed()},
                             {QStringLiteral("RELATION_NAME"), relation.trimmed()}});
    for (const QVariantList& row : rows)
        letters.append(row.value(0).toString());
    return rightsFromPrivileges(letters);
}

} // namespace kvoro
