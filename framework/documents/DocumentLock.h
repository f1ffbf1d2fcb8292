#pragma once

#include <QString>

namespace kvoro {

// Who may unlock a locked document, in every list and editor that locks: SYSDBA, ADMINISTRATOR
// and every member of the rights group UCETNI, whichever group the login runs under now (a login
// under the group UCETNI is a member of it). Locking is open to whoever may change the document.
bool mayUnlockDocument(const QString& user, const QString& role, bool memberOfUcetni);

// The rights group whose members may unlock.
inline constexpr const char* kUnlockGroup = "UCETNI";

// What a user who may not unlock is told.
QString unlockRefusedMessage();

} // namespace kvoro
