/*
 * Runs the print dialog: it picks a printer, a record range and a report layout file from a
 * folder, then prints, previews, exports or mails the result. setPrintSource supplies the grid,
 * key field and selects, and FirstShow then finds the folder, the file mask and the list of
 * layouts. Each output button calls PripravitData, which builds the master and up to six detail
 * queries from the grid. The prepared data is cached in DataPripravena until rangeChanged clears
 * it. reportBuild then copies the rows into a ReportData whose detail callback reopens a detail
 * dataset for each master row. Two process-wide hooks in the anonymous namespace can replace the
 * built-in preview and the desktop mail client.
 */
#include "framework/report/TSabPrint.h"

#include "framework/core/DialogService.h"
#include "framework/core/FormRegistry.h"
#include "framework/db/FbError.h"
#include "framework/db/SqlMonitor.h"
#include "framework/db/SqlText.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/documents/CurrentFirm.h"
#include "framework/forms/FormHost.h"
#include "framework/grid/DataGrid.h"
#include "framework/report/PrintRules.h"
#include "framework/report/ReportDesigner.h"
#include "framework/report/ReportFormat.h"
#include "framework/report/ReportPreview.h"
#include "framework/report/TaPrintForm.h"
#include "framework/routines/DataRoutines.h"
#include "framework/routines/Texts.h"
#include "framework/settings/IniFile.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <memory>

namespace kvoro {

namespace {

// Section of the global ini file under which the four range choices are written on close and read
// back by the constructor.
const QString kTisk = QStringLiteral("Tisk");
// Appended after the system printers. When it is chosen, BtnTiskClick asks for a PDF path and
// BtnVlastnostiClick does nothing.
const QString kPdfPrinter = QStringLiteral("Soubor PDF");
// Stored as the item data of the generic list entry. reportFileName turns it into an empty string,
// so the rest of the code treats "no file" as the generic list.
const QString kListReport = QStringLiteral("*seznam*"); // the picker's entry of the generic list

// A function-local static, so the hook exists before any form does. It stays empty until
// setPreviewHandler is called, and BtnNahledClick checks it on every call.
std::function<void(const ReportDocument&, bool)>& previewHandler()
{
    static std::function<void(const ReportDocument&, bool)> h;
    return h;
}

// Empty until setMailSender is called. While it is empty, BtnMailClick falls back to
// sendThroughDesktop.
std::function<bool(const TSabPrint::MailMessage&)>& mailSender()
{
    static std::function<bool(const TSabPrint::MailMessage&)> s;
    return s;
}

// Resolves in order: the folder holding the ini file, then the KVORO_HOME environment variable,
// then the executable's folder. FirstShow builds the default report folder from it, and
// BtnMailClick builds the path of temp.html.
QString programFolderOf(IniFile* ini)
{
    if (ini)
        return QFileInfo(ini->path()).absolutePath();
    const QString home = qEnvironmentVariable("KVORO_HOME");
    return home.isEmpty() ? QCoreApplication::applicationDirPath() : home;
}

// The desktop's mail client: xdg-email takes recipients, subject, body and the
// page as an attachment; without it a mailto: URL carries what it can.
bool sendThroughDesktop(const TSabPrint::MailMessage& mail)
{
    // findExecutable searches PATH and returns an empty string when the tool is absent, which
    // selects the mailto: branch.
    const QString xdg = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (!xdg.isEmpty()) {
        QStringList arguments{QStringLiteral("--utf8"),
                              QStringLiteral("--subject"),
                              mail.subject,
                              QStringLiteral("--body"),
                              mail.bodyText,
                              QStringLiteral("--attach"),
                              mail.htmlPath};
        // Recipients go last, as plain trailing arguments after the option pairs.
        arguments << mail.recipients;
        // startDetached reports only whether the process started, not whether the mail was sent.
        return QProcess::startDetached(xdg, arguments);
    }
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(mail.recipients.join(QLatin1Char(',')));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), mail.subject);
    query.addQueryItem(QStringLiteral("body"), mail.bodyText);
    url.setQuery(query);
    return QDesktopServices::openUrl(url);
}

} // namespace

// Replaces the hook for every form in the process. Passing an empty function brings back the
// built-in preview.
void TSabPrint::setPreviewHandler(std::function<void(const ReportDocument&, bool)> handler)
{
    previewHandler() = std::move(handler);
}

// Process-wide like the preview hook. An empty function restores the desktop mail client.
void TSabPrint::setMailSender(std::function<bool(const MailMessage&)> sender)
{
    mailSender() = std::move(sender);
}

// Registers a factory as the default print dialog; the factory returns a new TaPrintForm each time
// it is called.
void TSabPrint::installAsDefault()
{
    setDefaultPrintDialog([] { return new TaPrintForm; });
}

// The datasets are created on the host's database, or with none when there is no host.
// setPrintSource may later move them to the grid's database.
TSabPrint::TSabPrint(QWidget* parent) : TSabForm(parent)
{
    setObjectName(QStringLiteral("TSabPrint"));
    setIconIndex(27);
    FormHost* host = FormHost::instance();
    m_master = new TMyIBDataSet(host ? host->database() : nullptr, this);
    m_master->setObjectName(QStringLiteral("IBMaster"));
    // The details are named IBDetail1 onward, 1-based so that the names match the numbers
    // detail(n) takes.
    for (size_t n = 0; n < m_details.size(); ++n) {
        m_details[n] = new TMyIBDataSet(host ? host->database() : nullptr, this);
        m_details[n]->setObjectName(QStringLiteral("IBDetail%1").arg(n + 1));
    }
    buildUi();
    fillPrinters();
    IniFile* settings = ini();
    // Without an ini file the range defaults to all records. The three radio buttons share
    // rangeBox and are therefore auto-exclusive, so if the ini marks more than one as checked, the
    // last one set here wins.
    m_all->setChecked(settings ? settings->readBool(kTisk, QStringLiteral("CheckVsechnyZaznamy"), true) : true);
    m_selected->setChecked(settings && settings->readBool(kTisk, QStringLiteral("CheckVyberZaznamu"), false));
    m_current->setChecked(settings && settings->readBool(kTisk, QStringLiteral("CheckAktualniZaznam"), false));
    m_reversed->setChecked(settings && settings->readBool(kTisk, QStringLiteral("CheckVyberObracene"), false));
    // Called explicitly because a choice that did not change fires no toggled signal. This keeps
    // m_reversed's enabled state in step with the selection button from the start.
    rangeChanged();
    // Runs last, because it needs m_master's database, which was set just above.
    fillParameters();
}

TSabPrint::~TSabPrint() = default;

// The global ini comes through FormHost and is null without a host. Every caller checks for that.
IniFile* TSabPrint::ini() const
{
    FormHost* host = FormHost::instance();
    return host ? host->globalIni() : nullptr;
}

void TSabPrint::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    // The accessible name is the label without '&' and ':', for example "Ná&zev:" becomes "Název".
    auto labelled = [](QFormLayout* form, const QString& text, QWidget* field) {
        auto* label = new QLabel(text);
        label->setBuddy(field);
        field->setAccessibleName(QString(text).remove(QLatin1Char('&')).remove(QLatin1Char(':')));
        form->addRow(label, field);
    };

    auto* printerBox = new QGroupBox(QStringLiteral("Tiskárna"), this);
    auto* printerForm = new QFormLayout(printerBox);
    m_printer = new QComboBox(printerBox);
    m_printer->setObjectName(QStringLiteral("CbTiskarna"));
    labelled(printerForm, QStringLiteral("Ná&zev:"), m_printer);
    m_type = new QLabel(printerBox);
    m_type->setObjectName(QStringLiteral("LabelTyp"));
    m_where = new QLabel(printerBox);
    m_where->setObjectName(QStringLiteral("LabelKde"));
    labelled(printerForm, QStringLiteral("Typ:"), m_type);
    labelled(printerForm, QStringLiteral("Kde:"), m_where);
    auto* properties = new QPushButton(QStringLiteral("&Vlastnosti"), printerBox);
    properties->setObjectName(QStringLiteral("BtnVlastnosti"));
    properties->setAccessibleName(QStringLiteral("Vlastnosti"));
    printerForm->addRow(QString(), properties);
    layout->addWidget(printerBox);

    auto* rangeBox = new QGroupBox(QStringLiteral("Rozsah stránek:"), this);
    auto* rangeForm = new QFormLayout(rangeBox);
    // All three spin boxes accept 1–9999. The "to" box starts at 9999 so that by default every
    // page is printed.
    auto spin = [&](const char* name, const QString& text, int value) {
        auto* box = new QSpinBox(rangeBox);
        box->setObjectName(QString::fromLatin1(name));
        box->setRange(1, 9999);
        box->setValue(value);
        labelled(rangeForm, text, box);
        return box;
    };
    m_from = spin("EditOdStranky", QStringLiteral("&Od stránky:"), 1);
    m_to = spin("EditDoStranky", QStringLiteral("&Do stránky:"), 9999);
    m_copies = spin("EditPocetKopii", QStringLiteral("&Počet kopií:"), 1);
    // Every range radio button feeds rangeChanged, so any change of range discards the prepared
    // data.
    auto radio = [&](const char* name, const QString& text) {
        auto* button = new QRadioButton(text, rangeBox);
        button->setObjectName(QString::fromLatin1(name));
        button->setAccessibleName(text);
        rangeForm->addRow(button);
        connect(button, &QRadioButton::toggled, this, &TSabPrint::rangeChanged);
        return button;
    };
    m_all = radio("CheckVsechnyZaznamy", QStringLiteral("Tisk všech záznamů"));
    m_selected = radio("CheckVyberZaznamu", QStringLiteral("Tisk výběru záznamů"));
    m_reversed = new QCheckBox(QStringLiteral("obráceně"), rangeBox);
    m_reversed->setObjectName(QStringLiteral("CheckVyberObracene"));
    m_reversed->setAccessibleName(QStringLiteral("obráceně"));
    rangeForm->addRow(m_reversed);
    // Toggling the reverse order also invalidates the data, because it changes the SQL condition.
    connect(m_reversed, &QCheckBox::toggled, this, &TSabPrint::rangeChanged);
    m_current = radio("CheckAktualniZaznam", QStringLiteral("Tisk pouze aktuálního záznamu"));
    layout->addWidget(rangeBox);

    auto* reportBox = new QGroupBox(QStringLiteral("Tisková sestava:"), this);
    auto* reportLayout = new QVBoxLayout(reportBox);
    auto* reportForm = new QFormLayout;
    m_reports = new QComboBox(reportBox);
    m_reports->setObjectName(QStringLiteral("ComboBoxPredloha"));
    m_reports->setMaxVisibleItems(20);
    labelled(reportForm, QStringLiteral("Náz&ev:"), m_reports);
    reportLayout->addLayout(reportForm);
    m_maskLabel = new QLabel(reportBox);
    m_maskLabel->setObjectName(QStringLiteral("LabelMaska"));
    m_maskLabel->setAccessibleName(QStringLiteral("Maska souborů"));
    m_ascii = new QCheckBox(QStringLiteral("Tisk v ASCII"), reportBox);
    m_ascii->setObjectName(QStringLiteral("CheckAscii"));
    m_ascii->setAccessibleName(m_ascii->text());
    auto* maskRow = new QHBoxLayout;
    maskRow->addWidget(m_maskLabel, 1);
    maskRow->addWidget(m_ascii);
    reportLayout->addLayout(maskRow);
    auto* reportButtons = new QHBoxLayout;
    // The buttons are parented to the form itself; the box layout passed in only places them.
    auto button = [this](QBoxLayout* row, const char* name, const QString& text, const QString& hint) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAccessibleName(QString(text).remove(QLatin1Char('&')));
        b->setToolTip(hint);
        row->addWidget(b);
        return b;
    };
    QPushButton* nova = button(reportButtons, "BtnNova", QStringLiteral("Nová"), QStringLiteral("Vytvořit novou tiskovou sestavu"));
    QPushButton* upravit =
        button(reportButtons, "BtnUpravit", QStringLiteral("Upravit"), QStringLiteral("Upravit vybranou tiskovou sestavu"));
    QPushButton* kopie =
        button(reportButtons, "BtnKopie", QStringLiteral("Kopie"), QStringLiteral("Vytvořit kopii vybrané tiskové sestavy"));
    QPushButton* smazat =
        button(reportButtons, "BtnSmazat", QStringLiteral("Smazat"), QStringLiteral("Odstranit vybranou tiskovou sestavu"));
    reportLayout->addLayout(reportButtons);
    layout->addWidget(reportBox);

    auto* bottom = new QHBoxLayout;
    QPushButton* tisk = button(bottom, "BtnTisk", QStringLiteral("&Tisk"), QString());
    tisk->setDefault(true);
    QPushButton* nahled = button(bottom, "BtnNahled", QStringLiteral("&Náhled"), QString());
    QPushButton* storno = button(bottom, "BtnStorno", QStringLiteral("&Storno"), QString());
    QPushButton* mail = button(bottom, "BtnMail", QStringLiteral("&Mail"), QString());
    layout->addLayout(bottom);

    connect(m_printer, &QComboBox::currentIndexChanged, this, &TSabPrint::printerChanged);
    connect(properties, &QPushButton::clicked, this, &TSabPrint::BtnVlastnostiClick);
    // A new report choice re-reads its stored ASCII flag. It may also switch the range to the
    // focused or selected records when the layout prints one document a page.
    connect(m_reports, &QComboBox::currentIndexChanged, this, [this] {
        ComboBoxPredlohaChange();
        offerFocusedRecords();
    });
    // Connected to clicked, not toggled, so that setChecked in ComboBoxPredlohaChange never writes
    // to the ini. The flag is kept per file name: unchecking deletes the key instead of storing
    // false, and the generic list, which has an empty file name, is never stored.
    connect(m_ascii, &QCheckBox::clicked, this, [this](bool on) {
        const QString file = reportFileName();
        if (IniFile* settings = ini(); settings && !file.isEmpty()) {
            if (on)
                settings->writeBool(QStringLiteral("ASCII_PRINT"), file, true);
            else
                settings->deleteKey(QStringLiteral("ASCII_PRINT"), file);
        }
    });
    connect(nova, &QPushButton::clicked, this, &TSabPrint::BtnNovaClick);
    connect(upravit, &QPushButton::clicked, this, &TSabPrint::BtnUpravitClick);
    connect(kopie, &QPushButton::clicked, this, &TSabPrint::BtnKopieClick);
    connect(smazat, &QPushButton::clicked, this, &TSabPrint::BtnSmazatClick);
    connect(tisk, &QPushButton::clicked, this, &TSabPrint::BtnTiskClick);
    connect(nahled, &QPushButton::clicked, this, &TSabPrint::BtnNahledClick);
    // Closing goes through closeEvent, which saves the range and the chosen report before the form
    // deletes itself.
    connect(storno, &QPushButton::clicked, this, &QWidget::close);
    connect(mail, &QPushButton::clicked, this, &TSabPrint::BtnMailClick);
}

void TSabPrint::fillPrinters()
{
    m_printer->addItems(QPrinterInfo::availablePrinterNames());
    // Without a printer (or to keep a file) the report goes to a PDF file.
    m_printer->addItem(kPdfPrinter);
    const QString current = QPrinterInfo::defaultPrinterName();
    // With no default printer the PDF entry, which is the last item, is chosen. A default printer
    // that is not in the list gives -1: that is reported, and the first entry is used instead.
    const int index = current.isEmpty() ? m_printer->count() - 1 : m_printer->findText(current);
    if (index < 0)
        Chyba(QStringLiteral("Nelze zjistit index tiskárny."), current);
    m_printer->setCurrentIndex(std::max(index, 0));
    // Called directly because the current index may not have changed, in which case no signal
    // would fill the type and location labels.
    printerChanged();
}

void TSabPrint::printerChanged()
{
    QString type, location;
    // The type and location shown are whatever splitPrinterName derives from the current entry's
    // text.
    splitPrinterName(m_printer->currentText(), type, location);
    m_type->setText(type);
    m_where->setText(location);
}

// Parametry is laid out by index: 0 is the program title, 1 the domestic currency, 2–5 four user
// columns, 6–14 placeholders, and from 15 on every firm column after the first. Without a
// connected database only the defaults are kept.
void TSabPrint::fillParameters()
{
    Parametry = {QStringLiteral("Kvoro – program pro dopravu a spedici")};
    for (int i = 1; i <= 5; ++i)
        Parametry << QString();
    for (int i = 6; i <= 14; ++i)
        Parametry << QStringLiteral("[nepoužito %1]").arg(i);
    FbDatabase* database = m_master->database();
    if (!database || !database->isConnected())
        return;
    try {
        TMyIBDataSet query(database);
        query.setSelectSql(QStringLiteral("Select ZKRATKA_MENY_TUZEMSKA, ID_FIRMY_AKTUALNI from "
                                          "DOP_SEL_PARAMETRY where UZIVATEL=USER"));
        query.open();
        // The session's firm; a print outside a login takes the user's record, and without either
        // the firm's lines stay empty rather than showing some other firm.
        const QVariant firm = currentFirm().hasFirm() ? QVariant(currentFirm().firmId)
                              : query.isEmpty()       ? QVariant()
                                                      : query.value(QStringLiteral("ID_FIRMY_AKTUALNI"));
        Parametry[1] = query.isEmpty() ? QString() : query.value(QStringLiteral("ZKRATKA_MENY_TUZEMSKA")).toString();
        query.close();
        query.setSelectSql(QStringLiteral("Select JMENO_PRIJMENI, TELEFON, MAIL, "
                                          "TELEFON2 from ALL_SEL_UZIVATEL(USER)"));
        query.open();
        // Copies the first four columns in their select order, and only when the user's row
        // exists; otherwise indices 2–5 stay empty.
        for (int i = 0; i < 4 && !query.isEmpty(); ++i)
            Parametry[2 + i] = query.value(i).toString();
        query.close();
        query.setSelectSql(QStringLiteral("Select * from ALL_SEL_FIRMA(:ID)"));
        query.setParam(QStringLiteral("ID"), firm);
        query.open();
        // Starts at column 1, so the first column of the firm's row is never added. Each value is
        // formatted by its field's type with no format of the caller's.
        for (int f = 1; f < query.fieldCount() && !query.isEmpty(); ++f)
            Parametry << formatReportValue(query.value(f), query.field(f), {});
    } catch (const std::exception& e) {
        // Parameters filled before the failure stay as they are; the rest keep their defaults.
        Chyba(QStringLiteral("Nelze načíst parametry firmy"), errorText(e));
    }
}

// The source fills only what is still blank: a key field, master select or detail select that was
// set before this call is kept. Without an opener, the title and opener class stay as they were.
void TSabPrint::setPrintSource(const PrintSource& source)
{
    m_opener = source.opener;
    if (source.opener) {
        m_openerClass = formClassName(source.opener);
        m_openerCaption = source.opener->windowTitle();
        setWindowTitle(m_openerCaption + QStringLiteral(" -tisk"));
        setAccessibleName(windowTitle());
    }
    GridTisku = source.grid;
    if (PoleVyberu.isEmpty())
        PoleVyberu = source.keyField;
    if (SQLSestavy.trimmed().isEmpty())
        SQLSestavy = source.reportSelect.trimmed();
    for (size_t n = 0; n < SQLDetail.size(); ++n) {
        if (SQLDetail[n].trimmed().isEmpty())
            SQLDetail[n] = source.detailSelects.value(qsizetype(n)).trimmed();
    }
    // Moves all seven datasets onto the grid's database, so the report reads the same connection
    // the grid shows.
    if (GridTisku && GridTisku->dataSet() && GridTisku->dataSet()->database()) {
        m_master->setDatabase(GridTisku->dataSet()->database());
        for (TMyIBDataSet* d : m_details)
            d->setDatabase(GridTisku->dataSet()->database());
    }
}

void TSabPrint::previewAndClose()
{
    show();
    // The preview runs only when the form actually became visible after show(). The form is closed
    // either way.
    if (isVisible())
        BtnNahledClick();
    close();
}

bool TSabPrint::FirstShow()
{
    // Without an opener the form's own class name keys the file mask and the stored default
    // report.
    if (m_openerClass.isEmpty())
        m_openerClass = formClassName(this);
    m_mask = reportFileMask(PrefixSestav, m_openerClass);
    m_maskLabel->setText(m_mask);
    IniFile* settings = ini();
    m_folder = settings ? settings->readString(QStringLiteral("Global"), QStringLiteral("AdresarTiskSestav")) : QString();
    // With no folder configured, the layouts are looked for in "Sestavy" under the program folder.
    if (m_folder.isEmpty())
        m_folder = programFolderOf(settings) + QStringLiteral("/Sestavy");
    // A missing folder only warns. The picker then offers at most the generic list.
    if (!QFileInfo(m_folder).isDir())
        DialogService::instance().warning(m_folder + QStringLiteral("\r")
                                          + QStringLiteral("Adresář neexistuje. Nelze otevřít tiskové sestavy."));
    // The stored default is looked up by opener class, the same key closeEvent writes.
    // reloadReports blocks the picker's signals, so the two handlers below are called by hand.
    reloadReports(settings ? settings->readString(QStringLiteral("DefaultPrintSest"), m_openerClass) : QString());
    ComboBoxPredlohaChange();
    offerFocusedRecords();
    printerChanged();
    const QString name = windowTitle().isEmpty() ? objectName() : windowTitle();
    // Only a missing grid stops the form from opening. A missing key field only warns, because
    // printing all records still works without it.
    if (!GridTisku) {
        DialogService::instance().warning(name + QStringLiteral(" -nebyl definován zdroj dat. Kontaktujte výrobce programu."));
        return false;
    }
    if (PoleVyberu.isEmpty())
        DialogService::instance().warning(name
                                          + QStringLiteral(" -nebylo definováno pole pro výběr záznamů. "
                                                           "Kontaktujte výrobce programu."));
    return true;
}

void TSabPrint::closeEvent(QCloseEvent* event)
{
    if (IniFile* settings = ini()) {
        IniFileUpdate update(*settings);
        settings->writeBool(kTisk, QStringLiteral("CheckVsechnyZaznamy"), m_all->isChecked());
        settings->writeBool(kTisk, QStringLiteral("CheckVyberZaznamu"), m_selected->isChecked());
        settings->writeBool(kTisk, QStringLiteral("CheckVyberObracene"), m_reversed->isChecked());
        settings->writeBool(kTisk, QStringLiteral("CheckAktualniZaznam"), m_current->isChecked());
        // Saves the item data, so choosing the generic list stores its marker and FirstShow
        // selects it again next time.
        if (!m_openerClass.isEmpty() && m_reports->currentIndex() >= 0)
            settings->writeString(QStringLiteral("DefaultPrintSest"), m_openerClass, m_reports->currentData().toString());
    }
    TSabForm::closeEvent(event);
    // Only an accepted close deletes the form; a refused close leaves it open and alive.
    if (event->isAccepted())
        deleteLater();
}

void TSabPrint::reloadReports(const QString& select)
{
    // The blocker keeps clearing and refilling from firing ComboBoxPredlohaChange and
    // offerFocusedRecords partway through.
    const QSignalBlocker blocker(m_reports);
    m_reports->clear();
    QDir folder(m_folder);
    // Files matching the mask, sorted by name without regard to case. Each entry shows the title
    // read from the file, or the file name when the title is empty, and carries the file name as
    // data.
    for (const QString& file : folder.entryList({m_mask}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        const QString title = readReportTitle(folder.filePath(file));
        m_reports->addItem(title.isEmpty() ? file : title, file);
    }
    if (NabizetSeznam)
        m_reports->addItem(QStringLiteral("Seznam – viditelné sloupce tabulky"), kListReport);
    const int index = m_reports->findData(select);
    // Selects the entry whose file matches select. Otherwise it selects the first entry, or none
    // when the list is empty; for example, a deleted default falls back to entry 0.
    m_reports->setCurrentIndex(index >= 0 ? index : m_reports->count() > 0 ? 0 : -1);
}

QString TSabPrint::reportFileName() const
{
    const QString file = m_reports->currentData().toString();
    // Empty both for the generic list and when nothing is selected, because an invalid QVariant
    // converts to an empty string.
    return file == kListReport ? QString() : file;
}

QString TSabPrint::reportTitle() const
{
    return m_reports->currentText();
}

void TSabPrint::ComboBoxPredlohaChange()
{
    const QString file = reportFileName();
    IniFile* settings = ini();
    // The generic list, or a missing ini, always leaves ASCII unchecked.
    m_ascii->setChecked(settings && !file.isEmpty() && settings->readBool(QStringLiteral("ASCII_PRINT"), file, false));
}

// A document layout prints one document a page: from a list, the invoice the user stands on
// (or the ones selected) is what is meant, not all of them.
void TSabPrint::offerFocusedRecords()
{
    const QString file = reportFileName();
    if (file.isEmpty() || !GridTisku)
        return;
    QString error;
    // A layout that fails to load is silently ignored here; reportBuild reports the error when the
    // user prints.
    const std::optional<ReportLayout> layout = loadReportLayout(QDir(m_folder).filePath(file), &error);
    // A master band that starts a new page marks a document layout, with one document printed per
    // master row.
    const bool document = layout && std::any_of(layout->bands.cbegin(), layout->bands.cend(), [](const ReportBand& band) {
                              return band.kind == ReportBand::Kind::Master && band.newPage;
                          });
    if (!document)
        return;
    // More than one selected row switches to those rows in grid order. Otherwise a current row
    // switches to that row alone; for example, a single selected row at current row 4 prints only
    // row 4.
    if (GridTisku->selectedRows().size() > 1) {
        m_selected->setChecked(true);
        m_reversed->setChecked(false);
    } else if (GridTisku->currentRow() >= 0) {
        m_current->setChecked(true);
    }
}

void TSabPrint::rangeChanged()
{
    // Reverse order applies only to a selection. Clearing DataPripravena makes the next print run
    // the queries again.
    m_reversed->setEnabled(m_selected->isChecked());
    DataPripravena = false;
}

bool TSabPrint::reportChosen()
{
    if (m_reports->currentIndex() >= 0)
        return true;
    DialogService::instance().information(QStringLiteral("Není vybrán žádný tiskový formulář"));
    return false;
}

void TSabPrint::PridatPodminkuDoSql(const QString& condition)
{
    // The reverse flag is passed only when both the selection and the reverse box are checked.
    m_master->setSelectSql(
        addKeyCondition(m_master->selectSql(), PoleVyberu, m_selected->isChecked() && m_reversed->isChecked(), condition));
}

void TSabPrint::UpravitFormatPolozek()
{
    // The engine writes every field without a format of its own by its type's
    // default; a subclass names the exceptions in Formaty.
}

// Returns at once while the cached data still matches the range. It returns false, with nothing
// cached, when there is no grid, an empty selection, no current record, or a failing master query.
bool TSabPrint::PripravitData()
{
    if (DataPripravena)
        return true;
    DialogService& dialogs = DialogService::instance();
    TMyIBDataSet* grid = GridTisku ? GridTisku->dataSet() : nullptr;
    if (!grid) {
        dialogs.warning(QStringLiteral("Nebyl definován zdroj dat. Kontaktujte výrobce programu"));
        return false;
    }
    BusyCursor busy;
    try {
        // Closed before the select changes, so the new SQL is the one that opens.
        m_master->close();
        QString select = reportMasterSelect(SQLSestavy, grid->selectSql());
        // The key column is resolved against the report's select, with the grid's spelling of
        // PoleVyberu as the fallback.
        const QString key = reportKeyColumn(select, PoleVyberu, CorrectFieldName(*grid, PoleVyberu));
        if (m_selected->isChecked()) {
            const int field = grid->fieldIndex(PoleVyberu);
            QList<QVariant> keys;
            for (int row : GridTisku->selectedRows())
                keys << (field >= 0 ? grid->valueAt(row, field) : QVariant());
            if (keys.isEmpty()) {
                dialogs.information(QStringLiteral("Nemáte označeny žádné záznamy pro tisk"));
                return false;
            }
            // The reverse flag of recordRangeCondition decides how the selected keys are matched;
            // the condition is then added to the select.
            select = PridatPodminku_2(select, recordRangeCondition(RecordRange::Selected, m_reversed->isChecked(), key, keys, {}), true);
        } else if (m_current->isChecked()) {
            const int row = GridTisku->currentRow();
            if (grid->isEmpty() || row < 0) {
                dialogs.information(QStringLiteral("Nemáte vybrán žádný záznam pro tisk"));
                return false;
            }
            // Only the current record's key is passed; the reverse box has no effect in this mode.
            select = PridatPodminku_2(
                select, recordRangeCondition(RecordRange::Current, false, key, {}, grid->valueAt(row, grid->fieldIndex(PoleVyberu))), true);
        }
        QList<ReportSortColumn> order;
        // The grid's sort keys, with field names corrected against the dataset, so the printout
        // follows the order on screen.
        for (const DataGrid::SortKey& sort : GridTisku->sortKeys())
            order << ReportSortColumn{CorrectFieldName(*grid, sort.field), sort.descending};
        select = withReportOrder(select, order);

        QElapsedTimer timer;
        timer.start();
        m_master->setSelectSql(select);
        VlozitDoSQLFormu(QStringLiteral("Master print before prepare"), *m_master);
        // Only parameters the grid also has are copied; any others keep whatever value they held.
        for (const QString& name : m_master->paramNames()) {
            if (grid->hasParam(name))
                m_master->setParam(name, grid->param(name));
        }
        VlozitDoSQLFormu(QStringLiteral("Master print after prepare"), *m_master);
        // Fetches every row on open, so record counts and row access cover the whole result.
        m_master->setFetchMode(TMyIBDataSet::FetchMode::All);
        m_master->open();
        if (SqlMonitor::isActive())
            SqlMonitor::append(QStringLiteral("\r\nMaster print prepare time = %1 s\r\n").arg(timer.elapsed() / 1000.0));
        for (int n = 1; n <= 6; ++n) {
            TMyIBDataSet* d = detail(n);
            // A detail select from the source or subclass wins over the dataset's own. With
            // neither, the detail is skipped and stays unlinked.
            const QString detailSelect = SQLDetail[size_t(n - 1)].trimmed().isEmpty() ? d->selectSql().trimmed() : SQLDetail[size_t(n - 1)];
            // Reset on every preparation and set only once the detail has opened, so a detail that
            // failed here always prints empty.
            m_detailLinked[size_t(n - 1)] = false;
            if (detailSelect.isEmpty())
                continue;
            timer.restart();
            try {
                d->close();
                d->setSelectSql(detailSelect);
                VlozitDoSQLFormu(QStringLiteral("Print detail #%1").arg(n), *d);
                // Checked once here, so that a broken detail is reported before
                // printing.
                for (const QString& name : d->paramNames())
                    d->setParam(name, m_master->isEmpty() ? QVariant() : m_master->valueAt(0, m_master->fieldIndex(name)));
                d->open();
                m_detailLinked[size_t(n - 1)] = true;
                if (SqlMonitor::isActive())
                    SqlMonitor::append(QStringLiteral("\r\nDetail #%1 print prepare time = %2 s\r\n").arg(n).arg(timer.elapsed() / 1000.0));
            } catch (const std::exception& e) {
                // A broken detail is reported but does not fail the preparation; the report prints
                // without it.
                Chyba(QStringLiteral("Nelze otevřít detail #%1").arg(n), errorText(e) + QStringLiteral("\r\nSQL: ") + detailSelect);
            }
        }
        // Runs after all queries have opened, so a subclass can fill Formaty knowing the fields.
        UpravitFormatPolozek();
        DataPripravena = true;
        return true;
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Chyba při přípravě tisku."), errorText(e));
        return false;
    }
}

QList<ListColumn> TSabPrint::gridColumns() const
{
    QList<ListColumn> columns;
    if (!GridTisku)
        return columns;
    // Captions come from the grid's declared columns. The last declared column whose field matches
    // case-insensitively and has a non-empty caption wins, otherwise the field name is used.
    const QList<DataGrid::Column> declared = GridTisku->columns();
    TMyIBDataSet* grid = GridTisku->dataSet();
    for (const QString& field : GridTisku->visibleColumns()) {
        ListColumn column{field, field, GridTisku->columnWidth(field), false};
        for (const DataGrid::Column& c : declared) {
            if (c.field.compare(field, Qt::CaseInsensitive) == 0 && !c.caption.isEmpty())
                column.caption = c.caption;
        }
        const int index = grid ? grid->fieldIndex(field) : -1;
        // A column counts as numeric only when the dataset has that field and its type is numeric.
        // A missing dataset or field gives false.
        column.numeric = index >= 0 && grid->field(index).isNumeric();
        columns << column;
    }
    return columns;
}

std::unique_ptr<ReportBuild> TSabPrint::reportBuild()
{
    // Returns null after any failure here; each failure has already been shown to the user.
    if (!PripravitData())
        return nullptr;
    ReportLayout layout;
    const QString file = reportFileName();
    if (file.isEmpty()) {
        // The generic list gets an empty layout with only a title. ReportDocument prints a layout
        // without bands as a list of the fallback columns.
        layout.title = m_openerCaption.isEmpty() ? windowTitle() : m_openerCaption;
    } else {
        QString error;
        std::optional<ReportLayout> loaded = loadReportLayout(QDir(m_folder).filePath(file), &error);
        if (!loaded) {
            Chyba(error);
            return nullptr;
        }
        layout = *loaded;
    }
    BusyCursor busy;
    // Refused before a row is copied when the layout alone says it cannot fit.
    m_master->fetchAll();
    const QString refused = reportLimitError(layout, m_master->recordCount());
    if (!refused.isEmpty()) {
        Chyba(QStringLiteral("Sestavu nelze sestavit."), refused);
        return nullptr;
    }
    auto data = std::make_shared<ReportData>();
    data->master = ReportTable::fromDataSet(*m_master);
    addComputedColumns(data->master);
    data->parameters = Parametry;
    data->formats = Formaty;
    auto detailFailed = std::make_shared<bool>(false);
    // The callback is stored inside the object this points to, so the pointer stays valid for as
    // long as the callback can run.
    const ReportData* master = data.get(); // lives as long as the callback it holds
    // Reopens the detail's dataset for each master row, with parameters taken by name from that
    // copied row. The callback uses the form's datasets, so the build it goes into must not
    // outlive the form.
    data->detail = [this, master, detailFailed](int n, int row) {
        TMyIBDataSet* d = detail(n);
        // Once any detail has failed, every later call returns an empty table for every detail, so
        // the error dialog appears only once per build.
        if (!m_detailLinked[size_t(n - 1)] || *detailFailed)
            return ReportTable();
        try {
            d->close();
            for (const QString& name : d->paramNames())
                d->setParam(name, master->master.value(row, name));
            d->open();
            return ReportTable::fromDataSet(*d);
        } catch (const std::exception& e) {
            *detailFailed = true;
            Chyba(QStringLiteral("Nelze otevřít detail #%1").arg(n), errorText(e) + QStringLiteral("\r\nSQL: ") + d->selectSql());
            return ReportTable();
        }
    };
    // Returns a build with nothing laid out yet; the caller decides how far buildTo goes.
    return std::make_unique<ReportBuild>(layout, std::move(data), gridColumns());
}

std::optional<ReportDocument> TSabPrint::document()
{
    std::unique_ptr<ReportBuild> build = reportBuild();
    if (!build)
        return std::nullopt;
    BusyCursor busy;
    // Asking for the largest int lays out the whole report in one call.
    if (!build->buildTo(std::numeric_limits<int>::max())) {
        Chyba(QStringLiteral("Sestavu nelze sestavit."), build->error());
        return std::nullopt;
    }
    return build->takeDocument();
}

void TSabPrint::BtnTiskClick()
{
    if (!reportChosen())
        return;
    std::optional<ReportDocument> report = document();
    if (!report)
        return;
    QPrinter printer(QPrinter::HighResolution);
    if (m_printer->currentText() == kPdfPrinter) {
        const QString path = DialogService::instance().saveFileName(
            QStringLiteral("Tisk do souboru PDF"), report->title() + QStringLiteral(".pdf"), QStringLiteral("Soubory PDF (*.pdf)"));
        if (path.isEmpty())
            return;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
    } else {
        printer.setPrinterName(m_printer->currentText());
    }
    QString error;
    // The page range and copies come from the spin boxes; the ASCII box picks fixed-pitch plain
    // text over the laid-out pages.
    const bool printed = m_ascii->isChecked() ? report->printPlainText(printer, m_from->value(), m_to->value(), m_copies->value(), &error)
                                              : report->print(printer, m_from->value(), m_to->value(), m_copies->value(), &error);
    if (!printed) {
        Chyba(QStringLiteral("Tisk se nezdařil."), error);
        return;
    }
    // Runs only after a successful print, and the form closes right after it.
    afterPrinted();
    close();
}

void TSabPrint::BtnNahledClick()
{
    if (!reportChosen())
        return;
    const bool ascii = m_ascii->isChecked();
    // With a graphic report and no hook, the report is built page by page by the preview itself,
    // so the first page shows before the rest is laid out.
    if (!ascii && !previewHandler()) {
        // Page by page: the first page shows at once, "Storno" stops the rest.
        std::unique_ptr<ReportBuild> build = reportBuild();
        if (!build)
            return;
        ReportPreview preview(std::move(build), this);
        preview.exec();
        return;
    }
    std::optional<ReportDocument> report = document();
    if (!report)
        return;
    // A hook receives the whole document and the ASCII flag and replaces the built-in dialogs.
    if (previewHandler()) {
        previewHandler()(*report, ascii);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral("Náhled tisku – ") + report->title());
    // The slot captures report by reference, which holds because exec() is modal and returns
    // before report goes out of scope. The preview always paints a single copy.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter* target) {
        if (ascii)
            report->printPlainText(*target, m_from->value(), m_to->value(), 1);
        else
            report->print(*target, m_from->value(), m_to->value(), 1);
    });
    preview.exec();
}

void TSabPrint::BtnUpravitClick()
{
    // Preparing the data first gives the designer real rows to show.
    if (!reportChosen() || !PripravitData())
        return;
    QString file = reportFileName();
    ReportLayout layout;
    if (file.isEmpty()) {
        // The list of columns is the start of a new layout of the user's own.
        layout = genericListLayout(m_openerCaption.isEmpty() ? windowTitle() : m_openerCaption, gridColumns());
        // Editing the generic list saves the result as a new user file; the list entry itself
        // stays unchanged.
        file = nextUserReportFile(m_folder, m_mask);
    } else {
        QString error;
        std::optional<ReportLayout> loaded = loadReportLayout(QDir(m_folder).filePath(file), &error);
        if (!loaded) {
            Chyba(error);
            return;
        }
        layout = *loaded;
        if (layout.bands.isEmpty())
            layout = genericListLayout(layout.title, gridColumns());
    }
    ReportData data;
    data.master = ReportTable::fromDataSet(*m_master);
    addComputedColumns(data.master);
    data.parameters = Parametry;
    data.formats = Formaty;
    ReportDesigner designer(layout, data, QDir(m_folder).filePath(file), this);
    designer.exec();
    // Reselects the file the designer saved, or the previous choice when nothing was saved.
    reloadReports(QFileInfo(designer.savedPath()).fileName().isEmpty() ? m_reports->currentData().toString()
                                                                       : QFileInfo(designer.savedPath()).fileName());
    ComboBoxPredlohaChange();
}

void TSabPrint::BtnVlastnostiClick()
{
    // The PDF entry has no printer properties to show.
    if (m_printer->currentText() == kPdfPrinter)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(m_printer->currentText());
    QPageSetupDialog dialog(&printer, this);
    dialog.exec();
}

void TSabPrint::BtnNovaClick()
{
    DialogService& dialogs = DialogService::instance();
    // A missing folder would leave the new file nowhere to go, so this is checked before asking
    // for a title.
    if (!QFileInfo(m_folder).isDir()) {
        dialogs.warning(m_folder + QStringLiteral("\r")
                        + QStringLiteral("Adresář tiskových sestav neexistuje. Nelze "
                                         "založit novou sestavu."));
        return;
    }
    QString title;
    // A cancelled dialog or a title that is only blanks creates nothing.
    if (!dialogs.inputText(QStringLiteral("Nová tisková sestava"), QStringLiteral("Zadejte název tiskové sestavy"), title)
        || title.trimmed().isEmpty())
        return;
    const QString file = nextUserReportFile(m_folder, m_mask);
    QSaveFile out(QDir(m_folder).filePath(file));
    // The new file holds only a title line ended by CRLF. QSaveFile writes it in full or not at
    // all. An empty file name from nextUserReportFile is reported together with the mask.
    if (file.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write((reportTitleLine(title) + QStringLiteral("\r\n")).toUtf8()) < 0
        || !out.commit()) {
        Chyba(QStringLiteral("Chyba při zakládání tiskové sestavy."), file.isEmpty() ? m_mask : out.errorString());
        return;
    }
    reloadReports(file);
    ComboBoxPredlohaChange();
}

void TSabPrint::BtnKopieClick()
{
    DialogService& dialogs = DialogService::instance();
    // Reads the item data directly instead of reportFileName, so the generic list can be copied
    // too.
    const QString file = m_reports->currentIndex() >= 0 ? m_reports->currentData().toString() : QString();
    if (file.isEmpty()) {
        dialogs.information(QStringLiteral("Není vybraná žádná tisková sestava"));
        return;
    }
    QString title = m_reports->currentText();
    // The current title is offered for editing. Only cancelling stops the copy; an unchanged or
    // empty title is accepted.
    if (!dialogs.inputText(QStringLiteral("Kopie tiskové sestavy"), QStringLiteral("Zadejte název tiskové sestavy"), title))
        return;
    QString text;
    if (file == kListReport) {
        // Copying the generic list writes a layout built from the visible grid columns under the
        // new title.
        text = writeReportLayout(genericListLayout(title, gridColumns()));
    } else {
        QFile in(QDir(m_folder).filePath(file));
        if (!in.open(QIODevice::ReadOnly)) {
            Chyba(QStringLiteral("Chyba při vytváření kopie tiskové sesavy."), in.errorString());
            return;
        }
        // The copy keeps the original layout and only its title line is replaced.
        text = replaceReportTitle(decodeLayoutFile(in.readAll()), title);
    }
    const QString copy = nextUserReportFile(m_folder, m_mask);
    QSaveFile out(QDir(m_folder).filePath(copy));
    if (copy.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0 || !out.commit()) {
        Chyba(QStringLiteral("Chyba při vytváření kopie tiskové sesavy."), copy.isEmpty() ? m_mask : out.errorString());
        return;
    }
    reloadReports(copy);
    ComboBoxPredlohaChange();
    dialogs.information(QStringLiteral("Kopie tiskové sestavy byla vytvořena"));
}

void TSabPrint::BtnSmazatClick()
{
    DialogService& dialogs = DialogService::instance();
    const QString file = reportFileName();
    // Both the generic list and an empty picker give an empty name, so neither can be deleted.
    if (file.isEmpty()) {
        dialogs.information(QStringLiteral("Není vybraná žádná tisková sestava"));
        return;
    }
    const QString path = QDir(m_folder).filePath(file);
    const QString question = QStringLiteral("Opravdu si přejete odstranit tiskovou sestavu \"") + m_reports->currentText()
                             + QStringLiteral("\"\r\n") + QStringLiteral("umístěnou v \"") + QDir::toNativeSeparators(path)
                             + QStringLiteral("\" ?");
    if (dialogs.question(question) != BtnYes)
        return;
    QFile victim(path);
    if (!victim.remove()) {
        Chyba(QStringLiteral("Chyba při odstraňování tiskové sestavy."), victim.errorString());
        return;
    }
    // Reloads with no selection, so the first remaining entry becomes current.
    reloadReports();
    ComboBoxPredlohaChange();
}

void TSabPrint::BtnMailClick()
{
    if (!reportChosen())
        return;
    std::optional<ReportDocument> report = document();
    if (!report)
        return;
    const QString path = programFolderOf(ini()) + QStringLiteral("/temp.html");
    QSaveFile out(path);
    // Only the first page is mailed. It is written without a declared charset, converted by
    // WinToIso, and saved to temp.html in the program folder, which each mail overwrites.
    if (!out.open(QIODevice::WriteOnly) || out.write(WinToIso(report->htmlPage(0, QString()))) < 0 || !out.commit()) {
        DialogService::instance().warning(QStringLiteral("Nepodařilo se uložit předlohu e-mailu"));
        return;
    }
    MailMessage mail;
    mail.htmlPath = path;
    // Recipients come from the MAIL and DOPRAVCE_MAIL columns of the first master row. A missing
    // column, an empty master or a blank address adds nothing; for example, one filled column
    // gives one recipient.
    for (const char* column : {"MAIL", "DOPRAVCE_MAIL"}) {
        const QString address = m_master->hasField(QString::fromLatin1(column)) && !m_master->isEmpty()
                                    ? m_master->valueAt(0, m_master->fieldIndex(QString::fromLatin1(column))).toString().trimmed()
                                    : QString();
        if (!address.isEmpty())
            mail.recipients << address;
    }
    // The subject is the first master row's CISLO_PREPRAVY when that column exists, otherwise the
    // report title.
    mail.subject = m_master->hasField(QStringLiteral("CISLO_PREPRAVY")) && !m_master->isEmpty()
                       ? m_master->valueAt(0, m_master->fieldIndex(QStringLiteral("CISLO_PREPRAVY"))).toString()
                       : report->title();
    mail.bodyText = report->title();
    // The hook wins over the desktop client. A false result from either shows the same warning.
    const bool sent = mailSender() ? mailSender()(mail) : sendThroughDesktop(mail);
    if (!sent)
        DialogService::instance().warning(QStringLiteral("Poštovního klienta nelze spustit."));
}

} // namespace kvoro
