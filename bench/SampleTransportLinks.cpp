// The loading lists of the sample transports: each transport carries a few consignments ordered
// in the days before its agreement, some consignments travel on two transports (a transfer on
// the way), and the revenues and costs are spread as the editors spread them.

#include "bench/SampleData.h"
#include "framework/db/FbClient.h"

#include <QDate>
#include <QHash>
#include <QVariant>

namespace kvoro::sample {

int fillTransportLinks(FbDatabase& database, FbTransaction& transaction, quint64 seed)
{
    Random random(seed * 7919 + 29);
    struct Order
    {
        qint64 id;
        QDate date;
    };
    QList<Order> orders;
    {
        FbStatement select(&database, &transaction);
        select.prepare(QStringLiteral("select ID, DATUM_OBJEDNANI from SPE_ZASILKY where CISLO_ZASILKY is not null and FLAGDEL = 'F' "
                                      "order by DATUM_OBJEDNANI, ID"));
        auto cursor = select.openCursor();
        while (cursor->fetchNext())
            orders.append({cursor->value(0).toLongLong(), cursor->value(1).toDate()});
    }
    QList<QPair<qint64, QDate>> transports;
    {
        FbStatement select(&database, &transaction);
        select.prepare(QStringLiteral("select ID, DATUM_DOHODY from SPE_PREPRAVY where FLAGDEL = 'F' order by DATUM_DOHODY, ID"));
        auto cursor = select.openCursor();
        while (cursor->fetchNext())
            transports.append({cursor->value(0).toLongLong(), cursor->value(1).toDate()});
    }
    if (orders.isEmpty() || transports.isEmpty())
        return 0;

    // The leg takes the consignment's places, as a new link row in the editors does.
    QStringList places;
    for (const char* prefix : {"NAKLADKA", "VYKLADKA"})
        for (const char* column : {"_ID", "_MISTO", "_ULICE", "_ULICE2", "_MESTO", "_PSC", "_STAT_ID", "_KOD_OBLASTI", "_TELEFON",
                                   "_KONTAKTNI_OSOBA", "_POZNAMKA", "_DATUM_OD", "_CAS_OD", "_DATUM_DO", "_CAS_DO"})
            places << QLatin1String(prefix) + QLatin1String(column);
    FbStatement insert(&database, &transaction);
    insert.prepare(QStringLiteral("insert into SPE_VAZEBNI_ZAS_PRE (ID_ZASILKA, ID_PREPRAVA, CISLO_RADKU_PREPRAVY, CISLO_RADKU_ZASILKY, ")
                   + places.join(QStringLiteral(", "))
                   + QStringLiteral(") select ID, :P, (select count(*) + 1 from SPE_VAZEBNI_ZAS_PRE where ")
                   + QStringLiteral("ID_ZASILKA = :Z1), :R, ") + places.join(QStringLiteral(", "))
                   + QStringLiteral(" from SPE_ZASILKY where ID = :Z2"));
    FbStatement recalc(&database, &transaction);
    recalc.prepare(QStringLiteral("execute procedure SPE_PREPRAVA_RECALC(:P)"));

    QHash<qint64, int> legs; // consignment → transports it is on
    int next = 0;
    int added = 0;
    for (const auto& [transport, agreed] : std::as_const(transports)) {
        // The consignments ordered up to a week before the agreement and not yet carried.
        while (next < orders.size() && orders[next].date.isValid() && agreed.isValid() && orders[next].date < agreed.addDays(-7))
            ++next;
        QList<qint64> aboard;
        const int wanted = random.range(1, 3);
        for (int i = next; i < orders.size() && aboard.size() < wanted; ++i) {
            if (agreed.isValid() && orders[i].date.isValid() && orders[i].date > agreed)
                break;
            const int on = legs.value(orders[i].id);
            // One in ten goes on to a second transport; none on a third.
            if (on == 0 || (on == 1 && random.chance(10)))
                aboard << orders[i].id;
        }
        int row = 0;
        for (const qint64 consignment : std::as_const(aboard)) {
            insert.setParameter(QStringLiteral("P"), transport);
            insert.setParameter(QStringLiteral("Z1"), consignment);
            insert.setParameter(QStringLiteral("Z2"), consignment);
            insert.setParameter(QStringLiteral("R"), ++row);
            insert.execute();
            legs[consignment] += 1;
            ++added;
        }
        if (!aboard.isEmpty()) {
            recalc.setParameter(QStringLiteral("P"), transport);
            recalc.execute();
        }
    }
    return added;
}

} // namespace kvoro::sample
