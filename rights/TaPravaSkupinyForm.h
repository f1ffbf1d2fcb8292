#pragma once

#include "framework/db/FbServices.h"
#include "framework/forms/TSabForm.h"
#include "rights/RightsAdmin.h"
#include "rights/TaPravaRelaceForm.h"

#include <QHash>
#include <QPointer>

#include <functional>

class QAction;
class QCheckBox;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kvoro {

// "Nastavení práv": the server's users, the rights groups (SQL roles) with the focused user's
// membership, and the tree of rights items with the focused role's rights on each.
class TaPravaSkupinyForm : public TSabForm
{
    Q_OBJECT
public:
    explicit TaPravaSkupinyForm(QWidget* parent = nullptr);

    QListWidget* users() const { return m_users; }
    QListWidget* roles() const { return m_roles; }
    QTreeWidget* tree() const { return m_tree; }
    QCheckBox* rightBox(QChar letter) const;
    QAction* action(const QString& objectName) const { return m_actions.value(objectName); }
    TaPravaRelaceForm* relationsWindow() const { return m_relations; }

    QString currentUser() const;
    QString currentRole() const;
    int currentItemId() const;
    void setCurrentUser(const QString& name);
    void setCurrentRole(const QString& name);
    void setCurrentItem(int id);

    void loadUsers();
    void loadRoles();
    void loadItems();

    // Double-click on a role: the focused user joins or leaves it.
    void toggleMembership();
    // The four boxes, "Všechna práva", "Žádné právo" and their forms for every item.
    void toggleRight(QChar letter);
    void setRights(const ItemRights& rights);
    void setRightsOfAllItems(const ItemRights& rights);
    void newItem(bool child);
    void deleteItem();
    void openRelations();
    void newRole();
    void deleteRole();
    void newUser();
    void editUser();
    void deleteUser();

protected:
    bool FirstShow() override;
    void handleMessage(int message, qint64 wParam, qint64 lParam) override;

private:
    FbDatabase* database() const;
    QAction* addAction(QWidget* owner, const QString& caption, const QString& objectName, const std::function<void()>& slot);
    bool storeRights(int itemId, const ItemRights& rights);
    void showItemRights();
    void updateActions();
    void paintRoles();
    void openUserEditor(const QString& name);

    FbServiceParams m_service;
    QList<FbServices::User> m_userList;
    QListWidget* m_users;
    QListWidget* m_roles;
    QTreeWidget* m_tree;
    QHash<QChar, QCheckBox*> m_boxes;
    QHash<QString, QAction*> m_actions;
    QHash<int, QString> m_rightsOfItem;
    QPointer<TaPravaRelaceForm> m_relations;
    bool m_loading = false;
};

} // namespace kvoro
