/*
 * Keeps an editor's look-up datasets and the combos waiting to be bound over them. add() registers
 * a look-up on the editor's database, and combo() and bindWhenRead() queue bindings. bindPending()
 * then binds them through the editor's binder and empties the queue. reopenAll() reads every
 * look-up again with parameters taken from the record.
 */
#include "forwarding/EditorLookups.h"

#include "forwarding/FormRows.h"
#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/TSabEdit.h"

#include <QComboBox>
#include <QFormLayout>

namespace kvoro {

TMyIBDataSet* EditorLookups::add(const char* name, const QString& select, const QString& failure)
{
    // Parented to the editor, which owns it; the list keeps only the pointer and the failure text.
    auto* set = new TMyIBDataSet(m_editor.IBDataEdit()->database(), &m_editor);
    set->setObjectName(QString::fromLatin1(name));
    set->setSelectSql(select);
    m_lookups.append({set, failure});
    return set;
}

QComboBox* EditorLookups::combo(QFormLayout* form, const QString& field, const QString& label, TMyIBDataSet* lookup, const QString& display)
{
    auto* box = new QComboBox(form->parentWidget());
    box->setObjectName(QStringLiteral("cb") + field);
    labelledRow(form, label, box);
    bindWhenRead(box, field, lookup, display);
    return box;
}

void EditorLookups::bindWhenRead(QComboBox* box, const QString& field, TMyIBDataSet* lookup, const QString& display)
{
    m_pendingCombos.append({box, field, lookup, display});
}

void EditorLookups::bindPending()
{
    // Each combo stores the look-up's ID column; a later call binds only the combos queued since.
    for (const PendingCombo& c : std::as_const(m_pendingCombos))
        m_editor.binder()->bind(c.box, c.field, c.lookup, QStringLiteral("ID"), c.display);
    m_pendingCombos.clear();
}

bool EditorLookups::reopenAll()
{
    TMyIBDataSet* data = m_editor.IBDataEdit();
    bool all = true;
    for (const Lookup& l : std::as_const(m_lookups)) {
        try {
            // Closing and committing first means the reopen does not run in the transaction of the
            // previous read.
            l.data->close();
            if (l.data->transaction()->isActive())
                l.data->transaction()->commit();
            // Each parameter takes the record's field of the same name, or null when the record is
            // closed or lacks that field.
            for (const QString& param : l.data->paramNames())
                l.data->setParam(param, data->isOpen() && data->hasField(param) ? data->value(param) : QVariant());
            l.data->open();
            l.data->fetchAll();
        } catch (const std::exception& e) {
            Chyba(l.failure, e);
            all = false;
        }
    }
    return all;
}

} // namespace kvoro
