#pragma once

#include <QString>

namespace kvoro {

class FbDatabase;

// The stored number formats of documents (ALL_FORMATY_CISEL), one row per name: "Cislo zasilky"
// for consignments, "Cislo prepravy" for transports.

inline constexpr const char* kConsignmentFormatName = "Cislo zasilky";

// The stored format of `name`, empty when none was stored yet. On failure shows `failureMessage`
// with the server's text and returns false.
bool readNumberFormat(FbDatabase& database, const QString& name, QString* format, const QString& failureMessage);
// Stores the format of `name` in a transaction of its own: the row is inserted the first time and
// updated afterwards. On failure shows "Chyba při ukládání nastavení formátu čísla." with the
// server's text, stores nothing and returns false.
bool storeNumberFormat(FbDatabase& database, const QString& name, const QString& format);

} // namespace kvoro
