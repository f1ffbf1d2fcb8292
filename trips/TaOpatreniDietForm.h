#pragma once

#include "framework/forms/TSabCiselnik.h"

namespace kvoro {

// The per-diem rate decrees of one area: domestic ("Sazby stravného v tuzemsku", band values in
// Kč) or foreign ("Sazby stravného v zahraničí", band values in percent of a state's daily rate,
// with the states' rates behind the button "Sazby stravného").
class TaOpatreniDietForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TaOpatreniDietForm(bool foreign, QWidget* parent = nullptr);

    bool foreign() const { return m_foreign; }
    // Opens the foreign-rate editor of the current decree.
    void openRates();

private:
    void updateRatesButton();

    bool m_foreign;
    QAction* m_rates;
};

} // namespace kvoro
