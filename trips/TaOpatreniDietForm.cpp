/*
 * Lists the per-diem decrees of one area, foreign or domestic, chosen by the constructor flag. The
 * flag picks the rows by ZAHRANICNI, the captions, the editor made for a row and whether the
 * toolbar shows the rates button. That button is shown only in the foreign list, is enabled only
 * while the data set is open and has rows, and opens the rates editor for the current decree.
 */
#include "trips/TaOpatreniDietForm.h"

#include "framework/core/Messages.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FormOpeners.h"
#include "trips/TdOpatreniDietEditForm.h"
#include "trips/TdZahrDietyEditForm.h"

#include <QAction>
#include <QToolBar>

namespace kvoro {

TaOpatreniDietForm::TaOpatreniDietForm(bool foreign, QWidget* parent) : TSabCiselnik(parent), m_foreign(foreign)
{
    // One object name per area, so that each area keeps its own layout and position.
    setObjectName(foreign ? QStringLiteral("TaOpatreniDietZahrForm") : QStringLiteral("TaOpatreniDietTuzForm"));
    setWindowTitle(foreign ? QStringLiteral("Sazby stravného v zahraničí") : QStringLiteral("Sazby stravného v tuzemsku"));
    setSelect(QStringLiteral("Select * from ALL_OPATRENI_VYSE_DIET where ZAHRANICNI='%1' order by PLATNOST_OD, CISLO_OPATRENI")
                  .arg(foreign ? QLatin1Char('T') : QLatin1Char('F')));
    addColumn(QStringLiteral("ID"), QStringLiteral("ID"), 50, false);
    addColumn(QStringLiteral("CISLO_OPATRENI"), QStringLiteral("Číslo opatření"), 90);
    addColumn(QStringLiteral("OZNACENI_MF"), QStringLiteral("Označení"), 220);
    addColumn(QStringLiteral("PLATNOST_OD"), QStringLiteral("Platnost od"), 85);
    addColumn(QStringLiteral("PLATNOST_DO"), QStringLiteral("Platnost do"), 85);
    // Foreign band values are percentages of a state's daily rate and domestic ones are amounts,
    // hence the unit on the foreign captions only.
    const QString unit = foreign ? QStringLiteral(" [%]") : QString();
    for (int band = 1; band <= 3; ++band) {
        const QString field = QStringLiteral("HODNOTA%1").arg(band);
        addColumn(field, QStringLiteral("Částka %1.pásmo").arg(band) + unit, 100);
        setColumnFormat(field, QStringLiteral("# ### ### ##0.00"));
    }
    if (foreign) {
        addColumn(QStringLiteral("KAPESNE_PROCENTA"), QStringLiteral("Kapesné [%]"), 80, false);
        setColumnFormat(QStringLiteral("KAPESNE_PROCENTA"), QStringLiteral("# ##0.00"));
    }
    Tabulka = QStringLiteral("ALL_OPATRENI_VYSE_DIET");
    ZpravaAktualizace = ALL_OPATRENI_VYSE_DIET_CHANGE;
    // The lambda captures the flag by value, so each editor it makes is for the same area as the
    // list.
    TridaEditace = [foreign] { return static_cast<TSabEdit*>(new TdOpatreniDietEditForm(foreign)); };
    // A handful of decrees a year: nothing to filter.
    MaFiltr = false;

    ToolBar1()->addSeparator();
    m_rates = ToolBar1()->addAction(QStringLiteral("Sazby stravného"));
    m_rates->setObjectName(QStringLiteral("ActionSazby"));
    m_rates->setToolTip(QStringLiteral("Sazby stravného ve státech"));
    if (QWidget* button = ToolBar1()->widgetForAction(m_rates)) {
        button->setObjectName(QStringLiteral("BtnSazby"));
        button->setAccessibleName(m_rates->text());
    }
    m_rates->setVisible(foreign);
    connect(m_rates, &QAction::triggered, this, &TaOpatreniDietForm::openRates);
    // Every signal that can change whether the data set is open or empty re-evaluates the button.
    for (auto signal : {&TMyIBDataSet::opened, &TMyIBDataSet::closed, &TMyIBDataSet::modelReset})
        connect(IBData(), signal, this, &TaOpatreniDietForm::updateRatesButton);
    connect(IBData(), &TMyIBDataSet::rowsAppended, this, &TaOpatreniDietForm::updateRatesButton);
    connect(IBData(), &TMyIBDataSet::rowRemoved, this, &TaOpatreniDietForm::updateRatesButton);
    updateRatesButton();
    resize(760, 380);
}

void TaOpatreniDietForm::updateRatesButton()
{
    // Never enabled in the domestic list, where the action is also hidden.
    m_rates->setEnabled(m_foreign && IBData()->isOpen() && !IBData()->isEmpty());
}

void TaOpatreniDietForm::openRates()
{
    // Repeats the button's conditions, so the method does nothing in any state where the button
    // would be disabled.
    if (!m_foreign || !IBData()->isOpen() || IBData()->isEmpty())
        return;
    const QVariant decree = currentKey();
    // With no current row there is no decree whose rates could be edited.
    if (decree.isNull())
        return;
    auto* editor = new TdZahrDietyEditForm(decree.toLongLong());
    editor->show();
}

} // namespace kvoro
