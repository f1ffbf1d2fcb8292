/*
 * Lists one month's driver wages from DOP_MZDY_2 joined to the drivers. Only the bonus, the amount
 * to pay and the closing flag can be typed. The month and year given to the constructor are bound
 * as :ROK and :MESIC when the data open. A bonus change recomputes the amount to pay through
 * wageToPay, and each row focus locks the grid when that row is closed. The context menu closes or
 * opens every row in one pass, commits each row and then announces DOP_MZDY_2_CHANGE.
 */
#include "trips/TdMzdy2Form.h"

#include "framework/core/DialogService.h"
#include "framework/core/MessageBus.h"
#include "framework/core/Messages.h"
#include "framework/db/TMyIBDataSet.h"
#include "framework/forms/GridHost.h"
#include "framework/grid/DataGrid.h"
#include "trips/WageAmounts.h"
#include "trips/WindowParts.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionViewItem>

namespace kvoro {

TdMzdy2Form::TdMzdy2Form(int month, int year, QWidget* parent) : TSabEditCiselnik(parent), m_month(month), m_year(year)
{
    setObjectName(QStringLiteral("TdMzdy2Form"));
    setWindowTitle(QStringLiteral("Mzdy %1/%2").arg(month).arg(year));
    MaFiltr = false;
    // The join is a LEFT JOIN, so a wage row whose driver is missing still shows, with empty name
    // columns. Rows sort by surname, then first name.
    setSelect(QStringLiteral("SELECT A.ID, A.ROK, A.MESIC, A.MZDA_ZAKLAD, A.PODIL_FAKTURACE, A.PRIPLATEK, A.PREMIE, A.MZDA_CELKEM_VYPOCET, "
                             "A.MZDA_CELKEM_EDIT, A.UZAVRENO, A.ID_RIDICI, B.JMENO, B.PRIJMENI, B.OSOBNI_CISLO FROM DOP_MZDY_2  A "
                             "LEFT JOIN DOP_RIDICI B ON A.ID_RIDICI = B.ID WHERE ROK = :ROK AND MESIC = :MESIC "
                             "ORDER BY B.PRIJMENI, B.JMENO"));
    addColumn(QStringLiteral("OSOBNI_CISLO"), QStringLiteral("Os. číslo"), 70);
    addColumn(QStringLiteral("PRIJMENI"), QStringLiteral("Příjmení"), 120);
    addColumn(QStringLiteral("JMENO"), QStringLiteral("Jméno"), 90);
    addColumn(QStringLiteral("MZDA_ZAKLAD"), QStringLiteral("Mzda základ"), 90);
    addColumn(QStringLiteral("PODIL_FAKTURACE"), QStringLiteral("Podíl fakt."), 90);
    addColumn(QStringLiteral("PRIPLATEK"), QStringLiteral("Příplatek"), 90);
    addColumn(QStringLiteral("MZDA_CELKEM_VYPOCET"), QStringLiteral("Mzda výpočet"), 100);
    addColumn(QStringLiteral("PREMIE"), QStringLiteral("Prémie"), 90);
    addColumn(QStringLiteral("MZDA_CELKEM_EDIT"), QStringLiteral("Mzda k vyplacení"), 110);
    addColumn(QStringLiteral("UZAVRENO"), QStringLiteral("Uzavřeno"), 70);
    setColumnCheckBox(QStringLiteral("UZAVRENO"));
    // This painter is shared by the typed columns. It fills unselected cells pale yellow, leaves
    // the selection colour alone, and returns false.
    const auto yellow = [](QPainter* painter, const QStyleOptionViewItem& option, const DataGrid::Cell&) {
        if (!(option.state & QStyle::State_Selected))
            painter->fillRect(option.rect, QColor(255, 255, 192));
        return false;
    };
    // The columns the database computes and the driver's identity are read-only, so PREMIE,
    // MZDA_CELKEM_EDIT and UZAVRENO are the only ones left to type in.
    for (const char* field : {"OSOBNI_CISLO", "PRIJMENI", "JMENO", "MZDA_ZAKLAD", "PODIL_FAKTURACE", "PRIPLATEK", "MZDA_CELKEM_VYPOCET"})
        setColumnReadOnly(QString::fromLatin1(field));
    // Money columns get the grouped two-decimal format and a sum in the footer, which is switched
    // on below.
    for (const char* field : {"MZDA_ZAKLAD", "PODIL_FAKTURACE", "PRIPLATEK", "MZDA_CELKEM_VYPOCET", "PREMIE", "MZDA_CELKEM_EDIT"}) {
        setColumnFormat(QString::fromLatin1(field), QStringLiteral("# ### ##0.00"));
        changeGridColumn(Grid(), QString::fromLatin1(field), [](DataGrid::Column& column) { column.summary = SummaryKind::Sum; });
    }
    for (const char* field : {"PREMIE", "MZDA_CELKEM_EDIT", "UZAVRENO"})
        changeGridColumn(Grid(), QString::fromLatin1(field), [yellow](DataGrid::Column& column) { column.painter = yellow; });
    dataGrid(Grid())->setFooterVisible(true);
    Tabulka = QStringLiteral("DOP_MZDY_2");
    ZpravaAktualizace = DOP_MZDY_2_CHANGE;
    GeneratorID = QStringLiteral("GEN_DOP_MZDY_2_ID");
    // Rows are made by the database, one per driver and month, so insert, delete and the filter
    // actions are hidden.
    action(ListAction::Insert)->setVisible(false);
    action(ListAction::Delete)->setVisible(false);
    action(ListAction::NastavitFiltr)->setVisible(false);
    action(ListAction::VsechnyZaznamy)->setVisible(false);

    // A typed bonus is added to the computation; the amount to pay may still be overwritten.
    connect(IBData(), &TMyIBDataSet::fieldChanged, this, [this](int, int field) {
        // Only a change of PREMIE acts here. A typed amount to pay stays until the bonus is
        // changed again, which then overwrites it.
        TMyIBDataSet* data = IBData();
        if (field != data->fieldIndex(QStringLiteral("PREMIE")))
            return;
        data->setValue(QStringLiteral("MZDA_CELKEM_EDIT"), QVariant::fromValue(wageToPay(data->value(QStringLiteral("MZDA_CELKEM_VYPOCET")),
                                                                                         data->value(QStringLiteral("PREMIE")))));
    });
    // Each focused row re-evaluates whether the grid may be edited.
    connectGridSignals(
        Grid(), this, [this](int) { rowFocused(); }, [](int) {});
    m_closeAll = new QAction(QStringLiteral("Uzavřít vše"), this);
    m_closeAll->setObjectName(QStringLiteral("actUzavritVse"));
    m_openAll = new QAction(QStringLiteral("Otevřít vše"), this);
    m_openAll->setObjectName(QStringLiteral("actOtevritVse"));
    dataGrid(Grid())->contextMenu()->addAction(m_closeAll);
    dataGrid(Grid())->contextMenu()->addAction(m_openAll);
    connect(m_closeAll, &QAction::triggered, this, [this] { uzavritVse(true); });
    connect(m_openAll, &QAction::triggered, this, [this] { uzavritVse(false); });
    resize(900, 480);
}

void TdMzdy2Form::OpenData()
{
    // When prepareParams refuses, using the given message, the data are not opened.
    if (prepareParams(IBData(), {{QStringLiteral("ROK"), m_year}, {QStringLiteral("MESIC"), m_month}},
                      QStringLiteral("Chyba při předávání parametrů.")))
        TSabEditCiselnik::OpenData();
}

void TdMzdy2Form::afterOpen()
{
    TSabEditCiselnik::afterOpen();
    // Insert and Delete are disabled after the base afterOpen has run, then the lock is set for
    // the row the grid opened on.
    action(ListAction::Insert)->setEnabled(false);
    action(ListAction::Delete)->setEnabled(false);
    rowFocused();
}

void TdMzdy2Form::rowFocused()
{
    TMyIBDataSet* data = IBData();
    // A closed dataset or an empty month counts as not closed, so the grid stays editable. Only
    // UZAVRENO equal to exactly "T" locks it.
    const bool closed = data->isOpen() && !data->isEmpty() && data->value(QStringLiteral("UZAVRENO")).toString() == QLatin1String("T");
    setGridEditable(Grid(), !closed);
}

bool TdMzdy2Form::uzavritVse(bool close)
{
    TMyIBDataSet* data = IBData();
    // Returns false without any change when the data are not open.
    if (!data->isOpen())
        return false;
    BusyCursor busy;
    const int current = gridCurrentRow(Grid());
    // The grid is unlocked for the loop, because the row last focused may have been closed. Every
    // exit path then calls rowFocused, which sets the lock again from the current row.
    setGridEditable(Grid(), true);
    try {
        for (int row = 0; row < data->recordCount(); ++row) {
            // Each row is moved to, edited, posted and committed with the transaction retained. A
            // failure part way therefore leaves the earlier rows already changed.
            data->setRecNo(row);
            data->edit();
            data->setValue(QStringLiteral("UZAVRENO"), close ? QStringLiteral("T") : QStringLiteral("F"));
            data->post();
            data->transaction()->commitRetaining();
        }
    } catch (const std::exception& e) {
        // An edit left open by the failing row is cancelled before the message, so the dataset
        // does not stay in edit state.
        if (data->isEditing())
            data->cancel();
        Chyba(close ? QStringLiteral("Chyba při uzavírání položek.") : QStringLiteral("Chyba při otevírání položek."), e);
        rowFocused();
        return false;
    }
    // Other windows are told of the change only after every row has succeeded.
    RozeslatZpravu(DOP_MZDY_2_CHANGE);
    // The loop ends on the last row, so the row the user was on is focused again.
    setGridCurrentRow(Grid(), current, true);
    rowFocused();
    return true;
}

} // namespace kvoro
