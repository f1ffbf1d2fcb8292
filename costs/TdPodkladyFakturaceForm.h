#pragma once

#include "costs/PeriodListForm.h"

namespace kvoro {

// "Podklady po fakturaci ze stazek": what the trip sheets record to invoice to one company.
class TdPodkladyFakturaceForm : public PeriodListForm
{
    Q_OBJECT
public:
    explicit TdPodkladyFakturaceForm(QWidget* parent = nullptr);

    void setCompany(const QVariant& companyId);
    void OpenData() override;

private:
    QVariant m_company;
};

} // namespace kvoro
