#pragma once

#include <QString>
#include <QVariant>

class QWidget;

namespace kvoro {

class TSabCiselnik;

// A list shown inside another window's panel, restricted to the rows of one of the owner's rows:
// borderless and filling the panel, without a caption, filter buttons or opening filter, over a
// base select the owner gives with one parameter. An embedded list starts with automatic detail
// refresh on and none of its own detail panels, and stores none of its settings.

// Makes `list` a hosted list of `panel` over `select`, whose parameter `parameter` the owner sets
// with reopenHostedList. The list is shown with the panel.
void embedList(TSabCiselnik* list, QWidget* panel, const QString& select, const QString& parameter);
// Whether the list lives in another window's panel.
bool isHostedList(const QWidget* list);
// The parameter's name and the value the list was last opened with (null before the first).
QString hostedParameter(const TSabCiselnik* list);
QVariant hostedValue(const TSabCiselnik* list);
// Re-reads the list for another owner row: a fresh transaction, the parameter, the rows. The
// database's error goes to the caller.
void reopenHostedList(TSabCiselnik* list, const QVariant& value);

} // namespace kvoro
