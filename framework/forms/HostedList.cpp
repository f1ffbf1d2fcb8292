/*
 * Makes a TSabCiselnik a child of another window's panel and keeps its hosting state in dynamic Qt
 * properties on the list itself: a flag, the name of the select's parameter and the value it was
 * last opened with. embedList must run first, because it sets the select and the parameter name.
 * reopenHostedList later fills that parameter before each read.
 */
#include "framework/forms/HostedList.h"

#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/TSabCiselnik.h"

#include <QAction>
#include <QLayout>
#include <QVBoxLayout>

namespace kvoro {

namespace {

// Dynamic property names. The state they hold lives on the list object and is freed with it.
constexpr const char* kHosted = "kvoroHostedList";
constexpr const char* kParameter = "kvoroHostedParameter";
constexpr const char* kValue = "kvoroHostedValue";

} // namespace

void embedList(TSabCiselnik* list, QWidget* panel, const QString& select, const QString& parameter)
{
    list->setProperty(kHosted, true);
    list->setProperty(kParameter, parameter);
    list->setParent(panel);
    list->setWindowFlags(Qt::Widget);
    // The owner closes it with itself; a hosted list is only ever freed.
    list->setAttribute(Qt::WA_DeleteOnClose, false);
    // A panel without a layout gets a margin-free vertical one. A panel that already has a layout
    // keeps it, and the list is appended.
    if (!panel->layout()) {
        auto* fill = new QVBoxLayout(panel);
        fill->setContentsMargins(0, 0, 0, 0);
    }
    panel->layout()->addWidget(list);
    list->TypFormulare = 1;
    list->ZobrazitFiltrPriOtevreni = false;
    list->VzdyZobrazitFiltr = false;
    // Both filter actions are hidden, so the owner's row, not a user filter, decides what the list
    // shows.
    for (TSabCiselnik::ListAction filterAction : {TSabCiselnik::ListAction::NastavitFiltr, TSabCiselnik::ListAction::VsechnyZaznamy})
        list->action(filterAction)->setVisible(false);
    list->setWindowTitle(QString());
    TMyIBDataSet* data = list->IBData();
    // The dataset is closed before its select is swapped. Both stored SQL texts take the same
    // select, so the hosted select becomes the list's base text.
    data->close();
    data->setSelectSql(select);
    list->PuvodniSQL = select;
    list->ZakladniSQL = select;
}

bool isHostedList(const QWidget* list)
{
    return list && list->property(kHosted).toBool();
}

QString hostedParameter(const TSabCiselnik* list)
{
    return list ? list->property(kParameter).toString() : QString();
}

QVariant hostedValue(const TSabCiselnik* list)
{
    return list ? list->property(kValue) : QVariant();
}

void reopenHostedList(TSabCiselnik* list, const QVariant& value)
{
    TMyIBDataSet* data = list->IBData();
    data->close();
    // Another owner row may be read after others committed: the snapshot starts anew.
    if (data->transaction()->isActive())
        data->transaction()->rollback();
    const QString parameter = hostedParameter(list);
    // The parameter is set only when it has a name and the dataset declares it. Otherwise the
    // select is read as it is.
    if (!parameter.isEmpty() && data->hasParam(parameter))
        data->setParam(parameter, value.isValid() ? value : QVariant());
    // The value is stored before the read, so hostedValue reports it even when OpenData throws.
    list->setProperty(kValue, value);
    list->OpenData();
}

} // namespace kvoro
