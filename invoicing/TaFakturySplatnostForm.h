#pragma once

#include "framework/forms/TSabForm.h"

class QPushButton;
class QSpinBox;

namespace kvoro {

// "Přednastavená splatnost faktur": the firm-wide due period of invoices, the period of a company
// that has none of its own.
class TaFakturySplatnostForm : public TSabForm
{
    Q_OBJECT
public:
    explicit TaFakturySplatnostForm(QWidget* parent = nullptr);

    QSpinBox* SpinSplatnost() const { return m_days; }
    // Stores the shown period; false after a shown failure (the window stays open).
    bool Ulozit();

protected:
    bool FirstShow() override;

private:
    QSpinBox* m_days;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace kvoro
