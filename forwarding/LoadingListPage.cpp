/*
 * A transport-editor page that hosts one ConsignmentLinksPage and hands it every step the editor
 * calls: open, mirror, revenue sum, spread, settle, store, commit and read-only. When the
 * transport editor was opened from a consignment editor, mirrorFromParent and mirrorIntoParent
 * join the two link pages and carry rows and the cost centre across. A consignment opened from
 * this page gets the transport editor as its caller, and its transport-links page gets this page's
 * links as parent.
 */
#include "forwarding/LoadingListPage.h"

#include "forwarding/ConsignmentLinksPage.h"
#include "forwarding/TransportLinksPage.h"
#include "forwarding/TsPrepravyEditForm.h"
#include "forwarding/TsZasilkyEditForm.h"
#include "framework/core/Messages.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/TSabDetailGrid.h"

#include <QVBoxLayout>

namespace kvoro {

namespace {

TsZasilkyEditForm* parentConsignment(TsPrepravyEditForm* editor)
{
    // qobject_cast gives null when there is no parent editor or it is not a consignment editor,
    // and the mirror methods then do nothing.
    return qobject_cast<TsZasilkyEditForm*>(editor->parentEditor());
}

} // namespace

LoadingListPage::LoadingListPage(TsPrepravyEditForm* editor) : TransportLoadingList(editor)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_links = new ConsignmentLinksPage(editor, this);
    layout->addWidget(m_links);
    // Any change in the link rows is passed on as this page's rowsChanged.
    connect(m_links, &LinkListPage::changed, this, &TransportLoadingList::rowsChanged);
    // A consignment opened from here has this transport editor as its parent: the legs on this
    // transport come over when it opens and go back when it is saved.
    m_links->openConsignment = [this, editor](const QVariant& id) -> QWidget* {
        auto* consignment = new TsZasilkyEditForm;
        consignment->ZpravaAktualizace = SPE_ZASILKY_CHANGE;
        consignment->OknoVolajici = editor->handle();
        // A null id opens a new consignment; any other id loads that record for editing.
        consignment->TypEditace = id.isNull() ? EditMode::New : EditMode::Edit;
        if (!id.isNull())
            consignment->idRecord = id;
        consignment->transportLinks()->setParentPage(m_links);
        // The window has no parent and deletes itself when closed, so the returned pointer must
        // not be kept past its closing.
        consignment->setAttribute(Qt::WA_DeleteOnClose);
        consignment->show();
        return consignment;
    };
}

bool LoadingListPage::open()
{
    // The links are read for the transport's ID as the editor currently holds it.
    return m_links->open(editor()->value(QStringLiteral("ID")));
}

void LoadingListPage::mirrorFromParent()
{
    TsZasilkyEditForm* parent = parentConsignment(editor());
    if (!parent)
        return;
    m_links->setParentPage(parent->transportLinks());
    QVariantMap record;
    TMyIBDataSet* data = parent->IBDataEdit();
    // The parent's whole current record is copied field by field; a closed data set gives an empty
    // map.
    for (int i = 0; data->isOpen() && i < data->fieldCount(); ++i)
        record.insert(data->field(i).name, data->value(i));
    // The links learn whether this transport is new, together with the parent consignment's field
    // values.
    m_links->mirrorFromParent(editor()->TypEditace == EditMode::New, record);
}

bool LoadingListPage::addConsignment(const QVariant& id)
{
    return m_links->addOther(id);
}

Decimal LoadingListPage::revenues() const
{
    return m_links->sum(QStringLiteral("VYNOS_PREPRAVY"));
}

void LoadingListPage::costChanged()
{
    // A cost change re-spreads in Automatic mode, so hand-typed shares are kept, unlike the Button
    // mode that clears them.
    m_links->spread(SpreadMode::Automatic);
}

bool LoadingListPage::settle()
{
    return m_links->grid()->settle();
}

bool LoadingListPage::store()
{
    return m_links->store();
}

void LoadingListPage::mirrorIntoParent()
{
    TsZasilkyEditForm* parent = parentConsignment(editor());
    if (!parent)
        return;
    m_links->mirrorIntoParent();
    // The consignment takes the transport's cost centre, as when it picks the transport itself.
    const QVariant centre = editor()->value(QStringLiteral("ID_STREDISKA"));
    // A transport without a cost centre leaves the consignment's own cost centre unchanged.
    if (!centre.isNull())
        emit parent->transportLinks()->costCentre(centre);
}

void LoadingListPage::committed()
{
    // Called once the editor's save has committed, so the link page can treat its rows as stored.
    m_links->stored();
}

void LoadingListPage::setReadOnly(bool readOnly)
{
    m_links->setReadOnly(readOnly);
}

} // namespace kvoro
