/*
 * Turns the stored style of consignment states into cell styles and keeps every state in memory
 * for lookups while drawing. Colours pass between one stored number and RGB, and font styles
 * between letters and flags. load reads the state table into a hash; styleOf finds a key there and
 * builds its style with the letters added to the cell's own font style.
 */
#include "forwarding/StateStyle.h"

#include "framework/db/FbClient.h"

namespace kvoro {

StoredColor colorFromStored(qint64 value)
{
    // Red is the low byte, green the next and blue the third, so 255 gives red 255 and 256 gives
    // green 1. Bits above the third byte are dropped.
    return {int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF)};
}

qint64 storedFromColor(const StoredColor& color)
{
    return qint64(color.red & 0xFF) | (qint64(color.green & 0xFF) << 8) | (qint64(color.blue & 0xFF) << 16);
}

int fontStyleFromLetters(const QString& letters)
{
    // Case and order do not matter, and other characters are ignored: "ub" gives FontBold |
    // FontUnderline, which is 5.
    const QString upper = letters.toUpper();
    int style = 0;
    if (upper.contains(QLatin1Char('B')))
        style |= FontBold;
    if (upper.contains(QLatin1Char('I')))
        style |= FontItalic;
    if (upper.contains(QLatin1Char('U')))
        style |= FontUnderline;
    if (upper.contains(QLatin1Char('S')))
        style |= FontStrikeOut;
    return style;
}

QString lettersFromFontStyle(int style)
{
    QString letters;
    if (style & FontBold)
        letters += QLatin1Char('B');
    if (style & FontItalic)
        letters += QLatin1Char('I');
    if (style & FontUnderline)
        letters += QLatin1Char('U');
    if (style & FontStrikeOut)
        letters += QLatin1Char('S');
    return letters;
}

namespace {

bool filled(const QVariant& value)
{
    // Null, invalid and blank values count as not stored, so such a column leaves that part of the
    // cell as the grid draws it.
    return value.isValid() && !value.isNull() && !value.toString().trimmed().isEmpty();
}

} // namespace

CellStyle stateCellStyle(const ConsignmentState& state, bool addToCurrent)
{
    CellStyle style;
    // A state without its own style gives an empty style, whatever colours it stores.
    if (!state.vlastniStyl)
        return style;
    if (filled(state.barvaPozadi))
        style.background = colorFromStored(state.barvaPozadi.toLongLong());
    if (filled(state.barvaPisma))
        style.foreground = colorFromStored(state.barvaPisma.toLongLong());
    style.fontName = state.nazevPisma.trimmed();
    if (filled(state.velikostPisma))
        style.pointSize = state.velikostPisma.toInt();
    // No letters keep the cell's own font style in either rule.
    if (!state.stylPisma.trimmed().isEmpty()) {
        style.fontStyle = fontStyleFromLetters(state.stylPisma);
        // With "B" stored and a cell that is already italic, a reset (addToCurrent false) draws
        // bold only (1), while styleOf, which adds, draws bold italic (3).
        style.resetsFontStyle = !addToCurrent;
    }
    return style;
}

QString ConsignmentStates::selectSql()
{
    return QStringLiteral("select ID, ZKRATKA, POPIS, VLASTNI_STYL, BARVA_POZADI, BARVA_PISMA, NAZEV_PISMA, VELIKOST_PISMA, "
                          "STYL_PISMA, ID_IKONA, VYRIZENA from SPE_STAVY_ZASILEK");
}

void ConsignmentStates::load(FbDatabase& database)
{
    // The rows go into a new hash that is moved in at the end, so a select that throws leaves the
    // states read before in place.
    QHash<qint64, ConsignmentState> states;
    for (const QVariantList& row : database.selectRows(selectSql())) {
        ConsignmentState s;
        s.id = row.value(0).toLongLong();
        s.zkratka = row.value(1).toString();
        s.popis = row.value(2).toString();
        s.vlastniStyl = row.value(3).toString() == QLatin1String("T");
        s.barvaPozadi = row.value(4);
        s.barvaPisma = row.value(5);
        s.nazevPisma = row.value(6).toString();
        s.velikostPisma = row.value(7);
        s.stylPisma = row.value(8).toString();
        s.vyrizena = row.value(10).toString() == QLatin1String("T");
        states.insert(s.id, s);
    }
    m_states = std::move(states);
}

const ConsignmentState* ConsignmentStates::find(const QVariant& id) const
{
    if (!id.isValid() || id.isNull())
        return nullptr;
    const auto it = m_states.constFind(id.toLongLong());
    return it == m_states.cend() ? nullptr : &it.value();
}

CellStyle ConsignmentStates::styleOf(const QVariant& id) const
{
    const ConsignmentState* state = find(id);
    return state ? stateCellStyle(*state, true) : CellStyle();
}

} // namespace kvoro
