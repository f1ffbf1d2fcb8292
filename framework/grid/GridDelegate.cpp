#include "framework/grid/GridDelegate.h"

#include "framework/grid/DataGrid.h"
#include "framework/grid/GridModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QTreeView>

namespace kvoro::gridui {

namespace {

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
    if (column && !m_grid->model()->isGroupRow(index.row())) {
        if (column->painter) {
            QStyleOptionViewItem styled = option;
            initStyleOption(&styled, index);
            DataGrid::Cell cell;
            cell.row = m_grid->model()->sourceRow(index.row());
            cell.field = column->field;
            cell.value = index.data(GridModel::ValueRole);
            cell.text = styled.text;
            cell.deleted = m_grid->model()->isRowDeleted(cell.row);
            if (column->painter(painter, styled, cell))
                return;
        } else if (column->checkBox) {
            QStyleOptionButton box;
            const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
            const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, option.widget);
            box.rect = QRect(option.rect.x() + (option.rect.width() - indicator.width()) / 2,
                             option.rect.y() + (option.rect.height() - indicator.height()) / 2, indicator.width(), indicator.height());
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
    if (column && !column->lookup.isEmpty()) {
        auto* box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("cb") + column->field);
        box->setProperty("kvoroLookup", true);
        if (column->lookupDetail.isEmpty()) {
            box->addItem(QString(), QVariant());
            for (const auto& [key, text] : column->lookup)
                box->addItem(text, key);
        } else {
            // The entry's text and its details side by side; the box shows the text alone.
            int width = 1;
            for (const QStringList& detail : column->lookupDetail)
                width = std::max(width, int(detail.size()) + 1);
            auto* items = new QStandardItemModel(0, width, box);
            items->appendRow(new QStandardItem());
            for (qsizetype i = 0; i < column->lookup.size(); ++i) {
                QList<QStandardItem*> line;
                auto* first = new QStandardItem(column->lookup.at(i).second);
                first->setData(column->lookup.at(i).first, Qt::UserRole);
                line.append(first);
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
            combo->completer()->setCaseSensitivity(Qt::CaseInsensitive);
        }
        editor = combo;
    } else {
        editor = QStyledItemDelegate::createEditor(parent, option, index);
    }
    if (auto* date = qobject_cast<QDateEdit*>(editor)) {
        date->setDisplayFormat(QStringLiteral("d.M.yyyy"));
        date->setCalendarPopup(true);
    } else if (auto* stamp = qobject_cast<QDateTimeEdit*>(editor)) {
        stamp->setDisplayFormat(QStringLiteral("d.M.yyyy H:mm"));
        stamp->setCalendarPopup(true);
    }
    if (editor)
        editor->setAccessibleName(m_grid->captionOf(index.column()));
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* lookup = qobject_cast<QComboBox*>(editor); lookup && lookup->property("kvoroLookup").toBool()) {
        const QVariant key = index.data(GridModel::ValueRole);
        int at = key.isNull() ? 0 : lookup->findData(key);
        for (int i = 1; at < 0 && i < lookup->count(); ++i)
            at = lookup->itemData(i).toString() == key.toString() ? i : -1;
        lookup->setCurrentIndex(std::max(0, at));
        return;
    }
    const QVariant value = index.data(GridModel::ValueRole);
    if (auto* box = qobject_cast<QCheckBox*>(editor)) {
        box->setChecked(isTicked(value));
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // A value stored before the choices changed is offered too, so that opening the cell
        // does not replace it.
        const QString text = value.toString().trimmed();
        if (combo->isEditable()) {
            combo->setCurrentIndex(combo->findText(text));
            combo->setEditText(text);
            return;
        }
        if (!text.isEmpty() && combo->findText(text) < 0)
            combo->addItem(text);
        combo->setCurrentIndex(text.isEmpty() ? -1 : combo->findText(text));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* lookup = qobject_cast<QComboBox*>(editor); lookup && lookup->property("kvoroLookup").toBool()) {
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
            model->setData(index, text.isEmpty() ? QVariant() : QVariant(text));
        } else if (combo->currentIndex() >= 0) {
            model->setData(index, combo->currentText());
        }
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const DataGrid::Column* column = m_grid->declaredColumn(index.column());
    const bool flagCell = column && column->checkBox && !m_grid->model()->isGroupRow(index.row()) && (index.flags() & Qt::ItemIsEditable)
                          && (m_grid->view()->editTriggers() & QAbstractItemView::AnyKeyPressed);
    if (!flagCell)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = event->type() == QEvent::MouseButtonPress ? static_cast<QMouseEvent*>(event) : nullptr;
    const auto* key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
    if ((mouse && mouse->button() == Qt::LeftButton) || (key && key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier)) {
        model->setData(index, flagText(!isTicked(index.data(GridModel::ValueRole))));
        return true;
    }
    // The second click of a double click ticks nothing more and opens no editor.
    return event->type() == QEvent::MouseButtonDblClick;
}

} // namespace kvoro::gridui
