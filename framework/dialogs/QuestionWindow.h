#pragma once

#include "framework/core/DialogService.h"

#include <QDialog>

namespace kvoro {

// Our own question window for button combinations the platform's message box does not offer:
// icon of the kind, the message 55 px from the left, the buttons centred in one row with the
// first one focused. Buttons carry the object names of buttonObjectName().
class QuestionWindow : public QDialog
{
public:
    QuestionWindow(const QString& message, DialogKind kind, const QList<int>& buttons, QWidget* parent = nullptr);

    // Code of the pressed button; BtnCancel after Esc or closing.
    int answer() const { return m_answer; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    int m_answer = BtnCancel;
    bool m_beeped = false;
};

// Caption of a window of the given kind.
QString kindCaption(DialogKind kind);

} // namespace kvoro
