#pragma once

#include "forwarding/LinkListPage.h"

namespace kvoro {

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

    // Opens the consignment editor for a consignment (null: a new one) with this transport editor
    // as its parent; set by the owner. Null result: it could not be opened.
    std::function<QWidget*(const QVariant& consignmentId)> openConsignment;

protected:
    void otherChosen() override;
};

} // namespace kvoro
