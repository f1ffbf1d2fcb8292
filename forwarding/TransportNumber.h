#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtGlobal>

namespace kvoro {

// The formatted number of a transport: the tokens of a consignment number ("D" series, "C…"
// number in series, "RR"/"R…" year, "S…" text, "Z" taken by, "L" entered by) without the delivery
// terms, which a transport does not have.

inline constexpr const char* kTransportFormatName = "Cislo prepravy";

QString defaultTransportFormat();
// The stored format, or the default when it is empty or blanks.
QString effectiveTransportFormat(const QString& stored);

QString GetCisloPrepravy(const QString& format, const QString& rada, qint64 cisloVRade, const QString& zapsal, const QString& zadal,
                         int rok);

// CISLO_PREPRAVY of a transport row from its RADA, CISLO_V_RADE, ROK, ZADAL and ZAPSAL (upper-case
// keys); null while the row has no number in series.
QVariant AktualizovatCisloPrepravy(const QString& format, const QVariantMap& row);

} // namespace kvoro
