/*
 * Gathers the shared routines around TMyIBDataSet and FbDatabase: pre-reading and look-up queries,
 * building insert, update and delete statements from a relation's columns and the user's rights,
 * saving through post, cached updates or a stored procedure, generator reads and repairs,
 * refreshing, editing a dataset's select, and logging to the SQL monitor. Most routines catch the
 * error, show it through Chyba and report failure as false, -1 or a null QVariant. UlozZaznam with
 * reraise set rethrows instead. The only shared state is one remembered parameter map, which
 * ZapamatovatParametry writes and VratitParametry reads.
 */
#include "framework/routines/DataRoutines.h"

#include "framework/core/DialogService.h"
#include "framework/core/Rights.h"
#include "framework/db/Generators.h"
#include "framework/db/SqlMonitor.h"
#include "framework/db/SqlText.h"

#include <QElapsedTimer>

namespace kvoro {

namespace {

DialogService& dialogs()
{
    return DialogService::instance();
}

// A single slot serves the whole program: each ZapamatovatParametry replaces it, and nothing here
// clears it.
struct RememberedParameters
{
    QVariantMap values;
};

RememberedParameters& rememberedParameters()
{
    static RememberedParameters slot;
    return slot;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Reading

void Fetch25(TMyIBDataSet& dataset)
{
    // A closed dataset is left alone. An open one steps forward from its first row at most 26
    // times, stopping at eof, and then returns to the first row, so those rows are read and the
    // cursor starts on row one. Errors are shown, not thrown.
    try {
        if (!dataset.isOpen())
            return;
        dataset.first();
        for (int i = 0; i < 26 && !dataset.eof(); ++i)
            dataset.next();
        dataset.first();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Chyba při nahrávání prvních deseti záznamů."), e);
    }
}

bool FindParam_2(const TMyIBDataSet& dataset, const QString& name)
{
    // Returns true only when the parameter exists and the transaction is active; a dataset whose
    // transaction is not started answers false even if it has the parameter.
    return dataset.transaction()->isActive() && dataset.hasParam(name);
}

// Turns a field name into a column expression. An unknown name comes back unchanged. Otherwise the
// field's origin is used when it is set, and else the expression is found in the select text from
// the field's name, relation and column.
QString CorrectFieldName(const TMyIBDataSet& dataset, const QString& name)
{
    const int index = dataset.fieldIndex(name);
    if (index < 0)
        return name;
    const DataField& field = dataset.field(index);
    if (!field.origin.isEmpty())
        return field.origin;
    return SelectColumnExpression(dataset.selectSql(), field.name, field.relation, field.column);
}

qint64 GetRecordsCount(FbDatabase& database, const QString& select, bool onlyWithoutWhere)
{
    // An empty count statement yields 0 without a query; otherwise the first value of the count
    // query is returned as a 64-bit number.
    const QString countSql = CountSqlFor(select, onlyWithoutWhere);
    if (countSql.isEmpty())
        return 0;
    return database.selectValue(countSql).toLongLong();
}

QVariant LookUpHodnota_2(FbDatabase& database, const QVariant& key, const QString& relation, const QString& keyColumn,
                         const QString& expression)
{
    // For example, expression NAZEV, relation ALL_MENY and key column ID give "Select (NAZEV) as
    // RESULT from ALL_MENY where ID=:KEY_VALUE"; only the key is bound as a parameter.
    const QString sql = QStringLiteral("Select (") + expression + QStringLiteral(") as RESULT from ") + relation + QStringLiteral(" where ")
                        + keyColumn + QStringLiteral("=:KEY_VALUE");
    try {
        return database.selectValue(sql, {{QStringLiteral("KEY_VALUE"), key}});
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Chyba ve funkci LookupHodnota."), e);
        // On error the caller gets a null QVariant after the message.
        return {};
    }
}

QVariant LookUpHodnota(const QVariant& fieldValue, TMyIBDataSet& lookup, const QString& keyName, const QString& resultName)
{
    try {
        // The look-up is opened on demand; if opening fails, the caller gets a null QVariant.
        if (!lookup.isOpen())
            lookup.open();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("LookUp dataset nelze otevřít. Nelze doplnit identifikační údaje."), e);
        return {};
    }
    try {
        // A null field value returns null without searching. A successful locate also moves the
        // look-up's current row to the match, and a miss returns null.
        if (fieldValue.isNull() || !lookup.locate(keyName, fieldValue))
            return {};
        return lookup.value(resultName);
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("LookUp dataset nelze otevřít. Nelze doplnit identifikační údaje."), e);
        return {};
    }
}

// ---------------------------------------------------------------------------------------------
// Writing

UpdateStatements BuildUpdateStatements(FbDatabase& database, const QString& relation, const TMyIBDataSet* onlyFields)
{
    // The first column returned for the relation is taken as its key; a relation without columns
    // is treated as missing.
    const QStringList relationColumns = database.relationColumns(relation);
    if (relationColumns.isEmpty())
        throw FbError(FbError::Kind::UnknownObject, QStringLiteral("Nelze vyplnit UpdateSQL. Tabulka neexistuje"));
    const QString key = relationColumns.first();
    QStringList columns;
    for (const QString& column : relationColumns) {
        // Without onlyFields every column is used; with it, columns the dataset has no field for
        // are left out of insert and update.
        if (!onlyFields || onlyFields->hasField(column))
            columns.append(column);
    }
    QStringList markers;
    QStringList assignments;
    // For example, columns ID and NAZEV of ALL_MENY give "Insert into ALL_MENY (ID, NAZEV) values
    // (:ID, :NAZEV)", "Update ALL_MENY set ID=:ID, NAZEV=:NAZEV where ID = :OLD_ID" and "Delete
    // from ALL_MENY where ID = :OLD_ID".
    for (const QString& column : std::as_const(columns)) {
        markers.append(QLatin1Char(':') + column);
        assignments.append(column + QStringLiteral("=:") + column);
    }
    UpdateStatements result;
    result.keyColumn = key;
    result.columns = columns;
    // When no column matches, insert and update stay empty, but delete is still built because it
    // needs only the key.
    if (!columns.isEmpty()) {
        result.insertSql = QStringLiteral("Insert into ") + relation + QStringLiteral(" (") + columns.join(QStringLiteral(", "))
                           + QStringLiteral(") values (") + markers.join(QStringLiteral(", ")) + QStringLiteral(")");
        result.modifySql = QStringLiteral("Update ") + relation + QStringLiteral(" set ") + assignments.join(QStringLiteral(", "))
                           + QStringLiteral(" where ") + key + QStringLiteral(" = :OLD_") + key;
    }
    result.deleteSql = QStringLiteral("Delete from ") + relation + QStringLiteral(" where ") + key + QStringLiteral(" = :OLD_") + key;

    const QString user = database.userName();
    // Administrators keep all three statements. For other users, each statement is emptied unless
    // the relation grants the matching right or RightAll, and the dataset receives the emptied
    // text.
    if (!isAdministratorUser(user)) {
        const int rights = TestPravo(user, relation);
        if (!(rights & (RightInsert | RightAll)))
            result.insertSql.clear();
        if (!(rights & (RightUpdate | RightAll)))
            result.modifySql.clear();
        if (!(rights & (RightDelete | RightAll)))
            result.deleteSql.clear();
    }
    return result;
}

bool VyplnUpdate_2(TMyIBDataSet& dataset, const QString& relation)
{
    // A missing database is reported; a disconnected one returns false without a message.
    if (!dataset.database()) {
        dialogs().warning(dataset.objectName() + QStringLiteral(" nemá zadanou databázi"));
        return false;
    }
    if (!dataset.database()->isConnected())
        return false;
    try {
        const UpdateStatements statements = BuildUpdateStatements(*dataset.database(), relation, &dataset);
        dataset.setInsertSql(statements.insertSql);
        dataset.setModifySql(statements.modifySql);
        dataset.setDeleteSql(statements.deleteSql);
        // Changes are written only over the row as it was read (see UpdateTarget).
        dataset.setUpdateTarget({relation.trimmed().toUpper(), statements.keyColumn, statements.columns});
        // Selects over procedures are editable, and rows may be posted half-filled.
        for (int i = 0; i < dataset.fieldCount(); ++i) {
            dataset.field(i).readOnly = false;
            dataset.field(i).required = false;
        }
        return true;
    } catch (const FbError& e) {
        // Only FbError is caught here, so other exceptions reach the caller. A missing table is
        // reported with the dataset's name and the relation.
        if (e.kind() == FbError::Kind::UnknownObject)
            Chyba(e.text(), dataset.objectName() + QStringLiteral("\r\n") + relation);
        else
            Chyba(QStringLiteral("Chyba při vyplňování UpdateSQL."), e);
        return false;
    }
}

// A closed dataset counts as saved. The steps run in a fixed order: post a pending edit, apply
// cached updates, then commitRetaining, which keeps the transaction active. With reraise set, the
// caller gets the exception and no message is shown.
bool UlozZaznam(TMyIBDataSet& dataset, bool commit, const QString& message, bool reraise)
{
    if (!dataset.isOpen())
        return true;
    // The busy cursor is restored when the function leaves, including by rethrow.
    BusyCursor busy;
    try {
        if (dataset.isEditing())
            dataset.post();
        if (dataset.cachedUpdates())
            dataset.applyUpdates();
        if (commit)
            dataset.transaction()->commitRetaining();
    } catch (const std::exception& e) {
        if (reraise)
            throw;
        Chyba(message.isEmpty() ? QStringLiteral("Záznam nelze uložit") : message, e);
        return false;
    }
    return true;
}

bool UlozZaznam_2(TMyIBDataSet& dataset, const QString& procedure, bool commit, const QString& message)
{
    if (!dataset.isOpen())
        return true;
    // The bookmark is taken before the post, so the cursor returns to the same row on success and
    // on failure alike.
    const TMyIBDataSet::Bookmark bookmark = dataset.bookmark();
    BusyCursor busy;
    // This pairs with enableControls below; the catch does not rethrow, so both paths reach it.
    dataset.disableControls();
    bool ok = true;
    try {
        if (dataset.isEditing())
            dataset.post();
        FbDatabase* database = dataset.database();
        FbTransaction* transaction = dataset.transaction();
        transaction->startIfNeeded();
        FbStatement statement(database, transaction);
        // The input parameters by name, from the procedure's declaration.
        const auto inputs =
            database->selectRows(QStringLiteral("Select RDB$PARAMETER_NAME from RDB$PROCEDURE_PARAMETERS where RDB$PROCEDURE_NAME=:P "
                                                "and RDB$PARAMETER_TYPE=0 order by RDB$PARAMETER_NUMBER"),
                                 {{QStringLiteral("P"), procedure.trimmed().toUpper()}});
        QStringList names;
        for (const QVariantList& row : inputs)
            names.append(row.first().toString().trimmed());
        QStringList markers;
        for (const QString& name : std::as_const(names))
            markers.append(QLatin1Char(':') + name);
        // For example, inputs ID, NAZEV and IUD give "EXECUTE PROCEDURE <procedure> :ID, :NAZEV,
        // :IUD", and a procedure without inputs gives just "EXECUTE PROCEDURE <procedure>".
        statement.prepare(QStringLiteral("EXECUTE PROCEDURE ") + procedure
                          + (names.isEmpty() ? QString() : QLatin1Char(' ') + markers.join(QStringLiteral(", "))));
        // When the dataset has a NEUKLADAT field, rows whose value there is "T" are not sent.
        const int skipField = dataset.fieldIndex(QStringLiteral("NEUKLADAT"));
        // All or nothing, so that saving again after a failure does not send rows twice.
        FbSavepoint savepoint(*transaction, QStringLiteral("KVORO_SAVE"));
        for (const TMyIBDataSet::PendingChange& change : dataset.pendingChanges()) {
            if (skipField >= 0 && change.values.value(skipField).toString() == QLatin1String("T"))
                continue;
            statement.clearParameters();
            // Only ID is set for a deletion; the other parameters stay cleared, and a procedure
            // without an ID input gets nothing.
            if (change.kind == TMyIBDataSet::UpdateKind::Deleted) {
                // A deleted row is identified by its key alone.
                const int idField = dataset.fieldIndex(QStringLiteral("ID"));
                if (statement.hasParameter(QStringLiteral("ID")))
                    statement.setParameter(QStringLiteral("ID"), idField >= 0 ? change.oldValues.value(idField) : QVariant());
            } else {
                for (const QString& name : std::as_const(names)) {
                    const int field = dataset.fieldIndex(name);
                    // A parameter without a matching field is sent as null.
                    statement.setParameter(name, field >= 0 ? change.values.value(field) : QVariant());
                }
            }
            if (statement.hasParameter(QStringLiteral("IUD"))) {
                // Modified maps to U, Inserted to I, and any other kind to D.
                const char* iud = change.kind == TMyIBDataSet::UpdateKind::Modified   ? "U"
                                  : change.kind == TMyIBDataSet::UpdateKind::Inserted ? "I"
                                                                                      : "D";
                statement.setParameter(QStringLiteral("IUD"), QString::fromLatin1(iud));
            }
            statement.execute();
        }
        savepoint.release();
        if (commit)
            transaction->commitRetaining();
        // Pending changes are cleared only after every statement ran and any commit succeeded;
        // after a failure they stay pending for another attempt.
        dataset.commitUpdates();
    } catch (const std::exception& e) {
        Chyba(message.isEmpty() ? QStringLiteral("Záznam nelze uložit.") : message, e);
        ok = false;
    }
    dataset.gotoBookmark(bookmark);
    dataset.enableControls(); // balances this routine's own disable; a caller's stays
    return ok;
}

void EditDataSet(TMyIBDataSet& dataset)
{
    // A dataset already in Edit or Insert is left in that state, so an insert in progress does not
    // switch to edit.
    if (dataset.state() != TMyIBDataSet::State::Edit && dataset.state() != TMyIBDataSet::State::Insert)
        dataset.edit();
}

// ---------------------------------------------------------------------------------------------
// Generators

qint64 ZjistiGEN_ID(FbDatabase& database, const QString& generator, qint64 step)
{
    // The first attempt reads the generator advanced by step. If it fails while the connection is
    // up, the generator is taken as missing, created and read again. -1 means failure. Only
    // FbError is caught.
    try {
        return database.generatorValue(generator, step);
    } catch (const FbError& e) {
        // Without a connection there is nothing to create: say what really happened.
        if (e.isConnectionLost() || !database.isConnected()) {
            Chyba(QStringLiteral("Nebyl zjištěn generátor."), e);
            return -1;
        }
    }
    try {
        createGenerator(database, generator);
        return database.generatorValue(generator, step);
    } catch (const FbError& e) {
        Chyba(QStringLiteral("Nebyl zjištěn ani vytvořen generátor."), e);
        return -1;
    }
}

bool NastavGenerator(FbDatabase& database, const QString& generator, qint64 value)
{
    // Any answer other than Yes returns false without changing anything. For example,
    // GEN_ALL_MENY_ID and 120 give "SET GENERATOR GEN_ALL_MENY_ID TO 120".
    if (dialogs().question(QStringLiteral("Opravdu si přejete změnit počítadlo pořadových čísel na hodnotu ") + QString::number(value)
                               + QStringLiteral("?"),
                           {BtnYes, BtnNo})
        != BtnYes)
        return false;
    try {
        database.executeImmediate(QStringLiteral("SET GENERATOR ") + generator + QStringLiteral(" TO ") + QString::number(value));
        return true;
    } catch (const FbError& e) {
        Chyba(QStringLiteral("Generátor nelze nastavit."), e);
        return false;
    }
}

qint64 OpravitGenerator(FbDatabase& database, const QString& generator, const QString& relation)
{
    // Repairing needs the select right, or RightAll, on the relation, because the new value is
    // read from it.
    if (!(TestPravo(database.userName(), relation) & (RightSelect | RightAll))) {
        dialogs().warning(QStringLiteral("Nemáte oprávnění číst z tabulky ") + relation + QStringLiteral(". Generátor ") + generator
                          + QStringLiteral(" nelze opravit."));
        return -1;
    }
    try {
        // On an empty table MAX(ID) is null, and toLongLong turns that into 0, so the generator is
        // offered 0.
        const qint64 maximum = database.selectValue(QStringLiteral("Select MAX(ID) from ") + relation).toLongLong();
        // The new value goes through NastavGenerator, so the user is asked to confirm each
        // relation in turn.
        NastavGenerator(database, generator, maximum);
        return maximum;
    } catch (const FbError& e) {
        Chyba(QStringLiteral("Generátor nelze nastavit."), e);
        return -1;
    }
}

QList<QPair<QString, QString>> GeneratorRepairList()
{
    static const char* const relations[] = {"ALL_BANKY",
                                            "ALL_DATA_CHANGE",
                                            "ALL_DEFINICE_FILTRU",
                                            "ALL_FILTR",
                                            "ALL_FIRMY",
                                            "ALL_FIRMY_TYPY",
                                            "ALL_FIRMY_VAZBY",
                                            "ALL_FIRMY_ZASTUPCI",
                                            "ALL_FORMATY_CISEL",
                                            "ALL_KURZOVNI_LISTKY",
                                            "ALL_KURZY",
                                            "ALL_MENY",
                                            "ALL_MESTA",
                                            "ALL_OPATRENI_VYSE_DIET",
                                            "ALL_STATY",
                                            "ALL_TYPY_FIREM",
                                            "ALL_UZIVATELE",
                                            "ALL_ZAHR_DIETY",
                                            "DOP_CINNOSTI",
                                            "DOP_DIETY",
                                            "DOP_DRUHY_NAKLADU",
                                            "DOP_DRUHY_NAPLNI",
                                            "DOP_DRUHY_PNEU",
                                            "DOP_DRUHY_VOZIDEL",
                                            "DOP_EMISE",
                                            "DOP_EV_DIET_DETAIL",
                                            "DOP_EV_DIET",
                                            "DOP_GO",
                                            "DOP_HLASENI_TERMINU",
                                            "DOP_KODY_POPLATKU",
                                            "DOP_MZDOVE_TARIFY",
                                            "DOP_MZDY_2",
                                            "DOP_NAKLADY_NA_VOZIDLO",
                                            "DOP_NASTAVENI_TACHOMETRU",
                                            "DOP_NAZVY_PNEU",
                                            "DOP_NEHODY",
                                            "DOP_PALIVA",
                                            "DOP_PARAMETRY",
                                            "DOP_PERIODICKE_NAKLADY",
                                            "DOP_PLATEBNI_KARTY",
                                            "DOP_PNEU_MANIPULACE",
                                            "DOP_RIDICI",
                                            "DOP_SABLONY_TRAS_DET",
                                            "DOP_SABLONY_TRAS",
                                            "DOP_SERVIS_POLOZKY",
                                            "DOP_SERVIS_UKONY",
                                            "DOP_SERVIS_VOZIDEL",
                                            "DOP_SKOLENI_BP",
                                            "DOP_SKOLENI_RIDICU_DRUHY",
                                            "DOP_SKOLENI_RIDICU",
                                            "DOP_STAZKY_CERPANI",
                                            "DOP_STAZKY",
                                            "DOP_STAZKY_FAKTURACE",
                                            "DOP_STAZKY_NAKL_VYKL",
                                            "DOP_STAZKY_NAKLADY",
                                            "DOP_STAZKY_VYUCTOVANI",
                                            "DOP_STAZKY_ZADNI_STRANA",
                                            "DOP_STK",
                                            "DOP_STREDISKA",
                                            "DOP_VOZIDLA",
                                            "DOP_VYMENY_NAPLNI",
                                            "DOP_VYMENY_PNEU_DET",
                                            "DOP_VYMENY_PNEU",
                                            "DOP_ZALOHY_DIET_DETAIL",
                                            "DOP_ZALOHY_DIET",
                                            "DOP_ZDR_PROHLIDKY",
                                            "DOP_ZPUSOBY_NAKL_VYKL",
                                            "FAKT_PRIJATE",
                                            "FAKT_PRIJATE_POL",
                                            "FAKT_PRIJATE_RADY",
                                            "FAKT_PRIJATE_UHRADY",
                                            "FAKT_VYDANE",
                                            "FAKT_VYDANE_POL",
                                            "FAKT_VYDANE_RADY",
                                            "FAKT_VYDANE_UHRADY",
                                            "KNIHA_JIZD",
                                            "POPIS_FAKT_Z_PREPRAVY",
                                            "POPIS_FAKT_ZE_ZASILKY",
                                            "PRAVA_ROLE",
                                            "PRAVA_SKUPINY",
                                            "PRAVA_SKUPINY_TAB",
                                            "SK_ACCESS_HISTORY",
                                            "SPE_DODACI_PODMINKY",
                                            "SPE_DRUHY_NASTAVEB_VOZU",
                                            "SPE_PREPRAVY",
                                            "SPE_PREPRAVY_OST_NAKLADY",
                                            "SPE_PREPRAVY_OST_VYNOSY",
                                            "SPE_RADY_PREPRAV",
                                            "SPE_RADY_ZASILEK",
                                            "SPE_CENOVE_NABIDKY",
                                            "SPE_SPZ",
                                            "SPE_STAVY_ZASILEK",
                                            "SPE_VAZEBNI_ZAS_PRE",
                                            "SPE_ZASILKY",
                                            "SPE_ZASILKY_CENIK",
                                            "SPE_ZASILKY_CENIK_POL",
                                            "SPE_ZASILKY_OST_NAKLADY",
                                            "SPE_ZASILKY_OST_VYNOSY",
                                            "SPE_ZASILKY_ZBOZI",
                                            "SPE_ZASILKY_FAKT_POL"};
    // Each pair is relation and generator; for example, DOP_VOZIDLA gives GEN_DOP_VOZIDLA_ID.
    QList<QPair<QString, QString>> list;
    for (const char* relation : relations) {
        const QString name = QString::fromLatin1(relation);
        // The rate lists are the one relation whose generator is named differently.
        const QString generator = name == QLatin1String("ALL_KURZOVNI_LISTKY") ? QStringLiteral("GEN_ALL_KURZ_LISTKY_ID")
                                                                               : QStringLiteral("GEN_") + name + QStringLiteral("_ID");
        list.append({name, generator});
    }
    return list;
}

void OpravitGeneratory(FbDatabase& database)
{
    {
        // The busy cursor's scope ends before the closing message, so the normal cursor is back
        // while it shows.
        BusyCursor busy;
        for (const auto& [relation, generator] : GeneratorRepairList())
            OpravitGenerator(database, generator, relation);
    }
    dialogs().information(QStringLiteral("Generátory byly opraveny"));
}

// ---------------------------------------------------------------------------------------------
// Refreshing

bool RefreshData(TMyIBDataSet& dataset, const QVariant& key, bool restartTransaction)
{
    // With the monitor on, the log gets the owner and dataset names, the select and the elapsed
    // time; for example, 1234 ms is logged as "1.234 s".
    const bool monitor = SqlMonitor::isActive();
    QElapsedTimer timer;
    if (monitor) {
        const QString owner = dataset.parent() ? dataset.parent()->objectName() : QString();
        AddLog(QStringLiteral("\r\nRefreshData ") + owner + QLatin1Char('.') + dataset.objectName());
        AddLog(dataset.selectSql());
        timer.start();
    }
    dataset.disableControls();
    bool ok = true;
    try {
        // The row to return to is the given key, or else the first field of the current row. After
        // reopening, it is found again by the first field.
        QVariant target = key;
        if (target.isNull() && dataset.isOpen() && dataset.fieldCount() > 0)
            target = dataset.value(0);
        FbTransaction* transaction = dataset.transaction();
        // A restart ends any active transaction in its default way and starts a new one; otherwise
        // the current transaction is kept and one is started only if none is active.
        if (restartTransaction) {
            dataset.close();
            if (transaction->isActive())
                transaction->endWithDefault();
            transaction->start();
            dataset.open();
        } else {
            dataset.close();
            transaction->startIfNeeded();
            dataset.open();
        }
        if (dataset.isOpen() && !target.isNull() && dataset.fieldCount() > 0)
            dataset.locate(dataset.field(0).name, target);
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Chyba při znovunačítání dat, pokuste se operaci opakovat"), e);
        ok = false;
    }
    // Controls are re-enabled after a failure too, since the catch does not rethrow.
    dataset.enableControls();
    if (monitor)
        AddLog(QStringLiteral("\r\nRefreshData execute time = ") + QString::number(double(timer.elapsed()) / 1000.0, 'f', 3)
               + QStringLiteral(" s") + QStringLiteral("\r\n"));
    return ok;
}

// ---------------------------------------------------------------------------------------------
// SQL text of a dataset

void PridatPodminku(TMyIBDataSet& dataset, const QString& condition, bool useAnd)
{
    // Only the select text is changed; the dataset is not reopened here.
    dataset.setSelectSql(PridatPodminku_2(dataset.selectSql(), condition, useAnd));
}

// Removes the where clause. Identical text means there is no filter to drop, so it returns false.
// The dataset's parameters are reapplied only where the new select still declares them. If
// reopening on the new select fails, the old select is restored and any error from that is
// dropped.
bool ZrusitFiltr(TMyIBDataSet& dataset)
{
    BusyCursor busy;
    const QString select = dataset.selectSql();
    const QString cut = SelectWithoutWhere(select);
    if (cut == select)
        return false;
    const bool wasOpen = dataset.isOpen();
    const QVariant current = wasOpen && dataset.fieldCount() > 0 ? dataset.value(0) : QVariant();
    const QVariantMap params = dataset.params();
    // Reopens the list over the select, on the row it was on.
    auto useSelect = [&](const QString& sql) {
        dataset.close();
        dataset.setSelectSql(sql);
        for (auto it = params.begin(); it != params.end(); ++it) {
            if (dataset.hasParam(it.key()))
                dataset.setParam(it.key(), it.value());
        }
        if (wasOpen) {
            dataset.open();
            if (!current.isNull())
                dataset.locate(dataset.field(0).name, current);
        }
    };
    try {
        // The count is checked only for an open dataset with a database. A list of 10000 rows is
        // unfiltered, while 10001 keeps its filter.
        if (wasOpen && dataset.database() && GetRecordsCount(*dataset.database(), cut, false) > 10000) {
            dialogs().information(QStringLiteral("Tabulka má příliš mnoho záznamů. Filtr musí být zachován"));
            return false;
        }
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Filtr nelze zrušit."), e);
        return false; // the list was not touched
    }
    try {
        useSelect(cut);
        return true;
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Filtr nelze zrušit."), e);
    }
    try {
        useSelect(select); // the list goes back to what it showed
    } catch (const std::exception&) {
    }
    return false;
}

// Field names are resolved against fieldSource when one is given, else against the dataset itself.
// Czech collation is used for string fields or when NeedsCzechCollation says so. Only FbError is
// caught.
void SetOrderBy(TMyIBDataSet& dataset, const QString& field, bool descending, const TMyIBDataSet* fieldSource)
{
    const TMyIBDataSet& source = fieldSource ? *fieldSource : dataset;
    const QString expression = CorrectFieldName(source, field);
    const int index = source.fieldIndex(field);
    const bool czech = (index >= 0 && source.field(index).isString()) || NeedsCzechCollation(field);
    const QString original = dataset.selectSql();
    const bool wasOpen = dataset.isOpen();
    const QVariantMap params = dataset.params();
    auto applySelect = [&](const QString& select) {
        dataset.setSelectSql(select);
        for (auto it = params.begin(); it != params.end(); ++it) {
            if (dataset.hasParam(it.key()))
                dataset.setParam(it.key(), it.value());
        }
        if (wasOpen)
            dataset.open();
    };
    try {
        applySelect(SelectWithOrderBy(original, expression, czech, descending));
    } catch (const FbError&) {
        // An order the server refuses is dropped: the list keeps its previous order.
        try {
            applySelect(original);
        } catch (const FbError&) {
        }
    }
}

void ZapamatovatParametry(const TMyIBDataSet& dataset)
{
    // The whole map is replaced with this dataset's current parameters.
    rememberedParameters().values = dataset.params();
}

void VratitParametry(TMyIBDataSet& dataset)
{
    const QVariantMap& remembered = rememberedParameters().values;
    // Only parameters this dataset declares are set; an empty memory changes nothing.
    for (auto it = remembered.begin(); it != remembered.end(); ++it) {
        if (dataset.hasParam(it.key()))
            dataset.setParam(it.key(), it.value());
    }
}

// ---------------------------------------------------------------------------------------------
// SQL monitor

void VlozitDoSQLFormu(const QString& caption, const TMyIBDataSet& dataset)
{
    // Nothing is logged while the monitor is off. Each parameter goes on its own line with secret
    // values masked, and an empty line ends the block.
    if (!SqlMonitor::isActive())
        return;
    AddLog(caption);
    AddLog(dataset.selectSql());
    const QVariantMap params = dataset.params();
    for (auto it = params.begin(); it != params.end(); ++it)
        AddLog(it.key() + QStringLiteral(" = ") + (isSecretParameter(it.key()) ? QStringLiteral("****") : it.value().toString()));
    AddLog(QString());
}

} // namespace kvoro
