#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

namespace kvoro {

// The error window: the program's sentence in bold, "OK", and "Více" that unfolds the technical
// detail below. Children carry object names: "Zprava", "OK", "VICE", "Detail".
class ErrorWindow : public QDialog
{
public:
    ErrorWindow(const QString& message, const QString& detail, QWidget* parent = nullptr);

    // Unfolds the detail; "Více" stays disabled afterwards.
    void showDetail();

private:
    QScrollArea* m_messageArea = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_more = nullptr;
    QPlainTextEdit* m_detail = nullptr;
    int m_detailLines = 0;
};

} // namespace kvoro
