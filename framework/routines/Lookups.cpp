/*
 * Reads currency rates, VAT rates and vehicle odometer and fuel readings from the database,
 * searches a loaded dataset row by row, and converts query values to exact decimals. Each database
 * look-up goes through firstRow or tachometr, which run one statement in a transaction of their
 * own and commit it. Columns pass through requiredDecimal, so a null or non-numeric value becomes
 * an exception just as a database error does. The public functions catch it, report it through
 * Chyba and return false or Decimal(); outputs are assigned only after every column has converted,
 * so a failure leaves them as they were.
 */
#include "framework/routines/Lookups.h"

#include "framework/core/DialogService.h"
#include "framework/routines/Numbers.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kvoro {

namespace {

// Ids compare as integers, so 5 and "5" match; a null on either side, or a value that is not an
// integer, is never the home currency and its rate is read.
bool isHomeCurrency(const QVariant& homeCurrencyId, const QVariant& currencyId)
{
    if (homeCurrencyId.isNull() || currencyId.isNull())
        return false;
    bool okHome = false;
    bool okCurrency = false;
    const qint64 home = homeCurrencyId.toLongLong(&okHome);
    const qint64 currency = currencyId.toLongLong(&okCurrency);
    return okHome && okCurrency && home == currency;
}

// The first row of a select in a transaction of its own; empty when there is none.
QVariantList firstRow(FbDatabase& database, const QString& sql, const QVariantMap& params)
{
    // The commit is reached only when preparing, binding and fetching all succeed; an exception
    // leaves the function before it.
    FbTransaction transaction(&database);
    transaction.start();
    QVariantList row;
    {
        FbStatement statement(&database, &transaction);
        statement.prepare(sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            statement.setParameter(it.key(), it.value());
        auto cursor = statement.openCursor();
        // Only the first row is fetched; any further rows are ignored.
        if (cursor->fetchNext()) {
            for (int i = 0; i < int(cursor->columns().size()); ++i)
                row.append(cursor->value(i));
        }
        cursor->close();
    }
    transaction.commit();
    return row;
}

const char* const kNoRate = "Kurz měny k datu není zadán.";
const char* const kNoVatRates = "Sazby DPH k datu nejsou zadány.";

// A value the procedure must deliver; `missing` explains its absence.
Decimal requiredDecimal(const QVariant& value, const char* missing)
{
    // A null or non-numeric value gives nullopt and throws the given message, which the caller's
    // catch shows.
    const auto decimal = toDecimal(value);
    if (!decimal)
        throw std::runtime_error(missing);
    return *decimal;
}

// Outputs of the odometer procedure for a vehicle and moment.
QVariantMap tachometr(FbDatabase& database, const QVariant& vehicleId, const QDateTime& moment)
{
    FbTransaction transaction(&database);
    transaction.start();
    QVariantMap outputs;
    {
        FbStatement statement(&database, &transaction);
        statement.prepare(QStringLiteral("EXECUTE PROCEDURE DOP_ZJISTENI_TACHOMETRU(:VSTUP_ID_VOZIDLA, :VSTUP_DATUM_CAS)"));
        statement.setParameter(QStringLiteral("VSTUP_ID_VOZIDLA"), vehicleId);
        statement.setParameter(QStringLiteral("VSTUP_DATUM_CAS"), moment);
        // The procedure's output parameters come back as a map keyed by their names.
        outputs = statement.execute();
    }
    transaction.commit();
    return outputs;
}

Decimal tachometrValue(FbDatabase& database, const QVariant& vehicleId, const QDateTime& moment, const QString& output,
                       const QString& failure)
{
    try {
        // A vehicle with no record yet has travelled nothing and tanked nothing.
        return toDecimal(tachometr(database, vehicleId, moment).value(output)).value_or(Decimal());
    } catch (const std::exception& e) {
        // A database error is shown with the caller's message and read as Decimal(), the same as a
        // vehicle with no record.
        Chyba(failure, errorText(e));
        return Decimal();
    }
}

} // namespace

std::optional<Decimal> toDecimal(const QVariant& value)
{
    // Checked in order: null or invalid, a Decimal as stored, integer types, floating types, then
    // anything else by its text; unsigned long long takes the text path too.
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    if (value.userType() == qMetaTypeId<Decimal>())
        return value.value<Decimal>();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
        return Decimal::fromInt(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return std::nullopt;
        // The shortest fixed-notation text that reads back as the same double, so 0.1 becomes
        // exactly 0.1 and not its longer binary expansion.
        return Decimal::fromString(QString::number(d, 'f', QLocale::FloatingPointShortest));
    }
    default:
        return Decimal::fromString(value.toString());
    }
}

bool KurzOfDatumMena(FbDatabase& database, const QVariant& homeCurrencyId, const QVariant& currencyId, Decimal& rate, const QDate& date)
{
    if (isHomeCurrency(homeCurrencyId, currencyId)) {
        // The home currency never touches the database.
        rate = Decimal::fromInt(1);
        return true;
    }
    try {
        const QVariantList row =
            firstRow(database, QStringLiteral("Select KURZ_ZADAVANY from ALL_SEL_KURZ_OF_DATUM_MENA(:DATUM, :ID_MENY)"),
                     {{QStringLiteral("DATUM"), date}, {QStringLiteral("ID_MENY"), currencyId}});
        if (row.isEmpty())
            throw std::runtime_error(kNoRate);
        // `rate` is assigned only after the column converts; a null column throws before it.
        rate = requiredDecimal(row.at(0), kNoRate);
        return true;
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze zjistit kurz měny"), errorText(e));
        return false;
    }
}

bool KurzyOfDatumMena(FbDatabase& database, const QVariant& homeCurrencyId, const QVariant& currencyId, Decimal& enteredRate, Decimal& rate,
                      int& amount, const QDate& date)
{
    if (isHomeCurrency(homeCurrencyId, currencyId)) {
        enteredRate = Decimal::fromInt(1);
        rate = Decimal::fromInt(1);
        amount = 1;
        return true;
    }
    try {
        const QVariantList row = firstRow(
            database, QStringLiteral("Select KURZ_ZADAVANY, KURZ, MNOZSTVI_MENY from ALL_SEL_KURZ_OF_DATUM_MENA(:DATUM, :ID_MENY)"),
            {{QStringLiteral("DATUM"), date}, {QStringLiteral("ID_MENY"), currencyId}});
        if (row.isEmpty())
            throw std::runtime_error(kNoRate);
        const Decimal entered = requiredDecimal(row.at(0), kNoRate);
        const Decimal perUnit = requiredDecimal(row.at(1), kNoRate);
        // The unit amount has always been a small integer; larger magnitudes are cut to it.
        const qint64 whole = std::clamp<qint64>(RoundTo(0, requiredDecimal(row.at(2), kNoRate)).units(), -32767, 32767);
        // All three columns have converted before any output is written, so a failure in the last
        // still leaves all three unchanged.
        enteredRate = entered;
        rate = perUnit;
        amount = int(whole);
        return true;
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze zjistit kurz měny"), errorText(e));
        return false;
    }
}

bool ZjistiSazbyDPH(FbDatabase& database, Decimal& rate0, Decimal& rate1, Decimal& rate2, const QDate& date)
{
    try {
        const QVariantList row =
            firstRow(database, QStringLiteral("Select SAZBA_0, SAZBA_1, SAZBA_2 from ALL_GET_SAZBYDPH_OF_DATE(:DATUM)"),
                     {{QStringLiteral("DATUM"), date}});
        if (row.isEmpty())
            throw std::runtime_error(kNoVatRates);
        // Each rate converts before any output is assigned, so a null higher rate leaves rate0 and
        // rate1 unchanged too.
        const Decimal zero = requiredDecimal(row.at(0), kNoVatRates);
        const Decimal lower = requiredDecimal(row.at(1), kNoVatRates);
        const Decimal higher = requiredDecimal(row.at(2), kNoVatRates);
        rate0 = zero;
        rate1 = lower;
        rate2 = higher;
        return true;
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze zjistit sazby DPH"), errorText(e));
        return false;
    }
}

Decimal StavTachometru(FbDatabase& database, const QVariant& vehicleId, const QDateTime& moment)
{
    return tachometrValue(database, vehicleId, moment, QStringLiteral("STAV_TACHOMETRU"), QStringLiteral("Nelze zjistit stav tachometru."));
}

Decimal StavPHM(FbDatabase& database, const QVariant& vehicleId, const QDateTime& moment)
{
    return tachometrValue(database, vehicleId, moment, QStringLiteral("STAV_PHM"), QStringLiteral("Chyba při zjišťování stavu PHM."));
}

QDateTime readingMoment(const QDate& date, const QTime& time)
{
    // No valid date means today; no valid time means 23:59:59.999, the last millisecond of that
    // day.
    return QDateTime(date.isValid() ? date : QDate::currentDate(), time.isValid() ? time : QTime(23, 59, 59, 999));
}

Decimal StavTachometru(FbDatabase& database, const QVariant& vehicleId, const QDate& date, const QTime& time)
{
    return StavTachometru(database, vehicleId, readingMoment(date, time));
}

Decimal StavPHM(FbDatabase& database, const QVariant& vehicleId, const QDate& date, const QTime& time)
{
    return StavPHM(database, vehicleId, readingMoment(date, time));
}

bool DataLocate(TMyIBDataSet& dataset, const QString& column, const QString& text)
{
    // An unknown column or a closed dataset fails without a message.
    const int field = dataset.fieldIndex(column);
    if (field < 0 || !dataset.isOpen())
        return false;
    const QString wanted = text.trimmed().toUpper();
    try {
        // Every row is fetched first so the search covers the whole result, not only the rows
        // loaded so far.
        dataset.fetchAll();
        for (int row = 0; row < dataset.recordCount(); ++row) {
            const QVariant value = dataset.valueAt(row, field);
            // Decimal cells become text through Decimal::toString; a null cell gives empty text,
            // so a blank search text finds the first null or blank cell, and " ab " finds "AB".
            const QString cell = value.userType() == qMetaTypeId<Decimal>() ? value.value<Decimal>().toString() : value.toString();
            if (cell.trimmed().toUpper() == wanted)
                return dataset.setRecNo(row);
        }
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Záznam nelze vyhledat."), errorText(e));
    }
    return false;
}

bool NajdiZaznam(TMyIBDataSet& dataset, const QString& field, QVariant& value)
{
    // Cleared first, so every early return leaves value null.
    value = QVariant();
    const int index = dataset.fieldIndex(field);
    if (index < 0 || !dataset.isOpen())
        return false;
    // Numbers compare exactly whatever their column type; dates and texts as QVariant orders them.
    auto greater = [](const QVariant& a, const QVariant& b) {
        const auto da = toDecimal(a);
        const auto db = toDecimal(b);
        if (da && db)
            return *da > *db;
        // Unordered or equal pairs give false, so a cell that cannot be compared never replaces
        // the best.
        return QVariant::compare(a, b) == QPartialOrdering::Greater;
    };
    try {
        dataset.fetchAll();
        int best = -1;
        for (int row = 0; row < dataset.recordCount(); ++row) {
            const QVariant cell = dataset.valueAt(row, index);
            // Nulls are skipped; only a strictly greater value replaces the best, so ties keep the
            // earliest row: 3, 7, 7 ends on the second row with 7.
            if (!cell.isNull() && (best < 0 || greater(cell, value))) {
                best = row;
                value = cell;
            }
        }
        return best >= 0 && dataset.setRecNo(best);
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Záznam nelze vyhledat."), errorText(e));
        // The loop may have stored a value before the failure, so it is cleared.
        value = QVariant();
        return false;
    }
}

} // namespace kvoro
