#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace kvoro {
class FbDatabase;
}

namespace kvoro::test {

// The code lists a consignment or a transport needs, written straight into a test database: the
// home currency and the VAT rates, series with their generators, delivery terms, body types and
// vehicle kinds, companies, plates and rates.
class ForwardingFixture
{
public:
    explicit ForwardingFixture(FbDatabase& database) : m_db(database) {}

    qint64 homeCurrency(); // CZK, made on first use
    qint64 addCurrency(const QString& code, int units = 1);
    // A rate list valid from `from` with one rate for the currency.
    void addRate(qint64 currency, const QDate& from, const QString& rate, int units = 1);
    void addVatRates(const QDate& from = QDate(2000, 1, 1), int reduced = 12, int standard = 21);
    // A series with its generator.
    qint64 addConsignmentSeries(const QString& name, const QString& text = QStringLiteral("Zásilky"));
    qint64 addTransportSeries(const QString& name, const QString& text = QStringLiteral("Přepravy"));
    qint64 addTerms(const QString& name, const QString& text);
    qint64 addBodyType(const QString& name);
    // "M" a motor vehicle, "P" a trailer.
    qint64 addVehicleKind(int number, const QString& name, const QString& vehicleClass);
    // A company in Olomouc; `columns` and `values` add columns of its own ("DOPRAVCE, ICO", "'T', '99'").
    qint64 addCompany(const QString& name, const QString& columns = {}, const QString& values = {});
    qint64 addPlate(const QString& plate, qint64 kind, qint64 bodyType, const QVariant& owner = {}, const QVariant& trailer = {});

private:
    qint64 lastId(const QString& relation);
    qint64 addSeries(const QString& relation, const QString& generatorStem, const QString& name, const QString& text);
    FbDatabase& m_db;
};

} // namespace kvoro::test
