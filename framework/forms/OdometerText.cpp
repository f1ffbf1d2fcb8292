/*
 * Makes a bound line edit show its field as grouped whole kilometres through kOdometerFormat.
 * Typed text goes back through valueFromText for the bound field, so input is read the same way
 * that field reads text anywhere else.
 */
#include "framework/forms/OdometerText.h"

#include "framework/db/ValueFormat.h"
#include "framework/forms/FieldBinder.h"

#include <QLineEdit>

namespace kvoro {

void showWholeKilometres(FieldBinder* binder, QLineEdit* edit)
{
    binder->setTextForm(
        edit, [](const QVariant& value) { return formatNumber(value, kOdometerFormat); },
        [binder, edit](const QString& text, QString* reason) -> std::optional<QVariant> {
            TMyIBDataSet* rows = binder->dataset();
            const DataField* field = rows ? rows->findField(binder->fieldOf(edit)) : nullptr;
            QVariant value;
            // Without a dataset or a field of the bound name, the text is refused and `reason` is
            // not filled here.
            if (!field)
                return std::nullopt;
            if (!valueFromText(*field, text, value, reason))
                return std::nullopt;
            return value;
        });
}

} // namespace kvoro
