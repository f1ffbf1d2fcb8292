// Per-diem records of the sample firm: for some of the trip sheets the first crew member's record
// with the stays of the sheet's legs, computed as the editor's save computes them, so that the
// list of records, their computed rows and the trip-sheet list's link have something to show.

#include "bench/SampleData.h"
#include "framework/db/FbClient.h"
#include "trips/PerDiemRecord.h"
#include "trips/TripPerDiemPlan.h"

#include <QDate>
#include <QHash>
#include <QVariant>

namespace kvoro::sample {

namespace {

// Runs a select with the given named parameters and returns every fetched row as a list of its
// column values. No rows gives an empty list, which callers test before reading.
QList<QVariantList> rowsOf(FbDatabase& database, FbTransaction& transaction, const QString& sql, const QVariantMap& params = {})
{
    FbStatement statement(&database, &transaction);
    statement.prepare(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        statement.setParameter(it.key(), it.value());
    auto cursor = statement.openCursor();
    QList<QVariantList> found;
    while (cursor->fetchNext()) {
        QVariantList row;
        for (int i = 0; i < int(cursor->columns().size()); ++i)
            row.append(cursor->value(i));
        found.append(row);
    }
    return found;
}

// Joins a date column and a time column into a WallMinute from the date and the minute of the day,
// e.g. 14:30 gives 870. An invalid date yields nothing, and a missing or invalid time counts as 0.
std::optional<WallMinute> momentOf(const QVariant& date, const QVariant& time)
{
    if (!date.toDate().isValid())
        return std::nullopt;
    const QTime t = time.toTime();
    return wallMinute(date.toDate(), t.isValid() ? t.hour() * 60 + t.minute() : 0);
}

// Without decrees of its own the sample firm gets those a new decree proposes, valid from the
// first day of the year of its first sheet, and a daily rate in euros for every foreign state.
void fillDecrees(FbDatabase& database, FbTransaction& transaction)
{
    // Any row already in the decree table, for any firm, makes this a no-op, so these decrees and
    // their rates are never added beside existing ones.
    if (rowsOf(database, transaction, QStringLiteral("select count(*) from ALL_OPATRENI_VYSE_DIET")).value(0).value(0).toInt() > 0)
        return;
    const QList<QVariantList> first = rowsOf(database, transaction, QStringLiteral("select min(DATUM_ODJEZDU) from DOP_STAZKY"));
    // With no sheets, or a null minimum, the current date is used instead.
    const QDate firstSheet = first.isEmpty() || first.first().value(0).isNull() ? QDate::currentDate() : first.first().value(0).toDate();
    // Validity starts on 1 January of the year before the first sheet's year, e.g. a first sheet
    // in year Y gives 1 January of Y−1.
    const QDate from(firstSheet.year() - 1, 1, 1);
    // Two decrees are written, domestic ('F') and foreign ('T'). Each tuple's middle string is
    // spliced into the SQL as the three values HODNOTA1 to HODNOTA3, and its last string as
    // KAPESNE_PROCENTA.
    for (const auto& [foreign, values, pocket] : {std::tuple{"F", "58, 88, 139", "0"}, std::tuple{"T", "25, 50, 100", "40"}}) {
        FbStatement insert(&database, &transaction);
        insert.prepare(QStringLiteral("insert into ALL_OPATRENI_VYSE_DIET (CISLO_OPATRENI, OZNACENI_MF, PLATNOST_OD, ZAHRANICNI, CAS1_OD, "
                                      "CAS1_DO, CAS2_OD, CAS2_DO, CAS3_OD, CAS3_DO, HODNOTA1, HODNOTA2, HODNOTA3, POCITAT_POMERNE1, "
                                      "POCITAT_POMERNE2, POCITAT_POMERNE3, KAPESNE_PROCENTA) values (1, :OZNACENI, :OD, '%1', "
                                      "'1899-12-30 01:00', '1899-12-30 04:59', '1899-12-30 05:00', '1899-12-30 17:59', "
                                      "'1899-12-30 18:00', '1899-12-31 00:00', %2, 'F', 'F', 'F', %3)")
                           .arg(QString::fromLatin1(foreign), QString::fromLatin1(values), QString::fromLatin1(pocket)));
        insert.setParameter(QStringLiteral("OZNACENI"), QStringLiteral("Opatření %1").arg(from.year()));
        insert.setParameter(QStringLiteral("OD"), from);
        insert.execute();
    }
    FbStatement rates(&database, &transaction);
    // Writes one rate of 45 for each non-domestic, undeleted state, tied to the foreign decree
    // with the highest ID. The currency is EUR when the currency table has it, otherwise the
    // state's own.
    rates.prepare(QStringLiteral("insert into ALL_ZAHR_DIETY (ID_OPATRENI_VYSE_DIET, ID_STATY, CASTKA, ID_MENY) select (select max(ID) "
                                 "from ALL_OPATRENI_VYSE_DIET where ZAHRANICNI = 'T'), S.ID, 45, coalesce((select first 1 M.ID from "
                                 "ALL_MENY M where M.ZKRATKA_MENY = 'EUR'), S.ID_MENY) from ALL_STATY S where S.DOMACI_STAT <> 'T' and "
                                 "S.FLAGDEL <> 'T'"));
    rates.execute();
}

} // namespace

// Returns the number of records written. When computed is not null, it is raised once for each
// record whose computation succeeded.
int fillPerDiems(FbDatabase& database, FbTransaction& transaction, quint64 seed, int* computed)
{
    const QList<QVariantList> homeRow =
        rowsOf(database, transaction,
               QStringLiteral("select first 1 ID from ALL_STATY where DOMACI_STAT = 'T' and FLAGDEL <> 'T' order by CISLO_STATU"));
    // Without a domestic state nothing is written, not even the decrees.
    if (homeRow.isEmpty())
        return 0;
    const qint64 home = homeRow.first().value(0).toLongLong();
    fillDecrees(database, transaction);
    TripPerDiemPlan::Settings settings;
    settings.domesticAsWhole = true;
    // The home state's ID also stands in for legs that carry no state.
    const TripPerDiemPlan plan(settings, home);

    Random random(seed * 7919u + 3u);
    // Record numbers run 1, 2, 3 and so on per driver, in the sheets' departure order.
    QHash<qint64, int> numbers; // per driver
    int records = 0;
    const QList<QVariantList> sheets =
        rowsOf(database, transaction,
               QStringLiteral("select ID, ID_RIDICI1, ID_VOZIDLA_MOTOR, ID_VOZIDLA_PRIP1, EVIDENCNI_CISLO from DOP_STAZKY order by "
                              "DATUM_ODJEZDU, ID"));
    for (const QVariantList& sheet : sheets) {
        // Only a random share of the sheets gets a record.
        if (!random.chance(35))
            continue;
        QList<TripPerDiemPlan::Leg> legs;
        for (const QVariantList& row :
             rowsOf(database, transaction,
                    QStringLiteral("select ID_STATY, DATUM_ODJEZDU, CAS_ODJEZDU, DATUM_PRIJEZDU, CAS_PRIJEZDU, ODKUD, KAM from "
                                   "DOP_STAZKY_ZADNI_STRANA where ID_STAZKY = :S order by CISLO_RADKU, ID"),
                    {{QStringLiteral("S"), sheet.value(0)}})) {
            const auto from = momentOf(row.value(1), row.value(2));
            const auto to = momentOf(row.value(3), row.value(4));
            // Legs without a usable departure or arrival, or whose arrival is not after the
            // departure, are left out.
            if (!from || !to || *to <= *from)
                continue;
            TripPerDiemPlan::Leg leg;
            leg.stateId = row.value(0).isNull() ? home : row.value(0).toLongLong();
            leg.departure = *from;
            leg.arrival = *to;
            leg.from = row.value(5).toString();
            leg.to = row.value(6).toString();
            legs.append(leg);
        }
        // A sheet whose legs give no stay is skipped before any row is written, so no record is
        // left without stays.
        const QList<PerDiemStay> stays = plan.stays(plan.workingList(legs));
        if (stays.isEmpty())
            continue;
        const qint64 driver = sheet.value(1).toLongLong();
        FbStatement header(&database, &transaction);
        header.prepare(QStringLiteral("insert into DOP_EV_DIET (ID_RIDICI, CISLO_DIETY, ID_VOZIDLA, ID_VOZIDLA_PRIVES, ID_STAZKA, "
                                      "STAZKA_CISLO, DOKLAD) values (:R, :C, :V, :P, :S, :SC, :D) returning ID"));
        header.setParameter(QStringLiteral("R"), driver);
        header.setParameter(QStringLiteral("C"), ++numbers[driver]);
        header.setParameter(QStringLiteral("V"), sheet.value(2));
        header.setParameter(QStringLiteral("P"), sheet.value(3));
        header.setParameter(QStringLiteral("S"), sheet.value(0));
        header.setParameter(QStringLiteral("SC"), sheet.value(4));
        // The document number is the sheet number padded with zeros to five digits, e.g. sheet 42
        // gives VD-00042.
        header.setParameter(QStringLiteral("D"), QStringLiteral("VD-%1").arg(sheet.value(4).toLongLong(), 5, 10, QLatin1Char('0')));
        const QVariant id = header.execute().value(QStringLiteral("ID"));
        FbStatement insert(&database, &transaction);
        insert.prepare(QStringLiteral("insert into DOP_EV_DIET_DETAIL (ID_MASTER, CISLO, ID_STATY, DATUM_CAS_OD, DATUM_CAS_DO) values "
                                      "(:M, :C, :S, :OD, :DO)"));
        // The detail insert is prepared once and rebound for every stay, and CISLO keeps the
        // plan's own stay numbers.
        for (const PerDiemStay& stay : stays) {
            insert.setParameter(QStringLiteral("M"), id);
            insert.setParameter(QStringLiteral("C"), stay.number);
            insert.setParameter(QStringLiteral("S"), stay.stateId);
            insert.setParameter(QStringLiteral("OD"), wallDateTime(*stay.start));
            insert.setParameter(QStringLiteral("DO"), wallDateTime(*stay.end));
            insert.execute();
        }
        // Without the decrees of the time the record stays uncomputed, as the editor would leave
        // it; the user sees why when he saves it.
        if (computePerDiemRecord(database, transaction, id.toLongLong()).ok && computed)
            ++*computed;
        // The sum procedure runs after all stay rows are in place, whether or not the computation
        // succeeded.
        FbStatement sum(&database, &transaction);
        sum.prepare(QStringLiteral("execute procedure DOP_SUM_DIETY(:ID)"));
        sum.setParameter(QStringLiteral("ID"), id);
        sum.execute();
        ++records;
    }
    return records;
}

} // namespace kvoro::sample
