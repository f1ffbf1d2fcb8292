#pragma once

#include "framework/forms/DocumentEditor.h"
#include "framework/grid/DataGrid.h"
#include "invoicing/InvoiceTotals.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

class QMimeData;

namespace kvoro {

class CompanyPicker;
class CurrencyRate;
class DescriptionFormats;
class IniFile;
class SourceInsertion;
class TMyIBDataSet;
class TSabDetailGrid;

// What the issued and the received invoice editor share: the currency and series a new invoice
// starts with, kept in the local settings, the VAT rates of its date and the rate of its currency,
// and consignments and transports put on the invoice as
// items, picked from their lists or dropped on the editor. Each editor says where the lines go and
// how a new item and the totals are made.
class InvoiceEditor : public DocumentEditor
{
    Q_OBJECT
public:
    ~InvoiceEditor() override;

    // Stores the shown currency as the one of new invoices of this kind.
    void NastavitDefaultniMenu();

    // Recomputes the totals from the items.
    virtual void PrepocitatSoucty() = 0;

    // The choices of the items' "DPH [%]".
    QStringList vatChoices() const { return m_vatChoices; }
    InvoiceRates rates() const;
    // The three VAT rates of the tax-point date become the invoice's and the items' choices.
    void GetSazbyDPH();

    // The lines of a consignment or a transport become items, its orderer or carrier the partner.
    bool VlozitZasilku(const QVariant& consignmentId);
    bool VlozitPrepravu(const QVariant& transportId);
    // Several consignments (1) or transports (2) at once, one after another, with one run of the
    // totals at the end; how many were inserted.
    int insertSources(int kind, const QList<QVariant>& ids);
    // The target of the pickers: kind 1 inserts the consignment, kind 2 the transport.
    void SetValue(const QVariant& value, int kind);
    // Opens the consignment or transport list to pick from, several rows at once.
    void pickSources(int kind);
    // Rows of that kind dropped on the editor, each inserted; "Chyba při vkládání." when any failed.
    bool dropRows(int kind, const QMimeData* data);

protected:
    // `currencySection` and `seriesSection` are this kind's sections in the local settings file.
    InvoiceEditor(const QString& currencySection, const QString& seriesSection, QWidget* parent);

    // The program's local settings file; null without a host.
    static IniFile* localSettings();
    // The currency (0 for none) and the series (-1 for none) of the last invoice of this kind.
    qint64 lastCurrency() const;
    qint64 lastSeries() const;
    // Keeps the shown series for the next new invoice of this kind.
    void rememberSeries();

    // The VAT rates valid today become the new invoice's and the items' choices.
    void takeTodaysRates();
    // A currency picked on a new invoice takes its rate of the issue date; one without a rate gets
    // 0, which the save refuses. An invoice stored keeps its rate.
    void currencyValidated();
    // False, and the user told, when a foreign currency has no rate: the invoice would be worth
    // nothing in the home currency.
    bool rateGiven() const;
    // The invoice's items for its totals, and in `rows` their rows in the items' dataset.
    std::vector<InvoiceItem> itemsForTotals(std::vector<int>* rows = nullptr) const;
    // Whether an item's description marks the rounding item, which the totals treat apart.
    virtual bool hasRoundingItem() const { return false; }
    // Shows the page of the items' grid.
    virtual void showItemsPage() = 0;
    // The cell of `field` in the item of `row` (none for -1) gets the focus.
    void focusItem(int row, const QString& field);
    // False, and the user told with the item focused, when an item's VAT rate is none of the
    // invoice's: it would be charged and counted in no total.
    bool itemRatesMatch();

    // A column of the items' grid appended to `columns`, for the caller to refine.
    static DataGrid::Column& addColumn(QList<DataGrid::Column>& columns, const QString& field, const QString& caption, int width,
                                       bool readOnly = false);
    // The description and the prices of the items: the percentage picked from the VAT choices, the
    // VAT amount computed; `price` is the width of both prices.
    void addPriceColumns(QList<DataGrid::Column>& columns, int description, int price, int percent, int vat) const;
    // The items' columns and the totals' captions follow the VAT choices.
    virtual void configureItemColumns() = 0;
    virtual void refreshTotalsLabels() = 0;

    // Where the lines of consignments and transports go.
    struct SourceTarget
    {
        TMyIBDataSet* items = nullptr;
        TSabDetailGrid* grid = nullptr;
        QString itemGenerator; // draws the new items' keys
        bool itemCostCentre = true; // the items carry a cost centre of their own
        CompanyPicker* partner = nullptr; // takes the orderer or carrier
    };
    virtual SourceTarget sourceTarget() const = 0;
    // The defaults of an item just appended.
    virtual void fillNewItem() = 0;
    // After a batch of lines came.
    virtual void sourcesInserted() {}
    // Starts taking picks and drops; once the editor's boxes are all built.
    void watchSources();

    CurrencyRate* m_rate = nullptr; // the currency's rate on the issue date
    QStringList m_vatChoices{QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("22")};
    const QString m_currencySection;
    const QString m_seriesSection;
    std::unique_ptr<DescriptionFormats> m_formats;
    SourceInsertion* m_sources = nullptr;
    bool m_inserting = false; // lines of consignments or transports come: the totals wait for the last
};

} // namespace kvoro
