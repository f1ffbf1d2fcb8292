#include "framework/core/DialogService.h"

#include <QDebug>

namespace kvoro {

namespace {
RecordingDialogService& fallbackService()
{
    static RecordingDialogService service;
    return service;
}
DialogService* g_service = nullptr;
} // namespace

DialogService& DialogService::instance()
{
    return g_service ? *g_service : fallbackService();
}

void DialogService::setInstance(DialogService* service)
{
    g_service = service;
}

void RecordingDialogService::error(const QString& message, const QString& detail)
{
    record({DialogKind::Error, message, detail, BtnOk});
}

void RecordingDialogService::information(const QString& message)
{
    record({DialogKind::Information, message, {}, BtnOk});
}

void RecordingDialogService::warning(const QString& message)
{
    record({DialogKind::Warning, message, {}, BtnOk});
}

int RecordingDialogService::question(const QString& message, const QList<int>& buttons)
{
    int answer = buttons.isEmpty() ? BtnOk : buttons.first();
    if (!m_answers.isEmpty())
        answer = m_answers.takeFirst();
    record({DialogKind::Question, message, {}, answer});
    return answer;
}

QStringList RecordingDialogService::messages() const
{
    QStringList result;
    for (const ShownDialog& dialog : m_shown)
        result.append(dialog.message);
    return result;
}

void RecordingDialogService::clear()
{
    m_answers.clear();
    m_shown.clear();
}

void RecordingDialogService::record(const ShownDialog& dialog)
{
    m_shown.append(dialog);
    if (dialog.kind != DialogKind::Question)
        qInfo().noquote() << "dialog:" << dialog.message << dialog.detail;
}

} // namespace kvoro
