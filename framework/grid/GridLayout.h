#pragma once

#include <QString>

#include <vector>

namespace kvoro {

class IniFile;

// What a grid keeps of its layout between sessions, by field name so that a changed select or
// added columns do not shift it. "AutoWidth" is written beside it by SaveGrid.
struct GridLayoutState
{
    struct Column
    {
        QString field;
        int width = 0;
        bool visible = true;
        bool operator==(const Column&) const = default;
    };
    struct Key
    {
        QString field;
        bool descending = false;
        bool operator==(const Key&) const = default;
    };

    std::vector<Column> columns; // in view order
    std::vector<Key> sort;
    std::vector<Key> groups;
    bool filterRow = false;
    bool groupPanel = false;

    bool operator==(const GridLayoutState&) const = default;

    // Into the section; false when the file refused a value.
    bool writeTo(IniFile& ini, const QString& section) const;
    // False when the section holds no layout. Entries that cannot be read are skipped.
    bool readFrom(const IniFile& ini, const QString& section);
};

} // namespace kvoro
