#pragma once

#include <QString>

namespace kvoro {

// What differs between technical inspections, guarantee repairs and emission checks: their
// relations have the same columns, so one list and one editor serve all three.
struct ValidityRecordKind
{
    QString relation; // DOP_STK
    QString generator; // GEN_DOP_STK_ID
    QString listView; // DOP_SEL_STK
    QString listClass; // TdSTKForm
    QString title; // "Technické prohlídky"
    QString dateLabel; // "Datum prohlídky:"
    QString placeField; // MISTO_STK
    QString placeLabel; // "Místo STK:"
    bool placeCities = false; // the place offers the cities
    QString amountLabel; // "Poplatek:"
    int validityMonths = 12;
    QString dateMessage; // "Datum prohlídky musí být zadán."
    int changeMessage = 0;

    static ValidityRecordKind stk();
    static ValidityRecordKind go();
    static ValidityRecordKind emise();
};

} // namespace kvoro
