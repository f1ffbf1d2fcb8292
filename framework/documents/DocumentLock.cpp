/*
 * Decides from the login's name, its rights group and its UCETNI membership whether a document may
 * be unlocked, and gives the refusal text.
 */
#include "framework/documents/DocumentLock.h"

namespace kvoro {

bool mayUnlockDocument(const QString& user, const QString& role, bool memberOfUcetni)
{
    // The name is trimmed and upper-cased, so " sysdba" passes. The group is trimmed and compared
    // case-insensitively with kUnlockGroup.
    const QString who = user.trimmed().toUpper();
    return who == QLatin1String("SYSDBA") || who == QLatin1String("ADMINISTRATOR") || memberOfUcetni
           || role.trimmed().compare(QLatin1String(kUnlockGroup), Qt::CaseInsensitive) == 0;
}

QString unlockRefusedMessage()
{
    return QStringLiteral("Pro tuto operaci musíte být přihlášen jako uživatel SYSDBA, ADMINISTRATOR nebo patřit do skupiny práv UCETNI");
}

} // namespace kvoro
