#include "invoicing/InvoiceEditor.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/settings/IniFile.h"
#include "invoicing/ForwardingLines.h"
#include "invoicing/ItemDescription.h"
#include "invoicing/SourceInsertion.h"

namespace kvoro {

namespace {

const QString kCurrencyKey = QStringLiteral("Mena");
const QString kSeriesKey = QStringLiteral("RADA");

} // namespace

InvoiceEditor::InvoiceEditor(const QString& currencySection, const QString& seriesSection, QWidget* parent)
    : DocumentEditor(parent), m_currencySection(currencySection), m_seriesSection(seriesSection)
{
}

InvoiceEditor::~InvoiceEditor() = default;

IniFile* InvoiceEditor::localSettings()
{
    FormHost* host = FormHost::instance();
    return host ? host->globalIni() : nullptr;
}

qint64 InvoiceEditor::lastCurrency() const
{
    IniFile* ini = localSettings();
    return ini ? ini->readString(m_currencySection, kCurrencyKey, QString()).toLongLong() : 0;
}

qint64 InvoiceEditor::lastSeries() const
{
    IniFile* ini = localSettings();
    return ini ? ini->readString(m_seriesSection, kSeriesKey, QStringLiteral("-1")).toLongLong() : -1;
}

void InvoiceEditor::rememberSeries()
{
    if (IniFile* ini = localSettings())
        ini->writeString(m_seriesSection, kSeriesKey, value(QStringLiteral("ID_RADY")).toString());
}

void InvoiceEditor::NastavitDefaultniMenu()
{
    const QVariant currency = value(QStringLiteral("ID_MENY"));
    if (currency.isNull())
        return;
    if (IniFile* ini = localSettings())
        ini->writeString(m_currencySection, kCurrencyKey, currency.toString());
}

void InvoiceEditor::watchSources()
{
    m_formats = std::make_unique<DescriptionFormats>();
    m_sources = new SourceInsertion(
        this, [this](int kind, const QList<QVariant>& ids) { return insertSources(kind, ids); },
        [this] { return !JenProCteni && IBDataEdit()->isOpen(); });
}

int InvoiceEditor::insertSources(int kind, const QList<QVariant>& ids)
{
    TMyIBDataSet* data = IBDataEdit();
    if (JenProCteni || !data->isOpen() || ids.isEmpty() || (kind != SourceInsertion::Zasilka && kind != SourceInsertion::Preprava))
        return 0;
    const SourceTarget target = sourceTarget();
    if (!target.grid->settle())
        return 0;
    InvoiceLines lines;
    lines.header = data;
    lines.items = target.items;
    lines.formats = m_formats.get();
    lines.itemCostCentre = target.itemCostCentre;
    lines.appendItem = itemAppender(target.items, target.itemGenerator, [this] { fillNewItem(); });
    // Every line runs the price rules as it comes; the totals once, after the last.
    const int inserted = insertSourceBatch(lines, kind, ids, m_inserting, target.partner);
    PrepocitatSoucty();
    warnOutsideRates(lines);
    binder()->load();
    target.grid->updateButtons();
    sourcesInserted();
    if (inserted > 0)
        Zmeneno = true;
    return inserted;
}

bool InvoiceEditor::VlozitZasilku(const QVariant& consignmentId)
{
    return insertSources(SourceInsertion::Zasilka, {consignmentId}) == 1;
}

bool InvoiceEditor::VlozitPrepravu(const QVariant& transportId)
{
    return insertSources(SourceInsertion::Preprava, {transportId}) == 1;
}

void InvoiceEditor::SetValue(const QVariant& value, int kind)
{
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
