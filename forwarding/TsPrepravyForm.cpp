/*
 * The transport list: the constructor sets the select, the columns with their formats and footer
 * sums, the editor, print and filter factories, the lock and export actions, the cell look and two
 * detail panels that follow the focused transport's ID. The panels are finished on first show, and
 * their timers restart after every refresh. An invoice-change message starts a timer that rereads
 * the panel rows. Locking and export marking act on all selected keys and reread the list only
 * when they succeed.
 */
#include "forwarding/TsPrepravyForm.h"

#include "forwarding/ListMarks.h"
#include "forwarding/StateCells.h"
#include "forwarding/TransportMarks.h"
#include "forwarding/TsPrepravyEditForm.h"
#include "forwarding/TsPrepravyFiltrForm.h"
#include "forwarding/TsPrepravyPrintForm.h"
#include "forwarding/TsZasilkyForm.h"
#include "framework/core/Messages.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/DetailPanels.h"
#include "framework/forms/FormOpeners.h"
#include "framework/forms/GridHost.h"
#include "framework/forms/HostedList.h"
#include "framework/forms/LockIcon.h"
#include "framework/grid/DataGrid.h"

#include <QAction>
#include <QStyle>

namespace kvoro {

// The join goes through the link table SPE_VAZEBNI_ZAS_PRE, so a transport appears once for each
// link row it has with the given consignment.
QString TsPrepravyForm::transportsOfConsignmentSelect()
{
    return QStringLiteral("Select A.* from SPE_VAZEBNI_ZAS_PRE X join SPE_SEL_PREPRAVY A on A.ID = X.ID_PREPRAVA "
                          "where X.ID_ZASILKA = :ID_ZASILKA");
}

TsPrepravyForm::TsPrepravyForm(QWidget* parent) : TSabCiselnik(parent)
{
    setObjectName(QStringLiteral("TsPrepravyForm"));
    // Transports are dragged from here onto an invoice.
    dataGrid(Grid())->setRowDragEnabled(true);
    setWindowTitle(QStringLiteral("Přepravy"));
    setSelect(QStringLiteral("Select * from SPE_SEL_PREPRAVY A"));
    addColumn(QStringLiteral("TISTENO"), QStringLiteral("Tisk"), 40);
    addColumn(QStringLiteral("CISLO_PREPRAVY"), QStringLiteral("Číslo přepravy"), 100);
    addColumn(QStringLiteral("DATUM_DOHODY"), QStringLiteral("Datum dohody"), 85);
    addColumn(QStringLiteral("DOPRAVCE_NAZEV_FIRMY"), QStringLiteral("Jméno dopravce"), 170);
    addColumn(QStringLiteral("DOPRAVCE_STAT_ZKRATKA"), QStringLiteral("Dopravce stát (zkr.)"), 60);
    addColumn(QStringLiteral("DOPRAVCE_STAT_NAZEV"), QStringLiteral("Dopravce stát"), 110,
              false); // the state\'s code beside the carrier says it
    addColumn(QStringLiteral("CASTKA_DOMACI"), QStringLiteral("Sjedn. cena (Kč)"), 90);
    addColumn(QStringLiteral("MZDA_RIDICE"), QStringLiteral("Mzda řidiče"), 80);
    addColumn(QStringLiteral("CELKEM_VYNOSY"), QStringLiteral("Výnosy"), 90);
    addColumn(QStringLiteral("CELKEM_NAKLADY"), QStringLiteral("Náklady"), 90);
    addColumn(QStringLiteral("CELKEM_ZISK"), QStringLiteral("Zisk"), 90);
    addColumn(QStringLiteral("ZISKOVOST"), QStringLiteral("Ziskovost %"), 70);
    addColumn(QStringLiteral("UZAVRENO"), QStringLiteral("Uzamčeno"), 60);
    addColumn(QStringLiteral("VYRIZENO"), QStringLiteral("Vyřízeno"), 60);
    addColumn(QStringLiteral("ZADAL"), QStringLiteral("Zadal"), 80);
    addColumn(QStringLiteral("ZAPSAL"), QStringLiteral("Zapsal"), 80);
    addColumn(QStringLiteral("SPZT"), QStringLiteral("SPZ tahače"), 80, false);
    addColumn(QStringLiteral("SPZN"), QStringLiteral("SPZ návěsu"), 80, false);
    addColumn(QStringLiteral("RIDIC"), QStringLiteral("Řidič"), 120, false);
    addColumn(QStringLiteral("CMR"), QStringLiteral("Číslo CMR"), 80, false);
    addColumn(QStringLiteral("FIRMA"), QStringLiteral("Firma"), 120, false);
    addColumn(QStringLiteral("STREDISKO"), QStringLiteral("Středisko"), 120, false);
    addColumn(QStringLiteral("STORNO"), QStringLiteral("Storno"), 50, false);
    // These four fields hold flag values and show as check boxes instead of their raw text.
    for (const char* flag : {"TISTENO", "UZAVRENO", "VYRIZENO", "STORNO"})
        setColumnCheckBox(QString::fromLatin1(flag));
    // Each money column gets a footer sum in a grouped number format; the sums appear because the
    // footer is made visible below.
    for (const char* amount : {"CASTKA_DOMACI", "CELKEM_VYNOSY", "CELKEM_NAKLADY", "CELKEM_ZISK"}) {
        changeGridColumn(Grid(), QString::fromLatin1(amount), [](DataGrid::Column& c) {
            c.summary = SummaryKind::Sum;
            c.format = QStringLiteral("# ### ### ##0.00");
        });
    }
    // Profitability gets two decimals but no footer sum, since adding percentages across rows
    // gives no meaningful total.
    changeGridColumn(Grid(), QStringLiteral("ZISKOVOST"), [](DataGrid::Column& c) { c.format = QStringLiteral("0.00"); });
    dataGrid(Grid())->setFooterVisible(true);
    // Multi-select is needed because locking and export marking act on selectedKeyList, not just
    // on the focused row.
    setGridMultiSelect(Grid(), true);
    Tabulka = QStringLiteral("SPE_PREPRAVY");
    ZpravaAktualizace = SPE_PREPRAVY_CHANGE;
    // Embedded under a consignment, a new transport carries that consignment.
    TridaEditace = [this]() -> TSabEdit* {
        auto* editor = new TsPrepravyEditForm;
        if (isHostedList(this))
            editor->setLinkedConsignment(hostedValue(this));
        return editor;
    };

    // The button drives two actions, kept in m_exportOn and m_exportOff; the callback passes true
    // to mark the transports and false to clear the mark.
    addExportMarkButton(
        *this, QStringLiteral("BtnExportPreprav"), QStringLiteral("Označit pro export"), [this](bool mark) { OznacitExport(mark); },
        m_exportOn, m_exportOff);
    // The first callback runs the lock toggle and the second keeps the action's caption in step
    // with the focused row.
    m_lock = addLockAction(
        *this, [this] { UzamknoutClick(); }, [this] { updateActions(); });
    TridaTisku = [this]() -> QWidget* { return new TsPrepravyPrintForm(this); };
    TridaFiltru = [](TSabCiselnik* list) -> ListFilter* { return new TsPrepravyFiltrForm(list); };
    // Every cell paint passes through adjustCell, which may recolour the cell or add the lock
    // icon.
    installCellLook(*this, [this](int row, const QString& field, QStyleOptionViewItem& item) { return adjustCell(row, field, item); });

    // Panels are added in order, consignments first and invoices second, so their indexes match
    // PanelZasilky = 0 and PanelFaktury = 1 used in RefreshExecute; adding them in another order
    // would restart the wrong timers.
    m_panels = new DetailPanels(this, QStringLiteral("Prepravy"));
    // When the timer fires after an invoice change, rowChanged rereads the panels for the current
    // row.
    m_invoiceReread = addInvoiceMarksReread(*this, [this] { m_panels->rowChanged(); });
    DetailPanels::Panel consignments;
    consignments.key = QStringLiteral("Zasilky");
    consignments.caption = QStringLiteral(" Zásilky (detail přepravy)");
    consignments.buttonText = QStringLiteral("Zobrazit detail Zásilky");
    consignments.failure = QStringLiteral("Chyba zobrazení detailu zásilek.");
    // The consignment panel embeds a consignment list whose select is keyed by ID_PREPRAVA, the
    // focused transport's ID.
    consignments.create = [](QWidget* panel) -> QWidget* {
        auto* list = new TsZasilkyForm;
        embedList(list, panel, TsZasilkyForm::consignmentsOfTransportSelect(), QStringLiteral("ID_PREPRAVA"));
        list->show();
        return list;
    };
    consignments.refresh = [this](QWidget* content) {
        // The key goes in as a 64-bit integer, or as a null QVariant when no row is focused.
        reopenHostedList(static_cast<TSabCiselnik*>(content), currentKey().isNull() ? QVariant() : QVariant(currentKey().toLongLong()));
    };
    // This becomes panel index 0 (PanelZasilky).
    m_panels->add(consignments);
    DetailPanels::Panel invoices;
    invoices.key = QStringLiteral("Faktury");
    invoices.caption = QStringLiteral(" Faktury (detail přepravy)");
    invoices.buttonText = QStringLiteral("Zobrazit detail Faktury");
    invoices.failure = QStringLiteral("Chyba zobrazení detailu faktur.");
    // The invoices belong to the invoicing module, which registers its panel by name.
    invoices.create = [](QWidget* panel) -> QWidget* { return openHostedList(QStringLiteral("TaFakturyPrepravForm"), panel); };
    invoices.refresh = [this](QWidget* content) {
        reopenHostedList(static_cast<TSabCiselnik*>(content), currentKey().isNull() ? QVariant() : QVariant(currentKey().toLongLong()));
    };
    // This becomes panel index 1 (PanelFaktury).
    m_panels->add(invoices);
    resize(1000, 600);
}

// finish() runs before the base first show, by which time the constructor has added both panels.
bool TsPrepravyForm::FirstShow()
{
    m_panels->finish();
    return TSabCiselnik::FirstShow();
}

// The base handles the message first; then an invoice-change message starts the reread timer for
// the panels.
void TsPrepravyForm::handleMessage(int message, qint64 wParam, qint64 lParam)
{
    TSabCiselnik::handleMessage(message, wParam, lParam);
    rereadOnInvoiceChange(m_invoiceReread, message);
}

// After the base rereads the list, both panels restart their timers so their content follows the
// reread rows.
void TsPrepravyForm::RefreshExecute()
{
    TSabCiselnik::RefreshExecute();
    m_panels->restartTimer(PanelZasilky);
    m_panels->restartTimer(PanelFaktury);
}

// Example: a cancelled, locked transport has every cell red and struck out, but only its
// CISLO_PREPRAVY cell gets the lock icon.
bool TsPrepravyForm::adjustCell(int row, const QString& field, QStyleOptionViewItem& item) const
{
    TMyIBDataSet* data = IBData();
    // A row outside the data set or a selected cell keeps the grid's own look, so selection
    // colours are never overridden.
    if (row < 0 || row >= data->recordCount() || (item.state & QStyle::State_Selected))
        return false;
    bool changed = false;
    if (data->valueAt(row, data->fieldIndex(QStringLiteral("STORNO"))).toString() == QLatin1String("T")) {
        item.palette.setColor(QPalette::Text, QColor(255, 0, 0));
        item.font.setStrikeOut(true);
        changed = true;
    }
    if (field == QLatin1String("CISLO_PREPRAVY")
        && data->valueAt(row, data->fieldIndex(QStringLiteral("UZAVRENO"))).toString() == QLatin1String("T")) {
        showLock(item);
        changed = true;
    }
    return changed;
}

// Once data is open the focused row exists, so the lock caption can be set from it.
void TsPrepravyForm::afterOpen()
{
    updateActions();
}

void TsPrepravyForm::updateActions()
{
    // The caption follows the focused row.
    m_lock->setText(lockCaption(*this));
}

// The caption is refreshed first so the comparison below reads the state of the row focused now,
// not the caption from an earlier row change.
void TsPrepravyForm::UzamknoutClick()
{
    updateActions();
    // The last argument is true when the caption reads "Odemknout"; the list is reread only when
    // setLockMark reports success.
    if (setLockMark(*IBData()->database(), QStringLiteral("SPE_PREPRAVY"), selectedKeyList(*this),
                    m_lock->text() == QStringLiteral("Odemknout")))
        RefreshExecute();
}

void TsPrepravyForm::OznacitExport(bool mark)
{
    // The list is reread only when the marking reports success.
    if (OznacitExportPreprav(*IBData()->database(), selectedKeyList(*this), mark))
        RefreshExecute();
}

} // namespace kvoro
