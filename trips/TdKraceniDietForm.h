#pragma once

#include "framework/forms/TSabForm.h"

#include <array>

class QLineEdit;

namespace kvoro {

// "Krácení stravného za bezplatná jídla": the per cent a free meal cuts from a day's per diem in
// the first, second and third band of the decree, at home and abroad. The statutory 70, 35 and 25
// apply until other values are stored, so that a change of the law is a change here.
class TdKraceniDietForm : public TSabForm
{
    Q_OBJECT
public:
    explicit TdKraceniDietForm(QWidget* parent = nullptr);

    // "OK": checks and stores; false (told) when a value is no per cent or cannot be stored.
    bool ulozit();

protected:
    bool FirstShow() override;

private:
    std::array<QLineEdit*, 3> m_bands{};
};

} // namespace kvoro
