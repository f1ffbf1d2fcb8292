/*
 * Sets up the consignment's side of the consignment–transport links for the shared link page and
 * adds what is specific to transports. consignmentSide names the select of the consignment's
 * transports, the key columns, the row number, the revenue share and its manual flag, the store
 * procedure and the columns copied from a picked transport. When a transport is picked,
 * otherChosen fills in its number, carrier, plates, driver and this consignment's forecast cost
 * share, and passes on its cost centre. Edits to the consignment's loading and unloading places
 * reach the legs through placeChosen and placeFieldTyped.
 */
#include "forwarding/TransportLinksPage.h"

#include "forwarding/LegPlaceEdit.h"
#include "forwarding/LinkRows.h"
#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/forms/TSabEdit.h"
#include "framework/routines/Lookups.h"

namespace kvoro {

namespace {

LinkListPage::Side consignmentSide()
{
    LinkListPage::Side side;
    // The rows are the transports of one consignment, read by its key through ownerParam.
    side.select = QStringLiteral("select * from SPE_SEL_PREPRAVY_PODLE_ZASILKY(:ID_ZASILKY)");
    side.ownerParam = QStringLiteral("ID_ZASILKY");
    side.ownKey = QStringLiteral("ID_ZASILKA");
    side.otherKey = QStringLiteral("ID_PREPRAVA");
    side.rowNumber = QStringLiteral("CISLO_RADKU_PREPRAVY");
    side.share = QStringLiteral("VYNOS_PREPRAVY");
    side.manual = QStringLiteral("RUCNI_ZADANI_VYNOSU");
    side.procedure = QStringLiteral("SPE_VAZEBNI_ZASPRE_PRE_IUD");
    side.parameters = consignmentSideLinkParameters();
    side.openFailure = QStringLiteral("Nelze otevřít seznam přeprav");
    side.storeFailure = QStringLiteral("Nelze uložit seznam přeprav.");
    // Each of these columns is copied under the same name from the picked transport.
    for (const char* column : {"CISLO_PREPRAVY", "DOPRAVCE_NAZEV_FIRMY", "SPZT", "SPZN", "RIDIC"})
        side.fromOtherRecord.append({QString::fromLatin1(column), QString::fromLatin1(column)});
    return side;
}

} // namespace

TransportLinksPage::TransportLinksPage(TSabEdit* editor, QWidget* parent) : LinkListPage(editor, consignmentSide(), parent)
{
    setObjectName(QStringLiteral("PagePreprava"));
    links()->setObjectName(QStringLiteral("IBDataPrepravy"));
    grid()->setObjectName(QStringLiteral("GridPrepravy"));
    // Activating a row opens its transport for editing.
    openOnActivate([this] { editovatPrepravu(); });
    QList<DataGrid::Column> columns{column("CISLO_PREPRAVY", "Číslo přepravy", 90),
                                    column("DOPRAVCE_NAZEV_FIRMY", "Dopravce", 150),
                                    column("NAKLADKA_DATUM_OD", "Nakládka od", 80),
                                    column("NAKLADKA_STAT_ZKRATKA", "Stát (nakl.)", 50),
                                    column("NAKLADKA_MESTO", "Město (nakl.)", 110),
                                    column("VYKLADKA_DATUM_OD", "Vykládka od", 80),
                                    column("VYKLADKA_STAT_ZKRATKA", "Stát (vykl.)", 50),
                                    column("VYKLADKA_MESTO", "Město (vykl.)", 110),
                                    column("NAKLADY_NA_PREPRAVU", "Náklady na přepravu", 100),
                                    column("VYNOS_PREPRAVY", "Výnos ze zásilky", 100),
                                    column("CISLO_RADKU_PREPRAVY", "Řádek", 40, false),
                                    column("SPZT", "SPZ tažné", 70, false),
                                    column("SPZN", "SPZ přípojné", 70, false),
                                    column("RIDIC", "Řidič", 120, false),
                                    column("NAKLADKA_MISTO", "Firma (nakl.)", 140, false),
                                    column("VYKLADKA_MISTO", "Firma (vykl.)", 140, false),
                                    column("NAKLADKA_DATUM_DO", "Nakládka do", 80, false),
                                    column("VYKLADKA_DATUM_DO", "Vykládka do", 80, false)};
    for (DataGrid::Column& c : columns)
        if (c.field == QLatin1String("NAKLADY_NA_PREPRAVU") || c.field == QLatin1String("VYNOS_PREPRAVY"))
            c.summary = SummaryKind::Sum;
    grid()->grid()->setColumns(columns);

    addButton(
        "BtnNovaPreprava", QStringLiteral("Založit novou přepravu"), {}, [this] { novaPreprava(); }, true);
    addButton(
        "BtnEditovatPrepravu", QStringLiteral("Editovat přepravu"), {}, [this] { editovatPrepravu(); }, false);
    addButton(
        "BtnPridatKPreprave", QStringLiteral("Přidat zásilku k existující přepravě"), {}, [this] { pridatKExistujiciPreprave(); }, true);
    addButton(
        "BtnOdebratZPrepravy", QStringLiteral("Odebrat zásilku z přepravy"), {}, [this] { odebratZPrepravy(); }, true);
    addSpreadButton();
}

void TransportLinksPage::fillNewRow()
{
    TMyIBDataSet* rows = links();
    for (const QString& prefix : {QStringLiteral("NAKLADKA"), QStringLiteral("VYKLADKA")}) {
        // A new leg takes the consignment's loading and unloading place columns, and fillState
        // then runs once for each prefix.
        for (const QString& column : legPlaceColumns(prefix))
            rows->setValue(column, header(column));
        LegPlaceEdit::fillState(*rows, prefix);
    }
}

void TransportLinksPage::otherChosen()
{
    TMyIBDataSet* rows = links();
    const QVariant transport = rows->value(QStringLiteral("ID_PREPRAVA"));
    FbDatabase* database = rows->database();
    try {
        rows->transaction()->startIfNeeded();
        FbStatement statement(database, rows->transaction());
        statement.prepare(QStringLiteral("select CISLO_PREPRAVY, DOPRAVCE_NAZEV_FIRMY, ID_STREDISKA, SPZT, SPZN, RIDIC from SPE_PREPRAVY "
                                         "where ID = :ID"));
        statement.setParameter(QStringLiteral("ID"), transport);
        auto cursor = statement.openCursor();
        // A transport that is not found copies nothing, sets no cost share and emits no cost
        // centre.
        if (!cursor->fetchNext())
            return;
        rows->setValue(QStringLiteral("CISLO_PREPRAVY"), cursor->value(0));
        rows->setValue(QStringLiteral("DOPRAVCE_NAZEV_FIRMY"), cursor->value(1));
        rows->setValue(QStringLiteral("SPZT"), cursor->value(3));
        rows->setValue(QStringLiteral("SPZN"), cursor->value(4));
        rows->setValue(QStringLiteral("RIDIC"), cursor->value(5));
        const QVariant centre = cursor->value(2);
        // The centre is read before the cursor is closed, and the cursor is closed before
        // forecastCostShare queries the same database and transaction.
        cursor.reset();
        // The share of the transport's cost this consignment will carry once the cost is spread
        // with it on board, rather than the whole cost until then.
        rows->setValue(QStringLiteral("NAKLADY_NA_PREPRAVU"),
                       QVariant::fromValue(forecastCostShare(*database, *rows->transaction(), transport, header(QStringLiteral("ID")),
                                                             toDecimal(header(QStringLiteral("BRUTTO"))).value_or(Decimal(0, 3)))));
        // A transport without a cost centre leaves the consignment's centre as it is.
        if (!centre.isNull())
            emit costCentre(centre);
    } catch (const std::exception&) {
        // The copied columns stay empty; the link itself is what is stored.
    }
}

void TransportLinksPage::novaPreprava()
{
    openNewOther(openTransport, QStringLiteral("Chyba při otvírání formuláře přepravy."));
}

void TransportLinksPage::editovatPrepravu()
{
    openFocusedOther(openTransport, QStringLiteral("Chyba při otvírání formuláře přepravy."));
}

void TransportLinksPage::pridatKExistujiciPreprave()
{
    pickOther(QStringLiteral("TsPrepravyForm"), {}, QStringLiteral("Nelze otevřít seznam přeprav"));
}

void TransportLinksPage::odebratZPrepravy()
{
    removeFocused();
}

void TransportLinksPage::placeChosen(const QString& prefix)
{
    TMyIBDataSet* rows = links();
    // An empty or closed list has no leg to change.
    if (!rows->isOpen() || rows->isEmpty())
        return;
    static const char* const kCompanyColumns[] = {"_ID",  "_MISTO",       "_ULICE",   "_ULICE2", "_MESTO",
                                                  "_PSC", "_KOD_OBLASTI", "_TELEFON", "_STAT_ID"};
    // The current row is put back after the loop, also after a failure.
    const int current = rows->recNo();
    quietly([&] {
        try {
            for (int row = 0; row < rows->recordCount(); ++row) {
                rows->setRecNo(row);
                rows->edit();
                for (const char* column : kCompanyColumns)
                    rows->setValue(prefix + QLatin1String(column), header(prefix + QLatin1String(column)));
                LegPlaceEdit::fillState(*rows, prefix);
                // Each row is posted on its own; after a failure the rows before it stay changed
                // and the open edit is cancelled.
                rows->post();
            }
        } catch (const std::exception& e) {
            if (rows->isEditing())
                rows->cancel();
            Chyba(QStringLiteral("Nelze změnit místa přeprav."), e);
        }
        rows->setRecNo(current);
    });
}

void TransportLinksPage::placeFieldTyped(const QString& field)
{
    TMyIBDataSet* rows = links();
    if (!rows->isOpen() || rows->isEmpty() || !rows->hasField(field))
        return;
    // The first leg in row order starts where the consignment does.
    const int number = rows->fieldIndex(side().rowNumber);
    // This picks the row with the lowest row number, and on a tie the earlier row stays: numbers
    // 3, 1, 2 pick row 1.
    int first = 0;
    for (int row = 1; row < rows->recordCount(); ++row)
        if (rows->valueAt(row, number).toLongLong() < rows->valueAt(first, number).toLongLong())
            first = row;
    const int current = rows->recNo();
    quietly([&] {
        try {
            rows->setRecNo(first);
            // Only this leg gets the typed value; the others keep theirs.
            rows->edit();
            rows->setValue(field, header(field));
            if (field.endsWith(QLatin1String("_STAT_ID")))
                LegPlaceEdit::fillState(*rows, field.left(8));
            rows->post();
        } catch (const std::exception&) {
            if (rows->isEditing())
                rows->cancel();
        }
        rows->setRecNo(current);
    });
}

} // namespace kvoro
