#pragma once

#include <QString>

#include <functional>

class QAction;
class QTimer;

namespace kvoro {

class FbDatabase;
class TSabCiselnik;

// The lock and export marks that the consignment and transport lists set over their selected rows.

// The selected rows' keys of `list` (the focused row when none is selected) as whole numbers in
// parentheses ("(3,7)"); empty when the list has no rows.
QString selectedKeyList(const TSabCiselnik& list);

// The export button on the list's tool bar with its menu "Označit pro export" / "Zrušit označení
// pro export"; `mark` is called with true or false. The two actions are handed back.
void addExportMarkButton(TSabCiselnik& list, const QString& objectName, const QString& text, const std::function<void(bool)>& mark,
                         QAction*& markOn, QAction*& markOff);

// The action "Uzamknout" first in the grid's context menu; `update` runs before the menu shows
// and whenever the focused row changes, so the caption can follow the row.
QAction* addLockAction(TSabCiselnik& list, const std::function<void()>& lock, const std::function<void()>& update);

// "Odemknout" when the list's focused row is locked, "Uzamknout" otherwise.
QString lockCaption(const TSabCiselnik& list);

// Locks the rows of `keys` in `table`, or unlocks them when `unlock` and the user may, in a
// transaction of its own. Says why nothing was done; true when stored.
bool setLockMark(FbDatabase& database, const QString& table, const QString& keys, bool unlock);

// Runs one update over the marked rows in a transaction of its own; a failure shows `failure`
// with the server's text. True when stored.
bool runMarkUpdate(FbDatabase& database, const QString& sql, const QString& failure);

// Invoices and their payments keep the invoice marks of consignments and transports in the
// database, so a list re-reads its rows after such a change, keeping its position, and then runs
// `after`. One save posts several messages; the returned single-shot timer gathers them into one
// re-read, started by rereadOnInvoiceChange from the list's handleMessage.
QTimer* addInvoiceMarksReread(TSabCiselnik& list, const std::function<void()>& after);
// Starts `reread` when `message` announces a change of an issued or received invoice or payment.
void rereadOnInvoiceChange(QTimer* reread, int message);

} // namespace kvoro
