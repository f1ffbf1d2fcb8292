#include "invoicing/PaymentsPanel.h"

#include "framework/core/DialogService.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/HostedList.h"
#include "framework/forms/TSabCiselnik.h"
#include "framework/grid/DataGrid.h"
#include "invoicing/InvoicePaymentsForm.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace kvoro {

namespace {

constexpr int kPanelHeight = 145;
constexpr int kFollowDelayMs = 300;

} // namespace

PaymentsPanel::PaymentsPanel(TSabCiselnik* invoices, std::function<InvoicePaymentsForm*()> create)
    : QObject(invoices), m_invoices(invoices), m_create(std::move(create))
{
    m_action = invoices->ToolBar1()->addAction(QStringLiteral("Úhrady"));
    m_action->setObjectName(QStringLiteral("ActionUhrady"));
    m_action->setCheckable(true);
    m_panel = new QWidget(invoices);
    m_panel->setObjectName(QStringLiteral("PanelUhrady"));
    m_panel->setAccessibleName(QStringLiteral("Úhrady"));
    m_panel->setFixedHeight(kPanelHeight);
    m_panel->hide();
    // Above the list's bottom panel, the last row of its layout.
    if (auto* column = qobject_cast<QVBoxLayout*>(invoices->layout()))
        column->insertWidget(column->count() - 1, m_panel);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(kFollowDelayMs);
    connect(m_timer, &QTimer::timeout, this, &PaymentsPanel::refresh);
    connect(m_action, &QAction::triggered, this, &PaymentsPanel::toggle);
    invoices->installEventFilter(this);
    connect(dataGrid(invoices->Grid()), &DataGrid::currentRowChanged, this, [this] {
        if (!m_payments)
            return;
        m_timer->start();
        m_payments->updateInsertAction();
    });
    // Rows read again or gone: whether there is an invoice to pay may have changed.
    const auto update = [this] {
        if (m_payments)
            m_payments->updateInsertAction();
    };
    connect(invoices->IBData(), &TMyIBDataSet::opened, this, update);
    connect(invoices->IBData(), &TMyIBDataSet::modelReset, this, update);
    connect(invoices->IBData(), &TMyIBDataSet::rowRemoved, this, update);
}

void PaymentsPanel::toggle()
{
    if (m_payments) {
        // A payment being typed is stored or dropped as the user answers; "Storno" keeps the panel.
        if (!m_payments->close()) {
            m_action->setChecked(true);
            return;
        }
        m_timer->stop();
        delete m_payments;
        m_panel->hide();
        m_action->setChecked(false);
        return;
    }
    InvoicePaymentsForm* payments = m_create();
    payments->setInvoiceList(m_invoices);
    embedList(payments, m_panel, payments->paymentsOfInvoiceSelect(), payments->invoiceKey());
    // The panel is the list's own: no count or close buttons of the payments below it.
    payments->LabelPocet()->parentWidget()->hide();
    m_payments = payments;
    connect(payments->IBData(), &TMyIBDataSet::stateChanged, this, [this](TMyIBDataSet::State state) {
        if (state == TMyIBDataSet::State::Browse && m_payments && hostedValue(m_payments) != m_payments->focusedInvoice())
            m_timer->start();
    });
    m_panel->show();
    payments->show();
    m_action->setChecked(true);
    refresh();
}

bool PaymentsPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The invoice list closing takes the payments along: a payment being typed is settled first,
    // and "Storno" keeps both open.
    if (watched == m_invoices && event->type() == QEvent::Close && m_payments && !m_payments->close()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void PaymentsPanel::refresh()
{
    m_timer->stop();
    // A payment being typed keeps its rows; they follow the focus once it is stored or dropped.
    if (!m_payments || m_payments->IBData()->isEditing())
        return;
    try {
        reopenHostedList(m_payments, m_payments->focusedInvoice());
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze načíst úhrady faktury."), e);
    }
    m_payments->updateInsertAction();
}

} // namespace kvoro
