// The upgrade's transfer of a 100 000-row relation into a new database, in rows per second,
// against a backup and restore of the same old database by the engine's own backup service in
// the same run. The new database runs without synchronous writes during the transfer, as the
// upgrade wizard runs it (and as a restore fills its database).

#include "app/database/DatabaseTools.h"
#include "app/database/SchemaTransfer.h"
#include "bench/BenchSupport.h"
#include "framework/db/FbServices.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>

using namespace kvoro;

namespace {

constexpr int kRows = 100000;
constexpr int kRuns = 3;
// The transfer hands each row from the old database's cursor to the new database's insert as it
// arrived, with the server converting the values; the backup service streams records inside the
// engine and builds the indexes once at the end. The transfer may be slower, but not by more.
constexpr double kAllowedSlowdown = 2.0;

void fillCompanies(FbDatabase& db)
{
    db.executeImmediate(
        QStringLiteral("execute block as declare i integer = 2; begin while (i <= %1) do begin "
                       "insert into ALL_FIRMY (ID, CISLO_FIRMY, ZKRATKA, NAZEV_FIRMY, ADRESA_ULICE, ADRESA_MESTO, ADRESA_PSC, TELEFON_1, "
                       "MAIL_1, ICO, DIC, "
                       "PLATCE_DPH, SPLATNOST_FAKTUR, POZNAMKA) values (:i, :i, 'F' || :i, 'Autodoprava Novák a syn s.r.o. ' || :i, "
                       "'Průmyslová ' || mod(:i, 300), "
                       "'Havlíčkův Brod', '580 01', '+420 569 ' || lpad(mod(:i, 1000000), 6, '0'), 'dispecink' || :i || '@doprava.cz', "
                       "lpad(:i, 8, '0'), 'CZ' || lpad(:i, 8, '0'), 'T', 14, iif(mod(:i, 10) = 0, 'Stálý zákazník, platí včas', null)); "
                       "i = i + 1; end end")
            .arg(kRows + 1));
    db.executeImmediate(QStringLiteral("update ALL_VERSION_INFO set DATABASE_VERSION = 288"));
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    test::TestProgramFolder folder;
    test::TestDialogs dialogs;
    const QString oldPath = test::freshDatabase(folder.path(), QStringLiteral("Stara.fdb"));
    FbDatabase oldDb;
    oldDb.connect(test::embeddedParams(oldPath));
    fillCompanies(oldDb);
    const qint64 companies = oldDb.selectValue(QStringLiteral("select count(*) from ALL_FIRMY")).toLongLong();

    FbServiceParams serviceParams;
    serviceParams.user = QStringLiteral("SYSDBA");
    FbServices services(serviceParams);
    const QString backupFile = folder.filePath(QStringLiteral("stara.fbk"));
    const QString restoredPath = folder.filePath(QStringLiteral("Obnovena.fdb"));

    std::vector<double> transferMs;
    std::vector<double> serviceMs;
    qint64 copiedCompanies = 0;
    bool ok = true;
    for (int run = 0; run < kRuns; ++run) {
        {
            const QString newPath = test::freshDatabase(folder.path(), QStringLiteral("Nova.fdb"));
            if (!setForcedWrites(newPath, QStringLiteral("SYSDBA"), QString(), false))
                ok = false;
            FbDatabase newDb;
            newDb.connect(test::embeddedParams(newPath));
            SchemaTransfer transfer(oldDb, newDb, 288);
            QElapsedTimer timer;
            timer.start();
            transfer.run();
            transferMs.push_back(double(timer.nsecsElapsed()) / 1e6);
            copiedCompanies = newDb.selectValue(QStringLiteral("select count(*) from ALL_FIRMY")).toLongLong();
            ok = ok && transfer.warnings().isEmpty();
        }
        {
            QElapsedTimer timer;
            timer.start();
            services.backup(oldPath, backupFile);
            services.restore(backupFile, restoredPath, true);
            serviceMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }

    const double transferRate = companies / (median(transferMs) / 1000.0);
    const double serviceRate = companies / (median(serviceMs) / 1000.0);
    const double ratio = transferRate / serviceRate;
    auto& out = bench::out();
    out << "rows: " << companies << ", copied " << copiedCompanies << Qt::endl;
    out << "transfer: " << median(transferMs) << " ms, " << qRound64(transferRate) << " rows/s" << Qt::endl;
    out << "backup+restore service: " << median(serviceMs) << " ms, " << qRound64(serviceRate) << " rows/s" << Qt::endl;
    out << "ratio transfer/backup+restore (rows per second): " << QString::number(ratio, 'f', 3) << " (allowed at least "
        << QString::number(1.0 / kAllowedSlowdown, 'f', 3) << ")" << Qt::endl;
    ok = ok && copiedCompanies == companies && ratio >= 1.0 / kAllowedSlowdown;
    out << (ok ? "OK" : "TOO SLOW OR WRONG") << Qt::endl;
    return ok ? 0 : 1;
}
