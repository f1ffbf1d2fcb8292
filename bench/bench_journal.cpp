// The forwarding journal over 50 000 consignments and 80 000 links: its first screen (the window
// opened through its filter, on-demand fetching) and fully loaded (every row fetched), against
// a raw fetch of the same select through the client library, measured in the same run.

#include "app/AppForms.h"
#include "app/TDMMain.h"
#include "app/TaMainForm.h"
#include "bench/BenchClient.h"
#include "bench/BenchSupport.h"
#include "forwarding/TsDenikFiltrForm.h"
#include "forwarding/TsDenikForm.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>

using namespace kvoro;

namespace {
// Builds a forwarding database of consignments, groups, transports and links in a few server-side
// blocks. It then times three ways of reading the journal's select: a raw cursor fetch, the
// journal form opened on its first screen, and the same form with every row loaded. The form is
// opened through its filter dialog, and the event loop is pumped until the form reports itself
// initialised, so each timing covers the whole opening. The three closures fill shared counters,
// and the exit code depends only on the raw and fully loaded row counts agreeing.
constexpr int kConsignments = 50000;
constexpr int kLinked = 40000; // each on two transports: 80 000 links; the other 10 000 on none
constexpr int kFeeders = 1000; // transports that carry the second leg of many consignments
constexpr int kRuns = 3;
} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::LoggedInClient client;
    if (!client.loggedIn())
        return 1;
    FbDatabase& db = client.database();
    // Every consignment in the block below refers to the delivery condition and the consignment
    // state through max(ID), so these rows must exist before it runs.
    db.executeImmediate(QStringLiteral("insert into ALL_MENY (ZKRATKA_MENY, TUZEMSKA_MENA, MNOZSTVI_MENY) values ('CZK', 'T', 1)"));
    db.executeImmediate(QStringLiteral("insert into SPE_DODACI_PODMINKY (NAZEV, POPIS) values ('EXW', 'Ze závodu')"));
    db.executeImmediate(QStringLiteral("insert into SPE_STAVY_ZASILEK (ZKRATKA, VLASTNI_STYL, STYL_PISMA) values ('NAKL', 'T', 'B')"));
    db.executeImmediate(
        QStringLiteral("execute block as declare i integer = 0; begin while (i < %1) do begin "
                       "insert into SPE_PREPRAVY (ID_FIRMY, ID_STREDISKA, CISLO_PREPRAVY, DATUM_DOHODY, ROK, KURZ_SKUTECNY) "
                       "values (1, 1, 'SVOZ/' || :i, current_date, 2026, 1); i = i + 1; end end")
            .arg(kFeeders));
    // The feeders are the only transports so far, so their lowest ID is the base for the second
    // legs. Consignment i goes to feeder + mod(i, kFeeders), which relies on the feeder IDs being
    // consecutive; i = 2345 goes to feeder + 345. In the block a group is created at every fifth
    // index and reused by the next four. A transport is inserted at each even index, so
    // consignments 2k and 2k+1 share it as their first leg.
    const qint64 feeder = db.selectValue(QStringLiteral("select min(ID) from SPE_PREPRAVY")).toLongLong();
    // Each consignment in a group of 5; its first leg on a transport of two, its second on a feeder.
    db.executeImmediate(
        QStringLiteral(
            "execute block as declare i integer = 0; declare z integer; declare t integer; declare g integer; begin "
            "while (i < %1) do begin "
            "if (mod(i, 5) = 0) then insert into SPE_ZASILKY_SKUPINY (CISLO_SKUPINY) values ('G' || :i) returning ID into :g; "
            "insert into SPE_ZASILKY (ID_FIRMY, ID_STREDISKA, CISLO_ZASILKY, ROK, DATUM_OBJEDNANI, ID_DODACI_PODMINKY, KURZ_SKUTECNY, "
            "KURZ_ZADAVANY, NAKLADKA_MESTO, VYKLADKA_MESTO, NAKLADKA_DATUM_DO, VYKLADKA_DATUM_DO, ID_SKUPINY, ID_STAVY_ZASILEK, "
            "CASTKA_DOMACI_FAKTUROVANA, OBJEDNAVATEL_NAZEV_FIRMY, POZICE_OBJEDNAVATELE, VYRIZENO) values (1, 1, 'ZZK/' || :i, 2026, "
            "current_date, (select max(ID) from SPE_DODACI_PODMINKY), 1, 1, 'Brno', 'Linz', current_date - mod(:i, 30), "
            "current_date + mod(:i, 7), :g, (select max(ID) from SPE_STAVY_ZASILEK), 1000 + mod(:i, 977), 'Zákazník ' || mod(:i, 500), "
            "'OBJ-' || :i, iif(mod(:i, 10) = 9, 'T', 'F')) returning ID into :z; "
            "if (mod(i, 2) = 0) then insert into SPE_PREPRAVY (ID_FIRMY, ID_STREDISKA, CISLO_PREPRAVY, DATUM_DOHODY, ROK, KURZ_SKUTECNY, "
            "SPZT, DOPRAVCE_NAZEV_FIRMY, CASTKA_DOMACI_FAKTUROVANA) values (1, 1, 'PRE/' || :i, current_date, 2026, 1, '1A' || mod(:i, "
            "9999), "
            "'Dopravce ' || mod(:i, 300), 800 + mod(:i, 311)) returning ID into :t; "
            "if (i < %2) then begin "
            "insert into SPE_VAZEBNI_ZAS_PRE (ID_ZASILKA, ID_PREPRAVA, CISLO_RADKU_ZASILKY, CISLO_RADKU_PREPRAVY) values (:z, :t, 1, 1); "
            "if (i < %3) then "
            "insert into SPE_VAZEBNI_ZAS_PRE (ID_ZASILKA, ID_PREPRAVA, CISLO_RADKU_ZASILKY, CISLO_RADKU_PREPRAVY) "
            "values (:z, %4 + mod(:i, %5), 2, 2); end "
            "i = i + 1; end end")
            .arg(kConsignments)
            .arg(kLinked)
            .arg(kLinked)
            .arg(feeder)
            .arg(kFeeders));
    // Counted from the table for the report. Consignments below kLinked get two links each, 40 000
    // × 2 = 80 000, and the remaining 10 000 get none even though transports are still inserted
    // for their even indices.
    const qint64 links = db.selectValue(QStringLiteral("select count(*) from SPE_VAZEBNI_ZAS_PRE")).toLongLong();
    const QString select = TsDenikForm::baseSelect();

    int rawRows = 0;
    // Reads the journal's own select straight through the client library in a fresh transaction
    // and counts rows without building any dataset. The transaction is rolled back because nothing
    // was written.
    auto raw = [&] {
        FbTransaction tx(&db);
        tx.start();
        FbStatement statement(&db, &tx);
        statement.prepare(select);
        auto cursor = statement.openCursor();
        int rows = 0;
        while (cursor->fetchNext())
            ++rows;
        cursor->close();
        tx.rollback();
        rawRows = rows;
    };
    int journalRows = 0;
    int firstRows = 0;
    // Used by both form timings. The load-all switch is set on the data module before the form is
    // created, so it governs how this form fetches. The first event pass lets the filter dialog
    // appear so it can be confirmed. The loop then pumps events until the journal is initialised,
    // and one more pass handles what that last step posted. The caller deletes the returned form.
    const auto open = [&](bool loadAll) {
        client.main().dataModule().SetLoadAllRecords(loadAll);
        auto* journal = new TsDenikForm;
        journal->TypFormulare = 1;
        journal->show();
        QCoreApplication::processEvents();
        // When no filter dialog is found among the form's children, the journal is simply waited
        // for as it opened.
        if (auto* filter = journal->findChild<TsDenikFiltrForm*>())
            filter->PokracovatClick();
        while (!journal->initialised())
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return journal;
    };
    auto firstScreen = [&] {
        TsDenikForm* journal = open(false);
        // With on-demand fetching, this count is only what the first screen fetched, not the whole
        // select.
        firstRows = journal->IBData()->recordCount();
        journal->close();
        delete journal;
    };
    auto fullyLoaded = [&] {
        TsDenikForm* journal = open(true);
        // With every row loaded, this count must equal the raw one for the run to pass.
        journalRows = journal->IBData()->recordCount();
        journal->close();
        delete journal;
    };
    // ms[0], ms[1] and ms[2] are read as raw, first screen and fully loaded, matching the order of
    // the list handed over.
    const std::vector<double> ms = bench::timeAlternating(kRuns, {raw, firstScreen, fullyLoaded});
    auto& out = bench::out();
    out << "journal over " << kConsignments << " consignments and " << links << " links: " << rawRows << " rows raw, " << journalRows
        << " in the journal, " << firstRows << " on the first screen" << Qt::endl;
    out << "raw fetch of the journal select: " << QString::number(ms[0], 'f', 1) << " ms, first screen: " << QString::number(ms[1], 'f', 1)
        << " ms, fully loaded: " << QString::number(ms[2], 'f', 1) << " ms" << Qt::endl;
    // Both ratios are taken against the raw fetch: 12.0 ms raw and 30.0 ms fully loaded print
    // 2.50.
    out << "ratio first screen/raw: " << QString::number(ms[1] / ms[0], 'f', 2)
        << ", fully loaded/raw: " << QString::number(ms[2] / ms[0], 'f', 2) << Qt::endl;
    // Only the row counts decide the exit code; the times and the first-screen count are reported,
    // not checked.
    return rawRows > 0 && rawRows == journalRows ? 0 : 1;
}
