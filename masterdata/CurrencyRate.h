#pragma once

#include "framework/db/Decimal.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

namespace kvoro {

class FbDatabase;
class TMyIBDataSet;

// The currency of an amount and its exchange rate, kept in fields of an edited row: the rate as
// the rate list quotes it (for the currency's quoted amount, 100 units of a weak currency, say)
// and the rate of one unit, which every home-currency amount is the product with. The unit rate
// is always derived from the quoted one, so that the two never disagree in a stored row.
class CurrencyRate : public QObject
{
    Q_OBJECT
public:
    struct Fields
    {
        QString currency = QStringLiteral("ID_MENY");
        QString date; // the day whose rate applies
        QString rate = QStringLiteral("KURZ_ZADAVANY");
        QString unitRate = QStringLiteral("KURZ_SKUTECNY");
    };

    CurrencyRate(TMyIBDataSet* rows, Fields fields, QObject* parent);

    // The home currency: the first currency marked domestic; null when there is none.
    QVariant homeCurrency() const;
    static QVariant homeCurrencyOf(FbDatabase* database);
    // How many units of the row's currency its rate is quoted for: the amount of the rate list read
    // last for it, else the currency's own; 1 when unknown.
    int quotedAmount() const;

    // A new row: the home currency at rate 1.
    void setHomeCurrency();
    // Takes the rate of the row's date for its currency; false when the rate list has none (shown)
    // or the row lacks currency or date, and the rates stay as they were.
    bool takeRateOfDate();
    // Whether the rate of the date is taken whenever the currency or the date changes.
    void setFollowChanges(bool on) { m_follow = on; }
    // The unit rate from the rate as it stands (typed, say); done before the row is stored.
    void updateUnitRate();

    // The rate of one unit, exact to nine decimals.
    static Decimal unitRateOf(const Decimal& quotedRate, int quotedAmount);

Q_SIGNALS:
    // The rates in the row changed (taken from the rate list or derived).
    void rateChanged();

private:
    QPointer<TMyIBDataSet> m_rows;
    Fields m_fields;
    bool m_follow = false;
    bool m_writing = false;
    QVariant m_amountCurrency; // the currency whose quoted amount was read last
    int m_amount = 1;
};

} // namespace kvoro
