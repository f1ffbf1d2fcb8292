#pragma once

#include "framework/forms/TSabCiselnik.h"

#include <QList>

class QAction;

namespace kvoro {

// "Vozidla": the vehicles that are not retired, kept through their own editor
// (TdVozidlaEditForm). The tool buttons open the records of the focused vehicle kept by other
// lists (tyre changes, inspections, repairs …), each limited to the vehicle and titled with it;
// a button stays disabled while its list is not part of the program.
class TdVozidlaForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TdVozidlaForm(QWidget* parent = nullptr);
    ~TdVozidlaForm() override;

    // A picker's extra condition: motor vehicles or trailers, a vehicle without a kind in both.
    static QString motorVehiclesCondition();
    static QString trailersCondition();

    // The condition and title a dependent list gets for a vehicle.
    static QString vehicleCondition(const QVariant& vehicleId);
    static QString dependentTitle(const QString& listTitle, const QString& vehicle);

    // The key of the focused vehicle; null when none.
    QVariant currentVehicleId() const;
    // The button opening the list of that class; null for another name.
    QAction* dependentListAction(const QString& className) const;
    // Opens the list of that class for the focused vehicle; null when no vehicle is focused or
    // the list is not part of the program.
    TSabCiselnik* openDependentList(const QString& className);

protected:
    void handleMessage(int message, qint64 wParam, qint64 lParam) override;

private:
    struct DependentList
    {
        QString className;
        QAction* action;
        bool needsRows; // the service list also takes records of a vehicle not yet listed
    };
    void addDependentList(const QString& hint, const QString& className, bool needsRows);
    void updateDependentButtons();

    QList<DependentList> m_dependent;
};

} // namespace kvoro
