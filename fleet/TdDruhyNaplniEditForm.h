#pragma once

#include "framework/forms/TSabEdit.h"

namespace kvoro {

// The editor of one kind of operating filling: its number, drawn at the save unless typed, and
// its name.
class TdDruhyNaplniEditForm : public TSabEdit
{
    Q_OBJECT
public:
    explicit TdDruhyNaplniEditForm(QWidget* parent = nullptr);

protected:
    QWidget* firstControl() const override;
};

} // namespace kvoro
