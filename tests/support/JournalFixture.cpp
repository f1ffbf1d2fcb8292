/*
 * Writes journal test rows through named parameters: insert draws a new ID from the relation's
 * generator, adds it to the column map and binds every value through exec, which runs each
 * statement in its own committed transaction. addConsignment and addTransport start from default
 * columns that `columns` may override. Consignments take their delivery terms from terms(), which
 * is made once per fixture and first ensures a home currency.
 */
#include "tests/support/JournalFixture.h"

#include "framework/db/FbClient.h"

#include <QDate>
#include <QStringList>

namespace kvoro::test {

void JournalFixture::exec(const QString& sql, const QVariantMap& params)
{
    // Each call commits on its own, so its rows are visible to later selectValue reads and to the
    // code under test.
    FbTransaction transaction(&m_db);
    transaction.start();
    FbStatement statement(&m_db, &transaction);
    statement.prepare(sql);
    // Keys are the parameter names without the colon.
    for (auto it = params.begin(); it != params.end(); ++it)
        statement.setParameter(it.key(), it.value());
    statement.execute();
    transaction.commit();
}

qint64 JournalFixture::insert(const QString& relation, const QVariantMap& columns)
{
    QVariantMap row = columns;
    // The generator is named after the relation: SPE_ZASILKY draws from GEN_SPE_ZASILKY_ID.
    const qint64 id = m_db.selectValue(QStringLiteral("select gen_id(GEN_%1_ID, 1) from RDB$DATABASE").arg(relation)).toLongLong();
    // Overwrites any ID the caller put in the columns.
    row.insert(QStringLiteral("ID"), id);
    QStringList names;
    QStringList values;
    // Names and placeholders come from one pass over the same map, so each column binds its own
    // value; {NAZEV} gives "insert into X (ID,NAZEV) values (:ID,:NAZEV)".
    for (auto it = row.begin(); it != row.end(); ++it) {
        names << it.key();
        values << u':' + it.key();
    }
    exec(QStringLiteral("insert into %1 (%2) values (%3)").arg(relation, names.join(u','), values.join(u',')), row);
    return id;
}

qint64 JournalFixture::terms()
{
    // Cached per fixture, so every consignment in a test shares one terms row.
    if (m_terms)
        return m_terms;
    if (m_db.selectValue(QStringLiteral("select count(*) from ALL_MENY where TUZEMSKA_MENA = 'T'")).toLongLong() == 0)
        exec(QStringLiteral("insert into ALL_MENY (ZKRATKA_MENY, TUZEMSKA_MENA, MNOZSTVI_MENY) values ('CZK', 'T', 1)"));
    m_terms = insert(QStringLiteral("SPE_DODACI_PODMINKY"), {{QStringLiteral("NAZEV"), QStringLiteral("EXW")}});
    return m_terms;
}

qint64 JournalFixture::addCompany(const QString& name, const QString& abbreviation, const QVariantMap& columns)
{
    QVariantMap row = columns;
    row.insert(QStringLiteral("NAZEV_FIRMY"), name);
    row.insert(QStringLiteral("ZKRATKA"), abbreviation);
    return insert(QStringLiteral("ALL_FIRMY"), row);
}

qint64 JournalFixture::addConsignment(const QString& number, const QVariantMap& columns)
{
    // Company 1 and cost centre 1 are taken as given in the database; today's date fills the year
    // and the order date.
    QVariantMap row{{QStringLiteral("ID_FIRMY"), 1},
                    {QStringLiteral("ID_STREDISKA"), 1},
                    {QStringLiteral("CISLO_ZASILKY"), number},
                    {QStringLiteral("ROK"), QDate::currentDate().year()},
                    {QStringLiteral("DATUM_OBJEDNANI"), QDate::currentDate()},
                    {QStringLiteral("ID_DODACI_PODMINKY"), terms()},
                    {QStringLiteral("KURZ_SKUTECNY"), 1},
                    {QStringLiteral("KURZ_ZADAVANY"), 1}};
    // Entries in `columns` replace the defaults of the same name.
    for (auto it = columns.begin(); it != columns.end(); ++it)
        row.insert(it.key(), it.value());
    return insert(QStringLiteral("SPE_ZASILKY"), row);
}

qint64 JournalFixture::addTransport(const QString& number, const QVariantMap& columns)
{
    QVariantMap row{{QStringLiteral("ID_FIRMY"), 1},
                    {QStringLiteral("ID_STREDISKA"), 1},
                    {QStringLiteral("CISLO_PREPRAVY"), number},
                    {QStringLiteral("DATUM_DOHODY"), QDate::currentDate()},
                    {QStringLiteral("ROK"), QDate::currentDate().year()},
                    {QStringLiteral("KURZ_SKUTECNY"), 1}};
    for (auto it = columns.begin(); it != columns.end(); ++it)
        row.insert(it.key(), it.value());
    return insert(QStringLiteral("SPE_PREPRAVY"), row);
}

qint64 JournalFixture::link(qint64 consignment, qint64 transport)
{
    // The consignment's line number on the transport counts the links already there plus one, so
    // with two links it gets 3.
    const qint64 row =
        m_db.selectValue(QStringLiteral("select count(*) from SPE_VAZEBNI_ZAS_PRE where ID_PREPRAVA = %1").arg(transport)).toLongLong() + 1;
    return insert(QStringLiteral("SPE_VAZEBNI_ZAS_PRE"), {{QStringLiteral("ID_ZASILKA"), consignment},
                                                          {QStringLiteral("ID_PREPRAVA"), transport},
                                                          {QStringLiteral("CISLO_RADKU_ZASILKY"), row},
                                                          {QStringLiteral("CISLO_RADKU_PREPRAVY"), 1}});
}

qint64 JournalFixture::addState(const QString& abbreviation, const QVariantMap& columns)
{
    QVariantMap row = columns;
    row.insert(QStringLiteral("ZKRATKA"), abbreviation);
    return insert(QStringLiteral("SPE_STAVY_ZASILEK"), row);
}

qint64 JournalFixture::addGroup(const QString& number, const QString& series)
{
    return insert(QStringLiteral("SPE_ZASILKY_SKUPINY"),
                  {{QStringLiteral("CISLO_SKUPINY"), number}, {QStringLiteral("RADA"), series.isEmpty() ? QVariant() : QVariant(series)}});
}

} // namespace kvoro::test
