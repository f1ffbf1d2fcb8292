#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

namespace kvoro {
class FbDatabase;
}

namespace kvoro::test {

// The master data an issued invoice needs, written straight into a test database: a series with
// its generator, VAT rates by date, the home and a foreign currency with a rate, customers.
class InvoiceFixture
{
public:
    explicit InvoiceFixture(FbDatabase& database) : m_db(database) {}

    // A series "2026" + number padded to `digits`; its generator stands at `counter`.
    qint64 addSeries(const QString& mask = QStringLiteral("FV26"), int digits = 4, qint64 counter = 0, bool active = true);
    void setCounter(qint64 series, qint64 value);
    void addVatRates(const QDate& from, int reduced, int standard);
    qint64 homeCurrency(); // CZK, made on first use
    // A currency quoted per `units` with `rate` valid from `from`.
    qint64 addCurrency(const QString& code, int units, const QString& rate, const QDate& from);
    qint64 addCompany(const QString& name, const QString& street, const QString& invoicingStreet = {}, int dueDays = -1);
    qint64 addCostCentre(qint64 company, const QString& number);
    qint64 addItemType(const QString& kind, const QString& text, const QString& price);
    // A stored invoice with one item of 100 at the standard rate.
    qint64 addInvoice(qint64 series, qint64 number, bool locked = false);
    // A series of received invoices "mask" + number padded to `digits`; its generator stands at `counter`.
    qint64 addReceivedSeries(const QString& mask, int digits, qint64 counter);
    // A stored received invoice of `total` with VAT, in the home currency, due on `due`.
    qint64 addReceivedInvoice(qint64 series, qint64 number, const QString& total, const QDate& due);

private:
    qint64 lastId(const QString& relation);
    FbDatabase& m_db;
};

} // namespace kvoro::test
