#pragma once

#include "framework/forms/TSabCiselnik.h"
#include "invoicing/ForwardingLines.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QVariant>

#include <functional>

class QDropEvent;
class QMimeData;

namespace kvoro {

class CompanyPicker;
class TMyIBDataSet;
class TSabForm;

// The ways consignments and transports come onto an open invoice editor (issued or received):
// picked several at once from their lists, or their rows dragged from the lists' grids and
// dropped anywhere on the editor. Either way the records reach the editor's `insert` together,
// so a batch costs one run of the totals.
class SourceInsertion : public QObject, private TransferTarget
{
    Q_OBJECT
public:
    enum Kind { Zasilka = 1, Preprava = 2 };
    // Inserts the records of one kind; how many were inserted.
    using Insert = std::function<int(int kind, const QList<QVariant>& ids)>;

    // Watches the drags over `editor` and every box it has now; `writable` tells whether the
    // editor takes records at all (open and not read-only).
    SourceInsertion(TSabForm* editor, Insert insert, std::function<bool()> writable);

    // A record handed over by a picker; the records of one pick are inserted together once the
    // pick is over.
    void SetValue(const QVariant& value, int kind);
    // Opens the consignment or transport list to pick from, several rows at once.
    void pick(int kind);
    // Whether a drag comes from the grid of the consignment (1) or transport (2) list; 0 for any
    // other source.
    static int dragSourceKind(const QObject* source);
    // Rows of that kind dropped on the editor, each inserted; "Chyba při vkládání." when any failed.
    bool dropRows(int kind, const QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void transferValue(const QVariant& value, int mark) override;
    void flushPicked();

    TSabForm* m_editor;
    Insert m_insert;
    std::function<bool()> m_writable;
    QList<QPair<int, QVariant>> m_picked;
};

// The lines of the records `ids` of one kind put on the invoice one after another; how many were
// inserted, and in `company` the orderer or carrier of the last one inserted (null when none).
int insertSourceLines(InvoiceLines& invoice, int kind, const QList<QVariant>& ids, QVariant* company);
// The same as an editor runs it: under the hourglass, the records read through one transaction,
// `inserting` set while the lines come (the editor's totals wait for the last), and the orderer or
// carrier of the last one made the company of `partner` (customer or supplier).
int insertSourceBatch(InvoiceLines& invoice, int kind, const QList<QVariant>& ids, bool& inserting, CompanyPicker* partner);

// InvoiceLines::appendItem of an editor: the item appended with a key drawn from `generator`,
// then the editor's new-item defaults.
std::function<void()> itemAppender(TMyIBDataSet* items, const QString& generator, std::function<void()> defaults);

} // namespace kvoro
