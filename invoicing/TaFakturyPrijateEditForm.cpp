/*
 * Edits one received invoice: a header spread over three pages (document, supplier, recipient), an
 * item grid below them and a totals panel under the grid. Header field changes reach
 * headerChanged, which sends each field to its own routine (series, number, supplier, recipient,
 * dates, currency). Code that writes fields itself sets m_reacting so those writes are not sent
 * back there, and item-price routines set m_itemRule in the same way. Items posted or removed
 * recompute the totals. A DocumentNumbering set up in the constructor decides from
 * m_numberUserGiven whether a new invoice's typed number is kept or the series' next one is drawn.
 * m_quiet holds reactions back while the base save runs.
 */
#include "invoicing/TaFakturyPrijateEditForm.h"

#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"
#include "framework/db/FbError.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/documents/CompanyColumns.h"
#include "framework/documents/CurrentFirm.h"
#include "framework/documents/DocumentStore.h"
#include "framework/forms/DisabledReason.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/grid/DataGrid.h"
#include "framework/grid/GridModel.h"
#include "framework/routines/DocumentItems.h"
#include "framework/routines/DocumentNumbering.h"
#include "framework/routines/Lookups.h"
#include "framework/routines/ValueEdits.h"
#include "framework/settings/IniFile.h"
#include "invoicing/ForwardingLines.h"
#include "invoicing/InvoiceTotalsPanel.h"
#include "invoicing/ItemDescription.h"
#include "invoicing/SourceInsertion.h"
#include "masterdata/CompanyPicker.h"
#include "masterdata/CurrencyRate.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>

namespace kvoro {

namespace {

// Column names used in several places. kId is the key of both the header and the series lookup, so
// seriesRow and fillNewItem both read it.
const QString kId = QStringLiteral("ID");
const QString kIdRady = QStringLiteral("ID_RADY");
const QString kCislo = QStringLiteral("CISLO_DOKLADU");
const QString kDoklad = QStringLiteral("DOKLAD");
const QString kIdFaktury = QStringLiteral("ID_FAKTURY_PRIJATE");
const QString kPopis = QStringLiteral("POPIS");
const QString kSupplier = QStringLiteral("DODAVATEL_ID_FIRMY");
const QString kRecipient = QStringLiteral("PRIJEMCE_ID_FIRMY");
const QString kIssued = QStringLiteral("DATUM_ZALOZENI");
const QString kTaxPoint = QStringLiteral("DATUM_ZD_PLNENI");
const QString kCurrency = QStringLiteral("ID_MENY");
const QString kMoneyFormat = QStringLiteral("# ### ### ##0.00");

// The supplier as a received invoice keeps it: trade and invoicing address, numbers, its account.
CompanyColumnMap receivedSupplier()
{
    // Each pair is a company column and the invoice column it fills. The eleven address and
    // registration columns have the same names on the invoice, so the loop maps each onto itself.
    CompanyColumnMap map;
    for (const char* column : {"NAZEV_FIRMY", "ADRESA_ULICE", "ADRESA_PSC", "ADRESA_MESTO", "ADRESA_ID_STATY", "ICO", "DIC",
                               "FAK_ADRESA_ULICE", "FAK_ADRESA_PSC", "FAK_ADRESA_MESTO", "FAK_ADRESA_ID_STATY"})
        map.append({QString::fromLatin1(column), QString::fromLatin1(column)});
    // The supplier's account and bank code go to the supplier columns because the invoice's plain
    // CISLO_UCTU and KOD_BANKY are filled from the recipient, as receivedRecipient shows.
    map.append({QStringLiteral("CISLO_UCTU"), QStringLiteral("DODAVATEL_UCET")});
    map.append({QStringLiteral("B.KOD_BANKY"), QStringLiteral("DODAVATEL_BANKA")});
    return map;
}

// The firm itself as the recipient, with the bank connection it is paid through.
CompanyColumnMap receivedRecipient()
{
    // The recipient's company columns land in PRIJEMCE_ columns. Only the bank columns fill the
    // invoice's unprefixed bank fields, which are shown on the Příjemce page.
    return {{QStringLiteral("NAZEV_FIRMY"), QStringLiteral("PRIJEMCE_NAZEV_FIRMY")},
            {QStringLiteral("ADRESA_ULICE"), QStringLiteral("PRIJEMCE_ULICE")},
            {QStringLiteral("ADRESA_MESTO"), QStringLiteral("PRIJEMCE_MESTO")},
            {QStringLiteral("ADRESA_PSC"), QStringLiteral("PRIJEMCE_PSC")},
            {QStringLiteral("ICO"), QStringLiteral("PRIJEMCE_ICO")},
            {QStringLiteral("DIC"), QStringLiteral("PRIJEMCE_DIC")},
            {QStringLiteral("B.KOD_BANKY"), QStringLiteral("KOD_BANKY")},
            {QStringLiteral("B.NAZEV_BANKY"), QStringLiteral("NAZEV_BANKY")},
            {QStringLiteral("CISLO_UCTU"), QStringLiteral("CISLO_UCTU")}};
}

// A page of two columns of labelled rows.
std::pair<QFormLayout*, QFormLayout*> twoColumns(QWidget* page)
{
    // The row layout is installed on the page itself. Both forms get stretch 1, so the two columns
    // share the width evenly.
    auto* row = new QHBoxLayout(page);
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    row->addLayout(left, 1);
    row->addLayout(right, 1);
    return {left, right};
}

} // namespace

// Order matters here: the lookups and the item dataset must exist before buildHeader binds its
// combos to them and buildItems wraps the items in a grid.
TaFakturyPrijateEditForm::TaFakturyPrijateEditForm(QWidget* parent)
    : InvoiceEditor(QStringLiteral("Fakt_Prijate"), QStringLiteral("FAKTURY_PRIJATE"), parent)
{
    setObjectName(QStringLiteral("TaFakturyPrijateEditForm"));
    setRecordCaptions(QStringLiteral("Nová faktura přijatá"), QStringLiteral("Oprava faktury přijaté"));
    setRelation(QStringLiteral("FAKT_PRIJATE"));
    GeneratorID = QStringLiteral("GEN_FAKT_PRIJATE_ID");

    // The invoice's own currency, state and cost centre stay offered even when retired.
    m_rady = addLookup("IBDataRady", QStringLiteral("Select * from FAKT_PRIJATE_RADY order by POPIS"),
                       QStringLiteral("Nelze otevřít řady faktur přijatých."), {FAKT_PRIJATE_RADY_CHANGE});
    // :ID_MENY is bound from the header, so the currency the invoice already holds is listed even
    // when its FLAGDEL is 'T'.
    m_meny = addLookup("IBDataMeny",
                       QStringLiteral("Select ID, ZKRATKA_MENY from ALL_MENY where FLAGDEL<>'T' or ID=:ID_MENY order by ZKRATKA_MENY"),
                       QStringLiteral("Nelze otevřít číselník měn."), {ALL_MENY_CHANGE});
    // Both state combos, trade and invoicing, share this lookup. That is why the query takes both
    // address parameters.
    m_staty = addLookup("IBDataStaty",
                        QStringLiteral("Select ID, NAZEV_STATU from ALL_STATY where FLAGDEL<>'T' or ID = :ADRESA_ID_STATY "
                                       "or ID = :FAK_ADRESA_ID_STATY order by NAZEV_STATU"),
                        QStringLiteral("Nelze otevřít číselník států."), {ALL_STATY_CHANGE});
    // The recipient is the current firm: its cost centres, and the one already chosen.
    m_strediska = addLookup("IBDataStrediska",
                            QStringLiteral("Select ID, CISLO_STREDISKA from DOP_STREDISKA where ID_FIRMY = :PRIJEMCE_ID_FIRMY "
                                           "or ID = :ID_NAKL_STREDISKO order by CISLO_STREDISKA"),
                            QStringLiteral("Nelze otevřít seznam středisek."), {DOP_STREDISKA_CHANGE});
    // Items are read by the header's key and ordered by ID.
    m_polozky = detailRows("IBDataPolozky",
                           QStringLiteral("Select * from FAKT_PRIJATE_POL where ID_FAKTURY_PRIJATE = :ID_FAKTURY_PRIJATE order by ID"));

    // buildItems runs before buildTotals so that the totals panel is added beneath the grid in the
    // form layout.
    buildHeader();
    buildItems();
    buildTotals();
    // The rate helper is given the header dataset and its currency, issue-date and two rate
    // fields. fillNewRecord asks it for the home currency, and headerChanged calls its
    // updateUnitRate when KURZ_ZADAVANY changes.
    m_rate = new CurrencyRate(IBDataEdit(), {kCurrency, kIssued, QStringLiteral("KURZ_ZADAVANY"), QStringLiteral("KURZ_SKUTECNY")}, this);

    // This must follow buildHeader, because the series combo and the number box passed here are
    // created there.
    addRequired(kIdRady, QStringLiteral("Řada faktur musí být zadána."), m_rada);
    addRequired(kCislo, QStringLiteral("Číslo dokladu musí být zadáno."), m_cislo);
    // The items are bound to the header through ID_FAKTURY_PRIJATE, with their own load and save
    // failure messages. No third control is passed.
    addDetail({m_polozky, m_gridPolozky, nullptr, kIdFaktury, QStringLiteral("Nelze otevřít položky faktury."),
               QStringLiteral("Nelze uložit položky faktury."), QStringLiteral("FAKT_PRIJATE_POL")});

    DocumentStore& store = documentStore();
    store.setHeaderFailure(QStringLiteral("Nelze uložit hlavičku faktury."));
    DocumentNumbering numbering;
    numbering.field = kCislo;
    numbering.generator = [this] { return seriesGeneratorName(); };
    numbering.uniqueIndex = QStringLiteral("UNQ_FAKT_PRIJATE_CISLO");
    // With Refuse, a typed number that is already used in the series is not replaced. It is turned
    // down with the typedTaken message.
    numbering.typed = DocumentNumbering::Typed::Refuse;
    numbering.typedTaken = QStringLiteral("Číslo dokladu je v této řadě již obsazeno jiným dokladem.");
    // A stored invoice keeps its number; a new one draws the series' next unless it was typed.
    numbering.isTyped = [this] { return TypEditace != EditMode::New || m_numberUserGiven; };
    // Called with the drawn number. m_reacting keeps the write from going through headerChanged,
    // so VyplnitDoklad is called directly to rebuild DOKLAD from that number.
    numbering.apply = [this](qint64 drawn) {
        m_reacting = true;
        setValue(kCislo, drawn);
        VyplnitDoklad();
        m_reacting = false;
    };
    store.setNumbering(std::move(numbering));
    setNumberControl(m_cislo);

    // Header edits are ignored while the record opens, while reactions are off, while the form
    // itself writes (m_reacting) and during the save (m_quiet). Without the m_reacting check,
    // every setValue inside headerChanged would call headerChanged again.
    connect(IBDataEdit(), &TMyIBDataSet::fieldChanged, this, [this](int, int field) {
        if (Otevirani || !reactions() || m_reacting || m_quiet)
            return;
        headerChanged(IBDataEdit()->field(field).name);
    });
    // Items have their own guard, m_itemRule, set while fillNewItem and itemChanged write prices.
    // Without it, a price written by applyItemPrice would start the price rule again.
    connect(m_polozky, &TMyIBDataSet::fieldChanged, this, [this](int, int field) {
        if (Otevirani || m_quiet || m_itemRule)
            return;
        itemChanged(m_polozky->field(field).name);
    });
    // The totals follow every item posted or deleted.
    connect(m_polozky, &TMyIBDataSet::posted, this, [this] { PrepocitatSoucty(); });
    // Removing an item changes the totals just as posting one does.
    connect(m_polozky, &TMyIBDataSet::rowRemoved, this, [this] { PrepocitatSoucty(); });
    watchSources();
    resize(960, 740);
}

TaFakturyPrijateEditForm::~TaFakturyPrijateEditForm() = default;

// --- the form ----------------------------------------------------------------------------------------

void TaFakturyPrijateEditForm::buildHeader()
{
    // --- Faktura ---------------------------------------------------------------------------------
    auto* invoice = new QWidget;
    invoice->setObjectName(QStringLiteral("TabFaktura"));
    addPage(invoice, QStringLiteral("Faktura"));
    // The left column holds the document fields and the right column holds the dates, currency,
    // rate and cost centre.
    auto [doc, dates] = twoColumns(invoice);
    m_rada = addCombo(doc, kIdRady, QStringLiteral("Řada:"), m_rady, QStringLiteral("POPIS"));
    // Each button gets its hint as both tooltip and accessible name. autoDefault is off so Enter
    // in a line edit, such as the number box's returnPressed, does not press a button.
    const auto button = [this](const QString& name, const QString& text, const QString& hint, auto slot) {
        auto* b = new QPushButton(text);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setAccessibleName(hint);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    // The series, currency and cost centre boxes each get their list's button in their row.
    const auto withButtons = [](QFormLayout* form, QWidget* control, std::initializer_list<QPushButton*> buttons) {
        // Finds the control's row and moves the control into a margin-free holder, with stretch 1,
        // followed by its buttons. The holder is then put back in the field role of the same row,
        // so the label stays in place.
        int row = -1;
        QFormLayout::ItemRole role;
        form->getWidgetPosition(control, &row, &role);
        auto* holder = new QWidget;
        auto* line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        form->removeWidget(control);
        line->addWidget(control, 1);
        for (QPushButton* b : buttons)
            line->addWidget(b);
        form->setWidget(row, QFormLayout::FieldRole, holder);
        // The first button of the list is recorded on the control as its code-list button. Every
        // call here passes at least one button, so begin() always points at one.
        control->setProperty(kCodeListButtonProperty, QVariant::fromValue<QObject*>(*buttons.begin()));
    };
    withButtons(doc, m_rada,
                {button(QStringLiteral("BtnRada"), QStringLiteral("..."), QStringLiteral("Číselné řady faktur přijatých"), [this] {
                    // pickInto writes the chosen series into ID_RADY. That change then goes
                    // through headerChanged to seriesValidated.
                    pickInto(QStringLiteral("TaFPRadyForm"), kIdRady, QStringLiteral("Nelze otevřít řady faktur přijatých."));
                })});
    m_cislo = addText(doc, kCislo, QStringLiteral("Číslo:"), 18);
    m_cislo->setAlignment(Qt::AlignRight);
    // A digit typed makes the number the user's own; Enter goes on to the next box.
    connect(m_cislo, &QLineEdit::textEdited, this, [this] { m_numberUserGiven = true; });
    connect(m_cislo, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    withButtons(doc, m_cislo,
                {button(QStringLiteral("BtnNastavitPocitadlo"), QStringLiteral("Nastavit počítadlo"),
                        QStringLiteral("Nastavit počítadlo pořadových čísel na zobrazené číslo"), [this] {
                            // The counter is set only when the trimmed box text parses as a whole
                            // number and setGenerator accepts the series' generator name. For
                            // example, " 125 " sets it to 125, while "12a" does nothing.
                            bool ok = false;
                            const qint64 shown = m_cislo->text().trimmed().toLongLong(&ok);
                            if (ok && number().setGenerator(seriesGeneratorName()))
                                number().setCounter(shown);
                        })});
    // DOKLAD is rebuilt by VyplnitDoklad from the series mask and the number, but the box stays
    // editable.
    addText(doc, kDoklad, QStringLiteral("Doklad číslo:"), 30);
    addText(doc, QStringLiteral("PUVODNI_DOKLAD"), QStringLiteral("Pův. doklad:"), 30);
    addText(doc, QStringLiteral("VAR_SYMBOL"), QStringLiteral("Var.symbol:"), 20);
    addText(doc, QStringLiteral("SPEC_SYMBOL"), QStringLiteral("Spec.symbol:"), 20);
    addText(doc, QStringLiteral("KONST_SYMBOL"), QStringLiteral("K. symbol:"), 10);
    addText(doc, QStringLiteral("ANOTACE"), QStringLiteral("Anotace:"), 80);
    addText(doc, QStringLiteral("POZNAMKA"), QStringLiteral("Poznámka:"), 80);
    // The issue date drives the other two dates: issueDateValidated copies it into DUZP and sets
    // the due date from the supplier's payment period.
    addDate(dates, kIssued, QStringLiteral("Vystaveno:"));
    addDate(dates, kTaxPoint, QStringLiteral("DUZP:"));
    addDate(dates, QStringLiteral("DATUM_SPLATNOSTI"), QStringLiteral("Splatno:"));
    // Of the currency's two buttons, "..." comes first, so it is the one recorded as the code-list
    // button.
    QComboBox* currency = addCombo(dates, kCurrency, QStringLiteral("Měna:"), m_meny, QStringLiteral("ZKRATKA_MENY"));
    withButtons(dates, currency,
                {button(QStringLiteral("BtnMena"), QStringLiteral("..."), QStringLiteral("Měny"),
                        [this] { pickInto(QStringLiteral("TaMenyForm"), kCurrency, QStringLiteral("Nelze otevřít číselník měn.")); }),
                 button(QStringLiteral("BtnNastavitMenu"), QStringLiteral("Nastavit defaultní měnu"),
                        QStringLiteral("Nastavit defaultní měnu"), [this] { NastavitDefaultniMenu(); })});
    // The rate box is kept so that beforeSave can bring its page up when no rate is given.
    m_kurz = addText(dates, QStringLiteral("KURZ_ZADAVANY"), QStringLiteral("Kurz:"), 20);
    m_kurz->setAlignment(Qt::AlignRight);
    // This combo's lookup lists the recipient firm's cost centres, together with the one already
    // stored.
    QComboBox* centre = addCombo(dates, QStringLiteral("ID_NAKL_STREDISKO"), QStringLiteral("Nákl. středisko:"), m_strediska,
                                 QStringLiteral("CISLO_STREDISKA"));
    withButtons(dates, centre, {button(QStringLiteral("BtnStredisko"), QStringLiteral("..."), QStringLiteral("Střediska"), [this] {
                    pickInto(QStringLiteral("TaStrediskaForm"), QStringLiteral("ID_NAKL_STREDISKO"),
                             QStringLiteral("Nelze otevřít seznam středisek."));
                })});
    // New invoices start with both flags set to 'F' in fillNewRecord.
    addCheck(dates, QStringLiteral("DOBROPIS"), QStringLiteral("Dobropis"));
    addCheck(dates, QStringLiteral("STORNO"), QStringLiteral("Storno"));

    // --- Dodavatel -------------------------------------------------------------------------------
    auto* supplier = new QWidget;
    supplier->setObjectName(QStringLiteral("TabDodavatel"));
    addPage(supplier, QStringLiteral("Dodavatel"));
    auto [trade, invoicing] = twoColumns(supplier);
    // The supplier's columns are copied when its key changes, the name with them.
    m_supplier = new CompanyPicker(this, IBDataEdit(), kSupplier, QStringLiteral("NAZEV_FIRMY"), QStringLiteral("BtnDodavatel"));
    // The picker does not write NAZEV_FIRMY itself. supplierValidated writes it together with the
    // other company columns, because receivedSupplier includes it.
    m_supplier->setWritesName(false);
    m_supplier->addRow(trade, QStringLiteral("Název firmy:"));
    invoicing->addRow(new QLabel(QStringLiteral("Fakturační adresa")));
    // Each of street, postcode and city gets a trade box and an invoicing box. The invoicing box's
    // accessible name is the lowered label after "Fakturační ", e.g. "Ulice:" becomes "Fakturační
    // ulice:".
    for (const auto& [field, label, size] :
         {std::tuple{"ADRESA_ULICE", "Ulice:", 40}, std::tuple{"ADRESA_PSC", "PSČ:", 8}, std::tuple{"ADRESA_MESTO", "Město:", 40}}) {
        const QString name = QString::fromLatin1(field);
        // For example, ADRESA_ULICE pairs with FAK_ADRESA_ULICE.
        const QString invoicingName = QStringLiteral("FAK_") + name;
        QLineEdit* box = addText(trade, name, QString::fromUtf8(label), size);
        addText(invoicing, invoicingName, QString::fromUtf8(label), size)
            ->setAccessibleName(QStringLiteral("Fakturační ") + QString::fromUtf8(label).toLower());
        // Only finishing an edit in the trade box offers its value to the invoicing box, through
        // mirrorAddress.
        connect(box, &QLineEdit::editingFinished, this, [this, name, invoicingName] { mirrorAddress(name, invoicingName); });
    }
    // When the trade state is set and the invoicing state is empty, headerChanged copies the trade
    // state into the invoicing state.
    addCombo(trade, QStringLiteral("ADRESA_ID_STATY"), QStringLiteral("Stát:"), m_staty, QStringLiteral("NAZEV_STATU"));
    addCombo(invoicing, QStringLiteral("FAK_ADRESA_ID_STATY"), QStringLiteral("Stát:"), m_staty, QStringLiteral("NAZEV_STATU"))
        ->setAccessibleName(QStringLiteral("Fakturační stát"));
    addText(trade, QStringLiteral("ICO"), QStringLiteral("IČO:"), 20);
    addText(trade, QStringLiteral("DIC"), QStringLiteral("DIČ:"), 20);
    // Filled from the company's CISLO_UCTU when a supplier is chosen.
    addText(trade, QStringLiteral("DODAVATEL_UCET"), QStringLiteral("Č.účtu/banka:"), 40);
    addText(trade, QStringLiteral("DODAVATEL_BANKA"), QStringLiteral("Kód banky:"), 6);

    // --- Příjemce --------------------------------------------------------------------------------
    auto* recipient = new QWidget;
    recipient->setObjectName(QStringLiteral("TabPrijemce"));
    addPage(recipient, QStringLiteral("Příjemce"));
    auto [firm, bank] = twoColumns(recipient);
    // As with the supplier, the picker leaves the name alone, and recipientValidated writes
    // PRIJEMCE_NAZEV_FIRMY.
    m_recipient = new CompanyPicker(this, IBDataEdit(), kRecipient, QStringLiteral("PRIJEMCE_NAZEV_FIRMY"), QStringLiteral("BtnPrijemce"));
    m_recipient->setWritesName(false);
    m_recipient->addRow(firm, QStringLiteral("Příjemce:"));
    for (const auto& [field, label, size] :
         {std::tuple{"PRIJEMCE_ULICE", "Ulice příjemce:", 40}, std::tuple{"PRIJEMCE_PSC", "PSČ příjemce:", 8},
          std::tuple{"PRIJEMCE_MESTO", "Město příjemce:", 40}, std::tuple{"PRIJEMCE_ICO", "IČO příjemce:", 20},
          std::tuple{"PRIJEMCE_DIC", "DIČ příjemce:", 20}})
        addText(firm, QString::fromLatin1(field), QString::fromUtf8(label), size);
    // The three bank fields are filled by recipientValidated from the firm's bank columns.
    addText(bank, QStringLiteral("CISLO_UCTU"), QStringLiteral("Číslo účtu:"), 60);
    addText(bank, QStringLiteral("KOD_BANKY"), QStringLiteral("Kód banky:"), 6);
    addText(bank, QStringLiteral("NAZEV_BANKY"), QStringLiteral("Banka:"), 40);
}

void TaFakturyPrijateEditForm::buildItems()
{
    // The grid edits m_polozky in the form's panel. New rows get keys from the item generator and
    // their defaults from fillNewItem.
    m_gridPolozky = new TSabDetailGrid(m_polozky, Panel());
    m_gridPolozky->setObjectName(QStringLiteral("GridPolozky"));
    m_gridPolozky->setAccessibleName(QStringLiteral("Položky faktury"));
    m_gridPolozky->GeneratorID = QStringLiteral("GEN_FAKT_PRIJATE_POL_ID");
    m_gridPolozky->fillNewRow = [this] { fillNewItem(); };
    m_gridPolozky->actionNew()->setToolTip(QStringLiteral("Nová položka faktury"));
    m_gridPolozky->actionEdit()->setToolTip(QStringLiteral("Opravit položku"));
    m_gridPolozky->actionDelete()->setToolTip(QStringLiteral("Smazat položku"));
    m_gridPolozky->actionPost()->setToolTip(QStringLiteral("Potvrdit změny položky"));
    m_gridPolozky->actionCancel()->setToolTip(QStringLiteral("Stornovat změny položky"));
    QToolBar* bar = m_gridPolozky->toolBar();
    // Items from transports and consignments: their lists open to pick several at once.
    for (const auto& [name, caption, kind] : {std::tuple{"ActionZPrepravy", "z přepravy", int(PrenosPreprava)},
                                              std::tuple{"ActionZeZasilky", "ze zásilky", int(PrenosZasilka)}}) {
        QAction* action = bar->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        // The kind is captured by value, so each action passes its own kind to pickSources.
        connect(action, &QAction::triggered, this, [this, kind] { pickSources(kind); });
    }
    // The sources of the focused item open in their own editors.
    QMenu* menu = m_gridPolozky->grid()->contextMenu();
    // The new actions are inserted before the menu's first action, so they head the menu in the
    // order of sources. On an empty menu, value(0) gives null and insertAction appends instead.
    QAction* first = menu->actions().value(0);
    struct Source
    {
        const char* name;
        const char* caption;
        QString field;
        QString editor;
        QString page;
    };
    // The order entry has no editor, so it gets no triggered handler. The aboutToShow check below
    // always disables it with why::notBuilt.
    const Source sources[] = {
        {"ItemOtevritZasilku", "Otevřít zásilku", QStringLiteral("ID_ZASILKY"), QStringLiteral("TsZasilkyEditForm"),
         QStringLiteral("Fakturační položky")},
        {"ItemOtevritPrepravu", "Otevřít přepravu", QStringLiteral("ID_PREPRAVY"), QStringLiteral("TsPrepravyEditForm"), QString()},
        {"ItemOtevritZakazku", "Otevřít zakázku", QStringLiteral("ID_K_ZAKAZKY"), QString(), QString()},
    };
    QList<QPair<QAction*, QString>> links;
    for (const Source& s : sources) {
        auto* action = new QAction(QString::fromUtf8(s.caption), menu);
        action->setObjectName(QString::fromLatin1(s.name));
        menu->insertAction(first, action);
        // Each action is paired with the item field it follows, for the check made each time the
        // menu opens.
        links.append({action, s.field});
        if (!s.editor.isEmpty())
            connect(action, &QAction::triggered, this, [this, s] { openSource(s.field, s.editor, s.page); });
    }
    // An action is enabled only when an item is focused and its link field is not null. For
    // example, an item with ID_ZASILKY set and ID_PREPRAVY null enables only "Otevřít zásilku".
    connect(menu, &QMenu::aboutToShow, this, [this, links] {
        const bool row = m_polozky->isOpen() && !m_polozky->isEmpty();
        for (const auto& [action, field] : links)
            setEnabledWhy(action, row && !m_polozky->value(field).isNull() && field != QLatin1String("ID_K_ZAKAZKY"),
                          field == QLatin1String("ID_K_ZAKAZKY") ? why::notBuilt : QStringLiteral("Položka nemá tuto vazbu."));
    });
    // The grid is added below the header pages once its columns are set.
    configureItemColumns();
    formLayout()->addRow(m_gridPolozky);
}

void TaFakturyPrijateEditForm::configureItemColumns()
{
    QList<DataGrid::Column> columns;
    // The helper returns the added column by reference so a caller can adjust it further.
    const auto column = [&columns](const QString& field, const QString& caption, int width, bool readOnly = false) -> DataGrid::Column& {
        return addColumn(columns, field, caption, width, readOnly);
    };
    // The shared price columns come first, and quantity is added after them as the last column.
    addPriceColumns(columns, 300, 110, 70, 100);
    column(kItemQuantity, QStringLiteral("Množství"), 70);
    m_gridPolozky->grid()->setColumns(columns);
}

void TaFakturyPrijateEditForm::buildTotals()
{
    // The thousandth as stored: nothing of what the supplier charged is hidden.
    m_totals = new InvoiceTotalsPanel(3, Panel());
    // The panel is added after the grid, so it sits beneath it.
    formLayout()->addRow(m_totals);
}

void TaFakturyPrijateEditForm::refreshTotalsLabels()
{
    // Nothing is shown before the header dataset is open.
    if (IBDataEdit()->isOpen())
        m_totals->showValues([this](const QString& field) { return value(field); });
}

QWidget* TaFakturyPrijateEditForm::firstControl() const
{
    return m_rada;
}

DocumentNumber& TaFakturyPrijateEditForm::number()
{
    // Created on first use and reused after that. The generator set by seriesValidated is
    // therefore still in place when the counter button uses it.
    if (!m_number)
        m_number = std::make_unique<DocumentNumber>(*IBDataEdit()->database());
    return *m_number;
}

void TaFakturyPrijateEditForm::pickInto(const QString& listClass, const QString& field, const QString& failure)
{
    // Does nothing on a read-only form or a closed header. A chosen row's key is written into the
    // field, and a list that fails to open shows the given message.
    if (JenProCteni || !IBDataEdit()->isOpen())
        return;
    ListSelection selection;
    selection.dataset = IBDataEdit();
    selection.field = field;
    if (!openListForSelection(listClass, selection, handle()))
        Chyba(failure);
}

void TaFakturyPrijateEditForm::lookupsRead()
{
    // The combo of a field changed meanwhile shows it again.
    if (IBDataEdit()->isOpen())
        binder()->load();
}

// --- opening -----------------------------------------------------------------------------------------

void TaFakturyPrijateEditForm::fillNewRecord()
{
    // Defaults are written with m_reacting set, so none of them reaches headerChanged. The
    // routines are called by hand instead, in order: dates, currency, series, recipient.
    TMyIBDataSet* data = IBDataEdit();
    // The number is not the user's, so numbering will draw the series' next one unless the user
    // types one.
    m_numberUserGiven = false;
    m_reacting = true;
    try {
        data->setValue(QStringLiteral("DOBROPIS"), QStringLiteral("F"));
        data->setValue(QStringLiteral("STORNO"), QStringLiteral("F"));
        data->setValue(QStringLiteral("KURZ_ZADAVANY"), 1);
        data->setValue(QStringLiteral("KURZ_SKUTECNY"), 1.0);
        data->setValue(kIssued, QDate::currentDate());
        // At this point no supplier name is set, so the payment-period procedure is asked with a
        // null name. The due date is set only if it returns a value.
        issueDateValidated();
        const qint64 currency = lastCurrency();
        // The last used currency is taken when its key is positive; otherwise the rate helper's
        // home currency is used.
        data->setValue(kCurrency, currency > 0 ? QVariant(currency) : m_rate->homeCurrency());
        currencyValidated();
        const qint64 series = lastSeries();
        // The last series is used only if it is positive and still listed in the series lookup. A
        // series no longer listed leaves ID_RADY empty.
        if (series > 0 && seriesRow(series) >= 0) {
            data->setValue(kIdRady, series);
            seriesValidated();
        }
        // The recipient is the firm the user works for; without one the user picks it and is told why.
        if (const CurrentFirm firm = currentFirm(); firm.hasFirm()) {
            data->setValue(kRecipient, firm.firmId);
            recipientValidated();
        } else {
            DialogService::instance().warning(noCurrentFirmMessage());
        }
        takeTodaysRates();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Záznam nelze upravit."), e);
    }
    // Reset after the try/catch, so a failure does not leave header reactions off.
    m_reacting = false;
}

void TaFakturyPrijateEditForm::afterOpen()
{
    if (!IBDataEdit()->isOpen())
        return;
    // Only stored invoices get the rate defaults and the flags below. A new record was filled by
    // fillNewRecord.
    if (TypEditace == EditMode::Edit) {
        m_numberUserGiven = true; // an invoice stored keeps its number
        // Older invoices may lack their rates.
        const char* defaults[] = {"0", "5", "22"};
        // Index i pairs SAZBA_DPH_i with defaults[i]: _0 gets "0", _1 gets "5" and _2 gets "22",
        // and only where the field is null.
        for (int i = 0; i < 3; ++i) {
            const QString field = QStringLiteral("SAZBA_DPH_") + QString::number(i);
            if (value(field).isNull())
                setValue(field, QString::fromLatin1(defaults[i]));
        }
        // GetSazbyDPH writes header fields, so it runs under m_reacting. Zmeneno is set false
        // after these writes made by the form.
        m_reacting = true;
        GetSazbyDPH();
        m_reacting = false;
        Zmeneno = false;
    }
    // This records the address as it stands in both modes. mirrorAddress compares later
    // trade-address edits against this record.
    m_acceptedAddress.remember(*IBDataEdit());
    refreshTotalsLabels();
    pages()->setCurrentIndex(0);
}

// --- the header --------------------------------------------------------------------------------------

void TaFakturyPrijateEditForm::headerChanged(const QString& field)
{
    // m_reacting covers the whole dispatch, so fields written by a routine are not sent back here.
    // Afterwards the binder reloads the controls to show those writes and the totals labels
    // refresh.
    m_reacting = true;
    try {
        if (field == kIdRady)
            seriesValidated();
        else if (field == kCislo)
            VyplnitDoklad();
        else if (field == kSupplier)
            supplierValidated();
        else if (field == kRecipient)
            recipientValidated();
        else if (field == kIssued)
            issueDateValidated();
        else if (field == kTaxPoint)
            GetSazbyDPH();
        else if (field == kCurrency)
            currencyValidated();
        else if (field == QLatin1String("KURZ_ZADAVANY"))
            m_rate->updateUnitRate();
        else if (field == QLatin1String("ADRESA_ID_STATY") && value(QStringLiteral("FAK_ADRESA_ID_STATY")).isNull())
            setValue(QStringLiteral("FAK_ADRESA_ID_STATY"), value(field));
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Záznam nelze upravit."), e);
    }
    m_reacting = false;
    binder()->load();
    refreshTotalsLabels();
}

// A linear search over the loaded series rows, comparing IDs as integers. It returns -1 for a null
// series, a closed lookup or an ID not listed.
int TaFakturyPrijateEditForm::seriesRow(const QVariant& series) const
{
    if (series.isNull() || !m_rady->isOpen())
        return -1;
    const int key = m_rady->fieldIndex(kId);
    for (int row = 0; row < m_rady->recordCount(); ++row) {
        if (m_rady->valueAt(row, key).toLongLong() == series.toLongLong())
            return row;
    }
    return -1;
}

QString TaFakturyPrijateEditForm::seriesGeneratorName() const
{
    const QVariant series = value(kIdRady);
    // Gives an empty name when no series is chosen.
    return series.isNull() ? QString() : seriesGenerator(SeriesKind::ReceivedInvoices, series.toLongLong());
}

void TaFakturyPrijateEditForm::seriesValidated()
{
    // Only a new invoice previews a number. A preview above zero is shown and marked as not the
    // user's, so DocumentNumbering still treats it as the series' own. VyplnitDoklad runs in both
    // modes.
    if (TypEditace == EditMode::New && number().setGenerator(seriesGeneratorName())) {
        const qint64 preview = number().preview();
        if (preview > 0) {
            setValue(kCislo, preview);
            m_numberUserGiven = false;
        }
    }
    VyplnitDoklad();
}

void TaFakturyPrijateEditForm::VyplnitDoklad()
{
    // DOKLAD stays as it is when the series is not listed or the number is empty. Otherwise it is
    // built from the series' MASKA, the number and its DELKA_CISLIC.
    const int row = seriesRow(value(kIdRady));
    if (row < 0 || value(kCislo).isNull())
        return;
    setValue(kDoklad,
             invoiceNumber(m_rady->valueAt(row, m_rady->fieldIndex(QStringLiteral("MASKA"))).toString(), value(kCislo).toLongLong(),
                           m_rady->valueAt(row, m_rady->fieldIndex(QStringLiteral("DELKA_CISLIC"))).toInt()));
}

// Ignored while opening, on a read-only form or with the header closed. m_acceptedAddress decides
// whether the invoicing field follows, and nothing is written when it declines or gives no value.
void TaFakturyPrijateEditForm::mirrorAddress(const QString& field, const QString& invoicingField)
{
    TMyIBDataSet* data = IBDataEdit();
    if (Otevirani || JenProCteni || !data->isOpen())
        return;
    std::optional<QVariant> invoicing;
    if (!m_acceptedAddress.accept(*data, field, invoicingField, invoicing) || !invoicing)
        return;
    m_reacting = true;
    setValue(invoicingField, *invoicing);
    m_reacting = false;
    binder()->load();
}

void TaFakturyPrijateEditForm::supplierValidated()
{
    // A chosen supplier's columns are copied one by one. Columns written before a failure stay,
    // and the failure is reported. The address record is then renewed from the new supplier.
    const QVariant supplier = value(kSupplier);
    if (!supplier.isNull()) {
        try {
            const CompanyCopy company = readCompany(*IBDataEdit()->database(), supplier, receivedSupplier());
            for (const auto& [column, v] : company.values)
                setValue(column, v);
        } catch (const std::exception& e) {
            Chyba(QStringLiteral("Nelze načíst údaje o firmě."), e);
        }
        m_acceptedAddress.remember(*IBDataEdit());
    }
    // Runs even when the supplier is cleared, since the due period is looked up by the supplier's
    // name.
    issueDateValidated();
}

void TaFakturyPrijateEditForm::recipientValidated()
{
    // A cleared recipient leaves the copied recipient columns as they are.
    const QVariant recipient = value(kRecipient);
    if (recipient.isNull())
        return;
    try {
        for (const auto& [column, v] : readCompany(*IBDataEdit()->database(), recipient, receivedRecipient()).values)
            setValue(column, v);
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze načíst údaje o firmě."), e);
    }
}

void TaFakturyPrijateEditForm::issueDateValidated()
{
    const QDate issued = value(kIssued).toDate();
    // An empty or invalid issue date changes nothing.
    if (!issued.isValid())
        return;
    // The supplier's issue date is its tax point too, whatever was entered before.
    setValue(kTaxPoint, issued);
    // These writes happen under m_reacting, so the tax-point change does not reach headerChanged.
    // The rates are therefore refreshed here directly.
    GetSazbyDPH();
    try {
        // The supplier by its name: a company typed without a pick still finds its period.
        const QVariant days = IBDataEdit()->database()->selectValue(
            QStringLiteral("Select SPLATNOST from SPLATNOST_FAKTUR(:ID_FIRMY, :NAZEV_FIRMY)"),
            {{QStringLiteral("ID_FIRMY"), QVariant()}, {QStringLiteral("NAZEV_FIRMY"), value(QStringLiteral("NAZEV_FIRMY"))}});
        // A null period leaves the due date as it is. A period of 14 sets it 14 days after the
        // issue date.
        if (!days.isNull())
            setValue(QStringLiteral("DATUM_SPLATNOSTI"), issued.addDays(days.toInt()));
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze zjistit splatnost faktury."), e);
    }
}

// --- the items ---------------------------------------------------------------------------------------

void TaFakturyPrijateEditForm::fillNewItem()
{
    // The new item gets the header key as its owner, the rate from SAZBA_DPH_2 and quantity 1.
    // m_itemRule keeps these writes out of itemChanged.
    m_itemRule = true;
    m_polozky->setValue(kIdFaktury, value(kId));
    m_polozky->setValue(kItemPercent, value(QStringLiteral("SAZBA_DPH_2")));
    m_polozky->setValue(kItemQuantity, 1.0);
    m_itemRule = false;
}

void TaFakturyPrijateEditForm::itemChanged(const QString& field)
{
    // Only an item being edited is recalculated. A change to the base or the percent derives the
    // price from the base, a change to the gross derives it from the gross, and other fields are
    // left alone.
    if (!m_polozky->isEditing())
        return;
    m_itemRule = true;
    try {
        if (field == kItemBase || field == kItemPercent)
            applyItemPrice(*m_polozky, kItemBase);
        else if (field == kItemGross)
            applyItemPrice(*m_polozky, kItemGross);
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Záznam nelze upravit."), e);
    }
    m_itemRule = false;
}

void TaFakturyPrijateEditForm::PrepocitatSoucty()
{
    // Skipped while saving, while m_inserting is set, when either dataset is closed and on
    // read-only forms.
    if (m_quiet || m_inserting || !IBDataEdit()->isOpen() || !m_polozky->isOpen() || JenProCteni)
        return;
    try {
        // Per-rate and overall totals are computed exactly from the items and the header's rates.
        // Each is written as text into the three indexed ZAKLAD_, DPH_ and CENA_ columns and into
        // the _CELKEM columns.
        const InvoiceTotals totals = computeTotals(itemsForTotals(), rates(), TotalRounding::Exact);
        m_reacting = true;
        for (int i = 0; i < 3; ++i) {
            setValue(QStringLiteral("ZAKLAD_") + QString::number(i), totals.zaklad[size_t(i)].toString());
            setValue(QStringLiteral("DPH_") + QString::number(i), totals.dph[size_t(i)].toString());
            setValue(QStringLiteral("CENA_") + QString::number(i), totals.cena[size_t(i)].toString());
        }
        setValue(QStringLiteral("ZAKLAD_CELKEM"), totals.zakladCelkem.toString());
        setValue(QStringLiteral("DPH_CELKEM"), totals.dphCelkem.toString());
        setValue(QStringLiteral("CENA_CELKEM"), totals.cenaCelkem.toString());
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze přepočítat součty faktury."), e);
    }
    // Reset after the try/catch. The grid buttons and the totals labels then show the new state.
    m_reacting = false;
    m_gridPolozky->updateButtons();
    refreshTotalsLabels();
}

void TaFakturyPrijateEditForm::openSource(const QString& field, const QString& editorClass, const QString& page)
{
    // Nothing happens without a focused item. An empty link or an editor that fails to open shows
    // one error message.
    if (!m_polozky->isOpen() || m_polozky->isEmpty())
        return;
    const QVariant id = m_polozky->value(field);
    if (id.isNull() || !openRecordEditor(editorClass, id, -1, handle(), page))
        Chyba(QStringLiteral("Chyba při otvírání záznamu."));
}

// --- items from consignments and transports ---------------------------------------------------------

InvoiceEditor::SourceTarget TaFakturyPrijateEditForm::sourceTarget() const
{
    // Describes where items inserted from consignments and transports go: this grid and dataset,
    // keys from the item generator, and the supplier picker as the partner.
    SourceTarget target;
    target.items = m_polozky;
    target.grid = m_gridPolozky;
    target.itemGenerator = QStringLiteral("GEN_FAKT_PRIJATE_POL_ID");
    // Received items carry no cost centre of their own.
    target.itemCostCentre = false;
    target.partner = m_supplier;
    return target;
}

// --- the save ----------------------------------------------------------------------------------------

void TaFakturyPrijateEditForm::showItemsPage()
{
    // Switches the tab widget to its first page, the Faktura page.
    pages()->setCurrentIndex(0);
}

bool TaFakturyPrijateEditForm::beforeSave()
{
    // A missing rate shows the rate box's page and stops the save. The series is remembered only
    // when both checks pass, so a refused save records nothing.
    if (!rateGiven()) {
        showPage(m_kurz, m_kurz);
        return false;
    }
    if (!itemRatesMatch())
        return false;
    rememberSeries();
    return true;
}

bool TaFakturyPrijateEditForm::Ulozit()
{
    // Filling the items' owner key is no change the user made: the totals stay.
    m_quiet = true;
    const bool saved = DocumentEditor::Ulozit();
    // Cleared whether or not the save succeeded.
    m_quiet = false;
    if (saved)
        m_numberUserGiven = true; // stored: the number is the invoice's now
    return saved;
}

} // namespace kvoro
