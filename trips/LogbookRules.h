#pragma once

#include "framework/db/Decimal.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariantMap>

#include <optional>

namespace kvoro {

// The columns of a logbook journey that keep one another consistent, by their database names.
namespace logbook {
inline const QString kPred = QStringLiteral("POCITADLO_KM_PRED");
inline const QString kPo = QStringLiteral("POCITADLO_KM_PO");
inline const QString kRozdil = QStringLiteral("POCITADLO_KM_ROZDIL");
inline const QString kSluzebne = QStringLiteral("UJETO_SLUZEBNE");
inline const QString kSoukrome = QStringLiteral("UJETO_SOUKROME");
inline const QString kLitru = QStringLiteral("CERPANO_LITRU");
inline const QString kCena = QStringLiteral("CENA_PHM");
inline const QString kCelkem = QStringLiteral("CENA_CERPANI");
inline const QString kDatumOdjezdu = QStringLiteral("DATUM_ODJEZDU");
inline const QString kCasOdjezdu = QStringLiteral("CAS_ODJEZDU");
inline const QString kDatumPrijezdu = QStringLiteral("DATUM_PRIJEZDU");
inline const QString kCasPrijezdu = QStringLiteral("CAS_PRIJEZDU");
} // namespace logbook

// What follows from the one cell the user typed into a journey: the values to write, by column.
// Only the typed cell starts a rule, and a value written here starts none of its own beyond the
// chain each rule names (a new difference recomputes the business kilometres): a price derived
// from the total and the litres leaves the total as typed. `row` holds the journey's current
// values (empty ones as null); numbers are exact, prices and the odometer on three decimals,
// kilometres in whole numbers, half away from zero.
QVariantMap logbookCellRule(const QString& typedField, const QVariantMap& row);

// Why a journey may not be stored: the first missing value in the fixed order, then an odometer
// that runs backwards, private kilometres above the difference and an arrival before the
// departure. `field` is the column to focus.
struct LogbookRefusal
{
    QString field;
    QString message;
};
std::optional<LogbookRefusal> logbookRowRefusal(const QVariantMap& row);

} // namespace kvoro
