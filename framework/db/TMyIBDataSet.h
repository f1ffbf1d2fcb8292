#pragma once

#include "framework/db/DataField.h"
#include "framework/db/FbClient.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace kvoro {

// The buffered, updatable dataset behind every list, editor and look-up. Each dataset has its
// own transaction (read committed, record versions, no wait). Rows are kept packed in an arena
// and decoded on demand, so a list of 100 000 rows costs little more than its raw bytes.
class TMyIBDataSet : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class UpdateKind { Unmodified, Modified, Inserted, Deleted };
    enum class FetchMode { All, OnDemand };
    using Bookmark = quint64; // a row identity that survives inserts and deletes; 0 = none

    explicit TMyIBDataSet(FbDatabase* database = nullptr, QObject* parent = nullptr);
    ~TMyIBDataSet() override;

    FbDatabase* database() const { return m_database; }
    void setDatabase(FbDatabase* database);
    FbTransaction* transaction() const { return m_transaction; }
    // Reads and writes in the transaction of `owner` instead of its own, so that the detail rows
    // of an editor are stored and committed together with its record; null goes back to its own.
    // The dataset closes.
    void shareTransaction(TMyIBDataSet* owner);

    // --- statements -------------------------------------------------------------------------
    QString selectSql() const { return m_selectSql; }
    void setSelectSql(const QString& sql); // closes the dataset when the text changes
    QString insertSql() const { return m_insertSql; }
    QString modifySql() const { return m_modifySql; }
    QString deleteSql() const { return m_deleteSql; }
    void setInsertSql(const QString& sql);
    // Statements set by hand are run as they stand: they drop the update target.
    void setModifySql(const QString& sql);
    void setDeleteSql(const QString& sql);

    // The base relation the statements write, with its key column and its columns. With a target
    // a modify writes only the columns that changed, and a modify or delete changes the row only
    // while it is still as it was read: the key plus the old values (NULL-safe) of the changed
    // columns, of every column for a delete, as far as the select reads them from the relation.
    // When the row changed meanwhile nothing is written and FbError RowChanged is thrown; when it
    // is gone, RowMissing (a delete of a row that is gone has nothing left to do).
    struct UpdateTarget
    {
        QString relation;
        QString keyColumn;
        QStringList columns;
        bool isEmpty() const { return relation.isEmpty() || keyColumn.isEmpty(); }
    };
    const UpdateTarget& updateTarget() const { return m_target; }
    void setUpdateTarget(const UpdateTarget& target);

    // --- parameters of the select -----------------------------------------------------------
    QStringList paramNames() const;
    bool hasParam(const QString& name) const; // exact, case-sensitive
    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const;
    QVariantMap params() const { return m_params; }

    // --- opening ----------------------------------------------------------------------------
    FetchMode fetchMode() const { return m_fetchMode; }
    void setFetchMode(FetchMode mode) { m_fetchMode = mode; }
    int fetchBatchSize() const { return m_fetchBatch; }
    void setFetchBatchSize(int rows) { m_fetchBatch = std::max(1, rows); }

    // Starts the transaction when needed and runs the select; throws FbError.
    void open();
    void close();
    bool isOpen() const { return m_state != State::Inactive; }
    // Edit or insert state: the current row is being changed.
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    State state() const { return m_state; }

    // Rows fetched so far; with FetchMode::All every row.
    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    bool allFetched() const { return !m_cursor; }
    // The rows and the edit survived a broken connection (see setDatabase): they are what was
    // read before it, and are re-read once the changes are saved or dropped.
    bool keptThroughLostConnection() const { return !m_keptFor.isEmpty(); }
    // Bytes held for the rows (arena chunks and row index), for memory reports.
    qint64 memoryUsed() const;
    // Fetches up to `rows` more rows; returns how many arrived.
    int fetchMore(int rows);
    void fetchAll();

    // --- fields -----------------------------------------------------------------------------
    int fieldCount() const { return int(m_fields.size()); }
    const DataField& field(int index) const { return m_fields.at(size_t(index)); }
    DataField& field(int index) { return m_fields.at(size_t(index)); }
    int fieldIndex(const QString& name) const; // case-insensitive, -1 when missing
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    DataField* findField(const QString& name);
    // Column expressions kept until the next open re-creates the fields.
    void setFieldOrigin(const QString& name, const QString& origin);

    // --- cursor -----------------------------------------------------------------------------
    int recNo() const { return m_current; } // -1 when empty
    bool setRecNo(int row);
    bool first();
    bool last();
    bool next(); // false at the end (eof)
    bool prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }

    // Values of the current row (the edit buffer while editing or inserting).
    QVariant value(const QString& name) const;
    QVariant value(int field) const;
    bool isNull(const QString& name) const { return value(name).isNull(); }
    QVariant oldValue(const QString& name) const; // as read from the database
    // Values of any fetched row.
    QVariant valueAt(int row, int field) const;

    // --- editing ----------------------------------------------------------------------------
    void edit();
    void insert(); // a new row in front of the current one
    void append(); // a new row at the end
    // The value is converted by its field's rule (DataField::checkedValue); a value the rule
    // refuses stays in the edit as given and post() refuses it with the reason. Editors and grid
    // cells ask the same rule while the user types.
    void setValue(const QString& name, const QVariant& value);
    void setValue(int field, const QVariant& value);
    bool isModified() const { return m_editModified; }
    // Writes the edit buffer: through the statements, or into the cache with cached updates.
    void post();
    // Checks of the row's owner around post(). The check runs first and throws to refuse the row
    // before it reaches the database; the failure hook sees what the database refused and may
    // throw an error that says it in the user's words. Either way the row stays in edit.
    void setPostCheck(std::function<void()> check) { m_postCheck = std::move(check); }
    void setPostFailure(std::function<void(const FbError&)> failure) { m_postFailure = std::move(failure); }
    void cancel();
    // Deletes the current row.
    void remove();

    bool cachedUpdates() const { return m_cachedUpdates; }
    void setCachedUpdates(bool on);
    bool hasPendingUpdates() const;
    UpdateKind updateKind(int row) const;

    struct PendingChange
    {
        UpdateKind kind;
        int row; // visible row index, -1 for a deleted row
        QVariantList values;
        QVariantList oldValues;
    };
    // Pending cached changes in row order, deleted rows where they stood.
    QList<PendingChange> pendingChanges() const;
    // Sends the pending changes through the statements in the dataset's transaction.
    void applyUpdates();
    // Sends them without marking them stored: an owner that saves several datasets in one
    // transaction calls commitUpdates() on each once the transaction committed, so a failure on
    // the way leaves every dataset with its changes pending, to be sent again.
    void sendUpdates();
    // Marks the pending changes as stored (after a successful apply or an outside save).
    void commitUpdates();
    // Throws the pending changes away and restores the rows as they were read.
    void cancelUpdates();

    // --- the buffer without the database ----------------------------------------------------------
    // Lists keep their buffer in step with rows re-read or deleted elsewhere: these change the
    // buffer only and leave nothing pending.
    void replaceRow(int row, const QVariantList& values);
    int appendRow(const QVariantList& values);
    void dropRow(int row);

    // --- locating ---------------------------------------------------------------------------
    enum LocateOption { CaseInsensitive = 1, PartialKey = 2 };
    // Finds the first row with the value and makes it current; fetches the rest as needed.
    bool locate(const QString& name, const QVariant& value, int options = 0);
    Bookmark bookmark() const;
    bool gotoBookmark(Bookmark bookmark);
    bool bookmarkValid(Bookmark bookmark) const;

    // --- controls ---------------------------------------------------------------------------
    // While disabled no change signal goes out; enabling again sends one reset.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // Re-reads the rows and goes back to the current row's key. With exact positioning a key
    // that is gone is not an error when the result became empty: the cursor just stays empty.
    void resync(bool exact);

signals:
    void opened();
    void closed();
    void modelReset(); // rows replaced: re-read everything
    void rowsAppended(int first, int last);
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    // setValue() changed a field of the row being edited or inserted.
    void fieldChanged(int row, int field);
    void currentRowChanged(int row);
    void stateChanged(TMyIBDataSet::State state);
    // A row was written by post() (to the database, or to the cache with cached updates).
    void posted(int row);
    // A row being edited is about to be stored (before the database sees it).
    void aboutToPost(bool inserting);

private:
    struct Row
    {
        const char* data = nullptr; // current values, packed
        const char* original = nullptr; // values as read, for OLD_ parameters
        UpdateKind kind = UpdateKind::Unmodified;
        Bookmark id = 0;
        double order = 0; // position among rows including deleted ones
    };

    const char* pack(const QVariantList& values);
    const char* packFromMessage(const FbResultSet& cursor);
    QVariant decodeCell(const char* data, int field) const;
    QVariantList unpack(const char* data) const;
    void prepareFields(const FbResultSet& cursor);
    void fetchRows(int limit);
    void closeCursor();
    void checkBrowse(const char* operation) const;
    void setState(State state);
    void setCurrent(int row);
    void executeChange(UpdateKind kind, const QVariantList& values, const QVariantList& oldValues);
    FbStatement* statementFor(UpdateKind kind);
    FbStatement* targetStatement(const QString& sql);
    // Runs a modify or delete through the update target; false when it has nothing to write.
    void executeOnTarget(UpdateKind kind, const QVariantList& values, const QVariantList& oldValues);
    bool targetHasRow(const QVariant& key);
    void resetStatements();
    void notifyReset();
    void beginInsertAt(int at);
    char* allocate(size_t bytes);
    bool rowMatches(int row, int field, const QVariant& value, int options) const;

    QPointer<FbDatabase> m_database;

    QString m_keptFor; // the database whose changes outlived its connection
    FbTransaction* m_transaction = nullptr;
    FbTransaction* m_ownTransaction = nullptr;
    QString m_selectSql;
    QString m_insertSql;
    QString m_modifySql;
    QString m_deleteSql;
    QVariantMap m_params;
    std::unique_ptr<FbStatement> m_selectStatement;
    std::unique_ptr<FbStatement> m_changeStatements[3];
    UpdateTarget m_target;
    std::map<QString, std::unique_ptr<FbStatement>> m_targetStatements; // by text
    std::unique_ptr<FbResultSet> m_cursor;
    std::vector<DataField> m_fields;
    QHash<QString, QString> m_pendingOrigins;

    std::vector<Row> m_rows;
    std::vector<Row> m_deletedRows;
    std::deque<std::unique_ptr<char[]>> m_chunks;
    size_t m_chunkUsed = 0;
    size_t m_chunkSize = 0;
    Bookmark m_nextId = 1;

    State m_state = State::Inactive;
    FetchMode m_fetchMode = FetchMode::All;
    int m_fetchBatch = 500; // rows per fetch on demand: a few screens, a few milliseconds
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    bool m_cachedUpdates = false;
    std::function<void()> m_postCheck;
    std::function<void(const FbError&)> m_postFailure;
    int m_disableCount = 0;
    bool m_changedWhileDisabled = false;

    QVariantList m_editBuffer;
    QVariantList m_editOriginal;
    bool m_editModified = false;
    int m_insertRow = -1; // where an inserted row will stand
};

} // namespace kvoro
