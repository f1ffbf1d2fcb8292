/*
 * Edits one transport record of SPE_PREPRAVY on top of ForwardingEditor, which takes the
 * numbering, relation and save rules from transportKind(). The constructor wires the lookups, the
 * two detail datasets of other revenues and costs and the pages in tab order, and the loading list
 * both on a page and as a document part. Each change of an edited column arrives in fieldChanged,
 * which sends it to a handler that fills the dependent columns (plates, driver, trip sheet,
 * carrier address, rates, distances). m_plateGuard and m_otherGuard stop a handler's own writes
 * from re-entering it. The revenue, cost and profit totals are rebuilt in SpocitatFinance from the
 * loading list's revenues and the invoiced domestic cost.
 */
#include "forwarding/TsPrepravyEditForm.h"

#include "forwarding/DocumentFinance.h"
#include "forwarding/NumberFormats.h"
#include "forwarding/Spreading.h"
#include "forwarding/TransportLoadingList.h"
#include "forwarding/TransportNumber.h"
#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/documents/DocumentStore.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/grid/DataGrid.h"
#include "framework/grid/GridRoutines.h"
#include "framework/routines/Lookups.h"
#include "masterdata/CompanyPicker.h"
#include "masterdata/CurrencyRate.h"
#include "masterdata/VatPayerWarning.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kvoro {

namespace {

// Describes transports to the shared forwarding editor: the relation and owner key, the number
// field, format and series, the unique index on the number, and the message used when a typed
// number is already taken by another transport in the series.
ForwardingKind transportKind()
{
    ForwardingKind kind;
    kind.series = SeriesKind::Transports;
    kind.relation = QStringLiteral("SPE_PREPRAVY");
    kind.ownerKey = QStringLiteral("ID_PREPRAVY");
    kind.section = QStringLiteral("Prepravy");
    kind.dateField = QStringLiteral("DATUM_DOHODY");
    kind.numberField = QStringLiteral("CISLO_PREPRAVY");
    kind.noun = QStringLiteral("přepravy");
    kind.formatName = QString::fromLatin1(kTransportFormatName);
    kind.effectiveFormat = effectiveTransportFormat;
    // Adapts AktualizovatCisloPrepravy to the callback signature that the kind expects.
    kind.formatNumber = [](const QString& format, const QVariantMap& row) { return AktualizovatCisloPrepravy(format, row); };
    kind.uniqueIndex = QStringLiteral("UNQ_SPE_PREPRAVY_CISLO_INDEX");
    kind.typedNumber = DocumentNumbering::Typed::Refuse;
    kind.typedTaken = QStringLiteral("Nelze uložit hlavičku záznamu. Číslo přepravy je v této řadě již obsazeno jinou přepravou.");
    // Columns the database keeps and the editor never writes.
    kind.serverKept = {QStringLiteral("FAKT_PRIJATA"), QStringLiteral("FAKT_VYDANA"), QStringLiteral("POPLATKY"), QStringLiteral("TISTENO"),
                       QStringLiteral("ID_UNIKATNI_INDEX")};
    // What SPE_PREPRAVA_RECALC brings up to date.
    kind.recalculated = {QStringLiteral("CASTKA_VALUTY_FAKTUROVANA"), QStringLiteral("CASTKA_DOMACI_FAKTUROVANA"),
                         QStringLiteral("CELKEM_VYNOSY"), QStringLiteral("CELKEM_NAKLADY"), QStringLiteral("CELKEM_ZISK")};
    return kind;
}

// The columns written for rows of both other revenues and other costs, because both tables have
// the same layout with the owner key and line number first.
const QStringList kOtherColumns = {"ID_PREPRAVY", "CISLO_RADKU",   "POPIS",         "CASTKA_VALUTY",
                                   "MENA_ID",     "KURZ_ZADAVANY", "KURZ_SKUTECNY", "CASTKA_DOMACI"};

// Whether a drop comes from the grid of the company list: the dragged keys are companies then.
bool fromCompanyList(const QDropEvent* event)
{
    // Walks from the drag source up through its parents, so a drag from a grid nested inside
    // either company list form is recognised by the form's object name; a drag with no source
    // gives false.
    for (QObject* o = event->source(); o; o = o->parent()) {
        const QString name = o->objectName();
        if (name == QStringLiteral("TaFirmyForm") || name == QStringLiteral("TaFirmyVyberForm"))
            return true;
    }
    return false;
}

} // namespace

// The kind goes to the base class before anything else. The lookups are created before buildHeader
// and buildCarrierPage, whose combos read them. The detail datasets are created before
// buildOtherPage, which builds their grids.
TsPrepravyEditForm::TsPrepravyEditForm(QWidget* parent) : ForwardingEditor(transportKind(), parent)
{
    setObjectName(QStringLiteral("TsPrepravyEditForm"));
    setRecordCaptions(QStringLiteral("Nová přeprava"), QStringLiteral("Editace přepravy"));
    // Left joins, so a transport with no own firm, or with no row in SPE_SEL_PREPRAVY, still
    // opens.
    setRelation(QStringLiteral("SPE_PREPRAVY"),
                QStringLiteral("Select A.*, F.NAZEV_FIRMY as FIRMA, V.VYNOS_ZASILEK, V.NAKLAD_ZASILEK, V.ZISK_ZASILEK, V.FAKT_VYNOSY, "
                               "V.FAKT_NAKLADY, V.ZISKOVOST from SPE_PREPRAVY A left join ALL_FIRMY F on F.ID = A.ID_FIRMY "
                               "left join SPE_SEL_PREPRAVY V on V.ID = A.ID where A.ID=:ID"));
    // The generator that supplies the key of a new transport.
    GeneratorID = QStringLiteral("GEN_SPE_PREPRAVY_ID");

    // Each lookup offers only the rows not marked deleted, plus the row the record references
    // through its parameter, so an older record still shows a retired value.
    m_series = addLookup(
        "IBDataRady",
        QStringLiteral(
            "select ID, NAZEV_RADY, POPIS, ID_STREDISKA from SPE_RADY_PREPRAV where (FLAGDEL='F') or (ID=:ID_RADA) order by NAZEV_RADY"),
        QStringLiteral("Nelze otevřít číselné řady přeprav."), {SPE_RADY_PREPRAV_CHANGE});
    // Limited to the centres of the own firm plus the centre already set; ownFirmChosen reopens it
    // with new parameters when the firm changes.
    m_centres = addLookup(
        "IBDataStrediska",
        QStringLiteral(
            "select ID, NAZEV_STREDISKA from DOP_STREDISKA where (ID_FIRMY = :ID_FIRMY) or (ID = :ID_STREDISKA) order by NAZEV_STREDISKA"),
        QStringLiteral("Nelze otevřít seznam středisek."), {DOP_STREDISKA_CHANGE});
    // Reopened by carrierChosen when a copied carrier state is not among the rows it read.
    m_states = addLookup(
        "IBDataStaty",
        QStringLiteral(
            "select ID, ZKRATKA_STATU, NAZEV_STATU from ALL_STATY where (FLAGDEL='F') or (ID=:DOPRAVCE_STAT_ID) order by NAZEV_STATU"),
        QStringLiteral("Nelze otevřít seznam států."), {ALL_STATY_CHANGE});
    m_bodyTypes =
        addLookup("IBDataDruhyNastaveb", QStringLiteral("select ID, DRUH_NASTAVBY from SPE_DRUHY_NASTAVEB_VOZU order by DRUH_NASTAVBY"),
                  QStringLiteral("Nelze otevřít číselné řady druhů nástaveb vozu."), {SPE_DRUHY_NASTAVEB_VOZU_CHANGE});
    // Both detail datasets read through selectable procedures keyed by ID_PREPRAVY, while
    // writeStatements sends their writes to the matching tables with the shared column list.
    m_otherRevenues = detailRows("IBDataOstVynosy", QStringLiteral("select * from SPE_SEL_PREPRAVY_OST_VYNOSY(:ID_PREPRAVY)"));
    writeStatements(m_otherRevenues, QStringLiteral("SPE_PREPRAVY_OST_VYNOSY"), kOtherColumns);
    m_otherCosts = detailRows("IBDataOstNaklady", QStringLiteral("select * from SPE_SEL_PREPRAVY_OST_NAKLADY(:ID_PREPRAVY)"));
    writeStatements(m_otherCosts, QStringLiteral("SPE_PREPRAVY_OST_NAKLADY"), kOtherColumns);

    buildHeader();
    // Watches DOPRAVCE_DIC and shows the unreliable VAT payer notice under the header.
    formLayout()->addRow(
        new VatPayerWarning(IBDataEdit(), QStringLiteral("DOPRAVCE_DIC"), QStringLiteral("Dopravce je nespolehlivý plátce DPH."), Panel()));
    // The loading list is both a page and a document part; the part's callbacks store its rows,
    // bring its page into view and report the commit to it.
    m_loadingList = TransportLoadingList::create(this);
    addPage(m_loadingList, QStringLiteral("Zásilky (ložná listina)"));
    addSettle(m_loadingList, [this] { return m_loadingList->settle(); });
    documentStore().addPart({nullptr,
                             {},
                             [this] { return m_loadingList->store(); },
                             {},
                             [this] { showPage(m_loadingList); },
                             [this] { m_loadingList->committed(); },
                             {}});
    // Locking or unlocking the editor makes the loading list read-only or editable with it.
    onLocked([this](bool locked) { m_loadingList->setReadOnly(locked); });
    m_pageCarrier = addPage(buildCarrierPage(), QStringLiteral("Dopravce"));
    m_revenuesGrid =
        buildOtherPage(m_otherRevenues, "GridOstVynosy", QStringLiteral("GEN_SPE_PREPRAVY_OST_VYNOSY_ID"), QStringLiteral("Ostatní výnosy"),
                       "Nelze otevřít seznam ostatních výnosů.", "Nelze uložit seznam ostatních výnosů.");
    m_costsGrid =
        buildOtherPage(m_otherCosts, "GridOstNaklady", QStringLiteral("GEN_SPE_PREPRAVY_OST_NAKLADY_ID"), QStringLiteral("Ostatní náklady"),
                       "Nelze otevřít seznam ostatních nákladů.", "Nelze uložit seznam ostatních nákladů.");
    // Both note pages are built alike from field and caption pairs; the captions are UTF-8
    // literals, hence fromUtf8, while the field names are ASCII.
    for (const auto& [field, caption] :
         {std::pair{"TISKNUTA_POZNAMKA", "Tisknuté poznámky"}, std::pair{"FIREMNI_POZNAMKA", "Firemní poznámky"}}) {
        auto* page = new QWidget(this);
        addNote(new QFormLayout(page), QString::fromLatin1(field), QString::fromUtf8(caption));
        addPage(page, QString::fromUtf8(caption));
    }
    addPage(buildItemsPage(QStringLiteral("Fakturační položky přijaté"), QStringLiteral("GEN_SPE_PREPRAVY_FAKT_POL_ID")),
            QStringLiteral("Fakturační položky"));

    // A change in the loading list marks the record changed and recomputes the totals, except
    // while the record is opening, so that opening it does not make it dirty.
    connect(m_loadingList, &TransportLoadingList::rowsChanged, this, [this] {
        if (Otevirani)
            return;
        Zmeneno = true;
        SpocitatFinance();
    });
    // Changes of the edited record are routed to fieldChanged by column name, but not while
    // opening or while the dataset is closed.
    connect(IBDataEdit(), &TMyIBDataSet::fieldChanged, this, [this](int, int field) {
        if (!Otevirani && IBDataEdit()->isOpen())
            fieldChanged(IBDataEdit()->field(field).name);
    });
    // Changes in either detail dataset go to otherFieldChanged unless m_otherGuard is set, which
    // otherFieldChanged and fillNewRow do while writing rows themselves, so their own writes do
    // not trigger another recalculation.
    for (TMyIBDataSet* rows : {m_otherRevenues, m_otherCosts}) {
        connect(rows, &TMyIBDataSet::fieldChanged, this, [this, rows](int, int field) {
            if (!m_otherGuard && rows->isOpen())
                otherFieldChanged(rows, rows->field(field).name);
        });
    }
    // Adds the numbering, recalculation and mirroring parts after the loading list's part.
    declareDocument();
    resize(1000, 760);
}

TsPrepravyEditForm::~TsPrepravyEditForm() = default;

// --- building ------------------------------------------------------------------------------------

void TsPrepravyEditForm::buildHeader()
{
    QFormLayout* left = nullptr;
    QFormLayout* middle = nullptr;
    QFormLayout* right = nullptr;
    // headerPanel hands out the three column layouts of the header.
    headerPanel(&left, &middle, &right);
    addNumberRows(left, QStringLiteral("Datum dohody"),
                  QStringLiteral("V případě, že není číslo zadané, použije se před uložením dokladu\n"
                                 "číslo z generátoru číselné řady."));
    // Picker for the own firm; the condition offers only companies that own at least one cost
    // centre.
    m_firm = new CompanyPicker(this, IBDataEdit(), QStringLiteral("ID_FIRMY"), QStringLiteral("FIRMA"));
    // Own firms are the companies that have cost centres.
    m_firm->setList(QStringLiteral("TaFirmyForm"));
    m_firm->setCondition([] { return QStringLiteral("(A.ID in (select ID_FIRMY from DOP_STREDISKA))"); });
    m_firm->setSearchByName(false);
    m_firm->addRow(left, QStringLiteral("Firma"));
    addFirmRows(left, m_firm->box(), 128);
    addText(left, QStringLiteral("POZICE_OBJEDNAVATELE"), QStringLiteral("Zakázka"), 20);
    addCheck(left, QStringLiteral("VYRIZENO"), QStringLiteral("Vyřízeno"));
    addCheck(left, QStringLiteral("STORNO"), QStringLiteral("Storno"));

    withButton(middle, QStringLiteral("SPZT"), QStringLiteral("SPZ tahač"), 10, "BtnTahac", [this] { vybratTahac(); });
    withButton(middle, QStringLiteral("SPZN"), QStringLiteral("SPZ návěs"), 10, "BtnNaves", [this] { vybratNaves(); });
    withButton(middle, QStringLiteral("DRUH_VOZU"), QStringLiteral("Druh nástavby"), 30, "BtnDruhNastavby",
               [this] { vybratDruhNastavby(); });
    // The driver box is kept so that typing in it can drop the link to a picked driver.
    m_driverBox = withButton(middle, QStringLiteral("RIDIC"), QStringLiteral("Řidič"), 26, "BtnRidic", [this] { vybratRidice(); });
    // A typed name is free text: it no longer names the driver picked.
    connect(m_driverBox, &QLineEdit::textEdited, this, [this] {
        // textEdited fires only on user typing, not when the binder sets the text, so the name
        // written by driverChosen keeps ID_RIDIC; once the name is typed over, the key is cleared.
        if (!value(QStringLiteral("ID_RIDIC")).isNull())
            setValue(QStringLiteral("ID_RIDIC"), QVariant());
    });
    addText(middle, QStringLiteral("MZDA_RIDICE"), QStringLiteral("Mzda řidiče"));
    withButton(middle, QStringLiteral("CISLO_STAZKY"), QStringLiteral("Číslo stazky"), 20, "BtnStazka", [this] { vybratStazku(); });
    addText(middle, QStringLiteral("CMR"), QStringLiteral("Číslo CMR"), 20);
    addText(middle, QStringLiteral("UJETO_CELKEM"), QStringLiteral("Ujeto celkem:"));
    addText(middle, QStringLiteral("UJETO_S_NAKLADEM"), QStringLiteral("s nákladem:"));
    // Derived in fieldChanged from the total and loaded distances, so it is not editable; the
    // three columns below are among the columns the database keeps.
    addText(middle, QStringLiteral("UJETO_BEZ_NAKLADU"), QStringLiteral("bez nákladu:"))->setReadOnly(true);
    addText(middle, QStringLiteral("FAKT_PRIJATA"), QStringLiteral("Faktura přijatá"))->setReadOnly(true);
    addText(middle, QStringLiteral("FAKT_VYDANA"), QStringLiteral("Faktura vydaná"))->setReadOnly(true);
    addText(middle, QStringLiteral("POPLATKY"), QStringLiteral("Poplatky"))->setReadOnly(true);

    addPriceRows(right);
    // The read-only fields below are the ones SPE_PREPRAVA_RECALC brings up to date and
    // SpocitatFinance refills.
    addText(right, QStringLiteral("CASTKA_VALUTY_FAKTUROVANA"), QStringLiteral("Cena fakturovaná"))->setReadOnly(true);
    auto* revenues = addText(right, QStringLiteral("CELKEM_VYNOSY"), QStringLiteral("Výnosy zásilek:"));
    revenues->setReadOnly(true);
    revenues->setToolTip(QStringLiteral("Výnos je částka fakturačních položek převedená ze zásilek\n"
                                        "patřících k této přepravě.\n"
                                        "Pokud zásilky patřící k této přepravě pojedou na více přepravách\n"
                                        "jsou výnosy ze zásilek rozdělovány poměrně i mezi další přepravy."));
    auto* costs = addText(right, QStringLiteral("CASTKA_DOMACI_FAKTUROVANA"), QStringLiteral("Cena fakturovaná (náklady):"));
    costs->setReadOnly(true);
    costs->setToolTip(QStringLiteral("Náklad je součet fakturačních položek za tuto přepravu"));
    auto* profit = addText(right, QStringLiteral("CELKEM_ZISK"), QStringLiteral("Zisk:"));
    profit->setReadOnly(true);
    profit->setToolTip(QStringLiteral("Zisk = Výnosy - Náklady"));
}

QWidget* TsPrepravyEditForm::buildCarrierPage()
{
    // The editor filters this page's events: eventFilter accepts drags of companies from the
    // company list and a drop sets the carrier.
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("PageDopravce"));
    // A company dragged from the company list becomes the carrier.
    page->setAcceptDrops(true);
    page->installEventFilter(this);
    auto* form = new QFormLayout(page);
    // With writesName off, the picker only sets DOPRAVCE_ID; carrierChosen then copies the name,
    // address and the other carrier columns through copyCompany.
    m_carrier = new CompanyPicker(this, IBDataEdit(), QStringLiteral("DOPRAVCE_ID"), QStringLiteral("DOPRAVCE_NAZEV_FIRMY"),
                                  QStringLiteral("BtnDopravce"));
    // The editor copies the carrier's columns itself when the key changes.
    m_carrier->setWritesName(false);
    m_carrier->setList(QStringLiteral("TaFirmyForm"));
    m_carrier->setRole(CompanyRole::Dopravce);
    m_carrier->addRow(form, QStringLiteral("Firma"));
    addText(form, QStringLiteral("DOPRAVCE_ULICE"), QStringLiteral("Ulice"), 40);
    addText(form, QStringLiteral("DOPRAVCE_MESTO"), QStringLiteral("Město"), 40);
    addText(form, QStringLiteral("DOPRAVCE_PSC"), QStringLiteral("PSČ"), 8);
    addCombo(form, QStringLiteral("DOPRAVCE_STAT_ID"), QStringLiteral("Stát"), m_states, QStringLiteral("NAZEV_STATU"));
    addText(form, QStringLiteral("DOPRAVCE_PO_BOX"), QStringLiteral("P.O.Box"), 20);
    addText(form, QStringLiteral("DOPRAVCE_TELEFON"), QStringLiteral("Telefon"), 20);
    addText(form, QStringLiteral("DOPRAVCE_FAX"), QStringLiteral("Fax"), 20);
    addText(form, QStringLiteral("DOPRAVCE_MAIL"), QStringLiteral("Mail"), 40);
    addText(form, QStringLiteral("DOPRAVCE_K_RUKAM"), QStringLiteral("Vyřizuje"), 30);
    addText(form, QStringLiteral("DOPRAVCE_ICO"), QStringLiteral("IČO"), 20);
    addText(form, QStringLiteral("DOPRAVCE_DIC"), QStringLiteral("DIČ"), 20);
    addCombo(form, QStringLiteral("DOPRAVCE_BANKA_ID"), QStringLiteral("Banka"), m_banks, QStringLiteral("NAZEV_BANKY"));
    addText(form, QStringLiteral("DOPRAVCE_UCET"), QStringLiteral("Účet"), 30);
    return page;
}

// Builds the grid page for other revenues or costs and registers it as a detail owned by
// ID_PREPRAVY, with its open and save error messages.
TSabDetailGrid* TsPrepravyEditForm::buildOtherPage(TMyIBDataSet* rows, const char* name, const QString& generator, const QString& caption,
                                                   const char* openFailure, const char* saveFailure)
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* grid = new TSabDetailGrid(rows, page);
    grid->setObjectName(QString::fromLatin1(name));
    grid->GeneratorID = generator;
    // A new row gets its owner key and next line number with the guard set, so filling them does
    // not start a rate or amount recalculation.
    grid->fillNewRow = [this, rows] {
        m_otherGuard = true;
        fillOwnerAndLine(rows, QStringLiteral("CISLO_RADKU"));
        m_otherGuard = false;
    };
    grid->addColumn(QStringLiteral("POPIS"), QStringLiteral("Popis"), 260);
    grid->addColumn(QStringLiteral("CASTKA_VALUTY"), QStringLiteral("Částka valuty"), 100);
    grid->addColumn(QStringLiteral("MENA_ID"), QStringLiteral("Měna"), 60);
    grid->addColumn(QStringLiteral("KURZ_ZADAVANY"), QStringLiteral("Kurz"), 70);
    grid->addColumn(QStringLiteral("CASTKA_DOMACI"), QStringLiteral("Částka domácí"), 100, true);
    // columns() hands back a list that is changed and set back, here to add the sum of the
    // domestic amounts shown in the footer.
    QList<DataGrid::Column> columns = grid->grid()->columns();
    for (DataGrid::Column& c : columns) {
        if (c.field == QStringLiteral("CASTKA_DOMACI"))
            c.summary = SummaryKind::Sum;
    }
    grid->grid()->setColumns(columns);
    grid->grid()->setFooterVisible(true);
    // The move actions reorder rows through CISLO_RADKU.
    addMoveRowActions(*grid->toolBar(), *grid->grid(), QStringLiteral("CISLO_RADKU"));
    layout->addWidget(grid);
    addPage(page, caption);
    addDetail({rows, grid, page, QStringLiteral("ID_PREPRAVY"), QString::fromUtf8(openFailure), QString::fromUtf8(saveFailure), {}});
    return grid;
}

// --- opening -------------------------------------------------------------------------------------

void TsPrepravyEditForm::lookupsRead()
{
    // The other revenues and costs show and offer their currency by its code.
    QList<QPair<QVariant, QString>> codes;
    // Builds pairs of currency key and trimmed code, for example key 3 with "EUR " becomes (3,
    // "EUR"); if the currencies are not open, the list stays empty and the currency columns get an
    // empty lookup.
    if (m_currencies->isOpen()) {
        for (int row = 0; row < m_currencies->recordCount(); ++row)
            codes.append({m_currencies->valueAt(row, m_currencies->fieldIndex(QStringLiteral("ID"))),
                          m_currencies->valueAt(row, m_currencies->fieldIndex(QStringLiteral("ZKRATKA_MENY"))).toString().trimmed()});
    }
    // The grids exist by now, since the constructor built them.
    for (TSabDetailGrid* grid : {m_revenuesGrid, m_costsGrid}) {
        QList<DataGrid::Column> columns = grid->grid()->columns();
        for (DataGrid::Column& c : columns) {
            if (c.field == QStringLiteral("MENA_ID"))
                c.lookup = codes;
        }
        grid->grid()->setColumns(columns);
    }
}

void TsPrepravyEditForm::fillNewRecord()
{
    // Base defaults first; then the new transport is neither cancelled nor closed, and revenues
    // and profit start at zero until SpocitatFinance runs.
    ForwardingEditor::fillNewRecord();
    TMyIBDataSet* data = IBDataEdit();
    data->setValue(QStringLiteral("STORNO"), QStringLiteral("F"));
    data->setValue(QStringLiteral("UZAVRENO"), QStringLiteral("F"));
    for (const char* field : {"CELKEM_VYNOSY", "CELKEM_ZISK"})
        data->setValue(QString::fromLatin1(field), 0);
}

void TsPrepravyEditForm::afterOpen()
{
    ForwardingEditor::afterOpen();
    // Only a blank author gets the current user; an existing record keeps its author.
    if (value(QStringLiteral("ZADAL")).toString().trimmed().isEmpty())
        setValue(QStringLiteral("ZADAL"), currentUser());
    // The list is opened before it is mirrored from the parent editor or given the linked
    // consignment.
    m_loadingList->open();
    if (m_parentEditor)
        m_loadingList->mirrorFromParent();
    // Begun from a list of one consignment's transports: the new transport carries it.
    else if (TypEditace == EditMode::New && !m_linkedConsignment.isNull())
        m_loadingList->addConsignment(m_linkedConsignment);
    // Totals are recomputed for existing records, records begun from a parent editor and new ones
    // carrying a consignment; a blank new transport keeps the zeros from fillNewRecord.
    if (TypEditace != EditMode::New || m_parentEditor || !m_linkedConsignment.isNull())
        SpocitatFinance();
    // Each open brings the loading list page forward.
    pages()->setCurrentWidget(m_loadingList);
}

// --- rules ---------------------------------------------------------------------------------------

void TsPrepravyEditForm::fieldChanged(const QString& name)
{
    // Changes of these columns only rebuild the document number, whatever reactions() says, and
    // stop there.
    static const QStringList numberFields = {QStringLiteral("RADA"), QStringLiteral("CISLO_V_RADE"), QStringLiteral("ROK"),
                                             QStringLiteral("ZADAL"), QStringLiteral("ZAPSAL")};
    if (numberFields.contains(name)) {
        AktualizovatCislo();
        return;
    }
    // All other handlers run only with reactions on; carrierChosen turns them off while it reloads
    // the lookups.
    if (!reactions())
        return;
    if (name == QStringLiteral("DOPRAVCE_ID"))
        carrierChosen();
    else if (name == QStringLiteral("ID_TAHAC")) {
        // m_plateGuard is set while tractorChosen writes SPZT and while tractorTyped writes
        // ID_TAHAC, so the key and the text do not keep rewriting each other.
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
        // Nulls count as zero; for example a total of 1200 and 900 loaded gives 300, and more
        // loaded than total gives a negative result.
        const QVariant total = value(QStringLiteral("UJETO_CELKEM"));
        const QVariant loaded = value(QStringLiteral("UJETO_S_NAKLADEM"));
        setValue(QStringLiteral("UJETO_BEZ_NAKLADU"), total.toLongLong() - loaded.toLongLong());
    } else if (name == QStringLiteral("DATUM_DOHODY"))
        dateChanged();
    else if (name == QStringLiteral("MENA_ID")) {
        // The currency handler updates the rate, and the binder then shows it.
        currencyChosen();
        binder()->load();
    } else if (priceFieldChanged(name))
        return;
    else if (name == QStringLiteral("ID_RADA"))
        seriesChosen();
    else if (name == QStringLiteral("ID_FIRMY"))
        ownFirmChosen();
}

void TsPrepravyEditForm::carrierChosen()
{
    const QVariant id = value(QStringLiteral("DOPRAVCE_ID"));
    // Nothing more happens on an empty key, or when copyCompany refuses the carrier, for example
    // an inactive one, with the given message.
    if (id.isNull()
        || !copyCompany(id, companyColumns::carrier(QStringLiteral("DOPRAVCE")), QStringLiteral("DOPRAVCE_ID"),
                        QStringLiteral("Dopravce je označen jako neaktivní a nelze jej použít")))
        return;
    // The state may be a retired one, which the choice then offers too.
    if (m_states->isOpen() && !m_states->locate(QStringLiteral("ID"), value(QStringLiteral("DOPRAVCE_STAT_ID")))) {
        const bool wasOn = reactions();
        setReactions(false);
        reopenLookups();
        binder()->load();
        setReactions(wasOn);
    }
}

bool TsPrepravyEditForm::dropCarrier(const QVariant& companyId)
{
    // Refused while read-only or with no open record.
    if (JenProCteni || !IBDataEdit()->isOpen())
        return false;
    try {
        // Setting the key runs fieldChanged and so carrierChosen, whose exceptions end up here.
        setValue(QStringLiteral("DOPRAVCE_ID"), companyId);
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Chyba při Drag&Drop firmy."), e);
        return false;
    }
    binder()->load();
    // True only when a carrier key is still set after the handlers ran.
    return !value(QStringLiteral("DOPRAVCE_ID")).isNull();
}

bool TsPrepravyEditForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pageCarrier && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
        // The static cast holds because QDragEnterEvent and QDragMoveEvent derive from QDropEvent.
        auto* drag = static_cast<QDropEvent*>(event);
        // Accepted only when editable, coming from a company list, and carrying at least one key.
        if (!JenProCteni && fromCompanyList(drag) && !DataGrid::draggedKeys(drag->mimeData()).isEmpty()) {
            drag->acceptProposedAction();
            return true;
        }
    } else if (watched == m_pageCarrier && event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        const QList<QVariant> keys = DataGrid::draggedKeys(drop->mimeData());
        if (!JenProCteni && fromCompanyList(drop) && !keys.isEmpty()) {
            // Only the first key is used when several companies are dragged.
            dropCarrier(keys.first());
            drop->acceptProposedAction();
            return true;
        }
    }
    // Other events, and drags this filter does not accept, go on to the base filter.
    return TSabEdit::eventFilter(watched, event);
}

QString TsPrepravyEditForm::carrierCondition() const
{
    // Only a whole number reaches the condition.
    const QVariant carrier = value(QStringLiteral("DOPRAVCE_ID"));
    // Building the number from the key keeps the condition to digits, for example key 42 gives
    // "ID_FIRMY = 42"; no carrier gives an empty string, so callers add no filter.
    return carrier.isNull() ? QString() : QStringLiteral("ID_FIRMY = ") + QString::number(carrier.toLongLong());
}

void TsPrepravyEditForm::pickPlate(const QString& field, const QString& motorFlag)
{
    if (JenProCteni || !IBDataEdit()->isOpen())
        return;
    ListSelection selection;
    selection.dataset = IBDataEdit();
    selection.field = field;
    const QString carrier = carrierCondition();
    // For carrier 42 and flag M: "(ID_FIRMY = 42) and ((MOTOR_PRIP='M') or (MOTOR_PRIP is null))";
    // plates with no flag are offered both as tractor and as trailer. The picked key goes into the
    // given field and from there to fieldChanged.
    selection.condition = (carrier.isEmpty() ? QString() : QStringLiteral("(") + carrier + QStringLiteral(") and "))
                          + QStringLiteral("((MOTOR_PRIP='") + motorFlag + QStringLiteral("') or (MOTOR_PRIP is null))");
    if (!openListForSelection(QStringLiteral("TsSPZForm"), selection, handle()))
        Chyba(QStringLiteral("Nelze otevřít seznam SPZ."));
}

void TsPrepravyEditForm::vybratTahac()
{
    // Tractors are the plates flagged M, trailers those flagged P.
    pickPlate(QStringLiteral("ID_TAHAC"), QStringLiteral("M"));
}

void TsPrepravyEditForm::vybratNaves()
{
    pickPlate(QStringLiteral("ID_NAVES"), QStringLiteral("P"));
}

void TsPrepravyEditForm::vybratDruhNastavby()
{
    if (JenProCteni || !IBDataEdit()->isOpen())
        return;
    ListSelection selection;
    // The pick comes back through transferValue rather than into a column, because the transport
    // keeps the body type's name, not its key.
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
    // Drivers of the current carrier only, or all drivers when no carrier is set.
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
        // The mark is not used. An unknown key gives a null name, which clears DRUH_VOZU.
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
        // The columns are read by position: plate, centre, owner, coupled trailer and body type.
        const QVariantList plate = IBDataEdit()->database()->selectRow(
            QStringLiteral("select SPZ, ID_STREDISKA, ID_FIRMY, ID_SPZ_PRIPOJNE, DRUH_NASTAVBY from SPE_SEL_SPZ where ID = :ID"),
            {{QStringLiteral("ID"), id}});
        // An unknown plate leaves every column as it was.
        if (plate.isEmpty())
            return;
        const QVariant centre = plate.at(1);
        const QVariant owner = plate.at(2);
        const QVariant bodyType = plate.at(4);
        // The guard keeps tractorTyped from running on SPZT and looking the key up again.
        m_plateGuard = true;
        setValue(QStringLiteral("SPZT"), plate.at(0).toString().trimmed());
        m_plateGuard = false;
        if (!centre.isNull())
            setValue(QStringLiteral("ID_STREDISKA"), centre);
        // A carrier already set is kept; only an empty one comes from the plate's owner.
        if (value(QStringLiteral("DOPRAVCE_NAZEV_FIRMY")).toString().trimmed().isEmpty() && !owner.isNull())
            setValue(QStringLiteral("DOPRAVCE_ID"), owner);
        // The coupled trailer replaces any trailer set, even with null. When no trailer remains,
        // the tractor's own body type is used.
        setValue(QStringLiteral("ID_NAVES"), plate.at(3));
        if (value(QStringLiteral("ID_NAVES")).isNull())
            setValue(QStringLiteral("DRUH_VOZU"), bodyType.isNull() ? QVariant() : QVariant(bodyType.toString().trimmed()));
    } catch (const std::exception& e) {
        // The exception may come from a setValue made while the guard was set, so the guard is
        // cleared here too.
        m_plateGuard = false;
        Chyba(QStringLiteral("Nelze otevřít seznam SPZ."), e);
    }
    // The binder is reloaded even after a failure, so the widgets show whatever was written.
    binder()->load();
}

void TsPrepravyEditForm::tractorTyped()
{
    // An exact plate match is looked up, taking the lowest ID when several match. Empty text gives
    // a null match and so clears ID_TAHAC, and a failed query leaves the key unchanged.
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
    // An unchanged key is not written again.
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
    // Clearing the trailer clears its plate too; the body type is left alone.
    if (id.isNull()) {
        setValue(QStringLiteral("SPZN"), QVariant());
        binder()->load();
        return;
    }
    try {
        const QVariantList plate = IBDataEdit()->database()->selectRow(
            QStringLiteral("select SPZ, DRUH_NASTAVBY from SPE_SEL_SPZ where ID = :ID"), {{QStringLiteral("ID"), id}});
        if (!plate.isEmpty()) {
            setValue(QStringLiteral("SPZN"), plate.at(0).toString().trimmed());
            // The trailer's body type replaces the current one, and is null when the trailer has
            // none.
            setValue(QStringLiteral("DRUH_VOZU"), plate.at(1).isNull() ? QVariant() : QVariant(plate.at(1).toString().trimmed()));
        }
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
        // The surname and first name are trimmed and joined by one space, then cut to 26
        // characters, the width of the driver box.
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
        // The registration number is kept as text.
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
    else {
        currencyChosen();
        binder()->load();
    }
    loadVatRates();
}

void TsPrepravyEditForm::invoicedDomesticChanged()
{
    // The loading list is told about the new cost before the totals are rebuilt from its revenues.
    m_loadingList->costChanged();
    SpocitatFinance();
}

void TsPrepravyEditForm::SpocitatFinance()
{
    if (!IBDataEdit()->isOpen())
        return;
    // A null or unparsable invoiced cost counts as zero.
    const Finance finance =
        financePrepravy({m_loadingList->revenues()}, toDecimal(value(QStringLiteral("CASTKA_DOMACI_FAKTUROVANA"))).value_or(Decimal()));
    // The writes below leave the opening flag as they found it.
    const bool wasOpening = Otevirani;
    setValue(QStringLiteral("CELKEM_VYNOSY"), storedAmount(finance.vynosy));
    setValue(QStringLiteral("CELKEM_NAKLADY"), storedAmount(finance.naklady));
    setValue(QStringLiteral("CELKEM_ZISK"), storedAmount(finance.zisk));
    Otevirani = wasOpening;
}

void TsPrepravyEditForm::otherFieldChanged(TMyIBDataSet* rows, const QString& name)
{
    // Recalculates rates and the domestic amount of the current row of other revenues or costs.
    // Every rate comes from the transport's agreement date, not from the row.
    const QVariant currency = rows->value(QStringLiteral("MENA_ID"));
    FbDatabase* database = rows->database();
    if (!database)
        return;
    m_otherGuard = true;
    // Every rate is that of the transport's agreement date.
    const QDate date = value(QStringLiteral("DATUM_DOHODY")).toDate();
    // A currency or foreign amount change fetches the rate only with a currency and a valid date;
    // otherwise the else branch leaves the row untouched.
    if ((name == QStringLiteral("MENA_ID") || name == QStringLiteral("CASTKA_VALUTY")) && !currency.isNull() && date.isValid()) {
        Decimal quoted;
        Decimal unit;
        int units = 1;
        // If no rate is found, the old rates stay and the domestic amount is still recomputed from
        // the current unit rate.
        if (KurzyOfDatumMena(*database, m_rate->homeCurrency(), currency, quoted, unit, units, date)) {
            rows->setValue(QStringLiteral("KURZ_ZADAVANY"), QVariant::fromValue(quoted));
            rows->setValue(QStringLiteral("KURZ_SKUTECNY"), unit.toDouble());
        }
        // The code column is copied only where the row's dataset has one.
        if (m_currencies->isOpen() && m_currencies->locate(QStringLiteral("ID"), currency) && rows->hasField(QStringLiteral("MENA")))
            rows->setValue(QStringLiteral("MENA"), m_currencies->value(QStringLiteral("ZKRATKA_MENY")));
    } else if (name == QStringLiteral("KURZ_ZADAVANY")) {
        // A typed quoted rate is turned into a per-unit rate using the currency's unit count, at
        // least 1. With no currency, or when the query fails, 1 is used.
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
        // Other columns change nothing, and the guard is released before returning.
        m_otherGuard = false;
        return;
    }
    // The domestic amount comes from the foreign amount and the per-unit rate in both branches
    // that get this far.
    rows->setValue(QStringLiteral("CASTKA_DOMACI"), storedAmount(domesticAmount(rows->value(QStringLiteral("CASTKA_VALUTY")),
                                                                                rows->value(QStringLiteral("KURZ_SKUTECNY")))));
    m_otherGuard = false;
}

void TsPrepravyEditForm::ownFirmChosen()
{
    try {
        // Closing and committing the lookup's transaction before setting the new parameters lets
        // the reopen read current data for the newly chosen firm and centre.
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
    // Reloaded after a failure too, so the centre combo matches whatever the lookup holds.
    binder()->load();
}

// --- saving --------------------------------------------------------------------------------------

void TsPrepravyEditForm::declareDocument()
{
    // Numbering is declared first, then the call of SPE_PREPRAVA_RECALC, then the copy of shared
    // legs back to the parent editor.
    declareNumbering();
    DocumentStore& store = documentStore();
    store.addPart(store.procedurePart(QStringLiteral("SPE_PREPRAVA_RECALC"), QStringLiteral("Nelze přepočítat přepravu.")));
    // The legs shared with the consignment editor that opened this one go back to it.
    store.addPart({nullptr,
                   {},
                   [this] {
                       if (m_parentEditor)
                           m_loadingList->mirrorIntoParent();
                       // The part always reports success, so it never stops a save; without a
                       // parent editor it does nothing.
                       return true;
                   },
                   {},
                   {},
                   {},
                   {}});
}

} // namespace kvoro
