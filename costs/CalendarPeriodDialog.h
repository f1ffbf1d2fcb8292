#pragma once

#include "framework/filter/TSabObdobiFiltr.h"

#include <functional>

namespace kvoro {

class PeriodListForm;

// A period chosen on two calendars that opens a new analysis window for it with "Pokračovat" and
// closes; a subclass may refuse or add its own choice first.
class CalendarPeriodDialog : public TSabObdobiFiltr
{
    Q_OBJECT
public:
    CalendarPeriodDialog(std::function<PeriodListForm*()> createList, QWidget* parent = nullptr);

protected:
    // A control of the subclass's own choice, under the calendars.
    void addChoice(QWidget* control);
    void BtnProvestClick() override;
    // Before the window opens: false keeps the dialog (after telling why).
    virtual bool prepare(PeriodListForm*) { return true; }
    virtual bool canContinue() { return true; }

private:
    std::function<PeriodListForm*()> m_create;
};

} // namespace kvoro
