#pragma once

#include "framework/forms/TSabCiselnik.h"
#include "framework/routines/ValueEdits.h"
#include "invoicing/InvoiceEditor.h"
#include "invoicing/InvoiceTotals.h"
#include "masterdata/AcceptedAddress.h"

#include <QStringList>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kvoro {

struct CompanyCopy;

class CompanyPicker;
class CurrencyRate;
class DocumentNumber;
class InvoiceTotalsPanel;
class TSabDetailGrid;

// The editor of an issued invoice: the header with its series and number, customer, supplier,
// dates, currency and VAT rates, the items in their grid, and the totals per rate recomputed
// after every change of an item, with the rounding item that brings the grand total to whole
// units. The header and the items are saved together in the editor's one transaction; a number
// that another invoice took meanwhile is drawn again, a typed one is refused.
class TaFakturyVydaneEditForm : public InvoiceEditor, private TransferTarget
{
    Q_OBJECT
public:
    explicit TaFakturyVydaneEditForm(QWidget* parent = nullptr);
    ~TaFakturyVydaneEditForm() override;

    // What a pick from a list is for: a consignment's or a transport's lines, a supplementary text.
    enum Transfer { PrenosZasilka = 1, PrenosPreprava = 2, PrenosDoplText = 3 };

    TMyIBDataSet* IBDataPolozky() const { return m_polozky; }
    TSabDetailGrid* GridPolozky() const { return m_gridPolozky; }
    QComboBox* ComboRada() const { return m_rada; }
    QLineEdit* EditCislo() const { return m_cislo; }
    QLineEdit* EditKurz() const { return m_kurz; }
    QTabWidget* PageControl() const { return m_pages; }

    bool PovinnePolozky() override;
    bool Ulozit() override;

    // The document number from the series' mask and the number; the variable symbol follows it
    // while it was the old document number or empty.
    void VyplnitDoklad();
    // Fills this new invoice from the invoice `sourceId`: its header but for the number, dates,
    // lock and author, and its items without their links.
    bool CreateCopyFrom(const QVariant& sourceId);
    // Recomputes the totals and the rounding item from the items.
    void PrepocitatSoucty() override;
    void vybratOdberatele();
    // Opens a list of another module to pick the value of `field`.
    void pickInto(const QString& listClass, const QString& field, const QString& failure);
    void vybratDoplnujiciText();

    // Whether a drag comes from the grid of the consignment (1) or transport (2) list; 0 for any
    // other source.
    static int dragSourceKind(const QObject* source);

Q_SIGNALS:
    // The totals were computed again.
    void totalsRecomputed();

protected:
    QWidget* firstControl() const override;
    void fillNewRecord() override;
    // The invoice's step after it opened: its rates, addresses and totals, and its lock.
    void afterOpen() override;
    bool beforeSave() override;
    // The current firm and the invoice's supplier for the cost centres' look-ups.
    QVariant lookupParameter(const QString& name) const override;
    void lookupsRead() override;
    // Consignments and transports: their orderer or carrier becomes the customer.
    SourceTarget sourceTarget() const override;
    void fillNewItem() override;
    void sourcesInserted() override;
    // The rounding item brings the grand total to whole units.
    bool hasRoundingItem() const override { return true; }
    void showItemsPage() override;

private:
    void transferValue(const QVariant& value, int mark) override;
    QLineEdit* addField(QWidget* page, const QString& field, const QString& label, int maxLength);
    DateEdit* addDateField(QWidget* page, const QString& field, const QString& label);
    QComboBox* addLookupField(QWidget* page, const QString& field, const QString& label, TMyIBDataSet* lookup, const QString& display);
    QPushButton* addButtonTo(QWidget* control, const QString& name, const QString& text, const QString& hint);
    void buildHeader();
    void buildItems();
    void buildTotals();
    void configureItemColumns() override;

    // Reactions to a header value that changed.
    void headerChanged(const QString& field);
    void seriesValidated();
    void customerValidated();
    void supplierValidated();
    void issueDateValidated();
    void rateTyped();
    void mirrorAddress(const QString& field, const QString& invoicingField);
    void rememberAcceptedAddress();
    // Copies the first row of `select` (the company keyed by :ID) into the header fields named in its order.
    void fillFromCompany(const CompanyCopy& company);
    // Reactions to an item value that changed.
    void itemChanged(const QString& field);

    QVariant homeCurrency() const;
    bool seriesActive(const QVariant& series) const;
    QString seriesGeneratorName() const;
    void setHeader(const QString& field, const QVariant& value);
    bool checkItems();
    bool lockedInDatabase();
    // The items after the header, and the numbering in the series.
    void declareDocument();
    void refreshTotalsLabels() override;
    void openItemSource(const QString& field, const QString& editorClass, int changeMessage);
    void updateSourceActions();

    TMyIBDataSet* m_polozky;
    TMyIBDataSet* m_rady;
    TMyIBDataSet* m_meny;
    TMyIBDataSet* m_staty;
    TMyIBDataSet* m_strediska;
    TMyIBDataSet* m_typy;
    TMyIBDataSet* m_polStrediska;
    TMyIBDataSet* m_uzivatele;
    TSabDetailGrid* m_gridPolozky = nullptr;
    QTabWidget* m_pages = nullptr;
    QComboBox* m_rada = nullptr;
    QLineEdit* m_cislo = nullptr;
    QLineEdit* m_kurz = nullptr;
    QComboBox* m_mena = nullptr;
    CompanyPicker* m_customer = nullptr;
    CompanyPicker* m_supplier = nullptr;
    InvoiceTotalsPanel* m_totals = nullptr;
    AcceptedAddress m_acceptedAddress{
        {QStringLiteral("ADRESA_ULICE"), QStringLiteral("ADRESA_ULICE2"), QStringLiteral("ADRESA_PSC"), QStringLiteral("ADRESA_MESTO")}};
    std::unique_ptr<DocumentNumber> m_number;
    QString m_doklad; // the document number as last filled, for the variable symbol's rule
    bool m_reacting = false; // a reaction is setting values: they do not react again
    bool m_bulk = false; // a copy or a bulk insertion runs: no item rules, no totals
    bool m_inTotals = false;
    bool m_itemRule = false;
    bool m_numberUserGiven = false;
};

} // namespace kvoro
