#include "framework/forms/DisabledReason.h"

#include <QAction>
#include <QWidget>

namespace kvoro {

namespace {

const char* const kOwnToolTip = "kvoroOwnToolTip";
const char* const kOwnStatusTip = "kvoroOwnStatusTip";
const char* const kShowsReason = "kvoroShowsReason";

// The object's own texts are kept the first time a reason replaces them; a text set by its
// window while it was on is the new own text.
template <typename T>
void applyReason(T* object, bool enabled, const QString& whyOff)
{
    const bool showsReason = object->property(kShowsReason).toBool();
    if (!showsReason) {
        object->setProperty(kOwnToolTip, object->toolTip());
        object->setProperty(kOwnStatusTip, object->statusTip());
    }
    object->setEnabled(enabled);
    if (!enabled && !whyOff.isEmpty()) {
        object->setToolTip(whyOff);
        object->setStatusTip(whyOff);
        object->setProperty(kShowsReason, true);
    } else if (showsReason) {
        object->setToolTip(object->property(kOwnToolTip).toString());
        object->setStatusTip(object->property(kOwnStatusTip).toString());
        object->setProperty(kShowsReason, false);
    }
}

} // namespace

void setEnabledWhy(QAction* action, bool enabled, const QString& whyOff)
{
    if (action)
        applyReason(action, enabled, whyOff);
}

void setEnabledWhy(QWidget* control, bool enabled, const QString& whyOff)
{
    if (control)
        applyReason(control, enabled, whyOff);
}

QString why::noRightTo(const QString& what)
{
    return QStringLiteral("Nemáte právo %1; práva přiděluje správce systému.").arg(what);
}

} // namespace kvoro
