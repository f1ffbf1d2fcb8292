#pragma once

#include "framework/forms/DocumentEditor.h"
#include "framework/forms/TSabCiselnik.h"
#include "masterdata/AcceptedAddress.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

namespace kvoro {

class TSabDetailGrid;

// The company editor: the company with its representatives, cost centres, links to other
// companies, types and fleet summary. The detail lists cache their changes; saving writes the
// company and all of them in the editor's one transaction, in a fixed order, and commits only
// when every part went through — a failure leaves nothing stored and the editor open.
class TaFirmyEditForm : public DocumentEditor, private TransferTarget
{
    Q_OBJECT
public:
    explicit TaFirmyEditForm(QWidget* parent = nullptr);

    // What a pick from a list (multi-pick of links and types, the bank) is for.
    enum Transfer { PrenosVazba = 1, PrenosTyp = 2, PrenosBanka = 3 };

    QTabWidget* PageControl() const { return pages(); }
    QTabWidget* PageControlAdresy() const { return m_addressPages; }
    TSabDetailGrid* GridZastupci() const { return m_gridZastupci; }
    TSabDetailGrid* GridStrediska() const { return m_gridStrediska; }
    TSabDetailGrid* GridVazby() const { return m_gridVazby; }
    TSabDetailGrid* GridTypy() const { return m_gridTypy; }
    TSabDetailGrid* GridVozovyPark() const { return m_gridVozovyPark; }
    TMyIBDataSet* IBDataZastupci() const { return m_zastupci; }
    TMyIBDataSet* IBDataStrediska() const { return m_strediska; }
    TMyIBDataSet* IBDataVazby() const { return m_vazby; }
    TMyIBDataSet* IBDataTypy() const { return m_typy; }
    TMyIBDataSet* IBDataVozovyPark() const { return m_vozovyPark; }
    TMyIBDataSet* IBDataStaty() const { return m_staty; }

    // The pickers of the detail lists and the bank.
    void PridatVazby();
    void PridatTypy();
    void vybratBanku();
    // "Načíst z ARES": the company's name, tax number and seat from the public register by its
    // IČO; empty fields are filled, differing ones only where the user ticks them.
    void nacistZAres();

protected:
    QWidget* firstControl() const override;
    void fillNewRecord() override;
    void afterOpen() override;
    void afterStored() override;
    void afterSave() override;

private:
    // The company's lists in the order of sending.
    void declareDocument();
    void transferValue(const QVariant& value, int mark) override;
    QLineEdit* addField(QWidget* page, const QString& field, const QString& label, int maxLength, QWidget* button = nullptr);
    QCheckBox* addFlag(QWidget* parent, const QString& field, const QString& caption);
    void buildPages();
    void mirrorOnAccept(QLineEdit* edit, const QString& field, const QString& invoicingField);
    void rememberAcceptedAddress();
    // The fleet's page, once read: straight to the count.
    void fleetShown();
    void writeFleet();
    // A valid IČO typed into a new company with no name yet offers the look-up.
    void icoTyped();

    QTabWidget* m_addressPages;
    QWidget* m_pageZakladni;
    QWidget* m_pageObchodni;
    QWidget* m_pageZastupci;
    QWidget* m_pageStrediska;
    QWidget* m_pageVazby;
    QWidget* m_pageVozovyPark;
    QWidget* m_pageRozliseni;
    TMyIBDataSet* m_zastupci;
    TMyIBDataSet* m_strediska;
    TMyIBDataSet* m_vazby;
    TMyIBDataSet* m_typy;
    TMyIBDataSet* m_vozovyPark;
    TMyIBDataSet* m_staty;
    TMyIBDataSet* m_banky;
    TSabDetailGrid* m_gridZastupci;
    TSabDetailGrid* m_gridStrediska;
    TSabDetailGrid* m_gridVazby;
    TSabDetailGrid* m_gridTypy;
    TSabDetailGrid* m_gridVozovyPark;
    AcceptedAddress m_acceptedAddress{{QStringLiteral("NAZEV_FIRMY"), QStringLiteral("ADRESA_ULICE"), QStringLiteral("ADRESA_ULICE2"),
                                       QStringLiteral("ADRESA_PSC"), QStringLiteral("ADRESA_MESTO")}};
};

} // namespace kvoro
