/*
 * A four-page window: a new message, the server's queue, its history and the connection settings,
 * in tab order 0 to 3. The settings are read from the global ini into the settings page. The
 * SmsQueue is created lazily from what that page holds at the moment, and it is thrown away
 * whenever the settings are saved or tested, so the next use connects with the new values. Leaving
 * the settings page saves them, and opening the queue or history page reloads it from the server.
 * Sending leaves all checks to SmsQueue::send and moves focus to the field its result names.
 */
#include "telephony/TaSendSMSFrm.h"

#include "framework/core/DialogService.h"
#include "framework/forms/FormHost.h"
#include "framework/settings/IniFile.h"
#include "framework/settings/Passwords.h"
#include "framework/settings/UserSettings.h"
#include "telephony/LabelledRow.h"
#include "telephony/SmsQueue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kvoro {

namespace {

QPushButton* button(QWidget* parent, const QString& text, const char* name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // The accessible name drops the "&" mnemonic marker.
    b->setAccessibleName(QString(text).remove(QLatin1Char('&')));
    return b;
}

QTableWidget* grid(QWidget* parent, const char* name, const QString& accessibleName, const QStringList& headers)
{
    auto* g = new QTableWidget(0, int(headers.size()), parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setAccessibleName(accessibleName);
    g->setHorizontalHeaderLabels(headers);
    // Read-only grids that select whole rows and show no row numbers.
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

QString shownValue(const QVariant& value)
{
    // Date-times are shown as day.month.year hour:minutes:seconds, with day, month and hour not
    // zero-padded; every other value uses its plain string form.
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("d.M.yyyy H:mm:ss"));
    return value.toString();
}

// Grid column c shows value columns[c] of each row, so IDs can be left out; an index past a row's
// end gives an empty QVariant and a blank cell.
void fill(QTableWidget* g, const QList<QVariantList>& rows, const QList<int>& columns)
{
    g->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < columns.size(); ++c)
            g->setItem(r, c, new QTableWidgetItem(shownValue(rows.at(r).value(columns.at(c)))));
    }
}

} // namespace

TaSendSMSFrm::TaSendSMSFrm(QWidget* parent) : TSabForm(parent)
{
    setObjectName(QStringLiteral("TaSendSMSFrm"));
    setWindowTitle(QStringLiteral("Odeslání SMS"));
    setAccessibleName(windowTitle());
    FormHost* host = FormHost::instance();
    if (host) {
        // Without a host m_ini stays empty: the settings page then shows the struct's defaults,
        // and saving returns false.
        m_ini = CreateGlobalIni(host->userSettings().settingDirectory());
        if (host->globalIni())
            m_defaultPassword = defaultAdminPassword(*host->globalIni());
    }

    auto* layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl"));
    m_pages->setAccessibleName(QStringLiteral("Stránky"));
    layout->addWidget(m_pages);

    // Nová zpráva
    auto* message = new QWidget(m_pages);
    message->setObjectName(QStringLiteral("TabNovaZprava"));
    auto* messageLayout = new QFormLayout(message);
    m_number = new QLineEdit(message);
    // More than the 20 characters recipientNumber accepts, since blanks typed between the digits
    // are removed before that check.
    m_number->setMaxLength(30);
    addLabelledRow(messageLayout, m_number, "EditCislo", QStringLiteral("Číslo příjemce:"));
    m_text = new QPlainTextEdit(message);
    // Tab moves to the next field instead of putting a tab character into the message.
    m_text->setTabChangesFocus(true);
    addLabelledRow(messageLayout, m_text, "MemoText", QStringLiteral("Text zprávy:"));
    m_count = new QLabel(message);
    m_count->setObjectName(QStringLiteral("lblPocet"));
    m_count->setAccessibleName(QStringLiteral("Počet znaků a zpráv"));
    messageLayout->addRow(m_count);
    messageLayout->addRow(new QLabel(QStringLiteral("* samotný znak # slouží jako oddělovač jednotlivých SMS"), message));
    auto* messageButtons = new QHBoxLayout;
    QPushButton* send = button(message, QStringLiteral("Poslat"), "BtnPoslat");
    send->setToolTip(QStringLiteral("Ctrl+Enter"));
    QPushButton* cancel = button(message, QStringLiteral("Storno"), "BtnStorno");
    messageButtons->addStretch();
    messageButtons->addWidget(send);
    messageButtons->addWidget(cancel);
    messageLayout->addRow(messageButtons);
    m_pages->addTab(message, QStringLiteral("Nová zpráva"));
    connect(send, &QPushButton::clicked, this, &TaSendSMSFrm::Poslat);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    // Both the main Return key and the keypad Enter send the message, but only while the
    // new-message page is shown.
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (m_pages->currentIndex() == 0)
                Poslat();
        });
    }
    connect(m_text, &QPlainTextEdit::textChanged, this, &TaSendSMSFrm::updateCount);

    // Fronta, Historie
    const auto listPage = [this](const char* name, const QString& title, QTableWidget* table, const char* refreshName) {
        auto* page = new QWidget(m_pages);
        page->setObjectName(QString::fromLatin1(name));
        auto* pageLayout = new QVBoxLayout(page);
        // The table was created with the window as parent and is moved onto its page here.
        table->setParent(page);
        pageLayout->addWidget(table);
        QPushButton* refresh = button(page, QStringLiteral("Obnovit"), refreshName);
        pageLayout->addWidget(refresh, 0, Qt::AlignRight);
        m_pages->addTab(page, title);
        return refresh;
    };
    m_queueGrid =
        grid(this, "GridFronta", QStringLiteral("Fronta"), {QStringLiteral("Číslo"), QStringLiteral("Čas"), QStringLiteral("Zpráva")});
    connect(listPage("TabFronta", QStringLiteral("Fronta"), m_queueGrid, "BtnObnovitFrontu"), &QPushButton::clicked, this,
            &TaSendSMSFrm::refreshQueue);
    m_historyGrid = grid(this, "GridHistorie", QStringLiteral("Historie"),
                         {QStringLiteral("Číslo"), QStringLiteral("Čas"), QStringLiteral("Zpráva"), QStringLiteral("Doručeno")});
    connect(listPage("TabHistorie", QStringLiteral("Historie"), m_historyGrid, "BtnObnovitHistorii"), &QPushButton::clicked, this,
            &TaSendSMSFrm::refreshHistory);

    // Nastavení
    auto* settings = new QWidget(m_pages);
    settings->setObjectName(QStringLiteral("TabNastaveni"));
    auto* settingsLayout = new QFormLayout(settings);
    const auto field = [settingsLayout](QWidget* box, const char* name, const QString& label) {
        addLabelledRow(settingsLayout, box, name, label);
    };
    m_database = new QLineEdit(settings);
    field(m_database, "EditDatabaze", QStringLiteral("Databáze DreamCom:"));
    m_user = new QLineEdit(settings);
    field(m_user, "EditUzivatel", QStringLiteral("Uživatelské jméno:"));
    m_password = new QLineEdit(settings);
    m_password->setEchoMode(QLineEdit::Password);
    field(m_password, "EditHeslo", QStringLiteral("Heslo:"));
    m_method = new QComboBox(settings);
    m_method->setEditable(true);
    m_method->addItems(SmsSettings::methods());
    field(m_method, "ComboZpusob", QStringLiteral("Způsob odesílání:"));
    const auto check = [settings, settingsLayout](const QString& text, const char* name) {
        auto* box = new QCheckBox(text, settings);
        box->setObjectName(QString::fromLatin1(name));
        box->setAccessibleName(text);
        settingsLayout->addRow(box);
        return box;
    };
    m_confirm = check(QStringLiteral("Potvrzení o doručení"), "CheckPotvrzeni");
    m_ident = check(QStringLiteral("Identifikace"), "CheckIdentifikace");
    m_flash = check(QStringLiteral("Flash SMS (jen na displej)"), "CheckFlash");
    auto* settingsButtons = new QHBoxLayout;
    QPushButton* test = button(settings, QStringLiteral("Test připojení"), "BtnTestPripojeni");
    QPushButton* save = button(settings, QStringLiteral("Uložit nastavení"), "BtnUlozitNastaveni");
    settingsButtons->addStretch();
    settingsButtons->addWidget(test);
    settingsButtons->addWidget(save);
    settingsLayout->addRow(settingsButtons);
    m_pages->addTab(settings, QStringLiteral("Nastavení"));
    connect(test, &QPushButton::clicked, this, &TaSendSMSFrm::testConnection);
    // The confirmation appears only after a successful save; a failed write has already shown its
    // error.
    connect(save, &QPushButton::clicked, this, [this] {
        if (saveSettings())
            DialogService::instance().information(QStringLiteral("Nastavení uloženo"));
    });

    showSettings(m_ini ? SmsSettings::read(*m_ini, m_defaultPassword) : SmsSettings{});
    // Connected only after all tabs exist, so the currentChanged signals sent while tabs are added
    // neither save nor refresh anything.
    connect(m_pages, &QTabWidget::currentChanged, this, &TaSendSMSFrm::pageChanged);
    // Fills the counter for the empty text, "Znaků: 0, zpráv: 0".
    updateCount();
    resize(560, 420);
}

TaSendSMSFrm::~TaSendSMSFrm() = default;

void TaSendSMSFrm::showSettings(const SmsSettings& s)
{
    m_database->setText(s.databaseName);
    m_user->setText(s.userName);
    m_password->setText(s.password);
    m_method->setCurrentText(s.method);
    m_confirm->setChecked(s.confirm);
    m_ident->setChecked(s.ident);
    m_flash->setChecked(s.flash);
}

SmsSettings TaSendSMSFrm::typedSettings() const
{
    SmsSettings s;
    s.databaseName = m_database->text().trimmed();
    s.userName = m_user->text().trimmed();
    s.password = m_password->text();
    s.method = m_method->currentText().trimmed();
    s.confirm = m_confirm->isChecked();
    s.ident = m_ident->isChecked();
    s.flash = m_flash->isChecked();
    return s;
}

SmsQueue& TaSendSMSFrm::queue()
{
    // Built from the settings page as currently typed, not from the ini, so unsaved edits apply to
    // the next send or refresh.
    if (!m_queue)
        m_queue = std::make_unique<SmsQueue>(typedSettings());
    return *m_queue;
}

bool TaSendSMSFrm::saveSettings()
{
    // Settings that change the connection take effect with the next one.
    m_queue.reset();
    if (!m_ini)
        return false;
    if (!typedSettings().write(*m_ini)) {
        Chyba(QStringLiteral("Nastavení SMS nelze uložit."), m_ini->errorString());
        return false;
    }
    return true;
}

void TaSendSMSFrm::pageChanged(int index)
{
    // Index 3 is the settings page: moving away from it saves; showing the queue (1) or history
    // (2) page reloads that grid.
    if (m_lastPage == 3 && index != 3)
        saveSettings();
    m_lastPage = index;
    if (index == 1)
        refreshQueue();
    else if (index == 2)
        refreshHistory();
}

void TaSendSMSFrm::updateCount()
{
    // Counts only the characters of the messages sent: separator lines are left out, and each line
    // break inside a message counts as two, because lines are joined with CR LF. Example:
    // "Ahoj\n#\nCau" gives 7 characters and 2 messages, while "a\nb" gives 4 characters and 1
    // message.
    const QStringList messages = SmsQueue::splitMessages(m_text->toPlainText());
    qsizetype characters = 0;
    for (const QString& m : messages)
        characters += m.size();
    m_count->setText(QStringLiteral("Znaků: %1, zpráv: %2").arg(characters).arg(messages.size()));
}

bool TaSendSMSFrm::Poslat()
{
    const SmsQueue::Result result = queue().send(m_number->text(), m_text->toPlainText());
    if (result.ok) {
        DialogService::instance().information(result.message);
        // The window closes only once the messages are queued; on failure it stays open with the
        // number and text kept.
        close();
        return true;
    }
    switch (result.field) {
    case SmsQueue::Result::Field::Number:
        DialogService::instance().warning(result.message);
        m_number->setFocus();
        break;
    case SmsQueue::Result::Field::Text:
        DialogService::instance().warning(result.message);
        m_text->setFocus();
        break;
    case SmsQueue::Result::Field::Settings:
        DialogService::instance().warning(result.message);
        // Switching to the settings page neither saves nor reloads anything, because pageChanged
        // does that only for pages 1 and 2 and when leaving page 3.
        m_pages->setCurrentIndex(3);
        m_database->setFocus();
        break;
    case SmsQueue::Result::Field::None:
        // A connection or insert failure: the sentence is shown together with the server's text.
        Chyba(result.message, result.detail);
        break;
    }
    return false;
}

void TaSendSMSFrm::testConnection()
{
    // Dropping the queue makes the next send or refresh connect with the values just tested; the
    // test itself opens a separate connection.
    m_queue.reset();
    DialogService::instance().information(SmsQueue::testConnection(typedSettings()));
}

void TaSendSMSFrm::refreshGrid(QTableWidget* grid, QList<QVariantList> (SmsQueue::*read)(), const QList<int>& columns,
                               const QString& failure)
{
    QString message;
    QString detail;
    // Connects first, because queueRows and historyRows do not connect; on any failure the grid
    // keeps its old rows.
    if (!queue().connectIfNeeded(&message, &detail)) {
        Chyba(message, detail);
        return;
    }
    try {
        fill(grid, (queue().*read)(), columns);
    } catch (const FbError& e) {
        Chyba(failure, e);
    }
}

void TaSendSMSFrm::refreshQueue()
{
    // Columns 1, 2 and 3 of a queue row skip its ID.
    refreshGrid(m_queueGrid, &SmsQueue::queueRows, {1, 2, 3}, QStringLiteral("Frontu SMS nelze načíst."));
}

void TaSendSMSFrm::refreshHistory()
{
    // Columns 2 to 5 of a history row skip ID and ID_QUEUE.
    refreshGrid(m_historyGrid, &SmsQueue::historyRows, {2, 3, 4, 5}, QStringLiteral("Historii SMS nelze načíst."));
}

} // namespace kvoro
