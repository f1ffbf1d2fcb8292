#pragma once

#include <QStringList>
#include <QWidget>

class QPlainTextEdit;

namespace kvoro {

// "Výpis zpráv": the lines that batch operations report, each once. Closing only hides it, so
// the lines stay for the next report. The text area is named "Zpravy".
class MessageListWindow : public QWidget
{
public:
    explicit MessageListWindow(QWidget* parent = nullptr);

    // Appends the line unless the window holds a line equal to it already (an empty line is
    // always appended); true when appended.
    bool addLine(const QString& line);
    QString text() const;

private:
    QPlainTextEdit* m_text = nullptr;
    QStringList m_lines; // as appended
};

} // namespace kvoro
