/*
 * Shared editing logic of the invoice editors. It keeps the last currency and series of each
 * invoice kind in the host's local settings. It fills the three VAT rate fields from the database
 * for a date and offers those rates as the choices of the items' percentage column. Before a save
 * it checks the currency rate and the items' VAT rates. It turns consignments and transports into
 * items through SourceInsertion. Subclasses say where the items live, how a new item is filled and
 * how the totals are recomputed; insertSources calls PrepocitatSoucty once per batch. watchSources
 * must run before SetValue, pickSources or dropRows, because they dereference m_sources.
 */
#include "invoicing/InvoiceEditor.h"
#include "framework/core/DialogService.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/grid/GridModel.h"
#include "framework/routines/DocumentItems.h"
#include "framework/routines/Lookups.h"
#include "framework/settings/IniFile.h"
#include "invoicing/ForwardingLines.h"
#include "invoicing/ItemDescription.h"
#include "invoicing/SourceInsertion.h"
#include "masterdata/CurrencyRate.h"

#include <QDate>
#include <QTreeView>

namespace kvoro {

namespace {

// Keys inside this kind's settings sections, read by lastCurrency and lastSeries and written by
// NastavitDefaultniMenu and rememberSeries; kRateGiven is the header field of the entered currency
// rate.
const QString kCurrencyKey = QStringLiteral("Mena");
const QString kSeriesKey = QStringLiteral("RADA");
const QString kRateGiven = QStringLiteral("KURZ_ZADAVANY");

// A null or unconvertible value becomes the default Decimal instead of failing, so a missing rate
// compares equal to Decimal().
Decimal decimalOf(const QVariant& value)
{
    return toDecimal(value).value_or(Decimal());
}

// rateField(0) is "SAZBA_DPH_0"; indexes 0 to 2 name the three VAT rate fields, in the order
// InvoiceRates and the VAT choices use.
QString rateField(int i)
{
    return QStringLiteral("SAZBA_DPH_") + QString::number(i);
}

} // namespace

InvoiceEditor::InvoiceEditor(const QString& currencySection, const QString& seriesSection, QWidget* parent)
    : DocumentEditor(parent), m_currencySection(currencySection), m_seriesSection(seriesSection)
{
}

InvoiceEditor::~InvoiceEditor() = default;

// Null when no FormHost instance exists; every settings read here then returns its fallback, and
// every write is skipped.
IniFile* InvoiceEditor::localSettings()
{
    FormHost* host = FormHost::instance();
    return host ? host->globalIni() : nullptr;
}

qint64 InvoiceEditor::lastCurrency() const
{
    IniFile* ini = localSettings();
    // A missing key gives an empty string, which toLongLong turns into 0, the same result as
    // having no settings file.
    return ini ? ini->readString(m_currencySection, kCurrencyKey, QString()).toLongLong() : 0;
}

qint64 InvoiceEditor::lastSeries() const
{
    IniFile* ini = localSettings();
    // The "-1" default makes a series that was never stored read as -1, matching the result
    // without settings.
    return ini ? ini->readString(m_seriesSection, kSeriesKey, QStringLiteral("-1")).toLongLong() : -1;
}

void InvoiceEditor::rememberSeries()
{
    if (IniFile* ini = localSettings())
        ini->writeString(m_seriesSection, kSeriesKey, value(QStringLiteral("ID_RADY")).toString());
}

void InvoiceEditor::NastavitDefaultniMenu()
{
    // A null currency is not stored, so the last remembered currency survives an invoice that has
    // none.
    const QVariant currency = value(QStringLiteral("ID_MENY"));
    if (currency.isNull())
        return;
    if (IniFile* ini = localSettings())
        ini->writeString(m_currencySection, kCurrencyKey, currency.toString());
}

void InvoiceEditor::watchSources()
{
    // m_formats is created here and handed to every insertion batch; the second lambda tells
    // SourceInsertion whether the editor accepts sources, which is false when read-only or when
    // the header dataset is closed.
    m_formats = std::make_unique<DescriptionFormats>();
    m_sources = new SourceInsertion(
        this, [this](int kind, const QList<QVariant>& ids) { return insertSources(kind, ids); },
        [this] { return !JenProCteni && IBDataEdit()->isOpen(); });
}

InvoiceRates InvoiceEditor::rates() const
{
    // A missing or unconvertible rate comes out as the default Decimal.
    return {decimalOf(value(rateField(0))), decimalOf(value(rateField(1))), decimalOf(value(rateField(2)))};
}

void InvoiceEditor::GetSazbyDPH()
{
    const QDate date = value(QStringLiteral("DATUM_ZD_PLNENI")).toDate();
    // Without a valid tax-point date or an open header dataset nothing changes, the VAT choices
    // included.
    if (!date.isValid() || !IBDataEdit()->isOpen())
        return;
    Decimal r[3];
    // If the lookup fails, the fields and the choices stay as they were.
    if (!ZjistiSazbyDPH(*IBDataEdit()->database(), r[0], r[1], r[2], date))
        return;
    // Only the invoice's rates and the choices change: the items keep their percentages.
    for (int i = 0; i < 3; ++i) {
        // Only a null or differing rate is written, so running this again with the same rates
        // makes no setValue calls.
        if (value(rateField(i)).isNull() || decimalOf(value(rateField(i))) != r[i])
            setValue(rateField(i), r[i].toString());
    }
    // The choices are replaced before configureItemColumns, which builds the percentage column
    // from m_vatChoices; the totals labels follow the same choices.
    m_vatChoices = {percentText(r[0]), percentText(r[1]), percentText(r[2])};
    configureItemColumns();
    refreshTotalsLabels();
}

void InvoiceEditor::takeTodaysRates()
{
    // Unlike GetSazbyDPH, this needs no date field, writes all three rates on the dataset without
    // comparing them and does not refresh the totals labels.
    TMyIBDataSet* data = IBDataEdit();
    Decimal r[3];
    if (!ZjistiSazbyDPH(*data->database(), r[0], r[1], r[2], QDate::currentDate()))
        return;
    for (int i = 0; i < 3; ++i)
        data->setValue(rateField(i), r[i].toString());
    m_vatChoices = {percentText(r[0]), percentText(r[1]), percentText(r[2])};
    configureItemColumns();
}

void InvoiceEditor::currencyValidated()
{
    // Only a new invoice with a currency is touched; a stored invoice keeps its rate.
    if (TypEditace != EditMode::New || value(QStringLiteral("ID_MENY")).isNull())
        return;
    // When takeRateOfDate reports failure, both rates are set to zero, which rateGiven then
    // rejects for a foreign currency.
    if (!m_rate->takeRateOfDate()) {
        setValue(kRateGiven, 0);
        setValue(QStringLiteral("KURZ_SKUTECNY"), 0.0);
    }
}

bool InvoiceEditor::rateGiven() const
{
    const QVariant currency = value(QStringLiteral("ID_MENY"));
    const QVariant home = m_rate->homeCurrency();
    // The check passes with no currency, with the home currency, or with a nonzero given rate; for
    // example, a foreign currency whose KURZ_ZADAVANY is 0 warns and fails.
    if (!currency.isNull() && currency.toLongLong() != home.toLongLong() && decimalOf(value(kRateGiven)) == Decimal()) {
        DialogService::instance().warning(QStringLiteral("Kurz měny musí být zadán."));
        return false;
    }
    return true;
}

void InvoiceEditor::focusItem(int row, const QString& field)
{
    // The items page is shown first so the grid can take the focus.
    showItemsPage();
    const SourceTarget target = sourceTarget();
    DataGrid* grid = target.grid->grid();
    // A negative row only focuses the grid. Otherwise the dataset and the grid move to the row,
    // and a cell is selected only when the grid has a column bound to the field.
    if (row >= 0) {
        target.items->setRecNo(row);
        grid->setCurrentRow(row);
        const int column = grid->model()->columnOfField(field);
        if (column >= 0)
            grid->view()->setCurrentIndex(grid->view()->model()->index(grid->viewRow(row), column));
    }
    focusField(grid->view());
}

std::vector<InvoiceItem> InvoiceEditor::itemsForTotals(std::vector<int>* rows) const
{
    std::vector<InvoiceItem> items;
    TMyIBDataSet* data = sourceTarget().items;
    if (!data->isOpen())
        return items;
    // The description is read only when the subclass has a rounding item; otherwise every item's
    // popis stays empty.
    const int popis = hasRoundingItem() ? data->fieldIndex(QStringLiteral("POPIS")) : -1;
    const int base = data->fieldIndex(kItemBase);
    const int percent = data->fieldIndex(kItemPercent);
    const int vat = data->fieldIndex(kItemVat);
    const int quantity = data->fieldIndex(kItemQuantity);
    // rows receives each record's index in the same order as the items, so item k maps back to
    // rows[k]. A closed dataset gives no items and leaves rows untouched.
    for (int row = 0; row < data->recordCount(); ++row) {
        InvoiceItem item;
        if (popis >= 0)
            item.popis = data->valueAt(row, popis).toString();
        item.cenaZaklad = decimalOf(data->valueAt(row, base));
        item.dphProcenta = decimalOf(data->valueAt(row, percent));
        item.dphCastka = decimalOf(data->valueAt(row, vat));
        item.mnozstvi = decimalOf(data->valueAt(row, quantity));
        items.push_back(item);
        if (rows)
            rows->push_back(row);
    }
    return items;
}

bool InvoiceEditor::itemRatesMatch()
{
    std::vector<int> rows;
    // firstItemOutsideRates gives an index into the items, or a negative value when every item
    // matches; rows turns that index back into a dataset row for focusItem.
    const int outside = firstItemOutsideRates(itemsForTotals(&rows), rates());
    if (outside < 0)
        return true;
    DialogService::instance().warning(QStringLiteral("Sazba DPH položky neodpovídá sazbám DPH faktury."));
    focusItem(rows[size_t(outside)], kItemPercent);
    return false;
}

// The returned reference lets the caller set format or choices at once; it is only valid until the
// list changes again.
DataGrid::Column& InvoiceEditor::addColumn(QList<DataGrid::Column>& columns, const QString& field, const QString& caption, int width,
                                           bool readOnly)
{
    DataGrid::Column c;
    c.field = field;
    c.caption = caption;
    c.width = width;
    c.readOnly = readOnly;
    columns.append(c);
    return columns.last();
}

void InvoiceEditor::addPriceColumns(QList<DataGrid::Column>& columns, int description, int price, int percent, int vat) const
{
    // The display format shared by the base price, the VAT amount and the gross price columns; the
    // gross price takes the same width as the base price.
    const QString money = QStringLiteral("# ### ### ##0.00");
    addColumn(columns, QStringLiteral("POPIS"), QStringLiteral("Popis"), description);
    addColumn(columns, kItemBase, QStringLiteral("Cena základ /MJ"), price).format = money;
    // The percentage cell offers the choices as they are at build time, so a change of
    // m_vatChoices needs configureItemColumns to take effect.
    addColumn(columns, kItemPercent, QStringLiteral("DPH [%]"), percent).choices = m_vatChoices;
    addColumn(columns, kItemVat, QStringLiteral("DPH [částka]"), vat, true).format = money;
    addColumn(columns, kItemGross, QStringLiteral("Cena s DPH /MJ"), price).format = money;
}

int InvoiceEditor::insertSources(int kind, const QList<QVariant>& ids)
{
    TMyIBDataSet* data = IBDataEdit();
    // Returns 0 without touching anything when the editor is read-only, the header dataset is
    // closed, no ids are given, or the kind is neither Zasilka nor Preprava.
    if (JenProCteni || !data->isOpen() || ids.isEmpty() || (kind != SourceInsertion::Zasilka && kind != SourceInsertion::Preprava))
        return 0;
    const SourceTarget target = sourceTarget();
    // If the items grid refuses to settle, nothing is inserted.
    if (!target.grid->settle())
        return 0;
    InvoiceLines lines;
    lines.header = data;
    lines.items = target.items;
    lines.formats = m_formats.get();
    lines.itemCostCentre = target.itemCostCentre;
    // Each appended item draws its key from itemGenerator and then gets the subclass defaults
    // through fillNewItem.
    lines.appendItem = itemAppender(target.items, target.itemGenerator, [this] { fillNewItem(); });
    // Every line runs the price rules as it comes; the totals once, after the last.
    const int inserted = insertSourceBatch(lines, kind, ids, m_inserting, target.partner);
    // The totals run once after the batch, even when nothing was inserted; the rate warnings, the
    // binder reload and the grid buttons then reflect the new items.
    PrepocitatSoucty();
    warnOutsideRates(lines);
    binder()->load();
    target.grid->updateButtons();
    sourcesInserted();
    // Only a batch that inserted lines marks the invoice as changed.
    if (inserted > 0)
        Zmeneno = true;
    return inserted;
}

bool InvoiceEditor::VlozitZasilku(const QVariant& consignmentId)
{
    // True only when this single consignment was inserted; VlozitPrepravu does the same for a
    // transport.
    return insertSources(SourceInsertion::Zasilka, {consignmentId}) == 1;
}

bool InvoiceEditor::VlozitPrepravu(const QVariant& transportId)
{
    return insertSources(SourceInsertion::Preprava, {transportId}) == 1;
}

void InvoiceEditor::SetValue(const QVariant& value, int kind)
{
    // These three forward to the SourceInsertion built by watchSources, which reaches
    // insertSources through its callback.
    m_sources->SetValue(value, kind);
}

void InvoiceEditor::pickSources(int kind)
{
    m_sources->pick(kind);
}

bool InvoiceEditor::dropRows(int kind, const QMimeData* data)
{
    return m_sources->dropRows(kind, data);
}

} // namespace kvoro
