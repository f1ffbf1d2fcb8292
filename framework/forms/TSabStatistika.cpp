/*
 * Analysis list windows: the edit and filter actions are hidden, and a filter panel holding the
 * Zobrazit button goes at the start of the toolbar. setParametersChanged makes the button bold and
 * enabled only while the parameters differ from what is shown; NactiStatistiku loads the data and
 * clears that state. The period subclass adds two date edits whose changes mark the parameters as
 * changed. Its OpenData starts a new transaction and binds the dates as OBDOBI_OD and OBDOBI_DO
 * before the base open.
 */
#include "framework/forms/TSabStatistika.h"

#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/GridHost.h"

#include "framework/routines/ValueEdits.h"
#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

namespace kvoro {

TSabStatistika::TSabStatistika(QWidget* parent) : TSabCiselnik(parent)
{
    setIconIndex(89);
    MaFiltr = false;
    ZpravaAktualizace = STATISTIKA_CHANGE;
    // Rows are not edited here, and the data are chosen by the panel's parameters rather than the
    // list filter.
    for (ListAction which :
         {ListAction::Insert, ListAction::Edit, ListAction::Delete, ListAction::VsechnyZaznamy, ListAction::NastavitFiltr})
        action(which)->setVisible(false);
    m_panelFiltr = new QWidget(ToolBar1());
    m_panelFiltr->setObjectName(QStringLiteral("PanelFiltr"));
    auto* layout = new QHBoxLayout(m_panelFiltr);
    layout->setContentsMargins(4, 0, 4, 0);
    m_btnZobrazit = new QPushButton(QStringLiteral("Zobrazit"), m_panelFiltr);
    m_btnZobrazit->setObjectName(QStringLiteral("BtnZobrazit"));
    m_btnZobrazit->setAccessibleName(QStringLiteral("Zobrazit"));
    layout->addWidget(m_btnZobrazit);
    // On an empty toolbar value(0) is null and insertWidget appends; otherwise the panel goes
    // before the first action.
    ToolBar1()->insertWidget(ToolBar1()->actions().value(0), m_panelFiltr);
    connect(m_btnZobrazit, &QPushButton::clicked, this, &TSabStatistika::NactiStatistiku);
    setParametersChanged(false);
}

void TSabStatistika::setParametersChanged(bool changed)
{
    m_changed = changed;
    QFont font = m_btnZobrazit->font();
    font.setBold(changed);
    m_btnZobrazit->setFont(font);
    m_btnZobrazit->setEnabled(changed);
}

void TSabStatistika::NactiStatistiku()
{
    // Virtual, so the period subclass binds its dates before the select runs.
    OpenData();
    setParametersChanged(false);
    focusGrid(Grid());
}

TSabStatistikaObdobi::TSabStatistikaObdobi(QWidget* parent) : TSabStatistika(parent)
{
    auto* layout = static_cast<QHBoxLayout*>(PanelFiltr()->layout());
    const QDate today = QDate::currentDate();
    auto makeDate = [this, layout](const QString& caption, const QString& name, const QDate& value) {
        auto* label = new QLabel(caption, PanelFiltr());
        auto* edit = new DateEdit(PanelFiltr());
        edit->setDate(value);
        edit->setObjectName(name);
        edit->setAccessibleName(QStringLiteral("Období ") + caption);
        label->setBuddy(edit);
        // count() - 1 is the position of the Zobrazit button, so each label and edit goes just
        // before it, in the order they are made.
        layout->insertWidget(layout->count() - 1, label);
        layout->insertWidget(layout->count() - 1, edit);
        connect(edit, &DateEdit::dateChanged, this, [this] { setParametersChanged(true); });
        return edit;
    };
    // The "Období" caption goes in front of everything, ahead of the first date.
    layout->insertWidget(0, new QLabel(QStringLiteral("Období"), PanelFiltr()));
    m_od = makeDate(QStringLiteral("od:"), QStringLiteral("EditObdobiOd"), QDate(today.year(), today.month(), 1));
    m_do = makeDate(QStringLiteral("do:"), QStringLiteral("EditObdobiDo"), today);
    setParametersChanged(false);
}

void TSabStatistikaObdobi::OpenData()
{
    // Nothing is read before the window is up and the user can see the period.
    if (!shownOnce())
        return;
    TMyIBDataSet* data = IBData();
    try {
        // The select is closed and any open transaction rolled back, so the new transaction reads
        // the current data; the parameters are set only after it starts.
        data->close();
        if (data->transaction()->isActive())
            data->transaction()->rollback();
        data->transaction()->start();
        // Each date is bound only when the select declares that parameter, so a select using only
        // one of them still opens.
        if (data->hasParam(QStringLiteral("OBDOBI_OD")))
            data->setParam(QStringLiteral("OBDOBI_OD"), m_od->date());
        if (data->hasParam(QStringLiteral("OBDOBI_DO")))
            data->setParam(QStringLiteral("OBDOBI_DO"), m_do->date());
    } catch (const std::exception& e) {
        // On failure the base open is skipped and the data stay closed.
        Chyba(QStringLiteral("Data nelze otevřít."), errorText(e));
        return;
    }
    TSabCiselnik::OpenData();
}

} // namespace kvoro
