/*
 * Shows the list of issued invoices. The constructor sets the select, which joins currency,
 * states, supplier, customer and author. It also sets the columns and their formats, the editor,
 * print and filter factories, and the toolbar and context-menu actions. focusedLocked reads
 * UZAVRENO of the current row. Locking, unlocking, delete and the context-menu text all depend on
 * that one focused row, while locking and the exports act on every selected row.
 * UzamknoutOdemknout builds one statement for the selected keys, runs it in its own transaction
 * and refreshes the list. The Aconto and FIBU exports both go through exportPicked.
 */
#include "invoicing/TaFakturyVydaneForm.h"

#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"
#include "framework/core/Rights.h"
#include "framework/documents/DocumentLock.h"
#include "framework/forms/DisabledReason.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/LockIcon.h"
#include "framework/grid/DataGrid.h"
#include "framework/routines/Lookups.h"
#include "invoicing/AcontoExport.h"
#include "invoicing/FibuExport.h"
#include "invoicing/InvoiceExportRun.h"
#include "invoicing/InvoiceListLook.h"
#include "invoicing/InvoiceRules.h"
#include "invoicing/PaymentsPanel.h"
#include "invoicing/TaFaktVydaneUhradyForm.h"
#include "invoicing/TaFakturyVydaneEditForm.h"
#include "invoicing/TaFakturyVydaneFiltrForm.h"
#include "invoicing/TaFakturyVydanePrintFrm.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace kvoro {

TaFakturyVydaneForm::TaFakturyVydaneForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TaFakturyVydaneForm"));
    setWindowTitle(QStringLiteral("Faktury vydané"));
    // The author's profile comes through the procedure that gives exactly one row per login, so
    // that a retired profile beside a new one does not show an invoice twice.
    setSelect(QStringLiteral(
        "select a.*, m.zkratka_meny as mena, "
        // An account typed with its bank code ("2704269517/0800") prints as typed, one without gets it.
        "case when a.kod_banky is null or a.cislo_uctu is null or a.cislo_uctu containing '/' then a.cislo_uctu "
        "else a.cislo_uctu || '/' || a.kod_banky end as ucet_banka, "
        "s1.nazev_statu as adresa_nazev_statu, s2.nazev_statu as fak_adresa_nazev_statu, "
        "d.iban as dodavatel_iban, d.zkratka as dodavatel_zkratka, o.zkratka as odberatel_zkratka, "
        "u.jmeno_prijmeni as uzivatel_jmeno, u.telefon as uzivatel_telefon, u.telefon2 as uzivatel_telefon2, u.mail as uzivatel_mail "
        "from fakt_vydane a "
        "left join all_meny m on m.id = a.id_meny "
        "left join all_staty s1 on s1.id = a.adresa_id_staty "
        "left join all_staty s2 on s2.id = a.fak_adresa_id_staty "
        "left join all_firmy d on d.id = a.dodavatel_id_firmy "
        "left join all_firmy o on o.id = a.prijemce_id_firmy "
        "left join all_sel_uzivatel(a.zadal) u on 1 = 1 "
        "order by a.datum_zalozeni desc, a.doklad desc"));
    // Unpaid invoices are drawn bold: a date column holds a whole bold date.
    QFont bold = font();
    bold.setBold(true);
    // The bold variant of the form's font is measured, so a bold date fits in each of the three
    // date columns. The text is a sample date string, and 16 is added to its width.
    const int dateWidth = QFontMetrics(bold).horizontalAdvance(QStringLiteral("28.12.2088")) + 16;
    addColumn(QStringLiteral("DOKLAD"), QStringLiteral("Doklad"), 100);
    addColumn(QStringLiteral("DATUM_ZALOZENI"), QStringLiteral("Vystaveno"), dateWidth);
    addColumn(QStringLiteral("DATUM_ZD_PLNENI"), QStringLiteral("DUZP"), dateWidth);
    addColumn(QStringLiteral("DATUM_SPLATNOSTI"), QStringLiteral("Splatno"), dateWidth);
    addColumn(QStringLiteral("NAZEV_FIRMY"), QStringLiteral("Odběratel"), 190);
    addColumn(QStringLiteral("ODBERATEL_ZKRATKA"), QStringLiteral("Zkratka odběratele"), 80, false);
    addColumn(QStringLiteral("ANOTACE"), QStringLiteral("Anotace"), 130);
    addColumn(QStringLiteral("ZAKLAD_CELKEM"), QStringLiteral("Základ"), 95);
    addColumn(QStringLiteral("DPH_CELKEM"), QStringLiteral("DPH"), 85);
    addColumn(QStringLiteral("CENA_CELKEM"), QStringLiteral("Celkem"), 95);
    addColumn(QStringLiteral("MENA"), QStringLiteral("Měna"), 45);
    addColumn(QStringLiteral("UHRAZENO"), QStringLiteral("Uhrazeno"), 95);
    addColumn(QStringLiteral("ZBYVA_UHRADIT"), QStringLiteral("Zbývá uhradit"), 95);
    addColumn(QStringLiteral("VAR_SYMBOL"), QStringLiteral("Var. symbol"), 90, false);
    addColumn(QStringLiteral("EXTERNI_CISLO"), QStringLiteral("Ext. číslo"), 90, false);
    addColumn(QStringLiteral("ZPUSOB_UHRADY"), QStringLiteral("Způsob úhrady"), 90, false);
    addColumn(QStringLiteral("DOBROPIS"), QStringLiteral("Dobropis"), 60, false);
    addColumn(QStringLiteral("STORNO"), QStringLiteral("Storno"), 60, false);
    addColumn(QStringLiteral("UZAVRENO"), QStringLiteral("Uzavřeno"), 60, false);
    addColumn(QStringLiteral("VYEXPORTOVANO"), QStringLiteral("Exportováno"), 60, false);
    addColumn(QStringLiteral("ZADAL"), QStringLiteral("Zapsal"), 80, false);
    // Amounts are shown with thousands grouped by spaces and two decimals.
    for (const char* amount : {"ZAKLAD_CELKEM", "DPH_CELKEM", "CENA_CELKEM", "UHRAZENO", "ZBYVA_UHRADIT"})
        setColumnFormat(QString::fromLatin1(amount), QStringLiteral("# ### ### ##0.00"));
    // These flags are shown as check boxes. focusedLocked treats UZAVRENO as set only when it
    // holds exactly "T".
    for (const char* flag : {"DOBROPIS", "STORNO", "UZAVRENO", "VYEXPORTOVANO"})
        setColumnCheckBox(QString::fromLatin1(flag));
    Tabulka = QStringLiteral("FAKT_VYDANE");
    ZpravaAktualizace = FAKT_VYDANE_CHANGE;
    // VytvoritKopii relies on this factory producing TaFakturyVydaneEditForm; an editor of any
    // other class gets no copied data.
    TridaEditace = editorClass<TaFakturyVydaneEditForm>();
    TridaTisku = []() -> QWidget* { return new TaFakturyVydanePrintFrm; };
    TridaFiltru = [](TSabCiselnik* list) -> ListFilter* { return new TaFakturyVydaneFiltrForm(list); };
    // Multi-selection is what lets locking, unlocking and the exports act on several invoices at
    // once.
    setGridMultiSelect(Grid(), true);

    // The row's payment state colours every cell; a locked invoice shows a lock before its number.
    installPaymentColours(*this, "UZAVRENO");

    QToolBar* bar = ToolBar1();
    bar->addSeparator();
    m_uhrady = new PaymentsPanel(this, [] { return new TaFaktVydaneUhradyForm; });
    m_legenda = bar->addAction(QStringLiteral("Legenda"));
    m_legenda->setObjectName(QStringLiteral("ActionLegenda"));
    connect(m_legenda, &QAction::triggered, this, &TaFakturyVydaneForm::ZobrazitLegendu);
    m_kopie = bar->addAction(QStringLiteral("Vytvořit kopii faktury"));
    m_kopie->setObjectName(QStringLiteral("ActionKopie"));
    connect(m_kopie, &QAction::triggered, this, &TaFakturyVydaneForm::VytvoritKopii);

    QMenu* menu = dataGrid(Grid())->contextMenu();
    m_uzamknout = new QAction(QStringLiteral("Uzamknout"), this);
    m_uzamknout->setObjectName(QStringLiteral("ItemUzamknout"));
    // The action is inserted before the menu's first action. On an empty menu, value(0) is null
    // and Qt then appends the action.
    menu->insertAction(menu->actions().value(0), m_uzamknout);
    connect(m_uzamknout, &QAction::triggered, this, &TaFakturyVydaneForm::UzamknoutOdemknout);
    // The text is set again each time the menu opens, because the focused row and its lock state
    // can change between openings. The handler itself decides the direction when triggered.
    connect(menu, &QMenu::aboutToShow, this,
            [this] { m_uzamknout->setText(focusedLocked() ? QStringLiteral("Odemknout") : QStringLiteral("Uzamknout")); });
    // Aconto and FIBU are added only when the inherited context menu has a submenu named
    // ItemExport; otherwise the list offers no export.
    if (auto* exportMenu = menu->findChild<QMenu*>(QStringLiteral("ItemExport"))) {
        // The accounting exports of the picked invoices.
        QAction* aconto = exportMenu->addAction(QStringLiteral("Aconto"));
        aconto->setObjectName(QStringLiteral("ItemExportAconto"));
        connect(aconto, &QAction::triggered, this, &TaFakturyVydaneForm::itemExportAcontoClick);
        QAction* fibu = exportMenu->addAction(QStringLiteral("FIBU"));
        fibu->setObjectName(QStringLiteral("ItemExportFIBU"));
        connect(fibu, &QAction::triggered, this, &TaFakturyVydaneForm::itemExportFIBUClick);
    }
    resize(980, 520);
}

bool TaFakturyVydaneForm::focusedLocked() const
{
    TMyIBDataSet* data = IBData();
    const int row = gridCurrentRow(Grid());
    // The result is false when the data is closed, when no row is current (row -1), or when the
    // row is outside the loaded records.
    return data->isOpen() && row >= 0 && row < data->recordCount()
           && data->valueAt(row, data->fieldIndex(QStringLiteral("UZAVRENO"))).toString() == QLatin1String("T");
}

void TaFakturyVydaneForm::ZobrazitLegendu()
{
    showPaymentLegend();
}

void TaFakturyVydaneForm::VytvoritKopii()
{
    const QVariant source = currentKey();
    // A null key means no focused invoice, so nothing opens.
    if (source.isNull() || !TridaEditace)
        return;
    // The editor is created in New mode and shown first, then filled from the source. If it is not
    // the invoice editor, it stays an empty new record.
    TSabEdit* editor = createEditor(EditMode::New);
    editor->show();
    if (auto* invoice = qobject_cast<TaFakturyVydaneEditForm*>(editor))
        invoice->CreateCopyFrom(source);
}

void TaFakturyVydaneForm::UzamknoutOdemknout()
{
    TMyIBDataSet* data = IBData();
    if (!data->isOpen())
        return;
    // The direction comes from the focused row only. For example, with the focused invoice locked,
    // every selected invoice is unlocked, including ones that were already unlocked.
    const bool lock = !focusedLocked();
    FbDatabase* database = data->database();
    // Rights are checked only for unlocking. The user's membership in kUnlockGroup is read from
    // TestPravo's bits and handed, with the user and role, to mayUnlockDocument. Locking needs no
    // check here.
    if (!lock) {
        const QString user = database->userName();
        const bool member = (TestPravo(user, QString::fromLatin1(kUnlockGroup)) & RightMembership) != 0;
        if (!mayUnlockDocument(user, database->role(), member)) {
            DialogService::instance().warning(unlockRefusedMessage());
            return;
        }
    }
    QList<QVariant> ids;
    const int key = data->fieldIndex(QStringLiteral("ID"));
    for (int row : gridSelectedRows(Grid()))
        ids.append(data->valueAt(row, key));
    // When lockStatement gives no statement, the user is warned that nothing is picked and the
    // database is not touched.
    const std::optional<QString> statement = lockStatement(lock, ids);
    if (!statement) {
        DialogService::instance().warning(QStringLiteral("Nejsou vybrané žádné položky"));
        return;
    }
    // The update runs in a transaction of its own. The statement is kept in an inner block so it
    // is destroyed before the commit. On an error the message is shown and the list is not
    // refreshed.
    try {
        FbTransaction transaction(database);
        transaction.start();
        {
            FbStatement update(database, &transaction);
            update.prepare(*statement);
            update.execute();
        }
        transaction.commit();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze provést příkaz"), errorText(e));
        return;
    }
    // The refresh reloads UZAVRENO, so the lock marks and later lock decisions see the new state.
    RefreshExecute();
}

QList<qint64> TaFakturyVydaneForm::pickedInvoices() const
{
    QList<qint64> ids;
    TMyIBDataSet* data = IBData();
    // A closed dataset yields no keys, and the export then gets an empty list.
    if (!data->isOpen())
        return ids;
    const int key = data->fieldIndex(QStringLiteral("ID"));
    for (int row : gridSelectedRows(Grid()))
        ids.append(data->valueAt(row, key).toLongLong());
    return ids;
}

qsizetype TaFakturyVydaneForm::exportPicked(InvoiceExporter& exporter)
{
    FbDatabase* database = IBData()->database();
    // Without a database the export is not run and 0 is returned.
    if (!database)
        return 0;
    const qsizetype count = InvoiceExportRun::run(this, *database, exporter, pickedInvoices());
    // A run that exported nothing stays silent. Otherwise the list is refreshed only when the
    // exporter marks invoices, so that the changed flags show, and the user is then told the
    // count.
    if (count > 0) {
        if (exporter.marksInvoices())
            RefreshExecute();
        DialogService::instance().information(exportedInvoicesText(count));
    }
    return count;
}

void TaFakturyVydaneForm::itemExportAcontoClick()
{
    AcontoExport exporter;
    exportPicked(exporter);
}

void TaFakturyVydaneForm::itemExportFIBUClick()
{
    FibuExport exporter;
    exportPicked(exporter);
}

void TaFakturyVydaneForm::DeleteExecute()
{
    // The database refuses it too; the user hears why in the program's words.
    if (focusedLocked()) {
        DialogService::instance().warning(QStringLiteral("Doklad je uzamčen a nelze jej změnit ani smazat."));
        return;
    }
    TSabCiselnik::DeleteExecute();
}

} // namespace kvoro
