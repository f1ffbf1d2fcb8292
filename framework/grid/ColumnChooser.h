#pragma once

#include <QDialog>

class QListWidget;

namespace kvoro {

class DataGrid;

namespace gridui {

// "Volitelné položky": which columns the grid shows.
class ColumnChooser : public QDialog
{
    Q_OBJECT
public:
    explicit ColumnChooser(DataGrid* grid);
    void refresh();
    QListWidget* list() const { return m_list; }

private:
    DataGrid* m_grid;
    QListWidget* m_list;
    bool m_refreshing = false;
};

} // namespace gridui
} // namespace kvoro
