/*
 * Builds the three ValidityRecordKind descriptions: technical inspections, guarantee repairs and
 * emission checks. Each uses aggregate initialisation in the struct's field order. Reordering or
 * inserting a field in the struct therefore shifts every value below it without any compile error,
 * as long as the types still line up.
 */
#include "fleet/ValidityRecordKind.h"

#include "framework/core/Messages.h"

namespace kvoro {

ValidityRecordKind ValidityRecordKind::stk()
{
    // The values follow the field order: relation, generator, list view, list class, title, date
    // label, place field, place label, placeCities, amount label, validity months, date message
    // and change message. Inspections don't offer cities for the place, and they stay valid for 12
    // months.
    return {QStringLiteral("DOP_STK"),
            QStringLiteral("GEN_DOP_STK_ID"),
            QStringLiteral("DOP_SEL_STK"),
            QStringLiteral("TdSTKForm"),
            QStringLiteral("Technické prohlídky"),
            QStringLiteral("Datum prohlídky:"),
            QStringLiteral("MISTO_STK"),
            QStringLiteral("Místo STK:"),
            false,
            QStringLiteral("Poplatek:"),
            12,
            QStringLiteral("Datum prohlídky musí být zadán."),
            DOP_STK_CHANGE};
}

ValidityRecordKind ValidityRecordKind::go()
{
    // Guarantee repairs offer cities for the place, label the amount "Částka:" and last 24 months.
    return {QStringLiteral("DOP_GO"),
            QStringLiteral("GEN_DOP_GO_ID"),
            QStringLiteral("DOP_SEL_GO"),
            QStringLiteral("TdGOForm"),
            QStringLiteral("Garanční opravy"),
            QStringLiteral("Datum opravy:"),
            QStringLiteral("MISTO_GO"),
            QStringLiteral("Místo opravy:"),
            true,
            QStringLiteral("Částka:"),
            24,
            QStringLiteral("Datum opravy musí být zadán."),
            DOP_GO_CHANGE};
}

ValidityRecordKind ValidityRecordKind::emise()
{
    // Emission checks also offer cities and last 24 months, but label the amount as a fee
    // ("Poplatek:").
    return {QStringLiteral("DOP_EMISE"),
            QStringLiteral("GEN_DOP_EMISE_ID"),
            QStringLiteral("DOP_SEL_EMISE"),
            QStringLiteral("TdEmiseForm"),
            QStringLiteral("Emise"),
            QStringLiteral("Datum měření:"),
            QStringLiteral("MISTO_MERENI_EMISI"),
            QStringLiteral("Místo měření:"),
            true,
            QStringLiteral("Poplatek:"),
            24,
            QStringLiteral("Datum měření musí být zadán."),
            DOP_EMISE_CHANGE};
}

} // namespace kvoro
