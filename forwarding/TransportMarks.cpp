/*
 * Sets or clears the export mark of the transports named by a key list from a list window. Before
 * building the statement it refuses an empty list and any text that is not in the form isKeyList
 * accepts, and it runs the statement through runMarkUpdate.
 */
#include "forwarding/TransportMarks.h"

#include "forwarding/ListMarks.h"
#include "framework/core/DialogService.h"

#include <QRegularExpression>

namespace kvoro {

bool isKeyList(const QString& keys)
{
    // Only digits and commas inside the parentheses are accepted: "(3,7)" passes, while "(3, 7)"
    // and text with blanks around the parentheses do not.
    static const QRegularExpression pattern(QStringLiteral("^\\(\\d+(,\\d+)*\\)$"));
    return pattern.match(keys).hasMatch();
}

bool OznacitExportPreprav(FbDatabase& database, const QString& keys, bool mark)
{
    if (keys.trimmed().isEmpty() || keys.trimmed() == QStringLiteral("()")) {
        DialogService::instance().information(QStringLiteral("Nejsou vybrány žádné položky k nastavení exportu"));
        return false;
    }
    if (!isKeyList(keys)) {
        Chyba(QStringLiteral("Nelze označit export"), QStringLiteral("Seznam záznamů není platný: ") + keys);
        return false;
    }
    // Only transports that came from the outside system go back to it.
    const QString sql = mark ? QString(QStringLiteral("Update SPE_PREPRAVY set EXPORTOVAT = 'T' where (IMPORTOVANO = 'T') and (ID in ")
                                       + keys + QLatin1Char(')'))
                             : QString(QStringLiteral("Update SPE_PREPRAVY set EXPORTOVAT = 'F' where ID in ") + keys);
    // The keys carry their own parentheses, so marking "(3,7)" ends the statement with "and (ID in
    // (3,7))"; clearing ends it with "ID in (3,7)".
    return runMarkUpdate(database, sql, QStringLiteral("Nelze označit export"));
}

} // namespace kvoro
