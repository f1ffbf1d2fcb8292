/*
 * Brings consignments and transports onto an invoice editor, either by picking or by dragging. A
 * pick reaches SetValue through transferValue, and the values are collected and flushed once the
 * current pick returns to the event loop. The flush groups consecutive records of one kind into a
 * single insert call. Drags from the lists' grids are caught by an event filter on the editor and
 * its boxes, and a drop hands them to dropRows. insertSourceLines inserts the lines and reads the
 * partner. insertSourceBatch wraps it with a shared reader, the `inserting` flag and the wait
 * cursor, and itemAppender builds the editor's function for appending an item.
 */
#include "invoicing/SourceInsertion.h"

#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/db/FbError.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/TSabForm.h"
#include "framework/grid/DataGrid.h"
#include "framework/routines/DataRoutines.h"
#include "masterdata/CompanyPicker.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QWidget>

namespace kvoro {

SourceInsertion::SourceInsertion(TSabForm* editor, Insert insert, std::function<bool()> writable)
    : QObject(editor), m_editor(editor), m_insert(std::move(insert)), m_writable(std::move(writable))
{
    // Rows of the consignment and transport lists are dropped anywhere on the editor, also on a
    // box that would take their text.
    editor->setAcceptDrops(true);
    editor->installEventFilter(this);
    // The boxes are filtered too: the drop goes to the widget under the cursor, which would
    // otherwise take it before the editor sees it.
    for (QWidget* child : editor->findChildren<QWidget*>())
        child->installEventFilter(this);
}

void SourceInsertion::SetValue(const QVariant& value, int kind)
{
    // Kinds other than 1 and 2, and null values, are ignored.
    if ((kind != Zasilka && kind != Preprava) || value.isNull())
        return;
    // A pick of several rows hands them over one by one; they are inserted together.
    if (m_picked.isEmpty())
        QTimer::singleShot(0, this, [this] { flushPicked(); });
    m_picked.append({kind, value});
}

void SourceInsertion::transferValue(const QVariant& value, int mark)
{
    // A record picked while the editor is read-only or closed is dropped.
    if (m_writable())
        SetValue(value, mark);
}

void SourceInsertion::flushPicked()
{
    // m_picked is emptied before inserting, so a value arriving during m_insert starts a new batch
    // with its own timer.
    const QList<QPair<int, QVariant>> picked = std::exchange(m_picked, {});
    QList<QVariant> ids;
    int kind = 0;
    for (const auto& [k, id] : picked) {
        // Runs of one kind go in one call: (1,a)(1,b)(2,c)(1,d) gives insert(1,[a,b]),
        // insert(2,[c]) and insert(1,[d]). Because `kind` starts at 0, the first record never
        // flushes.
        if (k != kind && !ids.isEmpty()) {
            m_insert(kind, ids);
            ids.clear();
        }
        kind = k;
        ids.append(id);
    }
    if (!ids.isEmpty())
        m_insert(kind, ids);
}

void SourceInsertion::pick(int kind)
{
    if (!m_writable())
        return;
    ListSelection selection;
    selection.target = this;
    selection.multi = true;
    // Any kind other than Zasilka opens the transport list.
    const QString list = kind == Zasilka ? QStringLiteral("TsZasilkyForm") : QStringLiteral("TsPrepravyForm");
    // The kind is stored on the opened list; its transfers come back as the mark that
    // transferValue passes to SetValue as the kind.
    if (TSabCiselnik* opened = openListForSelection(list, selection, m_editor->handle()))
        opened->ZnackaPrenosu = kind;
    else
        Chyba(QStringLiteral("Chyba při otvírání formuláře."));
}

int SourceInsertion::dragSourceKind(const QObject* source)
{
    // The list's own grid, not a grid of one of its panels: the nearest list above the grid named
    // "Grid" tells which.
    bool grid = false;
    // The walk first looks for "Grid" at the source or above it; after that, the first
    // TSabCiselnik decides. A list hosted inside a consignment list is met first and gives 0, as
    // does a null source.
    for (const QObject* o = source; o; o = o->parent()) {
        if (!grid) {
            grid = o->objectName() == QLatin1String("Grid");
            continue;
        }
        if (o->inherits("kvoro::TSabCiselnik")) {
            if (o->objectName() == QLatin1String("TsZasilkyForm"))
                return Zasilka;
            if (o->objectName() == QLatin1String("TsPrepravyForm"))
                return Preprava;
            return 0;
        }
    }
    return 0;
}

bool SourceInsertion::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Other events pass untouched to the editor and its boxes.
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const int kind = dragSourceKind(drop->source());
    // For other sources only the editor itself refuses, while the boxes return false and keep
    // their own text drops.
    if (kind == 0) {
        // Only rows of those lists are taken here; the boxes keep their own drops of text.
        if (watched == m_editor)
            drop->ignore();
        return watched == m_editor;
    }
    // Rows from the lists over an editor that cannot take them are refused on every widget, so no
    // box takes their text instead.
    if (!m_writable()) {
        drop->ignore();
        return true;
    }
    // Enter and move are accepted too; without that, Qt delivers no drop.
    drop->acceptProposedAction();
    if (type == QEvent::Drop)
        dropRows(kind, drop->mimeData());
    return true;
}

bool SourceInsertion::dropRows(int kind, const QMimeData* data)
{
    const QList<QVariant> keys = DataGrid::draggedKeys(data);
    // A partial insert counts as a failure: with three keys and two inserted, the error is shown.
    if (keys.isEmpty() || m_insert(kind, keys) != keys.size()) {
        Chyba(QStringLiteral("Chyba při vkládání."));
        return false;
    }
    return true;
}

int insertSourceLines(InvoiceLines& invoice, int kind, const QList<QVariant>& ids, QVariant* company)
{
    const bool consignment = kind == SourceInsertion::Zasilka;
    int inserted = 0;
    QVariant last;
    for (const QVariant& id : ids) {
        // Each record is tried on its own; a failure does not stop the rest.
        if (consignment ? VlozitZasilku(invoice, id) : VlozitPrepravu(invoice, id)) {
            ++inserted;
            last = id;
        }
    }
    // Cleared first, so the caller sees null when nothing was inserted or the read fails.
    if (company)
        *company = QVariant();
    // The orderer or the carrier of the last one is the invoice's partner (read once, not for
    // every record of the batch).
    if (company && !last.isNull()) {
        try {
            *company = invoice.header->database()->selectValue(
                consignment ? QStringLiteral("Select OBJEDNAVATEL_ID from SPE_ZASILKY where ID = :ID")
                            : QStringLiteral("Select DOPRAVCE_ID from SPE_PREPRAVY where ID = :ID"),
                {{QStringLiteral("ID"), last}});
        } catch (const std::exception& e) {
            Chyba(QStringLiteral("Nelze načíst firmu."), errorText(e));
        }
    }
    return inserted;
}

int insertSourceBatch(InvoiceLines& invoice, int kind, const QList<QVariant>& ids, bool& inserting, CompanyPicker* partner)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SourceReads reads(*invoice.header->database());
    // The reader works through `reads`, which lives until return; it is cleared below, so the
    // invoice is left holding no reader.
    invoice.read = reads.reader();
    inserting = true;
    QVariant company;
    const int inserted = insertSourceLines(invoice, kind, ids, &company);
    inserting = false;
    invoice.read = {};
    // The partner changes only when a company was read.
    if (!company.isNull() && partner)
        partner->setCompany(company);
    QApplication::restoreOverrideCursor();
    return inserted;
}

std::function<void()> itemAppender(TMyIBDataSet* items, const QString& generator, std::function<void()> defaults)
{
    return [items, generator, defaults = std::move(defaults)] {
        // The key is drawn before appending, so a failed draw throws with no row added.
        const qint64 key = ZjistiGEN_ID(*items->database(), generator, 1);
        if (key < 0)
            throw std::runtime_error("no key");
        items->append();
        // The key is set before the defaults run.
        items->setValue(QStringLiteral("ID"), key);
        defaults();
    };
}

} // namespace kvoro
