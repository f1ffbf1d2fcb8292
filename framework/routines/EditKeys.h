#pragma once

#include "framework/db/TMyIBDataSet.h"

#include <QPointer>
#include <QString>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace kvoro {

// The dataset field a control edits. Controls bound through a FieldBinder need none: the
// binder writes what the helpers put into the control. A field is for controls without one.
struct FieldRef
{
    QPointer<TMyIBDataSet> dataset;
    QString field;

    bool isValid() const { return dataset && !field.isEmpty(); }
    // Puts the value into the current row, entering edit state first. Throws on failure.
    void write(const QVariant& value) const;
};

struct KeyHandling
{
    bool handled = false; // the helper knew the key
    bool swallowed = false; // the control must not see it
};

// Quick keys of date edits and look-up combo boxes:
// - date box (DateEdit, DateTimeEdit): Enter is handled; space or "*" put today's date in and
//   are swallowed ("+" begins a count of days from today, "+1", and is typed);
// - look-up combo box (not editable): Backspace empties the value and is swallowed; Enter is
//   handled;
// - other keys and controls are not handled.
// A failure to write the field is shown ("Nelze nastavit dnešní datum." / "Nelze vymazat
// hodnotu pole.") and the key is still swallowed.
KeyHandling RychleKlavesyEditu(QWidget* control, const QKeyEvent& key, const FieldRef& field = {});
// Runs RychleKlavesyEditu on every key press of the control.
void installRychleKlavesyEditu(QWidget* control, const FieldRef& field = {});

// The focused control of a window that takes a typed value: an editable line edit, spin box,
// date edit, editable combo box or text editor, or an item view whose current cell is
// editable. nullptr when the focus is elsewhere. The calculator writes its result there.
QWidget* focusedEditableWidget(QWidget* window);

// Normalises the time typed in the edit (TimeValid: "830" → "08:30"); false after the warning.
bool TimeValid(QLineEdit* edit);
// Checks and normalises the edit's time whenever typing in it is finished.
void installTimeEntry(QLineEdit* edit);

} // namespace kvoro
