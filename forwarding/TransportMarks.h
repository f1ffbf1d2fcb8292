#pragma once

#include <QString>

namespace kvoro {

class FbDatabase;

// Marks of transports set from their lists.

// A key list as the lists build it: whole numbers separated by commas, in parentheses ("(3,7)").
// Anything else is refused before it reaches a statement.
bool isKeyList(const QString& keys);

// Marks the imported transports of `keys` for export to the order system they came from, or
// clears the mark of every transport of `keys`, in a transaction of its own. An empty key list
// says "Nejsou vybrány žádné položky k nastavení exportu" and changes nothing; a failure shows
// "Nelze označit export" with the server's text. True when stored.
bool OznacitExportPreprav(FbDatabase& database, const QString& keys, bool mark);

} // namespace kvoro
