#pragma once

#include "fleet/TSabRidici.h"

namespace kvoro {

// "Zdravotní prohlídky": the drivers' medical checks with their kind; "Typy prohlídek" opens the
// kinds.
class TdZdravotniProhlidkyForm : public TSabRidici
{
    Q_OBJECT
public:
    explicit TdZdravotniProhlidkyForm(QWidget* parent = nullptr);

    void TypyProhlidekExecute();
};

} // namespace kvoro
