/*
 * Edits a travel advance header (driver, date, note) together with its item rows, shown in a grid.
 * The constructor registers the item dataset as a detail keyed by ID_ZALOHY_DIET, so the document
 * store saves header and items together. Inserting, editing or activating a grid row opens
 * TdZalohyDietDetailEditForm on the same item dataset, passing the advance key and date. When that
 * dialog is destroyed, the grid buttons are updated and the advance is marked changed. beforeSave
 * writes a text summary of the item amounts into CASTKY. afterOpen reopens the lookups and
 * restores the grid layout once, and an accepted close stores the layout.
 */
#include "trips/TdZalohyDietEditForm.h"

#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/documents/DocumentStore.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/RecordLookups.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/grid/DataGrid.h"
#include "framework/routines/DataRoutines.h"
#include "framework/routines/Lookups.h"
#include "trips/AdvanceSummary.h"
#include "trips/TdZalohyDietDetailEditForm.h"

#include "framework/routines/ValueEdits.h"
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QToolBar>
#include <QTreeView>

namespace kvoro {

TdZalohyDietEditForm::TdZalohyDietEditForm(QWidget* parent) : DocumentEditor(parent)
{
    setObjectName(QStringLiteral("TdZalohyDietEditForm"));
    setRecordCaptions(QStringLiteral("Nová záloha na cesty"), QStringLiteral("Oprava zálohy na cesty"));
    setRelation(QStringLiteral("DOP_ZALOHY_DIET"));
    GeneratorID = QStringLiteral("GEN_DOP_ZALOHY_DIET_ID");
    ZpravaAktualizace = DOP_ZALOHY_DIET_CHANGE;

    m_lookups = new RecordLookups(this);
    // Drivers flagged deleted are listed only when they are this advance's own driver.
    TMyIBDataSet* drivers = m_lookups->add(
        QStringLiteral("IBDataRidici"),
        QStringLiteral("Select ID, PRIJMENI_JMENO from DOP_SEL_RIDICI where (FLAGDEL='F') or (ID = :ID_RIDICI) order by PRIJMENI_JMENO"),
        QStringLiteral("Nelze otevřít seznam řidičů."));
    m_driver = m_lookups->addCombo(formLayout(), QStringLiteral("ID_RIDICI"), QStringLiteral("Řidič:"), drivers,
                                   QStringLiteral("PRIJMENI_JMENO"), QStringLiteral("TdRidiciForm"));
    m_date = addDate(QStringLiteral("DATUM"), QStringLiteral("Datum:"));
    addText(QStringLiteral("POZNAMKA"), QStringLiteral("Poznámka:"), 80);

    addRequired(QStringLiteral("ID_RIDICI"), QStringLiteral("Řidič musí být zadán."), m_driver);
    addRequired(QStringLiteral("DATUM"), QStringLiteral("Datum musí být zadán."), m_date);

    // The rows are selected by the advance key, the same field addDetail links them on.
    m_items = detailRows("IBDataDetail", QStringLiteral("Select * from DOP_SEL_ZALOHY_DIET_DETAIL where ID_ZALOHY_DIET=:ID_ZALOHY_DIET"));
    m_grid = new TSabDetailGrid(m_items, Panel());
    m_grid->setObjectName(QStringLiteral("GridDetail"));
    m_grid->setAccessibleName(QStringLiteral("Položky zálohy"));
    m_grid->addColumn(QStringLiteral("CASTKA"), QStringLiteral("Částka"), 100, true);
    m_grid->addColumn(QStringLiteral("ZKRATKA_MENY"), QStringLiteral("Zkratka měny"), 80, true);
    m_grid->addColumn(QStringLiteral("KURZ_ZADAVANY"), QStringLiteral("Kurz"), 80, true);
    m_grid->addColumn(QStringLiteral("POZNAMKA"), QStringLiteral("Poznámka"), 200, true);
    m_grid->addColumn(QStringLiteral("NAZEV_MENY"), QStringLiteral("Název měny"), 120, true);
    // The column exists but is hidden; the row editor fills NAZEV_MENY when a currency is chosen.
    m_grid->grid()->setColumnVisible(QStringLiteral("NAZEV_MENY"), false);
    m_grid->onInsert = [this] { editItem(EditMode::New); };
    // Items are changed in their own editor, not in the grid's cells.
    disconnect(m_grid->actionEdit(), &QAction::triggered, m_grid, nullptr);
    disconnect(m_grid->grid(), &DataGrid::activated, m_grid, nullptr);
    // Editing and activation are reconnected so that they open the row editor instead.
    connect(m_grid->actionEdit(), &QAction::triggered, this, [this] { editItem(EditMode::Edit); });
    connect(m_grid->grid(), &DataGrid::activated, this, [this] { editItem(EditMode::Edit); });
    auto* reload = m_grid->toolBar()->addAction(QStringLiteral("Znovunačtení dat"));
    reload->setObjectName(QStringLiteral("ActionRefreshDetail"));
    // The reload action re-reads the item rows through openDetails.
    connect(reload, &QAction::triggered, this, [this] { openDetails(); });
    formLayout()->addRow(m_grid);
    resize(560, 420);
    documentStore().setHeaderFailure(QStringLiteral("Nelze uložit hlavička záznamu"));
    // All or nothing: a refused item takes the header back too, and both stay ready to save.
    addDetail({m_items, m_grid, nullptr, QStringLiteral("ID_ZALOHY_DIET"), QStringLiteral("Chyba při otvírání detailu."),
               QStringLiteral("Nelze uložit položky záznamu"), QStringLiteral("DOP_ZALOHY_DIET_DETAIL")});
}

QWidget* TdZalohyDietEditForm::firstControl() const
{
    // A new advance starts on its driver, an existing one on its items.
    if (TypEditace == EditMode::Edit)
        return m_grid->grid()->view();
    return m_driver;
}

void TdZalohyDietEditForm::afterOpen()
{
    m_lookups->reopenAll();
    // The layout is restored only on the first open, so later reopenings keep the columns as the
    // user left them.
    if (!m_layoutRestored)
        m_grid->restoreLayout(this);
    m_layoutRestored = true;
}

void TdZalohyDietEditForm::editItem(EditMode mode)
{
    // No editor opens while the header or the items are closed, or while the form is read-only.
    if (!IBDataEdit()->isOpen() || !m_items->isOpen() || JenProCteni)
        return;
    // Editing needs a current row; a new item can be added to an empty list.
    if (mode == EditMode::Edit && m_items->isEmpty())
        return;
    // A pending grid edit must settle first; if it does not, no editor opens.
    if (!m_grid->settle())
        return;
    // The header date is read once, here; changing it later does not reach an editor that is
    // already open.
    auto* editor = new TdZalohyDietDetailEditForm(m_items, idRecord, IBDataEdit()->value(QStringLiteral("DATUM")).toDate(), this);
    // Closing deletes the editor, which emits destroyed and runs the handler below.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->TypEditace = mode;
    // The grid as context: when this window goes, the grid is deleted before the open row editor,
    // whose end must then reach nothing of it.
    connect(editor, &QObject::destroyed, m_grid, [this] {
        m_grid->updateButtons();
        // Rows touched while the advance is still opening do not mark it changed.
        if (!Otevirani)
            Zmeneno = true;
    });
    editor->show();
}

bool TdZalohyDietEditForm::beforeSave()
{
    try {
        QList<AdvanceItem> items;
        const int amount = m_items->fieldIndex(QStringLiteral("CASTKA"));
        const int code = m_items->fieldIndex(QStringLiteral("ZKRATKA_MENY"));
        // Every item row counts; an amount that does not convert to a Decimal counts as a default
        // Decimal.
        for (int row = 0; row < m_items->recordCount(); ++row)
            items.append({toDecimal(m_items->valueAt(row, amount)).value_or(Decimal()), m_items->valueAt(row, code).toString()});
        setValue(QStringLiteral("CASTKY"), castkyText(items));
    } catch (const std::exception& e) {
        // The summary is only shown; the advance is saved without a new one.
        Chyba(QStringLiteral("Nelze přepsat částky položek do hlavičky záznamu."), e);
    }
    // The save always goes on, even when the summary failed.
    return true;
}

void TdZalohyDietEditForm::closeEvent(QCloseEvent* event)
{
    // The base close may refuse; the grid layout is stored only when the close is accepted.
    DocumentEditor::closeEvent(event);
    if (event->isAccepted())
        m_grid->storeLayout(this);
}

} // namespace kvoro
