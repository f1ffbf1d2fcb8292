/*
 * Shows the forwarding journal: a grid of open consignments joined to their transports, one row
 * per consignment and linked transport and one row with empty transport columns for an unlinked
 * consignment. Consignment columns are edited in place and written by a hand-built update, while
 * transport columns open the transport editor. Detail pages below the grid (goods, sender,
 * recipient, linked lists, invoice items) load only for the visible page, after a short pause in
 * row movement. A vehicle panel on the right assigns and removes tractors and trailers by drag and
 * drop, and "Složit CODE" copies a group's consignments onto a new transport. m_initialised stays
 * false until the first open finishes; until then, details, drops and vehicle reads do nothing.
 */
#include "forwarding/TsDenikForm.h"
#include "forwarding/CommittedStatement.h"

#include "forwarding/ConsignmentLinksPage.h"
#include "forwarding/ListMarks.h"
#include "forwarding/ListRules.h"
#include "forwarding/LoadingListPage.h"
#include "forwarding/StateCells.h"
#include "forwarding/TransportMarks.h"
#include "forwarding/TsDenikFiltrForm.h"
#include "forwarding/TsPrepravyEditForm.h"
#include "forwarding/TsPrepravyForm.h"
#include "forwarding/TsZasilkyEditForm.h"
#include "forwarding/TsZasilkyForm.h"
#include "forwarding/TsZasilkyPrintFrm.h"
#include "forwarding/VehiclePanel.h"
#include "framework/core/DialogService.h"
#include "framework/core/FormRegistry.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/db/FbClient.h"
#include "framework/db/SqlText.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/DisabledReason.h"
#include "framework/forms/DocumentEditor.h"
#include "framework/forms/FieldBinder.h"
#include "framework/forms/FormHost.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/HostedList.h"
#include "framework/forms/UserSettingsFile.h"
#include "framework/grid/DataGrid.h"
#include "framework/grid/GridModel.h"
#include "framework/grid/GridRoutines.h"
#include "framework/routines/DataRoutines.h"
#include "framework/settings/IniFile.h"
#include "framework/settings/UserSettings.h"
#include "masterdata/CompanyRules.h"
#include "masterdata/MasterdataHost.h"

#include <QAction>
#include <QCloseEvent>
#include <QDate>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace kvoro {

namespace {

// INI section that FirstShow reads and saveSettings writes: the auto-refresh flag, the pages'
// height, the vehicle panel's width and the invoice splitter ratio.
const QString kSection = QStringLiteral("SPE_DENIK");

// Result columns that come from the joined transport, carrier and driver rather than from the
// consignment. isTransportColumn uses the list to paint these cells yellow and to send editing to
// the transport editor. OdebratPrepravuClick uses it to empty them after unlinking.
const char* const kTransportColumns[] = {"ID_PREPRAVA",
                                         "CISLO_PREPRAVY",
                                         "ID_TAHAC",
                                         "SPZT",
                                         "ID_NAVES",
                                         "SPZN",
                                         "ID_RIDIC",
                                         "RIDIC",
                                         "RIDIC_LOOKUP",
                                         "DOPRAVCE_ID",
                                         "DOPRAVCE_NAZEV_FIRMY",
                                         "DOPRAVCE_ZKRATKA",
                                         "TISKNUTA_POZNAMKA_PREPR",
                                         "FIREMNI_POZNAMKA_PREPR",
                                         "EXPORTOVAT",
                                         "POCET_ZASILEK",
                                         "FAKTURACE_PRE",
                                         "FAKTURA_PRIJATA"};

// Reads every row of an already prepared statement into maps keyed by output column name, in
// result order. An empty result gives an empty list. The cursor is closed after the last row, and
// slozitCodeNa runs readGoods through here once per source consignment.
QList<QVariantMap> readRows(FbStatement& statement)
{
    QList<QVariantMap> rows;
    std::unique_ptr<FbResultSet> cursor = statement.openCursor();
    const std::vector<FbColumn>& columns = statement.outputColumns();
    while (cursor->fetchNext()) {
        QVariantMap row;
        // Values are keyed by name, so if two output columns share a name the later one wins in
        // the map.
        for (size_t c = 0; c < columns.size(); ++c)
            row.insert(columns[c].name, cursor->value(int(c)));
        rows << row;
    }
    cursor->close();
    return rows;
}

} // namespace

// Builds the journal's column list and joins with no WHERE clause. The right join from the link
// table keeps every consignment, with one row per linked transport, so a consignment on two
// transports appears twice.
QString TsDenikForm::rowsSelect()
{
    QString place;
    // Adds 2 × 16 place columns, each followed by ", ", for example "A.NAKLADKA_MISTO, ", so the
    // second literal continues the list directly.
    for (const char* prefix : {"NAKLADKA_", "VYKLADKA_"}) {
        for (const char* column : {"MISTO", "ULICE", "ULICE2", "MESTO", "PSC", "STAT_ID", "DATUM_OD", "DATUM_DO", "CAS_OD", "CAS_DO",
                                   "KOD_OBLASTI", "TELEFON", "KONTAKTNI_OSOBA", "POZNAMKA", "PRIJEZD", "ODJEZD"})
            place += QStringLiteral("A.") + QString::fromLatin1(prefix) + QString::fromLatin1(column) + QStringLiteral(", ");
    }
    // The counts are sub-selects whose keywords read "FROM/**/" and "WHERE/**/": removing the
    // filter cuts the text at the first "WHERE " and must find the main condition.
    return QStringLiteral(
               "Select A.ID, A.CISLO_ZASILKY, A.OBJEDNAVATEL_NAZEV_FIRMY, A.POZICE_OBJEDNAVATELE, A.ID_SKUPINY, H.CISLO_SKUPINY, "
               "I.ZKRATKA as OBJEDNAVATEL_ZKRATKA, A.ID_STAVY_ZASILEK, B.ZKRATKA as STAV_ZASILKY, A.ID_STAVY_ZAS_OBJEDNAVATEL, "
               "C.ZKRATKA as STAV_ZASILKY_OBJEDNAVATEL, A.ODESILATEL_NAZEV_FIRMY, A.ODESILATEL_ULICE, A.ODESILATEL_MESTO, "
               "A.ODESILATEL_PSC, A.ODESILATEL_STAT_ID, D.ZKRATKA_STATU as ODESILATEL_STAT_ZKRATKA, A.ODESILATEL_PLATI_HOTOVE, ")
           + place
           + QStringLiteral(
               "E.ZKRATKA_STATU as NAKLADKA_STAT_ZKRATKA, G.ZKRATKA_STATU as VYKLADKA_STAT_ZKRATKA, "
               "A.PRIJEMCE_NAZEV_FIRMY, A.PRIJEMCE_ULICE, A.PRIJEMCE_MESTO, A.PRIJEMCE_PSC, A.PRIJEMCE_STAT_ID, "
               "F.ZKRATKA_STATU as PRIJEMCE_STAT_ZKRATKA, A.PRIJEMCE_PLATI_HOTOVE, A.SAMOODVOZ, A.COLLI, A.FIREMNI_POZNAMKA, "
               "A.TISKNUTA_POZNAMKA, A.ZACLENI, A.VYCLENI, "
               "(select count(*) FROM/**/ SPE_VAZEBNI_ZAS_PRE V1 WHERE/**/ V1.ID_ZASILKA = A.ID) as POCET_PREPRAV, "
               "(select count(*) FROM/**/ SPE_VAZEBNI_ZAS_PRE V2 WHERE/**/ V2.ID_PREPRAVA = AP.ID) as POCET_ZASILEK, "
               "AP.ID as ID_PREPRAVA, AP.CISLO_PREPRAVY, AP.ID_TAHAC, AP.SPZT, AP.ID_NAVES, AP.SPZN, AP.ID_RIDIC, AP.RIDIC, "
               "TRIM(CP.PRIJMENI) || ' ' || TRIM(CP.JMENO) as RIDIC_LOOKUP, AP.DOPRAVCE_ID, AP.DOPRAVCE_NAZEV_FIRMY, "
               "BP.ZKRATKA as DOPRAVCE_ZKRATKA, AP.TISKNUTA_POZNAMKA as TISKNUTA_POZNAMKA_PREPR, "
               "AP.FIREMNI_POZNAMKA as FIREMNI_POZNAMKA_PREPR, AP.EXPORTOVAT, A.CASTKA_DOMACI_FAKTUROVANA as FAKTURACE_ZAS, "
               "AP.CASTKA_DOMACI_FAKTUROVANA as FAKTURACE_PRE, A.FAKT_VYDANA as FAKTURA_VYDANA, AP.FAKT_PRIJATA as FAKTURA_PRIJATA, "
               "cast('' as varchar(15)) as NAKLADKA_CASY, cast('' as varchar(15)) as VYKLADKA_CASY "
               "from SPE_VAZEBNI_ZAS_PRE X right join SPE_ZASILKY A on X.ID_ZASILKA = A.ID "
               "left join SPE_STAVY_ZASILEK B on B.ID = A.ID_STAVY_ZASILEK "
               "left join SPE_STAVY_ZASILEK C on C.ID = A.ID_STAVY_ZAS_OBJEDNAVATEL "
               "left join ALL_STATY D on D.ID = A.ODESILATEL_STAT_ID left join ALL_STATY E on E.ID = A.NAKLADKA_STAT_ID "
               "left join ALL_STATY F on F.ID = A.PRIJEMCE_STAT_ID left join ALL_STATY G on G.ID = A.VYKLADKA_STAT_ID "
               "left join SPE_ZASILKY_SKUPINY H on H.ID = A.ID_SKUPINY left join ALL_FIRMY I on I.ID = A.OBJEDNAVATEL_ID "
               "left join SPE_PREPRAVY AP on AP.ID = X.ID_PREPRAVA left join ALL_FIRMY BP on BP.ID = AP.DOPRAVCE_ID "
               "left join DOP_RIDICI CP on CP.ID = AP.ID_RIDIC");
}

// The journal's main condition leaves out settled consignments, those whose VYRIZENO is 'T'.
// Filters are added to this select, and rowsSelect's comment explains why its sub-selects avoid a
// plain "WHERE ".
QString TsDenikForm::baseSelect()
{
    return rowsSelect() + QStringLiteral(" WHERE A.VYRIZENO <> 'T'");
}

// Lists the consignment columns that the grid and the detail pages may change. The constructor
// builds the modify statement from exactly this list, and every other grid column becomes
// read-only. The list holds 9 + 13 + 4 + 13 + 12 = 51 names.
QStringList TsDenikForm::writtenColumns()
{
    QStringList columns{
        QStringLiteral("CISLO_ZASILKY"),    QStringLiteral("OBJEDNAVATEL_NAZEV_FIRMY"),  QStringLiteral("POZICE_OBJEDNAVATELE"),
        QStringLiteral("ID_STAVY_ZASILEK"), QStringLiteral("ID_STAVY_ZAS_OBJEDNAVATEL"), QStringLiteral("ODESILATEL_NAZEV_FIRMY"),
        QStringLiteral("ODESILATEL_ULICE"), QStringLiteral("ODESILATEL_MESTO"),          QStringLiteral("ODESILATEL_PSC")};
    for (const char* prefix : {"NAKLADKA_", "VYKLADKA_"}) {
        for (const char* column : {"MISTO", "ULICE", "ULICE2", "MESTO", "PSC", "DATUM_OD", "DATUM_DO", "CAS_OD", "CAS_DO", "KOD_OBLASTI",
                                   "TELEFON", "KONTAKTNI_OSOBA", "POZNAMKA"})
            columns << QString::fromLatin1(prefix) + QString::fromLatin1(column);
        // The recipient's four address columns go in once, between the loading and the unloading
        // columns, because only the first prefix matches. Their place in the list does not matter
        // to the SQL.
        if (QString::fromLatin1(prefix) == QLatin1String("NAKLADKA_"))
            columns << QStringLiteral("PRIJEMCE_NAZEV_FIRMY") << QStringLiteral("PRIJEMCE_ULICE") << QStringLiteral("PRIJEMCE_MESTO")
                    << QStringLiteral("PRIJEMCE_PSC");
    }
    columns << QStringLiteral("COLLI") << QStringLiteral("FIREMNI_POZNAMKA") << QStringLiteral("TISKNUTA_POZNAMKA")
            << QStringLiteral("ZACLENI") << QStringLiteral("VYCLENI") << QStringLiteral("SAMOODVOZ")
            << QStringLiteral("PRIJEMCE_PLATI_HOTOVE") << QStringLiteral("ODESILATEL_PLATI_HOTOVE") << QStringLiteral("VYKLADKA_PRIJEZD")
            << QStringLiteral("VYKLADKA_ODJEZD") << QStringLiteral("NAKLADKA_PRIJEZD") << QStringLiteral("NAKLADKA_ODJEZD");
    return columns;
}

// Case-sensitive match of a result column name against the 18 transport columns. A consignment
// column or an unknown name gives false.
bool TsDenikForm::isTransportColumn(const QString& field)
{
    for (const char* column : kTransportColumns) {
        if (field == QLatin1String(column))
            return true;
    }
    return false;
}

// Sets up the grid columns and painters, the row writing, the toolbar and menu actions, the detail
// timer, the page layout and the drag-and-drop handling, in that order. installDispatching needs
// the vehicle panel that buildPages creates.
TsDenikForm::TsDenikForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TsDenikForm"));
    setWindowTitle(QStringLiteral("Spediční deník"));
    // The journal starts from the unfiltered open-consignment select. The filter form named below
    // replaces it through applyFilter.
    setSelect(baseSelect());
    // One grid column: result field, caption, width in pixels, and whether it is shown at first.
    struct Col
    {
        const char* field;
        const char* caption;
        int width;
        bool visible;
    };
    // Shown at first: what a dispatcher reads every day, fitting a 1280 px screen; the others are a
    // click away in the column menu.
    const Col columns[] = {{"CISLO_ZASILKY", "Číslo", 90, false},
                           {"OBJEDNAVATEL_NAZEV_FIRMY", "Objednavatel", 150, false},
                           {"CISLO_SKUPINY", "CODE", 80, true},
                           {"POZICE_OBJEDNAVATELE", "Zakázka", 90, true},
                           {"NAKLADKA_MESTO", "Nakl. (město)", 100, true},
                           {"NAKLADKA_DATUM_DO", "Nakl. do", 75, true},
                           {"VYKLADKA_MESTO", "Vykl. (město)", 100, true},
                           {"VYKLADKA_DATUM_DO", "Vykl. do", 75, true},
                           {"STAV_ZASILKY", "Stav", 60, true},
                           {"STAV_ZASILKY_OBJEDNAVATEL", "Stav CODE", 60, false},
                           {"NAKLADKA_MISTO", "Nakl. (firma)", 120, false},
                           {"NAKLADKA_DATUM_OD", "Nakl. od", 75, false},
                           {"VYKLADKA_MISTO", "Vykl. (firma)", 120, false},
                           {"VYKLADKA_DATUM_OD", "Vykl. od", 75, false},
                           {"COLLI", "COLLI", 50, false},
                           {"POCET_PREPRAV", "Přepravy", 55, false},
                           {"OBJEDNAVATEL_ZKRATKA", "Objedn.", 60, false},
                           {"TISKNUTA_POZNAMKA", "Poznámka tisk", 120, false},
                           {"FIREMNI_POZNAMKA", "Poznámka firemní", 120, false},
                           {"NAKLADKA_CASY", "Nakl. Od-Do", 80, false},
                           {"VYKLADKA_CASY", "Vykl. Od-Do", 80, false},
                           {"CISLO_PREPRAVY", "Číslo přepravy", 90, true},
                           {"SPZT", "SPZ", 75, true},
                           {"SPZN", "SPZ návěs", 75, false},
                           {"RIDIC", "Řidič", 110, true},
                           {"DOPRAVCE_NAZEV_FIRMY", "Dopravce", 140, false},
                           {"DOPRAVCE_ZKRATKA", "Dop.", 60, false},
                           {"EXPORTOVAT", "Export", 45, false},
                           {"POCET_ZASILEK", "Počet zásilek", 60, false},
                           {"FAKTURACE_ZAS", "Fakturace Zás.", 90, true},
                           {"FAKTURACE_PRE", "Fakturace Přep.", 90, true},
                           {"FAKTURA_VYDANA", "Faktura vydaná", 90, false},
                           {"FAKTURA_PRIJATA", "Faktura přijatá", 90, false},
                           {"ID_PREPRAVA", "ID přepravy", 50, false},
                           {"ID_TAHAC", "ID tahače", 50, false},
                           {"ID_NAVES", "ID návěsu", 50, false},
                           {"DOPRAVCE_ID", "ID dopravce", 50, false},
                           {"ID", "ID", 50, false}};
    // Computed once and reused for the modify statement below. A column missing from it, such as
    // CISLO_SKUPINY, STAV_ZASILKY or any transport column, is made read-only here.
    const QStringList written = writtenColumns();
    for (const Col& c : columns) {
        const QString field = QString::fromLatin1(c.field);
        addColumn(field, QString::fromUtf8(c.caption), c.width, c.visible);
        if (!written.contains(field))
            setColumnReadOnly(field);
    }
    // EXPORTOVAT is drawn as a checkbox but cannot be ticked in the grid; it changes only through
    // the export mark button added further down.
    setColumnCheckBox(QStringLiteral("EXPORTOVAT"));
    setColumnReadOnly(QStringLiteral("EXPORTOVAT"));
    // Both amount columns get a footer summary and the same number format. For example,
    // consignment amounts of 100 and 200 on two rows sum to 300, while the transport column's
    // footer shows the largest single value.
    for (const char* amount : {"FAKTURACE_ZAS", "FAKTURACE_PRE"}) {
        const QString field = QString::fromLatin1(amount);
        changeGridColumn(Grid(), field, [field](DataGrid::Column& c) {
            // A transport repeats on every row of its consignments: its amount counts once.
            c.summary = field == QLatin1String("FAKTURACE_PRE") ? SummaryKind::Max : SummaryKind::Sum;
            c.format = QStringLiteral("# ### ##0.00");
        });
    }
    // The footer shows the summaries above, and the group panel lets the user group rows by any
    // column. Groups are expanded again after each open by applyFilter and afterOpen.
    DataGrid* grid = dataGrid(Grid());
    grid->setFooterVisible(true);
    grid->setGroupPanelVisible(true);
    grid->setKeyField(QStringLiteral("ID"));
    grid->setEditable(true);
    // Gives every column a painter that can replace the text and colours. Returning false leaves
    // the cell to the grid's default painting.
    for (const DataGrid::Column& column : grid->columns()) {
        changeGridColumn(Grid(), column.field, [this](DataGrid::Column& c) {
            const QString field = c.field;
            c.painter = [this, field](QPainter* painter, const QStyleOptionViewItem& option, const DataGrid::Cell& cell) {
                QStyleOptionViewItem item(option);
                QString text = cell.text;
                // The two time columns are empty in the select and get their text here from the
                // row's arrival and departure. field.left(9) gives "NAKLADKA_" or "VYKLADKA_", so
                // "NAKLADKA_CASY" reads NAKLADKA_PRIJEZD and NAKLADKA_ODJEZD.
                if (field == QLatin1String("NAKLADKA_CASY") || field == QLatin1String("VYKLADKA_CASY")) {
                    const QString prefix = field.left(9);
                    TMyIBDataSet* data = IBData();
                    text = arrivalDepartureText(data->valueAt(cell.row, data->fieldIndex(prefix + QStringLiteral("PRIJEZD"))),
                                                data->valueAt(cell.row, data->fieldIndex(prefix + QStringLiteral("ODJEZD"))));
                } else if (field == QLatin1String("RIDIC")) {
                    const QString lookup =
                        IBData()->valueAt(cell.row, IBData()->fieldIndex(QStringLiteral("RIDIC_LOOKUP"))).toString().trimmed();
                    if (!lookup.isEmpty())
                        text = lookup;
                }
                // adjustCell decides the colours. The default painting is used only when neither
                // the colours nor the text differ from the plain cell.
                const bool adjusted = adjustCell(cell.row, field, item);
                if (!adjusted && text == cell.text)
                    return false;
                drawAdjustedCell(painter, item, text, {});
                return true;
            };
        });
    }
    // Multi-selection feeds both the export marking and the "only marked records" variant of
    // "Složit CODE".
    setGridMultiSelect(Grid(), true);
    // Settings read by the list base class: the table, the change message sent after edits, the
    // editor, a print form keyed by ID, and the filter form. The filter form is built for this
    // journal and is always shown.
    Tabulka = QStringLiteral("SPE_ZASILKY");
    ZpravaAktualizace = SPE_ZASILKY_CHANGE;
    TridaEditace = editorClass<TsZasilkyEditForm>();
    TridaTisku = []() -> QWidget* { return new TsZasilkyPrintFrm; };
    PoleTisku = QStringLiteral("ID");
    TridaFiltru = [](TSabCiselnik* list) -> ListFilter* { return new TsDenikFiltrForm(static_cast<TsDenikForm*>(list)); };
    VzdyZobrazitFiltr = true;

    // The rows are written by hand: exactly the consignment columns the journal edits; the grid
    // never inserts or deletes a consignment by itself.
    TMyIBDataSet* data = IBData();
    // Without cached updates, a post writes the row through the modify statement right away; the
    // posted handler below then commits it.
    data->setCachedUpdates(false);
    // For example, the first assignment reads "CISLO_ZASILKY = :CISLO_ZASILKY". :OLD_ID is the
    // row's key as it was before the edit.
    QStringList assignments;
    for (const QString& column : written)
        assignments << column + QStringLiteral(" = :") + column;
    data->setModifySql(QStringLiteral("update SPE_ZASILKY set ") + assignments.join(QStringLiteral(", "))
                       + QStringLiteral(" where ID = :OLD_ID"));
    data->setInsertSql(QStringLiteral("update SPE_ZASILKY set ID = ID where ID = -1"));
    data->setDeleteSql(QStringLiteral("Delete from SPE_ZASILKY where ID = -1"));
    // Entering or leaving edit state switches the row save and cancel actions on or off.
    connect(data, &TMyIBDataSet::stateChanged, this, [this] { updateRowActions(); });
    // Commit retaining keeps the transaction and the journal's open result in use after each
    // written row. A failed commit is reported and the row actions are still updated.
    connect(data, &TMyIBDataSet::posted, this, [this] {
        try {
            IBData()->transaction()->commitRetaining();
        } catch (const std::exception& e) {
            Chyba(QStringLiteral("Chyba při zapisování změn."), errorText(e));
        }
        updateRowActions();
    });

    QToolBar* bar = ToolBar1();
    bar->addSeparator();
    m_ulozitRadek = bar->addAction(QStringLiteral("Uložit řádek"));
    m_ulozitRadek->setObjectName(QStringLiteral("ActionUlozitRadek"));
    m_zrusitRadek = bar->addAction(QStringLiteral("Zrušit změny řádku"));
    m_zrusitRadek->setObjectName(QStringLiteral("ActionZrusitRadek"));
    connect(m_ulozitRadek, &QAction::triggered, this, [this] { ulozitRadek(); });
    connect(m_zrusitRadek, &QAction::triggered, this, &TsDenikForm::zrusitRadek);
    m_odebrat = bar->addAction(QStringLiteral("Odebrat přepravu ze zásilky"));
    m_odebrat->setObjectName(QStringLiteral("ActionOdebratPrepravu"));
    connect(m_odebrat, &QAction::triggered, this, &TsDenikForm::OdebratPrepravuClick);
    // Marks or unmarks the transports of the selected rows, or of the current row when nothing is
    // selected. Rows with no transport are skipped, so rows carrying transports 12 and 15 give the
    // list "(12,15)". The change message is sent with no consignment id, so handleMessage passes
    // it to the base class and does not re-read a single consignment.
    addExportMarkButton(
        *this, QStringLiteral("BtnExportPreprav"), QStringLiteral("Označit pro export"),
        [this](bool mark) {
            QStringList keys;
            const int field = IBData()->fieldIndex(QStringLiteral("ID_PREPRAVA"));
            QList<int> rows = gridSelectedRows(Grid());
            if (rows.isEmpty() && gridCurrentRow(Grid()) >= 0)
                rows << gridCurrentRow(Grid());
            for (int row : std::as_const(rows)) {
                const QVariant id = IBData()->valueAt(row, field);
                if (!id.isNull())
                    keys << QString::number(id.toLongLong());
            }
            if (keys.isEmpty())
                return;
            if (OznacitExportPreprav(*IBData()->database(), u'(' + keys.join(u',') + u')', mark))
                PoslatZpravu(this, SPE_ZASILKY_CHANGE, 0, handle());
        },
        m_exportOn, m_exportOff);
    // Checked by default. FirstShow may restore the user's choice, and rowChanged reads it to
    // decide between loading details and hiding them.
    m_autoRefresh = bar->addAction(QStringLiteral("Automatické načítání detailů při změně řádku"));
    m_autoRefresh->setObjectName(QStringLiteral("ActionAutoRefreshDetails"));
    m_autoRefresh->setCheckable(true);
    m_autoRefresh->setChecked(true);

    // Context-menu entry placed before the grid's own first entry. It is shown only when the
    // focused column is CISLO_SKUPINY or POZICE_OBJEDNAVATELE, and in the second case it works on
    // the marked records only.
    m_slozit = new QAction(QStringLiteral("Složit CODE na..."), this);
    m_slozit->setObjectName(QStringLiteral("ItemSlozitCode"));
    connect(m_slozit, &QAction::triggered, this, &TsDenikForm::SlozitCodeClick);
    QMenu* menu = grid->contextMenu();
    menu->insertAction(menu->actions().value(0), m_slozit);
    connect(menu, &QMenu::aboutToShow, this, [this] {
        const QString field = focusedField();
        m_slozit->setVisible(field == QLatin1String("CISLO_SKUPINY") || field == QLatin1String("POZICE_OBJEDNAVATELE"));
        m_slozit->setText(field == QLatin1String("POZICE_OBJEDNAVATELE") ? QStringLiteral("Složit CODE na... (pouze označené záznamy)")
                                                                         : QStringLiteral("Složit CODE na..."));
    });

    // Single-shot 300 ms timer that rowChanged restarts on each row move. Scrolling through ten
    // rows quickly therefore loads details once, 300 ms after the last move.
    m_detailTimer = new QTimer(this);
    m_detailTimer->setSingleShot(true);
    m_detailTimer->setInterval(300);
    connect(m_detailTimer, &QTimer::timeout, this, &TsDenikForm::refreshDetails);
    connect(grid, &DataGrid::currentRowChanged, this, &TsDenikForm::rowChanged);
    buildPages();
    installDispatching();
    resize(1200, 760);
}

// Takes the journal grid out of the form's vertical layout and puts a horizontal splitter in its
// place at the same index, with stretch 1. The left side holds a vertical splitter with the grid
// above and the detail pages below; the right side holds the vehicle panel.
void TsDenikForm::buildPages()
{
    // The grid on the upper left, the vehicle panel on the right, the pages below.
    auto* layout = qobject_cast<QVBoxLayout*>(this->layout());
    QWidget* grid = gridWidget(Grid());
    const int index = layout->indexOf(grid);
    layout->removeWidget(grid);
    auto* across = new QSplitter(Qt::Horizontal, this);
    across->setObjectName(QStringLiteral("SplitterSPZ"));
    m_splitter = new QSplitter(Qt::Vertical, across);
    m_splitter->setObjectName(QStringLiteral("SplitterZalozky"));
    m_splitter->addWidget(grid);
    m_vehiclePanel = new VehiclePanel(IBData()->database(), across);
    across->addWidget(m_splitter);
    across->addWidget(m_vehiclePanel);
    layout->insertWidget(index, across, 1);

    m_pages = new QTabWidget(m_splitter);
    m_pages->setObjectName(QStringLiteral("PageControlDetaily"));
    m_splitter->addWidget(m_pages);
    // Binds the detail pages' edits to the journal's current row. fieldPage binds its controls to
    // it, so it must exist before the pages are built.
    m_binder = new FieldBinder(IBData(), this);

    // Goods of the focused consignment, edited here.
    auto* goodsPage = new QWidget(m_pages);
    auto* goodsColumn = new QVBoxLayout(goodsPage);
    goodsColumn->setContentsMargins(0, 0, 0, 0);
    auto* goodsBar = new QToolBar(goodsPage);
    goodsBar->setObjectName(QStringLiteral("ToolBarZbozi"));
    goodsColumn->addWidget(goodsBar);
    // The focused consignment's goods, read through a stored procedure whose parameter
    // refreshGoods sets. Cached updates keep new, changed and deleted lines in memory until
    // saveGoods applies them.
    m_goods = new TMyIBDataSet(IBData()->database(), this);
    m_goods->setObjectName(QStringLiteral("IBDataZbozi"));
    m_goods->setSelectSql(QStringLiteral("select * from SPE_SEL_ZASILKY_ZBOZI(:ID_ZASILKY)"));
    m_goods->setCachedUpdates(true);
    m_goodsGrid = new DataGrid(goodsPage);
    m_goodsGrid->setObjectName(QStringLiteral("GridZbozi"));
    m_goodsGrid->setDataSet(m_goods);
    m_goodsGrid->setEditable(true);
    const QList<QPair<const char*, const char*>> goodsColumns = {{"CISLO_RADKU", "Číslo řádku"},
                                                                 {"CISLO_DRUHU_ZBOZI", "Druh zboží (číslo)"},
                                                                 {"DRUH_ZBOZI", "Druh zboží"},
                                                                 {"MERNA_JEDNOTKA", "MJ"},
                                                                 {"POCET_JEDNOTEK", "Poč. MJ"},
                                                                 {"OBAL", "Obal"},
                                                                 {"COLLI", "Colli"},
                                                                 {"ROZMERY", "Rozměry"},
                                                                 {"BRUTTO", "Brutto (kg)"},
                                                                 {"KUBATURA", "Kubatura (m3)"},
                                                                 {"LOZNE_METRY", "Ložné metry (m2)"},
                                                                 {"NAKLADKA_DATUM_OD", "Datum od (nakl.)"},
                                                                 {"NAKLADKA_CAS_OD", "Čas od (nakl.)"},
                                                                 {"NAKLADKA_DATUM_DO", "Datum do (nakl.)"},
                                                                 {"NAKLADKA_CAS_DO", "Čas do (nakl.)"},
                                                                 {"NAKLADKA_MISTO", "Firma (nakl.)"},
                                                                 {"NAKLADKA_ULICE", "Ulice (nakl.)"},
                                                                 {"NAKLADKA_ULICE2", "Ulice 2 (nakl.)"},
                                                                 {"NAKLADKA_MESTO", "Město (nakl.)"},
                                                                 {"NAKLADKA_PSC", "PSČ (nakl.)"},
                                                                 {"NAKLADKA_STAT", "Stát (nakl.)"},
                                                                 {"VYKLADKA_DATUM_OD", "Datum od (vykl.)"},
                                                                 {"VYKLADKA_CAS_OD", "Čas od (vykl.)"},
                                                                 {"VYKLADKA_DATUM_DO", "Datum do (vykl.)"},
                                                                 {"VYKLADKA_CAS_DO", "Čas do (vykl.)"},
                                                                 {"VYKLADKA_MISTO", "Firma (vykl.)"},
                                                                 {"VYKLADKA_ULICE", "Ulice (vykl.)"},
                                                                 {"VYKLADKA_ULICE2", "Ulice 2 (vykl.)"},
                                                                 {"VYKLADKA_MESTO", "Město (vykl.)"},
                                                                 {"VYKLADKA_PSC", "PSČ (vykl.)"},
                                                                 {"VYKLADKA_STAT", "Stát (vykl.)"}};
    for (const auto& [field, caption] : goodsColumns)
        m_goodsGrid->addColumn(QString::fromLatin1(field), QString::fromUtf8(caption));
    goodsColumn->addWidget(m_goodsGrid, 1);
    QAction* newLine = goodsBar->addAction(QStringLiteral("Nový"));
    newLine->setObjectName(QStringLiteral("ActionZboziNovy"));
    connect(newLine, &QAction::triggered, this, &TsDenikForm::addGoodsLine);
    QAction* deleteLine = goodsBar->addAction(QStringLiteral("Smazat"));
    deleteLine->setObjectName(QStringLiteral("ActionZboziSmazat"));
    connect(deleteLine, &QAction::triggered, this, &TsDenikForm::deleteGoodsLine);
    QAction* saveLines = goodsBar->addAction(QStringLiteral("Uložit"));
    saveLines->setObjectName(QStringLiteral("ActionZboziUlozit"));
    connect(saveLines, &QAction::triggered, this, &TsDenikForm::saveGoods);
    QAction* cancelLines = goodsBar->addAction(QStringLiteral("Zrušit změny"));
    cancelLines->setObjectName(QStringLiteral("ActionZboziZrusit"));
    // Drops the line being edited first, then every change not yet applied.
    connect(cancelLines, &QAction::triggered, this, [this] {
        m_goods->cancel();
        m_goods->cancelUpdates();
    });
    // Lines swap their numbers with the neighbour; the swap is saved with the other changes.
    for (const bool down : {false, true}) {
        QAction* move = goodsBar->addAction(down ? QStringLiteral("Řádek dolů") : QStringLiteral("Řádek nahoru"));
        move->setObjectName(down ? QStringLiteral("ActionZboziDolu") : QStringLiteral("ActionZboziNahoru"));
        // MoveRow does nothing useful without lines, so a closed or empty goods set is left alone.
        connect(move, &QAction::triggered, this, [this, down] {
            if (m_goods->isOpen() && !m_goods->isEmpty())
                MoveRow(*m_goodsGrid, down, QStringLiteral("CISLO_RADKU"));
        });
    }
    // Delete needs at least one line, and save and cancel need a line in edit or changes not yet
    // applied. setEnabledWhy shows the given reason while an action is disabled.
    const auto updateGoodsActions = [this, deleteLine, saveLines, cancelLines] {
        const bool lines = m_goods->isOpen() && !m_goods->isEmpty();
        const bool pending = m_goods->isEditing() || m_goods->hasPendingUpdates();
        setEnabledWhy(deleteLine, lines, QStringLiteral("Zásilka nemá žádné zboží."));
        setEnabledWhy(saveLines, pending, QStringLiteral("Zboží nemá neuložené změny."));
        setEnabledWhy(cancelLines, pending, QStringLiteral("Zboží nemá neuložené změny."));
    };
    connect(m_goods, &TMyIBDataSet::opened, this, updateGoodsActions);
    connect(m_goods, &TMyIBDataSet::closed, this, updateGoodsActions);
    connect(m_goods, &TMyIBDataSet::posted, this, updateGoodsActions);
    connect(m_goods, &TMyIBDataSet::stateChanged, this, updateGoodsActions);
    connect(m_goods, &TMyIBDataSet::rowRemoved, this, updateGoodsActions);
    // refreshDetails and the tooltips find pages by the Page... indices, so these must follow the
    // order of the addTab calls below. A tab inserted earlier shifts every later index.
    m_pages->addTab(goodsPage, QStringLiteral("Zboží"));

    // The sender and recipient pages are editable and bound to the journal row, and their columns
    // are all in writtenColumns.
    m_pages->addTab(fieldPage({{"ODESILATEL_NAZEV_FIRMY", "Firma:"},
                               {"ODESILATEL_ULICE", "Ulice:"},
                               {"ODESILATEL_MESTO", "Město:"},
                               {"ODESILATEL_PSC", "PSČ:"},
                               {"NAKLADKA_MISTO", "Místo nakládky:"},
                               {"NAKLADKA_ULICE", "Ulice nakládky:"},
                               {"NAKLADKA_MESTO", "Město nakládky:"},
                               {"NAKLADKA_PSC", "PSČ nakládky:"},
                               {"NAKLADKA_TELEFON", "Telefon:"},
                               {"NAKLADKA_KONTAKTNI_OSOBA", "Kontaktní osoba:"}},
                              false),
                    QStringLiteral("Odesílatel"));
    m_pages->addTab(fieldPage({{"PRIJEMCE_NAZEV_FIRMY", "Firma:"},
                               {"PRIJEMCE_ULICE", "Ulice:"},
                               {"PRIJEMCE_MESTO", "Město:"},
                               {"PRIJEMCE_PSC", "PSČ:"},
                               {"VYKLADKA_MISTO", "Místo vykládky:"},
                               {"VYKLADKA_ULICE", "Ulice vykládky:"},
                               {"VYKLADKA_MESTO", "Město vykládky:"},
                               {"VYKLADKA_PSC", "PSČ vykládky:"},
                               {"VYKLADKA_TELEFON", "Telefon:"},
                               {"VYKLADKA_KONTAKTNI_OSOBA", "Kontaktní osoba:"}},
                              false),
                    QStringLiteral("Příjemce"));
    // Left empty here. On the first visit refreshDetails embeds a transport list filtered by the
    // consignment.
    auto* transportsPage = new QWidget(m_pages);
    transportsPage->setObjectName(QStringLiteral("PagePrepravy"));
    m_pages->addTab(transportsPage, QStringLiteral("Přepravy"));
    m_pages->setTabToolTip(PagePrepravy, QStringLiteral("Přepravy (patřící k vybrané zásilce)"));
    m_pages->addTab(fieldPage({{"ZACLENI", "Zaclení:"}, {"VYCLENI", "Vyclení:"}}, false), QStringLiteral("Zaclení a vyclení"));
    m_pages->addTab(fieldPage({{"NAKLADKA_PRIJEZD", "Příjezd na nakládku:"},
                               {"NAKLADKA_ODJEZD", "Odjezd z nakládky:"},
                               {"VYKLADKA_PRIJEZD", "Příjezd na vykládku:"},
                               {"VYKLADKA_ODJEZD", "Odjezd z vykládky:"}},
                              false),
                    QStringLiteral("Časy"));
    m_pages->addTab(fieldPage({{"TISKNUTA_POZNAMKA", "Poznámka tisk:"}, {"FIREMNI_POZNAMKA", "Poznámka firemní:"}}, false),
                    QStringLiteral("Poznámky zásilka"));
    // The transport notes come from transport columns that the modify statement does not write, so
    // this page is read-only.
    m_pages->addTab(fieldPage({{"TISKNUTA_POZNAMKA_PREPR", "Poznámka tisk:"}, {"FIREMNI_POZNAMKA_PREPR", "Poznámka firemní:"}}, true),
                    QStringLiteral("Poznámky přeprava"));
    auto* consignmentsPage = new QWidget(m_pages);
    consignmentsPage->setObjectName(QStringLiteral("PageZasilky"));
    m_pages->addTab(consignmentsPage, QStringLiteral("Zásilky"));
    m_pages->setTabToolTip(PageZasilky, QStringLiteral("Zásilky (patřící k k přepravě u vybrané zásilky)"));

    // Invoice items: issued ones of every consignment on the row's transport and of its own
    // consignment on the left, received ones of the transport on the right.
    m_invoiceSplitter = new QSplitter(Qt::Horizontal, m_pages);
    m_invoiceSplitter->setObjectName(QStringLiteral("SplitterFakturace"));
    // Issued items come from every consignment linked to the row's transport and from the row's
    // own consignment. distinct collapses an item that matches through more than one link row.
    m_issuedItems = new TMyIBDataSet(IBData()->database(), this);
    m_issuedItems->setObjectName(QStringLiteral("IBDataFaktPolVydane"));
    m_issuedItems->setSelectSql(QStringLiteral(
        "select distinct a.ID, a.ID_ZASILKY, a.POPIS, a.CENA_ZAKLAD, a.DPH_PROCENTA, a.DPH_CASTKA, a.CENA_S_DPH, a.MNOZSTVI, "
        "a.CENA_ZAKLAD * a.MNOZSTVI as ZAKLAD_CELKEM, a.CENA_S_DPH * a.MNOZSTVI as S_DPH_CELKEM "
        "from SPE_VAZEBNI_ZAS_PRE x right join SPE_ZASILKY_FAKT_POL a on x.ID_ZASILKA = a.ID_ZASILKY "
        "where x.ID_PREPRAVA = :ID_PREPRAVA or a.ID_ZASILKY = :ID_ZASILKA"));
    m_receivedItems = new TMyIBDataSet(IBData()->database(), this);
    m_receivedItems->setObjectName(QStringLiteral("IBDataFaktPolPrijate"));
    m_receivedItems->setSelectSql(QStringLiteral("Select p.*, p.CENA_ZAKLAD * p.MNOZSTVI as ZAKLAD_CELKEM, "
                                                 "p.CENA_S_DPH * p.MNOZSTVI as S_DPH_CELKEM from SPE_PREPRAVY_FAKT_POL p "
                                                 "where p.ID_PREPRAVY = :ID_PREPRAVA"));
    // Both item grids show the same columns. The two totals are computed in SQL as unit price
    // times quantity.
    for (TMyIBDataSet* items : {m_issuedItems, m_receivedItems}) {
        auto* itemsGrid = new DataGrid(m_invoiceSplitter);
        itemsGrid->setObjectName(items == m_issuedItems ? QStringLiteral("GridFaktPolVydane") : QStringLiteral("GridFaktPolPrijate"));
        itemsGrid->setDataSet(items);
        for (const auto& [field, caption] : QList<QPair<const char*, const char*>>{{"POPIS", "Popis"},
                                                                                   {"CENA_ZAKLAD", "Cena základ /MJ"},
                                                                                   {"DPH_PROCENTA", "DPH %"},
                                                                                   {"DPH_CASTKA", "DPH"},
                                                                                   {"CENA_S_DPH", "Cena s DPH /MJ"},
                                                                                   {"MNOZSTVI", "Počet MJ"},
                                                                                   {"ZAKLAD_CELKEM", "Základ celkem"},
                                                                                   {"S_DPH_CELKEM", "s DPH celkem"}})
            itemsGrid->addColumn(QString::fromLatin1(field), QString::fromUtf8(caption));
        m_invoiceSplitter->addWidget(itemsGrid);
    }
    m_pages->addTab(m_invoiceSplitter, QStringLiteral("Fakturace"));
    // Remembers the left grid's share of the splitter width, for example 600 of 1000 pixels gives
    // 0.6. refreshDetails reapplies it and saveSettings stores it.
    connect(m_invoiceSplitter, &QSplitter::splitterMoved, this, [this] {
        const int width = m_invoiceSplitter->width();
        if (width > 0)
            m_invoiceRatio = double(m_invoiceSplitter->sizes().value(0)) / width;
    });
    // A tab switch loads that page at once, with no wait for the timer.
    connect(m_pages, &QTabWidget::currentChanged, this, [this] { refreshDetails(); });
}

// Builds a form page of label and control pairs for journal columns. Note-like columns (any
// POZNAMKA, ZACLENI, VYCLENI) get multi-line edits and the rest get single-line edits. Only
// editable pages are bound to the journal row.
QWidget* TsDenikForm::fieldPage(const QList<QPair<const char*, const char*>>& fields, bool readOnly)
{
    auto* page = new QWidget(m_pages);
    auto* form = new QFormLayout(page);
    for (const auto& [field, label] : fields) {
        const QString name = QString::fromLatin1(field);
        const bool note = name.contains(QLatin1String("POZNAMKA")) || name == QLatin1String("ZACLENI") || name == QLatin1String("VYCLENI");
        QWidget* control = nullptr;
        if (note) {
            auto* edit = new QPlainTextEdit(page);
            edit->setReadOnly(readOnly);
            if (!readOnly)
                m_binder->bind(edit, name);
            // A note posts when it is left.
            edit->installEventFilter(this);
            control = edit;
        } else {
            auto* edit = new QLineEdit(page);
            edit->setReadOnly(readOnly);
            if (!readOnly)
                m_binder->bind(edit, name);
            // Leaving or confirming a single-line edit posts the row through ulozitRadek, but only
            // when the journal is in edit state.
            connect(edit, &QLineEdit::editingFinished, this, [this] {
                if (IBData()->isEditing())
                    ulozitRadek();
            });
            control = edit;
        }
        // The control is named after its column, for example "edODESILATEL_ULICE". Its accessible
        // name is the label without the colon, for example "Firma".
        control->setObjectName(QStringLiteral("ed") + name);
        auto* caption = new QLabel(QString::fromUtf8(label), page);
        caption->setBuddy(control);
        control->setAccessibleName(QString::fromUtf8(label).remove(u':'));
        form->addRow(caption, control);
    }
    return page;
}

// Restores the user's layout before the base class shows the form. With no settings file, the
// defaults set in code stay.
bool TsDenikForm::FirstShow()
{
    const QString file = userSettingsFile(QStringLiteral("TsDenikForm"));
    if (!file.isEmpty()) {
        IniFile ini(file);
        m_autoRefresh->setChecked(ini.readBool(kSection, QStringLiteral("autoRefreshDetails"), true));
        const int pages = ini.readInt(kSection, QStringLiteral("ZalozkyVyska"), 150);
        // A stored pages height is used only if it fits. With a splitter 700 pixels high and the
        // default 150, the sizes become 550 and 150; a stored 800 would be ignored.
        if (pages < m_splitter->height())
            m_splitter->setSizes({m_splitter->height() - pages, pages});
        const int vehicles = ini.readInt(kSection, QStringLiteral("SPZSirka"), 140);
        if (auto* across = qobject_cast<QSplitter*>(m_splitter->parentWidget()); across && vehicles < width())
            across->setSizes({width() - vehicles, vehicles});
        m_invoiceRatio = ini.readString(kSection, QStringLiteral("GridsFaktPolRatio"), QStringLiteral("0.5")).toDouble();
        // A ratio outside (0, 1), including text that does not parse as a number and so reads as
        // 0, falls back to an even split.
        if (m_invoiceRatio <= 0 || m_invoiceRatio >= 1)
            m_invoiceRatio = 0.5;
    }
    // The vehicle panel's columns keep the user's layout beside the journal's own.
    if (FormHost* host = FormHost::instance()) {
        DataGrid* panel = m_vehiclePanel->grid();
        panel->setIniFile(host->globalIni());
        panel->setSaveSettingsOption([host] { return host->option(QStringLiteral("ItemUzivNastaveniGridu")); },
                                     [host](bool on) { host->setOption(QStringLiteral("ItemUzivNastaveniGridu"), on); });
        panel->loadLayout(host->userSettings(), formClassName(this), getSettingFileName());
    }
    return TSabCiselnik::FirstShow();
}

// Replaces the journal's select with the filtered one. Before the first open completes, it only
// prepares the select and the transaction and leaves the opening to the base class. Later calls
// close, commit, reopen, focus the first row (or none if the result is empty) and refresh the
// actions. It returns false only when the reopen fails, after reporting the error.
bool TsDenikForm::applyFilter(const QString& select)
{
    TMyIBDataSet* data = IBData();
    if (!m_initialised) {
        // The first open reads once, with this select: the template keeps the select of an
        // active transaction.
        data->close();
        data->setSelectSql(select);
        if (!data->transaction()->isActive())
            data->transaction()->start();
        return true;
    }
    try {
        BusyCursor busy;
        data->close();
        if (data->transaction()->isActive())
            data->transaction()->commit();
        data->setSelectSql(select);
        data->open();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze otevřít seznam zásilek."), errorText(e));
        return false;
    }
    setGridCurrentRow(Grid(), data->isEmpty() ? -1 : 0, true);
    updateActions();
    // Queued so it runs after the current event finishes and the grid has taken in the new rows.
    QMetaObject::invokeMethod(
        this, [this] { dataGrid(Grid())->setAllGroupsCollapsed(false); }, Qt::QueuedConnection);
    return true;
}

// Runs after every open. Group expansion is queued each time, while the states, the details and
// the vehicle panel are set up only after the first open.
void TsDenikForm::afterOpen()
{
    QMetaObject::invokeMethod(
        this, [this] { dataGrid(Grid())->setAllGroupsCollapsed(false); }, Qt::QueuedConnection);
    if (m_initialised)
        return;
    loadStates();
    // Set before refreshDetails, which does nothing while the flag is false.
    m_initialised = true;
    refreshDetails();
    m_vehiclePanel->setMessageTarget(handle());
    m_vehiclePanel->reread();
}

// Fills m_states, which adjustCell uses to colour the two state columns.
void TsDenikForm::loadStates()
{
    reloadStates(m_states, IBData()->database());
}

// Value of one column at the grid's current row. It returns an empty (null) QVariant when there is
// no current row or the row is past the dataset's end, so callers test isNull() before using it.
QVariant TsDenikForm::rowValue(const char* field) const
{
    const int row = gridCurrentRow(Grid());
    TMyIBDataSet* data = IBData();
    if (row < 0 || row >= data->recordCount())
        return {};
    return data->valueAt(row, data->fieldIndex(QString::fromLatin1(field)));
}

QString TsDenikForm::focusedField() const
{
    return dataGrid(Grid())->focusedField();
}

// Repaints the whole viewport because the highlight of rows sharing a transport depends on which
// row is current. The bound editors are reloaded for the new row.
void TsDenikForm::rowChanged()
{
    dataGrid(Grid())->view()->viewport()->update();
    m_binder->load();
    updateRowActions();
    if (!m_initialised)
        return;
    // With auto-refresh on, details load after the timer's pause. With it off, the detail grids
    // are hidden so they do not show the previous row's data; refreshDetails shows them again.
    if (m_autoRefresh->isChecked()) {
        m_detailTimer->start();
    } else {
        m_goodsGrid->hide();
        if (m_transports)
            m_transports->Grid() ? gridWidget(m_transports->Grid())->hide() : void();
        if (m_consignments)
            m_consignments->Grid() ? gridWidget(m_consignments->Grid())->hide() : void();
    }
}

// Save and cancel follow the edit state. Removing a transport needs a transport on the current
// row, and the message explains why the action is disabled otherwise.
void TsDenikForm::updateRowActions()
{
    const bool editing = IBData()->isEditing();
    m_ulozitRadek->setEnabled(editing);
    m_zrusitRadek->setEnabled(editing);
    setEnabledWhy(m_odebrat, !rowValue("ID_PREPRAVA").isNull(), QStringLiteral("Zásilka nemá přidělenu žádnou přepravu"));
}

// Loads only the visible page for the current row. It stops the timer first, so a direct call from
// a tab switch or a refresh is not followed by a second load.
void TsDenikForm::refreshDetails()
{
    m_detailTimer->stop();
    if (!m_initialised)
        return;
    m_goodsGrid->show();
    if (m_transports)
        gridWidget(m_transports->Grid())->show();
    if (m_consignments)
        gridWidget(m_consignments->Grid())->show();
    BusyCursor busy;
    const QVariant consignment = rowValue("ID");
    const QVariant transport = rowValue("ID_PREPRAVA");
    switch (m_pages->currentIndex()) {
    case PageZbozi:
        refreshGoods();
        break;
    case PagePrepravy:
        try {
            // The transport list is created and embedded on the first visit. Later visits reopen
            // it only when it is closed or shows another consignment, so returning to the tab on
            // the same row does not read it again.
            if (!m_transports) {
                auto* list = new TsPrepravyForm;
                embedList(list, m_pages->widget(PagePrepravy), TsPrepravyForm::transportsOfConsignmentSelect(),
                          QStringLiteral("ID_ZASILKA"));
                m_transports = list;
                list->show();
            }
            if (!m_transports->IBData()->isOpen() || hostedValue(m_transports) != consignment)
                reopenHostedList(m_transports, consignment);
        } catch (const std::exception& e) {
            Chyba(QStringLiteral("Chyba při načítání detailu \"Přeprava\""), errorText(e));
        }
        break;
    case PageZasilky:
        try {
            // Same lazy pattern as the transport list, but keyed by the row's transport, so all
            // rows of one transport share one reading.
            if (!m_consignments) {
                auto* list = new TsZasilkyForm;
                embedList(list, m_pages->widget(PageZasilky), TsZasilkyForm::consignmentsOfTransportSelect(),
                          QStringLiteral("ID_PREPRAVA"));
                m_consignments = list;
                list->show();
            }
            if (!m_consignments->IBData()->isOpen() || hostedValue(m_consignments) != transport)
                reopenHostedList(m_consignments, transport);
        } catch (const std::exception& e) {
            Chyba(QStringLiteral("Chyba při načítání detailu \"Zásilky\""), errorText(e));
        }
        break;
    case PageFakturace:
        try {
            // Each item set is closed and its read transaction rolled back before the new
            // parameters apply. Only the issued items take the consignment parameter.
            for (TMyIBDataSet* items : {m_issuedItems, m_receivedItems}) {
                items->close();
                if (items->transaction()->isActive())
                    items->transaction()->rollback();
                if (items->hasParam(QStringLiteral("ID_ZASILKA")))
                    items->setParam(QStringLiteral("ID_ZASILKA"), consignment);
                items->setParam(QStringLiteral("ID_PREPRAVA"), transport);
                items->open();
            }
            // Reapplies the remembered split. With width 1000 and ratio 0.6, left is int(600.5) =
            // 600 and right is 400.
            const int width = m_invoiceSplitter->width();
            const int left = int(width * m_invoiceRatio + 0.5);
            m_invoiceSplitter->setSizes({left, width - left});
        } catch (const std::exception& e) {
            Chyba(QStringLiteral("Nelze načíst fakturační položky."), errorText(e));
        }
        break;
    default:
        break; // the other pages show columns of the row itself
    }
}

// Reloads the goods of the current consignment. Unsaved goods changes are saved first, so moving
// to another row does not drop them silently. It returns false after reporting a load error.
bool TsDenikForm::refreshGoods()
{
    if (m_goods->hasPendingUpdates() || m_goods->isEditing())
        saveGoods();
    try {
        m_goods->close();
        if (m_goods->transaction()->isActive())
            m_goods->transaction()->commit();
        m_goods->setParam(QStringLiteral("ID_ZASILKY"), rowValue("ID"));
        m_goods->open();
        // The insert and delete statements are built once, from the first opened result. An empty
        // update target marks that this has not happened yet.
        if (m_goods->updateTarget().isEmpty()) {
            const UpdateStatements statements = BuildUpdateStatements(*m_goods->database(), QStringLiteral("SPE_ZASILKY_ZBOZI"), m_goods);
            m_goods->setInsertSql(statements.insertSql);
            m_goods->setDeleteSql(statements.deleteSql);
            m_goods->setUpdateTarget({QStringLiteral("SPE_ZASILKY_ZBOZI"), statements.keyColumn, statements.columns});
        }
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze načíst seznam zboží zásilky"), errorText(e));
        return false;
    }
    return true;
}

// Appends a goods line to the current consignment with the next line number and the consignment's
// loading and unloading place. For existing lines numbered 1, 2 and 5 the new line gets 6, and on
// an empty list it gets 1. The line stays in edit until saved.
void TsDenikForm::addGoodsLine()
{
    if (!m_goods->isOpen() || rowValue("ID").isNull())
        return;
    int highest = 0;
    for (int row = 0; row < m_goods->recordCount(); ++row)
        highest = std::max(highest, m_goods->valueAt(row, m_goods->fieldIndex(QStringLiteral("CISLO_RADKU"))).toInt());
    try {
        // The new line's ID is taken from the generator before the line is appended; the generator
        // is asked for the next value with step 1.
        const qint64 id = ZjistiGEN_ID(*m_goods->database(), QStringLiteral("GEN_SPE_ZASILKY_ZBOZI_ID"), 1);
        m_goods->append();
        m_goods->setValue(QStringLiteral("ID"), id);
        m_goods->setValue(QStringLiteral("ID_ZASILKY"), rowValue("ID"));
        m_goods->setValue(QStringLiteral("CISLO_RADKU"), highest + 1);
        for (const char* prefix : {"NAKLADKA_", "VYKLADKA_"}) {
            const QString p = QString::fromLatin1(prefix);
            for (const char* column : {"MISTO", "ULICE", "ULICE2", "MESTO", "PSC"})
                m_goods->setValue(p + QString::fromLatin1(column), rowValue((p + QString::fromLatin1(column)).toLatin1().constData()));
            // The goods' STAT column receives the journal's country abbreviation, not the country
            // id.
            m_goods->setValue(p + QStringLiteral("STAT"), rowValue((p + QStringLiteral("STAT_ZKRATKA")).toLatin1().constData()));
        }
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze přidat řádek zboží."), errorText(e));
    }
}

// Moves the dataset to the goods grid's current line before removing it. With cached updates the
// deletion reaches the database only through saveGoods.
void TsDenikForm::deleteGoodsLine()
{
    if (!m_goods->isOpen() || m_goods->isEmpty() || m_goodsGrid->currentRow() < 0)
        return;
    m_goods->setRecNo(m_goodsGrid->currentRow());
    m_goods->remove();
}

// Posts a line in edit, applies every cached change, and commits while keeping the transaction.
// Errors are reported and not passed on, so refreshGoods goes on to reload.
void TsDenikForm::saveGoods()
{
    try {
        if (m_goods->isEditing())
            m_goods->post();
        m_goods->applyUpdates();
        m_goods->transaction()->commitRetaining();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze uložit zboží."), errorText(e));
    }
}

// Sets the colours of one cell and returns whether it changed anything. The focused cell of the
// current row wins outright (bold white on black). Otherwise the grid's selection colours are left
// alone. Then transport columns turn yellow, SPZT also bold red. Then rows on the current row's
// transport turn light blue, and state columns take their state's style last, so each step can
// cover the one before.
bool TsDenikForm::adjustCell(int row, const QString& field, QStyleOptionViewItem& item) const
{
    TMyIBDataSet* data = IBData();
    if (row < 0 || row >= data->recordCount())
        return false;
    const bool focused = (item.state & QStyle::State_HasFocus) && row == gridCurrentRow(Grid());
    if (focused) {
        item.font.setBold(true);
        item.backgroundBrush = QColor(0, 0, 0);
        item.palette.setColor(QPalette::Text, QColor(255, 255, 255));
        item.palette.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
        return true;
    }
    if (item.state & QStyle::State_Selected)
        return false;
    bool changed = false;
    if (isTransportColumn(field)) {
        item.backgroundBrush = QColor(255, 255, 128);
        if (field == QLatin1String("SPZT")) {
            item.font.setBold(true);
            item.palette.setColor(QPalette::Text, QColor(255, 0, 0));
        }
        changed = true;
    }
    // Every consignment of the focused row's transport stands out.
    const int focusedRow = gridCurrentRow(Grid());
    const int transportField = data->fieldIndex(QStringLiteral("ID_PREPRAVA"));
    if (focusedRow >= 0 && focusedRow < data->recordCount()) {
        const QVariant focusedTransport = data->valueAt(focusedRow, transportField);
        // A null transport never matches, so unlinked consignments are not highlighted together.
        // The current row matches itself and is tinted too.
        if (!focusedTransport.isNull() && data->valueAt(row, transportField) == focusedTransport) {
            item.backgroundBrush = QColor(179, 179, 255);
            changed = true;
        }
    }
    if (field == QLatin1String("STAV_ZASILKY") || field == QLatin1String("STAV_ZASILKY_OBJEDNAVATEL")) {
        const QVariant state =
            data->valueAt(row, data->fieldIndex(field == QLatin1String("STAV_ZASILKY") ? QStringLiteral("ID_STAVY_ZASILEK")
                                                                                       : QStringLiteral("ID_STAVY_ZAS_OBJEDNAVATEL")));
        const CellStyle style = m_states.styleOf(state);
        if (!style.isEmpty()) {
            applyCellStyle(item, style);
            changed = true;
        }
    }
    return changed;
}

// Opens the editor for the focused cell of the current row. A transport column opens the transport
// editor of the row's transport; any other column opens the consignment editor through the base
// class. An invoicing column also turns the editor to its invoice items page.
void TsDenikForm::EditExecute()
{
    // Alt with a double click leaves the click to the grid's own editing.
    if (m_altDoubleClick) {
        m_altDoubleClick = false;
        return;
    }
    if (!action(ListAction::Edit)->isEnabled())
        return;
    const QVariant consignment = rowValue("ID");
    if (consignment.isNull())
        return;
    const QString field = focusedField();
    // The invoicing columns open their editor on its invoice items.
    const auto showItems = [&field](QWidget* editor) {
        auto* document = qobject_cast<DocumentEditor*>(editor);
        if (!document || (field != QLatin1String("FAKTURACE_PRE") && field != QLatin1String("FAKTURACE_ZAS")))
            return;
        for (int page = 0; page < document->pages()->count(); ++page) {
            if (document->pages()->tabText(page) == QStringLiteral("Fakturační položky"))
                document->pages()->setCurrentIndex(page);
        }
    };
    BusyCursor busy;
    try {
        if (isTransportColumn(field)) {
            const QVariant transport = rowValue("ID_PREPRAVA");
            if (transport.isNull()) {
                DialogService::instance().warning(QStringLiteral("Zásilka nemá přidělenu žádnou přepravu"));
                return;
            }
            // The change message carries the consignment, so the journal re-reads its rows.
            auto* editor = new TsPrepravyEditForm;
            editor->TypEditace = EditMode::Edit;
            editor->idRecord = transport.toLongLong();
            editor->ZpravaAktualizace = SPE_ZASILKY_CHANGE;
            editor->IdProAktualizaci = consignment.toLongLong();
            editor->OknoVolajici = handle();
            editor->show();
            showItems(editor);
            return;
        }
        TSabCiselnik::EditExecute();
        showItems(lastEditor());
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Chyba při otvírání formuláře editace."), errorText(e));
    }
}

// Deletes the current row's consignment in a statement committed on its own, after confirmation
// when the deletion question setting is on. The focus then moves to the row now at the same index,
// or to the last one. For example, deleting index 4 of 5 rows leaves 4 rows, and min(4, 3) puts
// the focus on 3.
void TsDenikForm::DeleteExecute()
{
    const int row = gridCurrentRow(Grid());
    const QVariant consignment = rowValue("ID");
    if (row < 0 || consignment.isNull())
        return;
    if (DotazyMazani() && DialogService::instance().question(QStringLiteral("Opravdu si přejete smazat záznam?")) != BtnYes)
        return;
    try {
        runCommitted(*IBData()->database(), QStringLiteral("Delete from SPE_ZASILKY where ID = :ID"),
                     {{QStringLiteral("ID"), consignment}});
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Chyba při mazání zásilky."), errorText(e));
        return;
    }
    // Only the focused row goes; the consignment's other rows go at the next re-read.
    IBData()->dropRow(row);
    setGridCurrentRow(Grid(), std::min(row, IBData()->recordCount() - 1));
    updateActions();
}

// Re-reads the journal, the state styles and, once initialised, the vehicle panel. The Přepravy
// and Zásilky pages refresh their own embedded lists, while any other page reloads through
// refreshDetails.
void TsDenikForm::RefreshExecute()
{
    TSabCiselnik::RefreshExecute();
    loadStates();
    if (m_initialised)
        m_vehiclePanel->reread();
    if (m_pages->currentIndex() == PagePrepravy && m_transports)
        m_transports->RefreshExecute();
    else if (m_pages->currentIndex() == PageZasilky && m_consignments)
        m_consignments->RefreshExecute();
    else
        refreshDetails();
}

// Posts the row being edited and returns true when nothing was in edit. On failure it reports the
// error and returns false with the row still in edit; closeEvent and the drop handlers stop on
// that false.
bool TsDenikForm::ulozitRadek()
{
    TMyIBDataSet* data = IBData();
    if (!data->isEditing())
        return true;
    // Pushes the bound editors' values into the row before the post, or the last typed value would
    // be missing from the update.
    m_binder->commit();
    const GridPosition position = gridPosition(Grid(), false);
    try {
        data->post();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Chyba při zapisování změn."), errorText(e));
        updateRowActions();
        return false;
    }
    restoreGridPosition(Grid(), position);
    updateRowActions();
    return true;
}

// Restores the row's stored values and shows them again in the bound editors.
void TsDenikForm::zrusitRadek()
{
    IBData()->cancel();
    m_binder->load();
    updateRowActions();
}

// Unlinks the current row's consignment from its transport and patches the row in memory instead
// of re-reading the journal. Every transport column becomes null, and the transport count drops by
// one, for example from 2 to 1, but never below 0.
void TsDenikForm::OdebratPrepravuClick()
{
    const int row = gridCurrentRow(Grid());
    const QVariant consignment = rowValue("ID");
    const QVariant transport = rowValue("ID_PREPRAVA");
    if (row < 0 || consignment.isNull() || transport.isNull())
        return;
    TMyIBDataSet* data = IBData();
    try {
        runCommitted(*data->database(),
                     QStringLiteral("Delete from SPE_VAZEBNI_ZAS_PRE where ID_ZASILKA=:ID_ZASILKA and ID_PREPRAVA=:ID_PREPRAVA"),
                     {{QStringLiteral("ID_ZASILKA"), consignment}, {QStringLiteral("ID_PREPRAVA"), transport}});
        // The row shows no transport now; its consignment columns are written as an edit is.
        QVariantList values;
        for (int f = 0; f < data->fieldCount(); ++f)
            values << data->valueAt(row, f);
        for (const char* column : kTransportColumns) {
            if (QString::fromLatin1(column) != QLatin1String("FAKTURA_PRIJATA")
                && QString::fromLatin1(column) != QLatin1String("FAKTURACE_PRE"))
                values[data->fieldIndex(QString::fromLatin1(column))] = QVariant();
        }
        values[data->fieldIndex(QStringLiteral("FAKTURACE_PRE"))] = QVariant();
        values[data->fieldIndex(QStringLiteral("FAKTURA_PRIJATA"))] = QVariant();
        const int count = data->fieldIndex(QStringLiteral("POCET_PREPRAV"));
        if (values[count].toLongLong() > 0)
            values[count] = values[count].toLongLong() - 1;
        data->replaceRow(row, values);
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Nelze odebrat zásilku z přepravy."), errorText(e));
        return;
    }
    updateRowActions();
    dataGrid(Grid())->view()->viewport()->update();
}

// Starts "Složit CODE": it remembers whether the user started from POZICE_OBJEDNAVATELE, which
// limits the copy to marked records. It then opens a company list for choosing the sender, with
// this form as the target. The choice comes back through transferValue.
void TsDenikForm::SlozitCodeClick()
{
    m_slozitSelected = focusedField() == QLatin1String("POZICE_OBJEDNAVATELE");
    if (rowValue("ID_SKUPINY").isNull()) {
        DialogService::instance().warning(QStringLiteral("Pole \"CODE\" je prázdné!"));
        return;
    }
    ListSelection selection;
    selection.target = this;
    selection.condition = companyPickCondition(QString(), CompanyRole::Odesilatel);
    if (TSabCiselnik* list = openListForSelection(QStringLiteral("TaFirmyVyberForm"), selection, handle())) {
        list->PripojitVyberteZaznam = false;
        list->setWindowTitle(QStringLiteral("Vyberte odesílatele..."));
    }
}

// The chosen sender's id goes straight to slozitCodeNa; the second argument is not used.
void TsDenikForm::transferValue(const QVariant& value, int)
{
    slozitCodeNa(value);
}

// Copies the current row's consignment group onto a new group and transport in one transaction,
// where any error rolls everything back. Each copy gets the chosen sender as sender and loading
// place, and the current firm as orderer and payer. Each source consignment gets a "Složeno:"
// note, and its goods lines are copied to the copy. The journal is re-read afterwards whether or
// not the copy succeeded, and the result is true only after a commit.
bool TsDenikForm::slozitCodeNa(const QVariant& sender)
{
    const QVariant group = rowValue("ID_SKUPINY");
    if (group.isNull()) {
        DialogService::instance().warning(QStringLiteral("Pole \"CODE\" je prázdné!"));
        return false;
    }
    // Read and cleared at once, so the next start from the other column is not limited by this
    // one.
    const bool selectedOnly = m_slozitSelected;
    m_slozitSelected = false;
    FbDatabase* database = IBData()->database();
    MasterdataHost* host = masterdataHost();
    // Without a host or a positive current firm, firm 1 is used. Without a cost centre the
    // parameter is null.
    const QVariant firm = host && host->currentFirmId() > 0 ? QVariant(host->currentFirmId()) : QVariant(1);
    const QVariant costCentre = host && host->currentCostCentreId() > 0 ? QVariant(host->currentCostCentreId()) : QVariant();
    const QVariant consignment = rowValue("ID");
    const QString spzt = rowValue("SPZT").toString();
    QString selected;
    if (selectedOnly)
        selected = SeznamVybranychPolozek(*dataGrid(Grid()), QStringLiteral("ID"));
    FbTransaction transaction(database);
    bool ok = false;
    try {
        transaction.start();
        const auto statement = [&](const QString& sql) {
            auto s = std::make_unique<FbStatement>(database, &transaction);
            s->prepare(sql);
            return s;
        };
        // The series is taken from the first transport linked to the consignment. With no link,
        // the procedure gets a null series.
        auto series = statement(QStringLiteral("select first 1 id_rada from spe_prepravy where id in "
                                               "(select id_preprava from spe_vazebni_zas_pre where id_zasilka = :id_zasilka)"));
        series->setParameter(QStringLiteral("id_zasilka"), consignment);
        const QList<QVariantMap> seriesRows = readRows(*series);
        auto made = statement(QStringLiteral("select ID_SKUPINY, ID_PREPRAVY from MORVALEX_ZAKAZKY_SKUP_PREPR(:id_firmy, :id_strediska, "
                                             ":cislo_prepravy, :rada, :id_rady_preprav, :rok, :identifikace_kmv)"));
        made->setParameter(QStringLiteral("id_firmy"), firm);
        made->setParameter(QStringLiteral("id_strediska"), costCentre);
        // The new transport's number is the group number with "+" appended, for example "A123"
        // becomes "A123+".
        made->setParameter(QStringLiteral("cislo_prepravy"), QString(rowValue("CISLO_SKUPINY").toString() + u'+'));
        made->setParameter(QStringLiteral("rada"), QString());
        made->setParameter(QStringLiteral("id_rady_preprav"),
                           seriesRows.isEmpty() ? QVariant() : seriesRows.first().value(QStringLiteral("ID_RADA")));
        made->setParameter(QStringLiteral("rok"), QDate::currentDate().year());
        made->setParameter(QStringLiteral("identifikace_kmv"), QString());
        const QList<QVariantMap> keys = readRows(*made);
        // The procedure must return a row with the new group and the new transport; otherwise the
        // whole operation is rolled back.
        if (keys.isEmpty())
            throw FbError(QStringLiteral("Přepravu nelze založit."));
        const QVariant newGroup = keys.first().value(QStringLiteral("ID_SKUPINY"));
        const QVariant newTransport = keys.first().value(QStringLiteral("ID_PREPRAVY"));

        auto senderRow = statement(QStringLiteral("Select NAZEV_FIRMY, ADRESA_ULICE, ADRESA_ULICE2, ADRESA_MESTO, ADRESA_PSC, KOD_OBLASTI, "
                                                  "TELEFON_1, ADRESA_ID_STATY, ZKRATKA from ALL_FIRMY where ID = :ID"));
        senderRow->setParameter(QStringLiteral("ID"), sender);
        const QList<QVariantMap> senders = readRows(*senderRow);
        if (senders.isEmpty())
            throw FbError(QStringLiteral("Odesílatel nebyl nalezen."));
        const QVariantMap s = senders.first();
        auto firmRow = statement(
            QStringLiteral("Select FAK_NAZEV_FIRMY, FAK_ADRESA_ULICE, FAK_ADRESA_MESTO, FAK_ADRESA_PSC, PO_BOX, TELEFON_1, "
                           "FAX_1, ICO, DIC, ID_BANKY, CISLO_UCTU, FAK_ADRESA_ID_STATY, NEAKTIVNI from ALL_FIRMY where ID = :ID"));
        firmRow->setParameter(QStringLiteral("ID"), firm);
        const QList<QVariantMap> firms = readRows(*firmRow);
        // A missing firm row gives an empty map, so the orderer and payer columns of the copies
        // become null.
        const QVariantMap f = firms.value(0);

        // Either every consignment of the group, or, when started from POZICE_OBJEDNAVATELE with
        // marks, only the marked IDs appended after "in".
        auto sources = statement(QStringLiteral("select * from SPE_ZASILKY where ID_SKUPINY = :id_skupiny")
                                 + (selectedOnly && !selected.isEmpty() ? QStringLiteral(" and ID in") + selected : QString()));
        sources->setParameter(QStringLiteral("id_skupiny"), group);
        const QList<QVariantMap> rows = readRows(*sources);

        // The copy's insert names every column of the table. A column absent from the copy's map
        // is bound as null.
        const QStringList columns = database->relationColumns(QStringLiteral("SPE_ZASILKY"));
        QStringList placeholders;
        for (const QString& column : columns)
            placeholders << u':' + column;
        auto insertCopy = statement(QStringLiteral("insert into SPE_ZASILKY (") + columns.join(u',') + QStringLiteral(") values (")
                                    + placeholders.join(u',') + u')');
        auto insertLink =
            statement(QStringLiteral("insert into SPE_VAZEBNI_ZAS_PRE (ID_ZASILKA, ID_PREPRAVA) values (:ID_ZASILKA, :ID_PREPRAVA)"));
        auto note = statement(QStringLiteral("update SPE_ZASILKY set FIREMNI_POZNAMKA = :poznamka where id = :id"));
        auto readGoods = statement(QStringLiteral("Select * from SPE_ZASILKY_ZBOZI where ID_ZASILKY = :id_zasilky"));
        const QStringList goodsColumns = database->relationColumns(QStringLiteral("SPE_ZASILKY_ZBOZI"));
        QStringList goodsPlaceholders;
        for (const QString& column : goodsColumns)
            goodsPlaceholders << u':' + column;
        auto insertGoods = statement(QStringLiteral("insert into SPE_ZASILKY_ZBOZI (") + goodsColumns.join(u',')
                                     + QStringLiteral(") values (") + goodsPlaceholders.join(u',') + u')');

        const QPair<const char*, const char*> senderColumns[] = {
            {"ODESILATEL_NAZEV_FIRMY", "NAZEV_FIRMY"}, {"ODESILATEL_ULICE", "ADRESA_ULICE"},
            {"ODESILATEL_MESTO", "ADRESA_MESTO"},      {"ODESILATEL_PSC", "ADRESA_PSC"},
            {"ODESILATEL_STAT_ID", "ADRESA_ID_STATY"}, {"NAKLADKA_MISTO", "NAZEV_FIRMY"},
            {"NAKLADKA_ULICE", "ADRESA_ULICE"},        {"NAKLADKA_ULICE2", "ADRESA_ULICE2"},
            {"NAKLADKA_MESTO", "ADRESA_MESTO"},        {"NAKLADKA_PSC", "ADRESA_PSC"},
            {"NAKLADKA_KOD_OBLASTI", "KOD_OBLASTI"},   {"NAKLADKA_TELEFON", "TELEFON_1"},
            {"NAKLADKA_STAT_ID", "ADRESA_ID_STATY"}};
        const QPair<const char*, const char*> partyColumns[] = {{"NAZEV_FIRMY", "FAK_NAZEV_FIRMY"},
                                                                {"ULICE", "FAK_ADRESA_ULICE"},
                                                                {"MESTO", "FAK_ADRESA_MESTO"},
                                                                {"PSC", "FAK_ADRESA_PSC"},
                                                                {"PO_BOX", "PO_BOX"},
                                                                {"TELEFON", "TELEFON_1"},
                                                                {"FAX", "FAX_1"},
                                                                {"ICO", "ICO"},
                                                                {"DIC", "DIC"},
                                                                {"BANKA_ID", "ID_BANKY"},
                                                                {"UCET", "CISLO_UCTU"},
                                                                {"STAT_ID", "FAK_ADRESA_ID_STATY"}};
        for (const QVariantMap& source : rows) {
            QVariantMap copy = source;
            const qint64 id = database->generatorValue(QStringLiteral("GEN_SPE_ZASILKY_ID"), 1);
            copy.insert(QStringLiteral("ID"), id);
            copy.insert(QStringLiteral("ROZKLAD_CODE_ZE_ZASILKY_ID"), source.value(QStringLiteral("ID")));
            // The copy keeps the source's number, series and number in series: its own key keeps
            // the unique number index apart.
            copy.insert(QStringLiteral("ID_UNIKATNI_INDEX"), id);
            copy.insert(QStringLiteral("ID_SKUPINY"), newGroup);
            copy.insert(QStringLiteral("ID_STAVY_ZASILEK"), QVariant());
            // The copy's company note becomes "za: " followed by the source row's tractor plate.
            copy.insert(QStringLiteral("FIREMNI_POZNAMKA"), QString(QStringLiteral("za: ") + spzt));
            copy.insert(QStringLiteral("ODESILATEL_ID"), sender);
            for (const auto& [target, from] : senderColumns)
                copy.insert(QString::fromLatin1(target), s.value(QString::fromLatin1(from)));
            // The orderer and payer both get the firm's id and the same twelve invoicing columns,
            // for example OBJEDNAVATEL_ULICE and PLATCE_ULICE from FAK_ADRESA_ULICE.
            for (const char* party : {"OBJEDNAVATEL_", "PLATCE_"}) {
                copy.insert(QString::fromLatin1(party) + QStringLiteral("ID"), firm);
                for (const auto& [target, from] : partyColumns)
                    copy.insert(QString::fromLatin1(party) + QString::fromLatin1(target), f.value(QString::fromLatin1(from)));
            }
            insertCopy->clearParameters();
            for (const QString& column : columns)
                insertCopy->setParameter(column, copy.value(column));
            insertCopy->execute();
            insertLink->setParameter(QStringLiteral("ID_ZASILKA"), id);
            insertLink->setParameter(QStringLiteral("ID_PREPRAVA"), newTransport);
            insertLink->execute();
            const QString oldNote = source.value(QStringLiteral("FIREMNI_POZNAMKA")).toString();
            // The source consignment's note keeps its old text and adds, on a new line, "Složeno:
            // " and the sender's abbreviation. An empty note gets that text alone.
            note->setParameter(QStringLiteral("poznamka"),
                               QString((oldNote.isEmpty() ? QString() : oldNote + QStringLiteral("\r\n")) + QStringLiteral("Složeno: ")
                                       + s.value(QStringLiteral("ZKRATKA")).toString()));
            note->setParameter(QStringLiteral("id"), source.value(QStringLiteral("ID")));
            note->execute();
            readGoods->setParameter(QStringLiteral("id_zasilky"), source.value(QStringLiteral("ID")));
            for (QVariantMap line : readRows(*readGoods)) {
                // Each copied goods line goes in with a null ID and points to the new consignment.
                line.insert(QStringLiteral("ID"), QVariant());
                line.insert(QStringLiteral("ID_ZASILKY"), id);
                insertGoods->clearParameters();
                for (const QString& column : goodsColumns)
                    insertGoods->setParameter(column, line.value(column));
                insertGoods->execute();
            }
        }
        transaction.commit();
        ok = true;
    } catch (const std::exception& e) {
        if (transaction.isActive())
            transaction.rollback();
        Chyba(QStringLiteral("Operace se nezdařila."), errorText(e));
    }
    const GridPosition position = gridPosition(Grid(), false);
    RefreshData(*IBData(), rowValue("ID"), true);
    restoreGridPosition(Grid(), position);
    updateActions();
    return ok;
}

// Replaces every journal row of one consignment with fresh rows read through the journal's current
// select and filter. The new rows go to the end of the grid, and the focus moves to the first of
// them. If the consignment no longer qualifies, the focus stays near where it was.
void TsDenikForm::rereadConsignment(qint64 id)
{
    TMyIBDataSet* data = IBData();
    if (!data->isOpen())
        return;
    BusyCursor busy;
    // The journal's own select with its filter: a consignment settled meanwhile leaves.
    TMyIBDataSet one(data->database());
    one.setObjectName(QStringLiteral("IBDataFunkce"));
    QList<QVariantList> rows;
    try {
        one.setSelectSql(PridatPodminku_2(data->selectSql(), QStringLiteral("A.ID = ") + QString::number(id), true));
        one.open();
        one.fetchAll();
        for (int row = 0; row < one.recordCount(); ++row) {
            // Fresh values are placed by column name into the journal's column order. A journal
            // column that the fresh read lacks stays null.
            QVariantList values(data->fieldCount());
            for (int f = 0; f < one.fieldCount(); ++f) {
                const int target = data->fieldIndex(one.field(f).name);
                if (target >= 0)
                    values[target] = one.valueAt(row, f);
            }
            rows << values;
        }
        one.close();
        one.transaction()->rollback();
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Chyba při znovunačítání záznamu."), errorText(e));
        return;
    }
    // Fetches everything first so that rows of the consignment not yet fetched are found and
    // dropped too.
    data->fetchAll();
    const int key = data->fieldIndex(QStringLiteral("ID"));
    int first = -1;
    // Walks from the end so that dropping a row does not shift the indices still to be checked.
    // When the loop ends, first holds the lowest index the consignment had.
    for (int row = data->recordCount() - 1; row >= 0; --row) {
        if (data->valueAt(row, key).toLongLong() == id) {
            first = row;
            data->dropRow(row);
        }
    }
    int shown = -1;
    for (const QVariantList& values : std::as_const(rows)) {
        const int row = data->appendRow(values);
        if (shown < 0)
            shown = row;
    }
    if (shown >= 0)
        setGridCurrentRow(Grid(), shown, true);
    else if (first >= 0)
        setGridCurrentRow(Grid(), std::min(first, data->recordCount() - 1), true);
    updateActions();
}

// Handles the messages that concern this journal. Other messages go to the base class first, and
// then vehicle changes re-read the panel and state changes reload the state colours.
void TsDenikForm::handleMessage(int message, qint64 wParam, qint64 lParam)
{
    // A consignment is as many rows as it has transports: all of them are read again.
    if (message == SPE_ZASILKY_CHANGE && wParam != 0 && lParam == handle()) {
        rereadConsignment(wParam);
        return;
    }
    TSabCiselnik::handleMessage(message, wParam, lParam);
    if (message == SPE_SPZ_CHANGE && m_initialised)
        m_vehiclePanel->reread();
    if (message == SPE_STAVY_ZASILEK_CHANGE) {
        loadStates();
        dataGrid(Grid())->view()->viewport()->update();
    }
}

// The auto-refresh flag is always stored. The pages height, the panel width and the invoice ratio
// are stored only when the host's window-settings option is on. The ratio is stored with four
// decimals, for example "0.6000".
void TsDenikForm::saveSettings()
{
    const QString file = userSettingsFile(QStringLiteral("TsDenikForm"));
    if (file.isEmpty())
        return;
    IniFile ini(file);
    IniFileUpdate update(ini);
    ini.writeBool(kSection, QStringLiteral("autoRefreshDetails"), m_autoRefresh->isChecked());
    FormHost* host = FormHost::instance();
    if (host && host->option(QStringLiteral("ItemUzivNastaveniOken"))) {
        ini.writeInt(kSection, QStringLiteral("ZalozkyVyska"), m_pages->height());
        ini.writeInt(kSection, QStringLiteral("SPZSirka"), m_vehiclePanel->width());
        ini.writeString(kSection, QStringLiteral("GridsFaktPolRatio"), QString::number(m_invoiceRatio, 'f', 4));
    }
}

// An unsaved row must post before the form closes; if the post fails, the close is cancelled and
// the form stays open. The timer is stopped so refreshDetails cannot run after the form is closed.
void TsDenikForm::closeEvent(QCloseEvent* event)
{
    if (IBData()->isEditing() && !ulozitRadek()) {
        event->ignore();
        return;
    }
    saveSettings();
    if (FormHost* host = FormHost::instance())
        m_vehiclePanel->grid()->saveLayout(host->userSettings(), formClassName(this), getSettingFileName(),
                                           host->option(QStringLiteral("ItemUzivNastaveniGridu")));
    m_detailTimer->stop();
    TSabCiselnik::closeEvent(event);
}

// Connects the journal and the vehicle panel for dispatching. Journal rows are dragged by their
// plates, and each grid accepts drops only from the other one. A panel row dropped on a journal
// row assigns a vehicle, and a journal row dropped on the panel takes a vehicle back. Both
// viewports are filtered so eventFilter can follow the drag.
void TsDenikForm::installDispatching()
{
    DataGrid* journal = dataGrid(Grid());
    DataGrid* panel = m_vehiclePanel->grid();
    journal->model()->setRowDragFields({QStringLiteral("SPZT"), QStringLiteral("SPZN")});
    journal->setRowDragEnabled(true);
    panel->setRowDragEnabled(true);
    journal->setDropHandler([this, journal, panel](const QList<QVariant>& keys, const QMimeData* data, int row) {
        if (!GridModel::draggedFrom(data, journal->model()->dropSource(), panel) || keys.isEmpty())
            return false;
        // Only the first dragged key is used, together with the panel column the drag started
        // from.
        return dropVehicle(row, keys.first(), panel->focusedField());
    });
    panel->setDropHandler([this, journal, panel](const QList<QVariant>&, const QMimeData* data, int) {
        if (!GridModel::draggedFrom(data, panel->model()->dropSource(), journal))
            return false;
        return dropPlateBack(journal->focusedField());
    });
    journal->view()->viewport()->installEventFilter(this);
    panel->view()->viewport()->installEventFilter(this);
}

// Follows Alt with a double click on the journal and the drag events over both grids, then always
// passes the event on to the base class.
bool TsDenikForm::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonDblClick && watched == dataGrid(Grid())->view()->viewport()) {
        // Read by the editing the double click triggers, and forgotten right after it.
        m_altDoubleClick = static_cast<QMouseEvent*>(event)->modifiers() & Qt::AltModifier;
        if (m_altDoubleClick)
            QTimer::singleShot(0, this, [this] { m_altDoubleClick = false; });
    }
    // Any event that is not part of a drag goes straight to the base class.
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::DragLeave && type != QEvent::Drop)
        return TSabCiselnik::eventFilter(watched, event);
    DataGrid* journal = dataGrid(Grid());
    DataGrid* panel = m_vehiclePanel->grid();
    const bool onJournal = watched == journal->view()->viewport();
    const bool onPanel = watched == panel->view()->viewport();
    if (!onJournal && !onPanel)
        return TSabCiselnik::eventFilter(watched, event);
    // No vehicle information is read while anything is dragged.
    m_vehiclePanel->setDragging(type == QEvent::DragEnter || type == QEvent::DragMove);
    if (type == QEvent::DragLeave || type == QEvent::Drop) {
        journal->view()->setAutoScroll(true);
        // What was not shown during the drag is shown now.
        m_vehiclePanel->infoTimer()->start();
        return TSabCiselnik::eventFilter(watched, event);
    }
    auto* drag = static_cast<QDragMoveEvent*>(event);
    // Finds which of the two grids the drag came from; a drag from anywhere else leaves source
    // null and nothing is adjusted.
    DataGrid* source = GridModel::draggedFrom(drag->mimeData(), drag->source(), panel)     ? panel
                       : GridModel::draggedFrom(drag->mimeData(), drag->source(), journal) ? journal
                                                                                           : nullptr;
    if (onJournal && source == panel) {
        // The dispatcher aims at a row: the journal keeps where it is unless it has the focus.
        journal->view()->setAutoScroll(journal->view()->hasFocus());
        journal->view()->clearSelection();
    } else if (onPanel && source == journal && type == QEvent::DragEnter) {
        // The panel shows the vehicle the journal row names.
        const int row = m_vehiclePanel->locate(rowValue("ID_TAHAC"), rowValue("SPZT").toString());
        if (row >= 0)
            m_vehiclePanel->focusRow(row);
    }
    return TSabCiselnik::eventFilter(watched, event);
}

// Collects the row's transport id and vehicles for VehicleDispatch. A row with no transport gives
// id 0.
ShownTransport TsDenikForm::shownTransport(int row) const
{
    TMyIBDataSet* data = IBData();
    const auto at = [data, row](const char* field) { return data->valueAt(row, data->fieldIndex(QString::fromLatin1(field))); };
    ShownTransport shown;
    shown.id = at("ID_PREPRAVA").toLongLong();
    shown.tractorId = at("ID_TAHAC");
    shown.tractorPlate = at("SPZT").toString();
    shown.trailerId = at("ID_NAVES");
    shown.trailerPlate = at("SPZN").toString();
    return shown;
}

// Re-reads the journal around the current consignment and returns the grid to the same position.
void TsDenikForm::rereadKeepingPosition()
{
    const GridPosition position = gridPosition(Grid(), false);
    RefreshData(*IBData(), rowValue("ID"), true);
    restoreGridPosition(Grid(), position);
    updateActions();
}

// A refused dispatch shows its sentence as a warning, and a failed one shows it as an error with
// the detail. Any other status shows nothing.
static void showOutcome(const DispatchOutcome& outcome)
{
    if (outcome.status == DispatchOutcome::Refused)
        DialogService::instance().warning(outcome.sentence);
    else if (outcome.status == DispatchOutcome::Failed)
        Chyba(outcome.sentence, outcome.detail);
}

// Handles a panel vehicle dropped on journal row row. It saves a pending edit, focuses the target
// row, and lets dispatchAction choose from the panel column and whether the row has a transport. A
// new transport opens the editor; otherwise the trailer or tractor is assigned and the journal
// re-read. It returns whether the dispatch succeeded.
bool TsDenikForm::dropVehicle(int row, const QVariant& plate, const QString& panelField)
{
    TMyIBDataSet* data = IBData();
    if (row < 0 || row >= data->recordCount() || plate.isNull())
        return false;
    if (data->isEditing() && !ulozitRadek())
        return false;
    // The target row becomes current so that rowValue below reads the row the vehicle was dropped
    // on.
    setGridCurrentRow(Grid(), row, true);
    const DispatchAction action =
        dispatchAction({DispatchGrid::VehiclePanel, panelField, DispatchGrid::Journal, !rowValue("ID_PREPRAVA").isNull()});
    if (action == DispatchAction::NewTransport)
        return openNewTransport(rowValue("ID"), plate);
    // Finds the panel row by the dragged key alone. The trailer assignment reads that row's
    // attached trailer.
    const int panelRow = m_vehiclePanel->locate(plate, QString());
    VehicleDispatch dispatch(*data->database());
    DispatchOutcome outcome;
    if (action == DispatchAction::AssignTrailer)
        outcome = dispatch.assignTrailer(shownTransport(row), m_vehiclePanel->value(panelRow, "ID_SPZ_PRIPOJNE"),
                                         m_vehiclePanel->value(panelRow, "SPZ_PRIPOJNE").toString());
    else
        outcome = dispatch.assignTractor(shownTransport(row), plate.toLongLong());
    showOutcome(outcome);
    // Only a tractor assignment marks the vehicle on the panel as planned and restarts the panel's
    // information timer.
    if (outcome.done() && action == DispatchAction::AssignTractor) {
        m_vehiclePanel->showMark(panelRow, VehicleMark::Rozpis, true);
        m_vehiclePanel->infoTimer()->start();
    }
    rereadKeepingPosition();
    return outcome.done();
}

// Handles a journal row dropped back on the panel, acting on the current row where the drag
// started. No action means the drop is refused before any pending edit is saved. A tractor is
// removed with the panel vehicle matching the row, and a trailer is removed from the transport
// alone.
bool TsDenikForm::dropPlateBack(const QString& journalField)
{
    const int row = gridCurrentRow(Grid());
    if (row < 0 || row >= IBData()->recordCount())
        return false;
    const DispatchAction action =
        dispatchAction({DispatchGrid::Journal, journalField, DispatchGrid::VehiclePanel, !rowValue("ID_PREPRAVA").isNull()});
    if (action == DispatchAction::None)
        return false;
    if (IBData()->isEditing() && !ulozitRadek())
        return false;
    VehicleDispatch dispatch(*IBData()->database());
    DispatchOutcome outcome;
    int panelRow = -1;
    if (action == DispatchAction::RemoveTractor) {
        // The plate taken back is the transport's own vehicle, or exactly its typed plate.
        panelRow = m_vehiclePanel->locate(rowValue("ID_TAHAC"), rowValue("SPZT").toString());
        outcome = dispatch.removeTractor(shownTransport(row), m_vehiclePanel->value(panelRow, "ID"));
    } else {
        outcome = dispatch.removeTrailer(shownTransport(row));
    }
    showOutcome(outcome);
    // The planned mark is cleared only for a tractor that was found on the panel.
    if (outcome.done() && panelRow >= 0)
        m_vehiclePanel->showMark(panelRow, VehicleMark::Rozpis, false);
    rereadKeepingPosition();
    return outcome.done();
}

// Opens a new transport editor with the given tractor and the consignment already on its loading
// list. It deletes itself when closed, and its change message names the consignment, so saving
// re-reads that consignment's journal rows. It returns false after reporting when the editor
// cannot open or the consignment cannot be added.
bool TsDenikForm::openNewTransport(const QVariant& consignment, const QVariant& plate)
{
    try {
        auto* editor = new TsPrepravyEditForm;
        editor->TypEditace = EditMode::New;
        editor->ZpravaAktualizace = SPE_ZASILKY_CHANGE;
        editor->IdProAktualizaci = consignment.toLongLong();
        editor->OknoVolajici = handle();
        editor->setAttribute(Qt::WA_DeleteOnClose);
        editor->show();
        if (!editor->IBDataEdit()->isOpen())
            throw FbError(FbError::Kind::Refused, QStringLiteral("Přepravu nelze otevřít."));
        // The editor's own reactions fill the plate, the carrier and the rest from the tractor.
        editor->setValue(QStringLiteral("ID_TAHAC"), plate);
        // Shows the values the tractor filled in, which were set directly on the editor's data.
        editor->binder()->load();
        auto* page = qobject_cast<LoadingListPage*>(editor->loadingList());
        if (!page || !page->links()->addOther(consignment))
            throw FbError(FbError::Kind::Refused, QStringLiteral("Zásilku nelze přidat na přepravu."));
        // Nothing is stored until the dispatcher saves: closing it leaves no transport behind.
        editor->Zmeneno = false;
    } catch (const std::exception& e) {
        Chyba(QStringLiteral("Chyba při vytváření přepravy."), errorText(e));
        return false;
    }
    return true;
}

} // namespace kvoro
