#pragma once

#include <QString>

namespace kvoro {

// How a connection string reaches its database: a local file through the embedded engine, or a
// server over TCP. Named pipes do not exist here; the old "\\server\path" form is read as TCP.
enum class DbProtocol { Local, Tcp };
DbProtocol GetProtocolFromDBName(const QString& databaseName);
// The server for the service manager: "localhost" for local files, else the host (with its
// port as "host/port" when one is given).
QString GetServerNameFromDBName(const QString& databaseName);

} // namespace kvoro
