#include "invoicing/InvoiceEditor.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/TSabDetailGrid.h"
#include "invoicing/ForwardingLines.h"
#include "invoicing/ItemDescription.h"
#include "invoicing/SourceInsertion.h"

namespace kvoro {

InvoiceEditor::InvoiceEditor(QWidget* parent) : DocumentEditor(parent)
{
}

InvoiceEditor::~InvoiceEditor() = default;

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
