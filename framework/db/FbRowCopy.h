#pragma once

#include "framework/db/FbClient.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace kvoro {

// Moves the rows of a select in one database into statements of another without taking the
// values apart on the client: each target statement takes the source row's columns, in order, as
// its positional parameters ("?"), and the server converts every column to its parameter's type.
// Blobs are copied into the target database. A bulk transfer spends its time in the server
// instead of in a QVariant per value.
class FbRowCopy
{
public:
    // Prepares and opens `select` on the source transaction's database.
    FbRowCopy(FbTransaction& source, const QString& select);
    ~FbRowCopy();
    Q_DISABLE_COPY_MOVE(FbRowCopy)

    // Prepares a statement in the target transaction's database; its number is for write(). The
    // statement is executed in whatever transaction `target` holds at the time, so the caller
    // may commit and start it between rows.
    int addTarget(FbTransaction& target, const QString& sql);

    bool fetchNext();
    int columnCount() const { return int(m_columns.size()); }
    bool isNull(int column) const;
    QVariant value(int column) const;

    // Executes target statement `target` with the current row; returns the rows it changed.
    qint64 write(int target);
    void close();

private:
    struct Target;

    FbTransaction& m_source;
    struct Handles;
    std::unique_ptr<Handles> m_handles;
    std::vector<FbColumn> m_columns;
    std::vector<int> m_blobColumns;
    std::vector<unsigned char> m_row;
    std::vector<unsigned char> m_written; // the row with the target's blob ids
    std::vector<std::unique_ptr<Target>> m_targets;
};

} // namespace kvoro
