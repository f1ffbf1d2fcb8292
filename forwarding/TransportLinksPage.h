#pragma once

#include "forwarding/LinkListPage.h"

namespace kvoro {

// The page "Přeprava" of the consignment editor: the transports the consignment travels on, with
// the places of each leg, the consignment's share of each transport's cost and each transport's
// share of the consignment's revenue, which is spread equally over the transports.
class TransportLinksPage : public LinkListPage
{
    Q_OBJECT
public:
    explicit TransportLinksPage(TSabEdit* editor, QWidget* parent = nullptr);

    // The consignment's loading (unloading) company was chosen: into every leg.
    void placeChosen(const QString& prefix);
    // One field of the consignment's place was typed: into the first leg only.
    void placeFieldTyped(const QString& field);

    void novaPreprava();
    void editovatPrepravu();
    void pridatKExistujiciPreprave();
    void odebratZPrepravy();

    // Opens the transport editor for a transport (null: a new one) with this consignment editor
    // as its parent; set by the owner. Null result: it could not be opened.
    std::function<QWidget*(const QVariant& transportId)> openTransport;

signals:
    // A chosen transport has a cost centre: the consignment takes it.
    void costCentre(const QVariant& centreId);

protected:
    void fillNewRow() override;
    void otherChosen() override;
};

} // namespace kvoro
