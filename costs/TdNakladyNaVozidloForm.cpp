/*
 * The editable list of vehicle costs over a period. It is read from a stored procedure whose rows
 * include costs that belong to other records. Rows with an ID are direct costs and are edited in
 * place. Rows without an ID are foreign, and are opened in their own editor, never typed into.
 * Three look-up datasets give the vehicle, currency and fee-code columns their texts. Field-change
 * handlers keep the display columns in step with the keys. A post check refuses incomplete rows.
 * After each post, the stored row is read back, because the server derives the home-currency
 * amount. Change messages from look-ups, from origin records and from other windows reload the
 * look-ups or refresh the rows.
 */
#include "costs/TdNakladyNaVozidloForm.h"

#include "costs/CostOrigin.h"
#include "costs/TdNakladyNaVozidloFiltrFrm.h"
#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"
#include "framework/db/FbError.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/GridHost.h"
#include "framework/routines/DataRoutines.h"
#include "masterdata/CurrencyRate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace kvoro {

namespace {

const QString kId = QStringLiteral("ID");
const QString kCislo = QStringLiteral("CISLO");
const QString kVozidlo = QStringLiteral("ID_VOZIDLA");
const QString kMena = QStringLiteral("ID_MENY");
const QString kKod = QStringLiteral("ID_KODY_POPLATKU");
const QString kMoneyFormat = QStringLiteral("# ### ### ##0.00");
// Direct costs are numbered as the first kind of the cost procedure.
constexpr qint64 kDirectCostKind = 100000000;

// The key → text pairs of a look-up dataset, for a look-up column.
QList<QPair<QVariant, QString>> lookupEntries(TMyIBDataSet& data, const QString& textField)
{
    QList<QPair<QVariant, QString>> entries;
    // All rows are fetched, so the look-up covers the whole table.
    data.fetchAll();
    const int key = data.fieldIndex(kId);
    const int text = data.fieldIndex(textField);
    for (int row = 0; row < data.recordCount(); ++row)
        entries.append({data.valueAt(row, key), data.valueAt(row, text).toString()});
    return entries;
}

// A linear search by ID; a closed dataset or a key not found gives a null QVariant, which blanks
// the display column.
QVariant lookupText(TMyIBDataSet& data, const QVariant& key, const QString& textField)
{
    const int keyIndex = data.fieldIndex(kId);
    for (int row = 0; data.isOpen() && row < data.recordCount(); ++row) {
        if (data.valueAt(row, keyIndex) == key)
            return data.valueAt(row, data.fieldIndex(textField));
    }
    return {};
}

// The icon of the kind of record a cost comes from, drawn before its description.
QIcon originIcon(int index)
{
    // Eight icons, one per entry of costOrigins; the modulo keeps a larger index within the table.
    static const QStyle::StandardPixmap icons[] = {
        QStyle::SP_BrowserReload,   QStyle::SP_DriveCDIcon,        QStyle::SP_DialogApplyButton,      QStyle::SP_MessageBoxWarning,
        QStyle::SP_DialogYesButton, QStyle::SP_MessageBoxCritical, QStyle::SP_FileDialogDetailedView, QStyle::SP_ComputerIcon};
    return QApplication::style()->standardIcon(icons[index % int(std::size(icons))]);
}

} // namespace

TdNakladyNaVozidloForm::TdNakladyNaVozidloForm(QWidget* parent) : TSabEditCiselnik(parent)
{
    setObjectName(QStringLiteral("TdNakladyNaVozidloForm"));
    setWindowTitle(QStringLiteral("Náklady na vozidlo"));
    const QDate today = QDate::currentDate();
    m_from = QDate(today.year(), 1, 1);
    m_to = today;
    // The period is bound at OpenData.
    setSelect(QStringLiteral("select * from DOP_SEL_NAKLADY_NA_VOZIDLO(:DATUM_OD, :DATUM_DO)"));
    addColumn(kVozidlo, QStringLiteral("Vozidlo"), 200);
    addColumn(QStringLiteral("DATUM"), QStringLiteral("Datum"), 90);
    addColumn(QStringLiteral("CASTKA_VALUTY"), QStringLiteral("Částka (valuty)"), 100);
    addColumn(kMena, QStringLiteral("Měna"), 60);
    addColumn(QStringLiteral("KURZ_ZADAVANY"), QStringLiteral("Kurz"), 70);
    addColumn(QStringLiteral("KURZ_SKUTECNY"), QStringLiteral("Kurz skutečný"), 90, false);
    addColumn(QStringLiteral("CASTKA_DOMACI"), QStringLiteral("Částka (Kč)"), 100);
    addColumn(kKod, QStringLiteral("Kód popl."), 70);
    addColumn(QStringLiteral("POPIS"), QStringLiteral("Popis"), 260);
    addColumn(QStringLiteral("NAZEV_FIRMY"), QStringLiteral("Firma"), 150, false);
    addColumn(QStringLiteral("NAZEV_STREDISKA"), QStringLiteral("Středisko"), 120, false);
    setColumnFormat(QStringLiteral("CASTKA_VALUTY"), kMoneyFormat);
    setColumnFormat(QStringLiteral("CASTKA_DOMACI"), kMoneyFormat);
    setColumnFormat(QStringLiteral("KURZ_ZADAVANY"), QStringLiteral("# ##0.000"));
    setColumnFormat(QStringLiteral("KURZ_SKUTECNY"), QStringLiteral("# ##0.000000"));
    // These columns are computed or joined, not typed.
    for (const char* field : {"CASTKA_DOMACI", "KURZ_SKUTECNY", "NAZEV_FIRMY", "NAZEV_STREDISKA"})
        setColumnReadOnly(QString::fromLatin1(field));
    changeGridColumn(Grid(), QStringLiteral("CASTKA_DOMACI"), [](DataGrid::Column& column) { column.summary = SummaryKind::Sum; });
    changeGridColumn(Grid(), kVozidlo, [this](DataGrid::Column& column) { column.onButton = [this](int) { pickVehicle(); }; });
    changeGridColumn(Grid(), kMena, [this](DataGrid::Column& column) { column.onButton = [this](int) { pickCurrency(); }; });
    changeGridColumn(Grid(), kKod, [this](DataGrid::Column& column) {
        column.button = true;
        column.onButton = [this](int) { pickFeeCode(); };
    });
    // The description follows the icon of the record the cost comes from.
    changeGridColumn(Grid(), QStringLiteral("POPIS"), [this](DataGrid::Column& column) {
        // Returning false leaves the cell to the default painting: rows outside the data, and
        // typed-in costs.
        column.painter = [this](QPainter* painter, const QStyleOptionViewItem& option, const DataGrid::Cell& cell) {
            TMyIBDataSet* data = IBData();
            if (cell.row < 0 || cell.row >= data->recordCount())
                return false;
            int index = -1;
            // Scanned in the same order as costOriginOf, so the icon matches the record openOrigin
            // would open.
            for (int i = 0; i < costOrigins().size(); ++i) {
                const int field = data->fieldIndex(costOrigins().at(i).linkField);
                if (field >= 0 && !data->valueAt(cell.row, field).isNull()) {
                    index = i;
                    break;
                }
            }
            if (index < 0)
                return false;
            QStyleOptionViewItem text = option;
            // A 16-pixel icon, centred vertically, 2 pixels from the left edge; the text starts 22
            // pixels in.
            const QRect icon(option.rect.left() + 2, option.rect.top() + (option.rect.height() - 16) / 2, 16, 16);
            originIcon(index).paint(painter, icon);
            painter->save();
            painter->setPen(option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
            painter->drawText(option.rect.adjusted(22, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, cell.text);
            painter->restore();
            return true;
        };
    });
    // CISLO is the key, because foreign rows have no ID.
    dataGrid(Grid())->setKeyField(kCislo);
    Tabulka = QStringLiteral("DOP_NAKLADY_NA_VOZIDLO");
    ZpravaAktualizace = DOP_NAKLADY_NA_VOZIDLO_CHANGE;
    GeneratorID = QStringLiteral("GEN_DOP_NAKLADY_NA_VOZIDLO_ID");
    VzdyZobrazitFiltr = true;
    TridaFiltru = [](TSabCiselnik* list) -> ListFilter* {
        return new TdNakladyNaVozidloFiltrFrm(static_cast<TdNakladyNaVozidloForm*>(list));
    };

    m_vehicles = new TMyIBDataSet(IBData()->database(), this);
    m_vehicles->setObjectName(QStringLiteral("IBDataVozidla"));
    m_vehicles->setSelectSql(QStringLiteral("Select ID, CISLO_VOZIDLA, VOZIDLO from DOP_SEL_VOZIDLA"));
    m_currencies = new TMyIBDataSet(IBData()->database(), this);
    m_currencies->setObjectName(QStringLiteral("IBDataMeny"));
    m_currencies->setSelectSql(QStringLiteral("Select ID, ZKRATKA_MENY from ALL_MENY"));
    m_feeCodes = new TMyIBDataSet(IBData()->database(), this);
    m_feeCodes->setObjectName(QStringLiteral("IBDataKodyPoplatku"));
    m_feeCodes->setSelectSql(QStringLiteral("Select ID, CISLO_KODU, NAZEV_KODU from DOP_KODY_POPLATKU order by CISLO_KODU"));

    TMyIBDataSet* data = IBData();
    // Each key column change copies its text into the matching display column from the look-ups.
    connect(data, &TMyIBDataSet::fieldChanged, this, [this, data](int, int field) {
        const QString name = data->field(field).name;
        if (name == kVozidlo) {
            data->setValue(QStringLiteral("VOZIDLO"), lookupText(*m_vehicles, data->value(kVozidlo), QStringLiteral("VOZIDLO")));
        } else if (name == kMena) {
            data->setValue(QStringLiteral("ZKRATKA_MENY"), lookupText(*m_currencies, data->value(kMena), QStringLiteral("ZKRATKA_MENY")));
            // The rate of the currency left behind must not stay with the new one; the rate of the
            // new one is taken next, or the row asks for it.
            data->setValue(QStringLiteral("KURZ_ZADAVANY"), QVariant());
            data->setValue(QStringLiteral("KURZ_SKUTECNY"), QVariant());
        } else if (name == kKod) {
            const QVariant code = data->value(kKod);
            data->setValue(QStringLiteral("CISLO_KODY_POPLATKU"), lookupText(*m_feeCodes, code, QStringLiteral("CISLO_KODU")));
            // Picking a code fills the description with the code's name. Clearing the code keeps
            // the description.
            if (!code.isNull())
                data->setValue(QStringLiteral("POPIS"), lookupText(*m_feeCodes, code, QStringLiteral("NAZEV_KODU")));
        }
    });
    // Connected after the list's own reaction to a new currency, which clears the old rates.
    m_rate = new CurrencyRate(data, {kMena, QStringLiteral("DATUM")}, this);
    m_rate->setFollowChanges(true);
    // The check runs before each post; a throw keeps the row in edit.
    data->setPostCheck([this] { checkRow(); });
    connect(data, &TMyIBDataSet::currentRowChanged, this, &TdNakladyNaVozidloForm::currentRowChanged);
    connect(data, &TMyIBDataSet::stateChanged, this, [this, data](TMyIBDataSet::State state) {
        currentRowChanged();
        // A foreign cost is never typed into: the edit goes back and its record opens instead.
        if (state == TMyIBDataSet::State::Edit && data->value(kId).isNull())
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (IBData()->state() == TMyIBDataSet::State::Edit && IBData()->value(kId).isNull()) {
                        closeGridEditor(Grid(), false);
                        IBData()->cancel();
                        openOrigin();
                    }
                },
                Qt::QueuedConnection);
    });
    // The server derives the home-currency amount: the stored row is read back once committed.
    connect(data, &TMyIBDataSet::posted, this, [this, data](int) {
        const QVariant number = data->value(kCislo);
        QMetaObject::invokeMethod(
            this, [this, number] { rereadRow(number); }, Qt::QueuedConnection);
    });
}

// Only stored; the next OpenData uses it.
void TdNakladyNaVozidloForm::setPeriod(const QDate& from, const QDate& to)
{
    m_from = from;
    m_to = to;
}

bool TdNakladyNaVozidloForm::FirstShow()
{
    // The amount in home currency is captioned with the home currency's code.
    try {
        // No database, or no connection, keeps the default caption.
        if (IBData()->database() && IBData()->database()->isConnected()) {
            const QVariant code =
                IBData()->database()->selectValue(QStringLiteral("select first 1 ZKRATKA_MENY from ALL_MENY where TUZEMSKA_MENA = 'T'"));
            if (!code.isNull())
                changeGridColumn(Grid(), QStringLiteral("CASTKA_DOMACI"), [&code](DataGrid::Column& column) {
                    column.caption = QStringLiteral("Částka (") + code.toString().trimmed() + QLatin1Char(')');
                });
        }
    } catch (const std::exception&) {
        // The caption keeps the default currency name.
    }
    // The look-ups are loaded before the first open, so the look-up columns show text at once.
    reloadLookups();
    return TSabEditCiselnik::FirstShow();
}

void TdNakladyNaVozidloForm::OpenData()
{
    IBData()->setParam(QStringLiteral("DATUM_OD"), m_from);
    IBData()->setParam(QStringLiteral("DATUM_DO"), m_to);
    TSabEditCiselnik::OpenData();
    // The first row's editability is set right after the open.
    currentRowChanged();
}

void TdNakladyNaVozidloForm::reloadLookups()
{
    struct Lookup
    {
        TMyIBDataSet* data;
        QString column;
        QString text;
        QString failure;
    };
    const Lookup lookups[] = {{m_vehicles, kVozidlo, QStringLiteral("VOZIDLO"), QStringLiteral("Nelze otevřít seznam vozidel.")},
                              {m_currencies, kMena, QStringLiteral("ZKRATKA_MENY"), QStringLiteral("Nelze otevřít seznam měn.")},
                              {m_feeCodes, kKod, QStringLiteral("CISLO_KODU"), QStringLiteral("Nelze otevřít seznam kódů poplatků.")}};
    FormHost* host = FormHost::instance();
    for (const Lookup& lookup : lookups) {
        QList<QPair<QVariant, QString>> entries;
        try {
            // Each look-up follows the host's current database.
            if (host && lookup.data->database() != host->database())
                lookup.data->setDatabase(host->database());
            lookup.data->close();
            // The transaction is committed before the reopen, so the reopen does not read within
            // the old transaction.
            if (lookup.data->transaction()->isActive())
                lookup.data->transaction()->commit();
            // With no connection, continue skips the column update, and the column keeps its
            // previous entries.
            if (!lookup.data->database() || !lookup.data->database()->isConnected())
                continue;
            lookup.data->open();
            entries = lookupEntries(*lookup.data, lookup.text);
        } catch (const std::exception& e) {
            // After a failure the entries are empty, so the column's look-up is cleared.
            Chyba(lookup.failure, e);
        }
        changeGridColumn(Grid(), lookup.column, [&entries](DataGrid::Column& column) { column.lookup = entries; });
    }
}

void TdNakladyNaVozidloForm::currentRowChanged()
{
    TMyIBDataSet* data = IBData();
    // A row being inserted has no ID yet but is not foreign.
    const bool foreign = data->isOpen() && !data->isEmpty() && data->state() != TMyIBDataSet::State::Insert && data->value(kId).isNull();
    // Without insert or modify SQL, no row is editable.
    const bool canWrite = !data->insertSql().isEmpty() || !data->modifySql().isEmpty();
    setGridEditable(Grid(), !foreign && canWrite);
    // The picker buttons of foreign rows are hidden. The fee-code button is not switched here.
    for (const QString& field : {kVozidlo, QStringLiteral("DATUM"), kMena})
        changeGridColumn(Grid(), field, [foreign](DataGrid::Column& column) { column.button = !foreign; });
}

QVariant TdNakladyNaVozidloForm::focusedKeyOf(const QString& listClass) const
{
    // Takes the first visible top-level list with that object name that is not of type 2 and has
    // open, non-empty data, and returns its current row's ID.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* list = qobject_cast<TSabCiselnik*>(window);
        if (list && list->objectName() == listClass && list->isVisible() && list->TypFormulare != 2 && list->IBData()->isOpen()
            && !list->IBData()->isEmpty())
            return list->IBData()->value(kId);
    }
    return {};
}

void TdNakladyNaVozidloForm::fillNewRow()
{
    TMyIBDataSet* data = IBData();
    // CISLO is the kind plus the ID: an ID of 42 gives 100000042. While the ID is still null, this
    // gives the kind alone; beforeNewRowPosted computes it again.
    data->setValue(kCislo, kDirectCostKind + data->value(kId).toLongLong());
    data->setValue(QStringLiteral("DATUM"), QDate::currentDate());
    const QVariant vehicle = focusedKeyOf(QStringLiteral("TdVozidlaForm"));
    if (!vehicle.isNull())
        data->setValue(kVozidlo, vehicle);
    // A focused currency list wins; otherwise the home currency is used.
    QVariant currency = focusedKeyOf(QStringLiteral("TaMenyForm"));
    if (currency.isNull())
        currency = m_rate->homeCurrency();
    if (!currency.isNull())
        data->setValue(kMena, currency);
}

void TdNakladyNaVozidloForm::beforeNewRowPosted()
{
    IBData()->setValue(kCislo, kDirectCostKind + IBData()->value(kId).toLongLong());
}

void TdNakladyNaVozidloForm::checkRow()
{
    // The first value missing says why the row cannot be stored; the row stays in edit.
    TMyIBDataSet* data = IBData();
    // A typed rate brings the rate of one unit along.
    if (!data->value(QStringLiteral("KURZ_ZADAVANY")).isNull())
        m_rate->updateUnitRate();
    // Throwing FbError aborts the post with the sentence as its message.
    auto refuse = [](const QString& sentence) { throw FbError(FbError::Kind::Refused, sentence); };
    if (data->value(kVozidlo).isNull())
        refuse(QStringLiteral("Vozidlo musí být zadáno"));
    if (data->value(QStringLiteral("DATUM")).isNull())
        refuse(QStringLiteral("Datum musí být zadán."));
    if (data->value(kMena).isNull())
        refuse(QStringLiteral("Měna musí být zadána."));
    if (data->value(QStringLiteral("CASTKA_VALUTY")).isNull())
        refuse(QStringLiteral("Částka (valuty) musí být zadána."));
    const QVariant home = m_rate->homeCurrency();
    // The actual rate is needed unless the currency is the home currency.
    if (data->value(QStringLiteral("KURZ_SKUTECNY")).isNull() && (home.isNull() || data->value(kMena).toLongLong() != home.toLongLong()))
        refuse(QStringLiteral("Kurz měny musí být zadán."));
}

void TdNakladyNaVozidloForm::rereadRow(const QVariant& number)
{
    TMyIBDataSet* data = IBData();
    // A row being edited is not overwritten.
    if (!data->isOpen() || number.isNull() || data->isEditing())
        return;
    const int key = data->fieldIndex(kCislo);
    int row = -1;
    for (int r = 0; r < data->recordCount(); ++r) {
        if (data->valueAt(r, key) == number) {
            row = r;
            break;
        }
    }
    if (row < 0)
        return;
    try {
        const QDate date = data->valueAt(row, data->fieldIndex(QStringLiteral("DATUM"))).toDate();
        // The same procedure gives the same columns in the same order.
        const QVariantList values =
            data->database()->selectRow(QStringLiteral("select * from DOP_SEL_NAKLADY_NA_VOZIDLO(:D, :D) where CISLO = :C"),
                                        {{QStringLiteral("D"), date}, {QStringLiteral("C"), number}});
        // The row is replaced only when the column count matches the list's.
        if (values.size() == data->fieldCount())
            data->replaceRow(row, values);
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Chyba při občerstvení seznamu."), e);
    }
}

void TdNakladyNaVozidloForm::EditExecute()
{
    // The dataset moves to the grid's row first, so the test below checks the row the user sees.
    if (IBData()->isOpen() && !IBData()->isEmpty() && gridCurrentRow(Grid()) >= 0) {
        IBData()->setRecNo(gridCurrentRow(Grid()));
        if (IBData()->value(kId).isNull() && IBData()->state() == TMyIBDataSet::State::Browse) {
            openOrigin();
            return;
        }
    }
    TSabEditCiselnik::EditExecute();
}

void TdNakladyNaVozidloForm::DeleteExecute()
{
    // A foreign row is deleted in its own record, not here.
    if (IBData()->isOpen() && !IBData()->isEmpty() && IBData()->state() == TMyIBDataSet::State::Browse && IBData()->value(kId).isNull()) {
        DialogService::instance().information(QStringLiteral("Náklad patří k jinému záznamu; smažte jej v jeho evidenci."));
        return;
    }
    TSabEditCiselnik::DeleteExecute();
}

bool TdNakladyNaVozidloForm::openOrigin()
{
    TMyIBDataSet* data = IBData();
    if (!data->isOpen() || data->isEmpty())
        return false;
    const std::optional<CostOrigin> origin = costOriginOf([data](const QString& field) { return data->value(field); });
    if (!origin)
        return false;
    // Returns true whenever an origin was found, even when its editor could not open, since the
    // warning has already told the user.
    if (!openRecordEditor(origin->editorClass, data->value(origin->linkField), origin->changeMessage, handle(), origin->page))
        DialogService::instance().warning(QStringLiteral("Záznam nelze otevřít: jeho evidence není k dispozici."));
    return true;
}

void TdNakladyNaVozidloForm::pickVehicle()
{
    // Picking applies only to rows with an ID; foreign rows are never changed from here.
    if (!IBData()->isOpen() || IBData()->isEmpty() || IBData()->value(kId).isNull())
        return;
    openListForSelection(QStringLiteral("TdVozidlaForm"), {IBData(), kVozidlo}, handle());
}

void TdNakladyNaVozidloForm::pickCurrency()
{
    if (!IBData()->isOpen() || IBData()->isEmpty() || IBData()->value(kId).isNull())
        return;
    openListForSelection(QStringLiteral("TaMenyForm"), {IBData(), kMena}, handle());
}

void TdNakladyNaVozidloForm::pickFeeCode()
{
    if (!IBData()->isOpen() || IBData()->isEmpty() || IBData()->value(kId).isNull())
        return;
    openListForSelection(QStringLiteral("TdKodyPoplatkuForm"), {IBData(), kKod}, handle());
}

void TdNakladyNaVozidloForm::handleMessage(int message, qint64 wParam, qint64 lParam)
{
    TSabEditCiselnik::handleMessage(message, wParam, lParam);
    // A changed look-up table or a new connection reloads the look-ups and needs no refresh.
    if (message == DOP_VOZIDLA_CHANGE || message == ALL_MENY_CHANGE || message == DOP_KODY_POPLATKU_CHANGE || message == DATABASE_CONNECT) {
        reloadLookups();
        return;
    }
    // A record whose cost the list shows was saved, or another window changed direct costs.
    bool origin = message == DOP_NAKLADY_NA_VOZIDLO_CHANGE && lParam != handle();
    for (const CostOrigin& o : costOrigins())
        origin = origin || message == o.changeMessage;
    // A refresh waits while a row is being edited.
    if (origin && IBData()->isOpen() && !IBData()->isEditing())
        RefreshExecute();
}

} // namespace kvoro
