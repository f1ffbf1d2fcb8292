#pragma once

#include <QWidget>

namespace kvoro {

class DataGrid;

namespace gridui {

// The footer under the rows: the column sums, aligned with their columns.
class FooterBar : public QWidget
{
    Q_OBJECT
public:
    explicit FooterBar(DataGrid* grid);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DataGrid* m_grid;
};

} // namespace gridui
} // namespace kvoro
