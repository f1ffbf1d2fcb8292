// Queueing a long text for the SMS server: the text split into its 500 messages, checked for
// characters the server cannot take and inserted in one transaction, against a raw prepared
// insert of the same rows in one transaction, in the same run. Every run must store every part.

#include "bench/BenchSupport.h"
#include "telephony/SmsQueue.h"
#include "tests/support/SmsDatabase.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>

using namespace kvoro;

namespace {

// Number of parts the text is built from. The queued run must report exactly this many as queued,
// and after every run of either kind the QUEUE table must hold exactly this many rows.
constexpr int kParts = 500;
// Number of alternating runs handed to bench::timeAlternating.
constexpr int kRuns = 7;
// Lowest allowed ratio of raw time to queued time. With 0.5, the queued path may take up to twice
// as long: 40 ms raw allows up to 80 ms queued.
constexpr double kRequired = 0.5;

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    test::TestProgramFolder folder;
    auto& out = bench::out();
    const QString path = folder.filePath(QStringLiteral("sms.fdb"));
    FbConnectParams params = test::embeddedParams(path);
    test::createSmsDatabase(params);
    // The charset is set only after createSmsDatabase has run, so it applies to the raw connection
    // opened below and not to the creation of the database.
    params.charset = QStringLiteral("WIN1250");

    QStringList parts;
    // Each part differs by its index and by a ramp number that cycles from 1 to 12 (i % 12 + 1).
    // Each also carries Czech diacritics, so the character check has accented text to work
    // through.
    for (int i = 0; i < kParts; ++i)
        parts << QStringLiteral("Řidič %1: náklad převezme zítra v 8:00 na rampě č. %2, prosím potvrďte příjezd.").arg(i).arg(i % 12 + 1);
    // The queued run checks that send reports kParts queued, so the text must split back into
    // exactly the parts joined here with a "#" line between them.
    const QString text = parts.join(QStringLiteral("\r\n#\r\n"));

    SmsSettings settings;
    // The queue and the raw connection use the same database file, so stored() counts the rows
    // written by either path.
    settings.databaseName = path;
    SmsQueue queue(settings);
    FbDatabase raw;
    raw.connect(params);
    // ok collects the result of every run of both paths. One wrong count in any run fails the
    // whole benchmark.
    bool ok = true;
    const auto stored = [&raw] { return raw.selectValue(QStringLiteral("select count(*) from QUEUE")).toInt(); };
    const auto clear = [&raw] { raw.executeImmediate(QStringLiteral("delete from QUEUE")); };

    const std::vector<double> ms = bench::timeAlternating(
        kRuns, {[&] {
                    // Each run starts from an empty QUEUE, so the count taken afterwards sees only
                    // this run's rows.
                    clear();
                    FbTransaction tx(&raw);
                    tx.start();
                    FbStatement insert(&raw, &tx);
                    // The statement is prepared once per run, and its parameters are bound again
                    // for each row.
                    insert.prepare(QStringLiteral("INSERT INTO QUEUE ( PHONE, MSG, CONFIRM, FLASH, IDENT, SCRIPT) VALUES ( :PHONE, :MSG, "
                                                  ":CONFIRM, :FLASH, :IDENT, :SCRIPT)"));
                    for (const QString& part : std::as_const(parts)) {
                        // The raw path binds the number without spaces and fixed flag values, so
                        // it measures only the insert and does no formatting or checking.
                        insert.setParameter(QStringLiteral("PHONE"), QStringLiteral("+420777123456"));
                        insert.setParameter(QStringLiteral("MSG"), part);
                        insert.setParameter(QStringLiteral("CONFIRM"), 1);
                        insert.setParameter(QStringLiteral("FLASH"), 0);
                        insert.setParameter(QStringLiteral("IDENT"), 1);
                        insert.setParameter(QStringLiteral("SCRIPT"), QStringLiteral("GSM"));
                        insert.execute();
                    }
                    tx.commit();
                    // The count is taken after the commit, so it sees the committed rows.
                    ok = ok && stored() == kParts;
                },
                [&] {
                    clear();
                    const SmsQueue::Result result = queue.send(QStringLiteral("+420 777 123 456"), text);
                    ok = ok && result.ok && result.queued == kParts && stored() == kParts;
                }});
    // ms[0] is the raw time and ms[1] the queued time. A ratio above 1 means the queued path was
    // faster.
    const double ratio = ms[0] / ms[1];
    out << "text of " << kParts << " parts: raw insert " << QString::number(ms[0], 'f', 1) << " ms, queued "
        << QString::number(ms[1], 'f', 1) << " ms, ratio " << QString::number(ratio, 'f', 2) << " (required "
        << QString::number(kRequired, 'f', 2) << ")" << Qt::endl;
    // The ratio was printed first, so it is shown even when a count has already failed.
    ok = ok && ratio >= kRequired;
    out << (ok ? "OK" : "TOO SLOW OR WRONG") << Qt::endl;
    return ok ? 0 : 1;
}
