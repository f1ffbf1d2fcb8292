/*
 * Shows the due reminders from one of two selects, chosen at construction. The only column the
 * user edits is the postponement date. The TEXT column is painted by hand: first a tile for the
 * event kind (TABULKA_UDALOSTI), then a status icon from rowStatus, then the elided text.
 * rowStatus passes the row's due date, mileage and the current date to reminderStatus. afterOpen
 * removes insert and delete and narrows the update to the postponement, keyed by ID_HLASENI.
 * EditExecute edits that date in place, and from any other column it opens the event's list,
 * filtered to the vehicle or driver, through openEventList.
 */
#include "fleet/TdHlaseniTerminuForm.h"

#include "fleet/DeadlineReminders.h"
#include "framework/core/FormRegistry.h"
#include "framework/core/Messages.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/GridHost.h"
#include "framework/grid/DataGrid.h"

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace kvoro {

namespace {

// The editable column. EditExecute also tests for it to decide between editing in place and
// opening the event list.
const QString kPostponed = QStringLiteral("DATUM_ODLOZENI_HLASENI");
// The icon edge in pixels. The painter also uses it to centre icons vertically and to move the
// text start past each icon.
constexpr int kIcon = 19;

// The kinds' icons: a coloured tile with the kind's short mark.
QPixmap kindIcon(const QString& relation)
{
    // Each relation is drawn once and kept for the life of the program. Unknown relations are
    // cached under their own name as well.
    static QHash<QString, QPixmap> cache;
    if (cache.contains(relation))
        return cache.value(relation);
    struct Look
    {
        const char* mark;
        QColor colour;
    };
    static const QHash<QString, Look> looks = {
        {QStringLiteral("DOP_STK"), {"T", QColor(0x1f, 0x6f, 0xb5)}},
        {QStringLiteral("DOP_EMISE"), {"E", QColor(0x4a, 0x8f, 0x3a)}},
        {QStringLiteral("DOP_GO"), {"G", QColor(0x7a, 0x4f, 0xa3)}},
        {QStringLiteral("DOP_SERVIS_VOZIDEL"), {"S", QColor(0x80, 0x60, 0x30)}},
        {QStringLiteral("DOP_VYMENY_PNEU"), {"P", QColor(0x30, 0x30, 0x30)}},
        {QStringLiteral("DOP_VYMENY_NAPLNI"), {"N", QColor(0x1b, 0x8a, 0x8a)}},
        {QStringLiteral("DOP_ZDR_PROHLIDKY"), {"Z", QColor(0xc0, 0x30, 0x50)}},
        {QStringLiteral("DOP_SKOLENI_RIDICU"), {"Š", QColor(0xd0, 0x80, 0x10)}},
        {QStringLiteral("DOP_SKOLENI_BP"), {"B", QColor(0x90, 0x90, 0x10)}},
    };
    // A relation not in the table gets a gray tile marked "?".
    const Look look = looks.value(relation, Look{"?", QColor(Qt::gray)});
    QPixmap pixmap(kIcon, kIcon);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(look.colour);
    p.setPen(Qt::NoPen);
    // The tile is inset by 1 px with 3 px corners, so an edge is not clipped by the 19 px pixmap.
    p.drawRoundedRect(QRectF(1, 1, kIcon - 2, kIcon - 2), 3, 3);
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(Qt::white);
    // The marks are UTF-8 because "Š" is not ASCII.
    p.drawText(pixmap.rect(), Qt::AlignCenter, QString::fromUtf8(look.mark));
    p.end();
    cache.insert(relation, pixmap);
    return pixmap;
}

// Overdue: a red disc with "!"; due soon: an amber disc with a clock hand.
QPixmap statusIcon(ReminderStatus status)
{
    QPixmap pixmap(kIcon, kIcon);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Red for overdue, amber otherwise. The painter calls this only when the status is not None.
    p.setBrush(status == ReminderStatus::Overdue ? QColor(0xd0, 0x20, 0x20) : QColor(0xf0, 0xa0, 0x00));
    p.drawEllipse(QRectF(1.5, 1.5, kIcon - 3, kIcon - 3));
    p.setPen(QPen(Qt::white, 2));
    if (status == ReminderStatus::Overdue) {
        // The "!" is a stroke at x 9.5 from y 5 to 11, with a dot at y 14.
        p.drawLine(QPointF(kIcon / 2.0, 5), QPointF(kIcon / 2.0, 11));
        p.drawPoint(QPointF(kIcon / 2.0, 14));
    } else {
        // The two clock hands run from the centre (9.5, 9.5) up to y 5 and right to x 13.5.
        p.drawLine(QPointF(kIcon / 2.0, kIcon / 2.0), QPointF(kIcon / 2.0, 5));
        p.drawLine(QPointF(kIcon / 2.0, kIcon / 2.0), QPointF(13.5, kIcon / 2.0));
    }
    p.end();
    return pixmap;
}

} // namespace

TdHlaseniTerminuForm::TdHlaseniTerminuForm(bool includePostponed, QWidget* parent)
    : TSabEditCiselnik(parent), m_includePostponed(includePostponed)
{
    setObjectName(QStringLiteral("TdHlaseniTerminuForm"));
    setWindowTitle(includePostponed ? QStringLiteral("Hlášení termínů (včetně odložených)") : QStringLiteral("Hlášení termínů"));
    // The select is fixed here, so a list never switches between pending and all reminders.
    setSelect(includePostponed ? kAllRemindersSql : kPendingRemindersSql);
    addColumn(QStringLiteral("TEXT"), QStringLiteral("Text hlášení"), 480);
    addColumn(kPostponed, QStringLiteral("Odložit na kdy"), 100);
    addColumn(QStringLiteral("TERMIN_VYKONANI"), QStringLiteral("Termín vykonání"), 100);
    addColumn(QStringLiteral("DATUM_HLASENI"), QStringLiteral("Datum hlášení"), 90, false);
    addColumn(QStringLiteral("TABULKA_UDALOSTI"), QStringLiteral("Událost"), 140, false);
    addColumn(QStringLiteral("KILOMETRY_ZIVOTNOST"), QStringLiteral("Kilometry životnost"), 100, false);
    addColumn(QStringLiteral("KILOMETRY_UJETE"), QStringLiteral("Kilometry ujeté"), 100, false);
    // Every column except kPostponed is read-only, so grid editing reaches only the postponement
    // date.
    for (const char* field : {"TEXT", "TERMIN_VYKONANI", "DATUM_HLASENI", "TABULKA_UDALOSTI", "KILOMETRY_ZIVOTNOST", "KILOMETRY_UJETE"})
        setColumnReadOnly(QString::fromLatin1(field));
    Tabulka = QStringLiteral("DOP_HLASENI_TERMINU");
    ZpravaAktualizace = DOP_HLASENI_TERMINU_CHANGE;
    GeneratorID = QStringLiteral("GEN_DOP_HLASENI_TERMINU_ID");
    MaFiltr = false;
    // Hidden here and again in afterOpen, alongside the emptied statements.
    action(ListAction::Insert)->setVisible(false);
    action(ListAction::Delete)->setVisible(false);

    changeGridColumn(Grid(), QStringLiteral("TEXT"), [this](DataGrid::Column& column) {
        column.painter = [this](QPainter* painter, const QStyleOptionViewItem& option, const DataGrid::Cell& cell) {
            // The background is drawn with the text removed, so the style paints selection and
            // focus without text under the icons.
            QStyleOptionViewItem background = option;
            background.text.clear();
            const QWidget* widget = option.widget;
            QStyle* style = widget ? widget->style() : QApplication::style();
            style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
            QRect rect = option.rect;
            // Centres the icons: with a row 25 px high, top = rect.top() + (25 - 19) / 2 =
            // rect.top() + 3.
            const int top = rect.top() + (rect.height() - kIcon) / 2;
            painter->drawPixmap(rect.left() + 2, top,
                                kindIcon(rowValue(cell.row, QStringLiteral("TABULKA_UDALOSTI")).toString().trimmed()));
            // The text start moves 2 + 19 + 2 = 23 px for the kind tile, and a further 21 px when
            // a status icon is drawn. The text then begins at 25 or 46 px.
            int left = rect.left() + 2 + kIcon + 2;
            if (const ReminderStatus status = rowStatus(cell.row); status != ReminderStatus::None) {
                painter->drawPixmap(left, top, statusIcon(status));
                left += kIcon + 2;
            }
            rect.setLeft(left + 2);
            const bool selected = option.state & QStyle::State_Selected;
            // Selected rows use the highlight text colour so the text stays readable on the
            // selection background.
            painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
            painter->drawText(rect, Qt::AlignVCenter | Qt::AlignLeft,
                              option.fontMetrics.elidedText(cell.text, Qt::ElideRight, rect.width()));
            return true;
        };
    });
}

// Reads from the row of the list's own data set. It returns a null QVariant for an unknown field,
// a closed data set, or a row outside 0..recordCount()-1.
QVariant TdHlaseniTerminuForm::rowValue(int row, const QString& field) const
{
    const int index = IBData()->fieldIndex(field);
    if (row < 0 || index < 0 || !IBData()->isOpen() || row >= IBData()->recordCount())
        return {};
    return IBData()->valueAt(row, index);
}

ReminderStatus TdHlaseniTerminuForm::rowStatus(int row) const
{
    // The type is trimmed before it is passed to reminderStatus. The current date is passed in so
    // the status is judged against today.
    return reminderStatus(rowValue(row, QStringLiteral("TYP_TERMINU")).toString().trimmed(),
                          rowValue(row, QStringLiteral("TERMIN_VYKONANI")), rowValue(row, QStringLiteral("KILOMETRY_ZIVOTNOST")),
                          rowValue(row, QStringLiteral("KILOMETRY_UJETE")), QDate::currentDate());
}

void TdHlaseniTerminuForm::afterOpen()
{
    // The base opens the data and sets its statements first. The statements are then narrowed.
    TSabEditCiselnik::afterOpen();
    if (!IBData()->isOpen())
        return;
    // The reminders are the check's: the user only postpones one, by its own key.
    IBData()->setInsertSql({});
    IBData()->setDeleteSql({});
    // Only when the base has left an update statement is it replaced by one that writes just
    // DATUM_ODLOZENI_HLASENI, keyed by the row's original ID_HLASENI, so no other column goes
    // back.
    if (!IBData()->modifySql().isEmpty())
        IBData()->setModifySql(QStringLiteral("update DOP_HLASENI_TERMINU set DATUM_ODLOZENI_HLASENI = :DATUM_ODLOZENI_HLASENI "
                                              "where ID_HLASENI = :OLD_ID_HLASENI"));
    action(ListAction::Insert)->setVisible(false);
    action(ListAction::Delete)->setVisible(false);
}

void TdHlaseniTerminuForm::handleMessage(int message, qint64 wParam, qint64 lParam)
{
    // The change message names the watched record, not the reminder: the row this list posted
    // is already as stored.
    if (message == ZpravaAktualizace && lParam == handle())
        return;
    TSabEditCiselnik::handleMessage(message, wParam, lParam);
}

void TdHlaseniTerminuForm::EditExecute()
{
    // In the postponement column Edit edits the date in the grid. Anywhere else it opens the list
    // of the reminder's records.
    if (dataGrid(Grid())->focusedField() == kPostponed) {
        TSabEditCiselnik::EditExecute();
        return;
    }
    openEventList(gridCurrentRow(Grid()));
}

void TdHlaseniTerminuForm::RefreshExecute()
{
    // The check runs before the base's refresh, so the reread already sees the reminders it
    // created or changed.
    ZkontrolovatTerminy();
    TSabEditCiselnik::RefreshExecute();
}

TSabCiselnik* TdHlaseniTerminuForm::openEventList(int row)
{
    // Returns null when the event is unknown, its list class is not registered, the condition
    // comes out empty, or the opened form is not a TSabCiselnik.
    const ReminderEvent* event = reminderEvent(rowValue(row, QStringLiteral("TABULKA_UDALOSTI")).toString());
    if (!event || !FormRegistry::has(event->listClass))
        return nullptr;
    const QString condition =
        reminderListCondition(*event, rowValue(row, QStringLiteral("ID_VOZIDLA")), rowValue(row, QStringLiteral("ID_RIDICI")));
    if (condition.isEmpty())
        return nullptr;
    const QVariant watched = rowValue(row, QStringLiteral("ID"));
    // The title suffix is the driver's name for driver events and the vehicle for the rest.
    const QString owner = rowValue(row, event->byDriver ? QStringLiteral("RIDIC") : QStringLiteral("VOZIDLO")).toString().trimmed();
    auto* list = qobject_cast<TSabCiselnik*>(FormRegistry::open(event->listClass));
    if (!list)
        return nullptr;
    // Read again with the condition when the list read its rows on showing; one still waiting
    // for its filter reads them then.
    const bool opened = list->IBData()->isOpen();
    // The condition is added before any reread, so the rows read are already filtered.
    addListCondition(list, condition);
    // For example a list titled "STK" becomes "STK - " followed by the owner text.
    list->setWindowTitle(list->windowTitle() + QStringLiteral(" - ") + owner);
    if (opened)
        list->OpenData();
    // The watched record is sought by ID only in an open list. If it is found, the grid row moves
    // to its record number.
    if (list->IBData()->isOpen() && list->IBData()->locate(QStringLiteral("ID"), watched))
        setGridCurrentRow(list->Grid(), list->IBData()->recNo());
    return list;
}

} // namespace kvoro
