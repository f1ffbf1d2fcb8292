/*
 * Caches, per font, the glyph index and advance of each character below kChars; glyph() fills the
 * tables lazily, width() sums the advances and draw() places the glyphs at those offsets in one
 * glyph run. Both give up (-1 or false) at the first character the table cannot serve, so the
 * caller draws the text the usual way instead.
 */
#include "framework/grid/CellText.h"

#include <QGlyphRun>
#include <QPainter>
#include <QtMath>

namespace kvoro::gridui {

void CellText::setFont(const QFont& font)
{
    // m_ready lets the first call through even when the font equals the default m_font, so the
    // tables are always sized before use.
    if (m_ready && font == m_font)
        return;
    m_font = font;
    m_raw = QRawFont::fromFont(font);
    m_glyphs.assign(kChars, 0);
    m_advances.assign(kChars, 0);
    m_known.assign(kChars, false);
    m_ready = true;
}

// Looked up the first time a character shows: a table filled at once would load metrics of
// hundreds of glyphs no list ever shows.
bool CellText::glyph(ushort u) const
{
    if (u < 0x20 || u >= kChars || !m_raw.isValid())
        return false;
    if (!m_known[u]) {
        m_known[u] = true;
        const QChar c(u);
        quint32 index = 0;
        int count = 1;
        // Glyph index 0 means the font lacks the character: the entry stays 0 but is marked known,
        // so the miss is not looked up again.
        if (m_raw.glyphIndexesForChars(&c, 1, &index, &count) && count == 1 && index != 0) {
            QPointF advance;
            m_raw.advancesForGlyphIndexes(&index, &advance, 1);
            m_glyphs[u] = index;
            m_advances[u] = advance.x();
        }
    }
    return m_glyphs[u] != 0;
}

int CellText::width(const QString& text) const
{
    qreal width = 0;
    for (const QChar c : text) {
        if (!glyph(c.unicode()))
            return -1;
        width += m_advances[c.unicode()];
    }
    return qCeil(width);
}

bool CellText::draw(QPainter* painter, const QPoint& baseline, const QString& text) const
{
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(text.size());
    positions.reserve(text.size());
    qreal x = 0;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (!glyph(u))
            return false;
        glyphs.append(m_glyphs[u]);
        positions.append(QPointF(x, 0));
        x += m_advances[u];
    }
    QGlyphRun run;
    run.setRawFont(m_raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter->drawGlyphRun(baseline, run);
    return true;
}

} // namespace kvoro::gridui
