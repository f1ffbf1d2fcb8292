#pragma once

#include <QString>

namespace kvoro {

// Rights of a user on a relation as a bit set.
enum RightBits : int {
    RightSelect = 1,
    RightInsert = 2,
    RightUpdate = 4,
    RightDelete = 8,
    RightAll = 16,
    RightExecute = 32,
    RightMembership = 64,
    RightsFull = 127,
};

// Answers what a user may do with a relation. The rights module installs the real check;
// until then every user has full rights.
class RightsProvider
{
public:
    virtual ~RightsProvider() = default;
    virtual int rights(const QString& user, const QString& relation) = 0;

    static RightsProvider& instance();
    static void setInstance(RightsProvider* provider); // not owned; nullptr restores full rights
};

// SYSDBA and ADMINISTRATOR are never restricted.
bool isAdministratorUser(const QString& user);

// TestPravo: the rights of user on relation through the installed provider.
int TestPravo(const QString& user, const QString& relation);

} // namespace kvoro
