/*
 * Copies the invoicing lines of a consignment or transport into an open invoice editor's header
 * and item datasets. insertLines, shared by VlozitZasilku and VlozitPrepravu, works from a Source
 * record of per-source SQL and messages. It reads the source's header, settles the currency
 * (asking when the invoice already has items in another currency) and the company, and for a
 * consignment the rate of its loading date. It then appends and posts one item per line.
 * SourceReads lets a batch read through one transaction with statements prepared once, via
 * reader(). Lines whose VAT percentage matches none of the invoice's rates collect in outsideRates
 * until warnOutsideRates shows and clears them.
 */
#include "invoicing/ForwardingLines.h"

#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/db/FbError.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/routines/DocumentItems.h"
#include "framework/routines/Lookups.h"
#include "invoicing/InvoiceTotals.h"
#include "invoicing/ItemDescription.h"
#include "masterdata/CurrencyRate.h"

#include <QDate>
#include <QLocale>

namespace kvoro {

SourceReads::SourceReads(FbDatabase& database) : m_database(database), m_transaction(std::make_unique<FbTransaction>(&database))
{
    // Started here and used by every rows call until the destructor commits it.
    m_transaction->start();
}

SourceReads::~SourceReads()
{
    // The statements are raw pointers owned by the hash and are freed before the transaction ends.
    qDeleteAll(m_statements);
    m_statements.clear();
    // A destructor must not let an exception out, so a failing commit is swallowed.
    try {
        if (m_transaction->isActive())
            m_transaction->commit();
    } catch (const std::exception&) {
        // Only reads went through it: nothing is lost.
    }
}

QList<QVariantList> SourceReads::rows(const QString& sql, const QVariantMap& params)
{
    // A reference into the hash: operator[] inserts a null entry for unseen SQL, and assigning the
    // prepared pointer to it fills the cache.
    FbStatement*& statement = m_statements[sql];
    if (!statement) {
        // Held by unique_ptr until prepare succeeds, so a failing prepare frees it and leaves the
        // entry null; the next call with that SQL prepares again.
        auto prepared = std::make_unique<FbStatement>(&m_database, m_transaction.get());
        prepared->prepare(sql);
        statement = prepared.release();
    }
    // Parameters are set by name on each call; a parameter missing from params keeps the value it
    // got from the previous call with the same SQL.
    for (auto it = params.begin(); it != params.end(); ++it)
        statement->setParameter(it.key(), it.value());
    QList<QVariantList> rows;
    // Every row is copied out as a list of values in select order, so nothing depends on the
    // cursor, which is released on return.
    std::unique_ptr<FbResultSet> cursor = statement->openCursor();
    const int columns = int(cursor->columns().size());
    while (cursor->fetchNext()) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row.append(cursor->value(i));
        rows.append(std::move(row));
    }
    return rows;
}

RowReader SourceReads::reader()
{
    // The lambda captures this, so a reader must not be used after its SourceReads is destroyed.
    return [this](const QString& sql, const QVariantMap& params) { return rows(sql, params); };
}

namespace {

const QString kMena = QStringLiteral("ID_MENY");
const QString kKurz = QStringLiteral("KURZ_ZADAVANY");
const QString kKurzSkutecny = QStringLiteral("KURZ_SKUTECNY");
const QString kPopis = QStringLiteral("POPIS");

// What the two sources differ in.
struct Source
{
    bool consignment;
    QString headerSelect;
    QString headerFailure;
    QString linesSelect;
    QString linesFailure;
    QString linkField;
    QString currencyQuestion; // "Zásilka … byla objednána v "
};

const Source& consignmentSource()
{
    // A function-local static, built once on first use and shared by every later insertion.
    static const Source source{true,
                               QStringLiteral("Select CISLO_ZASILKY, OBJEDNAVATEL_NAZEV_FIRMY, MENA_ID, CASTKA_VALUTY, ID_STREDISKA, "
                                              "NAKLADKA_DATUM_OD from SPE_ZASILKY where ID = :ID"),
                               QStringLiteral("Nelze načíst informace o zásilce."),
                               QStringLiteral("Select ID, POPIS, CENA_ZAKLAD, MNOZSTVI, DPH_PROCENTA, FLAG from SPE_ZASILKY_FAKT_POL "
                                              "where ID_ZASILKY = :ID order by ID"),
                               QStringLiteral("Nelze načíst fakturační položky zásilky."),
                               QStringLiteral("ID_ZASILKY"),
                               QStringLiteral(" byla objednána v ")};
    return source;
}

const Source& transportSource()
{
    static const Source source{false,
                               QStringLiteral("Select CISLO_PREPRAVY, DOPRAVCE_NAZEV_FIRMY, MENA_ID, CASTKA_VALUTY from SPE_PREPRAVY "
                                              "where ID = :ID"),
                               QStringLiteral("Nelze načíst informace o přepravě."),
                               QStringLiteral("Select ID, POPIS, CENA_ZAKLAD, MNOZSTVI, DPH_PROCENTA, FLAG from SPE_PREPRAVY_FAKT_POL "
                                              "where ID_PREPRAVY = :ID order by ID"),
                               QStringLiteral("Nelze načíst fakturační položky přepravy."),
                               QStringLiteral("ID_PREPRAVY"),
                               QStringLiteral(" byla vytvořena v ")};
    return source;
}

// Items other than the rounding item, which the totals make and remove themselves.
bool hasItems(const TMyIBDataSet& items)
{
    // With no POPIS field every row counts as an item; an empty dataset gives false.
    const int popis = items.fieldIndex(kPopis);
    for (int row = 0; row < items.recordCount(); ++row) {
        if (popis < 0 || items.valueAt(row, popis).toString() != roundingItemText())
            return true;
    }
    return false;
}

QString currencyCode(FbDatabase& database, const QVariant& currency)
{
    // The currency's abbreviation as text, trimmed.
    return database.selectValue(QStringLiteral("Select ZKRATKA_MENY from ALL_MENY where ID = :ID"), {{QStringLiteral("ID"), currency}})
        .toString()
        .trimmed();
}

void setHeader(TMyIBDataSet& header, const QString& field, const QVariant& value)
{
    // The header is put into edit mode only if it is not already in it, so several fields land in
    // one edit.
    if (!header.isEditing())
        header.edit();
    header.setValue(field, value);
}

QString rateText(const Decimal& rate)
{
    // The rate with three decimals in the locale's number format, going through double.
    return QLocale().toString(rate.toDouble(), 'f', 3);
}

// The rate of the loading date, asked for first when the invoice has items already.
void takeRateOfLoading(InvoiceLines& invoice, const QString& number, const QDate& loading, bool itemsBefore)
{
    // Returns without change when there is no valid loading date, no currency on the header, or no
    // rate found for that date; an empty invoice takes the rate without being asked.
    TMyIBDataSet& header = *invoice.header;
    FbDatabase& database = *header.database();
    const QVariant currency = header.value(kMena);
    if (!loading.isValid() || currency.isNull())
        return;
    Decimal entered;
    Decimal unit;
    int amount = 1;
    if (!KurzyOfDatumMena(database, CurrencyRate::homeCurrencyOf(&database), currency, entered, unit, amount, loading))
        return;
    // Null when the header has no rate yet; the question then shows an empty current rate.
    const std::optional<Decimal> current = toDecimal(header.value(kKurz));
    if (current && *current == entered)
        return;
    if (itemsBefore) {
        const QString question = QStringLiteral("Pro zásilku ") + number + QStringLiteral(" je dle datumu nakládky platný \n")
                                 + QStringLiteral("kurz měny ") + rateText(entered) + QStringLiteral("\n")
                                 + QStringLiteral("Na faktuře je aktuálně kurz ") + (current ? rateText(*current) : QString())
                                 + QStringLiteral("\n\nNastavit kurz ") + rateText(entered) + QStringLiteral(" podle zásilky?");
        if (DialogService::instance().question(question) != BtnYes)
            return;
    }
    // The entered rate goes to KURZ_ZADAVANY and the unit, as double, to KURZ_SKUTECNY.
    setHeader(header, kKurz, QVariant::fromValue(entered));
    setHeader(header, kKurzSkutecny, unit.toDouble());
}

bool insertLines(InvoiceLines& invoice, const QVariant& id, const Source& source)
{
    // Both datasets must exist and be open and the header must have a database; otherwise nothing
    // is touched.
    if (!invoice.header || !invoice.items || !invoice.header->isOpen() || !invoice.items->isOpen() || !invoice.header->database())
        return false;
    TMyIBDataSet& header = *invoice.header;
    TMyIBDataSet& items = *invoice.items;
    FbDatabase& database = *header.database();
    // Without a reader from the caller, each read runs in its own transaction.
    const RowReader read = invoice.read ? invoice.read : ownTransactionReader(database);

    QVariantList record;
    try {
        // value(0) gives an empty list when the select finds no row, which the check below turns
        // into the failure message.
        record = read(source.headerSelect, {{QStringLiteral("ID"), id}}).value(0);
    } catch (const std::exception& e) {
        Chyba(source.headerFailure, errorText(e));
        return false;
    }
    // Deleted by someone else since it was listed.
    if (record.isEmpty()) {
        Chyba(source.headerFailure);
        return false;
    }
    const QString number = record[0].toString();
    const QVariant currency = record[2];
    // Taken before anything is appended, so it reflects the invoice as it was before this
    // insertion.
    const bool itemsBefore = hasItems(items);

    // Another currency on an invoice with items is the user's decision; an empty invoice follows.
    const QVariant invoiceCurrency = header.value(kMena);
    // Asked only when both currencies are set, the invoice had items and the ids differ; "ours"
    // names the source's currency and "theirs" the invoice's.
    if (!invoiceCurrency.isNull() && !currency.isNull() && itemsBefore && invoiceCurrency.toLongLong() != currency.toLongLong()) {
        QString ours;
        QString theirs;
        try {
            ours = currencyCode(database, currency);
            theirs = currencyCode(database, invoiceCurrency);
        } catch (const std::exception&) {
            // The question names what it could read.
        }
        const QString question = (source.consignment ? QStringLiteral("Zásilka ") : QStringLiteral("Přeprava ")) + number
                                 + source.currencyQuestion + ours + QStringLiteral(", zatímco měna faktury je ") + theirs
                                 + QStringLiteral(".\nPřejete si ji přesto zařadit do faktury a změnit měnu faktury na ") + ours
                                 + QStringLiteral(" ?");
        if (DialogService::instance().question(question) != BtnYes)
            return false;
    }

    try {
        // The currency first: a new invoice takes the rate of its issue date as it follows.
        if (!currency.isNull() && header.value(kMena).toLongLong() != currency.toLongLong())
            setHeader(header, kMena, currency);
        setHeader(header, QStringLiteral("NAZEV_FIRMY"), record[1]);
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Záznam nelze upravit."), errorText(e));
        return false;
    }
    if (source.consignment)
        takeRateOfLoading(invoice, number, record[5].toDate(), itemsBefore);

    // Only a consignment's header carries a cost centre; a transport's items get a null one.
    const QVariant costCentre = source.consignment ? record[4] : QVariant();
    // True from append until post, so a failure cancels only the half-made item; items posted
    // earlier and header changes stay.
    bool adding = false;
    try {
        const QList<QVariantList> lines = read(source.linesSelect, {{QStringLiteral("ID"), id}});
        for (const QVariantList& line : lines) {
            QString text = line[1].toString();
            // The price line without a text is described by the format; a hand line keeps its own.
            if (line[5].toString() == QLatin1String("C") && text.trimmed().isEmpty() && invoice.formats)
                text = source.consignment ? describeConsignment(database, *invoice.formats, id, read)
                                          : describeTransport(database, *invoice.formats, id, read);
            adding = true;
            if (invoice.appendItem)
                invoice.appendItem();
            else
                items.append();
            items.setValue(source.linkField, id);
            // The text is cut to 256 characters.
            items.setValue(kPopis, text.left(256));
            // Quantity and percentage are in place before the base is set and applied.
            items.setValue(kItemQuantity, line[3]);
            items.setValue(kItemPercent, line[4]);
            items.setValue(kItemBase, line[2]);
            // The line carries its VAT whatever the editor does while many lines come.
            applyItemPrice(items, kItemBase);
            if (invoice.itemCostCentre && items.hasField(QStringLiteral("ID_STREDISKA")))
                items.setValue(QStringLiteral("ID_STREDISKA"), costCentre);
            items.post();
            adding = false;
            const std::optional<Decimal> percent = toDecimal(line[4]);
            // The check runs only when the header has SAZBA_DPH_2; an empty rate counts as zero,
            // and a line whose percentage equals none of the three is recorded with its text and
            // percentage.
            if (header.hasField(QStringLiteral("SAZBA_DPH_2"))) {
                const InvoiceRates rates{toDecimal(header.value(QStringLiteral("SAZBA_DPH_0"))).value_or(Decimal()),
                                         toDecimal(header.value(QStringLiteral("SAZBA_DPH_1"))).value_or(Decimal()),
                                         toDecimal(header.value(QStringLiteral("SAZBA_DPH_2"))).value_or(Decimal())};
                if (rateIndex(percent.value_or(Decimal()), rates) < 0)
                    invoice.outsideRates << QStringLiteral("%1 (%2 %)").arg(text, percent ? percentText(*percent) : QString());
            }
        }
    } catch (const std::exception& e) {
        if (adding && items.isEditing())
            items.cancel();
        Chyba(source.linesFailure, errorText(e));
        return false;
    }
    return true;
}

} // namespace

bool VlozitZasilku(InvoiceLines& invoice, const QVariant& consignmentId)
{
    return insertLines(invoice, consignmentId, consignmentSource());
}

bool VlozitPrepravu(InvoiceLines& invoice, const QVariant& transportId)
{
    return insertLines(invoice, transportId, transportSource());
}

// Nothing is shown when no line was recorded; the list is cleared after the warning so a later
// call does not repeat it.
void warnOutsideRates(InvoiceLines& invoice)
{
    if (invoice.outsideRates.isEmpty())
        return;
    DialogService::instance().warning(QStringLiteral("Sazba DPH těchto položek neodpovídá sazbám DPH faktury, opravte ji před uložením:\n")
                                      + invoice.outsideRates.join(QLatin1Char('\n')));
    invoice.outsideRates.clear();
}

} // namespace kvoro
