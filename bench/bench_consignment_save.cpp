// Eight workstations, each a client process of its own, save 250 new consignments of one series
// at the same moment on a Firebird server on loopback: each consignment through the consignment
// editor with two goods lines and its price item, numbered, stored and recalculated in one
// transaction. Against eight processes inserting the same rows raw (a prepared insert per row,
// numbers straight from the generator, one commit per consignment), in the same run. Every
// number must come out once.

#include "app/AppForms.h"
#include "app/TaMainForm.h"
#include "bench/BenchSupport.h"
#include "forwarding/TsZasilkyEditForm.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/routines/DocumentNumbering.h"
#include "tests/support/SharedDatabase.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <vector>

using namespace kvoro;

namespace {

// With the default of 250 per client, the end check expects 8 × 250 = 2000 consignments, 2000
// distinct numbers, 4000 goods lines and 2000 items.
constexpr int kClients = 8;
// KVORO_BENCH_CONSIGNMENTS shortens a trial run.
const int kPerClient =
    qEnvironmentVariableIsSet("KVORO_BENCH_CONSIGNMENTS") ? qEnvironmentVariableIntValue("KVORO_BENCH_CONSIGNMENTS") : 250;

// Waits for the parent's go, so that all clients start together once they are logged in.
void readyAndWait()
{
    // First half of the start handshake: runClients waits for this line before it starts the next
    // client.
    std::fputs("READY\n", stdout);
    std::fflush(stdout);
    QTextStream in(stdin);
    // Blocks until the parent writes its go line. The content of the line is not looked at.
    in.readLine();
}

void report(double ms, int saved)
{
    // Four space-separated fields, for example "ELAPSED 1234.5 SAVED 250". runClients accepts only
    // lines of exactly this shape.
    std::printf("ELAPSED %.1f SAVED %d\n", ms, saved);
    std::fflush(stdout);
}

// Arguments in runClients' order: connection, password, series ID, delivery terms ID, client
// number.
int editorClient(const QStringList& args)
{
    const QString connection = args.value(0);
    const QString password = args.value(1);
    const qint64 series = args.value(2).toLongLong();
    const qint64 terms = args.value(3).toLongLong();
    const int client = args.value(4).toInt();
    registerApplicationForms();
    test::TestProgramFolder folder;
    // Collects the dialogs shown during the run; the first three are printed at the end.
    test::TestDialogs dialogs;
    TaMainForm main;
    main.setStartUpLogin(false);
    LoginValues values;
    values.user = QStringLiteral("SYSDBA");
    values.password = password;
    values.databasePath = connection;
    QString error;
    // Exits before signalling ready, so runClients reads nothing from this client, and its missing
    // saves make the end check fail.
    if (!main.connectWith(values, &error)) {
        std::fprintf(stderr, "login failed: %s\n", qPrintable(error));
        return 1;
    }
    // Ready only after login, so login time stays out of the measured loop.
    readyAndWait();
    QElapsedTimer timer;
    timer.start();
    int saved = 0;
    for (int i = 0; i < kPerClient; ++i) {
        // A QPointer is nulled when the form is destroyed, so the delete below does nothing if
        // saving already destroyed it.
        QPointer<TsZasilkyEditForm> editor = new TsZasilkyEditForm;
        editor->ZpravaAktualizace = SPE_ZASILKY_CHANGE;
        editor->TypEditace = EditMode::New;
        editor->show();
        // Handles the events queued by show before the fields are filled.
        QCoreApplication::processEvents();
        TMyIBDataSet* data = editor->IBDataEdit();
        // The new record may already be in edit state; edit is called only when it is not.
        if (!data->isEditing())
            data->edit();
        data->setValue(QStringLiteral("ID_FIRMY"), 1);
        data->setValue(QStringLiteral("ID_STREDISKA"), 1);
        data->setValue(QStringLiteral("ID_RADA"), series);
        data->setValue(QStringLiteral("ID_DODACI_PODMINKY"), terms);
        data->setValue(QStringLiteral("OBJEDNAVATEL_NAZEV_FIRMY"), QStringLiteral("Zákazník %1").arg(client));
        data->setValue(QStringLiteral("CASTKA_VALUTY"), 12000 + i); // makes the price item
        // Two goods lines through the grid, each inserted, filled and posted: COLLI 11 and 12,
        // BRUTTO 800 + i % 50 each.
        for (int line = 1; line <= 2; ++line) {
            editor->goodsGrid()->insertRow();
            TMyIBDataSet* goods = editor->goods();
            goods->setValue(QStringLiteral("DRUH_ZBOZI"), QStringLiteral("Palety"));
            goods->setValue(QStringLiteral("COLLI"), 10 + line);
            goods->setValue(QStringLiteral("BRUTTO"), 800 + i % 50);
            goods->setValue(QStringLiteral("KUBATURA"), 12);
            editor->goodsGrid()->postRow();
        }
        // Only saves that report success are counted. A failed save shows a dialog, which
        // TestDialogs records.
        if (editor->Zapsat())
            ++saved;
        delete editor.data();
    }
    // Nanoseconds to milliseconds, so the figure is comparable with the raw client's.
    report(double(timer.nsecsElapsed()) / 1e6, saved);
    // What stopped a save, for whoever runs the benchmark.
    for (const ShownDialog& shown : dialogs.shown().mid(0, 3))
        std::fprintf(stderr, "client %d: %s %s\n", client, qPrintable(shown.message), qPrintable(shown.detail));
    return 0;
}

// Same argument order as editorClient. Here rows are written directly, with no form and no
// numbering routine.
int rawClient(const QStringList& args)
{
    FbConnectParams params;
    params.database = args.value(0);
    params.user = QStringLiteral("SYSDBA");
    params.password = args.value(1);
    const qint64 series = args.value(2).toLongLong();
    const qint64 terms = args.value(3).toLongLong();
    const int client = args.value(4).toInt();
    FbDatabase db;
    db.connect(params);
    // Numbers come straight from the series' own generator, one call per consignment.
    const QString generator = seriesGenerator(SeriesKind::Consignments, series);
    readyAndWait();
    QElapsedTimer timer;
    timer.start();
    int saved = 0;
    // One transaction for the whole loop. commitRetaining after each consignment commits it but
    // keeps the transaction context, so the three statements stay prepared.
    FbTransaction tx(&db);
    FbStatement header(&db, &tx);
    FbStatement goods(&db, &tx);
    FbStatement item(&db, &tx);
    tx.start();
    // The header carries the totals of its goods lines: COLLI 23 = 11 + 12, and BRUTTO twice one
    // line's weight. All four amounts get the same price.
    header.prepare(QStringLiteral(
        "insert into SPE_ZASILKY (ID, ID_FIRMY, ID_STREDISKA, ID_RADA, RADA, CISLO_V_RADE, ROK, CISLO_ZASILKY, DATUM_OBJEDNANI, "
        "ID_DODACI_PODMINKY, DODACI_PODMINKY, ZADAL, ZAPSAL, OBJEDNAVATEL_NAZEV_FIRMY, CASTKA_VALUTY, CASTKA_DOMACI, "
        "CASTKA_VALUTY_FAKTUROVANA, CASTKA_DOMACI_FAKTUROVANA, KURZ_ZADAVANY, KURZ_SKUTECNY, COLLI, BRUTTO, KUBATURA, LOZNE_METRY) "
        "values (:ID, 1, 1, :RADA, 'RAW', :CISLO, 2026, :CISLO_ZASILKY, current_date, :TERMS, 'EXW', 'SYSDBA', 'SYSDBA', :NAZEV, :CENA, "
        ":CENA, :CENA, :CENA, 1, 1, :COLLI, :BRUTTO, 24, 0)"));
    goods.prepare(QStringLiteral("insert into SPE_ZASILKY_ZBOZI (ID, ID_ZASILKY, CISLO_RADKU, DRUH_ZBOZI, COLLI, BRUTTO, KUBATURA) "
                                 "values (gen_id(GEN_SPE_ZASILKY_ZBOZI_ID, 1), :Z, :R, 'Palety', :C, :B, 12)"));
    item.prepare(QStringLiteral("insert into SPE_ZASILKY_FAKT_POL (ID, ID_ZASILKY, CENA_ZAKLAD, DPH_PROCENTA, DPH_CASTKA, CENA_S_DPH, "
                                "MNOZSTVI, FLAG) values (gen_id(GEN_SPE_ZASILKY_FAKT_POL_ID, 1), :Z, :C, 21, :D, :S, 1, 'C')"));
    for (int i = 0; i < kPerClient; ++i) {
        // Two generator round trips per consignment, one for the row ID and one for the series
        // number.
        const qint64 id = db.generatorValue(QStringLiteral("GEN_SPE_ZASILKY_ID"), 1);
        const qint64 number = db.generatorValue(generator, 1);
        const int price = 12000 + i;
        header.setParameter(QStringLiteral("ID"), id);
        header.setParameter(QStringLiteral("RADA"), series);
        header.setParameter(QStringLiteral("CISLO"), number);
        // Five digits padded with zeros: number 7 becomes "RAW/00007".
        header.setParameter(QStringLiteral("CISLO_ZASILKY"), QStringLiteral("RAW/%1").arg(number, 5, 10, QLatin1Char('0')));
        header.setParameter(QStringLiteral("TERMS"), terms);
        header.setParameter(QStringLiteral("NAZEV"), QStringLiteral("Zákazník %1").arg(client));
        header.setParameter(QStringLiteral("CENA"), price);
        header.setParameter(QStringLiteral("COLLI"), 23);
        header.setParameter(QStringLiteral("BRUTTO"), 2 * (800 + i % 50));
        header.execute();
        for (int line = 1; line <= 2; ++line) {
            goods.setParameter(QStringLiteral("Z"), id);
            goods.setParameter(QStringLiteral("R"), line);
            goods.setParameter(QStringLiteral("C"), 10 + line);
            goods.setParameter(QStringLiteral("B"), 800 + i % 50);
            goods.execute();
        }
        item.setParameter(QStringLiteral("Z"), id);
        item.setParameter(QStringLiteral("C"), price);
        // VAT and gross amount passed as text with three decimals. Price 12000 gives "2520.000"
        // and "14520.000".
        item.setParameter(QStringLiteral("D"), QString::number(price * 0.21, 'f', 3));
        item.setParameter(QStringLiteral("S"), QString::number(price * 1.21, 'f', 3));
        item.execute();
        tx.commitRetaining();
        ++saved;
    }
    tx.commit();
    report(double(timer.nsecsElapsed()) / 1e6, saved);
    return 0;
}

// The figures of one mode across all clients.
struct Round
{
    double ms = 0; // the longest client's loop
    // Sum of the SAVED counts reported by all clients.
    int saved = 0;
};

// Starts the clients, lets them go together once all are logged in, and collects their figures.
Round runClients(const QString& mode, const QStringList& common)
{
    std::vector<std::unique_ptr<QProcess>> clients;
    for (int c = 0; c < kClients; ++c) {
        auto process = std::make_unique<QProcess>();
        // The children's stderr goes straight to this process's stderr, so login failures and
        // dialog messages appear. stdout stays readable for READY and ELAPSED.
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Each client is this same executable in client mode, numbered 1 to kClients through the
        // last argument.
        process->start(QCoreApplication::applicationFilePath(),
                       QStringList{QStringLiteral("--client"), mode} + common + QStringList{QString::number(c + 1)});
        // One login at a time: the first login of a user makes the user's parameter row.
        while (!process->canReadLine() && process->state() != QProcess::NotRunning)
            process->waitForReadyRead(1000);
        process->readLine();
        clients.push_back(std::move(process));
    }
    // Written out at once to every client: a process's pipe is served only while waiting on it.
    for (auto& p : clients) {
        p->write("GO\n");
        // Waits without a timeout until the go line has reached the client's pipe.
        p->waitForBytesWritten(-1);
    }
    Round round;
    // Each client is awaited in turn. Only well-formed ELAPSED lines count, so a client that
    // printed none adds nothing to saved.
    for (auto& p : clients) {
        p->waitForFinished(-1);
        const QString output = QString::fromUtf8(p->readAll());
        for (const QString& line : output.split(QLatin1Char('\n'))) {
            const QStringList parts = line.split(QLatin1Char(' '));
            if (parts.size() == 4 && parts[0] == QLatin1String("ELAPSED")) {
                // The round's time is the slowest client's loop. With clients at 900 and 1100 ms,
                // the round counts 1100 ms.
                round.ms = std::max(round.ms, parts[1].toDouble());
                round.saved += parts[3].toInt();
            }
        }
    }
    return round;
}

} // namespace

int main(int argc, char* argv[])
{
    // Editors can then be shown without a display, unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Client mode: "raw" selects the raw inserts, and any other mode selects the editor.
    if (args.size() >= 2 && args[0] == QLatin1String("--client"))
        return args[1] == QLatin1String("raw") ? rawClient(args.mid(2)) : editorClient(args.mid(2));

    test::SharedDatabase shared;
    QString error;
    // Server access, because several client processes must reach the same database at once.
    if (!shared.prepare(test::SharedDatabase::Access::Server, &error)) {
        bench::out() << "server: " << error << Qt::endl;
        return 1;
    }
    FbDatabase db;
    db.connect(shared.params());
    db.executeImmediate(QStringLiteral("insert into ALL_MENY (ZKRATKA_MENY, TUZEMSKA_MENA, MNOZSTVI_MENY) values ('CZK', 'T', 1)"));
    db.executeImmediate(
        QStringLiteral("insert into ALL_SAZBY_DPH (PLATNOST_OD, SAZBA_0, SAZBA_1, SAZBA_2) values ('2000-01-01', 0, 12, 21)"));
    db.executeImmediate(QStringLiteral("insert into SPE_DODACI_PODMINKY (NAZEV, POPIS) values ('EXW', 'Ze závodu')"));
    // Each new row's ID is taken as max(ID) right after its insert.
    const qint64 terms = db.selectValue(QStringLiteral("select max(ID) from SPE_DODACI_PODMINKY")).toLongLong();
    db.executeImmediate(QStringLiteral("insert into SPE_RADY_ZASILEK (NAZEV_RADY, POPIS) values ('ZZK', 'Zásilky')"));
    const qint64 series = db.selectValue(QStringLiteral("select max(ID) from SPE_RADY_ZASILEK")).toLongLong();
    db.executeImmediate(QStringLiteral("insert into SPE_RADY_ZASILEK (NAZEV_RADY, POPIS) values ('RAW', 'Srovnání')"));
    const qint64 rawSeries = db.selectValue(QStringLiteral("select max(ID) from SPE_RADY_ZASILEK")).toLongLong();
    // Each series gets its own generator, so raw and editor numbers never share a counter.
    createSeriesGenerator(db, SeriesKind::Consignments, series);
    createSeriesGenerator(db, SeriesKind::Consignments, rawSeries);

    const QStringList common{shared.connectionString(), shared.password()};
    // The raw round runs to the end before the editor round starts, so the two never compete for
    // the server.
    const Round raw = runClients(QStringLiteral("raw"), common + QStringList{QString::number(rawSeries), QString::number(terms)});
    const Round editor = runClients(QStringLiteral("editor"), common + QStringList{QString::number(series), QString::number(terms)});

    auto count = [&db](const QString& sql) { return db.selectValue(sql).toLongLong(); };
    // All counts are limited to the editor's series; the raw rows sit in their own series.
    const qint64 consignments = count(QStringLiteral("select count(*) from SPE_ZASILKY where ID_RADA = %1").arg(series));
    // Equal to the number of consignments only when no consignment number was handed out twice.
    const qint64 distinct = count(QStringLiteral("select count(distinct CISLO_ZASILKY) from SPE_ZASILKY where ID_RADA = %1").arg(series));
    const qint64 goods =
        count(QStringLiteral("select count(*) from SPE_ZASILKY_ZBOZI where ID_ZASILKY in (select ID from SPE_ZASILKY where ID_RADA = %1)")
                  .arg(series));
    const qint64 items = count(
        QStringLiteral("select count(*) from SPE_ZASILKY_FAKT_POL where ID_ZASILKY in (select ID from SPE_ZASILKY where ID_RADA = %1)")
            .arg(series));
    const int total = kClients * kPerClient;

    auto& out = bench::out();
    out << "clients: " << kClients << " x " << kPerClient << " consignments, 2 goods lines and 1 item each" << Qt::endl;
    // Rate is saved / seconds: 2000 consignments in 4000 ms give 500.0 per second.
    out << "raw insert: " << QString::number(raw.ms, 'f', 1) << " ms, " << QString::number(raw.saved / (raw.ms / 1000.0), 'f', 1)
        << " consignments/s" << Qt::endl;
    out << "editor save: " << QString::number(editor.ms, 'f', 1) << " ms, " << QString::number(editor.saved / (editor.ms / 1000.0), 'f', 1)
        << " saves/s, ratio " << QString::number(editor.ms / raw.ms, 'f', 2) << Qt::endl;
    out << "saved " << editor.saved << ", stored " << consignments << ", distinct numbers " << distinct << ", goods lines " << goods
        << ", items " << items << Qt::endl;
    // Every figure must match exactly, including the raw round's saves.
    const bool ok =
        raw.saved == total && editor.saved == total && consignments == total && distinct == total && goods == 2 * total && items == total;
    out << (ok ? "OK" : "WRONG") << Qt::endl;
    return ok ? 0 : 1;
}
