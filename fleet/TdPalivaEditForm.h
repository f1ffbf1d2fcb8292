#pragma once

#include "framework/forms/TSabEdit.h"

namespace kvoro {

// The editor of one fuel ("Paliva").
class TdPalivaEditForm : public TSabEdit
{
    Q_OBJECT
public:
    explicit TdPalivaEditForm(QWidget* parent = nullptr);

protected:
    QWidget* firstControl() const override;
};

} // namespace kvoro
