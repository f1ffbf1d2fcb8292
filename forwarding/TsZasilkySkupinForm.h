#pragma once

#include "forwarding/TsZasilkyForm.h"

class QTimer;

namespace kvoro {

// The consignments of one group, in the lower panel of the group list: consignments picked in a
// consignment list join the group, the focused one leaves it.
class TsZasilkySkupinForm : public TsZasilkyForm, private TransferTarget
{
    Q_OBJECT
public:
    explicit TsZasilkySkupinForm(QWidget* parent = nullptr);

    // The base select of the member list.
    static QString memberSelect();

    QAction* actionPridat() const { return m_pridat; }
    QAction* actionOdebrat() const { return m_odebrat; }
    QTimer* rereadTimer() const { return m_reread; }

    // "Přidat zásilku": the consignment list in selection mode with this list as its target.
    TSabCiselnik* PridatZasilkuClick();
    // One picked consignment joins the group; the list is re-read once, 500 ms after the last.
    void pridatZasilku(const QVariant& id);
    // "Odebrat zásilku": the focused consignment leaves the group.
    void OdebratZasilkuClick();

protected:
    void afterOpen() override;

private:
    void transferValue(const QVariant& value, int mark) override;
    void updateMemberActions();

    QAction* m_pridat;
    QAction* m_odebrat;
    QTimer* m_reread;
};

} // namespace kvoro
