#pragma once

#include "framework/db/FbClient.h"

#include <QDateTime>
#include <QVariant>

namespace kvoro {

// The odometer of a vehicle at a moment, without a window: the database's own answer
// (DOP_ZJISTENI_TACHOMETRU) where the database has it, else the latest odometer setting at or
// before the moment where settings are kept, else the vehicle's recorded odometer. Null for a
// vehicle without any of them. Throws FbError; the caller tells the user.
QVariant odometerAt(FbDatabase& database, const QVariant& vehicleId, const QDateTime& moment);

} // namespace kvoro
