#pragma once

#include <QString>

#include <functional>

namespace kvoro {

// The SQL monitor window attaches a sink while it is open; without one nothing is collected.
class SqlMonitor
{
public:
    using Sink = std::function<void(const QString& line)>;

    static void setSink(Sink sink);
    static void clearSink();
    static bool isActive();
    static void append(const QString& text);
};

// Appends one line to the SQL monitor.
void AddLog(const QString& text);

// The text with every quoted password literal ("password 'x'", "HESLO='x'") replaced by
// '****'; the monitor shows nothing else.
QString maskSecrets(const QString& text);

// Parameter names whose values the monitor never shows.
bool isSecretParameter(const QString& name);

} // namespace kvoro
