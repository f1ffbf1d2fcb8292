// A transport carrying 300 consignments opened in the transport editor, its cost spread again over
// the loading list by weight ("Rozpočítat náklady") and saved: every link row stored through its
// procedure and the transport recalculated on the server, in one transaction. Against a raw fetch
// of the same link rows and a raw insert of as many rows through the client library, measured in
// the same run.

#include "app/AppForms.h"
#include "app/TDMMain.h"
#include "app/TaMainForm.h"
#include "bench/BenchClient.h"
#include "bench/BenchSupport.h"
#include "forwarding/ConsignmentLinksPage.h"
#include "forwarding/LoadingListPage.h"
#include "forwarding/TsPrepravyEditForm.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>

using namespace kvoro;

namespace {
// Number of consignments linked to the measured transport. The loading list must show exactly this
// many before the spread is triggered.
constexpr int kConsignments = 300;
// Runs of each path. Every editor run must save, and each raw run uses its own scratch transport.
constexpr int kRuns = 3;
} // namespace

int main(int argc, char* argv[])
{
    // An unset platform defaults to offscreen, so the transport editor can be shown without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::LoggedInClient client;
    if (!client.loggedIn())
        return 1;
    FbDatabase& db = client.database();
    // Reference rows the transport and consignment inserts below point to: currency, VAT rates,
    // delivery terms and number series.
    db.executeImmediate(QStringLiteral("insert into ALL_MENY (ZKRATKA_MENY, TUZEMSKA_MENA, MNOZSTVI_MENY) values ('CZK', 'T', 1)"));
    db.executeImmediate(
        QStringLiteral("insert into ALL_SAZBY_DPH (PLATNOST_OD, SAZBA_0, SAZBA_1, SAZBA_2) values ('2000-01-01', 0, 12, 21)"));
    db.executeImmediate(QStringLiteral("insert into SPE_DODACI_PODMINKY (NAZEV, POPIS) values ('EXW', 'Ze závodu')"));
    db.executeImmediate(QStringLiteral("insert into SPE_RADY_ZASILEK (NAZEV_RADY, POPIS) values ('ZZK', 'Zásilky')"));
    db.executeImmediate(QStringLiteral("insert into SPE_RADY_PREPRAV (NAZEV_RADY, POPIS) values ('PRE', 'Přepravy')"));
    // The transport, its cost as its price item, and scratch transports for the raw inserts.
    db.executeImmediate(QStringLiteral(
        "execute block as declare i integer = 0; declare t integer; begin "
        "while (i < 1 + 3 * 10) do begin "
        "insert into SPE_PREPRAVY (ID_FIRMY, ID_STREDISKA, ID_RADA, RADA, CISLO_V_RADE, CISLO_PREPRAVY, DATUM_DOHODY, ROK, ZADAL, "
        "KURZ_SKUTECNY, KURZ_ZADAVANY, CASTKA_VALUTY) values (1, 1, (select max(ID) from SPE_RADY_PREPRAV), 'PRE', :i + 1, 'PRE/' || (:i + "
        "1), "
        "current_date, 2026, 'SYSDBA', 1, 1, 123456.789) returning ID into :t; "
        "insert into SPE_PREPRAVY_FAKT_POL (ID_PREPRAVY, POPIS, CENA_ZAKLAD, MNOZSTVI, FLAG) values (:t, 'Doprava', 123456.789, 1, 'C'); "
        "i = i + 1; end end"));
    // The block created 1 + 3 * 10 transports. The lowest ID is the measured one, and the raw runs
    // write to transport + 1, + 2 and + 3 as scratch targets.
    const qint64 transport = db.selectValue(QStringLiteral("select min(ID) from SPE_PREPRAVY")).toLongLong();
    // The transport is recalculated on the server once before the editor first opens it.
    db.executeImmediate(QStringLiteral("execute procedure SPE_PREPRAVA_RECALC(%1)").arg(transport));
    // 300 consignments of various weights, each with its revenue, all on the transport.
    db.executeImmediate(
        QStringLiteral(
            "execute block as declare i integer = 0; declare z integer; begin "
            "while (i < %1) do begin "
            "insert into SPE_ZASILKY (ID_FIRMY, ID_STREDISKA, ID_RADA, RADA, CISLO_V_RADE, ROK, CISLO_ZASILKY, DATUM_OBJEDNANI, "
            "ID_DODACI_PODMINKY, ZADAL, KURZ_SKUTECNY, KURZ_ZADAVANY, BRUTTO, CASTKA_DOMACI_FAKTUROVANA, NAKLADKA_MESTO, VYKLADKA_MESTO) "
            "values (1, 1, (select max(ID) from SPE_RADY_ZASILEK), 'ZZK', :i + 1, 2026, 'ZZK/' || (:i + 1), current_date, "
            "(select max(ID) from SPE_DODACI_PODMINKY), 'SYSDBA', 1, 1, 100 + mod(:i * 7919, 5003) / 7.0, 1000 + :i, 'Brno', 'Linz') "
            "returning ID into :z; "
            "insert into SPE_VAZEBNI_ZAS_PRE (ID_ZASILKA, ID_PREPRAVA, CISLO_RADKU_PREPRAVY, CISLO_RADKU_ZASILKY, NAKLADY_NA_PREPRAVU, "
            "VYNOS_PREPRAVY, NAKLADKA_MESTO, VYKLADKA_MESTO) values (:z, %2, 1, :i + 1, 0, 1000 + :i, 'Brno', 'Linz'); "
            "i = i + 1; end end")
            .arg(kConsignments)
            .arg(transport));

    // Counts the editor runs in which Zapsat succeeded.
    int saved = 0;
    // Advanced by each raw run to choose the next scratch transport.
    int run = 0;
    auto editor = [&] {
        // The shares as an older spread left them, so that the new one changes every row.
        db.executeImmediate(QStringLiteral("update SPE_VAZEBNI_ZAS_PRE set NAKLADY_NA_PREPRAVU = 0 where ID_PREPRAVA = %1").arg(transport));
        // Each run opens a fresh editor in edit mode on the measured transport.
        auto* form = new TsPrepravyEditForm;
        form->ZpravaAktualizace = SPE_PREPRAVY_CHANGE;
        form->TypEditace = EditMode::Edit;
        form->idRecord = transport;
        form->show();
        QCoreApplication::processEvents();
        auto* page = qobject_cast<LoadingListPage*>(form->loadingList());
        // The spread runs only when the loading list page exists and shows all kConsignments
        // links. Otherwise the run is not counted as saved.
        if (page && page->links()->links()->recordCount() == kConsignments) {
            // The spread is started through the action found by its object name, as a click would
            // start it.
            page->links()->findChild<QAction*>(QStringLiteral("BtnRozpocitat"))->trigger();
            if (form->Zapsat())
                ++saved;
        }
        // The changed flag is cleared before the form is closed and deleted, whether or not the
        // save succeeded.
        form->Zmeneno = false;
        form->close();
        delete form;
    };
    auto raw = [&] {
        // run++ is a post-increment, so runs 0, 1 and 2 write to transport + 1, + 2 and + 3. The
        // final sum over the measured transport therefore never sees raw rows.
        const qint64 scratch = transport + 1 + run++;
        FbTransaction tx(&db);
        tx.start();
        FbStatement select(&db, &tx);
        // The link rows are read through the same procedure, with its ID_PREPRAVY parameter.
        select.prepare(QStringLiteral("select * from SPE_SEL_ZAS_PODLE_PREPR_ZKRAC(:ID_PREPRAVY)"));
        select.setParameter(QStringLiteral("ID_PREPRAVY"), transport);
        auto cursor = select.openCursor();
        QList<qint64> consignments;
        while (cursor->fetchNext())
            consignments << cursor->value(QStringLiteral("ID_ZASILKA")).toLongLong();
        // The cursor is closed before the insert is prepared in the same transaction.
        cursor->close();
        FbStatement insert(&db, &tx);
        insert.prepare(QStringLiteral("insert into SPE_VAZEBNI_ZAS_PRE (ID_ZASILKA, ID_PREPRAVA, CISLO_RADKU_ZASILKY, NAKLADY_NA_PREPRAVU) "
                                      "values (:Z, :P, :R, :N)"));
        int row = 0;
        for (const qint64 consignment : std::as_const(consignments)) {
            insert.setParameter(QStringLiteral("Z"), consignment);
            insert.setParameter(QStringLiteral("P"), scratch);
            insert.setParameter(QStringLiteral("R"), ++row);
            // Every raw row gets the same fixed share, so the raw path computes nothing per row.
            insert.setParameter(QStringLiteral("N"), 411.522);
            insert.execute();
        }
        tx.commit();
    };
    // ms[0] is the raw time and ms[1] the editor time.
    const std::vector<double> ms = bench::timeAlternating(kRuns, {raw, editor});
    // Sums the stored shares of the measured transport only, after all runs.
    const double sum =
        db.selectValue(
              QStringLiteral("select cast(sum(NAKLADY_NA_PREPRAVU) as double precision) from SPE_VAZEBNI_ZAS_PRE where ID_PREPRAVA = %1")
                  .arg(transport))
            .toDouble();
    auto& out = bench::out();
    out << "transport with " << kConsignments << " consignments, spread and saved: " << saved << " of " << kRuns << Qt::endl;
    out << "raw fetch and insert of the link rows: " << QString::number(ms[0], 'f', 1)
        << " ms, editor open, spread and save: " << QString::number(ms[1], 'f', 1) << " ms" << Qt::endl;
    out << "ratio editor/raw: " << QString::number(ms[1] / ms[0], 'f', 1) << Qt::endl;
    // The shares must add up to the cost, 123456.789, within half a thousandth. This checks the
    // sum after the last saved spread.
    const bool ok = saved == kRuns && std::abs(sum - 123456.789) < 0.0005;
    // The stored amount is read as text and printed next to the sum, for comparison.
    out << "stored shares add up to the cost: " << QString::number(sum, 'f', 3) << " of "
        << db.selectValue(
                 QStringLiteral("select cast(CASTKA_DOMACI_FAKTUROVANA as varchar(30)) from SPE_PREPRAVY where ID = %1").arg(transport))
               .toString()
        << Qt::endl;
    out << (ok ? "OK" : "WRONG") << Qt::endl;
    return ok ? 0 : 1;
}
