#pragma once

#include "framework/forms/TSabDetailEdit.h"

class QComboBox;

namespace kvoro {

// One state of a route template: the state and its position in the route. A new row comes after
// the last one.
class TdSablonyTrasDetEditForm : public TSabDetailEdit
{
    Q_OBJECT
public:
    TdSablonyTrasDetEditForm(TMyIBDataSet* rows, const QVariant& templateId, QWidget* parent);

    bool FormShow() override;

signals:
    // The row went into the template's rows.
    void rowStored();

protected:
    QWidget* firstControl() const override;
    void afterSave() override { emit rowStored(); }

private:
    void stateChosen();

    QVariant m_templateId;
    TMyIBDataSet* m_states;
    QComboBox* m_state;
};

} // namespace kvoro
