/*
 * Edits one price list: a header row from SPE_ZASILKY_CENIK, joined to ALL_FIRMY for the company's
 * name, and its lines from SPE_ZASILKY_CENIK_POL. The CompanyPicker writes ID_FIRMY and
 * NAZEV_FIRMY into the edit dataset. The lines are edited in a TSabDetailGrid: each new line gets
 * its owner key and number from fillOwnerAndLine, and each posted line passes checkItem first.
 * addDetail registers the lines with DocumentEditor together with their owner column, messages and
 * table. fillNewRecord gives a new list the customer set through setDefaultCompany.
 */
#include "forwarding/TsZasilkyCenikEditForm.h"

#include "framework/core/Messages.h"
#include "framework/db/Decimal.h"
#include "framework/db/FbError.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/documents/DocumentStore.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/grid/DataGrid.h"
#include "masterdata/CompanyPicker.h"

#include <QAction>
#include <QFormLayout>
#include <QLineEdit>

namespace kvoro {

TsZasilkyCenikEditForm::TsZasilkyCenikEditForm(QWidget* parent) : DocumentEditor(parent)
{
    setObjectName(QStringLiteral("TsZasilkyCenikEditForm"));
    setRecordCaptions(QStringLiteral("Nová definice ceníku"), QStringLiteral("Oprava definice ceníku"));
    // The left join keeps lists without a company, whose NAZEV_FIRMY comes back null, and gives
    // the picker the name to show.
    setRelation(QStringLiteral("SPE_ZASILKY_CENIK"), QStringLiteral("Select A.*, F.NAZEV_FIRMY from SPE_ZASILKY_CENIK A "
                                                                    "left join ALL_FIRMY F on F.ID = A.ID_FIRMY where A.ID=:ID"));
    GeneratorID = QStringLiteral("GEN_SPE_ZASILKY_CENIK_ID");
    ZpravaAktualizace = SPE_ZASILKY_CENIK_CHANGE;

    QFormLayout* form = formLayout();
    m_name = addText(form, QStringLiteral("NAZEV"), QStringLiteral("Název:"), 60);
    // The picker is bound to the edit dataset's ID_FIRMY and NAZEV_FIRMY and limited to customers
    // (CompanyRole::Zakaznik).
    m_company = new CompanyPicker(this, IBDataEdit(), QStringLiteral("ID_FIRMY"), QStringLiteral("NAZEV_FIRMY"));
    m_company->setRole(CompanyRole::Zakaznik);
    m_company->addRow(form, QStringLiteral("Pro firmu:"));
    // Saving is refused with this message while NAZEV is empty, and the focus goes to m_name.
    addRequired(QStringLiteral("NAZEV"), QStringLiteral("Název ceníku musí být zadán."), m_name);

    // Lines are read per list through :ID_CENIK in ID order, so they show in the order they were
    // added.
    m_items = detailRows("IBDataPolozky", QStringLiteral("select * from SPE_ZASILKY_CENIK_POL where ID_CENIK = :ID_CENIK order by ID"));
    // Runs before a line is posted. A throw from checkItem refuses the post and keeps the line in
    // the grid.
    m_items->setPostCheck([this] { checkItem(); });
    m_grid = new TSabDetailGrid(m_items, Panel());
    m_grid->setObjectName(QStringLiteral("GridPolozky"));
    m_grid->setAccessibleName(QStringLiteral("Položky ceníku"));
    m_grid->GeneratorID = QStringLiteral("GEN_SPE_ZASILKY_CENIK_POL_ID");
    // A new line gets the list's key and its line data before the user types.
    m_grid->fillNewRow = [this] { fillOwnerAndLine(m_items); };
    m_grid->addColumn(QStringLiteral("NAZEV"), QStringLiteral("Popis"), 300, true);
    m_grid->addColumn(QStringLiteral("SAZBA_MJ"), QStringLiteral("Sazba /MJ"), 110, true);
    m_grid->addColumn(QStringLiteral("ZDROJ_POCTU_MJ"), QStringLiteral("Zdroj počtu MJ"), 80, false);
    // Display format for the rate column only. What is stored stays the dataset's value.
    m_grid->grid()->changeColumn(QStringLiteral("SAZBA_MJ"), [](DataGrid::Column& c) { c.format = QStringLiteral("# ### ### ##0.00"); });
    // Czech captions for the grid's five actions. Each one is also used as the action's tooltip.
    const QPair<QAction*, const char*> captions[] = {{m_grid->actionNew(), "Nová položka"},
                                                     {m_grid->actionEdit(), "Opravit položku"},
                                                     {m_grid->actionDelete(), "Smazat položku"},
                                                     {m_grid->actionPost(), "Potvrdit změny položky"},
                                                     {m_grid->actionCancel(), "Stornovat změny položky"}};
    for (const auto& [action, caption] : captions) {
        action->setText(QString::fromUtf8(caption));
        action->setToolTip(QString::fromUtf8(caption));
    }
    form->addRow(m_grid);
    documentStore().setHeaderFailure(QStringLiteral("Nelze uložit hlavičku."));
    // Binds the lines to the document: dataset, grid, no page, the owner column ID_CENIK, the open
    // and save failure messages, and the table the lines are written to.
    addDetail({m_items, m_grid, nullptr, QStringLiteral("ID_CENIK"), QStringLiteral("Nelze otevřít položky faktury."),
               QStringLiteral("Nelze uložit položky."), QStringLiteral("SPE_ZASILKY_CENIK_POL")});
    resize(560, 440);
}

QWidget* TsZasilkyCenikEditForm::firstControl() const
{
    return m_name;
}

void TsZasilkyCenikEditForm::fillNewRecord()
{
    // Only a valid, non-null default is applied. A list opened without a customer limit leaves the
    // picker empty, giving a general list.
    if (!m_defaultCompany.isNull() && m_defaultCompany.isValid())
        m_company->setCompany(m_defaultCompany);
}

// Both the description and the rate are required: said here rather than by the server's message
// about a column, and the line stays in the grid to be completed.
void TsZasilkyCenikEditForm::checkItem()
{
    // A description made only of spaces counts as missing. Example: "   " is refused with the
    // first message.
    if (m_items->value(QStringLiteral("NAZEV")).toString().trimmed().isEmpty())
        throw FbError(FbError::Kind::Refused, QStringLiteral("Popis položky musí být zadán."));
    // Only null is refused. A rate of 0 passes.
    if (m_items->value(QStringLiteral("SAZBA_MJ")).isNull())
        throw FbError(FbError::Kind::Refused, QStringLiteral("Sazba /MJ musí být zadána."));
}

} // namespace kvoro
