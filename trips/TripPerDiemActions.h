#pragma once

#include <QList>
#include <QtGlobal>

namespace kvoro {

class FbDatabase;
class TdEvidenceDietEditForm;

// What the trip-sheet list does with per diems.

// "Vytvořit dietu": one per-diem editor for each crew member of the sheet, shown with the stays
// of the sheet's legs and not saved; the user checks each and saves it. `listHandle` is the list
// that learns about the link when a record is saved.
QList<TdEvidenceDietEditForm*> createPerDiemsFromTrip(FbDatabase& database, qint64 sheetId, qint64 listHandle);
// "Otevřít dietu": the record made from the sheet in its editor.
TdEvidenceDietEditForm* openPerDiemRecord(qint64 recordId, qint64 listHandle);

} // namespace kvoro
