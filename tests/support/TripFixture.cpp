/*
 * Inserts the minimal rows with plain SQL: a currency, a home state that refers to it, two drivers
 * of firm 1 and a vehicle. After each insert, lastId reads the key the database assigned, and
 * later statements use it; the state's currency, for example, is czk. numberOf converts Decimal
 * values through Decimal itself.
 */
#include "tests/support/TripFixture.h"

#include "framework/db/Decimal.h"
#include "framework/db/FbClient.h"

namespace kvoro::test {

qint64 lastId(FbDatabase& database, const QString& relation)
{
    // The relation name is pasted into the SQL text. An empty relation gives a null max, which
    // toLongLong turns into 0.
    return database.selectValue(QStringLiteral("select max(ID) from %1").arg(relation)).toLongLong();
}

double numberOf(const QVariant& value)
{
    if (value.userType() == qMetaTypeId<Decimal>())
        return value.value<Decimal>().toDouble();
    return value.toDouble();
}

TripFixture::TripFixture(FbDatabase& database)
{
    database.executeImmediate(QStringLiteral("insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY, TUZEMSKA_MENA) values (1, 'CZK', 'T')"));
    // Read right after its insert so that the state insert below can refer to it.
    czk = lastId(database, QStringLiteral("ALL_MENY"));
    database.executeImmediate(QStringLiteral("insert into ALL_STATY (CISLO_STATU, ZKRATKA_STATU, NAZEV_STATU, ID_MENY, DOMACI_STAT) "
                                             "values (1, 'CZ', 'Česko', %1, 'T')")
                                  .arg(czk));
    state = lastId(database, QStringLiteral("ALL_STATY"));
    // Both drivers share firm and centre 1 and differ only in personal number, 1 against 2.
    database.executeImmediate(QStringLiteral("insert into DOP_RIDICI (ID_FIRMY, ID_STREDISKA, OSOBNI_CISLO, JMENO, PRIJMENI) values "
                                             "(1, 1, 1, 'Jan', 'Novák')"));
    driver = lastId(database, QStringLiteral("DOP_RIDICI"));
    database.executeImmediate(QStringLiteral("insert into DOP_RIDICI (ID_FIRMY, ID_STREDISKA, OSOBNI_CISLO, JMENO, PRIJMENI) values "
                                             "(1, 1, 2, 'Petr', 'Svoboda')"));
    otherDriver = lastId(database, QStringLiteral("DOP_RIDICI"));
    // The vehicle starts with a tachometer reading of 1000 and a tank state of 50.
    database.executeImmediate(QStringLiteral("insert into DOP_VOZIDLA (ID_FIRMY, ID_STREDISKA, CISLO_VOZIDLA, SPZ, STAV_TACHOMETRU, "
                                             "AKT_STAV_NADRZE) values (1, 1, 1, '1AB 2345', 1000, 50)"));
    vehicle = lastId(database, QStringLiteral("DOP_VOZIDLA"));
}

} // namespace kvoro::test
