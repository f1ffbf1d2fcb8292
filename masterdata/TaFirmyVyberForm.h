#pragma once

#include "framework/forms/TSabCiselnik.h"

namespace kvoro {

// "Výběr firmy": the company picker every editor opens in selection mode, limited by the name
// the user typed or by a role (CompanyRules: companyPickCondition). New companies are added
// through the company editor.
class TaFirmyVyberForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TaFirmyVyberForm(QWidget* parent = nullptr);
};

} // namespace kvoro
