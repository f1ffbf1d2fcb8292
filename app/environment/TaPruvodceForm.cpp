/*
 * Runs the first-use wizard. Pages live in a QStackedWidget at the index of their Page value.
 * addPage builds the common frame, and each build method inserts its controls into that frame's
 * layout at fixed positions. next and back move one index through goTo, which calls leavePage on
 * the old page, enterPage on the new one, then updateButtons. "Další >" from the database page
 * needs m_databaseReady (set by creating or registering) and a successful connectDatabase.
 * PageDBCreateWait sits past PageDokonceni and is shown directly only while a database is
 * restored. Editors from other modules open through FormRegistry and run modally to completion.
 * Finish and the two leave buttons write flags under Global.
 */
#include "app/environment/TaPruvodceForm.h"

#include "app/environment/EnvironmentHost.h"
#include "framework/core/DialogService.h"
#include "framework/core/FormRegistry.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/settings/IniFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvoro {

namespace {

// Counts live wizard instances: the constructor raises it and the destructor lowers it. isRunning
// reports whether it is above zero.
int g_openWizards = 0;

const QString kGlobal = QStringLiteral("Global");
const QString kDatabaseReady = QStringLiteral("Databáze je připravena, tlačítkem „Další >“ se k ní připojíte.");
const QString kFilter = QStringLiteral("Databáze FireBird/Interbase (*.fdb)");
// With the pages built in the constructor's order, PageDokonceni is 8, so kPageCount is 9 and the
// wait page is left out. PageDatabaze (index 3) then reads "krok 4 z 9".
constexpr int kPageCount = TaPruvodceForm::PageDokonceni + 1; // pages "Další >" walks

const QString kNewDatabaseText = QStringLiteral(
    "Pro vytvoření nové databáze je potřeba zadat výsledný soubor včetně cesty, kde má být databáze vytvořena. "
    "Soubor můžete vybrat tlačítkem „Procházet..“.\n\n"
    "Popis databáze slouží k tomu, abyste vždy věděli, ke které databázi jste připojeni; zobrazuje se v hlavním okně programu.\n\n"
    "Nakonec stiskněte tlačítko „Vytvořit“.");
const QString kRegisterText = QStringLiteral(
    "Pro registraci databáze je potřeba zadat cestu k již existujícímu souboru databáze (např. na serveru). "
    "Soubor na tomto počítači můžete vybrat tlačítkem „Procházet..“, jak se zapisuje databáze na serveru, "
    "vysvětlí tlačítko s otazníkem.\n\n"
    "Popis databáze slouží k tomu, abyste vždy věděli, ke které databázi jste připojeni; zobrazuje se v hlavním okně programu.\n\n"
    "Nakonec stiskněte tlačítko „Registrovat“.");

// The picture on the left of every page: a lorry on the road, and where the user is.
QPixmap sidePicture(int step)
{
    // Every side picture is a fixed 150x330 pixmap drawn from scratch on each call. A step of -1
    // leaves out the step caption.
    const QSize size(150, 330);
    QPixmap picture(size);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    sky.setColorAt(1, QColor(0x5b, 0x9b, 0xd5));
    p.fillRect(picture.rect(), sky);

    QFont font = p.font();
    font.setPointSize(20);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 24, size.width(), 40), Qt::AlignCenter, QStringLiteral("Kvoro"));
    font.setPointSize(9);
    font.setBold(false);
    p.setFont(font);
    p.drawText(QRect(0, 62, size.width(), 20), Qt::AlignCenter, QStringLiteral("doprava a spedice"));

    // The road.
    const int roadTop = 250;
    p.fillRect(QRect(0, roadTop, size.width(), 46), QColor(0x40, 0x40, 0x40));
    p.setPen(QPen(QColor(0xf2, 0xf2, 0xf2), 3, Qt::DashLine));
    p.drawLine(0, roadTop + 34, size.width(), roadTop + 34);

    // The lorry: a trailer, the cab and the wheels.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf2, 0xf2, 0xf2));
    p.drawRoundedRect(QRectF(14, 196, 82, 48), 3, 3);
    p.setBrush(QColor(0xe6, 0x7e, 0x22));
    QPainterPath cab;
    cab.moveTo(100, 244);
    cab.lineTo(100, 208);
    cab.lineTo(122, 208);
    cab.lineTo(136, 226);
    cab.lineTo(136, 244);
    cab.closeSubpath();
    p.drawPath(cab);
    p.setBrush(QColor(0xbd, 0xd7, 0xee));
    QPainterPath window;
    window.moveTo(106, 212);
    window.lineTo(120, 212);
    window.lineTo(130, 225);
    window.lineTo(106, 225);
    window.closeSubpath();
    p.drawPath(window);
    p.setBrush(QColor(0x20, 0x20, 0x20));
    for (const int x : {30, 80, 120})
        p.drawEllipse(QPointF(x, 246), 9, 9);
    p.setBrush(QColor(0x90, 0x90, 0x90));
    for (const int x : {30, 80, 120})
        p.drawEllipse(QPointF(x, 246), 3.5, 3.5);

    if (step >= 0) {
        p.setPen(Qt::white);
        p.drawText(QRect(0, size.height() - 28, size.width(), 20), Qt::AlignCenter,
                   QStringLiteral("krok %1 z %2").arg(step + 1).arg(kPageCount));
    }
    return picture;
}

QPushButton* makeButton(const QString& caption, const QString& objectName, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAccessibleName(caption);
    // Without autoDefault, Enter does not press whichever button has focus. The default button
    // stays the one updateButtons chooses.
    b->setAutoDefault(false);
    return b;
}

QLabel* makeText(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// For example, "srv:/data/a.fdb" and "srv/3051:/data/a.fdb" are not local, "/home/a.fdb" and
// "a.fdb" are. A path starting with '/' counts as local even if it contains a colon.
bool isLocalPath(const QString& path)
{
    // "host:/path" and "host/port:/path" name a server; a plain path is a file here.
    return path.startsWith(QLatin1Char('/')) || !path.contains(QLatin1Char(':'));
}

// Runs a window that another module opened until it is closed, modal to the wizard. An opener
// that ran its window modally itself returns after it closed, and there is nothing to wait for.
void runToCompletion(QObject* opened)
{
    // A null result or a non-widget object returns at once, so a failed open is not an error here.
    auto* widget = qobject_cast<QWidget*>(opened);
    if (!widget)
        return;
    // A dialog handed back hidden has not been shown yet. exec shows it modally and returns when
    // it closes.
    if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && !dialog->isVisible()) {
        dialog->exec();
        return;
    }
    // Qt applies a modality change only when the window is shown. A visible window is therefore
    // hidden, switched to application-modal, and shown again.
    if (!widget->isModal()) {
        const bool visible = widget->isVisible();
        widget->hide();
        widget->setWindowModality(Qt::ApplicationModal);
        if (visible)
            widget->show();
    }
    if (!widget->isVisible())
        widget->show();

    // The filter only watches for Hide and never consumes the event, so the window still hides
    // normally.
    class HideWatcher : public QObject
    {
    public:
        explicit HideWatcher(QEventLoop& loop) : m_loop(loop) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Hide)
                m_loop.quit();
            return false;
        }

    private:
        QEventLoop& m_loop;
    };
    QEventLoop loop;
    HideWatcher watcher(loop);
    // The widget may be deleted during the loop, and destroyed also ends the loop. The guard keeps
    // removeEventFilter from touching a deleted object.
    QPointer<QWidget> guard(widget);
    widget->installEventFilter(&watcher);
    QObject::connect(widget, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
    if (guard)
        guard->removeEventFilter(&watcher);
}

} // namespace

void applyModuleChoice(QMainWindow& mainWindow, const IniFile& ini)
{
    // Each module key toggles the toolbar with the matching object name. A missing toolbar is
    // skipped, and a missing key counts as true.
    for (const auto& [key, toolBar] : {std::pair{QStringLiteral("Dorudur"), QStringLiteral("ToolBarDorudur")},
                                       std::pair{QStringLiteral("Spedice"), QStringLiteral("ToolBarSpedice")}}) {
        if (auto* bar = mainWindow.findChild<QToolBar*>(toolBar))
            bar->setVisible(ini.readBool(kGlobal, key, true));
    }
}

TaPruvodceForm::TaPruvodceForm(EnvironmentHost& host, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_host(host)
{
    ++g_openWizards;
    setObjectName(QStringLiteral("aPruvodceForm"));
    setWindowTitle(QStringLiteral("Kvoro Dorudur*, průvodce prvního použití"));
    setAccessibleName(windowTitle());
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages, 1);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    layout->addLayout(buildButtonBar());

    // In the order of Page: each page goes to its own index.
    buildIntroPage();
    buildLoginPage();
    buildDatabaseChoicePage();
    buildDatabasePage();
    buildCompanyPage();
    buildDriversPage();
    buildVehiclesPage();
    buildModulesPage();
    buildFinishPage();
    buildCreateWaitPage();

    // The size is fixed before centring because the centring uses rect().
    setFixedSize(660, 420);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The stack already shows the first inserted page, so current equals PageUvod and leavePage is
    // skipped. goTo still runs enterPage and sets up the buttons.
    goTo(PageUvod);
    m_next->setDefault(true);
    m_next->setFocus();
}

TaPruvodceForm::~TaPruvodceForm()
{
    --g_openWizards;
}

QHBoxLayout* TaPruvodceForm::buildButtonBar()
{
    auto* bar = new QHBoxLayout;
    m_withoutWizard = makeButton(QStringLiteral("Bez průvodce"), QStringLiteral("btnBezPruvodce"), this);
    m_withoutWizard->setToolTip(
        QStringLiteral("Pokud vůbec nechcete průvodce na zadání prvotních \ndůležitých informací, stiskněte toto tlačítko"));
    m_later = makeButton(QStringLiteral("Nechat na příště"), QStringLiteral("btnNechatNaPriste"), this);
    m_later->setToolTip(QStringLiteral("Průvodce se spustí při dalším použití programu"));
    m_back = makeButton(QStringLiteral("< Zpět"), QStringLiteral("btnZpet"), this);
    m_next = makeButton(QStringLiteral("Další >"), QStringLiteral("btnDalsi"), this);
    m_finish = makeButton(QStringLiteral("Dokončit"), QStringLiteral("btnDokoncit"), this);
    bar->addWidget(m_withoutWizard);
    bar->addWidget(m_later);
    bar->addStretch();
    bar->addWidget(m_back);
    bar->addWidget(m_next);
    bar->addSpacing(12);
    bar->addWidget(m_finish);
    connect(m_back, &QPushButton::clicked, this, &TaPruvodceForm::back);
    connect(m_next, &QPushButton::clicked, this, &TaPruvodceForm::next);
    connect(m_finish, &QPushButton::clicked, this, &TaPruvodceForm::finish);
    connect(m_later, &QPushButton::clicked, this, &TaPruvodceForm::later);
    connect(m_withoutWizard, &QPushButton::clicked, this, &TaPruvodceForm::withoutWizard);
    return bar;
}

void TaPruvodceForm::buildIntroPage()
{
    addPage(PageUvod, QStringLiteral("PageUvod"), QStringLiteral("  Úvod"),
            QStringLiteral("Děkujeme, že jste si vybrali produkt Kvoro.\n\n"
                           "S prvotním nastavením programu Vám pomůže tento průvodce...\n\n"
                           "Provede Vás přihlášením k databázovému serveru, vytvořením nebo registrací databáze, "
                           "prvním pohledem na vlastní firmu, řidiče a vozidla a volbou modulů, které budete používat. "
                           "Pokračujte tlačítkem „Další >“."));
}

void TaPruvodceForm::buildLoginPage()
{
    QWidget* page = addPage(PageJmenoHeslo, QStringLiteral("PageJmenoHeslo"), QStringLiteral("  Přihlašovací jméno a heslo"),
                            QStringLiteral("Pro práci s programem je potřeba přihlásit se k databázovému serveru InterBase/Firebird "
                                           "jménem a heslem; bez nich program nelze používat.\n\n"
                                           "Standardní jméno správce serveru je SYSDBA. Heslo je předvyplněno výchozím heslem správce "
                                           "serveru; pokud je správce serveru změnil, zadejte platné heslo. U databáze na tomto "
                                           "počítači (bez serveru) se heslo nekontroluje."));
    auto* grid = new QGridLayout;
    auto* userLabel = new QLabel(QStringLiteral("Jméno:"), page);
    m_user = new QLineEdit(page);
    m_user->setObjectName(QStringLiteral("edJmeno"));
    m_user->setAccessibleName(QStringLiteral("Jméno"));
    m_user->setMaxLength(31);
    userLabel->setBuddy(m_user);
    auto* passwordLabel = new QLabel(QStringLiteral("Heslo:"), page);
    m_password = new QLineEdit(page);
    m_password->setObjectName(QStringLiteral("edHeslo"));
    m_password->setAccessibleName(QStringLiteral("Heslo"));
    m_password->setEchoMode(QLineEdit::Password);
    passwordLabel->setBuddy(m_password);
    grid->addWidget(userLabel, 0, 0);
    grid->addWidget(m_user, 0, 1);
    grid->addWidget(passwordLabel, 1, 0);
    grid->addWidget(m_password, 1, 1);
    grid->setColumnStretch(2, 1);
    // The holder layout holds heading (0), text (1) and stretch (2). Inserting at 2 puts the grid
    // after the text and before the stretch.
    qobject_cast<QVBoxLayout*>(page->layout())->insertLayout(2, grid);
    // textEdited fires only on user edits, not on setText, so the upper-casing does not recurse.
    // The cursor is saved because setText moves it to the end.
    connect(m_user, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Login names are kept upper-case, as the login form keeps them.
        const int cursor = m_user->cursorPosition();
        m_user->setText(text.toUpper());
        m_user->setCursorPosition(cursor);
    });
}

void TaPruvodceForm::buildDatabaseChoicePage()
{
    QWidget* page = addPage(PageNewOrRegisterDB, QStringLiteral("PageNewOrRegisterDB"), QStringLiteral("  Databáze"),
                            QStringLiteral("Vytvořte novou databázi, pokud program spouštíte poprvé a žádnou databázi ještě nemáte. "
                                           "Nová databáze vznikne ze zálohy prázdné databáze, která se dodává s programem.\n\n"
                                           "Registrujte existující databázi, pokud již databázi máte, například na serveru, kde s ní "
                                           "pracují i ostatní uživatelé, nebo po přeinstalování programu."));
    m_newDatabase = new QRadioButton(QStringLiteral("Vytvořit novou databázi"), page);
    m_newDatabase->setObjectName(QStringLiteral("rbNovaDatabaze"));
    m_newDatabase->setAccessibleName(m_newDatabase->text());
    m_newDatabase->setChecked(true);
    m_existingDatabase = new QRadioButton(QStringLiteral("Registrovat existující databázi"), page);
    m_existingDatabase->setObjectName(QStringLiteral("rbRegistrovatDatabazi"));
    m_existingDatabase->setAccessibleName(m_existingDatabase->text());
    auto* box = qobject_cast<QVBoxLayout*>(page->layout());
    // The choices go between the heading and the text, so the explanation sits below them after an
    // 8-pixel gap.
    box->insertWidget(1, m_newDatabase);
    box->insertWidget(2, m_existingDatabase);
    box->insertSpacing(3, 8);
}

void TaPruvodceForm::buildDatabasePage()
{
    QWidget* page = addPage(PageDatabaze, QStringLiteral("PageDatabaze"), QStringLiteral("  Nová databáze"), kNewDatabaseText);
    // The page text label is looked up by its object name so enterDatabasePage can swap it between
    // the create and register wording.
    m_databaseText = page->findChild<QLabel*>(QStringLiteral("lblText"));
    auto* grid = new QGridLayout;
    auto* fileLabel = new QLabel(QStringLiteral("Soubor databáze"), page);
    m_databaseFile = new QLineEdit(QDir(m_host.programFolder()).filePath(QStringLiteral("Kvoro.fdb")), page);
    m_databaseFile->setObjectName(QStringLiteral("edSouborDatabaze"));
    m_databaseFile->setAccessibleName(fileLabel->text());
    fileLabel->setBuddy(m_databaseFile);
    auto* browse = makeButton(QStringLiteral("Procházet.."), QStringLiteral("btnProchazet"), page);
    auto* help = new QToolButton(page);
    help->setText(QStringLiteral("?"));
    help->setObjectName(QStringLiteral("btnNapovedaCesta"));
    help->setAccessibleName(QStringLiteral("Jak zapsat cestu k databázi"));
    help->setToolTip(help->accessibleName());
    auto* descriptionLabel = new QLabel(QStringLiteral("Popis databáze"), page);
    m_databaseDescription = new QLineEdit(QStringLiteral("Kvoro"), page);
    m_databaseDescription->setObjectName(QStringLiteral("edPopisDatabaze"));
    m_databaseDescription->setAccessibleName(descriptionLabel->text());
    descriptionLabel->setBuddy(m_databaseDescription);
    m_databaseAction = makeButton(QStringLiteral("Vytvořit"), QStringLiteral("btnVytvoritRegistrovat"), page);
    m_databaseAction->setAutoDefault(true); // focused on arrival, so Enter presses it
    m_databaseState = makeText(QString(), page);
    m_databaseState->setObjectName(QStringLiteral("lblStavDatabaze"));
    QFont bold = m_databaseState->font();
    bold.setBold(true);
    m_databaseState->setFont(bold);
    grid->addWidget(fileLabel, 0, 0);
    grid->addWidget(m_databaseFile, 0, 1);
    grid->addWidget(browse, 0, 2);
    grid->addWidget(help, 0, 3);
    grid->addWidget(descriptionLabel, 1, 0);
    grid->addWidget(m_databaseDescription, 1, 1);
    grid->addWidget(m_databaseAction, 1, 2, 1, 2);
    auto* box = qobject_cast<QVBoxLayout*>(page->layout());
    // The grid goes after the text (2) and the state label after the grid (3), both before the
    // closing stretch.
    box->insertLayout(2, grid);
    box->insertWidget(3, m_databaseState);
    connect(browse, &QPushButton::clicked, this, &TaPruvodceForm::browseDatabase);
    connect(help, &QToolButton::clicked, this, &TaPruvodceForm::explainPath);
    connect(m_databaseAction, &QPushButton::clicked, this, &TaPruvodceForm::createOrRegister);
}

QPushButton* TaPruvodceForm::addButtonPage(Page page, const QString& name, const QString& heading, const QString& text,
                                           const QString& caption, const QString& buttonName)
{
    QWidget* widget = addPage(page, name, heading, text);
    QPushButton* button = makeButton(caption, buttonName, widget);
    auto* row = new QHBoxLayout;
    row->addWidget(button);
    row->addStretch();
    // Index 2 puts the button row after the page text and before the stretch, as on the other
    // pages.
    qobject_cast<QVBoxLayout*>(widget->layout())->insertLayout(2, row);
    return button;
}

void TaPruvodceForm::buildCompanyPage()
{
    m_editCompany = addButtonPage(PageFirmaStredisko, QStringLiteral("PageFirmaStredisko"), QStringLiteral("  Firma a středisko"),
                                  QStringLiteral("V nové databázi je přednastavena základní firma a základní středisko. Základní firma "
                                                 "je Vaše vlastní firma: její název, adresa, IČ, DIČ a bankovní spojení se tisknou na "
                                                 "fakturách a dalších dokladech, proto si ji hned upravte.\n\n"
                                                 "Další firmy (zákazníky, dopravce, dodavatele) a střediska můžete zadat kdykoli později "
                                                 "v menu Adresář."),
                                  QStringLiteral("Upravit firmu"), QStringLiteral("btnUpravitFirmu"));
    connect(m_editCompany, &QPushButton::clicked, this, [this] { openEditor(QStringLiteral("TaFirmyEditForm"), ALL_FIRMY_CHANGE, true); });
}

void TaPruvodceForm::buildDriversPage()
{
    m_addDrivers = addButtonPage(PageRidic, QStringLiteral("PageRidic"), QStringLiteral("  Řidiči"),
                                 QStringLiteral("Zadejte řidiče, kteří jezdí s vozidly Vaší firmy. Údaje o řidičích se používají ve "
                                                "stazkách, při výpočtu diet a mezd a v hlídání termínů školení a zdravotních prohlídek.\n\n"
                                                "Řidiče můžete zadávat i později v seznamu řidičů."),
                                 QStringLiteral("Zadat řidiče"), QStringLiteral("btnZadatRidice"));
    connect(m_addDrivers, &QPushButton::clicked, this,
            [this] { openEditor(QStringLiteral("TdRidiciEditForm"), DOP_RIDICI_CHANGE, false); });
}

void TaPruvodceForm::buildVehiclesPage()
{
    m_addVehicles = addButtonPage(PageVozidlo, QStringLiteral("PageVozidlo"), QStringLiteral("  Vozidla"),
                                  QStringLiteral("Zadejte vozidla Vaší firmy. Ke každému vozidlu se evidují jeho stazky, náklady, "
                                                 "technické prohlídky, měření emisí a další termíny.\n\n"
                                                 "Vozidla můžete zadávat i později v seznamu vozidel."),
                                  QStringLiteral("Zadat vozidla"), QStringLiteral("btnZadatVozidla"));
    connect(m_addVehicles, &QPushButton::clicked, this,
            [this] { openEditor(QStringLiteral("TdVozidlaEditForm"), DOP_VOZIDLA_CHANGE, false); });
}

void TaPruvodceForm::buildModulesPage()
{
    QWidget* page = addPage(PageKonfig, QStringLiteral("PageKonfig"), QStringLiteral("  Konfigurace systému"),
                            QStringLiteral("Systém Kvoro obsahuje moduly pro dopravce i spediční firmy.\n\n"
                                           "Zvolte si které moduly budete používat:"));
    m_dorudur = new QCheckBox(QStringLiteral("Modul pro dopravce"), page);
    m_dorudur->setObjectName(QStringLiteral("chkDorudur"));
    m_dorudur->setAccessibleName(m_dorudur->text());
    m_spedice = new QCheckBox(QStringLiteral("Modul pro spediční firmy"), page);
    m_spedice->setObjectName(QStringLiteral("chkSpedice"));
    m_spedice->setAccessibleName(m_spedice->text());
    auto* box = qobject_cast<QVBoxLayout*>(page->layout());
    box->insertWidget(2, m_dorudur);
    box->insertWidget(3, m_spedice);
    // clicked rather than toggled is used, so the setChecked calls in enterPage do not write the
    // ini back.
    connect(m_dorudur, &QCheckBox::clicked, this, [this](bool on) { setModule(QStringLiteral("Dorudur"), on); });
    connect(m_spedice, &QCheckBox::clicked, this, [this](bool on) { setModule(QStringLiteral("Spedice"), on); });
}

void TaPruvodceForm::buildFinishPage()
{
    addPage(PageDokonceni, QStringLiteral("PageDokonceni"), QStringLiteral("  Dokončení"),
            QStringLiteral("Nyní jste zadali všechny základní informace.\n\nPro dokončení stiskněte tlačítko 'Dokončit'"));
}

void TaPruvodceForm::buildCreateWaitPage()
{
    QWidget* page = addPage(PageDBCreateWait, QStringLiteral("PageDBCreateWait"), QStringLiteral("  Vytváření databáze..."),
                            QStringLiteral("Tato operace může trvat několik minut v závislosti na rychlosti počítače"));
    m_createdFile = makeText(QString(), page);
    m_createdFile->setObjectName(QStringLiteral("lblVytvarenySoubor"));
    m_createProgress = new QProgressBar(page);
    m_createProgress->setObjectName(QStringLiteral("pbVytvareni"));
    m_createProgress->setRange(0, 0); // keeps moving while the copy runs
    m_createProgress->setTextVisible(false);
    auto* box = qobject_cast<QVBoxLayout*>(page->layout());
    // The file label goes between the heading and the text. After that insert the stretch is at 3,
    // so the progress bar lands after the text.
    box->insertWidget(1, m_createdFile);
    box->insertWidget(3, m_createProgress);
}

bool TaPruvodceForm::isRunning()
{
    return g_openWizards > 0;
}

QWidget* TaPruvodceForm::addPage(Page page, const QString& name, const QString& heading, const QString& text)
{
    // A page: the picture on the left and, beside it, the heading, the text, whatever controls
    // the page inserts before the closing stretch. The page's controls live in `holder`.
    auto* widget = new QWidget(m_pages);
    widget->setObjectName(name);
    widget->setAccessibleName(heading.trimmed());
    auto* row = new QHBoxLayout(widget);
    row->setContentsMargins(0, 0, 0, 0);
    auto* picture = new QLabel(widget);
    // The wait page passes -1 and gets no "krok" caption, since it is not one of the counted
    // steps.
    picture->setPixmap(sidePicture(page == PageDBCreateWait ? -1 : int(page)));
    picture->setAlignment(Qt::AlignTop);
    row->addWidget(picture);
    auto* holder = new QWidget(widget);
    row->addWidget(holder, 1);
    auto* content = new QVBoxLayout(holder);
    content->setContentsMargins(16, 8, 8, 8);
    auto* title = new QLabel(heading, holder);
    title->setObjectName(QStringLiteral("lblNadpis"));
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    font.setBold(true);
    title->setFont(font);
    content->addWidget(title);
    QLabel* body = makeText(text, holder);
    body->setObjectName(QStringLiteral("lblText"));
    content->addWidget(body);
    content->addStretch();
    // Insertion at the Page value only matches the index because pages are added in enum order. A
    // page added out of order would land at the end of the stack.
    m_pages->insertWidget(page, widget);
    // m_headings lets enterDatabasePage retitle the database page.
    m_headings.insert(page, title);
    return holder;
}

TaPruvodceForm::Page TaPruvodceForm::currentPage() const
{
    return Page(m_pages->currentIndex());
}

void TaPruvodceForm::goTo(Page page)
{
    const Page current = currentPage();
    // leavePage runs only when the page really changes. An empty stack reports index -1 and is
    // skipped.
    if (m_pages->currentIndex() >= 0 && current != page)
        leavePage(current);
    m_pages->setCurrentIndex(page);
    enterPage(page);
    updateButtons();
}

void TaPruvodceForm::next()
{
    const Page current = currentPage();
    // Both PageDokonceni and the wait page stop here, so next never steps past the last counted
    // page.
    if (current >= PageDokonceni)
        return;
    // Leaving the database page needs both a ready database and a successful connection.
    // connectDatabase reports its own errors.
    if (current == PageDatabaze && (!m_databaseReady || !connectDatabase()))
        return;
    goTo(Page(current + 1));
}

void TaPruvodceForm::back()
{
    const Page current = currentPage();
    if (current == PageUvod || current == PageDBCreateWait)
        return;
    goTo(Page(current - 1));
}

void TaPruvodceForm::enterPage(Page page)
{
    switch (page) {
    case PageJmenoHeslo: {
        // The name comes from the ini (default SYSDBA), and the password from the host's login
        // values. When that password is empty, the host's default administrator password is used.
        m_user->setText(m_host.ini().readString(QStringLiteral("Uzivatel"), QStringLiteral("Jmeno"), QStringLiteral("SYSDBA")).toUpper());
        const QString password = m_host.loginValues().password;
        m_password->setText(password.isEmpty() ? m_host.defaultAdminPassword() : password);
        break;
    }
    case PageDatabaze:
        enterDatabasePage();
        break;
    case PageFirmaStredisko:
    case PageRidic:
    case PageVozidlo: {
        // The editors belong to other modules; their buttons wait until those are built in.
        const bool connected = m_host.isAnnounced();
        m_editCompany->setEnabled(connected && FormRegistry::has(QStringLiteral("TaFirmyEditForm")));
        m_addDrivers->setEnabled(connected && FormRegistry::has(QStringLiteral("TdRidiciEditForm")));
        m_addVehicles->setEnabled(connected && FormRegistry::has(QStringLiteral("TdVozidlaEditForm")));
        break;
    }
    case PageKonfig:
        m_dorudur->setChecked(m_host.ini().readBool(kGlobal, QStringLiteral("Dorudur"), true));
        m_spedice->setChecked(m_host.ini().readBool(kGlobal, QStringLiteral("Spedice"), true));
        break;
    default:
        break;
    }
}

void TaPruvodceForm::leavePage(Page page)
{
    // Only the login page saves on leave, and it does so both forward and back.
    if (page != PageJmenoHeslo)
        return;
    // Nobody logs in without a name; an emptied field goes back to the administrator's.
    QString user = m_user->text().trimmed().toUpper();
    if (user.isEmpty())
        user = QStringLiteral("SYSDBA");
    if (!m_host.ini().writeString(QStringLiteral("Uzivatel"), QStringLiteral("Jmeno"), user))
        Chyba(QStringLiteral("Nelze zapsat nastavení"), m_host.ini().errorString());
    m_host.setUser(user);
    // The password goes only into the host's login values; it is never written to the ini.
    m_host.loginValues().password = m_password->text();
}

void TaPruvodceForm::updateButtons()
{
    const Page page = currentPage();
    // On the wait page all five buttons are hidden, so nothing can navigate while the restore
    // runs.
    const bool waiting = page == PageDBCreateWait;
    for (QPushButton* b : {m_back, m_next, m_later, m_finish, m_withoutWizard})
        b->setVisible(!waiting);
    m_back->setEnabled(page != PageUvod);
    // "Další >" is off on the last page and on the database page until a database is ready.
    m_next->setEnabled(page < PageDokonceni && (page != PageDatabaze || m_databaseReady));
    m_finish->setEnabled(page == PageDokonceni);
    if (page == PageDokonceni)
        m_finish->setDefault(true);
    else
        m_next->setDefault(true);
}

void TaPruvodceForm::enterDatabasePage()
{
    const bool create = m_newDatabase->isChecked();
    m_headings.value(PageDatabaze)->setText(create ? QStringLiteral("  Nová databáze") : QStringLiteral("  Registrace databáze"));
    m_databaseText->setText(create ? kNewDatabaseText : kRegisterText);
    m_databaseAction->setText(create ? QStringLiteral("Vytvořit") : QStringLiteral("Registrovat"));
    m_databaseAction->setAccessibleName(m_databaseAction->text());
    const bool canCreate = m_host.canCreateDatabase();
    // Registering is always allowed. Creating depends on canCreateDatabase, and the tooltip
    // explains a disabled button.
    m_databaseAction->setEnabled(!create || canCreate);
    m_databaseAction->setToolTip(create && !canCreate ? QStringLiteral("Vytváření databáze není v této verzi programu k dispozici.")
                                                      : QString());

    QString description;
    QString path;
    // A default database reported by the host overrides the fields and marks the page ready.
    // m_databaseReady is never cleared here, so coming back keeps it.
    m_host.defaultDatabase(description, path);
    if (!path.isEmpty()) {
        m_databaseFile->setText(path);
        m_databaseDescription->setText(description);
        m_databaseReady = true;
    }
    m_databaseState->setText(m_databaseReady ? kDatabaseReady : QString());
    m_databaseAction->setFocus();
}

bool TaPruvodceForm::checkDatabaseFields()
{
    if (m_databaseFile->text().trimmed().isEmpty()) {
        DialogService::instance().information(QStringLiteral("Soubor databáze musí být zadán."));
        m_databaseFile->setFocus();
        return false;
    }
    if (m_databaseDescription->text().trimmed().isEmpty()) {
        DialogService::instance().information(QStringLiteral("Popis databáze musí být zadán."));
        m_databaseDescription->setFocus();
        return false;
    }
    return true;
}

void TaPruvodceForm::createOrRegister()
{
    if (!checkDatabaseFields())
        return;
    if (m_newDatabase->isChecked())
        createDatabase();
    else
        registerDatabase();
}

void TaPruvodceForm::createDatabase()
{
    if (!m_host.canCreateDatabase())
        return;
    const QString file = m_databaseFile->text().trimmed();
    const QString backup = m_host.locateShippedBackup();
    if (backup.isEmpty())
        return;
    // replace is filled in by prepareNewDatabase and passed on unchanged to restoreDatabase.
    bool replace = false;
    if (!m_host.prepareNewDatabase(file, replace))
        return;

    m_creating = true;
    m_createdFile->setText(QDir::toNativeSeparators(file));
    // The stack switches directly instead of through goTo, so no leave or enter logic runs.
    // m_creating makes reject ignore Esc in the meantime.
    m_pages->setCurrentIndex(PageDBCreateWait);
    updateButtons();
    // Events other than input are processed so the wait page paints before the blocking restore.
    // The callback keeps it repainting during the restore.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const LoginValues& login = m_host.loginValues();
    const bool restored = m_host.restoreDatabase(backup, file, login.user, login.password, replace,
                                                 [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    m_creating = false;
    m_pages->setCurrentIndex(PageDatabaze);
    updateButtons();
    // A failed restore has shown why; the user may correct the path or the password.
    if (!restored)
        return;
    // The file exists now whether or not the user let its registration replace another one:
    // the wizard goes on with it by its path. Only a registered one is the default to re-read.
    m_databaseReady = true;
    // After a successful registration, enterDatabasePage reloads the host's default database into
    // the fields. Otherwise the created file stays in the field and the page is still marked
    // ready.
    if (m_host.registerDatabase(m_databaseDescription->text().trimmed(), file)) {
        enterDatabasePage();
    } else {
        m_databaseFile->setText(file);
        m_databaseState->setText(kDatabaseReady);
    }
    updateButtons();
    DialogService::instance().information(QStringLiteral("Vytváření databáze bylo dokončeno."));
    // next then connects and moves on to the company page without a further click.
    next();
}

void TaPruvodceForm::registerDatabase()
{
    if (!m_host.registerDatabase(m_databaseDescription->text().trimmed(), m_databaseFile->text().trimmed()))
        return;
    DialogService::instance().information(QStringLiteral("Databáze byla zaregistrována."));
    m_databaseReady = true;
    enterDatabasePage();
    updateButtons();
    m_next->setFocus();
}

bool TaPruvodceForm::connectDatabase()
{
    BusyCursor busy;
    const QString file = m_databaseFile->text().trimmed();
    LoginValues& login = m_host.loginValues();
    login.databasePath = file;
    login.databaseDescription = m_databaseDescription->text().trimmed();
    const FbDatabase* database = m_host.database();
    // An existing connection is reused when it is to the same file with the same user. The user
    // comparison ignores case, so "sysdba" matches "SYSDBA".
    if (m_host.isAnnounced() && database && database->isConnected() && database->databaseName() == file
        && database->userName().compare(login.user, Qt::CaseInsensitive) == 0)
        return true;
    // The connection attempt uses a copy with the role cleared. The stored login values keep their
    // role.
    LoginValues values = login;
    values.role.clear();
    QString error;
    if (m_host.connectWith(values, &error))
        return true;
    // A login refused by a check after connecting has said why already.
    if (!error.isEmpty())
        Chyba(QStringLiteral("K databázi se nelze připojit."), error);
    return false;
}

void TaPruvodceForm::browseDatabase()
{
    const QString current = m_databaseFile->text().trimmed();
    QString folder = isLocalPath(current) ? QFileInfo(current).absolutePath() : QString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = m_host.programFolder();
    const QString title = QStringLiteral("Soubor databáze");
    DialogService& dialogs = DialogService::instance();
    // Registering picks a file that exists; creating names one that may not.
    const QString chosen = m_newDatabase->isChecked()
                               ? dialogs.saveFileName(title, QDir(folder).filePath(QStringLiteral("Kvoro.fdb")), kFilter)
                               : dialogs.openFileName(title, folder, kFilter);
    if (!chosen.isEmpty())
        m_databaseFile->setText(chosen);
}

void TaPruvodceForm::explainPath()
{
    DialogService::instance().information(
        QStringLiteral("Databáze na tomto počítači se zadává úplnou cestou k souboru, například\r\n"
                       "    /home/eva/kvoro/Kvoro.fdb\r\n\r\n"
                       "Databáze na serveru se zadává adresou serveru, dvojtečkou a úplnou cestou k souboru tak, "
                       "jak ji vidí server, například\r\n"
                       "    server.firma.cz:/var/lib/firebird/data/Kvoro.fdb\r\n"
                       "Naslouchá-li server na jiném než výchozím portu, zapište port za lomítko:\r\n"
                       "    server.firma.cz/3051:/var/lib/firebird/data/Kvoro.fdb"));
}

void TaPruvodceForm::openEditor(const QString& className, int changeMessage, bool editOwnCompany)
{
    FormRequest request;
    request.changeMessage = changeMessage;
    // The main window's bus handle becomes the caller, and changeMessage is passed along with the
    // request.
    if (QMainWindow* main = m_host.mainWindow())
        request.callerHandle = MessageBus::handleOf(main);
    if (editOwnCompany) {
        // The own company is the row with ID 1.
        request.kind = FormRequest::Kind::Singleton;
        request.argument = QVariantMap{{QStringLiteral("TypEditace"), 2}, {QStringLiteral("ID"), 1}};
    } else {
        request.kind = FormRequest::Kind::NewRecord;
        request.argument = QVariantMap{{QStringLiteral("TypEditace"), 1}};
    }
    // If open returns null, runToCompletion returns at once and the wizard simply stays on its
    // page.
    runToCompletion(FormRegistry::open(className, request));
}

void TaPruvodceForm::setModule(const QString& key, bool on)
{
    // A failed write is reported, but the toolbars are still set from whatever the ini holds.
    if (!m_host.ini().writeBool(kGlobal, key, on))
        Chyba(QStringLiteral("Nelze zapsat nastavení"), m_host.ini().errorString());
    if (QMainWindow* main = m_host.mainWindow())
        applyModuleChoice(*main, m_host.ini());
}

void TaPruvodceForm::finish()
{
    // The guard repeats the button state, since "Dokončit" is enabled only on the last page.
    if (currentPage() != PageDokonceni)
        return;
    // The result of the write is not checked; the wizard closes either way.
    m_host.ini().writeBool(kGlobal, QStringLiteral("PruvodceDokoncen"), true);
    accept();
}

void TaPruvodceForm::later()
{
    // This calls QDialog::reject directly, bypassing the override and its m_creating check. No
    // flag is written, so the wizard can start again next time.
    QDialog::reject();
}

void TaPruvodceForm::withoutWizard()
{
    // PruvodceStorno is written before closing. The write result is not checked.
    m_host.ini().writeBool(kGlobal, QStringLiteral("PruvodceStorno"), true);
    QDialog::reject();
}

// While a database is being created, reject does nothing, so neither Esc nor any other rejection
// closes the wizard mid-restore.
void TaPruvodceForm::reject()
{
    // Esc is "Nechat na příště", except while a database is being created.
    if (!m_creating)
        later();
}

} // namespace kvoro
