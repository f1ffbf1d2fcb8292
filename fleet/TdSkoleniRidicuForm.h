#pragma once

#include "fleet/TSabRidici.h"

namespace kvoro {

// "Ostatní školení řidičů": the drivers' trainings with their kind and who gave them. A training
// without a kind is kept back before it reaches the database.
class TdSkoleniRidicuForm : public TSabRidici
{
    Q_OBJECT
public:
    explicit TdSkoleniRidicuForm(QWidget* parent = nullptr);

protected:
    void checkRow() override;
};

} // namespace kvoro
