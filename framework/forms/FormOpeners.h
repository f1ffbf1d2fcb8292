#pragma once

#include "framework/core/FormRegistry.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/HostedList.h"
#include "framework/forms/TSabCiselnik.h"
#include "framework/forms/TSabEdit.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace kvoro {

// The editor factory a list names as its TridaEditace.
template <typename Editor>
std::function<TSabEdit*()> editorClass()
{
    return [] { return new Editor; };
}

// What a window asks of a list it opens for picking (FormRequest::argument): where the picked
// key goes, whether several rows may be picked, and a condition the list adds before it reads.
// A module opens another module's list this way by its class name, without its header.
struct ListSelection
{
    QPointer<TMyIBDataSet> dataset; // with `field`: the key is written into this field
    QString field;
    TransferTarget* target = nullptr; // or: every picked key goes here
    bool multi = false;
    QString condition; // SQL the caller built from values it checked or quoted itself
};

// Opens a registered list in selection mode; null when no list of that name is registered.
TSabCiselnik* openListForSelection(const QString& className, const ListSelection& selection, qint64 callerHandle = 0);

// Adds a condition to a list that is about to be shown; a filter the user sets later keeps it.
void addListCondition(TSabCiselnik* list, const QString& condition);

// Applies the selection to a list that is about to be shown.
void configureListSelection(TSabCiselnik* list, const ListSelection& selection);

// Registers a list under its class name: every opening is a new, independent window, in browse
// mode unless the request carries a ListSelection.
template <typename List>
void registerListForm(const QString& className)
{
    FormRegistry::registerOpener(className, [](const FormRequest& request) -> QObject* {
        auto* list = new List;
        list->TypFormulare = 1;
        if (request.argument.canConvert<ListSelection>())
            configureListSelection(list, request.argument.value<ListSelection>());
        list->show();
        return list;
    });
}

// The one window of a kind: an open one comes to the front, else `create` makes it, to be
// deleted when it closes. Settings windows open so: a second copy would keep stale values and
// could store them over newer ones.
QWidget* showSingleWindow(QPointer<QWidget>& slot, const std::function<QWidget*()>& create);

// Registers a window of which only one is open at a time (showSingleWindow).
template <typename Window>
void registerSingleWindow(const QString& className)
{
    auto slot = std::make_shared<QPointer<QWidget>>();
    FormRegistry::registerOpener(className,
                                 [slot](const FormRequest&) -> QObject* { return showSingleWindow(*slot, [] { return new Window; }); });
}

// What a window asks of a list it shows in one of its panels (FormRequest::argument): the panel.
struct HostedListRequest
{
    QPointer<QWidget> panel;
};

// Opens a registered list as a hosted list of `panel` (HostedList.h), over the list's own select
// and parameter; null when no list of that name is registered. A module shows a list of another
// module in its detail panel so, without its header.
TSabCiselnik* openHostedList(const QString& className, QWidget* panel);

// Registers a list that lives in other windows' panels: `List::hostedSelect()` with the parameter
// `List::hostedParameter()` is what it shows of the owner's row.
template <typename List>
void registerHostedListForm(const QString& className)
{
    FormRegistry::registerOpener(className, [](const FormRequest& request) -> QObject* {
        if (!request.argument.canConvert<HostedListRequest>())
            return nullptr;
        QWidget* panel = request.argument.value<HostedListRequest>().panel;
        if (!panel)
            return nullptr;
        auto* list = new List;
        embedList(list, panel, List::hostedSelect(), List::hostedParameter());
        list->show();
        return list;
    });
}

// What a window asks of an editor it opens on a stored record (FormRequest::argument): the
// record's key and, optionally, the caption of the page to show first.
struct RecordRequest
{
    QVariant id;
    QString page;
};

// Shows an editor as a request asks: a RecordRequest edits that record on its page, anything
// else begins a new record.
void showEditor(TSabEdit* editor, const FormRequest& request);

// Opens a registered editor on a stored record; null when no editor of that name is registered.
QObject* openRecordEditor(const QString& className, const QVariant& id, int changeMessage, qint64 callerHandle, const QString& page = {});

// Registers an editor under its class name, for the new-record menu entries and for windows that
// open a record of another module.
template <typename Editor>
void registerEditForm(const QString& className)
{
    FormRegistry::registerOpener(className, [](const FormRequest& request) -> QObject* {
        auto* editor = new Editor;
        showEditor(editor, request);
        return editor;
    });
}

} // namespace kvoro

Q_DECLARE_METATYPE(kvoro::ListSelection)
Q_DECLARE_METATYPE(kvoro::RecordRequest)
Q_DECLARE_METATYPE(kvoro::HostedListRequest)
