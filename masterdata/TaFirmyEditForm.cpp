/*
 * Edits one company of ALL_FIRMY as a document: the header record in IBDataEdit plus detail lists
 * of representatives, cost centres, links to other companies, company types and fleet. The
 * constructor creates the datasets and lookups, builds the pages on them, and then declares the
 * parts the document store saves together. Reactions to input are suppressed while Otevirani is
 * set during opening. The trade address is mirrored into the invoicing address against a snapshot
 * taken in afterOpen. The ARES button fills the header from the register, and picks in the bank,
 * company and type lists come back through transferValue with their mark.
 */
#include "masterdata/TaFirmyEditForm.h"

#include "framework/core/DialogService.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/documents/CurrentFirm.h"
#include "framework/documents/DocumentStore.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/grid/DataGrid.h"
#include "framework/grid/GridModel.h"
#include "framework/routines/DataRoutines.h"
#include "framework/settings/IniFile.h"
#include "masterdata/AresChangesDialog.h"
#include "masterdata/AresClient.h"
#include "masterdata/CompanyRules.h"
#include "masterdata/ContactLinks.h"
#include "masterdata/MasterdataHost.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace kvoro {

namespace {

// Key column of the header, the lookups and the detail rows.
const QString kId = QStringLiteral("ID");
// Column tying each detail row to its company, and the parameter name of the detail selects.
const QString kIdFirmy = QStringLiteral("ID_FIRMY");

// Narrow button for the end of a row. autoDefault is off so that Enter in a box does not press it.
QPushButton* smallButton(const QString& text, const QString& name, const QString& hint, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->setAutoDefault(false);
    button->setMaximumWidth(40);
    return button;
}

} // namespace

// The order matters. The detail datasets and lookups must exist before buildPages binds grids and
// combos to them, and declareDocument needs the pages and grids that buildPages creates.
TaFirmyEditForm::TaFirmyEditForm(QWidget* parent) : DocumentEditor(parent)
{
    setObjectName(QStringLiteral("TaFirmyEditForm"));
    setRecordName(QStringLiteral("Firmy"));
    setRelation(QStringLiteral("ALL_FIRMY"));
    GeneratorID = QStringLiteral("GEN_ALL_FIRMY_ID");
    addRunningNumber(QStringLiteral("CISLO_FIRMY"), QStringLiteral("Číslo firmy:"), QStringLiteral("GEN_ALL_FIRMY_CISLO_FIRMY"));
    QLineEdit* zkratka = addText(QStringLiteral("ZKRATKA"), QStringLiteral("Zkratka/\nExt. číslo:"));
    zkratka->setMaxLength(10);
    // The abbreviation may be the number a partner knows the company by: typing it keeps the
    // shown company number.
    keepRunningNumberOnTyping(QStringLiteral("CISLO_FIRMY"), zkratka);

    // Appended to the selects of plain views; the stored-procedure selects take ID_FIRMY as an
    // argument instead.
    const QString idFirmyParam = QStringLiteral(" where ID_FIRMY=:ID_FIRMY");
    m_zastupci = detailRows("IBDataZastupci", QStringLiteral("Select * from ALL_FIRMY_ZASTUPCI") + idFirmyParam);
    m_strediska = detailRows("IBDataStrediska", QStringLiteral("Select * from DOP_SEL_STREDISKA") + idFirmyParam);
    m_vazby = detailRows("IBDataVazby", QStringLiteral("Select * from ALL_SEL_FIRMA_VAZBY(:ID_FIRMY)"));
    m_typy = detailRows("IBDataTypy", QStringLiteral("Select * from ALL_SEL_FIRMY_TYPY") + idFirmyParam);
    m_vozovyPark = detailRows("IBDataVozovyPark", QStringLiteral("Select * from DOP_SEL_FIRMA_DRUHY_VOZIDEL(:ID_FIRMY)"));
    // Deleted states stay offered only where this record already uses them.
    m_staty = addLookup(
        "IBDataStaty",
        QStringLiteral("Select ID, STAT from ALL_SEL_STATY where FLAGDEL='F' or ID = :ADRESA_ID_STATY or ID = :FAK_ADRESA_ID_STATY"),
        QStringLiteral("Nelze otevřít seznam států."), {ALL_STATY_CHANGE});
    m_banky = addLookup("IBDataBanky", QStringLiteral("Select ID, BANKA from ALL_SEL_BANKY"),
                        QStringLiteral("Nelze otevřít seznam bankovních ústavů."), {ALL_BANKY_CHANGE});

    buildPages();

    // A new state of the trade address is the invoicing state too while that has none.
    connect(IBDataEdit(), &TMyIBDataSet::fieldChanged, this, [this](int, int field) {
        TMyIBDataSet* data = IBDataEdit();
        // Ignores changes made while the record is being loaded, and changes to any field other
        // than the trade state.
        if (Otevirani || data->field(field).name != QLatin1String("ADRESA_ID_STATY"))
            return;
        // A state already chosen for invoicing is never replaced, and clearing the trade state
        // leaves the invoicing one alone.
        if (data->value(QStringLiteral("FAK_ADRESA_ID_STATY")).isNull() && !data->value(field).isNull())
            data->setValue(QStringLiteral("FAK_ADRESA_ID_STATY"), data->value(field));
    });
    declareDocument();
    resize(820, 640);
}

// The page's layout must be a QFormLayout; each page built here installs one before its first
// field. A maxLength of 0 leaves QLineEdit's own limit. A given button, or any other widget, goes
// into a row widget to the right of the edit, which takes the spare width. The edit is bound to
// `field` and returned so callers can connect to it.
QLineEdit* TaFirmyEditForm::addField(QWidget* page, const QString& field, const QString& label, int maxLength, QWidget* button)
{
    auto* form = qobject_cast<QFormLayout*>(page->layout());
    auto* edit = new QLineEdit(page);
    edit->setObjectName(QStringLiteral("ed") + field);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    auto* caption = new QLabel(label, page);
    caption->setBuddy(edit);
    edit->setAccessibleName(label);
    if (button) {
        auto* row = new QWidget(page);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(edit, 1);
        button->setParent(row);
        layout->addWidget(button);
        form->addRow(caption, row);
    } else {
        form->addRow(caption, edit);
    }
    binder()->bind(edit, field);
    return edit;
}

// Creates a check box named "cb" plus the field, bound to that field; the caller places it in a
// layout.
QCheckBox* TaFirmyEditForm::addFlag(QWidget* parent, const QString& field, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QStringLiteral("cb") + field);
    box->setAccessibleName(caption);
    binder()->bind(box, field);
    // A role that applies stands out.
    connect(box, &QCheckBox::toggled, box, [box](bool on) {
        QFont font = box->font();
        font.setBold(on);
        box->setFont(font);
    });
    return box;
}

// Builds every page in tab order. The basic page holds address tabs, contacts, identifiers, and
// roles with types in a 2×2 grid. Then come the representatives, cost centres, links, fleet and
// Rozlišení pages, and finally the hook for showing the fleet page.
void TaFirmyEditForm::buildPages()
{
    // --- Základní informace ------------------------------------------------------------------
    m_pageZakladni = new QWidget(Panel());
    m_pageZakladni->setObjectName(QStringLiteral("TabZakladniInformace"));
    auto* basic = new QGridLayout(m_pageZakladni);
    m_addressPages = new QTabWidget(m_pageZakladni);
    m_addressPages->setObjectName(QStringLiteral("PageControlAdresy"));
    m_addressPages->setAccessibleName(QStringLiteral("Adresy"));
    m_pageObchodni = new QWidget(m_addressPages);
    m_pageObchodni->setObjectName(QStringLiteral("TabObchodniJmeno"));
    // addField looks up the form layout installed here on the page.
    new QFormLayout(m_pageObchodni);
    auto* invoicing = new QWidget(m_addressPages);
    invoicing->setObjectName(QStringLiteral("TabFakturacniAdresa"));
    new QFormLayout(invoicing);
    m_addressPages->addTab(m_pageObchodni, QStringLiteral("Obchodní jméno"));
    m_addressPages->addTab(invoicing, QStringLiteral("Fakturační adresa"));

    // Each state combo lists m_staty by STAT and stores the chosen row's ID; its accessible name
    // tells the trade and invoicing states apart.
    const auto stateCombo = [this](QWidget* page, const QString& field) {
        auto* box = new QComboBox(page);
        box->setObjectName(QStringLiteral("cb") + field);
        auto* caption = new QLabel(QStringLiteral("Stát:"), page);
        caption->setBuddy(box);
        box->setAccessibleName(page == m_pageObchodni ? QStringLiteral("Stát") : QStringLiteral("Fakturační stát"));
        qobject_cast<QFormLayout*>(page->layout())->addRow(caption, box);
        binder()->bind(box, field, m_staty, kId, QStringLiteral("STAT"));
    };
    const struct
    {
        const char* field;
        const char* label;
        int size;
    } address[] = {{"NAZEV_FIRMY", "Název firmy:", 80},
                   {"ADRESA_ULICE", "Ulice:", 40},
                   {"ADRESA_ULICE2", "Ulice 2:", 40},
                   {"ADRESA_PSC", "PSČ:", 8},
                   {"ADRESA_MESTO", "Město:", 40}};
    // Each address field is made twice: on the trade page, and with a FAK_ prefix on the invoicing
    // page, e.g. ADRESA_MESTO and FAK_ADRESA_MESTO. mirrorOnAccept joins each pair. The invoicing
    // copy's accessible name becomes e.g. "Fakturační město:".
    for (const auto& a : address) {
        const QString field = QString::fromLatin1(a.field);
        QLineEdit* trade = addField(m_pageObchodni, field, QString::fromUtf8(a.label), a.size);
        const QString invoicingField = QStringLiteral("FAK_") + field;
        addField(invoicing, invoicingField, QString::fromUtf8(a.label), a.size)
            ->setAccessibleName(QStringLiteral("Fakturační ") + QString::fromUtf8(a.label).toLower());
        mirrorOnAccept(trade, field, invoicingField);
    }
    stateCombo(m_pageObchodni, QStringLiteral("ADRESA_ID_STATY"));
    addField(m_pageObchodni, QStringLiteral("PO_BOX"), QStringLiteral("P.O.Box:"), 20);
    stateCombo(invoicing, QStringLiteral("FAK_ADRESA_ID_STATY"));
    basic->addWidget(m_addressPages, 0, 0);

    auto* contacts = new QWidget(m_pageZakladni);
    contacts->setObjectName(QStringLiteral("PanelKontakty"));
    new QFormLayout(contacts);
    // Each dial button reads its box's text at click time, so it dials what is typed, saved or
    // not.
    for (int i = 1; i <= 3; ++i) {
        QPushButton* dial =
            smallButton(QStringLiteral("☎"), QStringLiteral("BtnVolat%1").arg(i), QStringLiteral("Vytočit telefon %1").arg(i), contacts);
        QLineEdit* phone = addField(contacts, QStringLiteral("TELEFON_%1").arg(i), QStringLiteral("Telefon %1:").arg(i), 20, dial);
        connect(dial, &QPushButton::clicked, this, [phone] { VytocitTelefon(phone->text()); });
    }
    addField(contacts, QStringLiteral("FAX_1"), QStringLiteral("Fax 1:"), 20);
    addField(contacts, QStringLiteral("FAX_2"), QStringLiteral("Fax 2:"), 20);
    for (int i = 1; i <= 2; ++i) {
        QPushButton* send = smallButton(QStringLiteral("@"), QStringLiteral("BtnEmail%1").arg(i),
                                        QStringLiteral("Poslat e-mail na Email %1").arg(i), contacts);
        QLineEdit* mail = addField(contacts, QStringLiteral("MAIL_%1").arg(i), QStringLiteral("Email %1:").arg(i), 40, send);
        connect(send, &QPushButton::clicked, this, [mail] { PoslatEmail(mail->text()); });
    }
    addField(contacts, QStringLiteral("WWW_1"), QStringLiteral("WWW 1:"), 40);
    addField(contacts, QStringLiteral("WWW_2"), QStringLiteral("WWW 2:"), 40);
    basic->addWidget(contacts, 0, 1);

    auto* ids = new QWidget(m_pageZakladni);
    ids->setObjectName(QStringLiteral("PanelIdentifikace"));
    auto* idsForm = new QFormLayout(ids);
    {
        QPushButton* ares = smallButton(QStringLiteral("Načíst z ARES"), QStringLiteral("BtnAres"),
                                        QStringLiteral("Načíst název, DIČ a sídlo firmy z registru ARES podle IČO"), ids);
        // The IČO box gets the ARES button; leaving the box may also offer the lookup through
        // icoTyped.
        QLineEdit* ico = addField(ids, QStringLiteral("ICO"), QStringLiteral("IČO:"), 20, ares);
        connect(ares, &QPushButton::clicked, this, &TaFirmyEditForm::nacistZAres);
        connect(ico, &QLineEdit::editingFinished, this, &TaFirmyEditForm::icoTyped);
    }
    addField(ids, QStringLiteral("DIC"), QStringLiteral("DIČ:"), 20);
    idsForm->addRow(QString(), addFlag(ids, QStringLiteral("PLATCE_DPH"), QStringLiteral("Plátce DPH")));
    {
        auto* bankRow = new QWidget(ids);
        auto* bankLayout = new QHBoxLayout(bankRow);
        bankLayout->setContentsMargins(0, 0, 0, 0);
        // The bank combo lists m_banky by BANKA and stores ID_BANKY; its "..." button opens the
        // full bank list through vybratBanku.
        auto* bank = new QComboBox(bankRow);
        bank->setObjectName(QStringLiteral("cbID_BANKY"));
        QPushButton* pick =
            smallButton(QStringLiteral("..."), QStringLiteral("BtnBanka"), QStringLiteral("Vybrat banku ze seznamu bank"), bankRow);
        bankLayout->addWidget(bank, 1);
        bankLayout->addWidget(pick);
        auto* caption = new QLabel(QStringLiteral("Banka:"), ids);
        caption->setBuddy(bank);
        bank->setAccessibleName(QStringLiteral("Banka"));
        bank->setProperty(kCodeListButtonProperty, QVariant::fromValue<QObject*>(pick));
        idsForm->addRow(caption, bankRow);
        binder()->bind(bank, QStringLiteral("ID_BANKY"), m_banky, kId, QStringLiteral("BANKA"));
        connect(pick, &QPushButton::clicked, this, &TaFirmyEditForm::vybratBanku);
    }
    addField(ids, QStringLiteral("CISLO_UCTU"), QStringLiteral("Číslo účtu:"), 30);
    addField(ids, QStringLiteral("IBAN"), QStringLiteral("IBAN:"), 30);
    addField(ids, QStringLiteral("KOD_OBLASTI"), QStringLiteral("Kód oblasti:"), 6);
    {
        auto* days = new QLabel(QStringLiteral("dní"), ids);
        // The "dní" label takes the button slot, so it sits to the right of the due-days box.
        QLineEdit* due = addField(ids, QStringLiteral("SPLATNOST_FAKTUR"), QStringLiteral("Splatnost faktur:"), 4, days);
        due->setMaximumWidth(60);
    }
    basic->addWidget(ids, 1, 0);

    auto* roles = new QGroupBox(QStringLiteral("Firma je"), m_pageZakladni);
    roles->setObjectName(QStringLiteral("GroupRole"));
    auto* rolesLayout = new QGridLayout(roles);
    const struct
    {
        const char* field;
        const char* caption;
    } roleFlags[] = {{"ZAKAZNIK", "Zákazník"},
                     {"DOPRAVCE", "Dopravce"},
                     {"ODESILATEL", "Odesílatel"},
                     {"PRIJEMCE", "Příjemce"},
                     {"DODAVATEL", "Dodavatel"},
                     {"MISTO_NAKLADKY", "Místo nakládky"},
                     {"MISTO_VYKLADKY", "Místo vykládky"}};
    // Seven flags in two columns: index/2 gives the row and index%2 the column, so "Místo
    // vykládky" (index 6) sits alone in row 3.
    int index = 0;
    for (const auto& r : roleFlags) {
        rolesLayout->addWidget(addFlag(roles, QString::fromLatin1(r.field), QString::fromUtf8(r.caption)), index / 2, index % 2);
        ++index;
    }
    auto* typesBox = new QGroupBox(QStringLiteral("Typ firmy"), m_pageZakladni);
    auto* typesLayout = new QVBoxLayout(typesBox);
    m_gridTypy = new TSabDetailGrid(m_typy, typesBox);
    m_gridTypy->setObjectName(QStringLiteral("GridTypy"));
    m_gridTypy->setAccessibleName(QStringLiteral("Typ firmy"));
    m_gridTypy->addColumn(QStringLiteral("TYP"), QStringLiteral("Typ firmy"), 200, true);
    // Inserting into the types grid opens the type list for picking instead of adding a blank row.
    m_gridTypy->onInsert = [this] { PridatTypy(); };
    typesLayout->addWidget(m_gridTypy);
    auto* right = new QVBoxLayout;
    right->addWidget(roles);
    right->addWidget(typesBox, 1);
    basic->addLayout(right, 1, 1);
    addPage(m_pageZakladni, QStringLiteral("Základní informace"));
    pages()->setObjectName(QStringLiteral("PageControl1"));
    pages()->setAccessibleName(QStringLiteral("Stránky firmy"));

    // --- the detail lists ----------------------------------------------------------------------
    const auto detailPage = [this](const char* name, const QString& caption, TSabDetailGrid* grid) {
        auto* page = new QWidget(Panel());
        page->setObjectName(QString::fromLatin1(name));
        auto* layout = new QVBoxLayout(page);
        grid->setParent(page);
        grid->setAccessibleName(caption);
        layout->addWidget(grid);
        addPage(page, caption);
        return page;
    };
    m_gridZastupci = new TSabDetailGrid(m_zastupci, this);
    m_gridZastupci->setObjectName(QStringLiteral("GridZastupci"));
    m_gridZastupci->GeneratorID = QStringLiteral("GEN_ALL_FIRMY_ZASTUPCI_ID");
    // New representatives get the company's ID, read from idRecord when the row is made.
    m_gridZastupci->fillNewRow = [this] { m_zastupci->setValue(kIdFirmy, idRecord); };
    const struct
    {
        const char* field;
        const char* caption;
        int width;
    } people[] = {{"JMENO", "Jméno", 90},         {"PRIJMENI", "Příjmení", 110}, {"POHLAVI", "Pohlaví", 60}, {"TELEFON1", "Telefon 1", 100},
                  {"TELEFON2", "Telefon 2", 100}, {"FAX", "Fax", 100},           {"EMAIL", "E-mail", 170},   {"ADRESA_ULICE", "Ulice", 140},
                  {"ADRESA_PSC", "PSČ", 60},      {"ADRESA_MESTO", "Město", 110}};
    for (const auto& p : people)
        m_gridZastupci->addColumn(QString::fromLatin1(p.field), QString::fromUtf8(p.caption), p.width);
    {
        // The column list is edited as a local copy and put back with setColumns; only the EMAIL
        // column gets a button.
        QList<DataGrid::Column> columns = m_gridZastupci->grid()->columns();
        for (DataGrid::Column& c : columns) {
            if (c.field == QLatin1String("EMAIL")) {
                c.button = true;
                // The button's row argument picks the address, so it mails the row clicked rather
                // than the current one.
                c.onButton = [this](int row) {
                    PoslatEmail(m_zastupci->valueAt(row, m_zastupci->fieldIndex(QStringLiteral("EMAIL"))).toString());
                };
            }
        }
        m_gridZastupci->grid()->setColumns(columns);
        QToolBar* bar = m_gridZastupci->toolBar();
        bar->addSeparator();
        // These toolbar actions work on the current representative and do nothing while the list
        // is closed or empty.
        const auto personAction = [this, bar](const char* name, const QString& caption, const char* field, bool mail) {
            auto* action = bar->addAction(caption);
            action->setObjectName(QString::fromLatin1(name));
            connect(action, &QAction::triggered, this, [this, field, mail] {
                if (!m_zastupci->isOpen() || m_zastupci->isEmpty())
                    return;
                const QString value = m_zastupci->value(QString::fromLatin1(field)).toString();
                if (mail)
                    PoslatEmail(value);
                else
                    VytocitTelefon(value);
            });
        };
        personAction("ActionVytocitTelefon1", QStringLiteral("Vytočit telefon 1"), "TELEFON1", false);
        personAction("ActionVytocitTelefon2", QStringLiteral("Vytočit telefon 2"), "TELEFON2", false);
        personAction("ActionPoslatEmail", QStringLiteral("Poslat e-mail"), "EMAIL", true);
    }
    m_pageZastupci = detailPage("TabZastupci", QStringLiteral("Zástupci"), m_gridZastupci);

    m_gridStrediska = new TSabDetailGrid(m_strediska, this);
    m_gridStrediska->setObjectName(QStringLiteral("GridStrediska"));
    m_gridStrediska->GeneratorID = QStringLiteral("GEN_DOP_STREDISKA_ID");
    // Every cost-centre number already in the list is passed to nextCostCentreNumber to pick the
    // new row's number. The row is also tied to the company and marked as not deleted.
    m_gridStrediska->fillNewRow = [this] {
        QStringList numbers;
        const int number = m_strediska->fieldIndex(QStringLiteral("CISLO_STREDISKA"));
        for (int row = 0; row < m_strediska->recordCount(); ++row)
            numbers.append(m_strediska->valueAt(row, number).toString());
        m_strediska->setValue(kIdFirmy, idRecord);
        m_strediska->setValue(QStringLiteral("FLAGDEL"), QStringLiteral("F"));
        m_strediska->setValue(QStringLiteral("CISLO_STREDISKA"), nextCostCentreNumber(numbers));
    };
    m_gridStrediska->addColumn(QStringLiteral("CISLO_STREDISKA"), QStringLiteral("Číslo střediska"), 100);
    m_gridStrediska->addColumn(QStringLiteral("NAZEV_STREDISKA"), QStringLiteral("Název střediska"), 300);
    m_pageStrediska = detailPage("TabStrediska", QStringLiteral("Střediska"), m_gridStrediska);

    m_gridVazby = new TSabDetailGrid(m_vazby, this);
    m_gridVazby->setObjectName(QStringLiteral("GridVazby"));
    // Links are added only by picking companies from the company list.
    m_gridVazby->onInsert = [this] { PridatVazby(); };
    m_gridVazby->addColumn(QStringLiteral("CISLO_FIRMY"), QStringLiteral("Číslo firmy"), 80, true);
    m_gridVazby->addColumn(QStringLiteral("ZKRATKA"), QStringLiteral("Zkratka"), 90, true);
    m_gridVazby->addColumn(QStringLiteral("NAZEV_FIRMY"), QStringLiteral("Název firmy"), 300, true);
    m_pageVazby = detailPage("TabVazby", QStringLiteral("Vazba na jiné firmy"), m_gridVazby);

    m_gridVozovyPark = new TSabDetailGrid(m_vozovyPark, this);
    m_gridVozovyPark->setObjectName(QStringLiteral("GridVozovyPark"));
    // Fleet rows are neither added nor deleted here; only their counts change.
    m_gridVozovyPark->allowInsert = false;
    m_gridVozovyPark->allowDelete = false;
    m_gridVozovyPark->addColumn(QStringLiteral("DRUH_VOZIDLA"), QStringLiteral("Druh vozidla"), 240, true);
    m_gridVozovyPark->addColumn(QStringLiteral("POCET"), QStringLiteral("Počet"), 80);
    m_pageVozovyPark = detailPage("TabVozovyPark", QStringLiteral("Vozový park"), m_gridVozovyPark);

    // --- Rozlišení -----------------------------------------------------------------------------
    m_pageRozliseni = new QWidget(Panel());
    m_pageRozliseni->setObjectName(QStringLiteral("TabRozliseni"));
    auto* other = new QFormLayout(m_pageRozliseni);
    other->addRow(QString(), addFlag(m_pageRozliseni, QStringLiteral("NEAKTIVNI"), QStringLiteral("Neaktivní")));
    auto* note = new QPlainTextEdit(m_pageRozliseni);
    note->setObjectName(QStringLiteral("edPOZNAMKA"));
    auto* noteCaption = new QLabel(QStringLiteral("Poznámka:"), m_pageRozliseni);
    noteCaption->setBuddy(note);
    note->setAccessibleName(QStringLiteral("Poznámka"));
    other->addRow(noteCaption, note);
    binder()->bind(note, QStringLiteral("POZNAMKA"));
    addPage(m_pageRozliseni, QStringLiteral("Rozlišení"));

    // The fleet is read when its page is first shown (by the template, just before this).
    connect(pages(), &QTabWidget::currentChanged, this, [this] {
        if (pages()->currentWidget() == m_pageVozovyPark && !Otevirani)
            fleetShown();
    });
}

// Acts only on editingFinished of an open record in edit mode, and not while opening.
// m_acceptedAddress decides, from the snapshot taken in afterOpen, whether the invoicing field
// follows. A value is written only when accept() approves and supplies one.
void TaFirmyEditForm::mirrorOnAccept(QLineEdit* edit, const QString& field, const QString& invoicingField)
{
    connect(edit, &QLineEdit::editingFinished, this, [this, field, invoicingField] {
        TMyIBDataSet* data = IBDataEdit();
        if (Otevirani || !data->isOpen() || !data->isEditing())
            return;
        std::optional<QVariant> invoicing;
        if (m_acceptedAddress.accept(*data, field, invoicingField, invoicing) && invoicing)
            data->setValue(invoicingField, *invoicing);
    });
}

// Snapshot of the record as opened, the base for the mirroring decisions; called from afterOpen.
void TaFirmyEditForm::rememberAcceptedAddress()
{
    m_acceptedAddress.remember(*IBDataEdit());
}

// Focus starts on the company name.
QWidget* TaFirmyEditForm::firstControl() const
{
    return binder()->controlOf(QStringLiteral("NAZEV_FIRMY"));
}

// Every flag of a new company starts as "F", including those with no box on this form, such as
// KURIER and FLAGDEL.
void TaFirmyEditForm::fillNewRecord()
{
    TMyIBDataSet* data = IBDataEdit();
    for (const char* flag : {"PLATCE_DPH", "FLAGDEL", "ZAKAZNIK", "DOPRAVCE", "ODESILATEL", "PRIJEMCE", "MISTO_NAKLADKY", "MISTO_VYKLADKY",
                             "KURIER", "K_HROMADNA_FAKTURACE", "K_PLATBA_HOTOVE", "K_FAKTURACNI", "NEAKTIVNI", "DODAVATEL"})
        data->setValue(QString::fromLatin1(flag), QStringLiteral("F"));
}

// Opens on the basic page and its trade-address tab every time; the snapshot is taken after
// missing flags are filled.
void TaFirmyEditForm::afterOpen()
{
    TMyIBDataSet* data = IBDataEdit();
    // Only edited records are patched; new ones got all flags in fillNewRecord.
    if (TypEditace == EditMode::Edit) {
        // Older records may lack the flags added later.
        for (const char* flag : {"NEAKTIVNI", "DODAVATEL"}) {
            if (data->value(QString::fromLatin1(flag)).isNull())
                setValue(QString::fromLatin1(flag), QStringLiteral("F"));
        }
    }
    rememberAcceptedAddress();
    pages()->setCurrentWidget(m_pageZakladni);
    m_addressPages->setCurrentWidget(m_pageObchodni);
}

// Called when the fleet page becomes current; leaves the grid alone while it is closed, empty or
// already editing a row.
void TaFirmyEditForm::fleetShown()
{
    DataGrid* grid = m_gridVozovyPark->grid();
    if (!m_vozovyPark->isOpen() || m_vozovyPark->isEmpty() || m_vozovyPark->isEditing())
        return;
    // Straight to the count, ready for typing when it is empty.
    grid->setCurrentRow(0);
    // viewRow(0) maps the dataset's first row to its place in the view. The column is found by
    // field name, so the POCET cell gets focus whatever the column order.
    const QModelIndex index = grid->view()->model()->index(grid->viewRow(0), grid->model()->columnOfField(QStringLiteral("POCET")));
    grid->view()->setCurrentIndex(index);
    grid->view()->setFocus();
    if (m_vozovyPark->value(QStringLiteral("POCET")).isNull())
        m_gridVozovyPark->editRow();
}

void TaFirmyEditForm::writeFleet()
{
    // Only the kinds whose count was changed; the procedure inserts or updates the row.
    FbStatement statement(m_vozovyPark->database(), IBDataEdit()->transaction());
    // Runs in the header's transaction, together with the other parts of the save.
    statement.prepare(QStringLiteral("EXECUTE PROCEDURE DOP_FIRMA_DRUHY_VOZIDEL_IU(:ID, :ID_FIRMY, :ID_DRUHY_VOZIDEL, :POCET)"));
    const int id = m_vozovyPark->fieldIndex(kId);
    const int kind = m_vozovyPark->fieldIndex(QStringLiteral("ID_DRUHY_VOZIDEL"));
    const int count = m_vozovyPark->fieldIndex(QStringLiteral("POCET"));
    // Only changes still pending in the dataset are seen; the fleet part's stored() commits them
    // afterwards, so a later save does not send them again.
    for (const TMyIBDataSet::PendingChange& change : m_vozovyPark->pendingChanges()) {
        if (change.kind != TMyIBDataSet::UpdateKind::Modified)
            continue;
        // ID_FIRMY comes from idRecord, not from the row; the procedure inserts or updates by the
        // given ID.
        statement.setParameter(kId, change.values.value(id));
        statement.setParameter(kIdFirmy, idRecord);
        statement.setParameter(QStringLiteral("ID_DRUHY_VOZIDEL"), change.values.value(kind));
        statement.setParameter(QStringLiteral("POCET"), change.values.value(count));
        statement.execute();
    }
}

void TaFirmyEditForm::afterStored()
{
    // Fleet rows written for the first time got their keys in the database.
    if (!m_vozovyPark->isOpen())
        return;
    // Closing and reloading the detail reads the new keys back before the next save sends the
    // rows.
    m_vozovyPark->close();
    loadDetail(m_vozovyPark);
}

// Registers the required header fields with their controls, the page shown when the header fails,
// four generic detail parts and, last, the fleet part with its own writer.
void TaFirmyEditForm::declareDocument()
{
    addRequired(QStringLiteral("CISLO_FIRMY"), QStringLiteral("Číslo firmy musí být zadáno."),
                binder()->controlOf(QStringLiteral("CISLO_FIRMY")));
    addRequired(QStringLiteral("NAZEV_FIRMY"), QStringLiteral("Název firmy musí být zadán."),
                binder()->controlOf(QStringLiteral("NAZEV_FIRMY")));
    // Either everything or nothing: a part that fails takes the parts before it back too, and
    // every list keeps its changes for the next attempt. The links and the fleet wait for their
    // pages.
    documentStore().setHeaderFailure(QStringLiteral("Nelze uložit základní informace o firmě."), [this] { showPage(m_pageZakladni); });
    addDetail({m_zastupci, m_gridZastupci, m_pageZastupci, kIdFirmy, QStringLiteral("Nelze otevřít seznam zástupců."),
               QStringLiteral("Nelze uložit zástupce firmy."), QStringLiteral("ALL_FIRMY_ZASTUPCI")});
    addDetail({m_strediska, m_gridStrediska, m_pageStrediska, kIdFirmy, QStringLiteral("Nelze otevřít seznam středisek."),
               QStringLiteral("Nelze uložit střediska firmy."), QStringLiteral("DOP_STREDISKA")});
    addDetail({m_vazby, m_gridVazby, m_pageVazby, kIdFirmy, QStringLiteral("Nelze otevřít seznam vazeb na jiné firmy."),
               QStringLiteral("Nelze uložit vazby na jiné firmy."), QStringLiteral("ALL_FIRMY_VAZBY"), true});
    addDetail({m_typy, m_gridTypy, m_pageZakladni, kIdFirmy, QStringLiteral("Nelze otevřít typ firmy."),
               QStringLiteral("Nelze uložit typ firmy."), QStringLiteral("ALL_FIRMY_TYPY")});
    // The fleet is written by a procedure, only the kinds whose count was changed.
    addDetail(
        {m_vozovyPark, m_gridVozovyPark, m_pageVozovyPark, kIdFirmy, QStringLiteral("Nelze otevřít údaje o vozovém parku."), {}, {}, true});
    // The fleet detail above has no save message or table, so the store only loads it; this part
    // writes it.
    DocumentPart fleet;
    fleet.failure = QStringLiteral("Nelze uložit údaje o vozovém parku.");
    // A failure shows the fleet page with its grid focused.
    fleet.showFault = [this] { showPage(m_pageVozovyPark, m_gridVozovyPark->grid()->view()); };
    // send always reports success; a database error in writeFleet leaves as an exception instead.
    fleet.send = [this] {
        writeFleet();
        return true;
    };
    fleet.stored = [this] { m_vozovyPark->commitUpdates(); };
    documentStore().addPart(std::move(fleet));
}

void TaFirmyEditForm::afterSave()
{
    DocumentEditor::afterSave();
    // Open cost-centre lists follow; the company lists follow through the template's message.
    PostRefreshEvent(objectName(), DOP_STREDISKA_CHANGE, 0, handle());
    // The host may be absent and is then skipped; the saved company is compared with the current
    // firm by ID.
    MasterdataHost* host = masterdataHost();
    if (host && idRecord.toLongLong() == currentFirm().firmId)
        host->rereadParameters();
}

// Opens the company list for multiple selection. The PrenosVazba mark makes transferValue treat
// each pick as a link. When the list cannot open, an error is shown.
void TaFirmyEditForm::PridatVazby()
{
    ListSelection selection;
    selection.target = this;
    selection.multi = true;
    if (TSabCiselnik* list = openListForSelection(QStringLiteral("TaFirmyForm"), selection, handle()))
        list->ZnackaPrenosu = PrenosVazba;
    else
        Chyba(QStringLiteral("Nelze otevřít seznam firem."));
}

// Same as PridatVazby, with the company-type list and the PrenosTyp mark.
void TaFirmyEditForm::PridatTypy()
{
    ListSelection selection;
    selection.target = this;
    selection.multi = true;
    if (TSabCiselnik* list = openListForSelection(QStringLiteral("TaTypyFiremForm"), selection, handle()))
        list->ZnackaPrenosu = PrenosTyp;
    else
        Chyba(QStringLiteral("Nelze otevřít seznam typů firem."));
}

// Offers the register lookup only for a new company whose name is still empty and whose IČO passes
// isValidIco, so editing an existing company never prompts.
void TaFirmyEditForm::icoTyped()
{
    TMyIBDataSet* data = IBDataEdit();
    if (Otevirani || TypEditace != EditMode::New || !data->isOpen()
        || !data->value(QStringLiteral("NAZEV_FIRMY")).toString().trimmed().isEmpty())
        return;
    if (!isValidIco(data->value(QStringLiteral("ICO")).toString()))
        return;
    if (DialogService::instance().question(QStringLiteral("Načíst údaje firmy z registru ARES podle IČO?")) == BtnYes)
        nacistZAres();
}

// Validates the IČO, then fetches the company from ARES at the address in the global ini (section
// ARES, key Adresa, else kAresDefaultAddress). Empty fields are filled straight away, and fields
// that differ are offered through AresChangesDialog. Nothing is written when the fetch fails or
// nothing is taken.
void TaFirmyEditForm::nacistZAres()
{
    TMyIBDataSet* data = IBDataEdit();
    if (!data->isOpen())
        return;
    QWidget* icoEdit = binder()->controlOf(QStringLiteral("ICO"));
    const QString ico = data->value(QStringLiteral("ICO")).toString();
    if (!isValidIco(ico)) {
        DialogService::instance().warning(QStringLiteral("IČO není platné."));
        showPage(m_pageZakladni, icoEdit);
        return;
    }
    IniFile* ini = FormHost::instance() ? FormHost::instance()->globalIni() : nullptr;
    const QString address =
        ini ? ini->readString(QStringLiteral("ARES"), QStringLiteral("Adresa"), kAresDefaultAddress) : kAresDefaultAddress;
    AresAnswer answer;
    {
        // The busy cursor covers only the network call, not the warning or the dialog.
        BusyCursor busy;
        answer = fetchAresCompany(address, ico);
    }
    if (!answer.company) {
        DialogService::instance().warning(answer.error);
        return;
    }
    const AresCompany& company = *answer.company;
    QVariant stateId;
    // The register's country code is matched to the lowest-ID non-retired state with that trimmed
    // upper-case code. A database error leaves stateId null, and the state is then skipped below.
    if (!company.countryCode.isEmpty()) {
        try {
            stateId = data->database()->selectValue(
                QStringLiteral("select first 1 ID from ALL_STATY where upper(trim(ZKRATKA_STATU)) = :KOD and FLAGDEL <> 'T' order by ID"),
                {{QStringLiteral("KOD"), company.countryCode}});
        } catch (const std::exception&) {
            stateId = QVariant(); // the state is left as it is
        }
    }
    struct Value
    {
        const char* field;
        const char* caption;
        QVariant value;
        QString text;
    };
    // For the state, `value` holds the ID to store and `text` the code used for comparing and for
    // the dialog; for the other fields both hold the register's text.
    const QList<Value> values{
        {"NAZEV_FIRMY", "Název firmy", company.name, company.name}, {"DIC", "DIČ", company.dic, company.dic},
        {"ADRESA_ULICE", "Ulice", company.street, company.street},  {"ADRESA_PSC", "PSČ", company.postCode, company.postCode},
        {"ADRESA_MESTO", "Město", company.city, company.city},      {"ADRESA_ID_STATY", "Stát", stateId, company.countryCode}};
    QHash<QString, QVariant> fresh;
    QList<AresChangesDialog::Change> differing;
    for (const Value& v : values) {
        const QString field = QString::fromLatin1(v.field);
        // Fields the register left empty are never offered.
        if (v.value.isNull() || v.value.toString().isEmpty())
            continue;
        QVariant value = v.value;
        // A text longer than the column keeps what fits, as a typed one would.
        if (const int index = data->fieldIndex(field); index >= 0 && data->field(index).isString() && data->field(index).size > 0)
            value = v.value.toString().left(data->field(index).size);
        const QVariant current = data->value(field);
        // An empty current value is filled without asking, a value equal after trimming is left
        // out, and any other goes to the dialog.
        if (current.isNull() || current.toString().trimmed().isEmpty()) {
            fresh.insert(field, value);
        } else if (current.toString().trimmed() != value.toString().trimmed()) {
            QString oldText = current.toString();
            if (field == QLatin1String("ADRESA_ID_STATY")) {
                // The state's code as the register names it; an unreadable one stays as it is.
                try {
                    oldText = data->database()
                                  ->selectValue(QStringLiteral("select ZKRATKA_STATU from ALL_STATY where ID = :ID"),
                                                {{QStringLiteral("ID"), current}})
                                  .toString()
                                  .trimmed();
                } catch (const std::exception&) {
                    continue;
                }
            }
            // For the state, old and new codes are compared, so a different state ID with the same
            // code is not offered.
            if (oldText == v.text)
                continue;
            differing.append({field, QString::fromUtf8(v.caption), oldText, v.text});
            fresh.insert(field, value);
        }
    }
    // Fields that fill empty values are taken without asking; differing ones only when ticked in
    // an accepted dialog, so cancelling keeps just the empty fills.
    QStringList taken;
    for (auto it = fresh.cbegin(); it != fresh.cend(); ++it) {
        if (!std::any_of(differing.cbegin(), differing.cend(), [&](const AresChangesDialog::Change& c) { return c.field == it.key(); }))
            taken << it.key();
    }
    if (!differing.isEmpty()) {
        AresChangesDialog dialog(differing, this);
        if (dialog.exec() == QDialog::Accepted)
            taken << dialog.chosenFields();
    }
    if (taken.isEmpty())
        return;
    // Puts the record into edit mode when needed; Zmeneno marks the form as changed.
    if (!data->isEditing())
        data->edit();
    for (const QString& field : taken)
        data->setValue(field, fresh.value(field));
    Zmeneno = true;
}

// Single selection from the bank list, marked PrenosBanka.
void TaFirmyEditForm::vybratBanku()
{
    ListSelection selection;
    selection.target = this;
    if (TSabCiselnik* list = openListForSelection(QStringLiteral("TaBankyForm"), selection, handle()))
        list->ZnackaPrenosu = PrenosBanka;
    else
        Chyba(QStringLiteral("Nelze otevřít seznam bankovních ústavů."));
}

// Receives a pick from a list opened by vybratBanku, PridatVazby or PridatTypy, told apart by the
// mark. Does nothing while the record is closed or has no database.
void TaFirmyEditForm::transferValue(const QVariant& value, int mark)
{
    TMyIBDataSet* data = IBDataEdit();
    FbDatabase* database = data->database();
    if (!data->isOpen() || !database)
        return;
    try {
        if (mark == PrenosBanka) {
            reopenLookup(m_banky); // the bank may have been added in the list just now
            if (!data->isEditing())
                data->edit();
            data->setValue(QStringLiteral("ID_BANKY"), value.toLongLong());
            // The bank path returns here, so only the link and type paths reach Zmeneno below.
            return;
        }
        // Links and types share the path below and differ in dataset, key field, generator and the
        // display columns read.
        TMyIBDataSet* rows = mark == PrenosVazba ? m_vazby : m_typy;
        if (!rows->isOpen())
            return;
        const QString keyField = mark == PrenosVazba ? QStringLiteral("ID_FIRMY_VAZBA") : QStringLiteral("ID_TYP_FIRMY");
        // A company is no link of its own, and a link or type already listed is not added twice.
        if (mark == PrenosVazba && value.toLongLong() == idRecord.toLongLong())
            return;
        // Each row of the dataset is scanned for the picked ID.
        const int keyIndex = rows->fieldIndex(keyField);
        for (int row = 0; row < rows->recordCount(); ++row) {
            if (rows->valueAt(row, keyIndex).toLongLong() == value.toLongLong())
                return;
        }
        // A negative ID ends the transfer without adding a row.
        const qint64 id = ZjistiGEN_ID(
            *database, mark == PrenosVazba ? QStringLiteral("GEN_ALL_FIRMY_VAZBY_ID") : QStringLiteral("GEN_ALL_FIRMY_TYPY_ID"), 1);
        if (id < 0)
            return;
        TSabDetailGrid* grid = mark == PrenosVazba ? m_gridVazby : m_gridTypy;
        // appendRow runs this lambda to fill the new row: its key, the company, the picked ID, and
        // the display columns read in the header's transaction, which is started if needed. When
        // the picked row is not found, the display columns stay empty.
        grid->appendRow([&] {
            rows->setValue(kId, id);
            rows->setValue(kIdFirmy, idRecord);
            rows->setValue(keyField, value.toLongLong());
            FbTransaction* transaction = data->transaction();
            transaction->startIfNeeded();
            FbStatement statement(database, transaction);
            if (mark == PrenosVazba) {
                statement.prepare(QStringLiteral("Select CISLO_FIRMY, ZKRATKA, NAZEV_FIRMY from ALL_FIRMY where ID = :ID_FIRMY"));
                statement.setParameter(kIdFirmy, value.toLongLong());
                auto cursor = statement.openCursor();
                if (cursor->fetchNext()) {
                    rows->setValue(QStringLiteral("CISLO_FIRMY"), cursor->value(0));
                    rows->setValue(QStringLiteral("ZKRATKA"), cursor->value(1));
                    rows->setValue(QStringLiteral("NAZEV_FIRMY"), cursor->value(2));
                }
            } else {
                statement.prepare(QStringLiteral("Select NAZEV from ALL_TYPY_FIREM where ID = :ID"));
                statement.setParameter(kId, value.toLongLong());
                auto cursor = statement.openCursor();
                if (cursor->fetchNext())
                    rows->setValue(QStringLiteral("TYP"), cursor->value(0));
            }
        });
    } catch (const std::exception& e) {
        // Any error while adding shows the message with its text and leaves Zmeneno unchanged.
        Chyba(QStringLiteral("Záznam nelze založit."), errorText(e));
        return;
    }
    Zmeneno = true;
}

} // namespace kvoro
