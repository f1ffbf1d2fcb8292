#pragma once

#include "framework/forms/TSabCiselnik.h"

namespace kvoro {

// "Jiné opravy a servis vozidel": the servicing of the vehicles with the item, the operation and
// the renewed lifetime; the buttons open the two code lists.
class TdServisVozidelForm : public TSabCiselnik
{
    Q_OBJECT
public:
    explicit TdServisVozidelForm(QWidget* parent = nullptr);
};

} // namespace kvoro
