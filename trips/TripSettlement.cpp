/*
 * Derives the numbers of a trip sheet's cached rows while the user edits them. Each rule reads the
 * header, legs, draws, costs or balances data sets handed over at construction and writes results
 * back, mostly through setChanged, so a row is modified only when a value differs. Every rule that
 * writes holds a BusyScope on m_busy, so busy() lets the owner tell the rule's own writes from the
 * user's. Rules chain: recomputeKilometres and recomputeLitresDrawn end in recomputeConsumption,
 * and the draw and cost handlers dispatch on the changed field to currency, home-price and
 * card-price steps. Lookups run either on the database or, through forEachRow, inside the edited
 * data set's transaction.
 */
#include "trips/TripSettlement.h"

#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/routines/Lookups.h"
#include "trips/DriverSettlement.h"
#include "trips/TripArithmetic.h"

#include <algorithm>
#include <vector>

namespace kvoro {

namespace {

// Counts a rule as running for as long as it lives.
class BusyScope
{
public:
    // The counter is held by reference, so it must outlive the scope. Nested scopes raise it
    // further, and busy() stays true until the outermost one ends.
    explicit BusyScope(int& counter) : m_counter(counter) { ++m_counter; }
    ~BusyScope() { --m_counter; }
    // Copying or moving would let one increment be undone twice, so both are disabled.
    Q_DISABLE_COPY_MOVE(BusyScope)

private:
    int& m_counter;
};

// Two nulls are equal, and a null never equals a non-null. When toDecimal yields a value for both
// sides, those decimals are compared. Otherwise plain QVariant equality decides.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    const auto da = toDecimal(a);
    const auto db = toDecimal(b);
    if (da && db)
        return *da == *db;
    return a == b;
}

// Sets a field of the current row, putting the row into edit state only when the value changes.
void setChanged(TMyIBDataSet& rows, const QString& field, const QVariant& value)
{
    // A data set without the field is left alone. A value equal to the stored one does not open an
    // edit, so a recomputation that reaches the same number leaves the row unmodified.
    if (!rows.hasField(field) || sameValue(rows.value(field), value))
        return;
    // A row already in edit state, for example the one the user is typing into, stays in that same
    // edit.
    if (!rows.isEditing())
        rows.edit();
    rows.setValue(field, value);
}

// Every derived number is written at kTripScale, so values compared later by sameValue share one
// scale.
QVariant decimalValue(const Decimal& value)
{
    return QVariant::fromValue(value.rescaled(kTripScale));
}

// Both a null and an invalid QVariant count as unset.
bool isSet(const QVariant& value)
{
    return !value.isNull() && value.isValid();
}

// The rows of a query run in the editor's transaction, so that it sees what the editor sees.
template <typename Row>
void forEachRow(TMyIBDataSet& owner, const QString& sql, const QVariantMap& params, Row row)
{
    // Parameters are bound by name. The callback runs once per fetched record, so for a key lookup
    // the last record wins, and no record leaves the caller's variables as they were.
    FbTransaction* transaction = owner.transaction();
    transaction->startIfNeeded();
    FbStatement statement(owner.database(), transaction);
    statement.prepare(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        statement.setParameter(it.key(), it.value());
    auto cursor = statement.openCursor();
    while (cursor->fetchNext())
        row(*cursor);
}

// A null key becomes 0.
qint64 keyOf(const QVariant& value)
{
    return value.isNull() ? 0 : value.toLongLong();
}

} // namespace

// Most rules dereference header directly, so it must be set. The entry points check legs, draws,
// costs and balances for null before using them.
TripSettlement::TripSettlement(FbDatabase& database, const DataSets& sets) : m_database(database), m_sets(sets)
{
}

// Does nothing for a null pointer, for an already open data set, or when no ensureLoaded callback
// was given.
void TripSettlement::ensure(TMyIBDataSet* rows)
{
    if (rows && !rows->isOpen() && ensureLoaded)
        ensureLoaded(rows);
}

// Goes through setChanged, so an unchanged value does not put the header into edit state.
void TripSettlement::setHeader(const QString& field, const QVariant& value)
{
    setChanged(*m_sets.header, field, value);
}

// Example: POCITADLO_KM_PRED 120.5 and legs of 30 and 45.2 km sum to 75.2. POCITADLO_KM_PO becomes
// 195.7 and POCITADLO_KM_ROZDIL 75.2.
void TripSettlement::recomputeKilometres()
{
    TMyIBDataSet& header = *m_sets.header;
    // A closed header means no sheet is loaded, so nothing is written.
    if (!header.isOpen())
        return;
    ensure(m_sets.legs);
    BusyScope scope(m_busy);
    Decimal km(0, kTripScale);
    if (m_sets.legs && m_sets.legs->isOpen()) {
        const int field = m_sets.legs->fieldIndex(QStringLiteral("UJETE_KM_CELKEM"));
        for (int row = 0; row < m_sets.legs->recordCount(); ++row) {
            // The leg being edited counts with what was typed into it.
            const QVariant value = row == m_sets.legs->recNo() ? m_sets.legs->value(field) : m_sets.legs->valueAt(row, field);
            // A leg without kilometres counts as 0.
            km = km + decimalOr0(value);
        }
    }
    const Decimal before = decimalOr0(header.value(QStringLiteral("POCITADLO_KM_PRED")));
    const Decimal after = before + km;
    setHeader(QStringLiteral("POCITADLO_KM_PO"), decimalValue(after));
    setHeader(QStringLiteral("POCITADLO_KM_ROZDIL"), decimalValue(after - before));
    // The consumption divides by POCITADLO_KM_ROZDIL, so it must run after that value is written.
    recomputeConsumption();
}

// Skipped while a leg is in edit state, because this rule moves the current record and posts legs.
// It has to run again after the edited leg is posted.
void TripSettlement::recomputeTonnesAndDates()
{
    TMyIBDataSet* legs = m_sets.legs;
    if (!legs || !legs->isOpen() || legs->isEditing())
        return;
    BusyScope scope(m_busy);
    const int number = legs->fieldIndex(QStringLiteral("CISLO_RADKU"));
    // Sorts row indexes rather than rows, so the cached order stays as it is. The stable sort
    // keeps legs with equal CISLO_RADKU in their cached order.
    std::vector<int> order(size_t(legs->recordCount()));
    for (int i = 0; i < legs->recordCount(); ++i)
        order[size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return legs->valueAt(a, number).toLongLong() < legs->valueAt(b, number).toLongLong(); });
    // With no legs, the header dates and the legs stay untouched.
    if (order.empty())
        return;
    // setRecNo below moves the cursor, so the user's current leg is remembered here and restored
    // at the end.
    const TMyIBDataSet::Bookmark current = legs->bookmark();
    // Reads cached values by row index without moving the cursor.
    auto at = [&](int row, const char* field) { return legs->valueAt(row, legs->fieldIndex(QString::fromLatin1(field))); };

    // First and last are taken in CISLO_RADKU order, not in cache order.
    const int first = order.front();
    const int last = order.back();
    // A header date is taken from a leg only when the user has not typed it and the leg has a
    // value. An empty leg value leaves the header as it was.
    if (!typed.departureDate && isSet(at(first, "DATUM_ODJEZDU")))
        setHeader(QStringLiteral("DATUM_ODJEZDU"), at(first, "DATUM_ODJEZDU"));
    if (!typed.departureTime && isSet(at(first, "CAS_ODJEZDU")))
        setHeader(QStringLiteral("CAS_ODJEZDU"), at(first, "CAS_ODJEZDU"));
    // DATUM_ZACATKU_VYKONU follows the first leg's departure date.
    if (!typed.startOfDuty && isSet(at(first, "DATUM_ODJEZDU")))
        setHeader(QStringLiteral("DATUM_ZACATKU_VYKONU"), at(first, "DATUM_ODJEZDU"));
    if (!typed.arrivalDate && isSet(at(last, "DATUM_PRIJEZDU")))
        setHeader(QStringLiteral("DATUM_PRIJEZDU"), at(last, "DATUM_PRIJEZDU"));
    if (!typed.arrivalTime && isSet(at(last, "CAS_PRIJEZDU")))
        setHeader(QStringLiteral("CAS_PRIJEZDU"), at(last, "CAS_PRIJEZDU"));
    // DATUM_UKONCENI_VYKONU follows the last leg's arrival date.
    if (!typed.endOfDuty && isSet(at(last, "DATUM_PRIJEZDU")))
        setHeader(QStringLiteral("DATUM_UKONCENI_VYKONU"), at(last, "DATUM_PRIJEZDU"));

    // A leg carries what was loaded on it and before it, less what was unloaded at the end of
    // earlier legs: what it unloads at its own end still rides on it.
    Decimal total(0, kTripScale);
    // The same running sum, kept only for the trailer's tonnes.
    Decimal trailer(0, kTripScale);
    // Example: leg 1 loads 10 t and unloads 4 t, and leg 2 loads 5 t with 100 loaded km. Leg 1
    // gets TUN_NA_VOZIDLE 10. Leg 2 gets 10 − 4 + 5 = 11 and VYKON_TKM_CELKEM 1100.
    for (int row : order) {
        total = total + decimalOr0(at(row, "NALOZENO_TUN_CELKEM"));
        trailer = trailer + decimalOr0(at(row, "NALOZENO_TUN_PRIP_VOZ"));
        const Decimal loadedKm = decimalOr0(at(row, "UJETE_KM_S_NAKLADEM"));
        const QVariant onVehicle = decimalValue(total);
        // Tonne-kilometres are the leg's loaded kilometres times the tonnes on the vehicle.
        const QVariant tkm = decimalValue(multiplyRounded(loadedKm, total));
        const QVariant tkmTrailer = decimalValue(multiplyRounded(loadedKm, trailer));
        // A leg is edited and posted only when one of its three values differs, so unchanged legs
        // stay unmodified.
        if (!sameValue(at(row, "TUN_NA_VOZIDLE"), onVehicle) || !sameValue(at(row, "VYKON_TKM_CELKEM"), tkm)
            || !sameValue(at(row, "VYKON_TKM_PRIP_VOZ"), tkmTrailer)) {
            legs->setRecNo(row);
            legs->edit();
            legs->setValue(QStringLiteral("TUN_NA_VOZIDLE"), onVehicle);
            legs->setValue(QStringLiteral("VYKON_TKM_CELKEM"), tkm);
            legs->setValue(QStringLiteral("VYKON_TKM_PRIP_VOZ"), tkmTrailer);
            legs->post();
        }
        total = total - decimalOr0(at(row, "VYLOZENO_TUN_CELKEM"));
        trailer = trailer - decimalOr0(at(row, "VYLOZENO_TUN_PRIP_VOZ"));
    }
    // Returns to the leg the user was on before the loop moved the cursor.
    legs->gotoBookmark(current);
}

// Works only on the leg in edit state. It needs an activity and all four date and time parts, and
// otherwise leaves DOBA_PRACE_MECHANISMU as it is.
void TripSettlement::legMachineryTime()
{
    TMyIBDataSet* legs = m_sets.legs;
    if (!legs || !legs->isEditing())
        return;
    const QVariant activity = legs->value(QStringLiteral("ID_CINNOSTI"));
    const QDate fromDate = legs->value(QStringLiteral("DATUM_ODJEZDU")).toDate();
    const QTime fromTime = legs->value(QStringLiteral("CAS_ODJEZDU")).toTime();
    const QDate toDate = legs->value(QStringLiteral("DATUM_PRIJEZDU")).toDate();
    const QTime toTime = legs->value(QStringLiteral("CAS_PRIJEZDU")).toTime();
    if (activity.isNull() || !fromDate.isValid() || !fromTime.isValid() || !toDate.isValid() || !toTime.isValid())
        return;
    BusyScope scope(m_busy);
    QString machinery;
    try {
        machinery =
            m_database
                .selectValue(QStringLiteral("Select PRACE_MECHANISMU from DOP_CINNOSTI where ID = :ID"), {{QStringLiteral("ID"), activity}})
                .toString();
    } catch (const std::exception& e) {
        // On a failed lookup the error is shown and DOBA_PRACE_MECHANISMU keeps its value.
        Chyba(QStringLiteral("Chyba při otvírání činností."), e);
        return;
    }
    // Only "T" in PRACE_MECHANISMU stores the wall-clock hours from departure to arrival. Any
    // other value clears the field.
    if (machinery == QLatin1String("T"))
        legs->setValue(QStringLiteral("DOBA_PRACE_MECHANISMU"), wallClockHours(fromDate, fromTime, toDate, toTime));
    else
        legs->setValue(QStringLiteral("DOBA_PRACE_MECHANISMU"), QVariant());
}

void TripSettlement::readMachineryRate()
{
    // The rate is marked as read before the lookup, so recomputeConsumption does not repeat a
    // failed or vehicle-less lookup. A direct call to readMachineryRate refreshes it.
    m_rateRead = true;
    // Reset first, so a closed header, a missing vehicle or a failed query all leave the rate at
    // 0.
    m_machineryRate = Decimal(0, kTripScale);
    const QVariant vehicle = m_sets.header->isOpen() ? m_sets.header->value(QStringLiteral("ID_VOZIDLA_MOTOR")) : QVariant();
    if (vehicle.isNull())
        return;
    try {
        m_machineryRate = decimalOr0(m_database.selectValue(QStringLiteral("Select SPOTREBA_MECHANISMU from DOP_VOZIDLA where ID = :ID"),
                                                            {{QStringLiteral("ID"), vehicle}}));
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Chyba při zjišťování prům. spotřeby práce mechanizmu."), e);
    }
}

// Example: STAV_PHM_PRED 50, STAV_PHM_PO 30, CERPANO_LITRU 40 and machinery use 6 give 54 litres
// burnt. Over 600 km, SPOTREBA_PHM is 54 × 100 / 600 = 9.
void TripSettlement::recomputeConsumption()
{
    TMyIBDataSet& header = *m_sets.header;
    if (!header.isOpen())
        return;
    if (!m_rateRead)
        readMachineryRate();
    ensure(m_sets.legs);
    BusyScope scope(m_busy);
    double hours = 0;
    if (m_sets.legs && m_sets.legs->isOpen()) {
        const int field = m_sets.legs->fieldIndex(QStringLiteral("DOBA_PRACE_MECHANISMU"));
        for (int row = 0; row < m_sets.legs->recordCount(); ++row) {
            // As with kilometres, the leg being edited counts with its typed value. A null value
            // counts as 0 hours.
            const QVariant value = row == m_sets.legs->recNo() ? m_sets.legs->value(field) : m_sets.legs->valueAt(row, field);
            hours += value.toDouble();
        }
    }
    // Machinery use is the rate per hour times the summed hours, for example 2 × 3 h = 6.
    const Decimal machinery = timesRate(m_machineryRate, hours);
    const Decimal km = decimalOr0(header.value(QStringLiteral("POCITADLO_KM_ROZDIL")));
    const Decimal before = decimalOr0(header.value(QStringLiteral("STAV_PHM_PRED")));
    const Decimal after = decimalOr0(header.value(QStringLiteral("STAV_PHM_PO")));
    const Decimal drawn = decimalOr0(header.value(QStringLiteral("CERPANO_LITRU")));
    const Decimal burnt = before - after + drawn - machinery;
    // When divideRounded yields no value, the consumption is written as 0.
    const Decimal perHundred = divideRounded(multiplyRounded(burnt, Decimal::fromInt(100)), km).value_or(Decimal(0, kTripScale));
    setHeader(QStringLiteral("SPOTREBA_PHM"), decimalValue(perHundred));
    setHeader(QStringLiteral("SPOTREBA_MECHANISMU"), decimalValue(machinery));
}

// Example: draws of 40, 25 and 10 litres, where the 25-litre draw has CERPANI_MECHANISMU "T", give
// CERPANO_LITRU 50.
void TripSettlement::recomputeLitresDrawn()
{
    TMyIBDataSet* draws = m_sets.draws;
    // The draws are loaded only for an open header, since nothing is written without one.
    if (m_sets.header->isOpen())
        ensure(draws);
    if (!draws || !draws->isOpen() || !m_sets.header->isOpen())
        return;
    BusyScope scope(m_busy);
    Decimal litres(0, kTripScale);
    const int quantity = draws->fieldIndex(QStringLiteral("MNOZSTVI_PHM"));
    const int machinery = draws->fieldIndex(QStringLiteral("CERPANI_MECHANISMU"));
    for (int row = 0; row < draws->recordCount(); ++row) {
        // Unlike the leg sums, the current draw's typed values are used only while it is in edit
        // state.
        const bool editing = row == draws->recNo() && draws->isEditing();
        if ((editing ? draws->value(machinery) : draws->valueAt(row, machinery)).toString() == QLatin1String("T"))
            continue;
        litres = litres + decimalOr0(editing ? draws->value(quantity) : draws->valueAt(row, quantity));
    }
    setHeader(QStringLiteral("CERPANO_LITRU"), decimalValue(litres));
    recomputeConsumption();
}

// Returns an empty QVariant for a null currency, and silently for a failed lookup.
QVariant TripSettlement::currencyCode(const QVariant& currency)
{
    if (currency.isNull())
        return {};
    try {
        return m_database.selectValue(QStringLiteral("Select ZKRATKA_MENY from ALL_MENY where ID = :ID"),
                                      {{QStringLiteral("ID"), currency}});
    } catch (const std::exception&) {
        return {};
    }
}

// ZKRATKA_MENY is refreshed even when the date is missing. The rate columns need both currency and
// a valid date.
void TripSettlement::currencyChanged(TMyIBDataSet& rows)
{
    const QVariant currency = rows.value(QStringLiteral("ID_MENY"));
    if (rows.hasField(QStringLiteral("ZKRATKA_MENY")))
        rows.setValue(QStringLiteral("ZKRATKA_MENY"), currencyCode(currency));
    const QDate date = rows.value(QStringLiteral("DATUM")).toDate();
    if (currency.isNull() || !date.isValid())
        return;
    Decimal entered;
    Decimal rate;
    int units = 1;
    // Without a rate on the date the rate columns keep what they hold.
    if (!KurzyOfDatumMena(m_database, homeCurrency, currency, entered, rate, units, date))
        return;
    rows.setValue(QStringLiteral("KURZ_ZADAVANY"), decimalValue(entered));
    rows.setValue(QStringLiteral("MNOZSTVI_MENY"), units);
    // KURZ_SKUTECNY is stored as a double, and the home-price rules read it back as a double.
    rows.setValue(QStringLiteral("KURZ_SKUTECNY"), rate.toDouble());
}

// CENA_TUZEM_CELKEM is CENA_CELKEM times KURZ_SKUTECNY; for example 100 × 25.3 gives 2530.
void TripSettlement::drawHomePrice()
{
    TMyIBDataSet& draws = *m_sets.draws;
    const Decimal total = decimalOr0(draws.value(QStringLiteral("CENA_CELKEM")));
    draws.setValue(QStringLiteral("CENA_TUZEM_CELKEM"),
                   decimalValue(timesRate(total, draws.value(QStringLiteral("KURZ_SKUTECNY")).toDouble())));
}

void TripSettlement::drawTotalChanged(bool typedTotal)
{
    TMyIBDataSet& draws = *m_sets.draws;
    drawHomePrice();
    // The price per litre follows a typed total; a total computed from the price per litre
    // leaves the price as it was typed.
    if (typedTotal && !m_inPriceRule) {
        const Decimal litres = decimalOr0(draws.value(QStringLiteral("MNOZSTVI_PHM")));
        const Decimal total = decimalOr0(draws.value(QStringLiteral("CENA_CELKEM")));
        // Example: a total of 1500 over 40 litres gives CENA_LITR 37.5. When divideRounded yields
        // no value, 0 is written.
        draws.setValue(QStringLiteral("CENA_LITR"), decimalValue(divideRounded(total, litres).value_or(Decimal(0, kTripScale))));
    }
}

void TripSettlement::fuelDrawChanged(const QString& field)
{
    TMyIBDataSet* draws = m_sets.draws;
    // The setValue calls below raise further field changes. While busy() is true these return
    // here, so the rules do not re-enter themselves.
    if (!draws || !draws->isEditing() || busy())
        return;
    BusyScope scope(m_busy);
    // Litres or price per litre give the total, for example 40 × 37.5 = 1500. m_inPriceRule keeps
    // drawTotalChanged from deriving the price back from that total.
    if (field == QLatin1String("MNOZSTVI_PHM") || field == QLatin1String("CENA_LITR")) {
        m_inPriceRule = true;
        const Decimal litres = decimalOr0(draws->value(QStringLiteral("MNOZSTVI_PHM")));
        const Decimal price = decimalOr0(draws->value(QStringLiteral("CENA_LITR")));
        draws->setValue(QStringLiteral("CENA_CELKEM"), decimalValue(multiplyRounded(litres, price)));
        drawTotalChanged(false);
        m_inPriceRule = false;
    } else if (field == QLatin1String("CENA_CELKEM")) {
        drawTotalChanged(true);
    } else if (field == QLatin1String("ID_MENY")) {
        currencyChanged(*draws);
        drawHomePrice();
    } else if (field == QLatin1String("KURZ_ZADAVANY")) {
        const Decimal entered = decimalOr0(draws->value(QStringLiteral("KURZ_ZADAVANY")));
        const int units = draws->value(QStringLiteral("MNOZSTVI_MENY")).toInt();
        // The entered rate is per MNOZSTVI_MENY units; for example 25.30 per 100 gives 0.253. A
        // unit count of 0 writes 0.
        draws->setValue(QStringLiteral("KURZ_SKUTECNY"), units != 0 ? entered.toDouble() / units : 0.0);
        drawHomePrice();
    } else if (field == QLatin1String("KURZ_SKUTECNY")) {
        drawHomePrice();
    } else if (field == QLatin1String("ID_PLATEBNI_KARTY")) {
        // Number and name stay null when there is no card, no matching row or a failed query. The
        // card's price is then applied.
        const QVariant card = draws->value(QStringLiteral("ID_PLATEBNI_KARTY"));
        QVariant number;
        QVariant name;
        if (!card.isNull()) {
            try {
                forEachRow(*draws, QStringLiteral("Select CISLO, NAZEV from DOP_PLATEBNI_KARTY where ID = :ID"),
                           {{QStringLiteral("ID"), card}}, [&](FbResultSet& r) {
                               number = r.value(0);
                               name = r.value(1);
                           });
            } catch (const std::exception&) {
                // The card's texts are only shown.
            }
        }
        if (draws->hasField(QStringLiteral("CISLO_KARTY")))
            draws->setValue(QStringLiteral("CISLO_KARTY"), number);
        if (draws->hasField(QStringLiteral("NAZEV_KARTY")))
            draws->setValue(QStringLiteral("NAZEV_KARTY"), name);
        applyCardPrice();
    } else if (field == QLatin1String("DATUM")) {
        // A card price depends on the date, so changing the date looks it up again.
        applyCardPrice();
    }
}

void TripSettlement::applyCardPrice()
{
    TMyIBDataSet& draws = *m_sets.draws;
    const QVariant card = draws.value(QStringLiteral("ID_PLATEBNI_KARTY"));
    const QDate date = draws.value(QStringLiteral("DATUM")).toDate();
    // No card, card key 0 or an invalid date leaves the typed price alone.
    if (card.isNull() || card.toLongLong() == 0 || !date.isValid())
        return;
    QVariant price;
    bool exists = false;
    try {
        forEachRow(draws, QStringLiteral("Select RCENAPHM, REXISTUJE from DOP_SEL_CENA_Z_PLAT_KARTY(:ID_KARTY, :DATUM)"),
                   {{QStringLiteral("ID_KARTY"), card}, {QStringLiteral("DATUM"), date}}, [&](FbResultSet& r) {
                       price = r.value(0);
                       exists = r.value(1).toString() == QLatin1String("T");
                   });
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze zjistit cenu PHM platební karty."), e);
        return;
    }
    // Without a price of the card on the date the typed price stays.
    if (!exists)
        return;
    // Called from the card and date rules, the row may need to be put into edit state here.
    if (!draws.isEditing())
        draws.edit();
    draws.setValue(QStringLiteral("CENA_LITR"), decimalValue(decimalOr0(price)));
    // Same as the litres rule: the total follows the card price, and the price is not derived back
    // from it.
    m_inPriceRule = true;
    const Decimal litres = decimalOr0(draws.value(QStringLiteral("MNOZSTVI_PHM")));
    draws.setValue(QStringLiteral("CENA_CELKEM"), decimalValue(multiplyRounded(litres, decimalOr0(price))));
    drawTotalChanged(false);
    m_inPriceRule = false;
}

// CASTKA_TUZEM is CASTKA_VALUTY times KURZ_SKUTECNY.
void TripSettlement::costHomeAmount()
{
    TMyIBDataSet& costs = *m_sets.costs;
    const Decimal amount = decimalOr0(costs.value(QStringLiteral("CASTKA_VALUTY")));
    costs.setValue(QStringLiteral("CASTKA_TUZEM"),
                   decimalValue(timesRate(amount, costs.value(QStringLiteral("KURZ_SKUTECNY")).toDouble())));
}

void TripSettlement::costChanged(const QString& field)
{
    TMyIBDataSet* costs = m_sets.costs;
    // Guarded like fuelDrawChanged, so its own writes do not re-enter it.
    if (!costs || !costs->isEditing() || busy())
        return;
    BusyScope scope(m_busy);
    if (field == QLatin1String("CASTKA_VALUTY") || field == QLatin1String("KURZ_SKUTECNY")) {
        costHomeAmount();
    } else if (field == QLatin1String("ID_MENY")) {
        currencyChanged(*costs);
        costHomeAmount();
    } else if (field == QLatin1String("KURZ_ZADAVANY")) {
        const Decimal entered = decimalOr0(costs->value(QStringLiteral("KURZ_ZADAVANY")));
        const int units = costs->value(QStringLiteral("MNOZSTVI_MENY")).toInt();
        // Same per-unit division as for fuel draws; a unit count of 0 writes 0.
        costs->setValue(QStringLiteral("KURZ_SKUTECNY"), units != 0 ? entered.toDouble() / units : 0.0);
        costHomeAmount();
    } else if (field == QLatin1String("ID_KODY_POPLATKU")) {
        const QVariant code = costs->value(QStringLiteral("ID_KODY_POPLATKU"));
        QVariant number;
        QVariant name;
        if (!code.isNull()) {
            try {
                forEachRow(*costs, QStringLiteral("Select CISLO_KODU, NAZEV_KODU from DOP_KODY_POPLATKU where ID = :ID"),
                           {{QStringLiteral("ID"), code}}, [&](FbResultSet& r) {
                               number = r.value(0);
                               name = r.value(1);
                           });
            } catch (const std::exception&) {
                // The code's texts are only shown.
            }
        }
        if (costs->hasField(QStringLiteral("CISLO_KODU")))
            costs->setValue(QStringLiteral("CISLO_KODU"), number);
        if (costs->hasField(QStringLiteral("NAZEV_KODU")))
            costs->setValue(QStringLiteral("NAZEV_KODU"), name);
        // POPIS takes the code's name, cut to 40 characters, only when that name has non-blank
        // text. A blank name keeps the typed description.
        if (!name.toString().trimmed().isEmpty())
            costs->setValue(QStringLiteral("POPIS"), name.toString().left(40));
    }
}

// Gathers three lists of currency key and amount: what was carried from the previous settlement,
// the advance, and what was spent in cash. settleDriver turns them into balances, which are then
// reconciled with the existing rows.
void TripSettlement::recomputeDriverSettlement()
{
    TMyIBDataSet& header = *m_sets.header;
    TMyIBDataSet* balances = m_sets.balances;
    if (header.isOpen()) {
        for (TMyIBDataSet* rows : {balances, m_sets.draws, m_sets.costs})
            ensure(rows);
    }
    if (!header.isOpen() || !balances || !balances->isOpen())
        return;
    BusyScope scope(m_busy);
    std::vector<CurrencyAmount> carried;
    std::vector<CurrencyAmount> advance;
    std::vector<CurrencyAmount> spent;
    const QVariant driver = header.value(QStringLiteral("ID_RIDICI1"));
    const QDate departure = header.value(QStringLiteral("DATUM_ODJEZDU")).toDate();
    // The carried balance needs both a driver and a departure date. Without them, nothing is
    // carried.
    if (!driver.isNull() && departure.isValid()) {
        // The moment with its time: the balance of an earlier sheet of the same day is carried too.
        const QDateTime moment(departure, header.value(QStringLiteral("CAS_ODJEZDU")).toTime().isValid()
                                              ? header.value(QStringLiteral("CAS_ODJEZDU")).toTime()
                                              : QTime(0, 0));
        // A failed query shows its error, and the settlement goes on with what was gathered so
        // far.
        try {
            forEachRow(header,
                       QStringLiteral("Select ID_MENY, ZUSTATEK from DOP_STAZKY_POSLEDNI_VYUCTOVANI(:ID_RIDICI, :DATUM, :ID_STAZKY)"),
                       {{QStringLiteral("ID_RIDICI"), driver},
                        {QStringLiteral("DATUM"), moment},
                        {QStringLiteral("ID_STAZKY"), header.value(QStringLiteral("ID"))}},
                       [&](FbResultSet& r) {
                           carried.push_back({keyOf(r.value(0)), decimalOr0(r.value(1))});
                       });
        } catch (const std::exception& e) {
            Chyba(QStringLiteral("Nelze zjistit zůstatek z předchozí stazky."), e);
        }
    }
    const QVariant advanceId = header.value(QStringLiteral("ID_ZALOHY_DIET"));
    if (!advanceId.isNull()) {
        try {
            forEachRow(
                header,
                QStringLiteral("Select ID_MENY, CASTKA from DOP_ZALOHY_DIET_DETAIL where ID_ZALOHY_DIET = :ID_ZALOHY_DIET order by ID"),
                {{QStringLiteral("ID_ZALOHY_DIET"), advanceId}}, [&](FbResultSet& r) {
                    advance.push_back({keyOf(r.value(0)), decimalOr0(r.value(1))});
                });
        } catch (const std::exception& e) {
            Chyba(QStringLiteral("Nelze načíst zálohu."), e);
        }
    }
    // Rows without a currency are skipped. counts decides, per cached row, whether the amount was
    // paid by the driver.
    auto collect = [&](TMyIBDataSet* rows, const QString& amountField, const std::function<bool(int)>& counts) {
        if (!rows || !rows->isOpen())
            return;
        const int currency = rows->fieldIndex(QStringLiteral("ID_MENY"));
        const int amount = rows->fieldIndex(amountField);
        for (int row = 0; row < rows->recordCount(); ++row) {
            const QVariant key = rows->valueAt(row, currency);
            if (!key.isNull() && counts(row))
                spent.push_back({keyOf(key), decimalOr0(rows->valueAt(row, amount))});
        }
    };
    // A draw counts only without a payment card, meaning a null card or card key 0.
    collect(m_sets.draws, QStringLiteral("CENA_CELKEM"), [&](int row) {
        const QVariant card = m_sets.draws->valueAt(row, m_sets.draws->fieldIndex(QStringLiteral("ID_PLATEBNI_KARTY")));
        return card.isNull() || card.toLongLong() == 0;
    });
    // A cost counts only when PLATBA_HOTOVE is "T".
    collect(m_sets.costs, QStringLiteral("CASTKA_VALUTY"), [&](int row) {
        return m_sets.costs->valueAt(row, m_sets.costs->fieldIndex(QStringLiteral("PLATBA_HOTOVE"))).toString() == QLatin1String("T");
    });
    const std::vector<CurrencyBalance> result = settleDriver(carried, advance, spent);

    // Existing rows keep their keys; only what changed is written.
    const TMyIBDataSet::Bookmark current = balances->bookmark();
    const int currencyField = balances->fieldIndex(QStringLiteral("ID_MENY"));
    std::vector<qint64> seen;
    // Walks backwards, so remove() does not shift rows still to be visited.
    for (int row = balances->recordCount() - 1; row >= 0; --row) {
        const qint64 currency = keyOf(balances->valueAt(row, currencyField));
        const auto found = std::find_if(result.begin(), result.end(), [&](const CurrencyBalance& b) { return b.currency == currency; });
        const bool duplicate = std::find(seen.begin(), seen.end(), currency) != seen.end();
        balances->setRecNo(row);
        // A row is deleted when its currency has no balance, or when an earlier-visited row
        // already holds that currency.
        if (found == result.end() || duplicate) {
            balances->remove();
            continue;
        }
        seen.push_back(currency);
        setChanged(*balances, QStringLiteral("PREVOD"), decimalValue(found->prevod));
        setChanged(*balances, QStringLiteral("ZALOHA"), decimalValue(found->zaloha));
        setChanged(*balances, QStringLiteral("VYDAJ"), decimalValue(found->vydaj));
        setChanged(*balances, QStringLiteral("ZUSTATEK"), decimalValue(found->zustatek));
        // setChanged opened an edit only when a value differed, so only changed rows are posted.
        if (balances->isEditing())
            balances->post();
    }
    // Currencies without an existing row get a new one, keyed from the generator and tied to the
    // sheet's ID.
    for (const CurrencyBalance& b : result) {
        if (std::find(seen.begin(), seen.end(), b.currency) != seen.end())
            continue;
        balances->append();
        balances->setValue(QStringLiteral("ID"), m_database.generatorValue(QStringLiteral("GEN_DOP_STAZKY_VYUCTOVANI_ID"), 1));
        balances->setValue(QStringLiteral("ID_STAZKY"), header.value(QStringLiteral("ID")));
        balances->setValue(QStringLiteral("ID_MENY"), b.currency);
        if (balances->hasField(QStringLiteral("ZKRATKA_MENY")))
            balances->setValue(QStringLiteral("ZKRATKA_MENY"), currencyCode(b.currency));
        balances->setValue(QStringLiteral("PREVOD"), decimalValue(b.prevod));
        balances->setValue(QStringLiteral("ZALOHA"), decimalValue(b.zaloha));
        balances->setValue(QStringLiteral("VYDAJ"), decimalValue(b.vydaj));
        balances->setValue(QStringLiteral("ZUSTATEK"), decimalValue(b.zustatek));
        balances->post();
    }
    // The remembered row may have been deleted above, in which case the cursor moves to the first
    // row.
    if (!balances->gotoBookmark(current))
        balances->first();
}

} // namespace kvoro
