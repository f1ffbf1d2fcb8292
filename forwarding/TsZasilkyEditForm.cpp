#include "forwarding/TsZasilkyEditForm.h"

#include "forwarding/ConsignmentNumber.h"
#include "forwarding/DocumentDefaults.h"
#include "forwarding/DocumentFinance.h"
#include "forwarding/FormRows.h"
#include "forwarding/GoodsPlaceEdit.h"
#include "forwarding/NumberFormats.h"
#include "forwarding/Spreading.h"
#include "forwarding/TransportLinksPage.h"
#include "forwarding/TsPrepravyEditForm.h"
#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/db/ValueFormat.h"
#include "framework/documents/DocumentStore.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/forms/TSabEditCisloFrm.h"
#include "framework/grid/DataGrid.h"
#include "framework/grid/GridRoutines.h"
#include "framework/routines/DataRoutines.h"
#include "framework/routines/DocumentItems.h"
#include "framework/routines/DocumentNumbering.h"
#include "framework/routines/Lookups.h"
#include "framework/routines/TaSetDefaultTimeForm.h"
#include "framework/settings/IniFile.h"
#include "masterdata/CompanyPicker.h"
#include "masterdata/CurrencyRate.h"
#include "masterdata/MasterdataHost.h"

#include "framework/routines/ValueEdits.h"
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QStringListModel>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace kvoro {

namespace {

const QString kSection = QStringLiteral("Zasilky");
const char* const kPriceItemPlaceholder = "Popis nebyl zadán, bude vygenerován při vytváření faktury";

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

const PartyInfo& info(TsZasilkyEditForm::Party party)
{
    return kParties[size_t(party)];
}

QString keyOf(TsZasilkyEditForm::Party party)
{
    if (party == TsZasilkyEditForm::Party::Firma)
        return QStringLiteral("ID_FIRMY");
    return QString::fromLatin1(info(party).prefix) + QStringLiteral("_ID");
}

// Company column → consignment column (without the block's prefix), per kind of block.
using ColumnMap = QList<QPair<QString, QString>>;

const ColumnMap& copiedColumns(TsZasilkyEditForm::Party party)
{
    static const ColumnMap ordering = {{"NAZEV_FIRMY", "_NAZEV_FIRMY"},
                                       {"ADRESA_ULICE", "_ULICE"},
                                       {"ADRESA_MESTO", "_MESTO"},
                                       {"ADRESA_PSC", "_PSC"},
                                       {"PO_BOX", "_PO_BOX"},
                                       {"TELEFON_1", "_TELEFON"},
                                       {"FAX_1", "_FAX"},
                                       {"ICO", "_ICO"},
                                       {"DIC", "_DIC"},
                                       {"ID_BANKY", "_BANKA_ID"},
                                       {"CISLO_UCTU", "_UCET"},
                                       {"ADRESA_ID_STATY", "_STAT_ID"}};
    // The payer is the company's invoicing address.
    static const ColumnMap payer = {{"FAK_NAZEV_FIRMY", "_NAZEV_FIRMY"},
                                    {"FAK_ADRESA_ULICE", "_ULICE"},
                                    {"FAK_ADRESA_MESTO", "_MESTO"},
                                    {"FAK_ADRESA_PSC", "_PSC"},
                                    {"PO_BOX", "_PO_BOX"},
                                    {"TELEFON_1", "_TELEFON"},
                                    {"FAX_1", "_FAX"},
                                    {"ICO", "_ICO"},
                                    {"DIC", "_DIC"},
                                    {"ID_BANKY", "_BANKA_ID"},
                                    {"CISLO_UCTU", "_UCET"},
                                    {"FAK_ADRESA_ID_STATY", "_STAT_ID"}};
    static const ColumnMap party4 = {{"NAZEV_FIRMY", "_NAZEV_FIRMY"},
                                     {"ADRESA_ULICE", "_ULICE"},
                                     {"ADRESA_MESTO", "_MESTO"},
                                     {"ADRESA_PSC", "_PSC"},
                                     {"ADRESA_ID_STATY", "_STAT_ID"}};
    static const ColumnMap place = {{"NAZEV_FIRMY", "_MISTO"},  {"ADRESA_ULICE", "_ULICE"},     {"ADRESA_ULICE2", "_ULICE2"},
                                    {"ADRESA_MESTO", "_MESTO"}, {"ADRESA_PSC", "_PSC"},         {"KOD_OBLASTI", "_KOD_OBLASTI"},
                                    {"TELEFON_1", "_TELEFON"},  {"ADRESA_ID_STATY", "_STAT_ID"}};
    static const ColumnMap none;
    switch (party) {
    case TsZasilkyEditForm::Party::Objednavatel:
        return ordering;
    case TsZasilkyEditForm::Party::Platce:
        return payer;
    case TsZasilkyEditForm::Party::Odesilatel:
    case TsZasilkyEditForm::Party::Prijemce:
        return party4;
    case TsZasilkyEditForm::Party::Nakladka:
    case TsZasilkyEditForm::Party::Vykladka:
        return place;
    case TsZasilkyEditForm::Party::Firma:
        break;
    }
    return none;
}

// Columns the database keeps and the editor never writes.
const QStringList kServerKept = {QStringLiteral("FAKT_PRIJATA"),
                                 QStringLiteral("FAKT_VYDANA"),
                                 QStringLiteral("POPLATKY"),
                                 QStringLiteral("SPZT"),
                                 QStringLiteral("SPZN"),
                                 QStringLiteral("CISLO_PREPRAVY"),
                                 QStringLiteral("DATUM_UHRAZENI_PRIJ_FAKT"),
                                 QStringLiteral("FAKT_PRIJATA_INT")};

// What SPE_ZASILKA_RECALC brings up to date, read back after a save.
const QStringList kRecalculated = {QStringLiteral("COLLI"),
                                   QStringLiteral("BRUTTO"),
                                   QStringLiteral("KUBATURA"),
                                   QStringLiteral("LOZNE_METRY"),
                                   QStringLiteral("CASTKA_VALUTY_FAKTUROVANA"),
                                   QStringLiteral("CASTKA_DOMACI_FAKTUROVANA"),
                                   QStringLiteral("CELKEM_VYNOSY"),
                                   QStringLiteral("CELKEM_NAKLADY"),
                                   QStringLiteral("CELKEM_ZISK")};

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

IniFile* settings()
{
    FormHost* host = FormHost::instance();
    return host ? host->globalIni() : nullptr;
}

QString programFolder()
{
    if (IniFile* ini = settings())
        return QFileInfo(ini->path()).absolutePath();
    const QString home = qEnvironmentVariable("KVORO_HOME");
    return home.isEmpty() ? QCoreApplication::applicationDirPath() : home;
}

TMyIBDataSet* detailRows(TSabEdit* editor, const char* name, const QString& select)
{
    auto* rows = new TMyIBDataSet(editor->IBDataEdit()->database(), editor);
    rows->setObjectName(QString::fromLatin1(name));
    rows->setSelectSql(select);
    rows->setCachedUpdates(true);
    rows->shareTransaction(editor->IBDataEdit());
    return rows;
}

// Insert, update and delete of a detail relation over the named columns, keyed by ID.
void writeStatements(TMyIBDataSet* rows, const QString& relation, const QStringList& columns)
{
    QStringList params;
    QStringList sets;
    for (const QString& c : columns) {
        params << QLatin1Char(':') + c;
        sets << c + QStringLiteral(" = :") + c;
    }
    rows->setInsertSql(QStringLiteral("insert into ") + relation + QStringLiteral(" (ID, ") + columns.join(QStringLiteral(", "))
                       + QStringLiteral(") values (:ID, ") + params.join(QStringLiteral(", ")) + QLatin1Char(')'));
    rows->setModifySql(QStringLiteral("update ") + relation + QStringLiteral(" set ") + sets.join(QStringLiteral(", "))
                       + QStringLiteral(" where ID = :OLD_ID"));
    rows->setDeleteSql(QStringLiteral("delete from ") + relation + QStringLiteral(" where ID = :OLD_ID"));
}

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
const QStringList kItemColumns = {"ID_ZASILKY", "POPIS", "CENA_ZAKLAD", "DPH_PROCENTA", "DPH_CASTKA", "CENA_S_DPH", "MNOZSTVI", "FLAG"};

} // namespace

TsZasilkyEditForm::TsZasilkyEditForm(QWidget* parent) : TSabEdit(parent)
{
    setObjectName(QStringLiteral("TsZasilkyEditForm"));
    setRecordCaptions(QStringLiteral("Nová zásilka"), QStringLiteral("Editace zásilky"));
    setRelation(QStringLiteral("SPE_ZASILKY"), QStringLiteral("Select A.*, F.NAZEV_FIRMY as FIRMA, SK.CISLO_SKUPINY from SPE_ZASILKY A "
                                                              "left join ALL_FIRMY F on F.ID = A.ID_FIRMY "
                                                              "left join SPE_ZASILKY_SKUPINY SK on SK.ID = A.ID_SKUPINY where A.ID=:ID"));
    GeneratorID = QStringLiteral("GEN_SPE_ZASILKY_ID");
    // The header waits in the cache until the document is saved whole.
    IBDataEdit()->setCachedUpdates(true);

    FbDatabase* database = IBDataEdit()->database();
    Q_UNUSED(database)
    m_series = m_lookups.add(
        "IBDataRady",
        QStringLiteral(
            "select ID, NAZEV_RADY, POPIS, ID_STREDISKA from SPE_RADY_ZASILEK where (FLAGDEL='F') or ID=:ID_RADA order by NAZEV_RADY"),
        QStringLiteral("Nelze otevřít číselné řady zásilek."));
    m_terms = m_lookups.add(
        "IBDataDodaciPodminky",
        QStringLiteral("select ID, NAZEV, POPIS from SPE_DODACI_PODMINKY where (FLAGDEL='F') or ID=:ID_DODACI_PODMINKY order by NAZEV"),
        QStringLiteral("Nelze otevřít seznam dodacích podmínek."));
    m_centres =
        m_lookups.add("IBDataStrediska",
                      QStringLiteral("select ID, NAZEV_STREDISKA from DOP_STREDISKA where ID_FIRMY = :ID_FIRMY order by NAZEV_STREDISKA"),
                      QStringLiteral("Nelze otevřít seznam středisek."));
    m_states = m_lookups.add("IBDataStaty", QStringLiteral("select ID, ZKRATKA_STATU, NAZEV_STATU from ALL_STATY order by NAZEV_STATU"),
                             QStringLiteral("Nelze otevřít seznam států."));
    m_banks = m_lookups.add("IBDataBanky", QStringLiteral("select ID, NAZEV_BANKY from ALL_BANKY order by NAZEV_BANKY"),
                            QStringLiteral("Nelze otevřít seznam bank."));
    m_currencies = m_lookups.add(
        "IBDataMeny", QStringLiteral("Select ID, ZKRATKA_MENY from ALL_MENY where FLAGDEL='F' or ID=:MENA_ID order by CISLO_MENY"),
        QStringLiteral("Nelze otevřít seznam měn."));
    m_consignmentStates =
        m_lookups.add("IBDataStavy", QStringLiteral("select ID, ZKRATKA, POPIS, VYRIZENA from SPE_STAVY_ZASILEK order by ZKRATKA"),
                      QStringLiteral("Nelze načíst stavy zásilek."));
    m_users = m_lookups.add("IBDataUzivatele", QStringLiteral("Select PRIHLASOVACI_JMENO from ALL_UZIVATELE where FLAGDEL <> 'T'"),
                            QStringLiteral("Nelze načíst seznam uživatelů."));

    // The goods rows carry one flag per print column, filled from the print matrix: "T" printed.
    QString printColumns;
    for (int i = 0; i < GoodsPrintMatrix::kColumns; ++i)
        printColumns += QStringLiteral(", cast(null as varchar(1)) as ") + GoodsPrintMatrix::columnField(i);
    m_goods = detailRows(this, "IBDataZbozi",
                         QStringLiteral("select G.*") + printColumns
                             + QStringLiteral(" from SPE_SEL_ZASILKY_ZBOZI(:ID_ZASILKY) G order by CISLO_RADKU"));
    writeStatements(m_goods, QStringLiteral("SPE_ZASILKY_ZBOZI"), kGoodsColumns);
    m_items =
        detailRows(this, "IBDataFaktPol", QStringLiteral("Select * from SPE_ZASILKY_FAKT_POL where ID_ZASILKY = :ID_ZASILKY order by ID"));
    writeStatements(m_items, QStringLiteral("SPE_ZASILKY_FAKT_POL"), kItemColumns);
    m_otherRevenues = detailRows(this, "IBDataOstVynosy", QStringLiteral("select * from SPE_SEL_ZASILKY_OST_VYNOSY(:ID_ZASILKY)"));
    m_otherCosts = detailRows(this, "IBDataOstNaklady", QStringLiteral("select * from SPE_SEL_ZASILKY_OST_NAKLADY(:ID_ZASILKY)"));

    m_rate = new CurrencyRate(
        IBDataEdit(),
        {QStringLiteral("MENA_ID"), QStringLiteral("DATUM_OBJEDNANI"), QStringLiteral("KURZ_ZADAVANY"), QStringLiteral("KURZ_SKUTECNY")},
        this);
    connect(m_rate, &CurrencyRate::rateChanged, this, &TsZasilkyEditForm::recomputeDomestic);

    formLayout()->addRow(buildHeader());
    m_pages = new QTabWidget(Panel());
    m_pages->setObjectName(QStringLiteral("PageControl"));
    m_pages->addTab(buildPartyPage(Party::Objednavatel, Party::Objednavatel), QStringLiteral("Objednavatel"));
    m_pages->addTab(buildPartyPage(Party::Platce, Party::Platce), QStringLiteral("Fakturační adresa"));
    m_pageSender = buildPartyPage(Party::Odesilatel, Party::Nakladka);
    m_pages->addTab(m_pageSender, QStringLiteral("Odesílatel"));
    m_pages->addTab(buildPartyPage(Party::Prijemce, Party::Vykladka), QStringLiteral("Příjemce"));
    m_pageGoods = buildGoodsPage();
    m_pages->addTab(m_pageGoods, QStringLiteral("Zboží"));
    m_pageTransport = buildTransportPage();
    m_pages->addTab(m_pageTransport, QStringLiteral("Přeprava"));
    m_pages->addTab(buildOtherPage(m_otherRevenues, "GridOstVynosy"), QStringLiteral("Ostatní výnosy"));
    m_pages->addTab(buildOtherPage(m_otherCosts, "GridOstNaklady"), QStringLiteral("Ostatní náklady"));
    m_pages->addTab(buildNotePage(QStringLiteral("ZACLENI"), QStringLiteral("VYCLENI")), QStringLiteral("Zaclení a vyclení"));
    m_pages->addTab(buildNotePage(QStringLiteral("TISKNUTA_POZNAMKA")), QStringLiteral("Tisknuté pozn."));
    m_pages->addTab(buildNotePage(QStringLiteral("FIREMNI_POZNAMKA")), QStringLiteral("Firemní pozn."));
    m_pageItems = buildItemsPage();
    m_pages->addTab(m_pageItems, QStringLiteral("Fakturační položky"));
    formLayout()->addRow(m_pages);

    connect(IBDataEdit(), &TMyIBDataSet::fieldChanged, this, [this](int, int field) {
        if (!Otevirani && IBDataEdit()->isOpen())
            fieldChanged(IBDataEdit()->field(field).name);
    });
    connect(m_items, &TMyIBDataSet::fieldChanged, this, [this](int, int field) {
        if (!m_itemGuard && m_items->isOpen())
            itemFieldChanged(m_items->field(field).name);
    });
    connect(m_goods, &TMyIBDataSet::fieldChanged, this, [this](int, int field) {
        if (m_goods->isOpen())
            goodsFieldChanged(m_goods->field(field).name);
    });
    declareDocument();
    resize(980, 760);
}

TsZasilkyEditForm::~TsZasilkyEditForm() = default;

QStringList TsZasilkyEditForm::collisionLog()
{
    return documentStore().collisionLog();
}

// --- building ------------------------------------------------------------------------------------

QWidget* TsZasilkyEditForm::buildHeader()
{
    auto* header = new QWidget(Panel());
    header->setObjectName(QStringLiteral("PanelHlavicka"));
    auto* columns = new QHBoxLayout(header);
    columns->setContentsMargins(0, 0, 0, 0);
    auto column = [header, columns] {
        auto* widget = new QWidget(header);
        auto* form = new QFormLayout(widget);
        form->setContentsMargins(0, 0, 0, 0);
        columns->addWidget(widget, 1);
        return form;
    };

    QFormLayout* left = column();
    auto* date = new DateEdit(header);
    date->setObjectName(QStringLiteral("edDATUM_OBJEDNANI"));
    labelledRow(left, QStringLiteral("Datum objednání"), date);
    binder()->bind(date, QStringLiteral("DATUM_OBJEDNANI"));
    m_dateOrdered = date;
    m_yearBox = boundText(*binder(), left, QStringLiteral("ROK"), QStringLiteral("Rok"), 4);

    auto* numberRow = new QWidget(header);
    auto* numberLayout = new QHBoxLayout(numberRow);
    numberLayout->setContentsMargins(0, 0, 0, 0);
    auto* series = new QComboBox(numberRow);
    series->setObjectName(QStringLiteral("cbRADA"));
    series->setAccessibleName(QStringLiteral("Řada"));
    m_lookups.bindWhenRead(series, QStringLiteral("ID_RADA"), m_series, QStringLiteral("NAZEV_RADY"));
    m_seriesBox = series;
    m_numberBox = new QLineEdit(numberRow);
    m_numberBox->setObjectName(QStringLiteral("edCISLO_V_RADE"));
    m_numberBox->setAccessibleName(QStringLiteral("Číslo v řadě"));
    m_numberBox->setToolTip(QStringLiteral("V případě, že není číslo zadané, použije se před uložením dokladu\n"
                                           "číslo z generátoru číselné řady.\n"
                                           "Počátek číslování můžete nastavit modrou šipkou vpravo."));
    binder()->bind(m_numberBox, QStringLiteral("CISLO_V_RADE"));
    m_formatted = new QLineEdit(numberRow);
    m_formatted->setObjectName(QStringLiteral("edCISLO_ZASILKY"));
    m_formatted->setAccessibleName(QStringLiteral("Interní číslo zásilky"));
    m_formatted->setReadOnly(true);
    m_formatted->setToolTip(QStringLiteral("Interní číslo zásilky\nKliknutím pravým tlačítkem myši můžete změnit formát čísla"));
    m_formatted->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_formatted, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Formát čísla"), this, &TsZasilkyEditForm::FormatCisla);
        menu.exec(m_formatted->mapToGlobal(at));
    });
    binder()->bind(m_formatted, QStringLiteral("CISLO_ZASILKY"));
    m_setCounter = new QPushButton(QStringLiteral("Nastavit počítadlo"), numberRow);
    m_setCounter->setObjectName(QStringLiteral("BtnSetGenerator"));
    m_setCounter->setAccessibleName(QStringLiteral("Nastavit počítadlo"));
    m_setCounter->setAutoDefault(false);
    connect(m_setCounter, &QPushButton::clicked, this, &TsZasilkyEditForm::NastavitPocitadlo);
    numberLayout->addWidget(series);
    numberLayout->addWidget(m_numberBox);
    numberLayout->addWidget(m_formatted, 1);
    numberLayout->addWidget(m_setCounter);
    auto* numberCaption = new QLabel(QStringLiteral("Řada/číslo"), header);
    numberCaption->setBuddy(series);
    left->addRow(numberCaption, numberRow);
    m_termsBox =
        m_lookups.combo(left, QStringLiteral("ID_DODACI_PODMINKY"), QStringLiteral("Dodací podmínky"), m_terms, QStringLiteral("NAZEV"));

    auto* firm = new CompanyPicker(this, IBDataEdit(), QStringLiteral("ID_FIRMY"), QStringLiteral("FIRMA"));
    firm->addRow(left, QStringLiteral("Firma"));
    m_pickers[size_t(Party::Firma)] = firm;
    m_centreBox =
        m_lookups.combo(left, QStringLiteral("ID_STREDISKA"), QStringLiteral("Středisko"), m_centres, QStringLiteral("NAZEV_STREDISKA"));
    m_zadal = boundText(*binder(), left, QStringLiteral("ZADAL"), QStringLiteral("Zadal"), 31);
    boundText(*binder(), left, QStringLiteral("ZAPSAL"), QStringLiteral("Zapsal"), 31)->setReadOnly(true);

    QFormLayout* middle = column();
    boundText(*binder(), middle, QStringLiteral("POPLATKY"), QStringLiteral("Poplatky"))->setReadOnly(true);
    m_stateBox = m_lookups.combo(middle, QStringLiteral("ID_STAVY_ZASILEK"), QStringLiteral("Stav zásilky"), m_consignmentStates,
                                 QStringLiteral("ZKRATKA"));
    m_lookups.combo(middle, QStringLiteral("ID_STAVY_ZAS_OBJEDNAVATEL"), QStringLiteral("Stav CODE"), m_consignmentStates,
                    QStringLiteral("ZKRATKA"));
    boundText(*binder(), middle, QStringLiteral("HODNOTA_ZBOZI_CASTKA"), QStringLiteral("Hodnota zboží"));
    m_lookups.combo(middle, QStringLiteral("HODNOTA_ZBOZI_MENA_ID"), QStringLiteral("Měna hodnoty zboží"), m_currencies,
                    QStringLiteral("ZKRATKA_MENY"));
    auto* groupRow = new QWidget(header);
    auto* groupLayout = new QHBoxLayout(groupRow);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    auto* group = new QLineEdit(groupRow);
    group->setObjectName(QStringLiteral("edCISLO_SKUPINY"));
    group->setReadOnly(true);
    group->setToolTip(QStringLiteral("CODE (Skupina)"));
    binder()->bind(group, QStringLiteral("CISLO_SKUPINY"));
    auto* groupButton = new QPushButton(QStringLiteral("..."), groupRow);
    groupButton->setObjectName(QStringLiteral("BtnSkupina"));
    groupButton->setAccessibleName(QStringLiteral("Vybrat skupinu"));
    // The group list comes with the group windows.
    groupButton->setEnabled(false);
    groupLayout->addWidget(group, 1);
    groupLayout->addWidget(groupButton);
    auto* groupCaption = new QLabel(QStringLiteral("CODE"), header);
    groupCaption->setBuddy(group);
    group->setAccessibleName(QStringLiteral("CODE"));
    middle->addRow(groupCaption, groupRow);
    auto* settled = new QCheckBox(header);
    settled->setObjectName(QStringLiteral("chVYRIZENO"));
    labelledRow(middle, QStringLiteral("Vyřízeno"), settled);
    binder()->bind(settled, QStringLiteral("VYRIZENO"));
    auto* pallets = new QCheckBox(header);
    pallets->setObjectName(QStringLiteral("chVRACENE_PALETY"));
    labelledRow(middle, QStringLiteral("Vrácené palety"), pallets);
    binder()->bind(pallets, QStringLiteral("VRACENE_PALETY"));
    boundText(*binder(), middle, QStringLiteral("FAKT_PRIJATA"), QStringLiteral("Faktura přijatá"))->setReadOnly(true);
    boundText(*binder(), middle, QStringLiteral("FAKT_VYDANA"), QStringLiteral("Faktura vydaná"))->setReadOnly(true);

    QFormLayout* right = column();
    boundText(*binder(), right, QStringLiteral("CASTKA_VALUTY"), QStringLiteral("Cena sjednaná"));
    m_lookups.combo(right, QStringLiteral("MENA_ID"), QStringLiteral("Měna ceny sjednané a fakturované"), m_currencies,
                    QStringLiteral("ZKRATKA_MENY"));
    boundText(*binder(), right, QStringLiteral("KURZ_ZADAVANY"), QStringLiteral("Kurz"));
    boundText(*binder(), right, QStringLiteral("CASTKA_DOMACI"), QStringLiteral("Cena sjednaná v domácí měně"))->setReadOnly(true);
    m_homeCurrency1 = new QLabel(QStringLiteral("TZM"), header);
    m_homeCurrency1->setObjectName(QStringLiteral("LabelTuzemskaMena1"));
    right->addRow(QString(), m_homeCurrency1);
    boundText(*binder(), right, QStringLiteral("CASTKA_VALUTY_FAKTUROVANA"), QStringLiteral("Cena fakturovaná"))->setReadOnly(true);
    boundText(*binder(), right, QStringLiteral("CASTKA_DOMACI_FAKTUROVANA"), QStringLiteral("Cena fakturovaná v domácí měně"))
        ->setReadOnly(true);
    m_homeCurrency2 = new QLabel(QStringLiteral("TZM"), header);
    m_homeCurrency2->setObjectName(QStringLiteral("LabelTuzemskaMena2"));
    right->addRow(QString(), m_homeCurrency2);
    boundText(*binder(), right, QStringLiteral("CELKEM_VYNOSY"), QStringLiteral("Cena fakturovaná (výnosy):"))->setReadOnly(true);
    auto* costs = boundText(*binder(), right, QStringLiteral("CELKEM_NAKLADY"), QStringLiteral("Náklady na přepravu:"));
    costs->setReadOnly(true);
    costs->setToolTip(QStringLiteral("Náklad na přepravu je částka fakturačních položek převedená z přeprav\n"
                                     "patřících k této zásilce.\n"
                                     "Pokud přepravy povezou více zásilek jsou částky za přepravu rozdělovány\n"
                                     "poměrně mezi zásilky."));
    boundText(*binder(), right, QStringLiteral("CELKEM_ZISK"), QStringLiteral("Zisk:"))->setReadOnly(true);
    for (const auto& [field, label] :
         {std::pair{"DATUM_SPLATNOSTI_FV", "Datum splatnosti FV"}, std::pair{"DATUM_UHRAZENI_VYDANE_FAKT", "Datum uhrazení FV"}}) {
        auto* edit = new DateEdit(header);
        edit->setObjectName(QStringLiteral("ed") + QString::fromLatin1(field));
        labelledRow(right, QString::fromUtf8(label), edit);
        binder()->bind(edit, QString::fromLatin1(field));
    }
    return header;
}

void TsZasilkyEditForm::buildPartyBlock(QFormLayout* form, Party party)
{
    const QString prefix = QString::fromLatin1(info(party).prefix);
    auto* picker = new CompanyPicker(this, IBDataEdit(), keyOf(party), QString::fromLatin1(info(party).nameField),
                                     QString::fromLatin1(info(party).buttonName));
    // The editor copies the company's columns itself when the key changes.
    picker->setWritesName(false);
    m_pickers[size_t(party)] = picker;
    switch (party) {
    case Party::Objednavatel:
        picker->setRole(CompanyRole::Zakaznik);
        break;
    case Party::Platce:
        picker->setList(QStringLiteral("TaFirmyForm"));
        picker->setSearchByName(false);
        picker->setCondition([] { return QStringLiteral("(ZAKAZNIK='T')"); });
        break;
    case Party::Odesilatel:
        picker->setList(QStringLiteral("TaFirmyForm"));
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
    const bool place = party == Party::Nakladka || party == Party::Vykladka;
    boundText(*binder(), form, prefix + QStringLiteral("_ULICE"), QStringLiteral("Ulice"), 40);
    if (place)
        boundText(*binder(), form, prefix + QStringLiteral("_ULICE2"), QStringLiteral("Ulice 2"), 40);
    boundText(*binder(), form, prefix + QStringLiteral("_MESTO"), QStringLiteral("Město"), 40);
    boundText(*binder(), form, prefix + QStringLiteral("_PSC"), QStringLiteral("PSČ"), 8);
    m_lookups.combo(form, prefix + QStringLiteral("_STAT_ID"), QStringLiteral("Stát"), m_states, QStringLiteral("NAZEV_STATU"));
    if (party == Party::Objednavatel || party == Party::Platce) {
        boundText(*binder(), form, prefix + QStringLiteral("_PO_BOX"), QStringLiteral("P.O.Box"), 20);
        boundText(*binder(), form, prefix + QStringLiteral("_TELEFON"), QStringLiteral("Telefon"), 20);
        boundText(*binder(), form, prefix + QStringLiteral("_FAX"), QStringLiteral("Fax"), 20);
        boundText(*binder(), form, prefix + QStringLiteral("_K_RUKAM"), QStringLiteral("Vyřizuje"), 30);
        boundText(*binder(), form, prefix + QStringLiteral("_ICO"), QStringLiteral("IČO"), 20);
        boundText(*binder(), form, prefix + QStringLiteral("_DIC"), QStringLiteral("DIČ"), 20);
        m_lookups.combo(form, prefix + QStringLiteral("_BANKA_ID"), QStringLiteral("Banka"), m_banks, QStringLiteral("NAZEV_BANKY"));
        boundText(*binder(), form, prefix + QStringLiteral("_UCET"), QStringLiteral("Účet"), 30);
        if (party == Party::Objednavatel)
            boundText(*binder(), form, QStringLiteral("POZICE_OBJEDNAVATELE"), QStringLiteral("Zakázka"), 40);
    } else if (place) {
        boundText(*binder(), form, prefix + QStringLiteral("_KOD_OBLASTI"), QStringLiteral("Kód oblasti"), 6);
        boundText(*binder(), form, prefix + QStringLiteral("_TELEFON"), QStringLiteral("Telefon"), 20);
        boundText(*binder(), form, prefix + QStringLiteral("_KONTAKTNI_OSOBA"), QStringLiteral("Kontakt"), 40);
        boundText(*binder(), form, prefix + QStringLiteral("_POZNAMKA"), QStringLiteral("Pozn."), 256);
        const QString word = party == Party::Nakladka ? QStringLiteral("Nakladka") : QStringLiteral("Vykladka");
        for (const QString& end : {QStringLiteral("OD"), QStringLiteral("DO")}) {
            const QString caption = end == QStringLiteral("OD") ? QStringLiteral("Od") : QStringLiteral("Do");
            auto* dateEdit = new DateEdit(form->parentWidget());
            dateEdit->setObjectName(QStringLiteral("ed") + prefix + QStringLiteral("_DATUM_") + end);
            labelledRow(form, caption, dateEdit);
            binder()->bind(dateEdit, prefix + QStringLiteral("_DATUM_") + end);
            auto* time = new TimeEdit(form->parentWidget());
            time->setObjectName(QStringLiteral("ed") + prefix + QStringLiteral("_CAS_") + end);
            labelledRow(form, caption + QStringLiteral(" (čas)"), time);
            binder()->bind(time, prefix + QStringLiteral("_CAS_") + end);
            addTimeMenu(time, QStringLiteral("Time") + word + (end == QStringLiteral("OD") ? QStringLiteral("Od") : QStringLiteral("Do")),
                        false);
            if (party == Party::Nakladka && end == QStringLiteral("DO"))
                addTimeMenu(dateEdit, QStringLiteral("DateNakladkaDo"), true);
        }
    } else {
        auto* cash = new QCheckBox(form->parentWidget());
        cash->setObjectName(QStringLiteral("ch") + prefix + QStringLiteral("_PLATI_HOTOVE"));
        labelledRow(form, QStringLiteral("Platba v hotovosti"), cash);
        binder()->bind(cash, prefix + QStringLiteral("_PLATI_HOTOVE"));
        if (party == Party::Prijemce) {
            auto* own = new QCheckBox(form->parentWidget());
            own->setObjectName(QStringLiteral("chSAMOODVOZ"));
            labelledRow(form, QStringLiteral("Samoodvoz"), own);
            binder()->bind(own, QStringLiteral("SAMOODVOZ"));
        }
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
    if (party == Party::Odesilatel || party == Party::Prijemce) {
        auto* copy =
            new QPushButton(party == Party::Odesilatel ? QStringLiteral("Zkopírovat sem objednavatele, pokud je zároveň odesílatel")
                                                       : QStringLiteral("Zkopírovat sem objednavatele, pokud je zároveň příjemce"),
                            left);
        copy->setObjectName(party == Party::Odesilatel ? QStringLiteral("BtnKopirovatOdesilatel") : QStringLiteral("BtnKopirovatPrijemce"));
        copy->setAccessibleName(copy->text());
        copy->setAutoDefault(false);
        connect(copy, &QPushButton::clicked, this, [this, party] { kopirovatObjednavatele(party); });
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
    connect(edit, &QWidget::customContextMenuRequested, this, [this, edit, key, dateItem](const QPoint& at) {
        IniFile* ini = settings();
        if (!ini)
            return;
        QMenu menu(this);
        if (dateItem) {
            QAction* today = menu.addAction(QStringLiteral("Při nezadané hodnotě vložit dnešní datum"));
            today->setCheckable(true);
            today->setChecked(ini->readBool(kSection, key, false));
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
    for (int i = 0; i < GoodsPrintMatrix::kColumns; ++i) {
        DataGrid::Column print;
        print.field = GoodsPrintMatrix::columnField(i);
        print.caption = print.field;
        print.width = 60;
        print.visible = false;
        print.checkBox = true;
        m_goodsGrid->grid()->addColumn(print);
    }
    connect(m_goods, &TMyIBDataSet::fieldChanged, this, &TsZasilkyEditForm::printCellChanged);
    connect(m_goods, &TMyIBDataSet::posted, this, [this] { fillPrintCells(); });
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
    connect(m_goodsGrid, &TSabDetailGrid::changed, this, [this] {
        Zmeneno = true;
        sumGoods();
    });
    connect(m_goods, &TMyIBDataSet::rowRemoved, this, &TsZasilkyEditForm::sumGoods);
    return page;
}

QWidget* TsZasilkyEditForm::buildItemsPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    m_itemsGrid = new TSabDetailGrid(m_items, page);
    m_itemsGrid->setObjectName(QStringLiteral("GridFaktPol"));
    m_itemsGrid->setToolTip(QStringLiteral("Fakturační položky vydané"));
    m_itemsGrid->GeneratorID = QStringLiteral("GEN_SPE_ZASILKY_FAKT_POL_ID");
    m_itemsGrid->fillNewRow = [this] { fillNewItem(); };
    m_itemsGrid->addColumn(QStringLiteral("POPIS"), QStringLiteral("Popis"), 260);
    m_itemsGrid->addColumn(QStringLiteral("CENA_ZAKLAD"), QStringLiteral("Cena základ /MJ"), 100);
    m_itemsGrid->addColumn(QStringLiteral("DPH_PROCENTA"), QStringLiteral("DPH [%]"), 60);
    m_itemsGrid->addColumn(QStringLiteral("DPH_CASTKA"), QStringLiteral("DPH [částka]"), 90);
    m_itemsGrid->addColumn(QStringLiteral("CENA_S_DPH"), QStringLiteral("Cena s DPH /MJ"), 100);
    m_itemsGrid->addColumn(QStringLiteral("MNOZSTVI"), QStringLiteral("Počet MJ"), 70);
    // The price item without a description says in grey that the invoice will write one.
    QList<DataGrid::Column> columns = m_itemsGrid->grid()->columns();
    for (DataGrid::Column& c : columns) {
        if (c.field != QStringLiteral("POPIS"))
            continue;
        c.painter = [this](QPainter* painter, const QStyleOptionViewItem& option, const DataGrid::Cell& cell) {
            if (cell.row < 0 || cell.row >= m_items->recordCount() || !cell.text.trimmed().isEmpty()
                || m_items->valueAt(cell.row, m_items->fieldIndex(QStringLiteral("FLAG"))).toString() != QStringLiteral("C"))
                return false;
            QStyleOptionViewItem item(option);
            item.text = QString::fromUtf8(kPriceItemPlaceholder);
            item.features |= QStyleOptionViewItem::HasDisplay;
            item.palette.setColor(QPalette::Text, Qt::gray);
            const QWidget* widget = option.widget;
            (widget ? widget->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
            return true;
        };
    }
    m_itemsGrid->grid()->setColumns(columns);
    layout->addWidget(m_itemsGrid);
    m_itemsFooter = new QLabel(page);
    m_itemsFooter->setObjectName(QStringLiteral("LabelSoucty"));
    layout->addWidget(m_itemsFooter);
    auto* priceList = new QPushButton(QStringLiteral("Ceník"), page);
    priceList->setObjectName(QStringLiteral("BtnCenik"));
    priceList->setAccessibleName(QStringLiteral("Ceník"));
    // The consignment price lists come with their own windows.
    priceList->setEnabled(false);
    layout->addWidget(priceList, 0, Qt::AlignLeft);
    connect(m_itemsGrid, &TSabDetailGrid::changed, this, [this] {
        Zmeneno = true;
        sumInvoiced();
    });
    connect(m_items, &TMyIBDataSet::rowRemoved, this, &TsZasilkyEditForm::sumInvoiced);
    return page;
}

QWidget* TsZasilkyEditForm::buildTransportPage()
{
    m_transportLinks = new TransportLinksPage(this, this);
    // The editor's keys for a new, changed or deleted row act on the list of the page in front,
    // each only where its button may.
    connect(ActionNew(), &QAction::triggered, this, [this] {
        if (m_pages->currentWidget() == m_transportLinks)
            m_transportLinks->novaPreprava();
        else if (m_pages->currentWidget() == m_pageGoods)
            m_goodsGrid->insertRow();
        else if (m_pages->currentWidget() == m_pageItems)
            m_itemsGrid->insertRow();
    });
    connect(ActionEdit(), &QAction::triggered, this, [this] {
        if (m_pages->currentWidget() == m_transportLinks)
            m_transportLinks->editovatPrepravu();
        else if (m_pages->currentWidget() == m_pageGoods)
            m_goodsGrid->editRow();
        else if (m_pages->currentWidget() == m_pageItems)
            m_itemsGrid->editRow();
    });
    connect(ActionDelete(), &QAction::triggered, this, [this] {
        if (m_pages->currentWidget() == m_transportLinks)
            m_transportLinks->odebratZPrepravy();
        else if (m_pages->currentWidget() == m_pageGoods)
            m_goodsGrid->deleteRow();
        else if (m_pages->currentWidget() == m_pageItems)
            m_itemsGrid->deleteRow();
    });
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
    connect(m_transportLinks, &TransportLinksPage::costCentre, this, [this](const QVariant& centre) {
        setValue(QStringLiteral("ID_STREDISKA"), centre);
        binder()->load();
    });
    return m_transportLinks;
}

void TsZasilkyEditForm::updatePrintColumns()
{
    TMyIBDataSet* links = m_transportLinks->links();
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
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QVariant> transports;
    for (const auto& [n, id] : ordered)
        transports << id;
    m_printMatrix.setTransports(transports);
    QList<DataGrid::Column> columns = m_goodsGrid->grid()->columns();
    for (DataGrid::Column& c : columns) {
        if (!c.field.startsWith(QLatin1String("PREPRAVA_")))
            continue;
        const QVariant id = m_printMatrix.transportOf(c.field.mid(9).toInt());
        c.visible = !id.isNull();
        c.caption = id.isNull() ? c.field : captions.value(id.toLongLong());
        if (c.caption.isEmpty())
            c.caption = QStringLiteral("Přeprava");
    }
    m_goodsGrid->grid()->setColumns(columns);
    fillPrintCells();
}

void TsZasilkyEditForm::fillPrintCells()
{
    if (!m_goods->isOpen())
        return;
    // The buffer only: showing what the matrix holds is no change of the goods lines.
    m_printGuard = true;
    const int id = m_goods->fieldIndex(QStringLiteral("ID"));
    const int first = m_goods->fieldIndex(GoodsPrintMatrix::columnField(0));
    for (int row = 0; first >= 0 && row < m_goods->recordCount(); ++row) {
        if (m_goods->isEditing() && row == m_goods->recNo())
            continue;
        QVariantList values;
        for (int f = 0; f < m_goods->fieldCount(); ++f)
            values << m_goods->valueAt(row, f);
        bool differs = false;
        for (int i = 0; i < GoodsPrintMatrix::kColumns; ++i) {
            const QVariant transport = m_printMatrix.transportOf(i);
            const QVariant flag = transport.isNull() ? QVariant()
                                                     : QVariant(m_printMatrix.printed(values.value(id), transport) ? QStringLiteral("T")
                                                                                                                   : QStringLiteral("F"));
            if (values[first + i] != flag) {
                values[first + i] = flag;
                differs = true;
            }
        }
        if (differs)
            m_goods->replaceRow(row, values);
    }
    m_printGuard = false;
}

void TsZasilkyEditForm::printCellChanged(int row, int field)
{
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

QWidget* TsZasilkyEditForm::buildOtherPage(TMyIBDataSet* rows, const char* name)
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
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
    return page;
}

QWidget* TsZasilkyEditForm::buildNotePage(const QString& field, const QString& secondField)
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    for (const QString& f : {field, secondField}) {
        if (f.isEmpty())
            continue;
        auto* note = new QPlainTextEdit(page);
        note->setObjectName(QStringLiteral("ed") + f);
        const QString caption = f == QStringLiteral("ZACLENI")             ? QStringLiteral("Zaclení")
                                : f == QStringLiteral("VYCLENI")           ? QStringLiteral("Vyclení")
                                : f == QStringLiteral("TISKNUTA_POZNAMKA") ? QStringLiteral("Tisknuté pozn.")
                                                                           : QStringLiteral("Firemní pozn.");
        labelledRow(form, caption, note);
        binder()->bind(note, f);
    }
    return page;
}

// --- opening -------------------------------------------------------------------------------------

bool TsZasilkyEditForm::openLookups()
{
    bool all = m_lookups.reopenAll();
    if (m_users->isOpen()) {
        QStringList names;
        for (int row = 0; row < m_users->recordCount(); ++row)
            names << m_users->valueAt(row, 0).toString().trimmed();
        auto* completer = new QCompleter(names, m_zadal);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        m_zadal->setCompleter(completer);
    }
    return all;
}

bool TsZasilkyEditForm::openDetails()
{
    const QVariant id = IBDataEdit()->value(QStringLiteral("ID"));
    const struct
    {
        TMyIBDataSet* rows;
        const char* failure;
    } details[] = {{m_goods, "Nelze otevřít seznam zboží."},
                   {m_items, "Nelze otevřít fakturační položky."},
                   {m_otherRevenues, "Nelze otevřít seznam ostatních výnosů."},
                   {m_otherCosts, "Nelze otevřít seznam ostatních nákladů."}};
    bool all = true;
    for (const auto& d : details) {
        try {
            d.rows->close();
            d.rows->cancelUpdates();
            d.rows->setParam(QStringLiteral("ID_ZASILKY"), id);
            d.rows->open();
            d.rows->fetchAll();
        } catch (const std::exception& e) {
            Chyba(QString::fromUtf8(d.failure), e);
            all = false;
        }
    }
    if (!m_transportLinks->open(id))
        all = false;
    try {
        m_printMatrix = GoodsPrintMatrix();
        updatePrintColumns();
        m_printMatrix.load(*IBDataEdit()->database(), *IBDataEdit()->transaction());
        fillPrintCells();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze načíst definici tisku zboží."), e);
    }
    m_goodsGrid->updateButtons();
    m_itemsGrid->updateButtons();
    return all;
}

bool TsZasilkyEditForm::FirstShow()
{
    // The look-ups read before the record is known hold every row; they are read again with the
    // record's values (its retired series or currency) once it is open.
    openLookups();
    m_lookups.bindPending();
    readNumberFormat();
    m_startedNew = TypEditace == EditMode::New;
    const bool shown = TSabEdit::FirstShow();
    if (shown)
        afterOpen();
    return shown;
}

bool TsZasilkyEditForm::beginNext()
{
    // A saved new consignment is edited from then on; the next one is new again.
    if (m_startedNew)
        TypEditace = EditMode::New;
    const bool opened = TSabEdit::beginNext();
    if (opened)
        afterOpen();
    return opened;
}

void TsZasilkyEditForm::readNumberFormat()
{
    QString stored;
    FbDatabase* database = IBDataEdit()->database();
    if (database && database->isConnected())
        kvoro::readNumberFormat(*database, QString::fromLatin1(kConsignmentFormatName), &stored,
                                QStringLiteral("Nelze načíst formát čísla zásilky."));
    m_format = effectiveConsignmentFormat(stored);
}

void TsZasilkyEditForm::fillNewRecord()
{
    TMyIBDataSet* data = IBDataEdit();
    fillRememberedSeries(*data, settings(), kSection);
    data->setValue(QStringLiteral("VYRIZENO"), QStringLiteral("F"));
    data->setValue(QStringLiteral("VRACENE_PALETY"), QStringLiteral("F"));
    data->setValue(QStringLiteral("CASTKA_VALUTY"), 0);
    data->setValue(QStringLiteral("DATUM_OBJEDNANI"), QDate::currentDate());
    data->setValue(QStringLiteral("ROK"), QDate::currentDate().year());
    fillCurrentFirm(*data);
    data->setValue(QStringLiteral("ZADAL"), currentUser());
    data->setValue(QStringLiteral("ZAPSAL"), currentUser());
    data->setValue(QStringLiteral("FLAGDEL"), QStringLiteral("F"));
    for (const char* field : {"COLLI", "BRUTTO", "KUBATURA", "LOZNE_METRY", "HODNOTA_ZBOZI_CASTKA", "CASTKA_DOMACI", "CELKEM_NAKLADY"})
        data->setValue(QString::fromLatin1(field), 0);
    data->setValue(QStringLiteral("SAMOODVOZ"), QStringLiteral("F"));
    const QVariant home = m_rate->homeCurrency();
    data->setValue(QStringLiteral("MENA_ID"), home);
    data->setValue(QStringLiteral("HODNOTA_ZBOZI_MENA_ID"), home);
    data->setValue(QStringLiteral("KURZ_ZADAVANY"), 1);
    data->setValue(QStringLiteral("KURZ_SKUTECNY"), 1.0);
}

void TsZasilkyEditForm::afterOpen()
{
    TMyIBDataSet* data = IBDataEdit();
    Otevirani = true;
    m_reactions = false;
    const bool isNew = TypEditace == EditMode::New;
    // The series' name, number and cost centre of a new record follow the remembered series.
    if (isNew && !value(QStringLiteral("ID_RADA")).isNull() && m_series->isOpen()
        && m_series->locate(QStringLiteral("ID"), value(QStringLiteral("ID_RADA")))) {
        setValue(QStringLiteral("RADA"), m_series->value(QStringLiteral("NAZEV_RADY")));
        if (!m_series->value(QStringLiteral("ID_STREDISKA")).isNull())
            setValue(QStringLiteral("ID_STREDISKA"), m_series->value(QStringLiteral("ID_STREDISKA")));
    }
    if (!isNew && value(QStringLiteral("MENA_ID")).isNull())
        setValue(QStringLiteral("MENA_ID"), m_rate->homeCurrency());
    for (const char* flag : {"ODESILATEL_PLATI_HOTOVE", "PRIJEMCE_PLATI_HOTOVE", "VRACENE_PALETY"}) {
        if (value(QString::fromLatin1(flag)).isNull())
            setValue(QString::fromLatin1(flag), QStringLiteral("F"));
    }
    if (value(QStringLiteral("ROK")).isNull() && value(QStringLiteral("DATUM_OBJEDNANI")).toDate().isValid())
        setValue(QStringLiteral("ROK"), value(QStringLiteral("DATUM_OBJEDNANI")).toDate().year());
    m_openedSeries = value(QStringLiteral("ID_RADA"));
    m_openedNumber = value(QStringLiteral("CISLO_V_RADE"));
    openLookups();
    openDetails();
    loadVatRates();
    AktualizovatCisloZasilky();
    // Opened from a transport editor: the legs on that transport mirror its rows.
    m_transportLinks->mirrorFromParent(isNew, [this] {
        QVariantMap record;
        for (int i = 0; i < IBDataEdit()->fieldCount(); ++i)
            record.insert(IBDataEdit()->field(i).name, IBDataEdit()->value(i));
        return record;
    }());
    updatePrintColumns();
    if (!isNew || m_transportLinks->parentPage())
        SpocitatFinance();
    // The home currency's code stands beside the home amounts.
    try {
        const QString code = data->database()
                                 ->selectValue(QStringLiteral("Select ZKRATKA_MENY from ALL_MENY where ID = :ID"),
                                               {{QStringLiteral("ID"), m_rate->homeCurrency()}})
                                 .toString()
                                 .trimmed();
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
    m_setCounter->setEnabled(!isNew);
    updateNameBoxes();
    m_pages->setCurrentWidget(isNew ? m_pageSender : m_pageTransport);
    binder()->load();
    m_reactions = true;
    Otevirani = false;
    Zmeneno = false;
    if (!isNew)
        setWindowTitle(QStringLiteral("Zásilka ") + value(QStringLiteral("CISLO_ZASILKY")).toString());
    focusField(m_dateOrdered);
    if (value(QStringLiteral("UZAVRENO")).toString() == QStringLiteral("T")) {
        setWritable(false);
        m_transportLinks->setReadOnly(true);
        DialogService::instance().information(QStringLiteral("Doklad je otevřen pouze pro čtení"));
    }
}

QWidget* TsZasilkyEditForm::firstControl() const
{
    return m_dateOrdered;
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

// --- values --------------------------------------------------------------------------------------

QVariant TsZasilkyEditForm::value(const QString& field) const
{
    TMyIBDataSet* data = IBDataEdit();
    return data->isOpen() && data->hasField(field) ? data->value(field) : QVariant();
}

void TsZasilkyEditForm::setValue(const QString& field, const QVariant& v)
{
    TMyIBDataSet* data = IBDataEdit();
    if (!data->isOpen() || !data->hasField(field))
        return;
    if (!data->isEditing())
        data->edit();
    data->setValue(field, v);
}

QString TsZasilkyEditForm::currentUser() const
{
    FbDatabase* database = IBDataEdit()->database();
    return database ? database->userName().toUpper() : QString();
}

// --- rules ---------------------------------------------------------------------------------------

void TsZasilkyEditForm::fieldChanged(const QString& name)
{
    if (name == QStringLiteral("OBJEDNAVATEL_ID")) {
        objednavatelChanged();
        updateNameBoxes();
        return;
    }
    for (Party party : {Party::Platce, Party::Odesilatel, Party::Nakladka, Party::Prijemce, Party::Vykladka}) {
        if (name == keyOf(party)) {
            const QVariant id = value(name);
            if (m_reactions && !id.isNull()) {
                m_copyingPlace = party == Party::Nakladka || party == Party::Vykladka;
                copyCompany(party, id);
                if (m_copyingPlace)
                    m_transportLinks->placeChosen(party == Party::Nakladka ? QStringLiteral("NAKLADKA") : QStringLiteral("VYKLADKA"));
                m_copyingPlace = false;
                if (party == Party::Odesilatel)
                    automaticPlace(Party::Nakladka);
                else if (party == Party::Prijemce)
                    automaticPlace(Party::Vykladka);
            }
            updateNameBoxes();
            return;
        }
    }
    if (m_reactions && !m_copyingPlace && (name.startsWith(QLatin1String("NAKLADKA_")) || name.startsWith(QLatin1String("VYKLADKA_")))) {
        m_transportLinks->placeFieldTyped(name);
        return;
    }
    static const QStringList numberFields = {QStringLiteral("RADA"),  QStringLiteral("CISLO_V_RADE"), QStringLiteral("ROK"),
                                             QStringLiteral("ZADAL"), QStringLiteral("ZAPSAL"),       QStringLiteral("DODACI_PODMINKY")};
    if (numberFields.contains(name)) {
        AktualizovatCisloZasilky();
        return;
    }
    if (!m_reactions)
        return;
    if (name == QStringLiteral("MENA_ID"))
        currencyChosen();
    else if (name == QStringLiteral("KURZ_ZADAVANY") && !m_priceGuard) {
        m_priceGuard = true;
        m_rate->updateUnitRate();
        m_priceGuard = false;
    } else if (name == QStringLiteral("CASTKA_VALUTY") && !m_priceGuard) {
        recomputeDomestic();
        keepPriceItem();
    } else if (name == QStringLiteral("CASTKA_VALUTY_FAKTUROVANA") && !m_priceGuard)
        recomputeDomestic();
    else if (name == QStringLiteral("CASTKA_DOMACI_FAKTUROVANA"))
        invoicedDomesticChanged();
    else if (name == QStringLiteral("DATUM_OBJEDNANI"))
        loadVatRates();
    else if (name == QStringLiteral("ID_STAVY_ZASILEK"))
        stateChosen();
    else if (name == QStringLiteral("ID_RADA"))
        seriesChosen();
    else if (name == QStringLiteral("ID_DODACI_PODMINKY"))
        termsChosen();
    else if (name == QStringLiteral("ID_FIRMY"))
        ownFirmChosen();
}

void TsZasilkyEditForm::objednavatelChanged()
{
    const QVariant id = value(QStringLiteral("OBJEDNAVATEL_ID"));
    if (id.isNull())
        return;
    if (m_reactions) {
        // An inactive company is refused before anything is taken from it, the payer included:
        // the blocks stay as they were.
        try {
            const QString inactive =
                IBDataEdit()
                    ->database()
                    ->selectValue(QStringLiteral("select NEAKTIVNI from ALL_FIRMY where ID = :ID"), {{QStringLiteral("ID"), id}})
                    .toString();
            if (inactive == QStringLiteral("T")) {
                DialogService::instance().warning(QStringLiteral("Objednavatel je označen jako neaktivní a nelze jej použít"));
                setValue(QStringLiteral("OBJEDNAVATEL_ID"), QVariant());
                return;
            }
        } catch (const std::exception& e) {
            Chyba(QStringLiteral("Nelze načíst firmu."), e);
            setValue(QStringLiteral("OBJEDNAVATEL_ID"), QVariant());
            return;
        }
    }
    overdueWarning(id);
    if (!m_reactions)
        return;
    copyCompany(Party::Objednavatel, id);
    setValue(QStringLiteral("PLATCE_ID"), id);
}

void TsZasilkyEditForm::overdueWarning(const QVariant& id)
{
    FbDatabase* database = IBDataEdit()->database();
    if (!database || id.isNull())
        return;
    try {
        FbTransaction transaction(database);
        transaction.start();
        FbStatement statement(database, &transaction);
        statement.prepare(QStringLiteral("select count(*) as pocet_zasilek, sum(castka_domaci) as castka_celkem from SPE_ZASILKY "
                                         "where objednavatel_id = :ID and datum_splatnosti_fv is not null "
                                         "and datum_splatnosti_fv < current_date - 30 and datum_uhrazeni_vydane_fakt is null"));
        statement.setParameter(QStringLiteral("ID"), id);
        auto cursor = statement.openCursor();
        qint64 count = 0;
        Decimal total;
        if (cursor->fetchNext()) {
            count = cursor->value(0).toLongLong();
            total = toDecimal(cursor->value(1)).value_or(Decimal());
        }
        cursor.reset();
        transaction.commit();
        if (count > 0)
            DialogService::instance().warning(
                QStringLiteral("Objednavatel má %1 neuhrazených objednávek v celkové částce %2,-Kč").arg(count).arg(wholeUnits(total)));
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze zjistit neuhrazené objednávky."), e);
    }
}

void TsZasilkyEditForm::copyCompany(Party party, const QVariant& id)
{
    const ColumnMap& map = copiedColumns(party);
    if (map.isEmpty())
        return;
    QStringList columns;
    for (const auto& [from, to] : map)
        columns << from;
    try {
        FbDatabase* database = IBDataEdit()->database();
        FbTransaction transaction(database);
        transaction.start();
        FbStatement statement(database, &transaction);
        statement.prepare(QStringLiteral("select ") + columns.join(QStringLiteral(", "))
                          + QStringLiteral(" from ALL_FIRMY where ID = :ID"));
        statement.setParameter(QStringLiteral("ID"), id);
        auto cursor = statement.openCursor();
        if (!cursor->fetchNext())
            return;
        const QString prefix = QString::fromLatin1(info(party).prefix);
        for (int i = 0; i < map.size(); ++i) {
            QVariant v = cursor->value(i);
            if (v.typeId() == QMetaType::QString)
                v = v.toString().trimmed();
            setValue(prefix + map.at(i).second, v);
        }
        cursor.reset();
        transaction.commit();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze načíst firmu."), e);
    }
}

void TsZasilkyEditForm::automaticPlace(Party place)
{
    const Party anchor = place == Party::Nakladka ? Party::Odesilatel : Party::Prijemce;
    const QVariant anchorId = value(keyOf(anchor));
    if (anchorId.isNull())
        return;
    const QString flag = place == Party::Nakladka ? QStringLiteral("MISTO_NAKLADKY") : QStringLiteral("MISTO_VYKLADKY");
    try {
        FbDatabase* database = IBDataEdit()->database();
        FbTransaction transaction(database);
        transaction.start();
        FbStatement statement(database, &transaction);
        statement.prepare(QStringLiteral("select ID from ALL_FIRMY where (") + flag
                          + QStringLiteral(" = 'T') and (ID in (Select ID_FIRMY_VAZBA from ALL_SEL_FIRMA_VAZBY(:ID1)) OR ID = :ID2)"));
        statement.setParameter(QStringLiteral("ID1"), anchorId);
        statement.setParameter(QStringLiteral("ID2"), anchorId);
        auto cursor = statement.openCursor();
        QVariantList found;
        while (cursor->fetchNext() && found.size() < 2)
            found << cursor->value(0);
        cursor.reset();
        transaction.commit();
        if (found.size() == 1)
            setValue(keyOf(place), found.first());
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
    if (!id.isNull()) {
        setValue(keyOf(target), id);
        return;
    }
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
        if (id.isNull() || id.toLongLong() <= 0)
            continue;
        try {
            if (database->selectValue(QStringLiteral("select f.neaktivni from all_firmy f where f.id = :id;"), {{QStringLiteral("id"), id}})
                    .toString()
                == QStringLiteral("T"))
                DialogService::instance().warning(QString::fromUtf8(info(party).caption) + QStringLiteral(" je neaktivní adresa!"));
        } catch (const std::exception& e) {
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
    if (currency.isNull() || !date.isValid() || !data->database())
        return;
    Decimal quoted;
    Decimal unit;
    int amount = 1;
    if (!KurzyOfDatumMena(*data->database(), m_rate->homeCurrency(), currency, quoted, unit, amount, date))
        return;
    const auto current = toDecimal(value(QStringLiteral("KURZ_ZADAVANY")));
    if (current && *current == quoted)
        return;
    if (DialogService::instance().question(QStringLiteral("Kurs měny je pro dnešní datum ") + quoted.toString()
                                           + QStringLiteral("\nMá se kurs nastavit na tuto hodnotu?"))
        == BtnYes)
        currencyChosen();
}

void TsZasilkyEditForm::currencyChosen()
{
    m_priceGuard = true;
    m_rate->takeRateOfDate();
    m_priceGuard = false;
    recomputeDomestic();
}

void TsZasilkyEditForm::recomputeDomestic()
{
    if (!IBDataEdit()->isOpen())
        return;
    const QVariant rate = value(QStringLiteral("KURZ_SKUTECNY"));
    m_priceGuard = true;
    setValue(QStringLiteral("CASTKA_DOMACI"), storedAmount(domesticAmount(value(QStringLiteral("CASTKA_VALUTY")), rate)));
    m_priceGuard = false;
    setValue(QStringLiteral("CASTKA_DOMACI_FAKTUROVANA"),
             storedAmount(domesticAmount(value(QStringLiteral("CASTKA_VALUTY_FAKTUROVANA")), rate)));
}

void TsZasilkyEditForm::keepPriceItem()
{
    if (!m_items->isOpen())
        return;
    const Decimal price = toDecimal(value(QStringLiteral("CASTKA_VALUTY"))).value_or(Decimal());
    int row = -1;
    const int flag = m_items->fieldIndex(QStringLiteral("FLAG"));
    for (int r = 0; r < m_items->recordCount(); ++r) {
        if (m_items->valueAt(r, flag).toString() == QStringLiteral("C")) {
            row = r;
            break;
        }
    }
    try {
        m_itemsGrid->settle();
        if (price != Decimal()) {
            if (row < 0) {
                appendDetail(m_itemsGrid, [this] {
                    fillNewItem();
                    m_items->setValue(QStringLiteral("FLAG"), QStringLiteral("C"));
                    m_items->setValue(QStringLiteral("POPIS"), QVariant());
                    m_items->setValue(QStringLiteral("MNOZSTVI"), 1);
                    m_items->setValue(QStringLiteral("CENA_ZAKLAD"), value(QStringLiteral("CASTKA_VALUTY")));
                });
            } else {
                m_items->setRecNo(row);
                m_items->edit();
                m_items->setValue(QStringLiteral("CENA_ZAKLAD"), value(QStringLiteral("CASTKA_VALUTY")));
                m_items->post();
            }
        } else if (row >= 0) {
            m_items->setRecNo(row);
            m_items->remove();
        }
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze uložit fakturační položky."), e);
    }
    m_itemsGrid->updateButtons();
    sumInvoiced();
}

void TsZasilkyEditForm::appendDetail(TSabDetailGrid* grid, const std::function<void()>& fill)
{
    // A row made by the program gets its key and owner as a typed one does.
    const qint64 id = ZjistiGEN_ID(*grid->rows()->database(), grid->GeneratorID, 1);
    if (id < 0)
        throw std::runtime_error("Nelze získat klíč řádku.");
    grid->appendRow([&] {
        grid->rows()->setValue(QStringLiteral("ID"), id);
        grid->rows()->setValue(QStringLiteral("ID_ZASILKY"), value(QStringLiteral("ID")));
        fill();
    });
}

void TsZasilkyEditForm::sumInvoiced()
{
    if (!m_items->isOpen() || !IBDataEdit()->isOpen())
        return;
    const ItemSums sums = sumItems(*m_items);
    m_itemsFooter->setText(QStringLiteral("Počet MJ: %1   Základ celkem: %2   s DPH celkem: %3")
                               .arg(formatDecimal(sums.units), formatDecimal(sums.base), formatDecimal(sums.gross)));
    const Decimal invoiced = sums.base.rescaled(3);
    const auto current = toDecimal(value(QStringLiteral("CASTKA_VALUTY_FAKTUROVANA")));
    if (!current || *current != invoiced)
        setValue(QStringLiteral("CASTKA_VALUTY_FAKTUROVANA"), storedAmount(invoiced));
}

void TsZasilkyEditForm::invoicedDomesticChanged()
{
    m_transportLinks->spread(SpreadMode::Automatic);
    SpocitatFinance();
}

void TsZasilkyEditForm::SpocitatFinance()
{
    if (!IBDataEdit()->isOpen())
        return;
    const Finance finance = financeZasilky(toDecimal(value(QStringLiteral("CASTKA_DOMACI_FAKTUROVANA"))).value_or(Decimal()),
                                           {m_transportLinks->sum(QStringLiteral("NAKLADY_NA_PREPRAVU"))},
                                           columnSum(*m_otherRevenues, QStringLiteral("CASTKA_DOMACI")),
                                           columnSum(*m_otherCosts, QStringLiteral("CASTKA_DOMACI")));
    const bool wasOpening = Otevirani;
    setValue(QStringLiteral("CELKEM_VYNOSY"), storedAmount(finance.vynosy));
    setValue(QStringLiteral("CELKEM_NAKLADY"), storedAmount(finance.naklady));
    setValue(QStringLiteral("CELKEM_ZISK"), storedAmount(finance.zisk));
    Otevirani = wasOpening;
}

void TsZasilkyEditForm::fillNewItem()
{
    m_itemGuard = true;
    m_items->setValue(QStringLiteral("ID_ZASILKY"), IBDataEdit()->value(QStringLiteral("ID")));
    m_items->setValue(QStringLiteral("CENA_ZAKLAD"), 0);
    m_items->setValue(QStringLiteral("MNOZSTVI"), 1);
    m_items->setValue(QStringLiteral("DPH_PROCENTA"), QVariant::fromValue(m_defaultVat));
    m_items->setValue(QStringLiteral("DPH_CASTKA"), 0);
    m_items->setValue(QStringLiteral("CENA_S_DPH"), 0);
    m_items->setValue(QStringLiteral("FLAG"), QStringLiteral(" "));
    m_itemGuard = false;
}

void TsZasilkyEditForm::itemFieldChanged(const QString& name)
{
    m_itemGuard = true;
    try {
        applyItemPrice(*m_items, name);
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Záznam nelze upravit."), e);
    }
    m_itemGuard = false;
}

void TsZasilkyEditForm::loadVatRates()
{
    const QDate date = value(QStringLiteral("DATUM_OBJEDNANI")).toDate();
    if (!date.isValid() || !IBDataEdit()->database())
        return;
    Decimal zero;
    Decimal lower;
    Decimal higher;
    if (!ZjistiSazbyDPH(*IBDataEdit()->database(), zero, lower, higher, date))
        return;
    m_vatChoices = {zero.toString(), lower.toString(), higher.toString()};
    m_defaultVat = higher;
    QList<DataGrid::Column> columns = m_itemsGrid->grid()->columns();
    for (DataGrid::Column& c : columns) {
        if (c.field == QStringLiteral("DPH_PROCENTA"))
            c.choices = m_vatChoices;
    }
    m_itemsGrid->grid()->setColumns(columns);
}

void TsZasilkyEditForm::fillNewGoods()
{
    TMyIBDataSet* data = IBDataEdit();
    m_goods->setValue(QStringLiteral("ID_ZASILKY"), data->value(QStringLiteral("ID")));
    int highest = 0;
    const int line = m_goods->fieldIndex(QStringLiteral("CISLO_RADKU"));
    for (int r = 0; r < m_goods->recordCount(); ++r)
        highest = std::max(highest, m_goods->valueAt(r, line).toInt());
    m_goods->setValue(QStringLiteral("CISLO_RADKU"), highest + 1);
    // The line starts at the consignment's places; the company keys stay the line's own choice.
    for (const QString& prefix : {QStringLiteral("NAKLADKA"), QStringLiteral("VYKLADKA")}) {
        for (const char* suffix : {"_MISTO", "_ULICE", "_ULICE2", "_MESTO", "_PSC", "_DATUM_OD", "_CAS_OD", "_DATUM_DO", "_CAS_DO"})
            m_goods->setValue(prefix + QString::fromLatin1(suffix), value(prefix + QString::fromLatin1(suffix)));
        const QVariant state = value(prefix + QStringLiteral("_STAT_ID"));
        if (!state.isNull() && m_states->isOpen() && m_states->locate(QStringLiteral("ID"), state))
            m_goods->setValue(prefix + QStringLiteral("_STAT"), m_states->value(QStringLiteral("ZKRATKA_STATU")).toString().trimmed());
    }
}

void TsZasilkyEditForm::goodsFieldChanged(const QString& name)
{
    if (name != QStringLiteral("CISLO_DRUHU_ZBOZI"))
        return;
    const QString code = m_goods->value(name).toString().trimmed();
    if (code.isEmpty())
        return;
    try {
        FbDatabase* database = m_goods->database();
        FbTransaction transaction(database);
        transaction.start();
        FbStatement statement(database, &transaction);
        statement.prepare(
            QStringLiteral("select DRUH_NAKLADU, MERNA_JEDNOTKA, POCET_JEDNOTEK from DOP_DRUHY_NAKLADU where CISLO_DRUHU = :C"));
        statement.setParameter(QStringLiteral("C"), code);
        auto cursor = statement.openCursor();
        if (cursor->fetchNext()) {
            // The kind's name may be longer than the line keeps.
            m_goods->setValue(QStringLiteral("DRUH_ZBOZI"), cursor->value(0).toString().trimmed().left(40));
            m_goods->setValue(QStringLiteral("MERNA_JEDNOTKA"), cursor->value(1));
            m_goods->setValue(QStringLiteral("POCET_JEDNOTEK"), cursor->value(2));
        }
        cursor.reset();
        transaction.commit();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít seznam zboží."), e);
    }
}

GoodsPlaceEdit* TsZasilkyEditForm::editGoodsPlace(GoodsPlaceEdit::Kind kind)
{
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
    if (!openListForSelection(QStringLiteral("TdDruhyNakladuForm"), selection, handle()))
        Chyba(QStringLiteral("Nelze otevřít seznam zboží."));
}

void TsZasilkyEditForm::transferValue(const QVariant& value, int)
{
    // The goods kind picked for the focused line: its code, from which the line takes the rest.
    if (!m_goods->isOpen() || m_goods->isEmpty())
        return;
    try {
        const QVariant code = m_goods->database()->selectValue(QStringLiteral("select CISLO_DRUHU from DOP_DRUHY_NAKLADU where ID = :ID"),
                                                               {{QStringLiteral("ID"), value}});
        if (!m_goods->isEditing())
            m_goods->edit();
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
    setValue(QStringLiteral("VYRIZENO"), m_consignmentStates->value(QStringLiteral("VYRIZENA")).toString() == QStringLiteral("T")
                                             ? QStringLiteral("T")
                                             : QStringLiteral("F"));
}

void TsZasilkyEditForm::termsChosen()
{
    const QVariant id = value(QStringLiteral("ID_DODACI_PODMINKY"));
    if (id.isNull() || !m_terms->isOpen() || !m_terms->locate(QStringLiteral("ID"), id))
        return;
    setValue(QStringLiteral("DODACI_PODMINKY"), m_terms->value(QStringLiteral("NAZEV")).toString().trimmed());
}

void TsZasilkyEditForm::ownFirmChosen()
{
    try {
        m_centres->close();
        if (m_centres->transaction()->isActive())
            m_centres->transaction()->commit();
        m_centres->setParam(QStringLiteral("ID_FIRMY"), value(QStringLiteral("ID_FIRMY")));
        m_centres->open();
        m_centres->fetchAll();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít seznam středisek."), e);
    }
    try {
        setValue(QStringLiteral("FIRMA"),
                 IBDataEdit()->database()->selectValue(QStringLiteral("Select NAZEV_FIRMY from ALL_FIRMY where ID = :ID"),
                                                       {{QStringLiteral("ID"), value(QStringLiteral("ID_FIRMY"))}}));
    } catch (const std::exception&) {
        // The name only shows.
    }
}

void TsZasilkyEditForm::seriesChosen()
{
    const QVariant id = value(QStringLiteral("ID_RADA"));
    if (id.isNull())
        return;
    SeriesRow row;
    if (m_series->isOpen() && m_series->locate(QStringLiteral("ID"), id)) {
        row.read = true;
        row.nazevRady = m_series->value(QStringLiteral("NAZEV_RADY")).toString().trimmed();
        row.idStrediska = m_series->value(QStringLiteral("ID_STREDISKA"));
    }
    const SeriesChoice choice = chooseSeries(id.toLongLong(), row, TypEditace == EditMode::Edit, m_openedSeries, m_openedNumber);
    if (choice.ignored)
        return;
    setValue(QStringLiteral("RADA"), choice.rada);
    setValue(QStringLiteral("CISLO_V_RADE"), choice.cisloVRade);
    if (!choice.idStrediska.isNull())
        setValue(QStringLiteral("ID_STREDISKA"), choice.idStrediska);
    m_setCounter->setEnabled(choice.counterEnabled);
    if (choice.warnGap)
        DialogService::instance().warning(QString::fromUtf8(kSeriesGapWarning));
    if (IniFile* ini = settings())
        ini->writeString(kSection, QStringLiteral("Rada"), id.toString());
}

void TsZasilkyEditForm::AktualizovatCisloZasilky()
{
    TMyIBDataSet* data = IBDataEdit();
    if (!data->isOpen())
        return;
    QVariantMap row;
    for (const char* f : {"RADA", "CISLO_V_RADE", "ROK", "ZADAL", "ZAPSAL", "DODACI_PODMINKY"})
        row.insert(QString::fromLatin1(f), value(QString::fromLatin1(f)));
    const QVariant formatted = kvoro::AktualizovatCisloZasilky(m_format, row);
    if (formatted != value(QStringLiteral("CISLO_ZASILKY")))
        setValue(QStringLiteral("CISLO_ZASILKY"), formatted);
    m_formatted->setVisible(!value(QStringLiteral("CISLO_V_RADE")).isNull());
}

void TsZasilkyEditForm::NastavitPocitadlo()
{
    const QVariant series = value(QStringLiteral("ID_RADA"));
    const QVariant number = value(QStringLiteral("CISLO_V_RADE"));
    if (series.isNull() || number.isNull() || !IBDataEdit()->database())
        return;
    DocumentNumber counter(*IBDataEdit()->database());
    if (counter.setGenerator(seriesGenerator(SeriesKind::Consignments, series.toLongLong())))
        counter.setCounter(number.toLongLong());
}

void TsZasilkyEditForm::FormatCisla()
{
    TSabEditCisloFrm dialog(this);
    dialog.setWindowTitle(QStringLiteral("Formát čísla zásilky"));
    dialog.AddField(QStringLiteral("statický text"), QStringLiteral("S"), true, false, QStringLiteral("-"), true, true);
    dialog.AddField(QStringLiteral("číselná řada"), QStringLiteral("D"), true, false, QStringLiteral("ZZK"), true, true);
    dialog.AddField(QStringLiteral("číslo v řadě"), QStringLiteral("CCCCC"), true, true, QStringLiteral("234"), true, true);
    dialog.AddField(QStringLiteral("dodací podmínky"), QStringLiteral("P"), true, false, QStringLiteral("EXW"), true, true);
    dialog.AddField(QStringLiteral("zadal"), QStringLiteral("Z"), true, false, QStringLiteral("ZADAL"), true, true);
    dialog.AddField(QStringLiteral("zapsal"), QStringLiteral("L"), true, false, QStringLiteral("ZAPSAL"), true, true);
    dialog.AddField(QStringLiteral("rok"), QStringLiteral("RRRR"), true, true, QStringLiteral("2003"), true, true);
    dialog.NastavitVychoziSablonu(m_format);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_format = effectiveConsignmentFormat(dialog.NacistVyslednouSablonu());
    AktualizovatCisloZasilky();
    storeNumberFormat(*IBDataEdit()->database(), QString::fromLatin1(kConsignmentFormatName), dialog.NacistVyslednouSablonu());
}

// --- copy ----------------------------------------------------------------------------------------

bool TsZasilkyEditForm::copyFrom(const QVariant& sourceId)
{
    TMyIBDataSet* data = IBDataEdit();
    if (!data->isOpen())
        return false;
    const bool reactions = m_reactions;
    m_reactions = false;
    try {
        FbDatabase* database = data->database();
        FbTransaction transaction(database);
        transaction.start();
        {
            FbStatement header(database, &transaction);
            header.prepare(QStringLiteral("Select * from SPE_ZASILKY where ID = :ID"));
            header.setParameter(QStringLiteral("ID"), sourceId);
            auto cursor = header.openCursor();
            if (!cursor->fetchNext())
                throw std::runtime_error("Zdrojová zásilka nebyla nalezena.");
            for (int i = 0; i < int(cursor->columns().size()); ++i) {
                const QString name = cursor->columns().at(size_t(i)).name;
                if (kNotCopied.contains(name) || !data->hasField(name))
                    continue;
                setValue(name, cursor->value(i));
            }
        }
        // Detail rows get their own keys and belong to the new consignment.
        const auto copyRows = [&](TSabDetailGrid* grid, const QString& relation, const QString& order) {
            FbStatement rows(database, &transaction);
            rows.prepare(QStringLiteral("Select * from ") + relation + QStringLiteral(" where ID_ZASILKY = :ID_ZASILKY order by ") + order);
            rows.setParameter(QStringLiteral("ID_ZASILKY"), sourceId);
            auto cursor = rows.openCursor();
            TMyIBDataSet* target = grid->rows();
            while (cursor->fetchNext()) {
                appendDetail(grid, [&] {
                    m_itemGuard = true;
                    for (int i = 0; i < int(cursor->columns().size()); ++i) {
                        const QString name = cursor->columns().at(size_t(i)).name;
                        if (name == QStringLiteral("ID") || name == QStringLiteral("ID_ZASILKY") || !target->hasField(name))
                            continue;
                        target->setValue(name, cursor->value(i));
                    }
                    m_itemGuard = false;
                });
            }
        };
        copyRows(m_goodsGrid, QStringLiteral("SPE_ZASILKY_ZBOZI"), QStringLiteral("CISLO_RADKU"));
        copyRows(m_itemsGrid, QStringLiteral("SPE_ZASILKY_FAKT_POL"), QStringLiteral("ID"));
        transaction.commit();
    } catch (const std::exception& e) {
        m_reactions = reactions;
        Chyba(QStringLiteral("Chyba při vytváření kopie zásilky."), e);
        return false;
    }
    setValue(QStringLiteral("VYRIZENO"), QStringLiteral("F"));
    m_reactions = true;
    AktualizovatCisloZasilky();
    updateNameBoxes();
    m_goodsGrid->updateButtons();
    m_itemsGrid->updateButtons();
    binder()->load();
    Zmeneno = false;
    return true;
}

// --- saving --------------------------------------------------------------------------------------

bool TsZasilkyEditForm::PovinnePolozky()
{
    if (!TSabEdit::PovinnePolozky())
        return false;
    const struct
    {
        const char* field;
        const char* message;
        QWidget* control;
    } required[] = {
        {"DATUM_OBJEDNANI", "Datum objednání musí být zadán.", m_dateOrdered},
        {"ID_RADA", "Číselná řada musí být zadána.", m_seriesBox},
        {"ROK", "Rok objednání musí být zadán.", m_yearBox},
        {"ID_FIRMY", "Firma musí být zadána.", m_pickers[size_t(Party::Firma)]->box()},
        {"ID_STREDISKA", "Středisko musí být zadáno.", m_centreBox},
        {"ZADAL", "Zadavatel záznamu musí být zadán.", m_zadal},
        // The database requires the terms; saying so beats the server's message about a column.
        {"ID_DODACI_PODMINKY", "Dodací podmínky musí být zadány.", m_termsBox},
    };
    for (const auto& r : required) {
        const QVariant v = value(QString::fromLatin1(r.field));
        if (v.isNull() || v.toString().trimmed().isEmpty()) {
            DialogService::instance().warning(QString::fromUtf8(r.message));
            focusField(r.control);
            return false;
        }
    }
    return true;
}

void TsZasilkyEditForm::applyDefaultTimes()
{
    IniFile* ini = settings();
    if (!ini)
        return;
    for (const auto& [field, key] : {std::pair{"NAKLADKA_CAS_OD", "TimeNakladkaOd"}, std::pair{"NAKLADKA_CAS_DO", "TimeNakladkaDo"},
                                     std::pair{"VYKLADKA_CAS_OD", "TimeVykladkaOd"}, std::pair{"VYKLADKA_CAS_DO", "TimeVykladkaDo"}}) {
        if (!value(QString::fromLatin1(field)).isNull())
            continue;
        if (const auto time = TaSetDefaultTimeForm::storedTime(*ini, kSection, QString::fromLatin1(key)))
            setValue(QString::fromLatin1(field), *time);
    }
    if (value(QStringLiteral("NAKLADKA_DATUM_DO")).isNull() && ini->readBool(kSection, QStringLiteral("DateNakladkaDo"), false))
        setValue(QStringLiteral("NAKLADKA_DATUM_DO"), QDate::currentDate());
}

void TsZasilkyEditForm::showPage(QWidget* page, QWidget* focus)
{
    m_pages->setCurrentWidget(page);
    focusField(focus);
}

void TsZasilkyEditForm::declareDocument()
{
    DocumentStore& store = documentStore();
    store.setHeaderFailure(QStringLiteral("Nelze uložit hlavičku záznamu"));
    store.setServerKept(kServerKept + kRecalculated);
    DocumentNumbering numbering;
    numbering.field = QStringLiteral("CISLO_V_RADE");
    numbering.generator = [this] { return seriesGenerator(SeriesKind::Consignments, value(QStringLiteral("ID_RADA")).toLongLong()); };
    numbering.uniqueIndex = QStringLiteral("UNQ_SPE_ZASILKY_CISLO_INDEX");
    // A typed number another consignment holds is replaced, and the user told so.
    numbering.typed = DocumentNumbering::Typed::Replace;
    numbering.typedTaken = QString::fromUtf8(kChangedNumberMessage);
    numbering.apply = [this](qint64 number) {
        setValue(QStringLiteral("CISLO_V_RADE"), number);
        AktualizovatCisloZasilky();
    };
    store.setNumbering(std::move(numbering));
    setNumberControl(m_numberBox);
    store.addPart(
        {m_goods, {}, {}, QStringLiteral("Nelze uložit seznam zboží."), [this] { showPage(m_pageGoods, m_goodsGrid->grid()); }, {}});
    store.addPart(
        {m_items, {}, {}, QStringLiteral("Nelze uložit fakturační položky."), [this] { showPage(m_pageItems, m_itemsGrid->grid()); }, {}});
    // The legs shared with the transport editor that opened this one go to it, which stores them.
    store.addPart({nullptr,
                   {},
                   [this] { return m_transportLinks->store(); },
                   {},
                   {},
                   [this] {
                       m_transportLinks->mirrorIntoParent();
                       m_transportLinks->stored();
                   }});
    store.addPart({nullptr,
                   {},
                   [this] {
                       // Only this consignment's goods lines: another editor's exclusions for its
                       // own goods on the same transport stay.
                       QList<QVariant> goods;
                       const int id = m_goods->fieldIndex(QStringLiteral("ID"));
                       for (int row = 0; row < m_goods->recordCount(); ++row)
                           goods << m_goods->valueAt(row, id);
                       m_printMatrix.store(*IBDataEdit()->database(), *IBDataEdit()->transaction(), goods);
                       return true;
                   },
                   QStringLiteral("Nelze uložit definici tisku zboží"),
                   [this] { showPage(m_pageGoods, m_goodsGrid->grid()); },
                   {}});
    store.addPart(store.procedurePart(QStringLiteral("SPE_ZASILKA_RECALC"), QStringLiteral("Nelze přepočítat zásilku.")));
}

bool TsZasilkyEditForm::Ulozit()
{
    if (!recordStillOpen())
        return false;
    // Rows being typed in the lists go into their caches first.
    if (!m_goodsGrid->settle()) {
        showPage(m_pageGoods, m_goodsGrid->grid());
        return false;
    }
    if (!m_itemsGrid->settle()) {
        showPage(m_pageItems, m_itemsGrid->grid());
        return false;
    }
    if (!PovinnePolozky())
        return false;
    setValue(QStringLiteral("ZAPSAL"), currentUser());
    applyDefaultTimes();
    AktualizovatCisloZasilky();
    if (!saveDocument())
        return false;
    updatePrintColumns();
    // What the server recalculated is what the editor shows from now on.
    const bool reactions = m_reactions;
    m_reactions = false;
    documentStore().readBack(kRecalculated);
    m_reactions = reactions;
    idRecord = value(QStringLiteral("ID"));
    TypEditace = EditMode::Edit;
    m_openedSeries = value(QStringLiteral("ID_RADA"));
    m_openedNumber = value(QStringLiteral("CISLO_V_RADE"));
    m_setCounter->setEnabled(true);
    binder()->load();
    return true;
}

void TsZasilkyEditForm::closeEvent(QCloseEvent* event)
{
    TSabEdit::closeEvent(event);
    if (!event->isAccepted())
        return;
    // A log that cannot be written must not keep the window open.
    const QStringList log = collisionLog();
    if (log.isEmpty())
        return;
    QSaveFile file(QDir(programFolder()).filePath(QStringLiteral("SaveLog.txt")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        for (const QString& line : std::as_const(log)) {
            file.write(line.toUtf8());
            file.write("\n");
        }
        file.commit();
    }
}

void TsZasilkyEditForm::handleMessage(int message, qint64 wParam, qint64 lParam)
{
    TSabEdit::handleMessage(message, wParam, lParam);
    if (!IBDataEdit()->isOpen())
        return;
    switch (message) {
    case DOP_STREDISKA_CHANGE:
    case ALL_STATY_CHANGE:
    case ALL_BANKY_CHANGE:
    case ALL_MENY_CHANGE:
    case SPE_DODACI_PODMINKY_CHANGE:
    case SPE_RADY_ZASILEK_CHANGE:
    case SPE_STAVY_ZASILEK_CHANGE:
    case ALL_UZIVATELE_CHANGE: {
        const bool reactions = m_reactions;
        m_reactions = false;
        openLookups();
        binder()->load();
        m_reactions = reactions;
        break;
    }
    default:
        break;
    }
}

} // namespace kvoro
