#pragma once

#include "framework/forms/TSabEdit.h"

class QComboBox;
class QLineEdit;

namespace kvoro {

class CompanyPicker;
class RecordLookups;
class TMyIBDataSet;

// The editor of one registration plate ("SPZ -nový záznam" / "SPZ -oprava záznamu"): the owner
// among the carriers, with the cost centres of that owner and the drivers of that owner, the
// vehicle kind, the body type and the trailer usually coupled.
class TsSPZEditForm : public TSabEdit
{
    Q_OBJECT
public:
    explicit TsSPZEditForm(QWidget* parent = nullptr);

    CompanyPicker* ownerPicker() const { return m_owner; }

protected:
    bool FirstShow() override;
    bool beginNext() override;
    QWidget* firstControl() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reopenLookups();

    QLineEdit* m_plate;
    CompanyPicker* m_owner;
    RecordLookups* m_lookups;
    TMyIBDataSet* m_centres;
    QComboBox* m_centreBox;
    QList<QPair<QComboBox*, QString>> m_clearable; // boxes whose key Backspace clears
};

} // namespace kvoro
