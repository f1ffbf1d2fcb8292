#include "framework/dialogs/MessageListWindow.h"

#include "framework/dialogs/WindowText.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kvoro {

MessageListWindow::MessageListWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("VypisZprav"));
    setCaption(this, QStringLiteral("Výpis zpráv"));
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("Zpravy"));
    m_text->setAccessibleName(QStringLiteral("Výpis zpráv"));
    m_text->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    resize(500, 300);
}

bool MessageListWindow::addLine(const QString& line)
{
    const QString shown = windowText(line);
    // Whole lines are compared: a line that is part of a longer one is news, and an empty line
    // separates a report's paragraphs however many there are.
    if (!shown.trimmed().isEmpty() && m_lines.contains(shown))
        return false;
    m_lines.append(shown);
    m_text->appendPlainText(shown);
    return true;
}

QString MessageListWindow::text() const
{
    return m_text->toPlainText();
}

} // namespace kvoro
