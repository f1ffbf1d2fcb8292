/*
 * Gives the sample firm its price lists and price offers. It takes up to three customer firms
 * other than firm 1. It then writes two general lists with no firm and a contract list for each of
 * the first two customers, each with its lines. Offers go to those customers between the first six
 * cities by name, in EUR or CZK, dated a set number of days before today. Anything that needs a
 * customer, city or currency the database lacks is skipped rather than failing. The list count is
 * returned and the offer count is stored through the optional pointer.
 */
#include "bench/SampleData.h"
#include "framework/db/FbClient.h"

#include <QDate>

namespace kvoro::sample {

namespace {

// Returns every row of the select as a list of its column values, in fetch order.
QList<QVariantList> rowsOf(FbDatabase& database, FbTransaction& transaction, const QString& select)
{
    QList<QVariantList> rows;
    FbStatement statement(&database, &transaction);
    statement.prepare(select);
    auto cursor = statement.openCursor();
    while (cursor->fetchNext()) {
        QVariantList row;
        for (int i = 0; i < int(cursor->columns().size()); ++i)
            row << cursor->value(i);
        rows << row;
    }
    return rows;
}

// Appends the returning clause itself, so the SQL given must be a plain insert without one; the
// new row's ID comes back as an integer.
qint64 insertReturning(FbDatabase& database, FbTransaction& transaction, const QString& sql, const QVariantMap& params)
{
    FbStatement statement(&database, &transaction);
    statement.prepare(sql + QStringLiteral(" returning ID"));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        statement.setParameter(it.key(), it.value());
    return statement.execute().value(QStringLiteral("ID")).toLongLong();
}

} // namespace

int fillPriceLists(FbDatabase& database, FbTransaction& transaction, int* offers)
{
    const QList<QVariantList> customers =
        rowsOf(database, transaction, QStringLiteral("select first 3 ID from ALL_FIRMY where ZAKAZNIK = 'T' and ID <> 1 order by ID"));
    // A general list every customer is offered, and the own lists of the first customers.
    struct Line
    {
        const char* name;
        const char* rate;
        const char* source;
    };
    struct List
    {
        const char* name;
        int customer; // index into the customers, -1 for a general list
        QList<Line> lines;
    };
    const QList<List> lists = {
        {"Příplatky vnitrostátní",
         -1,
         {{"Nakládka/vykládka ruční", "850.00", ""}, {"Čekání nad 2 h (za hodinu)", "450.00", "HOD"}, {"Příplatek ADR", "1200.00", ""}}},
        {"Sběrná služba DE", -1, {{"Paleta EUR do 500 kg", "1850.00", "PAL"}, {"Avízo příjemci", "150.00", ""}}},
        {"Smluvní ceník", 0, {{"Přeprava Praha - Mnichov, celá kamionová zásilka", "18500.00", ""}, {"Mýto DE", "1240.50", "KM"}}},
        {"Smluvní ceník",
         1,
         {{"Přeprava Brno - Vídeň, plachta 13,6 m", "14200.00", ""}, {"Celní odbavení", "900.00", ""}, {"Pojištění zboží", "350.00", ""}}},
    };
    int made = 0;
    for (const List& list : lists) {
        // A list for a customer index beyond those found is skipped, e.g. with a single customer
        // the second contract list is not written.
        if (list.customer >= int(customers.size()))
            continue;
        // A general list is stored with a null ID_FIRMY.
        const QVariant customer = list.customer < 0 ? QVariant() : customers.at(list.customer).value(0);
        const qint64 id = insertReturning(
            database, transaction, QStringLiteral("insert into SPE_ZASILKY_CENIK (NAZEV, ID_FIRMY) values (:NAZEV, :ID_FIRMY)"),
            {{QStringLiteral("NAZEV"), QString::fromUtf8(list.name)}, {QStringLiteral("ID_FIRMY"), customer}});
        for (const Line& line : list.lines) {
            // Each line prepares its own statement, and the rate goes in as text such as 850.00.
            FbStatement insert(&database, &transaction);
            insert.prepare(QStringLiteral("insert into SPE_ZASILKY_CENIK_POL (ID_CENIK, NAZEV, SAZBA_MJ, ZDROJ_POCTU_MJ) "
                                          "values (:ID_CENIK, :NAZEV, :SAZBA_MJ, :ZDROJ)"));
            insert.setParameter(QStringLiteral("ID_CENIK"), id);
            insert.setParameter(QStringLiteral("NAZEV"), QString::fromUtf8(line.name));
            insert.setParameter(QStringLiteral("SAZBA_MJ"), QString::fromLatin1(line.rate));
            // An empty source binds null instead of an empty string.
            insert.setParameter(QStringLiteral("ZDROJ"), *line.source ? QVariant(QString::fromLatin1(line.source)) : QVariant());
            insert.execute();
        }
        ++made;
    }

    // Offers of the last months to the first customers on the usual routes.
    const QList<QVariantList> cities =
        rowsOf(database, transaction, QStringLiteral("select first 6 ID from ALL_MESTA order by NAZEV_MESTA"));
    // The ordering puts EUR first, so currency index 0 means EUR and 1 means CZK when both exist.
    const QList<QVariantList> currencies = rowsOf(
        database, transaction,
        QStringLiteral(
            "select ID from ALL_MENY where ZKRATKA_MENY in ('EUR', 'CZK') order by case when ZKRATKA_MENY = 'EUR' then 0 else 1 end"));
    int offered = 0;
    // Offers need at least two cities and one currency; otherwise none are written and offers is
    // set to 0.
    if (cities.size() >= 2 && !currencies.isEmpty()) {
        const QDate today = QDate::currentDate();
        const struct
        {
            int customer;
            int from;
            int to;
            int price;
            int currency;
            int daysAgo;
            const char* note;
        } quotes[] = {{0, 0, 1, 740, 0, 80, "Celá kamionová zásilka, plachta"},
                      {0, 1, 0, 690, 0, 80, "Zpětná vytížení"},
                      {1, 2, 3, 18500, 1, 45, "Do 10 palet, nakládka do 12 h"},
                      {1, 3, 4, 21900, 1, 20, "Chlazená přeprava +2 až +8 °C"},
                      {2, 4, 5, 1120, 0, 6, "Platnost nabídky 30 dní"}};
        for (const auto& quote : quotes) {
            // An offer for a customer that was not found is skipped, like the lists above.
            if (quote.customer >= int(customers.size()))
                continue;
            FbStatement insert(&database, &transaction);
            insert.prepare(
                QStringLiteral("insert into SPE_CENOVE_NABIDKY (ID_FIRMY, DATUM, ID_MESTA_ODKUD, ID_MESTA_KAM, CENA, ID_MENY, POPIS) "
                               "values (:FIRMA, :DATUM, :ODKUD, :KAM, :CENA, :MENA, :POPIS)"));
            insert.setParameter(QStringLiteral("FIRMA"), customers.at(quote.customer).value(0));
            insert.setParameter(QStringLiteral("DATUM"), today.addDays(-quote.daysAgo));
            // City and currency indices wrap modulo what was found. With three cities, indices 4
            // and 5 become 1 and 2, and with a single currency both indices pick it.
            insert.setParameter(QStringLiteral("ODKUD"), cities.at(quote.from % cities.size()).value(0));
            insert.setParameter(QStringLiteral("KAM"), cities.at(quote.to % cities.size()).value(0));
            insert.setParameter(QStringLiteral("CENA"), quote.price);
            insert.setParameter(QStringLiteral("MENA"), currencies.at(quote.currency % currencies.size()).value(0));
            insert.setParameter(QStringLiteral("POPIS"), QString::fromUtf8(quote.note));
            insert.execute();
            ++offered;
        }
    }
    if (offers)
        *offers = offered;
    // Only the price lists are counted here; the offers are reported through the pointer.
    return made;
}

} // namespace kvoro::sample
