#pragma once

#include "framework/forms/TSabEditCiselnik.h"

namespace kvoro {

// The fuel prices of one payment card by date (card name + " - ceny PHM"), edited in the grid;
// opened from the payment-card list.
class TaPlatebniKartyCenyFrm : public TSabEditCiselnik
{
    Q_OBJECT
public:
    TaPlatebniKartyCenyFrm(qint64 cardId, const QString& cardName, QWidget* parent = nullptr);

    qint64 cardId() const { return m_cardId; }

protected:
    void fillNewRow() override;

private:
    qint64 m_cardId;
    QString m_cardName;
};

} // namespace kvoro
