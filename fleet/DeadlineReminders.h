#pragma once

namespace kvoro {

class FbDatabase;
class TdHlaseniTerminuForm;

// Brings the current user's reminders up to date; false after "Chyba při kontrole termínů."
// was shown. Without a database given, the program's connection.
bool ZkontrolovatTerminy(FbDatabase* database = nullptr);

// Run after every connection: the check, then the reminder list when something is pending
// (null otherwise, or after "Chyba při zjišťování termínů." was shown). A database whose schema
// has no reminders yet is left alone.
TdHlaseniTerminuForm* ZjistitHlaseniTerminu();

// The menu's "Aktuální" (pending only) and "Aktuální včetně odložených": the check, then the
// list, shown also when empty.
TdHlaseniTerminuForm* openReminderList(bool includePostponed);

} // namespace kvoro
