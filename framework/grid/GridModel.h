#pragma once

#include "framework/db/DataSetModel.h"
#include "framework/grid/GridRows.h"

#include <QHash>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kvoro {

struct GridModelColumn
{
    QString field;
    QString caption; // empty: the field name
    Qt::Alignment alignment = {}; // empty: numbers right, the rest left
    SummaryKind summary = SummaryKind::None;
    bool readOnly = false;
    QString format; // a number's display format; empty: the program's own
    std::function<QString(const QVariant& value)> toText; // see DataColumn
    std::function<std::optional<QVariant>(const QString& text, QString* reason)> fromText;
};

// The lines a grid shows over a dataset: its rows, or, once the user sorts, filters or groups,
// an order of them with group headers. This is the dataset's one table model with the grid's
// arrangement on top: without any arrangement the lines are the dataset's own rows and arrive as
// the view scrolls (fetch on demand); with one every row is fetched first.
class GridModel : public DataSetModel
{
    Q_OBJECT
public:
    enum Role {
        IsGroupRole = FirstArrangementRole,
        GroupLevelRole,
        GroupLabelRole, // "Město: Praha (12)"
        GroupCollapsedRole,
        DeletedRole, // FLAGDEL = 'T'
    };

    explicit GridModel(QObject* parent = nullptr);
    ~GridModel() override;

    void setDataSet(TMyIBDataSet* dataset) override;
    // No columns: one column per field of the dataset.
    void setColumns(const std::vector<GridModelColumn>& columns);
    const std::vector<GridModelColumn>& columns() const { return m_columns; }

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
    int sourceRow(int viewRow) const override; // -1 for a group header or out of range
    int viewRow(int sourceRow) const override; // -1 when filtered out or inside a collapsed group
    bool isGroupRow(int viewRow) const;
    const RowGroup* group(int viewRow) const;
    // Every source row that passes the filters, in view order (collapsed groups included).
    std::vector<int> orderedRows() const;
    bool isRowDeleted(int sourceRow) const;
    bool hasDeletedFlag() const { return m_flagDelField >= 0; }
    // Fetches every row the dataset has not fetched yet, under the hourglass.
    void fetchAllRows() override;
    // Bytes of the grid's own arrays (order, lines, groups), beside the dataset's rows.
    qint64 memoryUsed() const;

    // --- summaries ------------------------------------------------------------------------------
    bool hasSummaries() const;
    QVariant footerValue(int column) const;
    QString footerText(int column) const;
    QVariant groupValue(int viewRow, int column) const;

    // --- keys and dragging ----------------------------------------------------------------------
    void setKeyField(const QString& field) { m_keyField = field; }
    QString keyField() const; // "ID", else the first field
    int keyFieldIndex() const;
    QVariant keyAt(int sourceRow) const;

    static QString rowsMimeType();
    // The dragging grid's own mark on its rows.
    static QString sourceMimeType();
    void setDragSourceTag(const QByteArray& tag) { m_sourceTag = tag; }
    // The widget the drop being handled was dragged from (QDropEvent::source()), set by the view
    // around the drop; null otherwise or for a drag from another program.
    void setDropSource(QObject* source) { m_dropSource = source; }
    QObject* dropSource() const { return m_dropSource; }
    // Whether the rows come from `grid`: by the drag's source (a widget inside the grid), else by
    // the mark the grid puts on the rows it drags (a drag replayed without a drag manager has no
    // source).
    static bool draggedFrom(const QMimeData* data, const QObject* source, const QObject* grid);
    static QList<QVariant> keysFromMime(const QMimeData* data);
    void setRowDragEnabled(bool enabled) { m_dragEnabled = enabled; }
    bool isRowDragEnabled() const { return m_dragEnabled; }
    void setRowDragFields(const QStringList& fields) { m_dragFields = fields; }
    // Called for rows dropped on the grid: their keys, the mime data and the source row they
    // were dropped on (-1 below the rows). True when the owner took them.
    using DropHandler = std::function<bool(const QList<QVariant>& keys, const QMimeData* data, int targetRow)>;
    void setDropHandler(DropHandler handler) { m_dropHandler = std::move(handler); }
    bool hasDropHandler() const { return bool(m_dropHandler); }

    // --- QAbstractItemModel ---------------------------------------------------------------------
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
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

protected:
    void rebuildLines() override;
    void clearLines() override;
    void columnsResolved() override;
    void onDataSetReset() override;
    void onRowsAppended(int first, int last) override;
    void onRowAboutToBeInserted(int row) override;
    void onRowInserted(int row) override;
    void onRowAboutToBeRemoved(int row) override;
    void onRowRemoved(int row) override;
    void onRowChanged(int row) override;

private:
    SummaryKind summaryOf(int column) const;
    bool wantsIdentity() const;
    void recompute();
    void recomputeTotals();
    void rebuildItems();
    void rearrange(const std::function<void()>& change);
    std::vector<GridSummary> summaries() const;
    ViewSpec viewSpec() const;
    QString groupLabel(const RowGroup& g) const;

    std::unique_ptr<DataSetRows> m_rows;
    std::vector<GridModelColumn> m_columns; // as declared
    int m_flagDelField = -1;

    Arrangement m_arrangement;
    bool m_identity = true;
    ViewResult m_view; // when not identity
    std::vector<ViewItem> m_items;
    mutable std::vector<int> m_inverse; // source row → view row, built on demand
    mutable bool m_inverseValid = false;
    QSet<QString> m_collapsed;
    QVariantList m_totals;
    int m_newRow = -1; // inserted and not posted yet: shown whatever the filters say

    bool m_dragEnabled = false;
    QStringList m_dragFields;
    QByteArray m_sourceTag;
    QPointer<QObject> m_dropSource;
    QString m_keyField;
    DropHandler m_dropHandler;
};

} // namespace kvoro
