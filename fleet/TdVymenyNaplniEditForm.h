#pragma once

#include "fleet/VehicleChangeEdit.h"

namespace kvoro {

// The editor of one change of an operating filling ("Výměny provozních náplní"): the kind, the
// quantity, and when the next change is due by date or by kilometres.
class TdVymenyNaplniEditForm : public VehicleChangeEdit
{
    Q_OBJECT
public:
    explicit TdVymenyNaplniEditForm(QWidget* parent = nullptr);

    QComboBox* kindBox() const { return m_naplne; }

protected:
    QString vehicleCondition() const override;
    QWidget* firstControl() const override;

private:
    QComboBox* m_naplne;
    TMyIBDataSet* m_druhy;
};

} // namespace kvoro
