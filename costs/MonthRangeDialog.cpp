/*
 * The month-range dialog that creates its analysis window on the first "OK" and rereads that
 * window on later ones. A free dialog deletes itself when it closes. Once a window owns it,
 * closing only hides it, and the window deletes it.
 */
#include "costs/MonthRangeDialog.h"

#include "costs/PeriodListForm.h"

#include <QCloseEvent>

namespace kvoro {

MonthRangeDialog::MonthRangeDialog(std::function<PeriodListForm*()> createList, QWidget* parent)
    : TSabObdobiMesiceFiltr(parent), m_create(std::move(createList))
{
    // Free by default, so a dialog closed before any "OK" does not linger.
    setAttribute(Qt::WA_DeleteOnClose);
}

bool MonthRangeDialog::btnOKClick()
{
    // The base refused the range: the dialog stays open and nothing is read.
    if (!TSabObdobiMesiceFiltr::btnOKClick())
        return false;
    // m_owner is a QPointer, so once the window is gone it reads null and the next "OK" creates a
    // fresh window.
    if (!m_owner) {
        m_owner = m_create();
        m_owner->setAttribute(Qt::WA_DeleteOnClose);
        m_owner->TypFormulare = 1;
        m_owner->setPeriodDialog(this);
        // Cleared before the close() below, or that close would delete the dialog the window now
        // holds.
        setAttribute(Qt::WA_DeleteOnClose, false);
        // The period is set before show(), so the first read already uses the chosen range.
        m_owner->setPeriod(DatumOd(), DatumDo());
        m_owner->show();
    } else {
        // Owned dialog: the same window drops its rows and reads the new range.
        m_owner->setPeriod(DatumOd(), DatumDo());
        m_owner->reread();
    }
    close();
    return true;
}

void MonthRangeDialog::closeEvent(QCloseEvent* event)
{
    TSabObdobiMesiceFiltr::closeEvent(event);
    // Owned, it only hides: the window shows it again and frees it with itself.
    setAttribute(Qt::WA_DeleteOnClose, m_owner.isNull());
}

} // namespace kvoro
