#pragma once

#include "framework/db/TypedDates.h"

#include <QLineEdit>
#include <QVariant>

class QCalendarWidget;

namespace kvoro {

// A box for a date, a time or a moment that reads what was typed only once typing is done: on
// leaving the box, on Enter, on a pick from the calendar, or (for dates) as soon as a whole date
// stands in it. Nothing is rewritten while keys arrive. Text that is no value is refused with a
// sentence that names the box by its label ("Datum narození není platné datum."): on Enter and
// on Tab the text stays and so does the keyboard; when the mouse takes the focus elsewhere the
// text stays and the editor's check names it before anything is saved. An empty box is no
// value.
class ValueEdit : public QLineEdit
{
    Q_OBJECT
public:
    // The value taken: null when the box is empty or nothing was taken yet.
    QVariant value() const { return m_value; }
    // Shows the value; valueChanged() follows when it differs from the one taken before.
    void setValue(const QVariant& value);
    // Reads the text now: true when it is a value or empty (then taken), false when refused.
    bool take();
    // Whether the text as it stands is a value or empty.
    bool isAcceptable() const;
    // The refusal of the text as it stands: "<label> není platné datum.".
    QString refusal() const;
    // The name the box goes by in messages: its label without the colon.
    QString label() const;

signals:
    // A value was taken that differs from the one before (null for an emptied box).
    void valueChanged(const QVariant& value);

protected:
    explicit ValueEdit(QWidget* parent);

    // What a text stands for; an empty text is no value.
    virtual Typed<QVariant> read(const QString& text) const = 0;
    virtual QString textOf(const QVariant& value) const = 0;
    virtual QString refusalWords() const = 0; // "není platné datum."
    // Takes a value and leaves the text as it stands.
    void takeValue(const QVariant& value);

    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Shows the refusal and brings the keyboard back to the box.
    void refuse();

    QVariant m_value;
};

// Says why the text of a box is refused and gives the box the keyboard back; the text stays.
void refuseTyping(QLineEdit* box, const QString& message);

// Dates, shown "d.M.yyyy", with a calendar button, and the quick keys: space and "*" put today
// in; "+" and "-" with a number of days count from today ("+" alone is today as well).
class DateEdit : public ValueEdit
{
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    QDate date() const { return value().toDate(); }
    void setDate(const QDate& date) { setValue(date.isValid() ? QVariant(date) : QVariant()); }

    // Opens the calendar under the box.
    void showCalendar();
    QCalendarWidget* calendar() const;

signals:
    // A date taken (invalid when the box was emptied).
    void dateChanged(const QDate& date);

protected:
    Typed<QVariant> read(const QString& text) const override;
    QString textOf(const QVariant& value) const override;
    QString refusalWords() const override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* m_popup = nullptr;
    QCalendarWidget* m_calendar = nullptr;
};

// Times of day, shown "H:mm": "6", "600", "0600", "6:00", "6.00", "6,30".
class TimeEdit : public ValueEdit
{
    Q_OBJECT
public:
    explicit TimeEdit(QWidget* parent = nullptr);

    QTime time() const { return value().toTime(); }
    void setTime(const QTime& time) { setValue(time.isValid() ? QVariant(time) : QVariant()); }

signals:
    void timeChanged(const QTime& time);

protected:
    Typed<QVariant> read(const QString& text) const override;
    QString textOf(const QVariant& value) const override;
    QString refusalWords() const override;
};

// A date and a time of day in one box, shown "d.M.yyyy H:mm".
class DateTimeEdit : public ValueEdit
{
    Q_OBJECT
public:
    explicit DateTimeEdit(QWidget* parent = nullptr);

    QDateTime dateTime() const { return value().toDateTime(); }
    void setDateTime(const QDateTime& stamp) { setValue(stamp.isValid() ? QVariant(stamp) : QVariant()); }

signals:
    void dateTimeChanged(const QDateTime& stamp);

protected:
    Typed<QVariant> read(const QString& text) const override;
    QString textOf(const QVariant& value) const override;
    QString refusalWords() const override;
};

} // namespace kvoro
