/*
 * Runs the database procedure DOP_VYTVOR_MZDY_2 for the month and year picked in the inherited
 * period filter, in a transaction of its own that is committed before anything else happens. It
 * then opens a TdMzdy2Form for that month and closes the filter. On any failure the filter stays
 * open and null is returned.
 */
#include "trips/TdPredlohyMezd2FiltrFrm.h"

#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/db/FbError.h"
#include "framework/forms/FormHost.h"
#include "trips/TdMzdy2Form.h"

#include <QComboBox>
#include <QSpinBox>

namespace kvoro {

TdPredlohyMezd2FiltrFrm::TdPredlohyMezd2FiltrFrm(QWidget* parent) : TSabObdobiFiltr(parent)
{
    setObjectName(QStringLiteral("TdPredlohyMezd2FiltrFrm"));
    setWindowTitle(QStringLiteral("Období pro vypracování předloh mezd"));
    setAccessibleName(windowTitle());
}

TdMzdy2Form* TdPredlohyMezd2FiltrFrm::pokracovat()
{
    FormHost* host = FormHost::instance();
    FbDatabase* db = host ? host->database() : nullptr;
    if (!requireConnectedDatabase(db))
        return nullptr;
    // The combo index is zero-based, so index 0 is month 1.
    const int month = ComboMesic()->currentIndex() + 1;
    const int year = EditRok()->value();
    const QDate first(year, month, 1);
    try {
        BusyCursor busy;
        FbTransaction transaction(db);
        transaction.start();
        FbStatement statement(db, &transaction);
        statement.prepare(QStringLiteral("EXECUTE PROCEDURE DOP_VYTVOR_MZDY_2 (:MESIC, :ROK, :DATUM_ZACATEK, :DATUM_KONEC)"));
        statement.setParameter(QStringLiteral("MESIC"), month);
        statement.setParameter(QStringLiteral("ROK"), year);
        statement.setParameter(QStringLiteral("DATUM_ZACATEK"), first);
        // This is the last day of the month: February 2024 has 29 days, so 1 February plus 28 days
        // gives 29 February.
        statement.setParameter(QStringLiteral("DATUM_KONEC"), first.addDays(first.daysInMonth() - 1));
        statement.execute();
        transaction.commit();
    } catch (const FbError& e) {
        // Another workstation computing the same month holds its rows until it commits.
        Chyba(e.isUpdateConflict() || e.isUniqueViolation()
                  ? QStringLiteral("Mzdy za tento měsíc právě počítá jiná stanice. Zkuste to prosím znovu za chvíli.")
                  : QStringLiteral("Chyba při vytváření předlohy pro mzdy."),
              e);
        return nullptr;
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Chyba při vytváření předlohy pro mzdy."), e);
        return nullptr;
    }
    // The list is created only after the commit, so it reads the rows the procedure has just
    // written.
    auto* list = new TdMzdy2Form(month, year);
    list->TypFormulare = 1;
    list->show();
    close();
    return list;
}

} // namespace kvoro
