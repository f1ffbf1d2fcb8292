/*
 * Gives date boxes and non-editable look-up combo boxes their quick keys, finds the focused
 * control that can take a typed value, and checks time edits when typing ends. A QuickKeys filter,
 * owned by its control, hands each key press to RychleKlavesyEditu and blocks the key when the
 * result says swallowed. That function writes the field through FieldRef::write before it changes
 * the control. TimeEntry ties a line edit's editingFinished to TimeValid, which normalises the
 * text in place; one static flag, shared by every TimeEntry, keeps the check from starting again
 * while it runs.
 */
#include "framework/routines/EditKeys.h"

#include "framework/core/DialogService.h"
#include "framework/routines/DataRoutines.h"
#include "framework/routines/Times.h"
#include "framework/routines/ValueEdits.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace kvoro {

namespace {

// Date boxes and date-and-time boxes; a time box has nothing to take today's date.
ValueEdit* dateEdit(QWidget* control)
{
    if (auto* date = qobject_cast<DateEdit*>(control))
        return date;
    return qobject_cast<DateTimeEdit*>(control);
}

QComboBox* lookupCombo(QWidget* control)
{
    auto* box = qobject_cast<QComboBox*>(control);
    // In an editable box Backspace must keep deleting typed characters.
    return box && !box->isEditable() ? box : nullptr;
}

bool isEnter(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

class QuickKeys : public QObject
{
public:
    QuickKeys(QWidget* control, const FieldRef& field) : QObject(control), m_field(field) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter's result is the swallowed flag, so a known but unswallowed key such as Enter
        // still reaches the control; every other event passes untouched.
        if (event->type() == QEvent::KeyPress)
            return RychleKlavesyEditu(static_cast<QWidget*>(watched), *static_cast<QKeyEvent*>(event), m_field).swallowed;
        return false;
    }

private:
    FieldRef m_field;
};

class TimeEntry : public QObject
{
public:
    explicit TimeEntry(QLineEdit* edit) : QObject(edit)
    {
        connect(edit, &QLineEdit::editingFinished, this, [edit] {
            // A warning box steals the focus and would finish the editing once more.
            if (!m_checking) {
                m_checking = true;
                TimeValid(edit);
                m_checking = false;
            }
        });
    }

private:
    // Static, so one flag serves every TimeEntry: while any edit's check runs, editingFinished of
    // all time edits is ignored.
    static inline bool m_checking = false;
};

} // namespace

void FieldRef::write(const QVariant& value) const
{
    if (!isValid())
        return;
    // Edit state comes first; an exception from either call goes to the caller, which reports it.
    EditDataSet(*dataset);
    dataset->setValue(field, value);
}

KeyHandling RychleKlavesyEditu(QWidget* control, const QKeyEvent& key, const FieldRef& field)
{
    // Shift is left out, so an asterisk typed with Shift still counts as the today key, while
    // Ctrl, Alt or Meta combinations are left to the control.
    const Qt::KeyboardModifiers commandKeys = key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (ValueEdit* edit = dateEdit(control)) {
        // Enter is known but not swallowed, so the control still gets it.
        if (isEnter(key))
            return {true, false};
        // "+" begins a count of days ("+1" is tomorrow) and is read when the box is left.
        const bool todayKey = key.key() == Qt::Key_Space || key.key() == Qt::Key_Asterisk;
        if (!todayKey || commandKeys || edit->isReadOnly())
            return {};
        try {
            const QDate date = today();
            auto* stamp = qobject_cast<DateTimeEdit*>(edit);
            // A date-and-time box keeps its current time of day, so 14:05 stays 14:05 on today's
            // date; with no valid value it gets midnight.
            const QVariant value =
                stamp ? QVariant(QDateTime(date, stamp->dateTime().isValid() ? stamp->dateTime().time() : QTime(0, 0))) : QVariant(date);
            // The field is written first: if it throws, setValue is skipped and the box keeps its
            // old value.
            field.write(value);
            edit->setValue(value);
        } catch (const std::exception& e) {
            Chyba(QStringLiteral("Nelze nastavit dnešní datum."), errorText(e));
        }
        // Swallowed after a failure too, so the space or asterisk is never typed into the box.
        return {true, true};
    }
    if (QComboBox* box = lookupCombo(control)) {
        if (isEnter(key))
            return {true, false};
        if (key.key() != Qt::Key_Backspace || commandKeys)
            return {};
        try {
            field.write(QVariant());
            box->setCurrentIndex(-1);
        } catch (const std::exception& e) {
            Chyba(QStringLiteral("Nelze vymazat hodnotu pole."), errorText(e));
        }
        return {true, true};
    }
    return {};
}

void installRychleKlavesyEditu(QWidget* control, const FieldRef& field)
{
    if (control)
        control->installEventFilter(new QuickKeys(control, field));
}

QWidget* focusedEditableWidget(QWidget* window)
{
    if (!window)
        return nullptr;
    QWidget* focus = window->focusWidget();
    // Compares top-level windows, so `window` may be any widget inside the window, and focus in
    // another window gives nullptr.
    if (!focus || !focus->isEnabled() || focus->window() != window->window())
        return nullptr;
    if (auto* edit = qobject_cast<QLineEdit*>(focus))
        return edit->isReadOnly() ? nullptr : edit;
    // Qt's date and time edits derive from QAbstractSpinBox, so they are caught here.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(focus))
        return spin->isReadOnly() ? nullptr : spin;
    if (auto* box = qobject_cast<QComboBox*>(focus))
        return box->isEditable() ? box : nullptr;
    if (auto* text = qobject_cast<QPlainTextEdit*>(focus))
        return text->isReadOnly() ? nullptr : text;
    if (auto* text = qobject_cast<QTextEdit*>(focus))
        return text->isReadOnly() ? nullptr : text;
    if (auto* view = qobject_cast<QAbstractItemView*>(focus)) {
        const QModelIndex current = view->currentIndex();
        const bool editable = view->model() && current.isValid() && (view->model()->flags(current) & Qt::ItemIsEditable)
                              && view->editTriggers() != QAbstractItemView::NoEditTriggers;
        return editable ? view : nullptr;
    }
    return nullptr;
}

bool TimeValid(QLineEdit* edit)
{
    if (!edit)
        return false;
    QString text = edit->text();
    // The text is copied so the string overload can normalise it; on false the edit is left as
    // typed.
    if (!TimeValid(text))
        return false;
    // Written back only when normalising changed it, so an already correct text is not set again.
    if (text != edit->text())
        edit->setText(text);
    return true;
}

void installTimeEntry(QLineEdit* edit)
{
    if (edit)
        new TimeEntry(edit);
}

} // namespace kvoro
