#pragma once

#include "framework/db/FbClient.h"

#include <QString>
#include <QVariant>

namespace kvoro {

// One column of a dataset.
struct DataField
{
    QString name;
    FbType type = FbType::Unknown;
    int size = 0; // characters of a string column
    int scale = 0; // decimals of a numeric column
    int bytes = 0; // storage of a whole or numeric column (2, 4 or 8), which bounds its range
    // The SQL column expression used by filters and sorting on a joined select ("A.ICO").
    QString origin;
    QString relation; // underlying relation and column, as the server describes them
    QString column;
    bool readOnly = false;
    bool required = false;

    bool isString() const { return type == FbType::String || type == FbType::Text; }
    bool isNumeric() const;

    // The value as this column holds it: typed text becomes a number, a date or a time; a number
    // is taken exactly or refused (more decimals than the column has, outside its range); text
    // with control characters is refused. A double is a computed value and is rounded to the
    // column's decimals. Throws FbError with a Czech sentence naming the field and the value.
    // An empty text is no value. The length of text is checked when the row is written. The
    // sentence names the field by `label` when given (the caption people know it by).
    QVariant checkedValue(const QVariant& value, const QString& label = {}) const;
};

} // namespace kvoro
