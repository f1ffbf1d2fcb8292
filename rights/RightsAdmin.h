#pragma once

#include "framework/db/FbServices.h"
#include "rights/RightsRules.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace kvoro {

class FbDatabase;

// The administration of roles, membership, rights items and their relations. Every change runs
// in a transaction of its own and is committed; a failure rolls it back and throws FbError.
namespace rightsadmin {

struct Item
{
    int id = 0;
    QString name;
    int parentId = 0;
    QString pravo;
    int stateIndex = 0; // 0 none, 1 some, 2 all four
    bool isTopLevel() const { return id == parentId; }
};

struct Relation
{
    int id = 0; // the row of PRAVA_SKUPINY_TAB; 0 for an unassigned relation
    QString name;
    QString type; // 'T' table, 'V' view, 'P' procedure
};

// The rights groups: every SQL role but the server's RDB$ADMIN.
QStringList roles(FbDatabase& database);
bool isMember(FbDatabase& database, const QString& user, const QString& role);
// "Grant <role> to <user>" or "Revoke <role> from <user>".
void setMembership(FbDatabase& database, const QString& user, const QString& role, bool member);
// Checks the name first (roleNameError), then "Create role".
void createRole(FbDatabase& database, const QString& name);
void dropRole(FbDatabase& database, const QString& name);

QList<Item> items(FbDatabase& database, const QString& role);
// A new item named "Nová položka": top level when parentId is 0. Returns its key.
int addItem(FbDatabase& database, int parentId = 0, const QString& name = QStringLiteral("Nová položka"));
void renameItem(FbDatabase& database, int id, const QString& name);
// Takes the role's rights off the item first, then deletes it with its children and relations.
void deleteItem(FbDatabase& database, const QString& role, int id);
// Stores the role's rights on the item and grants or revokes them on its relations.
void setItemRights(FbDatabase& database, const QString& role, int itemId, const ItemRights& rights);

QList<Relation> assignedRelations(FbDatabase& database, int itemId);
QList<Relation> unassignedRelations(FbDatabase& database);
// Assigns the relation and gives it the item's stored rights for every role at once.
void assignRelation(FbDatabase& database, int itemId, const Relation& relation);
// Takes the relation off its item and revokes what no item grants any more.
void unassignRelation(FbDatabase& database, int relationRowId);

} // namespace rightsadmin

// The security database of the embedded engine, which has no server of its own to keep users:
// one file per program folder, made empty on first use (its user tables come with the first
// user). Returns the path.
QString localSecurityDatabase(const QString& programFolder);

// How the rights windows reach the server's security service of the current connection. The
// shell installs it; false after it has shown why not.
using SecurityServiceConnector = std::function<bool(FbServiceParams&)>;
void setSecurityServiceConnector(SecurityServiceConnector connector);
bool PripojitSecurityService(FbServiceParams& params);

} // namespace kvoro
