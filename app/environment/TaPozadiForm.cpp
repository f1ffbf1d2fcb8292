/*
 * Shows and edits the application background. TaPozadiForm is a frameless tool window the size of
 * the virtual desktop. It reads BackgroundSettings from the host's ini, loads the picture, and
 * paints both through paintBackground. It pushes itself down on show, on activation and on the
 * BACKGROUND_TO_BACK bus message, and deletes itself once the main window is destroyed. Its
 * context menu opens TaPozadiSettingsForm through FormRegistry. That dialog edits its own copy of
 * the settings, writes them with write, then calls the apply callback so the window can re-read
 * them. The two share only the ini file, so the write must come before apply.
 */
#include "app/environment/TaPozadiForm.h"

#include "app/environment/EnvironmentHost.h"
#include "framework/core/DialogService.h"
#include "framework/core/FormRegistry.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/settings/IniFile.h"

#include <QApplication>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvoro {

// ---------------------------------------------------------------------------------------------
// Background window

TaPozadiForm::TaPozadiForm(EnvironmentHost& host)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint), m_host(host)
{
    setObjectName(QStringLiteral("aPozadiForm"));
    setWindowTitle(QStringLiteral("Pozadí aplikace Kvoro Dorudur*"));
    setAccessibleName(windowTitle());
    // Only the main window decides when the program ends.
    setAttribute(Qt::WA_QuitOnClose, false);
    // WA_OpaquePaintEvent makes Qt skip erasing the window before each paint. paintEvent therefore
    // has to cover every pixel, which is why it hands the whole rect() to paintBackground.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Registration is what lets KvoroMessageEvent messages reach event() below. The destructor
    // removes it again so the bus keeps no pointer to a deleted window.
    MessageBus::registerWindow(this);
    // The window has no parent, so this connection is what ties its lifetime to the main window.
    // If no main window exists yet, nothing deletes it this way.
    if (QMainWindow* main = m_host.mainWindow())
        connect(main, &QObject::destroyed, this, &QObject::deleteLater);
    // Geometry is set before the first show. applySettings then loads settings and the picture and
    // only schedules a paint.
    coverScreen();
    applySettings();
}

TaPozadiForm::~TaPozadiForm()
{
    MessageBus::unregisterWindow(this);
}

void TaPozadiForm::coverScreen()
{
    // virtualGeometry spans every screen of the primary screen's virtual desktop. For example, two
    // 1920x1080 screens side by side give a 3840x1080 window. Without a primary screen the
    // geometry is left unchanged.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->virtualGeometry());
}

void TaPozadiForm::applySettings()
{
    // The settings are read first because loadBackgroundPicture takes them. update() only queues a
    // repaint; the drawing happens in paintEvent.
    m_settings = BackgroundSettings::read(m_host.ini(), m_host.programFolder());
    m_picture = loadBackgroundPicture(m_settings, m_host.ini());
    update();
}

bool TaPozadiForm::event(QEvent* event)
{
    // Every bus message is consumed here (true is returned) whatever its id. Only
    // BACKGROUND_TO_BACK has an effect, and only while the window is visible.
    if (event->type() == KvoroMessageEvent::eventType()) {
        if (static_cast<KvoroMessageEvent*>(event)->message() == BACKGROUND_TO_BACK && isVisible())
            lower();
        return true;
    }
    // Show is not consumed: after lowering, it still goes on to QWidget::event.
    if (event->type() == QEvent::Show)
        lower();
    return QWidget::event(event);
}

void TaPozadiForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBackground(painter, rect(), m_settings, m_picture);
}

void TaPozadiForm::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* hide = menu.addAction(QStringLiteral("Schovat pozadí"));
    hide->setObjectName(QStringLiteral("actSchovatPozadi"));
    QAction* settings = menu.addAction(QStringLiteral("Nastavení"));
    settings->setObjectName(QStringLiteral("actNastaveni"));
    // exec blocks in its own loop. A dismissed menu returns null, which matches neither action, so
    // nothing happens.
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen == hide) {
        // Hiding goes through the host option rather than hide(), so the choice is recorded
        // wherever setOption keeps it.
        m_host.setOption(QStringLiteral("ItemPozadi"), false);
    } else if (chosen == settings) {
        FormRequest request;
        request.kind = FormRequest::Kind::Singleton;
        FormRegistry::open(QStringLiteral("TaPozadiSettingsForm"), request);
    }
}

void TaPozadiForm::changeEvent(QEvent* event)
{
    // The base class runs first. ActivationChange comes both on gaining and on losing focus;
    // isActiveWindow keeps only gaining. Activating the main window then deactivates the
    // background, and that second change does not re-enter the branch.
    QWidget::changeEvent(event);
    // Clicking the background must not bury the application under it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        lower();
        if (QMainWindow* main = m_host.mainWindow()) {
            main->raise();
            main->activateWindow();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// "Nastavení pozadí"

TaPozadiSettingsForm::TaPozadiSettingsForm(EnvironmentHost& host, std::function<void()> apply, QWidget* parent)
    : QDialog(parent), m_host(host), m_apply(std::move(apply))
{
    setObjectName(QStringLiteral("aPozadiSettingsForm"));
    setWindowTitle(QStringLiteral("Nastavení pozadí"));
    setAccessibleName(windowTitle());
    m_settings = BackgroundSettings::read(host.ini(), host.programFolder());

    auto* layout = new QVBoxLayout(this);

    auto* pictureBox = new QGroupBox(QStringLiteral("Obrázek"), this);
    auto* pictureLayout = new QVBoxLayout(pictureBox);
    auto* fileRow = new QHBoxLayout;
    // The field stays empty unless namesPicture says the setting names a picture.
    m_picture = new QLineEdit(m_settings.namesPicture() ? m_settings.picture : QString(), pictureBox);
    m_picture->setObjectName(QStringLiteral("edObrazek"));
    m_picture->setAccessibleName(QStringLiteral("Obrázek"));
    m_picture->setMinimumWidth(320);
    auto* browse = new QToolButton(pictureBox);
    browse->setText(QStringLiteral("..."));
    browse->setObjectName(QStringLiteral("btnProchazet"));
    browse->setAccessibleName(QStringLiteral("Vybrat obrázek"));
    fileRow->addWidget(m_picture);
    fileRow->addWidget(browse);
    pictureLayout->addLayout(fileRow);
    auto* layoutRow = new QHBoxLayout;
    m_naStred = new QRadioButton(QStringLiteral("Na střed"), pictureBox);
    m_naStred->setObjectName(QStringLiteral("rbNaStred"));
    m_vedleSebe = new QRadioButton(QStringLiteral("Vedle sebe"), pictureBox);
    m_vedleSebe->setObjectName(QStringLiteral("rbVedleSebe"));
    m_roztahnout = new QRadioButton(QStringLiteral("Roztáhnout"), pictureBox);
    m_roztahnout->setObjectName(QStringLiteral("rbRoztahnout"));
    for (QRadioButton* rb : {m_naStred, m_vedleSebe, m_roztahnout}) {
        rb->setAccessibleName(rb->text());
        layoutRow->addWidget(rb);
    }
    layoutRow->addStretch();
    // Exactly one layout button is checked. All three are siblings in pictureBox, so Qt keeps them
    // mutually exclusive.
    switch (m_settings.layout()) {
    case BackgroundSettings::Layout::Centre:
        m_naStred->setChecked(true);
        break;
    case BackgroundSettings::Layout::Tile:
        m_vedleSebe->setChecked(true);
        break;
    case BackgroundSettings::Layout::Stretch:
        m_roztahnout->setChecked(true);
        break;
    }
    pictureLayout->addLayout(layoutRow);
    layout->addWidget(pictureBox);

    auto* colourBox = new QGroupBox(QStringLiteral("Barevný přechod"), this);
    auto* colourLayout = new QFormLayout(colourBox);
    m_begin = new QPushButton(colourBox);
    m_begin->setObjectName(QStringLiteral("btnVrchni"));
    m_begin->setAccessibleName(QStringLiteral("vrchní"));
    m_end = new QPushButton(colourBox);
    m_end->setObjectName(QStringLiteral("btnSpodni"));
    m_end->setAccessibleName(QStringLiteral("spodní"));
    colourLayout->addRow(QStringLiteral("vrchní"), m_begin);
    colourLayout->addRow(QStringLiteral("spodní"), m_end);
    showColor(m_begin, m_settings.beginColor);
    showColor(m_end, m_settings.endColor);
    layout->addWidget(colourBox);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    QPushButton* use = buttons->addButton(QStringLiteral("Použít"), QDialogButtonBox::ApplyRole);
    use->setObjectName(QStringLiteral("btnPouzit"));
    QPushButton* cancel = buttons->addButton(QStringLiteral("Storno"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnStorno"));
    layout->addWidget(buttons);

    connect(browse, &QToolButton::clicked, this, &TaPozadiSettingsForm::browse);
    // The colour buttons change m_settings in place. The new colours reach the ini only when use()
    // runs.
    connect(m_begin, &QPushButton::clicked, this, [this] { chooseColor(m_settings.beginColor, m_begin); });
    connect(m_end, &QPushButton::clicked, this, [this] { chooseColor(m_settings.endColor, m_end); });
    // OK closes the dialog only if use() succeeded. A failed write leaves the dialog open after
    // the error.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (this->use())
            accept();
    });
    connect(use, &QPushButton::clicked, this, &TaPozadiSettingsForm::use);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TaPozadiSettingsForm::showColor(QPushButton* button, const QColor& color)
{
    // The swatch is a 48x16 pixmap filled with the colour. The button caption is the colour's
    // name() form, for example "#1f4e79".
    QPixmap swatch(48, 16);
    swatch.fill(color);
    button->setIcon(QIcon(swatch));
    button->setIconSize(swatch.size());
    button->setText(color.name());
}

void TaPozadiSettingsForm::chooseColor(QColor& color, QPushButton* button)
{
    // Cancelling the colour dialog returns an invalid colour, which leaves both the setting and
    // the button untouched.
    const QColor chosen = QColorDialog::getColor(color, this, button->accessibleName());
    if (chosen.isValid()) {
        color = chosen;
        showColor(button, color);
    }
}

void TaPozadiSettingsForm::browse()
{
    // absolutePath of an empty text resolves to the working directory. The extra empty check below
    // sends that case to Tapety instead.
    QString folder = QFileInfo(m_picture->text()).absolutePath();
    if (m_picture->text().trimmed().isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir(m_host.programFolder()).filePath(QStringLiteral("Tapety"));
    const QString file = DialogService::instance().openFileName(
        QStringLiteral("Obrázek pozadí"), folder, QStringLiteral("Obrázky (*.bmp *.png *.jpg *.jpeg *.gif);;Všechny soubory (*)"));
    if (!file.isEmpty())
        m_picture->setText(file);
}

bool TaPozadiSettingsForm::use()
{
    // The layout is stored as three booleans taken from the radio buttons, so only one of them is
    // true.
    m_settings.picture = m_picture->text().trimmed();
    m_settings.naStred = m_naStred->isChecked();
    m_settings.vedleSebe = m_vedleSebe->isChecked();
    m_settings.roztahnout = m_roztahnout->isChecked();
    // If the write fails, the error is reported and false is returned before m_apply runs. The
    // background then keeps its old look.
    if (!m_settings.write(m_host.ini())) {
        Chyba(QStringLiteral("Nastavení pozadí nelze uložit."), m_host.ini().errorString());
        return false;
    }
    if (m_apply)
        m_apply();
    // The background window forgets a picture it cannot load; show what it kept.
    m_settings = BackgroundSettings::read(m_host.ini(), m_host.programFolder());
    m_picture->setText(m_settings.namesPicture() ? m_settings.picture : QString());
    return true;
}

} // namespace kvoro
