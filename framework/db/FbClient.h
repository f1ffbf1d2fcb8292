#pragma once

#include "framework/db/FbError.h"
#include "framework/db/FbText.h"
#include "framework/db/SqlText.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <memory>
#include <vector>

namespace Firebird {
class IAttachment;
class ITransaction;
class IStatement;
class IResultSet;
class IMessageMetadata;
class IMaster;
class IUtil;
} // namespace Firebird

namespace kvoro {

class FbTransaction;
class FbStatement;

// Entry points of the client library, shared by every attachment.
namespace fb {
Firebird::IMaster* master();
Firebird::IUtil* util();
} // namespace fb

// How to reach a database. A plain local path opens the file through the embedded engine;
// "host:/path" and "host/port:/path" go over TCP to a server.
struct FbConnectParams
{
    QString database;
    QString user;
    QString password;
    QString role; // sent only when not empty
    QString charset = QStringLiteral("UTF8"); // text is encoded in it (UTF8, WIN1250 or NONE)
    QString extraConfig; // per-attachment configuration, e.g. "SecurityDatabase = /x/security3.fdb"
};

// One attachment to a database. Transactions and statements of the attachment are released
// before it detaches (aboutToDisconnect).
class FbDatabase : public QObject
{
    Q_OBJECT
public:
    explicit FbDatabase(QObject* parent = nullptr);
    ~FbDatabase() override;

    void connect(const FbConnectParams& params);
    // Creates a new database file (dialect 3) and stays attached to it.
    void createDatabase(const FbConnectParams& params, int pageSize = 4096, const QString& defaultCharset = QStringLiteral("WIN1250"),
                        const QString& collation = QStringLiteral("PXW_CSY"));
    void disconnect();
    bool isConnected() const { return m_attachment != nullptr; }
    // True while the handlers of a connection that broke (not of a logout) run: what users are
    // changing may then outlive it, to be saved after they log in again.
    bool isLosingConnection() const { return m_losing; }
    // Asks the server whether the attachment is alive; on a lost connection drops it and
    // returns false.
    bool ping();

    const FbConnectParams& params() const { return m_params; }
    QString databaseName() const { return m_params.database; }
    QString userName() const { return m_params.user; }
    QString role() const { return m_params.role; }
    // How text is written and read in this attachment's messages (its character set).
    fbtext::Encoding textEncoding() const { return m_encoding; }

    Firebird::IAttachment* handle() const;

    // Called by the layer when a call failed because the connection is gone: releases every
    // handle and announces the disconnect.
    void connectionLost();

    // One-shot helpers in a transaction of their own, committed on success. The text is sent
    // as it stands (no named parameters), so EXECUTE BLOCK and DDL with PSQL bodies work.
    void executeImmediate(const QString& sql);
    QVariant selectValue(const QString& sql, const QVariantMap& params = {});
    // Every row of a read, each a list of its column values; a window reads through these and
    // never opens a transaction of its own for it.
    QList<QVariantList> selectRows(const QString& sql, const QVariantMap& params = {});
    // The first row; empty when there is none.
    QVariantList selectRow(const QString& sql, const QVariantMap& params = {});

    // The columns of a relation in their order, read once per attachment: editors and lists of
    // the same relation open without asking the server again. Dropped when the attachment ends
    // or begins, and after a statement of executeImmediate (which is how the schema changes).
    QStringList relationColumns(const QString& relation);
    void dropMetadata() { m_relationColumns.clear(); }

    // GEN_ID(generator, step) without a transaction of its own: generators stand outside
    // transactions, so one read-only transaction of the attachment and a statement prepared once
    // per generator serve every draw, one round trip each. Throws FbError (also for a generator
    // that does not exist).
    qint64 generatorValue(const QString& generator, qint64 step);

signals:
    void connected();
    void aboutToDisconnect();
    void disconnected();

private:
    // The rows of a select in a transaction of its own, at most `limit` of them (-1: all).
    QList<QVariantList> readRows(const QString& sql, const QVariantMap& params, int limit);
    void attachImpl(const FbConnectParams& params, bool create, int pageSize, const QString& defaultCharset, const QString& collation);

    Firebird::IAttachment* m_attachment = nullptr;
    FbTransaction* m_keyTransaction = nullptr; // read-only, for generators
    QHash<QString, FbStatement*> m_keyStatements;
    QHash<QString, QStringList> m_relationColumns; // by upper-case name

    bool m_losing = false;
    FbConnectParams m_params;
    fbtext::Encoding m_encoding = fbtext::Encoding::Utf8;
};

// A transaction: read committed, record versions, no wait.
class FbTransaction : public QObject
{
    Q_OBJECT
public:
    enum class EndAction { Commit, CommitRetaining, Rollback, RollbackRetaining };

    explicit FbTransaction(FbDatabase* database, QObject* parent = nullptr);
    ~FbTransaction() override;

    FbDatabase* database() const { return m_database; }
    void setDatabase(FbDatabase* database);

    void start();
    void startIfNeeded()
    {
        if (!isActive())
            start();
    }
    bool isActive() const { return m_transaction != nullptr; }
    void commit();
    void commitRetaining();
    void rollback();
    void rollbackRetaining();

    // Before start(): a read-only transaction (read committed read-only transactions hold
    // back no garbage collection, so they may stay open for the life of an attachment).
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

    EndAction defaultAction() const { return m_defaultAction; }
    void setDefaultAction(EndAction action) { m_defaultAction = action; }
    // Ends the transaction: committed when its default action is a commit (retaining or not),
    // rolled back otherwise.
    void endWithDefault();

    Firebird::ITransaction* handle() const;

signals:
    // Before the transaction ends (commit or rollback without retaining): cursors close.
    void aboutToEnd();

private:
    void release();
    void forget();

    QPointer<FbDatabase> m_database;
    Firebird::ITransaction* m_transaction = nullptr;
    EndAction m_defaultAction = EndAction::Rollback;
    bool m_readOnly = false;
};

// Undoes what a group of statements did in a transaction unless release() is reached, so a
// group that fails half-way can be run again as a whole: the transaction itself goes on.
class FbSavepoint
{
public:
    FbSavepoint(FbTransaction& transaction, const QString& name);
    ~FbSavepoint();
    FbSavepoint(const FbSavepoint&) = delete;
    FbSavepoint& operator=(const FbSavepoint&) = delete;

    void release();

private:
    FbTransaction& m_transaction;
    QString m_name;
    bool m_active = true;
};

// Kinds of column the client knows.
enum class FbType { Unknown, SmallInt, Integer, BigInt, Numeric, Double, Date, Time, Timestamp, String, Text, Blob, Boolean };

struct FbColumn
{
    QString name; // alias as the select names it
    QString field; // the underlying column, empty for expressions
    QString relation; // the underlying relation
    FbType type = FbType::Unknown;
    unsigned sqlType = 0; // SQL_* without the null flag
    int subType = 0;
    unsigned length = 0; // bytes in the message
    int charLength = 0; // characters for strings
    int scale = 0; // decimals for Numeric
    bool nullable = true;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

class FbResultSet;

// A prepared statement with named parameters.
class FbStatement : public QObject
{
    Q_OBJECT
public:
    FbStatement(FbDatabase* database, FbTransaction* transaction, QObject* parent = nullptr);
    ~FbStatement() override;

    void setTransaction(FbTransaction* transaction);
    FbTransaction* transaction() const { return m_transaction; }
    FbDatabase* database() const { return m_database; }

    void prepare(const QString& sql);
    // Prepares the text as it stands, without named parameters: PSQL blocks use ":variable".
    void prepareRaw(const QString& sql);
    bool isPrepared() const { return m_statement != nullptr; }
    QString sql() const { return m_sql; }
    void unprepare();

    const QStringList& parameterNames() const { return m_named.parameterNames; }
    bool hasParameter(const QString& name) const; // exact, case-sensitive
    void setParameter(const QString& name, const QVariant& value); // throws on an unknown name
    QVariant parameter(const QString& name) const;
    void clearParameters();
    // The type and size of a parameter as the server describes it.
    FbColumn parameterColumn(const QString& name) const;

    bool isSelect() const;
    bool isUpdate() const; // a searched or positioned UPDATE
    // Selects and selectable procedures.
    std::unique_ptr<FbResultSet> openCursor();
    // Everything else. Returns the output values (executable procedures, RETURNING), by name.
    QVariantMap execute();
    // Rows changed by the last execute.
    qint64 affectedRows() const;

    const std::vector<FbColumn>& outputColumns() const { return m_outputColumns; }

private:
    void prepareNamed(const QString& sql, NamedSql named);
    void buildInput(std::vector<unsigned char>& buffer);
    void release();

    QPointer<FbDatabase> m_database;
    QPointer<FbTransaction> m_transaction;
    Firebird::IStatement* m_statement = nullptr;
    Firebird::IMessageMetadata* m_inputMeta = nullptr;
    Firebird::IMessageMetadata* m_outputMeta = nullptr;
    QString m_sql;
    NamedSql m_named;
    QVariantList m_values;
    std::vector<FbColumn> m_inputColumns; // per marker
    std::vector<FbColumn> m_outputColumns;
    unsigned m_statementType = 0;
    qint64 m_affected = 0;
};

// An open cursor. The row buffer stays valid until the next fetch.
class FbResultSet
{
public:
    FbResultSet(Firebird::IResultSet* cursor, const std::vector<FbColumn>& columns, unsigned bufferLength, FbTransaction* transaction,
                FbDatabase* database);
    ~FbResultSet();
    FbResultSet(const FbResultSet&) = delete;
    FbResultSet& operator=(const FbResultSet&) = delete;

    bool fetchNext();
    void close();
    bool isOpen() const { return m_cursor != nullptr; }

    const std::vector<FbColumn>& columns() const { return m_columns; }
    int columnIndex(const QString& name) const; // case-insensitive, -1 when missing
    const unsigned char* buffer() const { return m_buffer.data(); }
    bool isNull(int column) const;
    QVariant value(int column) const;
    QVariant value(const QString& name) const;
    // Reads a blob of the current row completely (text blobs decode from UTF-8).
    QByteArray blobBytes(int column) const;

    FbTransaction* transaction() const { return m_transaction; }

private:
    Firebird::IResultSet* m_cursor;
    std::vector<FbColumn> m_columns;
    std::vector<unsigned char> m_buffer;
    QPointer<FbTransaction> m_transaction;
    QPointer<FbDatabase> m_database;
};

} // namespace kvoro
