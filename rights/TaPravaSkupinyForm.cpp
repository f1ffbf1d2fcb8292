/*
 * The administration window for users, rights groups (roles) and rights items. Users come from the
 * security service connected in FirstShow, while roles and items come from the database. Changing
 * the user repaints the membership marks on the roles. Changing the role rebuilds the item tree
 * with that role's rights. Changing the item updates the four check boxes and the relations window
 * if one is open. Each edit calls rightsadmin and then reloads the affected pane. m_loading tells
 * signal handlers when a pane is being refilled. Role changes are announced with
 * PRAVA_ROLE_CHANGE, which handleMessage answers by reloading roles.
 */
#include "rights/TaPravaSkupinyForm.h"

#include "framework/core/DialogService.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/forms/FormHost.h"
#include "rights/TFBUsersEditFrm.h"
#include "rights/TaPravaRelaceForm.h"
#include "rights/TaRoleEditForm.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace kvoro {

namespace {

// Item data slot holding the rights item's key.
constexpr int kIdRole = Qt::UserRole;

// The state image of an item: grey no right, amber some, green all four.
QIcon stateIcon(int index)
{
    // qBound clamps the index, so a stateIndex outside 0 to 2 is drawn with the nearest end
    // colour.
    static const QColor colours[] = {QColor(0x9e, 0x9e, 0x9e), QColor(0xf0, 0xa0, 0x20), QColor(0x2e, 0x9e, 0x3e)};
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colours[qBound(0, index, 2)]);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(1, 1, 10, 10);
    return QIcon(pixmap);
}

// A member gets a filled disc. A non-member gets only a ring, because the brush is transparent.
QIcon memberIcon(bool member)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(member ? QColor(0x2e, 0x6e, 0xc8) : QColor(0xb0, 0xb0, 0xb0), 2));
    painter.setBrush(member ? QColor(0x2e, 0x6e, 0xc8) : QColor(Qt::transparent));
    painter.drawEllipse(2, 2, 8, 8);
    return QIcon(pixmap);
}

// The label's buddy is the content, and the content takes the caption as its accessible name. Zero
// margins keep the panes aligned.
QWidget* titled(const QString& caption, QWidget* content, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* label = new QLabel(caption, box);
    label->setBuddy(content);
    content->setAccessibleName(caption);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(content);
    return box;
}

} // namespace

TaPravaSkupinyForm::TaPravaSkupinyForm(QWidget* parent) : TSabForm(parent)
{
    setObjectName(QStringLiteral("TaPravaSkupinyForm"));
    setWindowTitle(QStringLiteral("Nastavení práv"));
    setAccessibleName(windowTitle());
    setAttribute(Qt::WA_DeleteOnClose);

    m_users = new QListWidget(this);
    m_users->setObjectName(QStringLiteral("ListUzivatele"));
    m_roles = new QListWidget(this);
    m_roles->setObjectName(QStringLiteral("GridRole"));
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreePolozky"));
    m_tree->setHeaderLabels({QStringLiteral("Položka")});
    // Double-click or the edit key starts renaming. The itemChanged handler then stores the new
    // name.
    m_tree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);

    auto* rightsPanel = new QWidget(this);
    auto* boxes = new QHBoxLayout(rightsPanel);
    boxes->setContentsMargins(0, 0, 0, 0);
    const QList<QPair<QChar, QString>> letters = {{QLatin1Char('S'), QStringLiteral("Prohlížení")},
                                                  {QLatin1Char('I'), QStringLiteral("Přidávání")},
                                                  {QLatin1Char('U'), QStringLiteral("Opravy")},
                                                  {QLatin1Char('D'), QStringLiteral("Mazání")}};
    for (const auto& [letter, caption] : letters) {
        auto* box = new QCheckBox(caption, rightsPanel);
        box->setObjectName(QStringLiteral("Check") + letter);
        box->setAccessibleName(caption);
        // The init-capture gives each lambda its own copy of the letter, so each box toggles only
        // its own right.
        connect(box, &QCheckBox::clicked, this, [this, letter = letter] { toggleRight(letter); });
        m_boxes.insert(letter, box);
        boxes->addWidget(box);
    }
    boxes->addStretch();

    auto* treePanel = new QWidget(this);
    auto* treeLayout = new QVBoxLayout(treePanel);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->addWidget(titled(QStringLiteral("Položky práv"), m_tree, treePanel));
    treeLayout->addWidget(rightsPanel);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(titled(QStringLiteral("Uživatelé"), m_users, splitter));
    splitter->addWidget(titled(QStringLiteral("Skupiny práv"), m_roles, splitter));
    splitter->addWidget(treePanel);
    // Only the item pane grows when the window is resized.
    splitter->setStretchFactor(2, 1);

    auto* menuBar = new QMenuBar(this);
    QMenu* userMenu = menuBar->addMenu(QStringLiteral("Uživatelé"));
    QMenu* roleMenu = menuBar->addMenu(QStringLiteral("Skupiny práv"));
    QMenu* itemMenu = menuBar->addMenu(QStringLiteral("Položky"));
    // Each action goes into its menu and, through addAction, into the owner pane's context menu.
    const auto add = [this](QMenu* menu, QWidget* owner, const QString& caption, const QString& name, const std::function<void()>& slot) {
        menu->addAction(addAction(owner, caption, name, slot));
    };
    add(userMenu, m_users, QStringLiteral("Nový uživatel"), QStringLiteral("actNovyUzivatel"), [this] { newUser(); });
    add(userMenu, m_users, QStringLiteral("Editace uživatele"), QStringLiteral("actEditaceUzivatele"), [this] { editUser(); });
    add(userMenu, m_users, QStringLiteral("Smazat uživatele"), QStringLiteral("actSmazatUzivatele"), [this] { deleteUser(); });
    add(roleMenu, m_roles, QStringLiteral("Nová role"), QStringLiteral("actNovaRole"), [this] { newRole(); });
    add(roleMenu, m_roles, QStringLiteral("Smazat roli"), QStringLiteral("actSmazatRoli"), [this] { deleteRole(); });
    // false creates a top-level item; true creates a child of the current item.
    add(itemMenu, m_tree, QStringLiteral("Nová položka"), QStringLiteral("actNovaPolozka"), [this] { newItem(false); });
    add(itemMenu, m_tree, QStringLiteral("Nová podřízená položka"), QStringLiteral("actNovaPodrizenaPolozka"), [this] { newItem(true); });
    add(itemMenu, m_tree, QStringLiteral("Smazat položku"), QStringLiteral("actSmazatPolozku"), [this] { deleteItem(); });
    add(itemMenu, m_tree, QStringLiteral("Relace"), QStringLiteral("actRelace"), [this] { openRelations(); });
    itemMenu->addSeparator();
    add(itemMenu, m_tree, QStringLiteral("Všechna práva"), QStringLiteral("actVsechnaPrava"), [this] { setRights(ItemRights::all()); });
    add(itemMenu, m_tree, QStringLiteral("Žádné právo"), QStringLiteral("actZadnePravo"), [this] { setRights({}); });
    add(itemMenu, m_tree, QStringLiteral("Všechna práva všem položkám"), QStringLiteral("actVsechnaPravaVsem"),
        [this] { setRightsOfAllItems(ItemRights::all()); });
    add(itemMenu, m_tree, QStringLiteral("Žádné právo všem položkám"), QStringLiteral("actZadnePravoVsem"),
        [this] { setRightsOfAllItems({}); });

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(splitter);

    // A user change only repaints the membership marks. The roles and items stay as they are.
    connect(m_users, &QListWidget::currentRowChanged, this, [this] {
        paintRoles();
        updateActions();
    });
    // While loadRoles refills the list, m_loading blocks this handler. loadRoles calls loadItems
    // itself at the end.
    connect(m_roles, &QListWidget::currentRowChanged, this, [this] {
        if (!m_loading)
            loadItems();
    });
    connect(m_roles, &QListWidget::itemDoubleClicked, this, [this] { toggleMembership(); });
    // Keeps the relations window, if open, on the current item.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] {
        showItemRights();
        updateActions();
        if (m_relations)
            m_relations->setItem(currentItemId(), m_tree->currentItem() ? m_tree->currentItem()->text(0) : QString());
    });
    // itemChanged also fires while loadItems sets names, icons, fonts and flags. The m_loading
    // check keeps those refills from being stored as renames.
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        if (m_loading)
            return;
        FbDatabase* db = database();
        if (!requireConnectedDatabase(db))
            return;
        try {
            // The name is cut to 40 characters. On failure the tree is reloaded so it shows the
            // stored names again.
            rightsadmin::renameItem(*db, item->data(0, kIdRole).toInt(), item->text(0).left(40));
        } catch (const FbError& e) {
            Chyba(QStringLiteral("Název položky nelze uložit."), e.text());
            loadItems();
        }
    });
    resize(900, 520);
    updateActions();
}

// Keeps each action in m_actions under its object name. updateActions looks the actions up by
// these names, so each name it uses must be registered here before it runs.
QAction* TaPravaSkupinyForm::addAction(QWidget* owner, const QString& caption, const QString& objectName, const std::function<void()>& slot)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(objectName);
    connect(action, &QAction::triggered, this, slot);
    // With this policy, a right-click on the owner pane shows every action added to it.
    owner->setContextMenuPolicy(Qt::ActionsContextMenu);
    owner->addAction(action);
    m_actions.insert(objectName, action);
    return action;
}

FbDatabase* TaPravaSkupinyForm::database() const
{
    FormHost* host = FormHost::instance();
    return host ? host->database() : nullptr;
}

QCheckBox* TaPravaSkupinyForm::rightBox(QChar letter) const
{
    return m_boxes.value(letter);
}

QString TaPravaSkupinyForm::currentUser() const
{
    return m_users->currentItem() ? m_users->currentItem()->text() : QString();
}

QString TaPravaSkupinyForm::currentRole() const
{
    return m_roles->currentItem() ? m_roles->currentItem()->text() : QString();
}

int TaPravaSkupinyForm::currentItemId() const
{
    return m_tree->currentItem() ? m_tree->currentItem()->data(0, kIdRole).toInt() : 0;
}

void TaPravaSkupinyForm::setCurrentUser(const QString& name)
{
    // MatchFixedString compares the whole text without regard to case.
    const auto found = m_users->findItems(name, Qt::MatchFixedString);
    if (!found.isEmpty())
        m_users->setCurrentItem(found.first());
}

void TaPravaSkupinyForm::setCurrentRole(const QString& name)
{
    const auto found = m_roles->findItems(name, Qt::MatchFixedString);
    if (!found.isEmpty())
        m_roles->setCurrentItem(found.first());
}

void TaPravaSkupinyForm::setCurrentItem(int id)
{
    // Walks the whole tree depth-first. If no item has the key, the current item stays unchanged.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if ((*it)->data(0, kIdRole).toInt() == id) {
            m_tree->setCurrentItem(*it);
            return;
        }
    }
}

// Returns false and loads nothing when the security service cannot be reached. Users load before
// roles; loadRoles then repaints the membership marks for the user that loadUsers selected.
bool TaPravaSkupinyForm::FirstShow()
{
    // Users live in the security database: without its service there is nothing to keep here.
    if (!PripojitSecurityService(m_service))
        return false;
    loadUsers();
    loadRoles();
    return true;
}

void TaPravaSkupinyForm::handleMessage(int message, qint64 wParam, qint64 lParam)
{
    // DATABASE_NOT_CONNECT closes the window. Every message is still passed to the base handler.
    if (message == PRAVA_ROLE_CHANGE)
        loadRoles();
    else if (message == DATABASE_NOT_CONNECT)
        close();
    TSabForm::handleMessage(message, wParam, lParam);
}

void TaPravaSkupinyForm::loadUsers()
{
    // The previous user is selected again by name after the refill. If that name is gone, the
    // first row stays current.
    const QString previous = currentUser();
    try {
        m_userList = FbServices(m_service).users();
    } catch (const FbError& e) {
        Chyba(QStringLiteral("Nelze načíst uživatele."), e.text());
        // After a failed load the list is emptied, so the pane shows no users.
        m_userList.clear();
    }
    m_loading = true;
    m_users->clear();
    for (const FbServices::User& user : std::as_const(m_userList))
        m_users->addItem(user.name);
    m_loading = false;
    // Selecting a row fires currentRowChanged. The explicit calls below also cover the case where
    // the row number did not change.
    m_users->setCurrentRow(m_users->count() > 0 ? 0 : -1);
    if (!previous.isEmpty())
        setCurrentUser(previous);
    paintRoles();
    updateActions();
}

void TaPravaSkupinyForm::loadRoles()
{
    FbDatabase* db = database();
    // Without a connection the role list is left as it is.
    if (!db || !db->isConnected())
        return;
    const QString previous = currentRole();
    QStringList names;
    try {
        names = rightsadmin::roles(*db);
    } catch (const FbError& e) {
        // After a failure, names is still empty, so the list is cleared.
        Chyba(QStringLiteral("Nelze načíst skupiny práv."), e.text());
    }
    m_loading = true;
    m_roles->clear();
    m_roles->addItems(names);
    m_loading = false;
    // m_loading is false again by now, so this selection may already load the items. The loadItems
    // call at the end makes sure the tree matches the final current role.
    m_roles->setCurrentRow(m_roles->count() > 0 ? 0 : -1);
    if (!previous.isEmpty())
        setCurrentRole(previous);
    paintRoles();
    loadItems();
}

void TaPravaSkupinyForm::paintRoles()
{
    FbDatabase* db = database();
    const QString user = currentUser();
    for (int row = 0; row < m_roles->count(); ++row) {
        QListWidgetItem* item = m_roles->item(row);
        bool member = false;
        // Runs one isMember query for each role on every repaint. With no user or no connection,
        // every role is drawn as not a member.
        if (db && db->isConnected() && !user.isEmpty()) {
            try {
                member = rightsadmin::isMember(*db, user, item->text());
            } catch (const FbError&) {
                // Drawn as not a member; a toggle reports what the server says.
            }
        }
        QFont font = item->font();
        font.setBold(member);
        item->setFont(font);
        item->setIcon(memberIcon(member));
        // Gives screen readers the membership besides the bold font and icon.
        item->setData(Qt::AccessibleDescriptionRole, member ? QStringLiteral("člen") : QString());
    }
}

void TaPravaSkupinyForm::loadItems()
{
    FbDatabase* db = database();
    // The previous item key is kept and selected again if the new tree still has it.
    const int previous = currentItemId();
    QList<rightsadmin::Item> items;
    if (db && db->isConnected() && !currentRole().isEmpty()) {
        try {
            items = rightsadmin::items(*db, currentRole());
        } catch (const FbError& e) {
            Chyba(QStringLiteral("Nelze načíst položky práv."), e.text());
        }
    }
    m_loading = true;
    m_tree->clear();
    m_rightsOfItem.clear();
    QHash<int, QTreeWidgetItem*> byId;
    for (const rightsadmin::Item& item : std::as_const(items)) {
        // A child finds its parent only if the parent came earlier in the list. Otherwise byId
        // gives null and the child becomes top level. An item whose parentId equals its own id is
        // top level.
        QTreeWidgetItem* parent = item.isTopLevel() ? nullptr : byId.value(item.parentId);
        auto* node = parent ? new QTreeWidgetItem(parent, {item.name}) : new QTreeWidgetItem(m_tree, {item.name});
        node->setData(0, kIdRole, item.id);
        node->setFlags(node->flags() | Qt::ItemIsEditable);
        node->setIcon(0, stateIcon(item.stateIndex));
        if (!parent) {
            QFont font = node->font(0);
            font.setBold(true);
            node->setFont(0, font);
        }
        byId.insert(item.id, node);
        // m_rightsOfItem holds each item's rights text for the current role. The check boxes,
        // toggles and setRightsOfAllItems read from it instead of querying again.
        m_rightsOfItem.insert(item.id, item.pravo);
    }
    m_loading = false;
    if (previous > 0 && byId.contains(previous)) {
        m_tree->setCurrentItem(byId.value(previous));
    } else {
        m_tree->expandAll();
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
    }
    // Called directly so the boxes follow m_rightsOfItem even when no currentItemChanged fires.
    showItemRights();
    updateActions();
}

void TaPravaSkupinyForm::showItemRights()
{
    // An unknown key gives empty text, which means no rights.
    const ItemRights rights = ItemRights::fromText(m_rightsOfItem.value(currentItemId()));
    // Without a role or an item the boxes are disabled and unchecked.
    const bool enabled = !currentRole().isEmpty() && currentItemId() > 0;
    const QHash<QChar, bool> on = {{QLatin1Char('S'), rights.select},
                                   {QLatin1Char('I'), rights.insert},
                                   {QLatin1Char('U'), rights.update},
                                   {QLatin1Char('D'), rights.remove}};
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
        it.value()->setChecked(on.value(it.key()));
        it.value()->setEnabled(enabled);
    }
}

void TaPravaSkupinyForm::updateActions()
{
    const bool user = !currentUser().isEmpty();
    const bool role = !currentRole().isEmpty();
    const bool item = currentItemId() > 0;
    m_actions.value(QStringLiteral("actEditaceUzivatele"))->setEnabled(user);
    m_actions.value(QStringLiteral("actSmazatUzivatele"))->setEnabled(user);
    m_actions.value(QStringLiteral("actSmazatRoli"))->setEnabled(role);
    m_actions.value(QStringLiteral("actNovaPodrizenaPolozka"))->setEnabled(item);
    m_actions.value(QStringLiteral("actSmazatPolozku"))->setEnabled(item);
    m_actions.value(QStringLiteral("actVsechnaPrava"))->setEnabled(role && item);
    m_actions.value(QStringLiteral("actZadnePravo"))->setEnabled(role && item);
    // The "all items" actions need a role and at least one item in the tree.
    m_actions.value(QStringLiteral("actVsechnaPravaVsem"))->setEnabled(role && m_tree->topLevelItemCount() > 0);
    m_actions.value(QStringLiteral("actZadnePravoVsem"))->setEnabled(role && m_tree->topLevelItemCount() > 0);
}

void TaPravaSkupinyForm::toggleMembership()
{
    const QString user = currentUser();
    const QString role = currentRole();
    FbDatabase* db = database();
    if (user.isEmpty() || role.isEmpty() || !requireConnectedDatabase(db))
        return;
    try {
        // Membership is read again from the server rather than from the drawn mark, so the toggle
        // flips the server's state.
        const bool member = rightsadmin::isMember(*db, user, role);
        rightsadmin::setMembership(*db, user, role, !member);
    } catch (const FbError& e) {
        Chyba(QStringLiteral("Právo na roli nelze nastavit."), e.text());
    }
    // Repaints after success and after failure alike, so the marks show what the server now holds.
    paintRoles();
}

// Returns false after showing the error, so loops can stop at the first failure.
bool TaPravaSkupinyForm::storeRights(int itemId, const ItemRights& rights)
{
    FbDatabase* db = database();
    if (!requireConnectedDatabase(db))
        return false;
    try {
        rightsadmin::setItemRights(*db, currentRole(), itemId, rights);
        return true;
    } catch (const FbError& e) {
        Chyba(QStringLiteral("Práva nelze nastavit."), e.text());
        return false;
    }
}

void TaPravaSkupinyForm::toggleRight(QChar letter)
{
    const int item = currentItemId();
    if (currentRole().isEmpty() || item <= 0) {
        // The click has already flipped the box, so showItemRights sets it back from the stored
        // rights.
        showItemRights();
        return;
    }
    // Example: stored "SU" and a click on Insert store "SIU". The reload refreshes m_rightsOfItem,
    // the boxes and the state icons.
    storeRights(item, ItemRights::fromText(m_rightsOfItem.value(item)).toggled(letter));
    loadItems();
}

void TaPravaSkupinyForm::setRights(const ItemRights& rights)
{
    const int item = currentItemId();
    if (currentRole().isEmpty() || item <= 0)
        return;
    storeRights(item, rights);
    loadItems();
}

void TaPravaSkupinyForm::setRightsOfAllItems(const ItemRights& rights)
{
    if (currentRole().isEmpty())
        return;
    BusyCursor busy;
    // Goes through every item of the current role's tree and stops at the first failure. Items
    // stored before that keep the new rights.
    for (auto it = m_rightsOfItem.cbegin(); it != m_rightsOfItem.cend(); ++it) {
        if (!storeRights(it.key(), rights))
            break;
    }
    loadItems();
}

void TaPravaSkupinyForm::newItem(bool child)
{
    FbDatabase* db = database();
    // A child item needs a current item as its parent.
    if (!requireConnectedDatabase(db) || (child && currentItemId() <= 0))
        return;
    int id = 0;
    try {
        id = rightsadmin::addItem(*db, child ? currentItemId() : 0);
    } catch (const FbError& e) {
        Chyba(QStringLiteral("Položku nelze založit."), e.text());
        return;
    }
    loadItems();
    // Selects the new item and opens its name for editing at once.
    setCurrentItem(id);
    if (m_tree->currentItem())
        m_tree->editItem(m_tree->currentItem(), 0);
}

void TaPravaSkupinyForm::deleteItem()
{
    const int item = currentItemId();
    FbDatabase* db = database();
    if (item <= 0 || !requireConnectedDatabase(db))
        return;
    // Asks for confirmation only when DotazyMazani() is true. Any answer but BtnYes cancels.
    if (DotazyMazani() && DialogService::instance().question(QStringLiteral("Opravdu si přejete smazat záznam?")) != BtnYes)
        return;
    try {
        // The current role is passed so its rights come off the item before the delete.
        rightsadmin::deleteItem(*db, currentRole(), item);
    } catch (const FbError& e) {
        Chyba(QStringLiteral("Položku nelze smazat."), e.text());
    }
    // Reloads even after a failure so the tree shows what is stored.
    loadItems();
    if (m_relations)
        m_relations->setItem(currentItemId(), m_tree->currentItem() ? m_tree->currentItem()->text(0) : QString());
}

void TaPravaSkupinyForm::openRelations()
{
    // Created and shown only when m_relations is null; otherwise the existing window is moved to
    // the current item and brought forward.
    if (!m_relations) {
        m_relations = new TaPravaRelaceForm;
        m_relations->show();
    }
    m_relations->setItem(currentItemId(), m_tree->currentItem() ? m_tree->currentItem()->text(0) : QString());
    m_relations->raise();
    m_relations->activateWindow();
}

void TaPravaSkupinyForm::newRole()
{
    // The role list is not reloaded here. It is reloaded when a PRAVA_ROLE_CHANGE message arrives.
    auto* editor = new TaRoleEditForm;
    editor->show();
}

void TaPravaSkupinyForm::deleteRole()
{
    const QString role = currentRole();
    FbDatabase* db = database();
    if (role.isEmpty() || !requireConnectedDatabase(db))
        return;
    if (DotazyMazani() && DialogService::instance().question(QStringLiteral("Opravdu si přejete smazat záznam?")) != BtnYes)
        return;
    try {
        rightsadmin::dropRole(*db, role);
    } catch (const FbError& e) {
        Chyba(QStringLiteral("Roli nelze smazat."), e.text());
        return;
    }
    // Nothing is reloaded here directly. The change is announced with PRAVA_ROLE_CHANGE, and
    // windows that handle it reload their role lists.
    RozeslatZpravu(PRAVA_ROLE_CHANGE, 0, handle());
}

void TaPravaSkupinyForm::openUserEditor(const QString& name)
{
    auto* editor = new TFBUsersEditFrm(name);
    // After a save the user list is reloaded and the saved user selected.
    connect(editor, &TFBUsersEditFrm::userSaved, this, [this](const QString& saved) {
        loadUsers();
        setCurrentUser(saved);
    });
    editor->show();
}

void TaPravaSkupinyForm::newUser()
{
    openUserEditor({});
}

void TaPravaSkupinyForm::editUser()
{
    if (!currentUser().isEmpty())
        openUserEditor(currentUser());
}

void TaPravaSkupinyForm::deleteUser()
{
    const QString user = currentUser();
    if (user.isEmpty())
        return;
    if (DotazyMazani() && DialogService::instance().question(QStringLiteral("Opravdu si přejete smazat záznam?")) != BtnYes)
        return;
    try {
        // Uses the service parameters from FirstShow. The list is reloaded after a failure as
        // well.
        FbServices(m_service).deleteUser(user);
    } catch (const FbError& e) {
        Chyba(QStringLiteral("Nelze smazat uživatele."), e.text());
    }
    loadUsers();
}

} // namespace kvoro
