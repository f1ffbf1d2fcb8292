#pragma once

#include "framework/forms/TSabCiselnik.h"
#include "framework/forms/TSabEdit.h"

class QLineEdit;

namespace kvoro {
class CompanyPicker;
}

namespace kvoro {

// The editor of one cost centre ("Střediska"). A new cost centre belongs to the current firm and
// is numbered after the firm's highest cost-centre number; the firm is picked from the companies.
class TaStrediskaEditForm : public TSabEdit
{
    Q_OBJECT
public:
    explicit TaStrediskaEditForm(QWidget* parent = nullptr);

    // The company picker, limited to the name typed into the firm box.
    void VybratFirmu();
    // Sets the firm: its name, and for a new cost centre the next number of that firm.
    void setFirma(const QVariant& idFirmy);

    bool PovinnePolozky() override;

protected:
    QWidget* firstControl() const override;
    void fillNewRecord() override;
    void afterSave() override;

private:
    // A new cost centre is numbered after the firm's.
    void companyChanged(const QVariant& idFirmy);

    CompanyPicker* m_firma;
};

} // namespace kvoro
