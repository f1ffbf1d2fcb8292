#include "framework/forms/FormOpeners.h"

#include "framework/db/SqlText.h"

namespace kvoro {

QWidget* showSingleWindow(QPointer<QWidget>& slot, const std::function<QWidget*()>& create)
{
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
    list->PuvodniSQL = PridatPodminku_2(list->PuvodniSQL, condition, true);
    list->ZakladniSQL = PridatPodminku_2(list->ZakladniSQL, condition, true);
    list->IBData()->setSelectSql(list->ZakladniSQL);
}

void configureListSelection(TSabCiselnik* list, const ListSelection& selection)
{
    list->TypFormulare = 2;
    list->VyberVice = selection.multi;
    if (selection.target)
        list->SetTargetObject(selection.target);
    else
        list->SetTargetObject(selection.dataset.data(), selection.field);
    addListCondition(list, selection.condition);
}

TSabCiselnik* openListForSelection(const QString& className, const ListSelection& selection, qint64 callerHandle)
{
    FormRequest request;
    request.callerHandle = callerHandle;
    request.argument = QVariant::fromValue(selection);
    return qobject_cast<TSabCiselnik*>(FormRegistry::open(className, request));
}

} // namespace kvoro
