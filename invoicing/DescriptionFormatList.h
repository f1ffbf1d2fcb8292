#pragma once

#include "framework/forms/TSabEditCiselnik.h"

#include <QPair>

namespace kvoro {

// The format of the item description an invoice gets from a consignment or a transport, edited in
// its grid: one row per piece in PORADI order, the code of its value chosen from the source's
// codes (the static text following the code), moved up and down by swapping PORADI with the
// neighbour.
class DescriptionFormatList : public TSabEditCiselnik
{
    Q_OBJECT
public:
    // `codes`: the value codes with their labels, in the order the grid offers them.
    DescriptionFormatList(const QString& relation, const QList<QPair<QString, QString>>& codes, QWidget* parent = nullptr);

    // Swaps the focused row's place with the row above (-1) or below (+1); false when there is none.
    bool posunout(int step);
    // The static text a code fills in; null for a code that leaves the text as it is.
    static QVariant staticTextOf(const QString& code);

protected:
    void fillNewRow() override;
};

} // namespace kvoro
