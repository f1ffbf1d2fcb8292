#pragma once

#include "framework/grid/GridRows.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QStyleOptionViewItem>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QMimeData;
class QTreeView;

namespace kvoro {

class GridModel;
class IniFile;
class TMyIBDataSet;
class UserSettingsFolder;

namespace gridui {
class GridView;
class GridHeader;
class GroupPanel;
class FooterBar;
class SearchPopup;
class ColumnChooser;
class GridDelegate;
} // namespace gridui

// The data grid of every list: a dataset's rows with sorting by several columns, grouping with
// group and footer sums, a filter row, in-grid editing, several selected rows, struck-through
// retired rows (FLAGDEL = 'T'), drag and drop of rows, best fit and auto width, export to Excel
// and HTML, and its layout saved per user.
//
// Rows are addressed by their record number in the dataset ("row"); the grid moves the
// dataset's cursor with its focused row and follows the cursor when code moves it.
class DataGrid : public QWidget
{
    Q_OBJECT
public:
    // What a custom painter gets of the cell it may draw.
    struct Cell
    {
        int row = -1;
        QString field;
        QVariant value;
        QString text;
        bool deleted = false;
    };
    // Returns true when it drew the cell; false leaves the cell to the grid.
    using CellPainter = std::function<bool(QPainter* painter, const QStyleOptionViewItem& option, const Cell& cell)>;

    struct Column
    {
        QString field;
        QString caption; // empty: the field name
        int width = 0; // 0: from the field's kind and size
        bool visible = true;
        Qt::Alignment alignment = {}; // empty: numbers right, the rest left
        SummaryKind summary = SummaryKind::None;
        bool button = false; // the cell has a look-up button (Ctrl+Space, best fit)
        bool readOnly = false;
        QString format; // a number's display format ("# ##0.0 %"); empty: the program's own
        bool checkBox = false; // a 'T'/'F' flag shown and edited as a check box
        QStringList choices; // the texts the cell may hold, picked from a drop-down
        CellPainter painter;
        std::function<void(int row)> onButton; // the look-up of a button column
        // A look-up column: the cell stores a key and shows its text; editing offers the texts
        // in a drop-down, with an empty entry for no value.
        QList<QPair<QVariant, QString>> lookup;
        // Further texts of each look-up entry, in the entry's order, shown as more columns of the
        // drop-down (a state's number and name beside its code); the cell keeps the entry's text.
        QList<QStringList> lookupDetail;
        QString lookupText(const QVariant& key) const;
        // With `choices`: the cell also takes text that is none of them (a place not yet listed).
        bool choicesEditable = false;
        // The caption of the band over the column; neighbouring columns of one band share it.
        QString band;
        // A value read and typed in a form of its own (hours as "h:mm"): its text, and the value
        // of typed text (nullopt with the reason when unreadable).
        std::function<QString(const QVariant& value)> toText;
        std::function<std::optional<QVariant>(const QString& text, QString* reason)> fromText;
    };

    struct SortKey
    {
        QString field;
        bool descending = false;
        bool operator==(const SortKey&) const = default;
    };

    // Where the user was, by key, to come back to after the rows were re-read.
    struct Position
    {
        QVariant key; // the focused row's key (or its neighbour's)
        QVariant topKey; // the key of the row at the top of the view
        int topRow = -1; // view row at the top, when the key is gone
        int currentRow = -1;
    };

    enum class ExportFormat { Excel, Html };

    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    void setDataSet(TMyIBDataSet* dataset);
    TMyIBDataSet* dataSet() const;
    // The field whose values identify rows (drag and drop, positions); default "ID", else the first.
    void setKeyField(const QString& field);
    QString keyField() const;

    // --- columns ------------------------------------------------------------------------------
    // Without declared columns the grid shows every field of the dataset.
    void setColumns(const QList<Column>& columns);
    void addColumn(const Column& column);
    void addColumn(const QString& field, const QString& caption, int width = 0, bool visible = true);
    QList<Column> columns() const; // as declared, with the current widths and visibility
    // Changes what a column offers (look-up entries, choices, band) or how it reads its values
    // (toText) in place: unlike setColumns, the order, widths and sorting the user gave stay.
    void changeColumn(const QString& field, const std::function<void(Column&)>& change);
    QStringList bands() const; // the band captions in view order, each once
    void setColumnVisible(const QString& field, bool visible);
    bool isColumnVisible(const QString& field) const;
    void setColumnWidth(const QString& field, int width);
    int columnWidth(const QString& field) const;
    void moveColumn(const QString& field, int visualIndex);
    QStringList visibleColumns() const; // fields in view order
    QString focusedField() const;

    // --- sorting, grouping, filtering ---------------------------------------------------------
    void setSortKeys(const QList<SortKey>& keys);
    QList<SortKey> sortKeys() const;
    // What a header click does: alone, the column sorts (ascending, then descending); with
    // `add` (Ctrl+click) the column joins the keys, turns descending, then leaves them.
    void sortByColumn(const QString& field, bool add);

    void setGroupKeys(const QList<SortKey>& keys);
    QList<SortKey> groupKeys() const;
    void groupByColumn(const QString& field, bool group = true);
    void setGroupPanelVisible(bool visible);
    bool isGroupPanelVisible() const;
    void setGroupCollapsed(int viewRow, bool collapsed);
    void setAllGroupsCollapsed(bool collapsed);

    void setFilterRowVisible(bool visible); // hiding the row also drops its filters
    bool isFilterRowVisible() const;
    void setFilterText(const QString& field, const QString& text);
    QString filterText(const QString& field) const;
    void clearFilters();

    // --- summaries ----------------------------------------------------------------------------
    void setFooterVisible(bool visible);
    bool isFooterVisible() const;
    QVariant footerValue(const QString& field) const;
    QString footerText(const QString& field) const;
    QVariant groupValue(int viewRow, const QString& field) const;

    // --- rows ---------------------------------------------------------------------------------
    int viewRowCount() const; // lines of the view, group headers included
    int sourceRow(int viewRow) const; // -1 for a group header
    int viewRow(int row) const;
    bool isGroupRow(int viewRow) const;
    bool isRowDeleted(int row) const;
    int currentRow() const; // -1 when none or a group header is focused
    // Focuses, selects and shows the row; with `selectOnly`, or with one row selectable, it is
    // the only one selected.
    void setCurrentRow(int row, bool selectOnly = false);
    void setMultiSelect(bool on);
    bool multiSelect() const;
    QList<int> selectedRows() const; // in view order
    QVariant keyOf(int row) const;
    // Every row that passes the filters, in view order (inside collapsed groups too).
    std::vector<int> rowsInViewOrder() const;
    void fetchAll();

    // --- editing, dragging --------------------------------------------------------------------
    void setEditable(bool on);
    bool isEditable() const;
    // Off: cells are edited only when asked (F2, a new row), not by typing or double-clicking.
    void setEditOnTyping(bool on);
    // Opens the editor of the focused cell, or of the first editable cell of the row when the
    // focused one is read-only.
    void editCurrentCell();
    // Rows the user may add from the keyboard: Tab past the last cell of the last row calls
    // the handler, which appends a row and makes it current; false when it did not.
    void setNewRowHandler(std::function<bool()> handler);
    // The row being inserted was begun by the program (its defaults filled in) and counts as
    // untouched until a value of it changes: leaving it or settling it drops it, so a row
    // appended by a key and never typed into is not stored empty.
    void markNewRowUntouched();
    bool newRowUntouched() const;
    // Cancels the untouched new row; true when there was one.
    bool dropUntouchedNewRow();
    // Moves to the next (or previous) editable cell in view order, wrapping to the next row and,
    // past the last row, starting a new one where the grid takes new rows; with `edit` the
    // cell's editor opens. Read-only columns are passed by. False when there is no such cell.
    bool editNextCell(bool forward, bool edit);
    // Runs the focused column's look-up; false when it has none.
    bool triggerCellButton();

    void setRowDragEnabled(bool on);
    // Rows dropped on the grid: their keys, the mime data and the row dropped on (-1 below the
    // rows). True when the owner took them.
    using DropHandler = std::function<bool(const QList<QVariant>& keys, const QMimeData* data, int targetRow)>;
    void setDropHandler(DropHandler handler);
    static QString rowsMimeType();
    static QList<QVariant> draggedKeys(const QMimeData* data);

    // --- widths -------------------------------------------------------------------------------
    void bestFit();
    void setAutoWidth(bool on);
    bool autoWidth() const;

    // --- context menu -------------------------------------------------------------------------
    // kvoro.ini, where the filter row's choice is remembered; may be null.
    void setIniFile(IniFile* ini);
    // The owner's option "Ukládat nastavení tabulek", offered in the menu.
    void setSaveSettingsOption(std::function<bool()> get, std::function<void(bool)> set);
    QMenu* contextMenu() const;
    void showColumnChooser();

    // --- export -------------------------------------------------------------------------------
    // The visible columns and the rows in view order; failures shown through Chyba.
    bool exportTo(ExportFormat format, const QString& path);
    // The menu's flow: save dialog, export, offer to open the file.
    void exportData(ExportFormat format);
    // How an exported file is opened; the desktop's application by default.
    static void setFileOpener(std::function<void(const QString& path)> opener);

    // --- layout -------------------------------------------------------------------------------
    bool writeLayout(IniFile& ini, const QString& section) const;
    bool readLayout(const IniFile& ini, const QString& section);
    // The form's part of the section name; the grid's object name follows it.
    void setIniSectionName(const QString& name);
    QString layoutSection() const;
    // Through the user's GRIDS folder; nothing is written unless `enabled`.
    bool saveLayout(const UserSettingsFolder& folder, const QString& className, const QString& fileName, bool enabled) const;
    bool loadLayout(const UserSettingsFolder& folder, const QString& className, const QString& fileName);

    // --- position -----------------------------------------------------------------------------
    Position position(bool neighbour = false) const;
    void restorePosition(const Position& position);

    // --- incremental search -------------------------------------------------------------------
    // Opens the search box with the text, as typing into the grid does.
    void startIncrementalSearch(const QString& text);
    // Moves to the first row whose focused column starts with the text; false (and a beep) when none.
    bool searchFocusedColumn(const QString& text);
    QWidget* searchPopup() const;

    QTreeView* view() const;
    GridModel* model() const;

signals:
    void currentRowChanged(int row);
    void activated(int row);
    void selectionChanged();

private:
    friend class gridui::GridView;
    friend class gridui::GridHeader;
    friend class gridui::GroupPanel;
    friend class gridui::FooterBar;
    friend class gridui::ColumnChooser;
    friend class gridui::GridDelegate;

    struct Private;
    std::unique_ptr<Private> d;

    void applyColumns();
    void applyEditTriggers();
    void applyArrangement();
    void onHeaderClicked(int section);
    void onCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    void onDataSetCurrentChanged(int row);
    void onViewActivated(const QModelIndex& index);
    void rememberView();
    void restoreView();
    void applyAutoWidth(int keepSection = -1);
    void buildMenu();
    int columnIndex(const QString& field) const;
    const Column* declaredColumn(int column) const;
    QString captionOf(int column) const;
    void ensureAllRows();
    int defaultWidth(int column) const;
    void updateFooter();
    int firstVisibleColumn() const;
    bool isCellEditable(int viewRow, int column) const;
    void openCellEditor(const QModelIndex& index);
    void moveToViewRow(int viewRow, bool selectOnly);
};

} // namespace kvoro
