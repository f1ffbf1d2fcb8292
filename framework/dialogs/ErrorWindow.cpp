/*
 * Builds the error window with fixed, hand-set geometry. A bold, wrapped message sits in a
 * frameless scroll area sized to the text. "OK" is centred below it and "Více" is at the right. A
 * hidden, unwrapped detail editor is also created. The width comes from the message's wrapped
 * bounding box. showDetail later grows the window downward once to fit the detail, and only when
 * there is a detail.
 */
#include "framework/dialogs/ErrorWindow.h"

#include "framework/dialogs/WindowText.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace kvoro {

namespace {
constexpr int kSide = 15; // the window is the message + 30 px wide
constexpr int kMessageMargin = 10; // the same above and below the message
// The message area never grows taller than 200 px; a longer message scrolls vertically.
constexpr int kMaxMessageArea = 200;
constexpr int kMaxMessageWidth = 600; // longer messages wrap instead of widening the window
constexpr int kMinWidth = 300; // room for "OK" centred and "Více" beside it
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kGap = 10;
// Height added per detail line when unfolding; kMaxExpanded caps the total height of the unfolded
// window.
constexpr int kDetailLine = 15;
constexpr int kMaxExpanded = 300;
} // namespace

ErrorWindow::ErrorWindow(const QString& message, const QString& detail, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Chyba"));
    setCaption(this, QStringLiteral("Kvoro"));
    setAccessibleDescription(windowText(message));

    auto* label = new QLabel(windowText(message));
    label->setObjectName(QStringLiteral("Zprava"));
    label->setTextFormat(Qt::PlainText); // server texts may contain "<"
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);

    // Measures the bold text wrapped within 600 px; the 100000 height only makes sure no wrapped
    // line is cut off.
    const QRect natural = QFontMetrics(bold).boundingRect(QRect(0, 0, kMaxMessageWidth, 100000), Qt::TextWordWrap, label->text());
    // An unbreakable word (a long path) must not widen the window past the limit either.
    const int width = std::max(kMinWidth, std::min(natural.width() + 2, kMaxMessageWidth) + 2 * kSide);
    const int labelWidth = width - 2 * kSide;
    // The label's wrapped height at its final width plus 10 px above and below, capped at 200.
    // Example: 60 px of text gives an 80 px area.
    const int areaHeight = std::min(label->heightForWidth(labelWidth) + 2 * kMessageMargin, kMaxMessageArea);

    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(kSide, kMessageMargin, kSide, kMessageMargin);
    contentLayout->addWidget(label);
    m_messageArea = new QScrollArea(this);
    m_messageArea->setFrameShape(QFrame::NoFrame);
    m_messageArea->setWidgetResizable(true);
    // The area is as wide as the window. With setWidgetResizable the content follows that width,
    // so the label wraps there instead of scrolling sideways.
    m_messageArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_messageArea->setWidget(content);
    m_messageArea->setGeometry(0, 0, width, areaHeight);

    const int buttonsTop = areaHeight + kGap;
    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("OK"));
    setCaption(m_ok, QStringLiteral("OK"));
    // Centred across the window: for width 300 the button starts at x 112.
    m_ok->setGeometry((width - kButtonWidth) / 2, buttonsTop, kButtonWidth, kButtonHeight);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    m_more = new QPushButton(this);
    m_more->setObjectName(QStringLiteral("VICE"));
    setCaption(m_more, QStringLiteral("Více"));
    // Off, so that focus on "Více" does not make it take Enter away from "OK".
    m_more->setAutoDefault(false);
    m_more->setGeometry(width - kSide - kButtonWidth, buttonsTop, kButtonWidth, kButtonHeight);
    // A detail of only whitespace counts as none. showDetail checks this flag, so an empty detail
    // is never unfolded.
    m_more->setEnabled(!detail.trimmed().isEmpty());
    connect(m_more, &QPushButton::clicked, this, &ErrorWindow::showDetail);

    const QString detailText = windowText(detail);
    // Counted after windowText has turned "\r\n" into one "\n". An empty detail still counts as
    // one line.
    m_detailLines = int(detailText.count(QLatin1Char('\n'))) + 1;
    m_detail = new QPlainTextEdit(detailText, this);
    m_detail->setObjectName(QStringLiteral("Detail"));
    m_detail->setAccessibleName(QStringLiteral("Podrobnosti"));
    m_detail->setReadOnly(true);
    m_detail->setLineWrapMode(QPlainTextEdit::NoWrap); // stack and SQL lines read better unwrapped
    m_detail->hide();

    // Folded height: message area, gap, button row and gap. showDetail uses this height as the top
    // of the detail.
    setFixedSize(width, buttonsTop + kButtonHeight + kGap);
    m_ok->setFocus();
}

void ErrorWindow::showDetail()
{
    // A second press, or a call with no detail, does nothing.
    if (m_detail->isVisible() || !m_more->isEnabled())
        return;
    const int top = height();
    // Example: folded height 245 and 10 lines give 245 + 150 + 10 = 405, capped at 300, so the
    // editor gets 300 − 245 − 10 = 45 px and scrolls. The folded height is at most 245, so the
    // editor always has at least 45 px.
    const int expanded = std::min(top + m_detailLines * kDetailLine + kGap, kMaxExpanded);
    m_detail->setGeometry(kSide, top, width() - 2 * kSide, expanded - top - kGap);
    setFixedSize(width(), expanded);
    m_detail->show();
    m_more->setEnabled(false);
    // "Více" has just been disabled, so focus goes back to "OK".
    m_ok->setFocus();
}

} // namespace kvoro
