/*
 * Administers the rights model: Firebird roles and their members, a tree of rights items in
 * PRAVA_SKUPINY with the relations assigned to each, and per-role rights set through
 * PRAVA_NASTAVENI. Each change runs in its own transaction through runInTransaction, which commits
 * all statements or rolls back and rethrows. User and role names are normalised and quoted before
 * they are spliced into GRANT, REVOKE, CREATE and DROP statements. It also creates a local
 * security database when it is missing and holds the connector to the security service.
 */
#include "rights/RightsAdmin.h"

#include "rights/ServerRights.h"

#include "framework/db/FbClient.h"

#include <QDir>
#include <QFile>

namespace kvoro {

namespace {

// Runs the statements in one transaction: all of them or none.
void runInTransaction(FbDatabase& database, const std::function<void(FbTransaction&)>& work)
{
    // A failure in work or in the commit rolls back when the transaction is still active, then
    // rethrows the same exception.
    FbTransaction tx(&database);
    tx.start();
    try {
        work(tx);
        tx.commit();
    } catch (...) {
        if (tx.isActive())
            tx.rollback();
        throw;
    }
}

// Prepares and runs one statement in tx, binding each map entry as a named parameter; no rows are
// read.
void execute(FbDatabase& database, FbTransaction& tx, const QString& sql, const QVariantMap& params = {})
{
    FbStatement statement(&database, &tx);
    statement.prepare(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        statement.setParameter(it.key(), it.value());
    statement.execute();
}

QString quoted(const QString& identifier)
{
    // Doubles inner double quotes and wraps the name, so A"B becomes "A""B". Quoted names are
    // case-sensitive, which is why role names are uppercased before this.
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString checkedUser(const QString& user)
{
    const QString name = FbServices::normalizedUserName(user);
    // An empty result throws before any statement can run with it.
    if (name.isEmpty())
        throw FbError(QStringLiteral("Neplatné uživatelské jméno."));
    return name;
}

QString checkedRole(const QString& role)
{
    const QString error = roleNameError(role.trimmed());
    if (!error.isEmpty())
        throw FbError(error);
    // The trimmed name is checked, and any message is thrown as is. " prodej " comes back as
    // PRODEJ.
    return role.trimmed().toUpper();
}

void applyRights(FbDatabase& database, FbTransaction& tx, const QString& role, int itemId, const ItemRights& rights)
{
    // The rights go to the procedure both as text and as four flags, taken from grantFlags at
    // positions 0 to 3 for select, insert, update and delete.
    const QStringList flags = rights.grantFlags();
    execute(database, tx,
            QStringLiteral("Execute procedure PRAVA_NASTAVENI(:NAZEV_ROLE, :ID_PRAVA_SKUPINY, :PRAVO, :GRANT_SELECT, :GRANT_INSERT, "
                           ":GRANT_UPDATE, :GRANT_DELETE)"),
            {{QStringLiteral("NAZEV_ROLE"), role},
             {QStringLiteral("ID_PRAVA_SKUPINY"), itemId},
             {QStringLiteral("PRAVO"), rights.text()},
             {QStringLiteral("GRANT_SELECT"), flags.at(0)},
             {QStringLiteral("GRANT_INSERT"), flags.at(1)},
             {QStringLiteral("GRANT_UPDATE"), flags.at(2)},
             {QStringLiteral("GRANT_DELETE"), flags.at(3)}});
}

// Generators made before every new one was created usable by all (number series of older
// databases, made on the fly by an administrator) are usable by their owner alone, so a user
// of a role that may write the documents could not draw their numbers. Granted here, where an
// administrator hands out rights; the schema's own generators are granted already.
void grantMissingGeneratorUsage(FbDatabase& database)
{
    try {
        database.executeImmediate(
            QStringLiteral("EXECUTE BLOCK AS DECLARE NAME VARCHAR(63); BEGIN "
                           "FOR SELECT TRIM(G.RDB$GENERATOR_NAME) FROM RDB$GENERATORS G WHERE COALESCE(G.RDB$SYSTEM_FLAG, 0) = 0 "
                           "AND NOT EXISTS (SELECT 1 FROM RDB$USER_PRIVILEGES P WHERE P.RDB$RELATION_NAME = G.RDB$GENERATOR_NAME "
                           "AND P.RDB$USER = 'PUBLIC' AND P.RDB$PRIVILEGE = 'G') INTO :NAME DO "
                           "EXECUTE STATEMENT 'GRANT USAGE ON GENERATOR \"' || REPLACE(NAME, '\"', '\"\"') || '\" TO PUBLIC'; END"));
    } catch (const FbError&) {
        // An administrator who may not grant on another owner's generator still sets the rights;
        // the next assignment by one who may (SYSDBA) completes the grants.
    }
}

// Created on first use and shared by setSecurityServiceConnector and PripojitSecurityService.
SecurityServiceConnector& connector()
{
    static SecurityServiceConnector instance;
    return instance;
}

} // namespace

namespace rightsadmin {

QStringList roles(FbDatabase& database)
{
    // Names come back trimmed, sorted by name.
    QStringList result;
    // The server's own administrators' role is no rights group.
    for (const QVariantList& row :
         database.selectRows(QStringLiteral("Select RDB$ROLE_NAME from RDB$ROLES where RDB$ROLE_NAME <> 'RDB$ADMIN' "
                                            "order by RDB$ROLE_NAME")))
        result.append(row.value(0).toString().trimmed());
    return result;
}

bool isMember(FbDatabase& database, const QString& user, const QString& role)
{
    // True when the flags from queryRights for the role as both role and object include
    // RightMembership.
    return queryRights(database, user, role, role) & RightMembership;
}

void setMembership(FbDatabase& database, const QString& user, const QString& role, bool member)
{
    // The user name is validated; the role is only trimmed and uppercased before quoting.
    const QString name = checkedUser(user);
    const QString group = role.trimmed().toUpper();
    runInTransaction(database, [&](FbTransaction& tx) {
        if (member)
            execute(database, tx, QStringLiteral("Grant ") + quoted(group) + QStringLiteral(" to ") + quoted(name));
        else
            execute(database, tx, QStringLiteral("Revoke ") + quoted(group) + QStringLiteral(" from ") + quoted(name));
    });
}

void createRole(FbDatabase& database, const QString& name)
{
    const QString role = checkedRole(name);
    runInTransaction(database, [&](FbTransaction& tx) { execute(database, tx, QStringLiteral("Create role ") + quoted(role)); });
}

void dropRole(FbDatabase& database, const QString& name)
{
    // Normalised as createRole does, so the name matches the role that was created.
    const QString role = name.trimmed().toUpper();
    runInTransaction(database, [&](FbTransaction& tx) {
        // The stored rights go with the role, so that a new role of the same name starts empty.
        execute(database, tx, QStringLiteral("Delete from PRAVA_ROLE where ROLE_NAME=:ROLE_NAME"), {{QStringLiteral("ROLE_NAME"), role}});
        // The role's rows are deleted first; if the drop fails, that deletion is rolled back with
        // it.
        execute(database, tx, QStringLiteral("Drop role ") + quoted(role));
    });
}

QList<Item> items(FbDatabase& database, const QString& role)
{
    QList<Item> result;
    const auto rows = database.selectRows(QStringLiteral("Select ID, NAZEV, ID_PARENT, PRAVO, INDEX_PRAVO from PRAVA_SEL_SKUPINY(:ROLE)"),
                                          {{QStringLiteral("ROLE"), role.trimmed()}});
    for (const QVariantList& row : rows)
        result.append(
            {row.value(0).toInt(), row.value(1).toString(), row.value(2).toInt(), row.value(3).toString().trimmed(), row.value(4).toInt()});
    return result;
}

int addItem(FbDatabase& database, int parentId, const QString& name)
{
    // The id is drawn outside the transaction, and a generator step is not undone by a rollback,
    // so a failed insert leaves a gap.
    const int id = database.selectValue(QStringLiteral("Select GEN_ID(GEN_PRAVA_SKUPINY_ID, 1) from RDB$DATABASE")).toInt();
    runInTransaction(database, [&](FbTransaction& tx) {
        execute(database, tx, QStringLiteral("Insert into PRAVA_SKUPINY (ID, NAZEV, ID_PARENT) values (:ID, :NAZEV, :ID_PARENT)"),
                {{QStringLiteral("ID"), id}, {QStringLiteral("NAZEV"), name}, {QStringLiteral("ID_PARENT"), parentId > 0 ? parentId : id}});
    });
    return id;
}

void renameItem(FbDatabase& database, int id, const QString& name)
{
    runInTransaction(database, [&](FbTransaction& tx) {
        execute(database, tx, QStringLiteral("Update PRAVA_SKUPINY set NAZEV=:NAZEV where ID=:ID"),
                {{QStringLiteral("NAZEV"), name}, {QStringLiteral("ID"), id}});
    });
}

void deleteItem(FbDatabase& database, const QString& role, int id)
{
    runInTransaction(database, [&](FbTransaction& tx) {
        // With a role given, its rights on the item are first reset to an empty ItemRights, in the
        // same transaction as the delete.
        if (!role.trimmed().isEmpty())
            applyRights(database, tx, role.trimmed().toUpper(), id, {});
        execute(database, tx, QStringLiteral("Delete from PRAVA_SKUPINY where ID=:ID"), {{QStringLiteral("ID"), id}});
        // Relations that left with the item keep no role privileges.
        execute(database, tx, QStringLiteral("Execute procedure PRAVA_NEPRIRAZENE_RELACE"));
    });
}

void setItemRights(FbDatabase& database, const QString& role, int itemId, const ItemRights& rights)
{
    runInTransaction(database, [&](FbTransaction& tx) { applyRights(database, tx, role.trimmed().toUpper(), itemId, rights); });
    // Runs after the rights have committed. Its failure is swallowed, so it never undoes them.
    grantMissingGeneratorUsage(database);
}

QList<Relation> assignedRelations(FbDatabase& database, int itemId)
{
    QList<Relation> result;
    // The id returned is the PRAVA_SKUPINY_TAB row id that unassignRelation takes.
    const auto rows =
        database.selectRows(QStringLiteral("Select ID, RELATION_NAME, RELATION_TYPE from PRAVA_SKUPINY_TAB where ID_PRAVA_SKUPINY=:ID "
                                           "order by RELATION_TYPE desc, RELATION_NAME"),
                            {{QStringLiteral("ID"), itemId}});
    for (const QVariantList& row : rows)
        result.append({row.value(0).toInt(), row.value(1).toString().trimmed(), row.value(2).toString().trimmed()});
    return result;
}

QList<Relation> unassignedRelations(FbDatabase& database)
{
    QList<Relation> result;
    // Relations that no item holds yet; their id is 0, since they have no assignment row.
    const auto rows = database.selectRows(QStringLiteral("Select RELATION_NAME, TYP from PRAVA_SEL_RELACE where RELATION_NAME not in "
                                                         "(Select RELATION_NAME from PRAVA_SKUPINY_TAB) order by RELATION_NAME"));
    for (const QVariantList& row : rows)
        result.append({0, row.value(0).toString().trimmed(), row.value(1).toString().trimmed()});
    return result;
}

void assignRelation(FbDatabase& database, int itemId, const Relation& relation)
{
    runInTransaction(database, [&](FbTransaction& tx) {
        execute(database, tx,
                QStringLiteral("Insert into PRAVA_SKUPINY_TAB (ID_PRAVA_SKUPINY, RELATION_NAME, RELATION_TYPE) values (:ID_PRAVA_SKUPINY, "
                               ":RELATION_NAME, :RELATION_TYPE)"),
                {{QStringLiteral("ID_PRAVA_SKUPINY"), itemId},
                 {QStringLiteral("RELATION_NAME"), relation.name},
                 {QStringLiteral("RELATION_TYPE"), relation.type}});
        // Every role's stored rights on the item are read back and applied again, so the newly
        // assigned relation gets the same grants.
        QList<QPair<QString, QString>> stored;
        {
            // The cursor is read to the end and closed in this block, before applyRights runs more
            // statements on the same transaction.
            FbStatement statement(&database, &tx);
            statement.prepare(QStringLiteral("Select ROLE_NAME, PRAVO from PRAVA_SEL_ROLE_PRAVA_OF_SKUPINA(:ID_SKUPINY)"));
            statement.setParameter(QStringLiteral("ID_SKUPINY"), itemId);
            auto cursor = statement.openCursor();
            while (cursor->fetchNext())
                stored.append({cursor->value(0).toString().trimmed(), cursor->value(1).toString().trimmed()});
            cursor->close();
        }
        for (const auto& [role, pravo] : std::as_const(stored))
            applyRights(database, tx, role, itemId, ItemRights::fromText(pravo));
    });
}

void unassignRelation(FbDatabase& database, int relationRowId)
{
    runInTransaction(database, [&](FbTransaction& tx) {
        // Deletes by assignment row id, as given by assignedRelations, not by item id.
        execute(database, tx, QStringLiteral("Delete from PRAVA_SKUPINY_TAB where ID=:ID"), {{QStringLiteral("ID"), relationRowId}});
        execute(database, tx, QStringLiteral("Execute procedure PRAVA_NEPRIRAZENE_RELACE"));
    });
}

} // namespace rightsadmin

// Creates security3.fdb in the program folder, as SYSDBA with 4096-byte pages and UTF8, only when
// the file is missing. An existing file is returned untouched.
QString localSecurityDatabase(const QString& programFolder)
{
    const QString path = QDir(programFolder).filePath(QStringLiteral("security3.fdb"));
    if (!QFile::exists(path)) {
        FbConnectParams params;
        params.database = path;
        params.user = QStringLiteral("SYSDBA");
        FbDatabase database;
        database.createDatabase(params, 4096, QStringLiteral("UTF8"), QString());
        database.disconnect();
        // Only its owner reads the users' password verifiers.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    return path;
}

void setSecurityServiceConnector(SecurityServiceConnector c)
{
    // Replaces the shared connector; PripojitSecurityService uses the last one set.
    connector() = std::move(c);
}

bool PripojitSecurityService(FbServiceParams& params)
{
    // False when no connector was set, without calling anything; otherwise the connector's own
    // result.
    return connector() && connector()(params);
}

} // namespace kvoro
