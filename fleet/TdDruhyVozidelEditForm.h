#pragma once

#include "framework/forms/TSabEdit.h"

class QRadioButton;

namespace kvoro {

// The editor of one vehicle kind ("Druhy vozidel"): its number, name and class, "motorové" or
// "přípojné".
class TdDruhyVozidelEditForm : public TSabEdit
{
    Q_OBJECT
public:
    explicit TdDruhyVozidelEditForm(QWidget* parent = nullptr);

    QRadioButton* RadioMotorove() const { return m_motor; }
    QRadioButton* RadioPripojne() const { return m_trailer; }

    bool PovinnePolozky() override;

protected:
    QWidget* firstControl() const override;
    bool FirstShow() override;
    bool beginNext() override;

private:
    void showClass();

    QRadioButton* m_motor;
    QRadioButton* m_trailer;
};

} // namespace kvoro
