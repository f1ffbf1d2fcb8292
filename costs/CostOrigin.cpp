/*
 * Lists the records a vehicle cost can come from, and finds which of them a given row points to.
 * costOrigins builds the table once, as a function-local static, so every caller shares one
 * instance in one fixed order. costOriginOf walks that order and returns a copy of the first entry
 * whose link column is set. So a row with two links set resolves to the earlier entry, and the
 * cost list's icon painter, which scans in the same order, agrees with it.
 */
#include "costs/CostOrigin.h"

#include "framework/core/Messages.h"

namespace kvoro {

const QList<CostOrigin>& costOrigins()
{
    // Built on first call and kept for the program's life. Only the ID_STAZKY entry names a page;
    // the empty page of the others means the editor's first page.
    static const QList<CostOrigin> origins = {
        {QStringLiteral("ID_VYMENY_PNEU"),
         QStringLiteral("TdVymenyPneuEditForm"),
         {},
         DOP_VYMENY_PNEU_CHANGE,
         QStringLiteral("Výměna pneu")},
        {QStringLiteral("ID_VYMENY_NAPLNI"),
         QStringLiteral("TdVymenyNaplniEditForm"),
         {},
         DOP_VYMENY_NAPLNI_CHANGE,
         QStringLiteral("Výměna náplně")},
        {QStringLiteral("ID_STK"), QStringLiteral("TdSTKEditForm"), {}, DOP_STK_CHANGE, QStringLiteral("Technická kontrola")},
        {QStringLiteral("ID_EMISE"), QStringLiteral("TdEmiseEditForm"), {}, DOP_EMISE_CHANGE, QStringLiteral("Měření emisí")},
        {QStringLiteral("ID_GO"), QStringLiteral("TdGOEditForm"), {}, DOP_GO_CHANGE, QStringLiteral("Garanční oprava")},
        {QStringLiteral("ID_NEHODY"), QStringLiteral("TdNehodyEditForm"), {}, DOP_NEHODY_CHANGE, QStringLiteral("Nehoda")},
        {QStringLiteral("ID_STAZKY"), QStringLiteral("TdStazkyEditAForm"), QStringLiteral("Zálohy, čerpání a ostatní náklady"),
         DOP_STAZKY_CHANGE, QStringLiteral("Stazka")},
        {QStringLiteral("ID_SERVIS_VOZIDEL"),
         QStringLiteral("TdServisVozidelEditForm"),
         {},
         DOP_SERVIS_VOZIDEL_CHANGE,
         QStringLiteral("Servis")},
    };
    return origins;
}

std::optional<CostOrigin> costOriginOf(const std::function<QVariant(const QString& field)>& value)
{
    for (const CostOrigin& origin : costOrigins()) {
        // Only a null QVariant counts as unset; any stored value, zero included, counts as a link.
        if (!value(origin.linkField).isNull())
            return origin;
    }
    // No link set: the cost was typed straight into the list.
    return std::nullopt;
}

} // namespace kvoro
