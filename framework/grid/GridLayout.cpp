/*
 * Writes and reads a GridLayoutState in one ini section: ColumnCount, then Column1..ColumnN as
 * "field,width,visible", then the Sort and Group key lists and the FilterRow and GroupPanel flags.
 * The ColumnCount entry alone tells whether a layout is stored.
 */
#include "framework/grid/GridLayout.h"

#include "framework/settings/IniFile.h"

#include <QStringList>

namespace kvoro {

namespace {

const QString kColumnCount = QStringLiteral("ColumnCount");

// "NAZEV:A,ID:D"
QString keysText(const std::vector<GridLayoutState::Key>& keys)
{
    QStringList parts;
    for (const auto& k : keys)
        parts << k.field + (k.descending ? QStringLiteral(":D") : QStringLiteral(":A"));
    return parts.join(QLatin1Char(','));
}

// Empty parts are skipped. Anything other than D after the colon, or no colon at all, means
// ascending: "NAZEV, id:d" gives NAZEV ascending and id descending.
std::vector<GridLayoutState::Key> parseKeys(const QString& text)
{
    std::vector<GridLayoutState::Key> keys;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString field = part.section(QLatin1Char(':'), 0, 0).trimmed();
        if (!field.isEmpty())
            keys.push_back({field, part.section(QLatin1Char(':'), 1).trimmed().compare(QLatin1String("D"), Qt::CaseInsensitive) == 0});
    }
    return keys;
}

} // namespace

bool GridLayoutState::writeTo(IniFile& ini, const QString& section) const
{
    // Results are joined with && after each write, so one refused value does not stop the rest
    // from being written.
    bool ok = ini.writeInt(section, kColumnCount, int(columns.size()));
    for (size_t i = 0; i < columns.size(); ++i) {
        const Column& c = columns[i];
        ok = ini.writeString(section, QStringLiteral("Column%1").arg(i + 1),
                             QStringLiteral("%1,%2,%3").arg(c.field).arg(c.width).arg(c.visible ? 1 : 0))
             && ok;
    }
    ok = ini.writeString(section, QStringLiteral("Sort"), keysText(sort)) && ok;
    ok = ini.writeString(section, QStringLiteral("Group"), keysText(groups)) && ok;
    ok = ini.writeBool(section, QStringLiteral("FilterRow"), filterRow) && ok;
    ok = ini.writeBool(section, QStringLiteral("GroupPanel"), groupPanel) && ok;
    return ok;
}

bool GridLayoutState::readFrom(const IniFile& ini, const QString& section)
{
    if (!ini.valueExists(section, kColumnCount))
        return false;
    *this = {};
    const int count = ini.readInt(section, kColumnCount, 0);
    for (int i = 1; i <= count; ++i) {
        const QStringList parts = ini.readString(section, QStringLiteral("Column%1").arg(i)).split(QLatin1Char(','));
        // Lines with fewer than three parts or no field are skipped; a width that is not a number
        // becomes 0, and only "0" hides a column.
        if (parts.size() < 3 || parts[0].trimmed().isEmpty())
            continue;
        bool widthOk = false;
        const int width = parts[1].toInt(&widthOk);
        columns.push_back({parts[0].trimmed(), widthOk ? width : 0, parts[2].trimmed() != QLatin1String("0")});
    }
    sort = parseKeys(ini.readString(section, QStringLiteral("Sort")));
    groups = parseKeys(ini.readString(section, QStringLiteral("Group")));
    filterRow = ini.readBool(section, QStringLiteral("FilterRow"), false);
    // Without a GroupPanel entry the panel shows whenever groups were read.
    groupPanel = ini.readBool(section, QStringLiteral("GroupPanel"), !groups.empty());
    return true;
}

} // namespace kvoro
