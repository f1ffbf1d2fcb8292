#pragma once

#include "framework/forms/TSabCiselnik.h"

class QAction;

namespace kvoro {

// "Přepravy": the transports with their carrier, price, revenues, costs and profit, kept through
// the transport editor. Transports can be locked against changes (unlocked only by the
// administrators and the accountants' group) and the imported ones marked for export back to the
// system they came from.
class TsPrepravyForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TsPrepravyForm(QWidget* parent = nullptr);

    QAction* actionZamek() const { return m_lock; }
    QAction* actionExport() const { return m_exportOn; }
    QAction* actionZrusitExport() const { return m_exportOff; }

    // "Uzamknout" / "Odemknout" over the selected transports, as the focused row suggests.
    void UzamknoutClick();
    // Marks the selected imported transports for export, or clears the mark.
    void OznacitExport(bool mark);

protected:
    void afterOpen() override;

private:
    void updateActions();

    QAction* m_lock;
    QAction* m_exportOn;
    QAction* m_exportOff;
};

} // namespace kvoro
