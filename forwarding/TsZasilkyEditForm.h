#pragma once

#include "forwarding/ConsignmentNumber.h"
#include "forwarding/EditorLookups.h"
#include "forwarding/GoodsPlaceEdit.h"
#include "forwarding/GoodsPrintMatrix.h"
#include "framework/db/Decimal.h"
#include "framework/forms/TSabCiselnik.h"
#include "framework/forms/TSabEdit.h"

#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kvoro {

class CompanyPicker;
class CurrencyRate;
class TSabDetailGrid;
class TMyIBDataSet;
class TransportLinksPage;

// The consignment editor ("Nová zásilka" / "Zásilka <number>"): the parties copied from the
// company register, the price in a currency with its rate and the invoice items it becomes, the
// goods lines with their sums, the states, and the number within its series. One save writes the
// header, the goods lines and the invoice items in the editor's one transaction, recalculates the
// consignment on the server and commits once; a failure anywhere leaves nothing committed and
// everything ready to be saved again.
class TsZasilkyEditForm : public TSabEdit, private TransferTarget
{
    Q_OBJECT
public:
    // The parties, in the order their blocks are checked and reported.
    enum class Party { Objednavatel, Platce, Odesilatel, Nakladka, Prijemce, Vykladka, Firma };

    explicit TsZasilkyEditForm(QWidget* parent = nullptr);
    ~TsZasilkyEditForm() override;

    CompanyPicker* picker(Party party) const { return m_pickers[size_t(party)]; }
    QTabWidget* pages() const { return m_pages; }
    TSabDetailGrid* goodsGrid() const { return m_goodsGrid; }
    TSabDetailGrid* itemsGrid() const { return m_itemsGrid; }
    TMyIBDataSet* goods() const { return m_goods; }
    TMyIBDataSet* items() const { return m_items; }
    QWidget* goodsPage() const { return m_pageGoods; }
    QWidget* itemsPage() const { return m_pageItems; }
    // The page "Přeprava": the transports the consignment travels on.
    TransportLinksPage* transportLinks() const { return m_transportLinks; }
    // Which goods lines are printed on which transport.
    const GoodsPrintMatrix& printMatrix() const { return m_printMatrix; }
    // The three VAT rates valid on the order date, as the items' "DPH [%]" offers them.
    QStringList vatChoices() const { return m_vatChoices; }
    QStringList collisionLog();

    // Field reactions: off while code fills the editor (a copy), when only the overdue warning
    // of the ordering party runs.
    void setReactions(bool on) { m_reactions = on; }
    bool reactions() const { return m_reactions; }

    // Fills this new consignment from a stored one: the header without its number, states,
    // invoices and dates of payment, the goods lines and the invoice items; nothing is stored.
    bool copyFrom(const QVariant& sourceId);

    // The requests another window posts after filling the editor by program.
    void KontrolaKurzu();
    void KontrolaNeaktivnichAdres();

    void SpocitatFinance();
    void AktualizovatCisloZasilky();
    // "Nastavit počítadlo" and "Formát čísla".
    void NastavitPocitadlo();
    void FormatCisla();
    // The copy and unlock buttons.
    void kopirovatObjednavatele(Party target);
    void kopirovatMisto(Party place);
    void odemknout(Party party);
    // The place editor of the focused goods line; null without a line.
    GoodsPlaceEdit* editGoodsPlace(GoodsPlaceEdit::Kind kind);
    // The goods-kind list as a picker for the focused goods line.
    void vybratDruhZbozi();

    bool PovinnePolozky() override;
    bool Ulozit() override;

protected:
    bool FirstShow() override;
    bool beginNext() override;
    void fillNewRecord() override;
    QWidget* firstControl() const override;
    void handleMessage(int message, qint64 wParam, qint64 lParam) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Builders.
    QWidget* buildHeader();
    QWidget* buildPartyPage(Party party, Party place);
    void buildPartyBlock(QFormLayout* form, Party party);
    void buildPlaceBlock(QFormLayout* form, Party place);
    QWidget* buildGoodsPage();
    QWidget* buildItemsPage();
    QWidget* buildTransportPage();
    QWidget* buildOtherPage(TMyIBDataSet* rows, const char* name);
    QWidget* buildNotePage(const QString& field, const QString& secondField = {});
    void addTimeMenu(QWidget* edit, const QString& key, bool dateItem);

    // Opening.
    bool openLookups();
    bool openDetails();
    void afterOpen();
    void updateNameBoxes();

    // Rules.
    void transferValue(const QVariant& value, int mark) override;
    void fieldChanged(const QString& name);
    void objednavatelChanged();
    void copyCompany(Party party, const QVariant& id);
    void automaticPlace(Party party);
    void overdueWarning(const QVariant& id);
    void currencyChosen();
    void recomputeDomestic();
    void keepPriceItem();
    void sumInvoiced();
    // Appends a row to a detail list with its key, owner and the values `fill` sets.
    void appendDetail(TSabDetailGrid* grid, const std::function<void()>& fill);
    void invoicedDomesticChanged();
    void sumGoods();
    void itemFieldChanged(const QString& name);
    void fillNewItem();
    void fillNewGoods();
    void goodsFieldChanged(const QString& name);
    void loadVatRates();
    void stateChosen();
    void seriesChosen();
    void termsChosen();
    void ownFirmChosen();
    QString linkedCondition(const QString& roleFlag, Party anchor) const;
    void applyDefaultTimes();
    void readNumberFormat();
    // The parts of a consignment in the order of sending, and its numbering.
    void declareDocument();
    // The goods grid's check columns follow the transports of the link rows.
    void updatePrintColumns();
    void fillPrintCells();
    void printCellChanged(int row, int field);
    void showPage(QWidget* page, QWidget* focus);
    void setValue(const QString& field, const QVariant& value);
    QVariant value(const QString& field) const;
    QString currentUser() const;

    std::array<CompanyPicker*, 7> m_pickers{};
    std::array<QPushButton*, 7> m_unlock{};
    QTabWidget* m_pages = nullptr;
    QWidget* m_pageGoods = nullptr;
    QWidget* m_pageItems = nullptr;
    QWidget* m_pageTransport = nullptr;
    QWidget* m_pageSender = nullptr;
    QWidget* m_dateOrdered = nullptr;
    QWidget* m_seriesBox = nullptr;
    QWidget* m_yearBox = nullptr;
    QWidget* m_centreBox = nullptr;
    QWidget* m_termsBox = nullptr;
    QLineEdit* m_zadal = nullptr;
    QLineEdit* m_numberBox = nullptr;
    QLineEdit* m_formatted = nullptr;
    QPushButton* m_setCounter = nullptr;
    QComboBox* m_stateBox = nullptr;
    QLabel* m_homeCurrency1 = nullptr;
    QLabel* m_homeCurrency2 = nullptr;
    QLabel* m_itemsFooter = nullptr;

    TMyIBDataSet* m_series = nullptr;
    TMyIBDataSet* m_terms = nullptr;
    TMyIBDataSet* m_centres = nullptr;
    TMyIBDataSet* m_states = nullptr;
    TMyIBDataSet* m_banks = nullptr;
    TMyIBDataSet* m_currencies = nullptr;
    TMyIBDataSet* m_consignmentStates = nullptr;
    TMyIBDataSet* m_users = nullptr;
    EditorLookups m_lookups{*this};

    TMyIBDataSet* m_goods = nullptr;
    TMyIBDataSet* m_items = nullptr;
    TMyIBDataSet* m_otherRevenues = nullptr;
    TMyIBDataSet* m_otherCosts = nullptr;
    TSabDetailGrid* m_goodsGrid = nullptr;
    TSabDetailGrid* m_itemsGrid = nullptr;
    TransportLinksPage* m_transportLinks = nullptr;
    GoodsPrintMatrix m_printMatrix;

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
    bool m_copyingPlace = false; // a chosen place company goes into every leg, not field by field
    bool m_printGuard = false;
};

} // namespace kvoro
