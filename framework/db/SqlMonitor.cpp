/*
 * Forwards monitor text to one process-wide sink, masking quoted password literals first; with no
 * sink attached, append does nothing and skips masking.
 */
#include "framework/db/SqlMonitor.h"

#include <QRegularExpression>

namespace kvoro {

namespace {
SqlMonitor::Sink& sink()
{
    // A function-local static, so the sink is built on first use instead of depending on static
    // initialisation order.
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
        sink()(maskSecrets(text));
}

QString maskSecrets(const QString& text)
{
    if (!text.contains(QLatin1String("PASSWORD"), Qt::CaseInsensitive) && !text.contains(QLatin1String("HESLO"), Qt::CaseInsensitive))
        return text;
    // A quoted literal after the word, with '' standing for a quote inside it.
    static const QRegularExpression literal(QStringLiteral("\\b(PASSWORD|HESLO)(\\s*=?\\s*)'(?:[^']|'')*'?"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString masked = text;
    // For example, password 'ab''c' becomes password '****': groups 1 and 2 keep the word and
    // separator.
    masked.replace(literal, QStringLiteral("\\1\\2'****'"));
    return masked;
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
