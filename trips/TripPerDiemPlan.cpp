/*
 * Turns a sheet's legs into per-diem stays in two passes: workingList drops and reshapes legs by
 * the settings, and stays joins consecutive legs by state. A leg is domestic when its state equals
 * the home state given at construction. The work-trip numbers written by workingList decide which
 * domestic legs of a day survive.
 */
#include "trips/TripPerDiemPlan.h"

#include <QHash>
#include <QSet>

#include <map>

namespace kvoro {

bool TripPerDiemPlan::samePlace(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

bool TripPerDiemPlan::isHeadquarters(const QString& place) const
{
    // An empty headquarters name matches nothing, so no leg is dropped as headquarters to
    // headquarters and no leg closes a work trip.
    return !m_settings.headquarters.trimmed().isEmpty() && samePlace(place, m_settings.headquarters);
}

QList<TripPerDiemPlan::Leg> TripPerDiemPlan::workingList(const QList<Leg>& legs) const
{
    QList<Leg> list;
    for (const Leg& leg : legs) {
        if (m_settings.splitTrips && isHeadquarters(leg.from) && isHeadquarters(leg.to))
            continue;
        list.append(leg);
    }
    if (!m_settings.splitTrips)
        return list;

    // Domestic legs over midnight become one leg per day, each examined in turn.
    for (int i = 0; i < list.size(); ++i) {
        Leg& leg = list[i];
        if (leg.stateId != m_homeStateId)
            continue;
        const QDate departureDay = wallDate(leg.departure);
        const WallMinute midnight = wallMinute(departureDay.addDays(1), 0);
        // A leg from 22:00 to 03:00 becomes 22:00 to midnight and midnight to 03:00. The inserted
        // rest is examined next, so a leg over several midnights is cut once per day; a leg ending
        // exactly at midnight is not cut.
        if (wallDate(leg.arrival) > departureDay && leg.arrival != midnight) {
            Leg rest = leg;
            rest.departure = midnight;
            leg.arrival = midnight;
            list.insert(i + 1, rest);
        }
    }

    // Work trips: a domestic leg that arrives at the headquarters closes one; the numbers start
    // again each day.
    QDate day;
    int trip = 0;
    // Foreign legs get 0 and do not reset the count. A new departure day restarts at 1, and
    // arriving at the headquarters raises the number for the next leg.
    for (Leg& leg : list) {
        if (leg.stateId != m_homeStateId) {
            leg.trip = 0;
            continue;
        }
        if (wallDate(leg.departure) != day) {
            day = wallDate(leg.departure);
            trip = 1;
        }
        leg.trip = trip;
        if (isHeadquarters(leg.to))
            ++trip;
    }

    // Each day keeps its longest work trip, the first of equals.
    std::map<qint64, std::map<int, qint64>> sums; // day → trip → minutes
    for (const Leg& leg : list)
        if (leg.stateId == m_homeStateId)
            sums[wallDate(leg.departure).toJulianDay()][leg.trip] += leg.arrival - leg.departure;
    QHash<qint64, int> kept;
    for (const auto& [julian, trips] : sums) {
        // The strict comparison keeps the first of equals: trips 1 and 2 of 90 minutes each keep
        // trip 1.
        int best = trips.begin()->first;
        for (const auto& [number, minutes] : trips)
            if (minutes > trips.at(best))
                best = number;
        kept.insert(julian, best);
    }
    QList<Leg> result;
    // Foreign legs always stay; a domestic leg stays only when its trip is the one kept for its
    // day.
    for (const Leg& leg : list)
        if (leg.stateId != m_homeStateId || kept.value(wallDate(leg.departure).toJulianDay()) == leg.trip)
            result.append(leg);
    return result;
}

QList<PerDiemStay> TripPerDiemPlan::stays(const QList<Leg>& workingList) const
{
    QList<PerDiemStay> stays;
    for (const Leg& leg : workingList) {
        // A leg extends the last stay when it is in the same state, and that state is foreign or
        // domestic legs count as a whole. Two consecutive legs in one foreign state thus give one
        // stay, from the first departure to the second arrival.
        const bool extend =
            !stays.isEmpty() && stays.last().stateId == leg.stateId && (leg.stateId != m_homeStateId || m_settings.domesticAsWhole);
        if (extend) {
            stays.last().end = leg.arrival;
            continue;
        }
        PerDiemStay stay;
        stay.number = int(stays.size()) + 1;
        stay.stateId = leg.stateId;
        stay.start = leg.departure;
        stay.end = leg.arrival;
        stays.append(stay);
    }
    return stays;
}

} // namespace kvoro
