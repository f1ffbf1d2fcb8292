#pragma once

#include "forwarding/TransportLoadingList.h"

namespace kvoro {

class ConsignmentLinksPage;

// The transport editor's page "Zásilky (ložná listina)" with its link rows: the editor's fixed
// points of opening and saving handed to the consignment links of the transport.
class LoadingListPage : public TransportLoadingList
{
    Q_OBJECT
public:
    explicit LoadingListPage(TsPrepravyEditForm* editor);

    ConsignmentLinksPage* links() const { return m_links; }

    bool open() override;
    void mirrorFromParent() override;
    bool addConsignment(const QVariant& id) override;
    Decimal revenues() const override;
    void costChanged() override;
    bool settle() override;
    bool store() override;
    void mirrorIntoParent() override;
    void committed() override;
    void setReadOnly(bool readOnly) override;

private:
    ConsignmentLinksPage* m_links;
};

} // namespace kvoro
