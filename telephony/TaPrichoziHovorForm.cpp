/*
 * Builds a window for an incoming call that shows the caller's number in large type and lists the
 * companies and representatives found for it by findCallers in the host's database. The search
 * runs once, in the constructor, and m_matches keeps the same order as the rows of the grid, which
 * openFirm relies on to turn the current row into a firm. The button or activating a row opens
 * that firm's editor. The window frees itself when closed, so one can be opened per call.
 */
#include "telephony/TaPrichoziHovorForm.h"

#include "framework/core/DialogService.h"
#include "framework/core/FormRegistry.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/FormOpeners.h"
#include "telephony/TelephonyService.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kvoro {

TaPrichoziHovorForm::TaPrichoziHovorForm(const QString& number, QWidget* parent) : TSabForm(parent), m_number(number)
{
    setObjectName(QStringLiteral("TaPrichoziHovorForm"));
    setWindowTitle(QStringLiteral("Příchozí hovor"));
    setAccessibleName(windowTitle());
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(QStringLiteral("Volá:"), this);
    auto* shown = new QLabel(number, this);
    shown->setObjectName(QStringLiteral("lblCislo"));
    shown->setAccessibleName(QStringLiteral("Číslo volajícího"));
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Example: a 9 pt label font becomes 14.4 pt, bold.
    QFont big = shown->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    shown->setFont(big);
    caption->setBuddy(shown);
    layout->addWidget(caption);
    layout->addWidget(shown);

    m_grid = new QTreeWidget(this);
    m_grid->setObjectName(QStringLiteral("GridVolajici"));
    m_grid->setAccessibleName(QStringLiteral("Firmy a zástupci s tímto číslem"));
    m_grid->setRootIsDecorated(false);
    m_grid->setHeaderLabels({QStringLiteral("Firma"), QStringLiteral("Zástupce"), QStringLiteral("Telefon")});
    m_grid->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    layout->addWidget(m_grid);

    m_open = new QPushButton(QStringLiteral("Otevřít firmu"), this);
    m_open->setObjectName(QStringLiteral("BtnOtevritFirmu"));
    m_open->setAccessibleName(m_open->text());
    layout->addWidget(m_open, 0, Qt::AlignRight);
    connect(m_open, &QPushButton::clicked, this, &TaPrichoziHovorForm::openFirm);
    connect(m_grid, &QTreeWidget::itemActivated, this, &TaPrichoziHovorForm::openFirm);

    FormHost* host = FormHost::instance();
    // Without a host or an open database, no search is made; the list stays empty and the button
    // disabled.
    if (host && host->isConnected() && host->database()) {
        try {
            m_matches = findCallers(*host->database(), number);
        } catch (const FbError& e) {
            // The number is what matters; a failed search only leaves the list empty.
            qCInfo(lcTelephony).noquote() << "Callers of" << number << "not searched:" << e.text();
        }
    }
    // Rows are added in the order of m_matches, so a row's index is also its index there.
    for (const CallerMatch& match : std::as_const(m_matches))
        new QTreeWidgetItem(m_grid, {match.firmName, match.person, match.phone});
    // The first match is preselected so that the button works straight away.
    if (!m_matches.isEmpty())
        m_grid->setCurrentItem(m_grid->topLevelItem(0));
    m_open->setEnabled(!m_matches.isEmpty());
    resize(480, 260);
}

void TaPrichoziHovorForm::openFirm()
{
    // -1 when nothing is selected; the range check also covers a grid and a list that have come
    // apart.
    const int row = m_grid->currentItem() ? m_grid->indexOfTopLevelItem(m_grid->currentItem()) : -1;
    if (row < 0 || row >= m_matches.size())
        return;
    openRecordEditor(QStringLiteral("TaFirmyEditForm"), m_matches.at(row).firmId, ALL_FIRMY_CHANGE, handle());
}

} // namespace kvoro
