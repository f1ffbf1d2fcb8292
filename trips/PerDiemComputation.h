#pragma once

#include "framework/db/Decimal.h"
#include "trips/BandTime.h"
#include "trips/PerDiemTables.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kvoro {

// A moment as the clock on the wall shows it, in whole minutes: julian day × 1440 + minute of the
// day. A stay over the change to summer time keeps the hours the driver typed.
using WallMinute = qint64;

WallMinute wallMinute(const QDate& date, int minuteOfDay);
// Seconds are dropped: stays are typed to the minute. An invalid value gives nullopt.
std::optional<WallMinute> wallMinute(const QDateTime& moment);
QDate wallDate(WallMinute minute);
int wallMinuteOfDay(WallMinute minute);
QDateTime wallDateTime(WallMinute minute);

// One stay of a per-diem record: a state from a start to an end, with the optional overrides the
// user typed for it.
struct PerDiemStay
{
    int number = 0;
    qint64 stateId = 0;
    QString stateText;
    std::optional<WallMinute> start;
    std::optional<WallMinute> end;
    std::optional<Decimal> dailyRate;
    std::optional<qint64> currencyId;
    std::optional<double> rate;
    std::optional<Decimal> pocketPercent;
    int freeMeals = 0; // on each day of the stay, 0–3
};

// One computed row: the part of one calendar day spent in one stay, with its amounts.
struct PerDiemRow
{
    int stay = 0; // the stay's number
    qint64 stateId = 0;
    QDate day;
    int fromMinute = 0;
    int toMinute = 0; // 1440 is 24:00
    Decimal percentOfDay; // two decimals
    QChar kind; // 'T' domestic, 'Z' foreign
    Decimal dailyRate;
    std::optional<qint64> currencyId;
    double rate = 1.0;
    Decimal domestic;
    Decimal foreign;
    Decimal foreignHome;
    Decimal pocketPercent;
    Decimal pocketForeign;
    Decimal pocketHome;
    std::optional<qint64> payoutCurrencyId;
    std::optional<double> payoutRate;
    std::optional<Decimal> payoutForeign;
    std::optional<Decimal> payoutPocket;
    // Free meals of the row's day and what they cut: the per cent of the day's per diem and the
    // amount in the row's currency and in the home currency. `domestic` and `foreign` are what is
    // left; pocket money keeps the per diem before the cut as its base.
    int freeMeals = 0;
    Decimal mealCutPercent;
    Decimal mealCut;
    Decimal mealCutHome;

    int minutes() const { return toMinute - fromMinute; }
};

struct PerDiemResult
{
    bool ok = false;
    QList<PerDiemRow> rows; // empty when the computation failed
    QStringList messages; // the report shown when it failed
};

// The per diem of one record: the stays are split into calendar days, each day of each kind
// (domestic, foreign) finds the band of the decree valid that day for the time spent, and the
// amount is shared among the day's rows by their time. Everything it reads is in the tables, so
// the rules run the same with or without a database.
class PerDiemComputation
{
public:
    static inline const QString kNotSaved = QStringLiteral("Výpočet diety nebyl z těchto důvodů uložen.");
    static inline const QString kEndBeforeStart = QStringLiteral("Konec pobytu musí být později než jeho začátek.");

    explicit PerDiemComputation(const PerDiemTables& tables) : m_tables(tables) {}

    // `headerPocketPercent`: the record's pocket money, which overrides the rates' percentage.
    PerDiemResult compute(const QList<PerDiemStay>& stays, const std::optional<Decimal>& headerPocketPercent) const;

    // The stay editor's rule for a stay that passes midnight: an end typed not later than the
    // start is taken for the next day.
    static WallMinute endAfterMidnight(WallMinute start, WallMinute end);

    // The band of a decree for a duration; nullopt when none holds it. `firstFrom` replaces the
    // lower limit of band 1 when set.
    static std::optional<PerDiemBand> band(const PerDiemDecree& decree, int minutes, std::optional<int> firstFrom = {});
    // The same as the band's index (0–2), which decides the cut for a free meal.
    static std::optional<int> bandIndex(const PerDiemDecree& decree, int minutes, std::optional<int> firstFrom = {});
    // The cut of a day's per diem for `meals` free meals in band `index`, in per cent, at most 100.
    static Decimal mealCut(const PerDiemTables& tables, int index, int meals);
    // The amount of a day: `dailyRate` is the foreign daily rate, unused for domestic days.
    static Decimal amount(bool foreign, const PerDiemBand& band, const Decimal& dailyRate, int minutes);

private:
    const PerDiemTables& m_tables;
};

} // namespace kvoro
