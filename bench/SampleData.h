#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace kvoro {
class FbDatabase;
class FbTransaction;
} // namespace kvoro

// Realistic sample data for a Czech transport firm: its own company and cost centres, banks,
// business partners, cities, fee codes and user profiles. Deterministic for a seed, sized by a
// parameter, so the demo start and the benchmarks fill databases alike. Each relation has its own
// filler; a filler whose relation the schema does not have yet is skipped, and modules add theirs
// (vehicles, drivers, consignments …) as their relations land.
namespace kvoro::sample {

// A small deterministic generator (SplitMix64): the same seed gives the same data on every
// machine and library, which std::uniform_*_distribution does not promise.
class Random
{
public:
    explicit Random(quint64 seed) : m_state(seed) {}
    quint64 next();
    // 0 … n-1
    int below(int n);
    // lo … hi inclusive
    int range(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T>
    const T& pick(const QList<T>& list)
    {
        return list[below(int(list.size()))];
    }

private:
    quint64 m_state;
};

// Company identification number: seven digits and the check digit of the weights 8 … 2 mod 11.
QString icoFromNumber(int sevenDigits);
bool isValidIco(const QString& ico);
// A Czech bank account number part (2 … 10 digits) passes the weights 6,3,7,9,10,5,8,4,2,1 mod 11.
bool isValidAccountNumber(const QString& digits);
// CZkk + bank code + prefix (6) + number (10), with the ISO 7064 check digits.
QString czechIban(const QString& bankCode, const QString& prefix, const QString& number);

struct City
{
    QString name;
    QString psc; // "586 01"
    QString phoneArea; // first three digits of a fixed line there
};
const QList<City>& cities();

struct Bank
{
    QString code;
    QString name;
    QString shortName;
};
const QList<Bank>& banks();

// One row of ALL_FIRMY, made without a database.
struct Company
{
    QString shortName;
    QString name;
    QString street;
    QString city;
    QString psc;
    QString phone;
    QString phone2;
    QString fax;
    QString mail;
    QString www;
    QString ico;
    QString dic;
    bool vatPayer = true;
    int bankIndex = -1; // into banks(), -1 without an account
    QString account; // "19-2000145399"
    QString iban;
    int dueDays = 14;
    bool customer = false;
    bool carrier = false;
    bool sender = false;
    bool recipient = false;
    bool supplier = false;
    bool loadingPlace = false;
    bool unloadingPlace = false;
    bool inactive = false;
    QString note;
};
// The business partner with this running number (1 … n): the same seed and number always give
// the same company, whatever was made before it. Identification numbers differ between numbers.
Company makeCompany(quint64 seed, int number);

struct SampleSize
{
    int companies = 250; // business partners besides the own company
    int costCentres = 6; // of the own company besides the main one
    int users = 8; // user profiles
    int drivers = 30; // drivers of the own firm
    int rateYear = 0; // the year of the sample rates; 0 for the year that ends today
    int consignments = 300; // forwarding orders of the last year
    int transports = 150; // transports of the last year
};

struct SampleSummary
{
    int transportLinks = 0; // consignments on transports
    int banks = 0;
    int companies = 0;
    int costCentres = 0;
    int users = 0;
    int cities = 0;
    int feeCodes = 0;
    int vatRates = 0;
    int paymentCards = 0;
    int fuelPrices = 0;
    int activities = 0;
    int loadKinds = 0;
    int bodyKinds = 0;
    int deliveryTerms = 0;
    int currencies = 0;
    int rateLists = 0;
    int series = 0;
    int roles = 0;
    int rightsItems = 0;
    int states = 0;
    int companyTypes = 0;
    int representatives = 0;
    int vehicleKinds = 0;
    int drivers = 0;
    int driverRecords = 0; // medical checks and trainings
    int fuels = 0;
    int vehicleGroups = 0;
    int vehicles = 0;
    int consignmentStates = 0;
    int consignmentGroups = 0;
    int priceLists = 0;
    int priceOffers = 0;
    int tyreChanges = 0;
    int fillingChanges = 0;
    int invoiceItemTypes = 0;
    int issuedInvoices = 0;
    int receivedInvoices = 0;
    int tripSheets = 0;
    int advances = 0; // travel advances, most taken by a sheet
    int perdiemDecrees = 0; // domestic and foreign rate decrees
    int foreignRates = 0; // daily rates of states under the foreign decrees
    int routeTemplates = 0;
    int logbookJourneys = 0;
    int perDiems = 0; // per-diem records made from trip sheets
    int perDiemsComputed = 0; // of them, computed (the decrees of their days exist)
    int vehicleCosts = 0; // costs typed into the cost list
    int periodicCosts = 0; // recurring cost definitions
    int wageRows = 0; // wages by share of invoicing of the last full month
    int consignments = 0;
    int plates = 0;
    int transports = 0;
    QStringList skipped; // relations this schema does not have (yet)
};

// The fillers; each writes in `transaction` and returns the rows it added.
int fillBanks(FbDatabase& database, FbTransaction& transaction);
// The own company (ID 1) becomes a real-looking transport firm.
int fillOwnCompany(FbDatabase& database, FbTransaction& transaction, quint64 seed);
int fillCompanies(FbDatabase& database, FbTransaction& transaction, quint64 seed, int count);
int fillCostCentres(FbDatabase& database, FbTransaction& transaction, int count);
int fillUsers(FbDatabase& database, FbTransaction& transaction, int count);
int fillCities(FbDatabase& database, FbTransaction& transaction);
int fillFeeCodes(FbDatabase& database, FbTransaction& transaction);
// The Czech VAT rates by the date they took effect.
int fillVatRates(FbDatabase& database, FbTransaction& transaction);
// Fuel cards and, for each, a price per litre at the start of some months; the prices count
// into `fuelPrices`.
int fillPaymentCards(FbDatabase& database, FbTransaction& transaction, quint64 seed, int* fuelPrices = nullptr);
int fillActivities(FbDatabase& database, FbTransaction& transaction);
int fillLoadKinds(FbDatabase& database, FbTransaction& transaction);
int fillLoadingWays(FbDatabase& database, FbTransaction& transaction);
int fillBodyKinds(FbDatabase& database, FbTransaction& transaction);
// The Incoterms 2020 clauses.
int fillDeliveryTerms(FbDatabase& database, FbTransaction& transaction);

// The home currency and the 31 foreign currencies the national bank quotes daily.
struct Currency
{
    QString code;
    QString name;
    int amount; // units the rate is quoted for
    double rate; // a typical rate in crowns per `amount` units
};
const QList<Currency>& foreignCurrencies();
int fillCurrencies(FbDatabase& database, FbTransaction& transaction);
// The bank's yearly rate file: one header and a line for every working day of the year, each
// rate wandering a little from day to day. Deterministic for the seed.
QByteArray rateFile(quint64 seed, int year);
// The same for the working days from `first` to `last`.
QByteArray rateFile(quint64 seed, const QDate& first, const QDate& last);
// Writes the rate lists of that file with plain inserts, a list per day and a rate per
// currency the database has; returns the number of lists.
int fillRates(FbDatabase& database, FbTransaction& transaction, quint64 seed, int year);
int fillRates(FbDatabase& database, FbTransaction& transaction, quint64 seed, const QDate& first, const QDate& last);
// States of the partners' addresses, each with its currency (found by code; the euro for the
// euro area), the Czech Republic as the home state. Needs the currencies.
int fillStates(FbDatabase& database, FbTransaction& transaction);
// Every company's trade and invoicing state becomes the home state; the invoicing address
// copies the trade address, as the company editor proposes it.
int fillCompanyAddresses(FbDatabase& database, FbTransaction& transaction);
// Company types, and the types of the companies by their roles.
int fillCompanyTypes(FbDatabase& database, FbTransaction& transaction);
// One or two contact persons for each of the first `companies` partners.
int fillRepresentatives(FbDatabase& database, FbTransaction& transaction, quint64 seed, int companies);
// Vehicle kinds, and the fleet of the own firm and of the carriers among the first partners.
int fillVehicleKinds(FbDatabase& database, FbTransaction& transaction, quint64 seed, int companies);
// Drivers of the own firm with their medical checks and trainings since they joined, the kinds
// of checks and trainings and the wage tariffs. A few have left, one leaves soon. The checks and
// trainings count into `records`.
int fillDrivers(FbDatabase& database, FbTransaction& transaction, quint64 seed, int count, int* records = nullptr);
// The own firm's fleet: tractors with their regular semi-trailer and driver, vans, trailers and
// one vehicle whose kind was never filled in. Needs the kinds, fuels, groups and drivers.
int fillVehicles(FbDatabase& database, FbTransaction& transaction, quint64 seed);
// The states a consignment goes through (with the events that move it on and the look of settled
// and cancelled rows) and a few groups of consolidated consignments of `year`.
int fillConsignmentStates(FbDatabase& database, FbTransaction& transaction);
int fillConsignmentGroups(FbDatabase& database, FbTransaction& transaction, int year);
// Consignment price lists (general ones and the own lists of the first customers) and price
// offers to those customers on a few routes; returns the price lists, the offers count into
// `offers`. Needs the partners, cities and currencies.
int fillPriceLists(FbDatabase& database, FbTransaction& transaction, int* offers = nullptr);
// Tyre changes with their positions and changes of operating fillings over the last two years
// for the vehicles with an axle layout, and the code lists they use; returns the tyre changes,
// the filling changes count into `fillingChanges`.
int fillTyresAndFillings(FbDatabase& database, FbTransaction& transaction, quint64 seed, int* fillingChanges = nullptr);
// The fuels of motor vehicles and the vehicle groups of the wage bases; returns the fuels, the
// groups count into `groups`.
int fillFuelsAndGroups(FbDatabase& database, FbTransaction& transaction, int* groups = nullptr);
// Some three months of trip sheets of the own motor vehicles with their regular drivers: legs
// between cities (a third abroad), fuel by card at home and in cash abroad, parking paid in cash,
// advances taken by some sheets, the drivers' balances carried from sheet to sheet and items to
// invoice; returns the sheets, the advances count into `advances`.
int fillTripSheets(FbDatabase& database, FbTransaction& transaction, quint64 seed, int* advances = nullptr);
// The domestic and foreign per-diem rate decrees of `year` and the year before, the older one
// closed at its year's end, and the daily rates of the foreign states under both foreign decrees;
// returns the decrees, the rates count into `rates`. Needs the states and currencies.
int fillPerdiemRates(FbDatabase& database, FbTransaction& transaction, int year, int* rates = nullptr);
// Route templates of the regular journeys, out and back through the same states.
int fillRouteTemplates(FbDatabase& database, FbTransaction& transaction);
// A company car kept through the logbook, with its journeys of the last weeks.
int fillLogbook(FbDatabase& database, FbTransaction& transaction, quint64 seed);
// Per-diem records of the first crew member for about a third of the trip sheets, with the stays
// of their legs, computed where the decrees allow; returns the records, the computed ones count
// into `computed`.
int fillPerDiems(FbDatabase& database, FbTransaction& transaction, quint64 seed, int* computed = nullptr);
// Direct costs of the motor vehicles over the last year and their recurring costs (counted into
// `periodic`); returns the direct costs.
int fillVehicleCosts(FbDatabase& database, FbTransaction& transaction, quint64 seed, int* periodic = nullptr);
// The wage settings, activities on the legs, surcharge hours, and the wages by share of invoicing
// of the last full month (one closed, one with a bonus): the wage rows.
int fillWages(FbDatabase& database, FbTransaction& transaction);
// The logged-in demo administrator works for the own firm in its international transport.
void fillCurrentFirm(FbDatabase& database, FbTransaction& transaction);
// Number series of issued and received invoices, consignments and transports for the year, with
// one retired series of each forwarding kind; their counters are created when first read.
int fillSeries(FbDatabase& database, FbTransaction& transaction, int year);
// Rights groups of a transport firm (dispatchers, accountants) with the items of the code lists
// and the address book, and the demo users in them. Roles are metadata, so this one commits on
// its own; returns the number of rights items.
int fillRights(FbDatabase& database, int* roles = nullptr);

// The accounting item types of issued invoices and their supplementary texts; returns the types.
int fillItemTypesAndTexts(FbDatabase& database, FbTransaction& transaction);
// A year of issued invoices up to `today` in the series "FV<year>", with items, totals, payments,
// and the older ones locked. Needs the partners, currencies, rates, VAT rates and series.
int fillInvoices(FbDatabase& database, FbTransaction& transaction, quint64 seed, const QDate& today);
// The series' counters stand at their last invoices (generators are metadata: committed apart).
void setInvoiceCounters(FbDatabase& database);
// The carriers' invoices for the latest transports, in the first received series, with payments.
// Needs the transports, currencies and VAT rates.
int fillReceivedInvoices(FbDatabase& database, FbTransaction& transaction, quint64 seed, const QDate& today);
// The counters of an invoice relation's series ("GEN_FAKT_PRIJATE_CISLO" + series) stand at their last numbers.
void setSeriesCounters(FbDatabase& database, const QString& relation, const QString& generatorPrefix);
// `count` consignments of the year up to `today` in the active consignment series, with their
// parties, goods lines, price item and states; the older ones settled, invoiced, paid or locked.
// Needs the partners, currencies, rates, series, states and delivery terms.
int fillConsignments(FbDatabase& database, FbTransaction& transaction, quint64 seed, const QDate& today, int count);
// The consignment series' counters stand at their last consignments.
void setConsignmentCounters(FbDatabase& database);
// Plates of the own fleet (tractors naming their semi-trailers) and of hired carriers. Needs the
// vehicles, vehicle kinds, body types and partners.
int fillPlates(FbDatabase& database, FbTransaction& transaction, quint64 seed);
// `count` transports of the year up to `today` in the active transport series on those plates,
// priced by kilometre with the price item; the older ones settled, printed or locked.
int fillTransports(FbDatabase& database, FbTransaction& transaction, quint64 seed, const QDate& today, int count);
// The transport series' counters stand at their last transports.
void setTransportCounters(FbDatabase& database);
// The consignments the transports carry, a few each and some on two transports, with revenues and
// costs spread over them. Needs the consignments and transports.
int fillTransportLinks(FbDatabase& database, FbTransaction& transaction, quint64 seed);

// Recomputes the selectivity of every user index from the rows now stored: the engine keeps what
// it measured when the index was built (on empty relations here) and plans by it. Returns the
// indexes measured.
int recomputeIndexStatistics(FbDatabase& database);

// Everything, into a database restored from the shipped backup, committed at the end. Throws
// FbError when the server refuses a row. Large fills are bound by the engine's forced writes: a
// benchmark that wants 100 000 companies quickly fills a database with forced writes off.
SampleSummary fillSampleData(FbDatabase& database, const SampleSize& size = {}, quint64 seed = 1);

} // namespace kvoro::sample
