/*
 * Keeps an in-memory map of which goods lines are printed on which transport and synchronises it
 * with SPE_ZASILKY_ZBOZI_NETISK, where a row means "not printed". setTransports places transports
 * in the fixed columns. load then adds a false entry for each stored exclusion, setPrinted changes
 * entries, and store rewrites the rows of the given goods lines. A pair with no entry counts as
 * printed, so the exclusions of a transport become known only when load runs after it has a
 * column.
 */
#include "forwarding/GoodsPrintMatrix.h"

#include "framework/db/FbClient.h"

namespace kvoro {

QString GoodsPrintMatrix::columnField(int column)
{
    // Column 3 gives "PREPRAVA_3". The number is not range-checked here.
    return QStringLiteral("PREPRAVA_") + QString::number(column);
}

void GoodsPrintMatrix::setTransports(const QList<QVariant>& transportIds)
{
    // Null ids are skipped and duplicates are kept once.
    QList<qint64> wanted;
    for (const QVariant& id : transportIds)
        if (!id.isNull() && !wanted.contains(id.toLongLong()))
            wanted << id.toLongLong();
    // Columns are freed before new transports are placed, so a transport added in the same call
    // can reuse a freed column.
    for (QVariant& slot : m_transports)
        if (!slot.isNull() && !wanted.contains(slot.toLongLong()))
            slot = QVariant();
    for (const qint64 id : std::as_const(wanted)) {
        // A transport that already has a column keeps it.
        if (columnOf(id) >= 0)
            continue;
        // The first null slot is taken. When all 21 are taken, the transport gets no column and
        // columnOf returns -1 for it.
        for (QVariant& slot : m_transports) {
            if (slot.isNull()) {
                slot = id;
                break;
            }
        }
    }
}

int GoodsPrintMatrix::columnOf(const QVariant& transportId) const
{
    if (transportId.isNull())
        return -1;
    for (int i = 0; i < kColumns; ++i)
        if (!m_transports[size_t(i)].isNull() && m_transports[size_t(i)].toLongLong() == transportId.toLongLong())
            return i;
    return -1;
}

QVariant GoodsPrintMatrix::transportOf(int column) const
{
    return column >= 0 && column < kColumns ? m_transports[size_t(column)] : QVariant();
}

void GoodsPrintMatrix::load(FbDatabase& database, FbTransaction& transaction)
{
    transaction.startIfNeeded();
    FbStatement statement(&database, &transaction);
    statement.prepare(QStringLiteral("Select ID_ZASILKY_ZBOZI from SPE_ZASILKY_ZBOZI_NETISK where ID_PREPRAVY = :ID_PREPRAVY"));
    for (const QVariant& transport : m_transports) {
        if (transport.isNull())
            continue;
        statement.setParameter(QStringLiteral("ID_PREPRAVY"), transport);
        auto cursor = statement.openCursor();
        while (cursor->fetchNext()) {
            // The key is (goods line, transport), the same order that printed and setPrinted use.
            const QPair<qint64, qint64> key{cursor->value(0).toLongLong(), transport.toLongLong()};
            // An existing entry, for example one changed with setPrinted, is not overwritten by
            // the stored exclusion.
            if (!m_printed.contains(key))
                m_printed.insert(key, false);
        }
    }
}

bool GoodsPrintMatrix::printed(const QVariant& goodsId, const QVariant& transportId) const
{
    // A pair with no entry defaults to true, meaning printed unless an exclusion was loaded or
    // set. Null ids convert to 0.
    return m_printed.value({goodsId.toLongLong(), transportId.toLongLong()}, true);
}

void GoodsPrintMatrix::setPrinted(const QVariant& goodsId, const QVariant& transportId, bool printed)
{
    m_printed.insert({goodsId.toLongLong(), transportId.toLongLong()}, printed);
}

void GoodsPrintMatrix::forgetGoods(const QVariant& goodsId)
{
    const qint64 goods = goodsId.toLongLong();
    // erase returns the following iterator, so the loop advances only when nothing was erased.
    for (auto it = m_printed.begin(); it != m_printed.end();)
        it = it.key().first == goods ? m_printed.erase(it) : std::next(it);
}

void GoodsPrintMatrix::store(FbDatabase& database, FbTransaction& transaction, const QList<QVariant>& goodsIds) const
{
    // With no goods lines, no statements are prepared and no transaction is started.
    if (goodsIds.isEmpty())
        return;
    transaction.startIfNeeded();
    FbStatement remove(&database, &transaction);
    remove.prepare(
        QStringLiteral("Delete from SPE_ZASILKY_ZBOZI_NETISK where ID_PREPRAVY = :ID_PREPRAVY and ID_ZASILKY_ZBOZI = :ID_ZASILKY_ZBOZI"));
    FbStatement insert(&database, &transaction);
    insert.prepare(
        QStringLiteral("Insert into SPE_ZASILKY_ZBOZI_NETISK (ID_ZASILKY_ZBOZI, ID_PREPRAVY) values (:ID_ZASILKY_ZBOZI, :ID_PREPRAVY)"));
    for (const QVariant& transport : m_transports) {
        if (transport.isNull())
            continue;
        for (const QVariant& goods : goodsIds) {
            // Each pair is deleted first and inserted again only when it is excluded. A line
            // turned back to printed thus loses its row, and an excluded line never gets two rows.
            remove.setParameter(QStringLiteral("ID_PREPRAVY"), transport);
            remove.setParameter(QStringLiteral("ID_ZASILKY_ZBOZI"), goods);
            remove.execute();
            // Uses the in-memory map, where a pair with no entry means printed, so such a pair
            // ends with no row.
            if (!printed(goods, transport)) {
                insert.setParameter(QStringLiteral("ID_PREPRAVY"), transport);
                insert.setParameter(QStringLiteral("ID_ZASILKY_ZBOZI"), goods);
                insert.execute();
            }
        }
    }
}

} // namespace kvoro
