#pragma once

#include <QHash>
#include <QHeaderView>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <map>
#include <utility>

class QLineEdit;

namespace kvoro {

class DataGrid;

namespace gridui {

// The header: over the captions the bands that group neighbouring columns (when a column names
// one), the captions with the sort marks of several columns, and under them, when shown, the
// filter row's editors.
class GridHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit GridHeader(DataGrid* grid, QWidget* parent);

    void setFilterRowVisible(bool visible);
    bool filterRowVisible() const { return m_filterRow; }
    void setFilterText(int logical, const QString& text); // without filterEdited
    QLineEdit* filterEditor(int logical) const;
    void syncEditors();
    void positionEditors();
    // Logical section → (1-based position among the keys, descending).
    void setSortMarks(const QHash<int, std::pair<int, bool>>& marks);
    Qt::KeyboardModifiers lastClickModifiers() const { return m_clickModifiers; }
    QSize sizeHint() const override;
    int captionHeight() const;
    int bandHeight() const; // 0 without bands
    // The band of each logical section, as the grid's columns declare them.
    void setBands(const QStringList& bands);

signals:
    void filterEdited(int logical, const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int stripHeight() const;
    QString bandOf(int logical) const;
    void flushFilters();
    void startGroupDrag();

    DataGrid* m_grid;
    bool m_filterRow = false;
    std::map<int, QPointer<QLineEdit>> m_editors;
    std::map<int, QString> m_pending;
    QTimer m_filterTimer;
    QHash<int, std::pair<int, bool>> m_marks;
    QStringList m_bands;
    Qt::KeyboardModifiers m_clickModifiers;
    QPoint m_pressPos;
    int m_pressLogical = -1;
};

} // namespace gridui
} // namespace kvoro
