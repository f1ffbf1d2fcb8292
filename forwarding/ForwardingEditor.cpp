/*
 * Shared editor logic for forwarding documents. A ForwardingKind supplies the relation, key, date
 * and number field names and the number-format callbacks that differ between document types. The
 * builder methods lay out the header, number, firm, price and invoice-item rows. The rule methods
 * keep derived values in step as fields change: the formatted number, the home-currency prices,
 * the price-carrying item and the invoiced sums. The two guard flags stop writes made by these
 * rules from re-entering them. The fillNewRecord, afterOpen, beforeSave and afterStored overrides
 * hook into the base editor's open/save cycle, and declareNumbering hands the save its series
 * numbering.
 */
#include "forwarding/ForwardingEditor.h"

#include "forwarding/ConsignmentNumber.h"
#include "forwarding/DocumentDefaults.h"
#include "forwarding/DocumentFinance.h"
#include "forwarding/NumberFormats.h"
#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/db/ValueFormat.h"
#include "framework/documents/DocumentStore.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/forms/TSabEditCisloFrm.h"
#include "framework/grid/DataGrid.h"
#include "framework/routines/DataRoutines.h"
#include "framework/routines/DocumentItems.h"
#include "framework/routines/Lookups.h"
#include "framework/routines/ValueEdits.h"
#include "framework/settings/IniFile.h"
#include "masterdata/CurrencyRate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QVBoxLayout>

namespace kvoro {

namespace {

// Painted in grey in the empty description cell of the item flagged "C", the one that carries the
// agreed price.
const char* const kPriceItemPlaceholder = "Popis nebyl zadán, bude vygenerován při vytváření faktury";

} // namespace

ForwardingEditor::ForwardingEditor(ForwardingKind kind, QWidget* parent) : DocumentEditor(parent), m_kind(std::move(kind))
{
    // Both look-ups are refreshed by the listed change notifications. The currency query also
    // admits the record's own MENA_ID, so a currency flagged deleted still shows on documents that
    // use it.
    m_banks = addLookup("IBDataBanky", QStringLiteral("select ID, NAZEV_BANKY from ALL_BANKY order by NAZEV_BANKY"),
                        QStringLiteral("Nelze otevřít seznam bank."), {ALL_BANKY_CHANGE});
    m_currencies = addLookup(
        "IBDataMeny", QStringLiteral("Select ID, ZKRATKA_MENY from ALL_MENY where (FLAGDEL='F') or (ID=:MENA_ID) order by CISLO_MENY"),
        QStringLiteral("Nelze otevřít seznam měn."), {ALL_MENY_CHANGE});
    // The item relation and owner column come from the kind. For example, relation "SPE_ZASILKY"
    // and owner "ID_ZASILKY" give "Select * from SPE_ZASILKY_FAKT_POL where ID_ZASILKY =
    // :ID_ZASILKY order by ID".
    m_items =
        detailRows("IBDataFaktPol", QStringLiteral("Select * from ") + m_kind.relation + QStringLiteral("_FAKT_POL where ")
                                        + m_kind.ownerKey + QStringLiteral(" = :") + m_kind.ownerKey + QStringLiteral(" order by ID"));
    writeStatements(m_items, m_kind.relation + QStringLiteral("_FAKT_POL"),
                    {m_kind.ownerKey, QStringLiteral("POPIS"), QStringLiteral("CENA_ZAKLAD"), QStringLiteral("DPH_PROCENTA"),
                     QStringLiteral("DPH_CASTKA"), QStringLiteral("CENA_S_DPH"), QStringLiteral("MNOZSTVI"), QStringLiteral("FLAG")});
    // CurrencyRate works on the header data set through these four field names: the currency, the
    // rate's date, the entered rate and the actual rate.
    m_rate = new CurrencyRate(
        IBDataEdit(), {QStringLiteral("MENA_ID"), m_kind.dateField, QStringLiteral("KURZ_ZADAVANY"), QStringLiteral("KURZ_SKUTECNY")},
        this);
    connect(m_rate, &CurrencyRate::rateChanged, this, &ForwardingEditor::recomputeDomestic);
    // applyItemPrice writes further item fields, and each write raises fieldChanged again. The
    // guard stops that recursion. fillNewItem also sets it, so its defaults bypass the price
    // rules. A failure is reported rather than propagated, and the guard is cleared afterwards.
    connect(m_items, &TMyIBDataSet::fieldChanged, this, [this](int, int field) {
        if (m_itemGuard || !m_items->isOpen())
            return;
        m_itemGuard = true;
        try {
            applyItemPrice(*m_items, m_items->field(field).name);
        } catch (const std::exception& e) {
            Chyba(QStringLiteral("Záznam nelze upravit."), e);
        }
        m_itemGuard = false;
    });
    // UZAVRENO is handed to the base editor as the record's lock field.
    setLockField(QStringLiteral("UZAVRENO"));
}

bool ForwardingEditor::FirstShow()
{
    // Column layouts are restored only once the base editor has agreed to show.
    if (!DocumentEditor::FirstShow())
        return false;
    for (TSabDetailGrid* grid : std::as_const(m_layoutGrids))
        grid->restoreLayout(this);
    return true;
}

void ForwardingEditor::closeEvent(QCloseEvent* event)
{
    DocumentEditor::closeEvent(event);
    // If the base editor left the event unaccepted, the window stays open and the grid layouts are
    // not written.
    if (!event->isAccepted())
        return;
    for (TSabDetailGrid* grid : std::as_const(m_layoutGrids))
        grid->storeLayout(this);
}

IniFile* ForwardingEditor::settings() const
{
    FormHost* host = FormHost::instance();
    // Null when no FormHost exists. Callers such as seriesChosen then skip remembering the series.
    return host ? host->globalIni() : nullptr;
}

QString ForwardingEditor::currentUser() const
{
    FbDatabase* database = IBDataEdit()->database();
    // Upper-cased, so ZADAL and ZAPSAL hold the same spelling whatever case the login used. Empty
    // when the data set has no database.
    return database ? database->userName().toUpper() : QString();
}

// --- building --------------------------------------------------------------------------------------

QWidget* ForwardingEditor::headerPanel(QFormLayout** left, QFormLayout** middle, QFormLayout** right)
{
    // The three columns get equal stretch. Each has its own QFormLayout, handed back through the
    // out-pointers so callers can fill them. The whole panel then occupies one full-width row of
    // the editor's form.
    auto* header = new QWidget(Panel());
    header->setObjectName(QStringLiteral("PanelHlavicka"));
    auto* columns = new QHBoxLayout(header);
    columns->setContentsMargins(0, 0, 0, 0);
    for (QFormLayout** form : {left, middle, right}) {
        auto* widget = new QWidget(header);
        *form = new QFormLayout(widget);
        (*form)->setContentsMargins(0, 0, 0, 0);
        columns->addWidget(widget, 1);
    }
    formLayout()->addRow(header);
    return header;
}

void ForwardingEditor::addNumberRows(QFormLayout* form, const QString& dateLabel, const QString& numberHint)
{
    // The year edit is limited to four characters.
    m_dateBox = addDate(form, m_kind.dateField, dateLabel);
    m_yearBox = addText(form, QStringLiteral("ROK"), QStringLiteral("Rok"), 4);
    addRequired(m_kind.dateField, dateLabel + QStringLiteral(" musí být zadán."), m_dateBox);

    QWidget* parent = form->parentWidget();
    auto* numberRow = new QWidget(parent);
    auto* numberLayout = new QHBoxLayout(numberRow);
    numberLayout->setContentsMargins(0, 0, 0, 0);
    // Series, number, formatted number and counter button share one row, with the caption's buddy
    // on the series combo. That is why this row is built by hand rather than through labelledRow.
    auto* series = new QComboBox(numberRow);
    series->setObjectName(QStringLiteral("cbRADA"));
    series->setAccessibleName(QStringLiteral("Řada"));
    bindCombo(series, QStringLiteral("ID_RADA"), m_series, QStringLiteral("NAZEV_RADY"));
    m_seriesBox = series;
    m_numberBox = new QLineEdit(numberRow);
    m_numberBox->setObjectName(QStringLiteral("edCISLO_V_RADE"));
    m_numberBox->setAccessibleName(QStringLiteral("Číslo v řadě"));
    m_numberBox->setToolTip(numberHint);
    binder()->bind(m_numberBox, QStringLiteral("CISLO_V_RADE"));
    // The editable in-series number is registered as the document's number control with the base
    // editor.
    setNumberControl(m_numberBox);
    m_formatted = new QLineEdit(numberRow);
    m_formatted->setObjectName(QStringLiteral("ed") + m_kind.numberField);
    m_formatted->setAccessibleName(QStringLiteral("Interní číslo ") + m_kind.noun);
    // Read-only because AktualizovatCislo derives it from the other parts. A right-click opens a
    // menu whose only action edits the format.
    m_formatted->setReadOnly(true);
    m_formatted->setToolTip(QStringLiteral("Interní číslo ") + m_kind.noun
                            + QStringLiteral("\nKliknutím pravým tlačítkem myši můžete změnit formát čísla"));
    m_formatted->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_formatted, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Formát čísla"), this, &ForwardingEditor::FormatCisla);
        menu.exec(m_formatted->mapToGlobal(at));
    });
    binder()->bind(m_formatted, m_kind.numberField);
    m_setCounter = new QPushButton(QStringLiteral("Nastavit počítadlo"), numberRow);
    m_setCounter->setObjectName(QStringLiteral("BtnSetGenerator"));
    m_setCounter->setAccessibleName(QStringLiteral("Nastavit počítadlo"));
    m_setCounter->setAutoDefault(false);
    connect(m_setCounter, &QPushButton::clicked, this, &ForwardingEditor::NastavitPocitadlo);
    numberLayout->addWidget(series);
    numberLayout->addWidget(m_numberBox);
    numberLayout->addWidget(m_formatted, 1);
    numberLayout->addWidget(m_setCounter);
    auto* numberCaption = new QLabel(QStringLiteral("Řada/číslo"), parent);
    numberCaption->setBuddy(series);
    form->addRow(numberCaption, numberRow);
    // The required checks are registered after the controls exist, since each check names the
    // control to return focus to.
    addRequired(QStringLiteral("ID_RADA"), QStringLiteral("Číselná řada musí být zadána."), m_seriesBox);
    addRequired(QStringLiteral("ROK"), QStringLiteral("Rok objednání musí být zadán."), m_yearBox);
}

void ForwardingEditor::addFirmRows(QFormLayout* form, QWidget* firmControl, int userLength)
{
    m_centreBox = addCombo(form, QStringLiteral("ID_STREDISKA"), QStringLiteral("Středisko"), m_centres, QStringLiteral("NAZEV_STREDISKA"));
    m_zadal = addText(form, QStringLiteral("ZADAL"), QStringLiteral("Zadal"), userLength);
    // Read-only because beforeSave overwrites ZAPSAL with the current user on every save.
    addText(form, QStringLiteral("ZAPSAL"), QStringLiteral("Zapsal"), userLength)->setReadOnly(true);
    // The firm control belongs to the subclass. Only its required check is registered here.
    addRequired(QStringLiteral("ID_FIRMY"), QStringLiteral("Firma musí být zadána."), firmControl);
    addRequired(QStringLiteral("ID_STREDISKA"), QStringLiteral("Středisko musí být zadáno."), m_centreBox);
    addRequired(QStringLiteral("ZADAL"), QStringLiteral("Zadavatel záznamu musí být zadán."), m_zadal);
}

void ForwardingEditor::addPriceRows(QFormLayout* form)
{
    addText(form, QStringLiteral("CASTKA_VALUTY"), QStringLiteral("Cena sjednaná"));
    addCombo(form, QStringLiteral("MENA_ID"), QStringLiteral("Měna ceny sjednané a fakturované"), m_currencies,
             QStringLiteral("ZKRATKA_MENY"));
    addText(form, QStringLiteral("KURZ_ZADAVANY"), QStringLiteral("Kurz"));
    // Read-only because recomputeDomestic derives it from the agreed price and the actual rate.
    addText(form, QStringLiteral("CASTKA_DOMACI"), QStringLiteral("Cena sjednaná v domácí měně"))->setReadOnly(true);
}

QWidget* ForwardingEditor::buildItemsPage(const QString& toolTip, const QString& generator)
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    m_itemsGrid = new TSabDetailGrid(m_items, page);
    m_itemsGrid->setObjectName(QStringLiteral("GridFaktPol"));
    m_itemsGrid->setToolTip(toolTip);
    m_itemsGrid->GeneratorID = generator;
    // New rows typed in the grid receive the same defaults that keepPriceItem uses for the price
    // item.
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
            // Returning false leaves the cell to default painting. Only an in-range row whose
            // description trims to empty and whose FLAG is "C" gets the grey placeholder.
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
    // Both edits made in the grid and removed rows refresh the footer and
    // CASTKA_VALUTY_FAKTUROVANA.
    connect(m_itemsGrid, &TSabDetailGrid::changed, this, &ForwardingEditor::sumInvoiced);
    connect(m_items, &TMyIBDataSet::rowRemoved, this, &ForwardingEditor::sumInvoiced);
    m_pageItems = page;
    rememberLayout(m_itemsGrid);
    // Registers the items as a detail keyed by the kind's owner column, with the open and save
    // failure messages.
    addDetail({m_items,
               m_itemsGrid,
               page,
               m_kind.ownerKey,
               QStringLiteral("Nelze otevřít fakturační položky."),
               QStringLiteral("Nelze uložit fakturační položky."),
               {}});
    return page;
}

void ForwardingEditor::declareNumbering()
{
    DocumentStore& store = documentStore();
    store.setHeaderFailure(QStringLiteral("Nelze uložit hlavičku záznamu"));
    // Columns the server recalculates are also server-kept, so the header save does not write
    // them. afterStored reads them back.
    store.setServerKept(m_kind.serverKept + m_kind.recalculated);
    DocumentNumbering numbering;
    numbering.field = QStringLiteral("CISLO_V_RADE");
    // Evaluated when the save needs a number, so the series chosen at that moment decides the
    // generator.
    numbering.generator = [this] { return seriesGenerator(m_kind.series, value(QStringLiteral("ID_RADA")).toLongLong()); };
    numbering.uniqueIndex = m_kind.uniqueIndex;
    numbering.typed = m_kind.typedNumber;
    numbering.typedTaken = m_kind.typedTaken;
    // A number assigned at save time is written to CISLO_V_RADE and immediately reformatted into
    // the number field.
    numbering.apply = [this](qint64 number) {
        setValue(QStringLiteral("CISLO_V_RADE"), number);
        AktualizovatCislo();
    };
    store.setNumbering(std::move(numbering));
}

// --- the number ------------------------------------------------------------------------------------

void ForwardingEditor::readNumberFormat()
{
    QString stored;
    FbDatabase* database = IBDataEdit()->database();
    // The stored format is read only with a connected database; otherwise effectiveFormat receives
    // an empty string. Either way the format counts as read, so it is fetched at most once per
    // editor unless FormatCisla replaces it.
    if (database && database->isConnected())
        kvoro::readNumberFormat(*database, m_kind.formatName, &stored, QStringLiteral("Nelze načíst formát čísla ") + m_kind.noun + '.');
    m_format = m_kind.effectiveFormat(stored);
    m_formatRead = true;
}

void ForwardingEditor::AktualizovatCislo()
{
    // With the header closed there are no values to format.
    if (!IBDataEdit()->isOpen())
        return;
    if (!m_formatRead)
        readNumberFormat();
    QVariantMap row;
    QStringList parts = {QStringLiteral("RADA"), QStringLiteral("CISLO_V_RADE"), QStringLiteral("ROK"), QStringLiteral("ZADAL"),
                         QStringLiteral("ZAPSAL")};
    // Delivery terms join the parts only for kinds whose format can contain them.
    if (m_kind.termsInFormat)
        parts << QStringLiteral("DODACI_PODMINKY");
    for (const QString& f : parts)
        row.insert(f, value(f));
    const QVariant formatted = m_kind.formatNumber(m_format, row);
    // The number field is written only when the formatted value differs, so reformatting an
    // unchanged record makes no write.
    if (formatted != value(m_kind.numberField))
        setValue(m_kind.numberField, formatted);
    m_formatted->setText(formatted.toString());
    // Hidden while CISLO_V_RADE is null, i.e. while the number is still left for the save to
    // assign.
    m_formatted->setVisible(!value(QStringLiteral("CISLO_V_RADE")).isNull());
}

void ForwardingEditor::NastavitPocitadlo()
{
    const QVariant series = value(QStringLiteral("ID_RADA"));
    const QVariant number = value(QStringLiteral("CISLO_V_RADE"));
    // Needs a series, a number and a database. Otherwise nothing happens.
    if (series.isNull() || number.isNull() || !IBDataEdit()->database())
        return;
    DocumentNumber counter(*IBDataEdit()->database());
    // The counter is set to the current number only if the series' generator could be selected.
    if (counter.setGenerator(seriesGenerator(m_kind.series, series.toLongLong())))
        counter.setCounter(number.toLongLong());
}

void ForwardingEditor::FormatCisla()
{
    if (!m_formatRead)
        readNumberFormat();
    TSabEditCisloFrm dialog(this);
    dialog.setWindowTitle(QStringLiteral("Formát čísla ") + m_kind.noun);
    // Each part is offered with a sample value so the dialog can preview the result. The
    // delivery-terms part is added only when the kind's format can contain it.
    dialog.AddField(QStringLiteral("statický text"), QStringLiteral("S"), true, false, QStringLiteral("-"), true, true);
    dialog.AddField(QStringLiteral("číselná řada"), QStringLiteral("D"), true, false, QStringLiteral("ZZK"), true, true);
    dialog.AddField(QStringLiteral("číslo v řadě"), QStringLiteral("CCCCC"), true, true, QStringLiteral("234"), true, true);
    if (m_kind.termsInFormat)
        dialog.AddField(QStringLiteral("dodací podmínky"), QStringLiteral("P"), true, false, QStringLiteral("EXW"), true, true);
    dialog.AddField(QStringLiteral("zadal"), QStringLiteral("Z"), true, false, QStringLiteral("ZADAL"), true, true);
    dialog.AddField(QStringLiteral("zapsal"), QStringLiteral("L"), true, false, QStringLiteral("ZAPSAL"), true, true);
    dialog.AddField(QStringLiteral("rok"), QStringLiteral("RRRR"), true, true, QStringLiteral("2003"), true, true);
    dialog.NastavitVychoziSablonu(m_format);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The raw template is what gets stored, and effectiveFormat is applied to it both here and on
    // the next read. The displayed number is reformatted at once.
    m_format = m_kind.effectiveFormat(dialog.NacistVyslednouSablonu());
    AktualizovatCislo();
    storeNumberFormat(*IBDataEdit()->database(), m_kind.formatName, dialog.NacistVyslednouSablonu());
}

void ForwardingEditor::seriesChosen()
{
    const QVariant id = value(QStringLiteral("ID_RADA"));
    if (id.isNull())
        return;
    SeriesRow row;
    // The series' name and cost centre are read only when the look-up is open and contains the ID.
    // Otherwise row.read stays false and chooseSeries decides without them.
    if (m_series->isOpen() && m_series->locate(QStringLiteral("ID"), id)) {
        row.read = true;
        row.nazevRady = m_series->value(QStringLiteral("NAZEV_RADY")).toString().trimmed();
        row.idStrediska = m_series->value(QStringLiteral("ID_STREDISKA"));
    }
    // chooseSeries also receives whether an existing record is being edited and the series and
    // number it was opened with. This lets it decide whether a number is kept, cleared for the
    // save, or a gap warning is due.
    const SeriesChoice choice = chooseSeries(id.toLongLong(), row, TypEditace == EditMode::Edit, m_openedSeries, m_openedNumber);
    if (choice.ignored)
        return;
    setValue(QStringLiteral("RADA"), choice.rada);
    setValue(QStringLiteral("CISLO_V_RADE"), choice.cisloVRade);
    // A series without a cost centre leaves the current one in place.
    if (!choice.idStrediska.isNull())
        setValue(QStringLiteral("ID_STREDISKA"), choice.idStrediska);
    m_setCounter->setEnabled(choice.counterEnabled);
    if (choice.warnGap)
        DialogService::instance().warning(QString::fromUtf8(kSeriesGapWarning));
    // The chosen series is remembered under "Rada" in the kind's settings section, the section
    // fillNewRecord passes to fillRememberedSeries.
    if (IniFile* ini = settings())
        ini->writeString(m_kind.section, QStringLiteral("Rada"), id.toString());
}

// --- the price -------------------------------------------------------------------------------------

bool ForwardingEditor::priceFieldChanged(const QString& name)
{
    // Returns false for any other field so the caller can handle it.
    if (name == QStringLiteral("MENA_ID"))
        currencyChosen();
    else if (name == QStringLiteral("KURZ_ZADAVANY")) {
        // updateUnitRate writes rate fields itself. The guard makes those nested notifications
        // return without recomputing.
        if (m_priceGuard)
            return true;
        m_priceGuard = true;
        m_rate->updateUnitRate();
        m_priceGuard = false;
    } else if (name == QStringLiteral("CASTKA_VALUTY")) {
        // Ignored while recomputeDomestic or a rate update is writing. Otherwise the home price is
        // recomputed and the price item synced.
        if (m_priceGuard)
            return true;
        recomputeDomestic();
        keepPriceItem();
    } else if (name == QStringLiteral("CASTKA_VALUTY_FAKTUROVANA")) {
        if (!m_priceGuard)
            recomputeDomestic();
    } else if (name == QStringLiteral("CASTKA_DOMACI_FAKTUROVANA"))
        invoicedDomesticChanged();
    else
        return false;
    return true;
}

void ForwardingEditor::currencyChosen()
{
    // The guard keeps the rate written for the new currency's date from triggering updateUnitRate
    // through the KURZ_ZADAVANY branch.
    m_priceGuard = true;
    m_rate->takeRateOfDate();
    m_priceGuard = false;
    recomputeDomestic();
}

void ForwardingEditor::recomputeDomestic()
{
    if (!IBDataEdit()->isOpen())
        return;
    // Both home amounts use the actual rate, KURZ_SKUTECNY, not the entered one. For example,
    // CASTKA_VALUTY 100 at rate 25 gives CASTKA_DOMACI 2500.
    const QVariant rate = value(QStringLiteral("KURZ_SKUTECNY"));
    // The guard is held only around CASTKA_DOMACI. The invoiced home amount below is written
    // unguarded, so its change reaches invoicedDomesticChanged.
    m_priceGuard = true;
    setValue(QStringLiteral("CASTKA_DOMACI"), storedAmount(domesticAmount(value(QStringLiteral("CASTKA_VALUTY")), rate)));
    m_priceGuard = false;
    const Decimal invoiced = domesticAmount(value(QStringLiteral("CASTKA_VALUTY_FAKTUROVANA")), rate);
    const auto current = toDecimal(value(QStringLiteral("CASTKA_DOMACI_FAKTUROVANA")));
    // Written when the stored value is not a number or differs. An unchanged amount makes no write
    // and raises no further change.
    if (!current || *current != invoiced)
        setValue(QStringLiteral("CASTKA_DOMACI_FAKTUROVANA"), storedAmount(invoiced));
}

void ForwardingEditor::keepPriceItem()
{
    if (!m_items->isOpen())
        return;
    // A missing or non-numeric price counts as zero.
    const Decimal price = toDecimal(value(QStringLiteral("CASTKA_VALUTY"))).value_or(Decimal());
    int row = -1;
    const int flag = m_items->fieldIndex(QStringLiteral("FLAG"));
    // Only the first row flagged "C" counts as the price item.
    for (int r = 0; r < m_items->recordCount(); ++r) {
        if (m_items->valueAt(r, flag).toString() == QStringLiteral("C")) {
            row = r;
            break;
        }
    }
    try {
        // Any pending grid edit is settled before the current row is moved.
        m_itemsGrid->settle();
        // Price 1500 with no "C" row appends one item, 1 unit at 1500 with a null description. A
        // later 2000 updates that row's CENA_ZAKLAD. A price of 0 removes it.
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
    // Buttons and sums are refreshed even when the item change failed.
    m_itemsGrid->updateButtons();
    sumInvoiced();
}

void ForwardingEditor::sumInvoiced()
{
    if (!m_items->isOpen() || !IBDataEdit()->isOpen())
        return;
    const ItemSums sums = sumItems(*m_items);
    m_itemsFooter->setText(QStringLiteral("Počet MJ: %1   Základ celkem: %2   s DPH celkem: %3")
                               .arg(formatDecimal(sums.units), formatDecimal(sums.base), formatDecimal(sums.gross)));
    // CASTKA_VALUTY_FAKTUROVANA takes the items' total base rounded to three decimals, and is
    // written only when it differs from the stored value.
    const Decimal invoiced = sums.base.rescaled(3);
    const auto current = toDecimal(value(QStringLiteral("CASTKA_VALUTY_FAKTUROVANA")));
    if (!current || *current != invoiced)
        setValue(QStringLiteral("CASTKA_VALUTY_FAKTUROVANA"), storedAmount(invoiced));
}

void ForwardingEditor::fillNewItem()
{
    // The guard keeps these defaults from being run through applyItemPrice.
    m_itemGuard = true;
    fillOwnerAndLine(m_items);
    m_items->setValue(QStringLiteral("CENA_ZAKLAD"), 0);
    m_items->setValue(QStringLiteral("MNOZSTVI"), 1);
    // Until loadVatRates succeeds, this is a default-constructed Decimal.
    m_items->setValue(QStringLiteral("DPH_PROCENTA"), QVariant::fromValue(m_defaultVat));
    m_items->setValue(QStringLiteral("DPH_CASTKA"), 0);
    m_items->setValue(QStringLiteral("CENA_S_DPH"), 0);
    // FLAG " " marks an ordinary item; keepPriceItem looks for "C".
    m_items->setValue(QStringLiteral("FLAG"), QStringLiteral(" "));
    m_itemGuard = false;
}

void ForwardingEditor::loadVatRates()
{
    const QDate date = value(m_kind.dateField).toDate();
    // Rates need a valid document date and a database. Otherwise the previous choices and default
    // are kept.
    if (!date.isValid() || !IBDataEdit()->database())
        return;
    Decimal zero;
    Decimal lower;
    Decimal higher;
    if (!ZjistiSazbyDPH(*IBDataEdit()->database(), zero, lower, higher, date))
        return;
    // The choices are ordered zero, lower, higher, and new items default to the higher rate.
    m_vatChoices = {zero.toString(), lower.toString(), higher.toString()};
    m_defaultVat = higher;
    QList<DataGrid::Column> columns = m_itemsGrid->grid()->columns();
    for (DataGrid::Column& c : columns) {
        if (c.field == QStringLiteral("DPH_PROCENTA"))
            c.choices = m_vatChoices;
    }
    m_itemsGrid->grid()->setColumns(columns);
}

bool ForwardingEditor::copyCompany(const QVariant& id, const CompanyColumnMap& map, const QString& keyField,
                                   const QString& inactiveSentence)
{
    CompanyCopy company;
    try {
        // A read failure is reported and false returned, leaving the record untouched.
        company = readCompany(*IBDataEdit()->database(), id, map);
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze načíst firmu."), e);
        return false;
    }
    if (!company.found)
        return false;
    // An inactive company is refused only when a sentence is given. With an empty sentence its
    // values are copied like any other.
    if (company.inactive && !inactiveSentence.isEmpty()) {
        DialogService::instance().warning(inactiveSentence);
        setValue(keyField, QVariant());
        return false;
    }
    for (const auto& [column, v] : company.values)
        setValue(column, v);
    return true;
}

// --- opening and saving ----------------------------------------------------------------------------

void ForwardingEditor::fillNewRecord()
{
    TMyIBDataSet* data = IBDataEdit();
    // The remembered series is filled first so the ID_RADA read below sees it.
    fillRememberedSeries(*data, settings(), m_kind.section);
    // The series' name and cost centre follow the remembered series.
    const QVariant series = data->value(QStringLiteral("ID_RADA"));
    data->setValue(QStringLiteral("VYRIZENO"), QStringLiteral("F"));
    data->setValue(QStringLiteral("FLAGDEL"), QStringLiteral("F"));
    data->setValue(QStringLiteral("CASTKA_VALUTY"), 0);
    data->setValue(m_kind.dateField, QDate::currentDate());
    data->setValue(QStringLiteral("ROK"), QDate::currentDate().year());
    fillCurrentFirm(*data);
    // The series' name and cost centre are written after fillCurrentFirm, so a centre set by the
    // series takes precedence.
    if (!series.isNull() && m_series->isOpen() && m_series->locate(QStringLiteral("ID"), series)) {
        data->setValue(QStringLiteral("RADA"), m_series->value(QStringLiteral("NAZEV_RADY")).toString().trimmed());
        if (!m_series->value(QStringLiteral("ID_STREDISKA")).isNull())
            data->setValue(QStringLiteral("ID_STREDISKA"), m_series->value(QStringLiteral("ID_STREDISKA")));
    }
    data->setValue(QStringLiteral("ZADAL"), currentUser());
    data->setValue(QStringLiteral("ZAPSAL"), currentUser());
    for (const char* field : {"CASTKA_DOMACI", "CELKEM_NAKLADY"})
        data->setValue(QString::fromLatin1(field), 0);
    // A new document starts in the home currency at rate 1, so its home price equals its agreed
    // price.
    data->setValue(QStringLiteral("MENA_ID"), m_rate->homeCurrency());
    data->setValue(QStringLiteral("KURZ_ZADAVANY"), 1);
    data->setValue(QStringLiteral("KURZ_SKUTECNY"), 1.0);
}

void ForwardingEditor::afterOpen()
{
    const bool isNew = TypEditace == EditMode::New;
    // Existing records without a currency are given the home currency.
    if (!isNew && value(QStringLiteral("MENA_ID")).isNull())
        setValue(QStringLiteral("MENA_ID"), m_rate->homeCurrency());
    // The opened series and number let chooseSeries tell a return to the original series from a
    // new choice.
    m_openedSeries = value(QStringLiteral("ID_RADA"));
    m_openedNumber = value(QStringLiteral("CISLO_V_RADE"));
    loadVatRates();
    AktualizovatCislo();
    // A new record has no stored number yet, so the counter button starts disabled.
    m_setCounter->setEnabled(!isNew);
}

bool ForwardingEditor::beforeSave()
{
    // ZAPSAL is refreshed to the saving user before the number is reformatted, because the format
    // may include it.
    setValue(QStringLiteral("ZAPSAL"), currentUser());
    AktualizovatCislo();
    return true;
}

void ForwardingEditor::afterStored()
{
    // Recalculated columns are read back from the server. The saved series and number then become
    // the ones chooseSeries compares against.
    documentStore().readBack(m_kind.recalculated);
    m_openedSeries = value(QStringLiteral("ID_RADA"));
    m_openedNumber = value(QStringLiteral("CISLO_V_RADE"));
    m_setCounter->setEnabled(true);
}

} // namespace kvoro
