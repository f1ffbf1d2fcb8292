/*
 * Turns a chosen period into a newly created list window. On "Pokračovat" it rejects an end date
 * before the start date, then asks the subclass's canContinue and prepare hooks. Only then does it
 * show the list and close itself. Both the dialog and the list delete themselves when closed.
 */
#include "costs/CalendarPeriodDialog.h"

#include "costs/PeriodListForm.h"
#include "framework/core/DialogService.h"

#include <QGridLayout>

namespace kvoro {

CalendarPeriodDialog::CalendarPeriodDialog(std::function<PeriodListForm*()> createList, QWidget* parent)
    : TSabObdobiFiltr(parent), m_create(std::move(createList))
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void CalendarPeriodDialog::addChoice(QWidget* control)
{
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(control, grid->rowCount(), 0, 1, 2);
}

void CalendarPeriodDialog::BtnProvestClick()
{
    if (DatumDo() < DatumOd()) {
        DialogService::instance().warning(QStringLiteral("Datum DO je menší než datum OD"));
        return;
    }
    if (!canContinue())
        return;
    PeriodListForm* list = m_create();
    list->setAttribute(Qt::WA_DeleteOnClose);
    list->TypFormulare = 1;
    list->setPeriod(DatumOd(), DatumDo());
    // A list that prepare refuses was never shown, so its delete-on-close never fires; it is
    // deleted here instead, and the dialog stays open.
    if (!prepare(list)) {
        delete list;
        return;
    }
    list->show();
    close();
}

} // namespace kvoro
