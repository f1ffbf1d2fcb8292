/*
 * Lays out the custom question window by hand with fixed geometry. An icon for the kind sits left
 * of a wrapped message, with one centred row of buttons below. Each button records its code in
 * m_answer and accepts. The width is the larger of message + 90 and button row + 30. The height
 * follows the taller of the message and the icon. showEvent beeps only the first time the window
 * is shown.
 */
#include "framework/dialogs/QuestionWindow.h"

#include "framework/dialogs/DialogRules.h"
#include "framework/dialogs/WindowText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace kvoro {

namespace {
constexpr int kMessageLeft = 55;
constexpr int kExtraWidth = 90; // the window is the message + 90 px wide
constexpr int kMaxMessageWidth = 500;
constexpr int kTop = 15;
constexpr int kIconSize = 32;
constexpr int kButtonGap = 15;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kBottom = 12;

QStyle::StandardPixmap iconOf(DialogKind kind)
{
    switch (kind) {
    case DialogKind::Warning:
        return QStyle::SP_MessageBoxWarning;
    case DialogKind::Question:
        return QStyle::SP_MessageBoxQuestion;
    case DialogKind::Error:
        return QStyle::SP_MessageBoxCritical;
    default:
        return QStyle::SP_MessageBoxInformation;
    }
}
} // namespace

QString kindCaption(DialogKind kind)
{
    switch (kind) {
    case DialogKind::Warning:
        return QStringLiteral("Upozornění");
    case DialogKind::Question:
        return QStringLiteral("Dotaz");
    case DialogKind::Error:
        return QStringLiteral("Chyba");
    default:
        return QStringLiteral("Informace");
    }
}

QuestionWindow::QuestionWindow(const QString& message, DialogKind kind, const QList<int>& buttons, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Dotaz"));
    setCaption(this, kindCaption(kind));
    setAccessibleDescription(windowText(message));

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(iconOf(kind), nullptr, this).pixmap(kIconSize, kIconSize));
    // The icon ends 12 px before the message: x = 55 − 32 − 12 = 11.
    icon->setGeometry(kMessageLeft - kIconSize - 12, kTop, kIconSize, kIconSize);

    auto* label = new QLabel(windowText(message), this);
    label->setObjectName(QStringLiteral("Zprava"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    const QRect natural = label->fontMetrics().boundingRect(QRect(0, 0, kMaxMessageWidth, 100000), Qt::TextWordWrap, label->text());
    // The natural wrapped width of the text plus 2 px, never more than 500; the label's height is
    // then taken at that width.
    const int labelWidth = std::min(natural.width() + 2, kMaxMessageWidth);
    const int labelHeight = label->heightForWidth(labelWidth);

    QList<QPushButton*> row;
    int rowWidth = 0;
    for (int code : buttons) {
        const QString caption = buttonCaption(code);
        // An unknown code gets no button. If every code is unknown, the row stays empty and only
        // Esc or closing answers, with BtnCancel.
        if (caption.isEmpty()) {
            qWarning("QuestionWindow: unknown button code %d", code);
            continue;
        }
        auto* button = new QPushButton(this);
        button->setObjectName(buttonObjectName(code));
        setCaption(button, caption);
        // At least 75 px wide, wider when the caption needs more.
        button->resize(std::max(kButtonWidth, button->sizeHint().width()), kButtonHeight);
        connect(button, &QPushButton::clicked, this, [this, code] {
            m_answer = code;
            accept();
        });
        // Button widths plus a 15 px gap between neighbours: three 75 px buttons give 255.
        rowWidth += button->width() + (row.isEmpty() ? 0 : kButtonGap);
        row.append(button);
    }

    // Example: a 200 px message gives 290 and that row gives 285, so the width is 290 and the row
    // starts at (290 − 255) / 2 = 17.
    const int width = std::max(labelWidth + kExtraWidth, rowWidth + 2 * kButtonGap);
    label->setGeometry(kMessageLeft, kTop, labelWidth, labelHeight);
    // Below the taller of the message and the 32 px icon, with 15 px above and below.
    const int buttonsTop = kTop + std::max(labelHeight, kIconSize) + kTop;
    int x = (width - rowWidth) / 2;
    for (QPushButton* button : row) {
        button->move(x, buttonsTop);
        x += button->width() + kButtonGap;
    }
    setFixedSize(width, buttonsTop + kButtonHeight + kBottom);

    if (!row.isEmpty()) {
        row.first()->setDefault(true);
        row.first()->setFocus();
    }
}

void QuestionWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Showing the window again stays quiet; only the first show beeps.
    if (!m_beeped) {
        m_beeped = true;
        QApplication::beep();
    }
}

} // namespace kvoro
