#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

namespace kvoro {

class FbDatabase;

// How a consignment state draws the cells of its consignments: the firm's own colours and font
// of a state, and the rule that turns them into a cell's look. No widgets here; the lists and the
// journal apply the result to their cells.

// Font style flags of a cell style.
enum FontStyleFlag { FontBold = 1, FontItalic = 2, FontUnderline = 4, FontStrikeOut = 8 };

// An RGB colour; the database keeps it as one number with red in the low byte.
struct StoredColor
{
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const StoredColor&) const = default;
};
StoredColor colorFromStored(qint64 value);
qint64 storedFromColor(const StoredColor& color);

// The look a cell takes; what is empty stays as the grid draws it.
struct CellStyle
{
    std::optional<StoredColor> background;
    std::optional<StoredColor> foreground;
    QString fontName;
    int pointSize = 0;
    // With `resetsFontStyle` the cell's font style becomes exactly `fontStyle`; else the flags
    // are added to the style the cell has.
    int fontStyle = 0;
    bool resetsFontStyle = false;
    bool isEmpty() const
    {
        return !background && !foreground && fontName.isEmpty() && pointSize <= 0 && fontStyle == 0 && !resetsFontStyle;
    }
    // The font style after the rule: `current` is the cell's own.
    int appliedFontStyle(int current) const { return resetsFontStyle ? fontStyle : (current | fontStyle); }
};

// The letters "B", "I", "U", "S" of STYL_PISMA as flags, and back in that order, each once.
int fontStyleFromLetters(const QString& letters);
QString lettersFromFontStyle(int style);

// One row of SPE_STAVY_ZASILEK as the drawing needs it.
struct ConsignmentState
{
    qint64 id = 0;
    QString zkratka;
    QString popis;
    bool vlastniStyl = false;
    QVariant barvaPozadi;
    QVariant barvaPisma;
    QString nazevPisma;
    QVariant velikostPisma;
    QString stylPisma;
    bool vyrizena = false;
};

// The cell style of a state: nothing unless the state draws in its own style. The state list
// resets the font style when letters are stored; the lists and the journal add the letters to
// the style their cell has (`addToCurrent`).
CellStyle stateCellStyle(const ConsignmentState& state, bool addToCurrent = false);

// Every state, read whole once and again on refresh, looked up by key while drawing.
class ConsignmentStates
{
public:
    // The select the lists read them with.
    static QString selectSql();
    // Reads the states; throws the database's error.
    void load(FbDatabase& database);
    void clear() { m_states.clear(); }
    const ConsignmentState* find(const QVariant& id) const;
    int size() const { return int(m_states.size()); }
    // The style of a state key, for lists (letters added to the cell's own style).
    CellStyle styleOf(const QVariant& id) const;

private:
    QHash<qint64, ConsignmentState> m_states;
};

} // namespace kvoro
