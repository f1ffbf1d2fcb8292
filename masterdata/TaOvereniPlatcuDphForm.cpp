/*
 * Checks the DIČ numbers of the address book through VatPayerCheck. A progress callback updates
 * the bar and the label and pumps events, so that Storno and a close request can run; it returns
 * false to stop once m_cancel is set. m_running guards against a second start and makes Storno and
 * closing cancel instead of close. When the run ends, the label shows the counts, and
 * ALL_FIRMY_CHANGE is broadcast if any number was checked in this run.
 */
#include "masterdata/TaOvereniPlatcuDphForm.h"

#include "framework/core/DialogService.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/forms/FormHost.h"
#include "framework/settings/IniFile.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvoro {

TaOvereniPlatcuDphForm::TaOvereniPlatcuDphForm(QWidget* parent) : TSabForm(parent)
{
    setObjectName(QStringLiteral("TaOvereniPlatcuDphForm"));
    setWindowTitle(QStringLiteral("Ověřit plátce DPH"));
    setAccessibleName(windowTitle());
    auto* layout = new QVBoxLayout(this);
    m_text = new QLabel(QStringLiteral("Ověří u správce daně spolehlivost plátců DPH všech aktivních firem adresáře. Firmy ověřené dnes "
                                       "se znovu neověřují."),
                        this);
    m_text->setObjectName(QStringLiteral("lbStav"));
    m_text->setWordWrap(true);
    layout->addWidget(m_text);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pbPrubeh"));
    m_progress->setAccessibleName(QStringLiteral("Průběh ověření"));
    // A range of 0..1 at 0 shows an empty bar until the first callback sets the real total.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    layout->addWidget(m_progress);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_start = new QPushButton(QStringLiteral("Ověřit"), this);
    m_start->setObjectName(QStringLiteral("BtnOverit"));
    m_start->setDefault(true);
    m_stop = new QPushButton(QStringLiteral("Storno"), this);
    m_stop->setObjectName(QStringLiteral("BtnStorno"));
    buttons->addWidget(m_start);
    buttons->addWidget(m_stop);
    layout->addLayout(buttons);
    connect(m_start, &QPushButton::clicked, this, [this] { overit(); });
    // While a check runs, Storno only requests cancellation; otherwise it closes the form.
    connect(m_stop, &QPushButton::clicked, this, [this] {
        if (m_running)
            storno();
        else
            close();
    });
    resize(460, 160);
}

QString TaOvereniPlatcuDphForm::serviceAddress()
{
    IniFile* ini = FormHost::instance() ? FormHost::instance()->globalIni() : nullptr;
    // Falls back to kVatPayerDefaultAddress when there is no host, no global ini, or no such
    // setting.
    return ini ? ini->readString(QStringLiteral("DPH"), QStringLiteral("AdresaSluzby"), kVatPayerDefaultAddress) : kVatPayerDefaultAddress;
}

VatPayerCheck::Outcome TaOvereniPlatcuDphForm::overit()
{
    VatPayerCheck::Outcome outcome;
    FbDatabase* db = FormHost::instance() ? FormHost::instance()->database() : nullptr;
    // A second start while running, or a missing connection, returns a default Outcome without
    // touching the form.
    if (m_running || !requireConnectedDatabase(db))
        return outcome;
    m_running = true;
    m_cancel = false;
    m_start->setEnabled(false);
    const QString address = serviceAddress();
    try {
        // The fetcher captures the address by value, so each call of the service uses the address
        // read at the start.
        VatPayerCheck check(*db, [address](const QStringList& keys) { return fetchVatPayerStatus(address, keys); });
        outcome = check.run(VatPayerCheck::addressBookDics(*db), QDate::currentDate(), [this](int done, int total) {
            // std::max keeps the range non-empty when there are no numbers; with a total of 0 the
            // bar shows 0 of 1.
            m_progress->setRange(0, std::max(total, 1));
            m_progress->setValue(done);
            m_text->setText(QStringLiteral("Ověřeno %1 z %2 DIČ…").arg(done).arg(total));
            // Processing events here is what lets the Storno click and closeEvent set m_cancel
            // mid-run; the return value tells run whether to go on.
            QCoreApplication::processEvents();
            return !m_cancel;
        });
    } catch (const std::exception& e) {
        // The flags are reset on an error so the check can be started again.
        m_running = false;
        m_start->setEnabled(true);
        Chyba(QStringLiteral("Plátce DPH nelze ověřit."), e);
        return outcome;
    }
    QString text = outcome.cancelled ? QStringLiteral("Ověření přerušeno. ") : QStringLiteral("Ověření dokončeno. ");
    text +=
        QStringLiteral("DIČ: %1, ověřeno nyní: %2, už dnes ověřeno: %3").arg(outcome.numbers).arg(outcome.checked).arg(outcome.fromCache);
    if (outcome.unknown > 0)
        text += QStringLiteral(", stav neznámý: %1").arg(outcome.unknown);
    text += QLatin1Char('.');
    if (!outcome.errors.isEmpty())
        text += QStringLiteral("\nSlužba neodpověděla, stav zůstává neznámý: ") + outcome.errors.first();
    m_text->setText(text);
    m_running = false;
    m_start->setEnabled(true);
    // Numbers answered only from today's cache change no company, so no message is sent for them.
    if (outcome.checked > 0)
        RozeslatZpravu(ALL_FIRMY_CHANGE);
    return outcome;
}

void TaOvereniPlatcuDphForm::closeEvent(QCloseEvent* event)
{
    // A running check ends after its current call; the window closes then.
    if (m_running) {
        // Ignoring the close keeps the label and bar alive while the running callback still writes
        // to them.
        m_cancel = true;
        event->ignore();
        return;
    }
    TSabForm::closeEvent(event);
}

} // namespace kvoro
