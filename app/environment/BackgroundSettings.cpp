/*
 * BackgroundSettings values are read from and written to the [Pozadi] section of an ini file. The
 * picture's layout is chosen from three flags, and painting draws a vertical gradient with the
 * optional picture over it. loadBackgroundPicture is used to obtain the image before painting.
 * When loading fails, it clears the picture setting both in memory and in the ini, so
 * paintBackground then receives a null image and draws only the gradient.
 */
#include "app/environment/BackgroundSettings.h"

#include "framework/core/DialogService.h"
#include "framework/settings/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>

namespace kvoro {

namespace {
const QString kSection = QStringLiteral("Pozadi");
}

QColor colorFromCode(int code)
{
    // For example, 0x00336699 gives red 0x99, green 0x66 and blue 0x33; the top byte is ignored.
    return QColor(code & 0xFF, (code >> 8) & 0xFF, (code >> 16) & 0xFF);
}

int codeFromColor(const QColor& color)
{
    // This is the reverse of colorFromCode, and alpha is dropped; red 0x99, green 0x66 and blue
    // 0x33 give 0x336699.
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

BackgroundSettings BackgroundSettings::read(const IniFile& ini, const QString& programFolder)
{
    BackgroundSettings s;
    // Missing keys fall back to the same values as the struct's member defaults.
    s.beginColor = colorFromCode(ini.readInt(kSection, QStringLiteral("BeginColor"), 8421504));
    s.endColor = colorFromCode(ini.readInt(kSection, QStringLiteral("EndColor"), 8421504));
    // The default value is a folder ending in '/', which namesPicture treats as no picture.
    s.picture =
        ini.readString(kSection, QStringLiteral("Obrazek"), QDir(programFolder).filePath(QStringLiteral("Tapety")) + QLatin1Char('/'));
    s.naStred = ini.readBool(kSection, QStringLiteral("NaStred"), false);
    s.vedleSebe = ini.readBool(kSection, QStringLiteral("VedleSebe"), false);
    s.roztahnout = ini.readBool(kSection, QStringLiteral("Roztahnout"), true);
    return s;
}

bool BackgroundSettings::write(IniFile& ini) const
{
    IniFileUpdate update(ini);
    ini.writeInt(kSection, QStringLiteral("BeginColor"), codeFromColor(beginColor));
    ini.writeInt(kSection, QStringLiteral("EndColor"), codeFromColor(endColor));
    ini.writeString(kSection, QStringLiteral("Obrazek"), picture);
    ini.writeBool(kSection, QStringLiteral("NaStred"), naStred);
    ini.writeBool(kSection, QStringLiteral("VedleSebe"), vedleSebe);
    ini.writeBool(kSection, QStringLiteral("Roztahnout"), roztahnout);
    // All six keys are written inside one IniFileUpdate, and the result of its finish() is
    // returned.
    return update.finish();
}

BackgroundSettings::Layout BackgroundSettings::layout() const
{
    // roztahnout wins over the others, then naStred. vedleSebe gives tiles only when both are
    // false, and with no flag set the picture is centred; naStred and vedleSebe both set give
    // Centre.
    if (roztahnout)
        return Layout::Stretch;
    if (naStred)
        return Layout::Centre;
    return vedleSebe ? Layout::Tile : Layout::Centre;
}

bool BackgroundSettings::namesPicture() const
{
    const QString trimmed = picture.trimmed();
    // There is no picture when the trimmed text is empty, ends with '/', or names an existing
    // folder. The folder check also catches a folder path ending in a backslash.
    return !trimmed.isEmpty() && !trimmed.endsWith(QLatin1Char('/')) && !QFileInfo(trimmed).isDir();
}

void paintBackground(QPainter& painter, const QRect& area, const BackgroundSettings& settings, const QImage& picture)
{
    // The gradient runs from beginColor at the top edge of the area to endColor at the bottom.
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0, settings.beginColor);
    gradient.setColorAt(1, settings.endColor);
    painter.fillRect(area, gradient);
    if (picture.isNull())
        return;
    switch (settings.layout()) {
    case BackgroundSettings::Layout::Stretch:
        painter.drawImage(area, picture);
        break;
    case BackgroundSettings::Layout::Centre: {
        QRect target = picture.rect();
        // The picture is drawn at its own size, centred on the area.
        target.moveCenter(area.center());
        painter.drawImage(target, picture);
        break;
    }
    case BackgroundSettings::Layout::Tile:
        // The image is converted to a pixmap on every paint in tile mode.
        painter.drawTiledPixmap(area, QPixmap::fromImage(picture));
        break;
    }
}

QImage loadBackgroundPicture(BackgroundSettings& settings, IniFile& ini)
{
    if (!settings.namesPicture())
        return {};
    QImageReader reader(settings.picture);
    QImage image = reader.read();
    if (!image.isNull())
        return image;
    // Only tile layout warns the user; a failed load in the other layouts is silent.
    if (settings.layout() == BackgroundSettings::Layout::Tile)
        DialogService::instance().warning(QStringLiteral("Tapetu pozadí nelze nastavit\r") + reader.errorString());
    settings.picture.clear();
    // Clearing the key means the next read gives an empty picture, so the failing file is not
    // tried again.
    ini.writeString(kSection, QStringLiteral("Obrazek"), QString());
    return {};
}

} // namespace kvoro
