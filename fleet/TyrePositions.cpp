/*
 * Keeps the fixed set of tyre position codes and maps an axle layout code to the positions that
 * layout has. Both tables are function-local statics: they are built on the first call and then
 * shared read-only.
 */
#include "fleet/TyrePositions.h"

#include <QHash>

namespace kvoro {

const QStringList& allTyrePositions()
{
    // Fourteen codes: the two front wheels, then four per axle for axles 2 to 4.
    static const QStringList positions = {QStringLiteral("L1"),  QStringLiteral("P1"),  QStringLiteral("L2L"), QStringLiteral("L2P"),
                                          QStringLiteral("P2L"), QStringLiteral("P2P"), QStringLiteral("L3L"), QStringLiteral("L3P"),
                                          QStringLiteral("P3L"), QStringLiteral("P3P"), QStringLiteral("L4L"), QStringLiteral("L4P"),
                                          QStringLiteral("P4L"), QStringLiteral("P4P")};
    return positions;
}

std::optional<QStringList> tyrePositions(const QString& layoutCode)
{
    // The tyre changes already stored name these codes: a layout's positions never change.
    static const QHash<QString, QStringList> layouts = {
        {QStringLiteral("M1"), {"L1", "P1", "L4L", "P4P"}},
        {QStringLiteral("M2"), {"L1", "P1", "L4L", "L4P", "P4L", "P4P"}},
        {QStringLiteral("M3"), {"L1", "P1", "L3L", "P3P", "L4L", "P4P"}},
        {QStringLiteral("M4"), {"L1", "P1", "L3L", "L3P", "P3L", "P3P", "L4L", "L4P", "P4L", "P4P"}},
        {QStringLiteral("M5"), {"L1", "P1", "L2L", "P2P", "L3L", "P3P", "L4L", "P4P"}},
        {QStringLiteral("M6"), {"L1", "P1", "L3L", "L3P", "P3L", "P3P", "L4L", "P4P"}},
        {QStringLiteral("M7"), {"L1", "P1", "L3L", "P3P", "L4L", "L4P", "P4L", "P4P"}},
        {QStringLiteral("P1"), {"L3L", "P3P", "L4L", "P4P"}},
        {QStringLiteral("P2"), {"L3L", "L3P", "P3L", "P3P", "L4L", "L4P", "P4L", "P4P"}},
        {QStringLiteral("P3"), {"L2L", "P2P", "L3L", "P3P", "L4L", "P4P"}},
        {QStringLiteral("P4"), {"L2L", "L2P", "P2L", "P2P", "L3L", "L3P", "P3L", "P3P", "L4L", "L4P", "P4L", "P4P"}},
    };
    // The code is trimmed, cut to two characters and upper-cased. For example, " m4x" becomes
    // "M4", which gives ten positions. An empty code becomes "", which is not in the table, so
    // nullopt is returned. Layout "P1" and position "P1" share a name but live in different
    // tables.
    const auto found = layouts.constFind(layoutCode.trimmed().left(2).toUpper());
    if (found == layouts.cend())
        return std::nullopt;
    // Returns the layout's list by value.
    return *found;
}

} // namespace kvoro
