#include "framework/forms/TSabEditCiselnik.h"

#include "framework/core/DialogService.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/forms/GridHost.h"
#include "framework/grid/GridRoutines.h"
#include "framework/routines/DataRoutines.h"

#include <QAction>
#include <QCloseEvent>
#include <QToolBar>

namespace kvoro {

TSabEditCiselnik::TSabEditCiselnik(QWidget* parent) : TSabCiselnik(parent)
{
    // Rows go to the database one by one, with commit.
    IBData()->setCachedUpdates(false);
    IBData()->transaction()->setDefaultAction(FbTransaction::EndAction::Commit);
    setGridEditable(Grid(), true);
    // Tab past the last cell of the last row begins the next row, as "Nový záznam" does.
    dataGrid(Grid())->setNewRowHandler([this] {
        if (TypFormulare == 2 || GeneratorID.isEmpty() || !IBData()->isOpen() || IBData()->insertSql().isEmpty())
            return false;
        InsertExecute();
        return IBData()->state() == TMyIBDataSet::State::Insert;
    });
    m_save = new QAction(QStringLiteral("Uložit záznam"), this);
    m_save->setObjectName(QStringLiteral("ActionUlozit"));
    m_cancel = new QAction(QStringLiteral("Zrušit změny"), this);
    m_cancel->setObjectName(QStringLiteral("ActionZrusit"));
    QAction* before = ToolBar1()->actions().value(4);
    ToolBar1()->insertAction(before, m_save);
    ToolBar1()->insertAction(before, m_cancel);
    for (auto [action, name] : {std::pair{m_save, "BtnZapsat"}, std::pair{m_cancel, "BtnStorno"}}) {
        if (QWidget* b = ToolBar1()->widgetForAction(action))
            b->setObjectName(QString::fromLatin1(name));
        action->setToolTip(hintForButtonName(QString::fromLatin1(name)));
    }
    connect(m_save, &QAction::triggered, this, &TSabEditCiselnik::UlozitZaznam);
    connect(m_cancel, &QAction::triggered, this, &TSabEditCiselnik::ZrusitZmeny);
    connect(IBData(), &TMyIBDataSet::stateChanged, this, &TSabEditCiselnik::updateEditButtons);
    connect(IBData(), &TMyIBDataSet::aboutToPost, this, [this](bool inserting) {
        if (inserting)
            beforeNewRowPosted();
    });
    // A cell edit is posted by the grid; here it is committed and announced, or refused.
    connectGridPosts(
        Grid(), this, [this](int) { afterPost(); }, [](const QString& error) { Chyba(QStringLiteral("Záznam nelze uložit."), error); });
    updateEditButtons();
}

bool TSabEditCiselnik::editing() const
{
    return IBData()->isEditing();
}

void TSabEditCiselnik::updateEditButtons()
{
    m_save->setEnabled(editing());
    m_cancel->setEnabled(editing());
}

bool TSabEditCiselnik::FirstShow()
{
    const bool shown = TSabCiselnik::FirstShow();
    if (TypFormulare == 2)
        setGridEditOnTyping(Grid(), false); // picking a row must not start typing into it
    return shown;
}

void TSabEditCiselnik::OpenData()
{
    // A row still being typed when the connection broke is kept for saving after the new
    // login; the rows are re-read once it is saved or dropped (rereadIfKept).
    if (editing() && IBData()->isOpen()) {
        updateActions();
        updateEditButtons();
        return;
    }
    TSabCiselnik::OpenData();
}

void TSabEditCiselnik::afterOpen()
{
    if (!Tabulka.isEmpty() && IBData()->isOpen()) {
        VyplnUpdate_2(*IBData(), Tabulka);
        // Only a user who may delete may retire; the statement stays empty otherwise.
        if (MazatOznacenim && IBData()->hasField(QStringLiteral("FLAGDEL")) && !IBData()->deleteSql().isEmpty())
            IBData()->setDeleteSql(QStringLiteral("Update ") + Tabulka + QStringLiteral(" set FLAGDEL = 'T' where ID = :OLD_ID"));
        // A user who may neither add nor change rows gets no cell to type into.
        setGridEditable(Grid(), !IBData()->insertSql().isEmpty() || !IBData()->modifySql().isEmpty());
    }
    if (GeneratorID.isEmpty()) {
        if (!m_warnedGenerator) {
            m_warnedGenerator = true;
            DialogService::instance().warning(QStringLiteral("Nebyl zadán generátor jedinečných čísel. Kontaktujte výrobce programu"));
        }
        IBData()->setInsertSql({});
        action(ListAction::Insert)->setVisible(false);
    }
}

void TSabEditCiselnik::InsertExecute()
{
    if (GeneratorID.isEmpty() || !IBData()->isOpen() || IBData()->insertSql().isEmpty())
        return;
    if (editing() && !UlozitZaznam())
        return;
    try {
        // A key that could not be drawn has been reported; no row is begun without one.
        const qint64 id = IBData()->hasField(QStringLiteral("ID")) ? ZjistiGEN_ID(*IBData()->database(), GeneratorID, 1) : 0;
        if (id < 0)
            return;
        IBData()->append();
        if (IBData()->hasField(QStringLiteral("ID")))
            IBData()->setValue(QStringLiteral("ID"), id);
        fillNewRow();
    } catch (const FbError& e) {
        Chyba(QStringLiteral("Záznam nelze založit."), e.text());
        return;
    }
    setGridCurrentRow(Grid(), IBData()->recNo(), true);
    focusGrid(Grid());
    editGridCell(Grid());
}

void TSabEditCiselnik::EditExecute()
{
    if (IBData()->state() != TMyIBDataSet::State::Browse || gridCurrentRow(Grid()) < 0 || IBData()->modifySql().isEmpty())
        return;
    try {
        IBData()->setRecNo(gridCurrentRow(Grid()));
        IBData()->edit(); // "Uložit záznam" and "Zrušit změny" apply from now on
    } catch (const FbError& e) {
        Chyba(QStringLiteral("Záznam nelze opravit."), e.text());
        return;
    }
    focusGrid(Grid());
    editGridCell(Grid());
}

void TSabEditCiselnik::RefreshExecute()
{
    if (!keepOrDropPendingRow())
        return;
    TSabCiselnik::RefreshExecute();
}

bool TSabEditCiselnik::keepOrDropPendingRow()
{
    closeGridEditor(Grid()); // what is typed in the cell belongs to the row
    if (!editing())
        return true;
    if (IBData()->state() == TMyIBDataSet::State::Edit && !IBData()->isModified()) {
        IBData()->cancel(); // opened for editing, nothing typed
        return true;
    }
    const int answer = PotvrzeniNaUlozeni();
    if (answer == BtnCancel || (answer == BtnYes && !UlozitZaznam()))
        return false;
    if (answer == BtnNo)
        ZrusitZmeny();
    return true;
}

bool TSabEditCiselnik::UlozitZaznam()
{
    if (!editing())
        return true;
    closeGridEditor(Grid());
    // A stored row is committed and announced through the dataset's posted signal.
    return postGridRow(Grid());
}

bool TSabEditCiselnik::afterPost()
{
    try {
        IBData()->transaction()->commitRetaining();
    } catch (const FbError& e) {
        Chyba(QStringLiteral("Záznam nelze uložit."), e.text());
        return false;
    }
    const QVariant id = IBData()->hasField(QStringLiteral("ID")) ? IBData()->value(QStringLiteral("ID")) : QVariant();
    RozeslatZpravu(ZpravaAktualizace, id.isNull() ? 0 : id.toLongLong(), handle());
    updateActions();
    rereadIfKept();
    return true;
}

void TSabEditCiselnik::ZrusitZmeny()
{
    closeGridEditor(Grid(), false);
    IBData()->cancel();
    rereadIfKept();
}

void TSabEditCiselnik::rereadIfKept()
{
    // Rows kept through a broken connection are what was read before it: once the row being
    // typed is saved or dropped they are read again (after the post has finished).
    if (IBData()->keptThroughLostConnection())
        QMetaObject::invokeMethod(
            this, [this] { RefreshExecute(); }, Qt::QueuedConnection);
}

void TSabEditCiselnik::DeleteExecute()
{
    if (gridCurrentRow(Grid()) < 0 || Tabulka.isEmpty())
        return;
    focusGrid(Grid());
    if (SmazatZaznam(*dataGrid(Grid()), true, ZpravaAktualizace, handle()))
        updateActions();
}

void TSabEditCiselnik::BtnExportClick()
{
    // A pending row is stored first; only a stored row can be picked.
    closeGridEditor(Grid());
    if (editing() && !UlozitZaznam())
        return;
    TSabCiselnik::BtnExportClick();
}

void TSabEditCiselnik::escapePressed()
{
    if (editing()) {
        ZrusitZmeny();
        return;
    }
    close();
}

void TSabEditCiselnik::handleMessage(int message, qint64 wParam, qint64 lParam)
{
    // The in-grid lists keep what they show; change messages of their relation are theirs.
    if (message == ZpravaAktualizace && message > 0)
        return;
    TSabCiselnik::handleMessage(message, wParam, lParam);
}

void TSabEditCiselnik::closeEvent(QCloseEvent* event)
{
    if (!keepOrDropPendingRow()) {
        event->ignore();
        return;
    }
    FbDatabase* database = IBData()->database();
    if (IBData()->transaction()->isActive() && database && database->isConnected()) {
        try {
            IBData()->transaction()->commit();
        } catch (const FbError& e) {
            Chyba(QStringLiteral("Záznam nelze uložit."), e.text());
        }
    }
    TSabCiselnik::closeEvent(event);
}

} // namespace kvoro
