#pragma once

#include "framework/db/Decimal.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace kvoro {

// One trip of a vehicle tracking export: a line of the file.
struct TelematicsTrip
{
    QDateTime start; // to the minute; seconds are dropped
    QDateTime end;
    QString from; // trimmed, at most kTelematicsPlaceLength characters
    QString to;
    QString note; // field 5, kept as read
    Decimal km; // exact, as written
    Decimal odometer; // the reading at the end of the trip
    int line = 0; // counted from 1 over every line of the file
};

inline constexpr int kTelematicsPlaceLength = 40; // ODKUD and KAM of a back-side row
// A trip shorter than this is a stop, not a journey: its kilometres go to a neighbour.
inline const Decimal kTelematicsShortTrip{50, 1};

// What a file holds: the trips in file order, or the message naming the first bad line.
struct TelematicsFile
{
    QList<TelematicsTrip> trips;
    QString error; // empty when the file was read
    bool ok() const { return error.isEmpty(); }
};

// Reads the export byte by byte: Windows-1250, or UTF-8 after a leading byte-order mark; lines
// ending CR LF or LF; fields split at every ';' without quoting. Lines before the first data line
// (one starting with an ASCII digit) are headings; the first other line after it ends the trips.
// Fields 1 and 2 are "d.M.yyyy H:mm[:ss]" (4-digit year, spaces between date and time, hour 0–23),
// field 3 the route "from > to", fields 8 and 9 the kilometres and the odometer: digits with one
// optional ',' or '.', no sign or grouping, spaces around ignored. A bad value gives the message
// "Chyba v souboru na řádku N" with the line and the value, and no trips.
TelematicsFile readTelematicsFile(const QByteArray& bytes);

// The value of a date-time or number field, nullopt when it is not one.
std::optional<QDateTime> telematicsDateTime(const QString& field);
std::optional<Decimal> telematicsNumber(const QString& field);

// Folds the short trips into their neighbours, from the last to the first: a short trip's
// kilometres go to the trip before it (the first trip's to the one after it, unless it is alone)
// and the trip is dropped. Only kilometres move; the receiving trip keeps its places, times and
// reading. Sums are exact and end on three decimals, half away from zero.
QList<TelematicsTrip> foldShortTelematicsTrips(QList<TelematicsTrip> trips);

// "Počet načtených jízd: N, vložených řádků: M." or "V souboru nejsou žádné jízdy.".
QString telematicsImportSummary(int tripsRead, int rowsInserted);

} // namespace kvoro
