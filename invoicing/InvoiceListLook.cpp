/*
 * Paints the invoice list by payment state: unpaid rows are bold, overdue ones red and overpaid
 * ones green, and the document column of a locked invoice gets a lock icon. Cells that are paid
 * and not locked keep the grid's own painting. showPaymentLegend opens a single shared tool window
 * that explains these styles, and addLegendAction adds a toolbar button that opens it.
 */
#include "invoicing/InvoiceListLook.h"

#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/LockIcon.h"
#include "framework/forms/TSabCiselnik.h"
#include "framework/grid/DataGrid.h"
#include "framework/routines/Lookups.h"
#include "invoicing/InvoiceRules.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace kvoro {

void installPaymentColours(TSabCiselnik& list, const char* lockField)
{
    // The icon, the lock column name and the list pointer are captured by value so each painter
    // works after this returns; the list must outlive its grid's painters.
    const QIcon locked = lockIcon();
    const QString lockColumn = lockField ? QString::fromLatin1(lockField) : QString();
    TSabCiselnik* owner = &list;
    for (const DataGrid::Column& column : dataGrid(list.Grid())->columns()) {
        // Only the columns present now get a painter; each painter keeps its own field name to
        // decide on the lock icon.
        changeGridColumn(list.Grid(), column.field, [owner, locked, lockColumn](DataGrid::Column& c) {
            const QString field = c.field;
            c.painter = [owner, locked, lockColumn, field](QPainter* painter, const QStyleOptionViewItem& option,
                                                           const DataGrid::Cell& cell) {
                TMyIBDataSet* data = owner->IBData();
                // Rows outside the dataset fall back to the default painting.
                if (cell.row < 0 || cell.row >= data->recordCount())
                    return false;
                const PaymentState state = paymentState(
                    toDecimal(data->valueAt(cell.row, data->fieldIndex(QStringLiteral("ZBYVA_UHRADIT")))),
                    data->valueAt(cell.row, data->fieldIndex(QStringLiteral("DATUM_SPLATNOSTI"))).toDate(), QDate::currentDate());
                // The icon goes only on DOKLAD, and only when a lock field was given and holds
                // "T".
                const bool lock = !lockColumn.isEmpty() && field == QLatin1String("DOKLAD")
                                  && data->valueAt(cell.row, data->fieldIndex(lockColumn)).toString() == QLatin1String("T");
                // Returning false leaves the cell to the grid's own painting.
                if (state == PaymentState::Paid && !lock)
                    return false;
                QStyleOptionViewItem item(option);
                item.text = cell.text;
                item.features |= QStyleOptionViewItem::HasDisplay;
                if (state != PaymentState::Paid)
                    item.font.setBold(true);
                if (state == PaymentState::UnpaidAfterDue)
                    item.palette.setColor(QPalette::Text, Qt::red);
                else if (state == PaymentState::Overpaid)
                    item.palette.setColor(QPalette::Text, QColor(0, 255, 0));
                if (lock) {
                    item.icon = locked;
                    item.features |= QStyleOptionViewItem::HasDecoration;
                    item.decorationSize = QSize(14, 14);
                }
                const QWidget* widget = option.widget;
                (widget ? widget->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
                return true;
            };
        });
    }
}

void showPaymentLegend()
{
    static QPointer<QWidget> legend;
    // The window deletes itself on close and the QPointer then clears, so the next call builds a
    // new legend; while one is open, it is only shown and raised.
    if (!legend) {
        legend = new QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
        legend->setAttribute(Qt::WA_DeleteOnClose);
        legend->setObjectName(QStringLiteral("TaLegendaFVForm"));
        legend->setWindowTitle(QStringLiteral("Legenda"));
        auto* layout = new QVBoxLayout(legend);
        for (const auto& [state, style] :
             {std::pair{PaymentState::UnpaidBeforeDue, "font-weight: bold"},
              std::pair{PaymentState::UnpaidAfterDue, "font-weight: bold; color: red"}, std::pair{PaymentState::Paid, ""},
              std::pair{PaymentState::Overpaid, "font-weight: bold; color: lime"}}) {
            auto* label = new QLabel(paymentStateText(state), legend);
            label->setStyleSheet(QString::fromLatin1(style));
            layout->addWidget(label);
        }
    }
    legend->show();
    legend->raise();
}

QAction* addLegendAction(TSabCiselnik& list)
{
    QAction* legend = list.ToolBar1()->addAction(QStringLiteral("Legenda"));
    legend->setObjectName(QStringLiteral("ActionLegenda"));
    // The list is the connection's context object, so the connection ends with the list.
    QObject::connect(legend, &QAction::triggered, &list, [] { showPaymentLegend(); });
    return legend;
}

} // namespace kvoro
