#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace kvoro {

// "Výpis zpráv": the lines that batch operations report, each once. Closing only hides it, so
// the lines stay for the next report. The text area is named "Zpravy".
class MessageListWindow : public QWidget
{
public:
    explicit MessageListWindow(QWidget* parent = nullptr);

    // Appends the line unless the text contains it already; true when appended.
    bool addLine(const QString& line);
    QString text() const;

private:
    QPlainTextEdit* m_text = nullptr;
};

} // namespace kvoro
