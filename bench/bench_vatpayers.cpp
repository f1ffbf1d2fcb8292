// Checking 1 000 tax numbers against the VAT-payer service on loopback (ten calls, answers parsed
// and stored in the daily cache), against raw HTTP round trips of the same ten requests in the
// same run. A loopback round trip takes well under a millisecond where the real service takes
// hundreds, so the ratio mostly weighs what the check adds: parsing, a thousand rows brought to
// today's date and one commit that waits for the disk.

#include "bench/BenchSupport.h"
#include "masterdata/VatPayerCheck.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VatPayerService.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

using namespace kvoro;

namespace {

constexpr int kNumbers = 1000;
constexpr int kRuns = 5;
constexpr double kAllowedRatio = 100.0;

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    test::TestProgramFolder folder;
    FbDatabase db;
    db.connect(test::embeddedParams(test::freshDatabase(folder.path())));
    test::VatPayerService service;
    const QString address = service.address();
    QStringList dics;
    QList<QStringList> batches;
    for (int i = 0; i < kNumbers; ++i) {
        dics << QStringLiteral("CZ%1").arg(26000000 + i);
        if (i % kVatPayerBatch == 0)
            batches << QStringList();
        batches.last() << QString::number(26000000 + i);
    }

    // The same request bodies posted and their answers read whole, nothing more.
    QNetworkAccessManager manager;
    qint64 rawBytes = 0;
    const auto raw = [&] {
        rawBytes = 0;
        for (const QStringList& batch : batches) {
            QNetworkRequest request{QUrl(address)};
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml; charset=utf-8"));
            QNetworkReply* reply = manager.post(request, vatPayerRequest(batch));
            QEventLoop loop;
            QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            if (!reply->isFinished())
                loop.exec();
            rawBytes += reply->readAll().size();
            delete reply;
        }
    };
    VatPayerCheck::Outcome outcome;
    int day = 0;
    const auto check = [&] {
        // A new day each run, so that every number is asked again.
        VatPayerCheck checker(db, [&](const QStringList& keys) { return fetchVatPayerStatus(address, keys); });
        outcome = checker.run(dics, QDate(2026, 1, 1).addDays(day++));
    };
    const std::vector<double> ms = bench::timeAlternating(kRuns, {raw, check});
    const double ratio = ms[1] / ms[0];
    auto& out = bench::out();
    out << "calls per check: " << outcome.calls << ", checked " << outcome.checked << " of " << outcome.numbers << "; raw bytes "
        << rawBytes << Qt::endl;
    out << "raw round trips: " << ms[0] << " ms, check with parsing and cache: " << ms[1] << " ms" << Qt::endl;
    out << "ratio check/raw: " << QString::number(ratio, 'f', 2) << " (allowed " << kAllowedRatio << ")" << Qt::endl;
    const int stored = db.selectValue(QStringLiteral("select count(*) from ALL_DPH_SPOLEHLIVOST")).toInt();
    const bool ok = outcome.calls == kNumbers / kVatPayerBatch && outcome.checked == kNumbers && stored == kNumbers && rawBytes > 0
                    && ratio <= kAllowedRatio;
    out << (ok ? "OK" : "TOO SLOW OR WRONG") << Qt::endl;
    return ok ? 0 : 1;
}
