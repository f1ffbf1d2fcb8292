#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace kvoro {

// The band limits of the per-diem decrees are times of day that reach 24:00. The database keeps
// them as day fractions (a moment of 30.12.1899, 24:00 being 31.12.1899 00:00); everything that
// compares or shows them works in whole minutes of the day, 0 … 1440, so that a limit typed as
// 17:59 equals a stay of 17 h 59 min exactly.
inline constexpr int kMinutesPerDay = 24 * 60;

// Minutes of a stored limit; nullopt for an empty or invalid value. Read from the wall-clock
// date and time, never through seconds since an epoch, so no time-zone rule of 1899 can shift it.
std::optional<int> bandMinutes(const QVariant& stored);
// The stored form of minutes of the day (0 … 1440).
QDateTime bandDateTime(int minutes);

// "hh:nn" of minutes of the day; 1440 is "24:00".
QString bandTimeText(int minutes);
// Minutes of a time as typed and normalised by TimeValid ("h:nn", "hh:nn"); "24:00" is the end
// of the day. nullopt for anything else.
std::optional<int> bandMinutesOfText(const QString& text);

} // namespace kvoro
