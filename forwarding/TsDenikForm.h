#pragma once

#include "forwarding/StateStyle.h"
#include "forwarding/TsPrepravyForm.h"
#include "forwarding/TsZasilkyForm.h"
#include "forwarding/VehicleDispatch.h"
#include "framework/forms/TSabCiselnik.h"

#include <QPointer>
#include <QStyleOptionViewItem>

class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QTimer;

namespace kvoro {

class DataGrid;
class FieldBinder;
class VehiclePanel;

// "Spediční deník": every unsettled consignment with each transport it travels on, the
// dispatcher's working screen. Consignment columns are edited in place, the detail pages show
// the goods, the parties, the times, the notes, the transports, the fellow consignments and the
// invoice items of the focused row; a group of consignments is consolidated onto a new transport.
class TsDenikForm : public TSabCiselnik, private TransferTarget
{
    Q_OBJECT
public:
    explicit TsDenikForm(QWidget* parent = nullptr);

    // The pages below the grid, in their order.
    enum Page {
        PageZbozi,
        PageOdesilatel,
        PagePrijemce,
        PagePrepravy,
        PageCla,
        PageCasy,
        PagePoznamkyZasilka,
        PagePoznamkyPreprava,
        PageZasilky,
        PageFakturace
    };

    // The journal's columns read from the links, consignments and transports, settled ones
    // included (the base select adds the condition that leaves them out).
    static QString rowsSelect();
    static QString baseSelect();
    // The consignment columns the journal writes, and nothing else.
    static QStringList writtenColumns();
    static bool isTransportColumn(const QString& field);

    bool initialised() const { return m_initialised; }
    QTabWidget* pages() const { return m_pages; }
    DataGrid* goodsGrid() const { return m_goodsGrid; }
    TMyIBDataSet* goods() const { return m_goods; }
    TMyIBDataSet* issuedItems() const { return m_issuedItems; }
    TMyIBDataSet* receivedItems() const { return m_receivedItems; }
    TsPrepravyForm* transportsList() const { return m_transports; }
    TsZasilkyForm* consignmentsList() const { return m_consignments; }
    QTimer* detailTimer() const { return m_detailTimer; }
    QAction* actionAutoRefresh() const { return m_autoRefresh; }
    QAction* actionOdebrat() const { return m_odebrat; }
    QAction* actionSlozitCode() const { return m_slozit; }
    QAction* actionUlozitRadek() const { return m_ulozitRadek; }
    QAction* actionZrusitRadek() const { return m_zrusitRadek; }
    const ConsignmentStates& states() const { return m_states; }
    VehiclePanel* vehiclePanel() const { return m_vehiclePanel; }

    // The filter dialog's select: read at once when the journal is open, else at the first open.
    bool applyFilter(const QString& select);
    void EditExecute() override;
    void DeleteExecute() override;
    void RefreshExecute() override;
    // "Odebrat přepravu ze zásilky".
    void OdebratPrepravuClick();
    // "Složit CODE na...": asks for the sender, then consolidates.
    void SlozitCodeClick();
    // The consolidation onto a new transport with the picked sender; only the selected rows when
    // the focused column is "Zakázka". False (nothing changed) on any failure.
    bool slozitCodeNa(const QVariant& sender);
    // Post or cancel the in-place edit of the focused row.
    bool ulozitRadek();
    void zrusitRadek();
    // The look of a cell that is not selected or focused.
    bool adjustCell(int row, const QString& field, QStyleOptionViewItem& item) const;
    // Re-reads every row of the consignment after its editor saved it: all its transports, and
    // none when it no longer meets the journal's condition.
    void rereadConsignment(qint64 id);
    // Re-reads the active detail page for the focused row.
    void refreshDetails();
    // A vehicle of the panel dropped on a journal row, with the panel's focused column deciding
    // between the tractor and its coupled trailer; false when nothing changed.
    bool dropVehicle(int row, const QVariant& plate, const QString& panelField);
    // The focused row's tractor or trailer plate dragged back to the panel.
    bool dropPlateBack(const QString& journalField);

protected:
    bool FirstShow() override;
    void afterOpen() override;
    void handleMessage(int message, qint64 wParam, qint64 lParam) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void transferValue(const QVariant& value, int mark) override;
    void buildPages();
    QWidget* fieldPage(const QList<QPair<const char*, const char*>>& fields, bool readOnly);
    void rowChanged();
    void loadStates();
    QVariant rowValue(const char* field) const;
    QString focusedField() const;
    void updateRowActions();
    void saveSettings();
    void installDispatching();
    void rereadKeepingPosition();
    bool openNewTransport(const QVariant& consignment, const QVariant& plate);
    ShownTransport shownTransport(int row) const;
    bool refreshGoods();
    void addGoodsLine();
    void deleteGoodsLine();
    void saveGoods();

    QTabWidget* m_pages = nullptr;
    QSplitter* m_splitter = nullptr;
    QSplitter* m_invoiceSplitter = nullptr;
    VehiclePanel* m_vehiclePanel = nullptr;
    FieldBinder* m_binder = nullptr;
    TMyIBDataSet* m_goods = nullptr;
    DataGrid* m_goodsGrid = nullptr;
    TMyIBDataSet* m_issuedItems = nullptr;
    TMyIBDataSet* m_receivedItems = nullptr;
    QPointer<TsPrepravyForm> m_transports;
    QPointer<TsZasilkyForm> m_consignments;
    QTimer* m_detailTimer;
    QAction* m_autoRefresh;
    QAction* m_odebrat;
    QAction* m_slozit;
    QAction* m_ulozitRadek;
    QAction* m_zrusitRadek;
    QAction* m_exportOn = nullptr;
    QAction* m_exportOff = nullptr;
    ConsignmentStates m_states;
    bool m_initialised = false;
    bool m_slozitSelected = false;
    bool m_altDoubleClick = false;
    double m_invoiceRatio = 0.5;
};

} // namespace kvoro
