#pragma once

#include "framework/report/TSabPrint.h"

namespace kvoro {

// The print of per-diem records: each record with its computed rows, ordered as the chosen
// report's name asks, and its settlement with the advance.
class TdEvidenceDietPrintForm : public TSabPrint
{
    Q_OBJECT
public:
    explicit TdEvidenceDietPrintForm(QWidget* parent = nullptr);

    // The order of the computed rows for a report: by day ("datum", "rozpis"), by state ("stat")
    // or by currency ("meny"); the first word found in the name decides.
    static QString rowsOrder(const QString& reportName);

    bool PripravitData() override;
};

} // namespace kvoro
