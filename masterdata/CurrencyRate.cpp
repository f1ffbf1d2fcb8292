/*
 * Keeps the currency, quoted rate and unit rate fields of a dataset row in step. The constructor
 * watches field changes so that, while following is on, a new currency or date pulls that date's
 * rate through takeRateOfDate. setHomeCurrency and takeRateOfDate write all rate fields, and
 * updateUnitRate derives the unit rate from the quoted one. m_writing is raised around each of the
 * class's own writes so the field-change handler ignores them. m_amountCurrency and m_amount cache
 * the quoted amount read last, which quotedAmount prefers to a database query.
 */
#include "masterdata/CurrencyRate.h"

#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/routines/Lookups.h"

#include <QDate>

#include <algorithm>

namespace kvoro {

CurrencyRate::CurrencyRate(TMyIBDataSet* rows, Fields fields, QObject* parent) : QObject(parent), m_rows(rows), m_fields(std::move(fields))
{
    // Without the m_writing check, setHomeCurrency writing the currency field would re-enter
    // takeRateOfDate through this handler.
    connect(rows, &TMyIBDataSet::fieldChanged, this, [this](int, int field) {
        if (!m_follow || m_writing || !m_rows || !m_rows->isOpen())
            return;
        const QString name = m_rows->field(field).name;
        // With no date field, only a currency change triggers, and takeRateOfDate then uses today.
        if (name == m_fields.currency || (!m_fields.date.isEmpty() && name == m_fields.date))
            takeRateOfDate();
    });
}

QVariant CurrencyRate::homeCurrency() const
{
    return homeCurrencyOf(m_rows ? m_rows->database() : nullptr);
}

QVariant CurrencyRate::homeCurrencyOf(FbDatabase* database)
{
    // No connection and a failed query both give a null variant.
    if (!database || !database->isConnected())
        return {};
    try {
        return database->selectValue(
            QStringLiteral("Select first 1 ID from ALL_MENY where TUZEMSKA_MENA = 'T' and FLAGDEL <> 'T' order by CISLO_MENY"));
    } catch (const std::exception&) {
        // Without a home currency an amount is entered without a rate.
        return {};
    }
}

int CurrencyRate::quotedAmount() const
{
    if (!m_rows || !m_rows->isOpen())
        return 1;
    const QVariant currency = m_rows->value(m_fields.currency);
    if (currency.isNull())
        return 1;
    // The cached amount applies only to the currency it was read for; any other currency asks the
    // database.
    if (m_amountCurrency.isValid() && m_amountCurrency == currency)
        return m_amount;
    try {
        const qint64 units =
            m_rows->database()
                ->selectValue(QStringLiteral("Select MNOZSTVI_MENY from ALL_MENY where ID = :ID"), {{QStringLiteral("ID"), currency}})
                .toLongLong();
        // A null or zero amount (toLongLong gives 0) or a negative one becomes 1; larger ones are
        // capped at 32767.
        return int(std::clamp<qint64>(units, 1, 32767));
    } catch (const std::exception&) {
        return 1;
    }
}

void CurrencyRate::setHomeCurrency()
{
    if (!m_rows || !m_rows->isOpen() || !m_rows->hasField(m_fields.currency))
        return;
    // Raised before edit() and the writes so fieldChanged from them does not trigger
    // takeRateOfDate.
    m_writing = true;
    if (!m_rows->isEditing())
        m_rows->edit();
    const QVariant home = homeCurrency();
    m_rows->setValue(m_fields.currency, home);
    m_rows->setValue(m_fields.rate, 1);
    m_rows->setValue(m_fields.unitRate, 1.0);
    // The home currency at rate 1 is quoted for one unit, so the cache is set to match.
    m_amountCurrency = home;
    m_amount = 1;
    m_writing = false;
    Q_EMIT rateChanged();
}

bool CurrencyRate::takeRateOfDate()
{
    if (!m_rows || !m_rows->isOpen() || !m_rows->database() || !m_rows->hasField(m_fields.currency))
        return false;
    const QVariant currency = m_rows->value(m_fields.currency);
    const QDate date = m_fields.date.isEmpty() ? QDate::currentDate() : m_rows->value(m_fields.date).toDate();
    if (currency.isNull() || !date.isValid())
        return false;
    Decimal quoted;
    Decimal unit;
    int amount = 1;
    // On failure nothing has been written, so the row keeps its earlier rates.
    if (!KurzyOfDatumMena(*m_rows->database(), homeCurrency(), currency, quoted, unit, amount, date))
        return false;
    m_writing = true;
    if (!m_rows->isEditing())
        m_rows->edit();
    m_rows->setValue(m_fields.rate, QVariant::fromValue(quoted));
    m_rows->setValue(m_fields.unitRate, unit.toDouble());
    m_amountCurrency = currency;
    // An amount below 1 from the rate list is cached as 1, so quotedAmount never returns less than
    // 1.
    m_amount = std::max(1, amount);
    m_writing = false;
    Q_EMIT rateChanged();
    return true;
}

Decimal CurrencyRate::unitRateOf(const Decimal& quotedRate, int quotedAmount)
{
    // The divisor is at least 1. Example: a quoted rate of 25.123 for 100 units gives 0.25123000;
    // an amount of 0 divides by 1.
    return *quotedRate.divided(Decimal::fromInt(quotedAmount > 0 ? quotedAmount : 1), 9, Rounding::HalfAwayFromZero);
}

void CurrencyRate::updateUnitRate()
{
    if (!m_rows || !m_rows->isOpen() || !m_rows->hasField(m_fields.currency))
        return;
    const QVariant currency = m_rows->value(m_fields.currency);
    const auto quoted = toDecimal(m_rows->value(m_fields.rate));
    m_writing = true;
    if (!m_rows->isEditing())
        m_rows->edit();
    // A null currency, or a rate that does not convert to a decimal, clears the unit rate instead
    // of leaving an old one.
    m_rows->setValue(m_fields.unitRate,
                     currency.isNull() || !quoted ? QVariant() : QVariant(unitRateOf(*quoted, quotedAmount()).toDouble()));
    m_writing = false;
    Q_EMIT rateChanged();
}

} // namespace kvoro
