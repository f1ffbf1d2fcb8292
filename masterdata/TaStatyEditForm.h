#pragma once

#include "framework/forms/TSabCiselnik.h"
#include "framework/forms/TSabEdit.h"

class QCheckBox;
class QComboBox;

namespace kvoro {

// The editor of one state ("Státy"). The abbreviation "CZ" proposes the state as the home state;
// the currency is chosen from the currencies or picked from their list.
class TaStatyEditForm : public TSabEdit, private TransferTarget
{
    Q_OBJECT
public:
    explicit TaStatyEditForm(QWidget* parent = nullptr);

    // The currency list in selection mode, for this state's currency.
    void vybratMenu();

protected:
    QWidget* firstControl() const override;
    bool FirstShow() override;
    void fillNewRecord() override;
    void handleMessage(int message, qint64 wParam, qint64 lParam) override;

private:
    void transferValue(const QVariant& value, int mark) override;
    void openCurrencies();

    TMyIBDataSet* m_meny;
    QComboBox* m_mena;
    QCheckBox* m_domaci;
};

} // namespace kvoro
