#pragma once

#include "framework/forms/TSabCiselnik.h"

class QAction;

namespace kvoro {

// "Evidence diet": the per-diem records of the drivers with their totals; "Diety" opens the
// computed rows of the current record.
class TdEvidenceDietForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TdEvidenceDietForm(QWidget* parent = nullptr);

    QAction* actionDiety() const { return m_diety; }
    // The rows of the current record in "Podrobný rozpis diety"; null when there is none.
    TSabCiselnik* openDiety();

private:
    QAction* m_diety;
};

} // namespace kvoro
