#pragma once

#include "framework/forms/TSabCiselnik.h"

#include <QHash>
#include <QVariant>
#include <QWidget>

class QAction;

namespace kvoro {

class ConsignmentLinksPage;
class DataGrid;
class TMyIBDataSet;

// The panel "CODE (skupina)" beside the transport's loading list: the groups of the consignments
// the list carries, as the editor holds them (rows not yet saved included). Adding a group puts
// every consignment of it that is not on the transport yet into the list; removing one takes all
// of its consignments off. Focusing a group selects its rows in the list and the other way round.
class TransportGroupsPanel : public QWidget, private TransferTarget
{
    Q_OBJECT
public:
    explicit TransportGroupsPanel(ConsignmentLinksPage* page, QWidget* parent = nullptr);

    DataGrid* grid() const { return m_grid; }
    TMyIBDataSet* groups() const { return m_groups; }
    QAction* actionAdd() const { return m_add; }
    QAction* actionRemove() const { return m_remove; }

    // "Přidat CODE": the group list as a picker.
    void pridatSkupinu();
    // The consignments of the group not yet on the transport become rows of the list.
    void addGroup(const QVariant& groupId);
    // "Odebrat CODE": every row of the focused group leaves the list.
    void odebratSkupinu();
    // The panel follows the rows of the list.
    void rebuild();
    void setReadOnly(bool readOnly);

private:
    void transferValue(const QVariant& value, int mark) override;
    QVariant focusedGroup() const;
    void linkRowFocused();
    void groupFocused();
    void updateActions();

    ConsignmentLinksPage* m_page;
    TMyIBDataSet* m_groups;
    DataGrid* m_grid;
    QAction* m_add;
    QAction* m_remove;
    // Number, series and transport of each group met so far.
    QHash<qint64, QVariantList> m_known;
    bool m_syncing = false;
    bool m_readOnly = false;
};

} // namespace kvoro
