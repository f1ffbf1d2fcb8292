#pragma once

#include "framework/forms/DocumentEditor.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

class QMimeData;

namespace kvoro {

class CompanyPicker;
class DescriptionFormats;
class SourceInsertion;
class TMyIBDataSet;
class TSabDetailGrid;

// What the issued and the received invoice editor share: consignments and transports put on the
// invoice as items, picked from their lists or dropped on the editor. Each editor says where the
// lines go and how a new item and the totals are made.
class InvoiceEditor : public DocumentEditor
{
    Q_OBJECT
public:
    explicit InvoiceEditor(QWidget* parent = nullptr);
    ~InvoiceEditor() override;

    // Recomputes the totals from the items.
    virtual void PrepocitatSoucty() = 0;

    // The lines of a consignment or a transport become items, its orderer or carrier the partner.
    bool VlozitZasilku(const QVariant& consignmentId);
    bool VlozitPrepravu(const QVariant& transportId);
    // Several consignments (1) or transports (2) at once, one after another, with one run of the
    // totals at the end; how many were inserted.
    int insertSources(int kind, const QList<QVariant>& ids);
    // The target of the pickers: kind 1 inserts the consignment, kind 2 the transport.
    void SetValue(const QVariant& value, int kind);
    // Opens the consignment or transport list to pick from, several rows at once.
    void pickSources(int kind);
    // Rows of that kind dropped on the editor, each inserted; "Chyba při vkládání." when any failed.
    bool dropRows(int kind, const QMimeData* data);

protected:
    // Where the lines of consignments and transports go.
    struct SourceTarget
    {
        TMyIBDataSet* items = nullptr;
        TSabDetailGrid* grid = nullptr;
        QString itemGenerator; // draws the new items' keys
        bool itemCostCentre = true; // the items carry a cost centre of their own
        CompanyPicker* partner = nullptr; // takes the orderer or carrier
    };
    virtual SourceTarget sourceTarget() const = 0;
    // The defaults of an item just appended.
    virtual void fillNewItem() = 0;
    // After a batch of lines came.
    virtual void sourcesInserted() {}
    // Starts taking picks and drops; once the editor's boxes are all built.
    void watchSources();

    std::unique_ptr<DescriptionFormats> m_formats;
    SourceInsertion* m_sources = nullptr;
    bool m_inserting = false; // lines of consignments or transports come: the totals wait for the last
};

} // namespace kvoro
