/*
 * Shows a toolbar and an editable grid over a detail dataset, where rows are typed in place
 * instead of in a separate editor. The five actions (new, edit, delete, write, cancel) act on
 * m_rows through the grid helpers. updateButtons enables each action with the reason it is off,
 * and it runs again on every state change, reset and row move. The grid's current row drives the
 * dataset's record number, except while m_appending is set. Each change emits changed() so the
 * owner knows it has rows to save. The hooks onInsert, fillNewRow and onActivate let the owner
 * replace or extend creating and activating rows.
 */
#include "framework/forms/TSabDetailGrid.h"

#include "framework/core/DialogService.h"
#include "framework/core/FormRegistry.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/DisabledReason.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/TSabCiselnik.h"
#include "framework/routines/DataRoutines.h"
#include "framework/settings/UserSettings.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvoro {

TSabDetailGrid::TSabDetailGrid(TMyIBDataSet* rows, QWidget* parent) : QWidget(parent), m_rows(rows)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    layout->addWidget(m_toolBar);
    const auto addAction = [this](const char* button, const QString& caption) {
        auto* action = new QAction(caption, this);
        // Example: "BtnNew" gives "ActionNew", because mid(3) drops the three-letter prefix.
        action->setObjectName(QStringLiteral("Action") + QString::fromLatin1(button).mid(3));
        m_toolBar->addAction(action);
        // The toolbar's own button for the action; naming it lets hintForButtonName derive the
        // tooltip from the button's name.
        if (QWidget* w = m_toolBar->widgetForAction(action)) {
            w->setObjectName(QString::fromLatin1(button));
            action->setToolTip(hintForButtonName(w->objectName()));
            w->setAccessibleName(caption);
        }
        return action;
    };
    m_new = addAction("BtnNew", QStringLiteral("Nový"));
    m_edit = addAction("BtnEdit", QStringLiteral("Oprava"));
    m_delete = addAction("BtnVymaz", QStringLiteral("Smazat"));
    m_toolBar->addSeparator();
    m_post = addAction("BtnZapsat", QStringLiteral("Zapsat"));
    m_cancel = addAction("BtnStorno", QStringLiteral("Storno"));
    connect(m_new, &QAction::triggered, this, &TSabDetailGrid::insertRow);
    connect(m_edit, &QAction::triggered, this, &TSabDetailGrid::editRow);
    connect(m_delete, &QAction::triggered, this, &TSabDetailGrid::deleteRow);
    connect(m_post, &QAction::triggered, this, &TSabDetailGrid::postRow);
    connect(m_cancel, &QAction::triggered, this, &TSabDetailGrid::cancelRow);

    m_grid = createListGrid(this, rows);
    setGridEditable(m_grid, true);
    layout->addWidget(gridWidget(m_grid), 1);
    // The rows follow the grid, except while a new row is being made: the grid moves its focus
    // as the row appears, and following it then would post the empty new row and edit another.
    connect(dataGrid(m_grid), &DataGrid::currentRowChanged, this, [this](int row) {
        // The record moves only in browse state: a row in edit or insert keeps its place until it
        // is written or cancelled.
        if (!m_appending && row >= 0 && m_rows->state() == TMyIBDataSet::State::Browse)
            m_rows->setRecNo(row);
        updateButtons();
    });
    // Tab past the last cell of the last row begins the next row; rows picked from a list come
    // only from "new".
    dataGrid(m_grid)->setNewRowHandler([this] {
        // Returning false leaves the grid as it is; true is returned only when the append really
        // left a row in insert.
        if (!m_new->isEnabled() || onInsert)
            return false;
        insertRow();
        return m_rows->state() == TMyIBDataSet::State::Insert;
    });
    connect(dataGrid(m_grid), &DataGrid::activated, this, [this](int) {
        // If onActivate returns true it has handled the activation; otherwise, activation opens
        // the current row for editing.
        if (!onActivate || !onActivate(dataGrid(m_grid)->focusedField()))
            editRow();
    });
    connect(rows, &TMyIBDataSet::stateChanged, this, &TSabDetailGrid::updateButtons);
    connect(rows, &TMyIBDataSet::modelReset, this, &TSabDetailGrid::updateButtons);
    // A cell typed into puts the row in edit: the owner has something to save from then on.
    connect(rows, &TMyIBDataSet::fieldChanged, this, [this] { emit changed(); });
    connect(rows, &TMyIBDataSet::posted, this, [this] { emit changed(); });
    updateButtons();
}

DataGrid* TSabDetailGrid::grid() const
{
    return dataGrid(m_grid);
}

void TSabDetailGrid::restoreLayout(const QObject* form)
{
    FormHost* host = FormHost::instance();
    if (!host || !form)
        return;
    // Several lists of one window share its file; each keeps a section of its own.
    dataGrid(m_grid)->setIniSectionName(objectName());
    configureGridMenu(
        m_grid, host->globalIni(), [host] { return host->option(QStringLiteral("ItemUzivNastaveniGridu")); },
        [host](bool on) { host->setOption(QStringLiteral("ItemUzivNastaveniGridu"), on); });
    // The layout is stored under the class name of the form, in the section set from this list's
    // objectName.
    loadGridLayout(m_grid, host->userSettings(), formClassName(form), QString());
}

void TSabDetailGrid::storeLayout(const QObject* form) const
{
    FormHost* host = FormHost::instance();
    if (!host || !form)
        return;
    // The section is set again before saving, so the save uses the list's current objectName.
    dataGrid(m_grid)->setIniSectionName(objectName());
    saveGridLayout(m_grid, host->userSettings(), formClassName(form), QString(), host->option(QStringLiteral("ItemUzivNastaveniGridu")));
}

void TSabDetailGrid::addColumn(const QString& field, const QString& caption, int width, bool readOnly)
{
    DataGrid::Column column;
    column.field = field;
    column.caption = caption;
    column.width = width;
    column.readOnly = readOnly;
    dataGrid(m_grid)->addColumn(column);
}

void TSabDetailGrid::updateButtons()
{
    // loaded separates rows not yet read from a read-only document, so each disabled action shows
    // the right reason.
    const bool loaded = m_rows->isOpen();
    const bool open = loaded && !m_readOnly;
    const bool changing = m_rows->isEditing();
    const bool rows = open && !m_rows->isEmpty();
    const QString notChanging = QStringLiteral("Žádný řádek se právě nemění.");
    const QString locked = QStringLiteral("Doklad je otevřen pouze pro čtení.");
    setEnabledWhy(m_new, open && allowInsert,
                  !loaded      ? QStringLiteral("Řádky ještě nejsou načteny.")
                  : m_readOnly ? locked
                               : QStringLiteral("Řádky zde nelze přidávat."));
    // Edit is off while a row is changing: a second row cannot enter edit until the first is
    // written or cancelled.
    setEnabledWhy(m_edit, rows && !changing,
                  m_readOnly ? locked
                  : changing ? QStringLiteral("Nejdříve zapište nebo zrušte měněný řádek.")
                             : why::noRow);
    setEnabledWhy(m_delete, rows && allowDelete, m_readOnly ? locked : !rows ? why::noRow : QStringLiteral("Řádky zde nelze mazat."));
    setEnabledWhy(m_post, changing, notChanging);
    setEnabledWhy(m_cancel, changing, notChanging);
}

void TSabDetailGrid::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    // Read-only stops typing into cells as well as disabling the buttons.
    setGridEditable(m_grid, !readOnly);
    updateButtons();
}

void TSabDetailGrid::insertRow()
{
    if (!m_new->isEnabled())
        return;
    // A row being changed is written first; if it cannot be written, no new row is begun.
    if (!postRow())
        return;
    // onInsert replaces the whole append, for example rows picked from a list; here the grid
    // neither takes focus nor emits changed().
    if (onInsert) {
        onInsert();
        updateButtons();
        return;
    }
    try {
        QVariant id;
        // The key is drawn before the append, so a failed draw leaves no row behind; without a
        // GeneratorID or a database, no ID is set here.
        if (!GeneratorID.isEmpty() && m_rows->database()) {
            const qint64 drawn = ZjistiGEN_ID(*m_rows->database(), GeneratorID, 1);
            if (drawn < 0)
                return; // reported; no row without its key
            id = drawn;
        }
        m_appending = true;
        m_rows->append();
        m_appending = false;
        if (!id.isNull())
            m_rows->setValue(QStringLiteral("ID"), id);
        if (fillNewRow)
            fillNewRow();
        // Defaults are not the user's: a row left as they stand is dropped, not stored.
        dataGrid(m_grid)->markNewRowUntouched();
    } catch (const std::exception& e) {
        // Cleared on failure as well; otherwise the grid would stop driving the dataset's record.
        m_appending = false;
        Chyba(QStringLiteral("Záznam nelze založit."), errorText(e));
        return;
    }
    // Puts the cursor on the new row and opens its cell editor for typing.
    setGridCurrentRow(m_grid, m_rows->recNo(), true);
    focusGrid(m_grid);
    editGridCell(m_grid);
    emit changed();
}

// Appends, fills and posts a row in one step, for rows made by code. After cleaning up, any
// exception is passed on to the caller.
void TSabDetailGrid::appendRow(const std::function<void()>& fill)
{
    m_appending = true;
    try {
        m_rows->append();
    } catch (...) {
        m_appending = false;
        throw;
    }
    m_appending = false;
    try {
        fill();
        m_rows->post();
    } catch (...) {
        m_rows->cancel(); // no half-made row stays behind
        throw;
    }
    setGridCurrentRow(m_grid, m_rows->recNo(), true);
    updateButtons();
    emit changed();
}

void TSabDetailGrid::editRow()
{
    if (!m_edit->isEnabled() || gridCurrentRow(m_grid) < 0)
        return;
    try {
        // The dataset is moved to the grid's row first, because the grid may have moved while the
        // dataset was not following it.
        m_rows->setRecNo(gridCurrentRow(m_grid));
        m_rows->edit();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Záznam nelze opravit."), errorText(e));
        return;
    }
    focusGrid(m_grid);
    editGridCell(m_grid);
}

void TSabDetailGrid::deleteRow()
{
    if (!m_delete->isEnabled())
        return;
    const int row = gridCurrentRow(m_grid);
    if (row < 0)
        return;
    try {
        if (m_rows->isEditing())
            m_rows->cancel();
        // Cancelling can drop an inserted row, so the index is clamped to the last record that
        // remains. Example: grid row 3 with 3 records left gives record 2.
        m_rows->setRecNo(std::min(row, m_rows->recordCount() - 1));
        // If nothing is left after the cancel, there is nothing to delete and changed() is not
        // emitted.
        if (m_rows->isEmpty())
            return;
        m_rows->remove();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Záznam nelze smazat."), errorText(e));
        return;
    }
    updateButtons();
    emit changed();
}

bool TSabDetailGrid::postRow()
{
    // Passing true keeps the value still in the open cell editor, so the post includes it. The
    // result tells insertRow whether to go on.
    closeGridEditor(m_grid, true);
    const bool ok = postGridRow(m_grid);
    updateButtons();
    return ok;
}

void TSabDetailGrid::cancelRow()
{
    // Passing false throws away the cell editor's value before the row's changes are cancelled.
    closeGridEditor(m_grid, false);
    m_rows->cancel();
    updateButtons();
}

} // namespace kvoro
