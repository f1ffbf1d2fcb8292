#pragma once

#include "forwarding/ForwardingEditor.h"
#include "framework/forms/TSabCiselnik.h"

#include <QPointer>
#include <QStringList>
#include <QVariant>

class QLineEdit;

namespace kvoro {

class CompanyPicker;
class TransportLoadingList;

// The transport editor ("Nová přeprava" / "Editace přepravy"): the carrier copied from the
// company register, the tractor and trailer plates with the body type and the driver, the price
// agreed with the carrier in a currency with the rate of the agreement date, the received-invoice
// items that make up the cost, other revenues and costs, the kilometres, and the number within its
// series. The page "Zásilky (ložná listina)" is a TransportLoadingList. One save writes the header,
// the links, the other revenues and costs and the items in the editor's one transaction,
// recalculates the transport on the server and commits once; a failure anywhere leaves nothing
// committed and everything ready to be saved again.
class TsPrepravyEditForm : public ForwardingEditor, private TransferTarget
{
    Q_OBJECT
public:
    explicit TsPrepravyEditForm(QWidget* parent = nullptr);
    ~TsPrepravyEditForm() override;

    // The consignment editor this one was opened from; set before the editor shows.
    void setParentEditor(QWidget* editor) { m_parentEditor = editor; }
    QWidget* parentEditor() const { return m_parentEditor; }

    // A new transport begun from a list of one consignment's transports gets a link row to that
    // consignment when it opens; set before the editor shows.
    void setLinkedConsignment(const QVariant& id) { m_linkedConsignment = id; }

    TransportLoadingList* loadingList() const { return m_loadingList; }
    QWidget* carrierPage() const { return m_pageCarrier; }
    TSabDetailGrid* otherRevenuesGrid() const { return m_revenuesGrid; }
    TSabDetailGrid* otherCostsGrid() const { return m_costsGrid; }
    TMyIBDataSet* otherRevenues() const { return m_otherRevenues; }
    TMyIBDataSet* otherCosts() const { return m_otherCosts; }
    CompanyPicker* carrierPicker() const { return m_carrier; }

    void SpocitatFinance() override;
    void AktualizovatCisloPrepravy() { AktualizovatCislo(); }

    // The pickers of the vehicle block, as their buttons open them.
    void vybratTahac();
    void vybratNaves();
    void vybratDruhNastavby();
    void vybratRidice();
    void vybratStazku();
    // A company dropped from the company list onto the carrier page; false after a shown failure.
    bool dropCarrier(const QVariant& companyId);

protected:
    void fillNewRecord() override;
    void afterOpen() override;
    void lookupsRead() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader();
    QWidget* buildCarrierPage();
    TSabDetailGrid* buildOtherPage(TMyIBDataSet* rows, const char* name, const QString& generator, const QString& caption,
                                   const char* openFailure, const char* saveFailure);
    // The parts of a transport in the order of sending, and its numbering.
    void declareDocument();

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
    void pickPlate(const QString& field, const QString& motorFlag);
    void dateChanged();
    void invoicedDomesticChanged() override;
    void otherFieldChanged(TMyIBDataSet* rows, const QString& name);
    void ownFirmChosen();

    QPointer<QWidget> m_parentEditor;
    TransportLoadingList* m_loadingList = nullptr;
    QWidget* m_pageCarrier = nullptr;
    QLineEdit* m_driverBox = nullptr;
    CompanyPicker* m_carrier = nullptr;
    CompanyPicker* m_firm = nullptr;
    TMyIBDataSet* m_bodyTypes = nullptr;
    TMyIBDataSet* m_otherRevenues = nullptr;
    TMyIBDataSet* m_otherCosts = nullptr;
    TSabDetailGrid* m_revenuesGrid = nullptr;
    TSabDetailGrid* m_costsGrid = nullptr;
    QVariant m_linkedConsignment;
    bool m_plateGuard = false;
    bool m_otherGuard = false;
};

} // namespace kvoro
