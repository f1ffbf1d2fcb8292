/*
 * Holds a fixed table of eleven axle layouts, finds a layout by its stored code and formats how a
 * vehicle's stored counts and code are shown. Codes beginning with M have trailer false, and those
 * beginning with P have trailer true.
 */
#include "fleet/AxleLayouts.h"

#include <QVariant>

#include <array>

namespace kvoro {

namespace {

// M6 and M7 share their counts and differ only in the arrangement of the tyres.
constexpr std::array<AxleLayout, 11> kLayouts{{
    {"M1", false, 2, 4},
    {"M2", false, 2, 6},
    {"M3", false, 3, 6},
    {"M4", false, 3, 10},
    {"M5", false, 4, 8},
    {"M6", false, 3, 8},
    {"M7", false, 3, 8},
    {"P1", true, 2, 4},
    {"P2", true, 2, 8},
    {"P3", true, 3, 6},
    {"P4", true, 3, 12},
}};

} // namespace

// A view of the static table, valid for the whole run of the program.
std::span<const AxleLayout> axleLayouts()
{
    return kLayouts;
}

std::optional<AxleLayout> axleLayout(const QString& code)
{
    // Spaces are trimmed but the compare is case-sensitive: " M6 " finds M6, while "m6" finds
    // nothing.
    const QString wanted = code.trimmed();
    for (const AxleLayout& layout : kLayouts) {
        if (wanted == QLatin1String(layout.code))
            return layout;
    }
    return std::nullopt;
}

QString axleLayoutText(const QVariant& axles, const QVariant& tyres, const QVariant& code)
{
    const QString text = code.toString().trimmed();
    // A null or blank code gives an empty text even when counts are stored.
    if (code.isNull() || text.isEmpty())
        return {};
    // The counts come from the arguments, not from the table: axles 3, tyres 8 and code "M6 " give
    // "3/8 - M6".
    return axles.toString() + QLatin1Char('/') + tyres.toString() + QStringLiteral(" - ") + text;
}

} // namespace kvoro
