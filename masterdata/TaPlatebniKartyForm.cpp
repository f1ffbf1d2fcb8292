/*
 * Grid-edited list of payment cards from DOP_PLATEBNI_KARTY, sorted by card number, with a toolbar
 * action that opens the fuel prices of the focused card. A new row is numbered one past the
 * highest number in the grid. Before the action opens anything, it stores any pending edit. It
 * then reads the focused row's ID and name and passes them to a new TaPlatebniKartyCenyFrm, which
 * is shown and returned to the caller.
 */
#include "masterdata/TaPlatebniKartyForm.h"

#include "framework/core/Messages.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/GridHost.h"
#include "framework/grid/GridRoutines.h"
#include "masterdata/TaPlatebniKartyCenyFrm.h"

#include <QAction>
#include <QToolBar>

namespace kvoro {

TaPlatebniKartyForm::TaPlatebniKartyForm(QWidget* parent) : TSabEditCiselnik(parent)
{
    setObjectName(QStringLiteral("TaPlatebniKartyForm"));
    setWindowTitle(QStringLiteral("Platební karty"));
    setSelect(QStringLiteral("Select ID, CISLO, NAZEV from DOP_PLATEBNI_KARTY order by CISLO"));
    addColumn(QStringLiteral("CISLO"), QStringLiteral("Číslo"), 70);
    addColumn(QStringLiteral("NAZEV"), QStringLiteral("Název"), 150);
    Tabulka = QStringLiteral("DOP_PLATEBNI_KARTY");
    ZpravaAktualizace = DOP_PLATEBNI_KARTY_CHANGE;
    GeneratorID = QStringLiteral("GEN_DOP_PLATEBNI_KARTY_ID");
    MaFiltr = false;

    m_cenyPHM = new QAction(QStringLiteral("Ceny PHM"), this);
    m_cenyPHM->setObjectName(QStringLiteral("ActionCenyPHM"));
    m_cenyPHM->setToolTip(QStringLiteral("Ceny PHM platební karty"));
    ToolBar1()->addSeparator();
    ToolBar1()->addAction(m_cenyPHM);
    // widgetForAction can return null, so the button is named only when the toolbar actually made
    // one for the action.
    if (QWidget* button = ToolBar1()->widgetForAction(m_cenyPHM)) {
        button->setObjectName(QStringLiteral("BtnCenyPHM"));
        button->setAccessibleName(QStringLiteral("Ceny PHM"));
    }
    connect(m_cenyPHM, &QAction::triggered, this, [this] { CenyPHMExecute(); });
}

void TaPlatebniKartyForm::fillNewRow()
{
    // The row just appended has no number yet, so it does not count.
    IBData()->setValue(QStringLiteral("CISLO"), GetMaxValueInColumn(*dataGrid(Grid()), QStringLiteral("CISLO")) + 1);
}

TaPlatebniKartyCenyFrm* TaPlatebniKartyForm::CenyPHMExecute()
{
    // A card still being typed is stored first: its prices need its key in the database.
    if (!UlozitZaznam() || gridCurrentRow(Grid()) < 0 || !IBData()->isOpen())
        return nullptr;
    // The cursor moves to the grid's current row, so the ID and NAZEV read below belong to the
    // card the user sees, wherever the cursor was before.
    IBData()->setRecNo(gridCurrentRow(Grid()));
    const QVariant id = IBData()->value(QStringLiteral("ID"));
    // A null ID means the row has no key to hang prices on, so no window opens and the caller gets
    // null.
    if (id.isNull())
        return nullptr;
    // The window has no parent, so it is a top-level window of its own, and closing this list does
    // not take it along. The card name is trimmed before it is passed on.
    auto* prices = new TaPlatebniKartyCenyFrm(id.toLongLong(), IBData()->value(QStringLiteral("NAZEV")).toString().trimmed());
    prices->TypFormulare = 1;
    prices->show();
    // The caller gets the window already shown. Every null returned above means no window was
    // created.
    return prices;
}

} // namespace kvoro
