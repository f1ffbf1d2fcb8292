/*
 * Finds a vehicle's odometer reading at a given moment by trying sources in order. First comes the
 * procedure DOP_ZJISTENI_TACHOMETRU; only when that procedure is absent, the relation
 * DOP_NASTAVENI_TACHOMETRU; and finally the vehicle's own STAV_TACHOMETRU. exists probes the
 * system tables by name, so each source is queried only where the schema has it.
 */
#include "fleet/OdometerReading.h"

namespace kvoro {

namespace {

bool exists(FbDatabase& database, const QString& sql, const QString& name)
{
    // Binds the name as :NAME to a catalogue count query; any count above zero means the object
    // exists.
    return database.selectValue(sql, {{QStringLiteral("NAME"), name}}).toLongLong() > 0;
}

} // namespace

QVariant odometerAt(FbDatabase& database, const QVariant& vehicleId, const QDateTime& moment)
{
    // A null vehicle skips every query and gives null.
    if (vehicleId.isNull())
        return {};
    const QVariantMap vehicle{{QStringLiteral("ID"), vehicleId}};
    // Older databases and the ones restored before the odometer settings existed lack the
    // procedure or the relation; the vehicle's own odometer is still a fair proposal there.
    if (exists(database, QStringLiteral("select count(*) from RDB$PROCEDURES where RDB$PROCEDURE_NAME = :NAME"),
               QStringLiteral("DOP_ZJISTENI_TACHOMETRU"))) {
        const QVariant value = database.selectValue(QStringLiteral("select STAV_TACHOMETRU from DOP_ZJISTENI_TACHOMETRU(:ID, :MOMENT)"),
                                                    {{QStringLiteral("ID"), vehicleId}, {QStringLiteral("MOMENT"), moment}});
        // A null answer from the procedure falls straight through to the vehicle's own odometer.
        // The settings relation is tried only when the procedure does not exist.
        if (!value.isNull())
            return value;
    } else if (exists(database, QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = :NAME"),
                      QStringLiteral("DOP_NASTAVENI_TACHOMETRU"))) {
        // Takes the latest setting at or before the moment; when two settings share one DATUM, ID
        // desc picks the one with the higher ID.
        const QVariant value = database.selectValue(
            QStringLiteral("select first 1 STAV_TACHOMETRU from DOP_NASTAVENI_TACHOMETRU where ID_VOZIDLA = :ID and DATUM <= :MOMENT "
                           "order by DATUM desc, ID desc"),
            {{QStringLiteral("ID"), vehicleId}, {QStringLiteral("MOMENT"), moment}});
        if (!value.isNull())
            return value;
    }
    // Reached whenever the earlier sources were absent or gave null.
    return database.selectValue(QStringLiteral("select STAV_TACHOMETRU from DOP_VOZIDLA where ID = :ID"), vehicle);
}

} // namespace kvoro
