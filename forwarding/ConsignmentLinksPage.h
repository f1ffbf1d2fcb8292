#pragma once

#include "forwarding/LinkListPage.h"

class QAction;
class QSplitter;

namespace kvoro {

class TransportGroupsPanel;

// The page "Zásilky (ložná listina)" of the transport editor: the consignments the transport
// carries, with the places of each leg, each consignment's share of the transport's cost, spread
// by gross weight, and the transport's share of each consignment's revenue. Consignments come by
// a pick from the consignment list or dragged from its grid.
class ConsignmentLinksPage : public LinkListPage
{
    Q_OBJECT
public:
    explicit ConsignmentLinksPage(TSabEdit* editor, QWidget* parent = nullptr);

    void novaZasilka();
    void editovatZasilku();
    void pridatZasilkuNaVozidlo();
    void odebratZasilkuZVozidla();
    // Consignments dropped on the editor: each one a new row as if picked ("Chyba při Drag&Drop
    // zásilky." when one could not be added). True when all were added.
    bool dropConsignments(const QList<QVariant>& ids);

    // The panel "CODE (skupina)" beside the rows, shown by "CODE (Skupiny)"; whether it is shown
    // and its width are remembered.
    TransportGroupsPanel* groupsPanel() const { return m_groups; }
    QAction* groupsToggle() const { return m_groupsToggle; }
    void setGroupsShown(bool shown);
    bool groupsShown() const;
    void setReadOnly(bool readOnly) override;
    qint64 editorHandle() const;

    // Opens the consignment editor for a consignment (null: a new one) with this transport editor
    // as its parent; set by the owner. Null result: it could not be opened.
    std::function<QWidget*(const QVariant& consignmentId)> openConsignment;

protected:
    void otherChosen() override;

private:
    QSplitter* m_splitter = nullptr;
    TransportGroupsPanel* m_groups = nullptr;
    QAction* m_groupsToggle = nullptr;
    int m_groupsWidth = 150;
};

} // namespace kvoro
