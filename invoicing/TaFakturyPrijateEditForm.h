#pragma once

#include "invoicing/InvoiceEditor.h"
#include "invoicing/InvoiceTotals.h"
#include "masterdata/AcceptedAddress.h"

#include <QStringList>

#include <memory>

class QComboBox;
class QLineEdit;

namespace kvoro {

class CompanyPicker;
class CurrencyRate;
class InvoiceTotalsPanel;
class DocumentNumber;
class TSabDetailGrid;

// The editor of a received invoice: the supplier's invoice with the firm itself as recipient, its
// series and number, dates, currency and VAT rates, and the items with their totals per rate.
// Totals are the plain sums the supplier charged, to the thousandth, with no rounding item. The
// header and the items are saved together; a number another invoice took meanwhile is drawn
// again, a typed one is refused.
class TaFakturyPrijateEditForm : public InvoiceEditor
{
    Q_OBJECT
public:
    explicit TaFakturyPrijateEditForm(QWidget* parent = nullptr);
    ~TaFakturyPrijateEditForm() override;

    TMyIBDataSet* IBDataPolozky() const { return m_polozky; }
    TSabDetailGrid* GridPolozky() const { return m_gridPolozky; }
    QComboBox* ComboRada() const { return m_rada; }
    QLineEdit* EditCislo() const { return m_cislo; }

    bool Ulozit() override;
    // The document number from the series' mask and the number; the variable symbol is the user's.
    void VyplnitDoklad();
    // Recomputes the totals from the items.
    void PrepocitatSoucty() override;

    // What a pick from a list is for: a consignment's or a transport's lines.
    enum Transfer { PrenosZasilka = 1, PrenosPreprava = 2 };

protected:
    QWidget* firstControl() const override;
    void fillNewRecord() override;
    void afterOpen() override;
    bool beforeSave() override;
    void lookupsRead() override;
    // Consignments and transports: their orderer or carrier becomes the supplier.
    SourceTarget sourceTarget() const override;
    void fillNewItem() override;
    void showItemsPage() override;

private:
    void buildHeader();
    void buildItems();
    void buildTotals();
    void configureItemColumns() override;
    void refreshTotalsLabels() override;
    DocumentNumber& number();
    void pickInto(const QString& listClass, const QString& field, const QString& failure);

    // Reactions to a header value that changed.
    void headerChanged(const QString& field);
    void seriesValidated();
    void supplierValidated();
    void recipientValidated();
    void issueDateValidated();
    void mirrorAddress(const QString& field, const QString& invoicingField);
    // Reactions to an item value that changed.
    void itemChanged(const QString& field);
    void openSource(const QString& field, const QString& editorClass, const QString& page);

    QString seriesGeneratorName() const;
    int seriesRow(const QVariant& series) const;

    TMyIBDataSet* m_polozky;
    TMyIBDataSet* m_rady;
    TMyIBDataSet* m_meny;
    TMyIBDataSet* m_staty;
    TMyIBDataSet* m_strediska;
    TSabDetailGrid* m_gridPolozky = nullptr;
    QComboBox* m_rada = nullptr;
    QLineEdit* m_cislo = nullptr;
    QLineEdit* m_kurz = nullptr;
    CompanyPicker* m_supplier = nullptr;
    CompanyPicker* m_recipient = nullptr;
    InvoiceTotalsPanel* m_totals = nullptr;
    AcceptedAddress m_acceptedAddress{{QStringLiteral("ADRESA_ULICE"), QStringLiteral("ADRESA_PSC"), QStringLiteral("ADRESA_MESTO")}};
    std::unique_ptr<DocumentNumber> m_number;
    bool m_reacting = false; // a reaction is setting values: they do not react again
    bool m_quiet = false; // the save fills the items' owner key: no item rules, no totals
    bool m_itemRule = false;
    bool m_numberUserGiven = false;
};

} // namespace kvoro
