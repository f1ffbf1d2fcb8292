#pragma once

#include "forwarding/StateStyle.h"
#include "framework/forms/TSabCiselnik.h"

#include <QStyleOptionViewItem>

namespace kvoro {

// "Stavy zásilky": the firm's consignment states, each row drawn in its own style.
class TsStavyZasilekForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TsStavyZasilekForm(QWidget* parent = nullptr);

    // The look of a cell of the row: the state's style over the grid's own.
    QStyleOptionViewItem cellOption(int row, const QStyleOptionViewItem& option) const;

private:
    ConsignmentState stateOfRow(int row) const;
};

} // namespace kvoro
