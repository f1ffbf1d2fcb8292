/*
 * Answers rights through a replaceable provider: with none installed a local FullRights object
 * gives RightsFull for any user and relation, and TestPravo answers administrator names before the
 * provider is asked.
 */
#include "framework/core/Rights.h"

namespace kvoro {

namespace {
class FullRights : public RightsProvider
{
public:
    int rights(const QString&, const QString&) override { return RightsFull; }
};

RightsProvider* g_provider = nullptr;
} // namespace

RightsProvider& RightsProvider::instance()
{
    static FullRights fullRights;
    return g_provider ? *g_provider : fullRights;
}

void RightsProvider::setInstance(RightsProvider* provider)
{
    g_provider = provider;
}

bool isAdministratorUser(const QString& user)
{
    // Trimming and upper-casing make " sysdba " match as well.
    const QString upper = user.trimmed().toUpper();
    return upper == QLatin1String("SYSDBA") || upper == QLatin1String("ADMINISTRATOR");
}

int TestPravo(const QString& user, const QString& relation)
{
    if (isAdministratorUser(user))
        return RightsFull;
    return RightsProvider::instance().rights(user, relation);
}

} // namespace kvoro
