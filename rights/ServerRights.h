#pragma once

#include "framework/core/Rights.h"

#include <QString>

#include <functional>

namespace kvoro {

class FbDatabase;

// The rights check against the server: which privileges the user holds on a relation, directly,
// through PUBLIC or through the rights group given at login. Installed as the RightsProvider for
// the connection `database()` returns; without a connection it leaves the decision to the server.
class ServerRights : public RightsProvider
{
public:
    explicit ServerRights(std::function<FbDatabase*()> database);
    int rights(const QString& user, const QString& relation) override;

private:
    std::function<FbDatabase*()> m_database;
};

// One question to GET_PRIVILEGE; throws FbError.
int queryRights(FbDatabase& database, const QString& user, const QString& role, const QString& relation);

} // namespace kvoro
