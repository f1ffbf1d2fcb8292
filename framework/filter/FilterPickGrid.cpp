/*
 * Shows the rows of one select in a multi-select grid from which a filter takes the picked IDs,
 * and shows a message instead of the grid when loading fails. The constructor builds the dataset,
 * the grid with its columns and a hidden label. open reloads the rows with the given parameters
 * and switches between the grid and the message. selectedIds and currentId read the ID column of
 * the picked and the current rows.
 */
#include "framework/filter/FilterPickGrid.h"

#include "framework/core/DialogService.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/GridHost.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

namespace kvoro {

FilterPickGrid::FilterPickGrid(const QString& name, const QString& title, FbDatabase* database, const QString& select,
                               const QList<Column>& columns, QWidget* parent)
    : QWidget(parent), m_title(title)
{
    setObjectName(name);
    m_data = new TMyIBDataSet(database, this);
    m_data->setObjectName(name + QStringLiteral("Data"));
    m_data->setSelectSql(select);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid = createListGrid(this, m_data);
    QWidget* view = gridWidget(m_grid);
    view->setObjectName(name + QStringLiteral("View"));
    view->setAccessibleName(title);
    for (const Column& c : columns)
        addGridColumn(m_grid, c.field, c.caption, c.width, true);
    setGridMultiSelect(m_grid, true);
    setGridFilterRow(m_grid, false);
    layout->addWidget(view, 1);
    m_messageLabel = new QLabel(this);
    m_messageLabel->setObjectName(name + QStringLiteral("Zprava"));
    m_messageLabel->setWordWrap(true);
    m_messageLabel->hide();
    layout->addWidget(m_messageLabel);
    connectGridSignals(
        m_grid, this, [this](int row) { emit currentRowChanged(row); }, [](int) {});
}

bool FilterPickGrid::open(const QVariantMap& params)
{
    try {
        // The dataset is closed and an active transaction rolled back, so the reopen reads fresh
        // rows.
        m_data->close();
        if (m_data->transaction()->isActive())
            m_data->transaction()->rollback();
        for (auto it = params.begin(); it != params.end(); ++it)
            m_data->setParam(it.key(), it.value());
        m_data->open();
        m_message.clear();
    } catch (const std::exception& e) {
        m_message = QStringLiteral("%1 nelze načíst, výběr podle nich není k dispozici.").arg(m_title);
        m_messageLabel->setText(m_message);
        m_messageLabel->setToolTip(errorText(e));
        m_messageLabel->setAccessibleName(m_message);
    }
    gridWidget(m_grid)->setVisible(m_message.isEmpty());
    m_messageLabel->setVisible(!m_message.isEmpty());
    if (m_message.isEmpty()) {
        // The first row becomes current, or none (-1) when empty.
        setGridCurrentRow(m_grid, m_data->isEmpty() ? -1 : 0);
        // Focusing the top row picks nothing: a grid without picked rows adds no condition.
        if (auto* view = dataGrid(m_grid)->view(); view && view->selectionModel())
            view->selectionModel()->clearSelection();
    }
    return m_message.isEmpty();
}

QList<qint64> FilterPickGrid::selectedIds() const
{
    QList<qint64> ids;
    const int key = m_data->fieldIndex(QStringLiteral("ID"));
    // With no ID column, an unreadable grid or closed data, the list is empty.
    if (!isReadable() || key < 0 || !m_data->isOpen())
        return ids;
    for (int row : gridSelectedRows(m_grid)) {
        const QVariant value = m_data->valueAt(row, key);
        // Rows with a null ID are skipped.
        if (!value.isNull())
            ids.append(value.toLongLong());
    }
    return ids;
}

qint64 FilterPickGrid::currentId() const
{
    const int row = gridCurrentRow(m_grid);
    const int key = m_data->fieldIndex(QStringLiteral("ID"));
    // Gives 0 when no row is current, the row is out of range, or there is no ID column.
    if (row < 0 || key < 0 || row >= m_data->recordCount())
        return 0;
    return m_data->valueAt(row, key).toLongLong();
}

} // namespace kvoro
