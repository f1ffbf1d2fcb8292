#pragma once

#include "trips/PerDiemComputation.h"

#include <QList>
#include <QString>

namespace kvoro {

// The stays of the per-diem records made from a trip sheet: the sheet's legs, optionally split
// into work trips that end at the headquarters (so that several short trips of one day are not
// added up into one per diem), joined into stays by state.
class TripPerDiemPlan
{
public:
    struct Leg
    {
        qint64 stateId = 0;
        WallMinute departure = 0;
        WallMinute arrival = 0;
        QString from;
        QString to;
        int trip = 0; // work-trip number of a domestic leg when trips are split; 0 otherwise
    };

    struct Settings
    {
        bool splitTrips = false; // "Tuzemskou dietu rozpočítávat na jednotlivé pracovní cesty"
        QString headquarters; // "Centrála:"
        bool domesticAsWhole = false; // "Tuzemskou dietu počítat uceleně"
    };

    TripPerDiemPlan(const Settings& settings, qint64 homeStateId) : m_settings(settings), m_homeStateId(homeStateId) {}

    // The legs that count, in the sheet's order: with splitting on, without the legs from the
    // headquarters to the headquarters, domestic legs cut at midnight and only the longest work
    // trip of each day.
    QList<Leg> workingList(const QList<Leg>& legs) const;
    // The stays of the working list: a new stay for a new state, and for every domestic leg
    // unless domestic legs are counted as a whole.
    QList<PerDiemStay> stays(const QList<Leg>& workingList) const;

    // Place names as people type them: spaces around and the case do not matter.
    static bool samePlace(const QString& a, const QString& b);

private:
    bool isHeadquarters(const QString& place) const;

    Settings m_settings;
    qint64 m_homeStateId;
};

} // namespace kvoro
