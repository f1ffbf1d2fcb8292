/*
 * A grid page of link rows between a consignment and its transports. The rows are held in a
 * cached-updates dataset that shares the owning editor's transaction. A Side value tells the page
 * which columns hold its own key, the other key, the row number, the share and its manual flag.
 * Rows are added by picking another record or are mirrored from or into a parent page. Shares are
 * spread from the header's invoiced amount after each post or removal. store writes through the
 * side's procedure and stored commits. The m_guard flag, set by quietly, keeps the page's own
 * writes from triggering its change handlers.
 */
#include "forwarding/LinkListPage.h"

#include "forwarding/DocumentFinance.h"
#include "forwarding/LegPlaceEdit.h"
#include "forwarding/LinkRows.h"
#include "forwarding/ManualShareCells.h"
#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/forms/TSabEdit.h"
#include "framework/grid/GridRoutines.h"
#include "framework/routines/Lookups.h"

#include <QAction>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace kvoro {

LinkListPage::LinkListPage(TSabEdit* editor, Side side, QWidget* parent) : QWidget(parent), m_editor(editor), m_side(std::move(side))
{
    // The links dataset is opened on the same database as the editor's header dataset.
    m_links = new TMyIBDataSet(editor->IBDataEdit()->database(), this);
    m_links->setSelectSql(m_side.select);
    m_links->setCachedUpdates(true);
    // Cached updates keep edits local until store. Sharing the header dataset's transaction lets
    // the links be read and written in the same transaction as the header.
    m_links->shareTransaction(editor->IBDataEdit());

    auto* layout = new QVBoxLayout(this);
    m_grid = new TSabDetailGrid(m_links, this);
    // New rows come from a pick or from the other editor; the grid itself edits only the share.
    m_grid->allowInsert = false;
    m_grid->actionNew()->setVisible(false);
    m_grid->actionEdit()->setVisible(false);
    m_grid->actionDelete()->setVisible(false);
    m_grid->grid()->setFooterVisible(true);
    layout->addWidget(m_grid);
    // Move-row actions are recognised by their ActionRadek object-name prefix and added to
    // m_writeActions, so setReadOnly disables them.
    addMoveRowActions(*m_grid->toolBar(), *m_grid->grid(), m_side.rowNumber);
    for (QAction* move : m_grid->toolBar()->actions()) {
        if (!move->objectName().startsWith(QLatin1String("ActionRadek")))
            continue;
        move->setToolTip(move->objectName() == QLatin1String("ActionRadekNahoru") ? QStringLiteral("Posunout řádek nahoru")
                                                                                  : QStringLiteral("Posunout řádek dolů"));
        m_writeActions << move;
    }
    m_grid->toolBar()->addSeparator();

    // Each post or removal spreads the amounts again and emits changed, unless it happened inside
    // quietly.
    connect(m_links, &TMyIBDataSet::posted, this, [this] { rowsChanged(); });
    connect(m_links, &TMyIBDataSet::rowRemoved, this, [this] { rowsChanged(); });
    connect(m_links, &TMyIBDataSet::fieldChanged, this, [this](int, int field) {
        if (m_guard)
            return;
        const QString name = m_links->field(field).name;
        // A value in the share marks the row manual ("T"), and an empty share gives "F". The
        // change is made quietly so setting the flag is not handled again.
        if (name == m_side.share) {
            quietly([this] {
                m_links->setValue(m_side.manual, m_links->value(m_side.share).isNull() ? QStringLiteral("F") : QStringLiteral("T"));
            });
        } else if (name == m_side.otherKey && !m_links->value(name).isNull()) {
            // Runs only for a non-null other key, for example when addOther sets it on a new row.
            quietly([this] { otherChosen(); });
        }
    });
}

LinkListPage::~LinkListPage() = default;

// Every column starts read-only. The two town columns get a button that opens the place editor,
// and only the share column becomes editable.
DataGrid::Column LinkListPage::column(const char* field, const char* caption, int width, bool visible)
{
    DataGrid::Column c;
    c.field = QString::fromLatin1(field);
    c.caption = QString::fromUtf8(caption);
    c.width = width;
    c.visible = visible;
    c.readOnly = true;
    if (c.field == QLatin1String("NAKLADKA_MESTO") || c.field == QLatin1String("VYKLADKA_MESTO")) {
        c.button = true;
        const bool loading = c.field.startsWith(QLatin1String("NAKLADKA"));
        c.onButton = [this, loading](int) { editPlace(loading); };
    }
    if (c.field == m_side.share) {
        c.readOnly = false;
        // A typed share makes the row manual; an empty cell hands it back to the spread. What is
        // no number is refused and the cell keeps its value.
        c.fromText = [this](const QString& text, QString*) -> std::optional<QVariant> {
            // A parse failure keeps the cell's value. A result that is not manual stores null,
            // which the fieldChanged handler turns into the "F" flag.
            const std::optional<ManualShare> share = parseManualShare(text);
            if (!share) {
                Chyba(QString::fromUtf8(kBadShareText));
                // The cell being typed in is on the focused row: it keeps its value.
                const int row = m_grid->grid()->currentRow();
                // When the grid has no focused row, the value is taken from the dataset's current
                // record.
                return row >= 0 ? m_links->valueAt(row, m_links->fieldIndex(m_side.share)) : m_links->value(m_side.share);
            }
            // A manual share stores its number.
            return share->manual ? QVariant::fromValue(share->value) : QVariant();
        };
        // The share cell is drawn by paintManualCell, which gets the row's manual flag column.
        c.painter = [this](QPainter* painter, const QStyleOptionViewItem& option, const DataGrid::Cell& cell) {
            return paintManualCell(painter, option, cell, *m_links, m_side.manual);
        };
    }
    return c;
}

void LinkListPage::openOnActivate(std::function<void()> openOther)
{
    // Activating a loading or unloading column opens that place's editor, and any other column
    // except the share opens the other record.
    m_grid->onActivate = [this, openOther = std::move(openOther)](const QString& field) {
        // For the share cell the handler returns false and leaves the activation to the grid.
        if (field.startsWith(QLatin1String("NAKLADKA_")))
            editPlace(true);
        else if (field.startsWith(QLatin1String("VYKLADKA_")))
            editPlace(false);
        else if (field == m_side.share)
            return false;
        else
            openOther();
        return true;
    };
}

void LinkListPage::addSpreadButton()
{
    // The final true marks the button as writing, so setReadOnly disables it.
    addButton(
        "BtnRozpocitat", QStringLiteral("Rozpočítat náklady"),
        QStringLiteral("Provede se rozpočítání ceny přepravy na jednotlivé zásilky.\nTímto tlačítkem se zruší ruční zadání nákladů."),
        [this] { rozpocitatNaklady(); }, true);
}

void LinkListPage::openNewOther(const std::function<QWidget*(const QVariant&)>& open, const QString& failure)
{
    // `open` is called with a null id. A failure is reported when it returns no window.
    if (m_readOnly || !open)
        return;
    if (!open(QVariant()))
        Chyba(failure);
}

void LinkListPage::openFocusedOther(const std::function<QWidget*(const QVariant&)>& open, const QString& failure)
{
    // With no rows, or a closed dataset, nothing is opened and nothing is reported.
    if (!m_links->isOpen() || m_links->isEmpty() || !open)
        return;
    const QVariant other = m_links->value(m_side.otherKey);
    // A row whose other key is still null is reported in the same way as a failed open.
    if (other.isNull() || !open(other))
        Chyba(failure);
}

void LinkListPage::pickOther(const QString& listClass, const QString& condition, const QString& failure)
{
    if (m_readOnly)
        return;
    ListSelection selection;
    selection.target = pickTarget();
    selection.condition = condition;
    // The list is opened in selection mode with this page's pickTarget, the given condition and
    // the editor's handle.
    if (!openListForSelection(listClass, selection, m_editor->handle()))
        Chyba(failure);
}

QAction* LinkListPage::addButton(const char* name, const QString& caption, const QString& hint, std::function<void()> action, bool writes)
{
    QToolBar* bar = m_grid->toolBar();
    auto* button = new QAction(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint.isEmpty() ? caption : hint);
    bar->addAction(button);
    // The toolbar widget of the action gets the same object name and the caption as its accessible
    // name, so it can be found by either.
    if (QWidget* w = bar->widgetForAction(button)) {
        w->setObjectName(QString::fromLatin1(name));
        w->setAccessibleName(caption);
    }
    connect(button, &QAction::triggered, this, std::move(action));
    if (writes)
        m_writeActions << button;
    return button;
}

QVariant LinkListPage::header(const QString& field) const
{
    return m_editor->IBDataEdit()->value(field);
}

void LinkListPage::quietly(const std::function<void()>& change)
{
    // The previous value is restored rather than false, so a nested call keeps the outer guard on.
    // The flag is also restored when the change throws.
    const bool was = m_guard;
    m_guard = true;
    try {
        change();
    } catch (...) {
        m_guard = was;
        throw;
    }
    m_guard = was;
}

void LinkListPage::bringToFront()
{
    // Walks up the parent chain until a widget's grandparent is a QTabWidget, whose pages sit in
    // an internal stacked widget, and makes that ancestor the current tab.
    for (QWidget* w = this; w && w->parentWidget(); w = w->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget())) {
            tabs->setCurrentWidget(w);
            break;
        }
    }
    m_grid->grid()->setFocus();
}

bool LinkListPage::open(const QVariant& ownerId)
{
    try {
        // Closing and cancelling discard the pending cached changes before the rows are reloaded.
        m_links->close();
        m_links->cancelUpdates();
        // A null owner is passed as -1.
        m_links->setParam(m_side.ownerParam, ownerId.isNull() ? QVariant(-1) : ownerId);
        m_links->transaction()->startIfNeeded();
        m_links->open();
        m_links->fetchAll();
    } catch (const std::exception& e) {
        Chyba(m_side.openFailure, e);
        return false;
    }
    m_grid->updateButtons();
    return true;
}

void LinkListPage::rowsChanged()
{
    if (m_guard)
        return;
    spread(SpreadMode::Automatic);
    emit changed();
}

void LinkListPage::spread(SpreadMode mode)
{
    // No spreading while a row is being edited or during guarded writes.
    if (!m_links->isOpen() || m_links->isEditing() || m_guard)
        return;
    // When there are no rows, nothing is computed and nothing is written.
    std::vector<SpreadRow> rows = spreadRowsOf(*m_links, m_side.rowNumber, m_side.share, m_side.manual, m_side.weight);
    if (rows.empty())
        return;
    // A missing or non-numeric header amount spreads Decimal(0, 3).
    const Decimal amount = toDecimal(header(QStringLiteral("CASTKA_DOMACI_FAKTUROVANA"))).value_or(Decimal(0, 3));
    // A side without a weight column calls RozpocitatVynosy, and one with a weight column calls
    // RozpocitatNaklady.
    if (m_side.weight.isEmpty())
        RozpocitatVynosy(rows, amount, mode);
    else
        RozpocitatNaklady(rows, amount, mode);
    try {
        // The results are written quietly so their posts do not call rowsChanged and spread again.
        quietly([this, &rows] { writeSpreadRows(*m_links, rows, m_side.share, m_side.manual); });
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze rozpočítat částky."), e);
    }
}

Decimal LinkListPage::sum(const QString& field) const
{
    return columnSum(*m_links, field);
}

bool LinkListPage::store()
{
    try {
        // The cached changes are not committed here. stored commits them afterwards.
        storeLinkRows(*m_links, m_side.procedure, m_side.parameters);
        return true;
    } catch (const std::exception& e) {
        Chyba(m_side.storeFailure, e);
        bringToFront();
        return false;
    }
}

void LinkListPage::stored()
{
    m_links->commitUpdates();
    // After committing, the page is reloaded from the database under the header's ID only when no
    // row is a mirror row. Otherwise the rows stay as they are.
    for (int row = 0; row < m_links->recordCount(); ++row)
        if (isMirrorRow(*m_links, row))
            return;
    quietly([this] { open(header(QStringLiteral("ID"))); });
}

bool LinkListPage::addOther(const QVariant& otherId)
{
    if (!m_links->isOpen() || m_readOnly)
        return false;
    try {
        // The key, row number and flags are set inside quietly so no handler runs for them. The
        // other key is set last, outside the guard, so the fieldChanged handler calls otherChosen.
        m_grid->appendRow([this, &otherId] {
            quietly([this] {
                // A new link ID is taken from the generator in one step.
                m_links->setValue(QStringLiteral("ID"),
                                  m_links->database()->generatorValue(QStringLiteral("GEN_SPE_VAZEBNI_ZAS_PRE_ID"), 1));
                m_links->setValue(m_side.ownKey, header(QStringLiteral("ID")));
                // The new row gets the number after the highest one already used.
                m_links->setValue(m_side.rowNumber, nextRowNumber(*m_links, m_side.rowNumber));
                m_links->setValue(QStringLiteral("RUCNI_ZADANI_NAKLADU"), QStringLiteral("F"));
                m_links->setValue(QStringLiteral("RUCNI_ZADANI_VYNOSU"), QStringLiteral("F"));
                fillNewRow();
            });
            m_links->setValue(m_side.otherKey, otherId);
        });
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze přidat řádek."), e);
        return false;
    }
    return true;
}

void LinkListPage::transferValue(const QVariant& value, int)
{
    // A value transferred back from a selection list becomes a new row. An invalid transfer is
    // dropped without a message.
    addOther(value);
}

LegPlaceEdit* LinkListPage::editPlace(bool loading)
{
    if (m_readOnly || !m_links->isOpen() || m_links->isEmpty())
        return nullptr;
    // The place editor works on the page's current link row and deletes itself when closed.
    auto* place = new LegPlaceEdit(loading ? LegPlaceEdit::Kind::Nakladka : LegPlaceEdit::Kind::Vykladka, m_links, nullptr);
    place->setAttribute(Qt::WA_DeleteOnClose);
    // When the place editor is destroyed, the buttons are refreshed and changed is emitted for any
    // edits made in it.
    connect(place, &QObject::destroyed, this, [this] {
        m_grid->updateButtons();
        emit changed();
    });
    place->show();
    return place;
}

void LinkListPage::removeFocused()
{
    if (m_readOnly || !m_links->isOpen() || m_links->isEmpty())
        return;
    // With no focused row, nothing is removed.
    const int row = m_grid->grid()->currentRow();
    if (row < 0)
        return;
    try {
        // A pending edit is cancelled before the dataset moves to the focused row and deletes it.
        if (m_links->isEditing())
            m_links->cancel();
        m_links->setRecNo(row);
        m_links->remove();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Záznam nelze smazat."), e);
    }
    m_grid->updateButtons();
}

void LinkListPage::rozpocitatNaklady()
{
    // The spread runs only when settle returns true.
    if (m_readOnly || !m_grid->settle())
        return;
    spread(SpreadMode::Button);
    emit changed();
}

void LinkListPage::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    for (QAction* action : std::as_const(m_writeActions))
        action->setEnabled(!readOnly);
    m_grid->grid()->setEditable(!readOnly);
}

void LinkListPage::setParentPage(LinkListPage* parent)
{
    m_parent = parent;
}

LinkListPage* LinkListPage::parentPage() const
{
    return m_parent;
}

QVariantMap LinkListPage::record() const
{
    QVariantMap map;
    const TMyIBDataSet* data = m_editor->IBDataEdit();
    // A closed header dataset gives an empty map.
    for (int i = 0; data->isOpen() && i < data->fieldCount(); ++i)
        map.insert(data->field(i).name, data->value(i));
    return map;
}

int LinkListPage::rowOfLink(const QVariant& id) const
{
    const int field = m_links->fieldIndex(QStringLiteral("ID"));
    // A null id never matches a row, and a missing ID column gives -1.
    for (int row = 0; field >= 0 && row < m_links->recordCount(); ++row)
        if (!id.isNull() && m_links->valueAt(row, field).toLongLong() == id.toLongLong())
            return row;
    return -1;
}

namespace {

bool keyColumn(const QString& name)
{
    // These columns are never copied when mirroring. kNeukladat is set to "T" separately.
    return name == QLatin1String("ID") || name == QLatin1String("ID_ZASILKA") || name == QLatin1String("ID_PREPRAVA")
           || name == QLatin1String(kNeukladat);
}

} // namespace

void LinkListPage::mirrorFromParent(bool newRecord, const QVariantMap& consignmentRecord)
{
    // Without a parent page, or with either dataset closed, nothing is mirrored.
    LinkListPage* parent = m_parent;
    if (!parent || !m_links->isOpen() || !parent->links()->isOpen())
        return;
    const QVariant me = header(QStringLiteral("ID"));
    const QVariantMap parentRecord = parent->record();
    // Each mirrored row: found by ID or appended with it, then filled from `source`.
    const auto mirror = [&](const QVariant& id, const std::function<QVariant(const QString&)>& source) {
        // A row with the same ID is updated in place, so mirroring again does not duplicate it.
        const int row = rowOfLink(id);
        if (row >= 0) {
            m_links->setRecNo(row);
            m_links->edit();
        } else {
            m_links->append();
            m_links->setValue(QStringLiteral("ID"), id);
            m_links->setValue(m_side.rowNumber, nextRowNumber(*m_links, m_side.rowNumber));
        }
        for (int f = 0; f < m_links->fieldCount(); ++f) {
            const QString name = m_links->field(f).name;
            // The row number is kept, or set only on append.
            if (keyColumn(name) || name == m_side.rowNumber)
                continue;
            const QVariant value = source(name);
            // An invalid value, meaning a column absent from the source, leaves the column
            // unchanged.
            if (value.isValid())
                m_links->setValue(f, value);
        }
        // The mirrored row is marked with kNeukladat "T". Its own and other keys are forced to
        // this header's ID and the parent's header ID.
        m_links->setValue(QString::fromLatin1(kNeukladat), QStringLiteral("T"));
        m_links->setValue(m_side.ownKey, me);
        m_links->setValue(m_side.otherKey, parentRecord.value(QStringLiteral("ID")));
        // The side's column pairs copy values from the parent's header record into the row when
        // the row has that column.
        for (const auto& [column, recordColumn] : std::as_const(m_side.fromOtherRecord))
            if (m_links->hasField(column))
                m_links->setValue(column, parentRecord.value(recordColumn));
        m_links->post();
    };
    quietly([&] {
        try {
            if (newRecord) {
                // For a new record, one row is made with a fresh ID from the consignment record's
                // columns.
                const QVariant id = m_links->database()->generatorValue(QStringLiteral("GEN_SPE_VAZEBNI_ZAS_PRE_ID"), 1);
                mirror(id,
                       [&](const QString& name) { return consignmentRecord.contains(name) ? consignmentRecord.value(name) : QVariant(); });
                return;
            }
            TMyIBDataSet* theirs = parent->links();
            const int key = theirs->fieldIndex(m_side.ownKey);
            // For an existing record, each parent row whose ownKey column equals this header's ID
            // is mirrored under the same link ID.
            for (int row = 0; row < theirs->recordCount(); ++row) {
                if (theirs->valueAt(row, key).isNull() || theirs->valueAt(row, key).toLongLong() != me.toLongLong())
                    continue;
                mirror(theirs->valueAt(row, theirs->fieldIndex(QStringLiteral("ID"))), [&](const QString& name) {
                    const int f = theirs->fieldIndex(name);
                    return f >= 0 ? theirs->valueAt(row, f) : QVariant();
                });
            }
        } catch (const std::exception& e) {
            // A half-edited row is cancelled. Rows already posted stay mirrored.
            if (m_links->isEditing())
                m_links->cancel();
            Chyba(m_side.openFailure, e);
        }
    });
    emit changed();
}

void LinkListPage::mirrorIntoParent()
{
    LinkListPage* parent = m_parent;
    if (!parent || !m_links->isOpen() || !parent->links()->isOpen())
        return;
    // The reverse direction: this page's rows pointing at the parent's header are copied into the
    // parent's rows.
    const QVariant other = parent->header(QStringLiteral("ID"));
    const QVariantMap mine = record();
    TMyIBDataSet* theirs = parent->links();
    const int otherKey = m_links->fieldIndex(m_side.otherKey);
    parent->quietly([&] {
        try {
            for (int row = 0; row < m_links->recordCount(); ++row) {
                // Rows whose other key is null or points to another record are skipped.
                if (m_links->valueAt(row, otherKey).isNull() || m_links->valueAt(row, otherKey).toLongLong() != other.toLongLong())
                    continue;
                const QVariant id = m_links->valueAt(row, m_links->fieldIndex(QStringLiteral("ID")));
                const int at = parent->rowOfLink(id);
                if (at >= 0) {
                    theirs->setRecNo(at);
                    theirs->edit();
                } else {
                    theirs->append();
                    theirs->setValue(QStringLiteral("ID"), id);
                }
                for (int f = 0; f < m_links->fieldCount(); ++f) {
                    const QString name = m_links->field(f).name;
                    // kNeukladat and the parent's row number are not copied, and columns the
                    // parent lacks are skipped.
                    if (name == QLatin1String(kNeukladat) || name == parent->side().rowNumber || !theirs->hasField(name))
                        continue;
                    theirs->setValue(name, m_links->valueAt(row, f));
                }
                // A new row, or one without a number, gets the parent's next row number.
                if (at < 0 || theirs->value(parent->side().rowNumber).isNull())
                    theirs->setValue(parent->side().rowNumber, nextRowNumber(*theirs, parent->side().rowNumber));
                // The parent's row points back at this page's header through the ownKey column.
                theirs->setValue(m_side.ownKey, mine.value(QStringLiteral("ID")));
                for (const auto& [column, recordColumn] : std::as_const(parent->side().fromOtherRecord))
                    if (theirs->hasField(column))
                        theirs->setValue(column, mine.value(recordColumn));
                theirs->post();
            }
        } catch (const std::exception& e) {
            if (theirs->isEditing())
                theirs->cancel();
            Chyba(parent->side().storeFailure, e);
        }
    });
    // The copies were written inside the parent's guard, so the parent's spread is run explicitly
    // here.
    parent->spread(SpreadMode::Automatic);
    emit parent->changed();
}

} // namespace kvoro
