#pragma once

#include "forwarding/Spreading.h"
#include "framework/forms/TSabCiselnik.h"
#include "framework/grid/DataGrid.h"

#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>

class QAction;

namespace kvoro {

class LegPlaceEdit;
class TSabDetailGrid;
class TSabEdit;
class TMyIBDataSet;

// One editor's view of the link rows between consignments and transports: the consignment
// editor's transports or the transport editor's consignments. The rows are cached in the editor's
// transaction until the editor saves them through its side's procedure; one amount of the
// editor's record (its invoiced domestic price) is spread over them again after every change of
// a row or of the amount. A share typed into its cell stays out of the spread until it is cleared.
class LinkListPage : public QWidget, private TransferTarget
{
    Q_OBJECT
public:
    struct Side
    {
        QString select; // the side's selectable procedure with :<ownerParam>
        QString ownerParam; // ID_ZASILKY or ID_PREPRAVY
        QString ownKey; // the link column holding the editor's record
        QString otherKey; // the link column holding the record on the other side
        QString rowNumber; // this side's row number
        QString share; // the share spread here
        QString manual; // its manual mark
        QString weight; // weight of the spread; empty: equal shares
        QString procedure;
        QStringList parameters;
        QString openFailure;
        QString storeFailure;
        // Columns a row takes from the other editor's record when it mirrors a row of that
        // editor: (row column, column of the other editor's record).
        QList<QPair<QString, QString>> fromOtherRecord;
    };

    LinkListPage(TSabEdit* editor, Side side, QWidget* parent = nullptr);
    ~LinkListPage() override;

    TMyIBDataSet* links() const { return m_links; }
    TSabDetailGrid* grid() const { return m_grid; }
    const Side& side() const { return m_side; }

    // Reads the rows of the editor's record.
    bool open(const QVariant& ownerId);
    // Spreads the editor's invoiced domestic price over the rows.
    void spread(SpreadMode mode);
    // The sum of a money column over the rows.
    Decimal sum(const QString& field) const;

    // Stores the pending rows within the editor's save; false after the side's failure message
    // with the page in front.
    bool store();
    // After the editor committed: the rows count as stored and are read again with what the
    // server spread, unless mirrors of a parent editor wait for that editor's save.
    void stored();

    // A new row for the record `otherId` on the other side, filled as if picked; false (reported)
    // when it could not be made.
    bool addOther(const QVariant& otherId);
    LegPlaceEdit* editPlace(bool loading);
    // Deletes the focused row ("Odebrat zásilku z přepravy" / "… z vozidla").
    void removeFocused();
    virtual void setReadOnly(bool readOnly);
    bool readOnly() const { return m_readOnly; }

    // "Rozpočítat náklady": every row spread again, every manual mark cleared.
    void rozpocitatNaklady();

    // The page of the editor that opened this one (a consignment editor opened from a transport
    // editor, or the other way round). Rows the two editors share are stored once, by the parent
    // at its save: here they are mirrors (NEUKLADAT 'T') that this editor skips.
    void setParentPage(LinkListPage* parent);
    LinkListPage* parentPage() const;
    // At opening: the parent's rows of this record, or for a new record one new row, become
    // mirrors here. `consignmentRecord` is the consignment editor's record, whose places a new
    // row takes.
    void mirrorFromParent(bool newRecord, const QVariantMap& consignmentRecord);
    // At this editor's save: its rows with the parent's record go into the parent's list (found by
    // ID or appended), which stores them when the parent is saved.
    void mirrorIntoParent();

signals:
    // A row was posted or deleted, or the spread changed: finance and the modified mark follow.
    void changed();

protected:
    // The editor's record.
    QVariant header(const QString& field) const;
    TSabEdit* editor() const { return m_editor; }
    // Puts a button at the left of the grid's tool bar; `writes` buttons are off while read-only.
    QAction* addButton(const char* name, const QString& caption, const QString& hint, std::function<void()> action, bool writes);
    // A read-only column of the grid; the side's share column becomes the editable, manual one,
    // the place cities open the leg's place editor.
    DataGrid::Column column(const char* field, const char* caption, int width, bool visible = true);
    void bringToFront();
    // Activating a cell: a place opens the leg's place editor, the share is typed into, any other
    // cell runs `openOther`.
    void openOnActivate(std::function<void()> openOther);
    // "Rozpočítat náklady" on the tool bar.
    void addSpreadButton();
    // Opens the other side's editor through `open` (set by the owner) for a new record, or for the
    // focused row's record; `failure` when it could not be opened.
    void openNewOther(const std::function<QWidget*(const QVariant&)>& open, const QString& failure);
    void openFocusedOther(const std::function<QWidget*(const QVariant&)>& open, const QString& failure);
    // Opens the other side's list `listClass` as a picker whose picked record becomes a new row.
    void pickOther(const QString& listClass, const QString& condition, const QString& failure);
    // Runs `change` with the page's own reactions off.
    void quietly(const std::function<void()>& change);
    bool quiet() const { return m_guard; }
    // Where a list in selection mode puts the picked key: a new row for it.
    TransferTarget* pickTarget() { return this; }

    // A new row's defaults after its ID, owner and row number.
    virtual void fillNewRow() {}
    // The other side's record of the current row was set (not while quiet).
    virtual void otherChosen() {}
    // This editor's record as a map of its columns.
    QVariantMap record() const;
    // The row of the list with link ID `id`, -1 when none.
    int rowOfLink(const QVariant& id) const;

private:
    void transferValue(const QVariant& value, int mark) override;
    void rowsChanged();

    TSabEdit* m_editor;
    Side m_side;
    TMyIBDataSet* m_links;
    TSabDetailGrid* m_grid;
    QPointer<LinkListPage> m_parent;
    QList<QAction*> m_writeActions;
    bool m_guard = false;
    bool m_readOnly = false;
};

} // namespace kvoro
