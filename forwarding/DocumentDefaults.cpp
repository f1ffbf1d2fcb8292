#include "forwarding/DocumentDefaults.h"

#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/settings/IniFile.h"
#include "masterdata/MasterdataHost.h"

namespace kvoro {

void fillRememberedSeries(TMyIBDataSet& data, const IniFile* ini, const QString& section)
{
    if (!ini)
        return;
    bool ok = false;
    const qint64 series = ini->readString(section, QStringLiteral("Rada")).toLongLong(&ok);
    if (ok && series > 0)
        data.setValue(QStringLiteral("ID_RADA"), series);
}

void fillCurrentFirm(TMyIBDataSet& data)
{
    MasterdataHost* host = masterdataHost();
    if (!host || host->currentFirmId() <= 0)
        return;
    data.setValue(QStringLiteral("ID_FIRMY"), host->currentFirmId());
    if (host->currentCostCentreId() > 0)
        data.setValue(QStringLiteral("ID_STREDISKA"), host->currentCostCentreId());
    try {
        data.setValue(QStringLiteral("FIRMA"),
                      data.database()->selectValue(QStringLiteral("Select NAZEV_FIRMY from ALL_FIRMY where ID = :ID"),
                                                   {{QStringLiteral("ID"), host->currentFirmId()}}));
    } catch (const std::exception&) {
        // The name only shows; the key is what is stored.
    }
}

} // namespace kvoro
