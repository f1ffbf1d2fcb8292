/*
 * Imports a vehicle tracking export into an open trip-sheet editor as new back-side legs. run asks
 * for the file and remembers its folder, importFile opens and parses it, and insert does the work.
 * insert stores any leg still being typed, appends one leg per folded trip under keys taken in a
 * single generator call, and fills the header's readings and times from the file's first and last
 * trips. While it inserts, the editor's Otevirani flag is held true and the legs dataset's
 * controls are disabled. On any exception the added rows are removed and the header fields and
 * typed-odometer flag are put back, so the sheet ends as it began.
 */
#include "trips/TelematicsTripImport.h"

#include "framework/core/DialogService.h"
#include "framework/db/FbError.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/grid/DataGrid.h"
#include "framework/routines/DataRoutines.h"
#include "framework/settings/IniFile.h"
#include "trips/TdStazkyEditAForm.h"
#include "trips/TripArithmetic.h"

#include <QFile>
#include <QFileInfo>

namespace kvoro {

namespace {

const QString kPred = QStringLiteral("POCITADLO_KM_PRED");
const QString kPo = QStringLiteral("POCITADLO_KM_PO");
const QString kRozdil = QStringLiteral("POCITADLO_KM_ROZDIL");
const QString kDatumOdjezdu = QStringLiteral("DATUM_ODJEZDU");
const QString kCasOdjezdu = QStringLiteral("CAS_ODJEZDU");
const QString kDatumPrijezdu = QStringLiteral("DATUM_PRIJEZDU");
const QString kCasPrijezdu = QStringLiteral("CAS_PRIJEZDU");
const QString kZacatek = QStringLiteral("DATUM_ZACATKU_VYKONU");

// Every numeric value written by the import goes through here, so each field gets the same
// three-decimal scale.
QVariant decimal(const Decimal& value)
{
    return QVariant::fromValue(value.rescaled(kTripScale));
}

// Holds the editor's rules while the trips go in, and gives them back however the import ends.
class RulesHeld
{
public:
    // The destructor restores the remembered value, not false, so a hold taken while the flag is
    // already true leaves it true.
    explicit RulesHeld(bool& opening) : m_opening(opening), m_was(opening) { m_opening = true; }
    ~RulesHeld() { m_opening = m_was; }
    Q_DISABLE_COPY_MOVE(RulesHeld)

private:
    bool& m_opening;
    bool m_was;
};

// Keeps a dataset's change signals back, and lets the views re-read it once at the end.
class ControlsHeld
{
public:
    // The destructor re-enables the controls even when an exception leaves the scope, so the pair
    // never stays unbalanced.
    explicit ControlsHeld(TMyIBDataSet& rows) : m_rows(rows) { m_rows.disableControls(); }
    ~ControlsHeld() { m_rows.enableControls(); }
    Q_DISABLE_COPY_MOVE(ControlsHeld)

private:
    TMyIBDataSet& m_rows;
};

} // namespace

// The folder is read and written only when the editor has a settings file; it is saved before the
// import starts, so it is remembered even if the chosen file then fails.
void TelematicsTripImport::run(TdStazkyEditAForm& editor)
{
    // [STAZKY] lives in the trip-sheet editor's own settings file.
    const QString settings = userSettingsFile(QStringLiteral("TdStazkyEditAForm"));
    const QString folder =
        settings.isEmpty() ? QString() : IniFile(settings).readString(QStringLiteral("STAZKY"), QStringLiteral("ImportDirectory"));
    const QString path = DialogService::instance().openFileName(QStringLiteral("Import z O2 Car Control"), folder,
                                                                QStringLiteral("O2 Car Control  (*.csv)"));
    if (path.isEmpty())
        return;
    if (!settings.isEmpty())
        IniFile(settings).writeString(QStringLiteral("STAZKY"), QStringLiteral("ImportDirectory"), QFileInfo(path).absolutePath());
    importFile(editor, path);
}

bool TelematicsTripImport::importFile(TdStazkyEditAForm& editor, const QString& path)
{
    QFile file(path);
    // A file that will not open is reported with the system's reason, and the editor is not
    // touched.
    if (!file.open(QIODevice::ReadOnly)) {
        Chyba(QStringLiteral("Soubor nelze otevřít."), path + QStringLiteral("\r\n") + file.errorString());
        return false;
    }
    const TelematicsFile read = readTelematicsFile(file.readAll());
    // A parse failure shows the reader's own error text as a warning and leaves the editor as it
    // was.
    if (!read.ok()) {
        DialogService::instance().warning(read.error);
        return false;
    }
    return insert(editor, read);
}

bool TelematicsTripImport::insert(TdStazkyEditAForm& editor, const TelematicsFile& file)
{
    DialogService& dialogs = DialogService::instance();
    // An empty file still shows the summary, with zero trips read and zero legs inserted, and
    // returns false because nothing went in.
    if (file.trips.isEmpty()) {
        dialogs.information(telematicsImportSummary(0, 0));
        return false;
    }
    TMyIBDataSet* header = editor.IBDataEdit();
    TMyIBDataSet* legs = editor.m_legs;
    TSabDetailGrid* grid = editor.m_legGrid;
    // A leg still being typed is stored first; one the editor refuses stops the import here.
    if (!editor.loadDetail(legs) || !grid->settle())
        return false;
    BusyCursor busy;
    // Only these rows become legs and take keys; the summary at the end compares their count with
    // the count of trips in the file.
    const QList<TelematicsTrip> rows = foldShortTelematicsTrips(file.trips);
    // The header reads the file's own first and last trips: a folded trip carries its
    // kilometres to a neighbour, not its reading or its times.
    const TelematicsTrip& first = file.trips.constFirst();
    const TelematicsTrip& last = file.trips.constLast();

    // Snapshot of every header field the import may write, taken with the header's edit state, so
    // that the catch puts back exactly these values and no others.
    const QString headerFields[] = {kPred, kPo, kRozdil, kDatumOdjezdu, kCasOdjezdu, kDatumPrijezdu, kCasPrijezdu, kZacatek};
    QVariantMap before;
    for (const QString& field : headerFields)
        before.insert(field, header->value(field));
    const bool headerEditing = header->isEditing();
    const bool typedOdometer = editor.m_typedOdometer;
    // Bookmarks of rows already posted; only these are removed if a later row fails.
    QList<TMyIBDataSet::Bookmark> added;
    // Points at the trip being inserted, so a failure message can name its line in the file; it is
    // reset after the loop, so a failure in the closing header steps gives the general message.
    const TelematicsTrip* current = nullptr;
    QString failure;
    QString failureDetail;
    {
        // Both holds end at the closing brace, before the grid buttons and bound fields are
        // refreshed, so the views read the final state once.
        RulesHeld held(editor.Otevirani);
        // The grid hears of the rows once, when they are all in (or all gone again).
        ControlsHeld quiet(*legs);
        try {
            // Only a zero or empty starting reading is filled. The first trip's reading minus its
            // kilometres is the reading at its start, e.g. 12448.0 from 12480.5 − 32.5.
            if (decimalOr0(header->value(kPred)) == Decimal(0, 0)) {
                header->setValue(kPred, decimal(first.odometer - first.km));
                editor.m_typedOdometer = true; // the vehicle's history no longer replaces it
            }
            // Date and time of departure are set together, and only when the date is empty.
            if (header->value(kDatumOdjezdu).isNull()) {
                header->setValue(kDatumOdjezdu, first.start.date());
                header->setValue(kCasOdjezdu, first.start.time());
            }
            if (header->value(kZacatek).isNull())
                header->setValue(kZacatek, first.start.date());
            // The keys of all the rows at once.
            const qint64 lastKey = ZjistiGEN_ID(*header->database(), QStringLiteral("GEN_DOP_STAZKY_ZADNI_STRANA_ID"), qint64(rows.size()));
            // The generator was advanced by the row count and returned the last key of that block.
            // A negative result is thrown as a refusal, so it unwinds like a refused row.
            if (lastKey < 0)
                throw FbError(FbError::Kind::Refused, QStringLiteral("Nelze získat čísla řádků zadní strany."));
            // First key of the block: with 5 rows and a last key of 1004, the rows get 1000 to
            // 1004 in order.
            qint64 key = lastKey - rows.size() + 1;
            for (const TelematicsTrip& trip : rows) {
                current = &trip;
                legs->append();
                try {
                    // The key is set before newLeg, and the file's values are set after it, so
                    // they replace anything newLeg puts into the same fields.
                    legs->setValue(QStringLiteral("ID"), key++);
                    editor.newLeg();
                    legs->setValue(QStringLiteral("ODKUD"), trip.from);
                    legs->setValue(QStringLiteral("KAM"), trip.to);
                    legs->setValue(kDatumOdjezdu, trip.start.date());
                    legs->setValue(kCasOdjezdu, trip.start.time());
                    legs->setValue(kDatumPrijezdu, trip.end.date());
                    legs->setValue(kCasPrijezdu, trip.end.time());
                    legs->setValue(QStringLiteral("UJETE_KM_CELKEM"), decimal(trip.km));
                    // The editor may refuse the row here by throwing; the inner catch then cancels
                    // the append.
                    legs->post();
                } catch (...) {
                    legs->cancel(); // no half-made row stays behind
                    throw;
                }
                // The bookmark is taken only after a successful post, so only stored rows are
                // listed for removal.
                added.append(legs->bookmark());
            }
            current = nullptr;
            // The closing reading is the last trip's at three decimals. The difference uses the
            // starting reading as it now stands, typed or filled above: 12448.0 to 12610.2 gives
            // 162.2.
            const Decimal after = last.odometer.rescaled(kTripScale);
            header->setValue(kPo, decimal(after));
            header->setValue(kRozdil, decimal(after - decimalOr0(header->value(kPred))));
            // Arrival date and time are filled only when the sheet has no arrival date yet.
            if (header->value(kDatumPrijezdu).isNull()) {
                header->setValue(kDatumPrijezdu, last.end.date());
                header->setValue(kCasPrijezdu, last.end.time());
            }
        } catch (const std::exception& e) {
            // Back to the sheet as it was: no row and no header value of the file stays.
            if (legs->isEditing())
                legs->cancel();
            // Rows are removed newest first; a bookmark that can no longer be reached is skipped.
            for (qsizetype i = added.size() - 1; i >= 0; --i) {
                if (legs->gotoBookmark(added.at(i)))
                    legs->remove();
            }
            // A header already in edit keeps its edit and gets back each snapshot value that
            // differs; the separate null test also catches a null that compares equal to a value.
            // A header put into edit only by the import has that edit cancelled.
            if (headerEditing) {
                for (auto it = before.begin(); it != before.end(); ++it) {
                    if (header->value(it.key()) != it.value() || header->value(it.key()).isNull() != it.value().isNull())
                        header->setValue(it.key(), it.value());
                }
            } else if (header->isEditing()) {
                header->cancel();
            }
            // Restored so the vehicle's history may again supply the starting reading.
            editor.m_typedOdometer = typedOdometer;
            failure = (current ? QStringLiteral("Jízdu z řádku %1 souboru nelze vložit do stazky.").arg(current->line)
                               : QStringLiteral("Jízdy nelze vložit do stazky."))
                      + QStringLiteral(" Stazka zůstala beze změny.");
            // A row rule's refusal says in the user's words why; anything else goes under "Více".
            const auto* error = dynamic_cast<const FbError*>(&e);
            if (error && error->kind() == FbError::Kind::Refused)
                failure += QStringLiteral("\r\n") + error->text();
            else
                failureDetail = errorText(e);
        }
    }
    // Runs after both holds are released, so the buttons and bound fields show either the imported
    // or the restored sheet.
    grid->updateButtons();
    editor.binder()->load();
    // The error dialog comes only now, after the views show the restored sheet.
    if (!failure.isEmpty()) {
        Chyba(failure, failureDetail);
        return false;
    }
    // Zmeneno is set only when every row and header value went in.
    editor.Zmeneno = true;
    DataGrid* view = grid->grid();
    // Selects the first displayed row, but only when the view has a row that maps to a source row.
    if (view->viewRowCount() > 0 && view->sourceRow(0) >= 0)
        view->setCurrentRow(view->sourceRow(0), true);
    // The summary gets the trips read and the legs inserted; the two counts differ when short
    // trips were folded.
    dialogs.information(telematicsImportSummary(int(file.trips.size()), int(rows.size())));
    return true;
}

} // namespace kvoro
