#pragma once

#include <QStyledItemDelegate>

namespace kvoro {

class DataGrid;

namespace gridui {

// The columns' own cell painters, check boxes of flag columns, drop-downs of columns with fixed
// choices, and cell editors named after their column.
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit GridDelegate(DataGrid* grid);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // A click or Space on a check box cell of a grid edited by typing ticks or clears it at once.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;

    // The grid is going: editors dying with it get no more attention.
    void detach() { m_grid = nullptr; }

    // The text a flag column stores for a box ticked or not.
    static QString flagText(bool ticked);

protected:
    // The keys of a cell being edited: Tab, Shift+Tab and Enter take the text and move to the
    // next or previous editable cell; text that is no value for the column is refused with a
    // sentence naming the column, and the cell keeps it and the keyboard; Esc takes the
    // typing back.
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    // The editor a watched widget belongs to (an editable drop-down's text box is its child).
    QWidget* cellEditorOf(QObject* object) const;
    // Whether the editor's text is a value for the cell being edited; the refusal otherwise.
    bool acceptable(QWidget* editor, QString* reason) const;
    void refuse(QWidget* editor, const QString& reason) const;

    DataGrid* m_grid;
};

} // namespace gridui
} // namespace kvoro
