/*
 * Writes the forwarding code lists as raw SQL through FbDatabase::executeImmediate, then reads
 * each new row's key back with lastId, which takes the relation's highest ID. Text values pass
 * through quoted, and optional keys through keyOrNull, before they are spliced into a statement. A
 * series row gets a generator named after a stem and the new row's ID, so addSeries reads that ID
 * before it creates the generator. homeCurrency inserts CZK only when no home currency exists, and
 * addCurrency calls it first so the home row is present before a foreign one.
 */
#include "tests/support/ForwardingFixture.h"

#include "framework/db/FbClient.h"

namespace kvoro::test {

namespace {

// Wraps the text in single quotes and doubles any quote inside it, so O'Neil becomes 'O''Neil' and
// stays one SQL string literal.
QString quoted(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(u'\'', QStringLiteral("''")) + QLatin1Char('\'');
}

// A null variant and a key of 0 both give the SQL word null, so a caller can pass 0 for "no
// reference"; a key of 42 gives 42.
QString keyOrNull(const QVariant& key)
{
    return key.isNull() || key.toLongLong() == 0 ? QStringLiteral("null") : QString::number(key.toLongLong());
}

} // namespace

// Relies on the row just inserted holding the highest ID; on an empty relation max gives null,
// which toLongLong turns into 0.
qint64 ForwardingFixture::lastId(const QString& relation)
{
    return m_db.selectValue(QStringLiteral("select max(ID) from %1").arg(relation)).toLongLong();
}

qint64 ForwardingFixture::homeCurrency()
{
    // When several rows are marked 'T', the one with the lowest ID is taken, so repeated calls
    // return the same row.
    const QVariant id = m_db.selectValue(QStringLiteral("select first 1 ID from ALL_MENY where TUZEMSKA_MENA = 'T' order by ID"));
    if (!id.isNull())
        return id.toLongLong();
    // Reached only when no home currency exists; the new row is then found by lastId.
    m_db.executeImmediate(QStringLiteral("insert into ALL_MENY (ZKRATKA_MENY, TUZEMSKA_MENA, MNOZSTVI_MENY) values ('CZK', 'T', 1)"));
    return lastId(QStringLiteral("ALL_MENY"));
}

qint64 ForwardingFixture::addCurrency(const QString& code, int units)
{
    // Makes sure the home currency exists first, so the insert below is the newest ALL_MENY row
    // and lastId returns the foreign currency, not the home one.
    homeCurrency();
    m_db.executeImmediate(
        QStringLiteral("insert into ALL_MENY (ZKRATKA_MENY, MNOZSTVI_MENY) values (%1, %2)").arg(quoted(code)).arg(units));
    return lastId(QStringLiteral("ALL_MENY"));
}

void ForwardingFixture::addRate(qint64 currency, const QDate& from, const QString& rate, int units)
{
    m_db.executeImmediate(QStringLiteral("insert into ALL_KURZOVNI_LISTKY (PLATNOST_OD) values ('%1')").arg(from.toString(Qt::ISODate)));
    // The rate points at the highest rate list ID, which is the list inserted just above, so the
    // two inserts must stay in this order; `rate` is spliced in unquoted and must read as a number
    // such as 25.125.
    m_db.executeImmediate(QStringLiteral("insert into ALL_KURZY (ID_KURZOVNI_LISTKY, ID_MENY, KURZ_ZADAVANY, MNOZSTVI_MENY) values "
                                         "((select max(ID) from ALL_KURZOVNI_LISTKY), %1, %2, %3)")
                              .arg(currency)
                              .arg(rate)
                              .arg(units));
}

void ForwardingFixture::addVatRates(const QDate& from, int reduced, int standard)
{
    m_db.executeImmediate(QStringLiteral("insert into ALL_SAZBY_DPH (PLATNOST_OD, SAZBA_0, SAZBA_1, SAZBA_2) values ('%1', 0, %2, %3)")
                              .arg(from.toString(Qt::ISODate))
                              .arg(reduced)
                              .arg(standard));
}

qint64 ForwardingFixture::addSeries(const QString& relation, const QString& generatorStem, const QString& name, const QString& text)
{
    // `relation` and `generatorStem` pick either the consignment or the transport series, as the
    // two wrappers below pass them.
    m_db.executeImmediate(QStringLiteral("insert into %1 (NAZEV_RADY, POPIS) values (%2, %3)").arg(relation, quoted(name), quoted(text)));
    const qint64 series = lastId(relation);
    // The generator's name is the stem followed by the series ID; consignment series 3 gets
    // GEN_SPE_RADA_ZASILEK_CISLO_3.
    m_db.executeImmediate(QStringLiteral("create generator %1%2").arg(generatorStem).arg(series));
    return series;
}

qint64 ForwardingFixture::addConsignmentSeries(const QString& name, const QString& text)
{
    return addSeries(QStringLiteral("SPE_RADY_ZASILEK"), QStringLiteral("GEN_SPE_RADA_ZASILEK_CISLO_"), name, text);
}

qint64 ForwardingFixture::addTransportSeries(const QString& name, const QString& text)
{
    return addSeries(QStringLiteral("SPE_RADY_PREPRAV"), QStringLiteral("GEN_SPE_RADA_PREPRAV_CISLO_"), name, text);
}

qint64 ForwardingFixture::addTerms(const QString& name, const QString& text)
{
    m_db.executeImmediate(QStringLiteral("insert into SPE_DODACI_PODMINKY (NAZEV, POPIS) values (%1, %2)").arg(quoted(name), quoted(text)));
    return lastId(QStringLiteral("SPE_DODACI_PODMINKY"));
}

qint64 ForwardingFixture::addBodyType(const QString& name)
{
    // Unlike the other inserts, this one sets its ID explicitly from the body type generator
    // inside the statement.
    m_db.executeImmediate(QStringLiteral("insert into SPE_DRUHY_NASTAVEB_VOZU (ID, DRUH_NASTAVBY) values "
                                         "(gen_id(GEN_SPE_DRUHY_NASTAVEB_VOZU_ID, 1), %1)")
                              .arg(quoted(name)));
    return lastId(QStringLiteral("SPE_DRUHY_NASTAVEB_VOZU"));
}

qint64 ForwardingFixture::addVehicleKind(int number, const QString& name, const QString& vehicleClass)
{
    m_db.executeImmediate(QStringLiteral("insert into DOP_DRUHY_VOZIDEL (CISLO_DRUHU, NAZEV_DRUHU, ZARAZENI) values (%1, %2, %3)")
                              .arg(number)
                              .arg(quoted(name), quoted(vehicleClass)));
    return lastId(QStringLiteral("DOP_DRUHY_VOZIDEL"));
}

qint64 ForwardingFixture::addCompany(const QString& name, const QString& columns, const QString& values)
{
    // `columns` and `values` are appended after the fixed address columns, each with a leading
    // comma only when non-empty, so both must list the same number of items in the same order.
    m_db.executeImmediate(QStringLiteral("insert into ALL_FIRMY (NAZEV_FIRMY, ADRESA_ULICE, ADRESA_MESTO, ADRESA_PSC, MAIL_1%1) "
                                         "values (%2, 'Nádražní 5', 'Olomouc', '77900', 'dispecink@example.cz'%3)")
                              .arg(columns.isEmpty() ? QString() : QStringLiteral(", ") + columns, quoted(name),
                                   values.isEmpty() ? QString() : QStringLiteral(", ") + values));
    return lastId(QStringLiteral("ALL_FIRMY"));
}

qint64 ForwardingFixture::addPlate(const QString& plate, qint64 kind, qint64 bodyType, const QVariant& owner, const QVariant& trailer)
{
    // kind and bodyType become null when 0; owner and trailer default to null variants, so a plate
    // given neither stores null in both columns.
    m_db.executeImmediate(QStringLiteral("insert into SPE_SPZ (SPZ, ID_DRUHY_VOZIDEL, ID_DRUHY_NASTAVEB_VOZU, ID_FIRMY, ID_SPZ_PRIPOJNE) "
                                         "values (%1, %2, %3, %4, %5)")
                              .arg(quoted(plate), keyOrNull(kind), keyOrNull(bodyType), keyOrNull(owner), keyOrNull(trailer)));
    return lastId(QStringLiteral("SPE_SPZ"));
}

} // namespace kvoro::test
