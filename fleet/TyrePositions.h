#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kvoro {

// Every tyre position a vehicle can have, front to rear and left to right: "L1", "P1" for the
// front axle, then per axle 2 to 4 "L?L", "L?P", "P?L", "P?P" (side, axle, and which tyre of a
// twin; a single wheel uses the outer code).
const QStringList& allTyrePositions();

// The positions of an axle layout code (DOP_VOZIDLA.TYP_NAPRAV, spaces ignored, first two
// characters); none for an empty or unknown code.
std::optional<QStringList> tyrePositions(const QString& layoutCode);

} // namespace kvoro
