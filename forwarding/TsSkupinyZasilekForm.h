#pragma once

#include "forwarding/TsZasilkySkupinForm.h"
#include "framework/forms/TSabEditCiselnik.h"

#include <QPointer>

class QSplitter;
class QTimer;

namespace kvoro {

// "Seznam CODE (Skupiny zásilek)": the consignment groups, edited in the grid, with the
// consignments of the focused group in a lower panel ("Zásilky").
class TsSkupinyZasilekForm : public TSabEditCiselnik
{
    Q_OBJECT
public:
    explicit TsSkupinyZasilekForm(QWidget* parent = nullptr);

    QAction* actionZasilky() const { return m_zasilky; }
    // The member list while the panel is shown.
    TsZasilkySkupinForm* members() const { return m_members; }
    QTimer* membersTimer() const { return m_timer; }
    void setMembersShown(bool shown);

    void InsertExecute() override;

protected:
    void fillNewRow() override;
    bool FirstShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void rereadMembers();

    QAction* m_zasilky;
    QSplitter* m_splitter = nullptr;
    QPointer<QWidget> m_panel;
    QPointer<TsZasilkySkupinForm> m_members;
    QTimer* m_timer;
    QVariant m_seriesOfFocused;
};

} // namespace kvoro
