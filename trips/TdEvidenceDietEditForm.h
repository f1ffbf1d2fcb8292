#pragma once

#include "framework/forms/DocumentEditor.h"
#include "framework/forms/TSabCiselnik.h"
#include "trips/PerDiemComputation.h"

class QAction;
class QComboBox;
class QLineEdit;

namespace kvoro {

class TSabDetailGrid;

// A per-diem record ("dieta"): the driver, the vehicle, the advance it settles and the stays of
// one journey by state. Saving stores the record with its stays and computes the per diem of
// every day in the same transaction; a computation that cannot be made stores nothing.
class TdEvidenceDietEditForm : public DocumentEditor, public TransferTarget
{
    Q_OBJECT
public:
    explicit TdEvidenceDietEditForm(QWidget* parent = nullptr);

    // What a trip sheet gives a new record: the sheet, the crew member, the vehicles and the stays.
    struct TripPrefill
    {
        qint64 sheetId = 0;
        QVariant sheetNumber;
        qint64 driverId = 0;
        QVariant vehicleId;
        QVariant trailerId;
        QList<PerDiemStay> stays;
        qint64 tripListHandle = 0; // the trip-sheet list to tell about the link
    };
    // Fills a new record that is shown and not saved yet; the user checks it and saves.
    void prefill(const TripPrefill& trip);

    TMyIBDataSet* IBDataDetail() const { return m_stays; }
    TSabDetailGrid* detailGrid() const { return m_grid; }
    QAction* actionNovy() const { return m_novy; }
    QAction* actionNovyZSablony() const { return m_novyZSablony; }

    bool PovinnePolozky() override;

    // The route template picked for "Nový z šablony tras".
    void transferValue(const QVariant& value, int mark) override;

protected:
    QWidget* firstControl() const override;
    void afterOpen() override;
    bool beforeSave() override;
    void afterStored() override;

private:
    void headerFieldSet(const QString& field);
    void driverChosen();
    void vehicleChosen();
    void tripNumberTyped();
    void newStay(const QVariant& templateId = {});
    void editStay();
    void saveNewMenuChoice();
    // 1 + the driver's highest number, as the save's transaction sees the stored records.
    std::optional<int> nextNumber(const QVariant& driver);
    // The record's stays and computation after it, and its number per driver.
    void declareDocument();

    TMyIBDataSet* m_vehicles;
    TMyIBDataSet* m_trailers;
    TMyIBDataSet* m_advances;
    TMyIBDataSet* m_stays;
    TSabDetailGrid* m_grid;
    QComboBox* m_driver;
    QComboBox* m_advance;
    QLineEdit* m_number;
    QLineEdit* m_tripNumber;
    QAction* m_novy;
    QAction* m_novyZSablony;
    QVariant m_openedDriver;
    QVariant m_openedNumber;
    bool m_numberTyped = false;
    qint64 m_tripListHandle = 0;
    bool m_applying = false;
};

} // namespace kvoro
