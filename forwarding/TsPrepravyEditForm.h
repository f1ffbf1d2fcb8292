#pragma once

#include "forwarding/ConsignmentNumber.h"
#include "forwarding/EditorLookups.h"
#include "framework/db/Decimal.h"
#include "framework/forms/TSabCiselnik.h"
#include "framework/forms/TSabEdit.h"

#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kvoro {

class CompanyPicker;
class CurrencyRate;
class TSabDetailGrid;
class TMyIBDataSet;
class TransportLoadingList;

// The transport editor ("Nová přeprava" / "Editace přepravy"): the carrier copied from the
// company register, the tractor and trailer plates with the body type and the driver, the price
// agreed with the carrier in a currency with the rate of the agreement date, the received-invoice
// items that make up the cost, other revenues and costs, the kilometres, and the number within its
// series. The page "Zásilky (ložná listina)" is a TransportLoadingList. One save writes the header,
// the links, the other revenues and costs and the items in the editor's one transaction,
// recalculates the transport on the server and commits once; a failure anywhere leaves nothing
// committed and everything ready to be saved again.
class TsPrepravyEditForm : public TSabEdit, private TransferTarget
{
    Q_OBJECT
public:
    explicit TsPrepravyEditForm(QWidget* parent = nullptr);
    ~TsPrepravyEditForm() override;

    // The consignment editor this one was opened from; set before the editor shows.
    void setParentEditor(QWidget* editor) { m_parentEditor = editor; }
    QWidget* parentEditor() const { return m_parentEditor; }

    QTabWidget* pages() const { return m_pages; }
    TransportLoadingList* loadingList() const { return m_loadingList; }
    QWidget* carrierPage() const { return m_pageCarrier; }
    QWidget* itemsPage() const { return m_pageItems; }
    TSabDetailGrid* itemsGrid() const { return m_itemsGrid; }
    TSabDetailGrid* otherRevenuesGrid() const { return m_revenuesGrid; }
    TSabDetailGrid* otherCostsGrid() const { return m_costsGrid; }
    TMyIBDataSet* items() const { return m_items; }
    TMyIBDataSet* otherRevenues() const { return m_otherRevenues; }
    TMyIBDataSet* otherCosts() const { return m_otherCosts; }
    CompanyPicker* carrierPicker() const { return m_carrier; }
    QPushButton* setCounterButton() const { return m_setCounter; }
    QStringList vatChoices() const { return m_vatChoices; }

    // The record's values; writing puts the record into edit.
    QVariant value(const QString& field) const;
    void setValue(const QString& field, const QVariant& value);
    // Field reactions: off while code fills the editor (a mirror of another editor's row).
    void setReactions(bool on) { m_reactions = on; }
    bool reactions() const { return m_reactions; }

    void SpocitatFinance();
    void AktualizovatCisloPrepravy();
    void NastavitPocitadlo();
    void FormatCisla();

    // The pickers of the vehicle block, as their buttons open them.
    void vybratTahac();
    void vybratNaves();
    void vybratDruhNastavby();
    void vybratRidice();
    void vybratStazku();
    // A company dropped from the company list onto the carrier page; false after a shown failure.
    bool dropCarrier(const QVariant& companyId);

    bool PovinnePolozky() override;
    bool Ulozit() override;

protected:
    bool FirstShow() override;
    bool beginNext() override;
    void fillNewRecord() override;
    QWidget* firstControl() const override;
    void handleMessage(int message, qint64 wParam, qint64 lParam) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Builders.
    QLineEdit* withButton(QFormLayout* form, const QString& field, const QString& label, int maxLength, const char* buttonName,
                          const std::function<void()>& action);
    QWidget* buildHeader();
    QWidget* buildCarrierPage();
    QWidget* buildItemsPage();
    TSabDetailGrid* buildOtherPage(TMyIBDataSet* rows, const char* name, const QString& generator);
    QWidget* buildNotePage(const QString& field, const QString& caption);

    // Opening.
    bool openLookups();
    bool openDetails();
    void afterOpen();

    // Rules.
    void transferValue(const QVariant& value, int mark) override;
    void fieldChanged(const QString& name);
    void carrierChosen();
    void tractorChosen();
    void tractorTyped();
    void trailerChosen();
    void driverChosen();
    void tripSheetChosen();
    QString carrierCondition() const;
    void dateChanged();
    void currencyChosen();
    void recomputeDomestic();
    void keepPriceItem();
    void sumInvoiced();
    void invoicedDomesticChanged();
    void appendDetail(TSabDetailGrid* grid, const std::function<void()>& fill);
    void fillNewItem();
    void itemFieldChanged(const QString& name);
    void fillNewOther(TMyIBDataSet* rows);
    void otherFieldChanged(TMyIBDataSet* rows, const QString& name);
    void loadVatRates();
    void seriesChosen();
    void ownFirmChosen();
    void readNumberFormat();
    // The parts of a transport in the order of sending, and its numbering.
    void declareDocument();
    void showPage(QWidget* page, QWidget* focus);
    QString currentUser() const;

    QPointer<QWidget> m_parentEditor;
    QTabWidget* m_pages = nullptr;
    TransportLoadingList* m_loadingList = nullptr;
    QWidget* m_pageCarrier = nullptr;
    QWidget* m_pageItems = nullptr;
    QWidget* m_pageRevenues = nullptr;
    QWidget* m_pageCosts = nullptr;
    QWidget* m_dateAgreed = nullptr;
    QWidget* m_seriesBox = nullptr;
    QWidget* m_yearBox = nullptr;
    QWidget* m_centreBox = nullptr;
    QLineEdit* m_zadal = nullptr;
    QLineEdit* m_formatted = nullptr;
    QLineEdit* m_driverBox = nullptr;
    QPushButton* m_setCounter = nullptr;
    QLabel* m_itemsFooter = nullptr;
    CompanyPicker* m_carrier = nullptr;
    CompanyPicker* m_firm = nullptr;

    TMyIBDataSet* m_series = nullptr;
    TMyIBDataSet* m_centres = nullptr;
    TMyIBDataSet* m_states = nullptr;
    TMyIBDataSet* m_banks = nullptr;
    TMyIBDataSet* m_currencies = nullptr;
    TMyIBDataSet* m_bodyTypes = nullptr;
    EditorLookups m_lookups{*this};

    TMyIBDataSet* m_items = nullptr;
    TMyIBDataSet* m_otherRevenues = nullptr;
    TMyIBDataSet* m_otherCosts = nullptr;
    TSabDetailGrid* m_itemsGrid = nullptr;
    TSabDetailGrid* m_revenuesGrid = nullptr;
    TSabDetailGrid* m_costsGrid = nullptr;

    CurrencyRate* m_rate = nullptr;
    QString m_format;
    QStringList m_vatChoices;
    Decimal m_defaultVat;
    QVariant m_openedSeries;
    QVariant m_openedNumber;
    bool m_reactions = false;
    bool m_startedNew = false;
    bool m_itemGuard = false;
    bool m_priceGuard = false;
    bool m_plateGuard = false;
    bool m_otherGuard = false;
};

} // namespace kvoro
