// A long per-diem record as its save computes it: 90 days with three stays a day (home, abroad,
// home), read with their decrees, foreign rates and exchange rates, split into days, computed and
// written as 270 rows with the record's totals. Against a raw prepared insert of the same rows
// (and the same totals) in the same run; the stays of both are stored beforehand.

#include "bench/BenchSupport.h"
#include "framework/db/FbClient.h"
#include "tests/support/TestSupport.h"
#include "trips/BandTime.h"
#include "trips/PerDiemRecord.h"

#include <QCoreApplication>

using namespace kvoro;

namespace {

// Sets up a fresh embedded database with two currencies, an exchange rate, a home and a foreign
// state, a driver and the per-diem decrees. It then stores ten records whose stays are already in
// place. Two variants alternate, each consuming one stored record per call. raw() inserts the 270
// result rows with fixed values, while computed() lets the per-diem computation derive them from
// the stays; both then run the totals procedure and commit. The run passes when the computation is
// fast enough against raw, produced 270 rows, reported no messages and opened no dialog.
constexpr int kDays = 90;
// Raw time over computed time must be at least 0.2, so the computation may take at most five times
// as long as the plain insert.
constexpr double kRequired = 1.0 / 5.0;
// The first stay day. The decrees and the rate list inserted in main are valid from an earlier
// day, so they cover all 90 days.
const QDate kFirstDay(2024, 1, 8);

struct Fixture
{
    FbDatabase db;
    // Keys of the reference rows, filled in by main right after each insert.
    qint64 driver = 0;
    qint64 home = 0;
    qint64 abroad = 0;
    qint64 czk = 0;
    qint64 eur = 0;
    // Numbers the records, so each new header gets the next number.
    int records = 0;

    // Takes the highest ID as the row just inserted, so each insert must be looked up before
    // another row of that relation is added.
    qint64 lastId(const QString& relation) { return db.selectValue(QStringLiteral("select max(ID) from ") + relation).toLongLong(); }

    // A record with its stays, stored as the editor stores it before the computation.
    qint64 newRecord(FbTransaction& tx)
    {
        FbStatement header(&db, &tx);
        header.prepare(QStringLiteral("insert into DOP_EV_DIET (ID_RIDICI, CISLO_DIETY) values (:R, :C) returning ID"));
        header.setParameter(QStringLiteral("R"), driver);
        // Incremented before use, so record numbers start at 1.
        header.setParameter(QStringLiteral("C"), ++records);
        const qint64 id = header.execute().value(QStringLiteral("ID")).toLongLong();
        FbStatement stay(&db, &tx);
        stay.prepare(QStringLiteral("insert into DOP_EV_DIET_DETAIL (ID_MASTER, CISLO, ID_STATY, DATUM_CAS_OD, DATUM_CAS_DO) values "
                                    "(:M, :C, :S, :OD, :DO)"));
        int number = 0;
        for (int day = 0; day < kDays; ++day) {
            const QDate date = kFirstDay.addDays(day);
            // Three stays cover the whole day: home until 6:00, abroad from 6:00 to 17:00, and
            // home from 17:00 to midnight, which is stored as 0:00 of the next day.
            const std::tuple<qint64, QTime, QDateTime> parts[] = {{home, QTime(0, 0), QDateTime(date, QTime(6, 0))},
                                                                  {abroad, QTime(6, 0), QDateTime(date, QTime(17, 0))},
                                                                  {home, QTime(17, 0), QDateTime(date.addDays(1), QTime(0, 0))}};
            for (const auto& [state, from, to] : parts) {
                stay.setParameter(QStringLiteral("M"), id);
                // The stay number runs through the whole record, 1 to 270, rather than restarting
                // each day.
                stay.setParameter(QStringLiteral("C"), ++number);
                stay.setParameter(QStringLiteral("S"), state);
                stay.setParameter(QStringLiteral("OD"), QDateTime(date, from));
                stay.setParameter(QStringLiteral("DO"), to);
                stay.execute();
            }
        }
        return id;
    }
};

// The save's way: the computation of the stored stays and the totals, in one transaction.
int computed(Fixture& f, qint64 id, QStringList* messages)
{
    FbTransaction tx(&f.db);
    tx.start();
    // The computation and the totals procedure share one transaction, so the totals see the rows
    // just computed and both commit together.
    const PerDiemResult result = computePerDiemRecord(f.db, tx, id);
    FbStatement sum(&f.db, &tx);
    sum.prepare(QStringLiteral("execute procedure DOP_SUM_DIETY(:ID)"));
    sum.setParameter(QStringLiteral("ID"), id);
    sum.execute();
    tx.commit();
    // Messages are passed out only when the computation reports failure; main prints them and
    // fails.
    if (!result.ok)
        *messages = result.messages;
    // This count is what main compares with kDays × 3 = 270.
    return int(result.rows.size());
}

// The same rows written by a prepared insert with values known beforehand.
void raw(Fixture& f, qint64 id)
{
    FbTransaction tx(&f.db);
    tx.start();
    FbStatement insert(&f.db, &tx);
    // All amounts, percentages and the rate are constants. Only the master key, state, date,
    // times, hours, kind and currency change per stay, and :D serves as both the stay date and the
    // rate date.
    insert.prepare(QStringLiteral(
        "insert into DOP_DIETY (ID_MASTER, ID_STATY, DATUM_POBYTU, CAS_OD, CAS_DO, HODINY, PROCENTA_DD, DRUH_DIETY, DENNI_DIETA, ID_MENY, "
        "KURZ, DATUM_KURZU, DIETA_TUZEM, DIETA_ZAHR_VALUTY, DIETA_ZAHR_KC, KAPESNE_PROCENTA, KAPESNE_CASTKA_VALUTY, KAPESNE_CASTKA_KC) "
        "values (:M, :S, :D, :OD, :DO, :H, 25, :K, 45, :MENA, 25, :D, 0, 22.5, 562.5, 40, 9, 225)"));
    for (int day = 0; day < kDays; ++day) {
        const QDate date = kFirstDay.addDays(day);
        for (int part = 0; part < 3; ++part) {
            insert.setParameter(QStringLiteral("M"), id);
            insert.setParameter(QStringLiteral("S"), part == 1 ? f.abroad : f.home);
            insert.setParameter(QStringLiteral("D"), date);
            // bandDateTime takes minutes from midnight: 0, 360 and 1020 start the three stays, and
            // 360, 1020 and 1440 end them.
            insert.setParameter(QStringLiteral("OD"), bandDateTime(part == 0 ? 0 : part == 1 ? 360 : 1020));
            insert.setParameter(QStringLiteral("DO"), bandDateTime(part == 0 ? 360 : part == 1 ? 1020 : 1440));
            // Hours are passed in minutes as well, 660 for the abroad stay from 6:00 to 17:00.
            insert.setParameter(QStringLiteral("H"), bandDateTime(part == 1 ? 660 : 360));
            insert.setParameter(QStringLiteral("K"), part == 1 ? QStringLiteral("Z") : QStringLiteral("T"));
            insert.setParameter(QStringLiteral("MENA"), part == 1 ? f.eur : f.czk);
            insert.execute();
        }
    }
    // The totals run here too, so both variants finish with the same closing work.
    FbStatement sum(&f.db, &tx);
    sum.prepare(QStringLiteral("execute procedure DOP_SUM_DIETY(:ID)"));
    sum.setParameter(QStringLiteral("ID"), id);
    sum.execute();
    tx.commit();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    test::TestProgramFolder folder;
    // Records every dialog shown; the run fails if any appeared.
    test::TestDialogs dialogs;
    auto& out = bench::out();
    Fixture f;
    f.db.connect(test::embeddedParams(test::freshDatabase(folder.path())));
    auto exec = [&f](const QString& sql) { f.db.executeImmediate(sql); };
    exec(QStringLiteral("insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY, TUZEMSKA_MENA) values (1, 'CZK', 'T')"));
    f.czk = f.lastId(QStringLiteral("ALL_MENY"));
    exec(QStringLiteral("insert into ALL_MENY (CISLO_MENY, ZKRATKA_MENY) values (2, 'EUR')"));
    f.eur = f.lastId(QStringLiteral("ALL_MENY"));
    // One rate list with EUR at 25 per unit, the rate that the raw variant writes as KURZ.
    exec(QStringLiteral("insert into ALL_KURZOVNI_LISTKY (PLATNOST_OD) values ('2024-01-01')"));
    exec(
        QStringLiteral("insert into ALL_KURZY (ID_KURZOVNI_LISTKY, ID_MENY, KURZ_ZADAVANY, MNOZSTVI_MENY, KURZ) values (%1, %2, 25, 1, 25)")
            .arg(f.lastId(QStringLiteral("ALL_KURZOVNI_LISTKY")))
            .arg(f.eur));
    // The home state is flagged domestic and uses CZK; the foreign one added next uses EUR.
    exec(QStringLiteral("insert into ALL_STATY (CISLO_STATU, ZKRATKA_STATU, ID_MENY, DOMACI_STAT) values (1, 'CZ', %1, 'T')").arg(f.czk));
    f.home = f.lastId(QStringLiteral("ALL_STATY"));
    exec(QStringLiteral("insert into ALL_STATY (CISLO_STATU, ZKRATKA_STATU, ID_MENY) values (2, 'D', %1)").arg(f.eur));
    f.abroad = f.lastId(QStringLiteral("ALL_STATY"));
    exec(QStringLiteral("insert into DOP_RIDICI (ID_FIRMY, ID_STREDISKA, OSOBNI_CISLO, JMENO, PRIJMENI) values (1, 1, 1, 'Jan', 'Novák')"));
    f.driver = f.lastId(QStringLiteral("DOP_RIDICI"));
    // The decrees of the year with the values a new decree proposes, and the rate of the state.
    for (const auto& [foreign, values, pocket] : {std::tuple{"F", "58, 88, 139", "0"}, std::tuple{"T", "25, 50, 100", "40"}})
        exec(QStringLiteral("insert into ALL_OPATRENI_VYSE_DIET (CISLO_OPATRENI, PLATNOST_OD, ZAHRANICNI, CAS1_OD, CAS1_DO, CAS2_OD, "
                            "CAS2_DO, CAS3_OD, CAS3_DO, HODNOTA1, HODNOTA2, HODNOTA3, POCITAT_POMERNE1, POCITAT_POMERNE2, "
                            "POCITAT_POMERNE3, KAPESNE_PROCENTA) values (1, '2024-01-01', '%1', '1899-12-30 01:00', '1899-12-30 04:59', "
                            "'1899-12-30 05:00', '1899-12-30 17:59', '1899-12-30 18:00', '1899-12-31 00:00', %2, 'F', 'F', 'F', %3)")
                 .arg(QString::fromLatin1(foreign), QString::fromLatin1(values), QString::fromLatin1(pocket)));
    // The abroad state's daily rate under the foreign decree is 45 EUR, the DENNI_DIETA that the
    // raw insert writes.
    exec(QStringLiteral("insert into ALL_ZAHR_DIETY (ID_OPATRENI_VYSE_DIET, ID_STATY, CASTKA, ID_MENY) values ((select ID from "
                        "ALL_OPATRENI_VYSE_DIET where ZAHRANICNI = 'T'), %1, 45, %2)")
             .arg(f.abroad)
             .arg(f.eur));

    // The records with their stays are stored beforehand: both variants write the rows of one.
    constexpr int kRuns = 5;
    // Each timed call takes the first remaining record, so 2 × kRuns records give every call of
    // either variant a record of its own.
    QList<qint64> records;
    {
        FbTransaction tx(&f.db);
        tx.start();
        // All records are stored in one transaction before timing, so storing the stays costs
        // neither variant.
        for (int i = 0; i < 2 * kRuns; ++i)
            records.append(f.newRecord(tx));
        tx.commit();
    }
    int rows = 0;
    QStringList messages;
    const std::vector<double> ms =
        bench::timeAlternating(kRuns, {[&] { raw(f, records.takeFirst()); }, [&] { rows = computed(f, records.takeFirst(), &messages); }});
    // Raw over computed: 40 ms raw and 160 ms computed give 0.25, which passes the 0.2 minimum.
    const double ratio = ms[0] / ms[1];
    out << "per-diem record of " << kDays << " days with three stays a day (" << kDays * 3 << " computed rows):" << Qt::endl;
    out << "  raw insert " << QString::number(ms[0], 'f', 1) << " ms, computation " << QString::number(ms[1], 'f', 1) << " ms, ratio "
        << QString::number(ratio, 'f', 3) << " (required at least " << QString::number(kRequired, 'f', 3) << ")" << Qt::endl;
    for (const QString& line : messages)
        out << "  " << line << Qt::endl;
    // Speed alone is not enough: the computation must also yield all 270 rows, report no messages
    // and open no dialog.
    const bool ok = ratio >= kRequired && rows == kDays * 3 && messages.isEmpty() && dialogs.shown().isEmpty();
    out << (ok ? "OK" : "FAILED") << Qt::endl;
    return ok ? 0 : 1;
}
