/*
 * A grid widget joining a GridModel over a TMyIBDataSet with a tree view, a header carrying filter
 * editors, bands and sort marks, a group panel, a summary footer and a context menu. Columns, sort
 * and group keys and filter texts are kept by field name and turned into model column indexes by
 * applyArrangement(). The view's current row and the dataset's record follow each other both ways,
 * with the syncing and arranging flags keeping a change from echoing back. Widths are tracked
 * apart from the header so they survive hiding, resets and auto fitting.
 */
#include "framework/grid/DataGrid.h"

#include "framework/core/DialogService.h"
#include "framework/grid/ColumnChooser.h"
#include "framework/grid/FooterBar.h"
#include "framework/grid/GridDelegate.h"
#include "framework/grid/GridExport.h"
#include "framework/grid/GridHeader.h"
#include "framework/grid/GridLayout.h"
#include "framework/grid/GridModel.h"
#include "framework/grid/GridView.h"
#include "framework/grid/GroupPanel.h"
#include "framework/grid/SearchPopup.h"
#include "framework/settings/IniFile.h"
#include "framework/settings/UserSettings.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>

namespace kvoro {

namespace {

// One function-local static serves every grid: by default the desktop opens the exported file, and
// setFileOpener replaces it for all grids at once.
std::function<void(const QString&)>& fileOpener()
{
    static std::function<void(const QString&)> opener = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    return opener;
}

// Null never matches. Equal types compare directly; otherwise both are tried as integers, so a
// string "42" matches an int 42, and only when either conversion fails are the string forms
// compared.
bool sameKey(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return false;
    if (a.userType() == b.userType())
        return a == b;
    bool okA = false;
    bool okB = false;
    const qlonglong x = a.toLongLong(&okA);
    const qlonglong y = b.toLongLong(&okB);
    return okA && okB ? x == y : a.toString() == b.toString();
}

} // namespace

struct DataGrid::Private
{
    GridModel* model = nullptr;
    gridui::GridView* view = nullptr;
    gridui::GridHeader* header = nullptr;
    gridui::GroupPanel* groupPanel = nullptr;
    gridui::FooterBar* footer = nullptr;
    gridui::GridDelegate* delegate = nullptr;
    gridui::SearchPopup* search = nullptr;
    gridui::ColumnChooser* chooser = nullptr;
    QMenu* menu = nullptr;
    QPointer<TMyIBDataSet> dataset;

    QList<Column> columns; // as declared
    QList<SortKey> sort;
    QList<SortKey> groups;
    QHash<QString, QString> filters; // upper-case field → text

    bool autoWidth = false;
    bool footerVisible = true;
    bool editable = false;
    bool editOnTyping = true;
    std::function<bool()> newRow;
    bool untouchedNewRow = false;
    QVariantList newRowDefaults; // the untouched row's values as the program filled them
    bool multiSelect = false;
    IniFile* ini = nullptr;
    std::function<bool()> getSaveOption;
    std::function<void(bool)> setSaveOption;
    QString iniSectionName;

    // Widths survive hiding: a hidden section reports 0.
    QHash<int, int> widths;
    // The widths the user (or the layout, the declaration, best fit) gave: auto width always fits
    // from these, so that resizing the window back and forth does not wear the columns down.
    QHash<int, int> baseWidths;
    // Indexed by logical column; a settled column is not given a type-based default width again on
    // later resets.
    QVector<bool> widthSettled; // a width given, or computed once the field was known
    bool applyingWidths = false;

    // Kept across a model reset.
    QByteArray headerState;
    // Column count when headerState was saved, or -1 when none was saved; the reset restores the
    // state only when the count still matches.
    int headerColumns = -1;
    // Set by setColumns so the next reset applies declared widths instead of restoring the old
    // header state.
    bool columnsChanged = false;
    // True between arrangementAboutToChange and arrangementChanged, while view rows are rebuilt;
    // dataset row changes are not mirrored meanwhile.
    bool arranging = false;
    // keepRow, keepGroupPath, keepColumn and keepSelection hold the current source row, the
    // current group's path, the current column and the selected source rows across an arrangement
    // change, since view row numbers change with it.
    int keepRow = -1;
    QString keepGroupPath;
    int keepColumn = -1;
    std::vector<int> keepSelection;

    // Set while the grid itself moves the view or the dataset, so the signal that move causes is
    // not mirrored back.
    bool syncing = false;
    // Starts at -2 so the first report, even of -1 for no row, differs and is emitted.
    int lastRow = -2;
};

DataGrid::DataGrid(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("Grid"));
    // Opaque: what the grid paints needs no alpha channel, which keeps text blending cheap.
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    d->model = new GridModel(this);
    // Drag data is tagged with this grid's address, a value distinct for each live grid.
    d->model->setDragSourceTag(QByteArray::number(quintptr(this)));
    d->groupPanel = new gridui::GroupPanel(this);
    d->groupPanel->hide();
    d->view = new gridui::GridView(this);
    d->header = new gridui::GridHeader(this, d->view);
    d->view->setHeader(d->header);
    // The tree view takes the first section's move and the clicks away from a header it is given.
    d->header->setFirstSectionMovable(true);
    d->header->setSectionsClickable(true);
    d->view->setModel(d->model);
    d->view->setAccessibleName(QStringLiteral("Tabulka"));
    d->header->setAccessibleName(QStringLiteral("Záhlaví tabulky"));
    d->delegate = new gridui::GridDelegate(this);
    d->view->setItemDelegate(d->delegate);
    d->footer = new gridui::FooterBar(this);
    d->footer->hide();
    layout->addWidget(d->groupPanel);
    layout->addWidget(d->view, 1);
    layout->addWidget(d->footer);
    // Focus given to the grid goes to the view, where navigation and editing happen.
    setFocusProxy(d->view);

    // The header state is saved before a reset only when the columns are not about to change; -1
    // marks that no usable state exists.
    connect(d->model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        if (d->model->columnCount() > 0 && !d->columnsChanged) {
            d->headerState = d->header->saveState();
            d->headerColumns = d->model->columnCount();
        } else {
            d->headerColumns = -1;
        }
    });
    // A new column set or a changed count gets declared or default widths; otherwise the saved
    // order, widths and hiding come back. applyingWidths keeps these resizes out of baseWidths and
    // away from auto fitting.
    connect(d->model, &QAbstractItemModel::modelReset, this, [this] {
        const bool fresh = d->columnsChanged || d->headerColumns != d->model->columnCount();
        d->columnsChanged = false;
        d->applyingWidths = true;
        if (fresh)
            applyColumns();
        else
            d->header->restoreState(d->headerState);
        d->applyingWidths = false;
        // Widths from the fields' kinds once the fields are known.
        d->widthSettled.resize(d->model->columnCount());
        // A column whose field appears only now gets its type-based width once; widthSettled keeps
        // later resets from overriding a width already given.
        for (int c = 0; c < d->model->columnCount(); ++c) {
            if (!d->widthSettled[c] && d->model->field(c)) {
                d->widthSettled[c] = true;
                d->applyingWidths = true;
                d->header->resizeSection(c, defaultWidth(c));
                d->applyingWidths = false;
            }
        }
        d->header->syncEditors();
        // The dataset's record is re-selected in the new rows, except during an arrangement
        // change, where restoreView does that.
        if (!d->arranging && d->dataset)
            onDataSetCurrentChanged(d->dataset->recNo());
        applyAutoWidth();
        updateFooter();
    });
    // Around an arrangement change the current row, column and selection are remembered by source
    // row and put back afterwards.
    connect(d->model, &GridModel::arrangementAboutToChange, this, &DataGrid::rememberView);
    connect(d->model, &GridModel::arrangementChanged, this, &DataGrid::restoreView);
    connect(d->model, &GridModel::summariesChanged, this, &DataGrid::updateFooter);
    // The model only reports; the grid's window tells the user.
    connect(d->model, &DataSetModel::failed, this, [](const QString& message, const QString& detail) { Chyba(message, detail); });
    connect(d->view->selectionModel(), &QItemSelectionModel::currentChanged, this, &DataGrid::onCurrentChanged);
    connect(d->view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { emit selectionChanged(); });
    connect(d->view, &QAbstractItemView::activated, this, &DataGrid::onViewActivated);
    connect(d->header, &QHeaderView::sectionClicked, this, &DataGrid::onHeaderClicked);
    // A filter typed in the header is stored under the upper-case field and re-applies the whole
    // arrangement.
    connect(d->header, &gridui::GridHeader::filterEdited, this, [this](int logical, const QString& text) {
        d->filters.insert(d->model->columnField(logical).toUpper(), text);
        applyArrangement();
    });
    // Size 0 comes from hiding and is not stored, so the remembered width survives. Only resizes
    // the grid did not make itself become base widths, and with auto width on the other columns
    // refit around the one just resized.
    connect(d->header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (size > 0)
            d->widths.insert(logical, size);
        if (size > 0 && !d->applyingWidths)
            d->baseWidths.insert(logical, size);
        if (!d->applyingWidths && d->autoWidth)
            applyAutoWidth(logical);
        updateFooter();
    });
    connect(d->header, &QHeaderView::sectionMoved, this, [this] { updateFooter(); });
    // Filter editors sit over the header and the footer draws per column, so both follow
    // horizontal scrolling.
    connect(d->view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        d->header->positionEditors();
        d->footer->update();
    });

    // Cells and header open the same grid menu, each mapping the click point from its own widget.
    d->view->setContextMenuPolicy(Qt::CustomContextMenu);
    d->header->setContextMenuPolicy(Qt::CustomContextMenu);
    buildMenu();
    connect(d->view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { d->menu->popup(d->view->viewport()->mapToGlobal(pos)); });
    connect(d->header, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { d->menu->popup(d->header->mapToGlobal(pos)); });
}

DataGrid::~DataGrid()
{
    // Cell editors go with the view, after the grid's own parts.
    d->delegate->detach();
}

QTreeView* DataGrid::view() const
{
    return d->view;
}

GridModel* DataGrid::model() const
{
    return d->model;
}

// ---------------------------------------------------------------------------------------------
// Dataset

void DataGrid::setDataSet(TMyIBDataSet* dataset)
{
    // The old dataset's connections to this grid go first, so its row and state signals no longer
    // arrive.
    if (d->dataset)
        disconnect(d->dataset, nullptr, this, nullptr);
    d->dataset = dataset;
    d->model->setDataSet(dataset);
    d->untouchedNewRow = false;
    if (dataset) {
        connect(dataset, &TMyIBDataSet::currentRowChanged, this, &DataGrid::onDataSetCurrentChanged);
        // Once the dataset leaves insert state there is no untouched new row left to drop.
        connect(dataset, &TMyIBDataSet::stateChanged, this, [this](TMyIBDataSet::State state) {
            if (state != TMyIBDataSet::State::Insert)
                d->untouchedNewRow = false;
        });
    }
    // Re-applying the arrangement rebuilds the view rows over the new dataset.
    applyArrangement();
}

TMyIBDataSet* DataGrid::dataSet() const
{
    return d->dataset;
}

void DataGrid::setKeyField(const QString& field)
{
    d->model->setKeyField(field);
}

QString DataGrid::keyField() const
{
    return d->model->keyField();
}

void DataGrid::fetchAll()
{
    d->model->fetchAllRows();
}

void DataGrid::ensureAllRows()
{
    d->model->fetchAllRows();
}

// ---------------------------------------------------------------------------------------------
// Columns

void DataGrid::setColumns(const QList<Column>& columns)
{
    // Declared columns become model specs, remembered widths are dropped, and a column declared
    // with a positive width counts as settled so the reset uses that width instead of a type
    // default.
    d->columns = columns;
    std::vector<GridModelColumn> specs;
    for (const Column& c : columns)
        specs.push_back({c.field, c.caption, c.alignment, c.summary, c.readOnly, c.format, c.toText, c.fromText});
    // Tells the coming reset to apply declared widths rather than restore the old header state.
    d->columnsChanged = true;
    d->widths.clear();
    d->widthSettled = QVector<bool>(columns.size(), false);
    for (qsizetype i = 0; i < columns.size(); ++i)
        d->widthSettled[i] = columns[i].width > 0;
    d->model->setColumns(specs); // resets; the reset applies the declared widths
    QStringList bands;
    for (const Column& c : columns)
        bands.append(c.band);
    // Bands go per column in declaration order, which matches the logical indexes.
    d->header->setBands(bands);
    applyArrangement();
}

void DataGrid::addColumn(const Column& column)
{
    QList<Column> columns = this->columns(); // with the widths and visibility they have now
    columns.append(column);
    // Going through setColumns resets the model and applies sort, group and filter again.
    setColumns(columns);
}

void DataGrid::addColumn(const QString& field, const QString& caption, int width, bool visible)
{
    Column c;
    c.field = field;
    c.caption = caption;
    c.width = width;
    c.visible = visible;
    addColumn(c);
}

// Runs on a reset with new columns: each column gets its declared width or the type default, is
// hidden only when declared invisible, and base widths start over so auto fit works from these.
void DataGrid::applyColumns()
{
    d->baseWidths.clear();
    for (int c = 0; c < d->model->columnCount(); ++c) {
        const Column* declared = declaredColumn(c);
        const int width = declared && declared->width > 0 ? declared->width : defaultWidth(c);
        d->header->resizeSection(c, width);
        d->widths.insert(c, width);
        d->header->setSectionHidden(c, declared && !declared->visible);
    }
}

// Declared columns map onto model columns by position; an index past the declaration gives null.
const DataGrid::Column* DataGrid::declaredColumn(int column) const
{
    return column >= 0 && column < d->columns.size() ? &d->columns[column] : nullptr;
}

QString DataGrid::Column::lookupText(const QVariant& key) const
{
    // A null key shows as empty text.
    if (key.isNull())
        return {};
    // A choice matches by value or by string form, so a choice of int 5 matches a key of "5".
    for (const auto& [choice, text] : lookup) {
        if (choice == key || choice.toString() == key.toString())
            return text;
    }
    return key.toString(); // a key no longer offered still shows
}

QString DataGrid::captionOf(int column) const
{
    return d->model->headerData(column, Qt::Horizontal).toString();
}

int DataGrid::columnIndex(const QString& field) const
{
    return d->model->columnOfField(field);
}

// Width from the field's type: sample texts of wide digits for dates, times and numbers, or the
// declared size clamped to 3..30 average characters for strings, each plus 16. The caption (plus
// 24) wins when wider but counts only up to 200. E.g. a String of size 50 with average char width
// 7 gives 30*7+16 = 226; a caption needing 250 counts as 200, so 226 stays.
int DataGrid::defaultWidth(int column) const
{
    const QFontMetrics fm = d->view->fontMetrics();
    const int caption = d->header->fontMetrics().horizontalAdvance(captionOf(column)) + 24;
    const DataField* f = d->model->field(column);
    // Before the field is known the width is 100, or the whole caption when wider, without the 200
    // cap.
    if (!f)
        return std::max(100, caption);
    int content = 100;
    switch (f->type) {
    case FbType::Date:
        content = fm.horizontalAdvance(QStringLiteral("28.12.2088")) + 16;
        break;
    case FbType::Timestamp:
        content = fm.horizontalAdvance(QStringLiteral("28.12.2088 18:88")) + 16;
        break;
    case FbType::Time:
        content = fm.horizontalAdvance(QStringLiteral("88:88")) + 16;
        break;
    case FbType::Numeric:
    case FbType::Double:
        content = fm.horizontalAdvance(QStringLiteral("8 888 888,88")) + 16;
        break;
    case FbType::SmallInt:
    case FbType::Integer:
    case FbType::BigInt:
        content = fm.horizontalAdvance(QStringLiteral("88888888")) + 16;
        break;
    case FbType::String:
    case FbType::Text:
        content = std::clamp(f->size, 3, 30) * fm.averageCharWidth() + 16;
        break;
    default:
        break;
    }
    return std::max(content, std::min(caption, 200));
}

// The declaration with each column's current visibility and remembered width; a column never sized
// keeps its declared width.
QList<DataGrid::Column> DataGrid::columns() const
{
    QList<Column> result = d->columns;
    for (qsizetype c = 0; c < result.size(); ++c) {
        result[c].visible = !d->header->isSectionHidden(int(c));
        result[c].width = d->widths.value(int(c), result[c].width);
    }
    return result;
}

void DataGrid::changeColumn(const QString& field, const std::function<void(Column&)>& change)
{
    const int c = columnIndex(field);
    // Only declared columns can be changed; a model column beyond the declaration is ignored.
    if (c < 0 || c >= d->columns.size())
        return;
    change(d->columns[c]);
    // Bands are rebuilt from all columns, since the change may have set or cleared one.
    QStringList bands;
    for (const Column& column : std::as_const(d->columns))
        bands.append(column.band);
    d->header->setBands(bands);
    d->view->relayout(); // a band may have come or gone
    d->header->viewport()->update();
    d->view->viewport()->update();
}

// Bands of visible columns in visual order, each listed once, where it first appears.
QStringList DataGrid::bands() const
{
    QStringList result;
    for (int v = 0; v < d->header->count(); ++v) {
        const int logical = d->header->logicalIndex(v);
        const Column* column = declaredColumn(logical);
        if (column && !column->band.isEmpty() && !d->header->isSectionHidden(logical) && !result.contains(column->band))
            result.append(column->band);
    }
    return result;
}

void DataGrid::setColumnVisible(const QString& field, bool visible)
{
    const int c = columnIndex(field);
    if (c < 0)
        return;
    // The declaration follows too, so a later applyColumns keeps the column's visibility.
    if (c < d->columns.size())
        d->columns[c].visible = visible;
    d->header->setSectionHidden(c, !visible);
    // A hidden column's filter box is gone from sight, so its filter goes too: rows must not
    // stay away for a reason nobody can see.
    if (!visible && !d->filters.value(field.toUpper()).isEmpty())
        setFilterText(field, QString());
    // A column whose section is 0 when shown gets its remembered width back, or the type default.
    if (visible && d->header->sectionSize(c) == 0)
        d->header->resizeSection(c, d->widths.value(c, defaultWidth(c)));
    // Filter editors move, the other columns refit and the footer redraws for the changed column
    // set.
    d->header->positionEditors();
    applyAutoWidth();
    updateFooter();
}

bool DataGrid::isColumnVisible(const QString& field) const
{
    const int c = columnIndex(field);
    return c >= 0 && !d->header->isSectionHidden(c);
}

// Unknown fields and widths of 0 or less are ignored.
void DataGrid::setColumnWidth(const QString& field, int width)
{
    const int c = columnIndex(field);
    if (c < 0 || width <= 0)
        return;
    // A given width is settled, so no later reset replaces it with the type default.
    if (c < d->widthSettled.size())
        d->widthSettled[c] = true;
    d->widths.insert(c, width);
    // A hidden column only remembers the width and takes it when shown again.
    if (!d->header->isSectionHidden(c))
        d->header->resizeSection(c, width);
}

// Reports the remembered width, so a hidden column gives the width it will have when shown; an
// unknown field gives 0.
int DataGrid::columnWidth(const QString& field) const
{
    const int c = columnIndex(field);
    return c < 0 ? 0 : d->widths.value(c, d->header->sectionSize(c));
}

void DataGrid::moveColumn(const QString& field, int visualIndex)
{
    const int c = columnIndex(field);
    // The target visual position is clamped into the header's range.
    if (c >= 0)
        d->header->moveSection(d->header->visualIndex(c), std::clamp(visualIndex, 0, d->header->count() - 1));
}

QStringList DataGrid::visibleColumns() const
{
    QStringList fields;
    for (int v = 0; v < d->header->count(); ++v) {
        const int logical = d->header->logicalIndex(v);
        if (!d->header->isSectionHidden(logical))
            fields << d->model->columnField(logical);
    }
    return fields;
}

// Logical index of the leftmost visible column in visual order.
int DataGrid::firstVisibleColumn() const
{
    for (int v = 0; v < d->header->count(); ++v) {
        const int logical = d->header->logicalIndex(v);
        if (!d->header->isSectionHidden(logical))
            return logical;
    }
    // With no visible column 0 is returned, not -1, so callers still get a column index.
    return 0;
}

// The current cell's field, or the first visible column's when there is no current cell.
QString DataGrid::focusedField() const
{
    const QModelIndex current = d->view->currentIndex();
    return d->model->columnField(current.isValid() ? current.column() : firstVisibleColumn());
}

// ---------------------------------------------------------------------------------------------
// Sorting, grouping, filtering

void DataGrid::applyArrangement()
{
    // Sort, group and filter settings become model column indexes; fields the model lacks are
    // skipped, as are filters blank after trimming. Sort marks carry the 1-based priority: sorting
    // by NAME then DATE marks NAME 1 and DATE 2.
    GridModel::Arrangement a;
    QHash<int, std::pair<int, bool>> marks;
    for (const SortKey& k : std::as_const(d->sort)) {
        const int c = columnIndex(k.field);
        if (c >= 0) {
            a.sort.push_back({c, k.descending});
            marks.insert(c, {int(a.sort.size()), k.descending});
        }
    }
    for (const SortKey& k : std::as_const(d->groups)) {
        const int c = columnIndex(k.field);
        if (c >= 0)
            a.groups.push_back({c, k.descending});
    }
    for (auto it = d->filters.cbegin(); it != d->filters.cend(); ++it) {
        const int c = columnIndex(it.key());
        if (c >= 0 && !it.value().trimmed().isEmpty())
            a.filters.insert(c, it.value());
    }
    // Header marks, model rows and the group panel change together, so what is shown matches one
    // arrangement.
    d->header->setSortMarks(marks);
    d->model->setArrangement(a);
    d->groupPanel->refresh();
}

void DataGrid::setSortKeys(const QList<SortKey>& keys)
{
    d->sort = keys;
    applyArrangement();
}

QList<DataGrid::SortKey> DataGrid::sortKeys() const
{
    return d->sort;
}

void DataGrid::sortByColumn(const QString& field, bool add)
{
    auto same = [&field](const SortKey& k) { return k.field.compare(field, Qt::CaseInsensitive) == 0; };
    // The header of a grouped column orders its groups.
    const auto group = std::find_if(d->groups.begin(), d->groups.end(), same);
    // Ctrl+click on a grouped column skips this and goes to the sort keys instead.
    if (group != d->groups.end() && !add) {
        group->descending = !group->descending;
        applyArrangement();
        return;
    }
    const auto it = std::find_if(d->sort.begin(), d->sort.end(), same);
    // Plain click toggles the direction when this is the only sort key, else makes it the sole
    // ascending key. Ctrl+click adds it ascending, turns ascending to descending, and a third
    // click removes it: from [A asc], Ctrl+clicks on B give [A asc, B asc], then [A asc, B desc],
    // then [A asc].
    if (!add) {
        if (d->sort.size() == 1 && it != d->sort.end())
            it->descending = !it->descending;
        else
            d->sort = {{field, false}};
    } else if (it == d->sort.end()) {
        d->sort.append({field, false});
    } else if (!it->descending) {
        it->descending = true;
    } else {
        d->sort.erase(it);
    }
    applyArrangement();
}

void DataGrid::onHeaderClicked(int section)
{
    const QString field = d->model->columnField(section);
    // Only sections with a field sort; the Ctrl modifier of that click decides adding versus
    // replacing.
    if (!field.isEmpty())
        sortByColumn(field, d->header->lastClickModifiers() & Qt::ControlModifier);
}

void DataGrid::setGroupKeys(const QList<SortKey>& keys)
{
    d->groups = keys;
    applyArrangement();
}

QList<DataGrid::SortKey> DataGrid::groupKeys() const
{
    return d->groups;
}

void DataGrid::groupByColumn(const QString& field, bool group)
{
    if (columnIndex(field) < 0)
        return;
    const auto it = std::find_if(d->groups.begin(), d->groups.end(),
                                 [&](const SortKey& k) { return k.field.compare(field, Qt::CaseInsensitive) == 0; });
    // Grouping a column already grouped, or ungrouping one not grouped, changes nothing.
    if (group == (it != d->groups.end()))
        return;
    // The model's own spelling of the field is stored, whatever case the caller used.
    if (group)
        d->groups.append({d->model->columnField(columnIndex(field)), false});
    else
        d->groups.erase(it);
    applyArrangement();
}

void DataGrid::setGroupPanelVisible(bool visible)
{
    d->groupPanel->setVisible(visible);
    d->groupPanel->refresh();
}

// isHidden rather than isVisible, so the answer holds while the grid's window is not shown.
bool DataGrid::isGroupPanelVisible() const
{
    return !d->groupPanel->isHidden();
}

void DataGrid::setGroupCollapsed(int viewRow, bool collapsed)
{
    d->model->setGroupCollapsed(viewRow, collapsed);
}

void DataGrid::setAllGroupsCollapsed(bool collapsed)
{
    d->model->setAllGroupsCollapsed(collapsed);
}

void DataGrid::setFilterRowVisible(bool visible)
{
    d->header->setFilterRowVisible(visible);
    // The header changes height with the filter row, so the view lays out again.
    d->view->relayout();
    if (!visible && !d->filters.isEmpty()) {
        // Filters nobody can see would hide rows for no visible reason.
        for (auto it = d->filters.cbegin(); it != d->filters.cend(); ++it)
            d->header->setFilterText(columnIndex(it.key()), QString());
        d->filters.clear();
        applyArrangement();
    }
}

bool DataGrid::isFilterRowVisible() const
{
    return d->header->filterRowVisible();
}

void DataGrid::setFilterText(const QString& field, const QString& text)
{
    const int c = columnIndex(field);
    // The text is stored under the upper-case field, shown in that column's editor and applied at
    // once; an empty text stays in the map but applyArrangement skips it.
    if (c < 0)
        return;
    d->filters.insert(field.toUpper(), text);
    d->header->setFilterText(c, text);
    applyArrangement();
}

QString DataGrid::filterText(const QString& field) const
{
    return d->filters.value(field.toUpper());
}

void DataGrid::clearFilters()
{
    // Editors are emptied before the map is cleared, since the map's keys say which editors hold
    // text.
    for (auto it = d->filters.cbegin(); it != d->filters.cend(); ++it)
        d->header->setFilterText(columnIndex(it.key()), QString());
    d->filters.clear();
    applyArrangement();
}

// ---------------------------------------------------------------------------------------------
// Summaries

void DataGrid::setFooterVisible(bool visible)
{
    d->footerVisible = visible;
    updateFooter();
}

// Reports the widget itself, so it is false when there are no summaries even though footerVisible
// is set.
bool DataGrid::isFooterVisible() const
{
    return !d->footer->isHidden();
}

// Shown only when enabled and the model has summaries; setVisible runs only when the state
// differs, while update() always repaints for new values or widths.
void DataGrid::updateFooter()
{
    const bool show = d->footerVisible && d->model->hasSummaries();
    if (show != !d->footer->isHidden())
        d->footer->setVisible(show);
    d->footer->update();
}

QVariant DataGrid::footerValue(const QString& field) const
{
    return d->model->footerValue(columnIndex(field));
}

QString DataGrid::footerText(const QString& field) const
{
    return d->model->footerText(columnIndex(field));
}

QVariant DataGrid::groupValue(int viewRow, const QString& field) const
{
    return d->model->groupValue(viewRow, columnIndex(field));
}

// ---------------------------------------------------------------------------------------------
// Rows and the current row

int DataGrid::viewRowCount() const
{
    return d->model->rowCount();
}

int DataGrid::sourceRow(int viewRow) const
{
    return d->model->sourceRow(viewRow);
}

int DataGrid::viewRow(int row) const
{
    return d->model->viewRow(row);
}

bool DataGrid::isGroupRow(int viewRow) const
{
    return d->model->isGroupRow(viewRow);
}

bool DataGrid::isRowDeleted(int row) const
{
    return d->model->isRowDeleted(row);
}

std::vector<int> DataGrid::rowsInViewOrder() const
{
    return d->model->orderedRows();
}

QVariant DataGrid::keyOf(int row) const
{
    return d->model->keyAt(row);
}

// Source row of the current view row; -1 without a current cell.
int DataGrid::currentRow() const
{
    const QModelIndex current = d->view->currentIndex();
    return current.isValid() ? d->model->sourceRow(current.row()) : -1;
}

void DataGrid::moveToViewRow(int viewRow, bool selectOnly)
{
    // An out-of-range row clears the current cell instead of moving.
    if (viewRow < 0 || viewRow >= d->model->rowCount()) {
        d->view->selectionModel()->clearCurrentIndex();
        return;
    }
    const QModelIndex current = d->view->currentIndex();
    // The current column is kept while it is visible, so moving between rows does not jump the
    // cursor sideways.
    const int column = current.isValid() && !d->header->isSectionHidden(current.column()) ? current.column() : firstVisibleColumn();
    const QModelIndex index = d->model->index(viewRow, column);
    // With several rows selectable, those the user picked stay picked unless told otherwise.
    const auto keep = d->multiSelect && !selectOnly ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect;
    d->view->selectionModel()->setCurrentIndex(index, keep | QItemSelectionModel::Rows);
    d->view->scrollTo(index);
}

// A row not in view gives a negative view row, which clears the current cell.
void DataGrid::setCurrentRow(int row, bool selectOnly)
{
    moveToViewRow(d->model->viewRow(row), selectOnly);
}

void DataGrid::onCurrentChanged(const QModelIndex& current, const QModelIndex&)
{
    int row = current.isValid() ? d->model->sourceRow(current.row()) : -1;
    // Leaving an inserted row still untouched cancels the insert rather than posting it. E.g. the
    // new row is record 5 and the user clicks record 7: record 5 goes, the target becomes record 6
    // and the view is moved onto it.
    if (!d->syncing && row >= 0 && d->dataset && d->dataset->recNo() != row && newRowUntouched()) {
        // Left without a value typed: the row goes, the rows after it move up by one.
        const int dropped = d->dataset->recNo();
        // syncing keeps the cancel's own row change from coming back here or into
        // onDataSetCurrentChanged.
        d->syncing = true;
        dropUntouchedNewRow();
        d->syncing = false;
        if (row > dropped)
            --row;
        const int view = d->model->viewRow(row);
        if (view >= 0 && d->view->currentIndex().row() != view) {
            d->syncing = true;
            moveToViewRow(view, true);
            d->syncing = false;
        }
    }
    // The view's row is mirrored into the dataset unless the change came from the dataset or from
    // the grid itself.
    if (!d->syncing && row >= 0 && d->dataset && d->dataset->recNo() != row) {
        d->syncing = true;
        try {
            d->dataset->setRecNo(row); // posts a pending edit of the row being left
        } catch (const std::exception& e) {
            Chyba(QStringLiteral("Záznam nelze uložit."), e);
            // Back to the row whose changes could not be saved, once this change is done.
            const int back = d->model->viewRow(d->dataset->recNo());
            QMetaObject::invokeMethod(
                this,
                [this, back] {
                    d->syncing = true;
                    moveToViewRow(back, true);
                    d->syncing = false;
                },
                Qt::QueuedConnection);
        }
        d->syncing = false;
    }
    // currentRowChanged fires only when the source row differs from the last one reported, so
    // column moves within a row stay silent.
    if (row != d->lastRow) {
        d->lastRow = row;
        emit currentRowChanged(row);
    }
}

void DataGrid::onDataSetCurrentChanged(int row)
{
    // Changes the grid caused itself, and those during an arrangement change, are not mirrored;
    // restoreView settles the row afterwards.
    if (d->syncing || d->arranging)
        return;
    const int view = d->model->viewRow(row);
    const QModelIndex current = d->view->currentIndex();
    // A record not in view, e.g. filtered out, or one already current needs no move.
    if (view < 0 || (current.isValid() && current.row() == view))
        return;
    d->syncing = true;
    // selectOnly false keeps rows the user picked selected when several rows are selectable.
    moveToViewRow(view, false);
    d->syncing = false;
}

// Activating a group row toggles its collapse; a data row emits activated with its source row.
void DataGrid::onViewActivated(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    if (d->model->isGroupRow(index.row())) {
        d->model->setGroupCollapsed(index.row(), !d->model->isGroupCollapsed(index.row()));
        return;
    }
    emit activated(d->model->sourceRow(index.row()));
}

void DataGrid::setMultiSelect(bool on)
{
    d->multiSelect = on;
    d->view->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool DataGrid::multiSelect() const
{
    return d->multiSelect;
}

// Selected view rows are sorted and mapped to source rows, so the result follows view order; rows
// without a source row are left out.
QList<int> DataGrid::selectedRows() const
{
    QList<int> viewRows;
    for (const QModelIndex& index : d->view->selectionModel()->selectedRows())
        viewRows.append(index.row());
    std::sort(viewRows.begin(), viewRows.end());
    QList<int> rows;
    for (int v : std::as_const(viewRows)) {
        const int row = d->model->sourceRow(v);
        if (row >= 0)
            rows.append(row);
    }
    return rows;
}

// Sets arranging so dataset row changes are not mirrored meanwhile, and keeps the position by
// source row and group path, since view row numbers are about to change.
void DataGrid::rememberView()
{
    d->arranging = true;
    const QModelIndex current = d->view->currentIndex();
    d->keepRow = current.isValid() ? d->model->sourceRow(current.row()) : -1;
    const RowGroup* group = current.isValid() ? d->model->group(current.row()) : nullptr;
    d->keepGroupPath = group ? group->path : QString();
    d->keepColumn = current.isValid() ? current.column() : -1;
    const QList<int> selected = selectedRows();
    d->keepSelection.assign(selected.begin(), selected.end());
}

// The current view row is found again in turn: the kept source row, a group with the kept path,
// the dataset's record, then the first row.
void DataGrid::restoreView()
{
    int view = d->model->viewRow(d->keepRow);
    if (view < 0 && !d->keepGroupPath.isEmpty()) {
        for (int v = 0; v < d->model->rowCount() && view < 0; ++v) {
            const RowGroup* g = d->model->group(v);
            if (g && g->path == d->keepGroupPath)
                view = v;
        }
    }
    if (view < 0 && d->dataset)
        view = d->model->viewRow(d->dataset->recNo());
    if (view < 0 && d->model->rowCount() > 0)
        view = 0;
    QItemSelection selection;
    std::vector<int> rows;
    for (int row : d->keepSelection) {
        const int v = d->model->viewRow(row);
        if (v >= 0)
            rows.push_back(v);
    }
    std::sort(rows.begin(), rows.end());
    const int last = d->model->columnCount() - 1;
    // Consecutive view rows merge into one range spanning every column: rows 3, 4, 5 and 9 give
    // ranges 3..5 and 9..9.
    for (size_t i = 0; i < rows.size();) {
        size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        selection.select(d->model->index(rows[i], 0), d->model->index(rows[j], last));
        i = j + 1;
    }
    d->syncing = true;
    if (view >= 0) {
        const int column = d->keepColumn >= 0 ? d->keepColumn : firstVisibleColumn();
        const QModelIndex index = d->model->index(view, column);
        d->view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        // Without a kept selection the current row alone is selected.
        if (selection.isEmpty())
            selection.select(index, index.siblingAtColumn(last));
        d->view->scrollTo(index);
    }
    d->view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    d->syncing = false;
    // With arranging over, a current row that differs from the dataset's record is pushed to the
    // dataset through the usual path.
    d->arranging = false;
    const int row = currentRow();
    if (row >= 0 && d->dataset && d->dataset->recNo() != row)
        onCurrentChanged(d->view->currentIndex(), {});
}

// ---------------------------------------------------------------------------------------------
// Editing and dragging

void DataGrid::setEditable(bool on)
{
    d->editable = on;
    d->model->setEditable(on);
    applyEditTriggers();
}

void DataGrid::setEditOnTyping(bool on)
{
    d->editOnTyping = on;
    applyEditTriggers();
}

void DataGrid::applyEditTriggers()
{
    // In a grid that edits its cells Tab walks the cells; elsewhere it leaves the grid.
    d->view->setTabKeyNavigation(d->editable);
    // Read-only grid: nothing starts editing. With edit on typing, a double click, the edit key or
    // any key starts it; otherwise only the edit key does.
    if (!d->editable)
        d->view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    else if (d->editOnTyping)
        d->view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    else
        d->view->setEditTriggers(QAbstractItemView::EditKeyPressed); // typing searches, a double click picks
}

bool DataGrid::isEditable() const
{
    return d->editable;
}

void DataGrid::editCurrentCell()
{
    QModelIndex current = d->view->currentIndex();
    // Without a current cell the first row's first visible column is tried.
    if (!current.isValid() && d->model->rowCount() > 0)
        current = d->model->index(0, firstVisibleColumn());
    if (!current.isValid())
        return;
    // The view takes focus first so the editor opens in a focused view.
    d->view->setFocus(Qt::OtherFocusReason);
    if (!isCellEditable(current.row(), current.column())) {
        // A read-only cell is never asked to edit: the row's first editable cell is.
        QModelIndex first;
        for (int v = 0; v < d->header->count() && !first.isValid(); ++v) {
            const int logical = d->header->logicalIndex(v);
            if (!d->header->isSectionHidden(logical) && isCellEditable(current.row(), logical))
                first = d->model->index(current.row(), logical);
        }
        if (!first.isValid())
            return;
        current = first;
    }
    d->view->setCurrentIndex(current);
    openCellEditor(current);
}

void DataGrid::setNewRowHandler(std::function<bool()> handler)
{
    d->newRow = std::move(handler);
}

// Snapshot of every field right after the program filled the new row, taken only while the dataset
// is inserting; otherwise the mark is cleared.
void DataGrid::markNewRowUntouched()
{
    d->untouchedNewRow = d->dataset && d->dataset->state() == TMyIBDataSet::State::Insert;
    d->newRowDefaults.clear();
    for (int f = 0; d->untouchedNewRow && f < d->dataset->fieldCount(); ++f)
        d->newRowDefaults.append(d->dataset->value(f));
}

bool DataGrid::newRowUntouched() const
{
    // Never untouched unless marked, still inserting, and the snapshot has one value per field.
    if (!d->untouchedNewRow || !d->dataset || d->dataset->state() != TMyIBDataSet::State::Insert
        || d->newRowDefaults.size() != d->dataset->fieldCount())
        return false;
    // A cell committed as it was, or a value set back to its default, leaves the row untouched.
    for (int f = 0; f < d->dataset->fieldCount(); ++f) {
        const QVariant now = d->dataset->value(f);
        const QVariant& was = d->newRowDefaults.at(f);
        // Nulls compare by nullness alone. The first difference seen clears the mark for good, so
        // a value changed and set back still counts as untouched only if no check came in between.
        if (now.isNull() != was.isNull() || (!now.isNull() && now != was)) {
            d->untouchedNewRow = false;
            return false;
        }
    }
    return true;
}

// The insert is cancelled, not posted; returns whether a row was dropped.
bool DataGrid::dropUntouchedNewRow()
{
    if (!newRowUntouched())
        return false;
    d->untouchedNewRow = false;
    d->dataset->cancel();
    return true;
}

// Never editable in a read-only grid, outside the rows or on a group row; otherwise the model's
// editable flag decides.
bool DataGrid::isCellEditable(int viewRow, int column) const
{
    if (!d->editable || viewRow < 0 || viewRow >= d->model->rowCount() || d->model->isGroupRow(viewRow))
        return false;
    return d->model->flags(d->model->index(viewRow, column)) & Qt::ItemIsEditable;
}

void DataGrid::openCellEditor(const QModelIndex& index)
{
    const Column* column = declaredColumn(index.column());
    // A flag is ticked with Space or a click where it stands; it has no editor to open.
    if (!column || !column->checkBox)
        d->view->edit(index);
}

bool DataGrid::editNextCell(bool forward, bool edit)
{
    if (!d->editable || !d->dataset)
        return false;
    QList<int> order; // visible columns in view order
    for (int v = 0; v < d->header->count(); ++v) {
        const int logical = d->header->logicalIndex(v);
        if (!d->header->isSectionHidden(logical))
            order.append(logical);
    }
    if (order.isEmpty())
        return false;
    const QModelIndex current = d->view->currentIndex();
    // Without a current cell, forward starts before the first column of row 0 and backward after
    // the last column of the last row.
    int row = current.isValid() ? current.row() : (forward ? 0 : d->model->rowCount() - 1);
    int at = current.isValid() ? int(order.indexOf(current.column())) : (forward ? -1 : int(order.size()));
    QModelIndex target;
    // Walks cells in visual column order, wrapping to the next or previous row; the step bound,
    // larger than every cell of the grid, ends the walk.
    for (int steps = 0; row >= 0 && row < d->model->rowCount() && steps <= int(order.size()) * 2 + d->model->rowCount() * int(order.size());
         ++steps) {
        at += forward ? 1 : -1;
        if (at >= int(order.size()) || at < 0) {
            row += forward ? 1 : -1;
            at = forward ? 0 : int(order.size()) - 1;
            if (row < 0 || row >= d->model->rowCount())
                break;
        }
        if (isCellEditable(row, order.at(at))) {
            target = d->model->index(row, order.at(at));
            break;
        }
    }
    if (!target.isValid() && forward && d->newRow) {
        // Past the last row: a new one, at its first editable cell. A new row nothing was typed
        // into begins no other: the keys stay on it.
        if (newRowUntouched())
            return false;
        // The pending edit must post and the handler must add a row; either failing stops the
        // move.
        if (!d->model->postPending() || !d->newRow())
            return false;
        // The new row is found through the dataset's record number, then its first editable cell
        // in visual order.
        const int view = d->model->viewRow(d->dataset->recNo());
        for (int i = 0; view >= 0 && i < order.size(); ++i) {
            if (isCellEditable(view, order.at(i))) {
                target = d->model->index(view, order.at(i));
                break;
            }
        }
    }
    if (!target.isValid())
        return false;
    d->view->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    d->view->scrollTo(target);
    // A row left that could not be stored keeps the keyboard (the grid goes back to it).
    if (d->model->sourceRow(target.row()) != d->dataset->recNo())
        return false;
    // With edit false only the cursor moves.
    if (edit)
        openCellEditor(target);
    return true;
}

// Only a declared button column with a handler reacts; the handler gets the current source row.
bool DataGrid::triggerCellButton()
{
    const QModelIndex current = d->view->currentIndex();
    const Column* column = current.isValid() ? declaredColumn(current.column()) : nullptr;
    if (!column || !column->button || !column->onButton)
        return false;
    column->onButton(currentRow());
    return true;
}

void DataGrid::setRowDragEnabled(bool on)
{
    d->model->setRowDragEnabled(on);
    d->view->setDragEnabled(on);
    // Drag and a drop handler give DragDrop, drag alone DragOnly, a handler alone DropOnly,
    // neither NoDragDrop.
    d->view->setDragDropMode(on ? (d->model->hasDropHandler() ? QAbstractItemView::DragDrop : QAbstractItemView::DragOnly)
                                : (d->model->hasDropHandler() ? QAbstractItemView::DropOnly : QAbstractItemView::NoDragDrop));
}

void DataGrid::setDropHandler(DropHandler handler)
{
    d->model->setDropHandler(std::move(handler));
    d->view->setAcceptDrops(d->model->hasDropHandler());
    d->view->setDropIndicatorShown(d->model->hasDropHandler());
    // The drag mode depends on whether a drop handler is set, so it is applied again.
    setRowDragEnabled(d->model->isRowDragEnabled());
}

QString DataGrid::rowsMimeType()
{
    return GridModel::rowsMimeType();
}

QList<QVariant> DataGrid::draggedKeys(const QMimeData* data)
{
    return GridModel::keysFromMime(data);
}

// ---------------------------------------------------------------------------------------------
// Widths

void DataGrid::bestFit()
{
    // Without a dataset there is nothing to measure.
    if (!d->dataset)
        return;
    BusyCursor busy;
    DataSetRows source(*d->dataset);
    // Rows are measured in view order with the cell font; button columns and date or timestamp
    // fields are measured as their own kinds.
    const std::vector<int> rows = d->model->orderedRows();
    const QFontMetrics cellMetrics = d->view->fontMetrics();
    const QFontMetrics captionMetrics = d->header->fontMetrics();
    const TextWidth measure = [&cellMetrics](const QString& text) { return cellMetrics.horizontalAdvance(text); };
    // applyingWidths keeps each resize from refitting mid loop; widths are stored as base widths
    // and settled here, and auto fit runs once at the end.
    d->applyingWidths = true;
    for (int c = 0; c < d->model->columnCount(); ++c) {
        if (d->header->isSectionHidden(c))
            continue;
        const DataField* f = d->model->field(c);
        const Column* declared = declaredColumn(c);
        ColumnKind kind = ColumnKind::Plain;
        if (declared && declared->button)
            kind = ColumnKind::Button;
        else if (f && (f->type == FbType::Date || f->type == FbType::Timestamp))
            kind = ColumnKind::Date;
        // Room beside the caption for the sort mark.
        const int caption = captionMetrics.horizontalAdvance(captionOf(c)) + 18;
        const int width = bestFitWidth(source, rows, d->model->fieldIndex(c), kind, caption, measure, 12);
        d->header->resizeSection(c, width);
        d->baseWidths.insert(c, width);
        if (c < d->widthSettled.size())
            d->widthSettled[c] = true;
    }
    d->applyingWidths = false;
    applyAutoWidth();
}

void DataGrid::setAutoWidth(bool on)
{
    d->autoWidth = on;
    // Columns fitted to the viewport need no horizontal scroll bar.
    d->view->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    applyAutoWidth();
}

bool DataGrid::autoWidth() const
{
    return d->autoWidth;
}

// Fits visible columns, in visual order, to the viewport width from their base widths rather than
// their current sizes, so repeated window resizes do not compound; a column without a base width
// starts from its current size. keepSection, the column just resized by the user, is passed to
// fitToWidth by its position among the visible columns.
void DataGrid::applyAutoWidth(int keepSection)
{
    // Does nothing when off, while the grid sets widths itself (which also stops recursion through
    // sectionResized), or without a header.
    if (!d->autoWidth || d->applyingWidths || !d->header)
        return;
    std::vector<int> logical;
    std::vector<int> widths;
    int keep = -1;
    for (int v = 0; v < d->header->count(); ++v) {
        const int l = d->header->logicalIndex(v);
        if (d->header->isSectionHidden(l))
            continue;
        if (l == keepSection)
            keep = int(logical.size());
        logical.push_back(l);
        if (!d->baseWidths.contains(l))
            d->baseWidths.insert(l, d->header->sectionSize(l));
        widths.push_back(d->baseWidths.value(l));
    }
    const int available = d->view->viewport()->width();
    if (logical.empty() || available <= 0)
        return;
    const std::vector<int> fitted = fitToWidth(widths, available, 20, keep);
    // Resizes made here change neither base widths nor start another fit; sections already at
    // their fitted size are not touched.
    d->applyingWidths = true;
    for (size_t i = 0; i < logical.size(); ++i) {
        if (d->header->sectionSize(logical[i]) != fitted[i])
            d->header->resizeSection(logical[i], fitted[i]);
    }
    d->applyingWidths = false;
}

// ---------------------------------------------------------------------------------------------
// Context menu

void DataGrid::buildMenu()
{
    d->menu = new QMenu(this);
    d->menu->setObjectName(QStringLiteral("GridMenu"));
    // Each action gets an object name, so aboutToShow can find it by name.
    auto add = [this](QMenu* menu, const char* name, const QString& text, bool checkable) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(checkable);
        return action;
    };
    connect(add(d->menu, "ItemVolitelnePolozky", QStringLiteral("Volitelné položky"), false), &QAction::triggered, this,
            &DataGrid::showColumnChooser);
    connect(add(d->menu, "ItemAutoWidth", QStringLiteral("Šířky sloupců přizpůsobit šířce okna"), true), &QAction::triggered, this,
            &DataGrid::setAutoWidth);
    connect(add(d->menu, "ItemBestFit", QStringLiteral("Zvolit optimální šířky sloupců"), false), &QAction::triggered, this,
            &DataGrid::bestFit);
    connect(add(d->menu, "ItemGroupPanel", QStringLiteral("Zobrazit seskupovací panel"), true), &QAction::triggered, this,
            &DataGrid::setGroupPanelVisible);
    // The filter row choice is also written to the GLOBAL section of the ini file when one is set.
    connect(add(d->menu, "ItemGridFilter", QStringLiteral("Používat filtrování přímo v tabulkách"), true), &QAction::triggered, this,
            [this](bool on) {
                setFilterRowVisible(on);
                if (d->ini)
                    d->ini->writeBool(QStringLiteral("GLOBAL"), QStringLiteral("GRID_FILTER"), on);
            });
    QMenu* exportMenu = d->menu->addMenu(QStringLiteral("Export dat"));
    exportMenu->setObjectName(QStringLiteral("ItemExport"));
    exportMenu->menuAction()->setObjectName(QStringLiteral("ItemExportMenu"));
    connect(add(exportMenu, "ItemExportExcel", QStringLiteral("Excel"), false), &QAction::triggered, this,
            [this] { exportData(ExportFormat::Excel); });
    connect(add(exportMenu, "ItemExportHtml", QStringLiteral("HTML"), false), &QAction::triggered, this,
            [this] { exportData(ExportFormat::Html); });
    // Saving grid settings goes through the get and set pair from setSaveSettingsOption; without
    // both the item is disabled.
    connect(add(d->menu, "ItemUkladatNastaveni", QStringLiteral("Ukládat nastavení gridů"), true), &QAction::triggered, this,
            [this](bool on) {
                if (d->setSaveOption)
                    d->setSaveOption(on);
            });
    // Only top-level actions, the export submenu's own action among them, keep their caption in
    // data; actions inside the submenu do not.
    for (QAction* action : d->menu->actions())
        action->setData(action->text());
    // Check marks are refreshed each time the menu opens, since the same settings change by other
    // routes too.
    connect(d->menu, &QMenu::aboutToShow, this, [this] {
        auto check = [this](const char* name, bool on) {
            if (auto* action = d->menu->findChild<QAction*>(QString::fromLatin1(name)))
                action->setChecked(on);
        };
        check("ItemAutoWidth", d->autoWidth);
        check("ItemGroupPanel", isGroupPanelVisible());
        check("ItemGridFilter", isFilterRowVisible());
        auto* save = d->menu->findChild<QAction*>(QStringLiteral("ItemUkladatNastaveni"));
        save->setEnabled(bool(d->getSaveOption) && bool(d->setSaveOption));
        save->setChecked(d->getSaveOption && d->getSaveOption());
    });
}

QMenu* DataGrid::contextMenu() const
{
    return d->menu;
}

void DataGrid::setIniFile(IniFile* ini)
{
    d->ini = ini;
}

void DataGrid::setSaveSettingsOption(std::function<bool()> get, std::function<void(bool)> set)
{
    d->getSaveOption = std::move(get);
    d->setSaveOption = std::move(set);
}

void DataGrid::showColumnChooser()
{
    // Created on first use and reused; refreshed each time so its ticks match the header.
    if (!d->chooser)
        d->chooser = new gridui::ColumnChooser(this);
    d->chooser->refresh();
    d->chooser->show();
    d->chooser->raise();
    d->chooser->activateWindow();
}

// ---------------------------------------------------------------------------------------------
// Export

bool DataGrid::exportTo(ExportFormat format, const QString& path)
{
    // All rows are fetched first so the export is not limited to rows loaded so far.
    ensureAllRows();
    std::vector<ExportColumn> columns;
    // Visible columns in visual order, only those backed by a dataset field, with their captions.
    for (int v = 0; v < d->header->count(); ++v) {
        const int logical = d->header->logicalIndex(v);
        if (!d->header->isSectionHidden(logical) && d->model->fieldIndex(logical) >= 0)
            columns.push_back({d->model->fieldIndex(logical), captionOf(logical)});
    }
    // Without a dataset the writer still gets a table, with no columns and no rows.
    TableRows empty;
    std::unique_ptr<DataSetRows> rows = d->dataset ? std::make_unique<DataSetRows>(*d->dataset) : nullptr;
    const RowSource& source = rows ? static_cast<const RowSource&>(*rows) : empty;
    const ExportTable table(source, rows ? columns : std::vector<ExportColumn>{}, rows ? d->model->orderedRows() : std::vector<int>{});
    QString error;
    BusyCursor busy;
    // The HTML file takes the window title as its title.
    const bool ok =
        format == ExportFormat::Excel ? writeXlsx(table, path, &error) : writeHtml(table, path, window()->windowTitle(), &error);
    // A failure is shown with the writer's error text and reported as false.
    if (!ok)
        Chyba(QStringLiteral("Export dat se nezdařil."), error);
    return ok;
}

void DataGrid::exportData(ExportFormat format)
{
    const bool excel = format == ExportFormat::Excel;
    const QString suffix = excel ? QStringLiteral("xlsx") : QStringLiteral("htm");
    // The suggested name is the window title with characters not allowed in Windows file names
    // replaced by _, e.g. "Orders 1/2" gives "Orders 1_2.xlsx"; an empty title gives Export.
    QString name = window()->windowTitle().trimmed();
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    if (name.isEmpty())
        name = QStringLiteral("Export");
    QString path = DialogService::instance().saveFileName(QStringLiteral("Export dat"), name + QLatin1Char('.') + suffix,
                                                          excel ? QStringLiteral("Microsoft Excel (*.xlsx)")
                                                                : QStringLiteral("Webová stránka (*.htm *.html)"));
    if (path.isEmpty())
        return;
    // A name typed without an extension gets the format's one.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + suffix;
    if (!exportTo(format, path))
        return;
    if (DialogService::instance().question(QStringLiteral("Chcete se podívat na právě vytvořený soubor?"), {BtnYes, BtnNo}) == BtnYes)
        fileOpener()(path);
}

void DataGrid::setFileOpener(std::function<void(const QString&)> opener)
{
    // An empty function brings back the default opener; the setting is shared by all grids.
    fileOpener() = opener ? std::move(opener) : [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
}

// ---------------------------------------------------------------------------------------------
// Layout

bool DataGrid::writeLayout(IniFile& ini, const QString& section) const
{
    // Columns are written in visual order by field name; a hidden column is saved with its
    // remembered width because its section size is 0.
    GridLayoutState state;
    for (int v = 0; v < d->header->count(); ++v) {
        const int logical = d->header->logicalIndex(v);
        const bool hidden = d->header->isSectionHidden(logical);
        state.columns.push_back(
            {d->model->columnField(logical), hidden ? d->widths.value(logical) : d->header->sectionSize(logical), !hidden});
    }
    for (const SortKey& k : std::as_const(d->sort))
        state.sort.push_back({k.field, k.descending});
    for (const SortKey& k : std::as_const(d->groups))
        state.groups.push_back({k.field, k.descending});
    state.filterRow = isFilterRowVisible();
    state.groupPanel = isGroupPanelVisible();
    return state.writeTo(ini, section);
}

bool DataGrid::readLayout(const IniFile& ini, const QString& section)
{
    GridLayoutState state;
    // A section that cannot be read leaves the grid as it was and gives false.
    if (!state.readFrom(ini, section))
        return false;
    // Widths were saved as fitted or not; fit only when they were.
    if (ini.valueExists(section, QStringLiteral("AutoWidth")))
        d->autoWidth = ini.readBool(section, QStringLiteral("AutoWidth"), d->autoWidth);
    d->view->setHorizontalScrollBarPolicy(d->autoWidth ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // Saved columns first, in their order; columns added since keep their places after them.
    int visual = 0;
    d->applyingWidths = true;
    for (const GridLayoutState::Column& saved : state.columns) {
        const int c = columnIndex(saved.field);
        if (c < 0)
            continue;
        // Each saved column takes the next visual slot: saved [B, X, A] with X gone puts B at 0
        // and A at 1, and X takes no slot.
        d->header->moveSection(d->header->visualIndex(c), visual++);
        // A width of 0 keeps the column's current width.
        if (saved.width > 0) {
            d->widths.insert(c, saved.width);
            if (c < d->widthSettled.size())
                d->widthSettled[c] = true;
            d->header->resizeSection(c, saved.width);
        }
        d->header->setSectionHidden(c, !saved.visible);
        if (c < d->columns.size())
            d->columns[c].visible = saved.visible;
    }
    d->applyingWidths = false;
    // Saved sort and group keys stay only for fields still present, spelled as the model names
    // them.
    auto known = [this](const std::vector<GridLayoutState::Key>& keys) {
        QList<SortKey> result;
        for (const auto& k : keys) {
            if (columnIndex(k.field) >= 0)
                result.append({d->model->columnField(columnIndex(k.field)), k.descending});
        }
        return result;
    };
    d->sort = known(state.sort);
    d->groups = known(state.groups);
    d->header->setFilterRowVisible(state.filterRow);
    d->view->relayout();
    // Without the filter row no filter stays in force.
    if (!state.filterRow)
        d->filters.clear();
    setGroupPanelVisible(state.groupPanel);
    applyArrangement();
    applyAutoWidth();
    return true;
}

void DataGrid::setIniSectionName(const QString& name)
{
    d->iniSectionName = name;
}

QString DataGrid::layoutSection() const
{
    // Built by gridSection from the name set by setIniSectionName and the grid's object name.
    return gridSection(d->iniSectionName, objectName());
}

bool DataGrid::saveLayout(const UserSettingsFolder& folder, const QString& className, const QString& fileName, bool enabled) const
{
    // SaveGrid gets the auto width flag and writeLayout for the body; enabled is passed on
    // unchanged.
    return SaveGrid(
        folder, className, fileName, layoutSection(), d->autoWidth,
        [this](IniFile& ini, const QString& section) { return writeLayout(ini, section); }, enabled);
}

bool DataGrid::loadLayout(const UserSettingsFolder& folder, const QString& className, const QString& fileName)
{
    // LoadGrid may update the flag through the reference; it is applied, with scroll bar and fit,
    // only when a layout loaded.
    bool autoWidth = d->autoWidth;
    const bool loaded = LoadGrid(
        folder, className, fileName, layoutSection(),
        [this](const IniFile& ini, const QString& section) { return readLayout(ini, section); }, autoWidth);
    if (loaded)
        setAutoWidth(autoWidth);
    return loaded;
}

// ---------------------------------------------------------------------------------------------
// Position

DataGrid::Position DataGrid::position(bool neighbour) const
{
    Position p;
    const QModelIndex current = d->view->currentIndex();
    p.currentRow = current.isValid() ? current.row() : -1;
    if (current.isValid()) {
        int view = current.row();
        if (neighbour) {
            // The row that takes the place of one about to disappear: the next, or the previous at the end.
            int next = -1;
            // Group rows, having no source row, are skipped both ways: with data at 4, a group at
            // 5 and data at 6, leaving 4 picks 6; at the end the nearest data row above is taken.
            for (int v = view + 1; v < d->model->rowCount() && next < 0; ++v)
                next = d->model->sourceRow(v) >= 0 ? v : -1;
            for (int v = view - 1; v >= 0 && next < 0; --v)
                next = d->model->sourceRow(v) >= 0 ? v : -1;
            view = next;
        }
        if (view >= 0)
            p.key = d->model->keyAt(d->model->sourceRow(view));
    }
    // The row under the viewport's top-left pixel, kept as view row and key, lets restorePosition
    // bring the scroll position back.
    const QModelIndex top = d->view->indexAt(QPoint(1, 1));
    p.topRow = top.isValid() ? top.row() : -1;
    if (top.isValid() && d->model->sourceRow(top.row()) >= 0)
        p.topKey = d->model->keyAt(d->model->sourceRow(top.row()));
    return p;
}

void DataGrid::restorePosition(const Position& position)
{
    // Scans the records for the key; a null key, no dataset or no key field give -1.
    auto rowOfKey = [this](const QVariant& key) {
        if (key.isNull() || !d->dataset)
            return -1;
        const int field = d->model->keyFieldIndex();
        if (field < 0)
            return -1;
        // Fetching stops when nothing more can be fetched or a fetch adds no records, so the loop
        // always ends.
        for (int row = 0;; ++row) {
            if (row >= d->dataset->recordCount()) {
                // Rows not fetched yet may hold the key.
                if (!d->model->canFetchMore({}))
                    return -1;
                d->model->fetchMore({});
                if (row >= d->dataset->recordCount())
                    return -1;
            }
            if (sameKey(d->dataset->valueAt(row, field), key))
                return row;
        }
    };
    const int count = d->model->rowCount();
    // An empty grid leaves the view as it is.
    if (count == 0)
        return;
    // The top row is found by key first, else the saved view row clamped to the last row; the
    // current row follows the same rule, so a saved current row 120 with 80 rows left lands on row
    // 79.
    const int topView = d->model->viewRow(rowOfKey(position.topKey));
    const int top = topView >= 0 ? topView : std::min(position.topRow, count - 1);
    if (top >= 0)
        d->view->scrollTo(d->model->index(top, firstVisibleColumn()), QAbstractItemView::PositionAtTop);
    int current = d->model->viewRow(rowOfKey(position.key));
    if (current < 0 && position.currentRow >= 0)
        current = std::min(position.currentRow, count - 1);
    if (current >= 0) {
        const QModelIndex index = d->model->index(current, firstVisibleColumn());
        d->view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        d->view->scrollTo(index, QAbstractItemView::EnsureVisible);
    }
}

// ---------------------------------------------------------------------------------------------
// Incremental search

void DataGrid::startIncrementalSearch(const QString& text)
{
    // The popup is made on first use and kept.
    if (!d->search)
        d->search = new gridui::SearchPopup(this);
    d->search->start(text);
}

QWidget* DataGrid::searchPopup() const
{
    return d->search;
}

bool DataGrid::searchFocusedColumn(const QString& text)
{
    // Empty text or no dataset finds nothing, without a beep.
    if (!d->dataset || text.isEmpty())
        return false;
    const QModelIndex current = d->view->currentIndex();
    const int column = current.isValid() ? current.column() : firstVisibleColumn();
    const int field = d->model->fieldIndex(column);
    DataSetRows source(*d->dataset);
    int view = -1;
    // When the model is identity, records are searched from the first, fetching further batches
    // until a match or no more rows, each batch searched from where the last one ended. Otherwise
    // only data rows now in view are searched, in view order, and the match maps back through
    // views.
    if (d->model->isIdentity()) {
        int row = findPrefixFrom(source, 0, field, text);
        while (row < 0 && d->model->canFetchMore({})) {
            const int from = d->dataset->recordCount();
            d->model->fetchMore({});
            if (d->dataset->recordCount() == from)
                break;
            row = findPrefixFrom(source, from, field, text);
        }
        view = d->model->viewRow(row);
    } else {
        std::vector<int> rows;
        std::vector<int> views;
        for (int v = 0; v < d->model->rowCount(); ++v) {
            const int row = d->model->sourceRow(v);
            if (row >= 0) {
                rows.push_back(row);
                views.push_back(v);
            }
        }
        const int at = findPrefix(source, rows, field, text);
        view = at >= 0 ? views[size_t(at)] : -1;
    }
    // No match beeps and leaves the cursor where it was.
    if (view < 0) {
        QApplication::beep();
        return false;
    }
    const QModelIndex index = d->model->index(view, column);
    // A match becomes the single selected current row, in the column searched.
    d->view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    d->view->scrollTo(index);
    return true;
}

} // namespace kvoro
