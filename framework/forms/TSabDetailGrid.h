#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QAction;
class QToolBar;

namespace kvoro {

class DataGrid;
class ListGrid;
class TMyIBDataSet;

// A detail list inside an editor: the rows of one relation that belong to the edited record,
// edited in the grid and cached until the editor saves them with its own record. The toolbar
// has new, edit, delete, "BtnZapsat" (post) and "BtnStorno" (cancel); post and cancel work only
// while a row is being changed, edit and delete only while there are rows.
class TSabDetailGrid : public QWidget
{
    Q_OBJECT
public:
    // `rows` should cache its updates; the owner opens, saves and closes it.
    TSabDetailGrid(TMyIBDataSet* rows, QWidget* parent = nullptr);

    // --- configuration --------------------------------------------------------------------------
    QString GeneratorID; // a new row takes its ID from it at once
    std::function<void()> fillNewRow; // defaults of a new row, after its ID
    std::function<void()> onInsert; // "new" does this instead (a pick from a list)
    // A double click or Enter on a cell of `field`: true when it opened something of its own,
    // false to edit the row in the grid as usual.
    std::function<bool(const QString& field)> onActivate;
    bool allowInsert = true;
    bool allowDelete = true;

    void addColumn(const QString& field, const QString& caption, int width = 0, bool readOnly = false);

    TMyIBDataSet* rows() const { return m_rows; }
    DataGrid* grid() const;
    QToolBar* toolBar() const { return m_toolBar; }
    QAction* actionNew() const { return m_new; }
    QAction* actionEdit() const { return m_edit; }
    QAction* actionDelete() const { return m_delete; }
    QAction* actionPost() const { return m_post; }
    QAction* actionCancel() const { return m_cancel; }

    void insertRow();
    void editRow();
    void deleteRow();
    // Posts the row being changed; false (reported) when the row was refused.
    bool postRow();
    void cancelRow();
    // The row being changed goes into the cache; false when it was refused.
    bool settle() { return postRow(); }
    // A new row at the end, its values set by the caller; the grid stays on it.
    void appendRow(const std::function<void()>& fill);
    void updateButtons();
    // A locked document's rows are only shown: no new, changed or deleted row.
    void setReadOnly(bool readOnly);
    bool readOnly() const { return m_readOnly; }

    // The grid's layout kept per user under the class of the window that holds it, in a section
    // of this list's own name, as lists keep theirs: restored when the window opens, saved when
    // it closes while "Ukládat nastavení tabulek" is on (also offered in the grid's menu).
    void restoreLayout(const QObject* form);
    void storeLayout(const QObject* form) const;

signals:
    // A row was posted, deleted or begun: the owner's record counts as changed.
    void changed();

private:
    TMyIBDataSet* m_rows;
    ListGrid* m_grid;
    QToolBar* m_toolBar;
    QAction* m_new;
    QAction* m_edit;
    QAction* m_delete;
    QAction* m_post;
    QAction* m_cancel;
    bool m_appending = false;
    bool m_readOnly = false;
};

} // namespace kvoro
