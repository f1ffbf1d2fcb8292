/*
 * Derives per-series generator names, checks generator names, formats invoice numbers, and
 * previews or resets one document's counter through the generator routines of DataRoutines.
 * DocumentNumber holds a database and a generator name. setGenerator must accept a name first,
 * because preview and setCounter do nothing with an empty name and return -1 or false.
 */
#include "framework/routines/DocumentNumbering.h"

#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/db/FbError.h"
#include "framework/db/Generators.h"
#include "framework/routines/DataRoutines.h"

#include <QRegularExpression>

namespace kvoro {

QString seriesGenerator(SeriesKind kind, qint64 seriesId)
{
    // Zero and negative IDs give an empty name, which createSeriesGenerator turns into an error
    // message.
    if (seriesId <= 0)
        return {};
    const char* prefix = "";
    switch (kind) {
    case SeriesKind::IssuedInvoices:
        prefix = "GEN_FAKT_VYDANE_CISLO";
        break;
    case SeriesKind::ReceivedInvoices:
        prefix = "GEN_FAKT_PRIJATE_CISLO";
        break;
    case SeriesKind::Consignments:
        prefix = "GEN_SPE_RADA_ZASILEK_CISLO_";
        break;
    case SeriesKind::Transports:
        prefix = "GEN_SPE_RADA_PREPRAV_CISLO_";
        break;
    }
    return QString::fromLatin1(prefix) + QString::number(seriesId);
}

bool isGeneratorName(const QString& name)
{
    // Compiled once per process; the anchors make the whole name match, one letter plus at most 62
    // more characters.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    return plain.match(name).hasMatch();
}

bool createSeriesGenerator(FbDatabase& database, SeriesKind kind, qint64 seriesId, QString* error)
{
    const QString generator = seriesGenerator(kind, seriesId);
    if (generator.isEmpty()) {
        if (error)
            *error = QStringLiteral("Řada nemá platný identifikátor (%1).").arg(seriesId);
        return false;
    }
    try {
        createGenerator(database, generator);
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = errorText(e);
        return false;
    }
}

QString invoiceNumber(const QString& mask, qint64 sequence, int digits)
{
    // Negative digits clamp to 0, which pads nothing, and the field width only pads: sequence 123
    // to 2 digits stays "123".
    return mask + QStringLiteral("%1").arg(sequence, std::max(0, digits), 10, QLatin1Char('0'));
}

bool DocumentNumber::setGenerator(const QString& generator)
{
    if (!isGeneratorName(generator)) {
        m_generator.clear();
        return false;
    }
    m_generator = generator;
    return true;
}

qint64 DocumentNumber::preview()
{
    if (m_generator.isEmpty())
        return -1;
    // Step 0 reads the value without advancing it; -1 from ZjistiGEN_ID passes through, otherwise
    // a generator at 41 previews 42.
    const qint64 current = ZjistiGEN_ID(m_database, m_generator, 0);
    return current < 0 ? -1 : current + 1;
}

bool DocumentNumber::setCounter(qint64 value)
{
    // The short-circuit means that without an accepted generator NastavGenerator is never called,
    // so the user is not asked.
    return !m_generator.isEmpty() && NastavGenerator(m_database, m_generator, value);
}

} // namespace kvoro
