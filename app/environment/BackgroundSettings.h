#pragma once

#include <QColor>
#include <QString>

class QImage;
class QPainter;
class QRect;

namespace kvoro {

class IniFile;

// Colours in kvoro.ini are kept as the old integer colour codes: 0x00BBGGRR.
QColor colorFromCode(int code);
int codeFromColor(const QColor& color);

// [Pozadi] of kvoro.ini: the look of the background window.
struct BackgroundSettings
{
    enum class Layout { Centre, Tile, Stretch };

    QColor beginColor = colorFromCode(8421504); // top of the gradient
    QColor endColor = colorFromCode(8421504); // bottom
    QString picture; // empty, or a folder, means none
    bool naStred = false;
    bool vedleSebe = false;
    bool roztahnout = true;

    // The picture defaults to the program folder's "Tapety/" folder, i.e. no picture.
    static BackgroundSettings read(const IniFile& ini, const QString& programFolder);
    bool write(IniFile& ini) const;

    // Stretched or centred as one image wins over tiles.
    Layout layout() const;
    bool namesPicture() const;
};

// The gradient and, when `picture` is not null, the picture laid out as the settings say.
void paintBackground(QPainter& painter, const QRect& area, const BackgroundSettings& settings, const QImage& picture);

// Loads the picture the settings name. One that cannot be loaded clears [Pozadi] Obrazek, so
// the next start shows the gradient only; for tiles the user is told why first ("Tapetu
// pozadí nelze nastavit"). A null image when there is none.
QImage loadBackgroundPicture(BackgroundSettings& settings, IniFile& ini);

} // namespace kvoro
