#pragma once

#include "framework/forms/DocumentEditor.h"
#include "framework/routines/ValueEdits.h"

#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QFormLayout;
class QLineEdit;

namespace kvoro {

class DataGrid;
class TSabDetailGrid;
class TripSettlement;

// A trip sheet: the front side (vehicles, crew, departure and return with the odometer and the
// fuel), the legs of the back side, the fuel drawn and other costs, the driver's settlement per
// currency and the items to invoice. Every part is cached in the editor's one transaction and
// stored together: a part the database refuses leaves nothing stored and everything as typed.
class TdStazkyEditAForm : public DocumentEditor
{
    Q_OBJECT
public:
    explicit TdStazkyEditAForm(QWidget* parent = nullptr);
    ~TdStazkyEditAForm() override;

    TMyIBDataSet* IBDataZadniStrana() const { return m_legs; }
    TMyIBDataSet* IBDataCerpani() const { return m_draws; }
    TMyIBDataSet* IBDataNaklady() const { return m_costs; }
    TMyIBDataSet* IBDataVyuctovani() const { return m_balances; }
    TMyIBDataSet* IBDataFakturace() const { return m_invoices; }
    TSabDetailGrid* gridZadniStrana() const { return m_legGrid; }
    TSabDetailGrid* gridCerpani() const { return m_drawGrid; }
    TSabDetailGrid* gridNaklady() const { return m_costGrid; }
    TSabDetailGrid* gridFakturace() const { return m_invoiceGrid; }
    QComboBox* monthBox() const { return m_month; }
    TripSettlement& settlement() const { return *m_settlement; }
    // The back-side switches ("Časy zadávat jako desetinná čísla", "Ukládat města", "Kontrolovat časy").
    QAction* actionCasyDesetinne() const { return m_casyDesetinne; }
    QAction* actionUkladatMesta() const { return m_ukladatMesta; }
    QAction* actionKontrolovatCasy() const { return m_kontrolovatCasy; }

    bool PovinnePolozky() override;

protected:
    // Puts a file's trips into the back side with the editor's own new-row rules.
    friend class TelematicsTripImport;

    void closeEvent(QCloseEvent* event) override;
    QWidget* firstControl() const override;
    void fillNewRecord() override;
    void afterOpen() override;
    bool beforeSave() override;
    void lookupsRead() override { applyLookupColumns(); }

private:
    // The sheet's parts in the order of sending, its look-ups and mandatory values.
    void declareDocument();
    // --- building the window
    QWidget* buildFrontPage();
    QWidget* buildBackPage();
    QWidget* buildFuelPage();
    QWidget* buildSettlementPage();
    QWidget* buildInvoicePage();
    QLineEdit* frontText(QFormLayout* form, const QString& field, const QString& label, bool readOnly = false);
    DateEdit* frontDate(QFormLayout* form, const QString& field, const QString& label);
    TSabDetailGrid* detailGrid(TMyIBDataSet* rows, const char* name, const QString& caption, const QString& generator);

    // --- opening
    void readCodeLists();
    void applyLookupColumns();
    void fillMonths(const QDate& arrival, const QDate& keep);

    // --- rules
    void headerFieldSet(const QString& field);
    void vehicleOrDeparture(const QString& field);
    // The odometer and fuel at the departure, where not typed; true when the fuel was proposed.
    bool proposeReadings();
    void readingsAsStored();
    void legFieldSet(const QString& field);
    void legStoredOrDeleted();
    void newLeg();
    void newDraw();
    void newCost();
    void newInvoiceItem();
    void pickShipper(int row, bool byNumber);
    void pickCustomer(int row);
    void pickCustomerCentre(int row);
    // Fills the name beside a picked customer or cost centre.
    void invoiceItemPicked(const QString& field);
    void savePlaces();
    void saveSwitches();
    void focusCell(TSabDetailGrid* grid, QWidget* page, int row, const QString& field);
    bool refuse(const QString& message, QWidget* control);
    bool refuseCell(const QString& message, TSabDetailGrid* grid, QWidget* page, int row, const QString& field);
    bool checkLegs();
    bool checkTimes();
    // Hour values in the form the switch "Časy zadávat jako desetinná čísla" chooses.
    QString hoursShown(const QVariant& hours) const;
    std::optional<QVariant> hoursTyped(const QString& text, QString* reason) const;

    TMyIBDataSet* m_legs;
    TMyIBDataSet* m_draws;
    TMyIBDataSet* m_costs;
    TMyIBDataSet* m_balances;
    TMyIBDataSet* m_invoices;
    TMyIBDataSet* m_motorVehicles = nullptr;
    TMyIBDataSet* m_trailers = nullptr;
    TMyIBDataSet* m_crew = nullptr;
    TMyIBDataSet* m_advances = nullptr;
    TMyIBDataSet* m_activities = nullptr;
    std::unique_ptr<TripSettlement> m_settlement;

    QWidget* m_front = nullptr;
    QWidget* m_back = nullptr;
    QWidget* m_fuel = nullptr;
    QWidget* m_settle = nullptr;
    QWidget* m_invoicePage = nullptr;
    TSabDetailGrid* m_legGrid = nullptr;
    TSabDetailGrid* m_drawGrid = nullptr;
    TSabDetailGrid* m_costGrid = nullptr;
    TSabDetailGrid* m_balanceGrid = nullptr;
    TSabDetailGrid* m_invoiceGrid = nullptr;
    QComboBox* m_month = nullptr;
    QAction* m_casyDesetinne = nullptr;
    QAction* m_ukladatMesta = nullptr;
    QAction* m_kontrolovatCasy = nullptr;

    QStringList m_cities;
    QStringList m_loadWays;
    QList<QPair<QVariant, QString>> m_states;
    QList<QStringList> m_stateDetail; // number and name beside each state's code
    QList<QPair<QVariant, QString>> m_loadKinds;
    QList<QStringList> m_loadKindDetail;
    QList<QPair<QVariant, QString>> m_centres;
    QList<QStringList> m_centreDetail;
    QList<QPair<QVariant, QString>> m_currencies;
    QList<QPair<QVariant, QString>> m_cards;
    QList<QPair<QVariant, QString>> m_feeCodes;
    QVariant m_homeState;
    QVariant m_homeCurrency;

    bool m_typedOdometer = false;
    bool m_typedFuel = false;
    bool m_layoutRestored = false;
    int m_applying = 0;
};

} // namespace kvoro
