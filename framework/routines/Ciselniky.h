#pragma once

#include "framework/db/TMyIBDataSet.h"

#include <functional>

namespace kvoro {

// The shared look-ups by number (vehicles 0, motor vehicles 1, trailers 2, drivers 3,
// currencies 4, states 5, vehicle kinds 6, cost centres 7, fuels 8, fillings 9, cities 10,
// banks 12). The data module registers where each one's dataset is; modules open them by
// number without knowing the data module.
class CiselnikRegistry
{
public:
    // Returns the dataset of the look-up, or nullptr when it is not available now.
    using DataSetSource = std::function<TMyIBDataSet*()>;

    static void registerCiselnik(int number, DataSetSource source);
    static void unregisterCiselnik(int number);
    static bool has(int number);
    static TMyIBDataSet* dataSet(int number);
};

// Opens a shared look-up unless it is open: restarts its transaction, opens it and reads the
// first screenful. An unknown number shows "Nebyla zadána obsluha pro otevření číselníku #n",
// a failure "Nelze otevřít číselník #n" with the dataset's name; both return false.
bool OtevritCiselnik(int number);

// (Re)opens an editor's own look-up of the currencies, or of the vehicles with the given
// columns, that are not retired, plus the one the record uses now (`currentId`), so that a
// retired entry still shows where it was chosen. Fetches every row. A failure shows "Nelze
// otevřít seznam měn." or "Nelze otevřít seznam vozidel." and returns false.
bool OtevritMeny(TMyIBDataSet& lookup, const QVariant& currentId);
bool OtevritVozidla(TMyIBDataSet& lookup, const QVariant& currentId, const QString& columns = QStringLiteral("ID, VOZIDLO"));

} // namespace kvoro
