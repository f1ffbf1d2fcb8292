/*
 * Keeps the members of one consignment group through SPE_ZASILKY.ID_SKUPINY. Adding opens a
 * consignment list in multi-selection mode, which hands each picked key back through
 * transferValue; that sets the key's group and arms a single-shot re-read. Removing clears the
 * group of the focused row and re-reads at once. The group comes from the hosting list through
 * hostedValue. Both actions are enabled by updateMemberActions, which runs on construction, after
 * each open and on every row change.
 */
#include "forwarding/TsZasilkySkupinForm.h"

#include "forwarding/CommittedStatement.h"
#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/DisabledReason.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/HostedList.h"

#include <QAction>
#include <QTimer>
#include <QToolBar>

namespace kvoro {

QString TsZasilkySkupinForm::memberSelect()
{
    // Appends the group filter to the shared list select, whose :ID_SKUPINY parameter the caller
    // binds.
    return listSelect() + QStringLiteral(" WHERE A.ID_SKUPINY=:ID_SKUPINY");
}

TsZasilkySkupinForm::TsZasilkySkupinForm(QWidget* parent) : TsZasilkyForm(parent)
{
    setObjectName(QStringLiteral("TsZasilkySkupinForm"));
    setWindowTitle(QString());
    MaFiltr = false;
    action(ListAction::Insert)->setVisible(false);
    action(ListAction::Delete)->setVisible(false);
    // Delete is hidden and disabled with a reason. updateMemberActions disables it again each
    // time, so a later open cannot bring it back.
    setEnabledWhy(action(ListAction::Delete), false, QStringLiteral("Zásilka se ze skupiny odebírá, ne maže."));
    m_pridat = new QAction(QStringLiteral("Přidat zásilku"), this);
    m_pridat->setObjectName(QStringLiteral("ActionPridatZasilku"));
    m_pridat->setToolTip(QStringLiteral("Přidat zásilky do skupiny"));
    m_odebrat = new QAction(QStringLiteral("Odebrat zásilku"), this);
    m_odebrat->setObjectName(QStringLiteral("ActionOdebratZasilku"));
    m_odebrat->setToolTip(QStringLiteral("Odebrat zásilky ze skupiny"));
    // On an empty toolbar, value(0) is null and insertAction appends. In either case Přidat ends
    // up just before Odebrat.
    ToolBar1()->insertAction(ToolBar1()->actions().value(0), m_odebrat);
    ToolBar1()->insertAction(m_odebrat, m_pridat);
    connect(m_pridat, &QAction::triggered, this, [this] { PridatZasilkuClick(); });
    connect(m_odebrat, &QAction::triggered, this, &TsZasilkySkupinForm::OdebratZasilkuClick);
    // Coalesces re-reads: each pick restarts the timer. Ten picked consignments thus give ten
    // updates but one refresh, 500 ms after the last.
    m_reread = new QTimer(this);
    m_reread->setSingleShot(true);
    m_reread->setInterval(500);
    connect(m_reread, &QTimer::timeout, this, [this] { RefreshExecute(); });
    connect(dataGrid(Grid()), &DataGrid::currentRowChanged, this, [this] { updateMemberActions(); });
    updateMemberActions();
}

void TsZasilkySkupinForm::afterOpen()
{
    TsZasilkyForm::afterOpen();
    updateMemberActions();
}

void TsZasilkySkupinForm::updateMemberActions()
{
    const QVariant group = hostedValue(this);
    // An invalid and a null host value both count as no group.
    const bool hasGroup = group.isValid() && !group.isNull();
    setEnabledWhy(m_pridat, hasGroup, QStringLiteral("Není vybrána skupina."));
    const bool rows = IBData()->isOpen() && !IBData()->isEmpty();
    setEnabledWhy(m_odebrat, rows, QStringLiteral("Skupina nemá žádné zásilky."));
    setEnabledWhy(action(ListAction::Delete), false, QStringLiteral("Zásilka se ze skupiny odebírá, ne maže."));
}

TSabCiselnik* TsZasilkySkupinForm::PridatZasilkuClick()
{
    // Also guards direct calls of this public method, not only the action's trigger.
    if (!m_pridat->isEnabled())
        return nullptr;
    ListSelection selection;
    selection.target = this;
    selection.multi = true;
    return openListForSelection(QStringLiteral("TsZasilkyForm"), selection, handle());
}

void TsZasilkySkupinForm::transferValue(const QVariant& value, int)
{
    pridatZasilku(value);
}

void TsZasilkySkupinForm::pridatZasilku(const QVariant& id)
{
    const QVariant group = hostedValue(this);
    // Without a group or a database, the pick is dropped with no message.
    if (group.isNull() || !group.isValid() || !IBData()->database())
        return;
    try {
        runCommitted(*IBData()->database(), QStringLiteral("update SPE_ZASILKY set ID_SKUPINY=:ID_SKUPINY where ID=:ID"),
                     {{QStringLiteral("ID_SKUPINY"), group}, {QStringLiteral("ID"), id.toLongLong()}});
    } catch (const std::exception& e) {
        // A failed pick reports the error and returns before the timer starts, so only successful
        // picks schedule a re-read.
        Chyba(QStringLiteral("Zásilku nelze přidat do skupiny."), errorText(e));
        return;
    }
    m_reread->start();
}

void TsZasilkySkupinForm::OdebratZasilkuClick()
{
    if (!m_odebrat->isEnabled())
        return;
    const QVariant id = currentKey();
    if (id.isNull())
        return;
    try {
        runCommitted(*IBData()->database(), QStringLiteral("update SPE_ZASILKY set ID_SKUPINY=NULL where ID=:ID"),
                     {{QStringLiteral("ID"), id.toLongLong()}});
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Zásilku nelze odebrat ze skupiny."), errorText(e));
        return;
    }
    // Removal re-reads at once rather than through the timer, since each click removes one row.
    RefreshExecute();
}

} // namespace kvoro
