#pragma once

#include <QString>

class QFormLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace kvoro {

class FieldBinder;

// Rows of the document editors' forms: every control has its label as buddy and accessible name.

QLabel* labelledRow(QFormLayout* form, const QString& label, QWidget* control);
// A line edit named "ed" + field in a labelled row, bound to `field`; no length limit when 0.
QLineEdit* boundText(FieldBinder& binder, QFormLayout* form, const QString& field, const QString& label, int maxLength = 0);

} // namespace kvoro
