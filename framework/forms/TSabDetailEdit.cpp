/*
 * Opens, saves and discards one row of an owner's detail dataset, always through editedRows().
 * FormShow checks the edit mode, the generator and the dataset. For a new row it draws a key,
 * appends a row and writes the key into an empty ID field; for an edit it records whether the
 * owner already had the row in edit. Ulozit posts only a row that is in edit or insert, and only
 * after the required fields pass. discardUnsaved cancels only what this editor began, using the
 * two flags that FormShow set.
 */
#include "framework/forms/TSabDetailEdit.h"

#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"
#include "framework/forms/FieldBinder.h"
#include "framework/routines/DataRoutines.h"

namespace kvoro {

TSabDetailEdit::TSabDetailEdit(QWidget* parent) : EditorForm(parent)
{
    // It edits the owner's current row: while it is open the owner must not move to another.
    if (parent)
        setWindowModality(Qt::WindowModal);
}

bool TSabDetailEdit::FormShow()
{
    Otevirani = true;
    DialogService& dialogs = DialogService::instance();
    // An unset mode is reported and then treated as a new row, so the generator and dataset checks
    // below still run.
    if (TypEditace == EditMode::Unset) {
        dialogs.warning(QStringLiteral("Nebyl zadán TypEditace. Kontaktujte výrobce programu."));
        TypEditace = EditMode::New;
    }
    if (TypEditace == EditMode::New) {
        if (GeneratorID.isEmpty()) {
            dialogs.warning(objectName() + QStringLiteral(" -nebyl zadán GeneratorID. Kontaktujte výrobce programu."));
            return false;
        }
    }
    TMyIBDataSet* rows = editedRows();
    if (!rows) {
        dialogs.warning(objectName() + QStringLiteral(" -nebyl zadán dataset. Kontaktujte výrobce programu."));
        return false;
    }
    FbDatabase* database = rows->database();
    if (!requireConnectedDatabase(database))
        return false;
    if (TypEditace == EditMode::New) {
        m_drawnKey = ZjistiGEN_ID(*database, GeneratorID, 1);
        if (m_drawnKey.toLongLong() < 0)
            return false; // reported: no row without a key
        // Cleared before the append: if append throws, discardUnsaved must not cancel a row this
        // editor never began.
        m_begunHere = false;
        try {
            rows->append(); // posts a row the owner had pending: that may be refused
            m_begunHere = true;
            // Only an ID that is still null takes the drawn key, so a value already set on the
            // appended row is kept.
            if (rows->hasField(QStringLiteral("ID")) && rows->value(QStringLiteral("ID")).isNull())
                rows->setValue(QStringLiteral("ID"), m_drawnKey);
        } catch (const std::exception& e) {
            Chyba(QStringLiteral("Záznam nelze založit."), errorText(e));
            return false;
        }
    } else {
        // Recorded so that discarding leaves an edit the owner began for the owner to post or
        // cancel.
        m_ownerWasEditing = rows->isEditing();
    }
    if (binder())
        binder()->load();
    Otevirani = false;
    Zmeneno = false;
    focusField(firstControl());
    return true;
}

bool TSabDetailEdit::Ulozit()
{
    TMyIBDataSet* rows = editedRows();
    if (!rows)
        return false;
    // A row in browse state has nothing pending, so it counts as saved and nothing is posted.
    if (rows->state() != TMyIBDataSet::State::Edit && rows->state() != TMyIBDataSet::State::Insert)
        return true;
    if (!PovinnePolozky())
        return false;
    try {
        // Only FbError is caught and reported here; any other exception passes on to the caller.
        rows->post();
    } catch (const FbError& e) {
        Chyba(QStringLiteral("Záznam nelze uložit"), e.text());
        return false;
    }
    return true;
}

void TSabDetailEdit::discardUnsaved()
{
    // A row begun here is dropped unsaved; an edit the owner began stays the owner's.
    TMyIBDataSet* rows = editedRows();
    // For a new row, cancel only when the append here succeeded. For an edit, cancel only when the
    // owner was not already editing, so the pending edit began after this editor opened.
    if (rows && (TypEditace == EditMode::New ? m_begunHere : !m_ownerWasEditing))
        rows->cancel();
    m_begunHere = false;
}

} // namespace kvoro
