#pragma once

#include <QFont>
#include <QRawFont>

#include <vector>

namespace kvoro {

namespace gridui {

// Single-line cell texts drawn without a text layout: glyphs and advances of the Latin
// characters (Czech included) come from a table per font. A text with any other character goes
// the usual way. Cell fonts skip shaping, so both ways give the same picture.
class CellText
{
public:
    void setFont(const QFont& font);
    // The text's width in pixels; -1 when the table cannot tell.
    int width(const QString& text) const;
    // Draws at the baseline point; false when the text needs the usual way.
    bool draw(QPainter* painter, const QPoint& baseline, const QString& text) const;

private:
    bool glyph(ushort unicode) const;

    static constexpr int kChars = 0x250; // through Latin Extended-B
    QFont m_font;
    QRawFont m_raw;
    mutable std::vector<quint32> m_glyphs;
    mutable std::vector<qreal> m_advances;
    mutable std::vector<bool> m_known;
    bool m_ready = false;
};

} // namespace gridui
} // namespace kvoro
