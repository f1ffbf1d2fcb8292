// The sample firm's wage bases: the wage settings, activities on part of the legs of its trip
// sheets, surcharge hours on some sheets, and the wages by share of invoicing of the last full
// month as the database computes them.

#include "bench/SampleData.h"
#include "framework/db/FbClient.h"

#include <QDate>

namespace kvoro::sample {

int fillWages(FbDatabase& database, FbTransaction& transaction)
{
    auto run = [&](const QString& sql, const QVariantMap& params = {}) {
        FbStatement statement(&database, &transaction);
        statement.prepare(sql);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            statement.setParameter(it.key(), it.value());
        statement.execute();
    };
    // The second crew member is counted, the third and fourth (trainees) are not; lorries
    // without a group share 8 % of what they invoiced.
    run(QStringLiteral("insert into DOP_MZDY_NASTAVENI (ID, POCITAT_OSADKA2, POCITAT_OSADKA3, POCITAT_OSADKA4, PODIL_Z_FAKTURACE) "
                       "values (1, 'T', 'F', 'F', 8)"));
    // Legs are driven at the time rate, every third is a distribution run paid by the kilometre.
    run(QStringLiteral("update DOP_STAZKY_ZADNI_STRANA Z set Z.ID_CINNOSTI = (select first 1 C.ID from DOP_CINNOSTI C "
                       "where C.DRUH_MZDY = iif(mod(Z.ID, 3) = 0, 'Úkolová', 'Časová') order by C.ID) where Z.ID_CINNOSTI is null"));
    run(QStringLiteral("update DOP_STAZKY S set S.PRIPLATKOVE_HODINY = mod(S.ID, 4) * 1.5 where S.PRIPLATKOVE_HODINY is null"));
    const QDate thisMonth = QDate::currentDate().addDays(1 - QDate::currentDate().day());
    const QDate first = thisMonth.addMonths(-1);
    run(QStringLiteral("execute procedure DOP_VYTVOR_MZDY_2(:MESIC, :ROK, :OD, :DO)"), {{QStringLiteral("MESIC"), first.month()},
                                                                                        {QStringLiteral("ROK"), first.year()},
                                                                                        {QStringLiteral("OD"), first},
                                                                                        {QStringLiteral("DO"), thisMonth.addDays(-1)}});
    // The accountant has closed the wages of the first driver and given the second a bonus.
    run(QStringLiteral("update DOP_MZDY_2 M set M.PREMIE = 1500, M.MZDA_CELKEM_EDIT = M.MZDA_CELKEM_VYPOCET + 1500 where M.ID = "
                       "(select min(ID) + 1 from DOP_MZDY_2)"));
    run(QStringLiteral("update DOP_MZDY_2 M set M.UZAVRENO = 'T' where M.ID = (select min(ID) from DOP_MZDY_2)"));
    FbStatement count(&database, &transaction);
    count.prepare(QStringLiteral("select count(*) from DOP_MZDY_2"));
    auto cursor = count.openCursor();
    return cursor->fetchNext() ? cursor->value(0).toInt() : 0;
}

} // namespace kvoro::sample
