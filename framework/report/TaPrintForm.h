#pragma once

#include "framework/report/TSabPrint.h"

namespace kvoro {

// The general print dialog of lists: the template as it is, with the list of
// the grid's visible columns among the reports.
class TaPrintForm : public TSabPrint
{
    Q_OBJECT
public:
    explicit TaPrintForm(QWidget* parent = nullptr) : TSabPrint(parent)
    {
        setObjectName(QStringLiteral("TaPrintForm"));
        NabizetSeznam = true;
    }
};

} // namespace kvoro
