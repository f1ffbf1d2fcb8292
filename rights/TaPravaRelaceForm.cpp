/*
 * Shows the relations assigned to one rights item in one tree and the relations no item holds in
 * the other. setItem stores the item's key and name and calls refresh, which fills both trees from
 * rightsadmin. assign and unassign make one change and then refresh. Each row keeps its relation
 * row key and type as item data, so a double-click can pass them on without another query. The
 * connection is fetched from the FormHost on every call.
 */
#include "rights/TaPravaRelaceForm.h"

#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/forms/FormHost.h"

#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kvoro {

namespace {

// Item data slots. The row key is used by unassign, the type letter by assign.
constexpr int kRowIdRole = Qt::UserRole;
constexpr int kTypeRole = Qt::UserRole + 1;

QTreeWidget* relationTree(const QString& objectName, const QString& caption, QWidget* parent)
{
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(objectName);
    tree->setRootIsDecorated(false);
    tree->setColumnCount(1);
    tree->setHeaderLabels({caption});
    tree->setAccessibleName(caption);
    return tree;
}

} // namespace

TaPravaRelaceForm::TaPravaRelaceForm(QWidget* parent) : TSabForm(parent)
{
    setObjectName(QStringLiteral("TaPravaRelaceForm"));
    setWindowTitle(QStringLiteral("Relace skupin"));
    setAccessibleName(windowTitle());
    setAttribute(Qt::WA_DeleteOnClose);

    m_assigned = relationTree(QStringLiteral("GridRelaceSkupiny"), QStringLiteral("Relace skupiny"), this);
    m_unassigned = relationTree(QStringLiteral("GridRelaceNeprirazene"), QStringLiteral("Relace nepřiřazené"), this);
    // Only the name is passed on. assign and unassign look the row up again by exact name in the
    // matching tree.
    connect(m_assigned, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { unassign(item->text(0)); });
    connect(m_unassigned, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { assign(item->text(0)); });

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(m_assigned);
    splitter->addWidget(m_unassigned);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);
    resize(320, 520);
}

FbDatabase* TaPravaRelaceForm::database() const
{
    FormHost* host = FormHost::instance();
    return host ? host->database() : nullptr;
}

void TaPravaRelaceForm::fill(QTreeWidget* tree, const QList<rightsadmin::Relation>& relations)
{
    tree->clear();
    for (const rightsadmin::Relation& relation : relations) {
        auto* row = new QTreeWidgetItem(tree, {relation.name});
        row->setData(0, kRowIdRole, relation.id);
        row->setData(0, kTypeRole, relation.type);
        // Views and procedures stand out from the tables.
        if (relation.type != QLatin1String("T")) {
            QFont font = row->font(0);
            font.setBold(true);
            row->setFont(0, font);
        }
    }
}

void TaPravaRelaceForm::setItem(int itemId, const QString& itemName)
{
    m_itemId = itemId;
    m_itemName = itemName;
    refresh();
}

void TaPravaRelaceForm::refresh()
{
    // The header is set before the connection check, so it follows the item even without a
    // connection.
    const QString caption = QStringLiteral("Relace skupiny ") + m_itemName;
    m_assigned->setHeaderLabels({caption});
    FbDatabase* db = database();
    if (!db || !db->isConnected())
        return;
    try {
        // An item key of 0 or less shows an empty assigned list without a query. The unassigned
        // list is loaded in every case.
        fill(m_assigned, m_itemId > 0 ? rightsadmin::assignedRelations(*db, m_itemId) : QList<rightsadmin::Relation>{});
        fill(m_unassigned, rightsadmin::unassignedRelations(*db));
    } catch (const FbError& e) {
        Chyba(QStringLiteral("Relace nelze načíst."), e.text());
    }
}

bool TaPravaRelaceForm::assign(const QString& relation)
{
    // Uses the first exact match. Returns false with no change when there is no match, no current
    // item, or requireConnectedDatabase refuses.
    const QList<QTreeWidgetItem*> found = m_unassigned->findItems(relation, Qt::MatchExactly);
    FbDatabase* db = database();
    if (found.isEmpty() || m_itemId <= 0 || !requireConnectedDatabase(db))
        return false;
    try {
        BusyCursor busy;
        // The row key is 0 because the relation has no assignment row yet. The type is the one
        // fill stored on the row.
        rightsadmin::assignRelation(*db, m_itemId, {0, relation, found.first()->data(0, kTypeRole).toString()});
    } catch (const FbError& e) {
        Chyba(QStringLiteral("Chyba při přiřazování relace."), e.text());
        return false;
    }
    refresh();
    return true;
}

bool TaPravaRelaceForm::unassign(const QString& relation)
{
    const QList<QTreeWidgetItem*> found = m_assigned->findItems(relation, Qt::MatchExactly);
    FbDatabase* db = database();
    if (found.isEmpty() || !requireConnectedDatabase(db))
        return false;
    try {
        BusyCursor busy;
        // Passes the row key fill stored. toInt gives 0 if the data is missing.
        rightsadmin::unassignRelation(*db, found.first()->data(0, kRowIdRole).toInt());
    } catch (const FbError& e) {
        Chyba(QStringLiteral("Chyba při odebírání relace."), e.text());
        return false;
    }
    // Refreshes only on success. After a failure the trees stay as they were.
    refresh();
    return true;
}

} // namespace kvoro
