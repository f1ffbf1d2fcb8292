/*
 * Builds the login-time dialogs and the main window's login sequence. The database list reads and
 * writes the registered databases in the ini file, and the registration dialog adds one entry. The
 * login dialog uses the list to pick a database, then passes the entered values to its Connector.
 * applyLoginSetup prefills the login values and may log in at once. runLoginForm shows the login
 * dialog with loginFromForm as its connector and reports success by whether the data module is
 * announced.
 */
#include "app/LoginForms.h"

#include "app/ShellWindows.h"
#include "app/TDMMain.h"
#include "app/TaMainForm.h"
#include "app/login/LoginSetup.h"
#include "framework/core/DialogService.h"
#include "framework/core/FormRegistry.h"
#include "framework/settings/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kvoro {

namespace {

// The object name and accessible name give each button a handle that does not depend on its
// caption's position in the layout.
QPushButton* button(const QString& caption, const QString& objectName, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAccessibleName(caption);
    return b;
}

QLineEdit* edit(const QString& objectName, const QString& label, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(objectName);
    e->setAccessibleName(label);
    return e;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Database list

TaDatabaseListForm::TaDatabaseListForm(IniFile& ini, QWidget* parent) : QDialog(parent), m_ini(ini)
{
    setObjectName(QStringLiteral("aDatabaseListForm"));
    setWindowTitle(QStringLiteral("Registrované databáze"));
    setAccessibleName(windowTitle());
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    auto addTool = [this, bar](const QString& caption, const QString& name, const QString& hint) {
        auto* action = bar->addAction(caption);
        action->setObjectName(name);
        action->setToolTip(hint);
        return action;
    };
    QAction* create = addTool(QStringLiteral("Nová"), QStringLiteral("actNova"), QStringLiteral("Vytvoření nové čisté databáze"));
    QAction* registration = addTool(QStringLiteral("Registrace"), QStringLiteral("actRegistrace"),
                                    QStringLiteral("Registrace již vytvořené databáze (síťová verze, update)"));
    QAction* unregister = addTool(QStringLiteral("Zrušit registraci"), QStringLiteral("actZrusitRegistraci"),
                                  QStringLiteral("Zrušení registrace databáze (nedojde k fyzickému smazání databáze z disku)"));
    // "Nová" is usable only when an opener for the create form is registered. Once the open call
    // returns, the list is reloaded so a newly registered database shows.
    create->setEnabled(FormRegistry::has(QStringLiteral("TaDBCreateForm")));
    connect(create, &QAction::triggered, this, [this] {
        FormRequest request;
        request.kind = FormRequest::Kind::Singleton;
        FormRegistry::open(QStringLiteral("TaDBCreateForm"), request);
        reload();
    });
    connect(registration, &QAction::triggered, this, &TaDatabaseListForm::registerNew);
    connect(unregister, &QAction::triggered, this, &TaDatabaseListForm::unregisterSelected);
    m_unregister = nullptr;
    layout->addWidget(bar);

    m_grid = new QTableWidget(0, 3, this);
    m_grid->setObjectName(QStringLiteral("gridDatabaze"));
    m_grid->setAccessibleName(QStringLiteral("Registrované databáze"));
    m_grid->setHorizontalHeaderLabels({QString(), QStringLiteral("Popis"), QStringLiteral("Databáze")});
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_grid);

    auto* buttons = new QHBoxLayout;
    auto* ok = button(QStringLiteral("Zapsat"), QStringLiteral("btnZapsat"), this);
    auto* cancel = button(QStringLiteral("Storno"), QStringLiteral("btnStorno"), this);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TaDatabaseListForm::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &TaDatabaseListForm::confirm);
    // Ctrl+Return, "Zapsat" and a double click on a row all confirm in the same way.
    auto* confirmKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    connect(confirmKey, &QShortcut::activated, this, &TaDatabaseListForm::confirm);
    // The unregister action follows the list's content.
    connect(this, &QDialog::windowTitleChanged, this, [] {});
    // reload finds the unregister action through this grid property and enables it only while the
    // list has rows.
    m_grid->setProperty("unregisterAction", QVariant::fromValue(static_cast<QObject*>(unregister)));
    reload();
}

void TaDatabaseListForm::reload()
{
    const QList<RegisteredDatabase> rows = registeredDatabases(m_ini);
    m_grid->setRowCount(int(rows.size()));
    const QFontMetrics metrics(m_grid->font());
    // An empty list keeps default widths of 100 and 250 px. Otherwise each column is as wide as
    // its widest text plus 10 px. Column 0 stays a narrow 10 px marker column.
    int descriptionWidth = rows.isEmpty() ? 100 : 0;
    int pathWidth = rows.isEmpty() ? 250 : 0;
    for (int row = 0; row < rows.size(); ++row) {
        m_grid->setItem(row, 1, new QTableWidgetItem(rows[row].description));
        m_grid->setItem(row, 2, new QTableWidgetItem(rows[row].path));
        descriptionWidth = std::max(descriptionWidth, metrics.horizontalAdvance(rows[row].description) + 10);
        pathWidth = std::max(pathWidth, metrics.horizontalAdvance(rows[row].path) + 10);
    }
    m_grid->setColumnWidth(0, 10);
    m_grid->setColumnWidth(1, descriptionWidth);
    m_grid->setColumnWidth(2, pathWidth);
    if (auto* unregister = qobject_cast<QAction*>(m_grid->property("unregisterAction").value<QObject*>()))
        unregister->setEnabled(!rows.isEmpty());
    // The default database is selected when the list opens.
    const QString current = m_ini.readString(QStringLiteral("DefaultDatabase"), QStringLiteral("Caption"));
    // The first row is chosen by default. The last row whose description matches the stored
    // default caption, ignoring case, wins over it. An empty list selects nothing.
    int selected = rows.isEmpty() ? -1 : 0;
    for (int row = 0; row < rows.size(); ++row) {
        if (rows[row].description.compare(current, Qt::CaseInsensitive) == 0)
            selected = row;
    }
    if (selected >= 0)
        m_grid->selectRow(selected);
}

void TaDatabaseListForm::confirm()
{
    // With no row selected, confirming acts like "Storno".
    const int row = m_grid->currentRow();
    if (row < 0) {
        reject();
        return;
    }
    // The section is rebuilt from the grid's cells rather than reread from the ini, so what is
    // written matches what the list shows. A missing cell becomes an empty string.
    QList<RegisteredDatabase> rows;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        const QString description = m_grid->item(r, 1) ? m_grid->item(r, 1)->text() : QString();
        const QString path = m_grid->item(r, 2) ? m_grid->item(r, 2)->text() : QString();
        rows.append({description, path});
    }
    m_description = rows[row].description;
    m_path = rows[row].path;
    // If writing fails the dialog stays open. The choice stays in m_description and m_path but is
    // not returned, because the dialog is not accepted.
    if (!writeRegisteredDatabases(m_ini, rows, m_description)) {
        Chyba(QStringLiteral("Nelze zapsat nastavení"), m_ini.errorString());
        return;
    }
    accept();
}

void TaDatabaseListForm::unregisterSelected()
{
    const int row = m_grid->currentRow();
    // Unregistering goes by the description text in column 1, so a row without that cell is
    // ignored.
    if (row < 0 || !m_grid->item(row, 1))
        return;
    if (DialogService::instance().question(QStringLiteral("Opravdu si přejete zrušit registraci databáze?")) != BtnYes)
        return;
    if (!unregisterDatabase(m_ini, m_grid->item(row, 1)->text()))
        Chyba(QStringLiteral("Nelze zapsat nastavení"), m_ini.errorString());
    // The list is reloaded even when writing failed, so it shows what the ini now holds.
    reload();
}

void TaDatabaseListForm::registerNew()
{
    TaDBRegisterForm form(m_ini, this);
    if (form.exec() == QDialog::Accepted) {
        reload();
        // Only on success is the last row selected.
        m_grid->selectRow(m_grid->rowCount() - 1);
    }
}

// Returns false on "Storno", on closing the dialog, or when no row was selected. The output
// strings are then left untouched.
bool ShowDatabaseList(IniFile& ini, QString& description, QString& path, QWidget* parent)
{
    TaDatabaseListForm form(ini, parent);
    if (form.exec() != QDialog::Accepted)
        return false;
    description = form.chosenDescription();
    path = form.chosenPath();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Registration

TaDBRegisterForm::TaDBRegisterForm(IniFile& ini, QWidget* parent) : QDialog(parent), m_ini(ini)
{
    setObjectName(QStringLiteral("aDBRegisterForm"));
    setWindowTitle(QStringLiteral("Registrace databáze"));
    setAccessibleName(windowTitle());
    auto* layout = new QFormLayout(this);
    m_database = edit(QStringLiteral("edDatabaze"), QStringLiteral("Databáze:"), this);
    m_database->setText(QStringLiteral("nová databáze.fdb"));
    auto* browse = new QToolButton(this);
    browse->setObjectName(QStringLiteral("btnProchazet"));
    browse->setText(QStringLiteral("..."));
    browse->setAccessibleName(QStringLiteral("Procházet"));
    auto* row = new QHBoxLayout;
    row->addWidget(m_database);
    row->addWidget(browse);
    auto* databaseLabel = new QLabel(QStringLiteral("Databáze:"), this);
    databaseLabel->setBuddy(m_database);
    layout->addRow(databaseLabel, row);
    m_description = edit(QStringLiteral("edPopis"), QStringLiteral("Popis databáze:"), this);
    m_description->setText(QStringLiteral("nový popis"));
    layout->addRow(QStringLiteral("Popis databáze:"), m_description);
    auto* ok = button(QStringLiteral("Registrovat"), QStringLiteral("btnRegistrovat"), this);
    auto* cancel = button(QStringLiteral("Storno"), QStringLiteral("btnStorno"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addRow(buttons);
    connect(browse, &QToolButton::clicked, this, &TaDBRegisterForm::browse);
    connect(ok, &QPushButton::clicked, this, &TaDBRegisterForm::registerDatabase);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TaDBRegisterForm::browse()
{
    // The file dialog starts in the folder of the current entry. An empty answer, from a cancelled
    // dialog, keeps the typed text.
    const QString chosen = DialogService::instance().openFileName(QStringLiteral("Databáze"), QFileInfo(m_database->text()).absolutePath(),
                                                                  QStringLiteral("Databáze FireBird/Interbase (*.fdb)"));
    if (!chosen.isEmpty())
        m_database->setText(chosen);
}

bool TaDBRegisterForm::registerDatabase()
{
    // The database is checked before the description, and focus goes to the first empty field.
    // Both values are trimmed before registering.
    if (m_database->text().trimmed().isEmpty()) {
        DialogService::instance().warning(QStringLiteral("Zadejte databázi."));
        m_database->setFocus();
        return false;
    }
    if (m_description->text().trimmed().isEmpty()) {
        DialogService::instance().warning(QStringLiteral("Zadejte popis databáze."));
        m_description->setFocus();
        return false;
    }
    // When registration fails the form stays open for another attempt.
    if (!RegistrovatDatabazi(m_ini, m_description->text().trimmed(), m_database->text().trimmed()))
        return false;
    accept();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Login

TaPrihlaseniForm::TaPrihlaseniForm(LoginValues values, IniFile& ini, Connector connect, QWidget* parent)
    : QDialog(parent), m_values(std::move(values)), m_ini(ini), m_connect(std::move(connect))
{
    setObjectName(QStringLiteral("aPrihlaseniForm"));
    setWindowTitle(QStringLiteral("Přihlášení k systému"));
    setAccessibleName(windowTitle());
    auto* layout = new QFormLayout(this);
    m_user = edit(QStringLiteral("edJmeno"), QStringLiteral("Jméno:"), this);
    m_user->setToolTip(QStringLiteral("Přihlašovací jméno které Vám přidělil správce databáze. Standardně 'SYSDBA'"));
    m_password = edit(QStringLiteral("edHeslo"), QStringLiteral("Heslo:"), this);
    m_password->setEchoMode(QLineEdit::Password);
    // The hint names no password: the installation's default is a setting, not something to show.
    m_password->setToolTip(QStringLiteral("Přihlašovací heslo které Vám přidělil správce databáze."));
    m_database = edit(QStringLiteral("edDatabaze"), QStringLiteral("Databáze:"), this);
    m_database->setReadOnly(true);
    // The box is read-only. The event filter makes a click on it open the database list, and a
    // resize re-fit its shortened text.
    m_database->installEventFilter(this);
    auto* chooseButton = new QToolButton(this);
    chooseButton->setObjectName(QStringLiteral("btnDatabaze"));
    chooseButton->setText(QStringLiteral("..."));
    chooseButton->setAccessibleName(QStringLiteral("Vybrat databázi"));
    m_role = edit(QStringLiteral("edSkupina"), QStringLiteral("Skupina:"), this);
    m_role->setToolTip(QStringLiteral("Skupina oprávnění kterou Vám přidělil správce databáze"));
    auto* databaseRow = new QHBoxLayout;
    databaseRow->addWidget(m_database);
    databaseRow->addWidget(chooseButton);
    layout->addRow(QStringLiteral("Jméno:"), m_user);
    layout->addRow(QStringLiteral("Heslo:"), m_password);
    layout->addRow(QStringLiteral("Databáze:"), databaseRow);
    m_roleLabel = new QLabel(QStringLiteral("Skupina:"), this);
    m_roleLabel->setBuddy(m_role);
    layout->addRow(m_roleLabel, m_role);
    auto* ok = button(QStringLiteral("OK"), QStringLiteral("btnOK"), this);
    auto* cancel = button(QStringLiteral("Storno"), QStringLiteral("btnStorno"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    // The expanding spacer pushes the buttons to the bottom of the fixed-height dialog.
    auto* spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    layout->addRow(spacer);
    layout->addRow(buttons);

    m_user->setText(m_values.user);
    m_password->setText(m_values.password);
    // The box may not have its final width yet. The resize handled in eventFilter calls
    // showDatabase again once the layout sizes it.
    showDatabase();
    m_role->setText(m_values.role);
    m_password->setFocus();

    // The user name is kept in capitals as it is typed.
    QObject::connect(m_user, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Text is replaced only when upper-casing changes it, and the cursor then moves to the
        // end. Replacing it every time would move the cursor on every edit.
        const QString upper = text.toUpper();
        if (upper != text) {
            m_user->setText(upper);
            m_user->setCursorPosition(int(upper.size()));
        }
    });
    QObject::connect(m_user, &QLineEdit::editingFinished, this, &TaPrihlaseniForm::updateRoleRow);
    // Enter in the password box moves on to the role box while it is shown. For administrators it
    // confirms at once.
    QObject::connect(m_password, &QLineEdit::returnPressed, this, [this] {
        if (m_role->isVisible())
            m_role->setFocus();
        else
            confirm();
    });
    QObject::connect(m_role, &QLineEdit::returnPressed, this, &TaPrihlaseniForm::confirm);
    QObject::connect(ok, &QPushButton::clicked, this, &TaPrihlaseniForm::confirm);
    QObject::connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    QObject::connect(chooseButton, &QToolButton::clicked, this, &TaPrihlaseniForm::chooseDatabase);
    // OK is the default button. keyPressEvent keeps Enter in an edit box from pressing it a second
    // time after that box's own returnPressed handler.
    ok->setDefault(true);
    updateRoleRow();
}

void TaPrihlaseniForm::keyPressEvent(QKeyEvent* event)
{
    // The edit boxes act on Enter themselves; the dialog must not press a button after them.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Only Enter pressed in a line edit is swallowed. Enter anywhere else, and every other key,
    // gets the dialog's usual handling.
    if (enter && qobject_cast<QLineEdit*>(focusWidget())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TaPrihlaseniForm::updateRoleRow()
{
    // Administrators have no role to choose; any configured role still goes to the connection.
    const QString user = m_user->text().trimmed().toUpper();
    // The comparison is trimmed and case-insensitive. Hiding the role row shrinks the fixed height
    // from 295 to 255 px.
    const bool administrator = user == QLatin1String("SYSDBA") || user == QLatin1String("ADMINISTRATOR");
    m_role->setVisible(!administrator);
    m_roleLabel->setVisible(!administrator);
    setFixedHeight(administrator ? 255 : 295);
}

void TaPrihlaseniForm::showDatabase()
{
    const QString whole =
        m_values.databaseDescription.isEmpty() ? QDir::toNativeSeparators(m_values.databasePath) : m_values.databaseDescription;
    // A long path cut at the left keeps what tells databases apart: the file and its folder.
    const int room = m_database->width() - 2 * m_database->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) - 6;
    m_database->setText(m_database->fontMetrics().elidedText(whole, Qt::ElideLeft, std::max(room, 40)));
    m_database->setCursorPosition(0);
    m_database->setToolTip(m_values.databaseDescription.isEmpty()
                               ? whole
                               : m_values.databaseDescription + QLatin1Char('\n') + QDir::toNativeSeparators(m_values.databasePath));
}

bool TaPrihlaseniForm::eventFilter(QObject* watched, QEvent* event)
{
    // A mouse release on the box opens the database list and is consumed. A resize only re-fits
    // the text and still reaches the base filter.
    if (watched == m_database && event->type() == QEvent::MouseButtonRelease) {
        chooseDatabase();
        return true;
    }
    if (watched == m_database && event->type() == QEvent::Resize)
        showDatabase();
    return QDialog::eventFilter(watched, event);
}

void TaPrihlaseniForm::chooseDatabase()
{
    QString description;
    QString path;
    // Cancelling the list keeps the database chosen before.
    if (!ShowDatabaseList(m_ini, description, path, this))
        return;
    m_values.databaseDescription = description;
    m_values.databasePath = path;
    showDatabase();
    m_password->setFocus();
}

bool TaPrihlaseniForm::confirm()
{
    // The user is stored trimmed and in capitals and the role is trimmed. The password is kept
    // exactly as typed, spaces included.
    m_values.user = m_user->text().trimmed().toUpper();
    m_values.password = m_password->text();
    m_values.role = m_role->text().trimmed();
    // A kvoro.ini that could not be read was reported at start and is not written.
    if (!m_ini.readFailed() && !saveLastLogin(m_ini, m_values.user, m_values.role))
        Chyba(QStringLiteral("Nelze zapsat nastavení"), m_ini.errorString());
    // Hiding ends the running exec. run starts it again when m_runAgain is set below after a
    // failed login.
    hide();
    QString error;
    bool connected = false;
    {
        // The busy cursor covers only the connect call, so it is restored before any error dialog
        // appears.
        BusyCursor busy;
        connected = m_connect(m_values, error);
    }
    if (connected) {
        accept();
        return true;
    }
    // An empty error means the refusal was already shown, so nothing more appears.
    if (!error.isEmpty())
        Chyba(QStringLiteral("Nejste přihlášen k databázi."), error);
    m_runAgain = true;
    show();
    m_password->setFocus();
    m_password->selectAll();
    return false;
}

void TaPrihlaseniForm::done(int result)
{
    // Closing the form clears the repeat flag. Cancelling after a failed login therefore ends run
    // instead of reopening the form.
    m_runAgain = false; // closed for good: confirmed or cancelled
    QDialog::done(result);
}

int TaPrihlaseniForm::run()
{
    int result = Rejected;
    // exec is repeated only while a failed confirm asked for it and the form was not accepted.
    do {
        m_runAgain = false;
        result = exec();
    } while (m_runAgain && result != Accepted);
    return result;
}

// ---------------------------------------------------------------------------------------------
// The main window's login sequence

void applyLoginSetup(TaMainForm& mainForm)
{
    LoginValues& values = mainForm.loginValues();
    // The callback shows the database list over the main window whenever the prefill asks for a
    // database to be chosen.
    PredvyplnitParametryPrihlaseni(values, mainForm.arguments(), mainForm.ini(), [&mainForm](QString& description, QString& path) {
        return ShowDatabaseList(mainForm.ini(), description, path, &mainForm);
    });
    // An automatic login shows its error only when one is given. An empty error means any message
    // was already shown.
    if (values.autoLogon) {
        QString error;
        if (!mainForm.connectWith(values, &error) && !error.isEmpty())
            Chyba(QStringLiteral("Nejste přihlášeni k databázi."), error);
    }
}

bool loginFromForm(TaMainForm& mainForm, const LoginValues& values, QString& error)
{
    // The confirmed user's options come first, as the connection's checks may already need them.
    mainForm.SetUzivatel(values.user);
    // The result of connectWith is ignored. Whether the form closes depends only on whether the
    // data module is connected.
    mainForm.connectWith(values, &error);
    // An old database the user did not upgrade stays open without being announced: the form is
    // done with it as well.
    return mainForm.dataModule().isConnected();
}

bool runLoginForm(TaMainForm& mainForm)
{
    TaPrihlaseniForm form(
        mainForm.loginValues(), mainForm.ini(),
        [&mainForm](const LoginValues& values, QString& error) { return loginFromForm(mainForm, values, error); }, &mainForm);
    form.run();
    // Success is judged by the data module, not by run's result. A connection that stays open
    // without being announced counts as a failed login.
    return mainForm.dataModule().isAnnounced();
}

} // namespace kvoro
