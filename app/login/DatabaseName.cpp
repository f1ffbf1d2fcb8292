#include "app/login/DatabaseName.h"

namespace kvoro {

namespace {

// The part of a connection string before the file path, or empty for a local file.
QString hostPart(const QString& databaseName)
{
    const QString name = databaseName.trimmed();
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
        return {};
    QString rest = name;
    if (rest.startsWith(QLatin1String("\\\\")))
        rest = rest.mid(2);
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    // A colon in the first two characters is a Windows drive letter, not a host.
    if (colon < 2 && !name.startsWith(QLatin1String("\\\\")))
        return {};
    if (colon < 0)
        return {};
    QString host = rest.left(colon);
    if (name.startsWith(QLatin1String("\\\\")))
        host = host.section(QLatin1Char('\\'), 0, 0);
    return host;
}
} // namespace

DbProtocol GetProtocolFromDBName(const QString& databaseName)
{
    const QString upper = databaseName.trimmed().toUpper();
    if (upper.startsWith(QLatin1String("LOCALHOST")) || upper.startsWith(QLatin1String("127.0.0.1")))
        return DbProtocol::Tcp;
    return hostPart(databaseName).isEmpty() ? DbProtocol::Local : DbProtocol::Tcp;
}

QString GetServerNameFromDBName(const QString& databaseName)
{
    const QString upper = databaseName.trimmed().toUpper();
    if (upper.startsWith(QLatin1String("LOCALHOST")) || upper.startsWith(QLatin1String("127.0.0.1"))) {
        const QString host = hostPart(databaseName);
        const qsizetype slash = host.indexOf(QLatin1Char('/'));
        return slash < 0 ? QStringLiteral("localhost") : QStringLiteral("localhost") + host.mid(slash);
    }
    return hostPart(databaseName);
}

} // namespace kvoro
