// Fills a database restored from the shipped backup with the sample data of a transport firm and,
// with --register, registers it in a kvoro.ini as the default database under a description:
//   kvoro-demo-data <database> [--companies N] [--seed S] [--register <kvoro.ini> <description>]

#include "bench/SampleData.h"
#include "framework/db/FbClient.h"
#include "framework/settings/IniFile.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace kvoro;

// Exits with 2 on bad arguments, with 1 on a database error or a failed ini write, and with 0
// otherwise. The ini is only written after the data was filled.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QTextStream out(stdout);
    // mid(1) drops the program name.
    const QStringList args = QCoreApplication::arguments().mid(1);
    QString database;
    QString iniPath;
    QString description;
    // Only the number of companies is taken from the command line; the other sizes keep their
    // defaults. Without --seed the seed is 1.
    sample::SampleSize size;
    quint64 seed = 1;
    // Options that take values advance i past them. The first argument not starting with "--" is
    // the database. A second positional argument, an unknown option, or an option without enough
    // values that follow it is an error. For example, a trailing "--companies" fails the size
    // check, then fails the database branch because it starts with "--".
    for (qsizetype i = 0; i < args.size(); ++i) {
        bool ok = true;
        if (args[i] == QLatin1String("--companies") && i + 1 < args.size())
            size.companies = args[++i].toInt(&ok);
        else if (args[i] == QLatin1String("--seed") && i + 1 < args.size())
            seed = args[++i].toULongLong(&ok);
        else if (args[i] == QLatin1String("--register") && i + 2 < args.size()) {
            iniPath = args[++i];
            description = args[++i];
        } else if (database.isEmpty() && !args[i].startsWith(QLatin1String("--")))
            database = args[i];
        else
            ok = false;
        // A non-numeric or negative company count also fails. Clearing the database makes the
        // check below print the usage too and exit with 2.
        if (!ok || size.companies < 0) {
            err << "kvoro-demo-data: unexpected argument " << args[i] << Qt::endl;
            database.clear();
            break;
        }
    }
    if (database.isEmpty()) {
        err << "usage: kvoro-demo-data <database> [--companies N] [--seed S] [--register <kvoro.ini> <description>]" << Qt::endl;
        return 2;
    }
    // Connecting, filling and disconnecting are all inside the try. An FbError stops before the
    // ini is touched.
    try {
        FbDatabase db;
        FbConnectParams params;
        params.database = database;
        // Connects as SYSDBA; no password is set in these parameters.
        params.user = QStringLiteral("SYSDBA");
        db.connect(params);
        const sample::SampleSummary summary = sample::fillSampleData(db, size, seed);
        db.disconnect();
        out << "kvoro-demo-data: " << summary.companies << " companies, " << summary.costCentres << " cost centres, " << summary.users
            << " users, " << summary.banks << " banks, " << summary.cities << " cities, " << summary.feeCodes << " fee codes, "
            << summary.currencies << " currencies, " << summary.rateLists << " rate lists, " << summary.vatRates << " VAT rates, "
            << summary.paymentCards << " payment cards with " << summary.fuelPrices << " fuel prices, " << summary.activities
            << " activities, " << summary.loadKinds << " kinds of load, " << summary.bodyKinds << " body kinds, " << summary.deliveryTerms
            << " delivery terms, " << summary.roles << " rights groups, " << summary.rightsItems << " rights items, " << summary.states
            << " states, " << summary.representatives << " representatives, " << summary.drivers << " drivers with "
            << summary.driverRecords << " checks and trainings, " << summary.fuels << " fuels, " << summary.vehicleGroups
            << " vehicle groups, " << summary.vehicles << " vehicles, " << summary.tyreChanges << " tyre changes, "
            << summary.fillingChanges << " filling changes";
        out << ", " << summary.tripSheets << " trip sheets, " << summary.advances << " travel advances";
        out << ", " << summary.logbookJourneys << " logbook journeys";
        out << ", " << summary.perdiemDecrees << " per-diem decrees with " << summary.foreignRates << " foreign rates, "
            << summary.routeTemplates << " route templates";
        out << ", " << summary.perDiems << " per-diem records (" << summary.perDiemsComputed << " computed)";
        out << ", " << summary.vehicleCosts << " vehicle costs, " << summary.periodicCosts << " recurring costs";
        out << ", " << summary.wageRows << " wage rows";
        out << ", " << summary.series << " number series";
        out << ", " << summary.consignmentStates << " consignment states, " << summary.consignmentGroups << " consignment groups";
        out << ", " << summary.priceLists << " price lists, " << summary.priceOffers << " price offers";
        out << ", " << summary.invoiceItemTypes << " invoice item types, " << summary.issuedInvoices << " issued invoices, "
            << summary.consignments << " consignments";
        out << ", " << summary.plates << " plates, " << summary.transports << " transports, " << summary.transportLinks
            << " consignments on transports";
        out << ", " << summary.receivedInvoices << " received invoices";
        // Tables the fill found missing from this schema are listed rather than treated as errors.
        if (!summary.skipped.isEmpty())
            out << " (not in this schema: " << summary.skipped.join(QStringLiteral(", ")) << ")";
        out << Qt::endl;
    } catch (const FbError& e) {
        err << "kvoro-demo-data: " << e.text() << Qt::endl;
        return 1;
    }
    if (!iniPath.isEmpty()) {
        // The same keys the database list writes: the registration and the default.
        IniFile ini(iniPath);
        // Success is judged by finish(); on false the ini's error text is printed with the path.
        IniFileUpdate update(ini);
        // The description is written under ServerCesta together with the database path, and again
        // under DefaultDatabase's Caption, which makes that entry the default.
        ini.writeString(QStringLiteral("ServerCesta"), description, database);
        ini.writeString(QStringLiteral("DefaultDatabase"), QStringLiteral("Caption"), description);
        if (!update.finish()) {
            err << "kvoro-demo-data: " << iniPath << ": " << ini.errorString() << Qt::endl;
            return 1;
        }
    }
    return 0;
}
