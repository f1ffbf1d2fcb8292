/*
 * Turns form requests into shown windows. The open functions pack a RecordRequest,
 * HostedListRequest or ListSelection into a FormRequest's argument and pass it to
 * FormRegistry::open. The registered openers unpack it again through showEditor or
 * configureListSelection. showSingleWindow keeps one window per QPointer slot, and
 * addListCondition narrows a list's SQL before it reads.
 */
#include "framework/forms/FormOpeners.h"

#include "framework/db/SqlText.h"

#include <QTabWidget>

namespace kvoro {

QWidget* showSingleWindow(QPointer<QWidget>& slot, const std::function<QWidget*()>& create)
{
    // A QPointer goes null once its window is deleted, which WA_DeleteOnClose does on close, so a
    // closed window gets a new one here.
    if (!slot) {
        slot = create();
        if (!slot)
            return nullptr;
        slot->setAttribute(Qt::WA_DeleteOnClose);
    }
    slot->showNormal();
    slot->raise();
    slot->activateWindow();
    return slot;
}

void addListCondition(TSabCiselnik* list, const QString& condition)
{
    if (condition.trimmed().isEmpty())
        return;
    // Both stored SQL texts take the condition, and the dataset gets ZakladniSQL at once, so the
    // condition holds from the first read.
    list->PuvodniSQL = PridatPodminku_2(list->PuvodniSQL, condition, true);
    list->ZakladniSQL = PridatPodminku_2(list->ZakladniSQL, condition, true);
    list->IBData()->setSelectSql(list->ZakladniSQL);
}

void configureListSelection(TSabCiselnik* list, const ListSelection& selection)
{
    // Replaces the browse value 1 that registerListForm sets, because this request asked for
    // picking.
    list->TypFormulare = 2;
    list->VyberVice = selection.multi;
    // A TransferTarget takes precedence over the dataset and field pair.
    if (selection.target)
        list->SetTargetObject(selection.target);
    else
        list->SetTargetObject(selection.dataset.data(), selection.field);
    addListCondition(list, selection.condition);
}

void showEditor(TSabEdit* editor, const FormRequest& request)
{
    editor->ZpravaAktualizace = request.changeMessage;
    editor->OknoVolajici = request.callerHandle;
    editor->TypEditace = EditMode::New;
    QString page;
    // Any other argument, an empty one included, leaves the editor in New mode.
    if (request.argument.canConvert<RecordRequest>()) {
        const auto record = request.argument.value<RecordRequest>();
        editor->TypEditace = EditMode::Edit;
        editor->idRecord = record.id;
        page = record.page;
    }
    editor->show();
    if (page.isEmpty())
        return;
    for (QTabWidget* pages : editor->findChildren<QTabWidget*>()) {
        for (int index = 0; index < pages->count(); ++index) {
            // Captions are compared without their '&' marks, so "&Adresa" matches "Adresa". Only
            // the first match over all tab widgets is selected.
            if (pages->tabText(index).remove(QLatin1Char('&')) == page) {
                pages->setCurrentIndex(index);
                return;
            }
        }
    }
}

QObject* openRecordEditor(const QString& className, const QVariant& id, int changeMessage, qint64 callerHandle, const QString& page)
{
    FormRequest request;
    // The kind stays NewRecord even here, because showEditor decides the mode from the
    // RecordRequest in the argument, not from the kind.
    request.kind = FormRequest::Kind::NewRecord;
    request.changeMessage = changeMessage;
    request.callerHandle = callerHandle;
    request.argument = QVariant::fromValue(RecordRequest{id, page});
    return FormRegistry::open(className, request);
}

TSabCiselnik* openHostedList(const QString& className, QWidget* panel)
{
    FormRequest request;
    request.argument = QVariant::fromValue(HostedListRequest{panel});
    return qobject_cast<TSabCiselnik*>(FormRegistry::open(className, request));
}

TSabCiselnik* openListForSelection(const QString& className, const ListSelection& selection, qint64 callerHandle)
{
    FormRequest request;
    request.callerHandle = callerHandle;
    request.argument = QVariant::fromValue(selection);
    return qobject_cast<TSabCiselnik*>(FormRegistry::open(className, request));
}

} // namespace kvoro
