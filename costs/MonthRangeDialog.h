#pragma once

#include "costs/PeriodListForm.h"
#include "framework/filter/TSabObdobiMesiceFiltr.h"

#include <QPointer>

#include <functional>

namespace kvoro {

// A month range that opens its analysis: the first "OK" creates the window and hands itself over
// as its period dialog; an "OK" of a dialog owned by a window reads the window's rows for the new
// range in place. An owned dialog only hides; a free one goes when it closes.
class MonthRangeDialog : public TSabObdobiMesiceFiltr
{
    Q_OBJECT
public:
    MonthRangeDialog(std::function<PeriodListForm*()> createList, QWidget* parent = nullptr);

    PeriodListForm* owner() const { return m_owner; }

protected:
    bool btnOKClick() override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<PeriodListForm*()> m_create;
    QPointer<PeriodListForm> m_owner;
};

} // namespace kvoro
