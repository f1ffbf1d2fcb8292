#pragma once

#include "framework/forms/TSabCiselnik.h"

#include <QVariant>

namespace kvoro {

class FilterPickEdit;

// "Definice fakturačních položek pro zásilky (ceník)": the consignment price lists. The box
// "Zákazník:" above the grid limits the list to the general lists and, with a customer, to that
// customer's lists as well; never another customer's.
class TsZasilkyCenikForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TsZasilkyCenikForm(QWidget* parent = nullptr);

    // Limits the list to the customer's and the general lists (null: only the general ones) and
    // shows the customer's name in "Zákazník:".
    void SetIdFirmy(const QVariant& id);
    QVariant idFirmy() const { return m_idFirmy; }
    FilterPickEdit* customerBox() const { return m_customer; }

private:
    FilterPickEdit* m_customer;
    QVariant m_idFirmy;
    bool m_setting = false;
};

} // namespace kvoro
