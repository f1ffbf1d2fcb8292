/*
 * Draws and edits the grid's cells, with each column's behaviour taken from the grid's declared
 * column. Painting uses custom painters or a centred check box. Editing uses a lookup drop-down, a
 * check box, a fixed-choice combo, the program's date and time edits, or the default editor.
 * setEditorData and setModelData tell the editor kinds apart by type and by the "kvoroLookup"
 * property, so both must test in the same order. Keys and focus loss pass through eventFilter,
 * which checks the text with the model's readText before committing and moving on with the grid's
 * editNextCell. Flag columns store "T" or "F" text.
 */
#include "framework/grid/GridDelegate.h"

#include "framework/grid/DataGrid.h"
#include "framework/grid/GridModel.h"
#include "framework/routines/ValueEdits.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStandardItemModel>
#include <QTreeView>

namespace kvoro::gridui {

namespace {

// Only "T" counts, in either case and with whitespace trimmed; null, empty, "F" and any other text
// count as not ticked.
bool isTicked(const QVariant& value)
{
    return value.toString().trimmed().compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
}

} // namespace

GridDelegate::GridDelegate(DataGrid* grid) : QStyledItemDelegate(grid), m_grid(grid)
{
}

QString GridDelegate::flagText(bool ticked)
{
    return ticked ? QStringLiteral("T") : QStringLiteral("F");
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Plain cells are drawn by the view itself; here come custom painters, check boxes and group
    // headers.
    const DataGrid::Column* column = m_grid->declaredColumn(index.column());
    // Group rows always fall through to the default painting, whatever the column declares.
    if (column && !m_grid->model()->isGroupRow(index.row())) {
        if (column->painter) {
            QStyleOptionViewItem styled = option;
            initStyleOption(&styled, index);
            DataGrid::Cell cell;
            // The cell's row is the source row, and the deleted state is asked for that source row
            // too.
            cell.row = m_grid->model()->sourceRow(index.row());
            cell.field = column->field;
            cell.value = index.data(GridModel::ValueRole);
            cell.text = styled.text;
            cell.deleted = m_grid->model()->isRowDeleted(cell.row);
            // A painter that returns false leaves the cell to the default painting below.
            if (column->painter(painter, styled, cell))
                return;
        } else if (column->checkBox) {
            QStyleOptionButton box;
            const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
            const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, option.widget);
            // Centres the indicator: in a 100 by 20 cell at (0, 0), a 13 by 13 indicator goes to
            // (43, 3).
            box.rect = QRect(option.rect.x() + (option.rect.width() - indicator.width()) / 2,
                             option.rect.y() + (option.rect.height() - indicator.height()) / 2, indicator.width(), indicator.height());
            // Only the enabled and on/off states are drawn; selection and hover are not shown on
            // the box.
            box.state = QStyle::State_Enabled | (isTicked(index.data(GridModel::ValueRole)) ? QStyle::State_On : QStyle::State_Off);
            style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, option.widget);
            return;
        }
    }
    QStyledItemDelegate::paint(painter, option, index);
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const DataGrid::Column* column = m_grid->declaredColumn(index.column());
    QWidget* editor = nullptr;
    // A lookup wins over a check box or fixed choices declared on the same column.
    if (column && !column->lookup.isEmpty()) {
        auto* box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("cb") + column->field);
        box->setProperty("kvoroLookup", true);
        if (column->lookupDetail.isEmpty()) {
            // The leading blank entry with null data lets the user clear the key; setEditorData
            // picks it for a null value.
            box->addItem(QString(), QVariant());
            for (const auto& [key, text] : column->lookup)
                box->addItem(text, key);
        } else {
            // The entry's text and its details side by side; the box shows the text alone.
            int width = 1;
            // One model column for the text plus as many as the longest detail list: details of 2
            // and 3 entries give 4 columns.
            for (const QStringList& detail : column->lookupDetail)
                width = std::max(width, int(detail.size()) + 1);
            auto* items = new QStandardItemModel(0, width, box);
            // The blank first row matches the plain branch, so lookup entry i sits at row i + 1 in
            // both.
            items->appendRow(new QStandardItem());
            for (qsizetype i = 0; i < column->lookup.size(); ++i) {
                QList<QStandardItem*> line;
                auto* first = new QStandardItem(column->lookup.at(i).second);
                // The key goes under Qt::UserRole, the role QComboBox's findData and currentData
                // use by default, so reading and writing treat both branches alike.
                first->setData(column->lookup.at(i).first, Qt::UserRole);
                line.append(first);
                // value(i) yields an empty list when there are fewer detail lists than lookup
                // entries.
                for (const QString& text : column->lookupDetail.value(i))
                    line.append(new QStandardItem(text));
                items->appendRow(line);
            }
            auto* list = new QTreeView(box);
            list->setRootIsDecorated(false);
            list->setHeaderHidden(true);
            list->setUniformRowHeights(true);
            list->setSelectionBehavior(QAbstractItemView::SelectRows);
            box->setModel(items);
            box->setView(list);
            list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
            // The popup is at least as wide as the cell and never narrower than 240 px.
            list->setMinimumWidth(std::max(option.rect.width(), 240));
        }
        editor = box;
    } else if (column && column->checkBox) {
        auto* box = new QCheckBox(parent);
        box->setAutoFillBackground(true);
        editor = box;
    } else if (column && !column->choices.isEmpty()) {
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("cb") + column->field);
        combo->addItems(column->choices);
        if (column->choicesEditable) {
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            // The choices are offered under the text; one is taken only when picked, so that
            // "Praha" typed stays "Praha" beside "Praha 1".
            combo->completer()->setCaseSensitivity(Qt::CaseInsensitive);
            combo->completer()->setCompletionMode(QCompleter::PopupCompletion);
            // Typed keys go to the combo's line edit rather than the combo, so the filter watches
            // it as well; the property points back to the combo for cellEditorOf.
            combo->lineEdit()->installEventFilter(const_cast<GridDelegate*>(this));
            combo->lineEdit()->setProperty("kvoroCellEditor", QVariant::fromValue<QObject*>(combo));
        }
        editor = combo;
    } else if (const DataField* field = m_grid->model()->field(index.column()); field && !(column && column->fromText)) {
        // The program's own date and time boxes, as in the editors.
        switch (field->type) {
        case FbType::Date:
            editor = new DateEdit(parent);
            break;
        case FbType::Time:
            editor = new TimeEdit(parent);
            break;
        case FbType::Timestamp:
            editor = new DateTimeEdit(parent);
            break;
        default:
            break;
        }
        if (editor)
            editor->setAutoFillBackground(true);
    }
    if (!editor)
        editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (editor)
        editor->setAccessibleName(m_grid->captionOf(index.column()));
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* lookup = qobject_cast<QComboBox*>(editor); lookup && lookup->property("kvoroLookup").toBool()) {
        const QVariant key = index.data(GridModel::ValueRole);
        // A null key selects the blank entry. Otherwise the key is matched first as a variant,
        // then as text from entry 1 on, so a stored 5 still finds the key "5".
        int at = key.isNull() ? 0 : lookup->findData(key);
        for (int i = 1; at < 0 && i < lookup->count(); ++i)
            at = lookup->itemData(i).toString() == key.toString() ? i : -1;
        // A key found in no entry shows the blank entry.
        lookup->setCurrentIndex(std::max(0, at));
        return;
    }
    const QVariant value = index.data(GridModel::ValueRole);
    if (auto* typed = qobject_cast<ValueEdit*>(editor)) {
        typed->setValue(value);
        return;
    }
    if (auto* box = qobject_cast<QCheckBox*>(editor)) {
        box->setChecked(isTicked(value));
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // A value stored before the choices changed is offered too, so that opening the cell
        // does not replace it.
        const QString text = value.toString().trimmed();
        if (combo->isEditable()) {
            // Editable combo: the index is -1 when the text is not listed, and setEditText then
            // restores the stored text exactly.
            combo->setCurrentIndex(combo->findText(text));
            combo->setEditText(text);
            return;
        }
        // Fixed choices: a stored text missing from the list is appended, so committing keeps it.
        if (!text.isEmpty() && combo->findText(text) < 0)
            combo->addItem(text);
        // An empty value leaves nothing selected.
        combo->setCurrentIndex(text.isEmpty() ? -1 : combo->findText(text));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* lookup = qobject_cast<QComboBox*>(editor); lookup && lookup->property("kvoroLookup").toBool()) {
        // The blank entry's data is null, so choosing it clears the key.
        model->setData(index, lookup->currentData(), Qt::EditRole);
        return;
    }
    if (auto* box = qobject_cast<QCheckBox*>(editor)) {
        model->setData(index, flagText(box->isChecked()));
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->isEditable()) {
            const QString text = combo->currentText().trimmed();
            // Empty or whitespace-only text is stored as null.
            model->setData(index, text.isEmpty() ? QVariant() : QVariant(text));
        } else if (combo->currentIndex() >= 0) {
            model->setData(index, combo->currentText());
        }
        return;
    }
    if (auto* typed = qobject_cast<ValueEdit*>(editor)) {
        // The edit's text is handed over as it stands, not a converted value.
        model->setData(index, typed->text());
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

QWidget* GridDelegate::cellEditorOf(QObject* object) const
{
    // An editable combo's line edit carries a pointer to its combo. Any other widget counts only
    // if it sits directly on the view's viewport, where the view places its editors.
    if (auto* owner = object->property("kvoroCellEditor").value<QObject*>())
        return qobject_cast<QWidget*>(owner);
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && widget->parentWidget() == m_grid->view()->viewport() ? widget : nullptr;
}

bool GridDelegate::acceptable(QWidget* editor, QString* reason) const
{
    // The text is checked against the view's current index, not a cell stored with the editor.
    const QModelIndex index = m_grid->view()->currentIndex();
    QString text;
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        text = edit->text();
    else if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->isEditable())
        text = combo->currentText();
    else
        return true; // picked from a list or ticked: a value by its making
    QVariant value;
    // Only the verdict and the reason are used; the read value is dropped.
    return m_grid->model()->readText(index, text, value, reason);
}

void GridDelegate::refuse(QWidget* editor, const QString& reason) const
{
    QWidget* box = editor;
    // For an editable combo the refusal goes to its line edit; editors without a line edit are
    // left alone.
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->lineEdit())
        box = combo->lineEdit();
    if (auto* edit = qobject_cast<QLineEdit*>(box))
        refuseTyping(edit, reason);
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event)
{
    // After detach, m_grid is null and every event goes to the base filter.
    if (!m_grid || (event->type() != QEvent::KeyPress && event->type() != QEvent::FocusOut))
        return QStyledItemDelegate::eventFilter(object, event);
    QWidget* editor = cellEditorOf(object);
    if (!editor)
        return QStyledItemDelegate::eventFilter(object, event);
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only Shift and the keypad modifier are allowed, so Shift+Tab and keypad Enter count but
        // Ctrl+Enter does not.
        const bool plain = (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier;
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (plain && (tab || enter)) {
            QString reason;
            if (!acceptable(editor, &reason)) {
                refuse(editor, reason);
                // A refused key is swallowed and the editor stays open with its text.
                return true;
            }
            // Backtab or any Shift-held key moves backwards, so Shift+Enter goes to the previous
            // cell.
            const bool forward = key->key() != Qt::Key_Backtab && !(key->modifiers() & Qt::ShiftModifier);
            // The grid's view goes on once the editor is gone; the editor goes later.
            QPointer<DataGrid> grid(m_grid);
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            if (grid)
                grid->editNextCell(forward, true);
            return true;
        }
        // Esc on the combo's line edit closes the combo here; Esc on the editor itself goes to the
        // base filter below.
        if (key->key() == Qt::Key_Escape && object != editor) {
            emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        QWidget* now = QApplication::focusWidget();
        const bool inside = now && (now == editor || editor->isAncestorOf(now));
        // Switching windows, opening a popup such as the completer's list, and focus moving within
        // the editor do not end editing.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || inside)
            return false;
        QString why;
        if (!acceptable(editor, &why)) {
            // The cell keeps the text and gets the keyboard back once the focus has settled.
            QPointer<QWidget> kept(editor);
            // The refusal is queued until the focus has settled; the QPointer skips it if the
            // editor is gone by then. The swallowed focus-out keeps the editor open.
            QMetaObject::invokeMethod(
                this,
                [this, kept, why] {
                    if (kept)
                        refuse(kept, why);
                },
                Qt::QueuedConnection);
            return true;
        }
        // For the line edit the combo is committed and closed here; the editor's own focus-out
        // goes on to the base filter, which does this.
        if (object != editor) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            return false;
        }
    }
    // Events on the line edit other than those handled above pass through unfiltered.
    return object == editor ? QStyledItemDelegate::eventFilter(object, event) : false;
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const DataGrid::Column* column = m_grid->declaredColumn(index.column());
    // Toggling at once applies only when the view starts editing on typing and the cell is
    // editable.
    const bool flagCell = column && column->checkBox && !m_grid->model()->isGroupRow(index.row()) && (index.flags() & Qt::ItemIsEditable)
                          && (m_grid->view()->editTriggers() & QAbstractItemView::AnyKeyPressed);
    if (!flagCell)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = event->type() == QEvent::MouseButtonPress ? static_cast<QMouseEvent*>(event) : nullptr;
    const auto* key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
    // A left press or a bare Space flips the stored "T"/"F"; any other event on such a cell is
    // declined.
    if ((mouse && mouse->button() == Qt::LeftButton) || (key && key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier)) {
        model->setData(index, flagText(!isTicked(index.data(GridModel::ValueRole))));
        return true;
    }
    // The second click of a double click ticks nothing more and opens no editor.
    return event->type() == QEvent::MouseButtonDblClick;
}

} // namespace kvoro::gridui
