/*
 * Helpers that give a list window its lock and export commands. They gather the keys of the
 * selected rows, add the export button and the lock action with the caller's callbacks, and write
 * the lock mark to the database. They also re-read the list after invoice messages.
 * selectedKeyList builds the key text that setLockMark puts into its update, and runMarkUpdate
 * runs that update in a transaction of its own. addInvoiceMarksReread must run first, because
 * rereadOnInvoiceChange only starts the timer it returned.
 */
#include "forwarding/ListMarks.h"

#include "framework/core/DialogService.h"
#include "framework/core/Messages.h"
#include "framework/core/Rights.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/documents/DocumentLock.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/TSabCiselnik.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace kvoro {

QString selectedKeyList(const TSabCiselnik& list)
{
    TMyIBDataSet* data = list.IBData();
    // Without an open, non-empty data set there is no row to read a key from, so the caller gets
    // an empty string, which setLockMark then refuses.
    if (!data || !data->isOpen() || data->isEmpty())
        return {};
    const int key = data->fieldIndex(QStringLiteral("ID"));
    QStringList keys;
    QList<int> rows = gridSelectedRows(list.Grid());
    // With nothing selected in the grid, the current record stands in so a command still acts on
    // one row; a negative recNo adds nothing.
    if (rows.isEmpty() && data->recNo() >= 0)
        rows << data->recNo();
    for (int row : std::as_const(rows)) {
        bool ok = false;
        const qint64 id = data->valueAt(row, key).toLongLong(&ok);
        // A value that does not convert to a whole number is skipped rather than passed on, so the
        // result only ever holds numbers, commas and parentheses.
        if (ok)
            keys << QString::number(id);
    }
    // Example: selected rows with IDs 3 and 7 give "(3,7)"; when no key converted, the result is
    // empty rather than "()".
    return keys.isEmpty() ? QString() : QLatin1Char('(') + keys.join(QLatin1Char(',')) + QLatin1Char(')');
}

void addExportMarkButton(TSabCiselnik& list, const QString& objectName, const QString& text, const std::function<void(bool)>& mark,
                         QAction*& markOn, QAction*& markOff)
{
    auto* exportMenu = new QMenu(&list);
    markOn = exportMenu->addAction(QStringLiteral("Označit pro export"));
    markOn->setObjectName(QStringLiteral("ActionExport"));
    markOff = exportMenu->addAction(QStringLiteral("Zrušit označení pro export"));
    markOff->setObjectName(QStringLiteral("ActionZrusitExport"));
    // The lambdas hold copies of `mark`, so the caller's function object need not outlive this
    // call; the connections end when `list` is destroyed.
    QObject::connect(markOn, &QAction::triggered, &list, [mark] { mark(true); });
    QObject::connect(markOff, &QAction::triggered, &list, [mark] { mark(false); });
    auto* exportButton = new QToolButton(&list);
    exportButton->setObjectName(objectName);
    exportButton->setText(text);
    exportButton->setAccessibleName(exportButton->text());
    exportButton->setMenu(exportMenu);
    // InstantPopup opens the menu on any click, since the button has no action of its own to
    // trigger.
    exportButton->setPopupMode(QToolButton::InstantPopup);
    list.ToolBar1()->addWidget(exportButton);
}

QAction* addLockAction(TSabCiselnik& list, const std::function<void()>& lock, const std::function<void()>& update)
{
    auto* action = new QAction(QStringLiteral("Uzamknout"), &list);
    action->setObjectName(QStringLiteral("ActionZamek"));
    QObject::connect(action, &QAction::triggered, &list, lock);
    if (QMenu* popup = dataGrid(list.Grid())->contextMenu()) {
        // Inserting before the first action puts the lock command at the top; a menu with no
        // actions gets it appended (nullptr).
        popup->insertAction(popup->actions().isEmpty() ? nullptr : popup->actions().first(), action);
        QObject::connect(popup, &QMenu::aboutToShow, &list, update);
    }
    // The first grid handler ignores its int argument and just runs `update`; the second handler
    // is left empty.
    connectGridSignals(
        list.Grid(), &list, [update](int) { update(); }, [](int) {});
    return action;
}

QString lockCaption(const TSabCiselnik& list)
{
    TMyIBDataSet* data = list.IBData();
    const bool rows = data && data->isOpen() && !data->isEmpty();
    // Only an open, non-empty data set whose current UZAVRENO is exactly "T" yields the unlock
    // caption; anything else, including no rows, yields the lock caption.
    return rows && data->value(QStringLiteral("UZAVRENO")).toString() == QStringLiteral("T") ? QStringLiteral("Odemknout")
                                                                                             : QStringLiteral("Uzamknout");
}

bool setLockMark(FbDatabase& database, const QString& table, const QString& keys, bool unlock)
{
    // An empty key list (nothing selected, or no numeric key) stops here with a notice, before any
    // right is checked.
    if (keys.isEmpty()) {
        DialogService::instance().information(QStringLiteral("Nejsou vybrané žádné položky"));
        return false;
    }
    // The bitwise test picks the membership bit out of what TestPravo returns for the user and
    // kUnlockGroup.
    const bool member = (TestPravo(database.userName(), QString::fromLatin1(kUnlockGroup)) & RightMembership) != 0;
    // Only unlocking is checked; setting the lock needs no extra right here.
    if (unlock && !mayUnlockDocument(database.userName(), database.role(), member)) {
        DialogService::instance().warning(unlockRefusedMessage());
        return false;
    }
    // The table is the list's own and the keys are whole numbers read from the rows, never typed text.
    return runMarkUpdate(database,
                         QStringLiteral("Update ") + table + QStringLiteral(" set UZAVRENO = '")
                             + (unlock ? QStringLiteral("F") : QStringLiteral("T")) + QStringLiteral("' where ID in ") + keys,
                         QStringLiteral("Nelze provést příkaz"));
}

bool runMarkUpdate(FbDatabase& database, const QString& sql, const QString& failure)
{
    try {
        // Commit is the last step; an exception from start, prepare, execute or commit lands in
        // the handler, and the function reports false.
        FbTransaction transaction(&database);
        transaction.start();
        FbStatement statement(&database, &transaction);
        statement.prepare(sql);
        statement.execute();
        transaction.commit();
    } catch (const std::exception& e) {
        Chyba(failure, e);
        return false;
    }
    return true;
}

QTimer* addInvoiceMarksReread(TSabCiselnik& list, const std::function<void()>& after)
{
    auto* timer = new QTimer(&list);
    timer->setObjectName(QStringLiteral("InvoiceMarksReread"));
    // Single-shot with a zero interval: further start calls before the event loop turns again only
    // restart the one pending timeout, so several messages from one save give one re-read.
    timer->setSingleShot(true);
    timer->setInterval(0);
    // Capturing `list` by reference holds because the timer is the list's child and is destroyed
    // with it.
    QObject::connect(timer, &QTimer::timeout, &list, [&list, after] {
        list.ChangeDataGrid(0, 0, 0);
        // `after` may be empty and is only called when set.
        if (after)
            after();
    });
    return timer;
}

void rereadOnInvoiceChange(QTimer* reread, int message)
{
    switch (message) {
    case FAKT_VYDANE_CHANGE:
    case FAKT_PRIJATE_CHANGE:
    case FAKT_VYDANE_UHRADY_CHANGE:
    case FAKT_PRIJATE_UHRADY_CHANGE:
        // Every other message is ignored; `reread` must be the timer from addInvoiceMarksReread,
        // as it is not checked for null.
        reread->start();
        break;
    default:
        break;
    }
}

} // namespace kvoro
