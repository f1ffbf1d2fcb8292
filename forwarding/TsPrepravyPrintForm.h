#pragma once

#include "framework/report/TSabPrint.h"

#include <QPointer>

namespace kvoro {

class TsPrepravyForm;

// The print dialog of transports ("Prepravy*.pts"): the transport with the consignments aboard
// in loading order and the goods lines its documents print. Printing marks the focused transport
// printed.
class TsPrepravyPrintForm : public TSabPrint
{
    Q_OBJECT
public:
    explicit TsPrepravyPrintForm(TsPrepravyForm* list, QWidget* parent = nullptr);

protected:
    void afterPrinted() override;

private:
    QPointer<TsPrepravyForm> m_list;
};

} // namespace kvoro
