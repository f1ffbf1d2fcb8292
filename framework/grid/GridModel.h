#pragma once

#include "framework/grid/GridRows.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>
#include <vector>

namespace kvoro {

struct GridModelColumn
{
    QString field;
    QString caption;             // empty: the field name
    Qt::Alignment alignment = {}; // empty: numbers right, the rest left
    SummaryKind summary = SummaryKind::None;
    bool readOnly = false;
};

// The lines a grid shows over a dataset: its rows, or, once the user sorts, filters or groups,
// an order of them with group headers. Without any of those the rows are the dataset's own and
// arrive as the view scrolls (fetch on demand); with them every row is fetched first.
//
// Rows of the dataset are addressed as "source rows" (the dataset's record numbers), lines of
// the view as "view rows".
class GridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role {
        SourceRowRole = Qt::UserRole + 1, // int, -1 for a group header
        ValueRole,                        // the cell's value as the dataset holds it
        IsGroupRole,
        GroupLevelRole,
        GroupLabelRole, // "Město: Praha (12)"
        GroupCollapsedRole,
        DeletedRole, // FLAGDEL = 'T'
    };

    explicit GridModel(QObject* parent = nullptr);
    ~GridModel() override;

    void setDataSet(TMyIBDataSet* dataset);
    TMyIBDataSet* dataSet() const { return m_dataset; }
    // No columns: one column per field of the dataset.
    void setColumns(const std::vector<GridModelColumn>& columns);
    const std::vector<GridModelColumn>& columns() const { return m_columns; }
    int columnOfField(const QString& field) const; // -1 when the grid has no such column
    QString columnField(int column) const;
    int fieldIndex(int column) const;              // dataset field of a column, -1 when missing
    const DataField* field(int column) const;

    // --- arrangement (columns of this model) ---------------------------------------------------
    struct Arrangement
    {
        std::vector<SortColumn> sort;
        std::vector<SortColumn> groups;
        QHash<int, QString> filters; // column → text typed under its header
        bool operator==(const Arrangement&) const = default;
    };
    const Arrangement& arrangement() const { return m_arrangement; }
    void setArrangement(const Arrangement& arrangement);
    // Recomputes order, groups and sums from the rows now in the dataset.
    void refresh();
    bool isIdentity() const { return m_identity; }

    bool isGroupCollapsed(int viewRow) const;
    void setGroupCollapsed(int viewRow, bool collapsed);
    void setAllGroupsCollapsed(bool collapsed);

    // --- rows -----------------------------------------------------------------------------------
    int sourceRow(int viewRow) const; // -1 for a group header or out of range
    int viewRow(int sourceRow) const; // -1 when the row is filtered out or inside a collapsed group
    bool isGroupRow(int viewRow) const;
    const RowGroup* group(int viewRow) const;
    // Every source row that passes the filters, in view order (collapsed groups included).
    std::vector<int> orderedRows() const;
    bool isRowDeleted(int sourceRow) const;
    bool hasDeletedFlag() const { return m_flagDelField >= 0; }
    // What a data cell shows, straight from the dataset (the display role without a QVariant).
    QString cellText(int sourceRow, int column) const;
    Qt::Alignment columnAlignment(int column) const;
    // Fetches every row the dataset has not fetched yet, under the hourglass.
    void fetchAllRows();
    // Bytes of the grid's own arrays (order, lines, groups), beside the dataset's rows.
    qint64 memoryUsed() const;

    // --- summaries ------------------------------------------------------------------------------
    bool hasSummaries() const;
    QVariant footerValue(int column) const;
    QString footerText(int column) const;
    QVariant groupValue(int viewRow, int column) const;

    // --- editing and dragging -------------------------------------------------------------------
    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }
    // A failed post shows "Záznam nelze uložit." and leaves the row in edit state.
    void setKeyField(const QString& field) { m_keyField = field; }
    QString keyField() const; // "ID", else the first field
    int keyFieldIndex() const;
    QVariant keyAt(int sourceRow) const;

    static QString rowsMimeType();
    static QList<QVariant> keysFromMime(const QMimeData* data);
    void setRowDragEnabled(bool enabled) { m_dragEnabled = enabled; }
    bool isRowDragEnabled() const { return m_dragEnabled; }
    // Called for rows dropped on the grid: their keys, the mime data and the source row they
    // were dropped on (-1 below the rows). True when the owner took them.
    using DropHandler = std::function<bool(const QList<QVariant>& keys, const QMimeData* data, int targetRow)>;
    void setDropHandler(DropHandler handler) { m_dropHandler = std::move(handler); }
    bool hasDropHandler() const { return bool(m_dropHandler); }

    // --- QAbstractItemModel ---------------------------------------------------------------------
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) override;
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

signals:
    // Around a new arrangement of the same rows: the grid keeps its current and selected rows.
    void arrangementAboutToChange();
    void arrangementChanged();
    void summariesChanged();

private:
    void connectDataSet();
    void resolveFields();
    bool sameColumns() const;
    bool wantsIdentity() const;
    void recompute();
    void recomputeTotals();
    void rebuildItems();
    void rearrange(const std::function<void()>& change);
    void startReset();
    void startInsert(int first, int last);
    void startRemove(int first, int last);
    void finishReset();
    void finishInsert();
    void finishRemove();
    void onDataSetReset();
    void onRowsAppended(int first, int last);
    void onRowAboutToBeInserted(int row);
    void onRowInserted(int row);
    void onRowAboutToBeRemoved(int row);
    void onRowRemoved(int row);
    void onRowChanged(int row);
    std::vector<GridSummary> summaries() const;
    ViewSpec viewSpec() const;
    QString groupLabel(const RowGroup& g) const;
    const DataField* fieldOf(int column) const;

    QPointer<TMyIBDataSet> m_dataset;
    std::unique_ptr<DataSetRows> m_rows;
    std::vector<GridModelColumn> m_columns; // as declared
    std::vector<GridModelColumn> m_effective; // declared, or one per field
    std::vector<int> m_fieldOfColumn;
    int m_flagDelField = -1;

    Arrangement m_arrangement;
    bool m_identity = true;
    int m_rowCount = 0;        // rows the views know of
    ViewResult m_view;         // when not identity
    std::vector<ViewItem> m_items;
    mutable std::vector<int> m_inverse; // source row → view row, built on demand
    mutable bool m_inverseValid = false;
    QSet<QString> m_collapsed;
    QVariantList m_totals;
    bool m_resetting = false; // inside a reset: appended rows are part of it
    int m_structuralChange = 0;
    int m_newRow = -1; // inserted and not posted yet: shown whatever the filters say
    int m_notifying = 0;
    bool m_fetchQueued = false;

    bool m_editable = false;
    bool m_dragEnabled = false;
    QString m_keyField;
    DropHandler m_dropHandler;
};

} // namespace kvoro
