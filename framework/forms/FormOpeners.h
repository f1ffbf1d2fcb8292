#pragma once

#include "framework/core/FormRegistry.h"
#include "framework/forms/TSabCiselnik.h"
#include "framework/forms/TSabEdit.h"

namespace kvoro {

// The editor factory a list names as its TridaEditace.
template <typename Editor>
std::function<TSabEdit*()> editorClass()
{
    return [] { return new Editor; };
}

// Registers a list under its class name: every opening is a new, independent window in browse
// mode.
template <typename List>
void registerListForm(const QString& className)
{
    FormRegistry::registerOpener(className, [](const FormRequest&) -> QObject* {
        auto* list = new List;
        list->TypFormulare = 1;
        list->show();
        return list;
    });
}

// Registers an editor under its class name, for the new-record menu entries.
template <typename Editor>
void registerEditForm(const QString& className)
{
    FormRegistry::registerOpener(className, [](const FormRequest& request) -> QObject* {
        auto* editor = new Editor;
        editor->ZpravaAktualizace = request.changeMessage;
        editor->OknoVolajici = request.callerHandle;
        editor->TypEditace = EditMode::New;
        editor->show();
        return editor;
    });
}

} // namespace kvoro
