#pragma once

// The parts the data grid is made of. Only DataGrid uses them.

#include <QDialog>
#include <QFrame>
#include <QHash>
#include <QHeaderView>
#include <QPointer>
#include <QRawFont>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>

#include <map>
#include <vector>

class QLineEdit;
class QListWidget;

namespace kvoro {

class DataGrid;

namespace gridui {

QString columnMimeType(); // a header dragged towards the grouping panel
QString groupMimeType();  // a grouped column dragged out of the panel

// The header: captions with the sort marks of several columns, and under them, when shown,
// the filter row's editors.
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

signals:
    void filterEdited(int logical, const QString& text);

protected:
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
    void flushFilters();
    void startGroupDrag();

    DataGrid* m_grid;
    bool m_filterRow = false;
    std::map<int, QPointer<QLineEdit>> m_editors;
    std::map<int, QString> m_pending;
    QTimer m_filterTimer;
    QHash<int, std::pair<int, bool>> m_marks;
    Qt::KeyboardModifiers m_clickModifiers;
    QPoint m_pressPos;
    int m_pressLogical = -1;
};

// Single-line cell texts drawn without a text layout: glyphs and advances of the Latin
// characters (Czech included) come from a table per font. A text with any other character goes
// the usual way. Cell fonts skip shaping, so both ways give the same picture.
class CellText
{
public:
    void setFont(const QFont& font);
    // The text's width in pixels; -1 when the table cannot tell.
    int width(const QString& text) const;
    // Draws at the baseline point; false when the text needs the usual way.
    bool draw(QPainter* painter, const QPoint& baseline, const QString& text) const;

private:
    bool glyph(ushort unicode) const;

    static constexpr int kChars = 0x250; // through Latin Extended-B
    QFont m_font;
    QRawFont m_raw;
    mutable std::vector<quint32> m_glyphs;
    mutable std::vector<qreal> m_advances;
    mutable std::vector<bool> m_known;
    bool m_ready = false;
};

class GridView : public QTreeView
{
    Q_OBJECT
public:
    explicit GridView(DataGrid* grid);
    void relayout() { updateGeometries(); }
    int groupIndent() const { return 16; }

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRect expanderRect(const QModelIndex& index, const QRect& rowRect) const;
    void drawDataRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void drawGroupRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    DataGrid* m_grid;
    mutable CellText m_cellText;
};

class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit GridDelegate(DataGrid* grid);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    DataGrid* m_grid;
};

// The grouping panel above the header: the grouped columns, or the hint how to group.
class GroupPanel : public QWidget
{
    Q_OBJECT
public:
    explicit GroupPanel(DataGrid* grid);
    static QString emptyText();
    QSize sizeHint() const override;
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct Chip
    {
        QString field;
        QString caption;
        bool descending;
        QRect rect;
    };
    QList<Chip> chips() const;
    int chipAt(const QPoint& pos) const;

    DataGrid* m_grid;
    int m_pressed = -1;
    QPoint m_pressPos;
};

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

// The incremental search box: opens on typing into the grid, follows the text, closes after
// five seconds without a key, on Enter or Esc, or when the user clicks elsewhere.
class SearchPopup : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kIdleMs = 5000;
    explicit SearchPopup(DataGrid* grid);
    void start(const QString& text);
    QLineEdit* editor() const { return m_edit; }
    const QTimer& idleTimer() const { return m_idle; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    DataGrid* m_grid;
    QLineEdit* m_edit;
    QTimer m_idle;
};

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
