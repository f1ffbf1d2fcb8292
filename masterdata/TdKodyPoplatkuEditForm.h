#pragma once

#include "framework/forms/TSabEdit.h"

namespace kvoro {

// The editor of one fee code ("Kódy poplatků").
class TdKodyPoplatkuEditForm : public TSabEdit
{
    Q_OBJECT
public:
    explicit TdKodyPoplatkuEditForm(QWidget* parent = nullptr);

protected:
    QWidget* firstControl() const override;
};

} // namespace kvoro
