/*
 * Loads the picture named by [ToolBarMain] Tapeta and paints it as the main window's background
 * brush, with the direct-child toolbars made transparent so the picture shows through them.
 * TaTapetaForm edits that one setting. Each change, whether typed, browsed or cleared, goes
 * through apply(), which writes the field to the ini first and then calls NastavTapetu, because
 * NastavTapetu reads the key rather than the field. When the picture cannot be loaded,
 * NastavTapetu clears the key, and apply() then copies the emptied value back into the field.
 */
#include "app/environment/Wallpaper.h"

#include "app/environment/EnvironmentHost.h"
#include "framework/core/DialogService.h"
#include "framework/settings/IniFile.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPixmap>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvoro {

namespace {

const QString kSection = QStringLiteral("ToolBarMain");
const QString kKey = QStringLiteral("Tapeta");

void setWallpaper(QMainWindow& mainWindow, const QImage& image)
{
    // Only direct children are collected, so toolbars nested deeper keep their own palettes.
    const QList<QToolBar*> bars = mainWindow.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly);
    if (image.isNull()) {
        // A null image puts default palettes back on the window and on each bar, which removes any
        // earlier wallpaper.
        mainWindow.setPalette(QPalette());
        mainWindow.setAutoFillBackground(false);
        for (QToolBar* bar : bars)
            bar->setPalette(QPalette());
        return;
    }
    // Styles derive the toolbar's shades from the brush's colour, so it carries the picture's
    // average colour; the toolbars themselves paint nothing, so the picture runs behind them.
    const QColor average = image.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixelColor(0, 0);
    QPalette palette = mainWindow.palette();
    // The brush pairs the average colour with the picture as its texture, so one brush gives both
    // the picture and a colour to derive shades from.
    palette.setBrush(QPalette::Window, QBrush(average, QPixmap::fromImage(image)));
    mainWindow.setPalette(palette);
    // Without auto-fill the window would not paint its Window brush, and the picture would never
    // appear.
    mainWindow.setAutoFillBackground(true);
    for (QToolBar* bar : bars) {
        QPalette barPalette = bar->palette();
        // A transparent brush with auto-fill off keeps each bar from covering the picture
        // underneath.
        barPalette.setBrush(QPalette::Window, QColor(Qt::transparent));
        bar->setPalette(barPalette);
        bar->setAutoFillBackground(false);
    }
}

} // namespace

bool NastavTapetu(QMainWindow& mainWindow, IniFile& ini)
{
    // The value is trimmed, so a key holding only spaces counts as empty and removes the
    // wallpaper.
    const QString file = ini.readString(kSection, kKey).trimmed();
    if (file.isEmpty()) {
        setWallpaper(mainWindow, {});
        return false;
    }
    QImageReader reader(file);
    const QImage image = reader.read();
    if (image.isNull()) {
        Chyba(QStringLiteral("Nelze nastavit tapetu hlavního okna"),
              QDir::toNativeSeparators(file) + QStringLiteral("\r\n") + reader.errorString());
        // Clearing the key stops an unreadable file from being retried and reported again on every
        // later call.
        ini.writeString(kSection, kKey, QString());
        setWallpaper(mainWindow, {});
        return false;
    }
    setWallpaper(mainWindow, image);
    return true;
}

TaTapetaForm::TaTapetaForm(EnvironmentHost& host, QWidget* parent) : QDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("aTapetaForm"));
    setWindowTitle(QStringLiteral("Tapeta hlavního okna"));
    setAccessibleName(windowTitle());
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Obrázek tapety:"), this);
    layout->addWidget(label);
    auto* row = new QHBoxLayout;
    // The field starts from the raw stored value, so the untrimmed text is shown.
    m_file = new QLineEdit(host.ini().readString(kSection, kKey), this);
    m_file->setObjectName(QStringLiteral("edTapeta"));
    m_file->setAccessibleName(QStringLiteral("Obrázek tapety"));
    m_file->setMinimumWidth(360);
    label->setBuddy(m_file);
    auto* browse = new QToolButton(this);
    browse->setText(QStringLiteral("..."));
    browse->setObjectName(QStringLiteral("btnProchazet"));
    browse->setAccessibleName(QStringLiteral("Vybrat obrázek"));
    row->addWidget(m_file);
    row->addWidget(browse);
    layout->addLayout(row);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* none = buttons->addButton(QStringLiteral("Bez tapety"), QDialogButtonBox::ResetRole);
    none->setObjectName(QStringLiteral("btnBezTapety"));
    QPushButton* close = buttons->addButton(QStringLiteral("Zavřít"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("btnZavrit"));
    layout->addWidget(buttons);

    connect(browse, &QToolButton::clicked, this, &TaTapetaForm::browse);
    connect(m_file, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also fires when focus leaves the field. Comparing trimmed texts skips a
        // rewrite, and a repeated error, when nothing changed.
        if (m_file->text().trimmed() != m_host.ini().readString(kSection, kKey).trimmed())
            apply();
    });
    connect(none, &QPushButton::clicked, this, [this] {
        // An empty field is written as an empty key, which NastavTapetu treats as "no wallpaper".
        m_file->clear();
        apply();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TaTapetaForm::browse()
{
    QString folder = QFileInfo(m_file->text().trimmed()).absolutePath();
    // The empty check is explicit because an empty path would still yield a folder. The Tapety
    // folder under the program folder is used when there is no current file or its folder is gone.
    if (m_file->text().trimmed().isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir(m_host.programFolder()).filePath(QStringLiteral("Tapety"));
    const QString file = DialogService::instance().openFileName(
        QStringLiteral("Tapeta hlavního okna"), folder, QStringLiteral("Obrázky (*.bmp *.png *.jpg *.jpeg *.gif);;Všechny soubory (*)"));
    // An empty result means the dialog was cancelled, and the setting stays as it is.
    if (file.isEmpty())
        return;
    m_file->setText(file);
    apply();
}

void TaTapetaForm::apply()
{
    // If the write fails, nothing is applied, and the main window keeps its current wallpaper.
    if (!m_host.ini().writeString(kSection, kKey, m_file->text().trimmed())) {
        Chyba(QStringLiteral("Nelze nastavit tapetu hlavního okna"), m_host.ini().errorString());
        return;
    }
    // Without a main window the setting is only stored.
    if (QMainWindow* main = m_host.mainWindow()) {
        if (!NastavTapetu(*main, m_host.ini()))
            m_file->setText(m_host.ini().readString(kSection, kKey));
    }
}

} // namespace kvoro
