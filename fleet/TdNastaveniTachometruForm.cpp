/*
 * Odometer settings edited in the grid. Each setting has a number, a vehicle, a date and an
 * odometer reading. The vehicle appears as the VOZIDLO text, chosen from a drop-down built from
 * m_vehicles or through a vehicle-list picker. A fieldChanged handler keeps ID_VOZIDLA and VOZIDLO
 * in step in both directions. New rows take the vehicle focused in an open vehicle list, and the
 * number is drawn just before the post. A refused post is reported by its first missing value.
 */
#include "fleet/TdNastaveniTachometruForm.h"

#include "fleet/TdVozidlaForm.h"
#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"
#include "framework/db/FbError.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/OdometerText.h"
#include "framework/routines/DataRoutines.h"

#include <QApplication>

namespace kvoro {

namespace {

const QString kVozidlo = QStringLiteral("ID_VOZIDLA");
const QString kVozidloText = QStringLiteral("VOZIDLO");

// The row of the look-up whose `keyField` is `key`, or -1.
int lookupRow(TMyIBDataSet& lookup, const QString& keyField, const QVariant& key)
{
    const int index = lookup.fieldIndex(keyField);
    if (index < 0 || key.isNull())
        return -1;
    lookup.fetchAll();
    for (int row = 0; row < lookup.recordCount(); ++row) {
        if (lookup.valueAt(row, index) == key)
            return row;
    }
    return -1;
}

} // namespace

TdNastaveniTachometruForm::TdNastaveniTachometruForm(QWidget* parent) : TSabEditCiselnik(parent)
{
    setObjectName(QStringLiteral("TdNastaveniTachometruForm"));
    setWindowTitle(QStringLiteral("Nastavení tachometrů"));
    setSelect(QStringLiteral("Select * from DOP_SEL_NASTAVENI_TACHOMETRU order by DATUM, ID"));
    addColumn(QStringLiteral("CISLO"), QStringLiteral("Číslo"), 70);
    addColumn(kVozidloText, QStringLiteral("Vozidlo"), 220);
    addColumn(QStringLiteral("DATUM"), QStringLiteral("Datum"), 130);
    addColumn(QStringLiteral("STAV_TACHOMETRU"), QStringLiteral("Stav tachometru"), 110);
    addColumn(QStringLiteral("NAZEV_FIRMY"), QStringLiteral("Firma"), 150, false);
    addColumn(QStringLiteral("NAZEV_STREDISKA"), QStringLiteral("Středisko"), 120, false);
    setColumnFormat(QStringLiteral("STAV_TACHOMETRU"), kOdometerFormat);
    setColumnReadOnly(QStringLiteral("NAZEV_FIRMY"));
    setColumnReadOnly(QStringLiteral("NAZEV_STREDISKA"));
    changeGridColumn(Grid(), kVozidloText, [this](DataGrid::Column& column) {
        column.button = true;
        column.onButton = [this](int) { pickVehicle(); };
    });
    Tabulka = QStringLiteral("DOP_NASTAVENI_TACHOMETRU");
    ZpravaAktualizace = DOP_NASTAVENI_TACHOMETRU_CHANGE;
    GeneratorID = QStringLiteral("GEN_DOP_NASTAVENI_TACHOMETRU_ID");
    MaFiltr = false;

    // The vehicle look-up starts on the list's database. reloadVehicles moves it to the host's
    // database when that differs.
    m_vehicles = new TMyIBDataSet(IBData()->database(), this);
    m_vehicles->setObjectName(QStringLiteral("IBDataVozidla"));
    // Motor vehicles, or vehicles with no class, that are not marked deleted.
    m_vehicles->setSelectSql(QStringLiteral("Select * from DOP_SEL_VOZIDLA where (((MOTOR_PRIP='M') or (MOTOR_PRIP is null)) and "
                                            "(FLAGDEL='F'))"));
    reloadVehicles();

    // A refused post goes to nameMissingValue, which turns it into a sentence about the row.
    IBData()->setPostFailure([this](const FbError& error) { nameMissingValue(error); });
    // Each branch writes only when the other field differs. The fieldChanged that this write
    // raises then finds the fields equal and stops. For example, choosing key 7 sets the text of
    // vehicle 7, and looking that text up gives 7 again, so nothing more is written.
    connect(IBData(), &TMyIBDataSet::fieldChanged, this, [this](int, int field) {
        const QString name = IBData()->field(field).name;
        if (name == kVozidlo) {
            // The text follows the chosen vehicle.
            const int row = m_vehicles->isOpen() ? lookupRow(*m_vehicles, QStringLiteral("ID"), IBData()->value(kVozidlo)) : -1;
            const QVariant text = row < 0 ? QVariant() : m_vehicles->valueAt(row, m_vehicles->fieldIndex(kVozidloText));
            if (IBData()->value(kVozidloText) != text)
                IBData()->setValue(kVozidloText, text);
        } else if (name == kVozidloText) {
            // A text picked from the drop-down stands for its vehicle.
            const int row = m_vehicles->isOpen() ? lookupRow(*m_vehicles, kVozidloText, IBData()->value(kVozidloText)) : -1;
            // A text not in the look-up clears the key.
            const QVariant key = row < 0 ? QVariant() : m_vehicles->valueAt(row, m_vehicles->fieldIndex(QStringLiteral("ID")));
            if (IBData()->value(kVozidlo) != key)
                IBData()->setValue(kVozidlo, key);
        }
    });
}

void TdNastaveniTachometruForm::reloadVehicles()
{
    QStringList names;
    try {
        // Follows the host's database when the look-up is attached to another one.
        if (FormHost* host = FormHost::instance(); host && m_vehicles->database() != host->database())
            m_vehicles->setDatabase(host->database());
        // Closed, and its transaction committed, so the reopen starts a new transaction.
        m_vehicles->close();
        if (m_vehicles->transaction()->isActive())
            m_vehicles->transaction()->commit();
        // Without a connected database this returns before setColumnChoices, so the drop-down
        // keeps its previous names.
        if (!m_vehicles->database() || !m_vehicles->database()->isConnected())
            return;
        m_vehicles->open();
        m_vehicles->fetchAll();
        const int name = m_vehicles->fieldIndex(kVozidloText);
        for (int row = 0; row < m_vehicles->recordCount(); ++row)
            names.append(m_vehicles->valueAt(row, name).toString());
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít seznam vozidel."), e);
    }
    setColumnChoices(kVozidloText, names);
}

void TdNastaveniTachometruForm::fillNewRow()
{
    // A new setting is for the vehicle focused in an open vehicle list.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* list = qobject_cast<TdVozidlaForm*>(window);
        if (list && list->isVisible() && list->TypFormulare != 2) {
            const QVariant vehicle = list->currentVehicleId();
            if (!vehicle.isNull())
                IBData()->setValue(kVozidlo, vehicle);
            break;
        }
    }
}

void TdNastaveniTachometruForm::beforeNewRowPosted()
{
    // A number already typed in the row is kept.
    if (!IBData()->value(QStringLiteral("CISLO")).isNull())
        return;
    // Drawn here rather than by the trigger so that the grid shows the number it was given.
    const qint64 number = ZjistiGEN_ID(*IBData()->database(), QStringLiteral("GEN_DOP_NASTAVENI_TACHOMETRU_CI"), 1);
    if (number > 0)
        IBData()->setValue(QStringLiteral("CISLO"), number);
}

void TdNastaveniTachometruForm::pickVehicle()
{
    // No picker opens without an open, non-empty data set that accepts inserts.
    if (!IBData()->isOpen() || IBData()->isEmpty() || IBData()->insertSql().isEmpty())
        return;
    auto* picker = new TdVozidlaForm;
    // TypFormulare 2 marks the picker, which fillNewRow skips.
    picker->TypFormulare = 2;
    picker->setWindowTitle(QStringLiteral("Motorová vozidla"));
    // The picker lists only motor vehicles.
    addListCondition(picker, TdVozidlaForm::motorVehiclesCondition());
    // The pick goes into ID_VOZIDLA, and the fieldChanged handler then fills in the text.
    picker->SetTargetObject(IBData(), kVozidlo);
    picker->show();
}

void TdNastaveniTachometruForm::handleMessage(int message, qint64 wParam, qint64 lParam)
{
    TSabEditCiselnik::handleMessage(message, wParam, lParam);
    // The base handles the message first. The vehicle choices are then rebuilt after a vehicle
    // change or a new connection.
    if (message == DOP_VOZIDLA_CHANGE || message == DATABASE_CONNECT)
        reloadVehicles();
}

void TdNastaveniTachometruForm::nameMissingValue(const FbError&)
{
    // The database refused the row: the first missing value says why in the user's words; any
    // other refusal goes to the generic handling as the server said it.
    auto refuse = [](const QString& sentence) { throw FbError(FbError::Kind::Refused, sentence); };
    // Checked in this order, vehicle, date, odometer, so a row with a vehicle but no date is
    // refused with the date sentence. When nothing is null this returns normally.
    if (IBData()->value(kVozidlo).isNull())
        refuse(QStringLiteral("Vozidlo musí být zadáno"));
    if (IBData()->value(QStringLiteral("DATUM")).isNull())
        refuse(QStringLiteral("Datum musí být zadán."));
    if (IBData()->value(QStringLiteral("STAV_TACHOMETRU")).isNull())
        refuse(QStringLiteral("Stav tachometru musí být zadán."));
}

} // namespace kvoro
