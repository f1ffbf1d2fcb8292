#pragma once

#include "framework/db/Decimal.h"

#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

namespace kvoro {

class FbDatabase;
class TMyIBDataSet;

// The numbers a trip sheet derives from what the user types, computed on the cached rows of its
// editor: kilometres, tonnes and tonne-kilometres of the legs, the header's dates from the legs,
// machinery time and consumption, litres drawn, the prices of fuel draws and other costs in home
// currency, the fuel price of a payment card, and the driver's settlement per currency. Nothing is
// stored here: the rows stay cached until the editor saves the sheet, and a row is only touched
// when a value of it changes, so a recomputation after one leg does not send every leg again.
class TripSettlement
{
public:
    struct DataSets
    {
        TMyIBDataSet* header = nullptr;
        TMyIBDataSet* legs = nullptr;
        TMyIBDataSet* draws = nullptr;
        TMyIBDataSet* costs = nullptr;
        TMyIBDataSet* balances = nullptr;
    };
    // Header values the user typed himself; the legs never overwrite them.
    struct Typed
    {
        bool departureDate = false;
        bool departureTime = false;
        bool arrivalDate = false;
        bool arrivalTime = false;
        bool startOfDuty = false;
        bool endOfDuty = false;
    };

    TripSettlement(FbDatabase& database, const DataSets& sets);
    Q_DISABLE_COPY_MOVE(TripSettlement)

    Typed typed;
    QVariant homeCurrency;
    // Reads a part of the sheet the editor has not read yet (its tab was never shown): a sum over
    // the legs or the draws must see the stored rows, not an empty part.
    std::function<void(TMyIBDataSet* rows)> ensureLoaded;

    // True while a rule writes into the rows: the owner ignores the changes it sees meanwhile.
    bool busy() const { return m_busy > 0; }

    // POCITADLO_KM_PO and POCITADLO_KM_ROZDIL from the odometer before and the legs, then the
    // consumption.
    void recomputeKilometres();
    // TUN_NA_VOZIDLE and the tonne-kilometres of every leg in row-number order, and the header's
    // dates from the first and the last leg.
    void recomputeTonnesAndDates();
    // DOBA_PRACE_MECHANISMU of the leg being edited, when its activity is machinery work.
    void legMachineryTime();
    // The motor vehicle's machinery consumption per hour ("Chyba při zjišťování prům. spotřeby
    // práce mechanizmu." and 0 on failure).
    void readMachineryRate();
    // SPOTREBA_PHM and SPOTREBA_MECHANISMU of the header.
    void recomputeConsumption();
    // CERPANO_LITRU: the draws that went into the vehicle, not into its machinery; then the
    // consumption.
    void recomputeLitresDrawn();
    // The price rules of the fuel draw being edited after `field` was set.
    void fuelDrawChanged(const QString& field);
    // The price rules of the other cost being edited after `field` was set.
    void costChanged(const QString& field);
    // The driver's balances per currency: carried over from his previous sheet, the advance of the
    // sheet, what he paid in cash. Rows of currencies without any amount are deleted.
    void recomputeDriverSettlement();

    Decimal machineryRate() const { return m_machineryRate; }

private:
    void ensure(TMyIBDataSet* rows);
    void setHeader(const QString& field, const QVariant& value);
    void applyCardPrice();
    void drawTotalChanged(bool typedTotal);
    void drawHomePrice();
    void costHomeAmount();
    // Looks up the currency's code and its rate on the row's date into the rate columns.
    void currencyChanged(TMyIBDataSet& rows);
    QVariant currencyCode(const QVariant& currency);

    FbDatabase& m_database;
    DataSets m_sets;
    Decimal m_machineryRate{0, 3};
    bool m_rateRead = false;
    int m_busy = 0;
    bool m_inPriceRule = false;
};

} // namespace kvoro
