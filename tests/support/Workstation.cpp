/*
 * Builds the ini path as folder/kvoro.ini and attaches to the database at construction.
 * userSettings reads the same folder for the SYSDBA user.
 */
#include "tests/support/Workstation.h"

namespace kvoro::test {

Workstation::Workstation(const FbConnectParams& params, const QString& folder)
    : m_ini(folder + QStringLiteral("/kvoro.ini")), m_folder(folder)
{
    m_db.connect(params);
}

UserSettingsFolder Workstation::userSettings() const
{
    return UserSettingsFolder(m_folder, QStringLiteral("SYSDBA"));
}

} // namespace kvoro::test
