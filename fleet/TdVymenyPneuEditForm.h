#pragma once

#include "fleet/VehicleChangeEdit.h"
#include "framework/routines/ValueEdits.h"

#include <QHash>

class QCheckBox;
class QTabWidget;

namespace kvoro {

// The editor of one tyre change ("Výměny pneumatik"): the change on its first page, and on the
// second the wheels of the vehicle's axle layout, where the replaced tyres are ticked. The
// positions are written again at every save: exactly the ticked positions of the vehicle's
// layout are stored.
class TdVymenyPneuEditForm : public VehicleChangeEdit
{
    Q_OBJECT
public:
    explicit TdVymenyPneuEditForm(QWidget* parent = nullptr);

    QWidget* pageUdaje() const { return m_pageUdaje; }
    QWidget* pagePneu() const { return m_pagePneu; }
    // The check box of a position ("L1", "P4P" …).
    QCheckBox* positionBox(const QString& code) const { return m_boxes.value(code); }
    // Builds the wheel diagram for the chosen vehicle when it changed since it was built last;
    // runs when the second page is shown.
    void buildDiagram();
    // The positions the diagram shows now.
    QStringList shownPositions() const;
    TMyIBDataSet* positionRows() const { return m_positions; }

    bool PovinnePolozky() override;

protected:
    QString vehicleColumns() const override { return QStringLiteral("ID, VOZIDLO, TYP_NAPRAV"); }
    void vehicleChanged() override;
    QWidget* firstControl() const override;
    void afterOpen() override;
    bool beforeSave() override;

private:
    void clearTicks();
    void writePositions(const QStringList& layout);

    QWidget* m_pageUdaje;
    QWidget* m_pagePneu;
    QComboBox* m_manipulace;
    DateEdit* m_datum;
    TMyIBDataSet* m_manipulaceRows;
    TMyIBDataSet* m_positions;
    QHash<QString, QCheckBox*> m_boxes;
    QHash<QString, QWidget*> m_wheels;
    QVariant m_diagramVehicle; // the vehicle the diagram was built for
    bool m_diagramBuilt = false;
};

} // namespace kvoro
