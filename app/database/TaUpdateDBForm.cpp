/*
 * A modal wizard built on a QStackedWidget leads the user from an introduction page, to creating
 * an empty database file by restoring a backup, to copying the old database's rows into that file.
 * A fourth page is shown while either long step runs on the user-interface thread. create() and
 * transfer() both set m_busy, switch to the wait page and pump events through WaitPage while the
 * blocking work runs; reject() and closeEvent() refuse to close the window while m_busy is set. A
 * successful create() sets m_created, which unlocks Next on the create page and lets transfer()
 * skip its emptying question. After a successful transfer, finish() reports the warnings, passes
 * the description and file to RegistrovatDatabazi, and hands login values pointing at the new file
 * to the context's connect callback before accepting.
 */
#include "app/database/TaUpdateDBForm.h"

#include "app/database/DatabaseTools.h"
#include "app/database/DatabaseVersion.h"
#include "app/database/SchemaTransfer.h"
#include "app/database/WaitPage.h"
#include "app/login/LoginSetup.h"
#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/dialogs/WindowText.h"

#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

namespace kvoro {

namespace {

// The shortest gap, in milliseconds, between two row-count updates in transferData; at 40 ms a
// long table refreshes its counter at most 25 times a second.
constexpr qint64 kRowsShownEveryMs = 40;

// The suggested file of the new database; a database of this version but an older revision
// may already be in the usual file, so its new file carries the revision.
QString newFileName(int oldVersion)
{
    // For example, with version 7 and revision 3, an old database of version 7 gives Kvoro7_3.fdb,
    // while any other old version gives Kvoro7.fdb.
    return oldVersion == kDatabaseVersion ? QStringLiteral("Kvoro%1_%2.fdb").arg(kDatabaseVersion).arg(kSchemaRevision)
                                          : QStringLiteral("Kvoro%1.fdb").arg(kDatabaseVersion);
}

// Returns a bold heading owned by parent, at 1.2 times the default point size; for example, 9 pt
// becomes 10.8 pt.
QLabel* pageTitle(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    label->setFont(font);
    return label;
}

// A word-wrapped label, so long sentences break at the page width instead of widening the dialog.
QLabel* note(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// The object name lets findChild and style sheets match the field; the accessible name is what
// assistive technology reads out.
QLineEdit* edit(const QString& objectName, const QString& accessibleName, const QString& text, QWidget* parent)
{
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(objectName);
    field->setAccessibleName(accessibleName);
    return field;
}

// Whether two connection strings name the same database file.
bool sameDatabase(const QString& a, const QString& b)
{
    const DatabaseLocation first = databaseLocation(a);
    const DatabaseLocation second = databaseLocation(b);
    // A local path and a server path never count as the same file, even if both would reach one
    // file.
    if (first.isLocal() != second.isLocal())
        return false;
    // For a remote file, the server names are compared case-insensitively but the paths exactly,
    // so paths differing only in case or separators count as different files.
    if (!first.isLocal())
        return first.server.compare(second.server, Qt::CaseInsensitive) == 0 && first.path == second.path;
    // canonicalFilePath resolves links and '..' but is empty for a file that does not exist. A
    // file that does not exist yet is therefore compared by absolute path. If only the first file
    // exists, its canonical path is compared against an empty one and the result is false.
    const QString canonical = QFileInfo(first.path).canonicalFilePath();
    return !canonical.isEmpty() ? canonical == QFileInfo(second.path).canonicalFilePath()
                                : QFileInfo(first.path).absoluteFilePath() == QFileInfo(second.path).absoluteFilePath();
}

} // namespace

// The pages are added in the order of the Page enum because currentPage() and showPage() use the
// enum values as stack indices; adding or reordering a page must keep the two in step.
TaUpdateDBForm::TaUpdateDBForm(int oldVersion, UpdateContext context, QWidget* parent)
    : QDialog(parent), m_oldVersion(oldVersion), m_context(std::move(context))
{
    setObjectName(QStringLiteral("aUpdateDBForm"));
    setCaption(this, QStringLiteral("Update databáze"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages);

    // 1. The steps ahead
    auto* start = new QWidget(m_pages);
    start->setObjectName(QStringLiteral("pgPostup"));
    auto* startLayout = new QVBoxLayout(start);
    startLayout->addWidget(pageTitle(QStringLiteral("Postup"), start));
    startLayout->addWidget(
        note(QStringLiteral("Databáze bude převedena na novou verzi ve dvou krocích. Původní databáze zůstane beze změny."), start));
    startLayout->addWidget(note(QStringLiteral("1. Vytvoření nové verze databáze, která nebude obsahovat žádná data"), start));
    startLayout->addWidget(note(QStringLiteral("2. Převod dat z původní databáze do nové"), start));
    startLayout->addStretch();
    m_pages->addWidget(start);

    // 2. Creating the new, empty database
    auto* create = new QWidget(m_pages);
    create->setObjectName(QStringLiteral("pgVytvoreni"));
    auto* createLayout = new QVBoxLayout(create);
    createLayout->addWidget(pageTitle(QStringLiteral("Vytvoření databáze"), create));
    auto* form = new QFormLayout;
    m_description =
        edit(QStringLiteral("edPopis"), QStringLiteral("Popis databáze"), QStringLiteral("Kvoro%1").arg(kDatabaseVersion), create);
    form->addRow(QStringLiteral("Popis databáze"), m_description);
    // The new file is proposed next to the old database, in the folder taken from the old
    // connection string.
    const QString folder = databaseFolder(m_context.login.databasePath);
    const QString separator =
        folder.contains(QLatin1Char('\\')) && !folder.contains(QLatin1Char('/')) ? QStringLiteral("\\") : QStringLiteral("/");
    // A connection string with no folder puts the new file in the program folder. Otherwise the
    // file name goes after the folder, and the separator is added only when the folder does not
    // already end with it.
    m_file = edit(QStringLiteral("edSoubor"), QStringLiteral("Soubor databáze"),
                  folder.isEmpty() ? QDir(m_context.programFolder).filePath(newFileName(m_oldVersion))
                                   : (folder.endsWith(separator) ? folder : folder + separator) + newFileName(m_oldVersion),
                  create);
    auto* browseButton = new QPushButton(create);
    browseButton->setObjectName(QStringLiteral("btnProchazet"));
    setCaption(browseButton, QStringLiteral("Procházet.."));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file);
    fileRow->addWidget(browseButton);
    form->addRow(QStringLiteral("Soubor databáze"), fileRow);
    // The user name and password entered here are used only by the restore in create(); transfer()
    // and finish() use the context's login.
    m_user = edit(QStringLiteral("edJmeno"), QStringLiteral("Jméno"), m_context.login.user, create);
    form->addRow(QStringLiteral("Jméno:"), m_user);
    m_password = edit(QStringLiteral("edHeslo"), QStringLiteral("Heslo"), m_context.login.password, create);
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Heslo:"), m_password);
    createLayout->addLayout(form);
    createLayout->addWidget(note(QStringLiteral("Stiskněte tlačítko 'Vytvořit' pro vytvoření nové verze databáze."), create));
    auto* createButton = new QToolButton(create);
    createButton->setObjectName(QStringLiteral("btnVytvorit"));
    setCaption(createButton, QStringLiteral("Vytvořit"));
    // Clicking the main part of the button runs create(); the arrow opens the menu holding the
    // skip action.
    createButton->setPopupMode(QToolButton::MenuButtonPopup);
    auto* createMenu = new QMenu(createButton);
    QAction* skip = createMenu->addAction(QStringLiteral("Přeskočit (databáze je již vytvořena)"));
    skip->setObjectName(QStringLiteral("actPreskocit"));
    createButton->setMenu(createMenu);
    auto* createRow = new QHBoxLayout;
    createRow->addWidget(createButton);
    createRow->addStretch();
    createLayout->addLayout(createRow);
    createLayout->addStretch();
    m_pages->addWidget(create);

    // 3. Moving the data over
    auto* transferPage = new QWidget(m_pages);
    transferPage->setObjectName(QStringLiteral("pgPrevod"));
    auto* transferLayout = new QVBoxLayout(transferPage);
    transferLayout->addWidget(pageTitle(QStringLiteral("Převedení dat"), transferPage));
    transferLayout->addWidget(note(QStringLiteral("Stiskněte tlačítko 'Převést' pro převod dat ze staré databáze do nové"), transferPage));
    auto* transferButton = new QPushButton(transferPage);
    transferButton->setObjectName(QStringLiteral("btnPrevest"));
    setCaption(transferButton, QStringLiteral("Převést"));
    auto* transferRow = new QHBoxLayout;
    transferRow->addWidget(transferButton);
    transferRow->addStretch();
    transferLayout->addLayout(transferRow);
    // This label stays empty until a transfer fails; transfer() clears it when a new attempt
    // starts.
    m_transferResult = note(QString(), transferPage);
    m_transferResult->setObjectName(QStringLiteral("lblVysledek"));
    transferLayout->addWidget(m_transferResult);
    transferLayout->addStretch();
    m_pages->addWidget(transferPage);

    // 4. Waiting
    m_waitPage = new WaitPage(m_pages);
    m_pages->addWidget(m_waitPage);

    m_back = new QPushButton(this);
    m_back->setObjectName(QStringLiteral("btnZpet"));
    setCaption(m_back, QStringLiteral("< Zpět"));
    m_next = new QPushButton(this);
    m_next->setObjectName(QStringLiteral("btnDalsi"));
    setCaption(m_next, QStringLiteral("Další >"));
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("btnStorno"));
    setCaption(m_cancel, QStringLiteral("Storno"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    buttons->addSpacing(12);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    connect(m_back, &QPushButton::clicked, this, &TaUpdateDBForm::back);
    connect(m_next, &QPushButton::clicked, this, &TaUpdateDBForm::next);
    // Cancel goes through the overridden reject(), which ignores the click while work runs.
    connect(m_cancel, &QPushButton::clicked, this, &TaUpdateDBForm::reject);
    connect(browseButton, &QPushButton::clicked, this, &TaUpdateDBForm::browse);
    connect(createButton, &QToolButton::clicked, this, &TaUpdateDBForm::create);
    // Skipping goes straight to the transfer page without setting m_created, so transfer() will
    // first ask before emptying the chosen file.
    connect(skip, &QAction::triggered, this, [this] { showPage(TransferPage); });
    connect(transferButton, &QPushButton::clicked, this, &TaUpdateDBForm::transfer);

    // showPage also sets the initial state of the three buttons.
    showPage(StartPage);
    resize(520, 340);
}

TaUpdateDBForm::Page TaUpdateDBForm::currentPage() const
{
    // This cast is valid only while the stack pages keep the enum order.
    return Page(m_pages->currentIndex());
}

void TaUpdateDBForm::showPage(Page page)
{
    // updateButtons must follow every page change, because the button state is derived only from
    // the current page and m_created.
    m_pages->setCurrentIndex(page);
    updateButtons();
}

void TaUpdateDBForm::updateButtons()
{
    const Page page = currentPage();
    // On the wait page all three buttons are hidden, so nothing can navigate or cancel while a
    // blocking step pumps events.
    const bool waiting = page == WaitingPage;
    m_back->setVisible(!waiting);
    m_next->setVisible(!waiting);
    m_cancel->setVisible(!waiting);
    // Back works on the create and transfer pages. Next works on the start page, and on the create
    // page only after a restore succeeded in this run. On the transfer page Next stays disabled,
    // so the wizard ends only through finish() or cancellation.
    m_back->setEnabled(page == CreatePage || page == TransferPage);
    m_next->setEnabled(page == StartPage || (page == CreatePage && m_created));
}

void TaUpdateDBForm::back()
{
    if (currentPage() == CreatePage)
        showPage(StartPage);
    else if (currentPage() == TransferPage)
        showPage(CreatePage);
}

void TaUpdateDBForm::next()
{
    // m_created is checked here as well, so calling next() directly cannot pass the create page
    // before a restore.
    if (currentPage() == StartPage)
        showPage(CreatePage);
    else if (currentPage() == CreatePage && m_created)
        showPage(TransferPage);
}

void TaUpdateDBForm::browse()
{
    // The dialog starts in the folder of the path currently typed. The chosen path is shown with
    // native separators; for example, C:/Data/a.fdb appears as C:\Data\a.fdb on Windows. An empty
    // result leaves the field unchanged.
    const QString folder = databaseFolder(m_file->text());
    const QString suggested = folder.isEmpty() ? newFileName(m_oldVersion) : folder + QLatin1Char('/') + newFileName(m_oldVersion);
    const QString chosen =
        DialogService::instance().saveFileName(windowTitle(), suggested, QStringLiteral("Databáze FireBird/Interbase (*.fdb)"));
    if (!chosen.isEmpty())
        m_file->setText(QDir::toNativeSeparators(chosen));
}

void TaUpdateDBForm::setBusy(bool busy)
{
    // m_busy guards this window's handlers and its closing, while DialogService is told to begin
    // or end its busy state.
    m_busy = busy;
    if (busy)
        DialogService::instance().beginBusy();
    else
        DialogService::instance().endBusy();
}

void TaUpdateDBForm::create()
{
    // Events are processed during the restore and the transfer, so a second click can arrive here
    // while one runs; m_busy turns it away.
    if (m_busy)
        return;
    DialogService& dialogs = DialogService::instance();
    const QString file = m_file->text().trimmed();
    if (file.isEmpty()) {
        dialogs.information(QStringLiteral("Soubor databáze musí být zadán."));
        m_file->setFocus();
        return;
    }
    if (m_description->text().trimmed().isEmpty()) {
        dialogs.information(QStringLiteral("Popis databáze musí být zadán."));
        m_description->setFocus();
        return;
    }
    // The old database is the fallback of the whole upgrade; it is never the restore's target.
    if (sameDatabase(file, m_context.login.databasePath)) {
        dialogs.information(QStringLiteral("Nová databáze musí být v jiném souboru než původní databáze."));
        m_file->setFocus();
        return;
    }
    // When ZjistiCestuZalohyDB returns an empty string, create() stops here without a message of
    // its own.
    const QString backup = ZjistiCestuZalohyDB(m_context.programFolder);
    if (backup.isEmpty())
        return;
    // A result of Cancelled, or a false result from prepareRestoreTarget, ends create() before
    // anything is restored. Replace is passed on to Restore_DB as its last argument.
    const RestoreTarget target = restoreTargetFor(file, QStringLiteral("Soubor databáze %1 již existuje.\rPřejete si ho přepsat?"), false);
    if (target == RestoreTarget::Cancelled || !prepareRestoreTarget(file))
        return;

    // The busy flag is set before the wait page is shown, and begin() pumps once so the page is
    // painted before the blocking restore starts.
    setBusy(true);
    showPage(WaitingPage);
    m_waitPage->begin(QStringLiteral("  Vytváření databáze..."));
    // The call blocks until the restore ends. Each service line arrives through serviceProgress,
    // which shows it as the detail and processes events. The password is passed untrimmed, unlike
    // the other fields.
    const bool restored = Restore_DB(backup, file, m_user->text().trimmed(), m_password->text(), m_waitPage->serviceProgress(),
                                     target == RestoreTarget::Replace);
    m_waitPage->stopAnimation();
    setBusy(false);
    // After a failure the user is back on the create page, and m_created keeps whatever value an
    // earlier run left.
    if (!restored) {
        showPage(CreatePage);
        return;
    }
    // This is the only place m_created becomes true.
    m_created = true;
    dialogs.information(QStringLiteral("Vytváření databáze bylo dokončeno."));
    showPage(TransferPage);
}

void TaUpdateDBForm::transfer()
{
    if (m_busy)
        return;
    // The transfer reads from the context's old database, which must exist and be connected.
    if (!m_context.oldDatabase || !m_context.oldDatabase->isConnected()) {
        Chyba(QStringLiteral("Data se nepodařilo převést."), QStringLiteral("Původní databáze není připojena."));
        return;
    }
    const QString file = m_file->text().trimmed();
    // The file field can be edited again after going back, so the check in create() is repeated
    // against the current text.
    if (sameDatabase(file, m_context.login.databasePath)) {
        DialogService::instance().information(QStringLiteral("Nová databáze musí být v jiném souboru než původní databáze."));
        return;
    }
    // A database this run did not create may hold data of its own; the transfer empties it.
    if (!m_created
        && DialogService::instance().question(
               QStringLiteral("Databáze %1 bude před převodem dat vyprázdněna.\rPřejete si pokračovat?").arg(file))
               != BtnYes)
        return;
    // Any text left by a failed earlier attempt is cleared before the new attempt starts.
    setBusy(true);
    m_transferResult->clear();
    showPage(WaitingPage);
    m_waitPage->begin(QStringLiteral("  Převádění dat..."), QStringLiteral("Připojování databáze..."));

    // The copy writes many rows into a fresh file: without synchronous writes it is several times
    // faster; they are switched on again whatever the outcome.
    const bool asyncWrites = setForcedWrites(file, m_context.login.user, m_context.login.password, false);
    // restoreWrites runs on the connect-failure path and again after disconnect on the normal
    // path. It switches synchronous writes back on only when switching them off succeeded.
    auto restoreWrites = [&] {
        if (asyncWrites)
            setForcedWrites(file, m_context.login.user, m_context.login.password, true);
    };
    // The connection is local to this call and is disconnected before transfer() returns on every
    // path shown here.
    FbDatabase newDatabase;
    FbConnectParams params;
    params.database = file;
    params.user = m_context.login.user;
    params.password = m_context.login.password;
    try {
        newDatabase.connect(params);
    } catch (const FbError& e) {
        restoreWrites();
        m_waitPage->stopAnimation();
        setBusy(false);
        Chyba(QStringLiteral("Nelze se připojit k nové databázi."), e.text());
        showPage(TransferPage);
        return;
    }
    // Whatever the file holds is emptied first: a database of another version is no target.
    bool transferred = false;
    QStringList warnings;
    try {
        // The new file must report kDatabaseVersion for the application. A value that does not
        // convert to a number gives 0 from toInt and is rejected as well.
        const QVariant version = newDatabase.selectValue(
            QStringLiteral("Select DATABASE_VERSION from ALL_VERSION_INFO where APPLICATION_NAME=:APPLICATION_NAME"),
            {{QStringLiteral("APPLICATION_NAME"), QStringLiteral("Kvoro")}});
        if (version.toInt() != kDatabaseVersion)
            Chyba(QStringLiteral("Data se nepodařilo převést."),
                  QStringLiteral("Nová databáze není ve verzi %1 (verze %2).").arg(kDatabaseVersion).arg(version.toString()));
        else
            transferred = transferData(newDatabase, warnings);
    } catch (const FbError& e) {
        Chyba(QStringLiteral("Data se nepodařilo převést."), e.text());
    }
    // A failed disconnect is ignored, so that synchronous writes are restored and the page is
    // reset either way.
    try {
        newDatabase.disconnect();
    } catch (const FbError&) {
    }
    restoreWrites();
    m_waitPage->stopAnimation();
    // The failure text includes the wait page's last detail, which is the last step or row count
    // shown, for example a table name followed by 1200.
    if (!transferred) {
        setBusy(false);
        // Back where the transfer can be repeated: it empties the new database again first.
        m_transferResult->setText(QStringLiteral("Převod dat se nezdařil (%1). Převod lze spustit znovu.").arg(m_waitPage->detail()));
        showPage(TransferPage);
        return;
    }
    // finish() clears the busy state itself.
    finish(warnings);
}

bool TaUpdateDBForm::transferData(FbDatabase& newDatabase, QStringList& warnings)
{
    // SchemaTransfer copies from the context's old database into the new one, using the old
    // version number. Its two callbacks feed the wait page.
    SchemaTransfer transfer(*m_context.oldDatabase, newDatabase, m_oldVersion);
    // Each step is shown at once and events are processed, so the step text is visible before the
    // step's work begins.
    transfer.onStep = [this](const QString& text) {
        m_waitPage->setDetail(text);
        m_waitPage->pump(true);
    };
    QElapsedTimer sinceShown;
    sinceShown.start();
    // Row counts are shown at most once per kRowsShownEveryMs. A call 15 ms after the last one
    // shown returns at once; a call at 45 ms updates the text, pumps and restarts the timer. The
    // timer is a captured local, which is valid because run() ends before this method returns.
    transfer.onRows = [this, &sinceShown](const QString& relation, qint64 rows) {
        if (sinceShown.elapsed() < kRowsShownEveryMs)
            return;
        m_waitPage->setDetail(QStringLiteral("Převádění tabulky %1... %2").arg(relation).arg(rows));
        m_waitPage->pump(true);
        sinceShown.restart();
    };
    try {
        transfer.run();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Data se nepodařilo převést."), errorText(e));
        return false;
    }
    // Warnings are handed out only when run() returned normally.
    warnings = transfer.warnings();
    return true;
}

void TaUpdateDBForm::finish(const QStringList& warnings)
{
    // The busy state ends before any message is shown, so the messages and the later connection
    // run outside it.
    setBusy(false);
    DialogService& dialogs = DialogService::instance();
    // Steps that may fail without stopping the transfer were shown as they failed; the summary
    // must not call the result a full success after them.
    if (warnings.isEmpty())
        dialogs.information(QStringLiteral("Data byla úspěšně převedena do nového formátu databáze."));
    else
        dialogs.information(QStringLiteral("Data byla převedena do nového formátu databáze, tyto kroky se ale nepovedly:\r")
                            + warnings.join(QLatin1Char('\r')));

    const QString file = m_file->text().trimmed();
    const QString description = m_description->text().trimmed();
    // With no ini in the context, or when RegistrovatDatabazi returns false, the description
    // passed on is empty.
    const bool registered = m_context.ini && RegistrovatDatabazi(*m_context.ini, description, file);
    // The login values are those of the old login, with only the path and description changed.
    LoginValues values = m_context.login;
    values.databasePath = file;
    values.databaseDescription = registered ? description : QString();
    // The connect callback is optional. A failure is reported here only when the callback filled
    // in an error text.
    if (m_context.connect) {
        QString error;
        // A login refused by a check after connecting has said why already.
        if (!m_context.connect(values, &error) && !error.isEmpty())
            Chyba(QStringLiteral("Nelze připojit novou databázi."), error);
    }
    // The wizard closes as accepted whether or not the switch of connection succeeded.
    accept();
}

void TaUpdateDBForm::reject()
{
    // The work runs inside this window's handlers; the window stays until it has ended.
    if (m_busy)
        return;
    // When the window is not busy, it closes like any other dialog.
    QDialog::reject();
}

void TaUpdateDBForm::closeEvent(QCloseEvent* event)
{
    // While busy, a close from the title bar or the keyboard, which can arrive through pumped
    // events, is ignored.
    if (m_busy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace kvoro
