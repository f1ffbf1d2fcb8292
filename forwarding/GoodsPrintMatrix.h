#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <array>

namespace kvoro {

class FbDatabase;
class FbTransaction;

// Which goods lines of a consignment are printed on which of its transports' documents. Each
// transport of the consignment gets one of 21 check columns, in the order of its link rows; a
// goods line is printed on a transport unless a row of SPE_ZASILKY_ZBOZI_NETISK says otherwise.
// Transports beyond the 21st get no column: their exclusions are neither shown nor rewritten.
class GoodsPrintMatrix
{
public:
    static constexpr int kColumns = 21;
    // "PREPRAVA_0" … "PREPRAVA_20".
    static QString columnField(int column);

    // The transports of the consignment in the order of its link rows. A transport keeps its
    // column; one no longer linked gives its column up; a new one takes the first free column.
    void setTransports(const QList<QVariant>& transportIds);
    int columnOf(const QVariant& transportId) const;
    QVariant transportOf(int column) const; // null for a free column

    // Reads the exclusions of every transport with a column (of any consignment's goods).
    void load(FbDatabase& database, FbTransaction& transaction);
    bool printed(const QVariant& goodsId, const QVariant& transportId) const;
    void setPrinted(const QVariant& goodsId, const QVariant& transportId, bool printed);
    // A deleted goods line is forgotten.
    void forgetGoods(const QVariant& goodsId);

    // Rewrites, for every transport with a column, the exclusions of this consignment's goods
    // lines (`goodsIds`) only: exclusions another consignment's editor keeps for its own lines
    // on the same transport stay as they are. Throws FbError.
    void store(FbDatabase& database, FbTransaction& transaction, const QList<QVariant>& goodsIds) const;

private:
    std::array<QVariant, kColumns> m_transports;
    QHash<QPair<qint64, qint64>, bool> m_printed; // (goods line, transport) → printed
};

} // namespace kvoro
