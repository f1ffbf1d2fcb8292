/*
 * Builds the consignment page of the transport editor on top of LinkListPage. transportSide()
 * describes the link rows: their select, their keys, the cost-share and weight columns, and the
 * fields copied from a chosen consignment. The constructor then adds the grid columns, the buttons
 * and a splitter with a TransportGroupsPanel beside the grid. Whether that panel is shown, and its
 * width, are read from the global ini at construction and written back whenever the toggle or the
 * splitter changes. otherChosen() fills a row from the consignment's record and forecasts this
 * transport's revenue share, and dropped keys go one by one through addOther().
 */
#include "forwarding/ConsignmentLinksPage.h"

#include "forwarding/LinkRows.h"
#include "forwarding/TransportGroupsPanel.h"
#include "framework/core/DialogService.h"
#include "framework/db/FbClient.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/TSabDetailGrid.h"
#include "framework/forms/TSabEdit.h"
#include "framework/grid/DataGrid.h"
#include "framework/settings/IniFile.h"

#include <QAction>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

namespace kvoro {

namespace {

// The group panel's place in the global settings.
const QString kSection = QStringLiteral("Prepravy");
const QString kWidthKey = QStringLiteral("SkupZasWidth");
const QString kVisibleKey = QStringLiteral("SkupZasVisible");
constexpr int kDefaultWidth = 150;

// Null when there is no FormHost; every reader below then falls back to its default and every
// writer skips the write.
IniFile* settingsFile()
{
    FormHost* host = FormHost::instance();
    return host ? host->globalIni() : nullptr;
}

// The link description LinkListPage works with. Rows are read per transport through the
// :ID_PREPRAVY parameter, and each row pairs ID_PREPRAVA with ID_ZASILKA. The share, manual and
// weight members name the row's cost share, its manual-entry column and the gross weight the share
// is spread by.
LinkListPage::Side transportSide()
{
    LinkListPage::Side side;
    side.select = QStringLiteral("select * from SPE_SEL_ZAS_PODLE_PREPR_ZKRAC(:ID_PREPRAVY)");
    side.ownerParam = QStringLiteral("ID_PREPRAVY");
    side.ownKey = QStringLiteral("ID_PREPRAVA");
    side.otherKey = QStringLiteral("ID_ZASILKA");
    side.rowNumber = QStringLiteral("CISLO_RADKU_ZASILKY");
    side.share = QStringLiteral("NAKLADY_NA_PREPRAVU");
    side.manual = QStringLiteral("RUCNI_ZADANI_NAKLADU");
    side.weight = QStringLiteral("BRUTTO");
    side.procedure = QStringLiteral("SPE_VAZEBNI_ZASPRE_ZAS_IUD");
    side.parameters = transportSideLinkParameters();
    side.openFailure = QStringLiteral("Nelze otevřít seznam zásilek");
    side.storeFailure = QStringLiteral("Nelze uložit seznam zásilek.");
    // Each of these columns is copied from the chosen consignment under the same name on both
    // sides.
    for (const char* column : {"CISLO_ZASILKY", "OBJEDNAVATEL_NAZEV_FIRMY", "DODACI_PODMINKY", "DATUM_OBJEDNANI", "LOZNE_METRY", "KUBATURA",
                               "BRUTTO", "COLLI", "POZICE_OBJEDNAVATELE", "ID_STAVY_ZASILEK", "CASTKA_VALUTY", "CASTKA_DOMACI"})
        side.fromOtherRecord.append({QString::fromLatin1(column), QString::fromLatin1(column)});
    // The only pair whose two names differ: ID_MENY and MENA_ID.
    side.fromOtherRecord.append({QStringLiteral("ID_MENY"), QStringLiteral("MENA_ID")});
    side.fromOtherRecord.append({QStringLiteral("ID_SKUPINY"), QStringLiteral("ID_SKUPINY")});
    return side;
}

} // namespace

ConsignmentLinksPage::ConsignmentLinksPage(TSabEdit* editor, QWidget* parent) : LinkListPage(editor, transportSide(), parent)
{
    setObjectName(QStringLiteral("PageZasilky"));
    links()->setObjectName(QStringLiteral("IBDataZasilky"));
    grid()->setObjectName(QStringLiteral("GridZasilky"));
    grid()->actionPost()->setText(QStringLiteral("Uložit změny"));
    grid()->actionCancel()->setText(QStringLiteral("Stornovat změny"));
    // Activating a row opens its consignment, exactly as the edit button does.
    openOnActivate([this] { editovatZasilku(); });
    QList<DataGrid::Column> columns{column("CISLO_ZASILKY", "Číslo zásilky", 90),
                                    column("OBJEDNAVATEL_NAZEV_FIRMY", "Objednavatel", 150),
                                    column("DODACI_PODMINKY", "Dod. podmínky", 50),
                                    column("NAKLADKA_STAT_ZKRATKA", "Stát (nakládka)", 50),
                                    column("NAKLADKA_MESTO", "Město (nakládka)", 110),
                                    column("VYKLADKA_STAT_ZKRATKA", "Stát (vykládka)", 50),
                                    column("VYKLADKA_MESTO", "Město (vykládka)", 110),
                                    column("LOZNE_METRY", "Ložné metry (m2)", 70),
                                    column("KUBATURA", "Kubatura (m3)", 70),
                                    column("BRUTTO", "Brutto (kg)", 80),
                                    column("COLLI", "Colli", 50),
                                    column("NAKLADY_NA_PREPRAVU", "Náklady na přepravu", 100),
                                    column("VYNOS_PREPRAVY", "Výnos ze zásilky", 100),
                                    column("CISLO_RADKU_ZASILKY", "Řádek", 40, false),
                                    column("DATUM_OBJEDNANI", "Datum objednání", 80, false),
                                    column("POZICE_OBJEDNAVATELE", "Zakázka", 90, false),
                                    column("CASTKA_VALUTY", "Cena sjednaná", 90, false),
                                    column("MENA", "Měna", 40, false),
                                    column("CASTKA_DOMACI", "Cena domácí", 90, false),
                                    column("NAKLADKA_MISTO", "Firma (nakl.)", 140, false),
                                    column("VYKLADKA_MISTO", "Firma (vykl.)", 140, false),
                                    column("NAKLADKA_DATUM_OD", "Nakládka od", 80, false),
                                    column("VYKLADKA_DATUM_OD", "Vykládka od", 80, false)};
    // Only these six quantity and money columns get a Sum summary. The match is by field name, so
    // renaming one of them in the list above silently drops its sum.
    for (DataGrid::Column& c : columns) {
        if (c.field == QLatin1String("LOZNE_METRY") || c.field == QLatin1String("KUBATURA") || c.field == QLatin1String("BRUTTO")
            || c.field == QLatin1String("COLLI") || c.field == QLatin1String("NAKLADY_NA_PREPRAVU")
            || c.field == QLatin1String("VYNOS_PREPRAVY"))
            c.summary = SummaryKind::Sum;
    }
    grid()->grid()->setColumns(columns);
    // A drop passes on only the dropped keys; the mime data and the int argument are not used, and
    // the result tells whether every key was added.
    grid()->grid()->setDropHandler([this](const QList<QVariant>& keys, const QMimeData*, int) { return dropConsignments(keys); });

    addButton(
        "BtnNovaZasilka", QStringLiteral("Nová zásilka"), {}, [this] { novaZasilka(); }, true);
    addButton(
        "BtnEditovatZasilku", QStringLiteral("Editovat zásilku"), {}, [this] { editovatZasilku(); }, false);
    addButton(
        "BtnPridatZasilku", QStringLiteral("Přidat zásilku na vozidlo"), {}, [this] { pridatZasilkuNaVozidlo(); }, true);
    addButton(
        "BtnOdebratZasilku", QStringLiteral("Odebrat zásilku z vozidla"), {}, [this] { odebratZasilkuZVozidla(); }, true);
    addSpreadButton();
    // A group focused in the panel selects all of its rows.
    grid()->grid()->setMultiSelect(true);
    // The grid is taken out of the page's vertical layout and put in the left pane of a horizontal
    // splitter. The splitter is then added at the end of that same layout.
    auto* layout = qobject_cast<QVBoxLayout*>(this->layout());
    layout->removeWidget(grid());
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("SplitterSkupiny"));
    m_splitter->addWidget(grid());
    m_groups = new TransportGroupsPanel(this, m_splitter);
    m_splitter->addWidget(m_groups);
    // With stretch factors 1 and 0, resizing the page widens or narrows the grid while the panel
    // keeps its width.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    layout->addWidget(m_splitter);
    // The handler shows or hides the panel according to the action's checked state, which is why
    // the action is made checkable right after.
    m_groupsToggle = addButton(
        "BtnSkupiny", QStringLiteral("CODE (Skupiny)"), QStringLiteral("Zobrazí/schová CODE (skupiny zásilek)"),
        [this] { setGroupsShown(m_groupsToggle->isChecked()); }, false);
    m_groupsToggle->setCheckable(true);
    IniFile* ini = settingsFile();
    // No ini, or no stored width, gives 150. A stored zero or negative width is also replaced by
    // 150, so the panel never reopens collapsed.
    m_groupsWidth = ini ? ini->readInt(kSection, kWidthKey, kDefaultWidth) : kDefaultWidth;
    if (m_groupsWidth <= 0)
        m_groupsWidth = kDefaultWidth;
    // Without an ini the panel starts hidden.
    const bool shown = ini && ini->readBool(kSection, kVisibleKey, false);
    m_groupsToggle->setChecked(shown);
    m_groups->setVisible(shown);
    // 1000 only sets the grid's proportion; QSplitter scales both sizes to the space it actually
    // has.
    m_splitter->setSizes({1000, m_groupsWidth});
    // Only a drag that leaves the panel visible and wider than zero is remembered. Dragging it
    // shut gives width 0 and keeps the last width, so showing the panel again restores it.
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
        const int width = m_splitter->sizes().value(1);
        if (width <= 0 || !m_groups->isVisible())
            return;
        m_groupsWidth = width;
        if (IniFile* ini = settingsFile())
            ini->writeInt(kSection, kWidthKey, width);
    });
}

void ConsignmentLinksPage::setGroupsShown(bool shown)
{
    // Callable from outside as well as from the toggle; the check keeps the toggle in step without
    // re-setting an equal state.
    if (m_groupsToggle->isChecked() != shown)
        m_groupsToggle->setChecked(shown);
    m_groups->setVisible(shown);
    if (shown) {
        // The splitter may not be laid out yet, or may be narrower than the panel. Taking at least
        // the panel width plus 100 leaves the grid 100 pixels: a width of 0 with a panel of 150
        // gives sizes 100 and 150.
        const int total = std::max(m_splitter->width(), m_groupsWidth + 100);
        m_splitter->setSizes({total - m_groupsWidth, m_groupsWidth});
        // The panel is rebuilt only when it becomes shown, not when hidden.
        m_groups->rebuild();
    }
    // The visibility is written on every call, even when it did not change.
    if (IniFile* ini = settingsFile())
        ini->writeBool(kSection, kVisibleKey, shown);
}

qint64 ConsignmentLinksPage::editorHandle() const
{
    return editor()->handle();
}

bool ConsignmentLinksPage::groupsShown() const
{
    return m_groupsToggle->isChecked();
}

void ConsignmentLinksPage::setReadOnly(bool readOnly)
{
    LinkListPage::setReadOnly(readOnly);
    // The group panel follows the page's read-only state.
    m_groups->setReadOnly(readOnly);
}

// Works on the current row, keyed by its ID_ZASILKA. It copies the consignment's record into the
// row, then its group, then the forecast revenue share.
void ConsignmentLinksPage::otherChosen()
{
    TMyIBDataSet* rows = links();
    const QVariant consignment = rows->value(QStringLiteral("ID_ZASILKA"));
    FbDatabase* database = rows->database();
    try {
        // Both statements run in the rows' own transaction, which is started here if it is not yet
        // active.
        rows->transaction()->startIfNeeded();
        FbStatement statement(database, rows->transaction());
        statement.prepare(QStringLiteral("select * from SPE_SEL_ZASILKA(:ID_ZASILKA)"));
        statement.setParameter(QStringLiteral("ID_ZASILKA"), consignment);
        auto cursor = statement.openCursor();
        if (cursor->fetchNext()) {
            const std::vector<FbColumn>& columns = cursor->columns();
            // Every column the row also has is copied, except ID, which would overwrite the row's
            // own key. When the consignment is not found, nothing is copied.
            for (int i = 0; i < int(columns.size()); ++i)
                if (columns[size_t(i)].name != QLatin1String("ID") && rows->hasField(columns[size_t(i)].name))
                    rows->setValue(columns[size_t(i)].name, cursor->value(i));
        }
        // The first cursor is released before the second statement opens on the same transaction.
        cursor.reset();
        // The group panel follows the rows' groups.
        FbStatement group(database, rows->transaction());
        group.prepare(QStringLiteral("select ID_SKUPINY from SPE_ZASILKY where ID = :ID"));
        group.setParameter(QStringLiteral("ID"), consignment);
        auto groupCursor = group.openCursor();
        // Set only when the consignment exists and the row has the field.
        if (groupCursor->fetchNext() && rows->hasField(QStringLiteral("ID_SKUPINY")))
            rows->setValue(QStringLiteral("ID_SKUPINY"), groupCursor->value(0));
    } catch (const std::exception& e) {
        // The failure is shown and the revenue forecast is skipped; values copied before the
        // failure stay in the row.
        Chyba(QStringLiteral("Nelze otevřít náhled na seznam zásilek."), e);
        return;
    }
    try {
        // The share of the consignment's revenue this transport will earn once the revenue is
        // spread with it among the consignment's transports, rather than the whole revenue.
        rows->setValue(QStringLiteral("VYNOS_PREPRAVY"), QVariant::fromValue(forecastRevenueShare(
                                                             *database, *rows->transaction(), consignment, header(QStringLiteral("ID")))));
    } catch (const std::exception&) {
        // Left empty: the server spreads it at the save.
    }
}

// Both openers go through the openConsignment callback set by the owner.
void ConsignmentLinksPage::novaZasilka()
{
    openNewOther(openConsignment, QStringLiteral("Chyba při otvírání formuláře zásilky."));
}

void ConsignmentLinksPage::editovatZasilku()
{
    openFocusedOther(openConsignment, QStringLiteral("Chyba při otvírání formuláře zásilky."));
}

void ConsignmentLinksPage::pridatZasilkuNaVozidlo()
{
    // The condition limits the pick list to consignments whose CISLO_ZASILKY is set.
    pickOther(QStringLiteral("TsZasilkyForm"), QStringLiteral("CISLO_ZASILKY is not NULL"), QStringLiteral("Nelze otevřít seznam zásilek"));
}

void ConsignmentLinksPage::odebratZasilkuZVozidla()
{
    removeFocused();
}

// Returns false with no message when the page is read-only or nothing was dropped.
bool ConsignmentLinksPage::dropConsignments(const QList<QVariant>& ids)
{
    if (readOnly() || ids.isEmpty())
        return false;
    // Stops at the first key addOther refuses and shows one message. Keys before it stay added and
    // keys after it are not tried.
    bool all = true;
    for (const QVariant& id : ids) {
        if (!addOther(id)) {
            Chyba(QStringLiteral("Chyba při Drag&Drop zásilky."));
            all = false;
            break;
        }
    }
    return all;
}

} // namespace kvoro
