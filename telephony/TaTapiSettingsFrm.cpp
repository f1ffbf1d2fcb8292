/*
 * Builds the telephone settings window: boxes filled from the TAPI settings of the global ini, a
 * list of the exchange's lines, and OK/Storno. "Načíst linky" starts a temporary ExchangeTelephony
 * probe from the typed values. The probe fills the list through showLines() when it emits
 * linesChanged, or shows its last error after five seconds. accept() combines the typed values
 * with the chosen line, writes them, drops the probe and calls TelephonyService::reconfigure().
 * The window closes only when accept() returns true.
 */
#include "telephony/TaTapiSettingsFrm.h"

#include "framework/core/DialogService.h"
#include "framework/forms/FormHost.h"
#include "framework/settings/IniFile.h"
#include "telephony/ExchangeTelephony.h"
#include "telephony/LabelledRow.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace kvoro {

namespace {
// Always row 0 of the list; choosing it and pressing OK clears the stored line.
const QString kNoLine = QStringLiteral("(bez telefonu)");
} // namespace

TaTapiSettingsFrm::TaTapiSettingsFrm(QWidget* parent) : TSabForm(parent)
{
    setObjectName(QStringLiteral("TaTapiSettingsFrm"));
    setWindowTitle(QStringLiteral("Nastavení telefonu"));
    setAccessibleName(windowTitle());
    // Without a host or global ini, the TelephonySettings defaults fill the boxes, and accept()
    // later stores nothing.
    if (FormHost* host = FormHost::instance(); host && host->globalIni())
        m_settings = TelephonySettings::read(*host->globalIni());

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    const auto field = [form](QWidget* box, const char* name, const QString& label) { addLabelledRow(form, box, name, label); };
    m_server = new QLineEdit(m_settings.server, this);
    field(m_server, "EditServer", QStringLiteral("Telefonní ústředna:"));
    m_port = new QSpinBox(this);
    // The same bounds that read() enforces, so a stored port always fits the box.
    m_port->setRange(1, 65535);
    m_port->setValue(m_settings.port);
    field(m_port, "EditPort", QStringLiteral("Port:"));
    m_user = new QLineEdit(m_settings.user, this);
    field(m_user, "EditUser", QStringLiteral("Uživatel:"));
    m_secret = new QLineEdit(m_settings.secret, this);
    m_secret->setEchoMode(QLineEdit::Password);
    field(m_secret, "EditSecret", QStringLiteral("Heslo:"));
    m_context = new QLineEdit(m_settings.context, this);
    field(m_context, "EditContext", QStringLiteral("Kontext:"));
    m_prefix = new QLineEdit(m_settings.prefix, this);
    m_prefix->setMaxLength(10);
    field(m_prefix, "EditPrefix", QStringLiteral("Předvolba:"));

    m_lines = new QListWidget(this);
    m_lines->setSelectionMode(QAbstractItemView::SingleSelection);
    field(m_lines, "ListLinky", QStringLiteral("Ovladač telefonu:"));
    auto* load = new QPushButton(QStringLiteral("Načíst linky"), this);
    load->setObjectName(QStringLiteral("BtnNacistLinky"));
    load->setAccessibleName(load->text());
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStav"));
    m_status->setAccessibleName(QStringLiteral("Stav ústředny"));
    m_status->setWordWrap(true);
    form->addRow(load, m_status);
    connect(load, &QPushButton::clicked, this, &TaTapiSettingsFrm::loadLines);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("BtnOK"));
    ok->setAccessibleName(ok->text());
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Storno"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("BtnStorno"));
    cancel->setAccessibleName(cancel->text());
    layout->addWidget(buttons);
    connect(ok, &QPushButton::clicked, this, [this] {
        // A failed write returns false, so the window stays open with the typed values intact.
        if (accept())
            close();
    });
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    const TelephonyService* service = TelephonyService::current();
    showLines(service ? service->lineNames() : QStringList());
    // Deferred with singleShot(0), so the probe starts from the event loop after construction has
    // finished. It is skipped without a stored server, because loadLines() would only ask for one.
    if ((!service || service->lineNames().isEmpty()) && !m_settings.server.isEmpty())
        QTimer::singleShot(0, this, &TaTapiSettingsFrm::loadLines);
}

TaTapiSettingsFrm::~TaTapiSettingsFrm() = default;

void TaTapiSettingsFrm::showLines(const QStringList& lines)
{
    // The line stored stays on offer when the exchange does not list it (yet).
    const QListWidgetItem* selected = m_lines->currentItem();
    // A choice already made in the list survives a refresh; the stored name applies only when
    // nothing is selected yet.
    QString wanted = selected ? selected->text() : m_settings.deviceName;
    // Falls back to the stored index: deviceId 2 with lines [a, b, c] preselects "c". An index
    // outside the list leaves wanted empty, so "(bez telefonu)" is selected.
    if (!selected && wanted.isEmpty() && m_settings.deviceId >= 0 && m_settings.deviceId < lines.size())
        wanted = lines.at(m_settings.deviceId);
    QStringList shown = lines;
    // A stored line the exchange does not list is appended, so OK does not silently replace it
    // with another line.
    if (!wanted.isEmpty() && wanted != kNoLine && !shown.contains(wanted))
        shown.append(wanted);
    m_lines->clear();
    m_lines->addItem(kNoLine);
    m_lines->addItems(shown);
    const QList<QListWidgetItem*> found = m_lines->findItems(wanted.isEmpty() ? kNoLine : wanted, Qt::MatchExactly);
    // When nothing matches, the first row, "(bez telefonu)", is selected.
    m_lines->setCurrentItem(found.isEmpty() ? m_lines->item(0) : found.first());
}

TelephonySettings TaTapiSettingsFrm::typedSettings() const
{
    // Starting from m_settings carries deviceId and deviceName over unchanged; accept() then
    // overwrites them from the list.
    TelephonySettings s = m_settings;
    s.server = m_server->text().trimmed();
    s.port = m_port->value();
    s.user = m_user->text().trimmed();
    // The secret alone is not trimmed, so blanks at its ends are kept.
    s.secret = m_secret->text();
    s.context = m_context->text().trimmed();
    s.prefix = m_prefix->text().trimmed();
    return s;
}

void TaTapiSettingsFrm::loadLines()
{
    TelephonySettings s = typedSettings();
    if (s.server.isEmpty()) {
        m_status->setText(QStringLiteral("Zadejte telefonní ústřednu."));
        return;
    }
    // Replacing m_probe destroys any earlier probe. Its signal connection and timer go with it,
    // since the probe is their sender and context.
    m_probe = std::make_unique<ExchangeTelephony>(s);
    m_status->setText(QStringLiteral("Načítám linky…"));
    ExchangeTelephony* probe = m_probe.get();
    connect(probe, &TelephonyService::linesChanged, this, [this, probe] {
        showLines(probe->lineNames());
        m_status->setText(QStringLiteral("Ústředna nabízí linek: %1").arg(probe->lineNames().size()));
        probe->stop();
    });
    // An exchange that does not answer within a few seconds is reported, not waited for.
    QTimer::singleShot(5000, probe, [this, probe] {
        if (probe->lineNames().isEmpty()) {
            m_status->setText(probe->lastError());
            probe->stop();
        }
    });
    probe->start();
}

bool TaTapiSettingsFrm::accept()
{
    FormHost* host = FormHost::instance();
    IniFile* ini = host ? host->globalIni() : nullptr;
    // Without a global ini nothing is saved, and true still lets the window close.
    if (!ini)
        return true;
    TelephonySettings s = typedSettings();
    const int row = m_lines->currentRow();
    // Row -1 (no selection) leaves the device fields as they were read.
    if (row > 0) {
        s.deviceName = m_lines->item(row)->text();
        const QStringList listed = m_probe && !m_probe->lineNames().isEmpty()
                                       ? m_probe->lineNames()
                                       : (TelephonyService::current() ? TelephonyService::current()->lineNames() : QStringList());
        // The index comes from the probe's list when it has one, otherwise from the installed
        // service. A name missing from that list gets its row minus the "(bez telefonu)" row: row
        // 2 of ["(bez telefonu)", "a", "b"] gives deviceId 1.
        s.deviceId = listed.contains(s.deviceName) ? int(listed.indexOf(s.deviceName)) : row - 1;
    } else if (row == 0) {
        s.deviceId = -1;
        s.deviceName.clear();
    }
    // On failure the ini's error is shown, and the probe and window are both kept.
    if (!s.write(*ini)) {
        Chyba(QStringLiteral("Nastavení telefonu nelze uložit."), ini->errorString());
        return false;
    }
    // Dropping the probe ends its connection and timer. reconfigure() then lets the service's
    // owner reread what was just written.
    m_probe.reset();
    TelephonyService::reconfigure();
    return true;
}

} // namespace kvoro
