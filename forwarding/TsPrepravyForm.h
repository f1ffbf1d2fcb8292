#pragma once

#include "framework/forms/TSabCiselnik.h"

#include <QStyleOptionViewItem>

class QAction;
class QTimer;

namespace kvoro {

class DetailPanels;

// "Přepravy": the transports with their carrier, price, revenues, costs and profit, kept through
// the transport editor. Transports can be locked against changes (unlocked only by the
// administrators and the accountants' group) and the imported ones marked for export back to the
// system they came from.
class TsPrepravyForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TsPrepravyForm(QWidget* parent = nullptr);

    // The transports of one consignment (parameter ID_ZASILKA).
    static QString transportsOfConsignmentSelect();
    enum DetailPanel { PanelZasilky = 0, PanelFaktury = 1 };
    DetailPanels* detailPanels() const { return m_panels; }
    // The look of a cell that is not selected: a cancelled transport red and struck out, the
    // lock of a locked row. False when the grid draws it as it is.
    bool adjustCell(int row, const QString& field, QStyleOptionViewItem& item) const;
    void RefreshExecute() override;

    QAction* actionZamek() const { return m_lock; }
    QAction* actionExport() const { return m_exportOn; }
    QAction* actionZrusitExport() const { return m_exportOff; }

    // "Uzamknout" / "Odemknout" over the selected transports, as the focused row suggests.
    void UzamknoutClick();
    // Marks the selected imported transports for export, or clears the mark.
    void OznacitExport(bool mark);

protected:
    void afterOpen() override;
    bool FirstShow() override;
    void handleMessage(int message, qint64 wParam, qint64 lParam) override;

private:
    void updateActions();

    QAction* m_lock;
    QAction* m_exportOn;
    QAction* m_exportOff;
    DetailPanels* m_panels = nullptr;
    QTimer* m_invoiceReread = nullptr;
};

} // namespace kvoro
