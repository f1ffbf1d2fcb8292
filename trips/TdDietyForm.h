#pragma once

#include "framework/forms/TSabCiselnik.h"

namespace kvoro {

// "Podrobný rozpis diety": the computed rows of per-diem records, day by day and stay by stay,
// with the sums of the amounts in the home currency and in the payout currencies. The rows are
// written by the record's save, never here.
class TdDietyForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TdDietyForm(QWidget* parent = nullptr);

protected:
    bool canEdit() const override { return false; }
};

} // namespace kvoro
