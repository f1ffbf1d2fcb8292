#include "forwarding/TsPrepravyEditForm.h"

#include "forwarding/ConsignmentNumber.h"
#include "forwarding/DocumentDefaults.h"
#include "forwarding/DocumentFinance.h"
#include "forwarding/FormRows.h"
#include "forwarding/NumberFormats.h"
#include "forwarding/Spreading.h"
#include "forwarding/TransportLoadingList.h"
#include "forwarding/TransportNumber.h"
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
#include "framework/settings/IniFile.h"
#include "masterdata/CompanyPicker.h"
#include "masterdata/CurrencyRate.h"
#include "masterdata/MasterdataHost.h"
#include "masterdata/VatPayerWarning.h"

#include "framework/routines/ValueEdits.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kvoro {

namespace {

const QString kSection = QStringLiteral("Prepravy");
const char* const kPriceItemPlaceholder = "Popis nebyl zadán, bude vygenerován při vytváření faktury";

// Company column → carrier column, in the order the carrier is copied.
const QList<QPair<QString, QString>> kCarrierColumns = {
    {QStringLiteral("NAZEV_FIRMY"), QStringLiteral("DOPRAVCE_NAZEV_FIRMY")},
    {QStringLiteral("ADRESA_ULICE"), QStringLiteral("DOPRAVCE_ULICE")},
    {QStringLiteral("ADRESA_MESTO"), QStringLiteral("DOPRAVCE_MESTO")},
    {QStringLiteral("ADRESA_PSC"), QStringLiteral("DOPRAVCE_PSC")},
    {QStringLiteral("PO_BOX"), QStringLiteral("DOPRAVCE_PO_BOX")},
    {QStringLiteral("TELEFON_1"), QStringLiteral("DOPRAVCE_TELEFON")},
    {QStringLiteral("FAX_1"), QStringLiteral("DOPRAVCE_FAX")},
    {QStringLiteral("ICO"), QStringLiteral("DOPRAVCE_ICO")},
    {QStringLiteral("DIC"), QStringLiteral("DOPRAVCE_DIC")},
    {QStringLiteral("ID_BANKY"), QStringLiteral("DOPRAVCE_BANKA_ID")},
    {QStringLiteral("CISLO_UCTU"), QStringLiteral("DOPRAVCE_UCET")},
    {QStringLiteral("ADRESA_ID_STATY"), QStringLiteral("DOPRAVCE_STAT_ID")},
    {QStringLiteral("MAIL_1"), QStringLiteral("DOPRAVCE_MAIL")},
};

// Columns the database keeps and the editor never writes.
const QStringList kServerKept = {QStringLiteral("FAKT_PRIJATA"), QStringLiteral("FAKT_VYDANA"), QStringLiteral("POPLATKY"),
                                 QStringLiteral("TISTENO"), QStringLiteral("ID_UNIKATNI_INDEX")};

// What SPE_PREPRAVA_RECALC brings up to date, read back after a save.
const QStringList kRecalculated = {QStringLiteral("CASTKA_VALUTY_FAKTUROVANA"), QStringLiteral("CASTKA_DOMACI_FAKTUROVANA"),
                                   QStringLiteral("CELKEM_VYNOSY"), QStringLiteral("CELKEM_NAKLADY"), QStringLiteral("CELKEM_ZISK")};

const QStringList kItemColumns = {"ID_PREPRAVY", "POPIS", "CENA_ZAKLAD", "DPH_PROCENTA", "DPH_CASTKA", "CENA_S_DPH", "MNOZSTVI", "FLAG"};
const QStringList kOtherColumns = {"ID_PREPRAVY", "CISLO_RADKU",   "POPIS",         "CASTKA_VALUTY",
                                   "MENA_ID",     "KURZ_ZADAVANY", "KURZ_SKUTECNY", "CASTKA_DOMACI"};

IniFile* settings()
{
    FormHost* host = FormHost::instance();
    return host ? host->globalIni() : nullptr;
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

// Whether a drop comes from the grid of the company list: the dragged keys are companies then.
bool fromCompanyList(const QDropEvent* event)
{
    for (QObject* o = event->source(); o; o = o->parent()) {
        const QString name = o->objectName();
        if (name == QStringLiteral("TaFirmyForm") || name == QStringLiteral("TaFirmyVyberForm"))
            return true;
    }
    return false;
}

} // namespace

TsPrepravyEditForm::TsPrepravyEditForm(QWidget* parent) : TSabEdit(parent)
{
    setObjectName(QStringLiteral("TsPrepravyEditForm"));
    setRecordCaptions(QStringLiteral("Nová přeprava"), QStringLiteral("Editace přepravy"));
    setRelation(QStringLiteral("SPE_PREPRAVY"),
                QStringLiteral("Select A.*, F.NAZEV_FIRMY as FIRMA, V.VYNOS_ZASILEK, V.NAKLAD_ZASILEK, V.ZISK_ZASILEK, V.FAKT_VYNOSY, "
                               "V.FAKT_NAKLADY, V.ZISKOVOST from SPE_PREPRAVY A left join ALL_FIRMY F on F.ID = A.ID_FIRMY "
                               "left join SPE_SEL_PREPRAVY V on V.ID = A.ID where A.ID=:ID"));
    GeneratorID = QStringLiteral("GEN_SPE_PREPRAVY_ID");
    // The header waits in the cache until the document is saved whole.
    IBDataEdit()->setCachedUpdates(true);

    m_series = m_lookups.add(
        "IBDataRady",
        QStringLiteral(
            "select ID, NAZEV_RADY, POPIS, ID_STREDISKA from SPE_RADY_PREPRAV where (FLAGDEL='F') or (ID=:ID_RADA) order by NAZEV_RADY"),
        QStringLiteral("Nelze otevřít číselné řady přeprav."));
    m_centres = m_lookups.add(
        "IBDataStrediska",
        QStringLiteral(
            "select ID, NAZEV_STREDISKA from DOP_STREDISKA where (ID_FIRMY = :ID_FIRMY) or (ID = :ID_STREDISKA) order by NAZEV_STREDISKA"),
        QStringLiteral("Nelze otevřít seznam středisek."));
    m_states = m_lookups.add(
        "IBDataStaty",
        QStringLiteral(
            "select ID, ZKRATKA_STATU, NAZEV_STATU from ALL_STATY where (FLAGDEL='F') or (ID=:DOPRAVCE_STAT_ID) order by NAZEV_STATU"),
        QStringLiteral("Nelze otevřít seznam států."));
    m_banks = m_lookups.add("IBDataBanky", QStringLiteral("select ID, NAZEV_BANKY from ALL_BANKY order by NAZEV_BANKY"),
                            QStringLiteral("Nelze otevřít seznam bank."));
    m_currencies = m_lookups.add(
        "IBDataMeny", QStringLiteral("Select ID, ZKRATKA_MENY from ALL_MENY where (FLAGDEL='F') or (ID=:MENA_ID) order by CISLO_MENY"),
        QStringLiteral("Nelze otevřít seznam měn."));
    m_bodyTypes =
        m_lookups.add("IBDataDruhyNastaveb", QStringLiteral("select ID, DRUH_NASTAVBY from SPE_DRUHY_NASTAVEB_VOZU order by DRUH_NASTAVBY"),
                      QStringLiteral("Nelze otevřít číselné řady druhů nástaveb vozu."));

    m_items = detailRows(this, "IBDataFaktPol",
                         QStringLiteral("Select * from SPE_PREPRAVY_FAKT_POL where ID_PREPRAVY = :ID_PREPRAVY order by ID"));
    writeStatements(m_items, QStringLiteral("SPE_PREPRAVY_FAKT_POL"), kItemColumns);
    m_otherRevenues = detailRows(this, "IBDataOstVynosy", QStringLiteral("select * from SPE_SEL_PREPRAVY_OST_VYNOSY(:ID_PREPRAVY)"));
    writeStatements(m_otherRevenues, QStringLiteral("SPE_PREPRAVY_OST_VYNOSY"), kOtherColumns);
    m_otherCosts = detailRows(this, "IBDataOstNaklady", QStringLiteral("select * from SPE_SEL_PREPRAVY_OST_NAKLADY(:ID_PREPRAVY)"));
    writeStatements(m_otherCosts, QStringLiteral("SPE_PREPRAVY_OST_NAKLADY"), kOtherColumns);

    m_rate = new CurrencyRate(
        IBDataEdit(),
        {QStringLiteral("MENA_ID"), QStringLiteral("DATUM_DOHODY"), QStringLiteral("KURZ_ZADAVANY"), QStringLiteral("KURZ_SKUTECNY")},
        this);
    connect(m_rate, &CurrencyRate::rateChanged, this, &TsPrepravyEditForm::recomputeDomestic);

    formLayout()->addRow(buildHeader());
    formLayout()->addRow(
        new VatPayerWarning(IBDataEdit(), QStringLiteral("DOPRAVCE_DIC"), QStringLiteral("Dopravce je nespolehlivý plátce DPH."), Panel()));
    m_pages = new QTabWidget(Panel());
    m_pages->setObjectName(QStringLiteral("PageControl"));
    m_loadingList = TransportLoadingList::create(this);
    m_pages->addTab(m_loadingList, QStringLiteral("Zásilky (ložná listina)"));
    m_pageCarrier = buildCarrierPage();
    m_pages->addTab(m_pageCarrier, QStringLiteral("Dopravce"));
    m_revenuesGrid = buildOtherPage(m_otherRevenues, "GridOstVynosy", QStringLiteral("GEN_SPE_PREPRAVY_OST_VYNOSY_ID"));
    m_pageRevenues = m_revenuesGrid->parentWidget();
    m_pages->addTab(m_pageRevenues, QStringLiteral("Ostatní výnosy"));
    m_costsGrid = buildOtherPage(m_otherCosts, "GridOstNaklady", QStringLiteral("GEN_SPE_PREPRAVY_OST_NAKLADY_ID"));
    m_pageCosts = m_costsGrid->parentWidget();
    m_pages->addTab(m_pageCosts, QStringLiteral("Ostatní náklady"));
    m_pages->addTab(buildNotePage(QStringLiteral("TISKNUTA_POZNAMKA"), QStringLiteral("Tisknuté poznámky")),
                    QStringLiteral("Tisknuté poznámky"));
    m_pages->addTab(buildNotePage(QStringLiteral("FIREMNI_POZNAMKA"), QStringLiteral("Firemní poznámky")),
                    QStringLiteral("Firemní poznámky"));
    m_pageItems = buildItemsPage();
    m_pages->addTab(m_pageItems, QStringLiteral("Fakturační položky"));
    formLayout()->addRow(m_pages);

    connect(m_loadingList, &TransportLoadingList::rowsChanged, this, [this] {
        if (Otevirani)
            return;
        Zmeneno = true;
        SpocitatFinance();
    });
    connect(IBDataEdit(), &TMyIBDataSet::fieldChanged, this, [this](int, int field) {
        if (!Otevirani && IBDataEdit()->isOpen())
            fieldChanged(IBDataEdit()->field(field).name);
    });
    connect(m_items, &TMyIBDataSet::fieldChanged, this, [this](int, int field) {
        if (!m_itemGuard && m_items->isOpen())
            itemFieldChanged(m_items->field(field).name);
    });
    for (TMyIBDataSet* rows : {m_otherRevenues, m_otherCosts}) {
        connect(rows, &TMyIBDataSet::fieldChanged, this, [this, rows](int, int field) {
            if (!m_otherGuard && rows->isOpen())
                otherFieldChanged(rows, rows->field(field).name);
        });
    }
    declareDocument();
    resize(1000, 760);
}

TsPrepravyEditForm::~TsPrepravyEditForm() = default;

// --- building ------------------------------------------------------------------------------------

QLineEdit* TsPrepravyEditForm::withButton(QFormLayout* form, const QString& field, const QString& label, int maxLength,
                                          const char* buttonName, const std::function<void()>& action)
{
    auto* row = new QWidget(form->parentWidget());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* edit = new QLineEdit(row);
    edit->setObjectName(QStringLiteral("ed") + field);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setAccessibleName(label);
    binder()->bind(edit, field);
    auto* button = new QPushButton(QStringLiteral("..."), row);
    button->setObjectName(QString::fromLatin1(buttonName));
    button->setAccessibleName(label + QStringLiteral(" - výběr"));
    button->setToolTip(label + QStringLiteral(" - výběr"));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, action);
    // The quick keys of a box with a list (F2, Ctrl+Enter) press this button.
    edit->setProperty(kCodeListButtonProperty, QVariant::fromValue<QObject*>(button));
    layout->addWidget(edit, 1);
    layout->addWidget(button);
    auto* caption = new QLabel(label, form->parentWidget());
    caption->setBuddy(edit);
    form->addRow(caption, row);
    return edit;
}

QWidget* TsPrepravyEditForm::buildHeader()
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
    date->setObjectName(QStringLiteral("edDATUM_DOHODY"));
    labelledRow(left, QStringLiteral("Datum dohody"), date);
    binder()->bind(date, QStringLiteral("DATUM_DOHODY"));
    m_dateAgreed = date;
    m_yearBox = boundText(*binder(), left, QStringLiteral("ROK"), QStringLiteral("Rok"), 4);

    auto* numberRow = new QWidget(header);
    auto* numberLayout = new QHBoxLayout(numberRow);
    numberLayout->setContentsMargins(0, 0, 0, 0);
    auto* series = new QComboBox(numberRow);
    series->setObjectName(QStringLiteral("cbRADA"));
    series->setAccessibleName(QStringLiteral("Řada"));
    m_lookups.bindWhenRead(series, QStringLiteral("ID_RADA"), m_series, QStringLiteral("NAZEV_RADY"));
    m_seriesBox = series;
    auto* numberBox = new QLineEdit(numberRow);
    numberBox->setObjectName(QStringLiteral("edCISLO_V_RADE"));
    numberBox->setAccessibleName(QStringLiteral("Číslo v řadě"));
    numberBox->setToolTip(QStringLiteral("V případě, že není číslo zadané, použije se před uložením dokladu\n"
                                         "číslo z generátoru číselné řady."));
    binder()->bind(numberBox, QStringLiteral("CISLO_V_RADE"));
    m_formatted = new QLineEdit(numberRow);
    m_formatted->setObjectName(QStringLiteral("edCISLO_PREPRAVY"));
    m_formatted->setAccessibleName(QStringLiteral("Interní číslo přepravy"));
    m_formatted->setReadOnly(true);
    m_formatted->setToolTip(QStringLiteral("Interní číslo přepravy\nKliknutím pravým tlačítkem myši můžete změnit formát čísla"));
    m_formatted->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_formatted, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Formát čísla"), this, &TsPrepravyEditForm::FormatCisla);
        menu.exec(m_formatted->mapToGlobal(at));
    });
    binder()->bind(m_formatted, QStringLiteral("CISLO_PREPRAVY"));
    m_setCounter = new QPushButton(QStringLiteral("Nastavit počítadlo"), numberRow);
    m_setCounter->setObjectName(QStringLiteral("BtnSetGenerator"));
    m_setCounter->setAccessibleName(QStringLiteral("Nastavit počítadlo"));
    m_setCounter->setAutoDefault(false);
    connect(m_setCounter, &QPushButton::clicked, this, &TsPrepravyEditForm::NastavitPocitadlo);
    numberLayout->addWidget(series);
    numberLayout->addWidget(numberBox);
    numberLayout->addWidget(m_formatted, 1);
    numberLayout->addWidget(m_setCounter);
    auto* numberCaption = new QLabel(QStringLiteral("Řada/číslo"), header);
    numberCaption->setBuddy(series);
    left->addRow(numberCaption, numberRow);

    m_firm = new CompanyPicker(this, IBDataEdit(), QStringLiteral("ID_FIRMY"), QStringLiteral("FIRMA"));
    // Own firms are the companies that have cost centres.
    m_firm->setList(QStringLiteral("TaFirmyForm"));
    m_firm->setCondition([] { return QStringLiteral("(A.ID in (select ID_FIRMY from DOP_STREDISKA))"); });
    m_firm->setSearchByName(false);
    m_firm->addRow(left, QStringLiteral("Firma"));
    m_centreBox =
        m_lookups.combo(left, QStringLiteral("ID_STREDISKA"), QStringLiteral("Středisko"), m_centres, QStringLiteral("NAZEV_STREDISKA"));
    m_zadal = boundText(*binder(), left, QStringLiteral("ZADAL"), QStringLiteral("Zadal"), 128);
    boundText(*binder(), left, QStringLiteral("ZAPSAL"), QStringLiteral("Zapsal"), 128)->setReadOnly(true);
    boundText(*binder(), left, QStringLiteral("POZICE_OBJEDNAVATELE"), QStringLiteral("Zakázka"), 20);
    for (const auto& [field, caption] : {std::pair{"VYRIZENO", "Vyřízeno"}, std::pair{"STORNO", "Storno"}}) {
        auto* box = new QCheckBox(header);
        box->setObjectName(QStringLiteral("ch") + QString::fromLatin1(field));
        labelledRow(left, QString::fromUtf8(caption), box);
        binder()->bind(box, QString::fromLatin1(field));
    }

    QFormLayout* middle = column();
    withButton(middle, QStringLiteral("SPZT"), QStringLiteral("SPZ tahač"), 10, "BtnTahac", [this] { vybratTahac(); });
    withButton(middle, QStringLiteral("SPZN"), QStringLiteral("SPZ návěs"), 10, "BtnNaves", [this] { vybratNaves(); });
    withButton(middle, QStringLiteral("DRUH_VOZU"), QStringLiteral("Druh nástavby"), 30, "BtnDruhNastavby",
               [this] { vybratDruhNastavby(); });
    m_driverBox = withButton(middle, QStringLiteral("RIDIC"), QStringLiteral("Řidič"), 26, "BtnRidic", [this] { vybratRidice(); });
    // A typed name is free text: it no longer names the driver picked.
    connect(m_driverBox, &QLineEdit::textEdited, this, [this] {
        if (!value(QStringLiteral("ID_RIDIC")).isNull())
            setValue(QStringLiteral("ID_RIDIC"), QVariant());
    });
    boundText(*binder(), middle, QStringLiteral("MZDA_RIDICE"), QStringLiteral("Mzda řidiče"));
    withButton(middle, QStringLiteral("CISLO_STAZKY"), QStringLiteral("Číslo stazky"), 20, "BtnStazka", [this] { vybratStazku(); });
    boundText(*binder(), middle, QStringLiteral("CMR"), QStringLiteral("Číslo CMR"), 20);
    boundText(*binder(), middle, QStringLiteral("UJETO_CELKEM"), QStringLiteral("Ujeto celkem:"));
    boundText(*binder(), middle, QStringLiteral("UJETO_S_NAKLADEM"), QStringLiteral("s nákladem:"));
    boundText(*binder(), middle, QStringLiteral("UJETO_BEZ_NAKLADU"), QStringLiteral("bez nákladu:"))->setReadOnly(true);
    boundText(*binder(), middle, QStringLiteral("FAKT_PRIJATA"), QStringLiteral("Faktura přijatá"))->setReadOnly(true);
    boundText(*binder(), middle, QStringLiteral("FAKT_VYDANA"), QStringLiteral("Faktura vydaná"))->setReadOnly(true);
    boundText(*binder(), middle, QStringLiteral("POPLATKY"), QStringLiteral("Poplatky"))->setReadOnly(true);

    QFormLayout* right = column();
    boundText(*binder(), right, QStringLiteral("CASTKA_VALUTY"), QStringLiteral("Cena sjednaná"));
    m_lookups.combo(right, QStringLiteral("MENA_ID"), QStringLiteral("Měna ceny sjednané a fakturované"), m_currencies,
                    QStringLiteral("ZKRATKA_MENY"));
    boundText(*binder(), right, QStringLiteral("KURZ_ZADAVANY"), QStringLiteral("Kurz"));
    boundText(*binder(), right, QStringLiteral("CASTKA_DOMACI"), QStringLiteral("Cena sjednaná v domácí měně"))->setReadOnly(true);
    boundText(*binder(), right, QStringLiteral("CASTKA_VALUTY_FAKTUROVANA"), QStringLiteral("Cena fakturovaná"))->setReadOnly(true);
    auto* revenues = boundText(*binder(), right, QStringLiteral("CELKEM_VYNOSY"), QStringLiteral("Výnosy zásilek:"));
    revenues->setReadOnly(true);
    revenues->setToolTip(QStringLiteral("Výnos je částka fakturačních položek převedená ze zásilek\n"
                                        "patřících k této přepravě.\n"
                                        "Pokud zásilky patřící k této přepravě pojedou na více přepravách\n"
                                        "jsou výnosy ze zásilek rozdělovány poměrně i mezi další přepravy."));
    auto* costs = boundText(*binder(), right, QStringLiteral("CASTKA_DOMACI_FAKTUROVANA"), QStringLiteral("Cena fakturovaná (náklady):"));
    costs->setReadOnly(true);
    costs->setToolTip(QStringLiteral("Náklad je součet fakturačních položek za tuto přepravu"));
    auto* profit = boundText(*binder(), right, QStringLiteral("CELKEM_ZISK"), QStringLiteral("Zisk:"));
    profit->setReadOnly(true);
    profit->setToolTip(QStringLiteral("Zisk = Výnosy - Náklady"));
    return header;
}

QWidget* TsPrepravyEditForm::buildCarrierPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("PageDopravce"));
    // A company dragged from the company list becomes the carrier.
    page->setAcceptDrops(true);
    page->installEventFilter(this);
    auto* form = new QFormLayout(page);
    m_carrier = new CompanyPicker(this, IBDataEdit(), QStringLiteral("DOPRAVCE_ID"), QStringLiteral("DOPRAVCE_NAZEV_FIRMY"),
                                  QStringLiteral("BtnDopravce"));
    // The editor copies the carrier's columns itself when the key changes.
    m_carrier->setWritesName(false);
    m_carrier->setList(QStringLiteral("TaFirmyForm"));
    m_carrier->setRole(CompanyRole::Dopravce);
    m_carrier->addRow(form, QStringLiteral("Firma"));
    boundText(*binder(), form, QStringLiteral("DOPRAVCE_ULICE"), QStringLiteral("Ulice"), 40);
    boundText(*binder(), form, QStringLiteral("DOPRAVCE_MESTO"), QStringLiteral("Město"), 40);
    boundText(*binder(), form, QStringLiteral("DOPRAVCE_PSC"), QStringLiteral("PSČ"), 8);
    m_lookups.combo(form, QStringLiteral("DOPRAVCE_STAT_ID"), QStringLiteral("Stát"), m_states, QStringLiteral("NAZEV_STATU"));
    boundText(*binder(), form, QStringLiteral("DOPRAVCE_PO_BOX"), QStringLiteral("P.O.Box"), 20);
    boundText(*binder(), form, QStringLiteral("DOPRAVCE_TELEFON"), QStringLiteral("Telefon"), 20);
    boundText(*binder(), form, QStringLiteral("DOPRAVCE_FAX"), QStringLiteral("Fax"), 20);
    boundText(*binder(), form, QStringLiteral("DOPRAVCE_MAIL"), QStringLiteral("Mail"), 40);
    boundText(*binder(), form, QStringLiteral("DOPRAVCE_K_RUKAM"), QStringLiteral("Vyřizuje"), 30);
    boundText(*binder(), form, QStringLiteral("DOPRAVCE_ICO"), QStringLiteral("IČO"), 20);
    boundText(*binder(), form, QStringLiteral("DOPRAVCE_DIC"), QStringLiteral("DIČ"), 20);
    m_lookups.combo(form, QStringLiteral("DOPRAVCE_BANKA_ID"), QStringLiteral("Banka"), m_banks, QStringLiteral("NAZEV_BANKY"));
    boundText(*binder(), form, QStringLiteral("DOPRAVCE_UCET"), QStringLiteral("Účet"), 30);
    return page;
}

QWidget* TsPrepravyEditForm::buildItemsPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    m_itemsGrid = new TSabDetailGrid(m_items, page);
    m_itemsGrid->setObjectName(QStringLiteral("GridFaktPol"));
    m_itemsGrid->setToolTip(QStringLiteral("Fakturační položky přijaté"));
    m_itemsGrid->GeneratorID = QStringLiteral("GEN_SPE_PREPRAVY_FAKT_POL_ID");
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
    connect(m_itemsGrid, &TSabDetailGrid::changed, this, [this] {
        Zmeneno = true;
        sumInvoiced();
    });
    connect(m_items, &TMyIBDataSet::rowRemoved, this, &TsPrepravyEditForm::sumInvoiced);
    return page;
}

TSabDetailGrid* TsPrepravyEditForm::buildOtherPage(TMyIBDataSet* rows, const char* name, const QString& generator)
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* grid = new TSabDetailGrid(rows, page);
    grid->setObjectName(QString::fromLatin1(name));
    grid->GeneratorID = generator;
    grid->fillNewRow = [this, rows] { fillNewOther(rows); };
    grid->addColumn(QStringLiteral("POPIS"), QStringLiteral("Popis"), 260);
    grid->addColumn(QStringLiteral("CASTKA_VALUTY"), QStringLiteral("Částka valuty"), 100);
    grid->addColumn(QStringLiteral("MENA_ID"), QStringLiteral("Měna"), 60);
    grid->addColumn(QStringLiteral("KURZ_ZADAVANY"), QStringLiteral("Kurz"), 70);
    grid->addColumn(QStringLiteral("CASTKA_DOMACI"), QStringLiteral("Částka domácí"), 100, true);
    QList<DataGrid::Column> columns = grid->grid()->columns();
    for (DataGrid::Column& c : columns) {
        if (c.field == QStringLiteral("CASTKA_DOMACI"))
            c.summary = SummaryKind::Sum;
    }
    grid->grid()->setColumns(columns);
    grid->grid()->setFooterVisible(true);
    addMoveRowActions(*grid->toolBar(), *grid->grid(), QStringLiteral("CISLO_RADKU"));
    layout->addWidget(grid);
    connect(grid, &TSabDetailGrid::changed, this, [this] { Zmeneno = true; });
    return grid;
}

QWidget* TsPrepravyEditForm::buildNotePage(const QString& field, const QString& caption)
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    auto* note = new QPlainTextEdit(page);
    note->setObjectName(QStringLiteral("ed") + field);
    labelledRow(form, caption, note);
    binder()->bind(note, field);
    return page;
}

// --- opening -------------------------------------------------------------------------------------

bool TsPrepravyEditForm::openLookups()
{
    bool all = m_lookups.reopenAll();
    // The other revenues and costs show and offer their currency by its code.
    QList<QPair<QVariant, QString>> codes;
    if (m_currencies->isOpen()) {
        for (int row = 0; row < m_currencies->recordCount(); ++row)
            codes.append({m_currencies->valueAt(row, m_currencies->fieldIndex(QStringLiteral("ID"))),
                          m_currencies->valueAt(row, m_currencies->fieldIndex(QStringLiteral("ZKRATKA_MENY"))).toString().trimmed()});
    }
    for (TSabDetailGrid* grid : {m_revenuesGrid, m_costsGrid}) {
        QList<DataGrid::Column> columns = grid->grid()->columns();
        for (DataGrid::Column& c : columns) {
            if (c.field == QStringLiteral("MENA_ID"))
                c.lookup = codes;
        }
        grid->grid()->setColumns(columns);
    }
    return all;
}

bool TsPrepravyEditForm::openDetails()
{
    const QVariant id = IBDataEdit()->value(QStringLiteral("ID"));
    const struct
    {
        TMyIBDataSet* rows;
        const char* failure;
    } details[] = {{m_items, "Nelze otevřít fakturační položky."},
                   {m_otherRevenues, "Nelze otevřít seznam ostatních výnosů."},
                   {m_otherCosts, "Nelze otevřít seznam ostatních nákladů."}};
    bool all = true;
    for (const auto& d : details) {
        try {
            d.rows->close();
            d.rows->cancelUpdates();
            d.rows->setParam(QStringLiteral("ID_PREPRAVY"), id);
            d.rows->open();
            d.rows->fetchAll();
        } catch (const std::exception& e) {
            Chyba(QString::fromUtf8(d.failure), e);
            all = false;
        }
    }
    if (!m_loadingList->open())
        all = false;
    for (TSabDetailGrid* grid : {m_itemsGrid, m_revenuesGrid, m_costsGrid})
        grid->updateButtons();
    return all;
}

bool TsPrepravyEditForm::FirstShow()
{
    openLookups();
    m_lookups.bindPending();
    readNumberFormat();
    m_startedNew = TypEditace == EditMode::New;
    const bool shown = TSabEdit::FirstShow();
    if (shown)
        afterOpen();
    return shown;
}

bool TsPrepravyEditForm::beginNext()
{
    // A saved new transport is edited from then on; the next one is new again.
    if (m_startedNew)
        TypEditace = EditMode::New;
    const bool opened = TSabEdit::beginNext();
    if (opened)
        afterOpen();
    return opened;
}

void TsPrepravyEditForm::readNumberFormat()
{
    QString stored;
    FbDatabase* database = IBDataEdit()->database();
    if (database && database->isConnected())
        kvoro::readNumberFormat(*database, QString::fromLatin1(kTransportFormatName), &stored,
                                QStringLiteral("Nelze načíst formát čísla přepravy."));
    m_format = effectiveTransportFormat(stored);
}

void TsPrepravyEditForm::fillNewRecord()
{
    TMyIBDataSet* data = IBDataEdit();
    fillRememberedSeries(*data, settings(), kSection);
    data->setValue(QStringLiteral("VYRIZENO"), QStringLiteral("F"));
    data->setValue(QStringLiteral("STORNO"), QStringLiteral("F"));
    data->setValue(QStringLiteral("UZAVRENO"), QStringLiteral("F"));
    data->setValue(QStringLiteral("FLAGDEL"), QStringLiteral("F"));
    data->setValue(QStringLiteral("CASTKA_VALUTY"), 0);
    data->setValue(QStringLiteral("DATUM_DOHODY"), QDate::currentDate());
    data->setValue(QStringLiteral("ROK"), QDate::currentDate().year());
    fillCurrentFirm(*data);
    data->setValue(QStringLiteral("ZADAL"), currentUser());
    data->setValue(QStringLiteral("ZAPSAL"), currentUser());
    for (const char* field : {"CASTKA_DOMACI", "CELKEM_VYNOSY", "CELKEM_NAKLADY", "CELKEM_ZISK"})
        data->setValue(QString::fromLatin1(field), 0);
    data->setValue(QStringLiteral("MENA_ID"), m_rate->homeCurrency());
    data->setValue(QStringLiteral("KURZ_ZADAVANY"), 1);
    data->setValue(QStringLiteral("KURZ_SKUTECNY"), 1.0);
}

void TsPrepravyEditForm::afterOpen()
{
    Otevirani = true;
    m_reactions = false;
    const bool isNew = TypEditace == EditMode::New;
    // The series' name and cost centre of a new record follow the remembered series.
    if (isNew && !value(QStringLiteral("ID_RADA")).isNull() && m_series->isOpen()
        && m_series->locate(QStringLiteral("ID"), value(QStringLiteral("ID_RADA")))) {
        setValue(QStringLiteral("RADA"), m_series->value(QStringLiteral("NAZEV_RADY")).toString().trimmed());
        if (!m_series->value(QStringLiteral("ID_STREDISKA")).isNull())
            setValue(QStringLiteral("ID_STREDISKA"), m_series->value(QStringLiteral("ID_STREDISKA")));
    }
    if (!isNew && value(QStringLiteral("MENA_ID")).isNull())
        setValue(QStringLiteral("MENA_ID"), m_rate->homeCurrency());
    if (value(QStringLiteral("ZADAL")).toString().trimmed().isEmpty())
        setValue(QStringLiteral("ZADAL"), currentUser());
    m_openedSeries = value(QStringLiteral("ID_RADA"));
    m_openedNumber = value(QStringLiteral("CISLO_V_RADE"));
    openLookups();
    openDetails();
    loadVatRates();
    AktualizovatCisloPrepravy();
    if (m_parentEditor)
        m_loadingList->mirrorFromParent();
    if (!isNew || m_parentEditor)
        SpocitatFinance();
    m_setCounter->setEnabled(!isNew);
    m_pages->setCurrentWidget(m_loadingList);
    binder()->load();
    m_reactions = true;
    Otevirani = false;
    Zmeneno = false;
    focusField(m_dateAgreed);
    const bool locked = value(QStringLiteral("UZAVRENO")).toString() == QStringLiteral("T");
    m_loadingList->setReadOnly(locked);
    if (locked) {
        setWritable(false);
        DialogService::instance().information(QStringLiteral("Doklad je otevřen pouze pro čtení"));
    }
}

QWidget* TsPrepravyEditForm::firstControl() const
{
    return m_dateAgreed;
}

// --- values --------------------------------------------------------------------------------------

QVariant TsPrepravyEditForm::value(const QString& field) const
{
    TMyIBDataSet* data = IBDataEdit();
    return data->isOpen() && data->hasField(field) ? data->value(field) : QVariant();
}

void TsPrepravyEditForm::setValue(const QString& field, const QVariant& v)
{
    TMyIBDataSet* data = IBDataEdit();
    if (!data->isOpen() || !data->hasField(field))
        return;
    if (!data->isEditing())
        data->edit();
    data->setValue(field, v);
}

QString TsPrepravyEditForm::currentUser() const
{
    FbDatabase* database = IBDataEdit()->database();
    return database ? database->userName().toUpper() : QString();
}

// --- rules ---------------------------------------------------------------------------------------

void TsPrepravyEditForm::fieldChanged(const QString& name)
{
    static const QStringList numberFields = {QStringLiteral("RADA"), QStringLiteral("CISLO_V_RADE"), QStringLiteral("ROK"),
                                             QStringLiteral("ZADAL"), QStringLiteral("ZAPSAL")};
    if (numberFields.contains(name)) {
        AktualizovatCisloPrepravy();
        return;
    }
    if (!m_reactions)
        return;
    if (name == QStringLiteral("DOPRAVCE_ID"))
        carrierChosen();
    else if (name == QStringLiteral("ID_TAHAC")) {
        if (!m_plateGuard)
            tractorChosen();
    } else if (name == QStringLiteral("SPZT")) {
        if (!m_plateGuard)
            tractorTyped();
    } else if (name == QStringLiteral("ID_NAVES"))
        trailerChosen();
    else if (name == QStringLiteral("ID_RIDIC"))
        driverChosen();
    else if (name == QStringLiteral("ID_STAZKY"))
        tripSheetChosen();
    else if (name == QStringLiteral("UJETO_CELKEM") || name == QStringLiteral("UJETO_S_NAKLADEM")) {
        const QVariant total = value(QStringLiteral("UJETO_CELKEM"));
        const QVariant loaded = value(QStringLiteral("UJETO_S_NAKLADEM"));
        setValue(QStringLiteral("UJETO_BEZ_NAKLADU"), total.toLongLong() - loaded.toLongLong());
    } else if (name == QStringLiteral("DATUM_DOHODY"))
        dateChanged();
    else if (name == QStringLiteral("MENA_ID"))
        currencyChosen();
    else if (name == QStringLiteral("KURZ_ZADAVANY") && !m_priceGuard) {
        m_priceGuard = true;
        m_rate->updateUnitRate();
        m_priceGuard = false;
        recomputeDomestic();
    } else if (name == QStringLiteral("CASTKA_VALUTY") && !m_priceGuard) {
        recomputeDomestic();
        keepPriceItem();
    } else if (name == QStringLiteral("CASTKA_VALUTY_FAKTUROVANA") && !m_priceGuard)
        recomputeDomestic();
    else if (name == QStringLiteral("CASTKA_DOMACI_FAKTUROVANA"))
        invoicedDomesticChanged();
    else if (name == QStringLiteral("ID_RADA"))
        seriesChosen();
    else if (name == QStringLiteral("ID_FIRMY"))
        ownFirmChosen();
}

void TsPrepravyEditForm::carrierChosen()
{
    const QVariant id = value(QStringLiteral("DOPRAVCE_ID"));
    if (id.isNull())
        return;
    QStringList columns;
    for (const auto& [from, to] : kCarrierColumns)
        columns << from;
    columns << QStringLiteral("NEAKTIVNI");
    try {
        FbDatabase* database = IBDataEdit()->database();
        FbTransaction transaction(database);
        transaction.start();
        FbStatement statement(database, &transaction);
        statement.prepare(QStringLiteral("Select ") + columns.join(QStringLiteral(", "))
                          + QStringLiteral(" from ALL_FIRMY where ID = :ID"));
        statement.setParameter(QStringLiteral("ID"), id);
        auto cursor = statement.openCursor();
        if (!cursor->fetchNext())
            return;
        if (cursor->value(int(kCarrierColumns.size())).toString() == QStringLiteral("T")) {
            cursor.reset();
            transaction.commit();
            DialogService::instance().warning(QStringLiteral("Dopravce je označen jako neaktivní a nelze jej použít"));
            setValue(QStringLiteral("DOPRAVCE_ID"), QVariant());
            return;
        }
        for (int i = 0; i < kCarrierColumns.size(); ++i) {
            QVariant v = cursor->value(i);
            if (v.typeId() == QMetaType::QString)
                v = v.toString().trimmed();
            setValue(kCarrierColumns.at(i).second, v);
        }
        cursor.reset();
        transaction.commit();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze načíst firmu."), e);
        return;
    }
    // The state may be a retired one, which the choice then offers too.
    if (m_states->isOpen() && !m_states->locate(QStringLiteral("ID"), value(QStringLiteral("DOPRAVCE_STAT_ID")))) {
        const bool reactions = m_reactions;
        m_reactions = false;
        openLookups();
        binder()->load();
        m_reactions = reactions;
    }
}

bool TsPrepravyEditForm::dropCarrier(const QVariant& companyId)
{
    if (JenProCteni || !IBDataEdit()->isOpen())
        return false;
    try {
        setValue(QStringLiteral("DOPRAVCE_ID"), companyId);
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Chyba při Drag&Drop firmy."), e);
        return false;
    }
    binder()->load();
    return !value(QStringLiteral("DOPRAVCE_ID")).isNull();
}

bool TsPrepravyEditForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pageCarrier && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
        auto* drag = static_cast<QDropEvent*>(event);
        if (!JenProCteni && fromCompanyList(drag) && !DataGrid::draggedKeys(drag->mimeData()).isEmpty()) {
            drag->acceptProposedAction();
            return true;
        }
    } else if (watched == m_pageCarrier && event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        const QList<QVariant> keys = DataGrid::draggedKeys(drop->mimeData());
        if (!JenProCteni && fromCompanyList(drop) && !keys.isEmpty()) {
            dropCarrier(keys.first());
            drop->acceptProposedAction();
            return true;
        }
    }
    return TSabEdit::eventFilter(watched, event);
}

QString TsPrepravyEditForm::carrierCondition() const
{
    // Only a whole number reaches the condition.
    const QVariant carrier = value(QStringLiteral("DOPRAVCE_ID"));
    return carrier.isNull() ? QString() : QStringLiteral("ID_FIRMY = ") + QString::number(carrier.toLongLong());
}

void TsPrepravyEditForm::vybratTahac()
{
    if (JenProCteni || !IBDataEdit()->isOpen())
        return;
    ListSelection selection;
    selection.dataset = IBDataEdit();
    selection.field = QStringLiteral("ID_TAHAC");
    const QString carrier = carrierCondition();
    selection.condition = (carrier.isEmpty() ? QString() : QStringLiteral("(") + carrier + QStringLiteral(") and "))
                          + QStringLiteral("((MOTOR_PRIP='M') or (MOTOR_PRIP is null))");
    if (!openListForSelection(QStringLiteral("TsSPZForm"), selection, handle()))
        Chyba(QStringLiteral("Nelze otevřít seznam SPZ."));
}

void TsPrepravyEditForm::vybratNaves()
{
    if (JenProCteni || !IBDataEdit()->isOpen())
        return;
    ListSelection selection;
    selection.dataset = IBDataEdit();
    selection.field = QStringLiteral("ID_NAVES");
    const QString carrier = carrierCondition();
    selection.condition = (carrier.isEmpty() ? QString() : QStringLiteral("(") + carrier + QStringLiteral(") and "))
                          + QStringLiteral("((MOTOR_PRIP='P') or (MOTOR_PRIP is null))");
    if (!openListForSelection(QStringLiteral("TsSPZForm"), selection, handle()))
        Chyba(QStringLiteral("Nelze otevřít seznam SPZ."));
}

void TsPrepravyEditForm::vybratDruhNastavby()
{
    if (JenProCteni || !IBDataEdit()->isOpen())
        return;
    ListSelection selection;
    selection.target = this;
    if (!openListForSelection(QStringLiteral("TsDruhyNastavebForm"), selection, handle()))
        Chyba(QStringLiteral("Nelze otevřít číselné řady druhů nástaveb vozu."));
}

void TsPrepravyEditForm::vybratRidice()
{
    if (JenProCteni || !IBDataEdit()->isOpen())
        return;
    ListSelection selection;
    selection.dataset = IBDataEdit();
    selection.field = QStringLiteral("ID_RIDIC");
    selection.condition = carrierCondition();
    if (!openListForSelection(QStringLiteral("TdRidiciForm"), selection, handle()))
        Chyba(QStringLiteral("Nelze otevřít seznam řidičů."));
}

void TsPrepravyEditForm::vybratStazku()
{
    if (JenProCteni || !IBDataEdit()->isOpen())
        return;
    ListSelection selection;
    selection.dataset = IBDataEdit();
    selection.field = QStringLiteral("ID_STAZKY");
    if (!openListForSelection(QStringLiteral("TdStazkyForm"), selection, handle()))
        Chyba(QStringLiteral("Nelze otevřít seznam stazek."));
}

void TsPrepravyEditForm::transferValue(const QVariant& id, int)
{
    // The body type picked: its name is what the transport keeps.
    try {
        const QVariant name = IBDataEdit()->database()->selectValue(
            QStringLiteral("select DRUH_NASTAVBY from SPE_DRUHY_NASTAVEB_VOZU where ID = :ID"), {{QStringLiteral("ID"), id}});
        setValue(QStringLiteral("DRUH_VOZU"), name.isNull() ? QVariant() : QVariant(name.toString().trimmed()));
        binder()->load();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít číselné řady druhů nástaveb vozu."), e);
    }
}

void TsPrepravyEditForm::tractorChosen()
{
    const QVariant id = value(QStringLiteral("ID_TAHAC"));
    if (id.isNull())
        return;
    try {
        FbDatabase* database = IBDataEdit()->database();
        FbTransaction transaction(database);
        transaction.start();
        FbStatement statement(database, &transaction);
        statement.prepare(
            QStringLiteral("select SPZ, ID_STREDISKA, ID_FIRMY, ID_SPZ_PRIPOJNE, DRUH_NASTAVBY from SPE_SEL_SPZ where ID = :ID"));
        statement.setParameter(QStringLiteral("ID"), id);
        auto cursor = statement.openCursor();
        if (!cursor->fetchNext())
            return;
        const QString plate = cursor->value(0).toString().trimmed();
        const QVariant centre = cursor->value(1);
        const QVariant owner = cursor->value(2);
        const QVariant trailer = cursor->value(3);
        const QVariant bodyType = cursor->value(4);
        cursor.reset();
        transaction.commit();

        m_plateGuard = true;
        setValue(QStringLiteral("SPZT"), plate);
        m_plateGuard = false;
        if (!centre.isNull())
            setValue(QStringLiteral("ID_STREDISKA"), centre);
        // A carrier already set is kept; only an empty one comes from the plate's owner.
        if (value(QStringLiteral("DOPRAVCE_NAZEV_FIRMY")).toString().trimmed().isEmpty() && !owner.isNull())
            setValue(QStringLiteral("DOPRAVCE_ID"), owner);
        setValue(QStringLiteral("ID_NAVES"), trailer);
        if (value(QStringLiteral("ID_NAVES")).isNull())
            setValue(QStringLiteral("DRUH_VOZU"), bodyType.isNull() ? QVariant() : QVariant(bodyType.toString().trimmed()));
    } catch (const std::exception& e) {
        m_plateGuard = false;
        Chyba(QStringLiteral("Nelze otevřít seznam SPZ."), e);
    }
    binder()->load();
}

void TsPrepravyEditForm::tractorTyped()
{
    const QString plate = value(QStringLiteral("SPZT")).toString().trimmed();
    QVariant match;
    if (!plate.isEmpty()) {
        try {
            match = IBDataEdit()->database()->selectValue(QStringLiteral("select first 1 ID from SPE_SPZ where SPZ = :SPZ order by ID"),
                                                          {{QStringLiteral("SPZ"), plate}});
        } catch (const std::exception& e) {
            Chyba(QStringLiteral("Nelze otevřít seznam SPZ."), e);
            return;
        }
    }
    if (match == value(QStringLiteral("ID_TAHAC")))
        return;
    // The key follows the text; the text is not rewritten from the key.
    m_plateGuard = true;
    setValue(QStringLiteral("ID_TAHAC"), match);
    m_plateGuard = false;
}

void TsPrepravyEditForm::trailerChosen()
{
    const QVariant id = value(QStringLiteral("ID_NAVES"));
    if (id.isNull()) {
        setValue(QStringLiteral("SPZN"), QVariant());
        binder()->load();
        return;
    }
    try {
        FbDatabase* database = IBDataEdit()->database();
        FbTransaction transaction(database);
        transaction.start();
        FbStatement statement(database, &transaction);
        statement.prepare(QStringLiteral("select SPZ, DRUH_NASTAVBY from SPE_SEL_SPZ where ID = :ID"));
        statement.setParameter(QStringLiteral("ID"), id);
        auto cursor = statement.openCursor();
        if (cursor->fetchNext()) {
            setValue(QStringLiteral("SPZN"), cursor->value(0).toString().trimmed());
            const QVariant bodyType = cursor->value(1);
            setValue(QStringLiteral("DRUH_VOZU"), bodyType.isNull() ? QVariant() : QVariant(bodyType.toString().trimmed()));
        }
        cursor.reset();
        transaction.commit();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít seznam SPZ."), e);
    }
    binder()->load();
}

void TsPrepravyEditForm::driverChosen()
{
    const QVariant id = value(QStringLiteral("ID_RIDIC"));
    if (id.isNull())
        return;
    try {
        const QVariant name = IBDataEdit()->database()->selectValue(
            QStringLiteral("select TRIM(PRIJMENI) || ' ' || TRIM(JMENO) from DOP_RIDICI where ID = :ID"), {{QStringLiteral("ID"), id}});
        if (!name.isNull())
            setValue(QStringLiteral("RIDIC"), name.toString().left(26));
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít seznam řidičů."), e);
    }
    binder()->load();
}

void TsPrepravyEditForm::tripSheetChosen()
{
    const QVariant id = value(QStringLiteral("ID_STAZKY"));
    if (id.isNull())
        return;
    try {
        const QVariant number = IBDataEdit()->database()->selectValue(
            QStringLiteral("select EVIDENCNI_CISLO from DOP_STAZKY where ID = :ID"), {{QStringLiteral("ID"), id}});
        setValue(QStringLiteral("CISLO_STAZKY"), number.isNull() ? QVariant() : QVariant(number.toString()));
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít seznam stazek."), e);
    }
    binder()->load();
}

void TsPrepravyEditForm::dateChanged()
{
    // Unlike a consignment, a transport takes the rate of its agreement date whenever it changes.
    if (value(QStringLiteral("MENA_ID")).isNull())
        setValue(QStringLiteral("MENA_ID"), m_rate->homeCurrency());
    else
        currencyChosen();
    loadVatRates();
}

void TsPrepravyEditForm::currencyChosen()
{
    m_priceGuard = true;
    m_rate->takeRateOfDate();
    m_priceGuard = false;
    recomputeDomestic();
    binder()->load();
}

void TsPrepravyEditForm::recomputeDomestic()
{
    if (!IBDataEdit()->isOpen())
        return;
    const QVariant rate = value(QStringLiteral("KURZ_SKUTECNY"));
    m_priceGuard = true;
    setValue(QStringLiteral("CASTKA_DOMACI"), storedAmount(domesticAmount(value(QStringLiteral("CASTKA_VALUTY")), rate)));
    m_priceGuard = false;
    const Decimal invoiced = domesticAmount(value(QStringLiteral("CASTKA_VALUTY_FAKTUROVANA")), rate);
    const auto current = toDecimal(value(QStringLiteral("CASTKA_DOMACI_FAKTUROVANA")));
    if (!current || *current != invoiced)
        setValue(QStringLiteral("CASTKA_DOMACI_FAKTUROVANA"), storedAmount(invoiced));
}

void TsPrepravyEditForm::keepPriceItem()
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
                m_itemsGrid->postRow();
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

void TsPrepravyEditForm::appendDetail(TSabDetailGrid* grid, const std::function<void()>& fill)
{
    // A row made by the program gets its key and owner as a typed one does.
    const qint64 id = ZjistiGEN_ID(*grid->rows()->database(), grid->GeneratorID, 1);
    if (id < 0)
        throw std::runtime_error("Nelze získat klíč řádku.");
    grid->appendRow([&] {
        grid->rows()->setValue(QStringLiteral("ID"), id);
        grid->rows()->setValue(QStringLiteral("ID_PREPRAVY"), value(QStringLiteral("ID")));
        fill();
    });
}

void TsPrepravyEditForm::sumInvoiced()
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

void TsPrepravyEditForm::invoicedDomesticChanged()
{
    m_loadingList->costChanged();
    SpocitatFinance();
}

void TsPrepravyEditForm::SpocitatFinance()
{
    if (!IBDataEdit()->isOpen())
        return;
    const Finance finance =
        financePrepravy({m_loadingList->revenues()}, toDecimal(value(QStringLiteral("CASTKA_DOMACI_FAKTUROVANA"))).value_or(Decimal()));
    const bool wasOpening = Otevirani;
    setValue(QStringLiteral("CELKEM_VYNOSY"), storedAmount(finance.vynosy));
    setValue(QStringLiteral("CELKEM_NAKLADY"), storedAmount(finance.naklady));
    setValue(QStringLiteral("CELKEM_ZISK"), storedAmount(finance.zisk));
    Otevirani = wasOpening;
}

void TsPrepravyEditForm::fillNewItem()
{
    m_itemGuard = true;
    m_items->setValue(QStringLiteral("ID_PREPRAVY"), IBDataEdit()->value(QStringLiteral("ID")));
    m_items->setValue(QStringLiteral("CENA_ZAKLAD"), 0);
    m_items->setValue(QStringLiteral("MNOZSTVI"), 1);
    m_items->setValue(QStringLiteral("DPH_PROCENTA"), QVariant::fromValue(m_defaultVat));
    m_items->setValue(QStringLiteral("DPH_CASTKA"), 0);
    m_items->setValue(QStringLiteral("CENA_S_DPH"), 0);
    m_items->setValue(QStringLiteral("FLAG"), QStringLiteral(" "));
    m_itemGuard = false;
}

void TsPrepravyEditForm::itemFieldChanged(const QString& name)
{
    m_itemGuard = true;
    try {
        applyItemPrice(*m_items, name);
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Záznam nelze upravit."), e);
    }
    m_itemGuard = false;
}

void TsPrepravyEditForm::fillNewOther(TMyIBDataSet* rows)
{
    m_otherGuard = true;
    rows->setValue(QStringLiteral("ID_PREPRAVY"), IBDataEdit()->value(QStringLiteral("ID")));
    int highest = 0;
    const int line = rows->fieldIndex(QStringLiteral("CISLO_RADKU"));
    for (int r = 0; r < rows->recordCount(); ++r)
        highest = std::max(highest, rows->valueAt(r, line).toInt());
    rows->setValue(QStringLiteral("CISLO_RADKU"), highest + 1);
    m_otherGuard = false;
}

void TsPrepravyEditForm::otherFieldChanged(TMyIBDataSet* rows, const QString& name)
{
    const QVariant currency = rows->value(QStringLiteral("MENA_ID"));
    FbDatabase* database = rows->database();
    if (!database)
        return;
    m_otherGuard = true;
    // Every rate is that of the transport's agreement date.
    const QDate date = value(QStringLiteral("DATUM_DOHODY")).toDate();
    if ((name == QStringLiteral("MENA_ID") || name == QStringLiteral("CASTKA_VALUTY")) && !currency.isNull() && date.isValid()) {
        Decimal quoted;
        Decimal unit;
        int units = 1;
        if (KurzyOfDatumMena(*database, m_rate->homeCurrency(), currency, quoted, unit, units, date)) {
            rows->setValue(QStringLiteral("KURZ_ZADAVANY"), QVariant::fromValue(quoted));
            rows->setValue(QStringLiteral("KURZ_SKUTECNY"), unit.toDouble());
        }
        if (m_currencies->isOpen() && m_currencies->locate(QStringLiteral("ID"), currency) && rows->hasField(QStringLiteral("MENA")))
            rows->setValue(QStringLiteral("MENA"), m_currencies->value(QStringLiteral("ZKRATKA_MENY")));
    } else if (name == QStringLiteral("KURZ_ZADAVANY")) {
        int units = 1;
        try {
            if (!currency.isNull())
                units = std::max<qint64>(1, database
                                                ->selectValue(QStringLiteral("Select MNOZSTVI_MENY from ALL_MENY where ID = :ID"),
                                                              {{QStringLiteral("ID"), currency}})
                                                .toLongLong());
        } catch (const std::exception&) {
            units = 1;
        }
        rows->setValue(
            QStringLiteral("KURZ_SKUTECNY"),
            CurrencyRate::unitRateOf(toDecimal(rows->value(QStringLiteral("KURZ_ZADAVANY"))).value_or(Decimal()), units).toDouble());
    } else {
        m_otherGuard = false;
        return;
    }
    rows->setValue(QStringLiteral("CASTKA_DOMACI"), storedAmount(domesticAmount(rows->value(QStringLiteral("CASTKA_VALUTY")),
                                                                                rows->value(QStringLiteral("KURZ_SKUTECNY")))));
    m_otherGuard = false;
}

void TsPrepravyEditForm::loadVatRates()
{
    const QDate date = value(QStringLiteral("DATUM_DOHODY")).toDate();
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

void TsPrepravyEditForm::ownFirmChosen()
{
    try {
        m_centres->close();
        if (m_centres->transaction()->isActive())
            m_centres->transaction()->commit();
        m_centres->setParam(QStringLiteral("ID_FIRMY"), value(QStringLiteral("ID_FIRMY")));
        m_centres->setParam(QStringLiteral("ID_STREDISKA"), value(QStringLiteral("ID_STREDISKA")));
        m_centres->open();
        m_centres->fetchAll();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít seznam středisek."), e);
    }
    binder()->load();
}

void TsPrepravyEditForm::seriesChosen()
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
    binder()->load();
    if (choice.warnGap)
        DialogService::instance().warning(QString::fromUtf8(kSeriesGapWarning));
    if (IniFile* ini = settings())
        ini->writeString(kSection, QStringLiteral("Rada"), id.toString());
}

void TsPrepravyEditForm::AktualizovatCisloPrepravy()
{
    if (!IBDataEdit()->isOpen())
        return;
    QVariantMap row;
    for (const char* f : {"RADA", "CISLO_V_RADE", "ROK", "ZADAL", "ZAPSAL"})
        row.insert(QString::fromLatin1(f), value(QString::fromLatin1(f)));
    const QVariant formatted = kvoro::AktualizovatCisloPrepravy(m_format, row);
    if (formatted != value(QStringLiteral("CISLO_PREPRAVY")))
        setValue(QStringLiteral("CISLO_PREPRAVY"), formatted);
    m_formatted->setText(formatted.toString());
    m_formatted->setVisible(!value(QStringLiteral("CISLO_V_RADE")).isNull());
}

void TsPrepravyEditForm::NastavitPocitadlo()
{
    const QVariant series = value(QStringLiteral("ID_RADA"));
    const QVariant number = value(QStringLiteral("CISLO_V_RADE"));
    if (series.isNull() || number.isNull() || !IBDataEdit()->database())
        return;
    DocumentNumber counter(*IBDataEdit()->database());
    if (counter.setGenerator(seriesGenerator(SeriesKind::Transports, series.toLongLong())))
        counter.setCounter(number.toLongLong());
}

void TsPrepravyEditForm::FormatCisla()
{
    TSabEditCisloFrm dialog(this);
    dialog.setWindowTitle(QStringLiteral("Formát čísla přepravy"));
    dialog.AddField(QStringLiteral("statický text"), QStringLiteral("S"), true, false, QStringLiteral("-"), true, true);
    dialog.AddField(QStringLiteral("číselná řada"), QStringLiteral("D"), true, false, QStringLiteral("ZZK"), true, true);
    dialog.AddField(QStringLiteral("číslo v řadě"), QStringLiteral("CCCCC"), true, true, QStringLiteral("234"), true, true);
    dialog.AddField(QStringLiteral("zadal"), QStringLiteral("Z"), true, false, QStringLiteral("ZADAL"), true, true);
    dialog.AddField(QStringLiteral("zapsal"), QStringLiteral("L"), true, false, QStringLiteral("ZAPSAL"), true, true);
    dialog.AddField(QStringLiteral("rok"), QStringLiteral("RRRR"), true, true, QStringLiteral("2003"), true, true);
    dialog.NastavitVychoziSablonu(m_format);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_format = effectiveTransportFormat(dialog.NacistVyslednouSablonu());
    AktualizovatCisloPrepravy();
    storeNumberFormat(*IBDataEdit()->database(), QString::fromLatin1(kTransportFormatName), dialog.NacistVyslednouSablonu());
}

// --- saving --------------------------------------------------------------------------------------

bool TsPrepravyEditForm::PovinnePolozky()
{
    if (!TSabEdit::PovinnePolozky())
        return false;
    const struct
    {
        const char* field;
        const char* message;
        QWidget* control;
    } required[] = {
        {"DATUM_DOHODY", "Datum dohody musí být zadán.", m_dateAgreed},
        {"ID_RADA", "Číselná řada musí být zadána.", m_seriesBox},
        {"ROK", "Rok objednání musí být zadán.", m_yearBox},
        {"ID_FIRMY", "Firma musí být zadána.", m_firm->box()},
        {"ID_STREDISKA", "Středisko musí být zadáno.", m_centreBox},
        {"ZADAL", "Zadavatel záznamu musí být zadán.", m_zadal},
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

void TsPrepravyEditForm::showPage(QWidget* page, QWidget* focus)
{
    m_pages->setCurrentWidget(page);
    if (focus)
        focusField(focus);
}

void TsPrepravyEditForm::declareDocument()
{
    DocumentStore& store = documentStore();
    store.setHeaderFailure(QStringLiteral("Nelze uložit hlavičku záznamu"));
    store.setServerKept(kServerKept + kRecalculated);
    DocumentNumbering numbering;
    numbering.field = QStringLiteral("CISLO_V_RADE");
    numbering.generator = [this] { return seriesGenerator(SeriesKind::Transports, value(QStringLiteral("ID_RADA")).toLongLong()); };
    numbering.uniqueIndex = QStringLiteral("UNQ_SPE_PREPRAVY_CISLO_INDEX");
    numbering.typed = DocumentNumbering::Typed::Refuse;
    numbering.typedTaken = QStringLiteral("Nelze uložit hlavičku záznamu. Číslo přepravy je v této řadě již obsazeno jinou přepravou.");
    numbering.apply = [this](qint64 number) {
        setValue(QStringLiteral("CISLO_V_RADE"), number);
        AktualizovatCisloPrepravy();
    };
    store.setNumbering(std::move(numbering));
    store.addPart({nullptr,
                   {},
                   [this] { return m_loadingList->store(); },
                   {},
                   [this] { showPage(m_loadingList, nullptr); },
                   [this] { m_loadingList->committed(); }});
    auto rows = [this](TMyIBDataSet* data, const char* failure, QWidget* page, TSabDetailGrid* grid) {
        return DocumentPart{data, {}, {}, QString::fromUtf8(failure), [this, page, grid] { showPage(page, grid->grid()); }, {}};
    };
    store.addPart(rows(m_otherRevenues, "Nelze uložit seznam ostatních výnosů.", m_pageRevenues, m_revenuesGrid));
    store.addPart(rows(m_otherCosts, "Nelze uložit seznam ostatních nákladů.", m_pageCosts, m_costsGrid));
    store.addPart(rows(m_items, "Nelze uložit fakturační položky.", m_pageItems, m_itemsGrid));
    store.addPart(store.procedurePart(QStringLiteral("SPE_PREPRAVA_RECALC"), QStringLiteral("Nelze přepočítat přepravu.")));
    store.addPart({nullptr,
                   {},
                   [this] {
                       if (m_parentEditor)
                           m_loadingList->mirrorIntoParent();
                       return true;
                   },
                   {},
                   {},
                   {}});
}

bool TsPrepravyEditForm::Ulozit()
{
    if (!recordStillOpen() || !PovinnePolozky())
        return false;
    // Rows being typed in the lists go into their caches first.
    if (!m_loadingList->settle()) {
        showPage(m_loadingList, nullptr);
        return false;
    }
    for (auto [grid, page] :
         {std::pair{m_revenuesGrid, m_pageRevenues}, std::pair{m_costsGrid, m_pageCosts}, std::pair{m_itemsGrid, m_pageItems}}) {
        if (!grid->settle()) {
            showPage(page, grid->grid());
            return false;
        }
    }
    setValue(QStringLiteral("ZAPSAL"), currentUser());
    AktualizovatCisloPrepravy();
    if (!saveDocument())
        return false;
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

void TsPrepravyEditForm::handleMessage(int message, qint64 wParam, qint64 lParam)
{
    TSabEdit::handleMessage(message, wParam, lParam);
    if (!IBDataEdit()->isOpen())
        return;
    switch (message) {
    case DOP_STREDISKA_CHANGE:
    case ALL_STATY_CHANGE:
    case ALL_BANKY_CHANGE:
    case ALL_MENY_CHANGE:
    case SPE_RADY_PREPRAV_CHANGE:
    case SPE_DRUHY_NASTAVEB_VOZU_CHANGE: {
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
