#pragma once

#include "framework/db/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <memory>
#include <optional>

namespace kvoro {

class FbDatabase;
class FbStatement;
class FbTransaction;

// The batch operations over trip sheets, without windows: empty sheets made in advance for
// vehicles and weekdays of a period, and one price per litre on a period's fuel draws.
namespace TripBatches {

// The weekdays chosen, Monday first.
using Weekdays = std::array<bool, 7>;

// The sentence refusing a generation period and its days, or empty when they will do.
QString checkGeneration(const QDate& from, const QDate& to, const Weekdays& days);
// The days from `from` to `to` inclusive whose weekday is chosen.
QList<QDate> generationDays(const QDate& from, const QDate& to, const Weekdays& days);

// One vehicle's row of the generation: empty keys are null.
struct VehicleCrew
{
    qint64 vehicle = 0;
    QString plate;
    QVariant trailer;
    QVariant driver;
    QVariant mate;
};

// Makes empty sheets one by one, each in a transaction of its own and committed, over one
// prepared call for the whole run.
class EmptySheetWriter
{
public:
    explicit EmptySheetWriter(FbDatabase& database);
    ~EmptySheetWriter();
    Q_DISABLE_COPY_MOVE(EmptySheetWriter)

    // The vehicle's empty sheet for the day: the new key, or nullopt when the vehicle has a sheet
    // departing that day. While another workstation generates the same vehicle and day it waits
    // for that one's commit (a few seconds at most), so the two make one sheet. Throws FbError.
    std::optional<qint64> insert(const VehicleCrew& crew, const QDate& day);

private:
    FbDatabase& m_database;
    std::unique_ptr<FbTransaction> m_transaction;
    std::unique_ptr<FbStatement> m_statement;
};

// The sentence refusing a re-pricing, or empty. `priceText` is what was typed.
QString checkRepricing(const QDate& from, const QDate& to, const QString& priceText);
// Re-prices the home-currency draws of the sheets departing in the period in one transaction,
// their cash settlement with them: the number of draws. Throws FbError (nothing changed then).
int repriceDraws(FbDatabase& database, const QDate& from, const QDate& to, const Decimal& price);

} // namespace TripBatches

} // namespace kvoro
