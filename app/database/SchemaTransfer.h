#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace kvoro {

class FbDatabase;

// Moves the data of an older database into a new, empty database of the current version: the
// new database is emptied (children before parents), every relation both databases have is
// copied over the columns both have (parents before children), the data conversions the old
// version needs are applied and the generators are carried over. The old database is only read.
//
// The base company and cost centre (ID 1) of the new database are kept while it is emptied and
// then overwritten by the old rows with ID 1, so whatever refers to them stays valid. Triggers of
// the new database are off while rows are copied, so the rows arrive exactly as they were; the
// plain indexes of a relation are off while its rows arrive and are built once after them.
//
// Widget-free: progress goes to the callbacks, failures of the steps that may fail without
// stopping the transfer are shown through the dialog service and listed in warnings().
class SchemaTransfer
{
public:
    SchemaTransfer(FbDatabase& oldDatabase, FbDatabase& newDatabase, int oldVersion);
    Q_DISABLE_COPY_MOVE(SchemaTransfer)

    // The text of the step being done ("Vyčištění databáze... ALL_FIRMY").
    std::function<void(const QString& text)> onStep;
    // After every copied row with the rows of that relation so far; cheap, the caller throttles.
    std::function<void(const QString& relation, qint64 rows)> onRows;

    // Rows per transaction of the new database, bounding what one commit holds.
    void setCommitInterval(int rows) { m_commitInterval = rows > 0 ? rows : 1; }

    // The whole transfer. Throws FbError when it must stop; the new database may then be partly
    // filled, and running the transfer again empties it first. Its triggers are switched on again
    // in either case. Two connections to one database are refused before anything is touched.
    void run();

    const QStringList& warnings() const { return m_warnings; }
    const QStringList& emptiedRelations() const { return m_emptiedOrder; }
    const QStringList& copiedRelations() const { return m_copiedOrder; }
    qint64 copiedRows() const { return m_copiedRows; }

    // The relation that names the schema version: each database keeps its own.
    static QString versionRelation() { return QStringLiteral("ALL_VERSION_INFO"); }

private:
    struct ForeignKey
    {
        QString child;
        QString parent;
        QStringList childColumns;
        QStringList parentColumns;
    };

    void step(const QString& text);
    void warn(const QString& message, const QString& detail);
    void refuseSameDatabase();
    void loadStructure();
    void ensureConsistency();
    void setTriggersActive(bool active);
    void setIndexesActive(const QStringList& indexes, bool active);
    void emptyRelation(const QString& relation);
    void trimReferencingRows(const ForeignKey& key);
    void dropNumberIndexes();
    void copyRelation(const QString& relation);
    qint64 copyRows(const QString& relation, const QStringList& columns);
    void carryPlates();
    void createNumberIndexes();
    void carryPlatesIntoConsignments();
    void carryGenerators();
    void carryPrivileges();

    FbDatabase& m_old;
    FbDatabase& m_new;
    int m_oldVersion;
    int m_commitInterval = 1000;

    QStringList m_oldRelations; // in the order the old database lists them
    QSet<QString> m_oldSet;
    QSet<QString> m_newSet;
    QHash<QString, QList<ForeignKey>> m_referencing; // parent → keys that point at it
    QHash<QString, QList<ForeignKey>> m_referenced; // child → keys it holds

    QSet<QString> m_emptied;
    QSet<QString> m_emptying;
    QStringList m_emptiedOrder;
    QSet<QString> m_copied;
    QSet<QString> m_copying;
    QStringList m_copiedOrder;
    qint64 m_copiedRows = 0;
    QStringList m_warnings;
};

} // namespace kvoro
