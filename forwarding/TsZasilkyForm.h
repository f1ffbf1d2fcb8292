#pragma once

#include "forwarding/StateStyle.h"
#include "framework/forms/TSabCiselnik.h"

#include <QStyleOptionViewItem>

class QAction;
class QTimer;
class QMenu;

namespace kvoro {

class DetailPanels;
class TsZasilkyEditForm;

// "Zásilky": the consignments with their parties, prices and sums, kept through the consignment
// editor. A consignment can be copied into a new editor, locked against changes (unlocked only by
// the administrators and the accountants' group) and marked for export back to the system it was
// imported from.
class TsZasilkyForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TsZasilkyForm(QWidget* parent = nullptr);

    // The list's columns and joins over SPE_ZASILKY A, for the lists restricted to the
    // consignments of a group or a transport.
    static QString selectColumns();
    static QString selectJoins();
    static QString listSelect();
    // The consignments of one transport (parameter ID_PREPRAVA).
    static QString consignmentsOfTransportSelect();

    // The detail panels below the grid.
    enum DetailPanel { PanelZbozi = 0, PanelPrepravy = 1, PanelFaktury = 2 };
    DetailPanels* detailPanels() const { return m_panels; }
    const ConsignmentStates& states() const { return m_states; }
    // The look of a cell that is not selected: returned pallets, the state's style, an issued
    // invoice long overdue, the lock of a locked row. False when the grid draws it as it is.
    bool adjustCell(int row, const QString& field, QStyleOptionViewItem& item) const;

    QAction* actionKopie() const { return m_copy; }
    QAction* actionZamek() const { return m_lock; }
    QAction* actionExport() const { return m_exportOn; }
    QAction* actionZrusitExport() const { return m_exportOff; }

    // "Vytvořit kopii zásilky": a new editor filled from the focused consignment; null when none.
    TsZasilkyEditForm* BtnKopirovatClick();
    // "Uzamknout" / "Odemknout" over the selected consignments, as the focused row suggests.
    void UzamknoutClick();
    // Marks the selected imported consignments for export, or clears the mark.
    void OznacitExport(bool mark);

    void RefreshExecute() override;

protected:
    void afterOpen() override;
    bool FirstShow() override;
    void handleMessage(int message, qint64 wParam, qint64 lParam) override;

private:
    void updateActions();
    void loadStates();
    void addDetailPanels();

    QAction* m_copy;
    QAction* m_lock;
    QAction* m_exportOn;
    QAction* m_exportOff;
    DetailPanels* m_panels = nullptr;
    QTimer* m_invoiceReread = nullptr;
    ConsignmentStates m_states;
};

} // namespace kvoro
