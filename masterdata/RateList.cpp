/*
 * Reads and writes one exchange-rate list: which foreign currencies the editor offers, the rates a
 * list or its predecessor holds, how typed text becomes a rate, and the save that rewrites a
 * list's rates. Stored rates come back keyed by currency ID with the amount they were entered for,
 * which rateForAmount restates for another amount. save works inside a savepoint of the caller's
 * transaction and reads the stored amounts through that same transaction before it overwrites
 * them.
 */
#include "masterdata/RateList.h"

#include "framework/db/FbClient.h"

#include <algorithm>
#include <stdexcept>

namespace kvoro::ratelist {

namespace {

// Shared by ratesOf and the in-transaction read, so both return the columns in the order
// ratesFromRows expects: currency, rate, amount.
const QString kRatesOfList = QStringLiteral("select ID_MENY, KURZ_ZADAVANY, MNOZSTVI_MENY from ALL_KURZY where ID_KURZOVNI_LISTKY = :ID");

// Each row becomes a StoredRate keyed by its currency ID; a repeated currency keeps the last row.
Rates ratesFromRows(const QList<QVariantList>& rows)
{
    Rates rates;
    for (const QVariantList& row : rows)
        rates.insert(row.value(0).toLongLong(), {row.value(1).value<Decimal>(), row.value(2).toInt()});
    return rates;
}

// The rates as the save's own transaction sees them.
Rates ratesIn(FbDatabase& database, FbTransaction& transaction, qint64 listId)
{
    QList<QVariantList> rows;
    FbStatement select(&database, &transaction);
    select.prepare(kRatesOfList);
    select.setParameter(QStringLiteral("ID"), listId);
    auto cursor = select.openCursor();
    while (cursor->fetchNext())
        rows.append({cursor->value(0), cursor->value(1), cursor->value(2)});
    return ratesFromRows(rows);
}

} // namespace

// Worked: 11 gives 1 column; 12 gives 2 columns of 6; 23 gives 3 columns of 23/3 + 23%3 = 7 + 2 =
// 9 rows. Adding the remainder never yields fewer rows than needed, but may yield more: 39 gives 4
// columns of 9 + 3 = 12 rows, leaving the last column short. Zero currencies give 1 column and 0
// rows.
GridShape gridShape(int currencies)
{
    GridShape shape;
    shape.columns = currencies <= 11 ? 1 : currencies <= 22 ? 2 : currencies <= 33 ? 3 : 4;
    shape.rows = currencies / shape.columns + currencies % shape.columns;
    return shape;
}

// Fills down a column before moving right, so with 9 rows index 10 lands in column 1, row 1. The
// max(1, …) keeps a zero-row shape from dividing by zero.
QPair<int, int> cellOf(const GridShape& shape, int index)
{
    const int rows = std::max(1, shape.rows);
    return {index / rows, index % rows};
}

// Codes are trimmed so they compare without padding.
QList<Currency> foreignCurrencies(FbDatabase& database)
{
    QList<Currency> currencies;
    const QList<QVariantList> rows =
        database.selectRows(QStringLiteral("select ID, CISLO_MENY, ZKRATKA_MENY, NAZEV, MNOZSTVI_MENY from ALL_MENY "
                                           "where TUZEMSKA_MENA<>'T' and FLAGDEL<>'T' order by CISLO_MENY"));
    for (const QVariantList& row : rows)
        currencies.append({row.value(0).toLongLong(), row.value(1).toInt(), row.value(2).toString().trimmed(), row.value(3).toString(),
                           row.value(4).toInt()});
    return currencies;
}

Rates ratesOf(FbDatabase& database, qint64 listId)
{
    return ratesFromRows(database.selectRows(kRatesOfList, {{QStringLiteral("ID"), listId}}));
}

// When no list has a lower ID the subquery is null, no rate matches, and the result is empty.
Rates previousRates(FbDatabase& database, qint64 listId)
{
    return ratesFromRows(
        database.selectRows(QStringLiteral("select ID_MENY, KURZ_ZADAVANY, MNOZSTVI_MENY from ALL_KURZY where ID_KURZOVNI_LISTKY = "
                                           "(select max(ID) from ALL_KURZOVNI_LISTKY where ID < :ID)"),
                            {{QStringLiteral("ID"), listId}}));
}

// The stored rate is returned unchanged when the amounts already match or the stored amount is not
// positive. Otherwise it is scaled through double: 16.170 for 100 units restated for 1 is 16.170 ×
// 1 / 100 = 0.1617, then brought to three decimals.
Decimal rateForAmount(const StoredRate& rate, int amount)
{
    if (rate.amount == amount || rate.amount <= 0)
        return rate.rate;
    return Decimal::fromDouble(rate.rate.toDouble() * amount / rate.amount, 3);
}

// ok is set true first and reason is written only on refusal, so an empty box returns no value
// with ok still true. Both pointers must be valid.
std::optional<Decimal> parseRate(const QString& text, bool* ok, QString* reason)
{
    *ok = true;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const std::optional<Decimal> value = Decimal::fromString(trimmed);
    if (!value) {
        *ok = false;
        *reason = QStringLiteral("není číslo");
        return std::nullopt;
    }
    if (*value <= Decimal::fromInt(0)) {
        *ok = false;
        *reason = QStringLiteral("musí být větší než nula");
        return std::nullopt;
    }
    // Rescaling can throw std::overflow_error for huge values; the catch below reports that with
    // the same reason as the size limit.
    try {
        // Rescaling to three decimals and back must give the typed value again. So 1.2300 passes
        // as 1.230, while 1.2345 loses a digit and is refused.
        const Decimal rate = value->rescaled(3);
        if (rate.rescaled(value->scale()) != *value) {
            *ok = false;
            *reason = QStringLiteral("může mít nejvýše tři desetinná místa");
            return std::nullopt;
        }
        // Rates whose three-decimal units reach 10^17, that is values of 100 000 000 000 000 and
        // above, are refused.
        if (rate.units() >= 1'000'000'000'000'000'000LL / 10) { // NUMERIC(18,3) holds 15 integer digits
            *ok = false;
            *reason = QStringLiteral("je příliš velký");
            return std::nullopt;
        }
        return rate;
    } catch (const std::overflow_error&) {
        *ok = false;
        *reason = QStringLiteral("je příliš velký");
        return std::nullopt;
    }
}

// Every write runs inside the savepoint, which is released only after the last currency.
void save(FbDatabase& database, FbTransaction& transaction, qint64 listId, const QDate& validFrom, const QHash<qint64, Decimal>& entered)
{
    transaction.startIfNeeded();
    FbSavepoint savepoint(transaction, QStringLiteral("KVORO_RATE_LIST"));
    FbStatement list(&database, &transaction);
    // Matching on ID inserts the list when the ID is new and otherwise updates only its date.
    list.prepare(QStringLiteral("update or insert into ALL_KURZOVNI_LISTKY (ID, PLATNOST_OD) values (:ID, :PLATNOST_OD) matching (ID)"));
    list.setParameter(QStringLiteral("ID"), listId);
    list.setParameter(QStringLiteral("PLATNOST_OD"), validFrom);
    list.execute();

    // Read before any rate is written, so `kept` below sees the amounts the list had before this
    // save.
    const Rates stored = ratesIn(database, transaction, listId);
    FbStatement write(&database, &transaction);
    write.prepare(QStringLiteral("update or insert into ALL_KURZY (ID_KURZOVNI_LISTKY, ID_MENY, KURZ_ZADAVANY, MNOZSTVI_MENY, KURZ) "
                                 "values (:LISTEK, :MENA, :KURZ_ZADAVANY, :MNOZSTVI_MENY, 0) matching (ID_KURZOVNI_LISTKY, ID_MENY)"));
    FbStatement remove(&database, &transaction);
    remove.prepare(QStringLiteral("delete from ALL_KURZY where ID_KURZOVNI_LISTKY = :LISTEK and ID_MENY = :MENA"));

    FbStatement currencies(&database, &transaction);
    // The home currency is included so it gets its rate of 1. Retired currencies are not visited,
    // so their rates on this list stay as they are, and an entered rate for a retired currency is
    // not written.
    currencies.prepare(QStringLiteral("select ID, MNOZSTVI_MENY, TUZEMSKA_MENA from ALL_MENY where FLAGDEL<>'T' order by ID"));
    auto rows = currencies.openCursor();
    while (rows->fetchNext()) {
        const qint64 currency = rows->value(0).toLongLong();
        const bool home = rows->value(2).toString() == QLatin1String("T");
        const auto typed = entered.constFind(currency);
        // The delete is issued even when the list never had that currency; it then touches no row.
        if (!home && typed == entered.cend()) {
            remove.setParameter(QStringLiteral("LISTEK"), listId);
            remove.setParameter(QStringLiteral("MENA"), currency);
            remove.execute();
            continue;
        }
        const auto kept = stored.constFind(currency);
        write.setParameter(QStringLiteral("LISTEK"), listId);
        write.setParameter(QStringLiteral("MENA"), currency);
        // `typed` is dereferenced only for a foreign currency, which the check above guarantees is
        // in `entered`.
        write.setParameter(QStringLiteral("KURZ_ZADAVANY"), QVariant::fromValue(home ? Decimal::fromInt(1) : *typed));
        // A rate the list already held keeps its old amount; only a new rate takes the currency's
        // present MNOZSTVI_MENY.
        write.setParameter(QStringLiteral("MNOZSTVI_MENY"), kept != stored.cend() ? kept->amount : rows->value(1).toInt());
        write.execute();
    }
    savepoint.release();
}

} // namespace kvoro::ratelist
