/*
 * Imports the yearly exchange-rate file into the rate lists, from a local file or from a web
 * address per year. The form has an import tab and a settings tab, and a status line under them.
 * Settings are read from the global ini file when the form is built and written back on close.
 * Importovat disables its button, checks the dates, and then either imports the chosen file or
 * starts an asynchronous download into a program-folder path. The download's finished signal leads
 * to downloaded and then importFile. Every exit path calls finishRun to enable the button again. A
 * successful import broadcasts ALL_KURZOVNI_LISTKY_CHANGE and closes the form.
 */
#include "masterdata/TaKurzListkyImportForm.h"

#include "framework/core/DialogService.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/db/FbError.h"
#include "framework/forms/FormHost.h"
#include "framework/settings/IniFile.h"
#include "masterdata/RateFileDownload.h"
#include "masterdata/RateFileImport.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvoro {

namespace {

// The ini section that holds every setting of this form.
const QString kSection = QStringLiteral("aKurzListkyImport");
// The default for the "Import z adresy" setting. RateFileDownload::addressForYear turns it into
// the URL of one year.
const QString kDefaultAddress = QStringLiteral("http://kurzy.kvoro.cz/kurzy/kurzy_####.txt");

// Tries the formats in order and returns the first valid date. With "yy", Qt gives a 19xx year, so
// "5.3.07" reads as 1907 and the <1950 step moves it to 2007. The step applies to any format that
// yields a year before 1950. Text matching no format gives a null QDate, which Importovat rejects.
QDate parseDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    for (const char* format : {"d.M.yyyy", "d. M. yyyy", "d.M.yy"}) {
        QDate date = QDate::fromString(trimmed, QString::fromLatin1(format));
        if (date.isValid()) {
            if (date.year() < 1950)
                date = date.addYears(100);
            return date;
        }
    }
    return {};
}

// Uses the same pattern as the first format parseDate tries, so text written here reads back
// unchanged.
QString dateText(const QDate& date)
{
    return date.toString(QStringLiteral("d.M.yyyy"));
}

} // namespace

// The downloader is a child of the form, so it is destroyed along with the form.
TaKurzListkyImportForm::TaKurzListkyImportForm(QWidget* parent) : TSabForm(parent), m_download(new RateFileDownload(this))
{
    setObjectName(QStringLiteral("TaKurzListkyImportForm"));
    setWindowTitle(QStringLiteral("Import kurzovních lístků"));
    setAccessibleName(windowTitle());
    auto* layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl"));
    layout->addWidget(m_pages, 1);

    // Gives each field a caption label that is its buddy, and uses the same text as the field's
    // accessible name.
    auto labelled = [](QFormLayout* form, const QString& label, QWidget* control) {
        auto* caption = new QLabel(label, control->parentWidget());
        caption->setBuddy(control);
        control->setAccessibleName(label);
        form->addRow(caption, control);
    };

    // --- Import --------------------------------------------------------------------------------
    auto* importPage = new QWidget(m_pages);
    importPage->setObjectName(QStringLiteral("TabImport"));
    auto* importForm = new QFormLayout(importPage);
    m_from = new QLineEdit(importPage);
    m_from->setObjectName(QStringLiteral("edOd"));
    m_to = new QLineEdit(importPage);
    m_to->setObjectName(QStringLiteral("edDo"));
    labelled(importForm, QStringLiteral("Vložit lístky platné od:"), m_from);
    labelled(importForm, QStringLiteral("do:"), m_to);
    // Both radio buttons share importPage as parent, so Qt keeps exactly one of them checked.
    m_internet = new QRadioButton(QStringLiteral("Import z internetu"), importPage);
    m_internet->setObjectName(QStringLiteral("rbInternet"));
    m_internet->setAccessibleName(m_internet->text());
    m_file = new QRadioButton(QStringLiteral("Import ze souboru"), importPage);
    m_file->setObjectName(QStringLiteral("rbSoubor"));
    m_file->setAccessibleName(m_file->text());
    importForm->addRow(m_internet);
    importForm->addRow(m_file);
    auto* fileRow = new QWidget(importPage);
    auto* fileLayout = new QHBoxLayout(fileRow);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    m_fileName = new QLineEdit(fileRow);
    m_fileName->setObjectName(QStringLiteral("edSoubor"));
    m_browse = new QToolButton(fileRow);
    m_browse->setObjectName(QStringLiteral("BtnProchazet"));
    m_browse->setText(QStringLiteral("..."));
    m_browse->setToolTip(QStringLiteral("Vybrat soubor"));
    m_browse->setAccessibleName(m_browse->toolTip());
    fileLayout->addWidget(m_fileName, 1);
    fileLayout->addWidget(m_browse);
    auto* fileCaption = new QLabel(QStringLiteral("Soubor:"), importPage);
    fileCaption->setBuddy(m_fileName);
    m_fileName->setAccessibleName(fileCaption->text());
    importForm->addRow(fileCaption, fileRow);
    m_overwrite = new QCheckBox(QStringLiteral("Existující lístky přepsat"), importPage);
    m_overwrite->setObjectName(QStringLiteral("cbPrepsat"));
    m_overwrite->setAccessibleName(m_overwrite->text());
    importForm->addRow(m_overwrite);
    m_address = new QLabel(importPage);
    m_address->setObjectName(QStringLiteral("lbAdresa"));
    m_address->setAccessibleName(QStringLiteral("Stahovaná adresa"));
    m_address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    importForm->addRow(m_address);
    m_pages->addTab(importPage, QStringLiteral("Import"));

    // --- Nastavení -----------------------------------------------------------------------------
    auto* settingsPage = new QWidget(m_pages);
    settingsPage->setObjectName(QStringLiteral("TabNastaveni"));
    auto* settingsForm = new QFormLayout(settingsPage);
    m_http = new QLineEdit(settingsPage);
    m_http->setObjectName(QStringLiteral("edHTTP"));
    m_http->setToolTip(QStringLiteral("Znaky #### se nahradí rokem"));
    labelled(settingsForm, QStringLiteral("Import z adresy:"), m_http);
    m_useProxy = new QCheckBox(QStringLiteral("Použít proxy server"), settingsPage);
    m_useProxy->setObjectName(QStringLiteral("cbProxy"));
    m_useProxy->setAccessibleName(m_useProxy->text());
    settingsForm->addRow(m_useProxy);
    m_proxyHost = new QLineEdit(settingsPage);
    m_proxyHost->setObjectName(QStringLiteral("edProxyIP"));
    labelled(settingsForm, QStringLiteral("Proxy Server:"), m_proxyHost);
    m_proxyPort = new QLineEdit(settingsPage);
    m_proxyPort->setObjectName(QStringLiteral("edProxyPort"));
    labelled(settingsForm, QStringLiteral("Proxy Port:"), m_proxyPort);
    m_proxyUser = new QLineEdit(settingsPage);
    m_proxyUser->setObjectName(QStringLiteral("edProxyJmeno"));
    labelled(settingsForm, QStringLiteral("Jméno:"), m_proxyUser);
    m_proxyPassword = new QLineEdit(settingsPage);
    m_proxyPassword->setObjectName(QStringLiteral("edProxyHeslo"));
    m_proxyPassword->setEchoMode(QLineEdit::Password);
    labelled(settingsForm, QStringLiteral("Heslo:"), m_proxyPassword);
    m_pages->addTab(settingsPage, QStringLiteral("Nastavení"));

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lbStav"));
    m_status->setAccessibleName(QStringLiteral("Stav importu"));
    layout->addWidget(m_status);

    auto* buttons = new QHBoxLayout;
    m_btnImportovat = new QPushButton(QStringLiteral("Importovat"), this);
    m_btnImportovat->setObjectName(QStringLiteral("BtnImportovat"));
    m_btnImportovat->setAccessibleName(m_btnImportovat->text());
    m_btnStorno = new QPushButton(QStringLiteral("Storno"), this);
    m_btnStorno->setObjectName(QStringLiteral("BtnStorno"));
    m_btnStorno->setAccessibleName(m_btnStorno->text());
    m_btnStorno->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(m_btnImportovat);
    buttons->addWidget(m_btnStorno);
    layout->addLayout(buttons);

    connect(m_btnImportovat, &QPushButton::clicked, this, &TaKurzListkyImportForm::Importovat);
    connect(m_btnStorno, &QPushButton::clicked, this, &TaKurzListkyImportForm::Storno);
    // toggled fires on both checking and unchecking rbInternet, so this one connection covers a
    // switch in either direction.
    connect(m_internet, &QRadioButton::toggled, this, &TaKurzListkyImportForm::sourceChosen);
    connect(m_browse, &QToolButton::clicked, this, &TaKurzListkyImportForm::browse);
    connect(m_download, &RateFileDownload::status, this, &TaKurzListkyImportForm::showStatus);
    connect(m_download, &RateFileDownload::finished, this, &TaKurzListkyImportForm::downloaded);
    // Called only after every widget exists, because it fills all of them.
    readSettings();
    resize(460, 300);
}

TaKurzListkyImportForm::~TaKurzListkyImportForm() = default;

FbDatabase* TaKurzListkyImportForm::database() const
{
    // Returns null when no FormHost exists. Callers check for that before using the database.
    return FormHost::instance() ? FormHost::instance()->database() : nullptr;
}

IniFile* TaKurzListkyImportForm::ini() const
{
    return FormHost::instance() ? FormHost::instance()->globalIni() : nullptr;
}

// Tries the folder of the global ini file first, then the KVORO_HOME environment variable if it is
// set and not empty, then the executable's folder.
QString TaKurzListkyImportForm::programFolder() const
{
    // The local settings file lies in the program folder.
    if (IniFile* file = ini())
        return QFileInfo(file->path()).absolutePath();
    const QString home = qEnvironmentVariable("KVORO_HOME");
    return home.isEmpty() ? QCoreApplication::applicationDirPath() : home;
}

bool TaKurzListkyImportForm::isDownloading() const
{
    return m_download->isRunning();
}

void TaKurzListkyImportForm::readSettings()
{
    IniFile* file = ini();
    auto text = [file](const QString& key, const QString& fallback = {}) {
        return file ? file->readString(kSection, key, fallback) : fallback;
    };
    auto flag = [file](const QString& key, bool fallback) { return file ? file->readBool(kSection, key, fallback) : fallback; };
    m_fileName->setText(text(QStringLiteral("SouborImportu")));
    // The file source is chosen only when ImportSoubor is true and ImportInternet is false. Any
    // other combination, including both true, selects the internet.
    const bool internet = flag(QStringLiteral("ImportInternet"), true);
    const bool fromFile = flag(QStringLiteral("ImportSoubor"), false);
    (fromFile && !internet ? m_file : m_internet)->setChecked(true);
    m_overwrite->setChecked(flag(QStringLiteral("PrepsatExistujici"), false));
    m_http->setText(text(QStringLiteral("HTTP"), kDefaultAddress));
    m_useProxy->setChecked(flag(QStringLiteral("CheckProxy"), false));
    m_proxyHost->setText(text(QStringLiteral("ProxyIP")));
    m_proxyPort->setText(text(QStringLiteral("ProxyPort")));
    // Called directly because checking rbSoubor leaves rbInternet unchecked, as it was, so toggled
    // never fires. Without this call the file controls would keep their initial enabled state.
    sourceChosen();
    // writeSettings checks this flag so that widgets that were never loaded cannot overwrite the
    // stored values.
    m_settingsRead = true;
}

void TaKurzListkyImportForm::writeSettings()
{
    IniFile* file = ini();
    if (!file || !m_settingsRead)
        return;
    // The proxy name and password are not kept.
    file->writeString(kSection, QStringLiteral("SouborImportu"), m_fileName->text());
    file->writeBool(kSection, QStringLiteral("ImportInternet"), m_internet->isChecked());
    file->writeBool(kSection, QStringLiteral("ImportSoubor"), m_file->isChecked());
    file->writeBool(kSection, QStringLiteral("PrepsatExistujici"), m_overwrite->isChecked());
    file->writeString(kSection, QStringLiteral("HTTP"), m_http->text());
    file->writeBool(kSection, QStringLiteral("CheckProxy"), m_useProxy->isChecked());
    file->writeString(kSection, QStringLiteral("ProxyIP"), m_proxyHost->text());
    file->writeString(kSection, QStringLiteral("ProxyPort"), m_proxyPort->text());
}

bool TaKurzListkyImportForm::FirstShow()
{
    // The "to" date starts at today. The "from" date starts at the latest PLATNOST_OD, or at the
    // fixed date in the code when there are no lists or they cannot be read.
    m_to->setText(dateText(QDate::currentDate()));
    QDate last(2003, 1, 1);
    FbDatabase* db = database();
    if (db && db->isConnected()) {
        try {
            // MAX over an empty table returns NULL, so the fixed date is kept.
            const QVariant latest = db->selectValue(QStringLiteral("Select MAX(PLATNOST_OD) from ALL_KURZOVNI_LISTKY"));
            if (!latest.isNull())
                last = latest.toDate();
        } catch (const std::exception& e) {
            Chyba(QStringLiteral("Nelze zjistit datum platnosti posledního lístku."), e);
        }
    }
    m_from->setText(dateText(last));
    // Always returns true, so a failed read does not stop the form from showing.
    return true;
}

void TaKurzListkyImportForm::sourceChosen()
{
    const bool fromFile = m_file->isChecked();
    m_fileName->setEnabled(fromFile);
    m_browse->setEnabled(fromFile);
}

void TaKurzListkyImportForm::browse()
{
    const QString current = m_fileName->text().trimmed();
    // With no file chosen, browsing starts in the "Kurzy" folder under the program folder.
    // Otherwise it starts in the folder of the current file.
    const QString start = current.isEmpty() ? QDir(programFolder()).filePath(QStringLiteral("Kurzy")) : QFileInfo(current).absolutePath();
    const QString chosen = DialogService::instance().openFileName(QStringLiteral("Import kurzovních lístků"), start,
                                                                  QStringLiteral("Kurzovní lístky ČNB (*.txt)"));
    if (!chosen.isEmpty())
        m_fileName->setText(QDir::toNativeSeparators(chosen));
}

void TaKurzListkyImportForm::showStatus(const QString& text)
{
    m_status->setText(text);
}

void TaKurzListkyImportForm::Importovat()
{
    // The button stays disabled while a run, including a download, is in progress. This check
    // stops a second run if the slot is called directly.
    if (!m_btnImportovat->isEnabled())
        return;
    m_btnImportovat->setEnabled(false);
    DialogService& dialogs = DialogService::instance();
    m_runFrom = parseDate(m_from->text());
    m_runTo = parseDate(m_to->text());
    if (!m_runFrom.isValid() || !m_runTo.isValid()) {
        dialogs.warning(QStringLiteral("Není zadán datum platnosti."));
        finishRun();
        return;
    }
    // Only the year of the "from" date is used for the address, the download path and the import
    // file.
    const int year = m_runFrom.year();
    if (m_runTo.year() != year)
        dialogs.information(
            QStringLiteral("Kurzovní lístky se aktualizují pouze v rámci jednoho roku.\rBude aktualizován pouze rok %1").arg(year));
    if (!m_internet->isChecked()) {
        // The typed path is passed as it stands; importFile checks that it exists.
        importFile(m_fileName->text().trimmed());
        return;
    }

    const QUrl url = RateFileDownload::addressForYear(m_http->text(), year);
    m_address->setText(url.toString());
    // Only a web address: the setting must not make the import read a local file or another scheme.
    const QString scheme = url.scheme().toLower();
    // The URL must be valid, have a host, and use http or https; otherwise the run stops before
    // any download.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        dialogs.warning(QStringLiteral("Adresa pro import \"%1\" není platná adresa http.").arg(m_http->text().trimmed()));
        finishRun();
        return;
    }
    RateFileDownload::Proxy proxy;
    proxy.use = m_useProxy->isChecked();
    if (proxy.use) {
        bool ok = false;
        const int port = m_proxyPort->text().trimmed().toInt(&ok);
        // A proxy needs a host and a whole-number port from 1 to 65535. On failure the settings
        // tab (index 1) is shown.
        if (m_proxyHost->text().trimmed().isEmpty() || !ok || port < 1 || port > 65535) {
            dialogs.warning(QStringLiteral("Pro proxy server musí být zadána adresa a port (1 až 65535)."));
            m_pages->setCurrentIndex(1);
            finishRun();
            return;
        }
        proxy.host = m_proxyHost->text().trimmed();
        proxy.port = quint16(port);
        // The proxy name and password are read from the fields for this run only.
        proxy.user = m_proxyUser->text();
        proxy.password = m_proxyPassword->text();
    }
    // The file name is the program's own: nothing of the address decides where it is written.
    m_download->start(url, proxy, RateFileDownload::targetPath(programFolder(), year));
}

void TaKurzListkyImportForm::downloaded(bool ok, const QString& error)
{
    if (!ok) {
        // A failure with empty error text shows no message but still ends the run.
        if (!error.isEmpty())
            DialogService::instance().warning(QStringLiteral("Chyba při stahování souboru\r") + error);
        finishRun();
        return;
    }
    // Rebuilds the same target path as start, from the year of m_runFrom saved for this run.
    importFile(RateFileDownload::targetPath(programFolder(), m_runFrom.year()));
}

bool TaKurzListkyImportForm::importFile(const QString& path)
{
    // An empty path or a path that is not a regular file stops the run with a warning naming the
    // path.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        DialogService::instance().warning(path + QStringLiteral("\rSoubor neexistuje!"));
        finishRun();
        return false;
    }
    FbDatabase* db = database();
    if (!requireConnectedDatabase(db)) {
        finishRun();
        return false;
    }
    try {
        // The busy cursor lasts only for this block, ending after the import or when an error is
        // thrown.
        BusyCursor busy;
        showStatus(QStringLiteral("Import kurzovních lístků..."));
        // Imports the file's lists that fall between the run's two dates. The overwrite checkbox
        // decides whether existing lists are replaced.
        RateFileImport::import(*db, path, m_runFrom, m_runTo, m_overwrite->isChecked());
    } catch (const std::exception& e) {
        showStatus(QString());
        Chyba(QStringLiteral("Chyba při importu kurzovních lístků."), e);
        finishRun();
        return false;
    }
    showStatus(QString());
    // Broadcasting the change lets open rate-list views reload.
    RozeslatZpravu(ALL_KURZOVNI_LISTKY_CHANGE, 0, handle());
    DialogService::instance().information(QStringLiteral("Import kurzovních lístků byl dokončen"));
    finishRun();
    // Closing runs closeEvent, which also saves the settings.
    close();
    return true;
}

// Enables the import button again. Every path that ends a run calls this.
void TaKurzListkyImportForm::finishRun()
{
    m_btnImportovat->setEnabled(true);
}

void TaKurzListkyImportForm::Storno()
{
    // A download still running is cancelled before the form closes.
    m_download->cancel();
    close();
}

void TaKurzListkyImportForm::closeEvent(QCloseEvent* event)
{
    // Cancels the download first, so no finished signal reaches downloaded while the form closes,
    // then saves the settings.
    m_download->cancel();
    writeSettings();
    TSabForm::closeEvent(event);
}

} // namespace kvoro
