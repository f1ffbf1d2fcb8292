/*
 * Lists the issued and received invoices tied to one consignment or transport, as a panel hosted
 * under the owner's list. The rows come from a stored procedure picked by the source, with the
 * currency abbreviation joined on. Insert pops a menu whose two actions open a new editor and hand
 * it the owner's value through insertSources. Edit and delete use the row's TYP to choose the
 * received (ID_FP, FAKT_PRIJATE) or issued (ID_FV, FAKT_VYDANE) key, table and change message. A
 * change message for either kind of invoice makes the panel read its rows again for the current
 * owner.
 */
#include "invoicing/ForwardingInvoicesList.h"

#include "forwarding/CommittedStatement.h"
#include "framework/core/DialogService.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/db/FbError.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/HostedList.h"
#include "framework/grid/DataGrid.h"
#include "invoicing/TaFakturyPrijateEditForm.h"
#include "invoicing/TaFakturyVydaneEditForm.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace kvoro {

namespace {

// Shown both when the focused row is flagged locked and when the database's refusal of a delete
// names the lock, so the user sees the same words either way.
const QString kLocked = QStringLiteral("Doklad je uzamčen a nelze jej změnit ani smazat.");

} // namespace

ForwardingInvoicesList::ForwardingInvoicesList(Source source, QWidget* parent) : TSabCiselnik(parent), m_source(source)
{
    // The procedure is fixed by the source at construction; its parameter is the owner's id, and
    // the select wraps it with the currency join from invoicesSelect.
    setSelect(invoicesSelect(source == Source::Consignment ? QStringLiteral("FAKT_ZASILEK_S(:ID_ZASILKY)")
                                                           : QStringLiteral("FAKT_PREPRAV_S(:ID_PREPRAVY)")));
    addColumn(QStringLiteral("TYP"), QStringLiteral("Typ"), 60);
    addColumn(QStringLiteral("DOKLAD"), QStringLiteral("Doklad"), 90);
    addColumn(QStringLiteral("DATUM_ZALOZENI"), QStringLiteral("Vystaveno"), 80);
    addColumn(QStringLiteral("DATUM_SPLATNOSTI"), QStringLiteral("Splatno"), 80);
    addColumn(QStringLiteral("NAZEV_FIRMY"), QStringLiteral("Firma"), 180);
    addColumn(QStringLiteral("CENA_CELKEM"), QStringLiteral("Celkem"), 90);
    addColumn(QStringLiteral("MENA"), QStringLiteral("Měna"), 45);
    addColumn(QStringLiteral("ZBYVA_UHRADIT"), QStringLiteral("Zbývá uhradit"), 90);
    addColumn(QStringLiteral("UZAVRENO"), QStringLiteral("Uzamčeno"), 60);
    addColumn(QStringLiteral("PUVODNI_DOKLAD"), QStringLiteral("Původní doklad"), 90, false);
    addColumn(QStringLiteral("VAR_SYMBOL"), QStringLiteral("Var. symbol"), 90, false);
    setColumnCheckBox(QStringLiteral("UZAVRENO"));
    // Only the shown text changes: EditExecute and DeleteExecute still compare the raw value
    // against "P".
    changeGridColumn(Grid(), QStringLiteral("TYP"), [](DataGrid::Column& c) {
        c.lookup = {{QStringLiteral("V"), QStringLiteral("Vydaná")}, {QStringLiteral("P"), QStringLiteral("Přijatá")}};
    });
    for (const char* amount : {"CENA_CELKEM", "ZBYVA_UHRADIT"})
        changeGridColumn(Grid(), QString::fromLatin1(amount), [](DataGrid::Column& c) { c.format = QStringLiteral("# ### ### ##0.00"); });
    // The rights are those on issued invoices; received ones are opened and deleted by their type.
    Tabulka = QStringLiteral("FAKT_VYDANE");
    ZpravaAktualizace = FAKT_VYDANE_CHANGE;
    TridaEditace = editorClass<TaFakturyVydaneEditForm>();
    MaFiltr = false;

    // Parented to the list, so it is destroyed with it; InsertExecute only pops it up, and its
    // actions call NovaVydana or NovaPrijata.
    m_newMenu = new QMenu(this);
    m_newMenu->setObjectName(QStringLiteral("MenuNovy"));
    QAction* issued = m_newMenu->addAction(QStringLiteral("Vydaná"));
    issued->setObjectName(QStringLiteral("ActionVydana"));
    connect(issued, &QAction::triggered, this, [this] { NovaVydana(); });
    QAction* received = m_newMenu->addAction(QStringLiteral("Přijatá"));
    received->setObjectName(QStringLiteral("ActionPrijata"));
    connect(received, &QAction::triggered, this, [this] { NovaPrijata(); });
}

QString ForwardingInvoicesList::invoicesSelect(const QString& procedure)
{
    // A row whose currency id matches nothing in ALL_MENY still appears, with an empty MENA,
    // because of the left join.
    return QStringLiteral("Select A.*, M.ZKRATKA_MENY as MENA from ") + procedure
           + QStringLiteral(" A left join ALL_MENY M on M.ID = A.ID_MENY");
}

// Gives a null QVariant when the dataset is closed or the grid's current row is outside the
// records, so every caller treats null as nothing to act on.
QVariant ForwardingInvoicesList::focused(const char* field) const
{
    TMyIBDataSet* data = IBData();
    const int row = gridCurrentRow(Grid());
    if (!data->isOpen() || row < 0 || row >= data->recordCount())
        return {};
    return data->valueAt(row, data->fieldIndex(QString::fromLatin1(field)));
}

void ForwardingInvoicesList::InsertExecute()
{
    // The enabled state of the list's action decides, so a call made while Insert is disabled does
    // nothing.
    if (!action(ListAction::Insert)->isEnabled())
        return;
    m_newMenu->popup(QCursor::pos());
}

TaFakturyVydaneEditForm* ForwardingInvoicesList::NovaVydana()
{
    // A null owner means no record is selected in the host, and no editor is opened.
    const QVariant owner = hostedValue(this);
    if (owner.isNull())
        return nullptr;
    // createEditor builds the class set in TridaEditace, the issued-invoice editor; the cast is
    // null if that fails.
    auto* editor = qobject_cast<TaFakturyVydaneEditForm*>(createEditor(EditMode::New));
    if (!editor) {
        Chyba(QStringLiteral("Chyba při otvírání formuláře editace."));
        return nullptr;
    }
    editor->show();
    // When the editor's dataset did not open, the editor stays shown but receives no lines.
    if (!editor->IBDataEdit()->isOpen())
        return editor;
    editor->insertSources(
        m_source == Source::Consignment ? TaFakturyVydaneEditForm::PrenosZasilka : TaFakturyVydaneEditForm::PrenosPreprava, {owner});
    return editor;
}

TaFakturyPrijateEditForm* ForwardingInvoicesList::NovaPrijata()
{
    const QVariant owner = hostedValue(this);
    if (owner.isNull())
        return nullptr;
    // Received invoices are not the list's editor class, so the editor is built here and given its
    // change message, the calling window and the new-record mode before it is shown.
    auto* editor = new TaFakturyPrijateEditForm;
    editor->ZpravaAktualizace = FAKT_PRIJATE_CHANGE;
    editor->OknoVolajici = handle();
    editor->TypEditace = EditMode::New;
    editor->show();
    if (!editor->IBDataEdit()->isOpen())
        return editor;
    editor->insertSources(
        m_source == Source::Consignment ? TaFakturyPrijateEditForm::PrenosZasilka : TaFakturyPrijateEditForm::PrenosPreprava, {owner});
    return editor;
}

void ForwardingInvoicesList::EditExecute()
{
    if (!action(ListAction::Edit)->isEnabled())
        return;
    const QString type = focused("TYP").toString();
    // Any TYP other than "P", an empty one included, is taken as an issued invoice and read by
    // ID_FV.
    const QVariant id = focused(type == QLatin1String("P") ? "ID_FP" : "ID_FV");
    if (id.isNull())
        return;
    const bool received = type == QLatin1String("P");
    // The editor is opened by its class name with the id, the change message of its kind and this
    // window as caller; false means it could not be opened.
    if (!openRecordEditor(received ? QStringLiteral("TaFakturyPrijateEditForm") : QStringLiteral("TaFakturyVydaneEditForm"), id,
                          received ? FAKT_PRIJATE_CHANGE : FAKT_VYDANE_CHANGE, handle()))
        Chyba(QStringLiteral("Chyba při otvírání formuláře editace."));
}

void ForwardingInvoicesList::DeleteExecute()
{
    if (!action(ListAction::Delete)->isEnabled())
        return;
    const int row = gridCurrentRow(Grid());
    const bool received = focused("TYP").toString() == QLatin1String("P");
    const QVariant id = focused(received ? "ID_FP" : "ID_FV");
    if (row < 0 || id.isNull())
        return;
    // The database refuses a locked invoice too; the user hears why in the program's words.
    if (focused("UZAVRENO").toString() == QLatin1String("T")) {
        DialogService::instance().warning(kLocked);
        return;
    }
    // The whole invoice goes, with its items and payments: asked first.
    if (DialogService::instance().question(QStringLiteral("Opravdu si přejete smazat záznam?")) != BtnYes)
        return;
    try {
        // The table follows the row's type and the id is bound as :ID.
        runCommitted(*IBData()->database(),
                     QStringLiteral("Delete from ") + (received ? QStringLiteral("FAKT_PRIJATE") : QStringLiteral("FAKT_VYDANE"))
                         + QStringLiteral(" where ID = :ID"),
                     {{QStringLiteral("ID"), id}});
    } catch (const std::exception& e) {
        const QString text = errorText(e);
        // The refusal is recognised by the exception name E_FAKT_UZAMCENO or by the locked message
        // itself; any other error is shown with its text.
        if (text.contains(QStringLiteral("E_FAKT_UZAMCENO")) || text.contains(kLocked))
            DialogService::instance().warning(kLocked);
        else
            Chyba(QStringLiteral("Záznam nelze smazat."), text);
        return;
    }
    // The panel reads its rows again for the same owner, then the change is announced so other
    // windows showing invoices of that kind can refresh.
    reopenHostedList(this, hostedValue(this));
    RozeslatZpravu(received ? FAKT_PRIJATE_CHANGE : FAKT_VYDANE_CHANGE, 0, handle());
}

void ForwardingInvoicesList::handleMessage(int message, qint64 wParam, qint64 lParam)
{
    // The panel's rows are the invoices of its owner's record: any change of an invoice reads them again.
    if (message == FAKT_VYDANE_CHANGE || message == FAKT_PRIJATE_CHANGE) {
        // A message that arrives while the panel is not hosted or its data is closed is dropped;
        // every other message goes to the base list.
        if (isHostedList(this) && IBData()->isOpen())
            reopenHostedList(this, hostedValue(this));
        return;
    }
    TSabCiselnik::handleMessage(message, wParam, lParam);
}

} // namespace kvoro
