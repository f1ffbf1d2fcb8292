/*
 * Keeps a local list of the transport groups met in the loading list's rows and ties its focus to
 * the list's focus. The group dataset shares the list's transaction and is opened once; rebuild
 * then refills it by hand from the distinct group keys of the list, reading each group once into
 * m_known. A group picked in a multi picker comes back through transferValue into addGroup, which
 * hands each missing consignment to the page; removing a group deletes its rows from the list.
 * m_syncing marks changes the panel makes itself, so the focus handlers of the two grids do not
 * answer each other.
 */
#include "forwarding/TransportGroupsPanel.h"

#include "forwarding/ConsignmentLinksPage.h"
#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/forms/TSabEdit.h"
#include "framework/grid/DataGrid.h"
#include "framework/grid/GridModel.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QSet>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace kvoro {

namespace {

const QString kGroup = QStringLiteral("ID_SKUPINY");

qint64 keyOf(const QVariant& value)
{
    // Null and invalid values give 0, which rebuild, addGroup and the focus handlers take as no
    // group.
    return value.isNull() || !value.isValid() ? 0 : value.toLongLong();
}

} // namespace

TransportGroupsPanel::TransportGroupsPanel(ConsignmentLinksPage* page, QWidget* parent) : QWidget(parent), m_page(page)
{
    setObjectName(QStringLiteral("PanelSkupiny"));
    m_groups = new TMyIBDataSet(page->links()->database(), this);
    m_groups->setObjectName(QStringLiteral("IBDataSkupiny"));
    // Only the columns: the rows follow the loading list.
    m_groups->setSelectSql(QStringLiteral("select ID, CISLO_SKUPINY, RADA, ID_PREPRAVY from SPE_ZASILKY_SKUPINY where ID = :ID"));
    m_groups->shareTransaction(page->links());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBarSkupiny"));
    layout->addWidget(bar);
    m_add = bar->addAction(QStringLiteral("Přidat CODE"), this, [this] { pridatSkupinu(); });
    m_add->setObjectName(QStringLiteral("BtnPridatSkupinu"));
    m_add->setToolTip(QStringLiteral("Přidá na přepravu všechny zásilky vybrané CODE (skupiny)"));
    m_remove = bar->addAction(QStringLiteral("Odebrat CODE"), this, [this] { odebratSkupinu(); });
    m_remove->setObjectName(QStringLiteral("BtnOdebratSkupinu"));
    m_remove->setToolTip(QStringLiteral("Odebere z přepravy všechny zásilky CODE (skupiny)"));
    for (QAction* action : {m_add, m_remove}) {
        if (QWidget* w = bar->widgetForAction(action)) {
            w->setObjectName(action->objectName());
            w->setAccessibleName(action->text());
        }
    }

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("GridSkupiny"));
    m_grid->setAccessibleName(QStringLiteral("CODE (skupina)"));
    m_grid->setDataSet(m_groups);
    m_grid->addColumn(QStringLiteral("CISLO_SKUPINY"), QStringLiteral("CODE (skupina)"), 90);
    m_grid->addColumn(QStringLiteral("RADA"), QStringLiteral("Řada"), 50);
    m_grid->setEditable(false);
    layout->addWidget(m_grid, 1);

    TMyIBDataSet* links = page->links();
    for (auto signal : {&TMyIBDataSet::opened, &TMyIBDataSet::modelReset})
        connect(links, signal, this, [this] { rebuild(); });
    connect(links, &TMyIBDataSet::posted, this, [this] { rebuild(); });
    connect(links, &TMyIBDataSet::rowRemoved, this, [this] { rebuild(); });
    connect(m_grid, &DataGrid::currentRowChanged, this, [this] { groupFocused(); });
    // A click on the group already focused selects its rows again.
    connect(m_grid->view(), &QAbstractItemView::clicked, this, [this] { groupFocused(); });
    connect(page->grid()->grid(), &DataGrid::currentRowChanged, this, [this] { linkRowFocused(); });
    updateActions();
}

void TransportGroupsPanel::rebuild()
{
    TMyIBDataSet* links = m_page->links();
    if (!links->isOpen())
        return;
    const int groupField = links->fieldIndex(kGroup);
    QList<qint64> ids;
    // Keys are distinct, non-zero and in order of first appearance: rows with groups 7, none, 7, 3
    // give 7 then 3. Without the column no key is collected and the panel is emptied.
    for (int row = 0; groupField >= 0 && row < links->recordCount(); ++row) {
        const qint64 id = keyOf(links->valueAt(row, groupField));
        if (id != 0 && !ids.contains(id))
            ids.append(id);
    }
    const QVariant kept = focusedGroup();
    // Set while the rows are dropped and appended, so focus moves in the panel grid do not select
    // rows in the list.
    m_syncing = true;
    try {
        if (!m_groups->isOpen()) {
            // The dataset is opened once with ID -1 and then filled by hand; its select is not run
            // again after that.
            m_groups->setParam(QStringLiteral("ID"), -1);
            m_groups->transaction()->startIfNeeded();
            m_groups->open();
        }
        for (qint64 id : std::as_const(ids)) {
            if (!m_known.contains(id)) {
                const QVariantList row = m_groups->database()->selectRow(
                    QStringLiteral("select ID, CISLO_SKUPINY, RADA, ID_PREPRAVY from SPE_ZASILKY_SKUPINY where ID = :ID"),
                    {{QStringLiteral("ID"), id}});
                // A group missing from the table still gets a row with its key and an empty
                // number, series and transport. Once known, a group is not read again.
                m_known.insert(id, row.isEmpty() ? QVariantList{id, QVariant(), QVariant(), QVariant()} : row);
            }
        }
        while (m_groups->recordCount() > 0)
            m_groups->dropRow(m_groups->recordCount() - 1);
        for (qint64 id : std::as_const(ids))
            m_groups->appendRow(m_known.value(id));
        // The focused group keeps its focus if it is still among the keys.
        if (!kept.isNull())
            m_groups->locate(QStringLiteral("ID"), kept);
    } catch (const std::exception& e) {
        m_syncing = false;
        Chyba(QStringLiteral("Nelze načíst CODE (skupiny zásilek)."), e);
        // After an error the panel stays as far as it got, and the actions stay as they were.
        return;
    }
    m_syncing = false;
    updateActions();
}

QVariant TransportGroupsPanel::focusedGroup() const
{
    const int row = m_grid->currentRow();
    if (!m_groups->isOpen() || row < 0 || row >= m_groups->recordCount())
        return {};
    return m_groups->valueAt(row, m_groups->fieldIndex(QStringLiteral("ID")));
}

void TransportGroupsPanel::pridatSkupinu()
{
    if (m_readOnly || !m_page->links()->isOpen())
        return;
    ListSelection selection;
    selection.target = this;
    selection.multi = true;
    // Picked groups reach transferValue, because the panel is the selection target.
    if (!openListForSelection(QStringLiteral("TsSkupinyZasilekForm"), selection, m_page->editorHandle()))
        Chyba(QStringLiteral("Nelze otevřít seznam CODE (skupin zásilek)."));
}

void TransportGroupsPanel::transferValue(const QVariant& value, int)
{
    addGroup(value);
}

void TransportGroupsPanel::addGroup(const QVariant& groupId)
{
    TMyIBDataSet* links = m_page->links();
    if (m_readOnly || !links->isOpen() || keyOf(groupId) == 0)
        return;
    QList<QVariantList> members;
    try {
        members = links->database()->selectRows(
            QStringLiteral("select ID from SPE_ZASILKY where ID_SKUPINY = :ID_SKUPINY order by CISLO_ZASILKY, ID"),
            {{kGroup, groupId.toLongLong()}});
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze načíst zásilky CODE (skupiny)."), e);
        return;
    }
    if (members.isEmpty()) {
        DialogService::instance().information(QStringLiteral("CODE (skupina) nemá žádné zásilky."));
        return;
    }
    // A consignment already on the transport is not put on it twice.
    QSet<qint64> present;
    const int consignmentField = links->fieldIndex(QStringLiteral("ID_ZASILKA"));
    for (int row = 0; row < links->recordCount(); ++row)
        present.insert(keyOf(links->valueAt(row, consignmentField)));
    for (const QVariantList& member : std::as_const(members)) {
        const qint64 id = keyOf(member.value(0));
        if (present.contains(id))
            continue;
        // When addOther returns false, the rest of the group is skipped; consignments added before
        // that stay in the list.
        if (!m_page->addOther(id))
            break;
        present.insert(id);
    }
    // If the panel has no row for the group, the focus stays where it is.
    if (m_groups->locate(QStringLiteral("ID"), groupId))
        m_grid->setCurrentRow(m_groups->recNo(), true);
}

void TransportGroupsPanel::odebratSkupinu()
{
    const QVariant group = focusedGroup();
    TMyIBDataSet* links = m_page->links();
    if (m_readOnly || group.isNull() || !links->isOpen())
        return;
    if (!m_page->grid()->settle())
        return;
    const int groupField = links->fieldIndex(kGroup);
    try {
        // Rows are visited from the last one down, so a removal never shifts a row not yet
        // visited: with the group at rows 1 and 3, row 3 goes first and row 1 is still row 1.
        for (int row = links->recordCount() - 1; row >= 0; --row) {
            if (keyOf(links->valueAt(row, groupField)) != group.toLongLong())
                continue;
            links->setRecNo(row);
            links->remove();
        }
    } catch (const std::exception& e) {
        // A failure stops the removal; rows removed before it stay removed, and the buttons and
        // the panel are refreshed either way.
        Chyba(QStringLiteral("Záznam nelze smazat."), e);
    }
    m_page->grid()->updateButtons();
    rebuild();
}

void TransportGroupsPanel::linkRowFocused()
{
    // A focus move made by the panel itself is not answered.
    if (m_syncing)
        return;
    TMyIBDataSet* links = m_page->links();
    const int row = m_page->grid()->grid()->currentRow();
    if (!links->isOpen() || row < 0 || row >= links->recordCount())
        return;
    const QVariant group = links->valueAt(row, links->fieldIndex(kGroup));
    // A row without a group, or a row of the group already focused, leaves the panel alone.
    if (keyOf(group) == 0 || keyOf(focusedGroup()) == keyOf(group))
        return;
    // Set so that groupFocused, reached through the panel grid's focus change, only updates the
    // actions and does not select the whole group in the list.
    m_syncing = true;
    if (m_groups->locate(QStringLiteral("ID"), group))
        m_grid->setCurrentRow(m_groups->recNo(), true);
    m_syncing = false;
}

void TransportGroupsPanel::groupFocused()
{
    // Runs before the guard, so the remove button follows the focus also during the panel's own
    // moves.
    updateActions();
    if (m_syncing)
        return;
    const qint64 group = keyOf(focusedGroup());
    TMyIBDataSet* links = m_page->links();
    if (group == 0 || !links->isOpen())
        return;
    DataGrid* linkGrid = m_page->grid()->grid();
    const int groupField = links->fieldIndex(kGroup);
    m_syncing = true;
    bool first = true;
    for (int row = 0; row < links->recordCount(); ++row) {
        if (keyOf(links->valueAt(row, groupField)) != group)
            continue;
        if (first) {
            // The first row of the group becomes the list's current row; the rest join its
            // selection below.
            linkGrid->setCurrentRow(row, true);
            first = false;
            continue;
        }
        // Added to the selection without moving the focus, which would select the row alone.
        const QModelIndex index = linkGrid->model()->index(linkGrid->viewRow(row), 0);
        linkGrid->view()->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    m_syncing = false;
}

void TransportGroupsPanel::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    updateActions();
}

void TransportGroupsPanel::updateActions()
{
    m_add->setEnabled(!m_readOnly);
    // Removing needs a focused group.
    m_remove->setEnabled(!m_readOnly && !focusedGroup().isNull());
}

} // namespace kvoro
