/*
 * Edits one consignment in SPE_ZASILKY on top of ForwardingEditor, using the numbering and storage
 * description from consignmentKind. The constructor registers the lookups and three detail
 * datasets (goods, other revenues, other costs), builds the header and the tabbed pages, and
 * finally declares the extra save parts. Header field changes arrive in fieldChanged, which hands
 * them to party copying, numbering, price and lookup reactions. Goods field changes go to
 * goodsFieldChanged and printCellChanged. afterOpen opens the transport links and the goods print
 * matrix, mirrors from a parent transport editor and recomputes finance. copyFrom fills a new
 * record from another one with reactions off. Saving applies default times, and closing writes any
 * collision log to SaveLog.txt.
 */
#include "forwarding/TsZasilkyEditForm.h"

#include "forwarding/ConsignmentNumber.h"
#include "forwarding/DocumentFinance.h"
#include "forwarding/GoodsPlaceEdit.h"
#include "forwarding/NumberFormats.h"
#include "forwarding/Spreading.h"
#include "forwarding/TransportLinksPage.h"
#include "forwarding/TsPrepravyEditForm.h"
#include "forwarding/TsZasilkyCenikForm.h"
#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/documents/DocumentStore.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/grid/DataGrid.h"
#include "framework/grid/GridRoutines.h"
#include "framework/routines/DataRoutines.h"
#include "framework/routines/Lookups.h"
#include "framework/routines/TaSetDefaultTimeForm.h"
#include "framework/routines/ValueEdits.h"
#include "framework/settings/IniFile.h"
#include "masterdata/CompanyPicker.h"
#include "masterdata/CurrencyRate.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kvoro {

namespace {

// Settings section shared by the time menus, applyDefaultTimes and the numbering kind.
const QString kSection = QStringLiteral("Zasilky");

// One party block's column prefix, name column, caption and picker button name.
struct PartyInfo
{
    const char* prefix; // of the consignment's columns
    const char* nameField;
    const char* caption;
    const char* buttonName;
};

// Indexed by TsZasilkyEditForm::Party.
const PartyInfo kParties[] = {
    {"OBJEDNAVATEL", "OBJEDNAVATEL_NAZEV_FIRMY", "Objednavatel", "BtnObjednavatel"},
    {"PLATCE", "PLATCE_NAZEV_FIRMY", "Fakturační adresa", "BtnPlatce"},
    {"ODESILATEL", "ODESILATEL_NAZEV_FIRMY", "Odesílatel", "BtnOdesilatel"},
    {"NAKLADKA", "NAKLADKA_MISTO", "Nakládka", "BtnNakladka"},
    {"PRIJEMCE", "PRIJEMCE_NAZEV_FIRMY", "Příjemce", "BtnPrijemce"},
    {"VYKLADKA", "VYKLADKA_MISTO", "Vykládka", "BtnVykladka"},
    {"", "FIRMA", "Firma", "BtnFirma"},
};

// Indexes kParties without a check, so party must be one of the seven enumerators the table
// covers.
const PartyInfo& info(TsZasilkyEditForm::Party party)
{
    return kParties[size_t(party)];
}

// Firma uses the header's ID_FIRMY. Every other party uses its prefix plus "_ID", for example
// Prijemce gives "PRIJEMCE_ID".
QString keyOf(TsZasilkyEditForm::Party party)
{
    if (party == TsZasilkyEditForm::Party::Firma)
        return QStringLiteral("ID_FIRMY");
    return QString::fromLatin1(info(party).prefix) + QStringLiteral("_ID");
}

// The company's columns a block takes when its company is chosen; the own firm takes none.
CompanyColumnMap copiedColumns(TsZasilkyEditForm::Party party)
{
    const QString prefix = QString::fromLatin1(info(party).prefix);
    // The payer uses a separate mapping (see below). Sender and recipient take address columns,
    // and the two places take place columns.
    switch (party) {
    case TsZasilkyEditForm::Party::Objednavatel:
        return companyColumns::party(prefix);
    case TsZasilkyEditForm::Party::Platce:
        // The payer is the company's invoicing address.
        return companyColumns::invoicingParty(prefix);
    case TsZasilkyEditForm::Party::Odesilatel:
    case TsZasilkyEditForm::Party::Prijemce:
        return companyColumns::address(prefix);
    case TsZasilkyEditForm::Party::Nakladka:
    case TsZasilkyEditForm::Party::Vykladka:
        return companyColumns::place(prefix);
    // The own firm falls through to an empty map, so copyCompany has nothing to write for it.
    case TsZasilkyEditForm::Party::Firma:
        break;
    }
    return {};
}

// The description handed to the ForwardingEditor constructor. It covers the series kind, the date
// and number columns, the number formatting through AktualizovatCisloZasilky and the unique index
// whose violation marks a taken number.
ForwardingKind consignmentKind()
{
    ForwardingKind kind;
    kind.series = SeriesKind::Consignments;
    kind.relation = QStringLiteral("SPE_ZASILKY");
    kind.ownerKey = QStringLiteral("ID_ZASILKY");
    kind.section = kSection;
    kind.dateField = QStringLiteral("DATUM_OBJEDNANI");
    kind.numberField = QStringLiteral("CISLO_ZASILKY");
    kind.noun = QStringLiteral("zásilky");
    kind.formatName = QString::fromLatin1(kConsignmentFormatName);
    kind.termsInFormat = true;
    kind.effectiveFormat = effectiveConsignmentFormat;
    kind.formatNumber = [](const QString& format, const QVariantMap& row) { return AktualizovatCisloZasilky(format, row); };
    kind.uniqueIndex = QStringLiteral("UNQ_SPE_ZASILKY_CISLO_INDEX");
    // A typed number another consignment holds is replaced, and the user told so.
    kind.typedNumber = DocumentNumbering::Typed::Replace;
    kind.typedTaken = QString::fromUtf8(kChangedNumberMessage);
    // Columns the database keeps and the editor never writes.
    kind.serverKept = {QStringLiteral("FAKT_PRIJATA"),
                       QStringLiteral("FAKT_VYDANA"),
                       QStringLiteral("POPLATKY"),
                       QStringLiteral("SPZT"),
                       QStringLiteral("SPZN"),
                       QStringLiteral("CISLO_PREPRAVY"),
                       QStringLiteral("DATUM_UHRAZENI_PRIJ_FAKT"),
                       QStringLiteral("FAKT_PRIJATA_INT")};
    // What SPE_ZASILKA_RECALC brings up to date.
    kind.recalculated = {QStringLiteral("COLLI"),
                         QStringLiteral("BRUTTO"),
                         QStringLiteral("KUBATURA"),
                         QStringLiteral("LOZNE_METRY"),
                         QStringLiteral("CASTKA_VALUTY_FAKTUROVANA"),
                         QStringLiteral("CASTKA_DOMACI_FAKTUROVANA"),
                         QStringLiteral("CELKEM_VYNOSY"),
                         QStringLiteral("CELKEM_NAKLADY"),
                         QStringLiteral("CELKEM_ZISK")};
    return kind;
}

// What a copy does not take over from its source: the new record's own number, states, invoices,
// people and dates.
const QStringList kNotCopied = {QStringLiteral("ID"), QStringLiteral("CISLO_V_RADE"), QStringLiteral("CISLO_ZASILKY"),
                                QStringLiteral("ID_STAVY_ZASILEK"), QStringLiteral("ID_STAVY_ZAS_OBJEDNAVATEL"),
                                QStringLiteral("FAKT_PRIJATA"), QStringLiteral("FAKT_VYDANA"), QStringLiteral("ZADAL"),
                                QStringLiteral("ZAPSAL"), QStringLiteral("DATUM_OBJEDNANI"), QStringLiteral("POZICE_OBJEDNAVATELE"),
                                QStringLiteral("DATUM_UHRAZENI_PRIJ_FAKT"), QStringLiteral("DATUM_UHRAZENI_VYDANE_FAKT"),
                                QStringLiteral("DATUM_SPLATNOSTI_FV"), QStringLiteral("UZAVRENO"),
                                // A copied value here would take the copy's number out of the
                                // uniqueness check: the copy is an ordinary consignment.
                                QStringLiteral("ID_UNIKATNI_INDEX"), QStringLiteral("ROZKLAD_CODE_ZE_ZASILKY_ID"),
                                // The state is cleared, so the copy is not settled either.
                                QStringLiteral("VYRIZENO")};

// Null without a FormHost. Every caller then returns early, so the time menus and default times do
// nothing.
IniFile* settings()
{
    FormHost* host = FormHost::instance();
    return host ? host->globalIni() : nullptr;
}

// The global ini file's folder first. Without it, KVORO_HOME when set and non-empty, otherwise the
// executable's folder.
QString programFolder()
{
    if (IniFile* ini = settings())
        return QFileInfo(ini->path()).absolutePath();
    const QString home = qEnvironmentVariable("KVORO_HOME");
    return home.isEmpty() ? QCoreApplication::applicationDirPath() : home;
}

// The columns given to writeStatements for SPE_ZASILKY_ZBOZI. The print flag columns added to the
// goods query are not among them.
const QStringList kGoodsColumns = {"ID_ZASILKY",
                                   "CISLO_RADKU",
                                   "CISLO_DRUHU_ZBOZI",
                                   "DRUH_ZBOZI",
                                   "MERNA_JEDNOTKA",
                                   "POCET_JEDNOTEK",
                                   "COLLI",
                                   "OBAL",
                                   "ROZMERY",
                                   "BRUTTO",
                                   "KUBATURA",
                                   "LOZNE_METRY",
                                   "POZNAMKA",
                                   "ID_FIRMY_NAKLADKA",
                                   "NAKLADKA_DATUM_OD",
                                   "NAKLADKA_CAS_OD",
                                   "NAKLADKA_DATUM_DO",
                                   "NAKLADKA_CAS_DO",
                                   "NAKLADKA_MISTO",
                                   "NAKLADKA_ULICE",
                                   "NAKLADKA_ULICE2",
                                   "NAKLADKA_MESTO",
                                   "NAKLADKA_PSC",
                                   "NAKLADKA_STAT",
                                   "ID_FIRMY_VYKLADKA",
                                   "VYKLADKA_DATUM_OD",
                                   "VYKLADKA_CAS_OD",
                                   "VYKLADKA_DATUM_DO",
                                   "VYKLADKA_CAS_DO",
                                   "VYKLADKA_MISTO",
                                   "VYKLADKA_ULICE",
                                   "VYKLADKA_ULICE2",
                                   "VYKLADKA_MESTO",
                                   "VYKLADKA_PSC",
                                   "VYKLADKA_STAT"};
} // namespace

TsZasilkyEditForm::TsZasilkyEditForm(QWidget* parent) : ForwardingEditor(consignmentKind(), parent)
{
    setObjectName(QStringLiteral("TsZasilkyEditForm"));
    setRecordCaptions(QStringLiteral("Nová zásilka"), QStringLiteral("Editace zásilky"));
    // Besides the consignment, the query brings the own firm's name as FIRMA (the name column of
    // the Firma picker) and the group's number CISLO_SKUPINY.
    setRelation(QStringLiteral("SPE_ZASILKY"), QStringLiteral("Select A.*, F.NAZEV_FIRMY as FIRMA, SK.CISLO_SKUPINY from SPE_ZASILKY A "
                                                              "left join ALL_FIRMY F on F.ID = A.ID_FIRMY "
                                                              "left join SPE_ZASILKY_SKUPINY SK on SK.ID = A.ID_SKUPINY where A.ID=:ID"));
    GeneratorID = QStringLiteral("GEN_SPE_ZASILKY_ID");

    // The series lookup keeps a deleted series (FLAGDEL not 'F') when it is the record's own,
    // through ID=:ID_RADA, so an old consignment still shows its series.
    m_series = addLookup(
        "IBDataRady",
        QStringLiteral(
            "select ID, NAZEV_RADY, POPIS, ID_STREDISKA from SPE_RADY_ZASILEK where (FLAGDEL='F') or ID=:ID_RADA order by NAZEV_RADY"),
        QStringLiteral("Nelze otevřít číselné řady zásilek."), {SPE_RADY_ZASILEK_CHANGE});
    // Same rule as the series: deleted terms stay listed when the record uses them.
    m_terms = addLookup(
        "IBDataDodaciPodminky",
        QStringLiteral("select ID, NAZEV, POPIS from SPE_DODACI_PODMINKY where (FLAGDEL='F') or ID=:ID_DODACI_PODMINKY order by NAZEV"),
        QStringLiteral("Nelze otevřít seznam dodacích podmínek."), {SPE_DODACI_PODMINKY_CHANGE});
    // Centres belong to one firm through :ID_FIRMY. ownFirmChosen reopens this lookup when the own
    // firm changes.
    m_centres =
        addLookup("IBDataStrediska",
                  QStringLiteral("select ID, NAZEV_STREDISKA from DOP_STREDISKA where ID_FIRMY = :ID_FIRMY order by NAZEV_STREDISKA"),
                  QStringLiteral("Nelze otevřít seznam středisek."), {DOP_STREDISKA_CHANGE});
    m_states = addLookup("IBDataStaty", QStringLiteral("select ID, ZKRATKA_STATU, NAZEV_STATU from ALL_STATY order by NAZEV_STATU"),
                         QStringLiteral("Nelze otevřít seznam států."), {ALL_STATY_CHANGE});
    m_consignmentStates =
        addLookup("IBDataStavy", QStringLiteral("select ID, ZKRATKA, POPIS, VYRIZENA from SPE_STAVY_ZASILEK order by ZKRATKA"),
                  QStringLiteral("Nelze načíst stavy zásilek."), {SPE_STAVY_ZASILEK_CHANGE});
    // Only the login names of users not marked deleted. lookupsRead turns them into the completer.
    m_users = addLookup("IBDataUzivatele", QStringLiteral("Select PRIHLASOVACI_JMENO from ALL_UZIVATELE where FLAGDEL <> 'T'"),
                        QStringLiteral("Nelze načíst seznam uživatelů."), {ALL_UZIVATELE_CHANGE});

    // The goods rows carry one flag per print column, filled from the print matrix: "T" printed.
    QString printColumns;
    // Adds one null varchar(1) column per print matrix column to the goods query. Example: with
    // kColumns columns the select gets that many ", cast(null as varchar(1)) as <columnField(i)>"
    // parts, filled later by fillPrintCells.
    for (int i = 0; i < GoodsPrintMatrix::kColumns; ++i)
        printColumns += QStringLiteral(", cast(null as varchar(1)) as ") + GoodsPrintMatrix::columnField(i);
    m_goods = detailRows("IBDataZbozi", QStringLiteral("select G.*") + printColumns
                                            + QStringLiteral(" from SPE_SEL_ZASILKY_ZBOZI(:ID_ZASILKY) G order by CISLO_RADKU"));
    writeStatements(m_goods, QStringLiteral("SPE_ZASILKY_ZBOZI"), kGoodsColumns);
    m_otherRevenues = detailRows("IBDataOstVynosy", QStringLiteral("select * from SPE_SEL_ZASILKY_OST_VYNOSY(:ID_ZASILKY)"));
    m_otherCosts = detailRows("IBDataOstNaklady", QStringLiteral("select * from SPE_SEL_ZASILKY_OST_NAKLADY(:ID_ZASILKY)"));

    // The header comes first, then the party pages. Their order here is the order of the tabs.
    buildHeader();
    addPage(buildPartyPage(Party::Objednavatel, Party::Objednavatel), QStringLiteral("Objednavatel"));
    addPage(buildPartyPage(Party::Platce, Party::Platce), QStringLiteral("Fakturační adresa"));
    // The sender and transport pages are kept because afterOpen opens a new record on the first
    // and an existing one on the second.
    m_pageSender = addPage(buildPartyPage(Party::Odesilatel, Party::Nakladka), QStringLiteral("Odesílatel"));
    addPage(buildPartyPage(Party::Prijemce, Party::Vykladka), QStringLiteral("Příjemce"));
    m_pageGoods = addPage(buildGoodsPage(), QStringLiteral("Zboží"));
    m_pageTransport = addPage(buildTransportPage(), QStringLiteral("Přeprava"));
    // Locking makes the links page read-only, but unlocking does not undo that here. The group and
    // price list buttons follow both ways.
    onLocked([this](bool locked) {
        if (locked)
            m_transportLinks->setReadOnly(true);
        m_groupButton->setEnabled(!locked);
        if (m_priceListButton)
            m_priceListButton->setEnabled(!locked);
    });
    addPage(buildOtherPage(m_otherRevenues, "GridOstVynosy", "Nelze otevřít seznam ostatních výnosů."), QStringLiteral("Ostatní výnosy"));
    addPage(buildOtherPage(m_otherCosts, "GridOstNaklady", "Nelze otevřít seznam ostatních nákladů."), QStringLiteral("Ostatní náklady"));
    addPage(buildNotePage({{QStringLiteral("ZACLENI"), QStringLiteral("Zaclení")}, {QStringLiteral("VYCLENI"), QStringLiteral("Vyclení")}}),
            QStringLiteral("Zaclení a vyclení"));
    addPage(buildNotePage({{QStringLiteral("TISKNUTA_POZNAMKA"), QStringLiteral("Tisknuté pozn.")}}), QStringLiteral("Tisknuté pozn."));
    addPage(buildNotePage({{QStringLiteral("FIREMNI_POZNAMKA"), QStringLiteral("Firemní pozn.")}}), QStringLiteral("Firemní pozn."));
    QWidget* items = buildItemsPage(QStringLiteral("Fakturační položky vydané"), QStringLiteral("GEN_SPE_ZASILKY_FAKT_POL_ID"));
    auto* priceList = new QPushButton(QStringLiteral("Ceník"), items);
    priceList->setObjectName(QStringLiteral("BtnCenik"));
    priceList->setAccessibleName(QStringLiteral("Ceník"));
    priceList->setToolTip(QStringLiteral("Vložit položky z ceníku objednavatele"));
    priceList->setAutoDefault(false);
    connect(priceList, &QPushButton::clicked, this, [this] { vybratCenik(); });
    m_priceListButton = priceList;
    // Assumes the items page is laid out in a QVBoxLayout; the button is added under its grid,
    // aligned left.
    static_cast<QVBoxLayout*>(items->layout())->addWidget(priceList, 0, Qt::AlignLeft);
    addPage(items, QStringLiteral("Fakturační položky"));

    // Header changes are passed on only outside Otevirani and while the dataset is open, so
    // loading a record runs no rules.
    connect(IBDataEdit(), &TMyIBDataSet::fieldChanged, this, [this](int, int field) {
        if (!Otevirani && IBDataEdit()->isOpen())
            fieldChanged(IBDataEdit()->field(field).name);
    });
    // Every goods field change is passed on. goodsFieldChanged acts only on CISLO_DRUHU_ZBOZI, and
    // printCellChanged, connected in buildGoodsPage, takes the print columns.
    connect(m_goods, &TMyIBDataSet::fieldChanged, this, [this](int, int field) {
        if (m_goods->isOpen())
            goodsFieldChanged(m_goods->field(field).name);
    });
    // Declared after every page exists, because the save parts call into m_transportLinks, m_goods
    // and m_printMatrix.
    declareDocument();
    resize(980, 760);
}

TsZasilkyEditForm::~TsZasilkyEditForm() = default;

QStringList TsZasilkyEditForm::collisionLog()
{
    return documentStore().collisionLog();
}

// --- building ------------------------------------------------------------------------------------

void TsZasilkyEditForm::buildHeader()
{
    QFormLayout* left = nullptr;
    QFormLayout* middle = nullptr;
    QFormLayout* right = nullptr;
    // headerPanel hands back the three column forms the rows below are added to.
    QWidget* header = headerPanel(&left, &middle, &right);
    addNumberRows(left, QStringLiteral("Datum objednání"),
                  QStringLiteral("V případě, že není číslo zadané, použije se před uložením dokladu\n"
                                 "číslo z generátoru číselné řady.\n"
                                 "Počátek číslování můžete nastavit modrou šipkou vpravo."));
    QComboBox* terms =
        addCombo(left, QStringLiteral("ID_DODACI_PODMINKY"), QStringLiteral("Dodací podmínky"), m_terms, QStringLiteral("NAZEV"));
    auto* firm = new CompanyPicker(this, IBDataEdit(), QStringLiteral("ID_FIRMY"), QStringLiteral("FIRMA"));
    firm->addRow(left, QStringLiteral("Firma"));
    // The own firm's picker writes its name into FIRMA itself, unlike the party pickers, which use
    // setWritesName(false).
    m_pickers[size_t(Party::Firma)] = firm;
    addFirmRows(left, firm->box(), 31);
    // The database requires the terms; saying so beats the server's message about a column.
    addRequired(QStringLiteral("ID_DODACI_PODMINKY"), QStringLiteral("Dodací podmínky musí být zadány."), terms);

    addText(middle, QStringLiteral("POPLATKY"), QStringLiteral("Poplatky"))->setReadOnly(true);
    m_stateBox = addCombo(middle, QStringLiteral("ID_STAVY_ZASILEK"), QStringLiteral("Stav zásilky"), m_consignmentStates,
                          QStringLiteral("ZKRATKA"));
    addCombo(middle, QStringLiteral("ID_STAVY_ZAS_OBJEDNAVATEL"), QStringLiteral("Stav CODE"), m_consignmentStates,
             QStringLiteral("ZKRATKA"));
    addText(middle, QStringLiteral("HODNOTA_ZBOZI_CASTKA"), QStringLiteral("Hodnota zboží"));
    addCombo(middle, QStringLiteral("HODNOTA_ZBOZI_MENA_ID"), QStringLiteral("Měna hodnoty zboží"), m_currencies,
             QStringLiteral("ZKRATKA_MENY"));
    QLineEdit* group =
        withButton(middle, QStringLiteral("CISLO_SKUPINY"), QStringLiteral("CODE"), 0, "BtnSkupina", [this] { vybratSkupinu(); });
    group->setReadOnly(true);
    group->setToolTip(QStringLiteral("CODE (Skupina)"));
    // Found by object name, so it must stay "BtnSkupina" as given to withButton above.
    m_groupButton = header->findChild<QPushButton*>(QStringLiteral("BtnSkupina"));
    m_groupButton->setAccessibleName(QStringLiteral("Vybrat skupinu"));
    addCheck(middle, QStringLiteral("VYRIZENO"), QStringLiteral("Vyřízeno"));
    addCheck(middle, QStringLiteral("VRACENE_PALETY"), QStringLiteral("Vrácené palety"));
    addText(middle, QStringLiteral("FAKT_PRIJATA"), QStringLiteral("Faktura přijatá"))->setReadOnly(true);
    addText(middle, QStringLiteral("FAKT_VYDANA"), QStringLiteral("Faktura vydaná"))->setReadOnly(true);

    addPriceRows(right);
    // Placeholder text, replaced in afterOpen by the home currency's code when the database has
    // one.
    m_homeCurrency1 = new QLabel(QStringLiteral("TZM"), header);
    m_homeCurrency1->setObjectName(QStringLiteral("LabelTuzemskaMena1"));
    right->addRow(QString(), m_homeCurrency1);
    addText(right, QStringLiteral("CASTKA_VALUTY_FAKTUROVANA"), QStringLiteral("Cena fakturovaná"))->setReadOnly(true);
    addText(right, QStringLiteral("CASTKA_DOMACI_FAKTUROVANA"), QStringLiteral("Cena fakturovaná v domácí měně"))->setReadOnly(true);
    m_homeCurrency2 = new QLabel(QStringLiteral("TZM"), header);
    m_homeCurrency2->setObjectName(QStringLiteral("LabelTuzemskaMena2"));
    right->addRow(QString(), m_homeCurrency2);
    addText(right, QStringLiteral("CELKEM_VYNOSY"), QStringLiteral("Cena fakturovaná (výnosy):"))->setReadOnly(true);
    auto* costs = addText(right, QStringLiteral("CELKEM_NAKLADY"), QStringLiteral("Náklady na přepravu:"));
    costs->setReadOnly(true);
    costs->setToolTip(QStringLiteral("Náklad na přepravu je částka fakturačních položek převedená z přeprav\n"
                                     "patřících k této zásilce.\n"
                                     "Pokud přepravy povezou více zásilek jsou částky za přepravu rozdělovány\n"
                                     "poměrně mezi zásilky."));
    addText(right, QStringLiteral("CELKEM_ZISK"), QStringLiteral("Zisk:"))->setReadOnly(true);
    addDate(right, QStringLiteral("DATUM_SPLATNOSTI_FV"), QStringLiteral("Datum splatnosti FV"));
    addDate(right, QStringLiteral("DATUM_UHRAZENI_VYDANE_FAKT"), QStringLiteral("Datum uhrazení FV"));
}

void TsZasilkyEditForm::buildPartyBlock(QFormLayout* form, Party party)
{
    const QString prefix = QString::fromLatin1(info(party).prefix);
    // Each party's picker works on its own key column, its name column and a button named from
    // kParties.
    auto* picker = new CompanyPicker(this, IBDataEdit(), keyOf(party), QString::fromLatin1(info(party).nameField),
                                     QString::fromLatin1(info(party).buttonName));
    // The editor copies the company's columns itself when the key changes.
    picker->setWritesName(false);
    m_pickers[size_t(party)] = picker;
    switch (party) {
    case Party::Objednavatel:
        picker->setRole(CompanyRole::Zakaznik);
        break;
    // The payer is chosen only from customers (ZAKAZNIK='T'), by list only, without name search.
    case Party::Platce:
        picker->setList(QStringLiteral("TaFirmyForm"));
        picker->setSearchByName(false);
        picker->setCondition([] { return QStringLiteral("(ZAKAZNIK='T')"); });
        break;
    case Party::Odesilatel:
        picker->setList(QStringLiteral("TaFirmyForm"));
        // Senders and recipients come from companies with the role flag that are linked to the
        // orderer, or are the orderer. The places come in the same way through the sender or the
        // recipient.
        picker->setCondition([this] { return linkedCondition(QStringLiteral("ODESILATEL"), Party::Objednavatel); });
        break;
    case Party::Prijemce:
        picker->setList(QStringLiteral("TaFirmyForm"));
        picker->setCondition([this] { return linkedCondition(QStringLiteral("PRIJEMCE"), Party::Objednavatel); });
        break;
    case Party::Nakladka:
        picker->setList(QStringLiteral("TaFirmyForm"));
        picker->setCondition([this] { return linkedCondition(QStringLiteral("MISTO_NAKLADKY"), Party::Odesilatel); });
        break;
    case Party::Vykladka:
        picker->setList(QStringLiteral("TaFirmyForm"));
        picker->setCondition([this] { return linkedCondition(QStringLiteral("MISTO_VYKLADKY"), Party::Prijemce); });
        break;
    case Party::Firma:
        break;
    }
    picker->addRow(form, QString::fromUtf8(info(party).caption));
    // Every block except the payer gets an "Odemknout" button, which clears the key and makes the
    // name free text.
    if (party != Party::Platce) {
        auto* unlock = new QPushButton(QStringLiteral("Odemknout"), form->parentWidget());
        unlock->setObjectName(QStringLiteral("BtnOdemknout") + prefix);
        unlock->setToolTip(QStringLiteral("Odemčením názvu firmy zrušíte návaznost na číselník firem"));
        unlock->setAccessibleName(QStringLiteral("Odemknout ") + QString::fromUtf8(info(party).caption));
        unlock->setAutoDefault(false);
        connect(unlock, &QPushButton::clicked, this, [this, party] { odemknout(party); });
        form->addRow(QString(), unlock);
        m_unlock[size_t(party)] = unlock;
    }
    // Places have a second street line, and they have area code, contact, note and time windows in
    // place of the company details.
    const bool place = party == Party::Nakladka || party == Party::Vykladka;
    addText(form, prefix + QStringLiteral("_ULICE"), QStringLiteral("Ulice"), 40);
    if (place)
        addText(form, prefix + QStringLiteral("_ULICE2"), QStringLiteral("Ulice 2"), 40);
    addText(form, prefix + QStringLiteral("_MESTO"), QStringLiteral("Město"), 40);
    addText(form, prefix + QStringLiteral("_PSC"), QStringLiteral("PSČ"), 8);
    addCombo(form, prefix + QStringLiteral("_STAT_ID"), QStringLiteral("Stát"), m_states, QStringLiteral("NAZEV_STATU"));
    if (party == Party::Objednavatel || party == Party::Platce) {
        addText(form, prefix + QStringLiteral("_PO_BOX"), QStringLiteral("P.O.Box"), 20);
        addText(form, prefix + QStringLiteral("_TELEFON"), QStringLiteral("Telefon"), 20);
        addText(form, prefix + QStringLiteral("_FAX"), QStringLiteral("Fax"), 20);
        addText(form, prefix + QStringLiteral("_K_RUKAM"), QStringLiteral("Vyřizuje"), 30);
        addText(form, prefix + QStringLiteral("_ICO"), QStringLiteral("IČO"), 20);
        addText(form, prefix + QStringLiteral("_DIC"), QStringLiteral("DIČ"), 20);
        addCombo(form, prefix + QStringLiteral("_BANKA_ID"), QStringLiteral("Banka"), m_banks, QStringLiteral("NAZEV_BANKY"));
        addText(form, prefix + QStringLiteral("_UCET"), QStringLiteral("Účet"), 30);
        if (party == Party::Objednavatel)
            addText(form, QStringLiteral("POZICE_OBJEDNAVATELE"), QStringLiteral("Zakázka"), 40);
    } else if (place) {
        addText(form, prefix + QStringLiteral("_KOD_OBLASTI"), QStringLiteral("Kód oblasti"), 6);
        addText(form, prefix + QStringLiteral("_TELEFON"), QStringLiteral("Telefon"), 20);
        addText(form, prefix + QStringLiteral("_KONTAKTNI_OSOBA"), QStringLiteral("Kontakt"), 40);
        addText(form, prefix + QStringLiteral("_POZNAMKA"), QStringLiteral("Pozn."), 256);
        const QString word = party == Party::Nakladka ? QStringLiteral("Nakladka") : QStringLiteral("Vykladka");
        // Each place has a from and a to pair of date and time. The time menu keys come out as,
        // for example, "TimeNakladkaOd". They must match the keys applyDefaultTimes reads.
        for (const QString& end : {QStringLiteral("OD"), QStringLiteral("DO")}) {
            const QString caption = end == QStringLiteral("OD") ? QStringLiteral("Od") : QStringLiteral("Do");
            DateEdit* dateEdit = addDate(form, prefix + QStringLiteral("_DATUM_") + end, caption);
            TimeEdit* time = addTime(form, prefix + QStringLiteral("_CAS_") + end, caption + QStringLiteral(" (čas)"));
            addTimeMenu(time, QStringLiteral("Time") + word + (end == QStringLiteral("OD") ? QStringLiteral("Od") : QStringLiteral("Do")),
                        false);
            // Only the loading's "to" date gets the option to fill in today's date when the field
            // is empty.
            if (party == Party::Nakladka && end == QStringLiteral("DO"))
                addTimeMenu(dateEdit, QStringLiteral("DateNakladkaDo"), true);
        }
    } else {
        addCheck(form, prefix + QStringLiteral("_PLATI_HOTOVE"), QStringLiteral("Platba v hotovosti"));
        if (party == Party::Prijemce)
            addCheck(form, QStringLiteral("SAMOODVOZ"), QStringLiteral("Samoodvoz"));
    }
}

QWidget* TsZasilkyEditForm::buildPartyPage(Party party, Party place)
{
    auto* page = new QWidget(this);
    auto* layout = new QHBoxLayout(page);
    auto* left = new QWidget(page);
    auto* leftForm = new QFormLayout(left);
    buildPartyBlock(leftForm, party);
    layout->addWidget(left, 1);
    // Only the sender and recipient pages get the copy button and a place group. For the orderer
    // and payer pages the place argument is not used.
    if (party == Party::Odesilatel || party == Party::Prijemce) {
        auto* copy =
            new QPushButton(party == Party::Odesilatel ? QStringLiteral("Zkopírovat sem objednavatele, pokud je zároveň odesílatel")
                                                       : QStringLiteral("Zkopírovat sem objednavatele, pokud je zároveň příjemce"),
                            left);
        copy->setObjectName(party == Party::Odesilatel ? QStringLiteral("BtnKopirovatOdesilatel") : QStringLiteral("BtnKopirovatPrijemce"));
        copy->setAccessibleName(copy->text());
        copy->setAutoDefault(false);
        connect(copy, &QPushButton::clicked, this, [this, party] { kopirovatObjednavatele(party); });
        // Row 0, so the copy button sits above the party's own rows.
        leftForm->insertRow(0, QString(), copy);

        auto* group = new QGroupBox(place == Party::Nakladka ? QStringLiteral("Nakládka") : QStringLiteral("Vykládka"), page);
        auto* placeForm = new QFormLayout(group);
        auto* toPlace = new QPushButton(place == Party::Nakladka ? QStringLiteral("Zkopírovat odesílatele do místa nakládky")
                                                                 : QStringLiteral("Zkopírovat příjemce do místa vykládky"),
                                        group);
        toPlace->setObjectName(place == Party::Nakladka ? QStringLiteral("BtnKopirovatNakladka") : QStringLiteral("BtnKopirovatVykladka"));
        toPlace->setAccessibleName(toPlace->text());
        toPlace->setAutoDefault(false);
        connect(toPlace, &QPushButton::clicked, this, [this, place] { kopirovatMisto(place); });
        placeForm->addRow(QString(), toPlace);
        buildPlaceBlock(placeForm, place);
        layout->addWidget(group, 1);
    }
    return page;
}

void TsZasilkyEditForm::buildPlaceBlock(QFormLayout* form, Party place)
{
    buildPartyBlock(form, place);
}

void TsZasilkyEditForm::addTimeMenu(QWidget* edit, const QString& key, bool dateItem)
{
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is built anew on each request and shown only when settings exist, so without a
    // FormHost the right click does nothing.
    connect(edit, &QWidget::customContextMenuRequested, this, [this, edit, key, dateItem](const QPoint& at) {
        IniFile* ini = settings();
        if (!ini)
            return;
        QMenu menu(this);
        if (dateItem) {
            QAction* today = menu.addAction(QStringLiteral("Při nezadané hodnotě vložit dnešní datum"));
            today->setCheckable(true);
            today->setChecked(ini->readBool(kSection, key, false));
            // The checked state is written to the settings as soon as it is toggled. No saving of
            // the consignment is needed.
            connect(today, &QAction::toggled, this, [ini, key](bool on) { ini->writeBool(kSection, key, on); });
        } else {
            menu.addAction(QStringLiteral("Nastavit defaultní hodnotu"), this, [this, ini, key] {
                TaSetDefaultTimeForm dialog(*ini, kSection, key, this);
                dialog.exec();
            });
        }
        menu.exec(edit->mapToGlobal(at));
    });
}

QWidget* TsZasilkyEditForm::buildGoodsPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    m_goodsGrid = new TSabDetailGrid(m_goods, page);
    m_goodsGrid->setObjectName(QStringLiteral("GridZbozi"));
    rememberLayout(m_goodsGrid);
    m_goodsGrid->GeneratorID = QStringLiteral("GEN_SPE_ZASILKY_ZBOZI_ID");
    m_goodsGrid->fillNewRow = [this] { fillNewGoods(); };
    m_goodsGrid->addColumn(QStringLiteral("CISLO_RADKU"), QStringLiteral("Ř."), 30, true);
    m_goodsGrid->addColumn(QStringLiteral("CISLO_DRUHU_ZBOZI"), QStringLiteral("Druh zboží"), 80);
    m_goodsGrid->addColumn(QStringLiteral("DRUH_ZBOZI"), QStringLiteral("Zboží (název)"), 160);
    m_goodsGrid->addColumn(QStringLiteral("MERNA_JEDNOTKA"), QStringLiteral("MJ"), 50);
    m_goodsGrid->addColumn(QStringLiteral("POCET_JEDNOTEK"), QStringLiteral("Poč. MJ"), 60);
    m_goodsGrid->addColumn(QStringLiteral("COLLI"), QStringLiteral("Colli"), 50);
    m_goodsGrid->addColumn(QStringLiteral("OBAL"), QStringLiteral("Obal"), 70);
    m_goodsGrid->addColumn(QStringLiteral("ROZMERY"), QStringLiteral("Rozměry"), 70);
    m_goodsGrid->addColumn(QStringLiteral("BRUTTO"), QStringLiteral("Brutto (kg)"), 80);
    m_goodsGrid->addColumn(QStringLiteral("KUBATURA"), QStringLiteral("Kubatura (m3)"), 80);
    m_goodsGrid->addColumn(QStringLiteral("LOZNE_METRY"), QStringLiteral("Ložné metry (m2)"), 80);
    m_goodsGrid->addColumn(QStringLiteral("POZNAMKA"), QStringLiteral("Poznámka"), 120);
    // The line's places are edited whole in their own editor (a picked company fills the address
    // and its key), so their cells open it instead of taking typing.
    m_goodsGrid->addColumn(QStringLiteral("NAKLADKA_MISTO"), QStringLiteral("Místo (nakl.)"), 120, true);
    m_goodsGrid->addColumn(QStringLiteral("NAKLADKA_MESTO"), QStringLiteral("Město (nakl.)"), 100, true);
    m_goodsGrid->addColumn(QStringLiteral("VYKLADKA_MISTO"), QStringLiteral("Místo (vykl.)"), 120, true);
    m_goodsGrid->addColumn(QStringLiteral("VYKLADKA_MESTO"), QStringLiteral("Město (vykl.)"), 100, true);
    // One hidden check box column per print matrix column. updatePrintColumns shows the ones
    // mapped to a transport and gives them that transport's caption.
    for (int i = 0; i < GoodsPrintMatrix::kColumns; ++i) {
        DataGrid::Column print;
        print.field = GoodsPrintMatrix::columnField(i);
        print.caption = print.field;
        print.width = 60;
        print.visible = false;
        print.checkBox = true;
        m_goodsGrid->grid()->addColumn(print);
    }
    // A user's tick in a print column goes into the matrix at once. Writes from fillPrintCells are
    // kept out by m_printGuard.
    connect(m_goods, &TMyIBDataSet::fieldChanged, this, &TsZasilkyEditForm::printCellChanged);
    // After each posted line, the print cells are rewritten from the matrix.
    connect(m_goods, &TMyIBDataSet::posted, this, [this] { fillPrintCells(); });
    // Returning true tells the grid the activation was handled by the place editor. Other columns
    // return false and keep the grid's own behaviour.
    m_goodsGrid->onActivate = [this](const QString& field) {
        if (field.startsWith(QLatin1String("NAKLADKA_")))
            editGoodsPlace(GoodsPlaceEdit::Kind::Nakladka);
        else if (field.startsWith(QLatin1String("VYKLADKA_")))
            editGoodsPlace(GoodsPlaceEdit::Kind::Vykladka);
        else
            return false;
        return true;
    };
    addMoveRowActions(*m_goodsGrid->toolBar(), *m_goodsGrid->grid(), QStringLiteral("CISLO_RADKU"));
    layout->addWidget(m_goodsGrid);
    auto* buttons = new QHBoxLayout;
    // Name, caption and action of each button under the goods grid.
    const struct
    {
        const char* name;
        const char* caption;
        std::function<void()> action;
    } goodsButtons[] = {
        {"BtnDruhZbozi", "Druh zboží...", [this] { vybratDruhZbozi(); }},
        {"BtnNakladkaZbozi", "Nakládka zboží...", [this] { editGoodsPlace(GoodsPlaceEdit::Kind::Nakladka); }},
        {"BtnVykladkaZbozi", "Vykládka zboží...", [this] { editGoodsPlace(GoodsPlaceEdit::Kind::Vykladka); }},
    };
    for (const auto& b : goodsButtons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), page);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setAccessibleName(button->text());
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, b.action);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    // The header's COLLI, BRUTTO, KUBATURA and LOZNE_METRY are summed again after each grid change
    // and each removed line.
    connect(m_goodsGrid, &TSabDetailGrid::changed, this, &TsZasilkyEditForm::sumGoods);
    connect(m_goods, &TMyIBDataSet::rowRemoved, this, &TsZasilkyEditForm::sumGoods);
    // Goods are tied to the consignment by ID_ZASILKY. No table name is given here; their writing
    // comes from writeStatements in the constructor.
    addDetail({m_goods,
               m_goodsGrid,
               page,
               QStringLiteral("ID_ZASILKY"),
               QStringLiteral("Nelze otevřít seznam zboží."),
               QStringLiteral("Nelze uložit seznam zboží."),
               {}});
    return page;
}

QWidget* TsZasilkyEditForm::buildTransportPage()
{
    m_transportLinks = new TransportLinksPage(this, this);
    setPageKeys(
        m_transportLinks, [this] { m_transportLinks->novaPreprava(); }, [this] { m_transportLinks->editovatPrepravu(); },
        [this] { m_transportLinks->odebratZPrepravy(); });
    // Ignored while Otevirani. Otherwise a change in the links marks the record changed,
    // recomputes costs and profit, and remaps the print columns, since the set of transports may
    // have changed.
    connect(m_transportLinks, &LinkListPage::changed, this, [this] {
        if (Otevirani)
            return;
        Zmeneno = true;
        SpocitatFinance();
        updatePrintColumns();
    });
    // A transport opened from here has this consignment editor as its parent: the legs of this
    // consignment go over when it opens and come back when it is saved.
    m_transportLinks->openTransport = [this](const QVariant& id) -> QWidget* {
        auto* transport = new TsPrepravyEditForm;
        transport->ZpravaAktualizace = SPE_PREPRAVY_CHANGE;
        transport->OknoVolajici = handle();
        transport->TypEditace = id.isNull() ? EditMode::New : EditMode::Edit;
        if (!id.isNull())
            transport->idRecord = id;
        transport->setParentEditor(this);
        transport->setAttribute(Qt::WA_DeleteOnClose);
        transport->show();
        return transport;
    };
    // A cost centre proposed by the links page goes into ID_STREDISKA. The binder is reloaded so
    // the header shows it.
    connect(m_transportLinks, &TransportLinksPage::costCentre, this, [this](const QVariant& centre) {
        setValue(QStringLiteral("ID_STREDISKA"), centre);
        binder()->load();
    });
    return m_transportLinks;
}

void TsZasilkyEditForm::updatePrintColumns()
{
    TMyIBDataSet* links = m_transportLinks->links();
    // Does nothing while the links are closed; the columns keep their last mapping.
    if (!links->isOpen())
        return;
    std::vector<std::pair<qint64, QVariant>> ordered;
    const int number = links->fieldIndex(QStringLiteral("CISLO_RADKU_PREPRAVY"));
    const int transport = links->fieldIndex(QStringLiteral("ID_PREPRAVA"));
    const int caption = links->fieldIndex(QStringLiteral("CISLO_PREPRAVY"));
    QHash<qint64, QString> captions;
    for (int row = 0; row < links->recordCount(); ++row) {
        ordered.emplace_back(links->valueAt(row, number).toLongLong(), links->valueAt(row, transport));
        captions.insert(links->valueAt(row, transport).toLongLong(), links->valueAt(row, caption).toString());
    }
    // Transports are ordered by their line number on the consignment. The sort is stable, so equal
    // numbers keep the dataset's order. Example: rows (2, A) and (1, B) give [B, A].
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QVariant> transports;
    for (const auto& [n, id] : ordered)
        transports << id;
    m_printMatrix.setTransports(transports);
    QList<DataGrid::Column> columns = m_goodsGrid->grid()->columns();
    for (DataGrid::Column& c : columns) {
        if (!c.field.startsWith(QLatin1String("PREPRAVA_")))
            continue;
        // The index is read after the 9 characters of "PREPRAVA_"; for example PREPRAVA_3 asks the
        // matrix for the transport at index 3.
        const QVariant id = m_printMatrix.transportOf(c.field.mid(9).toInt());
        c.visible = !id.isNull();
        // An unmapped column keeps its field name and stays hidden. A mapped one shows the
        // transport's number, or "Přeprava" when that is empty.
        c.caption = id.isNull() ? c.field : captions.value(id.toLongLong());
        if (c.caption.isEmpty())
            c.caption = QStringLiteral("Přeprava");
    }
    m_goodsGrid->grid()->setColumns(columns);
    fillPrintCells();
}

void TsZasilkyEditForm::fillPrintCells()
{
    // Does nothing while the goods are closed.
    if (!m_goods->isOpen())
        return;
    // The buffer only: showing what the matrix holds is no change of the goods lines.
    m_printGuard = true;
    const int id = m_goods->fieldIndex(QStringLiteral("ID"));
    const int first = m_goods->fieldIndex(GoodsPrintMatrix::columnField(0));
    // A negative first index means the query has no print columns, so no row is touched.
    for (int row = 0; first >= 0 && row < m_goods->recordCount(); ++row) {
        // The line being edited is skipped, so pending typing in it is not overwritten.
        if (m_goods->isEditing() && row == m_goods->recNo())
            continue;
        QVariantList values;
        for (int f = 0; f < m_goods->fieldCount(); ++f)
            values << m_goods->valueAt(row, f);
        bool differs = false;
        for (int i = 0; i < GoodsPrintMatrix::kColumns; ++i) {
            const QVariant transport = m_printMatrix.transportOf(i);
            // Null when no transport is mapped to the column, otherwise "T" or "F" as the matrix
            // says for this line and transport.
            const QVariant flag = transport.isNull() ? QVariant()
                                                     : QVariant(m_printMatrix.printed(values.value(id), transport) ? QStringLiteral("T")
                                                                                                                   : QStringLiteral("F"));
            if (values[first + i] != flag) {
                values[first + i] = flag;
                differs = true;
            }
        }
        // Only lines whose flags actually differ are replaced, through replaceRow on the buffer.
        if (differs)
            m_goods->replaceRow(row, values);
    }
    m_printGuard = false;
}

void TsZasilkyEditForm::printCellChanged(int row, int field)
{
    // Skips writes from fillPrintCells and changes without a row.
    if (m_printGuard || row < 0)
        return;
    const QString name = m_goods->field(field).name;
    if (!name.startsWith(QLatin1String("PREPRAVA_")))
        return;
    const QVariant transport = m_printMatrix.transportOf(name.mid(9).toInt());
    if (transport.isNull())
        return;
    m_printMatrix.setPrinted(m_goods->valueAt(row, m_goods->fieldIndex(QStringLiteral("ID"))), transport,
                             m_goods->valueAt(row, field).toString() != QLatin1String("F"));
}

QWidget* TsZasilkyEditForm::buildOtherPage(TMyIBDataSet* rows, const char* name, const char* openFailure)
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    // A plain DataGrid, not a TSabDetailGrid, with a footer that sums CASTKA_DOMACI.
    auto* grid = new DataGrid(page);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setDataSet(rows);
    grid->addColumn(QStringLiteral("POPIS"), QStringLiteral("Popis"), 240);
    grid->addColumn(QStringLiteral("CASTKA_VALUTY"), QStringLiteral("Částka valuty"), 100);
    grid->addColumn(QStringLiteral("MENA"), QStringLiteral("Měna"), 50);
    grid->addColumn(QStringLiteral("KURZ_ZADAVANY"), QStringLiteral("Kurz"), 70);
    DataGrid::Column domestic;
    domestic.field = QStringLiteral("CASTKA_DOMACI");
    domestic.caption = QStringLiteral("Částka domácí");
    domestic.width = 100;
    domestic.summary = SummaryKind::Sum;
    grid->addColumn(domestic);
    grid->setFooterVisible(true);
    layout->addWidget(grid);
    // Registered with no editing grid, no save message and no table: the page only shows these
    // rows.
    addDetail({rows, nullptr, page, QStringLiteral("ID_ZASILKY"), QString::fromUtf8(openFailure), {}, {}});
    return page;
}

QWidget* TsZasilkyEditForm::buildNotePage(const QList<QPair<QString, QString>>& notes)
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    for (const auto& [field, caption] : notes)
        addNote(form, field, caption);
    return page;
}

// --- opening -------------------------------------------------------------------------------------

void TsZasilkyEditForm::lookupsRead()
{
    // Does nothing while the users lookup is closed.
    if (!m_users->isOpen())
        return;
    QStringList names;
    for (int row = 0; row < m_users->recordCount(); ++row)
        names << m_users->valueAt(row, 0).toString().trimmed();
    // The completer matches login names regardless of case, with surrounding spaces trimmed.
    auto* completer = new QCompleter(names, m_zadal);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_zadal->setCompleter(completer);
}

void TsZasilkyEditForm::fillNewRecord()
{
    // The base defaults go first, then the consignment's own.
    ForwardingEditor::fillNewRecord();
    TMyIBDataSet* data = IBDataEdit();
    data->setValue(QStringLiteral("VRACENE_PALETY"), QStringLiteral("F"));
    for (const char* field : {"COLLI", "BRUTTO", "KUBATURA", "LOZNE_METRY", "HODNOTA_ZBOZI_CASTKA"})
        data->setValue(QString::fromLatin1(field), 0);
    data->setValue(QStringLiteral("SAMOODVOZ"), QStringLiteral("F"));
    // The goods value currency starts as the home currency of the rate source.
    data->setValue(QStringLiteral("HODNOTA_ZBOZI_MENA_ID"), m_rate->homeCurrency());
}

void TsZasilkyEditForm::afterOpen()
{
    TMyIBDataSet* data = IBDataEdit();
    const bool isNew = TypEditace == EditMode::New;
    // Older records with null flags get 'F' before the base afterOpen runs.
    for (const char* flag : {"ODESILATEL_PLATI_HOTOVE", "PRIJEMCE_PLATI_HOTOVE", "VRACENE_PALETY"}) {
        if (value(QString::fromLatin1(flag)).isNull())
            setValue(QString::fromLatin1(flag), QStringLiteral("F"));
    }
    // A missing ROK is derived from the order date's year, but only when the date is valid.
    if (value(QStringLiteral("ROK")).isNull() && value(QStringLiteral("DATUM_OBJEDNANI")).toDate().isValid())
        setValue(QStringLiteral("ROK"), value(QStringLiteral("DATUM_OBJEDNANI")).toDate().year());
    ForwardingEditor::afterOpen();
    const QVariant id = value(QStringLiteral("ID"));
    m_transportLinks->open(id);
    try {
        // The matrix is reset, then mapped to the transports before it loads, so load and
        // fillPrintCells work on the current columns. A failure is reported and the editor stays
        // open.
        m_printMatrix = GoodsPrintMatrix();
        updatePrintColumns();
        m_printMatrix.load(*data->database(), *data->transaction());
        fillPrintCells();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze načíst definici tisku zboží."), e);
    }
    // Opened from a transport editor: the legs on that transport mirror its rows.
    m_transportLinks->mirrorFromParent(isNew, [data] {
        QVariantMap record;
        for (int i = 0; i < data->fieldCount(); ++i)
            record.insert(data->field(i).name, data->value(i));
        return record;
    }());
    // Begun from a list of one transport's consignments: the new consignment travels on it.
    if (isNew && !m_transportLinks->parentPage() && !m_linkedTransport.isNull())
        m_transportLinks->addOther(m_linkedTransport);
    // Mapped again because mirroring and addOther may have changed the transports.
    updatePrintColumns();
    // A plain new consignment has no transports or amounts yet, so finance is not computed for it.
    if (!isNew || m_transportLinks->parentPage() || !m_linkedTransport.isNull())
        SpocitatFinance();
    // The home currency's code stands beside the home amounts.
    try {
        const QString code = data->database()
                                 ->selectValue(QStringLiteral("Select ZKRATKA_MENY from ALL_MENY where ID = :ID"),
                                               {{QStringLiteral("ID"), m_rate->homeCurrency()}})
                                 .toString()
                                 .trimmed();
        // An empty code leaves the placeholder "TZM" in both labels.
        if (!code.isEmpty()) {
            m_homeCurrency1->setText(code);
            m_homeCurrency2->setText(code);
        }
    } catch (const std::exception&) {
        // The design-time text stays.
    }
    if (m_stateBox && m_consignmentStates->isOpen()
        && m_consignmentStates->locate(QStringLiteral("ID"), value(QStringLiteral("ID_STAVY_ZASILEK"))))
        m_stateBox->setToolTip(m_consignmentStates->value(QStringLiteral("POPIS")).toString());
    updateNameBoxes();
    // A new consignment opens on the sender page, and an existing one on the transport page.
    pages()->setCurrentWidget(isNew ? m_pageSender : m_pageTransport);
    if (!isNew)
        setWindowTitle(QStringLiteral("Zásilka ") + value(QStringLiteral("CISLO_ZASILKY")).toString());
}

void TsZasilkyEditForm::updateNameBoxes()
{
    // A name box names the company picked; once unlocked (no key) it is free text.
    for (Party party : {Party::Objednavatel, Party::Odesilatel, Party::Nakladka, Party::Prijemce, Party::Vykladka}) {
        CompanyPicker* picker = m_pickers[size_t(party)];
        if (picker)
            picker->box()->setReadOnly(!value(keyOf(party)).isNull());
    }
}

// --- rules ---------------------------------------------------------------------------------------

void TsZasilkyEditForm::fieldChanged(const QString& name)
{
    // A change of orderer fills the orderer's block and then the payer (see objednavatelChanged),
    // and nothing else in this method runs for it.
    if (name == QStringLiteral("OBJEDNAVATEL_ID")) {
        objednavatelChanged();
        updateNameBoxes();
        return;
    }
    for (Party party : {Party::Platce, Party::Odesilatel, Party::Nakladka, Party::Prijemce, Party::Vykladka}) {
        if (name == keyOf(party)) {
            const QVariant id = value(name);
            // Only a non-null key copies. Clearing a key, as odemknout does, leaves the block's
            // columns as they are.
            if (reactions() && !id.isNull()) {
                // Raised while copyCompany writes a place's columns. Each setValue comes back into
                // this method, and the flag keeps those writes from being reported to the links
                // page as typed.
                m_copyingPlace = party == Party::Nakladka || party == Party::Vykladka;
                copyCompany(id, copiedColumns(party), keyOf(party), {});
                if (m_copyingPlace)
                    m_transportLinks->placeChosen(party == Party::Nakladka ? QStringLiteral("NAKLADKA") : QStringLiteral("VYKLADKA"));
                m_copyingPlace = false;
                // A new sender looks for a single loading place, and a new recipient for a single
                // unloading place.
                if (party == Party::Odesilatel)
                    automaticPlace(Party::Nakladka);
                else if (party == Party::Prijemce)
                    automaticPlace(Party::Vykladka);
            }
            updateNameBoxes();
            return;
        }
    }
    // Place columns typed by the user go to the links page. Writes made while copying a place do
    // not.
    if (reactions() && !m_copyingPlace && (name.startsWith(QLatin1String("NAKLADKA_")) || name.startsWith(QLatin1String("VYKLADKA_")))) {
        m_transportLinks->placeFieldTyped(name);
        return;
    }
    static const QStringList numberFields = {QStringLiteral("RADA"),  QStringLiteral("CISLO_V_RADE"), QStringLiteral("ROK"),
                                             QStringLiteral("ZADAL"), QStringLiteral("ZAPSAL"),       QStringLiteral("DODACI_PODMINKY")};
    // Numbering inputs recompute the number even when reactions are off.
    if (numberFields.contains(name)) {
        AktualizovatCislo();
        return;
    }
    if (!reactions())
        return;
    // Price columns are handled first. True means priceFieldChanged dealt with the change.
    if (priceFieldChanged(name))
        return;
    if (name == QStringLiteral("DATUM_OBJEDNANI"))
        loadVatRates();
    else if (name == QStringLiteral("ID_STAVY_ZASILEK"))
        stateChosen();
    else if (name == QStringLiteral("ID_RADA"))
        seriesChosen();
    else if (name == QStringLiteral("ID_DODACI_PODMINKY"))
        termsChosen();
    else if (name == QStringLiteral("ID_FIRMY"))
        ownFirmChosen();
    else if (name == QStringLiteral("ID_SKUPINY"))
        groupChosen();
}

void TsZasilkyEditForm::objednavatelChanged()
{
    const QVariant id = value(QStringLiteral("OBJEDNAVATEL_ID"));
    if (id.isNull())
        return;
    // With reactions off, for example during opening or copying, only the overdue warning runs and
    // no columns are copied.
    if (!reactions()) {
        overdueWarning(id);
        return;
    }
    // An inactive company is refused before anything is taken from it, the payer included: the
    // blocks stay as they were.
    CompanyCopy company;
    try {
        company = readCompany(*IBDataEdit()->database(), id, copiedColumns(Party::Objednavatel));
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze načíst firmu."), e);
        // Clearing the key comes back here with a null id, which returns at once, so no loop
        // follows.
        setValue(QStringLiteral("OBJEDNAVATEL_ID"), QVariant());
        return;
    }
    if (company.inactive) {
        DialogService::instance().warning(QStringLiteral("Objednavatel je označen jako neaktivní a nelze jej použít"));
        setValue(QStringLiteral("OBJEDNAVATEL_ID"), QVariant());
        return;
    }
    overdueWarning(id);
    for (const auto& [column, v] : company.values)
        setValue(column, v);
    // The payer becomes the orderer. Through fieldChanged this copies the invoicing address, when
    // reactions are on.
    setValue(QStringLiteral("PLATCE_ID"), id);
}

void TsZasilkyEditForm::overdueWarning(const QVariant& id)
{
    FbDatabase* database = IBDataEdit()->database();
    if (!database || id.isNull())
        return;
    try {
        const QVariantList overdue =
            database->selectRow(QStringLiteral("select count(*) as pocet_zasilek, sum(castka_domaci) as castka_celkem from SPE_ZASILKY "
                                               "where objednavatel_id = :ID and datum_splatnosti_fv is not null "
                                               "and datum_splatnosti_fv < current_date - 30 and datum_uhrazeni_vydane_fakt is null"),
                                {{QStringLiteral("ID"), id}});
        // The query counts this orderer's consignments whose invoice is more than 30 days past due
        // and unpaid. A null sum becomes zero.
        const qint64 count = overdue.value(0).toLongLong();
        const Decimal total = toDecimal(overdue.value(1)).value_or(Decimal());
        // Warns only when such consignments exist, showing the count and the total in whole units.
        if (count > 0)
            DialogService::instance().warning(
                QStringLiteral("Objednavatel má %1 neuhrazených objednávek v celkové částce %2,-Kč").arg(count).arg(wholeUnits(total)));
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze zjistit neuhrazené objednávky."), e);
    }
}

void TsZasilkyEditForm::automaticPlace(Party place)
{
    const Party anchor = place == Party::Nakladka ? Party::Odesilatel : Party::Prijemce;
    const QVariant anchorId = value(keyOf(anchor));
    if (anchorId.isNull())
        return;
    const QString flag = place == Party::Nakladka ? QStringLiteral("MISTO_NAKLADKY") : QStringLiteral("MISTO_VYKLADKY");
    // Reads at most two rows. Exactly one sets the place key, which then copies the place through
    // fieldChanged. None or two or more leave the place as it is.
    try {
        // Only a single place linked to the party is taken.
        const QList<QVariantList> found = IBDataEdit()->database()->selectRows(
            QStringLiteral("select first 2 ID from ALL_FIRMY where (") + flag
                + QStringLiteral(" = 'T') and (ID in (Select ID_FIRMY_VAZBA from ALL_SEL_FIRMA_VAZBY(:ID1)) OR ID = :ID2)"),
            {{QStringLiteral("ID1"), anchorId}, {QStringLiteral("ID2"), anchorId}});
        if (found.size() == 1)
            setValue(keyOf(place), found.first().value(0));
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít seznam firem."), e);
    }
}

QString TsZasilkyEditForm::linkedCondition(const QString& roleFlag, Party anchor) const
{
    // Only numbers reach the condition: the anchor's key as a whole number, 0 without one.
    const qint64 id = value(keyOf(anchor)).isNull() ? 0 : value(keyOf(anchor)).toLongLong();
    const QString key = QString::number(id);
    return QStringLiteral("(") + roleFlag + QStringLiteral(" = 'T') and (A.ID in (Select ID_FIRMY_VAZBA from ALL_SEL_FIRMA_VAZBY(") + key
           + QStringLiteral(")) OR A.ID = ") + key + QLatin1Char(')');
}

void TsZasilkyEditForm::kopirovatObjednavatele(Party target)
{
    if (JenProCteni)
        return;
    const QVariant id = value(QStringLiteral("OBJEDNAVATEL_ID"));
    // With a key, setting the target's key copies the company's columns through fieldChanged.
    if (!id.isNull()) {
        setValue(keyOf(target), id);
        return;
    }
    // A free-text orderer (no key) is copied column by column: name, street, city, postcode and
    // state.
    const QString to = QString::fromLatin1(info(target).prefix);
    for (const char* suffix : {"_NAZEV_FIRMY", "_ULICE", "_MESTO", "_PSC", "_STAT_ID"})
        setValue(to + QString::fromLatin1(suffix), value(QStringLiteral("OBJEDNAVATEL") + QString::fromLatin1(suffix)));
}

void TsZasilkyEditForm::kopirovatMisto(Party place)
{
    if (JenProCteni)
        return;
    const Party from = place == Party::Nakladka ? Party::Odesilatel : Party::Prijemce;
    const QVariant id = value(keyOf(from));
    // A sender or recipient with a key gives that key to the place. Without one, its name goes to
    // the place's _MISTO and its address columns follow.
    if (!id.isNull()) {
        setValue(keyOf(place), id);
        return;
    }
    const QString source = QString::fromLatin1(info(from).prefix);
    const QString to = QString::fromLatin1(info(place).prefix);
    setValue(to + QStringLiteral("_MISTO"), value(source + QStringLiteral("_NAZEV_FIRMY")));
    for (const char* suffix : {"_ULICE", "_MESTO", "_PSC", "_STAT_ID"})
        setValue(to + QString::fromLatin1(suffix), value(source + QString::fromLatin1(suffix)));
}

void TsZasilkyEditForm::odemknout(Party party)
{
    if (JenProCteni)
        return;
    // Clearing the key keeps the block's columns. updateNameBoxes then makes the name box
    // editable, and the focus goes to it.
    setValue(keyOf(party), QVariant());
    updateNameBoxes();
    if (CompanyPicker* picker = m_pickers[size_t(party)])
        focusField(picker->box());
}

void TsZasilkyEditForm::KontrolaNeaktivnichAdres()
{
    FbDatabase* database = IBDataEdit()->database();
    if (!database)
        return;
    for (Party party : {Party::Objednavatel, Party::Platce, Party::Odesilatel, Party::Nakladka, Party::Prijemce, Party::Vykladka}) {
        const QVariant id = value(keyOf(party));
        // Null keys and keys of 0 or less are skipped.
        if (id.isNull() || id.toLongLong() <= 0)
            continue;
        try {
            if (database->selectValue(QStringLiteral("select f.neaktivni from all_firmy f where f.id = :id;"), {{QStringLiteral("id"), id}})
                    .toString()
                == QStringLiteral("T"))
                DialogService::instance().warning(QString::fromUtf8(info(party).caption) + QStringLiteral(" je neaktivní adresa!"));
        } catch (const std::exception& e) {
            // The first failed read is reported and ends the check, so later parties are not
            // looked at.
            Chyba(QStringLiteral("Nelze načíst firmu."), e);
            return;
        }
    }
}

void TsZasilkyEditForm::KontrolaKurzu()
{
    TMyIBDataSet* data = IBDataEdit();
    const QVariant currency = value(QStringLiteral("MENA_ID"));
    const QDate date = value(QStringLiteral("DATUM_OBJEDNANI")).toDate();
    // Without a currency, a valid order date or a database there is nothing to compare.
    if (currency.isNull() || !date.isValid() || !data->database())
        return;
    Decimal quoted;
    Decimal unit;
    int amount = 1;
    // When no rate is found for the date and currency, nothing is asked.
    if (!KurzyOfDatumMena(*data->database(), m_rate->homeCurrency(), currency, quoted, unit, amount, date))
        return;
    const auto current = toDecimal(value(QStringLiteral("KURZ_ZADAVANY")));
    // An entered rate equal to the rate for the date ends the check. A null entered rate counts as
    // different and leads to the question.
    if (current && *current == quoted)
        return;
    if (DialogService::instance().question(QStringLiteral("Kurs měny je pro dnešní datum ") + quoted.toString()
                                           + QStringLiteral("\nMá se kurs nastavit na tuto hodnotu?"))
        == BtnYes)
        currencyChosen();
}

void TsZasilkyEditForm::invoicedDomesticChanged()
{
    // The invoiced domestic amount is spread over the transports first; finance then uses the new
    // spread.
    m_transportLinks->spread(SpreadMode::Automatic);
    SpocitatFinance();
}

void TsZasilkyEditForm::SpocitatFinance()
{
    if (!IBDataEdit()->isOpen())
        return;
    // Revenues come from the invoiced domestic amount (null counts as zero) plus the other
    // revenues. Costs come from the transports' NAKLADY_NA_PREPRAVU plus the other costs.
    const Finance finance = financeZasilky(toDecimal(value(QStringLiteral("CASTKA_DOMACI_FAKTUROVANA"))).value_or(Decimal()),
                                           {m_transportLinks->sum(QStringLiteral("NAKLADY_NA_PREPRAVU"))},
                                           columnSum(*m_otherRevenues, QStringLiteral("CASTKA_DOMACI")),
                                           columnSum(*m_otherCosts, QStringLiteral("CASTKA_DOMACI")));
    const bool wasOpening = Otevirani;
    setValue(QStringLiteral("CELKEM_VYNOSY"), storedAmount(finance.vynosy));
    setValue(QStringLiteral("CELKEM_NAKLADY"), storedAmount(finance.naklady));
    setValue(QStringLiteral("CELKEM_ZISK"), storedAmount(finance.zisk));
    // Otevirani is put back to its value from before the three writes.
    Otevirani = wasOpening;
}

void TsZasilkyEditForm::fillNewGoods()
{
    // Sets the owner key and the next number in CISLO_RADKU.
    fillOwnerAndLine(m_goods, QStringLiteral("CISLO_RADKU"));
    // The line starts at the consignment's places; the company keys stay the line's own choice.
    for (const QString& prefix : {QStringLiteral("NAKLADKA"), QStringLiteral("VYKLADKA")}) {
        for (const char* suffix : {"_MISTO", "_ULICE", "_ULICE2", "_MESTO", "_PSC", "_DATUM_OD", "_CAS_OD", "_DATUM_DO", "_CAS_DO"})
            m_goods->setValue(prefix + QString::fromLatin1(suffix), value(prefix + QString::fromLatin1(suffix)));
        const QVariant state = value(prefix + QStringLiteral("_STAT_ID"));
        // Lines keep the state as text, so the abbreviation is looked up from the header's state
        // key. An unknown key leaves _STAT unset.
        if (!state.isNull() && m_states->isOpen() && m_states->locate(QStringLiteral("ID"), state))
            m_goods->setValue(prefix + QStringLiteral("_STAT"), m_states->value(QStringLiteral("ZKRATKA_STATU")).toString().trimmed());
    }
}

void TsZasilkyEditForm::goodsFieldChanged(const QString& name)
{
    if (name != QStringLiteral("CISLO_DRUHU_ZBOZI"))
        return;
    const QString code = m_goods->value(name).toString().trimmed();
    // Blank codes are ignored. An unknown code returns no row and leaves the line as it is.
    if (code.isEmpty())
        return;
    try {
        const QVariantList kind = m_goods->database()->selectRow(
            QStringLiteral("select DRUH_NAKLADU, MERNA_JEDNOTKA, POCET_JEDNOTEK from DOP_DRUHY_NAKLADU where CISLO_DRUHU = :C"),
            {{QStringLiteral("C"), code}});
        if (!kind.isEmpty()) {
            // The kind's name may be longer than the line keeps.
            m_goods->setValue(QStringLiteral("DRUH_ZBOZI"), kind.at(0).toString().trimmed().left(40));
            m_goods->setValue(QStringLiteral("MERNA_JEDNOTKA"), kind.at(1));
            m_goods->setValue(QStringLiteral("POCET_JEDNOTEK"), kind.at(2));
        }
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít seznam zboží."), e);
    }
}

GoodsPlaceEdit* TsZasilkyEditForm::editGoodsPlace(GoodsPlaceEdit::Kind kind)
{
    // Nothing happens when read-only, closed or without lines, and null is returned.
    if (JenProCteni || !m_goods->isOpen() || m_goods->isEmpty())
        return nullptr;
    // Among the places linked to the sender (loading) or the recipient (unloading), as the
    // consignment's own place is chosen.
    const bool loading = kind == GoodsPlaceEdit::Kind::Nakladka;
    auto* editor = new GoodsPlaceEdit(
        kind, m_goods,
        [this, loading] {
            return loading ? linkedCondition(QStringLiteral("MISTO_NAKLADKY"), Party::Odesilatel)
                           : linkedCondition(QStringLiteral("MISTO_VYKLADKY"), Party::Prijemce);
        },
        nullptr);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    // Runs whenever the editor is destroyed, including after a cancel, so the record is marked
    // changed either way.
    connect(editor, &QObject::destroyed, this, [this] {
        m_goodsGrid->updateButtons();
        Zmeneno = true;
    });
    editor->show();
    return editor;
}

void TsZasilkyEditForm::vybratDruhZbozi()
{
    if (JenProCteni || !m_goods->isOpen() || m_goods->isEmpty())
        return;
    ListSelection selection;
    selection.target = this;
    // The chosen kind comes back to transferValue without the price list mark.
    if (!openListForSelection(QStringLiteral("TdDruhyNakladuForm"), selection, handle()))
        Chyba(QStringLiteral("Nelze otevřít seznam zboží."));
}

void TsZasilkyEditForm::vybratCenik()
{
    if (locked() || !items()->isOpen())
        return;
    ListSelection selection;
    selection.target = this;
    auto* list = qobject_cast<TsZasilkyCenikForm*>(openListForSelection(QStringLiteral("TsZasilkyCenikForm"), selection, handle()));
    if (!list) {
        Chyba(QStringLiteral("Nelze otevřít ceník."));
        return;
    }
    // The mark lets transferValue route the chosen price list to vlozitCenik. The list is limited
    // to the orderer's and the general lists.
    list->ZnackaPrenosu = kPriceListMark;
    list->SetIdFirmy(value(QStringLiteral("OBJEDNAVATEL_ID")));
}

bool TsZasilkyEditForm::vlozitCenik(const QVariant& priceList)
{
    // Refuses when locked, when the items are closed or when no list is given.
    if (locked() || !items()->isOpen() || priceList.isNull())
        return false;
    BusyCursor busy;
    QList<QVariantList> lines;
    try {
        lines = IBDataEdit()->database()->selectRows(
            QStringLiteral("select NAZEV, SAZBA_MJ, ZDROJ_POCTU_MJ from SPE_ZASILKY_CENIK_POL where ID_CENIK = :ID_CENIK order by ID"),
            {{QStringLiteral("ID_CENIK"), priceList.toLongLong()}});
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze načíst položky ceníku."), e);
        return false;
    }
    // A pending line in the items grid is posted or refused first. If it cannot be settled,
    // nothing is inserted.
    if (!itemsGrid()->settle())
        return false;
    bool all = true;
    {
        // Each line runs the item's defaults and price rule; the invoiced sum follows once.
        const QSignalBlocker quiet(itemsGrid());
        try {
            for (const QVariantList& line : std::as_const(lines)) {
                // Each price line becomes one item: fillNewItem defaults, then description,
                // quantity 1 and the rate as the base price.
                appendDetail(itemsGrid(), [this, &line] {
                    fillNewItem();
                    items()->setValue(QStringLiteral("POPIS"), line.value(0));
                    items()->setValue(QStringLiteral("MNOZSTVI"), 1);
                    items()->setValue(QStringLiteral("CENA_ZAKLAD"), line.value(1));
                });
            }
        } catch (const std::exception& e) {
            // A failure part way leaves the items already appended in place and makes the result
            // false.
            Chyba(QStringLiteral("Nelze vložit položky ceníku."), e);
            all = false;
        }
    }
    itemsGrid()->updateButtons();
    // The invoiced sum is computed once, after all lines.
    sumInvoiced();
    Zmeneno = true;
    return all;
}

void TsZasilkyEditForm::transferValue(const QVariant& value, int mark)
{
    // A price list chosen through vybratCenik. Any other mark is treated as a goods kind.
    if (mark == kPriceListMark) {
        vlozitCenik(value);
        return;
    }
    // The goods kind picked for the focused line: its code, from which the line takes the rest.
    if (!m_goods->isOpen() || m_goods->isEmpty())
        return;
    try {
        const QVariant code = m_goods->database()->selectValue(QStringLiteral("select CISLO_DRUHU from DOP_DRUHY_NAKLADU where ID = :ID"),
                                                               {{QStringLiteral("ID"), value}});
        if (!m_goods->isEditing())
            m_goods->edit();
        // Setting the code runs goodsFieldChanged, which fills the kind's name, unit and count.
        // The line is then posted.
        m_goods->setValue(QStringLiteral("CISLO_DRUHU_ZBOZI"), code);
        m_goodsGrid->postRow();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít seznam zboží."), e);
    }
}

void TsZasilkyEditForm::sumGoods()
{
    if (!m_goods->isOpen() || !IBDataEdit()->isOpen())
        return;
    qint64 colli = 0;
    const int c = m_goods->fieldIndex(QStringLiteral("COLLI"));
    // COLLI is summed as whole numbers, with null counting as 0.
    for (int r = 0; r < m_goods->recordCount(); ++r)
        colli += m_goods->valueAt(r, c).toLongLong();
    setValue(QStringLiteral("COLLI"), colli);
    for (const QString& column : {QStringLiteral("BRUTTO"), QStringLiteral("KUBATURA"), QStringLiteral("LOZNE_METRY")})
        setValue(column, storedAmount(columnSum(*m_goods, column)));
}

void TsZasilkyEditForm::stateChosen()
{
    const QVariant id = value(QStringLiteral("ID_STAVY_ZASILEK"));
    if (id.isNull() || !m_consignmentStates->isOpen() || !m_consignmentStates->locate(QStringLiteral("ID"), id))
        return;
    m_stateBox->setToolTip(m_consignmentStates->value(QStringLiteral("POPIS")).toString());
    // VYRIZENO follows the state's VYRIZENA flag: 'T' only for exactly "T", otherwise 'F'.
    setValue(QStringLiteral("VYRIZENO"), m_consignmentStates->value(QStringLiteral("VYRIZENA")).toString() == QStringLiteral("T")
                                             ? QStringLiteral("T")
                                             : QStringLiteral("F"));
}

void TsZasilkyEditForm::vybratSkupinu()
{
    if (locked() || !IBDataEdit()->isOpen())
        return;
    ListSelection selection;
    // The list writes the chosen ID into ID_SKUPINY directly. fieldChanged then runs groupChosen,
    // which fills the number.
    selection.dataset = IBDataEdit();
    selection.field = QStringLiteral("ID_SKUPINY");
    if (!openListForSelection(QStringLiteral("TsSkupinyZasilekForm"), selection, handle()))
        Chyba(QStringLiteral("Nelze otevřít seznam CODE (skupin zásilek)."));
}

void TsZasilkyEditForm::groupChosen()
{
    const QVariant id = value(QStringLiteral("ID_SKUPINY"));
    // A null group leaves CISLO_SKUPINY as it is.
    if (id.isNull())
        return;
    try {
        setValue(QStringLiteral("CISLO_SKUPINY"),
                 IBDataEdit()->database()->selectValue(QStringLiteral("select CISLO_SKUPINY from SPE_ZASILKY_SKUPINY where ID = :ID"),
                                                       {{QStringLiteral("ID"), id}}));
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze načíst CODE (skupinu zásilek)."), e);
    }
}

void TsZasilkyEditForm::termsChosen()
{
    const QVariant id = value(QStringLiteral("ID_DODACI_PODMINKY"));
    if (id.isNull() || !m_terms->isOpen() || !m_terms->locate(QStringLiteral("ID"), id))
        return;
    // The name goes to DODACI_PODMINKY. That column is one of the numbering inputs, so the number
    // is recomputed through fieldChanged.
    setValue(QStringLiteral("DODACI_PODMINKY"), m_terms->value(QStringLiteral("NAZEV")).toString().trimmed());
}

void TsZasilkyEditForm::ownFirmChosen()
{
    try {
        m_centres->close();
        // The lookup's open transaction is committed before it is reopened with the new firm.
        if (m_centres->transaction()->isActive())
            m_centres->transaction()->commit();
        m_centres->setParam(QStringLiteral("ID_FIRMY"), value(QStringLiteral("ID_FIRMY")));
        m_centres->open();
        m_centres->fetchAll();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít seznam středisek."), e);
    }
    try {
        // The own firm's name for the header box. A failure only leaves the old name showing.
        setValue(QStringLiteral("FIRMA"),
                 IBDataEdit()->database()->selectValue(QStringLiteral("Select NAZEV_FIRMY from ALL_FIRMY where ID = :ID"),
                                                       {{QStringLiteral("ID"), value(QStringLiteral("ID_FIRMY"))}}));
    } catch (const std::exception&) {
        // The name only shows.
    }
}

// --- copy ----------------------------------------------------------------------------------------

bool TsZasilkyEditForm::copyFrom(const QVariant& sourceId)
{
    TMyIBDataSet* data = IBDataEdit();
    if (!data->isOpen())
        return false;
    const bool reactions = this->reactions();
    // Reactions are off while copying, so the copied keys do not pull columns from companies,
    // places or lookups.
    setReactions(false);
    try {
        const DocumentStore& store = documentStore();
        const QList<QVariantMap> header =
            store.copySource(QStringLiteral("Select * from SPE_ZASILKY where ID = :SOURCE"), sourceId, kNotCopied);
        if (header.isEmpty())
            throw std::runtime_error("Zdrojová zásilka nebyla nalezena.");
        for (auto it = header.first().cbegin(); it != header.first().cend(); ++it) {
            // Only columns the edit dataset has are taken.
            if (data->hasField(it.key()))
                setValue(it.key(), it.value());
        }
        // Detail rows get their own keys and belong to the new consignment.
        const auto copyRows = [&](TSabDetailGrid* grid, const QString& relation, const QString& order) {
            TMyIBDataSet* target = grid->rows();
            // Detail rows come without ID and ID_ZASILKY, so each appended row gets its own key
            // and the new owner.
            const QList<QVariantMap> rows = store.copySource(QStringLiteral("Select * from ") + relation
                                                                 + QStringLiteral(" where ID_ZASILKY = :SOURCE order by ") + order,
                                                             sourceId, {QStringLiteral("ID"), QStringLiteral("ID_ZASILKY")});
            for (const QVariantMap& row : rows) {
                appendDetail(grid, [&] {
                    // Raised while a copied row's values are written, and lowered after.
                    m_itemGuard = true;
                    for (auto it = row.cbegin(); it != row.cend(); ++it) {
                        if (target->hasField(it.key()))
                            target->setValue(it.key(), it.value());
                    }
                    m_itemGuard = false;
                });
            }
        };
        copyRows(m_goodsGrid, QStringLiteral("SPE_ZASILKY_ZBOZI"), QStringLiteral("CISLO_RADKU"));
        copyRows(m_itemsGrid, QStringLiteral("SPE_ZASILKY_FAKT_POL"), QStringLiteral("ID"));
    } catch (const std::exception& e) {
        // On failure, reactions go back to their state before the copy and false is returned.
        setReactions(reactions);
        Chyba(QStringLiteral("Chyba při vytváření kopie zásilky."), e);
        return false;
    }
    setValue(QStringLiteral("VYRIZENO"), QStringLiteral("F"));
    // After a successful copy, reactions are turned on and the number is recomputed for the new
    // record.
    setReactions(true);
    AktualizovatCislo();
    updateNameBoxes();
    m_goodsGrid->updateButtons();
    m_itemsGrid->updateButtons();
    binder()->load();
    // The copy counts as unchanged until the user edits it.
    Zmeneno = false;
    return true;
}

// --- saving --------------------------------------------------------------------------------------

void TsZasilkyEditForm::applyDefaultTimes()
{
    IniFile* ini = settings();
    if (!ini)
        return;
    for (const auto& [field, key] : {std::pair{"NAKLADKA_CAS_OD", "TimeNakladkaOd"}, std::pair{"NAKLADKA_CAS_DO", "TimeNakladkaDo"},
                                     std::pair{"VYKLADKA_CAS_OD", "TimeVykladkaOd"}, std::pair{"VYKLADKA_CAS_DO", "TimeVykladkaDo"}}) {
        // Only empty times are filled. A stored default is used only when storedTime returns one.
        if (!value(QString::fromLatin1(field)).isNull())
            continue;
        if (const auto time = TaSetDefaultTimeForm::storedTime(*ini, kSection, QString::fromLatin1(key)))
            setValue(QString::fromLatin1(field), *time);
    }
    // An empty loading "to" date gets today's date, but only when the option from the context menu
    // is on.
    if (value(QStringLiteral("NAKLADKA_DATUM_DO")).isNull() && ini->readBool(kSection, QStringLiteral("DateNakladkaDo"), false))
        setValue(QStringLiteral("NAKLADKA_DATUM_DO"), QDate::currentDate());
}

void TsZasilkyEditForm::declareDocument()
{
    declareNumbering();
    DocumentStore& store = documentStore();
    // The legs shared with the transport editor that opened this one go to it, which stores them.
    store.addPart({nullptr,
                   {},
                   [this] { return m_transportLinks->store(); },
                   {},
                   {},
                   [this] {
                       m_transportLinks->mirrorIntoParent();
                       m_transportLinks->stored();
                   },
                   {}});
    store.addPart({nullptr,
                   {},
                   [this] {
                       // Only this consignment's goods lines: another editor's exclusions for its
                       // own goods on the same transport stay.
                       QList<QVariant> goods;
                       const int id = m_goods->fieldIndex(QStringLiteral("ID"));
                       for (int row = 0; row < m_goods->recordCount(); ++row)
                           goods << m_goods->valueAt(row, id);
                       // Stores the matrix for this consignment's goods IDs only. A failure shows
                       // the goods page with its grid.
                       m_printMatrix.store(*IBDataEdit()->database(), *IBDataEdit()->transaction(), goods);
                       return true;
                   },
                   QStringLiteral("Nelze uložit definici tisku zboží"),
                   [this] { showPage(m_pageGoods, m_goodsGrid->grid()); },
                   {},
                   {}});
    // Added last, so the recalculation runs after the links and the print definition are stored.
    store.addPart(store.procedurePart(QStringLiteral("SPE_ZASILKA_RECALC"), QStringLiteral("Nelze přepočítat zásilku.")));
}

bool TsZasilkyEditForm::beforeSave()
{
    // Default times are filled before the base checks and save, so they are saved with the record.
    applyDefaultTimes();
    return ForwardingEditor::beforeSave();
}

void TsZasilkyEditForm::afterStored()
{
    // Remapped before the base, because the stored links may have new transports.
    updatePrintColumns();
    ForwardingEditor::afterStored();
}

void TsZasilkyEditForm::closeEvent(QCloseEvent* event)
{
    // The log is written only when the base accepted the close.
    ForwardingEditor::closeEvent(event);
    if (!event->isAccepted())
        return;
    // A log that cannot be written must not keep the window open.
    const QStringList log = collisionLog();
    if (log.isEmpty())
        return;
    QSaveFile file(QDir(programFolder()).filePath(QStringLiteral("SaveLog.txt")));
    // QSaveFile replaces the whole file on commit. If it cannot be opened, the log is not written
    // and the window still closes.
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        for (const QString& line : std::as_const(log)) {
            file.write(line.toUtf8());
            file.write("\n");
        }
        file.commit();
    }
}

} // namespace kvoro
