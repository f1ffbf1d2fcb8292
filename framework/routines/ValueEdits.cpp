/*
 * Implements the typed-value line edits. ValueEdit holds the last value taken and decides when the
 * text is read; the subclasses supply read, textOf and refusalWords for dates, times and
 * date-times. The text is read on Enter, on leaving the box, and for dates on every edit that
 * forms a whole date. setValue shows a value and takeValue records one, and valueChanged is
 * emitted only on a real change. Each subclass forwards that signal as its own typed signal.
 * Refusals go through refuseTyping, which warns and hands the focus back to the box.
 */
#include "framework/routines/ValueEdits.h"

#include "framework/core/DialogService.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace kvoro {

namespace {

// The state carries over as valid, empty or invalid, but only a valid value is wrapped. An empty
// or invalid result therefore holds a null variant.
template <typename T>
Typed<QVariant> asVariant(const Typed<T>& typed)
{
    Typed<QVariant> result;
    result.state = typed.isValid()   ? Typed<QVariant>::State::Valid
                   : typed.isEmpty() ? Typed<QVariant>::State::Empty
                                     : Typed<QVariant>::State::Invalid;
    if (typed.isValid())
        result.value = QVariant::fromValue(typed.value);
    return result;
}

bool isEnter(const QKeyEvent* event)
{
    // The keypad modifier is masked out so the keypad Enter counts; Shift, Ctrl or Alt with Enter
    // do not.
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
           && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool commandKeys(const QKeyEvent* event)
{
    // Lets Ctrl, Alt and Meta combinations pass by the date quick keys to the normal line-edit
    // handling.
    return event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

// A small sheet of a calendar for the button of date boxes.
QIcon calendarIcon()
{
    QPixmap sheet(16, 16);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setPen(QColor(80, 80, 80));
    p.setBrush(Qt::white);
    p.drawRect(1, 2, 13, 12);
    p.fillRect(2, 3, 12, 3, QColor(70, 110, 170));
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            p.fillRect(3 + column * 3, 7 + row * 2, 2, 1, QColor(80, 80, 80));
    return QIcon(sheet);
}

} // namespace

// ---------------------------------------------------------------------------------------------

ValueEdit::ValueEdit(QWidget* parent) : QLineEdit(parent)
{
}

void ValueEdit::setValue(const QVariant& value)
{
    // Invalid and null variants are both turned into a default QVariant, so an empty box has only
    // one form of value.
    const QVariant stored = value.isValid() && !value.isNull() ? value : QVariant();
    const QString text = textOf(stored);
    // The text is set only when it differs, so taking a text that already reads right does not
    // move the cursor or reset editing.
    if (this->text() != text)
        setText(text);
    takeValue(stored);
}

void ValueEdit::takeValue(const QVariant& value)
{
    // A value is skipped only when it is equal and has the same nullness, so a change between null
    // and non-null still emits valueChanged.
    if (value == m_value && value.isNull() == m_value.isNull())
        return;
    m_value = value;
    emit valueChanged(m_value);
}

bool ValueEdit::isAcceptable() const
{
    return !read(text()).isInvalid();
}

bool ValueEdit::take()
{
    // An empty text reads as empty, not invalid, so take stores a null value and still returns
    // true.
    const Typed<QVariant> typed = read(text());
    if (typed.isInvalid())
        return false;
    setValue(typed.value);
    return true;
}

QString ValueEdit::label() const
{
    QString name = accessibleName().trimmed();
    // Trailing colons of the label are dropped: "Datum narození:" gives "Datum narození".
    while (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}

QString ValueEdit::refusal() const
{
    const QString name = label();
    // Without a label the typed text is quoted in its place, giving for example "„32.13.2020“ není
    // platné datum.".
    return (name.isEmpty() ? QStringLiteral("„%1“").arg(text().trimmed()) : name) + QLatin1Char(' ') + refusalWords();
}

void refuseTyping(QLineEdit* box, const QString& message)
{
    // The message box takes the keyboard and would end the typing once more.
    static bool refusing = false;
    if (!box || refusing)
        return;
    refusing = true;
    DialogService::instance().warning(message);
    refusing = false;
    // The window is re-activated only when it is visible, then the keyboard goes back to the box.
    if (QWidget* w = box->window(); w && w->isVisible())
        w->activateWindow();
    box->setFocus(Qt::OtherFocusReason);
}

void ValueEdit::refuse()
{
    refuseTyping(this, refusal());
}

void ValueEdit::keyPressEvent(QKeyEvent* event)
{
    if (isEnter(event) && !isReadOnly()) {
        // A refused Enter is accepted and the base handler is skipped, so the line edit never
        // treats it as finished input.
        if (!take()) {
            refuse();
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void ValueEdit::focusOutEvent(QFocusEvent* event)
{
    // The calendar opening or another window coming up leave the typing where it was.
    const Qt::FocusReason reason = event->reason();
    const bool stays = reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
    // Every ordinary leave takes the text. Only Tab and Backtab also refuse it; a click elsewhere
    // keeps the invalid text silently for the editor's later check.
    if (!stays && !isReadOnly() && !take() && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)) {
        // Told once the focus has settled: the keyboard comes back here.
        QPointer<ValueEdit> self(this);
        // Queued so the refusal runs after the focus has settled elsewhere. The QPointer covers a
        // box deleted in between, and isAcceptable is checked again in case the text was changed
        // meanwhile.
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self && !self->isAcceptable())
                    self->refuse();
            },
            Qt::QueuedConnection);
    }
    QLineEdit::focusOutEvent(event);
}

// ---------------------------------------------------------------------------------------------

DateEdit::DateEdit(QWidget* parent) : ValueEdit(parent)
{
    connect(this, &ValueEdit::valueChanged, this, [this](const QVariant& value) { emit dateChanged(value.toDate()); });
    // A whole date is taken at once, so what follows from it (a rate of the day) is there while
    // the user goes on; the text is left as typed until the box is left.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Only the value is taken; setText is not called, so the cursor and the typed spelling
        // stay until the box is left.
        if (isWholeTypedDate(text)) {
            takeValue(readTypedDate(text).value);
        }
    });
    QAction* button = addAction(calendarIcon(), QLineEdit::TrailingPosition);
    button->setObjectName(QStringLiteral("ActionKalendar"));
    button->setText(QStringLiteral("Kalendář"));
    button->setToolTip(QStringLiteral("Vybrat datum z kalendáře"));
    connect(button, &QAction::triggered, this, &DateEdit::showCalendar);
}

QCalendarWidget* DateEdit::calendar() const
{
    return m_calendar;
}

void DateEdit::showCalendar()
{
    if (isReadOnly() || !isEnabled())
        return;
    // The popup and calendar are built on first use and reused. Both are children of this box and
    // go with it.
    if (!m_popup) {
        m_popup = new QWidget(this, Qt::Popup);
        m_popup->setObjectName(QStringLiteral("KalendarPopup"));
        auto* layout = new QVBoxLayout(m_popup);
        layout->setContentsMargins(1, 1, 1, 1);
        m_calendar = new QCalendarWidget(m_popup);
        m_calendar->setObjectName(QStringLiteral("Kalendar"));
        m_calendar->setAccessibleName(QStringLiteral("Kalendář"));
        m_calendar->setFirstDayOfWeek(Qt::Monday);
        m_calendar->setGridVisible(true);
        layout->addWidget(m_calendar);
        // The popup is hidden before setDate rewrites the text and the focus returns. Clicking and
        // activating a day both pick it, and setValue drops a repeated equal date.
        auto pick = [this](const QDate& date) {
            m_popup->hide();
            setDate(date);
            setFocus(Qt::OtherFocusReason);
        };
        connect(m_calendar, &QCalendarWidget::clicked, this, pick);
        connect(m_calendar, &QCalendarWidget::activated, this, pick);
    }
    const Typed<QDate> typed = readTypedDate(text());
    // The calendar opens at the typed date when the text reads as one, otherwise at today.
    m_calendar->setSelectedDate(typed.isValid() ? typed.value : today());
    m_popup->adjustSize();
    // Placed directly below the box, in global coordinates because the popup is a top-level
    // window.
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    // PopupFocusReason makes focusOutEvent leave the typing as it is while the calendar is open.
    m_calendar->setFocus(Qt::PopupFocusReason);
}

Typed<QVariant> DateEdit::read(const QString& text) const
{
    return asVariant(readTypedDate(text));
}

QString DateEdit::textOf(const QVariant& value) const
{
    return dateText(value.toDate());
}

QString DateEdit::refusalWords() const
{
    return QStringLiteral("není platné datum.");
}

void DateEdit::keyPressEvent(QKeyEvent* event)
{
    // Read-only boxes and modifier combinations skip the quick keys and fall through to normal
    // handling.
    if (!isReadOnly() && !commandKeys(event)) {
        // The quick keys: today, at once.
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Asterisk) {
            setDate(today());
            selectAll();
            event->accept();
            return;
        }
        // Delete with nothing after the cursor empties the date at once, as a quick key does.
        if (event->key() == Qt::Key_Delete && !hasSelectedText() && cursorPosition() == text().size()) {
            setDate(QDate());
            event->accept();
            return;
        }
    }
    // Alt+Down is checked even for read-only boxes; showCalendar itself refuses to open then.
    if (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) {
        showCalendar();
        event->accept();
        return;
    }
    ValueEdit::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------

TimeEdit::TimeEdit(QWidget* parent) : ValueEdit(parent)
{
    connect(this, &ValueEdit::valueChanged, this, [this](const QVariant& value) { emit timeChanged(value.toTime()); });
}

Typed<QVariant> TimeEdit::read(const QString& text) const
{
    return asVariant(readTypedTime(text));
}

QString TimeEdit::textOf(const QVariant& value) const
{
    return timeText(value.toTime());
}

QString TimeEdit::refusalWords() const
{
    return QStringLiteral("není platný čas.");
}

// ---------------------------------------------------------------------------------------------

DateTimeEdit::DateTimeEdit(QWidget* parent) : ValueEdit(parent)
{
    connect(this, &ValueEdit::valueChanged, this, [this](const QVariant& value) { emit dateTimeChanged(value.toDateTime()); });
}

Typed<QVariant> DateTimeEdit::read(const QString& text) const
{
    return asVariant(readTypedDateTime(text));
}

QString DateTimeEdit::textOf(const QVariant& value) const
{
    return dateTimeText(value.toDateTime());
}

QString DateTimeEdit::refusalWords() const
{
    return QStringLiteral("není platné datum a čas.");
}

} // namespace kvoro
