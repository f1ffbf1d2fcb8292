#pragma once

#include "framework/forms/TSabForm.h"

#include <array>

class QCheckBox;
class QLineEdit;

namespace kvoro {

// "Nastavení mezd": which crew members of a sheet the wage templates count, and the drivers'
// default share of invoicing for vehicles whose group names none. One row, key 1.
class TdMzdyNastaveniForm : public TSabForm
{
    Q_OBJECT
public:
    explicit TdMzdyNastaveniForm(QWidget* parent = nullptr);

    QCheckBox* osadka(int member) const { return m_crew[size_t(member - 2)]; }
    QLineEdit* EditPodil() const { return m_share; }
    // "OK": stores and closes; false (shown) when refused or not stored.
    bool ulozit();

protected:
    bool FirstShow() override;

private:
    std::array<QCheckBox*, 3> m_crew{};
    QLineEdit* m_share;
};

} // namespace kvoro
