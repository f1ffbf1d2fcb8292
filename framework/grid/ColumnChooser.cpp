/*
 * A tool window listing the header's sections in visual order as checkable items, where ticking an
 * item shows or hides that column through the grid. refresh() rebuilds the list from the header's
 * current state and has to run before the dialog is shown, since the list does not follow later
 * header changes by itself.
 */
#include "framework/grid/ColumnChooser.h"

#include "framework/grid/DataGrid.h"
#include "framework/grid/GridModel.h"

#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace kvoro::gridui {

ColumnChooser::ColumnChooser(DataGrid* grid) : QDialog(grid, Qt::Tool), m_grid(grid)
{
    setObjectName(QStringLiteral("ColumnChooser"));
    setWindowTitle(QStringLiteral("Volitelné položky"));
    setAccessibleName(windowTitle());
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ColumnList"));
    m_list->setAccessibleName(QStringLiteral("Volitelné položky"));
    layout->addWidget(m_list);
    auto* close = new QPushButton(QStringLiteral("Zavřít"), this);
    close->setObjectName(QStringLiteral("BtnZavrit"));
    close->setAccessibleName(close->text());
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // refresh() sets check states while filling the list, which emits itemChanged; the flag
        // keeps those from reaching the grid as if the user had changed them.
        if (!m_refreshing)
            m_grid->setColumnVisible(item->data(Qt::UserRole).toString(), item->checkState() == Qt::Checked);
    });
    resize(240, 320);
}

void ColumnChooser::refresh()
{
    m_refreshing = true;
    m_list->clear();
    const QHeaderView* header = m_grid->view()->header();
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        auto* item = new QListWidgetItem(m_grid->captionOf(logical), m_list);
        // The field name is kept because setColumnVisible looks the column up by field, not by
        // logical index.
        item->setData(Qt::UserRole, m_grid->model()->columnField(logical));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(header->isSectionHidden(logical) ? Qt::Unchecked : Qt::Checked);
    }
    m_refreshing = false;
}

} // namespace kvoro::gridui
