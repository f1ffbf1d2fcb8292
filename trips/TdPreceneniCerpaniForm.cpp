/*
 * Builds the re-pricing dialog: a period that defaults to the first of the current month up to
 * today, and a price per litre, with OK wired to provest. provest first checks the dates through
 * takeDates and then asks TripBatches::checkRepricing for a refusal message. Only after both pass
 * does it need a connected database; TripBatches::repriceDraws then does the work and returns how
 * many draws it re-priced. A DOP_STAZKY_CHANGE message is broadcast only after a successful run.
 */
#include "trips/TdPreceneniCerpaniForm.h"

#include "framework/core/DialogService.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/forms/FormHost.h"
#include "framework/routines/ValueEdits.h"
#include "trips/TripBatches.h"
#include "trips/WindowParts.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvoro {

TdPreceneniCerpaniForm::TdPreceneniCerpaniForm(QWidget* parent) : TSabForm(parent)
{
    setObjectName(QStringLiteral("TdPreceneniCerpaniForm"));
    setWindowTitle(QStringLiteral("Přecenění čerpání"));
    setAccessibleName(windowTitle());
    auto* layout = new QVBoxLayout(this);
    auto* explanation = new QLabel(QStringLiteral("Zadáním období a ceny za 1litr pohonných hmot docílíte přecenění všech čerpání u "
                                                  "všech stazek které jsou v intervalu období"),
                                   this);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    auto* period = new QGroupBox(QStringLiteral("Období"), this);
    auto* periodLayout = new QFormLayout(period);
    auto makeDate = [period, periodLayout](const QString& caption, const QString& name) {
        auto* edit = new DateEdit(period);
        edit->setObjectName(name);
        edit->setAccessibleName(QStringLiteral("Období ") + caption);
        auto* label = new QLabel(caption, period);
        label->setBuddy(edit);
        periodLayout->addRow(label, edit);
        return edit;
    };
    m_od = makeDate(QStringLiteral("od:"), QStringLiteral("EditOd"));
    m_do = makeDate(QStringLiteral("do:"), QStringLiteral("EditDo"));
    const QDate today = QDate::currentDate();
    // The period starts on the first of the month, so on 17 March the default is 1 March to 17
    // March.
    m_od->setDate(QDate(today.year(), today.month(), 1));
    m_do->setDate(today);
    layout->addWidget(period);
    auto* price = new QGroupBox(QStringLiteral("Cena"), this);
    auto* priceLayout = new QFormLayout(price);
    m_cena = new QLineEdit(price);
    m_cena->setObjectName(QStringLiteral("EditCena"));
    auto* priceLabel = new QLabel(QStringLiteral("Cena za 1litr PHM:"), price);
    priceLabel->setBuddy(m_cena);
    m_cena->setAccessibleName(priceLabel->text());
    priceLayout->addRow(priceLabel, m_cena);
    layout->addWidget(price);
    // addOkStorno runs provest on OK, and provest's result decides whether the window closes or
    // stays.
    m_ok = addOkStorno(layout, this, [this] { return provest(); });
    resize(420, 260);
}

bool TdPreceneniCerpaniForm::provest()
{
    if (!takeDates({m_od, m_do}))
        return false;
    const QString refused = TripBatches::checkRepricing(m_od->date(), m_do->date(), m_cena->text());
    if (!refused.isEmpty()) {
        DialogService::instance().warning(refused);
        // Focus goes to the first field the refusal can concern: a missing start, then a missing
        // end or one before the start, otherwise the price.
        if (!m_od->date().isValid())
            m_od->setFocus();
        else if (!m_do->date().isValid() || m_do->date() < m_od->date())
            m_do->setFocus();
        else
            m_cena->setFocus();
        return false;
    }
    FormHost* host = FormHost::instance();
    FbDatabase* db = host ? host->database() : nullptr;
    if (!requireConnectedDatabase(db))
        return false;
    int count = 0;
    try {
        BusyCursor busy;
        // The dereference relies on checkRepricing having already accepted the price text, so
        // fromString is taken to yield a value here.
        count = TripBatches::repriceDraws(*db, m_od->date(), m_do->date(), *Decimal::fromString(m_cena->text()));
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Chyba při provádění přecenění."), e);
        return false;
    }
    // Every failure returns before this point, so the broadcast happens only after the draws were
    // re-priced.
    RozeslatZpravu(DOP_STAZKY_CHANGE);
    DialogService::instance().information(QStringLiteral("Přecenění bylo provedeno. Přeceněných čerpání: %1.").arg(count));
    return true;
}

} // namespace kvoro
