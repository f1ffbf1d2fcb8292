/*
 * Builds the loading list page of the transport editor through an installable factory, or as a
 * plain page with a note when no factory gives one.
 */
#include "forwarding/TransportLoadingList.h"

#include "forwarding/TsPrepravyEditForm.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kvoro {

namespace {

TransportLoadingList::Factory& factory()
{
    // Shared by the whole process; setFactory replaces it for every later create.
    static TransportLoadingList::Factory installed;
    return installed;
}

} // namespace

TransportLoadingList::TransportLoadingList(TsPrepravyEditForm* editor) : QWidget(editor), m_editor(editor)
{
    setObjectName(QStringLiteral("PageZasilky"));
}

void TransportLoadingList::setFactory(Factory f)
{
    factory() = std::move(f);
}

TransportLoadingList* TransportLoadingList::create(TsPrepravyEditForm* editor)
{
    if (factory()) {
        // A factory that returns null falls back to the note page.
        if (TransportLoadingList* page = factory()(editor))
            return page;
    }
    auto* page = new TransportLoadingList(editor);
    auto* layout = new QVBoxLayout(page);
    auto* note = new QLabel(QStringLiteral("Přeprava zatím neveze žádné zásilky."), page);
    note->setObjectName(QStringLiteral("LabelZasilky"));
    layout->addWidget(note);
    layout->addStretch();
    return page;
}

} // namespace kvoro
