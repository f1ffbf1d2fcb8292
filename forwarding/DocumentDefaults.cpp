/*
 * Prefills a new record: ID_RADA from the editor's ini section, and the firm fields from the
 * session's current firm. Each function writes only what it can find and leaves the other fields
 * as they were.
 */
#include "forwarding/DocumentDefaults.h"

#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/documents/CurrentFirm.h"
#include "framework/settings/IniFile.h"

namespace kvoro {

void fillRememberedSeries(TMyIBDataSet& data, const IniFile* ini, const QString& section)
{
    if (!ini)
        return;
    bool ok = false;
    // A missing, non-numeric, zero or negative stored value leaves ID_RADA as it was.
    const qint64 series = ini->readString(section, QStringLiteral("Rada")).toLongLong(&ok);
    if (ok && series > 0)
        data.setValue(QStringLiteral("ID_RADA"), series);
}

void fillCurrentFirm(TMyIBDataSet& data)
{
    // The session's value: without a firm nothing is assumed.
    const CurrentFirm firm = currentFirm();
    if (!firm.hasFirm())
        return;
    data.setValue(QStringLiteral("ID_FIRMY"), firm.firmId);
    if (firm.hasCostCentre())
        data.setValue(QStringLiteral("ID_STREDISKA"), firm.costCentreId);
    // The name is read after the keys are set, so a failed read still leaves ID_FIRMY and any
    // ID_STREDISKA filled.
    try {
        data.setValue(QStringLiteral("FIRMA"),
                      data.database()->selectValue(QStringLiteral("Select NAZEV_FIRMY from ALL_FIRMY where ID = :ID"),
                                                   {{QStringLiteral("ID"), firm.firmId}}));
    } catch (const std::exception&) {
        // The name only shows; the key is what is stored.
    }
}

} // namespace kvoro
