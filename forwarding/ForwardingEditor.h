#pragma once

#include "framework/db/Decimal.h"
#include "framework/documents/CompanyColumns.h"
#include "framework/documents/DocumentStore.h"
#include "framework/forms/DocumentEditor.h"
#include "framework/routines/DocumentNumbering.h"

#include <QStringList>
#include <QVariant>

#include <functional>

class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kvoro {

class CurrencyRate;
class IniFile;
class TSabDetailGrid;
class TMyIBDataSet;

// What sets a consignment and a transport apart where their editors are alike.
struct ForwardingKind
{
    SeriesKind series;
    QString relation; // the header relation ("SPE_ZASILKY")
    QString ownerKey; // the detail rows' column of the header's key ("ID_ZASILKY")
    QString section; // of the global settings: the series chosen last
    QString dateField; // the date of the rates and the VAT rates
    QString numberField; // the formatted document number
    QString noun; // "zásilky", "přepravy"
    QString formatName;
    bool termsInFormat = false; // the delivery terms are a part of the number's format
    std::function<QString(const QString& stored)> effectiveFormat;
    std::function<QVariant(const QString& format, const QVariantMap& row)> formatNumber;
    QString uniqueIndex;
    DocumentNumbering::Typed typedNumber = DocumentNumbering::Typed::Refuse;
    QString typedTaken;
    QStringList serverKept;
    QStringList recalculated; // what the server's recalculation brings up to date, read back after a save
};

// The part the consignment and the transport editors share: the number within its series and
// its format, the own firm and cost centre, the agreed price in a currency with its rate and the
// invoice items it becomes, the mandatory header values, and the save's numbering and read-back.
class ForwardingEditor : public DocumentEditor
{
    Q_OBJECT
public:
    QPushButton* setCounterButton() const { return m_setCounter; }
    QWidget* itemsPage() const { return m_pageItems; }
    TSabDetailGrid* itemsGrid() const { return m_itemsGrid; }
    TMyIBDataSet* items() const { return m_items; }
    // The three VAT rates valid on the document's date, as the items' "DPH [%]" offers them.
    QStringList vatChoices() const { return m_vatChoices; }

    // The formatted number follows its parts.
    void AktualizovatCislo();
    // "Nastavit počítadlo" and "Formát čísla".
    void NastavitPocitadlo();
    void FormatCisla();
    // Revenues, costs and profit before the save.
    virtual void SpocitatFinance() = 0;

protected:
    ForwardingEditor(ForwardingKind kind, QWidget* parent);
    const ForwardingKind& kind() const { return m_kind; }

    // --- builders ------------------------------------------------------------------------------------
    // The header panel in three columns of fields.
    QWidget* headerPanel(QFormLayout** left, QFormLayout** middle, QFormLayout** right);
    // "Datum ...", "Rok" and the series with its number, formatted number and "Nastavit počítadlo".
    void addNumberRows(QFormLayout* form, const QString& dateLabel, const QString& numberHint);
    // "Středisko", "Zadal" and "Zapsal"; the firm's control is the subclass's.
    void addFirmRows(QFormLayout* form, QWidget* firmControl, int userLength);
    // Price, currency, rate and the home price.
    void addPriceRows(QFormLayout* form);
    // The page of the invoice items, with their sums below.
    QWidget* buildItemsPage(const QString& toolTip, const QString& generator);
    // The numbering, the read-back and the header's failure.
    void declareNumbering();

    // --- look-ups every forwarding editor reads ------------------------------------------------------
    TMyIBDataSet* m_series = nullptr;
    TMyIBDataSet* m_centres = nullptr;
    TMyIBDataSet* m_states = nullptr;
    TMyIBDataSet* m_banks = nullptr;
    TMyIBDataSet* m_currencies = nullptr;

    // --- rules -----------------------------------------------------------------------------------------
    // The price's fields: true when `name` was one of them.
    bool priceFieldChanged(const QString& name);
    // The series' name, number and cost centre; a number left for the save.
    void seriesChosen();
    void currencyChosen();
    void recomputeDomestic();
    // The item that carries the agreed price follows it.
    void keepPriceItem();
    void sumInvoiced();
    virtual void invoicedDomesticChanged() = 0;
    void fillNewItem();
    void loadVatRates();
    // Reads the company's mapped columns into the record; an inactive one is refused (the key
    // cleared, the user told `inactiveSentence` when given) and false returned.
    bool copyCompany(const QVariant& id, const CompanyColumnMap& map, const QString& keyField, const QString& inactiveSentence);
    QString currentUser() const;
    IniFile* settings() const;

    // What every new document and every opened one takes; the subclasses add their own.
    void fillNewRecord() override;
    void afterOpen() override;
    bool beforeSave() override;
    void afterStored() override;
    QWidget* firstControl() const override { return m_dateBox; }
    // The detail grids whose columns (widths, order, what is shown) the user's settings keep:
    // read when the editor shows, written when it closes.
    void rememberLayout(TSabDetailGrid* grid) { m_layoutGrids.append(grid); }
    bool FirstShow() override;
    void closeEvent(QCloseEvent* event) override;

    CurrencyRate* m_rate = nullptr;
    QWidget* m_dateBox = nullptr;
    QWidget* m_seriesBox = nullptr;
    QWidget* m_yearBox = nullptr;
    QWidget* m_centreBox = nullptr;
    QLineEdit* m_zadal = nullptr;
    QLineEdit* m_numberBox = nullptr;
    QLineEdit* m_formatted = nullptr;
    QPushButton* m_setCounter = nullptr;
    QWidget* m_pageItems = nullptr;
    TMyIBDataSet* m_items = nullptr;
    TSabDetailGrid* m_itemsGrid = nullptr;
    QLabel* m_itemsFooter = nullptr;
    QStringList m_vatChoices;
    Decimal m_defaultVat;
    QVariant m_openedSeries;
    QVariant m_openedNumber;
    bool m_itemGuard = false;
    bool m_priceGuard = false;

private:
    void readNumberFormat();

    ForwardingKind m_kind;
    QList<TSabDetailGrid*> m_layoutGrids;
    QString m_format;
    bool m_formatRead = false;
};

} // namespace kvoro
