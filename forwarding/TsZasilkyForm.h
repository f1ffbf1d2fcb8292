#pragma once

#include "framework/forms/TSabCiselnik.h"

class QAction;
class QMenu;

namespace kvoro {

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

protected:
    void afterOpen() override;

private:
    void updateActions();

    QAction* m_copy;
    QAction* m_lock;
    QAction* m_exportOn;
    QAction* m_exportOff;
};

} // namespace kvoro
