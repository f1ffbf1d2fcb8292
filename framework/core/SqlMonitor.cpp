/*
 * Forwards log text to one process-wide sink function that setSink installs and clearSink removes;
 * with no sink, append and AddLog drop the text. isSecretParameter flags names containing PASSWORD
 * or HESLO in any case.
 */
#include "framework/core/SqlMonitor.h"

namespace kvoro {

namespace {
SqlMonitor::Sink& sink()
{
    static SqlMonitor::Sink s;
    return s;
}
} // namespace

void SqlMonitor::setSink(Sink s)
{
    sink() = std::move(s);
}

void SqlMonitor::clearSink()
{
    sink() = nullptr;
}

bool SqlMonitor::isActive()
{
    return bool(sink());
}

void SqlMonitor::append(const QString& text)
{
    if (sink())
        sink()(text);
}

void AddLog(const QString& text)
{
    SqlMonitor::append(text);
}

bool isSecretParameter(const QString& name)
{
    const QString upper = name.toUpper();
    return upper.contains(QLatin1String("PASSWORD")) || upper.contains(QLatin1String("HESLO"));
}

} // namespace kvoro
