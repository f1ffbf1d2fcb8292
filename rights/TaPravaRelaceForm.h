#pragma once

#include "framework/forms/TSabForm.h"
#include "rights/RightsAdmin.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace kvoro {

// "Relace skupin": the relations of the rights item focused in the administration window
// above, the relations no item holds yet below. A double-click moves a relation between them.
class TaPravaRelaceForm : public TSabForm
{
    Q_OBJECT
public:
    explicit TaPravaRelaceForm(QWidget* parent = nullptr);

    // Follows the focused item; 0 shows nothing assigned.
    void setItem(int itemId, const QString& itemName);
    void refresh();

    QTreeWidget* assigned() const { return m_assigned; }
    QTreeWidget* unassigned() const { return m_unassigned; }
    // The double-clicks, by relation name; false after a shown failure.
    bool assign(const QString& relation);
    bool unassign(const QString& relation);

private:
    FbDatabase* database() const;
    static void fill(QTreeWidget* tree, const QList<rightsadmin::Relation>& relations);

    int m_itemId = 0;
    QString m_itemName;
    QTreeWidget* m_assigned;
    QTreeWidget* m_unassigned;
};

} // namespace kvoro
