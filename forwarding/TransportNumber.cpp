#include "forwarding/TransportNumber.h"

#include "forwarding/ConsignmentNumber.h"

namespace kvoro {

QString defaultTransportFormat()
{
    return defaultConsignmentFormat();
}

QString effectiveTransportFormat(const QString& stored)
{
    return stored.trimmed().isEmpty() ? defaultTransportFormat() : stored;
}

QString GetCisloPrepravy(const QString& format, const QString& rada, qint64 cisloVRade, const QString& zapsal, const QString& zadal,
                         int rok)
{
    // Without delivery terms the "P" token writes nothing, as for a consignment that has none.
    return GetCisloZasilky(format, rada, cisloVRade, QString(), zapsal, zadal, rok);
}

QVariant AktualizovatCisloPrepravy(const QString& format, const QVariantMap& row)
{
    QVariantMap withoutTerms = row;
    withoutTerms.remove(QStringLiteral("DODACI_PODMINKY"));
    return AktualizovatCisloZasilky(format, withoutTerms);
}

} // namespace kvoro
