#pragma once

#include "framework/forms/TSabEditCiselnik.h"

namespace kvoro {

class FbError;

// "Nastavení tachometrů": the moments from which a motor vehicle's odometer reads a given value,
// edited in the grid. The vehicle is chosen by its text or through the vehicle list; a row stored
// without a number takes the next one of its counter.
class TdNastaveniTachometruForm : public TSabEditCiselnik
{
    Q_OBJECT
public:
    explicit TdNastaveniTachometruForm(QWidget* parent = nullptr);

    // The vehicle column's button: the motor vehicles as a picker for the focused row.
    void pickVehicle();

protected:
    void fillNewRow() override;
    void beforeNewRowPosted() override;
    void handleMessage(int message, qint64 wParam, qint64 lParam) override;

private:
    void reloadVehicles();
    void nameMissingValue(const FbError& error);

    TMyIBDataSet* m_vehicles;
};

} // namespace kvoro
