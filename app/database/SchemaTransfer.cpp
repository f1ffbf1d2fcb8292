#include "app/database/SchemaTransfer.h"

#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/db/FbRowCopy.h"
#include "framework/db/Generators.h"

#include <QHash>

#include <memory>

namespace kvoro {

namespace {

// Names come from the system tables of either database; quoted, any of them reaches exactly
// its object and none can change the statement.
QString quoted(const QString& name)
{
    QString text = name;
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QStringList quotedList(const QStringList& names)
{
    QStringList result;
    result.reserve(names.size());
    for (const QString& name : names)
        result << quoted(name);
    return result;
}

// The rows a query returns, each column as a string (names from the system tables).
QList<QStringList> readRows(FbDatabase& database, const QString& sql, const QVariantMap& params = {})
{
    FbTransaction transaction(&database);
    transaction.start();
    FbStatement statement(&database, &transaction);
    statement.prepare(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        statement.setParameter(it.key(), it.value());
    QList<QStringList> rows;
    {
        std::unique_ptr<FbResultSet> cursor = statement.openCursor();
        const int columns = int(cursor->columns().size());
        while (cursor->fetchNext()) {
            QStringList row;
            for (int column = 0; column < columns; ++column)
                row << cursor->value(column).toString().trimmed();
            rows << row;
        }
    }
    transaction.commit();
    return rows;
}

QStringList firstColumn(FbDatabase& database, const QString& sql, const QVariantMap& params = {})
{
    QStringList values;
    for (const QStringList& row : readRows(database, sql, params))
        values << row.value(0);
    return values;
}

// Stored tables only: a view would pass deletes and inserts on to its base tables, and
// temporary and external tables hold nothing to carry.
QStringList tables(FbDatabase& database)
{
    return firstColumn(database,
                       QStringLiteral("select RDB$RELATION_NAME from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                                      "and RDB$VIEW_BLR is null and coalesce(RDB$RELATION_TYPE, 0) = 0 order by RDB$RELATION_ID"));
}

// The columns a statement can write, in their order; computed columns cannot be written.
QStringList writableColumns(FbDatabase& database, const QString& relation)
{
    return firstColumn(database,
                       QStringLiteral("select RF.RDB$FIELD_NAME from RDB$RELATION_FIELDS RF "
                                      "join RDB$FIELDS F on F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                      "where RF.RDB$RELATION_NAME = :RELATION_NAME and F.RDB$COMPUTED_BLR is null "
                                      "order by RF.RDB$FIELD_POSITION"),
                       {{QStringLiteral("RELATION_NAME"), relation}});
}

// The active indexes of a relation that neither a constraint nor uniqueness needs while rows
// arrive.
QStringList plainIndexes(FbDatabase& database, const QString& relation)
{
    return firstColumn(database,
                       QStringLiteral("select I.RDB$INDEX_NAME from RDB$INDICES I where I.RDB$RELATION_NAME = :RELATION_NAME "
                                      "and coalesce(I.RDB$SYSTEM_FLAG, 0) = 0 and coalesce(I.RDB$UNIQUE_FLAG, 0) = 0 "
                                      "and coalesce(I.RDB$INDEX_INACTIVE, 0) = 0 and not exists (select 1 from RDB$RELATION_CONSTRAINTS C "
                                      "where C.RDB$INDEX_NAME = I.RDB$INDEX_NAME) order by I.RDB$INDEX_NAME"),
                       {{QStringLiteral("RELATION_NAME"), relation}});
}

// The blank-padded (CHAR) columns of a relation.
QSet<QString> charColumns(FbDatabase& database, const QString& relation)
{
    const QStringList names = firstColumn(database,
                                          QStringLiteral("select RF.RDB$FIELD_NAME from RDB$RELATION_FIELDS RF "
                                                         "join RDB$FIELDS F on F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                                         "where RF.RDB$RELATION_NAME = :RELATION_NAME and F.RDB$FIELD_TYPE = 14"),
                                          {{QStringLiteral("RELATION_NAME"), relation}});
    return QSet<QString>(names.begin(), names.end());
}

void executeCommitted(FbDatabase& database, const QString& sql)
{
    database.executeImmediate(sql);
}

// Company 1 and cost centre 1 are the base rows every user starts on; the new database keeps
// its own until the old ones overwrite them.
bool keepsBaseRow(const QString& relation)
{
    return relation == QLatin1String("ALL_FIRMY") || relation == QLatin1String("DOP_STREDISKA");
}

const QString kBaseRowCondition = QStringLiteral("ID <> 1");

} // namespace

SchemaTransfer::SchemaTransfer(FbDatabase& oldDatabase, FbDatabase& newDatabase, int oldVersion)
    : m_old(oldDatabase), m_new(newDatabase), m_oldVersion(oldVersion)
{
}

void SchemaTransfer::step(const QString& text)
{
    if (onStep)
        onStep(text);
}

void SchemaTransfer::warn(const QString& message, const QString& detail)
{
    m_warnings << message;
    Chyba(message, detail);
}

void SchemaTransfer::run()
{
    m_emptied.clear();
    m_emptying.clear();
    m_emptiedOrder.clear();
    m_copied.clear();
    m_copying.clear();
    m_copiedOrder.clear();
    m_copiedRows = 0;
    m_warnings.clear();

    refuseSameDatabase();
    loadStructure();
    ensureConsistency();
    setTriggersActive(false);
    try {
        step(QStringLiteral("Vyčištění databáze..."));
        for (const QString& relation : tables(m_new)) {
            if (m_oldSet.contains(relation))
                emptyRelation(relation);
        }
        if (m_oldVersion < 259)
            dropNumberIndexes();
        for (const QString& relation : std::as_const(m_oldRelations))
            copyRelation(relation);
    } catch (...) {
        // A new database left with its triggers off would take rows without their checks and
        // numbering if anyone used it; the failure itself is what the caller must hear.
        try {
            setTriggersActive(true);
        } catch (const FbError&) {
        }
        throw;
    }
    setTriggersActive(true);
    if (m_oldVersion < 156)
        carryPlates();
    if (m_oldVersion < 259) {
        createNumberIndexes();
        carryPlatesIntoConsignments();
    }
    carryGenerators();
    carryPrivileges();
}

void SchemaTransfer::refuseSameDatabase()
{
    // Emptying the target first would wipe the source when both are one database, whatever
    // names the two connections used for it.
    const QString identity = QStringLiteral("select MON$DATABASE_NAME || '|' || MON$CREATION_DATE from MON$DATABASE");
    if (&m_old == &m_new || m_old.selectValue(identity).toString() == m_new.selectValue(identity).toString())
        throw FbError(QStringLiteral("Původní a nová databáze jsou tatáž databáze."));
}

void SchemaTransfer::loadStructure()
{
    m_oldRelations = tables(m_old);
    m_oldSet = QSet<QString>(m_oldRelations.begin(), m_oldRelations.end());
    const QStringList newRelations = tables(m_new);
    m_newSet = QSet<QString>(newRelations.begin(), newRelations.end());

    // Every foreign key of the new database with its columns in key order: the order of
    // emptying and copying follows the structure the rows must fit into.
    m_referencing.clear();
    m_referenced.clear();
    const QList<QStringList> rows =
        readRows(m_new, QStringLiteral("select REF.RDB$CONSTRAINT_NAME, CHILD.RDB$RELATION_NAME, PARENT.RDB$RELATION_NAME, "
                                       "CS.RDB$FIELD_NAME, PS.RDB$FIELD_NAME "
                                       "from RDB$REF_CONSTRAINTS REF "
                                       "join RDB$RELATION_CONSTRAINTS CHILD on CHILD.RDB$CONSTRAINT_NAME = REF.RDB$CONSTRAINT_NAME "
                                       "join RDB$RELATION_CONSTRAINTS PARENT on PARENT.RDB$CONSTRAINT_NAME = REF.RDB$CONST_NAME_UQ "
                                       "join RDB$INDEX_SEGMENTS CS on CS.RDB$INDEX_NAME = CHILD.RDB$INDEX_NAME "
                                       "join RDB$INDEX_SEGMENTS PS on PS.RDB$INDEX_NAME = PARENT.RDB$INDEX_NAME "
                                       "and PS.RDB$FIELD_POSITION = CS.RDB$FIELD_POSITION "
                                       "order by REF.RDB$CONSTRAINT_NAME, CS.RDB$FIELD_POSITION"));
    QString constraint;
    ForeignKey key;
    auto flush = [&] {
        if (constraint.isEmpty())
            return;
        m_referencing[key.parent].append(key);
        m_referenced[key.child].append(key);
    };
    for (const QStringList& row : rows) {
        if (row.value(0) != constraint) {
            flush();
            constraint = row.value(0);
            key = ForeignKey{row.value(1), row.value(2), {}, {}};
        }
        key.childColumns << row.value(3);
        key.parentColumns << row.value(4);
    }
    flush();
}

void SchemaTransfer::ensureConsistency()
{
    // The shipped company refers to code-list rows that the emptying removes.
    step(QStringLiteral("Zajištění konzistence dat..."));
    try {
        executeCommitted(m_new, QStringLiteral("UPDATE ALL_FIRMY SET ADRESA_ID_STATY = NULL, FAK_ADRESA_ID_STATY = NULL, ID_BANKY = NULL, "
                                               "ID_K_OBLASTI = NULL "));
    } catch (const std::exception& e) {
        warn(QStringLiteral("Při zajišťování konzistence vznikly problémy."), errorText(e));
    }
}

void SchemaTransfer::setTriggersActive(bool active)
{
    step(active ? QStringLiteral("Aktivace spouští...") : QStringLiteral("Deaktivace spouští..."));
    const QStringList triggers =
        firstColumn(m_new, QStringLiteral("select RDB$TRIGGER_NAME from RDB$TRIGGERS where coalesce(RDB$SYSTEM_FLAG, 0) = 0"));
    FbTransaction transaction(&m_new);
    transaction.start();
    for (const QString& trigger : triggers) {
        FbStatement statement(&m_new, &transaction);
        statement.prepareRaw(
            QStringLiteral("alter trigger %1 %2").arg(quoted(trigger), active ? QStringLiteral("active") : QStringLiteral("inactive")));
        statement.execute();
    }
    transaction.commit();
}

void SchemaTransfer::setIndexesActive(const QStringList& indexes, bool active)
{
    for (const QString& index : indexes)
        executeCommitted(
            m_new, QStringLiteral("alter index %1 %2").arg(quoted(index), active ? QStringLiteral("active") : QStringLiteral("inactive")));
}

void SchemaTransfer::emptyRelation(const QString& relation)
{
    if (m_emptied.contains(relation) || m_emptying.contains(relation) || relation == versionRelation())
        return;
    m_emptying.insert(relation);
    for (const ForeignKey& key : m_referencing.value(relation)) {
        if (key.child == relation)
            continue;
        // A relation the old database does not have keeps its shipped rows; only those that
        // point at rows about to go must go first.
        if (m_oldSet.contains(key.child))
            emptyRelation(key.child);
        else
            trimReferencingRows(key);
    }
    step(QStringLiteral("Vyčištění databáze... ") + relation);
    QString sql = QStringLiteral("delete from ") + quoted(relation);
    if (keepsBaseRow(relation))
        sql += QStringLiteral(" where ") + kBaseRowCondition;
    executeCommitted(m_new, sql);
    m_emptying.remove(relation);
    m_emptied.insert(relation);
    m_emptiedOrder << relation;
}

void SchemaTransfer::trimReferencingRows(const ForeignKey& key)
{
    step(QStringLiteral("Vyčištění databáze... ") + key.child);
    QStringList match;
    for (qsizetype i = 0; i < key.childColumns.size(); ++i)
        match << QStringLiteral("P.%1 = C.%2").arg(quoted(key.parentColumns.at(i)), quoted(key.childColumns.at(i)));
    if (keepsBaseRow(key.parent))
        match << QStringLiteral("P.") + kBaseRowCondition;
    executeCommitted(m_new, QStringLiteral("delete from %1 C where exists (select 1 from %2 P where %3)")
                                .arg(quoted(key.child), quoted(key.parent), match.join(QStringLiteral(" and "))));
}

void SchemaTransfer::dropNumberIndexes()
{
    // The old numbers need not be unique without the column the new index adds; the index is
    // made again once the column is filled.
    step(QStringLiteral("Vyčištění indexů..."));
    for (const QString& index : {QStringLiteral("UNQ_SPE_ZASILKY_CISLO_INDEX"), QStringLiteral("UNQ_SPE_PREPRAVY_CISLO_INDEX")}) {
        const QVariant count = m_new.selectValue(QStringLiteral("select count(*) from RDB$INDICES where RDB$INDEX_NAME = :INDEX_NAME"),
                                                 {{QStringLiteral("INDEX_NAME"), index}});
        if (count.toInt() > 0)
            executeCommitted(m_new, QStringLiteral("drop index ") + quoted(index));
    }
}

void SchemaTransfer::copyRelation(const QString& relation)
{
    if (m_copied.contains(relation) || m_copying.contains(relation) || relation == versionRelation() || !m_oldSet.contains(relation)
        || !m_newSet.contains(relation))
        return;
    m_copying.insert(relation);
    for (const ForeignKey& key : m_referenced.value(relation)) {
        if (key.parent != relation)
            copyRelation(key.parent);
    }
    step(QStringLiteral("Převádění tabulky ") + relation);
    // Columns the new version dropped have nowhere to go; columns it added keep their defaults.
    const QStringList newColumns = writableColumns(m_new, relation);
    QStringList columns;
    for (const QString& column : writableColumns(m_old, relation)) {
        if (newColumns.contains(column))
            columns << column;
    }
    if (!columns.isEmpty()) {
        // Like a restore, the relation is filled first and its plain indexes are built once
        // afterwards, instead of growing with every row; they are built in either case.
        const QStringList indexes = plainIndexes(m_new, relation);
        setIndexesActive(indexes, false);
        try {
            m_copiedRows += copyRows(relation, columns);
        } catch (...) {
            try {
                setIndexesActive(indexes, true);
            } catch (const FbError&) {
            }
            throw;
        }
        setIndexesActive(indexes, true);
    }
    m_copying.remove(relation);
    m_copied.insert(relation);
    m_copiedOrder << relation;
}

qint64 SchemaTransfer::copyRows(const QString& relation, const QStringList& columns)
{
    const QString target = quoted(relation);
    // Blank-padded text arrives without its padding, as a value read by the client would.
    const QSet<QString> padded = charColumns(m_old, relation);
    QStringList selected;
    QStringList markers;
    QStringList assignments;
    for (const QString& column : columns) {
        selected << (padded.contains(column) ? QStringLiteral("trim(trailing from %1)").arg(quoted(column)) : quoted(column));
        markers << QStringLiteral("?");
        assignments << quoted(column) + QStringLiteral("=?");
    }

    FbTransaction reading(&m_old);
    reading.start();
    FbTransaction writing(&m_new);
    writing.start();
    // The rows go from message to message: the server converts each column, and the client
    // builds no value of its own.
    FbRowCopy copy(reading, QStringLiteral("select %1 from %2").arg(selected.join(QLatin1Char(',')), target));
    const int insert =
        copy.addTarget(writing, QStringLiteral("insert into %1 (%2) values (%3)")
                                    .arg(target, quotedList(columns).join(QLatin1Char(',')), markers.join(QLatin1Char(','))));
    const int idColumn = keepsBaseRow(relation) ? int(columns.indexOf(QStringLiteral("ID"))) : -1;
    const int update =
        idColumn >= 0
            ? copy.addTarget(writing, QStringLiteral("update %1 set %2 where ID=1").arg(target, assignments.join(QLatin1Char(','))))
            : -1;

    qint64 rows = 0;
    while (copy.fetchNext()) {
        const bool baseRow = idColumn >= 0 && !copy.isNull(idColumn) && copy.value(idColumn).toLongLong() == 1;
        // A new database without its base row must still receive the old one.
        if (!baseRow || copy.write(update) == 0)
            copy.write(insert);
        ++rows;
        if (rows % m_commitInterval == 0) {
            writing.commit();
            writing.start();
        }
        if (onRows)
            onRows(relation, rows);
    }
    copy.close();
    reading.commit();
    writing.commit();
    return rows;
}

void SchemaTransfer::carryPlates()
{
    step(QStringLiteral("Převádění vozidel do číselníku SPZ..."));
    const QString vehicles = QStringLiteral("DOP_VOZIDLA");
    if (!m_oldSet.contains(vehicles))
        return; // no vehicles to carry
    try {
        // New column ← old column; a column the old relation lacks stays empty.
        const QList<QPair<QString, QString>> mapping = {
            {QStringLiteral("SPZ"), QStringLiteral("SPZ")},
            {QStringLiteral("ID_FIRMY"), QStringLiteral("ID_FIRMY")},
            {QStringLiteral("ID_RIDICI"), QStringLiteral("ID_RIDIC")},
            {QStringLiteral("ID_DRUHY_NASTAVEB_VOZU"), QStringLiteral("ID_DRUHY_NASTAVEB")},
            {QStringLiteral("ID_DRUHY_VOZIDEL"), QStringLiteral("ID_DRUH_VOZIDLA")},
        };
        const QStringList oldColumns = writableColumns(m_old, vehicles);
        QStringList selected;
        for (const auto& [newColumn, oldColumn] : mapping)
            selected << (oldColumns.contains(oldColumn) ? quoted(oldColumn) : QStringLiteral("null"));

        FbTransaction reading(&m_old);
        reading.start();
        FbStatement select(&m_old, &reading);
        select.prepareRaw(QStringLiteral("select %1 from %2").arg(selected.join(QLatin1Char(',')), quoted(vehicles)));
        FbTransaction writing(&m_new);
        writing.start();
        FbStatement insert(&m_new, &writing);
        std::unique_ptr<FbResultSet> cursor = select.openCursor();
        while (cursor->fetchNext()) {
            // Prepared with the first vehicle: without any, a new database lacking the code
            // list has nothing to refuse.
            if (!insert.isPrepared())
                insert.prepare(QStringLiteral("INSERT INTO SPE_SPZ ( SPZ, ID_FIRMY, ID_RIDICI, ID_DRUHY_NASTAVEB_VOZU, ID_DRUHY_VOZIDEL) "
                                              "VALUES (:SPZ,:ID_FIRMY,:ID_RIDICI,:ID_DRUHY_NASTAVEB_VOZU,:ID_DRUHY_VOZIDEL)"));
            for (qsizetype i = 0; i < mapping.size(); ++i)
                insert.setParameter(mapping.at(i).first, cursor->value(int(i)));
            insert.execute();
        }
        cursor->close();
        reading.commit();
        writing.commit();
    } catch (const std::exception& e) {
        warn(QStringLiteral("Nepovedlo se přenést vozidla do číselníku SPZ."), errorText(e));
    }
}

void SchemaTransfer::createNumberIndexes()
{
    // Without consignments and transports in the new schema there is nothing to index; each is
    // indexed as soon as its own relation exists, so that the index dropped before the copy does
    // not stay missing.
    const bool transports = m_newSet.contains(QStringLiteral("SPE_PREPRAVY"));
    const bool consignments = m_newSet.contains(QStringLiteral("SPE_ZASILKY"));
    if (!transports && !consignments)
        return;
    step(QStringLiteral("Zakládání jedinečného indexu..."));
    try {
        if (transports)
            executeCommitted(m_new, QStringLiteral("UPDATE SPE_PREPRAVY SET ID_UNIKATNI_INDEX=NULL "));
        if (consignments)
            executeCommitted(m_new, QStringLiteral("UPDATE SPE_ZASILKY SET ID_UNIKATNI_INDEX=NULL "));
        executeCommitted(m_new, QStringLiteral("EXECUTE PROCEDURE SPE_ZASILKA_PREPRAVA_INDEX "));
        if (transports) {
            step(QStringLiteral("Zakládání jedinečného indexu UNQ_SPE_PREPRAVY_CISLO_INDEX..."));
            // As for consignments below: an empty second part counts as 0.
            executeCommitted(m_new, QStringLiteral("CREATE UNIQUE INDEX UNQ_SPE_PREPRAVY_CISLO_INDEX ON SPE_PREPRAVY "
                                                   "COMPUTED BY (CISLO_PREPRAVY || '|' || COALESCE(ID_UNIKATNI_INDEX, 0)) "));
        }
        if (consignments) {
            // The same key as the shipped schema builds: an empty second part counts as 0, so that
            // two consignments stored by the editor (which leaves it empty) cannot share a number;
            // a plain index over the two columns would let every such pair through.
            step(QStringLiteral("Zakládání jedinečného indexu UNQ_SPE_ZASILKY_CISLO_INDEX..."));
            executeCommitted(m_new, QStringLiteral("CREATE UNIQUE INDEX UNQ_SPE_ZASILKY_CISLO_INDEX ON SPE_ZASILKY "
                                                   "COMPUTED BY (CISLO_ZASILKY || '|' || COALESCE(ID_UNIKATNI_INDEX, 0)) "));
        }
    } catch (const std::exception& e) {
        warn(QStringLiteral("Nepovedlo se zakládání jedinečného indexu."), errorText(e));
    }
}

void SchemaTransfer::carryPlatesIntoConsignments()
{
    step(QStringLiteral("Převádění SPZ vozidel do zásilek..."));
    const QString transports = QStringLiteral("SPE_PREPRAVY");
    if (!m_oldSet.contains(transports))
        return; // no transports to carry
    try {
        FbTransaction reading(&m_old);
        reading.start();
        FbStatement select(&m_old, &reading);
        select.prepareRaw(QStringLiteral("select ID from ") + quoted(transports));
        FbTransaction writing(&m_new);
        writing.start();
        FbStatement procedure(&m_new, &writing);
        std::unique_ptr<FbResultSet> cursor = select.openCursor();
        while (cursor->fetchNext()) {
            if (!procedure.isPrepared())
                procedure.prepare(QStringLiteral("EXECUTE PROCEDURE SPE_ZASILKA_PRENOS(:ID) "));
            procedure.setParameter(QStringLiteral("ID"), cursor->value(0));
            procedure.execute();
        }
        cursor->close();
        reading.commit();
        writing.commit();
    } catch (const std::exception& e) {
        warn(QStringLiteral("Nepovedlo se přenést vozidla do zásilek."), errorText(e));
    }
}

void SchemaTransfer::carryGenerators()
{
    step(QStringLiteral("Nastavení generátorů..."));
    // User generators only: identity columns keep theirs under system names that differ
    // between databases.
    const QString list = QStringLiteral("select RDB$GENERATOR_NAME from RDB$GENERATORS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                                        "order by RDB$GENERATOR_NAME");
    const QStringList generators = firstColumn(m_old, list);
    const QStringList existing = firstColumn(m_new, list);
    QList<QPair<QString, qint64>> values;
    for (const QString& generator : generators) {
        const QVariant value = m_old.selectValue(QStringLiteral("select gen_id(%1, 0) from rdb$database").arg(quoted(generator)));
        values.append({generator, value.toLongLong()});
    }
    for (const auto& [generator, value] : std::as_const(values)) {
        if (existing.contains(generator))
            continue;
        try {
            createGenerator(m_new, quoted(generator));
        } catch (const FbError&) {
            // Made meanwhile by someone else; setting it below is what counts.
        }
    }
    FbTransaction transaction(&m_new);
    transaction.start();
    for (const auto& [generator, value] : std::as_const(values)) {
        FbStatement statement(&m_new, &transaction);
        statement.prepareRaw(QStringLiteral("set generator %1 to %2").arg(quoted(generator)).arg(value));
        statement.execute();
    }
    transaction.commit();
}

void SchemaTransfer::carryPrivileges()
{
    step(QStringLiteral("Převod skupin práv..."));
    // The rights groups are roles and their rights are grants, neither of which is a row: without
    // them every user of a group would be refused at the next login.
    const QString roleList = QStringLiteral("select RDB$ROLE_NAME from RDB$ROLES where coalesce(RDB$SYSTEM_FLAG, 0) = 0");
    const QStringList roles = firstColumn(m_old, roleList);
    const QStringList existingRoles = firstColumn(m_new, roleList);
    QStringList failed;
    auto run = [&](const QString& sql) {
        try {
            executeCommitted(m_new, sql);
        } catch (const FbError& e) {
            failed << sql + QStringLiteral(": ") + e.text();
        }
    };
    for (const QString& role : roles) {
        if (!existingRoles.contains(role))
            run(QStringLiteral("create role ") + quoted(role));
    }
    // Grants to users and roles only: the grants to PUBLIC and to the schema's own procedures
    // and triggers are those of the new schema, and an owner's rights come with ownership.
    const QList<QStringList> grants =
        readRows(m_old, QStringLiteral("select RDB$USER, RDB$USER_TYPE, RDB$RELATION_NAME, RDB$OBJECT_TYPE, RDB$PRIVILEGE, "
                                       "RDB$FIELD_NAME, RDB$GRANT_OPTION from RDB$USER_PRIVILEGES "
                                       "where RDB$USER_TYPE in (8, 13) and RDB$USER not in ('PUBLIC', 'SYSDBA') "
                                       "and RDB$USER is distinct from RDB$GRANTOR and RDB$RELATION_NAME <> 'RDB$ADMIN' "
                                       "order by RDB$OBJECT_TYPE desc, RDB$RELATION_NAME"));
    for (const QStringList& grant : grants) {
        const QString grantee = (grant[1] == QLatin1String("13") ? QStringLiteral("role ") : QStringLiteral("user ")) + quoted(grant[0]);
        const QString object = quoted(grant[2]);
        const QString privilege = grant[4];
        const int objectType = grant[3].toInt();
        const bool withOption = grant[6].toInt() > 0;
        QString sql;
        if (privilege == QLatin1String("M")) {
            sql = QStringLiteral("grant %1 to %2%3").arg(object, grantee, withOption ? QStringLiteral(" with admin option") : QString());
        } else {
            QString what;
            if (objectType == 0) {
                static const QHash<QString, QString> kWords = {{QStringLiteral("S"), QStringLiteral("select")},
                                                               {QStringLiteral("I"), QStringLiteral("insert")},
                                                               {QStringLiteral("U"), QStringLiteral("update")},
                                                               {QStringLiteral("D"), QStringLiteral("delete")},
                                                               {QStringLiteral("R"), QStringLiteral("references")}};
                if (!kWords.contains(privilege))
                    continue;
                what = kWords.value(privilege);
                if (!grant[5].isEmpty())
                    what += QStringLiteral(" (%1)").arg(quoted(grant[5]));
                what += QStringLiteral(" on ") + object;
            } else if (objectType == 5 && privilege == QLatin1String("X")) {
                what = QStringLiteral("execute on procedure ") + object;
            } else if (objectType == 14 && privilege == QLatin1String("G")) {
                what = QStringLiteral("usage on generator ") + object;
            } else {
                continue;
            }
            sql = QStringLiteral("grant %1 to %2%3").arg(what, grantee, withOption ? QStringLiteral(" with grant option") : QString());
        }
        run(sql);
    }
    // A writing procedure goes to a group only when the group holds what the procedure writes,
    // by the rule of the new schema.
    const bool ruleExists =
        m_new.selectValue(QStringLiteral("select count(*) from RDB$PROCEDURES where RDB$PROCEDURE_NAME = 'PRAVA_NASTAV_PROCEDURY'")).toInt()
        > 0;
    if (ruleExists) {
        for (const QString& role : roles) {
            try {
                FbTransaction transaction(&m_new);
                transaction.start();
                FbStatement statement(&m_new, &transaction);
                statement.prepare(QStringLiteral("execute procedure PRAVA_NASTAV_PROCEDURY(:ROLE_NAME)"));
                statement.setParameter(QStringLiteral("ROLE_NAME"), role);
                statement.execute();
                transaction.commit();
            } catch (const FbError& e) {
                failed << QStringLiteral("PRAVA_NASTAV_PROCEDURY ") + role + QStringLiteral(": ") + e.text();
            }
        }
    }
    if (!failed.isEmpty())
        warn(QStringLiteral("Některá práva skupin se nepodařilo převést."), failed.join(QLatin1Char('\n')));
}

} // namespace kvoro
