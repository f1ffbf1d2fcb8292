/*
 * Edits an issued invoice: a header in three tabs (invoice, customer, supplier) bound to a
 * FAKT_VYDANE row, an item grid over FAKT_VYDANE_POL and a totals panel. Each header change goes
 * through headerChanged, which calls one reaction per field (series, number, companies, dates,
 * currency, rate). Each item change goes through itemChanged, and every posted or removed item
 * recomputes the totals, which also keep a rounding item. The flags m_reacting, m_bulk, m_itemRule
 * and m_inTotals stop those signal handlers from reacting to values this code writes itself.
 * Saving runs through the document store set up in declareDocument, with beforeSave checking items
 * and lock, and CreateCopyFrom fills a new invoice from a stored one.
 */
#include "invoicing/TaFakturyVydaneEditForm.h"

#include "framework/core/DialogService.h"
#include "framework/core/FormRegistry.h"
#include "framework/core/Messages.h"
#include "framework/db/FbError.h"
#include "framework/documents/CompanyColumns.h"
#include "framework/documents/CurrentFirm.h"
#include "framework/documents/DocumentStore.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/grid/DataGrid.h"
#include "framework/grid/GridModel.h"
#include "framework/routines/DataRoutines.h"
#include "framework/routines/DocumentItems.h"
#include "framework/routines/DocumentNumbering.h"
#include "framework/routines/Lookups.h"
#include "framework/routines/TaDMMemoFrm.h"
#include "framework/settings/IniFile.h"
#include "invoicing/ForwardingLines.h"
#include "invoicing/InvoiceTotalsPanel.h"
#include "invoicing/ItemDescription.h"
#include "invoicing/SourceInsertion.h"
#include "masterdata/CompanyPicker.h"
#include "masterdata/CurrencyRate.h"
#include "masterdata/MasterdataHost.h"
#include "masterdata/VatPayerWarning.h"

#include "framework/routines/ValueEdits.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace kvoro {

namespace {

const QString kId = QStringLiteral("ID");
const QString kIdRady = QStringLiteral("ID_RADY");
const QString kCislo = QStringLiteral("CISLO_DOKLADU");
const QString kDoklad = QStringLiteral("DOKLAD");
const QString kVarSymbol = QStringLiteral("VAR_SYMBOL");
const QString kIdFaktury = QStringLiteral("ID_FAKTURY_VYDANE");
const QString kCisloRadku = QStringLiteral("CISLO_RADKU");
const QString kPopis = QStringLiteral("POPIS");
const QString kCenaZaklad = QStringLiteral("CENA_ZAKLAD");
const QString kDphProcenta = QStringLiteral("DPH_PROCENTA");
const QString kDphCastka = QStringLiteral("DPH_CASTKA");
const QString kCenaSDph = QStringLiteral("CENA_S_DPH");
const QString kMnozstvi = QStringLiteral("MNOZSTVI");
const QString kTyp = QStringLiteral("ID_TYPY_POLOZEK_FV");
const QString kStredisko = QStringLiteral("ID_STREDISKA");
// Handed to the document numbering as its uniqueIndex in declareDocument.
const QString kUniqueNumber = QStringLiteral("UNQ_FAKT_VYDANE_CISLO");
const QString kMoneyFormat = QStringLiteral("# ### ### ##0.00");

// The rounding of the totals in the program's local settings file.
const QString kSectionZaokrouhlovani = QStringLiteral("faktury_vydane");

Decimal decimalOf(const QVariant& value)
{
    // A value toDecimal cannot convert gives a default-constructed Decimal instead of an error.
    return toDecimal(value).value_or(Decimal());
}

QVariant decimalValue(const Decimal& value)
{
    // Decimals reach the datasets as the text of Decimal::toString.
    return value.toString();
}

} // namespace

// The lookups are created before the header is built, because addLookupField binds its combo boxes
// to them. The items grid exists before declareDocument and configureItemColumns use it.
// CurrencyRate works on the currency, the issue date and the two rate fields of the header.
TaFakturyVydaneEditForm::TaFakturyVydaneEditForm(QWidget* parent)
    : InvoiceEditor(QStringLiteral("Fakt_Vydane"), QStringLiteral("FAKTURY_VYDANE"), parent)
{
    setObjectName(QStringLiteral("TaFakturyVydaneEditForm"));
    setRecordCaptions(QStringLiteral("Nová faktura vydaná"), QStringLiteral("Oprava faktury vydané"));
    setRelation(QStringLiteral("FAKT_VYDANE"));
    GeneratorID = QStringLiteral("GEN_FAKT_VYDANE_ID");

    // Items are selected by their owner key and ordered by CISLO_RADKU, the value the move actions
    // swap and fillNewItem numbers on.
    m_polozky = detailRows("IBDataPolozky",
                           QStringLiteral("Select * from FAKT_VYDANE_POL where ID_FAKTURY_VYDANE=:ID_FAKTURY_VYDANE order by CISLO_RADKU"));

    // The invoice's own series, currency, state and cost centre stay offered even when retired.
    m_rady = addLookup("IBDataRady", QStringLiteral("Select * from FAKT_VYDANE_RADY where AKTIVNI = 'T' or ID = :ID_RADY order by POPIS"),
                       QStringLiteral("Nelze otevřít řady faktur vydaných."), {FAKT_VYDANE_RADY_CHANGE});
    m_meny = addLookup("IBDataMeny",
                       QStringLiteral("Select ID, ZKRATKA_MENY, MNOZSTVI_MENY, TUZEMSKA_MENA from ALL_MENY "
                                      "where FLAGDEL<>'T' or ID=:ID_MENY order by ZKRATKA_MENY"),
                       QStringLiteral("Nelze otevřít číselník měn."), {ALL_MENY_CHANGE});
    m_staty = addLookup("IBDataStaty",
                        QStringLiteral("Select ID, NAZEV_STATU from ALL_STATY where FLAGDEL<>'T' or ID = :ADRESA_ID_STATY "
                                       "or ID = :FAK_ADRESA_ID_STATY order by NAZEV_STATU"),
                        QStringLiteral("Nelze otevřít číselník států."));
    // The header's cost centres: the current firm's (parameter from lookupParameter) plus the one
    // already stored on the invoice.
    m_strediska = addLookup("IBDataStrediska",
                            QStringLiteral("select id, cislo_strediska from dop_strediska "
                                           "where id_firmy = :aktualni_firma or id=:id_nakl_stredisko"),
                            QStringLiteral("Nelze otevřít seznam středisek."));
    // Each type carries a VAT kind, an item text, a price and a quantity that itemChanged copies
    // into an item when the type is chosen.
    m_typy = addLookup("IBDataTypyPolozek",
                       QStringLiteral("Select ID, DRUH_POHYBU || ' - ' || POPIS as NAZEV, SAZBA_DPH, "
                                      "POPIS_POLOZKY_FAKTURY, CENA_ZAKLAD, MNOZSTVI from ALL_TYPY_POLOZEK_FV "
                                      "order by DRUH_POHYBU"),
                       QStringLiteral("Nelze otevřít typy položek."), {ALL_TYPY_POLOZEK_FV_CHANGE});
    // The items' cost centres: those of the invoice's supplier, through :id_firmy in
    // lookupParameter; supplierValidated reopens this lookup when the supplier changes.
    m_polStrediska = addLookup("IBDataPolStrediska",
                               QStringLiteral("select s.id, s.cislo_strediska || ' - ' || s.nazev_strediska "
                                              "as stredisko from dop_strediska s where s.id_firmy = :id_firmy"),
                               QStringLiteral("Nelze otevřít seznam středisek."));
    // Users are keyed by login name, because ZADAL stores the login name and not a key (see
    // addLookupField).
    m_uzivatele =
        addLookup("IBDataUzivatele",
                  QStringLiteral("Select PRIHLASOVACI_JMENO from ALL_UZIVATELE where FLAGDEL <> 'T' or PRIHLASOVACI_JMENO = :ZADAL"),
                  QStringLiteral("Nelze načíst seznam uživatelů."));

    auto* pages = new QWidget(Panel());
    auto* layout = new QVBoxLayout(pages);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QTabWidget(pages);
    m_pages->setObjectName(QStringLiteral("PageControl"));
    layout->addWidget(m_pages);
    formLayout()->addRow(pages);
    // The warning watches the DIC column of the header.
    formLayout()->addRow(
        new VatPayerWarning(IBDataEdit(), QStringLiteral("DIC"), QStringLiteral("Odběratel je nespolehlivý plátce DPH."), Panel()));
    buildHeader();
    buildItems();
    buildTotals();
    // The rate is taken on the issue date when a new invoice's currency is chosen (see currencyValidated).
    m_rate = new CurrencyRate(
        IBDataEdit(),
        {QStringLiteral("ID_MENY"), QStringLiteral("DATUM_ZALOZENI"), QStringLiteral("KURZ_ZADAVANY"), QStringLiteral("KURZ_SKUTECNY")},
        this);

    // A header change is ignored while the record opens, while a reaction writes values, or during
    // bulk work; otherwise it goes to headerChanged by field name.
    connect(IBDataEdit(), &TMyIBDataSet::fieldChanged, this, [this](int, int field) {
        if (Otevirani || m_reacting || m_bulk)
            return;
        headerChanged(IBDataEdit()->field(field).name);
    });
    // An item change is also ignored while fillNewItem or itemChanged writes item values, and
    // while the totals write the rounding item.
    connect(m_polozky, &TMyIBDataSet::fieldChanged, this, [this](int, int field) {
        if (Otevirani || m_bulk || m_itemRule || m_inTotals)
            return;
        itemChanged(m_polozky->field(field).name);
    });
    // The totals follow every item posted or deleted.
    connect(m_polozky, &TMyIBDataSet::posted, this, [this] { PrepocitatSoucty(); });
    // PrepocitatSoucty posts and removes the rounding item itself; its m_inTotals flag keeps these
    // signals from starting it again.
    connect(m_polozky, &TMyIBDataSet::rowRemoved, this, [this] { PrepocitatSoucty(); });
    // The open-source actions follow the focused item, both when it moves and when it is posted.
    connect(m_polozky, &TMyIBDataSet::currentRowChanged, this, [this] { updateSourceActions(); });
    connect(m_polozky, &TMyIBDataSet::posted, this, [this] { updateSourceActions(); });
    // declareDocument needs the number box and the items grid, so it runs after the build.
    declareDocument();
    watchSources();
    resize(980, 760);
}

TaFakturyVydaneEditForm::~TaFakturyVydaneEditForm() = default;

QLineEdit* TaFakturyVydaneEditForm::addField(QWidget* page, const QString& field, const QString& label, int maxLength)
{
    // The page must carry a QFormLayout; every page made in buildHeader does.
    auto* form = qobject_cast<QFormLayout*>(page->layout());
    auto* edit = new QLineEdit(page);
    // The "ed" prefix plus the field name lets the box be found by its field.
    edit->setObjectName(QStringLiteral("ed") + field);
    // A length of zero or less keeps QLineEdit's own limit.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    auto* caption = new QLabel(label, page);
    caption->setBuddy(edit);
    edit->setAccessibleName(label);
    form->addRow(caption, edit);
    // The binder copies values between the box and the header field of that name.
    binder()->bind(edit, field);
    return edit;
}

DateEdit* TaFakturyVydaneEditForm::addDateField(QWidget* page, const QString& field, const QString& label)
{
    auto* form = qobject_cast<QFormLayout*>(page->layout());
    auto* edit = new DateEdit(page);
    edit->setObjectName(QStringLiteral("ed") + field);
    auto* caption = new QLabel(label, page);
    caption->setBuddy(edit);
    edit->setAccessibleName(label);
    form->addRow(caption, edit);
    binder()->bind(edit, field);
    return edit;
}

QComboBox* TaFakturyVydaneEditForm::addLookupField(QWidget* page, const QString& field, const QString& label, TMyIBDataSet* lookup,
                                                   const QString& display)
{
    auto* form = qobject_cast<QFormLayout*>(page->layout());
    auto* box = new QComboBox(page);
    box->setObjectName(QStringLiteral("cb") + field);
    auto* caption = new QLabel(label, page);
    caption->setBuddy(box);
    box->setAccessibleName(label);
    form->addRow(caption, box);
    // Only the users' lookup is keyed by PRIHLASOVACI_JMENO; every other lookup stores ID and
    // shows its display column. For example ZADAL gets key and text PRIHLASOVACI_JMENO, while
    // ID_MENY gets key ID and text ZKRATKA_MENY.
    binder()->bind(box, field, lookup, display == QLatin1String("PRIHLASOVACI_JMENO") ? display : kId, display);
    return box;
}

QPushButton* TaFakturyVydaneEditForm::addButtonTo(QWidget* control, const QString& name, const QString& text, const QString& hint)
{
    // The button is created without a parent and given one below, in whichever of the two cases
    // applies.
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->setAutoDefault(false);
    // A control that has a button already takes the next one in the same row.
    if (auto* row = qobject_cast<QHBoxLayout*>(control->parentWidget()->layout())) {
        // This case is the control's second and later button: its parent is the holder from an
        // earlier call, so the button just joins that row. For example the currency box gets "..."
        // first and "Nastavit defaultní měnu" beside it.
        button->setParent(control->parentWidget());
        row->addWidget(button);
        return button;
    }
    // The control's row gets the button beside it.
    auto* form = qobject_cast<QFormLayout*>(control->parentWidget()->layout());
    // First button of a control in a form row: the control and the button move into a new holder
    // with a horizontal layout, and the holder takes the control's place in the field column of
    // the same row.
    int row = -1;
    QFormLayout::ItemRole role;
    form->getWidgetPosition(control, &row, &role);
    auto* holder = new QWidget(control->parentWidget());
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    // The control leaves the form before it is given to the holder; setWidget below puts the
    // holder back in the same row, next to the unchanged caption.
    form->removeWidget(control);
    control->setParent(holder);
    line->addWidget(control, 1);
    button->setParent(holder);
    line->addWidget(button);
    form->setWidget(row, QFormLayout::FieldRole, holder);
    // The property points from the control to its first button only; later buttons are not
    // recorded.
    control->setProperty(kCodeListButtonProperty, QVariant::fromValue<QObject*>(button));
    return button;
}

void TaFakturyVydaneEditForm::buildHeader()
{
    // Each tab is a two-column grid of form-layout widgets; the lambda returns the left and the
    // right one for the fields to go in.
    const auto page = [this](const char* name, const QString& caption) {
        auto* widget = new QWidget(m_pages);
        widget->setObjectName(QString::fromLatin1(name));
        auto* grid = new QGridLayout(widget);
        auto* left = new QWidget(widget);
        new QFormLayout(left);
        auto* right = new QWidget(widget);
        new QFormLayout(right);
        grid->addWidget(left, 0, 0);
        grid->addWidget(right, 0, 1);
        m_pages->addTab(widget, caption);
        return std::pair{left, right};
    };

    // --- Faktura ---------------------------------------------------------------------------------
    auto [doc, dates] = page("TabFaktura", QStringLiteral("Faktura"));
    // Series are shown by POPIS and stored by ID; choosing one reaches seriesValidated through
    // headerChanged.
    m_rada = addLookupField(doc, kIdRady, QStringLiteral("Řada:"), m_rady, QStringLiteral("POPIS"));
    connect(addButtonTo(m_rada, QStringLiteral("BtnRada"), QStringLiteral("..."), QStringLiteral("Číselné řady faktur vydaných")),
            &QPushButton::clicked, this, [this] {
                ListSelection selection;
                // The series list writes its pick into ID_RADY of the header and offers only
                // active series.
                selection.dataset = IBDataEdit();
                selection.field = kIdRady;
                selection.condition = QStringLiteral("AKTIVNI='T'");
                if (!openListForSelection(QStringLiteral("TaFVRadyForm"), selection, handle()))
                    Chyba(QStringLiteral("Nelze otevřít řady faktur vydaných."));
            });
    m_cislo = addField(doc, kCislo, QStringLiteral("Číslo:"), 18);
    m_cislo->setAlignment(Qt::AlignRight);
    // A digit typed makes the number the user's own; Enter goes on to the next box.
    connect(m_cislo, &QLineEdit::textEdited, this, [this] { m_numberUserGiven = true; });
    // The number box takes at most 18 characters.
    connect(m_cislo, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    connect(addButtonTo(m_cislo, QStringLiteral("BtnNastavitPocitadlo"), QStringLiteral("Nastavit počítadlo"),
                        QStringLiteral("Nastavit počítadlo pořadových čísel na zobrazené číslo")),
            &QPushButton::clicked, this, [this] {
                // The typed number becomes the series counter only when it parses as a whole
                // number after trimming and the invoice has a series with a generator; otherwise
                // the click does nothing. For example " 125 " sets the counter to 125, "12a" is
                // ignored.
                bool ok = false;
                const qint64 value = m_cislo->text().trimmed().toLongLong(&ok);
                if (!ok || !m_number || !m_number->setGenerator(seriesGeneratorName()))
                    return;
                m_number->setCounter(value);
            });
    addField(doc, kDoklad, QStringLiteral("Doklad číslo:"), 30);
    addField(doc, kVarSymbol, QStringLiteral("Var.symbol:"), 20);
    addField(doc, QStringLiteral("SPEC_SYMBOL"), QStringLiteral("Spec.symbol:"), 20);
    addField(doc, QStringLiteral("KONST_SYMBOL"), QStringLiteral("K. symbol:"), 10);
    addField(doc, QStringLiteral("EXTERNI_CISLO"), QStringLiteral("Ext. číslo:"), 20);
    addField(doc, QStringLiteral("ANOTACE"), QStringLiteral("Anotace:"), 80);
    addDateField(dates, QStringLiteral("DATUM_ZALOZENI"), QStringLiteral("Vystaveno:"));
    addDateField(dates, QStringLiteral("DATUM_ZD_PLNENI"), QStringLiteral("DUZP:"));
    addDateField(dates, QStringLiteral("DATUM_SPLATNOSTI"), QStringLiteral("Splatno:"));
    // The currency box carries two buttons, the list pick and the default-currency action, both in
    // one row through addButtonTo.
    m_mena = addLookupField(dates, QStringLiteral("ID_MENY"), QStringLiteral("Měna:"), m_meny, QStringLiteral("ZKRATKA_MENY"));
    connect(addButtonTo(m_mena, QStringLiteral("BtnMena"), QStringLiteral("..."), QStringLiteral("Měny")), &QPushButton::clicked, this,
            [this] { pickInto(QStringLiteral("TaMenyForm"), QStringLiteral("ID_MENY"), QStringLiteral("Nelze otevřít číselník měn.")); });
    connect(addButtonTo(m_mena, QStringLiteral("BtnNastavitMenu"), QStringLiteral("Nastavit defaultní měnu"),
                        QStringLiteral("Nastavit defaultní měnu")),
            &QPushButton::clicked, this, &TaFakturyVydaneEditForm::NastavitDefaultniMenu);
    // A typed rate goes through headerChanged to rateTyped.
    m_kurz = addField(dates, QStringLiteral("KURZ_ZADAVANY"), QStringLiteral("Kurz:"), 20);
    m_kurz->setAlignment(Qt::AlignRight);
    QComboBox* centre = addLookupField(dates, QStringLiteral("ID_NAKL_STREDISKO"), QStringLiteral("Nákl. středisko:"), m_strediska,
                                       QStringLiteral("CISLO_STREDISKA"));
    connect(addButtonTo(centre, QStringLiteral("BtnStredisko"), QStringLiteral("..."), QStringLiteral("Střediska")), &QPushButton::clicked,
            this, [this] {
                pickInto(QStringLiteral("TaStrediskaForm"), QStringLiteral("ID_NAKL_STREDISKO"),
                         QStringLiteral("Nelze otevřít seznam středisek."));
            });
    // ZADAL is chosen from the users' lookup by login name.
    addLookupField(dates, QStringLiteral("ZADAL"), QStringLiteral("Zadal:"), m_uzivatele, QStringLiteral("PRIHLASOVACI_JMENO"));
    auto* flags = qobject_cast<QFormLayout*>(dates->layout());
    // Dobropis and Storno are check boxes bound to their fields, in a row of the dates column with
    // no caption.
    for (const auto& [field, caption] : {std::pair{"DOBROPIS", "Dobropis"}, std::pair{"STORNO", "Storno"}}) {
        auto* box = new QCheckBox(QString::fromUtf8(caption), dates);
        box->setObjectName(QStringLiteral("cb") + QString::fromLatin1(field));
        box->setAccessibleName(box->text());
        flags->addRow(QString(), box);
        binder()->bind(box, QString::fromLatin1(field));
    }

    // --- Odběratel -------------------------------------------------------------------------------
    auto [customer, invoicing] = page("TabOdberatel", QStringLiteral("Odběratel"));
    // The customer's and the supplier's columns are copied when their key changes, the name with them.
    m_customer = new CompanyPicker(this, IBDataEdit(), QStringLiteral("PRIJEMCE_ID_FIRMY"), QStringLiteral("NAZEV_FIRMY"),
                                   QStringLiteral("BtnOdberatel"));
    // The customer's key triggers customerValidated, which copies the company columns into the
    // header.
    m_customer->setWritesName(false);
    m_customer->setRole(CompanyRole::Zakaznik);
    m_customer->addRow(qobject_cast<QFormLayout*>(customer->layout()), QStringLiteral("Odběratel:"));
    // Trade address fields and their invoicing mirrors: each field F has its mirror FAK_F, for
    // example ADRESA_PSC and FAK_ADRESA_PSC, with the same label and length.
    const struct
    {
        const char* field;
        const char* label;
        int size;
    } address[] = {
        {"ADRESA_ULICE", "Ulice:", 40}, {"ADRESA_ULICE2", "Ulice 2:", 40}, {"ADRESA_PSC", "PSČ:", 8}, {"ADRESA_MESTO", "Město:", 40}};
    // The invoicing column opens with a plain caption row above its fields.
    auto* invoicingCaption = new QLabel(QStringLiteral("Fakturační adresa"), invoicing);
    qobject_cast<QFormLayout*>(invoicing->layout())->addRow(invoicingCaption);
    for (const auto& a : address) {
        const QString field = QString::fromLatin1(a.field);
        QLineEdit* trade = addField(customer, field, QString::fromUtf8(a.label), a.size);
        const QString invoicingField = QStringLiteral("FAK_") + field;
        addField(invoicing, invoicingField, QString::fromUtf8(a.label), a.size)
            ->setAccessibleName(QStringLiteral("Fakturační ") + QString::fromUtf8(a.label).toLower());
        // When a trade address field is left after editing, mirrorAddress decides whether its
        // invoicing twin follows.
        connect(trade, &QLineEdit::editingFinished, this, [this, field, invoicingField] { mirrorAddress(field, invoicingField); });
    }
    // When the trade state is set while the invoicing state is empty, headerChanged copies it
    // over.
    addLookupField(customer, QStringLiteral("ADRESA_ID_STATY"), QStringLiteral("Stát:"), m_staty, QStringLiteral("NAZEV_STATU"));
    addLookupField(invoicing, QStringLiteral("FAK_ADRESA_ID_STATY"), QStringLiteral("Stát:"), m_staty, QStringLiteral("NAZEV_STATU"))
        ->setAccessibleName(QStringLiteral("Fakturační stát"));
    addField(customer, QStringLiteral("ICO"), QStringLiteral("IČO:"), 20);
    addField(customer, QStringLiteral("DIC"), QStringLiteral("DIČ:"), 20);

    // --- Dodavatel -------------------------------------------------------------------------------
    auto [supplier, bank] = page("TabDodavatel", QStringLiteral("Dodavatel"));
    // The supplier's key triggers supplierValidated, which copies the supplier's columns and
    // reloads the items' cost centres.
    m_supplier = new CompanyPicker(this, IBDataEdit(), QStringLiteral("DODAVATEL_ID_FIRMY"), QStringLiteral("DODAVATEL_NAZEV_FIRMY"),
                                   QStringLiteral("BtnDodavatel"));
    m_supplier->setWritesName(false);
    m_supplier->addRow(qobject_cast<QFormLayout*>(supplier->layout()), QStringLiteral("Dodavatel:"));
    addField(supplier, QStringLiteral("DODAVATEL_ULICE"), QStringLiteral("Ulice:"), 40)
        ->setAccessibleName(QStringLiteral("Ulice dodavatele"));
    addField(supplier, QStringLiteral("DODAVATEL_PSC"), QStringLiteral("PSČ:"), 8)->setAccessibleName(QStringLiteral("PSČ dodavatele"));
    addField(supplier, QStringLiteral("DODAVATEL_MESTO"), QStringLiteral("Město:"), 40)
        ->setAccessibleName(QStringLiteral("Město dodavatele"));
    addField(supplier, QStringLiteral("DODAVATEL_ICO"), QStringLiteral("IČO:"), 20)->setAccessibleName(QStringLiteral("IČO dodavatele"));
    addField(supplier, QStringLiteral("DODAVATEL_DIC"), QStringLiteral("DIČ:"), 20)->setAccessibleName(QStringLiteral("DIČ dodavatele"));
    addField(bank, QStringLiteral("CISLO_UCTU"), QStringLiteral("Č.účtu/banka:"), 60);
    addField(bank, QStringLiteral("KOD_BANKY"), QStringLiteral("Kód banky:"), 6);
    addField(bank, QStringLiteral("NAZEV_BANKY"), QStringLiteral("Banka:"), 40);
    addField(bank, QStringLiteral("POZNAMKA"), QStringLiteral("Poznámka k faktuře"), 80);
    QLineEdit* text = addField(bank, QStringLiteral("DOPLNUJICI_TEXT"), QStringLiteral("Doplňující text"), 256);
    // The text is picked from a list whose choice comes back to transferValue under
    // PrenosDoplText.
    connect(addButtonTo(text, QStringLiteral("BtnDoplnujiciText"), QStringLiteral("..."), QStringLiteral("Doplňující text")),
            &QPushButton::clicked, this, &TaFakturyVydaneEditForm::vybratDoplnujiciText);
}

void TaFakturyVydaneEditForm::buildItems()
{
    // The grid gets item keys from GEN_FAKT_VYDANE_POL_ID and fills each new row through
    // fillNewItem.
    m_gridPolozky = new TSabDetailGrid(m_polozky, Panel());
    m_gridPolozky->setObjectName(QStringLiteral("GridPolozky"));
    m_gridPolozky->GeneratorID = QStringLiteral("GEN_FAKT_VYDANE_POL_ID");
    m_gridPolozky->fillNewRow = [this] { fillNewItem(); };
    m_gridPolozky->actionNew()->setToolTip(QStringLiteral("Nová položka faktury"));
    m_gridPolozky->actionEdit()->setToolTip(QStringLiteral("Opravit položku"));
    m_gridPolozky->actionDelete()->setToolTip(QStringLiteral("Smazat položku"));
    m_gridPolozky->actionPost()->setToolTip(QStringLiteral("Potvrdit změny položky"));
    m_gridPolozky->actionCancel()->setToolTip(QStringLiteral("Stornovat změny položky"));
    QToolBar* bar = m_gridPolozky->toolBar();
    // Items from consignments and transports; courier orders have no module here.
    for (const auto& [name, caption] :
         {std::pair{"ActionZeZasilky", "ze zásilky"}, std::pair{"ActionZPrepravy", "z přepravy"},
          std::pair{"ActionOtevritZakazku", "Otevřít zakázku"}, std::pair{"ActionOtevritZasilku", "Otevřít zásilku"},
          std::pair{"ActionOtevritPrepravu", "Otevřít přepravu"}}) {
        // All five actions start disabled; the loop below finds them again by object name to wire
        // them up.
        QAction* action = bar->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(false);
    }
    QAction* fromConsignment = nullptr;
    QAction* fromTransport = nullptr;
    for (QAction* action : bar->actions()) {
        if (action->objectName() == QLatin1String("ActionZeZasilky"))
            fromConsignment = action;
        else if (action->objectName() == QLatin1String("ActionZPrepravy"))
            fromTransport = action;
        else if (action->objectName() == QLatin1String("ActionOtevritZasilku"))
            connect(action, &QAction::triggered, this,
                    [this] { openItemSource(QStringLiteral("ID_ZASILKY"), QStringLiteral("TsZasilkyEditForm"), SPE_ZASILKY_CHANGE); });
        else if (action->objectName() == QLatin1String("ActionOtevritPrepravu"))
            connect(action, &QAction::triggered, this,
                    [this] { openItemSource(QStringLiteral("ID_PREPRAVY"), QStringLiteral("TsPrepravyEditForm"), SPE_PREPRAVY_CHANGE); });
    }
    // Both pointers are set, since the loop above added these actions to this bar; the two insert
    // actions are then enabled and updateSourceActions ties them to the read-only state.
    fromConsignment->setEnabled(true);
    fromTransport->setEnabled(true);
    connect(fromConsignment, &QAction::triggered, this, [this] { pickSources(PrenosZasilka); });
    connect(fromTransport, &QAction::triggered, this, [this] { pickSources(PrenosPreprava); });
    QAction* memo = bar->addAction(QStringLiteral("Rozšířený popis položky"));
    memo->setObjectName(QStringLiteral("ActionRozsirenyPopis"));
    connect(memo, &QAction::triggered, this, [this] {
        // Nothing opens without an item, since the window is tied to the focused one.
        if (m_polozky->isEmpty())
            return;
        // Typed straight into the focused item, which is posted with the others.
        auto* window = new TaDMMemoFrm;
        // The window is created without a parent and shown without waiting.
        window->setWindowTitle(QStringLiteral("Rozšířený popis položky"));
        window->setDataSource(m_polozky, QStringLiteral("POPIS_EXT"));
        window->show();
    });
    const auto move = [this](int step) {
        // A move needs the grid to settle its pending edit first and at least one item.
        if (!m_gridPolozky->settle() || m_polozky->isEmpty())
            return;
        const int row = m_polozky->recNo();
        const int other = row + step;
        const int line = m_polozky->fieldIndex(kCisloRadku);
        // The move stops at either end of the list and never involves the rounding line or a line
        // above it, so the rounding item stays last.
        if (other < 0 || other >= m_polozky->recordCount() || m_polozky->valueAt(other, line).toInt() >= kRoundingLine
            || m_polozky->valueAt(row, line).toInt() >= kRoundingLine)
            return;
        const QVariant mine = m_polozky->valueAt(row, line);
        const QVariant theirs = m_polozky->valueAt(other, line);
        // m_bulk keeps both posts from running itemChanged and the totals, since only the order
        // changes.
        m_bulk = true;
        m_polozky->setRecNo(other);
        m_polozky->edit();
        m_polozky->setValue(kCisloRadku, mine);
        m_polozky->post();
        m_polozky->setRecNo(row);
        m_polozky->edit();
        m_polozky->setValue(kCisloRadku, theirs);
        m_polozky->post();
        m_bulk = false;
        // The focus follows the moved item to its new row.
        m_gridPolozky->grid()->setCurrentRow(other);
        // The swap marks the form changed itself.
        Zmeneno = true;
    };
    QAction* up = bar->addAction(QStringLiteral("Posunout řádek nahoru"));
    up->setObjectName(QStringLiteral("ActionNahoru"));
    connect(up, &QAction::triggered, this, [move] { move(-1); });
    QAction* down = bar->addAction(QStringLiteral("Posunout řádek dolů"));
    down->setObjectName(QStringLiteral("ActionDolu"));
    connect(down, &QAction::triggered, this, [move] { move(1); });
    connect(m_gridPolozky, &TSabDetailGrid::changed, this, [this] {
        // Grid changes made while the record opens do not count as user changes.
        if (!Otevirani)
            Zmeneno = true;
    });
    configureItemColumns();
    formLayout()->addRow(m_gridPolozky);
}

void TaFakturyVydaneEditForm::configureItemColumns()
{
    QList<DataGrid::Column> columns;
    // The columns are rebuilt from scratch on each call.
    const auto column = [&columns](const QString& field, const QString& caption, int width, bool readOnly = false) -> DataGrid::Column& {
        return addColumn(columns, field, caption, width, readOnly);
    };
    column(kCisloRadku, QStringLiteral("Číslo řádku"), 50, true);
    addPriceColumns(columns, 260, 100, 60, 90);
    column(kMnozstvi, QStringLiteral("Počet MJ"), 60);
    DataGrid::Column& type = column(kTyp, QStringLiteral("Typ položky"), 160);
    DataGrid::Column& centre = column(kStredisko, QStringLiteral("Středisko"), 120);
    // A closed dataset gives an empty lookup, so its column shows raw keys until the lookups are
    // read again.
    const auto lookupOf = [](TMyIBDataSet* data, const QString& display) {
        QList<QPair<QVariant, QString>> pairs;
        if (!data->isOpen())
            return pairs;
        const int key = data->fieldIndex(kId);
        const int text = data->fieldIndex(display);
        for (int row = 0; row < data->recordCount(); ++row)
            pairs.append({data->valueAt(row, key), data->valueAt(row, text).toString()});
        return pairs;
    };
    // The lookups are copies of the rows loaded at the time of the call; lookupsRead and
    // supplierValidated call this again after a reload.
    type.lookup = lookupOf(m_typy, QStringLiteral("NAZEV"));
    centre.lookup = lookupOf(m_polStrediska, QStringLiteral("STREDISKO"));
    m_gridPolozky->grid()->setColumns(columns);
}

void TaFakturyVydaneEditForm::buildTotals()
{
    // Hundredths: the invoice's totals are rounded to them.
    m_totals = new InvoiceTotalsPanel(2, Panel());
    formLayout()->addRow(m_totals);
}

void TaFakturyVydaneEditForm::refreshTotalsLabels()
{
    TMyIBDataSet* data = IBDataEdit();
    // Each total label reads its field from the header; nothing is shown while the header is
    // closed.
    if (data->isOpen())
        m_totals->showValues([data](const QString& field) { return data->value(field); });
}

QWidget* TaFakturyVydaneEditForm::firstControl() const
{
    // The series box gets the focus first.
    return m_rada;
}

QVariant TaFakturyVydaneEditForm::lookupParameter(const QString& name) const
{
    // The header's cost centres are the current firm's, the items' those of the invoice's supplier.
    if (name.compare(QLatin1String("aktualni_firma"), Qt::CaseInsensitive) == 0) {
        // The names are matched without regard to case.
        const CurrentFirm firm = currentFirm();
        // Without a current firm the parameter is null, so the header's cost-centre query matches
        // only the centre already stored on the invoice.
        return firm.hasFirm() ? QVariant(firm.firmId) : QVariant();
    }
    if (name.compare(QLatin1String("id_firmy"), Qt::CaseInsensitive) == 0)
        return IBDataEdit()->isOpen() ? IBDataEdit()->value(QStringLiteral("DODAVATEL_ID_FIRMY")) : QVariant();
    return DocumentEditor::lookupParameter(name);
}

void TaFakturyVydaneEditForm::lookupsRead()
{
    // The reread type and item cost-centre lookups go into the item columns.
    configureItemColumns();
}

void TaFakturyVydaneEditForm::afterOpen()
{
    TMyIBDataSet* data = IBDataEdit();
    if (!data->isOpen())
        return;
    // The numbering object is created once and kept over later opens.
    if (!m_number)
        m_number = std::make_unique<DocumentNumber>(*data->database());
    if (TypEditace == EditMode::Edit) {
        // With the number marked as the user's, the save keeps it and does not draw a new one.
        m_numberUserGiven = true; // an invoice stored keeps its number
        // Older invoices may lack their rates.
        if (data->value(QStringLiteral("SAZBA_DPH_0")).isNull())
            data->setValue(QStringLiteral("SAZBA_DPH_0"), 0);
        // Rates still null become 0, 5 and 22, in this order for SAZBA_DPH_0 to SAZBA_DPH_2.
        if (data->value(QStringLiteral("SAZBA_DPH_1")).isNull())
            data->setValue(QStringLiteral("SAZBA_DPH_1"), 5);
        if (data->value(QStringLiteral("SAZBA_DPH_2")).isNull())
            data->setValue(QStringLiteral("SAZBA_DPH_2"), 22);
        // The document number as stored is remembered.
        m_doklad = data->value(kDoklad).toString();
        // GetSazbyDPH runs with m_reacting set, so the rate values it writes start no further
        // reactions.
        m_reacting = true;
        GetSazbyDPH();
        m_reacting = false;
    }
    // The address as opened becomes the accepted one that mirrorAddress compares against.
    rememberAcceptedAddress();
    refreshTotalsLabels();
    m_gridPolozky->updateButtons();
    // The editor always opens on its first tab.
    m_pages->setCurrentIndex(0);
}

void TaFakturyVydaneEditForm::fillNewRecord()
{
    TMyIBDataSet* data = IBDataEdit();
    FbDatabase* database = data->database();
    // A new invoice gets a fresh numbering object, and its number counts as drawn, not typed,
    // until the user edits it.
    m_number = std::make_unique<DocumentNumber>(*database);
    m_numberUserGiven = false;
    m_doklad.clear();
    // The defaults below look into the series, currencies and cost centres.
    reopenLookups();
    // Every default below is written with m_reacting set, so fieldChanged starts no reaction and
    // each reaction is called by hand in the order it needs.
    m_reacting = true;
    try {
        // The author is the database's CURRENT_USER; when that query fails, the connection's user
        // name in capitals is used.
        data->setValue(QStringLiteral("ZADAL"),
                       database->selectValue(QStringLiteral("select CURRENT_USER from RDB$DATABASE")).toString().trimmed());
    } catch (const std::exception&) {
        data->setValue(QStringLiteral("ZADAL"), database->userName().toUpper());
    }
    // The supplier is the firm the user works for; without one the user picks it and is told why.
    if (const CurrentFirm firm = currentFirm(); firm.hasFirm())
        data->setValue(QStringLiteral("DODAVATEL_ID_FIRMY"), firm.firmId);
    else
        DialogService::instance().warning(noCurrentFirmMessage());
    // Runs even without a supplier: the items' cost centres and columns are reloaded either way.
    supplierValidated();
    // All four flags start as "F".
    data->setValue(QStringLiteral("DOBROPIS"), QStringLiteral("F"));
    data->setValue(QStringLiteral("STORNO"), QStringLiteral("F"));
    data->setValue(QStringLiteral("UZAVRENO"), QStringLiteral("F"));
    data->setValue(QStringLiteral("VYEXPORTOVANO"), QStringLiteral("F"));
    // The typed rate and the actual rate both start at 1.
    data->setValue(QStringLiteral("KURZ_ZADAVANY"), 1);
    data->setValue(QStringLiteral("KURZ_SKUTECNY"), 1.0);
    data->setValue(QStringLiteral("DATUM_ZALOZENI"), QDate::currentDate());
    // From today's issue date the tax-point date becomes today and the due date today plus the
    // customer's period; for example a period of 14 days sets the due date 14 days after today.
    issueDateValidated();
    const qint64 currency = lastCurrency();
    // The last currency used, or the home currency when lastCurrency gives 0 or less.
    const QVariant mena = currency > 0 ? QVariant(currency) : homeCurrency();
    data->setValue(QStringLiteral("ID_MENY"), mena);
    currencyValidated();
    const qint64 series = lastSeries();
    // The last series is taken only while it is still active; otherwise ID_RADY stays empty and no
    // number is previewed.
    if (series > 0 && seriesActive(series)) {
        data->setValue(kIdRady, series);
        seriesValidated();
    }
    // The rates valid today; without them the invoice keeps none until its tax-point date has some.
    takeTodaysRates();
    // From here on, header changes go through headerChanged again.
    m_reacting = false;
}

// --- the header --------------------------------------------------------------------------------------

void TaFakturyVydaneEditForm::setHeader(const QString& field, const QVariant& value)
{
    // Every write of a reaction goes through here, which puts the header into edit mode first if
    // needed.
    TMyIBDataSet* data = IBDataEdit();
    if (!data->isEditing())
        data->edit();
    data->setValue(field, value);
}

void TaFakturyVydaneEditForm::headerChanged(const QString& field)
{
    // m_reacting stays set during the whole reaction, so values written inside it do not run
    // headerChanged again.
    m_reacting = true;
    try {
        if (field == kIdRady) {
            // A field with no branch below starts no reaction.
            seriesValidated();
        } else if (field == kCislo) {
            // A typed number recomputes the document number and, where allowed, the variable
            // symbol.
            VyplnitDoklad();
        } else if (field == QLatin1String("PRIJEMCE_ID_FIRMY")) {
            customerValidated();
        } else if (field == QLatin1String("DODAVATEL_ID_FIRMY")) {
            supplierValidated();
        } else if (field == QLatin1String("DATUM_ZALOZENI")) {
            issueDateValidated();
        } else if (field == QLatin1String("DATUM_ZD_PLNENI")) {
            // A new tax-point date rereads the rates.
            GetSazbyDPH();
        } else if (field == QLatin1String("ID_MENY")) {
            currencyValidated();
        } else if (field == QLatin1String("KURZ_ZADAVANY")) {
            rateTyped();
        } else if (field == QLatin1String("ADRESA_ID_STATY")) {
            TMyIBDataSet* data = IBDataEdit();
            // The state is copied only into an empty invoicing state and only when it is not null,
            // so an invoicing state already set stays.
            if (data->value(QStringLiteral("FAK_ADRESA_ID_STATY")).isNull() && !data->value(field).isNull())
                setHeader(QStringLiteral("FAK_ADRESA_ID_STATY"), data->value(field));
        }
    } catch (const std::exception& e) {
        // Any exception from a reaction is shown, and the value that started it stays in the
        // field.
        Chyba(QStringLiteral("Záznam nelze upravit."), errorText(e));
    }
    // Reset outside the try, so the flag is cleared after a failure too.
    m_reacting = false;
}

bool TaFakturyVydaneEditForm::seriesActive(const QVariant& series) const
{
    // The series is looked up only among the rows loaded in the lookup.
    if (series.isNull() || !m_rady->isOpen())
        return false;
    const int key = m_rady->fieldIndex(kId);
    const int active = m_rady->fieldIndex(QStringLiteral("AKTIVNI"));
    for (int row = 0; row < m_rady->recordCount(); ++row) {
        if (m_rady->valueAt(row, key).toLongLong() == series.toLongLong())
            return m_rady->valueAt(row, active).toString() == QLatin1String("T");
    }
    return false;
}

QString TaFakturyVydaneEditForm::seriesGeneratorName() const
{
    const QVariant series = IBDataEdit()->isOpen() ? IBDataEdit()->value(kIdRady) : QVariant();
    // Empty when the header is closed or has no series; seriesGenerator gives the generator name
    // of that series for issued invoices.
    return series.isNull() ? QString() : seriesGenerator(SeriesKind::IssuedInvoices, series.toLongLong());
}

void TaFakturyVydaneEditForm::seriesValidated()
{
    // Only a new invoice previews a number; a stored one keeps its own.
    if (TypEditace == EditMode::New && m_number && m_number->setGenerator(seriesGeneratorName())) {
        const qint64 preview = m_number->preview();
        // A preview of 0 or less leaves the number as it is.
        if (preview > 0) {
            setHeader(kCislo, preview);
            // The previewed number counts as drawn, so the save may still replace it.
            m_numberUserGiven = false;
        }
    }
    // Runs in every case, so a stored invoice's document number follows a changed series too.
    VyplnitDoklad();
}

void TaFakturyVydaneEditForm::VyplnitDoklad()
{
    TMyIBDataSet* data = IBDataEdit();
    const QVariant series = data->value(kIdRady);
    // An inactive series or an empty number leaves both the document number and the symbol as they
    // are.
    if (!seriesActive(series) || data->value(kCislo).isNull())
        return;
    const int key = m_rady->fieldIndex(kId);
    for (int row = 0; row < m_rady->recordCount(); ++row) {
        if (m_rady->valueAt(row, key).toLongLong() != series.toLongLong())
            continue;
        // The document number is built from the series' MASKA, the invoice number and the series'
        // DELKA_CISLIC.
        const QString doklad =
            invoiceNumber(m_rady->valueAt(row, m_rady->fieldIndex(QStringLiteral("MASKA"))).toString(), data->value(kCislo).toLongLong(),
                          m_rady->valueAt(row, m_rady->fieldIndex(QStringLiteral("DELKA_CISLIC"))).toInt());
        const QString old = data->value(kDoklad).toString();
        const QString symbol = data->value(kVarSymbol).toString();
        setHeader(kDoklad, doklad);
        // The variable symbol follows only while it is empty or still equal to the old document
        // number, so a symbol the user typed stays; it is cut to its 20 characters.
        if (symbol.isEmpty() || symbol == old)
            setHeader(kVarSymbol, doklad.left(20));
        // m_doklad holds the last document number computed here.
        m_doklad = doklad;
        return;
    }
}

void TaFakturyVydaneEditForm::rememberAcceptedAddress()
{
    // m_acceptedAddress keeps the current address as the one later edits are compared with.
    m_acceptedAddress.remember(*IBDataEdit());
}

void TaFakturyVydaneEditForm::mirrorAddress(const QString& field, const QString& invoicingField)
{
    TMyIBDataSet* data = IBDataEdit();
    // No mirroring while the record opens, while it is read-only or while the header is closed.
    if (Otevirani || JenProCteni || !data->isOpen())
        return;
    std::optional<QVariant> invoicing;
    // When accept refuses, nothing changes; when it accepts but gives no value, the invoicing
    // field keeps its value.
    if (!m_acceptedAddress.accept(*data, field, invoicingField, invoicing))
        return;
    // The write is made with m_reacting set, so the invoicing field starts no reaction of its own.
    m_reacting = true;
    if (invoicing)
        setHeader(invoicingField, *invoicing);
    m_reacting = false;
    // The controls are reloaded from the header so that the mirrored value shows.
    binder()->load();
}

void TaFakturyVydaneEditForm::fillFromCompany(const CompanyCopy& company)
{
    // Each copied column is written with setHeader, in the order readCompany gives.
    for (const auto& [column, v] : company.values)
        setHeader(column, v);
}

void TaFakturyVydaneEditForm::customerValidated()
{
    TMyIBDataSet* data = IBDataEdit();
    const QVariant customer = data->value(QStringLiteral("PRIJEMCE_ID_FIRMY"));
    // A cleared customer leaves the copied columns as they are.
    if (customer.isNull())
        return;
    // A failure to read the company is not caught here and goes to headerChanged's catch.
    const CompanyCopy company = readCompany(*data->database(), customer, companyColumns::invoiceCustomer());
    // An inactive customer is refused and its key cleared; the write starts no new reaction
    // because m_reacting is set.
    if (company.inactive) {
        DialogService::instance().warning(QStringLiteral("Odběratel je označen jako neaktivní a nelze jej použít"));
        setHeader(QStringLiteral("PRIJEMCE_ID_FIRMY"), QVariant());
        return;
    }
    fillFromCompany(company);
    // The states are reloaded because the copied address may point to a retired state, which the
    // query offers only as the header's own.
    reopenLookup(m_staty);
    rememberAcceptedAddress();
    // The due date is computed again with this customer's period.
    issueDateValidated();
}

void TaFakturyVydaneEditForm::supplierValidated()
{
    TMyIBDataSet* data = IBDataEdit();
    const QVariant supplier = data->value(QStringLiteral("DODAVATEL_ID_FIRMY"));
    if (!supplier.isNull()) {
        // A failure here is shown, but the reload of the cost centres below still runs.
        try {
            fillFromCompany(readCompany(*data->database(), supplier, companyColumns::invoiceSupplier()));
        } catch (const std::exception& e) {
            Chyba(QStringLiteral("Nelze načíst údaje o firmě."), errorText(e));
        }
    }
    // The items' cost centres belong to the supplier, so the lookup and the item columns follow a
    // new supplier.
    reopenLookup(m_polStrediska);
    configureItemColumns();
}

void TaFakturyVydaneEditForm::issueDateValidated()
{
    TMyIBDataSet* data = IBDataEdit();
    const QDate issued = data->value(QStringLiteral("DATUM_ZALOZENI")).toDate();
    // An empty or invalid issue date changes nothing.
    if (!issued.isValid())
        return;
    // The tax-point date is filled only when empty, so a date the user gave stays; the rates are
    // then read for it.
    if (data->value(QStringLiteral("DATUM_ZD_PLNENI")).isNull()) {
        setHeader(QStringLiteral("DATUM_ZD_PLNENI"), issued);
        GetSazbyDPH();
    }
    try {
        // SPLATNOST_FAKTUR gives the period for the customer's key with a null name; a null result
        // leaves the due date as it is. For example 14 days from the issue date give a due date 14
        // days after it.
        const QVariant days = data->database()->selectValue(
            QStringLiteral("Select SPLATNOST from SPLATNOST_FAKTUR(:ID_FIRMY, :NAZEV_FIRMY)"),
            {{QStringLiteral("ID_FIRMY"), data->value(QStringLiteral("PRIJEMCE_ID_FIRMY"))}, {QStringLiteral("NAZEV_FIRMY"), QVariant()}});
        if (!days.isNull())
            setHeader(QStringLiteral("DATUM_SPLATNOSTI"), issued.addDays(days.toInt()));
    } catch (const std::exception& e) {
        // A failed period query is shown; the tax-point date already set stays.
        Chyba(QStringLiteral("Nelze zjistit splatnost faktury."), errorText(e));
    }
}

QVariant TaFakturyVydaneEditForm::homeCurrency() const
{
    // The home currency comes from CurrencyRate.
    return m_rate->homeCurrency();
}

void TaFakturyVydaneEditForm::rateTyped()
{
    // CurrencyRate computes the unit rate again from the typed rate.
    m_rate->updateUnitRate();
}

void TaFakturyVydaneEditForm::pickInto(const QString& listClass, const QString& field, const QString& failure)
{
    // Nothing opens while read-only or with the header closed.
    if (JenProCteni || !IBDataEdit()->isOpen())
        return;
    ListSelection selection;
    selection.dataset = IBDataEdit();
    selection.field = field;
    // The chosen row's key is written into the given header field.
    if (!openListForSelection(listClass, selection, handle()))
        Chyba(failure);
}

void TaFakturyVydaneEditForm::vybratOdberatele()
{
    // The pick is left to the customer's CompanyPicker.
    m_customer->pick();
}

void TaFakturyVydaneEditForm::vybratDoplnujiciText()
{
    ListSelection selection;
    selection.target = this;
    // The mark tells transferValue that the value is the key of a supplementary text.
    if (TSabCiselnik* list = openListForSelection(QStringLiteral("TaFaktVydaneDoplTextyForm"), selection, handle()))
        list->ZnackaPrenosu = PrenosDoplText;
    else
        Chyba(QStringLiteral("Nelze otevřít seznam doplňujících textů."));
}

void TaFakturyVydaneEditForm::transferValue(const QVariant& value, int mark)
{
    TMyIBDataSet* data = IBDataEdit();
    // A closed or read-only invoice takes no transfers.
    if (!data->isOpen() || JenProCteni)
        return;
    try {
        if (mark == PrenosZasilka || mark == PrenosPreprava) {
            // Consignment and transport picks go to SetValue with their mark.
            SetValue(value, mark);
            return;
        }
        if (mark == PrenosDoplText) {
            // The value is the text's key; the header stores the text itself, not the key.
            const QVariant text =
                data->database()->selectValue(QStringLiteral("Select TEXT from FAKT_VYDANE_DOPL_TEXTY where ID = :ID"), {{kId, value}});
            setHeader(QStringLiteral("DOPLNUJICI_TEXT"), text);
        }
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Záznam nelze upravit."), errorText(e));
    }
    // The controls are reloaded and the form marked changed after any transfer, failed ones
    // included.
    binder()->load();
    Zmeneno = true;
}

// --- the items ---------------------------------------------------------------------------------------

void TaFakturyVydaneEditForm::fillNewItem()
{
    // m_itemRule keeps these defaults from running itemChanged.
    m_itemRule = true;
    m_polozky->setValue(kIdFaktury, idRecord);
    // A new item starts with the header's SAZBA_DPH_2 rate and quantity 1.
    m_polozky->setValue(kDphProcenta, IBDataEdit()->value(QStringLiteral("SAZBA_DPH_2")));
    m_polozky->setValue(kMnozstvi, 1.0);
    int highest = 0;
    const int line = m_polozky->fieldIndex(kCisloRadku);
    for (int row = 0; row < m_polozky->recordCount(); ++row) {
        const int value = m_polozky->valueAt(row, line).toInt();
        if (value < kRoundingLine)
            highest = std::max(highest, value);
    }
    m_polozky->setValue(kCisloRadku, highest + 1);
    m_itemRule = false;
}

void TaFakturyVydaneEditForm::itemChanged(const QString& field)
{
    // Only an item in edit mode reacts.
    if (!m_polozky->isEditing())
        return;
    // m_itemRule keeps the values written below from starting itemChanged again.
    m_itemRule = true;
    try {
        const QVariant type = m_polozky->value(kTyp);
        // The type's row among the loaded types, or -1 when the lookup is closed or the type is
        // not loaded.
        const auto typeRow = [this, &type]() -> int {
            const int key = m_typy->fieldIndex(kId);
            for (int row = 0; m_typy->isOpen() && row < m_typy->recordCount(); ++row) {
                if (m_typy->valueAt(row, key).toLongLong() == type.toLongLong())
                    return row;
            }
            return -1;
        };
        // applyItemPrice recomputes the item's amounts starting from the named column.
        const auto applyBase = [this] { applyItemPrice(*m_polozky, kCenaZaklad); };
        // A chosen type copies its text when not empty, its VAT percent from its SAZBA_DPH kind
        // and the header's rates, and its price and quantity when given, then recomputes from the
        // base price.
        if (field == kTyp && !type.isNull()) {
            const int row = typeRow();
            if (row >= 0) {
                const QString text = m_typy->valueAt(row, m_typy->fieldIndex(QStringLiteral("POPIS_POLOZKY_FAKTURY"))).toString();
                if (!text.isEmpty())
                    m_polozky->setValue(kPopis, text);
                m_polozky->setValue(kDphProcenta,
                                    decimalValue(percentForTypeKind(
                                        m_typy->valueAt(row, m_typy->fieldIndex(QStringLiteral("SAZBA_DPH"))).toString(), rates())));
                const QVariant price = m_typy->valueAt(row, m_typy->fieldIndex(kCenaZaklad));
                if (!price.isNull())
                    m_polozky->setValue(kCenaZaklad, price);
                const QVariant quantity = m_typy->valueAt(row, m_typy->fieldIndex(kMnozstvi));
                if (!quantity.isNull())
                    m_polozky->setValue(kMnozstvi, quantity);
                applyBase();
            }
        } else if (field == kDphProcenta && !type.isNull()) {
            const int row = typeRow();
            const Decimal typed = decimalOf(m_polozky->value(kDphProcenta));
            const Decimal own =
                row >= 0 ? percentForTypeKind(m_typy->valueAt(row, m_typy->fieldIndex(QStringLiteral("SAZBA_DPH"))).toString(), rates())
                         : typed;
            if (typed != own) {
                DialogService::instance().warning(QStringLiteral("Sazba DPH je nastavena typem položky. Sazbu DPH nelze změnit."));
                m_polozky->setValue(kDphProcenta, decimalValue(own));
            }
            applyBase();
        } else if (field == kCenaZaklad || field == kDphProcenta) {
            applyBase();
        } else if (field == kCenaSDph) {
            applyItemPrice(*m_polozky, kCenaSDph);
        }
    } catch (const std::exception& e) {
        // Any exception is shown and the item keeps the values written so far.
        Chyba(QStringLiteral("Záznam nelze upravit."), errorText(e));
    }
    // Reset outside the try, so a failure does not leave item rules switched off.
    m_itemRule = false;
}

void TaFakturyVydaneEditForm::PrepocitatSoucty()
{
    TMyIBDataSet* data = IBDataEdit();
    // No recompute during bulk work, while inserting, inside its own run, with either dataset
    // closed, or on a read-only invoice.
    if (m_bulk || m_inserting || m_inTotals || !data->isOpen() || !m_polozky->isOpen() || JenProCteni)
        return;
    // m_inTotals also blocks itemChanged and the posted and removed signals raised by the rounding
    // item below.
    m_inTotals = true;
    try {
        IniFile* ini = localSettings();
        // The rounding kind comes from the local settings, with "jednotky" when the file or the
        // key is missing.
        const TotalRounding rounding = totalRoundingFromSetting(
            ini ? ini->readString(kSectionZaokrouhlovani, QStringLiteral("zaokrouhlovani"), QStringLiteral("jednotky"))
                : QStringLiteral("jednotky"));
        // The totals come from the items and the header's three rates; itemsForTotals and
        // computeTotals decide what counts.
        const InvoiceTotals totals = computeTotals(itemsForTotals(), rates(), rounding);
        m_reacting = true;
        // The header holds one base, VAT and gross per rate index 0 to 2, for example ZAKLAD_0,
        // DPH_0 and CENA_0, then the overall sums.
        for (int i = 0; i < 3; ++i) {
            setHeader(QStringLiteral("ZAKLAD_") + QString::number(i), decimalValue(totals.zaklad[size_t(i)]));
            setHeader(QStringLiteral("DPH_") + QString::number(i), decimalValue(totals.dph[size_t(i)]));
            setHeader(QStringLiteral("CENA_") + QString::number(i), decimalValue(totals.cena[size_t(i)]));
        }
        setHeader(QStringLiteral("ZAKLAD_CELKEM"), decimalValue(totals.zakladCelkem));
        setHeader(QStringLiteral("DPH_CELKEM"), decimalValue(totals.dphCelkem));
        setHeader(QStringLiteral("CENA_CELKEM"), decimalValue(totals.cenaCelkem));
        m_reacting = false;

        // The rounding item: updated, added on line 9999, or deleted when there is nothing to round.
        const int current = m_polozky->recNo();
        // The rounding item is found by its POPIS equal to roundingItemText; with several matches
        // the last one is used.
        const int popis = m_polozky->fieldIndex(kPopis);
        int roundingRow = -1;
        for (int row = 0; row < m_polozky->recordCount(); ++row) {
            if (m_polozky->valueAt(row, popis).toString() == roundingItemText())
                roundingRow = row;
        }
        // A zero rounding means there is nothing to round.
        const bool nothing = totals.rounding == Decimal(0, 0);
        const auto fillRounding = [this, &totals] {
            // The rounding item carries no VAT: its base and gross are both the rounding amount.
            m_polozky->setValue(kDphProcenta, 0);
            m_polozky->setValue(kCenaZaklad, decimalValue(totals.rounding));
            m_polozky->setValue(kDphCastka, 0);
            m_polozky->setValue(kCenaSDph, decimalValue(totals.rounding));
        };
        // Three cases: a rounding item with nothing to round is removed, a rounding item with a
        // different amount is rewritten, and without a rounding item a nonzero amount adds one.
        if (roundingRow >= 0 && nothing) {
            m_polozky->setRecNo(roundingRow);
            m_polozky->remove();
        } else if (roundingRow >= 0) {
            // An item that already holds the amount is not edited again.
            if (decimalOf(m_polozky->valueAt(roundingRow, m_polozky->fieldIndex(kCenaSDph))) != totals.rounding) {
                m_polozky->setRecNo(roundingRow);
                m_polozky->edit();
                fillRounding();
                m_polozky->post();
            }
        } else if (!nothing) {
            // A key of 0 or less adds no rounding item, and the totals stay without one.
            const qint64 id = ZjistiGEN_ID(*data->database(), QStringLiteral("GEN_FAKT_VYDANE_POL_ID"), 1);
            if (id > 0) {
                m_polozky->append();
                m_polozky->setValue(kId, id);
                m_polozky->setValue(kIdFaktury, idRecord);
                // The rounding item takes the rounding line, which fillNewItem and the move
                // actions leave alone.
                m_polozky->setValue(kCisloRadku, kRoundingLine);
                m_polozky->setValue(kPopis, roundingItemText());
                m_polozky->setValue(kMnozstvi, 1.0);
                fillRounding();
                m_polozky->post();
            }
        }
        // The focus goes back to the row it was on when that row still exists.
        if (current >= 0 && current < m_polozky->recordCount())
            m_polozky->setRecNo(current);
        m_gridPolozky->updateButtons();
    } catch (const std::exception& e) {
        // A failure clears m_reacting here too, so that later header changes react again.
        m_reacting = false;
        Chyba(QStringLiteral("Nelze přepočítat součty faktury."), errorText(e));
    }
    m_inTotals = false;
    refreshTotalsLabels();
    // The labels are refreshed and the signal sent after any run that got past the early return,
    // failed ones included.
    Q_EMIT totalsRecomputed();
}

// --- the copy ----------------------------------------------------------------------------------------

bool TaFakturyVydaneEditForm::CreateCopyFrom(const QVariant& sourceId)
{
    TMyIBDataSet* data = IBDataEdit();
    // A copy is made only into a new invoice whose header is open.
    if (sourceId.isNull() || !data->isOpen() || TypEditace != EditMode::New)
        return false;
    FbDatabase* database = data->database();
    // Neither the number, the dates, the lock nor the author of the source; the payments are the
    // database's, and the copy has not been exported.
    const QStringList skipped{kId,
                              kCislo,
                              QStringLiteral("DATUM_ZALOZENI"),
                              QStringLiteral("DATUM_SPLATNOSTI"),
                              QStringLiteral("DATUM_ZD_PLNENI"),
                              kVarSymbol,
                              kDoklad,
                              QStringLiteral("UZAVRENO"),
                              QStringLiteral("ZADAL"),
                              QStringLiteral("UHRAZENO"),
                              QStringLiteral("ZBYVA_UHRADIT"),
                              QStringLiteral("VYEXPORTOVANO")};
    const QStringList itemSkipped{kId,
                                  kIdFaktury,
                                  QStringLiteral("ID_ZASILKY"),
                                  QStringLiteral("ID_PREPRAVY"),
                                  QStringLiteral("ID_STAZKY"),
                                  QStringLiteral("ID_K_ZAKAZKY")};
    // m_bulk and m_reacting keep the copied values from starting reactions and totals; each
    // reaction is called by hand after the copy.
    m_bulk = true;
    m_reacting = true;
    bool copied = false;
    try {
        // Every column by its name, so that what is skipped is skipped by name.
        const QStringList columns = database->relationColumns(QStringLiteral("FAKT_VYDANE"));
        // selectRow returns the values in the order of the column list, so index i of the row
        // belongs to columns[i].
        const QVariantList source = database->selectRow(QStringLiteral("Select ") + columns.join(QStringLiteral(", "))
                                                            + QStringLiteral(" from FAKT_VYDANE where ID = :ID"),
                                                        {{kId, sourceId}});
        for (int i = 0; i < source.size(); ++i) {
            const QString& name = columns[i];
            // Skipped columns and columns the header does not have are left out, names compared
            // without case.
            if (skipped.contains(name, Qt::CaseInsensitive) || !data->hasField(name))
                continue;
            if (name.compare(kIdRady, Qt::CaseInsensitive) == 0) {
                // The series is copied only while it is still active; otherwise the copy gets no
                // series.
                const QVariant active = database->selectValue(QStringLiteral("select AKTIVNI from fakt_vydane_rady where id=:id"),
                                                              {{QStringLiteral("id"), source[i]}});
                setHeader(kIdRady, active.toString() == QLatin1String("T") ? source[i] : QVariant());
                continue;
            }
            setHeader(name, source[i]);
        }
        // A source that is not found gives an empty row: nothing more is copied and the method
        // returns false.
        copied = !source.isEmpty();
        if (copied) {
            // The items as they were, under the copy's own keys and without their sources.
            while (!m_polozky->isEmpty()) {
                // The new invoice's items are removed from the last one down before the source's
                // items come in.
                m_polozky->last();
                m_polozky->remove();
            }
            const QStringList itemColumns = database->relationColumns(QStringLiteral("FAKT_VYDANE_POL"));
            const QList<QVariantList> items =
                database->selectRows(QStringLiteral("Select ") + itemColumns.join(QStringLiteral(", "))
                                         + QStringLiteral(" from FAKT_VYDANE_POL where ID_FAKTURY_VYDANE = :ID order by CISLO_RADKU"),
                                     {{kId, sourceId}});
            for (const QVariantList& item : items) {
                // Each copied item gets a new key from the generator.
                const qint64 id = ZjistiGEN_ID(*database, QStringLiteral("GEN_FAKT_VYDANE_POL_ID"), 1);
                // A key that cannot be drawn aborts the copy through the catch below.
                if (id < 0)
                    throw std::runtime_error("no key");
                m_polozky->append();
                m_polozky->setValue(kId, id);
                m_polozky->setValue(kIdFaktury, idRecord);
                for (int i = 0; i < item.size(); ++i) {
                    const QString& name = itemColumns[i];
                    // Links to consignments, transports and the other sources are left out, so the
                    // copy is tied to no source document.
                    if (!itemSkipped.contains(name, Qt::CaseInsensitive) && m_polozky->hasField(name))
                        m_polozky->setValue(name, item[i]);
                }
                m_polozky->post();
            }
        }
    } catch (const std::exception& e) {
        // A failed copy clears both flags before it reports.
        m_bulk = false;
        m_reacting = false;
        Chyba(QStringLiteral("Nelze vytvořit kopii faktury."), errorText(e));
        return false;
    }
    // After the copy the reactions run in order: a number for the series, the dates from the
    // copied customer, the reloaded states and cost centres, then the supplier's item cost
    // centres, all still under m_reacting.
    m_bulk = false;
    // The copy is numbered in its series and dated as a new invoice.
    seriesValidated();
    issueDateValidated();
    reopenLookup(m_staty);
    reopenLookup(m_strediska);
    supplierValidated();
    m_reacting = false;
    // The copied address becomes the accepted one.
    rememberAcceptedAddress();
    binder()->load();
    refreshTotalsLabels();
    m_gridPolozky->updateButtons();
    // Only a copy that found its source marks the form changed.
    Zmeneno = copied;
    return copied;
}

// --- the save ----------------------------------------------------------------------------------------

void TaFakturyVydaneEditForm::showItemsPage()
{
    // The first tab is shown; the items grid lies below the tabs in the form.
    m_pages->setCurrentIndex(0);
}

bool TaFakturyVydaneEditForm::PovinnePolozky()
{
    // The controls' values go to the header first, so the checks see what is typed.
    binder()->commit();
    TMyIBDataSet* data = IBDataEdit();
    DialogService& dialogs = DialogService::instance();
    // A missing series, number or rate turns to the first tab and focuses the control concerned;
    // the base checks run only when all three are given.
    if (data->value(kIdRady).isNull()) {
        dialogs.warning(QStringLiteral("Řada faktur musí být zadána."));
        m_pages->setCurrentIndex(0);
        focusField(m_rada);
        return false;
    }
    // A number that is null or only spaces counts as missing.
    if (data->value(kCislo).isNull() || data->value(kCislo).toString().trimmed().isEmpty()) {
        dialogs.warning(QStringLiteral("Číslo dokladu musí být zadáno."));
        m_pages->setCurrentIndex(0);
        focusField(m_cislo);
        return false;
    }
    if (!rateGiven()) {
        m_pages->setCurrentIndex(0);
        focusField(m_kurz);
        return false;
    }
    return DocumentEditor::PovinnePolozky();
}

bool TaFakturyVydaneEditForm::checkItems()
{
    // itemRatesMatch is checked before the cost centres.
    if (!itemRatesMatch())
        return false;
    const int type = m_polozky->fieldIndex(kTyp);
    const int centre = m_polozky->fieldIndex(kStredisko);
    for (int row = 0; row < m_polozky->recordCount(); ++row) {
        // Each item with a type needs a cost centre; the first one without it gets the focus and
        // the save stops.
        if (!m_polozky->valueAt(row, type).isNull() && m_polozky->valueAt(row, centre).isNull()) {
            DialogService::instance().warning(
                QStringLiteral("U položky kde je zadán typ položky je povinné i středisko. Vyplňte jej prosím."));
            focusItem(row, kStredisko);
            return false;
        }
    }
    return true;
}

bool TaFakturyVydaneEditForm::lockedInDatabase()
{
    // Only a stored invoice can be locked in the database.
    if (TypEditace != EditMode::Edit)
        return false;
    try {
        // The lock is read from the database, not from the form, so a lock set after the invoice
        // was opened also stops the save.
        const QVariant locked =
            IBDataEdit()->database()->selectValue(QStringLiteral("Select UZAVRENO from FAKT_VYDANE where ID = :ID"), {{kId, idRecord}});
        return locked.toString() == QLatin1String("T");
    } catch (const std::exception&) {
        return false; // the database itself refuses the save then
    }
}

void TaFakturyVydaneEditForm::declareDocument()
{
    DocumentStore& store = documentStore();
    // The store shows this text when the header cannot be saved.
    store.setHeaderFailure(QStringLiteral("Nelze uložit hlavičku faktury."));
    DocumentNumbering numbering;
    numbering.field = kCislo;
    numbering.generator = [this] { return seriesGeneratorName(); };
    numbering.uniqueIndex = kUniqueNumber;
    // A typed number that another invoice of the series already holds is refused with the message
    // below; a drawn one is left to the store.
    numbering.typed = DocumentNumbering::Typed::Refuse;
    numbering.typedTaken = QStringLiteral("Číslo dokladu je v této řadě již obsazeno jiným dokladem.");
    // A stored invoice keeps its number; a new one draws the series' next unless it was typed.
    numbering.isTyped = [this] { return TypEditace != EditMode::New || m_numberUserGiven; };
    // A number the store decides on is written with m_reacting set and the document number built
    // from it at once.
    numbering.apply = [this](qint64 number) {
        m_reacting = true;
        setHeader(kCislo, number);
        VyplnitDoklad();
        m_reacting = false;
    };
    store.setNumbering(std::move(numbering));
    // The number box is given to the store as its number control.
    setNumberControl(m_cislo);
    // Every item belongs to this invoice; a locked invoice's grid turns read-only with it.
    addDetail({m_polozky, m_gridPolozky, nullptr, kIdFaktury, QStringLiteral("Nelze otevřít položky faktury."),
               QStringLiteral("Nelze uložit položky faktury."), QStringLiteral("FAKT_VYDANE_POL"), false, {}, kIdFaktury});
    // The invoice counts as locked through its UZAVRENO field.
    setLockField(QStringLiteral("UZAVRENO"));
    onLocked([this](bool locked) {
        // A locked invoice turns read-only, and the insert actions follow through
        // updateSourceActions.
        JenProCteni = locked;
        updateSourceActions();
    });
}

bool TaFakturyVydaneEditForm::beforeSave()
{
    // The items are checked before the lock, so a locked invoice with faulty items shows the item
    // message.
    if (!checkItems())
        return false;
    if (lockedInDatabase()) {
        DialogService::instance().warning(QStringLiteral("Doklad je uzamčen a nelze jej změnit ani smazat."));
        return false;
    }
    // The series is remembered for the next new invoice before the save.
    rememberSeries();
    // Filling the items' owner key is no change the user made: the totals stay.
    m_bulk = true;
    // m_bulk stays set through the whole save; Ulozit clears it afterwards, whatever the result.
    return true;
}

bool TaFakturyVydaneEditForm::Ulozit()
{
    // A read-only invoice is not saved.
    if (JenProCteni)
        return false;
    const bool saved = DocumentEditor::Ulozit();
    m_bulk = false;
    // After a save the number counts as the user's, so a later save keeps it.
    if (saved)
        m_numberUserGiven = true; // stored: the number is the invoice's now
    return saved;
}

// --- items from consignments and transports -----------------------------------------------------------

InvoiceEditor::SourceTarget TaFakturyVydaneEditForm::sourceTarget() const
{
    // Items inserted from consignments and transports go into this grid, with keys from the item
    // generator, and the customer picker serves as the partner.
    SourceTarget target;
    target.items = m_polozky;
    target.grid = m_gridPolozky;
    target.itemGenerator = QStringLiteral("GEN_FAKT_VYDANE_POL_ID");
    target.partner = m_customer;
    return target;
}

void TaFakturyVydaneEditForm::sourcesInserted()
{
    // The actions are brought up to date for the items that were just inserted.
    updateSourceActions();
}

int TaFakturyVydaneEditForm::dragSourceKind(const QObject* source)
{
    // The kind of a dragged source is left to SourceInsertion.
    return SourceInsertion::dragSourceKind(source);
}

void TaFakturyVydaneEditForm::updateSourceActions()
{
    QToolBar* bar = m_gridPolozky->toolBar();
    // A focused row exists only in an open, non-empty item list with a valid row number.
    const bool row = m_polozky->isOpen() && !m_polozky->isEmpty() && m_polozky->recNo() >= 0;
    for (QAction* action : bar->actions()) {
        // The open actions are enabled only when the focused item is linked to a consignment or a
        // transport; the insert actions are enabled while the invoice is not read-only.
        if (action->objectName() == QLatin1String("ActionOtevritZasilku"))
            action->setEnabled(row && !m_polozky->value(QStringLiteral("ID_ZASILKY")).isNull());
        else if (action->objectName() == QLatin1String("ActionOtevritPrepravu"))
            action->setEnabled(row && !m_polozky->value(QStringLiteral("ID_PREPRAVY")).isNull());
        else if (action->objectName() == QLatin1String("ActionZeZasilky") || action->objectName() == QLatin1String("ActionZPrepravy"))
            action->setEnabled(!JenProCteni);
    }
}

void TaFakturyVydaneEditForm::openItemSource(const QString& field, const QString& editorClass, int changeMessage)
{
    // Nothing opens without items or when the focused item has no link in the given field.
    if (!m_polozky->isOpen() || m_polozky->isEmpty())
        return;
    const QVariant id = m_polozky->value(field);
    if (id.isNull())
        return;
    // The document opens on its invoicing lines.
    if (!openRecordEditor(editorClass, id, changeMessage, handle(), QStringLiteral("Fakturační položky")))
        Chyba(QStringLiteral("Chyba při otvírání záznamu."));
}

} // namespace kvoro
