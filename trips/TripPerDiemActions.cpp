/*
 * Builds unsaved per-diem records from a trip sheet, and opens existing per-diem records.
 * createPerDiemsFromTrip reads the per-diem settings, the sheet's header, the user's home state
 * and the sheet's back-side legs, then turns the legs into stays through TripPerDiemPlan. It then
 * opens one new editor per crew member with those stays prefilled. Each step reports its own
 * error. A failure while reading the sheet or planning its stays returns before any editor exists,
 * so the list is empty.
 */
#include "trips/TripPerDiemActions.h"

#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "trips/TdDietyZeStazkySetForm.h"
#include "trips/TdEvidenceDietEditForm.h"
#include "trips/TripPerDiemPlan.h"

#include <QCoreApplication>

namespace kvoro {

namespace {

// Header values and legs of one sheet. crew holds only the non-null driver keys, in column order.
struct Sheet
{
    QVariant number;
    QList<qint64> crew;
    QVariant vehicle;
    QVariant trailer;
    QList<TripPerDiemPlan::Leg> legs;
};

// A missing or invalid date gives no moment; an invalid time counts as midnight, and 14:35 becomes
// minute 875 of its day.
std::optional<WallMinute> momentOf(const QVariant& date, const QVariant& time)
{
    if (!date.toDate().isValid())
        return std::nullopt;
    const QTime t = time.toTime();
    return wallMinute(date.toDate(), t.isValid() ? t.hour() * 60 + t.minute() : 0);
}

} // namespace

QList<TdEvidenceDietEditForm*> createPerDiemsFromTrip(FbDatabase& database, qint64 sheetId, qint64 listHandle)
{
    QList<TdEvidenceDietEditForm*> editors;
    TripPerDiemPlan::Settings settings;
    try {
        settings = TdDietyZeStazkySetForm::read(database);
    } catch (const std::exception& e) {
        // The switches then count as off.
        Chyba(QStringLiteral("Chyba při načítání parametrů"), e);
    }

    Sheet sheet;
    QVariant homeState;
    try {
        const QVariantList header =
            database.selectRow(QStringLiteral("Select EVIDENCNI_CISLO, ID_RIDICI1, ID_RIDICI2, ID_RIDICI3, ID_RIDICI4, ID_VOZIDLA_MOTOR, "
                                              "ID_VOZIDLA_PRIP1 from DOP_STAZKY where ID = :ID"),
                               {{QStringLiteral("ID"), sheetId}});
        // A sheet deleted in the meantime ends here with the sheet-opening error.
        if (header.isEmpty())
            throw FbError(FbError::Kind::RowMissing, QStringLiteral("Stazka již neexistuje."));
        sheet.number = header.value(0);
        // Columns 1 to 4 are the driver keys; nulls are skipped, so a sheet with two drivers
        // yields two editors.
        for (int i = 1; i <= 4; ++i)
            if (!header.value(i).isNull())
                sheet.crew.append(header.value(i).toLongLong());
        sheet.vehicle = header.value(5);
        sheet.trailer = header.value(6);
        // The user's own parameter comes first. Without one, the first undeleted domestic state by
        // number is used; if both are null, toLongLong makes the home state 0.
        homeState = database.selectValue(QStringLiteral("Select ID_STATY_TUZEMSKY from DOP_SEL_PARAMETRY where UZIVATEL = :UZIVATEL"),
                                         {{QStringLiteral("UZIVATEL"), database.userName().toUpper()}});
        if (homeState.isNull())
            homeState = database.selectValue(
                QStringLiteral("Select first 1 ID from ALL_STATY where DOMACI_STAT = 'T' and FLAGDEL <> 'T' order by CISLO_STATU"));
        const QList<QVariantList> legs =
            database.selectRows(QStringLiteral("Select ID_STATY, DATUM_ODJEZDU, CAS_ODJEZDU, DATUM_PRIJEZDU, "
                                               "CAS_PRIJEZDU, ODKUD, KAM from DOP_SEL_STAZKY_ZADNI_STRANA(:ID)"),
                                {{QStringLiteral("ID"), sheetId}});
        for (const QVariantList& row : legs) {
            const auto departure = momentOf(row.value(1), row.value(2));
            const auto arrival = momentOf(row.value(3), row.value(4));
            // A leg without its dates is no time spent anywhere.
            if (!departure || !arrival)
                continue;
            TripPerDiemPlan::Leg leg;
            // A leg without a state is driven at home, as the sheet's editor proposes.
            leg.stateId = row.value(0).isNull() ? homeState.toLongLong() : row.value(0).toLongLong();
            leg.departure = *departure;
            leg.arrival = *arrival;
            leg.from = row.value(5).toString();
            leg.to = row.value(6).toString();
            sheet.legs.append(leg);
        }
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít zadní stranu stazky."), e);
        return editors;
    }

    QList<PerDiemStay> stays;
    try {
        // The plan uses the settings as read, or the all-off defaults when reading them failed.
        const TripPerDiemPlan plan(settings, homeState.toLongLong());
        stays = plan.stays(plan.workingList(sheet.legs));
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Chyba při rozpočítávání tuzemských pracovních cest."), e);
        return editors;
    }

    // One editor per crew member. Each is shown and events are processed before the check, so its
    // dataset has had the chance to open.
    for (const qint64 driver : sheet.crew) {
        auto* editor = new TdEvidenceDietEditForm;
        // The editor deletes itself when closed, so a returned pointer is valid only while its
        // window is open.
        editor->setAttribute(Qt::WA_DeleteOnClose);
        editor->TypEditace = EditMode::New;
        editor->OknoVolajici = listHandle;
        editor->show();
        QCoreApplication::processEvents();
        // The first editor whose dataset did not open stops the loop. It is neither prefilled nor
        // returned, and the editors before it stay open.
        if (!editor->IBDataEdit()->isOpen()) {
            Chyba(QStringLiteral("Chyba při vytváření zápisu diety."));
            break;
        }
        TdEvidenceDietEditForm::TripPrefill prefill;
        prefill.sheetId = sheetId;
        prefill.sheetNumber = sheet.number;
        prefill.driverId = driver;
        prefill.vehicleId = sheet.vehicle;
        prefill.trailerId = sheet.trailer;
        prefill.stays = stays;
        prefill.tripListHandle = listHandle;
        editor->prefill(prefill);
        editors.append(editor);
    }
    return editors;
}

// Opens the record in edit mode by its key; whether it opened is not checked here.
TdEvidenceDietEditForm* openPerDiemRecord(qint64 recordId, qint64 listHandle)
{
    auto* editor = new TdEvidenceDietEditForm;
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->TypEditace = EditMode::Edit;
    editor->idRecord = recordId;
    editor->OknoVolajici = listHandle;
    editor->show();
    return editor;
}

} // namespace kvoro
