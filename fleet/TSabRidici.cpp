/*
 * Base list editor for records that belong to a driver. It adds driver columns, company columns
 * and, optionally, a kind column backed by its own look-up dataset. The stored value is the key
 * ID_RIDICI: the fieldChanged handler maps a picked RIDIC text or kind name back to its key, and a
 * key change makes showDriver refill the shown number and name. m_showingDriver keeps that refill
 * from being mapped back again. The driver choices come from the shared look-up and are reloaded
 * on DOP_RIDICI_CHANGE and for each new row; a refused post becomes a sentence naming the first
 * missing value.
 */
#include "fleet/TSabRidici.h"

#include "fleet/TdRidiciForm.h"
#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"
#include "framework/db/FbError.h"
#include "framework/db/SqlText.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/GridHost.h"
#include "framework/routines/Ciselniky.h"

#include <QApplication>
#include <QDate>
#include <QScopedValueRollback>

namespace kvoro {

namespace {

// The shared look-up of active drivers in the data module.
constexpr int kActiveDrivers = 3;

// The driver's key column, which this class sets and reads in each row.
const QString kDriver = QStringLiteral("ID_RIDICI");

// The value of `field` in the look-up row whose `keyField` is `key`; the look-up's own position
// stays, as combos over it show it.
QVariant lookupValue(TMyIBDataSet& lookup, const QString& keyField, const QVariant& key, const QString& field)
{
    // If either field is missing from the look-up, or the key is null, the result is null without
    // any search.
    const int keyIndex = lookup.fieldIndex(keyField);
    const int index = lookup.fieldIndex(field);
    if (keyIndex < 0 || index < 0 || key.isNull())
        return {};
    // All rows are fetched first so that a key beyond the part already fetched is still found. The
    // scan goes by row index and returns the first match, leaving the current position alone.
    lookup.fetchAll();
    for (int row = 0; row < lookup.recordCount(); ++row) {
        if (lookup.valueAt(row, keyIndex) == key)
            return lookup.valueAt(row, index);
    }
    return {};
}

} // namespace

// The optional kind column: the shown name field, the stored key field, the error text for a
// failed reload, the message that triggers a reload, and a look-up dataset that is parented to the
// form.
struct TSabRidici::Kind
{
    QString nameField;
    QString keyField;
    QString failure;
    int message = 0;
    TMyIBDataSet* data = nullptr;
};

TSabRidici::TSabRidici(QWidget* parent) : TSabEditCiselnik(parent)
{
    // checkRow runs before each post; when the database refuses the row, nameMissingValue replaces
    // the server's text.
    IBData()->setPostCheck([this] { checkRow(); });
    IBData()->setPostFailure([this](const FbError& error) { nameMissingValue(error); });
    connect(IBData(), &TMyIBDataSet::fieldChanged, this, [this](int, int field) {
        const QString name = IBData()->field(field).name;
        // Any change of the key, whether from the drop-down, the picker or a new row, refreshes
        // the shown number and name.
        if (name == kDriver) {
            showDriver();
        } else if (name == QLatin1String("RIDIC") && !m_showingDriver) {
            // A driver picked from the drop-down stands for his key.
            const auto picked = m_driverChoices.constFind(IBData()->value(name).toString());
            // Text that is not among the choices leaves the key unchanged.
            if (picked != m_driverChoices.cend())
                IBData()->setValue(kDriver, *picked);
        } else if (m_kind && name == m_kind->nameField) {
            // The name picked from the drop-down stands for its kind's key.
            const QVariant text = IBData()->value(name);
            // With the look-up closed, or for a name it does not contain, the key becomes null.
            const QVariant key =
                m_kind->data->isOpen() ? lookupValue(*m_kind->data, QStringLiteral("NAZEV"), text, QStringLiteral("ID")) : QVariant();
            IBData()->setValue(m_kind->keyField, key);
        }
    });
}

TSabRidici::~TSabRidici() = default;

void TSabRidici::addDriverColumns()
{
    addColumn(QStringLiteral("RIDIC_CISLO"), QStringLiteral("Řidič (os.číslo)"), 100);
    addColumn(QStringLiteral("RIDIC"), QStringLiteral("Řidič (příjmení, jméno)"), 170);
    addColumn(QStringLiteral("DATUM"), QStringLiteral("Datum"), 90);
    addColumn(QStringLiteral("PLATNOST_DO"), QStringLiteral("Platnost do"), 90);
    // The driver is chosen, never typed: from the drop-down of active drivers in the name's cell
    // or from the driver list (the cell's button); his number and name follow from the look-up.
    setColumnReadOnly(QStringLiteral("RIDIC_CISLO"));
    // The name cell gets a button that opens the driver list as a picker.
    changeGridColumn(Grid(), QStringLiteral("RIDIC"), [this](DataGrid::Column& column) {
        column.button = true;
        column.onButton = [this](int) { pickDriver(); };
    });
    reloadDriverChoices();
}

void TSabRidici::reloadDriverChoices()
{
    // Each entry names the personal number too, so that two drivers of one name stay apart.
    m_driverChoices.clear();
    QStringList texts;
    // If the look-up cannot be opened the list stays empty, and setColumnChoices clears the
    // drop-down.
    if (OtevritCiselnik(kActiveDrivers)) {
        if (TMyIBDataSet* lookup = CiselnikRegistry::dataSet(kActiveDrivers)) {
            lookup->fetchAll();
            const int id = lookup->fieldIndex(QStringLiteral("ID"));
            const int number = lookup->fieldIndex(QStringLiteral("OSOBNI_CISLO"));
            const int name = lookup->fieldIndex(QStringLiteral("PRIJMENI_JMENO"));
            const int leaving = lookup->fieldIndex(QStringLiteral("DAT_ODCHODU"));
            // The loop runs only when the look-up has both an ID and a name column.
            for (int row = 0; id >= 0 && name >= 0 && row < lookup->recordCount(); ++row) {
                // One who has left is no longer offered, though his records still name him.
                const QDate left = leaving >= 0 ? lookup->valueAt(row, leaving).toDate() : QDate();
                // A leaving date of today already counts as left; a null or invalid date keeps the
                // driver.
                if (left.isValid() && left <= QDate::currentDate())
                    continue;
                const QVariant personal = number >= 0 ? lookup->valueAt(row, number) : QVariant();
                QString text = lookup->valueAt(row, name).toString().trimmed();
                if (!personal.isNull())
                    text += QStringLiteral(" (") + personal.toString().trimmed() + QLatin1Char(')');
                // The map is keyed by text, so for identical texts it keeps the later key while
                // the list still holds both.
                m_driverChoices.insert(text, lookup->valueAt(row, id));
                texts.append(text);
            }
        }
    }
    setColumnChoices(QStringLiteral("RIDIC"), texts);
}

void TSabRidici::addCompanyColumns()
{
    addColumn(QStringLiteral("NAZEV_FIRMY"), QStringLiteral("Firma"), 150, false);
    addColumn(QStringLiteral("NAZEV_STREDISKA"), QStringLiteral("Středisko"), 120, false);
    setColumnReadOnly(QStringLiteral("NAZEV_FIRMY"));
    setColumnReadOnly(QStringLiteral("NAZEV_STREDISKA"));
}

// Creates the kind's look-up on the form's database, filled by kindsSelect; the handler and
// reloadKinds read its NAZEV and ID columns. A second call replaces m_kind.
void TSabRidici::addKindColumn(const QString& nameField, const QString& keyField, const QString& caption, const QString& kindsSelect,
                               int changeMessage, const QString& failure)
{
    m_kind = std::make_unique<Kind>();
    m_kind->nameField = nameField;
    m_kind->keyField = keyField;
    m_kind->failure = failure;
    m_kind->message = changeMessage;
    m_kind->data = new TMyIBDataSet(IBData()->database(), this);
    m_kind->data->setObjectName(QStringLiteral("IBDataDruhy"));
    m_kind->data->setSelectSql(kindsSelect);
    addColumn(nameField, caption, 150);
    reloadKinds(*m_kind);
}

void TSabRidici::reloadKinds(Kind& kind)
{
    QStringList names;
    try {
        // Follows the host's connection if it changed, then closes and commits so that reopening
        // reads current data.
        if (FormHost* host = FormHost::instance(); host && kind.data->database() != host->database())
            kind.data->setDatabase(host->database());
        kind.data->close();
        if (kind.data->transaction()->isActive())
            kind.data->transaction()->commit();
        // Without a connected database this returns before setColumnChoices, so the old choices
        // stay.
        if (!kind.data->database() || !kind.data->database()->isConnected())
            return;
        kind.data->open();
        kind.data->fetchAll();
        const int name = kind.data->fieldIndex(QStringLiteral("NAZEV"));
        for (int row = 0; row < kind.data->recordCount(); ++row)
            names.append(kind.data->valueAt(row, name).toString().trimmed());
    } catch (const std::exception& e) {
        // After the message, the names read so far still become the choices.
        Chyba(kind.failure, e);
    }
    setColumnChoices(kind.nameField, names);
}

void TSabRidici::setDriver(qint64 driverId, const QString& surname, const QString& firstName)
{
    // The condition is built from a number, never from typed text, and is added to both the
    // original and the base SQL.
    const QString condition = kDriver + QStringLiteral(" = ") + QString::number(driverId);
    PuvodniSQL = PridatPodminku_2(PuvodniSQL, condition, true);
    ZakladniSQL = PridatPodminku_2(ZakladniSQL, condition, true);
    IBData()->setSelectSql(ZakladniSQL);
    setWindowTitle(windowTitle() + QStringLiteral(" - ") + surname.trimmed() + QLatin1Char(' ') + firstName.trimmed());
}

void TSabRidici::fillNewRow()
{
    // The choices are refreshed first so that a driver added in the meantime is offered.
    reloadDriverChoices();
    TdRidiciForm* drivers = qobject_cast<TdRidiciForm*>(m_driverList.data());
    // Prefers the remembered driver list when it is visible; otherwise takes the first visible
    // driver list that is not a picker (TypFormulare 2, as pickDriver sets). Its current driver
    // becomes the new row's driver.
    if (!drivers || !drivers->isVisible()) {
        drivers = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* list = qobject_cast<TdRidiciForm*>(window);
            if (list && list->isVisible() && list->TypFormulare != 2) {
                drivers = list;
                break;
            }
        }
    }
    const QVariant driver = drivers ? drivers->currentDriverId() : QVariant();
    if (!driver.isNull())
        IBData()->setValue(kDriver, driver);
}

void TSabRidici::pickDriver()
{
    // A picker opens only for an open, non-empty data set that has insert SQL.
    if (!IBData()->isOpen() || IBData()->isEmpty() || IBData()->insertSql().isEmpty())
        return;
    auto* picker = new TdRidiciForm;
    // TypFormulare 2 marks the window as a picker, which fillNewRow skips. It is given this data
    // set and ID_RIDICI as its target.
    picker->TypFormulare = 2;
    picker->SetTargetObject(IBData(), kDriver);
    picker->show();
}

void TSabRidici::showDriver()
{
    // The number and name follow the chosen driver (from the shared look-up of active drivers).
    const QVariant driver = IBData()->value(kDriver);
    QVariant number;
    QVariant name;
    // A null key, or a look-up that is not available, clears both the number and the name.
    if (!driver.isNull() && OtevritCiselnik(kActiveDrivers)) {
        if (TMyIBDataSet* lookup = CiselnikRegistry::dataSet(kActiveDrivers)) {
            number = lookupValue(*lookup, QStringLiteral("ID"), driver, QStringLiteral("OSOBNI_CISLO"));
            name = lookupValue(*lookup, QStringLiteral("ID"), driver, QStringLiteral("PRIJMENI_JMENO"));
        }
    }
    // The flag is set only while these two writes run, so the RIDIC change they raise is not
    // mapped back to a key; the rollback resets it even if a write throws.
    const QScopedValueRollback showing(m_showingDriver, true);
    IBData()->setValue(QStringLiteral("RIDIC_CISLO"), number);
    IBData()->setValue(QStringLiteral("RIDIC"), name);
}

void TSabRidici::handleMessage(int message, qint64 wParam, qint64 lParam)
{
    // The base handling runs first, then this class reloads its own drop-downs.
    TSabEditCiselnik::handleMessage(message, wParam, lParam);
    if (message == DOP_RIDICI_CHANGE)
        reloadDriverChoices();
    // The message > 0 test keeps a kind without a change message (0) from reloading on message 0.
    if (m_kind && message == m_kind->message && message > 0)
        reloadKinds(*m_kind);
}

void TSabRidici::refuse(const QString& sentence)
{
    throw FbError(FbError::Kind::Refused, sentence);
}

void TSabRidici::nameMissingValue(const FbError&)
{
    // The database refused the row: the first missing value says why in the user's words; any
    // other refusal goes to the generic handling as the server said it.
    if (IBData()->value(kDriver).isNull())
        refuse(QStringLiteral("Řidič musí být zadán"));
    // refuse throws, so each later check runs only when the earlier values are present.
    if (IBData()->value(QStringLiteral("DATUM")).isNull())
        refuse(QStringLiteral("Datum musí být zadán."));
    if (IBData()->value(QStringLiteral("PLATNOST_DO")).isNull())
        refuse(QStringLiteral("Platnost musí být zadána."));
}

} // namespace kvoro
