#pragma once

#include "framework/db/Decimal.h"

#include <QWidget>

#include <functional>

namespace kvoro {

class TsPrepravyEditForm;

// The page "Zásilky (ložná listina)" of the transport editor: the consignments the transport
// carries. The editor owns the page and calls it at the fixed points of its life below; the page
// keeps its rows in the editor's transaction (TMyIBDataSet::shareTransaction on the editor's
// IBDataEdit()) and stores them when asked, so that one save writes the transport and its links
// as one. Until a page of the links is installed with setFactory the editor shows this base,
// which carries no rows.
class TransportLoadingList : public QWidget
{
    Q_OBJECT
public:
    explicit TransportLoadingList(TsPrepravyEditForm* editor);

    using Factory = std::function<TransportLoadingList*(TsPrepravyEditForm* editor)>;
    // Installed once, when the module registers its windows; every editor made afterwards gets
    // the page the factory makes (the base without one).
    static void setFactory(Factory factory);
    static TransportLoadingList* create(TsPrepravyEditForm* editor);

    TsPrepravyEditForm* editor() const { return m_editor; }

    // The record is open (new or read): read the rows of the transport (IBDataEdit's ID); false
    // after a failure shown as "Nelze otevřít seznam zásilek".
    virtual bool open() { return true; }
    // After open, when the editor was opened from a consignment editor (editor()->parentEditor()):
    // the rows of that consignment come in, marked as stored by the parent.
    virtual void mirrorFromParent() {}
    // A new row for the consignment, filled as if picked; false when it could not be made.
    virtual bool addConsignment(const QVariant& id)
    {
        Q_UNUSED(id)
        return false;
    }
    // The sum of the transport's revenue shares over the rows shown (CELKEM_VYNOSY).
    virtual Decimal revenues() const { return {}; }
    // The transport's invoiced domestic price changed: spread it over the rows again.
    virtual void costChanged() {}
    // Save, before anything is stored: the row being typed goes into the cache; false when it was
    // refused (shown).
    virtual bool settle() { return true; }
    // Save, after the header was stored without commit: store the rows; false after a failure
    // shown as "Nelze uložit seznam zásilek." (the editor then brings this page to front).
    virtual bool store() { return true; }
    // Save, after the recalculation, when opened from a consignment editor: the rows of that
    // consignment go into the parent's list.
    virtual void mirrorIntoParent() {}
    // The save committed: the rows count as stored.
    virtual void committed() {}
    // A locked transport is only shown.
    virtual void setReadOnly(bool readOnly) { Q_UNUSED(readOnly) }

Q_SIGNALS:
    // A row was posted or deleted, or the shares were spread: the editor recomputes its finance
    // fields (SpocitatFinance) and counts as changed.
    void rowsChanged();

private:
    TsPrepravyEditForm* m_editor;
};

} // namespace kvoro
