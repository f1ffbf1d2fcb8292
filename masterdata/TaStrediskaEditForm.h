#pragma once

#include "framework/forms/TSabCiselnik.h"
#include "framework/forms/TSabEdit.h"

class QLineEdit;

namespace kvoro {

// The editor of one cost centre ("Střediska"). A new cost centre belongs to the current firm and
// is numbered after the firm's highest cost-centre number; the firm is picked from the companies.
class TaStrediskaEditForm : public TSabEdit, private TransferTarget
{
    Q_OBJECT
public:
    explicit TaStrediskaEditForm(QWidget* parent = nullptr);

    // The company picker, limited to the name typed into the firm box.
    void vybratFirmu();
    // Sets the firm: its name, and for a new cost centre the next number of that firm.
    void setFirma(const QVariant& idFirmy);

    bool PovinnePolozky() override;

protected:
    QWidget* firstControl() const override;
    void fillNewRecord() override;
    void afterSave() override;

private:
    void transferValue(const QVariant& value, int mark) override;

    QLineEdit* m_firma;
};

} // namespace kvoro
