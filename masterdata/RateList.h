#pragma once

#include "framework/db/Decimal.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace kvoro {

class FbDatabase;
class FbTransaction;

// One exchange-rate list and its rates, read and written without a window: the rate-list editor
// shows and saves through this.
namespace ratelist {

// A currency offered in the editor: every one not retired, the home currency aside.
struct Currency
{
    qint64 id = 0;
    int number = 0;
    QString code;
    QString name;
    int amount = 1; // units the rate is entered for now
};

// A stored rate of a list: the rate as entered and the amount it was entered for then.
struct StoredRate
{
    Decimal rate;
    int amount = 1;
};
using Rates = QHash<qint64, StoredRate>; // by currency ID

// Where the editor puts n currencies: 1 column up to 11, 2 up to 22, 3 up to 33, 4 above; they
// fill column after column, `rows` to a column.
struct GridShape
{
    int columns = 1;
    int rows = 0;
};
GridShape gridShape(int currencies);
// Column and row of the i-th currency (0-based) in that shape.
QPair<int, int> cellOf(const GridShape& shape, int index);

// Foreign currencies not retired, in the order of their numbers.
QList<Currency> foreignCurrencies(FbDatabase& database);
Rates ratesOf(FbDatabase& database, qint64 listId);
// The rates of the list with the highest ID below this one (the list entered before it, whatever
// its date).
Rates previousRates(FbDatabase& database, qint64 listId);

// A stored rate restated for another amount of units (a list of the time quoted 100 units, the
// currency is quoted for 1 now), rounded to the three decimals of an entered rate.
Decimal rateForAmount(const StoredRate& rate, int amount);

// The rate typed into a box: empty is no rate; text that is not a positive number with at most
// three decimals is refused with a Czech reason.
std::optional<Decimal> parseRate(const QString& text, bool* ok, QString* reason);

// Writes the list (inserting it when new) and one rate per currency not retired, under a
// savepoint of the caller's transaction, which the caller commits: the home currency gets 1,
// a currency in `entered` its rate, any other currency loses its rate on this list. A rate the
// list had keeps the amount it was entered for (the editor shows that amount next to it); a new
// rate takes the currency's present amount. Throws FbError; nothing of it stays then.
void save(FbDatabase& database, FbTransaction& transaction, qint64 listId, const QDate& validFrom, const QHash<qint64, Decimal>& entered);

} // namespace ratelist
} // namespace kvoro
